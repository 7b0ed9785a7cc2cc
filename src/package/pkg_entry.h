// Entries of a package: files with content and directories. Entries are
// reference counted; every shared pointer to an entry carries a deleter that
// calls IPkgEntry::Release instead of deleting, and each group of shared
// pointers sharing one control block holds exactly one reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pkg {

class IPackage;
class IPkgFile;
class IPkgDirectory;
class IPkgStream;

enum PkgEntryType : uint32_t { kPkgEntryNone = 0, kPkgEntryFile = 1, kPkgEntryDirectory = 2 };
enum PkgCompression : uint32_t { kPkgStored = 0, kPkgDeflated = 8 };

class IPkgEntry {
public:
    // Removes the entry from the package (files and directories each have
    // their own rules).
    virtual void Delete() = 0;
    virtual bool IsDeleted() = 0;
    // Changed outside an update.
    virtual bool IsModified() = 0;
    // 0 (stored) or 8 (deflated); any other value throws 22.
    virtual void SetCompressionMethod(uint32_t method) = 0;
    virtual uint32_t GetCompressionMethod() = 0;
    // The normalised path: relative to the package root, directories ending
    // with '/', the root "/".
    virtual void GetPath(std::string& out) = 0;
    // The entry's size field; file entries answer their uncompressed size.
    virtual uint64_t GetSize() = 0;
    // The owning package (not owned); an entry must not be used after its
    // package is destroyed.
    virtual IPackage* GetPackage() = 0;
    virtual void AddRef() = 0;
    // Drops one reference; the last one deletes the entry.
    virtual void Release() = 0;
    virtual uint32_t GetType() = 0;
    // The file or directory view of the entry with a new reference; the other
    // view throws 23.
    virtual void AsFile(std::shared_ptr<IPkgFile>& out) = 0;
    virtual void AsDirectory(std::shared_ptr<IPkgDirectory>& out) = 0;
    virtual ~IPkgEntry();
};

// Shared pointers with the releasing deleter. AdoptEntry takes over a
// reference the caller holds (a new entry's first one); ShareEntry takes a
// new one. If the control block cannot be made, the reference is released.
template <typename T>
std::shared_ptr<T> AdoptEntry(T* entry) {
    return std::shared_ptr<T>(entry, [](T* p) { static_cast<IPkgEntry*>(p)->Release(); });
}
template <typename T>
std::shared_ptr<T> ShareEntry(T* entry) {
    static_cast<IPkgEntry*>(entry)->AddRef();
    return AdoptEntry(entry);
}

class IPkgDirectory : public virtual IPkgEntry {
public:
    // Creates a directory that has no record yet (or was deleted); otherwise
    // throws 25.
    virtual void Create() = 0;
};

// A file entry. Its GetSize (from IPkgEntry) is the uncompressed size.
class IPkgFile : public virtual IPkgEntry {
public:
    // mode: open-mode bits (1 input, 2 output, 16 truncate); raw passes the
    // stored bytes without compression, CRC or size bookkeeping.
    virtual void OpenStream(std::shared_ptr<IPkgStream>& out, uint32_t mode, bool raw) = 0;
    // GetSize and GetCompressedSize.
    virtual uint64_t GetLength() = 0;
    virtual uint64_t GetStoredLength() = 0;
    virtual uint64_t GetCompressedSize() = 0;
    // The file's own size and CRC-32 fields (used when a caller copies raw
    // data and declares them).
    virtual void SetSize(uint64_t size) = 0;
    virtual uint32_t GetCRC32() = 0;
    virtual void SetCRC32(uint32_t crc) = 0;
    // A reference relative to this entry, resolved and normalised.
    virtual void ResolveRelativePath(std::string& out, std::string_view reference) = 0;
    // Keys 0 to 2: header properties (MS-DOS date, MS-DOS time, the 8-byte
    // value of the package's extra field), hex text; other keys: stored
    // properties of the package-properties file.
    virtual void GetProperty(std::string& out, int32_t key) = 0;
    virtual void SetProperty(int32_t key, std::string_view value) = 0;
};

// The state every entry keeps and the operations all entries share.
class BasePkgEntry : public virtual IPkgEntry {
public:
    // Reference count 1 (the caller adopts it), flags clear, size 0.
    BasePkgEntry(IPackage* package, std::string path, uint32_t type, uint32_t compression);
    ~BasePkgEntry() override;

    bool IsDeleted() override { return deleted_; }
    bool IsModified() override { return modified_; }
    void SetCompressionMethod(uint32_t method) override;
    uint32_t GetCompressionMethod() override { return compression_; }
    void GetPath(std::string& out) override { out = path_; }
    uint64_t GetSize() override { return size_; }
    IPackage* GetPackage() override { return package_; }
    void AddRef() override { ++refCount_; }
    void Release() override;
    uint32_t GetType() override { return type_; }

    // For the package's update machinery.
    const std::string& Path() const { return path_; }
    void SetModified(bool on) { modified_ = on; }
    bool IsQueued() const { return queued_; }
    void SetQueued(bool on) { queued_ = on; }
    void SetDeleted(bool on) { deleted_ = on; }
    uint32_t RefCount() const { return refCount_; }

protected:
    std::string path_;
    uint32_t type_;
    uint32_t compression_;
    uint64_t size_ = 0;
    IPackage* package_;
    bool modified_ = false;
    bool queued_ = false;
    bool deleted_ = false;
    uint32_t refCount_ = 1;
};

// The property operations of files, over the package's property manager
// under the entry's path. The package must derive from BasePackage.
class BasePkgFile : public IPkgFile {
public:
    void GetProperty(std::string& out, int32_t key) override;
    // Keys 0 to 2 throw 23 once an output stream was opened on this object.
    void SetProperty(int32_t key, std::string_view value) override;

protected:
    // Called when the first output stream is opened on the object; never
    // undone.
    void LockHeaderProperties() { headerPropertiesLocked_ = true; }
    bool HeaderPropertiesLocked() const { return headerPropertiesLocked_; }

private:
    bool headerPropertiesLocked_ = false;
};

}  // namespace pkg
