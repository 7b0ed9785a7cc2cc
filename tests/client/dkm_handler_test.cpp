// The DKM bridge over a writer handler against the library's own writer,
// the first half of the entries (the second: dkm_handler_entries_test.cpp).
#include <gtest/gtest.h>

#include "dkm_bridge_checks.h"

namespace orvl::client_tests {
namespace {

using namespace dkm_bridge_checks;

TEST(DKMBridgeOverWriterHandler, EveryEntryOfTheFirstHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<0, kDKMSuiteEntries / 2>();
}

}  // namespace
}  // namespace orvl::client_tests
