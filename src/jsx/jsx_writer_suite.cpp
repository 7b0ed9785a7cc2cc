// Suite 14: the constant table made from the JSX suite list, its frames and
// bodies. Element entries run their rows on the DKM writer's row engine in
// JSX mode; entries without rows record code 11.
#include <utility>

#include "dkm/writer/dkm_entry_frame.h"
#include "dkm/writer/dkm_export_properties.h"
#include "dkm/writer/dkm_row_ops.h"
#include "frame/suites.h"
#include "jsx/jsx_element_rows.h"
#include "jsx/jsx_suite_traits.h"
#include "jsx/jsx_writer_core.h"

namespace orvl {
namespace {

// The Open and Close rows start and end elements through the JSX core while
// a JSX entry runs; the DKM suite on the same context is left as it was.
class JSXMode {
public:
    explicit JSXMode(OrvalisDKMWriterData& w)
        : w_(w), begin_(w.rowsBegin), end_(w.rowsEnd) {
        w.rowsBegin = &BeginJSXRowElement;
        w.rowsEnd = &EndJSXRowElement;
    }
    ~JSXMode() {
        w_.rowsBegin = begin_;
        w_.rowsEnd = end_;
    }
    JSXMode(const JSXMode&) = delete;
    JSXMode& operator=(const JSXMode&) = delete;

private:
    OrvalisDKMWriterData& w_;
    decltype(OrvalisDKMWriterData::rowsBegin) begin_;
    decltype(OrvalisDKMWriterData::rowsEnd) end_;
};

template <uint32_t K, std::size_t... I>
void RunJSXRows(OrvalisDKMWriterData& w, const uint64_t* args, std::index_sequence<I...>) {
    (RunDKMRow<kJSXRows<K>[I].op>(w, kJSXRows<K>[I], args), ...);
}

template <uint32_t K>
struct JSXBody {
    template <typename... P>
    static void Run(OrvalisDKMWriterData& w, P... args) {
        if constexpr (kJSXRows<K>.empty()) {
            ThrowError(kCodeUnknownWriterError);
        } else {
            const uint64_t words[] = {0, DKMArgWord(args)...};
            JSXMode mode(w);
            RunJSXRows<K>(w, words, std::make_index_sequence<kJSXRows<K>.size()>{});
        }
    }
};

template <>
struct JSXBody<jsx::entry::SetExportProperty> {
    static void Run(OrvalisDKMWriterData& w, const char* key, const void* value) {
        ApplyExportProperty(w, kJSXExportKeys, key, value);
    }
};

template <>
struct JSXBody<jsx::entry::GetExportProperty> {
    static void Run(OrvalisDKMWriterData& w, const char* key, void* const* result) {
        ReadExportProperty(w, kJSXExportKeys, key, result);
    }
};

struct JSXWriterFrame {
    using Suite = OrvalisJSXWriterSuite;
    using Context = OrvalisDKMWriterData;

    static Context* FromHandle(OrvalisWriter* handle) { return DKMWriterFromHandle(handle); }
    static vtrs::TRSError* NullHandleRecord() { return DKMNullWriterRecord(); }
    static bool RecordCaught(Context& w, int32_t unexpectedCode) {
        RecordDKMEntryFailure(w, unexpectedCode);
        return false;
    }
    template <uint32_t K, typename... P>
    static void Run(Context& w, P... args) {
        JSXBody<K>::Run(w, args...);
    }

    static constexpr OlderFormRow kOlderForms[] = {
        {jsx::entry::BeginDOMFontItem, jsx::entry::BeginDOMFontItem2, -1},
        {jsx::entry::BeginDOMInputText, jsx::entry::BeginDOMInputText2, 0},
        {jsx::entry::BeginDOMDynamicText, jsx::entry::BeginDOMDynamicText2, 0},
        {jsx::entry::BeginDOMStaticText, jsx::entry::BeginDOMStaticText2, 0},
    };
};

template <uint32_t K>
using JSXEntryFrame = WriterEntry<JSXWriterFrame, K>;

#define ORVALIS_SUITE_LIST "orvalis/jsx_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisJSXWriterSuite
#define ORVALIS_SUITE_WORDS ORVALIS_JSX_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_SIZE ORVALIS_JSX_WRITER_SUITE_SIZE
#define ORVALIS_SUITE_TABLE kJSXWriterSuite
#define ORVALIS_SUITE_ENTRY(name) &JSXEntryFrame<jsx::entry::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetJSXWriterSuite() { return &kJSXWriterSuite; }

}  // namespace orvl
