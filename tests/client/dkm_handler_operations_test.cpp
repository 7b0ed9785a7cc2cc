// Every operation of a DKM writer handler through the bridge.
#include <gtest/gtest.h>

#include "handler_checks.h"
#include "dkm_handler_support.h"

namespace orvl::client_tests {
namespace {

TEST(DKMWriterHandlerOverBridge, EveryOperationArrivesAsItWasCalled) {
    handler_checks::CheckEveryOperationThroughTheFlatForm<dkm_test::DKMVocab, 223>();
}

}  // namespace
}  // namespace orvl::client_tests
