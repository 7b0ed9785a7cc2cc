// The file-system interface below every package: a package reaches its file,
// its update target and its spool files only through these classes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pkg {

// Open modes inside the package library: the standard stream open-mode bits.
enum PkgOpenModeBits : uint32_t {
    kPkgModeIn = 1,
    kPkgModeOut = 2,
    kPkgModeAtEnd = 4,
    kPkgModeTrunc = 16,
    kPkgModeBinary = 32,
};
// Writes a package or an entry anew.
constexpr uint32_t kPkgModeCreate = kPkgModeOut | kPkgModeTrunc;

// Capability bits of a file; the package library tests only kPkgFileSeekable.
enum PkgFileCapabilityBits : uint32_t { kPkgFileSeekable = 4, kPkgFileAllCapabilities = 31 };

class IPkgFileSystem;

// The name of a file within its file system.
class IPkgFSFileName {
public:
    virtual ~IPkgFSFileName();
    virtual IPkgFileSystem* GetFileSystem() const = 0;
    // A copy of the path text (UTF-8).
    virtual std::string GetPath() const = 0;
};

// The byte operations every package file offers. Failures throw
// PackageIOException (mode errors PackageException).
class IPkgFSFileCommon {
public:
    virtual ~IPkgFSFileCommon();
    // The open mode given at opening.
    virtual uint32_t GetOpenMode() = 0;
    virtual void Close() = 0;
    // Up to length bytes; 0 at the end of the file.
    virtual uint32_t Read(void* buffer, uint32_t length) = 0;
    // Writes all bytes or throws.
    virtual void Write(const void* data, uint32_t length) = 0;
    // origin: 0 beginning, 1 current position, 2 end.
    virtual void Seek(int64_t offset, uint32_t origin) = 0;
    virtual int64_t Tell() = 0;
    virtual void Flush() = 0;
    virtual void Truncate(uint64_t length) = 0;
    virtual uint32_t GetCapabilities() = 0;
    bool IsSeekable() { return (GetCapabilities() & kPkgFileSeekable) != 0; }
};

class IPkgFSFile : public IPkgFSFileCommon {
public:
    ~IPkgFSFile() override;
    virtual IPkgFileSystem* GetFileSystem() = 0;
    virtual std::shared_ptr<IPkgFSFileName> GetFileName() = 0;
};

class IPkgFileSystem {
public:
    // Opens the named file with an open mode.
    virtual void OpenFile(std::shared_ptr<IPkgFSFile>& out, const std::shared_ptr<IPkgFSFileName>& name,
                          uint32_t mode) = 0;
    // A new temporary file, open for reading and writing; its name comes from
    // the file's GetFileName.
    virtual void CreateTempFile(std::shared_ptr<IPkgFSFile>& out) = 0;
    // A new temporary file for an entry's spooled data, open for reading and
    // writing until it is closed. When its GetFileName is null it has no
    // name: it cannot be reopened, and nothing of it outlives the process.
    // By default the file of CreateTempFile.
    virtual void CreateSpoolFile(std::shared_ptr<IPkgFSFile>& out) { CreateTempFile(out); }
    // A new file, open with the mode, that is to take the named file's place
    // only when CommitReplacement is called; until then the named file is not
    // touched, and closing or releasing the replacement leaves nothing behind.
    // Null when the file system cannot make one: the named file is then
    // opened itself.
    virtual void CreateReplacement(std::shared_ptr<IPkgFSFile>& out, const std::shared_ptr<IPkgFSFileName>&,
                                   uint32_t) {
        out.reset();
    }
    // Puts a replacement in place of the named file.
    virtual void CommitReplacement(IPkgFSFile&, const std::shared_ptr<IPkgFSFileName>&) {}
    // Reopens a file (a temporary file) by its name.
    virtual void OpenExistingFile(std::shared_ptr<IPkgFSFile>& out,
                                  const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) = 0;
    // Removes the named file; never fails.
    virtual void DeleteFile(const std::shared_ptr<IPkgFSFileName>& name) = 0;
    virtual void MakeFileName(std::shared_ptr<IPkgFSFileName>& out, std::string_view path) = 0;
    virtual ~IPkgFileSystem();
};

// The process-wide local file system, made on first use.
IPkgFileSystem* GetDefaultPkgFileSystem();

}  // namespace pkg
