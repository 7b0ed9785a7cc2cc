// The two ends of every handler list's rows (DKM, JSX, FXG): the writer
// handler's call of its row's entry and the bridge entry that rebuilds its
// row's operation.
//
// API (namespace orvl::dkm_route)
//   WriteThroughRow<Row, SE>(suite, writer, own, params...)
//       what a writer handler's operation does with row Row of a suite
//       whose entry traits are SE: Receives answers null; Checked refuses an
//       undefined first real with `own` (cleared, then domain 2, code 9,
//       severity 3); Calls calls entry Row::kEntry with the flat arguments;
//       Whole then calls the End entry after it when the Begin answered
//       null. The entry's answer is returned unchanged.
//   BridgeEntryOf<Handler, Record, Row, Fn>::Call
//       bridge entry of C type Fn for row Row, over a Handler object as the
//       handle: NoOperation answers null; otherwise the operation's answer,
//       under GuardBridgeCall with the bridge's record Record() (also the
//       answer to a null handle).
#pragma once

#include <cmath>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/dkm_handler_rows.h"
#include "client/handler_conventions.h"

namespace orvl::dkm_route {

template <class Row, template <uint32_t> class SE, class Suite, class... P>
ORVL_DKM_INLINE TRSError* WriteThroughRow(const Suite* suite, OrvalisWriter* writer,
                                           [[maybe_unused]] vtrs::TRSError* own,
                                           const P&... params) {
    using Call = typename Row::Call;
    if constexpr (std::is_same_v<Call, Receives>) {
        // Reader diagnostics and the parser are not the writer's business.
        (void)suite;
        (void)writer;
        ((void)params, ...);
        return nullptr;
    } else {
        const auto args = std::forward_as_tuple(params...);
        if constexpr (std::is_same_v<Call, Checked>) {
            if (std::isnan(std::get<0>(args).GetValue())) {
                own->ClearError();
                own->domain = ORVALIS_DOMAIN_WRITER;
                own->code = 9;
                own->severity = ORVALIS_SEVERITY_FATAL;
                return vtrs::ToHost(own);
            }
        }
        using Entry = SE<Row::kEntry>;
        TRSError* result = CallEntry<Row::kEntry, typename Row::Route::Leaves, SE>(
            suite, writer, args, std::make_index_sequence<std::tuple_size_v<typename Entry::Args> - 1>());
        if constexpr (std::is_same_v<Call, Whole>) {
            if (result != nullptr) return result;
            return (suite->*SE<Row::kEntry + 1>::kMember)(writer);
        }
        return result;
    }
}

template <class Handler, TRSError* (*Record)(), class Row, class Fn>
struct BridgeEntryOf;
template <class Handler, TRSError* (*Record)(), class Row, class... A>
struct BridgeEntryOf<Handler, Record, Row, TRSError* (*)(OrvalisWriter*, A...)> {
    static TRSError* Call(OrvalisWriter* handle, A... args) {
        if constexpr (std::is_same_v<Row, NoOperation>) {
            // The element went to the handler whole from its Begin entry.
            ((void)handle, ..., (void)args);
            return nullptr;
        } else {
            return GuardBridgeCall(Record(), [&]() -> TRSError* {
                if (handle == nullptr) return Record();
                Handler& handler = *reinterpret_cast<Handler*>(handle);
                const auto flat = std::forward_as_tuple(handle, args...);
                return Operation<typename Row::Route::Filling,
                                 std::remove_const_t<decltype(Row::kMethod)>>::
                    template Call<Row::kMethod>(handler, flat);
            });
        }
    }
};

}  // namespace orvl::dkm_route
