// Every operation of a DKM writer handler through the bridge.
#include <gtest/gtest.h>

#include "dkm_bridge_checks.h"

namespace orvl::client_tests {
namespace {

using namespace dkm_bridge_checks;

TEST(DKMWriterHandlerOverBridge, EveryOperationArrivesAsItWasCalled) {
    client_test::BindLibrary();
    ArgumentStore store;
    RecordingHandler first, second;
    client_test::RouteDKMToBridge(&second);
    {
        ZDKMWriterHandler handler(AsHandle(second), true);
        ASSERT_EQ(handler.LoadDKMWriterSuite(), 0u);
        [&]<int... k>(std::integer_sequence<int, k...>) {
            (CheckOperationThroughTheFlatForm<k + 1>(store, first, second, handler), ...);
        }(std::make_integer_sequence<int, 223>());
    }
    client_test::StopRoutingDKM();
}

}  // namespace
}  // namespace orvl::client_tests
