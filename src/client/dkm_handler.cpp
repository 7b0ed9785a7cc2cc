/*
 * Turns handler operations into writer suite calls: the operation list expands to methods that
 * pass through Write, which hands on the shared suite table, the writer and the parameters, so the
 * suite must be loaded first.
 */
#include "client/dkm_handler.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/dkm_handler_rows.h"
#include "client/route_calls.h"

namespace orvl {
namespace {

using DKMSuiteCopy = SuiteCopy<OrvalisDKMWriterSuite, ORVALIS_SUITE_DKM_WRITER>;
static_assert(DKMSuiteCopy::kWords == ORVALIS_DKM_WRITER_SUITE_WORDS);

DKMSuiteCopy& Suite() {
    // Constant initialisation lets handlers built during static start-up use the copy.
    static constinit DKMSuiteCopy copy;
    return copy;
}

}  // namespace

ZDKMWriterHandler::ZDKMWriterHandler(OrvalisWriter* writer, bool keepWriter)
    : writer_(writer), keepWriter_(keepWriter) {}

ZDKMWriterHandler::~ZDKMWriterHandler() {
    // A handler may be destroyed before a load has succeeded, when there is no entry to call.
    if (Suite().loaded()) Suite()->SetParser(writer_, nullptr);
}

void* ZDKMWriterHandler::operator new(std::size_t size) { return ::operator new(size); }

// Runs after the destructor, so the slot is cleared once handOver_ is already gone.
void ZDKMWriterHandler::operator delete(void* memory) {
    ::operator delete(memory);
    HandOverWord<ZDKMWriterHandler>::ReleasedObject();
}

uint32_t ZDKMWriterHandler::LoadDKMWriterSuite() { return Suite().Load(); }

template <class Row, class... P>
TRSError* ZDKMWriterHandler::Write(const P&... params) {
    // An error answered in record_ lives only as long as this handler.
    return dkm_route::WriteThroughRow<Row, DKMSuiteEntry>(Suite().get(), writer_, &record_,
                                                           params...);
}

// names brings its own parentheses: (a, b) becomes the call's argument list.
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    TRSError* ZDKMWriterHandler::name params { return Write<dkm_route::Operation_##name> names; }
#include "client/dkm_handler_ops.def"

}  // namespace orvl
