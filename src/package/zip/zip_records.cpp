/*
 * Encodes and decodes ZIP local headers, central directory headers, their extra fields and the end
 * records, and looks up, adds and removes the records of a directory in memory. On writing, a
 * central record is made, its local header is built from it, the sizes are filled in, and the
 * directory headers and end records are appended to byte strings. A central record holds its sizes
 * and offset twice: the 64-bit values count, and the 4-byte fields are derived from them. Reading
 * starts from the end record, searched from the back, and accepts it only when the directory it
 * points to parses completely.
 */
#include "package/zip/zip_records.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "package/package_exception.h"

namespace pkg::zip {
namespace {

// Field visitors: one writes each field little-endian, one reads it, one
// counts the bytes. Together with a record's VisitFields they are its codec.
struct FieldWriter {
    // Moves past each byte written, so after VisitFields its distance from the start is the
    // encoded length. The caller provides the room.
    uint8_t* p;
    template <typename T>
    void operator()(T value) {
        // The low byte goes first whatever the byte order of the host: the 32-bit value 0x04034B50
        // becomes 50 4B 03 04.
        for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<uint8_t>(value >> (8 * i));
    }
};

// Has no end to check against, so the bytes of the whole fixed part must be there before a record
// is visited.
struct FieldReader {
    const uint8_t* p;
    template <typename T>
    void operator()(T& value) {
        T v = 0;
        // Each byte is widened to T before the shift, so a 64-bit field keeps its upper half, and
        // the result is cast back because small types are promoted to int. Bytes 34 12 read as
        // uint16_t give 0x34 | 0x1200 = 0x1234.
        for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | static_cast<T>(T{*p++} << (8 * i)));
        value = v;
    }
};

// Encoding reads the fields only.
template <typename R>
void AppendFixed(std::string& out, const R& record) {
    // Sized for the Zip64 end record, the longest fixed part among the records encoded here. A
    // longer record type would need a larger buffer.
    uint8_t bytes[kZip64EndRecordSize];
    FieldWriter w{bytes};
    // The one VisitFields serves reading too, where fields are assigned; FieldWriter takes each
    // field by value, so the record stays unchanged in spite of the cast.
    const_cast<R&>(record).VisitFields(w);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(w.p - bytes));
}

// Checks neither length nor signature: callers make sure of the bytes beforehand and compare the
// signature themselves.
template <typename R>
void DecodeFixed(const uint8_t* bytes, R& record) {
    FieldReader r{bytes};
    record.VisitFields(r);
}

// The type of the argument sets the width on disk: a uint16_t adds 2 bytes, a uint64_t adds 8.
// Callers therefore cast to the field's type where the value is held in a wider one.
template <typename T>
void AppendLE(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

template <typename T>
void AppendLE(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>(static_cast<uint8_t>(value >> (8 * i))));
}

uint32_t ReadLE32(const uint8_t* p) {
    // The top byte is made unsigned before its shift, because as an int a byte of 0x80 or more
    // would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

uint64_t ReadLE64(const uint8_t* p) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
}

void WriteLE64(uint8_t* p, uint64_t v) {
    for (size_t i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A value equal to the marker has to go to the Zip64 field as well, since a reader could not tell
// it from the marker: 0xFFFFFFFE stays as it is, while 0xFFFFFFFF and 0x100000000 both give
// 0xFFFFFFFF.
uint32_t Clamp32(uint64_t value) { return value >= kZip64Marker ? kZip64Marker : static_cast<uint32_t>(value); }

// Lengths are 16 bits on disk. Throwing here keeps a longer name, extra field or comment from
// being recorded with a cut length, which would misplace all that follows it.
uint16_t LengthField(size_t length) {
    if (length > kMaxFieldLength) ThrowZipError(kPkgErrBadArgument);
    return static_cast<uint16_t>(length);
}

// size counts the data alone, without the 4 bytes of id and size written here.
void AppendSubFieldHead(std::vector<uint8_t>& out, uint16_t id, size_t size) {
    AppendLE(out, id);
    AppendLE(out, static_cast<uint16_t>(size));
}

// The data is the tag followed by the value, so kPackageExtraDataSize has to equal the length of
// both together. FindPackageField goes by the tag as well as the id.
void AppendPackageField(std::vector<uint8_t>& out, const PackageFieldValue& value) {
    AppendSubFieldHead(out, kPackageExtraId, kPackageExtraDataSize);
    out.insert(out.end(), kPackageExtraTag.begin(), kPackageExtraTag.end());
    out.insert(out.end(), value.begin(), value.end());
}

// dataOffset points behind the 4-byte head, so the copy starts 4 bytes earlier to take the head
// along: data at 4 with size 16 copies bytes 0 to 19. out must not be the same vector as extra.
void CopySubField(std::vector<uint8_t>& out, const std::vector<uint8_t>& extra, size_t dataOffset, size_t size) {
    out.insert(out.end(), extra.begin() + static_cast<std::ptrdiff_t>(dataOffset - 4),
               extra.begin() + static_cast<std::ptrdiff_t>(dataOffset + size));
}

// The Zip64 sub-field of a central record: the values whose 4-byte field
// holds 0xFFFFFFFF, in the order uncompressed size, compressed size, offset.
// Empty when no value needs it.
std::vector<uint8_t> CentralZip64Field(const ZpCentralDirEntry& r) {
    // The 4-byte fields decide what goes in, so ApplyZip64Rule has to run before this. With only
    // the offset too large the result is 4 + 8 = 12 bytes, with all three values 4 + 24 = 28.
    std::vector<uint8_t> data;
    if (r.uncompressedSize == kZip64Marker) AppendLE(data, r.uncompressedSize64);
    if (r.compressedSize == kZip64Marker) AppendLE(data, r.compressedSize64);
    if (r.localHeaderOffset == kZip64Marker) AppendLE(data, r.localHeaderOffset64);
    if (data.empty()) return data;
    std::vector<uint8_t> field;
    AppendSubFieldHead(field, kZip64ExtraId, data.size());
    field.insert(field.end(), data.begin(), data.end());
    return field;
}

// Compares and replaces the low byte alone; the high byte is kept, and a version already high
// enough is not lowered.
void RaiseVersionForZip64(uint16_t& version) {
    if ((version & 0xFF) < kVersionZip64) version = static_cast<uint16_t>((version & 0xFF00) | kVersionZip64);
}

// Treats a short read as a failure, since ReadAt may answer fewer bytes than asked; io picks the
// kind of exception.
void ReadExact(ZipByteSource& source, uint64_t offset, void* buffer, size_t length, uint32_t code, bool io) {
    if (source.ReadAt(offset, buffer, length) != length) ThrowZipError(code, io);
}

// Bytes [offset, offset + length) lie inside a file of the size.
bool Inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// Removes the first record that matches and lowers the count.
template <typename Match>
bool EraseFirst(ZpCentralDir& dir, Match match) {
    auto it = std::find_if(dir.records.begin(), dir.records.end(), [&](const auto& r) { return match(*r); });
    if (it == dir.records.end()) return false;
    dir.records.erase(it);
    // The index holds plain pointers to records, and the erased one may just have been destroyed.
    dir.ForgetIndex();
    // entryCount is a counter of its own beside records.size(), so it is kept from wrapping below
    // zero.
    if (dir.entryCount > 0) --dir.entryCount;
    return true;
}

}  // namespace

ZpCentralDirEntry::~ZpCentralDirEntry() = default;

// Goes by the 64-bit values and so answers correctly even when the 4-byte fields have not been
// renewed yet.
bool ZpCentralDirEntry::NeedsZip64() const {
    return uncompressedSize64 >= kZip64Marker || compressedSize64 >= kZip64Marker ||
           localHeaderOffset64 >= kZip64Marker;
}

ZipByteSource::~ZipByteSource() = default;

// Answers fewer bytes when the range runs past the end, and 0 when it starts at the end or beyond:
// of 10 bytes, a read of 8 at offset 6 gives 4. The first test also keeps size_ - offset from
// wrapping.
size_t ZipMemorySource::ReadAt(uint64_t offset, void* buffer, size_t length) {
    if (offset >= size_ || length == 0) return 0;
    const size_t n = std::min<uint64_t>(length, size_ - offset);
    std::memcpy(buffer, data_ + offset, n);
    return n;
}

// Callers rely on this not returning: they go on to use lengths and offsets that the failed check
// was there to rule out.
void ThrowZipError(uint32_t code, bool io) {
    if (io) ThrowPackageIOError(code);
    ThrowPackageError(code);
}

// -- Central directory --------------------------------------------------------

std::unique_ptr<ZpCentralDir> ZpCentralDir::MakeForWriting() {
    auto dir = std::make_unique<ZpCentralDir>();
    dir->records.reserve(10);
    return dir;
}

ZpCentralDirEntry* ZpCentralDir::Find(std::string_view name) const { return Find(name, HashPackagePath(name)); }

// hash must be HashPackagePath(name), as the index is filled with that. With more than 16 records
// the first eight look-ups made here scan and the ninth builds the index, so a few look-ups do not
// pay for it; with 16 or fewer it is built at once. Although const, this changes the index state,
// so look-ups from several threads need a common lock.
ZpCentralDirEntry* ZpCentralDir::FindUnindexed(std::string_view name, uint64_t hash) const {
    constexpr size_t kScanned = 16;
    constexpr uint32_t kScansBeforeIndex = 8;
    if (!index_.made && records.size() > kScanned && index_.scans < kScansBeforeIndex) {
        ++index_.scans;
        for (const auto& r : records) {
            if (r->Path() == name) return r.get();
        }
        return nullptr;
    }
    if (!index_.made) {
        // Drops what a build that threw halfway may have left, since made is set only after the
        // last record has gone in.
        index_.byPath.clear();
        index_.byPath.reserve(records.size());
        // The first record of a path wins, as in a scan.
        for (const auto& r : records) AddToIndex(*r);
        index_.made = true;
    }
    const auto it = index_.byPath.find(name, hash);
    return it == index_.byPath.end() ? nullptr : it->second;
}

// Looking the path up first is what keeps the earlier record of a duplicate path. The pointer
// stored does not own the record; records must keep it alive.
void ZpCentralDir::AddToIndex(ZpCentralDirEntry& record) const {
    const std::string& path = record.Path();
    const uint64_t hash = HashPackagePath(path);
    if (index_.byPath.find(path, hash) == index_.byPath.end()) index_.byPath.InsertNew(path, hash, &record);
}

// Takes out one record even when several share the path, and walks the list rather than the index.
bool ZpCentralDir::Remove(std::string_view name) {
    return EraseFirst(*this, [&](const ZpCentralDirEntry& r) { return r.Path() == name; });
}

// Compares addresses, not contents, so it can pick one of several records with the same path. A
// null pointer matches nothing.
bool ZpCentralDir::Remove(const ZpCentralDirEntry* record) {
    return EraseFirst(*this, [&](const ZpCentralDirEntry& r) { return &r == record; });
}

void ZpCentralDir::Append(std::shared_ptr<ZpCentralDirEntry> record) {
    // A made index takes the record in (after any of the same path).
    if (index_.made) AddToIndex(*record);
    // Has to come after the index step, because the move leaves record empty.
    records.push_back(std::move(record));
    ++entryCount;
}

// -- Extra fields -----------------------------------------------------------

bool FindPackageField(const std::vector<uint8_t>& extra, PackageFieldValue& out) {
    bool found = false;
    // The callback answers whether the walk goes on, so the first matching sub-field wins. out is
    // written only on a match, and callers must go by the returned value.
    ForEachExtraField(extra, [&](uint16_t id, size_t data, size_t size, bool) {
        // The size is tested before the tag, so that the comparison and the copy below stay within
        // the data of the sub-field.
        if (id != kPackageExtraId || size < kPackageExtraDataSize ||
            std::memcmp(extra.data() + data, kPackageExtraTag.data(), kPackageExtraTag.size()) != 0) {
            return true;
        }
        std::memcpy(out.data(), extra.data() + data + kPackageExtraTag.size(), out.size());
        found = true;
        return false;
    });
    return found;
}

// -- Making and filling records ----------------------------------------------

std::shared_ptr<ZpCentralDirEntry> MakeNewCentralRecord(std::string_view name, uint32_t method,
                                                        uint64_t localHeaderOffset, uint32_t dosDateTime) {
    // Comes before the cast to 16 bits below, which would otherwise cut the length without notice.
    if (name.size() > kMaxFieldLength) ThrowZipError(kPkgErrBadArgument);
    auto r = std::make_shared<ZpCentralDirEntry>();
    r->versionMadeBy = kVersionDefault;
    r->versionNeeded = kVersionDefault;
    // A method other than deflate is recorded as stored, so the caller must write the data to
    // match.
    r->compression = method == kMethodDeflated ? kMethodDeflated : kMethodStored;
    if (r->compression == kMethodDeflated) r->flags = kFlagDeflateMaximum;
    r->fileName = std::string(name);
    r->nameLength = static_cast<uint16_t>(name.size());
    r->localHeaderOffset64 = localHeaderOffset;
    // The date is in the high half and the time in the low half: 0x58215A00 gives the date 0x5821
    // and the time 0x5A00.
    r->modDate = static_cast<uint16_t>(dosDateTime >> 16);
    r->modTime = static_cast<uint16_t>(dosDateTime & 0xFFFF);
    if (r->IsDirectory()) r->externalAttributes = kDirectoryAttribute;
    // An offset beyond the 4-byte range gets its marker already here; the entry's sizes follow
    // later through SetEntrySizes.
    ApplyZip64Rule(*r);
    return r;
}

// Works one way, from the 64-bit values to the 4-byte fields, so changes belong in the former. It
// has to run again after such a change, and running it twice does no more than running it once.
void ApplyZip64Rule(ZpCentralDirEntry& r) {
    r.uncompressedSize = Clamp32(r.uncompressedSize64);
    r.compressedSize = Clamp32(r.compressedSize64);
    r.localHeaderOffset = Clamp32(r.localHeaderOffset64);
}

void SetEntrySizes(ZpCentralDirEntry& r, ZpLocalFileEntry* local, uint64_t uncompressedSize,
                   uint64_t compressedSize) {
    // An empty entry is recorded as stored with no data, whatever compressed size was passed:
    // deflate turns even empty input into a few bytes. local may be null; when given, its method
    // has to change too, or the two headers would disagree.
    if (uncompressedSize == 0) {
        compressedSize = 0;
        r.compression = kMethodStored;
        if (local) local->compression = kMethodStored;
    }
    r.uncompressedSize64 = uncompressedSize;
    r.compressedSize64 = compressedSize;
    ApplyZip64Rule(r);
    if (r.NeedsZip64()) {
        r.versionMadeBy = kVersionZip64;
        r.versionNeeded = kVersionZip64;
        // Replaces the extra field as a whole, so afterwards it holds the Zip64 sub-field alone.
        // The markers it depends on were set by ApplyZip64Rule above.
        r.extra = CentralZip64Field(r);
    } else {
        r.versionMadeBy = kVersionDefault;
        r.versionNeeded = kVersionDefault;
    }
    // A provisional length: AppendCentralDirectoryHeader rebuilds the extra field and sets the
    // length again, with a check.
    r.extraLength = static_cast<uint16_t>(std::min<size_t>(r.extra.size(), 0xFFFF));
}

std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(ZpCentralDirEntry& r, const ZpHeaderProperties& props,
                                                   const LocalHeaderPolicy& policy) {
    // r is changed as well as read: its 4-byte fields are renewed here and its flags below. The
    // central header must therefore be written after this call to carry the same flags as the
    // local one.
    ApplyZip64Rule(r);
    auto local = std::make_unique<ZpLocalFileEntry>();
    local->versionNeeded = r.versionNeeded;
    local->compression = r.compression;
    local->modTime = r.modTime;
    local->modDate = r.modDate;
    local->crc32 = r.crc32;
    local->compressedSize = r.compressedSize;
    local->uncompressedSize = r.uncompressedSize;
    local->fileName = r.fileName;
    local->path = r.path;
    local->nameLength = LengthField(r.fileName.size());

    // The offset does not count, because a local header has no field for it: a small entry that
    // starts beyond 4 GiB gets no Zip64 field here. The choice is final for this header, since
    // FillLocalHeaderSizes cannot add the field later.
    if (r.uncompressedSize64 >= kZip64Marker || r.compressedSize64 >= kZip64Marker) {
        // A local Zip64 field holds both sizes, so both 4-byte fields point
        // to it.
        AppendSubFieldHead(local->extra, kZip64ExtraId, 16);
        AppendLE(local->extra, r.uncompressedSize64);
        AppendLE(local->extra, r.compressedSize64);
        local->zip64 = true;
        // Holds as long as this sub-field is the first one added. It takes 4 + 16 = 20 bytes, so
        // the package's field, if there is one, starts at 20.
        local->zip64FieldPosition = 0;
        local->compressedSize = kZip64Marker;
        local->uncompressedSize = kZip64Marker;
        RaiseVersionForZip64(local->versionNeeded);
    }
    if (props.hasPackageField) AppendPackageField(local->extra, props.packageField);
    local->extraLength = static_cast<uint16_t>(local->extra.size());

    r.flags |= kFlagUtf8Names;
    // The two fixed answers win; any other answer leaves the choice to the target. Where it cannot
    // seek, the header cannot be filled in afterwards, so the sizes have to follow the data.
    const bool descriptor = policy.descriptorAnswer == kDescriptorAlways  ? true
                            : policy.descriptorAnswer == kDescriptorNever ? false
                                                                          : !policy.targetSeekable;
    if (descriptor) {
        r.flags |= kFlagSizesInDescriptor;
    } else {
        r.flags &= static_cast<uint16_t>(~kFlagSizesInDescriptor);
    }
    // Copied only now, after both flag changes, so that the local header and the record agree.
    local->flags = r.flags;
    // For a target that can seek, the record's CRC stays, as the header can still be rewritten
    // once the data is out.
    if (!policy.targetSeekable && (policy.crcAnswer == kCrcKnown || policy.crcAnswer == kCrcKnownToo)) local->crc32 = policy.knownCrc32;
    return local;
}

void FillLocalHeaderSizes(ZpLocalFileEntry& local, uint32_t crc32, uint64_t compressedSize,
                          uint64_t uncompressedSize) {
    // Without a reserved Zip64 field such sizes have no place, and adding the field now would
    // shift the data behind the header. The check comes first, so a refused call changes nothing.
    if (!local.zip64 && (compressedSize >= kZip64Marker || uncompressedSize >= kZip64Marker)) ThrowZipError(kPkgErrFileTooBig);
    local.descriptor.crc32 = crc32;
    local.descriptor.compressedSize = compressedSize;
    local.descriptor.uncompressedSize = uncompressedSize;
    // The header then stays as it was written, and the values just stored go out through
    // AppendDataDescriptor.
    if (local.flags & kFlagSizesInDescriptor) return;
    local.crc32 = crc32;
    if (local.zip64) {
        local.compressedSize = kZip64Marker;
        local.uncompressedSize = kZip64Marker;
        // Steps over the 4-byte head: at position 0 the uncompressed size goes to bytes 4 to 11
        // and the compressed size to 12 to 19. Both 8-byte values must fit behind it.
        const size_t at = size_t{local.zip64FieldPosition} + 4;
        if (at <= local.extra.size() && local.extra.size() - at >= 16) {
            WriteLE64(local.extra.data() + at, uncompressedSize);
            WriteLE64(local.extra.data() + at + 8, compressedSize);
        }
    } else {
        // The casts lose nothing, because the check at the top has refused larger sizes for a
        // header without a Zip64 field.
        local.compressedSize = static_cast<uint32_t>(compressedSize);
        local.uncompressedSize = static_cast<uint32_t>(uncompressedSize);
    }
}

// -- Writing ----------------------------------------------------------------

void AppendCentralDirectoryHeader(std::string& out, ZpCentralDirEntry& r, const ZpHeaderProperties& props) {
    // Properties win over the stamp in the record, except for a record without a name. r itself is
    // updated, here and below, so that it matches the bytes appended.
    if (!r.fileName.empty()) {
        if (props.hasDate) r.modDate = props.date;
        if (props.hasTime) r.modTime = props.time;
    }
    ApplyZip64Rule(r);
    // Depends on the markers set just before. A Zip64 sub-field read from an archive is not
    // reused, as its values may have changed since.
    const std::vector<uint8_t> zip64 = CentralZip64Field(r);

    // Sub-fields in their recorded order: the Zip64 field rebuilt from the
    // values (at the place of the first one, or first when there was none),
    // the package's field from the property, the others unchanged. A
    // truncated sub-field at the end is not carried on.
    std::vector<uint8_t> extra;
    // Both flags start as done when there is nothing to write, which makes the walk drop a
    // recorded sub-field without a replacement: A, Zip64, B becomes A, B once no value needs
    // Zip64.
    bool zip64Written = zip64.empty();
    bool packageWritten = !props.hasPackageField;
    ForEachExtraField(r.extra, [&](uint16_t id, size_t data, size_t size, bool complete) {
        if (id == kZip64ExtraId) {
            if (!zip64Written) extra.insert(extra.end(), zip64.begin(), zip64.end());
            // Set on the first one, so any further Zip64 sub-field is dropped instead of being
            // written twice.
            zip64Written = true;
        } else if (id == kPackageExtraId) {
            // The id alone decides here, without the tag. When there is no property value, a
            // recorded sub-field with this id is left out.
            if (!packageWritten) AppendPackageField(extra, props.packageField);
            packageWritten = true;
        } else if (complete) {
            CopySubField(extra, r.extra, data, size);
        }
        return complete;
    });
    if (!zip64Written) extra.insert(extra.begin(), zip64.begin(), zip64.end());
    if (!packageWritten) AppendPackageField(extra, props.packageField);
    if (!zip64.empty()) RaiseVersionForZip64(r.versionNeeded);

    // The lengths must be set before AppendFixed encodes them. Their checks also run before the
    // first append, so a length that is refused leaves out as it was.
    r.extraLength = LengthField(extra.size());
    r.nameLength = LengthField(r.fileName.size());
    r.commentLength = LengthField(r.comment.size());
    r.extra = std::move(extra);

    AppendFixed(out, r);
    out.append(r.fileName);
    out.append(reinterpret_cast<const char*>(r.extra.data()), r.extra.size());
    out.append(r.comment);
}

// Rebuilds the extra field much as for a central header, but copies the Zip64 sub-field as it
// stands, since FillLocalHeaderSizes has put the final sizes there. Given the same properties, a
// second call yields the same length, which a rewrite over the first header needs.
void AppendLocalFileHeader(std::string& out, ZpLocalFileEntry& local, const ZpHeaderProperties& props) {
    if (!local.fileName.empty()) {
        if (props.hasDate) local.modDate = props.date;
        if (props.hasTime) local.modTime = props.time;
    }
    std::vector<uint8_t> extra;
    bool zip64 = false;
    size_t zip64Position = 0;
    bool packageWritten = !props.hasPackageField;
    ForEachExtraField(local.extra, [&](uint16_t id, size_t data, size_t size, bool complete) {
        if (id == kZip64ExtraId) {
            // A local Zip64 sub-field must hold both sizes, 2 * 8 = 16 bytes; one of another
            // length, or a second one, is dropped.
            if (!zip64 && size == 16) {
                zip64 = true;
                // Measured in the rebuilt field, not the old one, because sub-fields before it may
                // have been dropped or replaced. After one sub-field with 5 data bytes it is 4 + 5
                // = 9.
                zip64Position = extra.size();
                CopySubField(extra, local.extra, data, size);
            }
        } else if (id == kPackageExtraId) {
            if (!packageWritten) AppendPackageField(extra, props.packageField);
            packageWritten = true;
        } else if (complete) {
            CopySubField(extra, local.extra, data, size);
        }
        return complete;
    });
    if (!packageWritten) AppendPackageField(extra, props.packageField);
    // The position is kept in a single byte, so a Zip64 sub-field that starts beyond 255 is
    // refused.
    if (zip64 && zip64Position > 0xFF) ThrowZipError(kPkgErrBadArgument);

    local.zip64 = zip64;
    local.zip64FieldPosition = static_cast<uint8_t>(zip64Position);
    if (zip64) {
        local.compressedSize = kZip64Marker;
        local.uncompressedSize = kZip64Marker;
    }
    local.extraLength = LengthField(extra.size());
    local.nameLength = LengthField(local.fileName.size());
    local.extra = std::move(extra);

    AppendFixed(out, local);
    out.append(local.fileName);
    out.append(reinterpret_cast<const char*>(local.extra.data()), local.extra.size());
}

// FillLocalHeaderSizes must have run before, as it sets the values and refuses sizes too large for
// the short form. The descriptor takes 4 + 4 + 8 = 16 bytes, or 24 with Zip64. The compressed size
// comes first, the reverse of the order in the Zip64 sub-field.
void AppendDataDescriptor(std::string& out, const ZpLocalFileEntry& local) {
    const ZpDataDescriptor& d = local.descriptor;
    AppendLE(out, kDataDescriptorSignature);
    AppendLE(out, d.crc32);
    if (local.zip64) {
        AppendLE(out, d.compressedSize);
        AppendLE(out, d.uncompressedSize);
    } else {
        AppendLE(out, static_cast<uint32_t>(d.compressedSize));
        AppendLE(out, static_cast<uint32_t>(d.uncompressedSize));
    }
}

// position is the archive offset where the first appended byte will land; the locator records it.
// The count, size and offset in dir must be final before the call, as they are copied from there.
void AppendEndOfCentralDirectory(std::string& out, ZpCentralDir& dir, uint64_t position, std::string_view comment) {
    if (comment.size() >= kMaxFieldLength) ThrowZipError(kPkgErrBadArgument);
    // One value out of range is enough for the Zip64 records, which then hold all three. The short
    // record keeps the values that fit: with 70000 entries in a small directory only its counts
    // become the marker.
    const bool zip64 = dir.entryCount >= kZip64CountMarker || dir.centralDirSize >= kZip64Marker ||
                       dir.centralDirOffset >= kZip64Marker;
    if (zip64) {
        dir.zip64EndRecord = ZpZip64EndRecord{};
        dir.zip64EndRecord.entriesOnDisk = dir.entryCount;
        dir.zip64EndRecord.entriesTotal = dir.entryCount;
        dir.zip64EndRecord.centralDirSize = dir.centralDirSize;
        dir.zip64EndRecord.centralDirOffset = dir.centralDirOffset;
        dir.zip64Locator = ZpZip64Locator{};
        dir.zip64Locator.zip64RecordOffset = position;
        AppendFixed(out, dir.zip64EndRecord);
        AppendFixed(out, dir.zip64Locator);
    }
    ZpEndRecord& e = dir.endRecord;
    e = ZpEndRecord{};
    e.entriesOnDisk = dir.entryCount >= kZip64CountMarker ? kZip64CountMarker : static_cast<uint16_t>(dir.entryCount);
    e.entriesTotal = e.entriesOnDisk;
    e.centralDirSize = Clamp32(dir.centralDirSize);
    e.centralDirOffset = Clamp32(dir.centralDirOffset);
    e.commentLength = static_cast<uint16_t>(comment.size());
    dir.comment = std::string(comment);
    AppendFixed(out, e);
    out.append(comment);
}

// -- Reading ------------------------------------------------------------------

namespace {

// Reads the fixed part of the local header at offset into local and checks
// that its name, extra field and data are where they may be.
void ReadCheckedLocalFixed(ZipByteSource& source, uint64_t offset, uint64_t compressedSize, uint64_t dataLimit,
                           ZpLocalFileEntry& local) {
    const uint64_t size = source.Size();
    // The checks follow the order of the bytes, so each sum below starts from a position already
    // known to lie within the file and cannot overflow.
    if (!Inside(offset, kLocalHeaderSize, size)) ThrowZipError(kPkgErrReadCDH, true);
    uint8_t fixed[kLocalHeaderSize];
    ReadExact(source, offset, fixed, sizeof fixed, kPkgErrReadCDH, true);
    DecodeFixed(fixed, local);
    if (local.signature != kLocalHeaderSignature) ThrowZipError(kPkgErrBadLFHSignature);
    const uint64_t name = offset + kLocalHeaderSize;
    if (!Inside(name, local.nameLength, size)) ThrowZipError(kPkgErrReadFileName);
    const uint64_t extra = name + local.nameLength;
    if (!Inside(extra, local.extraLength, size)) ThrowZipError(kPkgErrReadExtraField);
    // The header and the data must end before the central directory starts.
    const uint64_t data = extra + local.extraLength;
    // Subtracting after the first test avoids a sum that could overflow. With dataLimit 1000 and
    // data starting at 400, a compressed size of up to 600 passes.
    if (data > dataLimit || compressedSize > dataLimit - data) ThrowZipError(kPkgErrBadLFHSize);
}

}  // namespace

// The extra bytes are returned as stored; their sub-fields are not looked into here, so a Zip64
// size in them is not taken over.
std::unique_ptr<ZpLocalFileEntry> ReadLocalHeaderRecord(ZipByteSource& source, uint64_t offset,
                                                        uint64_t compressedSize, uint64_t dataLimit) {
    auto local = std::make_unique<ZpLocalFileEntry>();
    ReadCheckedLocalFixed(source, offset, compressedSize, dataLimit, *local);
    const uint64_t name = offset + kLocalHeaderSize;
    local->fileName.resize(local->nameLength);
    ReadExact(source, name, local->fileName.data(), local->nameLength, kPkgErrReadFileName, false);
    local->extra.resize(local->extraLength);
    ReadExact(source, name + local->nameLength, local->extra.data(), local->extraLength, kPkgErrReadExtraField,
              false);
    return local;
}

// Skips the name and the extra field, of which only the lengths matter here, and so needs a single
// read of the source.
ZpLocalHeaderFacts ReadLocalHeaderFacts(ZipByteSource& source, uint64_t offset, uint64_t compressedSize,
                                        uint64_t dataLimit) {
    ZpLocalFileEntry local;
    ReadCheckedLocalFixed(source, offset, compressedSize, dataLimit, local);
    return {local.compression, local.HeaderLength()};
}

std::shared_ptr<ZpCentralDirEntry> ParseCentralDirectoryHeader(const uint8_t* data, size_t size, size_t& pos) {
    if (pos > size || size - pos < kCentralHeaderSize) ThrowZipError(kPkgErrReadCDH, true);
    auto r = std::make_shared<ZpCentralDirEntry>();
    DecodeFixed(data + pos, *r);
    if (r->signature != kCentralHeaderSignature) ThrowZipError(kPkgErrBadCDHSignature);
    size_t at = pos + kCentralHeaderSize;
    // at does not pass size, so size - at cannot wrap. Each part is checked before its pointer is
    // handed out.
    auto take = [&](size_t length, uint32_t code) {
        if (size - at < length) ThrowZipError(code);
        const uint8_t* p = data + at;
        at += length;
        return p;
    };
    const uint8_t* name = take(r->nameLength, kPkgErrReadFileName);
    r->fileName.assign(reinterpret_cast<const char*>(name), r->nameLength);
    const uint8_t* extra = take(r->extraLength, kPkgErrReadExtraField);
    r->extra.assign(extra, extra + r->extraLength);
    const uint8_t* comment = take(r->commentLength, kPkgErrReadFileComment);
    r->comment.assign(reinterpret_cast<const char*>(comment), r->commentLength);
    // Moved on only when the whole record was there; after a throw, pos still points at the header
    // that failed.
    pos = at;

    // The 4-byte values are the starting point and remain when no Zip64 sub-field replaces them.
    r->uncompressedSize64 = r->uncompressedSize;
    r->compressedSize64 = r->compressedSize;
    r->localHeaderOffset64 = r->localHeaderOffset;
    ForEachExtraField(r->extra, [&](uint16_t id, size_t dataOffset, size_t dataSize, bool) {
        if (id != kZip64ExtraId) return true;
        const uint8_t* p = r->extra.data() + dataOffset;
        size_t left = dataSize;
        // The sub-field holds only the values whose 4-byte field is the marker, so the pointer
        // moves on for those alone. When just the offset is marked, the first 8 bytes are the
        // offset, not a size. With fewer than 8 bytes left the value stays as it was.
        auto next = [&](uint32_t field, uint64_t& value) {
            if (field != kZip64Marker || left < 8) return;
            value = ReadLE64(p);
            p += 8;
            left -= 8;
        };
        next(r->uncompressedSize, r->uncompressedSize64);
        next(r->compressedSize, r->compressedSize64);
        next(r->localHeaderOffset, r->localHeaderOffset64);
        return false;
    });
    return r;
}

namespace {

// Parses exactly count records from the directory's bytes; answers 0 when
// they fill them exactly, else the code of the failure (9 for bytes left
// over: more records than counted).
uint32_t ParseDirectoryRecords(const std::vector<uint8_t>& bytes, uint64_t count,
                               std::vector<std::shared_ptr<ZpCentralDirEntry>>& out) {
    // Exceptions become codes here, so that a search through several end records can go on to the
    // next candidate.
    try {
        out.clear();
        out.reserve(static_cast<size_t>(count) + 10);
        size_t pos = 0;
        for (uint64_t i = 0; i < count; ++i) out.push_back(ParseCentralDirectoryHeader(bytes.data(), bytes.size(), pos));
        if (pos != bytes.size()) return kPkgErrTooManyCDEntries;
    } catch (const PackageException& e) {
        out.clear();
        return e.GetCode();
    } catch (const std::bad_alloc&) {
        out.clear();
        return kPkgErrOutOfMemory;
    }
    return kPkgErrNone;
}

// Reads and parses the directory [offset, offset + size) into records.
uint32_t ReadDirectoryRecords(ZipByteSource& source, uint64_t offset, uint64_t size, uint64_t count,
                              std::vector<std::shared_ptr<ZpCentralDirEntry>>& out) {
    if (!Inside(offset, size, source.Size())) return kPkgErrReadCDH;
    // Each record takes at least its fixed part of 46 bytes, so 460 bytes hold no more than 10.
    // This stops a false count before memory is reserved for it.
    if (count > size / kCentralHeaderSize) return kPkgErrTooManyCDEntries;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return kPkgErrOutOfMemory;
    }
    if (source.ReadAt(offset, bytes.data(), bytes.size()) != bytes.size()) return kPkgErrReadCDH;
    return ParseDirectoryRecords(bytes, count, out);
}

// Checks the end record found at position p (its 22 bytes given) and, when
// it and the directory it points to fit, fills dir; answers 0 or the code of
// the first check that failed. budget bounds the directory bytes all
// candidates of one search may parse, so that a file crowded with false
// candidates costs no more than a few reads of itself.
uint32_t TryEndRecord(ZipByteSource& source, uint64_t fileSize, uint64_t p, const uint8_t* endBytes,
                      ZpCentralDir& dir, uint64_t& budget) {
    uint8_t bytes[kZip64EndRecordSize];
    ZpEndRecord end;
    DecodeFixed(endBytes, end);
    // p leaves room for a whole end record, so the subtraction cannot wrap. Bytes left over after
    // the comment are accepted.
    if (end.commentLength > fileSize - p - kEndRecordSize) return kPkgErrReadFileComment;

    uint64_t count = end.entriesTotal;
    uint64_t cdSize = end.centralDirSize;
    uint64_t cdOffset = end.centralDirOffset;
    uint64_t cdLimit = p;  // the central directory ends here
    ZpZip64EndRecord zip64;
    ZpZip64Locator locator;
    if (end.AsksForZip64()) {
        // The locator sits right before the end record that was found.
        if (p < kZip64LocatorSize) return kPkgErrReadZip64ECDL;
        const uint64_t locatorAt = p - kZip64LocatorSize;
        if (source.ReadAt(locatorAt, bytes, kZip64LocatorSize) != kZip64LocatorSize) return kPkgErrReadZip64ECDL;
        DecodeFixed(bytes, locator);
        if (locator.signature != kZip64LocatorSignature) return kPkgErrBadZip64ECDLSignature;
        const uint64_t at = locator.zip64RecordOffset;
        // The Zip64 record has to end at or before the locator; testing at > locatorAt first keeps
        // the subtraction from wrapping.
        if (at > locatorAt || locatorAt - at < kZip64EndRecordSize) return kPkgErrReadZip64ECD;
        if (source.ReadAt(at, bytes, kZip64EndRecordSize) != kZip64EndRecordSize) return kPkgErrReadZip64ECD;
        DecodeFixed(bytes, zip64);
        if (zip64.signature != kZip64EndRecordSignature) return kPkgErrBadZip64ECDSignature;
        count = zip64.entriesTotal;
        cdSize = zip64.centralDirSize;
        cdOffset = zip64.centralDirOffset;
        // With Zip64 the directory must end where the Zip64 record starts, no longer at the end
        // record.
        cdLimit = at;
    }
    if (!Inside(cdOffset, cdSize, cdLimit)) return kPkgErrReadCDH;
    if (count > cdSize / kCentralHeaderSize) return kPkgErrTooManyCDEntries;
    // Charged after the cheap checks and before the read, so candidates that fail early cost
    // nothing, while one that fails in parsing still uses up its share.
    if (cdSize > budget) return kPkgErrFindECD;
    budget -= cdSize;

    // Parsed into a list of its own, so that a candidate that fails leaves the records in dir
    // alone.
    std::vector<std::shared_ptr<ZpCentralDirEntry>> records;
    const uint32_t failure = ReadDirectoryRecords(source, cdOffset, cdSize, count, records);
    if (failure != kPkgErrNone) return failure;
    // Bytes between the directory and the end records: the directory does
    // not hold what the end records say.
    if (cdOffset + cdSize != cdLimit) return kPkgErrTooManyCDEntries;

    std::string comment(end.commentLength, '\0');
    if (source.ReadAt(p + kEndRecordSize, comment.data(), comment.size()) != comment.size()) return kPkgErrReadFileComment;

    // dir is changed only from here on, after the last check, so it does not end up with parts of
    // a rejected candidate.
    dir.endRecord = end;
    if (end.AsksForZip64()) {
        dir.zip64EndRecord = zip64;
        dir.zip64Locator = locator;
    }
    dir.comment = std::move(comment);
    dir.entryCount = count;
    dir.centralDirSize = cdSize;
    dir.centralDirOffset = cdOffset;
    dir.endRecordOffset = p;
    // May lie before the end of the file. With p at 1000 and a comment of 8 bytes it is 1000 + 22
    // + 8 = 1030.
    dir.endOfArchive = p + kEndRecordSize + end.commentLength;
    dir.records = std::move(records);
    dir.ForgetIndex();
    dir.recordsRead = true;
    return kPkgErrNone;
}

}  // namespace

void ReadEndOfCentralDirectory(ZipByteSource& source, ZpCentralDir& dir) {
    if (!source.IsSeekable()) ThrowZipError(kPkgErrReadECD);
    const uint64_t size = source.Size();
    if (size < kEndRecordSize) ThrowZipError(kPkgErrReadECD);

    // Candidates from the last possible start backwards, read in windows of
    // 4096 starts, each window holding the whole record of its last start.
    constexpr uint64_t kWindow = 4096;
    // Holds 4095 + 22 = 4117 bytes, so a record that begins at the last start of the window is
    // complete without another read.
    uint8_t window[kWindow - 1 + kEndRecordSize];
    uint32_t firstFailure = kPkgErrNone;
    // Doubling is left out for sizes where it could overflow. A file of 1048576 bytes gets 2 *
    // 1048576 + 65536 = 2162688 bytes of directory to parse across all candidates.
    uint64_t budget = size > std::numeric_limits<uint64_t>::max() / 4 ? size : 2 * size + 65536;
    uint64_t high = size - kEndRecordSize;  // the last candidate of the window
    for (;;) {
        // Neighbouring windows share no start and leave none out: a file of 5000 bytes gives
        // starts 883 to 4978, then 0 to 882.
        const uint64_t low = high >= kWindow - 1 ? high - (kWindow - 1) : 0;
        ReadExact(source, low, window, static_cast<size_t>(high - low + kEndRecordSize), kPkgErrReadECD, false);
        // Visits high down to low. Comparing before the decrement ends the loop even at low 0,
        // where an unsigned p >= low would hold forever.
        for (uint64_t p = high + 1; p-- > low;) {
            const uint8_t* b = window + (p - low);
            if (ReadLE32(b) != kEndRecordSignature) continue;
            const uint32_t failure = TryEndRecord(source, size, p, b, dir, budget);
            if (failure == kPkgErrNone) return;
            // Keeps the failure of the candidate nearest the end of the file, so a chance match of
            // the signature further forward does not hide it.
            if (firstFailure == kPkgErrNone) firstFailure = failure;
        }
        if (low == 0) break;
        // low is not 0 here, so this cannot wrap.
        high = low - 1;
    }
    ThrowZipError(firstFailure != kPkgErrNone ? firstFailure : uint32_t{kPkgErrFindECD},
                  firstFailure == kPkgErrReadCDH);
}

void ReadCentralDirectory(ZipByteSource& source, ZpCentralDir& dir) {
    // ReadEndOfCentralDirectory has already parsed the records when it succeeds, so a call after
    // it returns at once. Otherwise the offset, size and count in dir must have been set.
    if (dir.recordsRead) return;
    const uint32_t failure =
        ReadDirectoryRecords(source, dir.centralDirOffset, dir.centralDirSize, dir.entryCount, dir.records);
    // recordsRead stays false on a failure, so a later call tries the read again.
    if (failure != kPkgErrNone) ThrowZipError(failure, failure == kPkgErrReadCDH);
    dir.recordsRead = true;
}

}  // namespace pkg::zip
