// The spool file of a file entry: a temporary file of the package's file
// system that holds the entry's plain data while the entry cannot stream
// into an update target (no update runs, another entry streams, or a reader
// needs to seek in compressed data).
#pragma once

#include <cstdint>
#include <memory>

#include "package/pkg_file_system.h"

namespace pkg::zip {

class ZipSpoolFile {
public:
    // Spool modes: the data were written by an output stream, or are being
    // expanded from the entry's compressed data.
    enum Mode : uint32_t { kWritten = 0, kExpanding = 1 };

    ZipSpoolFile() = default;
    // Discards the file.
    ~ZipSpoolFile();
    ZipSpoolFile(const ZipSpoolFile&) = delete;
    ZipSpoolFile& operator=(const ZipSpoolFile&) = delete;

    bool Exists() const { return name_ != nullptr || anonymous_; }
    // The data in the file are whole: the last writer finished without a
    // failure. A spool whose writing failed holds no usable data.
    bool IsComplete() const { return Exists() && complete_; }
    uint32_t GetMode() const { return mode_; }
    void SetMode(uint32_t mode) { mode_ = mode; }

    // The file ready for writing from byte 0: a new spool file of the file
    // system the first time (IPkgFileSystem::CreateSpoolFile), afterwards the
    // same file truncated to 0. The data count as incomplete until
    // MarkComplete. A file without a name stays open until discarded, since
    // it cannot be reopened.
    const std::shared_ptr<IPkgFSFile>& Prepare(IPkgFileSystem& fileSystem, uint32_t mode);
    void MarkComplete() { complete_ = true; }
    void MarkIncomplete() { complete_ = false; }

    // The open file, reopened by its name (mode 3) when it was closed.
    const std::shared_ptr<IPkgFSFile>& Open();
    // The length of the data: the file's end.
    int64_t Length();
    bool IsOpen() const { return handle_ != nullptr; }
    // Flushes and closes the open handle (only flushes a file without a
    // name); a failure passes on and leaves the data incomplete.
    void CloseHandle();
    // Closes the handle (swallowing failures) and deletes the file by name
    // when it has one.
    void Discard() noexcept;

private:
    IPkgFileSystem* fileSystem_ = nullptr;
    std::shared_ptr<IPkgFSFile> handle_;
    std::shared_ptr<IPkgFSFileName> name_;
    uint32_t mode_ = kWritten;
    bool complete_ = false;
    bool anonymous_ = false;  // the file has no name: handle_ is its only way in
};

}  // namespace pkg::zip
