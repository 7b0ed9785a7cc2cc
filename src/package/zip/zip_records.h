// The records of a zip archive with the Zip64 extensions, as this library
// reads and writes them, and their byte layouts.
//
// All numbers are little-endian; records are packed. Each fixed part is
// described once, as an ordered list of fields (VisitFields), from which both
// its encoder and its decoder are made.
//
// Archives are untrusted input: every read below checks lengths against the
// bytes that are really there and 64-bit sums for overflow before use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "package/pkg_path_map.h"
#include <vector>

#include "package/pkg_path.h"
#include "package/pkg_policy.h"

namespace pkg::zip {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50u;
constexpr uint32_t kDataDescriptorSignature = 0x08074b50u;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50u;
constexpr uint32_t kEndRecordSignature = 0x06054b50u;
constexpr uint32_t kZip64EndRecordSignature = 0x06064b50u;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50u;
// The first four bytes of a split archive's first part.
constexpr uint32_t kSplitArchiveSignature = kDataDescriptorSignature;

constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64EndRecordSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kDataDescriptorSize = 16;
constexpr size_t kZip64DataDescriptorSize = 24;

// A 4-byte field holding this value has its true value in the Zip64 field;
// so does every value of this size or more.
constexpr uint32_t kZip64Marker = 0xFFFFFFFFu;
constexpr uint16_t kZip64CountMarker = 0xFFFFu;
// Names, extra fields and comments hold at most this many bytes.
constexpr uint64_t kMaxFieldLength = 65535;

constexpr uint16_t kVersionDefault = 20;
constexpr uint16_t kVersionZip64 = 45;

constexpr uint16_t kFlagSizesInDescriptor = 0x0008;  // bit 3: data descriptor follows the data
constexpr uint16_t kFlagDeflateMaximum = 0x0002;     // bit 1: set for deflated entries
constexpr uint16_t kFlagUtf8Names = 0x0800;          // bit 11

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint32_t kDirectoryAttribute = 0x10;

// Extra-field sub-fields: 16-bit id, 16-bit data size, data.
constexpr uint16_t kZip64ExtraId = 0x0001;
// The package's own sub-field: "ZPIT" and an 8-byte value; 16 bytes in all.
constexpr uint16_t kPackageExtraId = 0x2705;
constexpr size_t kPackageExtraDataSize = 12;
constexpr size_t kPackageExtraSize = 16;
constexpr std::string_view kPackageExtraTag = "ZPIT";
using PackageFieldValue = std::array<uint8_t, 8>;

// The data descriptor of an entry: 24 bytes with Zip64 (8-byte sizes),
// otherwise 16 (4-byte sizes).
struct ZpDataDescriptor {
    uint32_t signature = kDataDescriptorSignature;
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
};

// A local file header (30 bytes, the name, the extra field).
class ZpLocalFileEntry {
public:
    uint32_t signature = kLocalHeaderSignature;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t compression = 0;
    uint16_t modTime = 0;
    uint16_t modDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;

    std::string fileName;
    // The entry's path (the normalised name) when it differs from the
    // stored name; properties are kept under the path.
    std::string path;
    std::vector<uint8_t> extra;
    ZpDataDescriptor descriptor;
    // The header carries a Zip64 sub-field (16 data bytes: uncompressed and
    // compressed size); its offset within the extra field as written.
    bool zip64 = false;
    uint8_t zip64FieldPosition = 0;

    template <typename F>
    void VisitFields(F&& f) {
        f(signature), f(versionNeeded), f(flags), f(compression), f(modTime), f(modDate), f(crc32),
            f(compressedSize), f(uncompressedSize), f(nameLength), f(extraLength);
    }
    const std::string& Path() const { return path.empty() ? fileName : path; }
    // 30 + name + extra: where the entry's data begin, from the header's start.
    uint64_t HeaderLength() const { return kLocalHeaderSize + uint64_t{nameLength} + extraLength; }
};

// What an entry keeps of a local header once it is read or written: the
// method it gives and where the data begin, from the header's start.
struct ZpLocalHeaderFacts {
    uint16_t compression = 0;
    uint64_t headerLength = 0;
};

// A central-directory file header (46 bytes, name, extra field, comment) with
// the true 64-bit sizes and offset; the 4-byte fields hold them or 0xFFFFFFFF.
class ZpCentralDirEntry {
public:
    virtual ~ZpCentralDirEntry();

    uint32_t signature = kCentralHeaderSignature;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t compression = 0;
    uint16_t modTime = 0;
    uint16_t modDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;

    // The name bytes as stored (and written again); the entry's path, its
    // normalised form used for lookup, is kept apart when it differs.
    std::string fileName;
    std::string path;
    std::vector<uint8_t> extra;
    std::string comment;
    uint64_t uncompressedSize64 = 0;
    uint64_t compressedSize64 = 0;
    uint64_t localHeaderOffset64 = 0;

    template <typename F>
    void VisitFields(F&& f) {
        f(signature), f(versionMadeBy), f(versionNeeded), f(flags), f(compression), f(modTime), f(modDate),
            f(crc32), f(compressedSize), f(uncompressedSize), f(nameLength), f(extraLength), f(commentLength),
            f(diskNumberStart), f(internalAttributes), f(externalAttributes), f(localHeaderOffset);
    }
    const std::string& Path() const { return path.empty() ? fileName : path; }
    bool IsDirectory() const { return !Path().empty() && Path().back() == '/'; }
    // The record needs Zip64: a size or the offset is 0xFFFFFFFF or more.
    bool NeedsZip64() const;
};

struct ZpEndRecord {
    uint32_t signature = kEndRecordSignature;
    uint16_t diskNumber = 0;
    uint16_t centralDirDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entriesTotal = 0;
    uint32_t centralDirSize = 0;
    uint32_t centralDirOffset = 0;
    uint16_t commentLength = 0;

    template <typename F>
    void VisitFields(F&& f) {
        f(signature), f(diskNumber), f(centralDirDisk), f(entriesOnDisk), f(entriesTotal), f(centralDirSize),
            f(centralDirOffset), f(commentLength);
    }
    // The Zip64 end records hold the true values.
    bool AsksForZip64() const {
        return entriesTotal == kZip64CountMarker || centralDirSize == kZip64Marker ||
               centralDirOffset == kZip64Marker;
    }
};

struct ZpZip64EndRecord {
    uint32_t signature = kZip64EndRecordSignature;
    uint64_t recordSize = kZip64EndRecordSize - 12;
    uint16_t versionMadeBy = kVersionZip64;
    uint16_t versionNeeded = kVersionZip64;
    uint32_t diskNumber = 0;
    uint32_t centralDirDisk = 0;
    uint64_t entriesOnDisk = 0;
    uint64_t entriesTotal = 0;
    uint64_t centralDirSize = 0;
    uint64_t centralDirOffset = 0;

    template <typename F>
    void VisitFields(F&& f) {
        f(signature), f(recordSize), f(versionMadeBy), f(versionNeeded), f(diskNumber), f(centralDirDisk),
            f(entriesOnDisk), f(entriesTotal), f(centralDirSize), f(centralDirOffset);
    }
};

struct ZpZip64Locator {
    uint32_t signature = kZip64LocatorSignature;
    uint32_t zip64RecordDisk = 0;
    uint64_t zip64RecordOffset = 0;
    uint32_t totalDisks = 1;

    template <typename F>
    void VisitFields(F&& f) {
        f(signature), f(zip64RecordDisk), f(zip64RecordOffset), f(totalDisks);
    }
};

// The central directory: the end records, the archive comment, the true
// count, size and offset, and the records in file order.
class ZpCentralDir {
public:
    ZpEndRecord endRecord;
    ZpZip64EndRecord zip64EndRecord;
    ZpZip64Locator zip64Locator;
    std::string comment;
    uint64_t entryCount = 0;
    uint64_t centralDirSize = 0;
    uint64_t centralDirOffset = 0;
    // Where the end record was found and where the end records with the
    // archive comment end (reading only).
    uint64_t endRecordOffset = 0;
    uint64_t endOfArchive = 0;
    // The records were read with the end records that point to them.
    bool recordsRead = false;
    std::vector<std::shared_ptr<ZpCentralDirEntry>> records;

    // A directory about to be written: room for 10 records.
    static std::unique_ptr<ZpCentralDir> MakeForWriting();

    // The first record whose path equals the text byte for byte, or null.
    ZpCentralDirEntry* Find(std::string_view name) const;
    // The same with the name's HashPackagePath.
    ZpCentralDirEntry* Find(std::string_view name, uint64_t hash) const {
        if (!index_.made) return FindUnindexed(name, hash);
        const auto it = index_.byPath.find(name, hash);
        return it == index_.byPath.end() ? nullptr : it->second;
    }
    // Removes the first record of that path and lowers the count by one;
    // false when there is none.
    bool Remove(std::string_view name);
    // Removes this record; false when it is not in the directory.
    bool Remove(const ZpCentralDirEntry* record);
    // Appends a record and raises the count by one.
    void Append(std::shared_ptr<ZpCentralDirEntry> record);
    // Find's index must be made again (the records were replaced or changed
    // other than by Append and Remove).
    void ForgetIndex() {
        index_.made = false;
        index_.scans = 0;
    }

private:
    // Find's look-up by path. In a directory of many records the first few
    // Finds after a change of the records scan them (opening a package looks
    // up only a name or two, and a scan costs far less than indexing every
    // record); later ones make the index and use it. A directory of a few
    // records is indexed at its first Find. A copy of the directory makes its
    // own.
    struct PathIndex {
        pkg::PkgPathMap<ZpCentralDirEntry*> byPath;
        bool made = false;
        uint32_t scans = 0;
        PathIndex() = default;
        PathIndex(const PathIndex&) {}
        PathIndex& operator=(const PathIndex&) {
            made = false;
            scans = 0;
            byPath.clear();
            return *this;
        }
    };
    mutable PathIndex index_;
    // Find before the index is made: a scan, or the index made and used.
    ZpCentralDirEntry* FindUnindexed(std::string_view name, uint64_t hash) const;
    // Indexes the record unless one of its path is indexed already.
    void AddToIndex(ZpCentralDirEntry& record) const;
};

// What a header takes from the entry's properties (MS-DOS date and time and
// the value of the package's own sub-field), each when present.
struct ZpHeaderProperties {
    bool hasDate = false;
    uint16_t date = 0;
    bool hasTime = false;
    uint16_t time = 0;
    bool hasPackageField = false;
    PackageFieldValue packageField{};
};

// -- The random-access bytes an archive is read from ------------------------

class ZipByteSource {
public:
    virtual ~ZipByteSource();
    virtual bool IsSeekable() = 0;
    // The number of bytes.
    virtual uint64_t Size() = 0;
    // Up to length bytes from offset; fewer only at the end.
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t length) = 0;
};

// Bytes in memory (not owned).
class ZipMemorySource : public ZipByteSource {
public:
    ZipMemorySource(const void* data, size_t size, bool seekable = true)
        : data_(static_cast<const uint8_t*>(data)), size_(size), seekable_(seekable) {}
    bool IsSeekable() override { return seekable_; }
    uint64_t Size() override { return size_; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) override;

private:
    const uint8_t* data_;
    size_t size_;
    bool seekable_;
};

// -- Failures ----------------------------------------------------------------

// Throws the package library's exception with a code (the I/O variant when
// io is set).
[[noreturn]] void ThrowZipError(uint32_t code, bool io = false);

// -- Extra fields -----------------------------------------------------------

// Calls f(id, dataOffset, dataSize) for each sub-field in order. The walk
// ends at a sub-field whose 4-byte head would pass the end; the data size
// given is cut to the bytes that are there, and complete tells whether it
// was. Returns early when f returns false.
template <typename F>
void ForEachExtraField(const std::vector<uint8_t>& extra, F&& f) {
    size_t pos = 0;
    while (extra.size() - pos >= 4) {
        const uint16_t id = static_cast<uint16_t>(extra[pos] | extra[pos + 1] << 8);
        const size_t declared = static_cast<size_t>(extra[pos + 2] | extra[pos + 3] << 8);
        const size_t available = extra.size() - pos - 4;
        const bool complete = declared <= available;
        const size_t size = complete ? declared : available;
        if (!f(id, pos + 4, size, complete)) return;
        pos += 4 + size;
    }
}

// The 8-byte value of the package's own sub-field ("ZPIT" and at least 12
// data bytes); false when there is none.
bool FindPackageField(const std::vector<uint8_t>& extra, PackageFieldValue& out);

// -- Making and filling records ----------------------------------------------

// The central record of a new entry: versions 20, method 0 or 8 (8 sets flag
// bit 1), the name (more than 65535 bytes throws 22), the local header's
// offset, the time stamp, directory attributes for a name ending in '/'.
std::shared_ptr<ZpCentralDirEntry> MakeNewCentralRecord(std::string_view name, uint32_t method,
                                                        uint64_t localHeaderOffset, uint32_t dosDateTime);

// Sets the sizes of a record whose data are complete. An uncompressed size of
// 0 makes the entry stored with compressed size 0 (in the local header too,
// when given). With a value of 0xFFFFFFFF or more the record gets versions 45
// and a single Zip64 sub-field, otherwise versions 20 and its extra field
// unchanged; the 4-byte fields hold each value or 0xFFFFFFFF.
void SetEntrySizes(ZpCentralDirEntry& record, ZpLocalFileEntry* local, uint64_t uncompressedSize,
                   uint64_t compressedSize);

// Puts the 64-bit sizes and offset into the 4-byte fields: each value, or
// 0xFFFFFFFF when it is 0xFFFFFFFF or more. The one Zip64 rule of this
// library's headers.
void ApplyZip64Rule(ZpCentralDirEntry& record);

// The answers BuildLocalHeader acts on.
struct LocalHeaderPolicy {
    uint32_t descriptorAnswer = 0;  // the policy's answer to kPolicyDataDescriptor
    uint32_t crcAnswer = kCrcKnown;  // its answer to kPolicyCrc
    bool targetSeekable = true;
    uint32_t knownCrc32 = 0;        // the entry's CRC-32 when it is known
};

// The local header of a new or rewritten entry, from its central record and
// properties (see the .cpp for the rules). Sets flag bit 11 in both, and bit 3
// in both when the sizes follow in a data descriptor.
std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(ZpCentralDirEntry& record, const ZpHeaderProperties& props,
                                                   const LocalHeaderPolicy& policy);

// Fills the CRC-32 and the sizes of a local header once the data are done: a
// header without Zip64 field whose sizes need 64 bits throws 7. The data
// descriptor gets the same values.
void FillLocalHeaderSizes(ZpLocalFileEntry& local, uint32_t crc32, uint64_t compressedSize,
                          uint64_t uncompressedSize);

// -- Writing (the bytes are appended to out) ---------------------------------

// One central-directory header. Properties replace the date and time (when
// the name is not empty) and decide the package's sub-field; the Zip64
// sub-field is rebuilt from the 64-bit values. The record's length fields,
// date and time are updated to what was written.
void AppendCentralDirectoryHeader(std::string& out, ZpCentralDirEntry& record, const ZpHeaderProperties& props);

// One local header. The Zip64 sub-field is written only with 16 data bytes
// (its position is kept in the record), the package's sub-field only with the
// property. The record is updated to what was written.
void AppendLocalFileHeader(std::string& out, ZpLocalFileEntry& local, const ZpHeaderProperties& props);

// The data descriptor: 24 bytes when the local header carries Zip64, else 16.
void AppendDataDescriptor(std::string& out, const ZpLocalFileEntry& local);

// The end records after the central-directory headers: the Zip64 end record
// and locator when the count is 65535 or more or the size or offset
// 0xFFFFFFFF or more (the Zip64 record goes at position), then the end record
// and the comment (65535 bytes or more throw 22). Uses the directory's
// entryCount, centralDirSize and centralDirOffset and fills its end records.
void AppendEndOfCentralDirectory(std::string& out, ZpCentralDir& dir, uint64_t position, std::string_view comment);

// -- Reading ------------------------------------------------------------------

// The local header at offset: fewer than 30 bytes throw 2 (I/O), a wrong
// signature 8, a name or extra field past the end 4 or 5. The header and the
// entry's compressedSize bytes of data must end by dataLimit (the start of
// the central directory), else 18. The sub-fields are not interpreted.
std::unique_ptr<ZpLocalFileEntry> ReadLocalHeaderRecord(ZipByteSource& source, uint64_t offset,
                                                        uint64_t compressedSize, uint64_t dataLimit);
// The same checks with one read of the fixed part (the name and the extra
// field are only checked to be there): what an entry keeps of the header.
ZpLocalHeaderFacts ReadLocalHeaderFacts(ZipByteSource& source, uint64_t offset, uint64_t compressedSize,
                                        uint64_t dataLimit);

// One central-directory header from data[pos..size); pos moves past it. Fewer
// than 46 bytes throw 2 (I/O), a wrong signature 3, a name, extra field or
// comment past the end 4, 5 or 6. The 64-bit values come from the Zip64
// sub-field where the 4-byte field holds 0xFFFFFFFF and the 8 bytes are
// there.
std::shared_ptr<ZpCentralDirEntry> ParseCentralDirectoryHeader(const uint8_t* data, size_t size, size_t& pos);

// Finds and reads the end records of the archive into dir: its comment, the
// Zip64 end records when asked for, the true count, size and offset, and the
// records of the central directory. The search runs backwards from the end;
// a candidate is accepted only when its comment fits in the file, its Zip64
// locator (right before it) and record are there when it asks for them, and
// the central directory it points to parses whole and consistently: exactly
// the count of records, filling its size and ending where the end records
// begin (a directory holding more records than counted throws 9). Otherwise
// the search goes on, so an archive stored inside an entry or the comment,
// or the unfinished tail of an interrupted update, is passed over; when no
// candidate fits, the first rejected candidate's failure is thrown (11 when
// there was none).
void ReadEndOfCentralDirectory(ZipByteSource& source, ZpCentralDir& dir);

// Reads exactly dir.entryCount records from the central directory in file
// order, with the checks above (nothing to do when ReadEndOfCentralDirectory
// has read them).
void ReadCentralDirectory(ZipByteSource& source, ZpCentralDir& dir);

}  // namespace pkg::zip
