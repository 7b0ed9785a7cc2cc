// The core suite's document entries.
#include "document/document_container.h"

#include <memory>
#include <new>

#include "frame/allocator.h"
#include "frame/context/core_document_entries.h"
#include "frame/handle_registry.h"
#include "frame/io/host_container.h"
#include "frame/io/host_files.h"
#include "frame/static_records.h"
#include "package/zip/zip_container_factory.h"

namespace orvl {
namespace {

using vtrs::TRSError;

TRSError* OpenFailed() {
    return StaticRecord<ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenFile, ORVALIS_SEVERITY_FATAL>();
}
TRSError* CloseFailed() {
    return StaticRecord<ORVALIS_DOMAIN_DKM_READER, kDKMReaderCloseFailed, ORVALIS_SEVERITY_FATAL>();
}
TRSError* SaveFailed() {
    return StaticRecord<ORVALIS_DOMAIN_DKM_READER, kDKMReaderSaveFailed, ORVALIS_SEVERITY_FATAL>();
}

bool IsNonEmpty(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

bool HasDotSegment(std::string_view name) {
    // A dot segment is a '.' that starts a segment and is followed, after
    // at most one more '.', by the end or a '/'.
    const size_t n = name.size();
    const auto endsSegment = [&](size_t i) { return i == n || name[i] == '/'; };
    for (size_t at = name.find('.'); at != std::string_view::npos; at = name.find('.', at + 1)) {
        if (at != 0 && name[at - 1] != '/') continue;
        if (endsSegment(at + 1) || (name[at + 1] == '.' && endsSegment(at + 2))) return true;
    }
    return false;
}

void WriteProxyEntry(OrvalisCustomContainer& container, const char* path) {
    std::shared_ptr<OrvalisCustomContainerEntry> entry = container.OpenFile(path, false);
    entry->SetCompression(0);
    std::shared_ptr<OrvalisOutputStream> stream = entry->OpenOutputStream(nullptr, false);
    stream->Write(kProxyContent.data(), kProxyContent.size());
    stream->Flush();
    // Closing finishes the entry; a failure here is the operation's.
    stream->stream()->Close();
}

TRSError* PrepareDocumentContainer(ICustomContainer* container, uint32_t mode, DKMFile** out,
                                   const char* proxyName) {
    if (container == nullptr || out == nullptr) return OpenFailed();
    const bool proxy = mode == 1 && IsNonEmpty(proxyName);
    // A proxy name that would leave its folder is refused before the
    // container is touched.
    if (proxy && HasDotSegment(proxyName)) return OpenFailed();
    std::shared_ptr<OrvalisCustomContainer> holder;
    try {
        holder = std::make_shared<OrvalisCustomContainer>(std::unique_ptr<ICustomContainer>(container));
    } catch (...) {
        return OpenFailed();
    }
    try {
        if (IsWritableMode(mode)) {
            holder->SetMimeType(kDocumentMimeType);
            if (proxy) WriteProxyEntry(*holder, proxyName);
            for (const char* folder : kStandardFolders) {
                if (holder->GetEntryType(folder) != kEntryFolder)
                    holder->OpenFolder(folder, false)->CreateFolder();
            }
        }
        *out = new DKMFile(holder, mode);
        return nullptr;
    } catch (...) {
        // The container goes back to the caller.
        holder->Detach();
        return OpenFailed();
    }
}

namespace core_document {

TRSError* OpenDocumentOnFileSystem(const char* path, uint32_t mode, OrvalisDKMFile** out,
                                   void* fileSystemHandle, const char* proxyName,
                                   const OrvalisFileSystemTable* fileSystemTable) {
    if (out == nullptr) return OpenFailed();
    try {
        if (mode == 0 && path == nullptr) {
            *out = DocumentHandle(new DKMFile());
            return nullptr;
        }
        if (path == nullptr) return OpenFailed();
        if ((fileSystemHandle == nullptr) != (fileSystemTable == nullptr)) return OpenFailed();
        std::unique_ptr<PrivateOrvalisITRSFileSystem> fileSystem;
        if (fileSystemHandle != nullptr)
            fileSystem = std::make_unique<PrivateOrvalisITRSFileSystem>(fileSystemHandle, fileSystemTable, false);
        // A proxy name that would leave its folder is refused before the
        // package file is opened (mode 1 writes it anew).
        if (mode == 1 && IsNonEmpty(proxyName) && HasDotSegment(proxyName)) return OpenFailed();
        TDC_ContainerFactory factory(fileSystem.get());
        ICustomContainer* container = nullptr;
        if (factory.CreateContainer(path, mode, &container, CurrentAllocator()) != kStatusOk ||
            container == nullptr) {
            delete container;
            return OpenFailed();
        }
        DKMFile* document = nullptr;
        TRSError* failed = PrepareDocumentContainer(container, mode, &document, proxyName);
        if (failed != nullptr) {
            delete container;
            return failed;
        }
        *out = DocumentHandle(document);
        return nullptr;
    } catch (...) {
        return OpenFailed();
    }
}

TRSError* OpenDocumentOnContainer(void* containerHandle, const OrvalisContainerTable* containerTable,
                                  uint32_t mode, OrvalisDKMFile** out, const char* proxyName) {
    if (containerHandle == nullptr || containerTable == nullptr || out == nullptr) return OpenFailed();
    componentICustomContainer* adapter = nullptr;
    try {
        adapter = new componentICustomContainer(containerHandle, containerTable);
    } catch (...) {
        // A table the adapter refuses leaves the handle with the host.
        return OpenFailed();
    }
    DKMFile* document = nullptr;
    TRSError* failed = PrepareDocumentContainer(adapter, mode, &document, proxyName);
    if (failed != nullptr) {
        // The host keeps its container: the adapter lets go of the handle
        // before it goes.
        adapter->ForgetHandle();
        delete adapter;
        return failed;
    }
    *out = DocumentHandle(document);
    return nullptr;
}

TRSError* SaveDocument(OrvalisDKMFile* handle, const char* path, const char* newProxyName,
                       const char* oldProxyName) {
    // Only a live document has a record to fill.
    if (!IsLiveDocument(handle)) return SaveFailed();
    DKMFile& document = *DocumentFromHandle(handle);
    document.record.ClearError();
    try {
        if (path == nullptr || document.container == nullptr) throw 0;
        // Names that would leave their folder are refused before anything
        // changes.
        if ((IsNonEmpty(oldProxyName) && HasDotSegment(oldProxyName)) ||
            (IsNonEmpty(newProxyName) && HasDotSegment(newProxyName)))
            throw 0;
        std::shared_ptr<OrvalisCustomContainer> container = document.container;
        if (IsNonEmpty(oldProxyName) && container->GetEntryType(oldProxyName) == kEntryFile)
            container->OpenFile(oldProxyName, false)->Delete();
        if (IsNonEmpty(newProxyName)) WriteProxyEntry(*container, newProxyName);
        container->SaveAs(path);
        return nullptr;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderSaveFailed);
    }
}

TRSError* SaveDocumentB(OrvalisDKMFile* document, const char* path, const char* newProxyName,
                        const char* oldProxyName) {
    return SaveDocument(document, path, newProxyName, oldProxyName);
}

TRSError* CloseDocument(OrvalisDKMFile* handle) {
    if (!IsLiveDocument(handle)) return CloseFailed();
    DKMFile& document = *DocumentFromHandle(handle);
    try {
        if (document.hasContainerFlag && document.container != nullptr) {
            std::shared_ptr<OrvalisCustomContainer> container = document.container;
            container->Close();
        }
    } catch (...) {
        // The document stays alive: the host may close it again.
        return CloseFailed();
    }
    // Closed already: what is left is the destruction.
    document.hasContainerFlag = false;
    delete &document;
    return nullptr;
}

}  // namespace core_document
}  // namespace orvl
