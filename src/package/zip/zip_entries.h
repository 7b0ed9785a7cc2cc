// The entry objects of a zip package: directories and files. A package hands
// out one object per path and keeps it in its entry map.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "package/pkg_entry.h"
#include "package/zip/zip_entry.h"

namespace pkg::zip {

class ZipPackage;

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
    void WriteToUpdate() override;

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

    // The entry's data streams and reference resolution belong to the entry
    // streams, which this build does not have yet (19).
    void OpenStream(std::shared_ptr<IPkgStream>& out, uint32_t mode, bool raw) override;
    void ResolveRelativePath(std::string& out, std::string_view reference) override;
    void WriteToUpdate() override;

    // Closes the entry's open streams and its spool file (when the package
    // closes).
    void CloseStreamsAndSpool();

private:
    ZipPackage* Package() const;
    const ZpCentralDirEntry* SizeRecord() const;

    uint64_t ownSize_ = 0;
    uint32_t ownCrc32_ = 0;
};

// The first whitespace-delimited word of a file entry's content.
std::string ReadFirstWord(IPkgFile& file);

}  // namespace pkg::zip
