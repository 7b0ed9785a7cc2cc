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
// a JSX entry runs; the DKM suite on the same context is left as it was. An
// entry that writes its defaults turns suppression off for its call and
// leaves the host's setting as it found it on every exit.
class JSXMode {
public:
    JSXMode(OrvalisDKMWriterData& w, bool writesDefaults)
        : w_(w),
          begin_(w.rowsBegin),
          end_(w.rowsEnd),
          writesDefaults_(writesDefaults),
          defaults_(w.defaultsWritten) {
        w.rowsBegin = &BeginJSXRowElement;
        w.rowsEnd = &EndJSXRowElement;
        if (writesDefaults && w.defaultsWritten == 0) w.defaultsWritten = 1;
    }
    ~JSXMode() {
        w_.rowsBegin = begin_;
        w_.rowsEnd = end_;
        if (writesDefaults_) w_.defaultsWritten = defaults_;
    }
    JSXMode(const JSXMode&) = delete;
    JSXMode& operator=(const JSXMode&) = delete;

private:
    OrvalisDKMWriterData& w_;
    decltype(OrvalisDKMWriterData::rowsBegin) begin_;
    decltype(OrvalisDKMWriterData::rowsEnd) end_;
    bool writesDefaults_;
    decltype(OrvalisDKMWriterData::defaultsWritten) defaults_;
};

// The rows of the JSX writer suite, run in JSX mode.
struct JSXEntryRowSource {
    template <uint32_t K, typename... P>
    static void RunRows(OrvalisDKMWriterData& w, P... args) {
        JSXMode mode(w, kJSXWritesDefaults<K>);
        RunDKMEntryRows<kJSXRows<K>>(w, args...);
    }
};

struct JSXWriterFrame
    : DKMContextFrame<OrvalisJSXWriterSuite, kJSXExportKeys, jsx::entry::SetExportProperty,
                      jsx::entry::GetExportProperty, JSXEntryRowSource> {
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
