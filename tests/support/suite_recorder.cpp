// The recorders of the three writer suites, instantiated once for every test
// and harness that records events.
#include "suite_recorder.h"

namespace orvl::test {

template class SuiteRecorder<OrvalisDKMWriterSuite>;
template class SuiteRecorder<OrvalisTLFWriterSuite>;
template class SuiteRecorder<OrvalisFXGWriterSuite>;

}  // namespace orvl::test
