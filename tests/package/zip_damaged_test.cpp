// Damaged archives: each fails with its own code, never with a crash or a
// read outside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "package/zip/zip_records.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"

namespace {

using namespace pkg::zip;
using ziptest::BuiltArchive;
using ziptest::GetLE;
using ziptest::PutLE;

// Opens the archive and lists it, which reads every local header.
size_t OpenAndList(const std::string& bytes, bool seekable = true) {
    // The listing is part of the check, because damage in a record's local-header offset or sizes
    // can surface only once the entries are walked, after the open has succeeded. The result
    // counts the listing's newlines, one for each entry.
    auto package = ziptest::OpenBytes(bytes, pkg::kPkgModeIn, nullptr, seekable);
    const std::string listing = ziptest::Listing(*package);
    return static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n'));
}

BuiltArchive Base(const std::string& comment = {}) {
    // Cases below rely on this shape: three entries, with "dir/" last, empty and with a four-byte
    // name.
    return ziptest::BuildArchive(
        {{"mimetype", "application/x-test"}, {"a.txt", std::string(300, 'a'), true}, {"dir/", ""}}, comment);
}

// Offsets of the parts of the last central record.
size_t LastRecord(const BuiltArchive& a) {
    // A central record is 46 fixed bytes plus name, extra field and comment, whose lengths stand
    // at offsets 28, 30 and 32. Stepping over "mimetype" and "a.txt" without extras or comments
    // moves 54 + 51 = 105 bytes past cdOffset.
    size_t pos = a.cdOffset;
    for (int i = 0; i < 2; ++i) {
        pos += 46 + GetLE(a.bytes, pos + 28, 2) + GetLE(a.bytes, pos + 30, 2) + GetLE(a.bytes, pos + 32, 2);
    }
    return pos;
}

// A fake end record: count, size and offset as given, no comment.
std::string FakeEnd(uint16_t count, uint32_t size, uint32_t offset) {
    // The zero fill leaves the comment length at offset 20 as 0, so the record ends after its 22
    // bytes.
    std::string e(22, '\0');
    PutLE(e, 0, kEndRecordSignature, 4);
    PutLE(e, 8, count, 2);
    PutLE(e, 10, count, 2);
    PutLE(e, 12, size, 4);
    PutLE(e, 16, offset, 4);
    return e;
}

struct DamageCase {
    const char* what;
    std::function<std::string()> make;
    uint32_t code;  // 0: opens and lists the three entries
};

TEST(ZipDamagedArchives, EachFailsWithItsCode) {
    // Each lambda builds its own archive, so no damage carries over. The first cases straddle the
    // 22-byte minimum of an end record: 21 bytes give code 10, while 24 bytes have room for one
    // but hold none and give 11.
    const DamageCase cases[] = {
        {"truncated inside the end record", [] { auto a = Base(); return a.bytes.substr(0, a.bytes.size() - 5); }, 11},
        {"truncated inside the directory", [] { auto a = Base(); return a.bytes.substr(0, a.cdOffset + 10); }, 11},
        {"shorter than an end record", [] { return Base().bytes.substr(0, 21); }, 10},
        {"local header and no end record", [] { return Base().bytes.substr(0, 24); }, 11},
        {"directory offset past the end",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 16, a.bytes.size() + 100, 4);
             return a.bytes;
         },
         2},
        {"directory offset one byte early",
         [] {
             auto a = Base();
             // The range still lies inside the file, so it is the signature check on the first
             // record that fails.
             PutLE(a.bytes, a.endOffset + 16, a.cdOffset - 1, 4);
             return a.bytes;
         },
         3},
        {"directory overlapping the end record",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 12, a.cdSize + 1, 4);
             return a.bytes;
         },
         2},
        {"directory size and offset overflowing",
         [] {
             auto a = Base();
             // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would look like a directory
             // ending near the start of the file. The bounds check must therefore not add the two
             // in 32 bits.
             PutLE(a.bytes, a.endOffset + 12, 0xFFFFFFF0u, 4);
             PutLE(a.bytes, a.endOffset + 16, 0x20u, 4);
             return a.bytes;
         },
         2},
        {"count larger than the directory",
         [] {
             auto a = Base();
             // Only the total count at offset 10 changes; the count for this disk at offset 8
             // stays 3.
             PutLE(a.bytes, a.endOffset + 10, 200, 2);
             return a.bytes;
         },
         9},
        {"count one more than the records",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 10, 4, 2);
             return a.bytes;
         },
         9},
        {"comment longer than the file",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 20, 5, 2);
             return a.bytes;
         },
         6},
        {"record name past the directory",
         [] {
             auto a = Base();
             // Nothing follows the last record in the directory, so the longer name cannot be
             // satisfied by a later record's bytes.
             PutLE(a.bytes, LastRecord(a) + 28, 200, 2);
             return a.bytes;
         },
         4},
        {"record extra field past the directory",
         [] {
             auto a = Base();
             PutLE(a.bytes, LastRecord(a) + 30, 200, 2);
             return a.bytes;
         },
         5},
        {"local header offset into the directory",
         [] {
             auto a = Base();
             // This offset is inside the file but lands on a central record's signature, hence a
             // different code from the offset past the end below.
             PutLE(a.bytes, LastRecord(a) + 42, a.cdOffset, 4);
             return a.bytes;
         },
         8},
        {"local header offset past the end",
         [] {
             auto a = Base();
             PutLE(a.bytes, LastRecord(a) + 42, 0xFFFFFF00u, 4);
             return a.bytes;
         },
         2},
        {"entry data overlapping the directory",
         [] {
             auto a = Base();
             const size_t last = LastRecord(a);
             // The space left after the 30-byte local header and the four-byte name, plus one,
             // becomes the compressed size. If the header runs right up to the directory, that
             // space is 0 and the size written is 1.
             PutLE(a.bytes, last + 20, a.cdOffset - a.localOffsets[2] - 30 - 4 + 1, 4);
             return a.bytes;
         },
         18},
        {"false end record inside the comment", [] { return Base(FakeEnd(7, 999, 5)).bytes; }, 0},
        {"false end record asking for Zip64 inside the comment",
         [] { return Base("note" + FakeEnd(0xFFFF, 10, 10) + "more").bytes; }, 0},
        {"Zip64 end record without its locator",
         [] {
             auto a = Base();
             // 0xFFFF in the count sends the reader to the Zip64 records, and this archive has no
             // locator in front of its end record.
             PutLE(a.bytes, a.endOffset + 10, 0xFFFF, 2);
             return a.bytes;
         },
         13},
        {"Zip64 record offset past the locator",
         [] {
             auto a = Base();
             ziptest::MakeZip64Tail(a, 3);
             // The 20-byte locator sits directly before the end record and keeps the Zip64
             // record's offset in its bytes 8 to 15. The tail must be made first, since endOffset
             // - 20 is the locator only afterwards.
             PutLE(a.bytes, a.endOffset - 20 + 8, a.endOffset, 8);
             return a.bytes;
         },
         14},
        {"Zip64 record with a wrong signature",
         [] {
             auto a = Base();
             const uint64_t at = ziptest::MakeZip64Tail(a, 3);
             a.bytes[at] = 'X';
             return a.bytes;
         },
         15},
        {"Zip64 count larger than the directory",
         [] {
             auto a = Base();
             const uint64_t at = ziptest::MakeZip64Tail(a, 3);
             // Cut to 32 bits, this count would become 0, so the full 64-bit value has to be
             // compared with the directory.
             PutLE(a.bytes, at + 32, 1ull << 40, 8);
             return a.bytes;
         },
         9},
        {"Zip64 directory past the Zip64 record",
         [] {
             auto a = Base();
             const uint64_t at = ziptest::MakeZip64Tail(a, 3);
             PutLE(a.bytes, at + 40, a.cdSize + 1, 8);
             return a.bytes;
         },
         2},
        {"intact Zip64 tail", [] {
             auto a = Base();
             ziptest::MakeZip64Tail(a, 3);
             return a.bytes;
         }, 0},
    };
    for (const DamageCase& c : cases) {
        const std::string bytes = c.make();
        size_t listed = 0;
        // When the call throws, listed keeps its 0, so the number of entries is checked only for
        // the cases expected to open.
        EXPECT_EQ(ziptest::ZipErrorOf([&] { listed = OpenAndList(bytes); }), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(listed, 3u) << c.what;
        }
    }
}

TEST(ZipDamagedArchives, UnseekableFileCannotBeRead) {
    const std::string bytes = Base().bytes;
    EXPECT_EQ(ziptest::ZipErrorOf([&] { OpenAndList(bytes, false); }), 10u);
}

// A later candidate that fails is passed over for the real end record; when
// none fits, the failure of the one nearest the end is reported.
TEST(ZipDamagedArchives, RejectedCandidatesReportTheLastOnesFailure) {
    // The fake record's directory would end at 0xFFFFFF + 10, far past this small file, which
    // gives code 2. The real record's count of 200 would give 9, so the expected 2 shows which
    // failure is kept.
    auto b = Base(FakeEnd(1, 0xFFFFFF, 10));
    PutLE(b.bytes, b.endOffset + 10, 200, 2);  // the real record is broken too
    EXPECT_EQ(ziptest::ZipErrorOf([&] { OpenAndList(b.bytes); }), 2u);
}

}  // namespace
