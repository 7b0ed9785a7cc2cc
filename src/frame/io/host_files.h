// Adapters that turn a host's file and file-system callback tables into the
// file interfaces the package library works through.
#pragma once

#include "frame/io/file_system.h"
#include "orvalis/host_io.h"

namespace orvl {

// A host file as a vtrs::ITRSFile. Each operation calls the host function
// that serves it with the handle, the operation's arguments and cleared
// out-parameters, and returns the host's result (a bool result: whether the
// host stored a non-zero byte). An absent function is error 8, a host status
// s other than 0 is status_error s, and a Read that claims more bytes than
// asked is error 2.
class PrivateOrvalisITRSFile : public vtrs::ITRSFile {
public:
    // Copies the table's functions; more than 12 is error 6 and leaves the
    // handle to the caller.
    PrivateOrvalisITRSFile(void* handle, const OrvalisFileTable* table, bool owns);
    PrivateOrvalisITRSFile(const PrivateOrvalisITRSFile&) = delete;
    PrivateOrvalisITRSFile& operator=(const PrivateOrvalisITRSFile&) = delete;
    // Releases the handle through host function 1 when the adapter owns it.
    ~PrivateOrvalisITRSFile() override;

    uint64_t GetOpenMode() override;
    bool Close() override;
    bool Read(void* buffer, uint64_t size, uint64_t* bytesRead) override;
    bool Write(const void* data, uint64_t size) override;
    bool Seek(int64_t offset, uint32_t origin) override;
    bool Tell(uint64_t* position) override;
    bool Flush() override;
    bool Truncate(uint64_t length) override;
    // A new adapter over the host's file system that does not own it; null
    // when the host returns no file system.
    vtrs::ITRSFileSystem* GetFileSystem() override;
    const char* GetName() override;
    uint64_t GetCapabilities() override;

    void* handle() const { return handle_; }
    bool owns() const { return owns_; }

private:
    bool owns_;
    void* handle_;
    OrvalisFileTable host_;
};

// A host file system as a vtrs::ITRSFileSystem, under the same rules. Files
// it opens are wrapped in adapters that own their handles; a host file that
// cannot be wrapped (a file table of more than 12 functions, no memory) is
// released through its own table and the failure goes on to the caller. A
// host answer of status 0 with no file gives null.
class PrivateOrvalisITRSFileSystem : public vtrs::ITRSFileSystem {
public:
    // Copies the table's functions; more than 5 is error 6.
    PrivateOrvalisITRSFileSystem(void* handle, const OrvalisFileSystemTable* table, bool owns);
    // Same handle and functions; the copy never owns the handle.
    PrivateOrvalisITRSFileSystem(const PrivateOrvalisITRSFileSystem& other);
    PrivateOrvalisITRSFileSystem& operator=(const PrivateOrvalisITRSFileSystem&) = delete;
    ~PrivateOrvalisITRSFileSystem() override;

    vtrs::ITRSFile* OpenFile(uint64_t argument1, uint64_t argument2) override;
    vtrs::ITRSFile* CreateTempFile() override;
    vtrs::ITRSFile* OpenFileAlt(const char* path, uint32_t mode) override;
    bool DeleteFile(const char* path) override;

    void* handle() const { return handle_; }
    bool owns() const { return owns_; }

private:
    bool owns_;
    void* handle_;
    OrvalisFileSystemTable host_;
};

}  // namespace orvl
