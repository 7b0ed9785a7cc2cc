// The JSX bridge over a writer handler against the library's JSX writer,
// the second half of the counted entries.
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "jsx_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace handler_checks;

TEST(JSXBridgeOverWriterHandler, EveryEntryOfTheSecondHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<jsx_test::JSXVocab, kJSXCountedEntries / 2, kJSXCountedEntries>();
}

}  // namespace
}  // namespace orvl::client_tests
