// A package over an in-memory map of entry texts, for testing the parts of
// the package library that work through the package interfaces only.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_path.h"
#include "package/pkg_properties.h"
#include "package/pkg_stream.h"

namespace pkgtest {

class MemoryPackage;

// Collects output in its own buffer and hands it to the package in Close. An output stream that is
// destroyed without Close leaves the map unchanged.
class MemoryStream : public pkg::BasePkgStream {
public:
    MemoryStream(MemoryPackage& package, pkg::IPkgFile* file, std::string path, bool output,
                 const std::string& content);
    void Close() override;
    pkg::IPkgFile* GetFile() override { return file_; }

private:
    // A plain reference, so the package must outlive its streams.
    MemoryPackage& package_;
    // Not counted as a reference: the stream does not keep the file object alive.
    pkg::IPkgFile* file_;
    std::string path_;
    bool output_;
    bool open_ = true;
    std::stringbuf buffer_;
};

class MemoryFile : public pkg::BasePkgEntry, public pkg::BasePkgFile {
public:
    MemoryFile(MemoryPackage* package, std::string path);
    void Delete() override;
    void AsFile(std::shared_ptr<pkg::IPkgFile>& out) override { out = pkg::ShareEntry<pkg::IPkgFile>(this); }
    void AsDirectory(std::shared_ptr<pkg::IPkgDirectory>&) override {
        pkg::ThrowPackageError(pkg::kPkgErrUnsupported);
    }
    void OpenStream(std::shared_ptr<pkg::IPkgStream>& out, uint32_t mode, bool raw) override;
    // The sizes and the checksum are zero whatever text the entry holds, and the setters drop
    // their values. Tests that need a length should look in the package's contents.
    uint64_t GetLength() override { return 0; }
    uint64_t GetStoredLength() override { return 0; }
    uint64_t GetCompressedSize() override { return 0; }
    void SetSize(uint64_t) override {}
    uint32_t GetCRC32() override { return 0; }
    void SetCRC32(uint32_t) override {}
    // Hands the reference back unchanged instead of combining it with the path of this entry.
    void ResolveRelativePath(std::string& out, std::string_view reference) override { out = reference; }

private:
    MemoryPackage* package_;
};

// Begin, end and abort act on the property manager alone. Changes to contents take effect at once
// and are not undone by AbortUpdate.
class MemoryPackage : public pkg::BasePackage {
public:
    explicit MemoryPackage(pkg::IXMLParser* parser = nullptr, pkg::IPkgPolicy* policy = nullptr);

    using pkg::BasePackage::BeginUpdateAs;
    using pkg::BasePackage::GetEntryType;
    using pkg::BasePackage::OpenDirectory;
    using pkg::BasePackage::OpenFile;

    // The overrides in this class would hide the base's other overloads of the same names, among
    // them the forms that take a base directory. The using-declarations above keep those callable.
    void BeginUpdateAs(const std::shared_ptr<pkg::IPkgFSFileName>&, uint32_t) override { Unused(); }
    void BeginUpdate() override { GetPropertyManager().BeginUpdate(); }
    void Save() override { Unused(); }
    void EndUpdate() override { GetPropertyManager().CommitUpdate(); }
    void AbortUpdate() override { GetPropertyManager().AbortUpdate(); }
    void DoClose() override { open_ = false; }
    uint32_t GetEntryType(std::string_view path) override;
    void OpenFile(std::shared_ptr<pkg::IPkgFile>& out, std::string_view path, bool mustExist) override;
    void OpenDirectory(std::shared_ptr<pkg::IPkgDirectory>&, std::string_view path, bool) override;
    void GetRootDirectory(std::shared_ptr<pkg::IPkgDirectory>&) override { Unused(); }
    void SetMimeType(std::string_view) override { Unused(); }
    void GetMimeType(std::string&) override { Unused(); }
    uint32_t GetConformanceStatus() override { return 0; }
    void CreateEntryIterator(pkg::PkgEntryIterator&, const std::shared_ptr<pkg::IPkgDirectory>&,
                             std::string_view) override {
        Unused();
    }

    // Entry texts by normalised path, and how many times an entry was written.
    std::map<std::string, std::string> contents;
    // Counts output streams that were closed, including those that wrote nothing.
    int writes = 0;
    // The last path given to the relative-path forms, after combination.
    std::string lastPath;

private:
    [[noreturn]] static void Unused() { pkg::ThrowPackageError(pkg::kPkgErrNotImplemented); }
};

// --- inline definitions

inline MemoryStream::MemoryStream(MemoryPackage& package, pkg::IPkgFile* file, std::string path, bool output,
                                  const std::string& content)
    : pkg::BasePkgStream(nullptr),
      package_(package),
      file_(file),
      path_(std::move(path)),
      output_(output),
      buffer_(content, output ? std::ios::out : std::ios::in) {
    // The buffer is a member and does not exist yet while the base is constructed, so it is
    // installed here.
    rdbuf(&buffer_);
}

inline void MemoryStream::Close() {
    // A second Close returns here, so the text is stored and counted once.
    if (!open_) return;
    open_ = false;
    if (output_) {
        package_.contents[path_] = buffer_.str();
        ++package_.writes;
    }
    // Reads and writes after Close now fail through the stream state.
    setstate(std::ios::badbit);
}

inline MemoryFile::MemoryFile(MemoryPackage* package, std::string path)
    : pkg::BasePkgEntry(package, std::move(path), pkg::kPkgEntryFile, pkg::kPkgDeflated), package_(package) {}

// Marks this object alone as deleted. Another object for the same path is not told, and erasing a
// path that is absent does nothing.
inline void MemoryFile::Delete() {
    package_->contents.erase(path_);
    deleted_ = true;
}

inline void MemoryFile::OpenStream(std::shared_ptr<pkg::IPkgStream>& out, uint32_t mode, bool) {
    const bool output = (mode & pkg::kPkgModeOut) != 0;
    // Locks at opening, before a byte is written, so the header properties stay fixed even if the
    // stream is never closed.
    if (output) LockHeaderProperties();
    // Output starts from an empty text and so replaces the old entry rather than adding to it. A
    // reader gets a copy made now and does not see later changes.
    out = std::make_shared<MemoryStream>(*package_, this, path_, output, output ? "" : package_->contents[path_]);
}

inline MemoryPackage::MemoryPackage(pkg::IXMLParser* parser, pkg::IPkgPolicy* policy)
    : pkg::BasePackage(nullptr, nullptr, policy, parser) {
    // There is no archive to open, so the package is usable from construction until DoClose.
    open_ = true;
}

inline uint32_t MemoryPackage::GetEntryType(std::string_view path) {
    // Checked first, so a call on a closed package leaves lastPath as it was.
    RequireOpen();
    lastPath = path;
    return contents.count(pkg::NormalizePackagePath(path)) != 0 ? pkg::kPkgEntryFile : pkg::kPkgEntryNone;
}

inline void MemoryPackage::OpenFile(std::shared_ptr<pkg::IPkgFile>& out, std::string_view path, bool mustExist) {
    RequireOpen();
    lastPath = path;
    const std::string name = pkg::NormalizePackagePath(path);
    // Without mustExist a missing path still yields a file object, but the map gains the entry
    // when an output stream on it is closed.
    if (mustExist && contents.count(name) == 0) pkg::ThrowPackageError(pkg::kPkgErrEntryNotFound);
    // The pointer takes over the reference the new object starts with. Two calls for one path give
    // two separate objects, each with its own lock and deleted flag.
    out = pkg::AdoptEntry<pkg::IPkgFile>(new MemoryFile(this, name));
}

inline void MemoryPackage::OpenDirectory(std::shared_ptr<pkg::IPkgDirectory>&, std::string_view path, bool) {
    RequireOpen();
    // Recorded before the refusal, so a test can still read the combined path after the exception.
    lastPath = path;
    Unused();
}

}  // namespace pkgtest
