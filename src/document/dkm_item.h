// Library items: a container entry of a document seen through IKTItem.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/handle_registry.h"
#include "frame/io/holders.h"
#include "orvalis/kt_item.h"

namespace orvl {

class DKMItem final : public IKTItem {
public:
    // Asks the entry its kind; the item keeps shares of the entry and of the
    // container. An item is a live handle of kind kDocumentItem when its
    // document owns it, kItem when the caller does.
    DKMItem(std::shared_ptr<OrvalisCustomContainerEntry> entry,
            std::shared_ptr<OrvalisCustomContainer> container, bool documentOwned);
    ~DKMItem() override;
    DKMItem(const DKMItem&) = delete;
    DKMItem& operator=(const DKMItem&) = delete;

    bool IsFolder() override { return isFolder_; }
    const char* GetName() override;
    int64_t GetSize() override;
    int64_t GetStoredSize() override;
    bool GetDosDateTime(uint32_t* dosDateTime) override;
    bool GetCRC32(uint32_t* crc) override;
    // A failing status throws orvl::error with that status.
    void Delete() override;

    // The entry of a folder item (null for a file item), of a file item
    // (null for a folder item).
    OrvalisCustomContainerEntry* FolderEntry() const { return isFolder_ ? entry_.get() : nullptr; }
    OrvalisCustomContainerEntry* FileEntry() const { return isFolder_ ? nullptr : entry_.get(); }
    // The entry's path as the container reports it.
    std::string Path() const { return entry_->GetPath(); }
    // The item now stands for a new entry (its file was written anew).
    void ReplaceEntry(std::shared_ptr<OrvalisCustomContainerEntry> entry) { entry_ = std::move(entry); }
    // The container the item's entry belongs to.
    const OrvalisCustomContainer* Container() const { return container_.get(); }

private:
    std::string name_;
    std::shared_ptr<OrvalisCustomContainerEntry> entry_;
    std::shared_ptr<OrvalisCustomContainer> container_;
    bool isFolder_ = false;
    HandleKind kind_;
};

// The item behind a handle the suite was given: a live item (either kind),
// or null.
DKMItem* LiveItem(OrvalisItem* handle);

}  // namespace orvl
