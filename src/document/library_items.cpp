// Item folders and library items.
#include "document/library_items.h"

#include <iterator>
#include <memory>
#include <string>

#include "document/dkm_item.h"
#include "document/document_container.h"
#include "frame/error_codes.h"

namespace orvl {
namespace {

using vtrs::TRSError;

constexpr std::string_view kFolderPrefixes[] = {
    "LIBRARY/", "bin/", "reserved/", "scripts/", "publishtemplates/", "", "",
};

// A failure of an item operation, carrying the record to return.
struct ItemFailure {};

// The path of an item: its folder's prefix and the name. A bad folder, a
// null name or a name with a "." or ".." segment is refused before the
// container is touched.
std::string ItemPath(const char* name, int32_t folder) {
    const std::optional<std::string_view> prefix = FolderPrefix(folder);
    if (!prefix || name == nullptr || HasDotSegment(name)) throw ItemFailure{};
    std::string path(*prefix);
    path += name;
    return path;
}

// A folder path as the container's paths are compared: separators not
// doubled, a trailing one.
std::string FolderForm(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

bool Overlap(std::string_view a, std::string_view b) {
    return a.substr(0, b.size()) == b || b.substr(0, a.size()) == a;
}

// A folder item of this document, or a throw.
DKMItem& FolderItemOf(DKMFile& document, OrvalisItem* handle) {
    DKMItem* item = LiveItem(handle);
    if (item == nullptr || !item->IsFolder() || item->Container() != document.container.get())
        throw ItemFailure{};
    return *item;
}

// The destination of a copy or move, as the container will address it; a
// destination onto, inside or over the source folder is refused before
// anything changes. The source is the path the container reports for the
// item; the destination is compared in its plain form and, when it exists,
// by the path the container reports for it.
std::string Destination(OrvalisCustomContainer& container, DKMItem& item, const char* newName,
                        int32_t folder) {
    const std::string source = FolderForm(item.Path());
    std::string destination = FolderForm(ItemPath(newName, folder));
    if (Overlap(source, destination)) throw ItemFailure{};
    if (container.GetEntryType(destination.c_str()) != kEntryNone) {
        destination = FolderForm(container.OpenFolder(destination.c_str(), true)->GetPath());
        if (Overlap(source, destination)) throw ItemFailure{};
    }
    return destination;
}

// Wraps an entry into a new item; an owned one joins the document's items.
OrvalisItem* MakeItem(DKMFile& document, std::shared_ptr<OrvalisCustomContainerEntry> entry,
                      bool owned) {
    auto item = std::make_unique<DKMItem>(std::move(entry), document.container, owned);
    IKTItem* raw = item.get();
    if (owned) {
        document.ownedItems.push_back(std::move(item));
    } else {
        item.release();
    }
    return ItemHandle(raw);
}

// Runs an item operation: null on success, else the document's record with
// the operation's domain and code (cleared first when asked).
template <typename Body>
TRSError* Run(DKMFile& document, uint64_t domain, uint64_t code, bool clearFirst, Body body) {
    try {
        if (document.container == nullptr) throw ItemFailure{};
        body(*document.container);
        return nullptr;
    } catch (...) {
        return clearFirst ? FailDocument(document, domain, code)
                          : FailDocumentKeeping(document, domain, code);
    }
}

}  // namespace

std::optional<std::string_view> FolderPrefix(int32_t folder) {
    if (folder < 0 || static_cast<size_t>(folder) >= std::size(kFolderPrefixes)) return std::nullopt;
    return kFolderPrefixes[folder];
}

TRSError* OpenFolderItem(DKMFile& document, const char* name, OrvalisItem** out, int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeAddLibraryFolder, true,
               [&](OrvalisCustomContainer& container) {
                   if (out == nullptr) throw ItemFailure{};
                   const std::string path = ItemPath(name, folder);
                   std::shared_ptr<OrvalisCustomContainerEntry> entry =
                       container.OpenFolder(path.c_str(), false);
                   entry->CreateFolder();
                   *out = MakeItem(document, std::move(entry), true);
               });
}

TRSError* GetItem(DKMFile& document, const char* name, OrvalisItem** out, int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, false,
               [&](OrvalisCustomContainer& container) {
                   if (out == nullptr) throw ItemFailure{};
                   *out = nullptr;
                   const std::string path = ItemPath(name, folder);
                   std::shared_ptr<OrvalisCustomContainerEntry> entry;
                   switch (container.GetEntryType(path.c_str())) {
                       case kEntryFile: entry = container.OpenFile(path.c_str(), true); break;
                       case kEntryFolder: entry = container.OpenFolder(path.c_str(), true); break;
                       default: return;  // nothing there: no item, and success
                   }
                   *out = MakeItem(document, std::move(entry), true);
               });
}

TRSError* ListFolderItems(DKMFile& document, uint32_t continueWalk, OrvalisItem** out,
                          int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, false,
               [&](OrvalisCustomContainer& container) {
                   if (out == nullptr) throw ItemFailure{};
                   *out = nullptr;
                   const std::optional<std::string_view> prefix = FolderPrefix(folder);
                   if (!prefix) throw ItemFailure{};
                   std::shared_ptr<OrvalisCustomContainerEntry> entry =
                       continueWalk != 0 ? container.GetNextEntry() : container.GetFirstEntry();
                   for (; entry != nullptr; entry = container.GetNextEntry()) {
                       if (entry->GetType() != kEntryFile) continue;
                       if (std::string_view(entry->GetPath()).substr(0, prefix->size()) != *prefix)
                           continue;
                       *out = MakeItem(document, std::move(entry), false);
                       return;
                   }
               });
}

TRSError* CopyItem(DKMFile& document, OrvalisItem* handle, const char* newName, OrvalisItem** out,
                   bool overwrite, int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeCopyLibraryFolder, false,
               [&](OrvalisCustomContainer& container) {
                   if (out == nullptr) throw ItemFailure{};
                   DKMItem& item = FolderItemOf(document, handle);
                   const std::string destination = Destination(container, item, newName, folder);
                   container.CopyEntry(item.Path().c_str(), destination.c_str(), overwrite);
                   *out = MakeItem(document, container.OpenFolder(destination.c_str(), false), true);
               });
}

TRSError* MoveItem(DKMFile& document, OrvalisItem* handle, const char* newName, int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeRenameLibraryFolder, false,
               [&](OrvalisCustomContainer& container) {
                   DKMItem& item = FolderItemOf(document, handle);
                   const std::string destination = Destination(container, item, newName, folder);
                   container.MoveEntry(item.Path().c_str(), destination.c_str());
               });
}

TRSError* DeleteItem(DKMFile& document, OrvalisItem* handle) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeDeleteLibraryFolder, false,
               [&](OrvalisCustomContainer& container) {
                   DKMItem& item = FolderItemOf(document, handle);
                   container.DeleteFolder(item.Path().c_str());
               });
}

const char* GetItemPath(DKMFile& document, const char* name, int32_t folder) {
    const std::optional<std::string_view> prefix = FolderPrefix(folder);
    if (!prefix || name == nullptr) return nullptr;
    document.pathText.assign(*prefix);
    document.pathText += name;
    return document.pathText.c_str();
}

}  // namespace orvl
