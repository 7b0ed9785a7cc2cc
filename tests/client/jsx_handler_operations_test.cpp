// Every operation of a JSX writer handler through the bridge.
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "jsx_handler_support.h"

namespace orvl::client_tests {
namespace {

TEST(JSXWriterHandlerOverBridge, EveryOperationArrivesAsItWasCalled) {
    handler_checks::CheckEveryOperationThroughTheFlatForm<jsx_test::JSXVocab, 203>();
}

}  // namespace
}  // namespace orvl::client_tests
