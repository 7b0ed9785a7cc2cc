// The rows of the JSX handler list as types, for the writer handler, the
// bridge and their tests, in the route notation of the DKM handler list.
//
// API (namespace orvl::jsx_route)
//   Operation_<name>     the row of operation <name>: kSlot, kEntry (the JSX
//                        entry the writer handler calls), kCalledEntry (the
//                        same), Call, kPure, kName, kArgs, kMethod, Params,
//                        Model (the DKM row it comes from, void for an own
//                        row) and Route (the checked route of entry kEntry).
//   OlderForm_<dkmEntry> the row of an older JSX entry (the one named as DKM
//                        entry dkmEntry): kEntry, kCalledEntry (the entry of
//                        the newer operation it reaches), kMethod, Params,
//                        Route.
//   EntryRow<k>::type    the row whose route entry k (1 to 211) takes,
//                        NoOperation for the End entry of a Write operation.
//                        Every counted entry has exactly one.
//   kOperationNames      the operations' names in slot order (slot 1 first).
//   Renumbered<numbering, entry, route>::type
//                        a route moved onto JSX entry `entry`: from
//                        FromDKM<k>, each argument to the JSX argument of
//                        the name that DKM entry k gives it; AsListed
//                        stays.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "client/dkm_handler_rows.h"
#include "client/jsx_handler.h"
#include "client/jsx_suite_entries.h"

namespace orvl::dkm_route {
ORVL_ROUTE_RECORD(CKTTransform, NoBase, (Default), x, y, scaleX, scaleY, rotation, skewX, skewY)
}  // namespace orvl::dkm_route

namespace orvl::jsx_route {

using namespace dkm_route;

// Where a row's route is numbered.
template <uint32_t DKMEntry>
struct FromDKM {
    static constexpr uint32_t kEntry = DKMEntry;
};
struct AsListed {};

// ---- Renumbering by name -----------------------------------------------------------

// The JSX argument that takes argument n of DKM entry D (and, for an element
// of width w, the w arguments after it in the same order), 0 for none.
template <uint32_t D, uint32_t J>
constexpr int MovedArgument(int n, int width) {
    const int moved = JSXArgumentNamed(J, DKMSuiteEntry<D>::ArgName(static_cast<std::size_t>(n)));
    if (moved == 0) return 0;
    for (int w = 1; w < width; ++w)
        if (JSXSuiteEntry<J>::ArgName(static_cast<std::size_t>(moved + w)) !=
            DKMSuiteEntry<D>::ArgName(static_cast<std::size_t>(n + w)))
            return 0;
    return moved;
}

template <uint32_t D, uint32_t J, class El>
struct Move;

template <uint32_t D, uint32_t J, int n, int width>
constexpr int kMoved = [] {
    constexpr int moved = MovedArgument<D, J>(n, width);
    static_assert(moved != 0, "the JSX entry has no argument of the DKM argument's name");
    return moved;
}();

template <uint32_t D, uint32_t J, template <int> class K, int n>
struct Move<D, J, K<n>> {
    using type = K<kMoved<D, J, n, K<n>::width>>;
};
template <uint32_t D, uint32_t J, int n, int bit>
struct Move<D, J, Bit<n, bit>> {
    using type = Bit<kMoved<D, J, n, 1>, bit>;
};
template <uint32_t D, uint32_t J, int n, class X>
struct Move<D, J, Supplied<n, X>> {
    using type = Supplied<kMoved<D, J, n, 1>, X>;
};
template <uint32_t D, uint32_t J, class X>
struct Move<D, J, V<X>> {
    using type = V<X>;
};
template <uint32_t D, uint32_t J>
struct Move<D, J, Keep> {
    using type = Keep;
};
template <uint32_t D, uint32_t J, class Record, class... Elements>
struct Move<D, J, Rec<Record, Elements...>> {
    using type = Rec<Record, typename Move<D, J, Elements>::type...>;
};
template <uint32_t D, uint32_t J, class... Elements>
struct Move<D, J, List<Elements...>> {
    using type = List<typename Move<D, J, Elements>::type...>;
};

template <class Numbering, uint32_t J, class Route>
struct Renumbered {
    using type = Route;
};
template <uint32_t D, uint32_t J, class Route>
struct Renumbered<FromDKM<D>, J, Route> {
    using type = typename Move<D, J, Route>::type;
};

// ---- Operations --------------------------------------------------------------------

#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) #name,
inline constexpr std::string_view kOperationNames[] = {
#include "client/jsx_handler_ops.def"
};

constexpr int SlotOf(std::string_view name) {
    for (std::size_t k = 0; k < std::size(kOperationNames); ++k)
        if (kOperationNames[k] == name) return static_cast<int>(k) + 1;
    return 0;
}

// The JSX entry of an operation: that of its name, or for a whole element
// the one named as the DKM entry it starts with.
template <class Numbering, class Call>
constexpr uint32_t EntryOf(std::string_view name) {
    if constexpr (std::is_same_v<Call, Whole>) {
        return JSXEntryNamed(DKMSuiteEntry<Numbering::kEntry>::kName);
    } else {
        return JSXEntryNamed(name);
    }
}

template <class Numbering>
struct ModelOf {
    using type = void;
};
template <uint32_t D>
struct ModelOf<FromDKM<D>> {
    using type = typename dkm_route::EntryRow<D>::type;
};

template <class Method>
struct MethodParams;
template <class... P>
struct MethodParams<TRSError* (IJSXHandler::*)(P...)> {
    using type = std::tuple<P...>;
};

template <uint32_t K>
struct EntryRow;

#define ORVL_JSX_END_TWIN_Receives(entry)
#define ORVL_JSX_END_TWIN_Calls(entry)
#define ORVL_JSX_END_TWIN_Checked(entry)
#define ORVL_JSX_END_TWIN_Whole(entry) \
    template <>                        \
    struct EntryRow<(entry) + 1> {     \
        using type = NoOperation;      \
    };

#define ORVL_JSX_OPERATION(name_, body_, params_, names_, call_, numbering_, ...)               \
    struct Operation_##name_ {                                                                  \
        static constexpr std::string_view kName = #name_;                                       \
        static constexpr int kSlot = SlotOf(kName);                                             \
        static constexpr uint32_t kEntry = EntryOf<numbering_, call_>(kName);                   \
        static_assert(kEntry != 0, "an operation needs a JSX entry of its name");               \
        static constexpr uint32_t kCalledEntry = kEntry;                                        \
        static constexpr bool kPure = std::string_view(#body_) == "Pure";                       \
        using Call = call_;                                                                     \
        using Model = typename ModelOf<numbering_>::type;                                       \
        static constexpr std::string_view kArgs = #names_;                                      \
        static constexpr auto kMethod = &IJSXHandler::name_;                                    \
        using Params = typename MethodParams<std::remove_const_t<decltype(kMethod)>>::type;     \
        using Route = CheckedRoute<kEntry, Params,                                              \
                                   typename Renumbered<numbering_, kEntry, Flat<__VA_ARGS__>>::type, \
                                   Operation_##name_, JSXSuiteEntry>;                           \
    };                                                                                          \
    template <>                                                                                 \
    struct EntryRow<Operation_##name_::kEntry> {                                                \
        using type = Operation_##name_;                                                         \
    };                                                                                          \
    ORVL_JSX_END_TWIN_##call_(Operation_##name_::kEntry)
#define ORVL_JSX_OLDER_FORM(dkmEntry_, operation_, numbering_, ...)                             \
    struct OlderForm_##dkmEntry_ {                                                              \
        static constexpr uint32_t kEntry = JSXEntryNamed(DKMSuiteEntry<dkmEntry_>::kName);      \
        static_assert(kEntry != 0, "an older entry needs a JSX entry of its name");             \
        static constexpr uint32_t kCalledEntry = Operation_##operation_::kEntry;                \
        using Call = Calls;                                                                     \
        static constexpr std::string_view kArgs = Operation_##operation_::kArgs;                \
        static constexpr auto kMethod = Operation_##operation_::kMethod;                        \
        using Params = Operation_##operation_::Params;                                          \
        using Route = CheckedRoute<kEntry, Params,                                              \
                                   typename Renumbered<numbering_, kEntry, Flat<__VA_ARGS__>>::type, \
                                   OlderForm_##dkmEntry_, JSXSuiteEntry>;                       \
    };                                                                                          \
    template <>                                                                                 \
    struct EntryRow<OlderForm_##dkmEntry_::kEntry> {                                            \
        using type = OlderForm_##dkmEntry_;                                                     \
    };
#include "client/jsx_handler_ops.def"
#undef ORVL_JSX_END_TWIN_Receives
#undef ORVL_JSX_END_TWIN_Calls
#undef ORVL_JSX_END_TWIN_Checked
#undef ORVL_JSX_END_TWIN_Whole

#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    +(Operation_##name::kPure ? 1 : 0)
inline constexpr int kPureOperations = 0
#include "client/jsx_handler_ops.def"
    ;

static_assert(std::size(kOperationNames) == 203, "the interface has 203 operations after its destructor");
static_assert(kPureOperations == 187, "187 operations are pure, 16 answer null");

// Every counted entry has a row (a second one does not compile).
template <uint32_t... k>
constexpr bool EveryEntryRouted(std::integer_sequence<uint32_t, k...>) {
    return ((sizeof(typename EntryRow<k + 1>::type) != 0) && ...);
}
static_assert(EveryEntryRouted(std::make_integer_sequence<uint32_t, kJSXCountedEntries>()));

}  // namespace orvl::jsx_route
