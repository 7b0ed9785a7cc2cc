// Builds small zip archives in memory with the library's own record writers,
// for tests that need exact control of the bytes (damaged archives, end
// records in comments, Zip64 tails).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package/package_exception.h"
#include "package/zip/zip_records.h"

namespace ziptest {

struct TestEntry {
    std::string name;
    std::string data;
    bool deflate = false;
    bool descriptor = false;  // sizes after the data, as a streaming writer does
    uint32_t dosDateTime = 0x58A76000u;  // 2024-05-07 12:00:00
};

struct BuiltArchive {
    std::string bytes;
    std::vector<uint64_t> localOffsets;
    uint64_t cdOffset = 0;
    uint64_t cdSize = 0;
    uint64_t endOffset = 0;  // of the end record
};

// The package error code a call throws, or 0 when it returns.
template <typename F>
uint32_t ZipErrorOf(F&& f) {
    try {
        f();
    } catch (const pkg::PackageException& e) {
        return e.GetCode();
    }
    return 0;
}

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline uint32_t Crc32(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline BuiltArchive BuildArchive(const std::vector<TestEntry>& entries, const std::string& comment = {}) {
    using namespace pkg::zip;
    BuiltArchive a;
    auto dir = ZpCentralDir::MakeForWriting();
    const ZpHeaderProperties none;
    for (const TestEntry& e : entries) {
        const uint64_t offset = a.bytes.size();
        a.localOffsets.push_back(offset);
        auto record = MakeNewCentralRecord(e.name, e.deflate ? 8 : 0, offset, e.dosDateTime);
        const std::string stored = e.deflate && !e.data.empty() ? RawDeflate(e.data) : e.data;
        LocalHeaderPolicy policy;
        policy.descriptorAnswer = e.descriptor ? 2 : 3;
        if (!e.descriptor) {
            record->crc32 = Crc32(e.data);
            SetEntrySizes(*record, nullptr, e.data.size(), stored.size());
        }
        auto local = BuildLocalHeader(*record, none, policy);
        AppendLocalFileHeader(a.bytes, *local, none);
        a.bytes += stored;
        if (e.descriptor) {
            record->crc32 = Crc32(e.data);
            SetEntrySizes(*record, local.get(), e.data.size(), stored.size());
            FillLocalHeaderSizes(*local, record->crc32, record->compressedSize64, record->uncompressedSize64);
            AppendDataDescriptor(a.bytes, *local);
        }
        dir->Append(record);
    }
    a.cdOffset = a.bytes.size();
    for (auto& r : dir->records) AppendCentralDirectoryHeader(a.bytes, *r, none);
    a.cdSize = a.bytes.size() - a.cdOffset;
    dir->centralDirOffset = a.cdOffset;
    dir->centralDirSize = a.cdSize;
    a.endOffset = a.bytes.size();
    AppendEndOfCentralDirectory(a.bytes, *dir, a.bytes.size(), comment);
    return a;
}

inline void PutLE(std::string& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}
inline uint64_t GetLE(const std::string& bytes, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= uint64_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
    return v;
}

// Rewrites the archive's tail as Zip64: a Zip64 end record and locator in
// front of an end record whose count is 0xFFFF and whose size and offset are
// 0xFFFFFFFF. Answers the offset of the Zip64 end record.
inline uint64_t MakeZip64Tail(BuiltArchive& a, uint64_t entries) {
    const std::string comment = a.bytes.substr(a.endOffset + 22);
    a.bytes.resize(a.endOffset);
    const uint64_t zip64At = a.bytes.size();
    std::string z(56, '\0');
    PutLE(z, 0, pkg::zip::kZip64EndRecordSignature, 4);
    PutLE(z, 4, 44, 8);
    PutLE(z, 12, 45, 2);
    PutLE(z, 14, 45, 2);
    PutLE(z, 24, entries, 8);
    PutLE(z, 32, entries, 8);
    PutLE(z, 40, a.cdSize, 8);
    PutLE(z, 48, a.cdOffset, 8);
    std::string l(20, '\0');
    PutLE(l, 0, pkg::zip::kZip64LocatorSignature, 4);
    PutLE(l, 8, zip64At, 8);
    PutLE(l, 16, 1, 4);
    std::string e(22, '\0');
    PutLE(e, 0, pkg::zip::kEndRecordSignature, 4);
    PutLE(e, 8, 0xFFFF, 2);
    PutLE(e, 10, 0xFFFF, 2);
    PutLE(e, 12, 0xFFFFFFFF, 4);
    PutLE(e, 16, 0xFFFFFFFF, 4);
    PutLE(e, 20, comment.size(), 2);
    a.bytes += z + l;
    a.endOffset = a.bytes.size();
    a.bytes += e + comment;
    return zip64At;
}

}  // namespace ziptest
