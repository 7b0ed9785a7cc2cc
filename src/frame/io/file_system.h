// The file and file-system interfaces the package library reads and writes
// package files through. By default it uses local files; a host's file system
// reaches it through the adapters of host_files.h.
#pragma once

#include <cstdint>

namespace vtrs {

class ITRSFileSystem;

class ITRSFile {
public:
    virtual ~ITRSFile() = default;
    // The mode the file is open in (the package library requires 2 of a
    // temporary file).
    virtual uint64_t GetOpenMode() = 0;
    virtual bool Close() = 0;
    // Stores at most size bytes and their number through bytesRead.
    virtual bool Read(void* buffer, uint64_t size, uint64_t* bytesRead) = 0;
    virtual bool Write(const void* data, uint64_t size) = 0;
    virtual bool Seek(int64_t offset, uint32_t origin) = 0;
    virtual bool Tell(uint64_t* position) = 0;
    virtual bool Flush() = 0;
    virtual bool Truncate(uint64_t length) = 0;
    // The file system the file belongs to: a new object the caller deletes,
    // or null.
    virtual ITRSFileSystem* GetFileSystem() = 0;
    virtual const char* GetName() = 0;
    // Capability bits; the package library uses bits 0 to 4.
    virtual uint64_t GetCapabilities() = 0;
};

class ITRSFileSystem {
public:
    virtual ~ITRSFileSystem() = default;
    // Each returns a new file owned by the caller, or null when none was
    // opened. The two arguments of OpenFile go to the file system unchanged;
    // the package library opens through OpenFileAlt (mode 0 to read, 2 to
    // write).
    virtual ITRSFile* OpenFile(uint64_t argument1, uint64_t argument2) = 0;
    virtual ITRSFile* CreateTempFile() = 0;
    virtual ITRSFile* OpenFileAlt(const char* path, uint32_t mode) = 0;
    virtual bool DeleteFile(const char* path) = 0;
};

}  // namespace vtrs
