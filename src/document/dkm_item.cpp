/*
 * Answers the host's questions about one container entry by asking the entry again on each call;
 * the folder flag alone is fixed at construction. An item stands in the handle registry from the
 * end of its constructor to its destructor, and LiveItem looks a host's handle up there before
 * turning it into an item. A size that cannot be given comes back as -1, while a failed delete
 * throws.
 */
#include "document/dkm_item.h"

#include <utility>

#include "frame/error.h"

namespace orvl {

DKMItem::DKMItem(std::shared_ptr<OrvalisCustomContainerEntry> entry,
                 std::shared_ptr<OrvalisCustomContainer> container, bool documentOwned)
    : entry_(std::move(entry)),
      container_(std::move(container)),
      kind_(documentOwned ? HandleKind::kDocumentItem : HandleKind::kItem) {
    if (entry_ == nullptr) ThrowError(kStatusFailure);
    isFolder_ = entry_->GetType() == kEntryFolder;
    // Registration comes last: if a step above throws, no destructor runs and nothing would take
    // the handle out again.
    RegisterHandle(static_cast<const IKTItem*>(this), kind_);
}

DKMItem::~DKMItem() { UnregisterHandle(static_cast<const IKTItem*>(this), kind_); }

const char* DKMItem::GetName() {
    // The text is kept in the item, so the returned pointer holds until the next GetName or the
    // item's end.
    name_ = entry_->GetPath();
    return name_.c_str();
}

int64_t DKMItem::GetSize() {
    uint64_t size = 0;
    if (isFolder_ || entry_->GetSize(&size) != kStatusOk || size > INT64_MAX) return -1;
    return static_cast<int64_t>(size);
}

int64_t DKMItem::GetStoredSize() {
    uint64_t size = 0;
    if (isFolder_ || entry_->GetStoredSize(&size) != kStatusOk || size > INT64_MAX) return -1;
    return static_cast<int64_t>(size);
}

bool DKMItem::GetDosDateTime(uint32_t* dosDateTime) {
    // The entry's first type-and-creator word carries the MS-DOS date and
    // time.
    uint32_t words[2] = {0, 0};
    if (entry_->GetMacTypeCreator(words) != kStatusOk) return false;
    if (dosDateTime != nullptr) *dosDateTime = words[0];
    return true;
}

bool DKMItem::GetCRC32(uint32_t* crc) {
    uint32_t value = 0;
    if (entry_->GetCRC32(&value) != kStatusOk) return false;
    if (crc != nullptr) *crc = value;
    return true;
}

void DKMItem::Delete() {
    const uint32_t status = entry_->entry()->Delete();
    if (status != kStatusOk) ThrowError(status);
}

DKMItem* LiveItem(OrvalisItem* handle) {
    if (!IsLiveHandle(handle, HandleKind::kItem) && !IsLiveHandle(handle, HandleKind::kDocumentItem))
        return nullptr;
    return static_cast<DKMItem*>(ItemFromHandle(handle));
}

}  // namespace orvl
