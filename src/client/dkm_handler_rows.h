// The rows of the DKM handler list as types, for the writer handler, the
// bridge and their tests.
//
// API (namespace orvl::dkm_route)
//   Operation_<name>     the row of operation <name>: kSlot, kEntry (the
//                        entry the writer handler calls), Call (Receives,
//                        Calls, Checked or Whole), kPure, kName, kArgs (its
//                        parameter names), kMethod, Params (its parameter
//                        types) and Route (the checked route: Leaves,
//                        Filling, Elements).
//   OlderForm_<entry>    the row of an older entry: kEntry, kMethod, Params,
//                        Route of the newer operation it reaches, whose
//                        entry is kCalledEntry (an operation row's is its
//                        kEntry).
//   EntryRow<k>::type    the row whose route entry k takes, NoOperation for
//                        the End entry of a Write operation. Every entry has
//                        exactly one (a missing or second one does not
//                        compile).
//   kOperationSlots      the slots in list order.
//   RecordOf<Record>     the records' members, names and build policies.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "client/dkm_handler.h"
#include "client/dkm_handler_routes.h"

// ORVL_DKM_FOR_EACH(macro, record, a, b, ...) gives macro(record, a),
// macro(record, b), ... separated by commas.
#define ORVL_DKM_PARENS ()
#define ORVL_DKM_EXPAND(...) ORVL_DKM_EXPAND3(ORVL_DKM_EXPAND3(ORVL_DKM_EXPAND3(ORVL_DKM_EXPAND3(__VA_ARGS__))))
#define ORVL_DKM_EXPAND3(...) ORVL_DKM_EXPAND2(ORVL_DKM_EXPAND2(ORVL_DKM_EXPAND2(ORVL_DKM_EXPAND2(__VA_ARGS__))))
#define ORVL_DKM_EXPAND2(...) ORVL_DKM_EXPAND1(ORVL_DKM_EXPAND1(ORVL_DKM_EXPAND1(ORVL_DKM_EXPAND1(__VA_ARGS__))))
#define ORVL_DKM_EXPAND1(...) __VA_ARGS__
#define ORVL_DKM_FOR_EACH(macro, record, ...) \
    __VA_OPT__(ORVL_DKM_EXPAND(ORVL_DKM_FOR_EACH_HELPER(macro, record, __VA_ARGS__)))
#define ORVL_DKM_FOR_EACH_HELPER(macro, record, a1, ...) \
    macro(record, a1) __VA_OPT__(, ORVL_DKM_FOR_EACH_AGAIN ORVL_DKM_PARENS(macro, record, __VA_ARGS__))
#define ORVL_DKM_FOR_EACH_AGAIN() ORVL_DKM_FOR_EACH_HELPER
#define ORVL_DKM_UNPAREN(...) __VA_ARGS__

namespace orvl::dkm_route {

// ---- Values, records and forms ---------------------------------------------------

#define ORVL_DKM_VALUE(name, value) \
    struct name {                   \
        static auto Get() { return value; } \
    };
#define ORVL_DKM_MEMBER(record, member) Member<&record::member>
// The description of a record (RecordOf<record>), for every handler list.
#define ORVL_ROUTE_RECORD(record, base, build, ...)                                             \
    template <>                                                                                 \
    struct RecordOf<record> {                                                                   \
        using Base = base;                                                                      \
        using Build = ORVL_DKM_UNPAREN build;                                                   \
        using Members =                                                                         \
            typename Concat<typename RecordOf<Base>::Members,                                   \
                            List<ORVL_DKM_FOR_EACH(ORVL_DKM_MEMBER, record, __VA_ARGS__)>>::type; \
        static constexpr std::size_t kBaseCount = Size<typename RecordOf<Base>::Members>::value;  \
        static constexpr std::string_view kOwnNames = "(" #__VA_ARGS__ ")";                     \
        static constexpr std::string_view MemberName(std::size_t m) {                           \
            return m < kBaseCount ? RecordOf<Base>::MemberName(m)                               \
                                  : ListedName(kOwnNames, m - kBaseCount);                      \
        }                                                                                       \
    };
#define ORVL_DKM_RECORD ORVL_ROUTE_RECORD
#define ORVL_DKM_RUN(name, ...) using name = List<__VA_ARGS__>;
#define ORVL_DKM_FORM(params, name, ...) \
    template <ORVL_DKM_UNPAREN params>   \
    using name = __VA_ARGS__;
#include "client/dkm_handler_ops.def"

// ---- Operations -----------------------------------------------------------------

// What the writer handler does with a row's entry.
struct Receives {};  // answers null, calls nothing
struct Calls {};     // calls the entry
struct Checked {};   // refuses an undefined first real, else calls the entry
struct Whole {};     // calls the entry, then (after null) the End entry after it

// The End entry of a Write operation: the bridge does nothing there.
struct NoOperation {};

template <class Method>
struct MethodParams;
template <class... P>
struct MethodParams<TRSError* (IDKMHandler::*)(P...)> {
    using type = std::tuple<P...>;
};

template <uint32_t K>
struct EntryRow;

#define ORVL_DKM_END_TWIN_Receives(entry)
#define ORVL_DKM_END_TWIN_Calls(entry)
#define ORVL_DKM_END_TWIN_Checked(entry)
#define ORVL_DKM_END_TWIN_Whole(entry) \
    template <>                        \
    struct EntryRow<(entry) + 1> {     \
        using type = NoOperation;      \
    };

#define ORVL_DKM_OPERATION(slot_, name_, body_, params_, names_, call_, entry_, ...)        \
    struct Operation_##name_ {                                                              \
        static constexpr int kSlot = slot_;                                                 \
        static constexpr uint32_t kEntry = entry_;                                          \
        static constexpr uint32_t kCalledEntry = entry_;                                    \
        static constexpr bool kPure = std::string_view(#body_) == "Pure";                   \
        using Call = call_;                                                                 \
        static constexpr std::string_view kName = #name_;                                   \
        static constexpr std::string_view kArgs = #names_;                                  \
        static constexpr auto kMethod = &IDKMHandler::name_;                                \
        using Params = typename MethodParams<std::remove_const_t<decltype(kMethod)>>::type;                      \
        using Route = CheckedRoute<entry_, Params, Flat<__VA_ARGS__>, Operation_##name_>;   \
    };                                                                                      \
    template <>                                                                             \
    struct EntryRow<entry_> {                                                               \
        using type = Operation_##name_;                                                     \
    };                                                                                      \
    ORVL_DKM_END_TWIN_##call_(entry_)
#define ORVL_DKM_OLDER_FORM(entry_, operation_, ...)                                        \
    struct OlderForm_##entry_ {                                                             \
        static constexpr uint32_t kEntry = entry_;                                          \
        static constexpr uint32_t kCalledEntry = Operation_##operation_::kEntry;            \
        using Call = Calls;                                                                 \
        static constexpr std::string_view kArgs = Operation_##operation_::kArgs;            \
        static constexpr auto kMethod = Operation_##operation_::kMethod;                    \
        using Params = Operation_##operation_::Params;                                      \
        using Route = CheckedRoute<entry_, Params, Flat<__VA_ARGS__>, OlderForm_##entry_>;  \
    };                                                                                      \
    template <>                                                                             \
    struct EntryRow<entry_> {                                                               \
        using type = OlderForm_##entry_;                                                    \
    };
#include "client/dkm_handler_ops.def"
#undef ORVL_DKM_END_TWIN_Receives
#undef ORVL_DKM_END_TWIN_Calls
#undef ORVL_DKM_END_TWIN_Checked
#undef ORVL_DKM_END_TWIN_Whole

#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) slot,
inline constexpr int kOperationSlots[] = {
#include "client/dkm_handler_ops.def"
};
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    +(Operation_##name::kPure ? 1 : 0)
inline constexpr int kPureOperations = 0
#include "client/dkm_handler_ops.def"
    ;

constexpr bool SlotsInOrder() {
    for (std::size_t k = 0; k < std::size(kOperationSlots); ++k)
        if (kOperationSlots[k] != static_cast<int>(k) + 1) return false;
    return true;
}
static_assert(SlotsInOrder(), "the operations must be listed in slot order from 1");
static_assert(std::size(kOperationSlots) == 223, "the interface has 223 operations after its destructor");
static_assert(kPureOperations == 207, "207 operations are pure, 16 answer null");

}  // namespace orvl::dkm_route
