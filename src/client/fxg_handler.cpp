/*
 * Stamps out one method per row of the operation list, each handing its parameters to Write, where
 * the row's type decides the route and the held writer goes along with a suite copy that stays
 * null until LoadFXGWriterSuite succeeds.
 */
#include "client/fxg_handler.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/fxg_handler_rows.h"
#include "client/route_calls.h"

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
    // The destructor has already put the word back, so a slot holding 7 goes to 0 on construction,
    // 7 on destruction and 0 here, and the next object cannot inherit it.
    HandOverWord<ZFXGWriterHandler>::ReleasedObject();
}

uint32_t ZFXGWriterHandler::LoadFXGWriterSuite() { return Suite().Load(); }

template <class Row, class... P>
vtrs::TRSError* ZFXGWriterHandler::Write(const P&... params) {
    return vtrs::FromHost(
        dkm_route::WriteThroughRow<Row, FXGSuiteEntry>(Suite().get(), writer_, nullptr, params...));
}

#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    vtrs::TRSError* ZFXGWriterHandler::name params {                           \
        return Write<fxg_route::Operation_##name> names;                       \
    }
#include "frame/xmlwriter/fxg_handler_ops.def"

}  // namespace orvl
