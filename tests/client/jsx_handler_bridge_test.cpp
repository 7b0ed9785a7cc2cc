// The JSX bridge over a writer handler against the library's JSX writer,
// the first half of the counted entries (the second:
// jsx_handler_bridge_entries_test.cpp).
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "jsx_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace handler_checks;

TEST(JSXBridgeOverWriterHandler, EveryEntryOfTheFirstHalfWritesWhatTheLibraryEntryWrites) {
    CheckEntriesAgainstTheLibrary<jsx_test::JSXVocab, 0, kJSXCountedEntries / 2>();
}

}  // namespace
}  // namespace orvl::client_tests
