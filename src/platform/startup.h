// The process-wide start-up state: the initialisation count and the host
// context, guarded by one lock.
#pragma once

#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl::platform {

// Raises the count; the allocator becomes the host context only when the
// count was 0. False when the lock could not be taken.
bool StartupInitialize(OrvalisAllocator* allocator);
// Lowers a non-zero count and clears the host context when it reaches 0.
bool StartupTerminate();
// One atomic read of the count, without the lock.
uint32_t StartupCount();
// The host context of the current initialisation period, or null.
OrvalisAllocator* StartupHostContext();

}  // namespace orvl::platform
