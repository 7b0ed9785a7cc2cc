// The document-file object: the handle through which a host works on one
// document, its container, the error record the document-file suite returns
// and the state of the item operations.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/error.h"
#include "frame/io/holders.h"
#include "frame/library_object.h"
#include "frame/vocabulary/keyword_hash.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/kt_item.h"

namespace orvl {

class DKMItem;

class DKMFile : public LibraryObject {
public:
    // An empty document without a container. Every live document is known
    // by address (IsLiveDocument) until it is destroyed.
    DKMFile();
    // A document on a container opened with a mode.
    DKMFile(std::shared_ptr<OrvalisCustomContainer> container, uint32_t mode);
    // Destroys the owned items from the last to the first; the document's
    // share of the container goes last.
    ~DKMFile() override;
    DKMFile(const DKMFile&) = delete;
    DKMFile& operator=(const DKMFile&) = delete;

    // A document released without being closed closes its container first,
    // as CloseDocument does (a mode-1 package commits its update); a failure
    // is the close record (domain 3, code 5), and the document goes anyway.
    vtrs::TRSError* ReleaseFromHost() override;

    bool HasContainer() const { return container != nullptr; }
    // The container, or a throw of the record of the calling operation when
    // the document has none.
    OrvalisCustomContainer& RequireContainer(uint64_t domain, uint64_t code);

    std::shared_ptr<OrvalisCustomContainer> container;  // null without one
    uint32_t openMode = 0;
    vtrs::TRSError record;  // the record the suite's entries return
    std::string pathText;                  // result of GetItemPath
    std::set<std::string> generatedNames;  // every name EscapeItemName gave out
    std::string escapedText;               // result of EscapeItemName
    std::string identifierText;            // result of MakeScriptIdentifier
    DKM_Function_Hash_Table scriptFunctions;
    DKM_Keyword_Hash_Table scriptKeywords;
    std::string documentInfo[4];           // results of the document-information probe
    std::vector<std::unique_ptr<DKMItem>> ownedItems;
    const void* referenceCallbacks[3] = {nullptr, nullptr, nullptr};
    bool hasContainerFlag = false;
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
// The same without clearing: the fields other than domain, code, severity
// and message keep what an earlier failure left there.
vtrs::TRSError* FailDocumentKeeping(DKMFile& document, uint64_t domain, uint64_t code);

// A flag argument of the suite: only 1 counts as true.
constexpr bool IsFlagSet(uint32_t flag) { return flag == 1; }

}  // namespace orvl
