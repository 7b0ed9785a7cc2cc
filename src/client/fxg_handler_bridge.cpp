// The FXG handler bridge: entry k rebuilds the parameters of the operation
// its route names from its flat arguments and calls it.
#include <tuple>
#include <type_traits>

#include "client/fxg_handler.h"
#include "client/fxg_handler_rows.h"

namespace orvl {
namespace {

struct FXGBridge;

template <uint32_t K, class Row, class Fn = typename FXGSuiteEntry<K>::Fn>
struct BridgeEntry;
template <uint32_t K, class Row, class... A>
struct BridgeEntry<K, Row, TRSError* (*)(OrvalisWriter*, A...)> {
    static TRSError* Call(OrvalisWriter* handle, A... args) {
        return GuardBridgeCall(GetFXGBridgeErrorRecord(), [&]() -> TRSError* {
            if (handle == nullptr) return GetFXGBridgeErrorRecord();
            IFXGHandler& handler = *reinterpret_cast<IFXGHandler*>(handle);
            const auto flat = std::forward_as_tuple(handle, args...);
            return dkm_route::Operation<typename Row::Route::Filling,
                                        std::remove_const_t<decltype(Row::kMethod)>>::
                template Call<Row::kMethod>(handler, flat);
        });
    }
};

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
