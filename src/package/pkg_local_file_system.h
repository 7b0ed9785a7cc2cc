// The default file system of packages: local files on UTF-8 paths.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "package/pkg_file_system.h"
#include "platform/local_file.h"

namespace pkg {

// Whether two path texts name one local file: the same text, or one file
// (links followed).
bool SameFileNames(const std::string& a, const std::string& b);

// A local file name. Names of temporary files also carry the identity of the
// file that was created, so that reopening or deleting them by name acts only
// on that same file.
class BasePkgFSFileName : public IPkgFSFileName {
public:
    BasePkgFSFileName(IPkgFileSystem* fileSystem, std::string path,
                      orvl::platform::FileIdentity identity = {})
        : fileSystem_(fileSystem), path_(std::move(path)), identity_(identity) {}
    ~BasePkgFSFileName() override;

    IPkgFileSystem* GetFileSystem() const override { return fileSystem_; }
    std::string GetPath() const override { return path_; }
    const std::string& Path() const { return path_; }
    const orvl::platform::FileIdentity& Identity() const { return identity_; }

private:
    IPkgFileSystem* fileSystem_;
    std::string path_;
    orvl::platform::FileIdentity identity_;
};

// A local file, open from construction to Close; destroying it closes it and
// swallows failures. System failures throw PackageIOException with code 50
// and the system's text. A file opened with exactly output and truncate (18)
// tracks its position and size: seeking from the current position or the end
// uses them, so the end is the highest position written or sought.
class BasePkgFSFile : public IPkgFSFile {
public:
    BasePkgFSFile(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name, uint32_t mode,
                  std::unique_ptr<orvl::platform::LocalFile> file);
    ~BasePkgFSFile() override;

    uint32_t GetOpenMode() override { return mode_; }
    void Close() override;
    uint32_t Read(void* buffer, uint32_t length) override;
    void Write(const void* data, uint32_t length) override;
    void Seek(int64_t offset, uint32_t origin) override;
    int64_t Tell() override;
    void Flush() override;
    void Truncate(uint64_t length) override;
    uint32_t GetCapabilities() override { return kPkgFileAllCapabilities; }
    IPkgFileSystem* GetFileSystem() override { return fileSystem_; }
    std::shared_ptr<IPkgFSFileName> GetFileName() override { return name_; }
    // Puts a file made by CreateReplacement in place of the file at path.
    void Replace(const std::string& path);

private:
    bool Tracked() const { return mode_ == kPkgModeCreate; }

    IPkgFileSystem* fileSystem_;
    std::shared_ptr<IPkgFSFileName> name_;
    uint32_t mode_;
    std::unique_ptr<orvl::platform::LocalFile> file_;
    int64_t trackedPosition_ = 0;
    int64_t trackedSize_ = 0;
};

class BasePkgFileSystem : public IPkgFileSystem {
public:
    BasePkgFileSystem();
    ~BasePkgFileSystem() override;

    // Modes (bits 4 and 32 ignored): 1 read, 2 and 18 write anew, 3 read and
    // write an existing file, 19 read and write anew; any other mode throws
    // PackageIOException 23. A path that is not UTF-8 or holds a NUL throws 22.
    void OpenFile(std::shared_ptr<IPkgFSFile>& out, const std::shared_ptr<IPkgFSFileName>& name,
                  uint32_t mode) override;
    // Created exclusively (mode 0600) in the temporary folder under the next
    // free name; open mode 19.
    void CreateTempFile(std::shared_ptr<IPkgFSFile>& out) override;
    // A file without a name in the temporary folder (open mode 19): made
    // nameless, or, where the folder's file system cannot, created as a
    // temporary file and unlinked at once. A killed process leaves nothing.
    void CreateSpoolFile(std::shared_ptr<IPkgFSFile>& out) override;
    // A file without a name in the named file's folder (or one under a
    // temporary name beside it), put in place by a rename.
    void CreateReplacement(std::shared_ptr<IPkgFSFile>& out, const std::shared_ptr<IPkgFSFileName>& name,
                           uint32_t mode) override;
    void CommitReplacement(IPkgFSFile& file, const std::shared_ptr<IPkgFSFileName>& name) override;
    void OpenExistingFile(std::shared_ptr<IPkgFSFile>& out, const std::shared_ptr<IPkgFSFileName>& name,
                          uint32_t mode) override;
    void DeleteFile(const std::shared_ptr<IPkgFSFileName>& name) override;
    void MakeFileName(std::shared_ptr<IPkgFSFileName>& out, std::string_view path) override;

    // The next temporary name: the folder and "tdc" with the process id in at
    // least five and the salted counter in four upper-case hex digits; empty
    // when there is no folder.
    std::string NextTempName();
    const std::string& TempFolder() const { return tempFolder_; }

private:
    // A new file under the next free temporary name; the name in path.
    void CreateNamedTemp(std::string& path, std::unique_ptr<orvl::platform::LocalFile>& file);

    uint32_t processId_;
    std::atomic<uint16_t> nameCounter_;
    uint16_t nameSalt_;
    std::string tempFolder_;
};

}  // namespace pkg
