// The JSX handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/jsx_handler.h"
#include "client/jsx_handler_rows.h"

namespace orvl {
namespace {

struct JSXBridge;

template <uint32_t K, class Row, class Fn = typename JSXSuiteEntry<K>::Fn>
struct BridgeEntry;
template <uint32_t K, class Row, class... A>
struct BridgeEntry<K, Row, TRSError* (*)(OrvalisWriter*, A...)> {
    static TRSError* Call(OrvalisWriter* handle, A... args) {
        if constexpr (std::is_same_v<Row, dkm_route::NoOperation>) {
            // The element went to the handler whole from its Begin entry.
            ((void)handle, ..., (void)args);
            return nullptr;
        } else {
            return GuardBridgeCall(GetJSXBridgeErrorRecord(), [&]() -> TRSError* {
                if (handle == nullptr) return GetJSXBridgeErrorRecord();
                IJSXHandler& handler = *reinterpret_cast<IJSXHandler*>(handle);
                const auto flat = std::forward_as_tuple(handle, args...);
                return dkm_route::Operation<typename Row::Route::Filling,
                                            std::remove_const_t<decltype(Row::kMethod)>>::
                    template Call<Row::kMethod>(handler, flat);
            });
        }
    }
};

// Entries 1 to 211; the eight behind the count word stay null.
template <uint32_t K>
constexpr typename JSXSuiteEntry<K>::Fn BridgeSlot() {
    if constexpr (K <= kJSXCountedEntries)
        return &BridgeEntry<K, typename jsx_route::EntryRow<K>::type>::Call;
    else
        return nullptr;
}

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) .name = BridgeSlot<k>(),
constexpr OrvalisJSXWriterSuite kJSXBridge = {
    .count = ORVALIS_JSX_WRITER_SUITE_WORDS,
#include "orvalis/jsx_writer_suite.def"
};

}  // namespace

uint32_t GetJSXBridgeTable(const OrvalisJSXWriterSuite** out) {
    if (out != nullptr) *out = &kJSXBridge;
    return ORVALIS_OK;
}

TRSError* GetJSXBridgeErrorRecord() { return BridgeErrorRecord<JSXBridge>(); }

}  // namespace orvl
