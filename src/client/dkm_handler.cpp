#include "client/dkm_handler.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/dkm_handler_rows.h"

namespace orvl {
namespace {

using DKMSuiteCopy = SuiteCopy<OrvalisDKMWriterSuite, ORVALIS_SUITE_DKM_WRITER>;
static_assert(DKMSuiteCopy::kWords == ORVALIS_DKM_WRITER_SUITE_WORDS);

DKMSuiteCopy& Suite() {
    static constinit DKMSuiteCopy copy;
    return copy;
}

}  // namespace

ZDKMWriterHandler::ZDKMWriterHandler(OrvalisWriter* writer, bool keepWriter)
    : writer_(writer), keepWriter_(keepWriter) {}

ZDKMWriterHandler::~ZDKMWriterHandler() {
    if (Suite().loaded()) Suite()->SetParser(writer_, nullptr);
}

void* ZDKMWriterHandler::operator new(std::size_t size) { return ::operator new(size); }

void ZDKMWriterHandler::operator delete(void* memory) {
    ::operator delete(memory);
    HandOverWord<ZDKMWriterHandler>::ReleasedObject();
}

uint32_t ZDKMWriterHandler::LoadDKMWriterSuite() { return Suite().Load(); }

template <class Row, class... P>
TRSError* ZDKMWriterHandler::Write(const P&... params) {
    using Call = typename Row::Call;
    if constexpr (std::is_same_v<Call, dkm_route::Receives>) {
        // Reader diagnostics and the parser are not the writer's business.
        ((void)params, ...);
        return nullptr;
    } else {
        const auto args = std::forward_as_tuple(params...);
        if constexpr (std::is_same_v<Call, dkm_route::Checked>) {
            if (std::isnan(std::get<0>(args).GetValue())) {
                record_.ClearError();
                record_.domain = ORVALIS_DOMAIN_WRITER;
                record_.code = 9;
                record_.severity = ORVALIS_SEVERITY_FATAL;
                return vtrs::ToHost(&record_);
            }
        }
        const OrvalisDKMWriterSuite* suite = Suite().get();
        using Entry = DKMSuiteEntry<Row::kEntry>;
        TRSError* result = dkm_route::CallEntry<Row::kEntry, typename Row::Route::Leaves>(
            suite, writer_, args,
            std::make_index_sequence<std::tuple_size_v<typename Entry::Args> - 1>());
        if constexpr (std::is_same_v<Call, dkm_route::Whole>) {
            if (result != nullptr) return result;
            return (suite->*DKMSuiteEntry<Row::kEntry + 1>::kMember)(writer_);
        }
        return result;
    }
}

#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    TRSError* ZDKMWriterHandler::name params { return Write<dkm_route::Operation_##name> names; }
#include "client/dkm_handler_ops.def"

}  // namespace orvl
