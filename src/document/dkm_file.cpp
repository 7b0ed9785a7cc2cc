#include "document/dkm_file.h"

#include <unordered_set>

#include "frame/static_records.h"
#include "platform/mutex.h"

namespace orvl {
namespace {

// The addresses of the documents alive. Entry 1 of the document-file suite
// destroys documents, writer contexts and XML trees, which share no base:
// the set tells a document from the others without reading the object.
struct LiveDocuments {
    platform::Mutex lock;
    std::unordered_set<const void*> addresses;
};

LiveDocuments& Live() {
    static LiveDocuments live;
    return live;
}

}  // namespace

DKMFile::DKMFile() {
    LiveDocuments& live = Live();
    platform::ScopedLock guard(live.lock);
    live.addresses.insert(static_cast<const LibraryObject*>(this));
}

DKMFile::~DKMFile() {
    LiveDocuments& live = Live();
    platform::ScopedLock guard(live.lock);
    live.addresses.erase(static_cast<const LibraryObject*>(this));
}

bool IsLiveDocument(const void* object) {
    if (object == nullptr) return false;
    LiveDocuments& live = Live();
    platform::ScopedLock guard(live.lock);
    return live.addresses.count(object) != 0;
}

DKMFile& DocumentOf(OrvalisDKMFile* handle) {
    if (handle == nullptr) throw GetUnknownErrorRecord();
    return *DocumentFromHandle(handle);
}

vtrs::TRSError* FailDocument(DKMFile& document, uint64_t domain, uint64_t code) {
    vtrs::TRSError* record = FillRecord(&document.record, domain, code, ORVALIS_SEVERITY_FATAL);
    record->message =
        GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return record;
}

}  // namespace orvl
