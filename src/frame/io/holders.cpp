/*
 * Gives callers values, shared holders and exceptions in place of status codes. Container and
 * entry calls go through Check, which throws on a failing status, except the size, CRC and
 * type-creator queries, which hand their status back. An open call yields a raw pointer and a
 * status, and Take turns the pair into a shared holder, an exception or, on a walk, an empty
 * holder. The stream holders compare byte counts instead.
 */
#include "frame/io/holders.h"

#include <new>
#include <string>

#include "frame/io/host_call.h"

namespace orvl {
namespace {

void Check(uint32_t status) {
    if (status != kStatusOk) throw status_error(status);
}

// A holder over an object an operation returned. A failing status is
// status_error (any object returned with it is deleted). No object is the
// end of a walk where one may end, otherwise error 1, as is no memory for the
// holder (the object is then deleted).
template <typename Holder, typename Object>
std::shared_ptr<Holder> Take(uint32_t status, Object* raw, bool mayEnd = false) {
    // Ownership comes first: if Check throws, unwinding deletes the object.
    std::unique_ptr<Object> object(raw);
    Check(status);
    if (object == nullptr) {
        ThrowUnless(mayEnd, kAdapterNoObject);
        return {};
    }
    try {
        // std::move is just a cast here. The pointer leaves object when the Holder is constructed,
        // after the allocation, so on bad_alloc object still owns it and deletes it on the way
        // out.
        return std::make_shared<Holder>(std::move(object));
    } catch (const std::bad_alloc&) {
        ThrowError(kAdapterNoObject);
    }
}

}  // namespace

OrvalisInputStream::OrvalisInputStream(std::unique_ptr<vtrs::ITRSInputStream> stream)
    : stream_(std::move(stream)) {}
OrvalisInputStream::~OrvalisInputStream() = default;

uint64_t OrvalisInputStream::Read(void* buffer, uint64_t size) {
    // The count is checked so that a caller may use it as a length within buffer: with size 16,
    // counts of 16 and 5 are returned and 17 throws.
    const uint64_t n = stream_->Read(buffer, size);
    ThrowIf(n > size, kAdapterShortTransfer);
    return n;
}

OrvalisOutputStream::OrvalisOutputStream(std::unique_ptr<vtrs::ITRSOutputStream> stream)
    : stream_(std::move(stream)) {}
OrvalisOutputStream::~OrvalisOutputStream() = default;

void OrvalisOutputStream::Write(const void* data, uint64_t size) {
    // The rest is not tried again: if 7 of 10 bytes are taken, this throws with those 7 already
    // handed over.
    ThrowIf(stream_->Write(data, size) != size, kAdapterShortTransfer);
}

void OrvalisOutputStream::Flush() { stream_->Flush(); }

OrvalisCustomContainerEntry::OrvalisCustomContainerEntry(
    std::unique_ptr<ICustomContainerEntry> entry)
    : entry_(std::move(entry)) {}
OrvalisCustomContainerEntry::~OrvalisCustomContainerEntry() = default;

uint32_t OrvalisCustomContainerEntry::GetType() {
    // Stays kEntryNone if the entry reports success without storing a type.
    uint32_t kind = kEntryNone;
    Check(entry_->GetType(&kind));
    return kind;
}

const char* OrvalisCustomContainerEntry::GetPath() {
    const char* path = nullptr;
    Check(entry_->GetPath(&path));
    return path != nullptr ? path : "";
}

void OrvalisCustomContainerEntry::Delete() { Check(entry_->Delete()); }
void OrvalisCustomContainerEntry::CreateFolder() { Check(entry_->CreateFolder()); }
void OrvalisCustomContainerEntry::SetCompression(uint32_t method) {
    Check(entry_->SetCompression(method));
}

std::shared_ptr<OrvalisInputStream> OrvalisCustomContainerEntry::OpenInputStream() {
    vtrs::ITRSInputStream* raw = nullptr;
    // A statement of its own, because C++ leaves the order of arguments open: inside Take's
    // argument list, raw could be read before the call has stored into it.
    const uint32_t status = entry_->OpenInputStream(&raw);
    return Take<OrvalisInputStream>(status, raw);
}

std::shared_ptr<OrvalisOutputStream> OrvalisCustomContainerEntry::OpenOutputStream(
    const uint32_t* typeCreator, bool compress) {
    vtrs::ITRSOutputStream* raw = nullptr;
    const uint32_t status = entry_->OpenOutputStream(&raw, typeCreator, compress);
    return Take<OrvalisOutputStream>(status, raw);
}

uint32_t OrvalisCustomContainerEntry::GetSize(uint64_t* size) { return entry_->GetSize(size); }
uint32_t OrvalisCustomContainerEntry::GetStoredSize(uint64_t* storedSize) {
    return entry_->GetStoredSize(storedSize);
}
uint32_t OrvalisCustomContainerEntry::GetMacTypeCreator(uint32_t* typeCreator) {
    return entry_->GetMacTypeCreator(typeCreator);
}
uint32_t OrvalisCustomContainerEntry::GetCRC32(uint32_t* crc) { return entry_->GetCRC32(crc); }

// container_ is a raw pointer so that the destructor can skip the delete after Detach.
OrvalisCustomContainer::OrvalisCustomContainer(std::unique_ptr<ICustomContainer> container)
    : container_(container.release()) {}

OrvalisCustomContainer::~OrvalisCustomContainer() {
    if (!detached_) delete container_;
}

void OrvalisCustomContainer::Close() {
    Check(container_->Close());
    // Set after Check, so a Close that fails leaves closed() false.
    closed_ = true;
}
void OrvalisCustomContainer::SaveAs(const char* path) { Check(container_->SaveAs(path)); }
void OrvalisCustomContainer::SetMimeType(const char* mimeType) {
    Check(container_->SetMimeType(mimeType));
}
// Unlike OpenFolder, this adds no trailing '/': the path goes on as given.
void OrvalisCustomContainer::DeleteFolder(const char* path) {
    Check(container_->DeleteFolder(path));
}
void OrvalisCustomContainer::MoveEntry(const char* source, const char* destination) {
    Check(container_->MoveEntry(source, destination));
}
void OrvalisCustomContainer::CopyEntry(const char* source, const char* destination,
                                       bool overwrite) {
    Check(container_->CopyEntry(source, destination, overwrite));
}

uint32_t OrvalisCustomContainer::GetEntryType(const char* path) {
    uint32_t kind = kEntryNone;
    Check(container_->GetEntryType(path, &kind));
    return kind;
}

std::shared_ptr<OrvalisCustomContainerEntry> OrvalisCustomContainer::OpenFolder(const char* path,
                                                                                bool mustExist) {
    std::string folder = path != nullptr ? path : "";
    // "ab" becomes "ab/", while "ab/", "a", "/" and the empty path stay as they are.
    if (folder.size() >= 2 && folder.back() != '/') folder += '/';
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status =
        container_->OpenFolder(path != nullptr ? folder.c_str() : nullptr, &raw, mustExist);
    return Take<OrvalisCustomContainerEntry>(status, raw);
}

std::shared_ptr<OrvalisCustomContainerEntry> OrvalisCustomContainer::OpenFile(const char* path,
                                                                              bool mustExist) {
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status = container_->OpenFile(path, &raw, mustExist);
    return Take<OrvalisCustomContainerEntry>(status, raw);
}

// A null entry with a good status gives an empty holder, but a failing status still throws, so a
// loop over the walk can tell a failure from the end.
std::shared_ptr<OrvalisCustomContainerEntry> OrvalisCustomContainer::GetFirstEntry() {
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status = container_->GetFirstEntry(&raw);
    return Take<OrvalisCustomContainerEntry>(status, raw, true);
}

// No position is passed, so the container itself has to know where the walk stands.
std::shared_ptr<OrvalisCustomContainerEntry> OrvalisCustomContainer::GetNextEntry() {
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status = container_->GetNextEntry(&raw);
    return Take<OrvalisCustomContainerEntry>(status, raw, true);
}

}  // namespace orvl
