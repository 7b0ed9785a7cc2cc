// The zip records in a package: the package file as the bytes the record
// readers read, the entry properties that headers take their time stamps and
// the package's own field from, and the record writers over a package file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "package/pkg_file_system.h"
#include "package/zip/zip_records.h"

namespace pkg {
class BasePackage;
class PkgPropertyMgr;
}

namespace pkg::zip {

// A package file read at offsets (each read seeks first). Failures of the
// file pass on as its own exceptions.
class PkgFileSource : public ZipByteSource {
public:
    explicit PkgFileSource(IPkgFSFileCommon& file) : file_(file) {}
    // A source that answers a size known to lie within the file (the end of
    // the central directory, for local headers), so that reading asks the
    // file for nothing but the bytes.
    PkgFileSource(IPkgFSFileCommon& file, uint64_t knownSize) : file_(file), knownSize_(knownSize), sized_(true) {}
    bool IsSeekable() override { return file_.IsSeekable(); }
    uint64_t Size() override;
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) override;

private:
    IPkgFSFileCommon& file_;
    uint64_t knownSize_ = 0;
    bool sized_ = false;
};

// Entry properties 0 (MS-DOS date), 1 (time) and 2 (the package field's
// value), each when present, of an entry name (none for "/" or "").
ZpHeaderProperties GetHeaderProperties(PkgPropertyMgr& properties, std::string_view name);

// Gives the entry of a record read from an archive properties 0 and 1, and 2
// when the record has the package's own field (the opened archive's header
// texts: a value the entry already has in the property map stays).
void SetRecordProperties(PkgPropertyMgr& properties, const ZpCentralDirEntry& record);

// The record of a new entry: its time stamp comes from properties 0 and 1
// when both exist; otherwise it is the current time, and the properties are
// set to it. props, when given, receives the entry's header properties as
// they are then (one look-up of the name in all).
std::shared_ptr<ZpCentralDirEntry> MakeEntryRecord(PkgPropertyMgr& properties, std::string_view name,
                                                   uint32_t method, uint64_t localHeaderOffset,
                                                   ZpHeaderProperties* props = nullptr);

// The local header of an entry from its record, with the package's answers
// to the data-descriptor query (0) and, for a target that cannot seek, the
// CRC query (1), and the entry's properties.
std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(BasePackage& package, ZpCentralDirEntry& record,
                                                   bool targetSeekable, uint32_t knownCrc32);
// The same with the entry's header properties already at hand.
std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(BasePackage& package, ZpCentralDirEntry& record,
                                                   bool targetSeekable, uint32_t knownCrc32,
                                                   const ZpHeaderProperties& props);

// The record writers over a target file, with the entry's properties.
void WriteLocalFileHeader(IPkgFSFileCommon& target, ZpLocalFileEntry& local, PkgPropertyMgr& properties);
void WriteDataDescriptor(IPkgFSFileCommon& target, const ZpLocalFileEntry& local);
// Writes one header; answers the number of bytes written.
uint64_t WriteCentralDirectoryHeader(IPkgFSFileCommon& target, ZpCentralDirEntry& record,
                                     PkgPropertyMgr& properties);
// Writes every record of the directory at the target's current position (its
// offset), then the end records with the size of what was written and the
// archive comment (property 1000 of "/").
void WriteCentralDirectory(IPkgFSFileCommon& target, ZpCentralDir& dir, PkgPropertyMgr& properties);

}  // namespace pkg::zip
