// Packages: a set of named entries (files and directories) kept in one
// container file. These interfaces do not depend on the container format;
// the zip implementation is in package/zip/.
//
// Paths are UTF-8 texts, normalised before any lookup (NormalizePackagePath):
// relative to the package root without a leading '/', directories ending
// with '/', the root "/". Names compare byte for byte.
//
// Ownership: packages are held by shared pointers with plain deletion; a
// package owns its central directories, property manager, entry map and
// lists, not its file system, XML parser or policy. Entries are reference
// counted (pkg_entry.h). Packages, entries and iterators take no lock: one
// package and everything obtained from it are used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "package/pkg_entry.h"
#include "package/pkg_file_system.h"
#include "package/pkg_iterator.h"

namespace pkg {

class IPkgPolicy;
class IXMLParser;
class PkgPropertyMgr;

// Property key of the archive comment (the package path "/").
constexpr int32_t kPackageCommentKey = 1000;
// The archive comment is shorter than this many bytes.
constexpr size_t kMaxPackageCommentLength = 65535;

// Every operation except Save, GetPolicy, GetConformanceStatus, QueryPolicy
// and CreateEntryIterator throws 24 when the package is not open.
class IPackage {
public:
    virtual ~IPackage();
    // The open mode when opened is true, otherwise the current update's mode.
    virtual uint32_t GetOpenMode(bool opened) = 0;
    // Stored unchecked.
    virtual void SetDefaultCompression(uint32_t method) = 0;
    virtual uint32_t GetDefaultCompression() = 0;
    // Changed outside an update.
    virtual bool IsModified() = 0;
    // An update that writes a complete copy into a new target file.
    virtual void BeginUpdateAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) = 0;
    virtual void BeginUpdateAs(std::string_view path, uint32_t mode) = 0;
    // An update that appends to the package file.
    virtual void BeginUpdate() = 0;
    // Commits the changes made outside an update into the package file.
    virtual void Save() = 0;
    virtual void EndUpdate() = 0;
    virtual void AbortUpdate() = 0;
    // BeginUpdateAs then EndUpdate.
    virtual void SaveAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) = 0;
    virtual void SaveAs(std::string_view path, uint32_t mode) = 0;
    // Calls DoClose.
    virtual void Close() = 0;
    virtual void DoClose() = 0;
    // 0 no entry, 1 file, 2 directory. The relative forms combine the path
    // with the base directory's path first (CombinePackagePath).
    virtual uint32_t GetEntryType(std::string_view relativePath, const std::shared_ptr<IPkgDirectory>& base) = 0;
    virtual uint32_t GetEntryType(std::string_view path) = 0;
    // With mustExist, a path without an entry throws 21; otherwise an entry
    // object is made for it.
    virtual void OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view relativePath,
                          const std::shared_ptr<IPkgDirectory>& base, bool mustExist) = 0;
    virtual void OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view path, bool mustExist) = 0;
    virtual void OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view relativePath,
                               const std::shared_ptr<IPkgDirectory>& base, bool mustExist) = 0;
    virtual void OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view path, bool mustExist) = 0;
    virtual void GetRootDirectory(std::shared_ptr<IPkgDirectory>& out) = 0;
    // The package file's name.
    virtual void GetPath(std::string& out) = 0;
    virtual void GetFile(std::shared_ptr<IPkgFSFile>& out) = 0;
    virtual void SetMimeType(std::string_view mimeType) = 0;
    virtual void GetMimeType(std::string& out) = 0;
    // Key 1000: the archive comment (65535 bytes or more throw 22). Other
    // keys: stored properties of the package path "/", which are refused (23
    // without an XML parser, else 22; setting outside an update throws 28
    // first).
    virtual void GetProperty(std::string& out, int32_t key) = 0;
    virtual void SetProperty(int32_t key, std::string_view value) = 0;
    virtual IPkgPolicy* GetPolicy() = 0;
    // 0, 46 (invalid mimetype entry) or 47 (missing), found at opening.
    virtual uint32_t GetConformanceStatus() = 0;
    // The policy's answer, or 0 without a policy.
    virtual uint32_t QueryPolicy(uint32_t id, void* args) = 0;
    // Entries directly inside the scope (null: every entry); only the empty
    // pattern is supported (others throw 19).
    virtual void CreateEntryIterator(PkgEntryIterator& out, const std::shared_ptr<IPkgDirectory>& scope,
                                     std::string_view pattern) = 0;
};

// The state all packages keep and the operations that do not depend on the
// container format. A derived package must bring the hidden overloads back
// (using BasePackage::BeginUpdateAs; and so on) when it overrides one form.
class BasePackage : public IPackage {
public:
    // Default compression 8; the property manager is made here.
    BasePackage(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> fileName,
                IPkgPolicy* policy, IXMLParser* xmlParser);
    ~BasePackage() override;

    uint32_t GetOpenMode(bool opened) override;
    void SetDefaultCompression(uint32_t method) override;
    uint32_t GetDefaultCompression() override;
    bool IsModified() override;
    // Makes a file-name object through the package's file system.
    void BeginUpdateAs(std::string_view path, uint32_t mode) override;
    void SaveAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) override;
    void SaveAs(std::string_view path, uint32_t mode) override;
    void Close() override;
    uint32_t GetEntryType(std::string_view relativePath, const std::shared_ptr<IPkgDirectory>& base) override;
    void OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view relativePath,
                  const std::shared_ptr<IPkgDirectory>& base, bool mustExist) override;
    void OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view relativePath,
                       const std::shared_ptr<IPkgDirectory>& base, bool mustExist) override;
    void GetPath(std::string& out) override;
    void GetFile(std::shared_ptr<IPkgFSFile>& out) override;
    void GetProperty(std::string& out, int32_t key) override;
    void SetProperty(int32_t key, std::string_view value) override;
    IPkgPolicy* GetPolicy() override;
    uint32_t QueryPolicy(uint32_t id, void* args) override;

    // For the package's own classes (entries, property manager, updates).
    bool IsOpen() const { return open_; }
    // Throws 24 unless the package is open.
    void RequireOpen() const;
    IPkgFileSystem* GetFileSystem() const { return fileSystem_; }
    IXMLParser* GetXMLParser() const { return xmlParser_; }
    PkgPropertyMgr& GetPropertyManager() { return *properties_; }
    const std::shared_ptr<IPkgFSFileName>& GetFileName() const { return fileName_; }

    using IPackage::BeginUpdateAs;
    using IPackage::GetEntryType;
    using IPackage::OpenDirectory;
    using IPackage::OpenFile;

protected:
    // Members are destroyed in reverse order: the property manager, then the
    // file name, then the package file.
    uint32_t openMode_ = 0;
    uint32_t updateMode_ = 0;
    uint32_t defaultCompression_ = kPkgDeflated;
    std::shared_ptr<IPkgFSFile> file_;
    std::shared_ptr<IPkgFSFileName> fileName_;
    IPkgFileSystem* fileSystem_;
    IXMLParser* xmlParser_;
    bool modified_ = false;
    bool open_ = false;
    std::unique_ptr<PkgPropertyMgr> properties_;
    IPkgPolicy* policy_;
};

// A factory of packages of one container format.
class BasePackageFactory {
public:
    // A package over an open file; its open mode, name and file system come
    // from the file. A null parser means the factory's default parser.
    virtual void OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFile>& file,
                             IPkgPolicy* policy, IXMLParser* xmlParser) = 0;
    // A package on a name: the name's file system (or the default) opens the
    // file with the mode.
    virtual void OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFileName>& name,
                             uint32_t mode, IPkgPolicy* policy, IXMLParser* xmlParser) = 0;
    // A package on a path of a file system (null: the default).
    virtual void OpenPackage(std::shared_ptr<IPackage>& out, std::string_view path, uint32_t mode,
                             IPkgFileSystem* fileSystem, IPkgPolicy* policy, IXMLParser* xmlParser) = 0;
    // A new package (mode 18); an update begins when asked, then the
    // mimetype is written.
    virtual void CreatePackage(std::shared_ptr<IPackage>& out, std::string_view path, std::string_view mimeType,
                               bool beginUpdate, IPkgFileSystem* fileSystem, IPkgPolicy* policy,
                               IXMLParser* xmlParser) = 0;
    // Whether the file, read from its current position, starts like a package.
    virtual bool IsValidPackage(const std::shared_ptr<IPkgFSFile>& file) = 0;
    virtual bool IsValidPackage(const std::shared_ptr<IPkgFSFileName>& name) = 0;
    virtual bool IsValidPackage(std::string_view path, IPkgFileSystem* fileSystem) = 0;
    // Null restores the process-wide local file system.
    virtual void SetDefaultFileSystem(IPkgFileSystem* fileSystem) = 0;
    virtual void SetDefaultXMLParser(IXMLParser* xmlParser) = 0;
    virtual ~BasePackageFactory();
};

}  // namespace pkg
