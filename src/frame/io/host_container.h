// Adapters that turn a host's container and container-entry callback tables
// into the container interfaces.
#pragma once

#include "frame/io/container.h"
#include "orvalis/host_io.h"

namespace orvl {

// A host container entry as an ICustomContainerEntry. Each slot calls the
// host function that serves it with the handle and the slot's arguments, the
// out-values cleared beforehand, and returns the host's status; a function
// the host table leaves out is error 8 when its slot is called. A stream the
// host opens is bound into an adapter that owns it; a stream that cannot be
// wrapped (a table that is too long, no memory) is released through its own
// table and the slot answers 1.
class componentICustomContainerEntry : public ICustomContainerEntry {
public:
    // Owns the handle. A table of more than 12 functions is error 6 and
    // leaves the handle to the caller.
    componentICustomContainerEntry(void* handle, const OrvalisContainerEntryTable* table);
    componentICustomContainerEntry(const componentICustomContainerEntry&) = delete;
    componentICustomContainerEntry& operator=(const componentICustomContainerEntry&) = delete;
    // Releases a non-null handle through host function 1.
    ~componentICustomContainerEntry() override;

    uint32_t GetType(uint32_t* kind) override;
    uint32_t GetPath(const char** path) override;
    uint32_t Delete() override;
    uint32_t CreateFolder() override;
    uint32_t GetSize(uint64_t* size) override;
    uint32_t GetStoredSize(uint64_t* storedSize) override;
    uint32_t SetCompression(uint32_t method) override;
    uint32_t GetMacTypeCreator(uint32_t* typeCreator) override;
    uint32_t GetCRC32(uint32_t* crc) override;
    uint32_t OpenInputStream(vtrs::ITRSInputStream** out) override;
    uint32_t OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                              bool compress) override;

    void* handle() const { return handle_; }

private:
    void* handle_;
    OrvalisContainerEntryTable host_;
};

// A host container as an ICustomContainer, under the same rules. Entries the
// host returns are wrapped in componentICustomContainerEntry; an entry that
// cannot be wrapped is released through its own table and the slot answers
// 1. The walk ends with a null entry; OpenFolder and OpenFile wrap whatever
// handle the host returns with status 0. DeleteFolder, MoveEntry and
// CopyEntry are the host's own (host functions 12 to 14).
class componentICustomContainer : public ICustomContainer {
public:
    // Owns the handle; more than 14 functions is error 6.
    componentICustomContainer(void* handle, const OrvalisContainerTable* table);
    componentICustomContainer(const componentICustomContainer&) = delete;
    componentICustomContainer& operator=(const componentICustomContainer&) = delete;
    ~componentICustomContainer() override;

    uint32_t GetPath(const char** path) override;
    uint32_t SaveAs(const char* path) override;
    uint32_t Close() override;
    uint32_t GetMimeType(const char** mimeType) override;
    uint32_t SetMimeType(const char* mimeType) override;
    uint32_t GetEntryType(const char* path, uint32_t* kind) override;
    uint32_t OpenFolder(const char* path, ICustomContainerEntry** out, bool mustExist) override;
    uint32_t OpenFile(const char* path, ICustomContainerEntry** out, bool mustExist) override;
    uint32_t GetFirstEntry(ICustomContainerEntry** out) override;
    uint32_t GetNextEntry(ICustomContainerEntry** out) override;
    uint32_t DeleteFolder(const char* path) override;
    uint32_t MoveEntry(const char* source, const char* destination) override;
    uint32_t CopyEntry(const char* source, const char* destination, bool overwrite) override;

    void* handle() const { return handle_; }
    // Lets go of the handle: destroying the adapter then leaves the host's
    // container unreleased.
    void ForgetHandle() { handle_ = nullptr; }

private:
    void* handle_;
    OrvalisContainerTable host_;
};

}  // namespace orvl
