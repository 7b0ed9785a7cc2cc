// Suite 6, the DKM writer suite: the constant table made from the suite list.
#include "frame/suites.h"

#include "dkm/writer/dkm_entry_frame.h"

namespace orvl {

void RecordDKMEntryFailure(OrvalisDKMWriterData& w, int32_t unexpectedCode) {
    try {
        throw;
    } catch (const DKMGroupStopped&) {
    } catch (...) {
        RecordCaughtFailure(w.record, unexpectedCode);
    }
}

namespace {

#define ORVALIS_SUITE_LIST "orvalis/dkm_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisDKMWriterSuite
#define ORVALIS_SUITE_WORDS ORVALIS_DKM_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kDKMWriterSuite
#define ORVALIS_SUITE_ENTRY(name) &DKMEntryFrame<dkm::entry::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetDKMWriterSuite() { return &kDKMWriterSuite; }

}  // namespace orvl
