// The DKM handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/dkm_handler.h"
#include "client/dkm_handler_rows.h"
#include "client/route_calls.h"

namespace orvl {
namespace {

struct DKMBridge;

template <uint32_t K, class Row>
using BridgeEntry =
    dkm_route::BridgeEntryOf<IDKMHandler, &GetDKMBridgeErrorRecord, Row, typename DKMSuiteEntry<K>::Fn>;

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    .name = &BridgeEntry<k, typename dkm_route::EntryRow<k>::type>::Call,
constexpr OrvalisDKMWriterSuite kDKMBridge = {
    .count = ORVALIS_DKM_WRITER_SUITE_WORDS,
#include "orvalis/dkm_writer_suite.def"
};

}  // namespace

uint32_t GetDKMBridgeTable(const OrvalisDKMWriterSuite** out) {
    if (out != nullptr) *out = &kDKMBridge;
    return ORVALIS_OK;
}

TRSError* GetDKMBridgeErrorRecord() { return BridgeErrorRecord<DKMBridge>(); }

}  // namespace orvl
