// The host context: an allocator interface the host hands to
// Orvalis_Initialize. The library keeps it for the host's bookkeeping and
// takes its own memory from the ordinary heap.
#pragma once

#include "orvalis/orvalis.h"

namespace vtrs {

class TRSAllocator {
public:
    virtual ~TRSAllocator() = default;
};

}  // namespace vtrs

namespace orvl {

// The host context when one is set, otherwise the library's default
// allocator object.
const void* CurrentAllocator();

}  // namespace orvl
