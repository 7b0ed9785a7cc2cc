// The JSX handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/jsx_handler.h"
#include "client/jsx_handler_rows.h"
#include "client/route_calls.h"

namespace orvl {
namespace {

struct JSXBridge;

template <uint32_t K, class Row>
using BridgeEntry =
    dkm_route::BridgeEntryOf<IJSXHandler, &GetJSXBridgeErrorRecord, Row, typename JSXSuiteEntry<K>::Fn>;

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
