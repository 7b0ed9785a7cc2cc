/*
 * Manages the life of a document: its address is registered on construction and withdrawn first on
 * destruction, and a host's handle is turned back into the object only while that address is
 * registered. Failures go into the document's own record, so a returned record dies with the
 * document and the next failure overwrites it.
 */
#include "document/dkm_file.h"

#include <utility>

#include "document/dkm_item.h"
#include "frame/handle_registry.h"
#include "frame/static_records.h"

namespace orvl {
DKMFile::DKMFile() { RegisterHandle(static_cast<const LibraryObject*>(this), HandleKind::kDocument); }

DKMFile::DKMFile(std::shared_ptr<OrvalisCustomContainer> holder, uint32_t mode)
    : container(std::move(holder)), openMode(mode), hasContainerFlag(true) {
    RegisterHandle(static_cast<const LibraryObject*>(this), HandleKind::kDocument);
}

DKMFile::~DKMFile() {
    // Withdrawn before the items go, so the handle is already refused while they are being
    // destroyed.
    UnregisterHandle(static_cast<const LibraryObject*>(this), HandleKind::kDocument);
    while (!ownedItems.empty()) ownedItems.pop_back();
}

vtrs::TRSError* DKMFile::ReleaseFromHost() {
    bool closed = true;
    if (hasContainerFlag && container != nullptr) {
        try {
            // This second share keeps the container alive until Close returns, whatever happens to
            // the document's own share.
            std::shared_ptr<OrvalisCustomContainer> held = container;
            held->Close();
        } catch (...) {
            closed = false;
        }
    }
    delete this;
    if (closed) return nullptr;
    // The document and the record inside it are gone by now, so the answer has to be a static
    // record.
    return StaticRecord<ORVALIS_DOMAIN_DKM_READER, kDKMReaderCloseFailed, ORVALIS_SEVERITY_FATAL>();
}

OrvalisCustomContainer& DKMFile::RequireContainer(uint64_t domain, uint64_t code) {
    if (container == nullptr) throw FailDocument(*this, domain, code);
    return *container;
}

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

vtrs::TRSError* FailDocumentKeeping(DKMFile& document, uint64_t domain, uint64_t code) {
    vtrs::TRSError& record = document.record;
    record.domain = domain;
    record.code = code;
    record.severity = ORVALIS_SEVERITY_FATAL;
    record.message = GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return &record;
}

}  // namespace orvl
