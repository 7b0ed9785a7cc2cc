/*
 * Carries container and entry calls over to a host through function pointers. An adapter copies
 * its table on construction and passes its handle as the first argument of its calls. What the
 * host opens comes back as a handle with a table, and StoreWrapped makes the adapter that takes it
 * over: containers yield entries, entries yield streams. A failing host status and a failed
 * wrapping are returned as values, but an absent function is thrown as an error, so callers have
 * to expect both.
 */
#include "frame/io/host_container.h"

#include "frame/io/host_call.h"
#include "frame/io/host_streams.h"

namespace orvl {
namespace {

// Calls a host function whose status the slot returns; an absent function is
// error 8.
template <typename Fn, typename... Args>
uint32_t HostStatus(Fn fn, Args... args) {
    // Unlike io::CallHost, this throws for an absent function but leaves a failing status to be
    // the slot's return value.
    ThrowUnless(fn != nullptr, kAdapterFunctionMissing);
    return fn(args...);
}

// Sets the out-value to 0 or null and passes a null pointer through. As it runs while the
// arguments are evaluated, the value is cleared even when HostStatus then throws for an absent
// function.
template <typename T>
T* Cleared(T* out) {
    if (out != nullptr) *out = T();
    return out;
}

// Stores a new adapter over an object a host function returned; when it
// cannot be made the object is released through its own table and the answer
// is 1.
template <typename Interface, typename Table, typename Make>
uint32_t StoreWrapped(Interface** out, void* handle, const Table* table, Make make) {
    // If make throws, no adapter has taken the handle, because an object whose constructor throws
    // gets no destructor call. The release in the handler therefore cannot be a second one, and
    // *out keeps the null its callers stored.
    try {
        *out = make();
        return kStatusOk;
    } catch (...) {
        io::ReleaseReturned(table, handle);
        return kStatusFailure;
    }
}

// A container slot that returns an entry: call(&entry, &table) calls the host
// function. With walkEnd a null entry (status 0) is the end of a walk and
// stores null; otherwise whatever the host returned is wrapped.
template <typename Call>
uint32_t HostEntry(ICustomContainerEntry** out, bool walkEnd, Call call) {
    *out = nullptr;
    void* entry = nullptr;
    const OrvalisContainerEntryTable* table = nullptr;
    const uint32_t status = call(&entry, &table);
    // At the end of a walk status is kStatusOk, so the caller gets success with *out null. With
    // walkEnd false a null entry falls through and is wrapped, and the caller gets an adapter
    // whose handle is null.
    if (status != kStatusOk || (walkEnd && entry == nullptr)) return status;
    return StoreWrapped(out, entry, table,
                        [&] { return new componentICustomContainerEntry(entry, table); });
}

}  // namespace

// host_ is a copy, so the adapter does not read the host's table again after construction. If
// CopyHostTable throws, the destructor does not run and the handle is not released here.
componentICustomContainerEntry::componentICustomContainerEntry(
    void* handle, const OrvalisContainerEntryTable* table)
    : handle_(handle), host_(io::CopyHostTable(table)) {}

componentICustomContainerEntry::~componentICustomContainerEntry() {
    // The handle can be null, since OpenFolder and OpenFile wrap what they get; the release
    // function is then not called.
    if (handle_ != nullptr) io::ReleaseHandle(host_, handle_);
}

uint32_t componentICustomContainerEntry::GetType(uint32_t* kind) {
    return HostStatus(host_.GetType, handle_, Cleared(kind));
}

uint32_t componentICustomContainerEntry::GetPath(const char** path) {
    return HostStatus(host_.GetPath, handle_, Cleared(path));
}

uint32_t componentICustomContainerEntry::Delete() { return HostStatus(host_.Delete, handle_); }

uint32_t componentICustomContainerEntry::CreateFolder() {
    return HostStatus(host_.CreateFolder, handle_);
}

uint32_t componentICustomContainerEntry::GetSize(uint64_t* size) {
    return HostStatus(host_.GetSize, handle_, Cleared(size));
}

uint32_t componentICustomContainerEntry::GetStoredSize(uint64_t* storedSize) {
    return HostStatus(host_.GetStoredSize, handle_, Cleared(storedSize));
}

uint32_t componentICustomContainerEntry::SetCompression(uint32_t method) {
    return HostStatus(host_.SetCompression, handle_, method);
}

uint32_t componentICustomContainerEntry::GetMacTypeCreator(uint32_t* typeCreator) {
    // Two words are cleared by hand because Cleared would reset just the first.
    if (typeCreator != nullptr) typeCreator[0] = typeCreator[1] = 0;
    return HostStatus(host_.GetMacTypeCreator, handle_, typeCreator);
}

uint32_t componentICustomContainerEntry::GetCRC32(uint32_t* crc) {
    return HostStatus(host_.GetCRC32, handle_, Cleared(crc));
}

uint32_t componentICustomContainerEntry::OpenInputStream(vtrs::ITRSInputStream** out) {
    *out = nullptr;
    void* stream = nullptr;
    const OrvalisInputStreamTable* table = nullptr;
    const uint32_t status = HostStatus(host_.OpenInputStream, handle_, &stream, &table);
    if (status != kStatusOk) return status;
    return StoreWrapped(out, stream, table,
                        [&] { return new PrivateOrvalisITRSInputStream(stream, table, true); });
}

uint32_t componentICustomContainerEntry::OpenOutputStream(vtrs::ITRSOutputStream** out,
                                                          const uint32_t* typeCreator,
                                                          bool compress) {
    *out = nullptr;
    void* stream = nullptr;
    const OrvalisOutputStreamTable* table = nullptr;
    // The host function takes both out-pointers ahead of typeCreator and compress; a null
    // typeCreator goes on as null.
    const uint32_t status =
        HostStatus(host_.OpenOutputStream, handle_, &stream, &table, typeCreator, compress);
    if (status != kStatusOk) return status;
    return StoreWrapped(out, stream, table,
                        [&] { return new PrivateOrvalisITRSOutputStream(stream, table, true); });
}

componentICustomContainer::componentICustomContainer(void* handle,
                                                     const OrvalisContainerTable* table)
    : handle_(handle), host_(io::CopyHostTable(table)) {}

componentICustomContainer::~componentICustomContainer() {
    // ForgetHandle relies on this test: it sets the handle to null, and the release is skipped.
    if (handle_ != nullptr) io::ReleaseHandle(host_, handle_);
}

uint32_t componentICustomContainer::GetPath(const char** path) {
    return HostStatus(host_.GetPath, handle_, Cleared(path));
}

uint32_t componentICustomContainer::SaveAs(const char* path) {
    return HostStatus(host_.SaveAs, handle_, path);
}

// Closing does not release the handle; that waits for the destructor.
uint32_t componentICustomContainer::Close() { return HostStatus(host_.Close, handle_); }

uint32_t componentICustomContainer::GetMimeType(const char** mimeType) {
    return HostStatus(host_.GetMimeType, handle_, Cleared(mimeType));
}

uint32_t componentICustomContainer::SetMimeType(const char* mimeType) {
    return HostStatus(host_.SetMimeType, handle_, mimeType);
}

uint32_t componentICustomContainer::GetEntryType(const char* path, uint32_t* kind) {
    return HostStatus(host_.GetEntryType, handle_, path, Cleared(kind));
}

uint32_t componentICustomContainer::OpenFolder(const char* path, ICustomContainerEntry** out,
                                               bool mustExist) {
    // HostEntry runs the lambda before it returns, so the captured references to path and
    // mustExist are still valid.
    return HostEntry(out, false, [&](void** entry, const OrvalisContainerEntryTable** table) {
        return HostStatus(host_.OpenFolder, handle_, path, entry, table, mustExist);
    });
}

uint32_t componentICustomContainer::OpenFile(const char* path, ICustomContainerEntry** out,
                                             bool mustExist) {
    return HostEntry(out, false, [&](void** entry, const OrvalisContainerEntryTable** table) {
        return HostStatus(host_.OpenFile, handle_, path, entry, table, mustExist);
    });
}

uint32_t componentICustomContainer::GetFirstEntry(ICustomContainerEntry** out) {
    // With true, a null entry and status 0 end the walk instead of being wrapped.
    return HostEntry(out, true, [&](void** entry, const OrvalisContainerEntryTable** table) {
        return HostStatus(host_.GetFirstEntry, handle_, entry, table);
    });
}

uint32_t componentICustomContainer::GetNextEntry(ICustomContainerEntry** out) {
    return HostEntry(out, true, [&](void** entry, const OrvalisContainerEntryTable** table) {
        return HostStatus(host_.GetNextEntry, handle_, entry, table);
    });
}

uint32_t componentICustomContainer::DeleteFolder(const char* path) {
    return HostStatus(host_.DeleteFolder, handle_, path);
}

uint32_t componentICustomContainer::MoveEntry(const char* source, const char* destination) {
    return HostStatus(host_.MoveEntry, handle_, source, destination);
}

// Whether destination exists is not looked at here: overwrite is the host's to apply.
uint32_t componentICustomContainer::CopyEntry(const char* source, const char* destination,
                                              bool overwrite) {
    return HostStatus(host_.CopyEntry, handle_, source, destination, overwrite);
}

}  // namespace orvl
