#include "client/fxg_handler.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/fxg_handler_rows.h"

namespace orvl {
namespace {

using FXGSuiteCopy = SuiteCopy<OrvalisFXGWriterSuite, ORVALIS_SUITE_FXG_WRITER>;
static_assert(FXGSuiteCopy::kWords == ORVALIS_FXG_WRITER_SUITE_WORDS);

FXGSuiteCopy& Suite() {
    static constinit FXGSuiteCopy copy;
    return copy;
}

}  // namespace

ZFXGWriterHandler::ZFXGWriterHandler(OrvalisWriter* writer, bool keepWriter)
    : writer_(writer), keepWriter_(keepWriter) {}

void* ZFXGWriterHandler::operator new(std::size_t size) { return ::operator new(size); }

void ZFXGWriterHandler::operator delete(void* memory) {
    ::operator delete(memory);
    HandOverWord<ZFXGWriterHandler>::ReleasedObject();
}

uint32_t ZFXGWriterHandler::LoadFXGWriterSuite() { return Suite().Load(); }

template <class Row, class... P>
vtrs::TRSError* ZFXGWriterHandler::Write(const P&... params) {
    if constexpr (std::is_same_v<typename Row::Call, dkm_route::Receives>) {
        // Reader diagnostics and the parser are not the writer's business.
        ((void)params, ...);
        return nullptr;
    } else {
        const auto args = std::forward_as_tuple(params...);
        using Entry = FXGSuiteEntry<Row::kEntry>;
        return vtrs::FromHost(
            dkm_route::CallEntry<Row::kEntry, typename Row::Route::Leaves, FXGSuiteEntry>(
                Suite().get(), writer_, args,
                std::make_index_sequence<std::tuple_size_v<typename Entry::Args> - 1>()));
    }
}

#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    vtrs::TRSError* ZFXGWriterHandler::name params {                           \
        return Write<fxg_route::Operation_##name> names;                       \
    }
#include "frame/xmlwriter/fxg_handler_ops.def"

}  // namespace orvl
