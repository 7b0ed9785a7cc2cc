// The DKM handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/dkm_handler.h"
#include "client/dkm_handler_rows.h"

namespace orvl {
namespace {

struct DKMBridge;

template <uint32_t K, class Row, class Fn = typename DKMSuiteEntry<K>::Fn>
struct BridgeEntry;
template <uint32_t K, class Row, class... A>
struct BridgeEntry<K, Row, TRSError* (*)(OrvalisWriter*, A...)> {
    static TRSError* Call(OrvalisWriter* handle, A... args) {
        if constexpr (std::is_same_v<Row, dkm_route::NoOperation>) {
            // The element went to the handler whole from its Begin entry.
            ((void)handle, ..., (void)args);
            return nullptr;
        } else {
            return GuardBridgeCall(GetDKMBridgeErrorRecord(), [&]() -> TRSError* {
                if (handle == nullptr) return GetDKMBridgeErrorRecord();
                IDKMHandler& handler = *reinterpret_cast<IDKMHandler*>(handle);
                const auto flat = std::forward_as_tuple(handle, args...);
                return dkm_route::Operation<typename Row::Route::Filling,
                                            std::remove_const_t<decltype(Row::kMethod)>>::
                    template Call<Row::kMethod>(handler, flat);
            });
        }
    }
};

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
