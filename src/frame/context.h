// The common part of every reader and writer context.
#pragma once

#include <cstdint>

#include "frame/error.h"

namespace orvl {

class OrvalisUserData {
public:
    virtual ~OrvalisUserData() = default;

    vtrs::TRSError record;  // the context's own error record

    // While a reader reports a start tag: the tag's attributes as
    // (qualified name, value) pairs, ending with a null name. Null otherwise.
    const char* const* attributes = nullptr;
};

}  // namespace orvl
