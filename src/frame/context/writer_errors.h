// Recording writer failures in a context's record.
#pragma once

#include <cstdint>

#include "frame/context/context.h"

namespace orvl {

// When the condition is false: records the code as fatal through SetError
// (the code's fixed class decides the final severity; the first problem of a
// call is kept), then throws orvl::error with the code when the record holds
// an error or a fatal failure. A warning is recorded and writing goes on.
// The writer codes (kCode...) come from frame/errors/writer_codes.def.
inline void CheckWriterCondition(bool condition, OrvalisUserData& context, int32_t code) {
    if (condition) return;
    SetError(&context.record, code, ORVALIS_SEVERITY_FATAL);
    if (context.record.severity >= ORVALIS_SEVERITY_ERROR) ThrowError(static_cast<uint32_t>(code));
}

// Records a warning (a code whose class is warning) and goes on.
inline void RecordWriterWarning(OrvalisUserData& context, int32_t code) {
    CheckWriterCondition(false, context, code);
}

}  // namespace orvl
