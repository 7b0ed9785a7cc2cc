// The DKM bridge over a writer handler against the library's own writer,
// the first half of the entries (the second: dkm_handler_entries_test.cpp).
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "dkm_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace handler_checks;

TEST(DKMBridgeOverWriterHandler, EveryEntryOfTheFirstHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<dkm_test::DKMVocab, 0, kDKMSuiteEntries / 2>();
}

}  // namespace
}  // namespace orvl::client_tests
