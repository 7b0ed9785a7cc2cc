// The document-file object: the handle through which a host works on one
// document, and the error record the document-file suite returns.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/error.h"
#include "frame/io/holders.h"
#include "frame/library_object.h"
#include "frame/vocabulary/keyword_hash.h"
#include "orvalis/dkm_file_suite.h"

namespace orvl {

class DKMFile : public LibraryObject {
public:
    // An empty document without a container. Every live document is known
    // by address (IsLiveDocument) until it is destroyed.
    DKMFile();
    ~DKMFile() override;
    DKMFile(const DKMFile&) = delete;
    DKMFile& operator=(const DKMFile&) = delete;

    bool HasContainer() const { return container != nullptr; }

    std::shared_ptr<OrvalisCustomContainer> container;  // null without one
    uint32_t openMode = 0;
    vtrs::TRSError record;  // the record the suite's entries return
    DKM_Function_Hash_Table scriptFunctions;
    DKM_Keyword_Hash_Table scriptKeywords;
};

// True while `object` is the address of a document that has not been
// destroyed. Safe to call with any address; it is only compared.
bool IsLiveDocument(const void* object);

// The host's handle of a document and back.
inline OrvalisDKMFile* DocumentHandle(DKMFile* document) {
    return reinterpret_cast<OrvalisDKMFile*>(static_cast<LibraryObject*>(document));
}
inline DKMFile* DocumentFromHandle(OrvalisDKMFile* handle) {
    return static_cast<DKMFile*>(reinterpret_cast<LibraryObject*>(handle));
}

// The document behind a handle an entry was given; a null, released or
// foreign handle throws the unknown-exception record, which the entry frame
// returns.
DKMFile& DocumentOf(OrvalisDKMFile* handle);

// Clears the document's record, fills it with domain and code (severity 3
// and the code's message text) and returns it.
vtrs::TRSError* FailDocument(DKMFile& document, uint64_t domain, uint64_t code);

// A flag argument of the suite: only 1 counts as true.
constexpr bool IsFlagSet(uint32_t flag) { return flag == 1; }

}  // namespace orvl
