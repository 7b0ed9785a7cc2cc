// The DKM bridge over a writer handler against the library's own writer,
// the second half of the entries.
#include <gtest/gtest.h>

#include "dkm_bridge_checks.h"

namespace orvl::client_tests {
namespace {

using namespace dkm_bridge_checks;

TEST(DKMBridgeOverWriterHandler, EveryEntryOfTheSecondHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<kDKMSuiteEntries / 2, kDKMSuiteEntries>();
}

}  // namespace
}  // namespace orvl::client_tests
