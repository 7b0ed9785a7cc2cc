#include "frame/error.h"

namespace vtrs {

void TRSError::ClearError() { *this = TRSError(); }

}  // namespace vtrs

namespace orvl {

void ThrowError(uint32_t code) { throw error(code); }

}  // namespace orvl

vtrs::TRSError* FillRecord(vtrs::TRSError* record, uint64_t domain, uint64_t code,
                           uint64_t severity) {
    record->ClearError();
    record->domain = domain;
    record->code = code;
    record->severity = severity;
    return record;
}
