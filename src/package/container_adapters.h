// A package seen as a container: the document layer's only way into the
// package library. No package error crosses these adapters: container and
// entry operations answer 0 for success, 1 for any failure and 2 for an
// operation on the wrong kind of entry. The streams they hand out are wrapped
// in the library's stream tables, so a failure inside a stream becomes that
// table's failure status.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/io/container.h"
#include "frame/io/host_files.h"
#include "frame/io/streams.h"
#include "package/package.h"
#include "package/pkg_iterator.h"
#include "package/pkg_stream.h"

namespace orvl {

// Container modes: 1 creates the package and keeps one update open from
// creation to Close; any other mode opens it for reading.
inline constexpr uint32_t kContainerModeUpdate = 1;

class TDC_Container : public ICustomContainer {
public:
    // Reads the package's path; takes the package file system (may be null),
    // which outlives the package.
    TDC_Container(std::shared_ptr<pkg::IPackage> package, uint32_t mode,
                  std::unique_ptr<pkg::IPkgFileSystem> fileSystem);
    // Releases the walk, then the package, then its file system.
    ~TDC_Container() override;

    uint32_t GetPath(const char** path) override;
    // The whole package under a new name, which then becomes the package file;
    // in mode 1 the open update is committed first and a new one begun on the
    // new file, so that reading and writing go on in both modes.
    uint32_t SaveAs(const char* path) override;
    // Mode 1 commits first; a failed commit leaves the package open.
    uint32_t Close() override;
    uint32_t GetMimeType(const char** mimeType) override;
    uint32_t SetMimeType(const char* mimeType) override;
    uint32_t GetEntryType(const char* path, uint32_t* kind) override;
    uint32_t OpenFolder(const char* path, ICustomContainerEntry** out, bool mustExist) override;
    uint32_t OpenFile(const char* path, ICustomContainerEntry** out, bool mustExist) override;
    uint32_t GetFirstEntry(ICustomContainerEntry** out) override;
    uint32_t GetNextEntry(ICustomContainerEntry** out) override;

    pkg::IPackage* package() const { return package_.get(); }

private:
    uint32_t mode_;
    std::string path_;
    std::string mimeType_;
    // Destroyed in reverse order: the walk, the package, its file system.
    std::unique_ptr<pkg::IPkgFileSystem> fileSystem_;
    std::shared_ptr<pkg::IPackage> package_;
    std::unique_ptr<pkg::PkgEntryIterator> iterator_;
};

class TDC_CustomContainerEntry : public ICustomContainerEntry {
public:
    explicit TDC_CustomContainerEntry(std::shared_ptr<pkg::IPkgDirectory> directory);
    explicit TDC_CustomContainerEntry(std::shared_ptr<pkg::IPkgFile> file);
    ~TDC_CustomContainerEntry() override;

    uint32_t GetType(uint32_t* kind) override;
    uint32_t GetPath(const char** path) override;
    uint32_t Delete() override;
    // An existing folder counts as success.
    uint32_t CreateFolder() override;
    uint32_t GetSize(uint64_t* size) override;
    uint32_t GetStoredSize(uint64_t* storedSize) override;
    // 1 deflates, any other value stores.
    uint32_t SetCompression(uint32_t method) override;
    // Word 0: the entry's MS-DOS date (high 16 bits) and time (low 16 bits);
    // word 1: 0.
    uint32_t GetMacTypeCreator(uint32_t* typeCreator) override;
    uint32_t GetCRC32(uint32_t* crc) override;
    uint32_t OpenInputStream(vtrs::ITRSInputStream** out) override;
    // typeCreator, when given, carries the MS-DOS date and time in word 0,
    // stored as the entry's header properties before the stream opens; with
    // compress set the stream keeps the CRC-32 of what it writes itself.
    uint32_t OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                              bool compress) override;

private:
    uint32_t kind_;
    std::shared_ptr<pkg::IPkgDirectory> directory_;
    std::shared_ptr<pkg::IPkgFile> file_;
    std::string path_;
};

// An entry stream opened for reading.
class TDC_InputStream : public vtrs::ITRSInputStream {
public:
    explicit TDC_InputStream(const std::shared_ptr<pkg::IPkgFile>& file);
    // Closes the entry stream; failures are swallowed.
    ~TDC_InputStream() override;

    uint64_t Tell() override { return position_; }
    uint64_t GetSize() override { return 0; }
    uint64_t GetRemaining() override { return 0; }
    // Failures of the entry stream (a damaged entry) pass out as exceptions.
    uint64_t Read(void* buffer, uint64_t size) override;

private:
    std::shared_ptr<pkg::IPkgStream> stream_;
    uint64_t position_ = 0;
};

// An entry stream opened for writing anew.
class TDC_OutputStream : public vtrs::ITRSOutputStream {
public:
    TDC_OutputStream(const std::shared_ptr<pkg::IPkgFile>& file, bool keepChecksum);
    // Closes as Close does when that was not done; failures are swallowed
    // here (the entry is then left unfinished, so that its update cannot be
    // committed).
    ~TDC_OutputStream() override;

    uint64_t Write(const void* data, uint64_t size) override;
    void Flush() override;
    uint64_t Tell() override { return 0; }
    uint64_t GetSize() override { return 0; }
    // Finishes the entry: closes the entry stream, then gives the file the
    // checksum (when kept) and the count written. Failures pass on.
    void Close() override;

private:
    std::shared_ptr<pkg::IPkgStream> stream_;
    std::shared_ptr<pkg::IPkgFile> file_;
    uint32_t checksum_;
    bool keepChecksum_;
    bool closed_ = false;
    uint64_t written_ = 0;
};

}  // namespace orvl
