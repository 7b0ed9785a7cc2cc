/*
 * Throws library errors by code, and resets or fills error records, whose message both builders
 * look up from domain and code.
 */
#include "frame/error.h"
#include "frame/static_records.h"

namespace vtrs {

// Assignment copies the data fields only; the object's virtual-table pointer stays as it is.
void TRSError::ClearError() { *this = TRSError(); }

}  // namespace vtrs

namespace orvl {

void ThrowError(uint32_t code) { throw error(code); }

vtrs::TRSError MakeStaticRecordContents(uint64_t domain, uint64_t code, uint64_t severity,
                                        int64_t line, uint64_t column) {
    vtrs::TRSError r;
    r.domain = domain;
    r.code = code;
    r.severity = severity;
    r.line = line;
    r.column = column;
    // Static records carry their fixed text like every other record.
    r.message = GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return r;
}

}  // namespace orvl

vtrs::TRSError* FillRecord(vtrs::TRSError* record, uint64_t domain, uint64_t code,
                           uint64_t severity) {
    // Clearing comes first because it would wipe the fields set below; record must not be null.
    record->ClearError();
    record->domain = domain;
    record->code = code;
    record->severity = severity;
    record->message = GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return record;
}
