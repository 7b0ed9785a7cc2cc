// The FXG handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/fxg_handler.h"
#include "client/fxg_handler_rows.h"
#include "client/route_calls.h"

namespace orvl {
namespace {

struct FXGBridge;

template <uint32_t K, class Row>
using BridgeEntry =
    dkm_route::BridgeEntryOf<IFXGHandler, &GetFXGBridgeErrorRecord, Row, typename FXGSuiteEntry<K>::Fn>;

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    .name = &BridgeEntry<k, typename fxg_route::EntryRow<k>::type>::Call,
constexpr OrvalisFXGWriterSuite kFXGBridge = {
    .count = ORVALIS_FXG_WRITER_SUITE_WORDS,
#include "orvalis/fxg_writer_suite.def"
};

}  // namespace

uint32_t GetFXGBridgeTable(const OrvalisFXGWriterSuite** out) {
    if (out != nullptr) *out = &kFXGBridge;
    return ORVALIS_OK;
}

TRSError* GetFXGBridgeErrorRecord() { return BridgeErrorRecord<FXGBridge>(); }

}  // namespace orvl
