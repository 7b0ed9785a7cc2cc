// Every operation of a JSX writer handler through the bridge.
#include <gtest/gtest.h>

#include "jsx_bridge_checks.h"

namespace orvl::client_tests {
namespace {

using namespace jsx_bridge_checks;

TEST(JSXWriterHandlerOverBridge, EveryOperationArrivesAsItWasCalled) {
    client_test::BindLibrary();
    ArgumentStore store;
    RecordingHandler first, second;
    client_test::RouteJSXToBridge(&second);
    {
        ZJSXWriterHandler handler(AsHandle(second), true);
        ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
        [&]<int... k>(std::integer_sequence<int, k...>) {
            (CheckOperationThroughTheFlatForm<k + 1>(store, first, second, handler), ...);
        }(std::make_integer_sequence<int, 203>());
    }
    client_test::StopRoutingJSX();
}

}  // namespace
}  // namespace orvl::client_tests
