// The entry objects of a zip package: directories and files. A package hands
// out one object per path and keeps it in its entry map.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "package/pkg_entry.h"
#include "package/zip/zip_entry.h"
#include "package/zip/zip_stream_spool.h"

namespace pkg::zip {

class ZipPackage;
class ZipPkgStream;

// The open streams of a file, in the order opened: nearly always none or
// one, which need no heap block.
class ZipStreamList {
public:
    void Add(ZipPkgStream* stream) {
        if (one_ == nullptr && more_.empty()) {
            one_ = stream;
            return;
        }
        if (more_.empty()) {
            more_.push_back(one_);
            one_ = nullptr;
        }
        more_.push_back(stream);
    }
    // Whether the stream was in the list.
    bool Remove(const ZipPkgStream* stream) {
        if (one_ == stream) {
            one_ = nullptr;
            return true;
        }
        const bool found = std::erase(more_, stream) != 0;
        // The list holds no memory while it is empty.
        if (more_.empty()) more_.shrink_to_fit();
        return found;
    }
    // Calls f for each stream of a copy of the list (f may change the list).
    template <typename F>
    void ForEach(F&& f) const {
        if (one_ != nullptr) {
            ZipPkgStream* only = one_;
            f(only);
            return;
        }
        for (ZipPkgStream* stream : std::vector<ZipPkgStream*>(more_)) f(stream);
    }
    template <typename P>
    bool Any(P&& p) const {
        if (one_ != nullptr) return p(static_cast<const ZipPkgStream*>(one_));
        for (const ZipPkgStream* stream : more_) {
            if (p(stream)) return true;
        }
        return false;
    }

private:
    ZipPkgStream* one_ = nullptr;      // the list when it holds one stream
    std::vector<ZipPkgStream*> more_;  // the list when it holds more
};

// A directory entry. Directories need no record of their own; one without a
// record is new and not yet created until Create.
class ZipPkgDirectory : public ZipPkgEntry, public virtual IPkgDirectory {
public:
    // Compression 0; new and not-yet-created are set when hasRecord is false.
    ZipPkgDirectory(ZipPackage* package, std::string path, bool hasRecord);
    ~ZipPkgDirectory() override;

    void Delete() override;
    // 23: a directory has no file view.
    void AsFile(std::shared_ptr<IPkgFile>& out) override;
    void AsDirectory(std::shared_ptr<IPkgDirectory>& out) override;
    // Throws 25 unless the directory is new and not yet created, or deleted.
    void Create() override;
    // Records prepared (copied unless the directory is new), sizes 0, its
    // local header written at the target.
    void WriteToUpdate() override;
    // The new flag takes the value of the not-yet-created flag.
    void CommitUpdate() override;

    bool IsNew() const { return new_; }
    bool IsNotYetCreated() const { return notYetCreated_; }

private:
    ZipPackage* Package() const;

    bool new_;
    bool notYetCreated_;
};

// A file entry: its sizes and CRC-32 come from its records, else from its own
// fields.
class ZipPkgFile : public ZipPkgEntry, public BasePkgFile {
public:
    ZipPkgFile(ZipPackage* package, std::string path, uint32_t compression);
    ~ZipPkgFile() override;

    void Delete() override;
    void AsFile(std::shared_ptr<IPkgFile>& out) override;
    // 23: a file has no directory view.
    void AsDirectory(std::shared_ptr<IPkgDirectory>& out) override;

    // The uncompressed size of the pending record, else of the current one;
    // the file's own size field when there is none or it is 0.
    uint64_t GetSize() override;
    uint64_t GetLength() override { return GetSize(); }
    uint64_t GetStoredLength() override { return GetCompressedSize(); }
    // The compressed size of the pending, else the current record; 0 without.
    uint64_t GetCompressedSize() override;
    void SetSize(uint64_t size) override { ownSize_ = size; }
    // The CRC-32 of the pending, else the current record; the file's own
    // field when there is none or it is 0.
    uint32_t GetCRC32() override;
    void SetCRC32(uint32_t crc) override { ownCrc32_ = crc; }

    // The entry's data streams (zip_file_stream.cpp): mode 1 reads, 2 or 18
    // writes anew; raw passes the stored bytes as they are. Output goes
    // straight into the running update's target when no other entry streams
    // there, otherwise into the entry's spool file.
    void OpenStream(std::shared_ptr<IPkgStream>& out, uint32_t mode, bool raw) override;
    void ResolveRelativePath(std::string& out, std::string_view reference) override;
    // Copies the entry into the running update's target: the stored bytes as
    // they are when it is unchanged, otherwise its data from the spool.
    void WriteToUpdate() override;

    // Closes the entry's open streams and its spool file (when the package
    // closes); failures are swallowed.
    void CloseStreamsAndSpool();

    // For the package's updates and the entry's streams.
    ZipPackage& Owner() const { return *Package(); }
    ZipSpoolFile& Spool() { return spool_; }
    // Closes every open stream; the first failure passes on after all closed.
    void CloseStreams();
    // Ends the streams writing straight into the update target without
    // writing more (the update is being rolled back).
    void AbandonTargetStreams() noexcept;
    bool HasOpenOutput() const;
    // The current and the pending records (21 and 24 without them) and where
    // the data begin after their local headers.
    ZpCentralDirEntry& CurrentRecord() const;
    // Whether the entry's data are those written in the running update,
    // complete and readable from the update's target (the package file
    // itself, open for reading too): an entry that exists only in the update.
    bool ReadsFromUpdate() const;
    ZpCentralDirEntry& PendingRecord() const;
    // The new local header while the entry's data are being written (24
    // without it).
    ZpLocalFileEntry& PendingLocalHeader() const;
    uint64_t CurrentHeaderLength() const;
    uint64_t PendingHeaderLength() const;
    // Writes the pending local header at its offset in the target: encoded
    // now, or the bytes encoded before.
    void WritePendingLocalHeader();
    void WritePendingLocalHeader(const std::string& bytes);
    // The bytes of the pending local header, made with the header
    // properties the entry's records were prepared with.
    std::string EncodePendingLocalHeader() const;
    // The same into out (its content replaced, its capacity kept).
    void EncodePendingLocalHeader(std::string& out) const;
    // The data of a stream straight into the target are complete, and no
    // byte of them or of the header written yet: on a seekable target without
    // a data descriptor or Zip64 field, the header and its bytes (encoded by
    // EncodePendingLocalHeader) get the sizes and CRC-32 that closing would
    // patch into them.
    void FillPendingLocalHeader(std::string& bytes, uint64_t size, uint64_t compressedSize);
    // The data of a stream straight into the target are complete: sizes,
    // Zip64 form and, when no byte was written, the local header.
    void CompleteTargetRecords(bool raw, uint64_t size, uint64_t compressedSize, bool headerWritten);
    // A write failed: the spool's data, or the running update, can no longer
    // be committed.
    void WriteFailed(bool spooled);
    // Decompresses the entry into its spool file, so that reading can seek.
    void ExpandIntoSpool();
    // A stream closed (ok: its buffer closed without failure).
    void StreamClosed(ZipPkgStream& stream, bool ok);

private:
    ZipPackage* Package() const;
    const ZpCentralDirEntry* SizeRecord() const;
    // The local header brought in line with the completed record: rewritten
    // in place, or followed by a data descriptor.
    void FinishLocalHeader();

    uint64_t ownSize_ = 0;
    uint32_t ownCrc32_ = 0;
    ZipStreamList streams_;
    ZipSpoolFile spool_;
};

// The first whitespace-delimited word of a file entry's content.
std::string ReadFirstWord(IPkgFile& file);

}  // namespace pkg::zip
