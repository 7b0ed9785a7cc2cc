// Package files over the library's file interfaces (vtrs::ITRSFileSystem,
// vtrs::ITRSFile), so that packages live wherever a host's file system puts
// them. Paths pass to the host as UTF-8 text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/io/host_files.h"
#include "package/pkg_file_system.h"

namespace orvl {

// Open modes of the host calls: 0 read, 1 write (created or truncated),
// 2 read and write.
enum HostFileAccess : uint32_t { kHostRead = 0, kHostWrite = 1, kHostReadWrite = 2 };

class OrvalisPkgFileSystem : public pkg::IPkgFileSystem {
public:
    // Keeps its own copy of the adapter (a copy never owns the host's handle).
    explicit OrvalisPkgFileSystem(const PrivateOrvalisITRSFileSystem& host) : host_(host) {}
    ~OrvalisPkgFileSystem() override;

    // Input only opens for reading, output without input for writing, both
    // for reading and writing; neither throws 34. No file is I/O error 38.
    void OpenFile(std::shared_ptr<pkg::IPkgFSFile>& out, const std::shared_ptr<pkg::IPkgFSFileName>& name,
                  uint32_t mode) override;
    // The host's temporary file, which must be open for reading and writing
    // (else it is released and the call throws 34); none is I/O error 39.
    void CreateTempFile(std::shared_ptr<pkg::IPkgFSFile>& out) override;
    // The mode must include input (else 34): reading and writing when output
    // is asked too, else reading. No file is I/O error 38.
    void OpenExistingFile(std::shared_ptr<pkg::IPkgFSFile>& out,
                          const std::shared_ptr<pkg::IPkgFSFileName>& name, uint32_t mode) override;
    // The host's answer is not looked at; never fails.
    void DeleteFile(const std::shared_ptr<pkg::IPkgFSFileName>& name) override;
    void MakeFileName(std::shared_ptr<pkg::IPkgFSFileName>& out, std::string_view path) override;

private:
    void Wrap(std::shared_ptr<pkg::IPkgFSFile>& out, vtrs::ITRSFile* file, uint32_t mode);

    PrivateOrvalisITRSFileSystem host_;
};

class OrvalisPkgFSFileName : public pkg::IPkgFSFileName {
public:
    OrvalisPkgFSFileName(pkg::IPkgFileSystem* fileSystem, std::string path)
        : fileSystem_(fileSystem), path_(std::move(path)) {}
    ~OrvalisPkgFSFileName() override;
    pkg::IPkgFileSystem* GetFileSystem() const override { return fileSystem_; }
    std::string GetPath() const override { return path_; }

private:
    pkg::IPkgFileSystem* fileSystem_;
    std::string path_;
};

// A host file; deleting the wrapper deletes the host file (whose adapter
// decides whether that closes it). A false answer of the host is an I/O
// error: close 30, read 40, write 29, seek 41 (also an origin above 2, before
// the host is asked), tell 42, flush 43, truncate 44.
class OrvalisPkgFSFile : public pkg::IPkgFSFile {
public:
    // Takes the file; keeps capability bits 0 to 4 of the host file.
    OrvalisPkgFSFile(pkg::IPkgFileSystem* fileSystem, std::unique_ptr<vtrs::ITRSFile> file, uint32_t mode);
    ~OrvalisPkgFSFile() override;

    uint32_t GetOpenMode() override { return mode_; }
    void Close() override;
    uint32_t Read(void* buffer, uint32_t length) override;
    void Write(const void* data, uint32_t length) override;
    void Seek(int64_t offset, uint32_t origin) override;
    int64_t Tell() override;
    void Flush() override;
    void Truncate(uint64_t length) override;
    uint32_t GetCapabilities() override { return capabilities_; }
    pkg::IPkgFileSystem* GetFileSystem() override { return fileSystem_; }
    // A new name over the host file's name text.
    std::shared_ptr<pkg::IPkgFSFileName> GetFileName() override;

private:
    pkg::IPkgFileSystem* fileSystem_;
    std::unique_ptr<vtrs::ITRSFile> file_;
    uint32_t mode_;
    uint32_t capabilities_;
};

}  // namespace orvl
