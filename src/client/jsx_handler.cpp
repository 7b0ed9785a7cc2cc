/*
 * Turns handler operations into JSX suite calls on the held writer. The operation list generates
 * one method per row, and Write picks at compile time, from the row's Call type, whether to
 * ignore, forward, check first or make a Begin and End pair. All handlers share one suite copy,
 * which must be loaded before any forwarding operation.
 */
#include "client/jsx_handler.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/jsx_handler_rows.h"

namespace orvl {
namespace {

// The words of suite 14 within its count word: the count and entries 1 to
// 211. The eight entries behind them are neither copied nor called.
struct JSXCountedWords {
    // SuiteCopy derives its word count from this size, so Load accepts a table of 212 words even
    // though the full suite struct is larger.
    uint64_t words[ORVALIS_JSX_WRITER_SUITE_WORDS];
};
using JSXSuiteCopy = SuiteCopy<JSXCountedWords, ORVALIS_SUITE_JSX_WRITER>;
static_assert(JSXSuiteCopy::kWords == ORVALIS_JSX_WRITER_SUITE_WORDS);

JSXSuiteCopy& Suite() {
    static constinit JSXSuiteCopy copy;
    return copy;
}

// The copy in the suite's layout; only entries 1 to 211 are ever read.
const OrvalisJSXWriterSuite* CountedSuite() {
    return reinterpret_cast<const OrvalisJSXWriterSuite*>(Suite().get());
}

}  // namespace

ZJSXWriterHandler::ZJSXWriterHandler(OrvalisWriter* writer, bool keepWriter)
    : writer_(writer), keepWriter_(keepWriter) {}

ZJSXWriterHandler::~ZJSXWriterHandler() {
    // A handler whose load failed has a null suite pointer here, so the detach must be skipped.
    if (Suite().loaded()) CountedSuite()->SetParser(writer_, nullptr);
}

void* ZJSXWriterHandler::operator new(std::size_t size) { return ::operator new(size); }

void ZJSXWriterHandler::operator delete(void* memory) {
    ::operator delete(memory);
    HandOverWord<ZJSXWriterHandler>::ReleasedObject();
}

uint32_t ZJSXWriterHandler::LoadJSXWriterSuite() { return Suite().Load(); }

template <class Row, class... P>
TRSError* ZJSXWriterHandler::Write(const P&... params) {
    using Call = typename Row::Call;
    if constexpr (std::is_same_v<Call, dkm_route::Receives>) {
        // Reader diagnostics and the parser are not the writer's business.
        ((void)params, ...);
        return nullptr;
    } else {
        const auto args = std::forward_as_tuple(params...);
        if constexpr (std::is_same_v<Call, dkm_route::Checked>) {
            if (std::isnan(std::get<0>(args).GetValue())) {
                // The record is a member, so the returned pointer lasts only as long as the
                // handler, and the next refusal rewrites it.
                record_.ClearError();
                record_.domain = ORVALIS_DOMAIN_WRITER;
                record_.code = 9;
                record_.severity = ORVALIS_SEVERITY_FATAL;
                return vtrs::ToHost(&record_);
            }
        }
        const OrvalisJSXWriterSuite* suite = CountedSuite();
        using Entry = JSXSuiteEntry<Row::kEntry>;
        // Args counts the writer, which is passed separately, hence the minus one: an entry taking
        // the writer and three arguments gets indices 0 to 2.
        TRSError* result =
            dkm_route::CallEntry<Row::kEntry, typename Row::Route::Leaves, JSXSuiteEntry>(
                suite, writer_, args,
                std::make_index_sequence<std::tuple_size_v<typename Entry::Args> - 1>());
        // The End entry directly follows its Begin entry, so a row with kEntry 40 would finish
        // with 41.
        if constexpr (std::is_same_v<Call, dkm_route::Whole>) {
            if (result != nullptr) return result;
            return (suite->*JSXSuiteEntry<Row::kEntry + 1>::kMember)(writer_);
        }
        return result;
    }
}

#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    TRSError* ZJSXWriterHandler::name params { return Write<jsx_route::Operation_##name> names; }
#include "client/jsx_handler_ops.def"

}  // namespace orvl
