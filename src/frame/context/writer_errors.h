// Recording writer failures in a context's record.
#pragma once

#include <cstdint>

#include "frame/context/context.h"

namespace orvl {

// Writer codes used by the shared writer core.
enum WriterCode : int32_t {
    kCodeInvalidCharacter = 1,  // "Invalid XML character found"
    kCodeOutOfRange = 3,        // warning
    kCodeInvalidElement = 5,
    kCodeInvalidAttribute = 6,
    kCodeInvalidValue = 7,      // warning
    kCodeInvalidNamespace = 8,
    kCodeInvalidParameter = 9,
    kCodeUnknownWriterError = 11,
    kCodeFXGInsidePrivate = 25,  // warning
    kCodeElementChecksum = 39,
};

// When the condition is false: records the code with severity 3 through
// SetError (the code's fixed class decides the final severity; the first
// problem of a call is kept), then throws orvl::error with the code when the
// record's severity is 2 or 3. A warning is recorded and writing goes on.
inline void CheckWriterCondition(bool condition, OrvalisUserData& context, int32_t code) {
    if (condition) return;
    SetError(&context.record, code, 3);
    if (context.record.severity >= 2) ThrowError(static_cast<uint32_t>(code));
}

// Records a warning (a code whose class is warning) and goes on.
inline void RecordWriterWarning(OrvalisUserData& context, int32_t code) {
    CheckWriterCondition(false, context, code);
}

}  // namespace orvl
