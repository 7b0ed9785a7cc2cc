#include "document/dkm_file.h"

#include "frame/handle_registry.h"
#include "frame/static_records.h"

namespace orvl {
DKMFile::DKMFile() { RegisterHandle(static_cast<const LibraryObject*>(this), HandleKind::kDocument); }

DKMFile::~DKMFile() { UnregisterHandle(static_cast<const LibraryObject*>(this), HandleKind::kDocument); }

bool IsLiveDocument(const void* object) { return IsLiveHandle(object, HandleKind::kDocument); }

DKMFile& DocumentOf(OrvalisDKMFile* handle) {
    // A released or foreign handle is refused without being read.
    if (!IsLiveDocument(handle)) throw GetUnknownErrorRecord();
    return *DocumentFromHandle(handle);
}

vtrs::TRSError* FailDocument(DKMFile& document, uint64_t domain, uint64_t code) {
    vtrs::TRSError* record = FillRecord(&document.record, domain, code, ORVALIS_SEVERITY_FATAL);
    record->message =
        GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return record;
}

}  // namespace orvl
