// The rows of the FXG handler list as types, for the writer handler, the
// bridge and their tests, in the route notation of the DKM handler list.
//
// API (namespace orvl::fxg_route)
//   Operation_<name>     the row of operation <name>: kSlot, kEntry, Call
//                        (Receives or Calls), kBody, kName, kArgs, kMethod,
//                        Params and Route (the checked route of entry
//                        kEntry: Leaves, Filling, Elements).
//   EntryRow<k>::type    the row whose route entry k takes. Every entry has
//                        exactly one (a missing or second one does not
//                        compile).
//   kOperationSlots      the slots in list order, whole-element ones
//                        included.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "client/dkm_handler_rows.h"
#include "client/fxg_handler.h"
#include "client/fxg_suite_entries.h"
#include "frame/records/attribute_group_fields.h"

namespace orvl::dkm_route {
#define ORVL_FXG_RECORD ORVL_ROUTE_RECORD
#include "frame/xmlwriter/fxg_handler_ops.def"
}  // namespace orvl::dkm_route

namespace orvl::fxg_route {

using namespace dkm_route;

#define ORVL_FXG_FORM(params, name, ...) \
    template <ORVL_DKM_UNPAREN params>   \
    using name = __VA_ARGS__;
#include "frame/xmlwriter/fxg_handler_ops.def"

template <class Method>
struct MethodParams;
template <class... P>
struct MethodParams<vtrs::TRSError* (IFXGHandler::*)(P...)> {
    using type = std::tuple<P...>;
};

template <uint32_t K>
struct EntryRow;

#define ORVL_FXG_OPERATION(slot_, name_, body_, params_, names_, call_, entry_, ...)          \
    struct Operation_##name_ {                                                                \
        static constexpr int kSlot = slot_;                                                   \
        static constexpr uint32_t kEntry = entry_;                                            \
        static constexpr std::string_view kBody = #body_;                                     \
        using Call = call_;                                                                   \
        static constexpr std::string_view kName = #name_;                                     \
        static constexpr std::string_view kArgs = #names_;                                    \
        static constexpr auto kMethod = &IFXGHandler::name_;                                  \
        using Params = typename MethodParams<std::remove_const_t<decltype(kMethod)>>::type;   \
        using Route =                                                                         \
            CheckedRoute<entry_, Params, Flat<__VA_ARGS__>, Operation_##name_, FXGSuiteEntry>; \
    };                                                                                        \
    template <>                                                                               \
    struct EntryRow<entry_> {                                                                 \
        using type = Operation_##name_;                                                       \
    };
#include "frame/xmlwriter/fxg_handler_ops.def"

#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) slot,
#define ORVL_FXG_WHOLE(slot, name, params, names, begin, end, endNames) slot,
inline constexpr int kOperationSlots[] = {
#include "frame/xmlwriter/fxg_handler_ops.def"
};
#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    +(Operation_##name::kBody == "Pure" ? 1 : 0)
inline constexpr int kPureOperations = 0
#include "frame/xmlwriter/fxg_handler_ops.def"
    ;

constexpr bool SlotsInOrder() {
    for (std::size_t k = 0; k < std::size(kOperationSlots); ++k)
        if (kOperationSlots[k] != static_cast<int>(k) + 1) return false;
    return true;
}
static_assert(SlotsInOrder(), "the operations must be listed in slot order from 1");
static_assert(std::size(kOperationSlots) == 73, "the interface has 73 operations after its destructor");
static_assert(kPureOperations == 62, "62 operations are pure, 11 have a body");

}  // namespace orvl::fxg_route
