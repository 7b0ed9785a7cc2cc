/*
 * Carries zip records to and from the package file, and an entry's date, time and package field
 * between its records and the property manager, which keeps them as hex texts under the entry's
 * path. Reading an archive stores these texts through SetRecordProperties; writing an entry
 * fetches or stamps them in MakeEntryRecord, and the header builders use the same values. Each
 * writer formats its record in memory and sends it to the target's current position, so the caller
 * keeps the order: local header, data, data descriptor if used, and the central directory after
 * the entries.
 */
#include "package/zip/zip_record_io.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "package/package.h"
#include "package/pkg_hex_strings.h"
#include "package/pkg_policy.h"
#include "package/pkg_properties.h"
#include "package/zip/msdos_time.h"

namespace pkg::zip {
namespace {

// Lengths are cut to this size before they are narrowed to 32 bits. Without the cut, a length of
// exactly 4 GiB would narrow to 0 and the write loop would never advance.
constexpr uint32_t kMaxPiece = 1u << 30;

void WriteAll(IPkgFSFileCommon& target, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, kMaxPiece));
        target.Write(bytes.data() + done, n);
        done += n;
    }
}

// The root path holds package-wide properties such as the archive comment, so it has no header
// values of its own.
bool HasHeaderProperties(std::string_view name) { return !name.empty() && name != kPackageRootPath; }

}  // namespace

uint64_t PkgFileSource::Size() {
    if (sized_) return knownSize_;
    // This leaves the file position at the end, which does no harm to ReadAt because it seeks to
    // an absolute offset first.
    file_.Seek(0, 2);
    const int64_t end = file_.Tell();
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

size_t PkgFileSource::ReadAt(uint64_t offset, void* buffer, size_t length) {
    // Seek takes a signed offset; a larger value, as a damaged record may hold, would turn
    // negative in the cast. It reads as being past the end.
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return 0;
    file_.Seek(static_cast<int64_t>(offset), 0);
    size_t done = 0;
    while (done < length) {
        const uint32_t want = static_cast<uint32_t>(std::min<size_t>(length - done, kMaxPiece));
        const uint32_t got = file_.Read(static_cast<uint8_t*>(buffer) + done, want);
        // A short read is continued; only a read of nothing ends the loop. The result can
        // therefore be less than length, and the caller has to compare the two.
        if (got == 0) break;
        done += got;
    }
    return done;
}

// The header values of an entry from its property texts.
ZpHeaderProperties HeaderPropertiesOf(const std::string_view texts[3]) {
    ZpHeaderProperties p;
    IPkgHexStrings* hex = GetPkgHexStrings();
    // An empty text means that the property is absent: its flag stays false, which keeps a missing
    // value apart from a stored zero.
    if (!texts[kPropDosDate].empty()) {
        hex->FromHex(texts[kPropDosDate], p.date);
        p.hasDate = true;
    }
    if (!texts[kPropDosTime].empty()) {
        hex->FromHex(texts[kPropDosTime], p.time);
        p.hasTime = true;
    }
    if (!texts[kPropZipExtra].empty()) {
        size_t capacity = p.packageField.size();
        hex->HexToBytes(texts[kPropZipExtra], p.packageField.data(), &capacity);
        p.hasPackageField = true;
    }
    return p;
}

ZpHeaderProperties GetHeaderProperties(PkgPropertyMgr& properties, std::string_view name) {
    if (!HasHeaderProperties(name)) return {};
    std::string_view texts[3];
    properties.GetHeaderTexts(name, texts);
    return HeaderPropertiesOf(texts);
}

void SetRecordProperties(PkgPropertyMgr& properties, const ZpCentralDirEntry& record) {
    // The normalised path is the key, not the stored name bytes, so names must be normalised
    // before this runs. A record without a package field gets an empty text, which reads back as
    // absent.
    const std::string& name = record.Path();
    if (!HasHeaderProperties(name)) return;
    IPkgHexStrings* hex = GetPkgHexStrings();
    PackageFieldValue value;
    const std::string field =
        FindPackageField(record.extra, value) ? hex->BytesToHex(value.data(), value.size()) : std::string();
    properties.HeaderTable().Add(name, hex->ToHex(record.modDate), hex->ToHex(record.modTime), field);
}

std::shared_ptr<ZpCentralDirEntry> MakeEntryRecord(PkgPropertyMgr& properties, std::string_view name,
                                                   uint32_t method, uint64_t localHeaderOffset,
                                                   ZpHeaderProperties* props) {
    if (!HasHeaderProperties(name)) {
        // The caller's values are reset so that none from an earlier entry remain. The current
        // time goes into the record alone and is not stored as a property.
        if (props != nullptr) *props = ZpHeaderProperties{};
        return MakeNewCentralRecord(name, method, localHeaderOffset, GetCurrentDosDateTime());
    }
    std::string_view texts[3];
    uint32_t stamp = 0;
    const bool stamped = properties.GetOrStampHeaderTexts(name, texts, [&] {
        // Entries written in one second share a stamp: its texts are made
        // once.
        struct Texts {
            uint32_t stamp = 0;
            bool made = false;
            std::string date, time;
        };
        // The returned views point into this object, so it has to outlive the lambda. One copy per
        // thread needs no lock.
        thread_local Texts last;
        stamp = GetCurrentDosDateTime();
        // The made flag is needed because a first stamp of 0 would otherwise match the initial
        // value and return empty texts.
        if (!last.made || last.stamp != stamp) {
            IPkgHexStrings* hex = GetPkgHexStrings();
            last.date = hex->ToHex(DosDateOf(stamp));
            last.time = hex->ToHex(DosTimeOf(stamp));
            last.stamp = stamp;
            last.made = true;
        }
        return std::pair(std::string_view(last.date), std::string_view(last.time));
    });
    ZpHeaderProperties values;
    // A fresh stamp can be used as numbers directly, without decoding its own hex texts. When a
    // package field text exists, the full decoding is needed to pick it up.
    if (stamped && texts[kPropZipExtra].empty()) {
        // The texts are those of the stamp just given.
        values.hasDate = values.hasTime = true;
        values.date = DosDateOf(stamp);
        values.time = DosTimeOf(stamp);
    } else {
        values = HeaderPropertiesOf(texts);
    }
    // Handing back the values lets the caller build the local header from them without a second
    // lookup, and with the same date and time as the central record.
    if (props != nullptr) *props = values;
    return MakeNewCentralRecord(name, method, localHeaderOffset, MakeDosDateTime(values.date, values.time));
}

std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(BasePackage& package, ZpCentralDirEntry& record,
                                                   bool targetSeekable, uint32_t knownCrc32) {
    return BuildLocalHeader(package, record, targetSeekable, knownCrc32,
                            GetHeaderProperties(package.GetPropertyManager(), record.Path()));
}

std::unique_ptr<ZpLocalFileEntry> BuildLocalHeader(BasePackage& package, ZpCentralDirEntry& record,
                                                   bool targetSeekable, uint32_t knownCrc32,
                                                   const ZpHeaderProperties& props) {
    LocalHeaderPolicy policy;
    policy.descriptorAnswer = package.QueryPolicy(kPolicyDataDescriptor, nullptr);
    policy.targetSeekable = targetSeekable;
    // The CRC question is put to the policy only for a target that cannot seek; otherwise
    // crcAnswer keeps its default.
    if (!targetSeekable) policy.crcAnswer = package.QueryPolicy(kPolicyCrc, nullptr);
    policy.knownCrc32 = knownCrc32;
    return BuildLocalHeader(record, props, policy);
}

void WriteLocalFileHeader(IPkgFSFileCommon& target, ZpLocalFileEntry& local, PkgPropertyMgr& properties) {
    std::string bytes;
    AppendLocalFileHeader(bytes, local, GetHeaderProperties(properties, local.Path()));
    WriteAll(target, bytes);
}

void WriteDataDescriptor(IPkgFSFileCommon& target, const ZpLocalFileEntry& local) {
    std::string bytes;
    AppendDataDescriptor(bytes, local);
    WriteAll(target, bytes);
}

uint64_t WriteCentralDirectoryHeader(IPkgFSFileCommon& target, ZpCentralDirEntry& record,
                                     PkgPropertyMgr& properties) {
    std::string bytes;
    AppendCentralDirectoryHeader(bytes, record, GetHeaderProperties(properties, record.Path()));
    WriteAll(target, bytes);
    // The length is that of this one header, from which a caller can add up the directory's size.
    return bytes.size();
}

void WriteCentralDirectory(IPkgFSFileCommon& target, ZpCentralDir& dir, PkgPropertyMgr& properties) {
    // The target must already stand where the directory is to begin, as this position is recorded
    // as its offset.
    const int64_t start = target.Tell();
    dir.centralDirOffset = start < 0 ? 0 : static_cast<uint64_t>(start);
    // The headers are gathered and written in large pieces.
    constexpr size_t kPiece = size_t{1} << 16;
    uint64_t size = 0;
    std::string bytes;
    bytes.reserve(kPiece + 1024);
    for (const auto& record : dir.records) {
        const size_t before = bytes.size();
        AppendCentralDirectoryHeader(bytes, *record, GetHeaderProperties(properties, record->Path()));
        // Growth is counted per header because the buffer is emptied along the way. Headers of 60
        // and 70 bytes give a size of 130; with a start at 1000, the end records begin at 1130.
        size += bytes.size() - before;
        if (bytes.size() >= kPiece) {
            WriteAll(target, bytes);
            bytes.clear();
        }
    }
    // The remaining headers must go out before the end records, whose offset counts them as
    // written.
    WriteAll(target, bytes);
    dir.centralDirSize = size;
    dir.entryCount = dir.records.size();
    std::string comment;
    // The comment comes from the root's property, where reading the archive put it, so a change
    // made since then is what gets written.
    properties.GetProperty(comment, kPackageRootPath, kPropComment, nullptr);
    bytes.clear();
    AppendEndOfCentralDirectory(bytes, dir, dir.centralDirOffset + size, comment);
    WriteAll(target, bytes);
}

}  // namespace pkg::zip
