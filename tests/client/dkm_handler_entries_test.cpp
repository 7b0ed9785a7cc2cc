// The DKM bridge over a writer handler against the library's own writer,
// the second half of the entries.
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "dkm_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace handler_checks;

TEST(DKMBridgeOverWriterHandler, EveryEntryOfTheSecondHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<dkm_test::DKMVocab, kDKMSuiteEntries / 2, kDKMSuiteEntries>();
}

}  // namespace
}  // namespace orvl::client_tests
