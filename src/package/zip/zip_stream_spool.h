// The spooled data of file entries: one temporary file per package (from
// IPkgFileSystem::CreateSpoolFile) holds the plain data of every entry that
// cannot stream into an update target (no update runs, another entry
// streams, or a reader needs to seek in compressed data). Each entry's data
// are a list of extents in that file, seen through a file view of their own,
// so a package holds one descriptor for its spool however many entries wait
// there. Data are appended at the end of what was written; the space of
// discarded data is left until no entry holds spooled data, when writing
// starts again from the file's beginning.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "package/pkg_file_system.h"

namespace pkg::zip {

// The package's spool file, made on first use and released (deleted by name
// when it has one) with the last view.
class ZipSpoolStore {
public:
    explicit ZipSpoolStore(IPkgFileSystem& fileSystem) : fileSystem_(fileSystem) {}
    ~ZipSpoolStore();
    ZipSpoolStore(const ZipSpoolStore&) = delete;
    ZipSpoolStore& operator=(const ZipSpoolStore&) = delete;

    // The file, made now when there is none yet (failure: I/O error 15).
    IPkgFSFile& File();
    IPkgFileSystem& FileSystem() const { return fileSystem_; }
    // The end of the data written so far: where the next extent begins.
    int64_t End() const { return end_; }
    void Grow(int64_t to) { if (to > end_) end_ = to; }
    // Spooled bytes held by views; when none are left the space is free.
    void Hold(int64_t bytes) { live_ += bytes; }
    void Release(int64_t bytes);

private:
    IPkgFileSystem& fileSystem_;
    std::shared_ptr<IPkgFSFile> file_;
    std::shared_ptr<IPkgFSFileName> name_;
    int64_t end_ = 0;
    int64_t live_ = 0;
};

// One entry's spooled data as a file of their own: offsets 0 to the length,
// mapped onto extents of the store's file.
class ZipSpoolView final : public IPkgFSFile {
public:
    explicit ZipSpoolView(std::shared_ptr<ZipSpoolStore> store) : store_(std::move(store)) {}
    ~ZipSpoolView() override;

    uint32_t GetOpenMode() override { return kPkgModeCreate | kPkgModeIn; }
    // Nothing to close: the store's file stays open for the other views.
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t length) override;
    void Write(const void* data, uint32_t length) override;
    void Seek(int64_t offset, uint32_t origin) override;
    int64_t Tell() override { return position_; }
    void Flush() override { store_->File().Flush(); }
    void Truncate(uint64_t length) override;
    uint32_t GetCapabilities() override { return store_->File().GetCapabilities(); }
    IPkgFileSystem* GetFileSystem() override { return &store_->FileSystem(); }
    // None: the data cannot be reopened by name.
    std::shared_ptr<IPkgFSFileName> GetFileName() override { return nullptr; }

    int64_t Length() const { return length_; }
    // Drops every extent (the data are gone; the position goes to 0).
    void Clear() noexcept;

private:
    struct Extent {
        int64_t logical;  // offset of its first byte in the view
        int64_t file;     // offset of its first byte in the store's file
        int64_t length;
    };
    // The extent holding logical offset at (at < length_).
    const Extent& ExtentAt(int64_t at) const;
    void Append(const uint8_t* data, uint32_t length);

    std::shared_ptr<ZipSpoolStore> store_;
    std::vector<Extent> extents_;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

// The spool of one file entry.
class ZipSpoolFile {
public:
    // Spool modes: the data were written by an output stream, or are being
    // expanded from the entry's compressed data.
    enum Mode : uint32_t { kWritten = 0, kExpanding = 1 };

    ZipSpoolFile() = default;
    // Discards the data.
    ~ZipSpoolFile();
    ZipSpoolFile(const ZipSpoolFile&) = delete;
    ZipSpoolFile& operator=(const ZipSpoolFile&) = delete;

    bool Exists() const { return view_ != nullptr; }
    // The data are whole: the last writer finished without a failure. A
    // spool whose writing failed holds no usable data.
    bool IsComplete() const { return Exists() && complete_; }
    uint32_t GetMode() const { return mode_; }
    void SetMode(uint32_t mode) { mode_ = mode; }

    // The view ready for writing from byte 0: a new view of the package's
    // spool store the first time, afterwards the same view emptied. The data
    // count as incomplete until MarkComplete.
    const std::shared_ptr<IPkgFSFile>& Prepare(const std::shared_ptr<ZipSpoolStore>& store, uint32_t mode);
    void MarkComplete() { complete_ = true; }
    void MarkIncomplete() { complete_ = false; }

    // The view (21 when there are no spooled data).
    const std::shared_ptr<IPkgFSFile>& Open();
    // The length of the data.
    int64_t Length();
    bool IsOpen() const { return view_ != nullptr; }
    // Flushes the store's file; a failure passes on and leaves the data
    // incomplete.
    void CloseHandle();
    // Drops the data; never fails.
    void Discard() noexcept;

private:
    std::shared_ptr<IPkgFSFile> view_;
    uint32_t mode_ = kWritten;
    bool complete_ = false;
};

}  // namespace pkg::zip
