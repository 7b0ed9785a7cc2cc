/*
 * Resolves the current allocator to an untyped address, asking platform startup afresh on each
 * call.
 */
#include "frame/allocator.h"

#include "platform/startup.h"

namespace orvl {
namespace {
const vtrs::TRSAllocator g_defaultAllocator;
}

const void* CurrentAllocator() {
    const OrvalisAllocator* host = platform::StartupHostContext();
    // The cast lets both branches meet as const void*.
    return host != nullptr ? static_cast<const void*>(host) : &g_defaultAllocator;
}

}  // namespace orvl
