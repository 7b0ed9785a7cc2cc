// The JSX bridge over a writer handler against the library's JSX writer,
// the second half of the counted entries.
#include <gtest/gtest.h>

#include "jsx_bridge_checks.h"

namespace orvl::client_tests {
namespace {

using namespace jsx_bridge_checks;

TEST(JSXBridgeOverWriterHandler, EveryEntryOfTheSecondHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<kJSXCountedEntries / 2, kJSXCountedEntries>();
}

}  // namespace
}  // namespace orvl::client_tests
