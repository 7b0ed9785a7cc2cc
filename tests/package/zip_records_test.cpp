/*
 * Builds zip records through the library's writers, then checks the raw little-endian bytes at
 * fixed offsets and, for central headers, parses them back. A central record is the shared state:
 * setting sizes changes its version, method and extra field, and building a local header from it
 * also writes flags back into it. Sizes therefore have to be set before a local header is built
 * when they decide on Zip64. Property structs are passed again at each write and decide which
 * date, time and package field come out. Failures are compared as numeric codes, where 0 means
 * that nothing was thrown.
 */
#include <gtest/gtest.h>

#include <string>

#include "package/zip/zip_records.h"
#include "zip_archive_builder.h"
#include "zip_test_support.h"

namespace {

using namespace pkg::zip;
using ziptest::GetLE;
using ziptest::ZipErrorOf;

// Parses one central header from the start of the bytes and expects the position to end exactly
// behind it, so leftover bytes fail the test too. When the parser throws, the position check is
// never reached, which lets the failure tests call this inside ZipErrorOf.
std::shared_ptr<ZpCentralDirEntry> ParseOne(const std::string& bytes) {
    size_t pos = 0;
    auto r = ParseCentralDirectoryHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pos);
    EXPECT_EQ(pos, bytes.size());
    return r;
}

// Eight different values, so a swapped or shifted element shows up in a comparison.
PackageFieldValue SampleField() { return {1, 2, 3, 4, 5, 6, 7, 8}; }

TEST(ZipRecords, NewRecordFields) {
    // The last argument packs date and time: the high 16 bits become modDate 0x58A7, the low 16
    // bits modTime 0x6001.
    auto r = MakeNewCentralRecord("a/b.txt", 8, 1234, 0x58A76001u);
    EXPECT_EQ(r->versionMadeBy, 20);
    EXPECT_EQ(r->versionNeeded, 20);
    EXPECT_EQ(r->flags, 2);
    EXPECT_EQ(r->compression, 8);
    EXPECT_EQ(r->modDate, 0x58A7);
    EXPECT_EQ(r->modTime, 0x6001);
    EXPECT_EQ(r->localHeaderOffset, 1234u);
    EXPECT_EQ(r->externalAttributes, 0u);
    // The trailing slash makes this a directory: it gets the MS-DOS directory attribute 0x10, and
    // with method 0 the flags stay 0 instead of 2.
    auto d = MakeNewCentralRecord("a/", 0, 0, 0);
    EXPECT_EQ(d->flags, 0);
    EXPECT_EQ(d->externalAttributes, 0x10u);
    // The header stores the name length in 16 bits, so 65535 characters is the longest name
    // accepted and one more gives code 22.
    EXPECT_EQ(ZipErrorOf([] { MakeNewCentralRecord(std::string(65536, 'x'), 0, 0, 0); }), 22u);
    EXPECT_EQ(ZipErrorOf([] { MakeNewCentralRecord(std::string(65535, 'x'), 0, 0, 0); }), 0u);
}

TEST(ZipRecords, CentralHeaderRoundTripsAndTakesProperties) {
    auto r = MakeNewCentralRecord("dir/file.bin", 8, 77, 0x00210000u);
    r->crc32 = 0xCAFEBABEu;
    // The uncompressed size comes first, then the compressed one. The null pointer means there is
    // no local header to update along with the record.
    SetEntrySizes(*r, nullptr, 1000, 600);
    ZpHeaderProperties props;
    // With these flags set, the property date and time are written instead of the record's own
    // 0x0021 and 0.
    props.hasDate = props.hasTime = true;
    props.date = 0x5123;
    props.time = 0x4567;
    std::string out;
    AppendCentralDirectoryHeader(out, *r, props);
    // 46 fixed bytes plus the 12 characters of the name; with small sizes and offset no extra
    // field is added.
    ASSERT_EQ(out.size(), 46u + 12u);
    EXPECT_EQ(GetLE(out, 0, 4), kCentralHeaderSignature);
    auto back = ParseOne(out);
    EXPECT_EQ(back->fileName, "dir/file.bin");
    EXPECT_EQ(back->modDate, 0x5123);
    EXPECT_EQ(back->modTime, 0x4567);
    EXPECT_EQ(back->crc32, 0xCAFEBABEu);
    EXPECT_EQ(back->uncompressedSize64, 1000u);
    EXPECT_EQ(back->compressedSize64, 600u);
    EXPECT_EQ(back->localHeaderOffset64, 77u);
    EXPECT_TRUE(back->extra.empty());
}

// A value of 0xFFFFFFFF or more goes to the Zip64 field, and only such
// values do, in every header.
TEST(ZipRecords, Zip64FieldHoldsExactlyTheValuesThatNeedIt) {
    struct Case {
        uint64_t uncompressed, compressed, offset;
        // Expected bytes of Zip64 data in the central header, 8 for each value that does not fit;
        // 0 means no field at all.
        size_t zip64Data;
    };
    // 0xFFFFFFFF is itself the marker for "look in the Zip64 field", so the largest value a 32-bit
    // field can hold directly is 0xFFFFFFFE. The second row sits exactly on that limit.
    const Case cases[] = {
        {0xFFFFFFFEull, 0xFFFFFFFEull, 0xFFFFFFFEull, 0},
        {0xFFFFFFFFull, 100, 5, 8},
        {0x1FFFFFFFFull, 0xFFFFFFFFull, 5, 16},
        {10, 10, 0x100000000ull, 8},
        {0x100000000ull, 0x100000000ull, 0x100000000ull, 24},
    };
    for (const Case& c : cases) {
        auto r = MakeNewCentralRecord("f", 8, c.offset, 0);
        SetEntrySizes(*r, nullptr, c.uncompressed, c.compressed);
        // Any one value is enough to need version 45; in the fourth row both sizes are 10 and the
        // offset alone causes it.
        EXPECT_EQ(r->versionNeeded, c.zip64Data ? 45 : 20);
        std::string out;
        AppendCentralDirectoryHeader(out, *r, {});
        // The sub-field has a 4-byte head (ID and length) before its data. The third row gives 46
        // + 1 + 4 + 16 = 67 bytes.
        EXPECT_EQ(out.size(), 46u + 1u + (c.zip64Data ? 4u + c.zip64Data : 0u)) << c.uncompressed;
        EXPECT_EQ(GetLE(out, 24, 4), c.uncompressed >= 0xFFFFFFFFull ? 0xFFFFFFFFull : c.uncompressed);
        EXPECT_EQ(GetLE(out, 20, 4), c.compressed >= 0xFFFFFFFFull ? 0xFFFFFFFFull : c.compressed);
        EXPECT_EQ(GetLE(out, 42, 4), c.offset >= 0xFFFFFFFFull ? 0xFFFFFFFFull : c.offset);
        // The 64-bit members must come back whole whether a value was stored directly or behind
        // the marker.
        auto back = ParseOne(out);
        EXPECT_EQ(back->uncompressedSize64, c.uncompressed);
        EXPECT_EQ(back->compressedSize64, c.compressed);
        EXPECT_EQ(back->localHeaderOffset64, c.offset);

        auto local = BuildLocalHeader(*r, {}, LocalHeaderPolicy{});
        // A local header has no offset field, so a large offset alone does not turn it into Zip64:
        // the fourth row needs the field centrally but not here.
        const bool localZip64 = c.uncompressed >= 0xFFFFFFFFull || c.compressed >= 0xFFFFFFFFull;
        EXPECT_EQ(local->zip64, localZip64);
        std::string lh;
        AppendLocalFileHeader(lh, *local, {});
        // Unlike the central header, the local Zip64 field holds both sizes even when just one is
        // large, so it takes 4 + 8 + 8 = 20 bytes. In the second row the compressed size of 100 is
        // moved there too.
        EXPECT_EQ(lh.size(), 30u + 1u + (localZip64 ? 20u : 0u));
        if (localZip64) {
            EXPECT_EQ(GetLE(lh, 18, 4), 0xFFFFFFFFull);
            EXPECT_EQ(GetLE(lh, 22, 4), 0xFFFFFFFFull);
            // The Zip64 data starts at 30 fixed bytes + 1 name byte + 4 bytes of sub-field head =
            // 35, uncompressed size first.
            EXPECT_EQ(GetLE(lh, 35, 8), c.uncompressed);
            EXPECT_EQ(GetLE(lh, 43, 8), c.compressed);
        }
    }
}

TEST(ZipRecords, StaleZip64FieldIsRebuiltFromTheValues) {
    auto r = MakeNewCentralRecord("f", 8, 0, 0);
    SetEntrySizes(*r, nullptr, 0x100000000ull, 0x100000000ull);
    // SetEntrySizes has put the Zip64 field into the record itself: a 4-byte head and two 8-byte
    // sizes. Without it the rest of the test would prove nothing.
    ASSERT_EQ(r->extra.size(), 20u);
    // Rewritten smaller: the extra field stays as it was, but the header
    // writer carries no Zip64 data that no field points to.
    SetEntrySizes(*r, nullptr, 50, 40);
    EXPECT_EQ(r->versionNeeded, 20);
    std::string out;
    AppendCentralDirectoryHeader(out, *r, {});
    // 46 fixed bytes and the one-letter name; the 20 stale bytes are left out and the extra length
    // at offset 30 is 0.
    EXPECT_EQ(out.size(), 47u);
    EXPECT_EQ(GetLE(out, 30, 2), 0u);
}

TEST(ZipRecords, EmptyFileIsStored) {
    auto r = MakeNewCentralRecord("empty", 8, 0, 0);
    auto local = BuildLocalHeader(*r, {}, LocalHeaderPolicy{});
    // Deflating nothing still yields 2 bytes. An uncompressed size of 0 overrides that: the method
    // becomes 0 and the compressed size 0. Passing the local header changes its method as well, so
    // the two headers keep agreeing.
    SetEntrySizes(*r, local.get(), 0, 2);
    EXPECT_EQ(r->compression, 0);
    EXPECT_EQ(local->compression, 0);
    EXPECT_EQ(r->compressedSize64, 0u);
}

TEST(ZipRecords, PackageFieldFollowsItsProperty) {
    auto base = MakeNewCentralRecord("f", 0, 0, 0);
    SetEntrySizes(*base, nullptr, 3, 3);
    std::string withField;
    ZpHeaderProperties props;
    props.hasPackageField = true;
    props.packageField = SampleField();
    AppendCentralDirectoryHeader(withField, *base, props);
    // The package field takes 16 bytes in the extra field, behind the fixed part and the
    // one-letter name.
    ASSERT_EQ(withField.size(), 46u + 1u + 16u);
    auto read = ParseOne(withField);
    PackageFieldValue v{};
    ASSERT_TRUE(FindPackageField(read->extra, v));
    EXPECT_EQ(v, SampleField());

    // The field lost its property: written without it, 16 bytes shorter.
    std::string without;
    AppendCentralDirectoryHeader(without, *read, {});
    EXPECT_EQ(without.size(), withField.size() - 16);
    EXPECT_EQ(GetLE(without, 30, 2), 0u);

    // A new value replaces the old in place; other sub-fields stay.
    auto again = ParseOne(withField);
    // A foreign sub-field of 5 bytes: ID 0x5455 and length 1, both little-endian, then one data
    // byte.
    const uint8_t other[] = {0x55, 0x54, 0x01, 0x00, 0x07};
    // Placed in front, so the package field has to be found by walking past another sub-field.
    again->extra.insert(again->extra.begin(), other, other + sizeof other);
    props.packageField[0] = 9;
    std::string replaced;
    AppendCentralDirectoryHeader(replaced, *again, props);
    auto back = ParseOne(replaced);
    // Adding the new value beside the old one would give 5 + 16 + 16 = 37 bytes; 21 proves that it
    // was replaced.
    ASSERT_EQ(back->extra.size(), 5u + 16u);
    EXPECT_EQ(back->extra[0], 0x55);
    ASSERT_TRUE(FindPackageField(back->extra, v));
    EXPECT_EQ(v[0], 9);

    // The local header carries it only with the property.
    auto local = BuildLocalHeader(*base, props, LocalHeaderPolicy{});
    std::string lh;
    AppendLocalFileHeader(lh, *local, props);
    EXPECT_EQ(lh.size(), 30u + 1u + 16u);
    std::string lhWithout;
    // The same local header, built with the property, loses the field when the writer gets empty
    // properties, so what is passed at writing decides.
    AppendLocalFileHeader(lhWithout, *local, {});
    EXPECT_EQ(lhWithout.size(), 31u);
}

TEST(ZipRecords, LocalHeaderFlagsFollowPolicyAndTarget) {
    struct Case {
        uint32_t answer;
        bool seekable;
        bool descriptor;
    };
    // Answer 0 leaves the choice to the target: a descriptor only when it cannot seek. Answer 2
    // forces one even on a seekable target, and 3 suppresses it even on one that cannot seek.
    // Answer 7 on such a target gives a descriptor, as 0 does.
    const Case cases[] = {{0, true, false}, {0, false, true}, {2, true, true}, {3, false, false}, {7, false, true}};
    for (const Case& c : cases) {
        auto r = MakeNewCentralRecord("f", 8, 0, 0);
        LocalHeaderPolicy p;
        p.descriptorAnswer = c.answer;
        p.targetSeekable = c.seekable;
        p.knownCrc32 = 0x1234;
        auto local = BuildLocalHeader(*r, {}, p);
        EXPECT_EQ((local->flags & 8) != 0, c.descriptor) << c.answer;
        // BuildLocalHeader changes the central record too. A new record has flags 2 here, so both
        // the descriptor bit 8 and the UTF-8 name bit 0x800 come from this call, and both headers
        // must carry the same bits.
        EXPECT_EQ((r->flags & 8) != 0, c.descriptor) << c.answer;
        EXPECT_EQ(local->flags & 0x800, 0x800);
        EXPECT_EQ(r->flags & 0x800, 0x800);
        // The known CRC goes into the header only when the target cannot seek, with or without a
        // descriptor; on a seekable target the field starts as 0.
        EXPECT_EQ(local->crc32, c.seekable ? 0u : 0x1234u);
    }
}

TEST(ZipRecords, DataDescriptorFormsAndLocalSizes) {
    auto r = MakeNewCentralRecord("f", 8, 0, 0);
    LocalHeaderPolicy p;
    p.targetSeekable = false;
    auto local = BuildLocalHeader(*r, {}, p);
    // The arguments are CRC, compressed size, uncompressed size: the sizes stand in the opposite
    // order to SetEntrySizes.
    FillLocalHeaderSizes(*local, 0xAABBCCDDu, 10, 20);
    EXPECT_EQ(local->compressedSize, 0u);  // the sizes follow the data
    std::string dd;
    AppendDataDescriptor(dd, *local);
    // Four 4-byte fields: signature, CRC, compressed and uncompressed size.
    ASSERT_EQ(dd.size(), 16u);
    EXPECT_EQ(GetLE(dd, 0, 4), kDataDescriptorSignature);
    EXPECT_EQ(GetLE(dd, 4, 4), 0xAABBCCDDu);
    EXPECT_EQ(GetLE(dd, 8, 4), 10u);
    EXPECT_EQ(GetLE(dd, 12, 4), 20u);
    // Zip64 was settled when this header was built from small sizes, so a size that reaches the
    // marker can no longer be stored and gives code 7.
    EXPECT_EQ(ZipErrorOf([&] { FillLocalHeaderSizes(*local, 0, 10, 0xFFFFFFFFull); }), 7u);

    // The size set here only has to make the next local header Zip64; the final sizes are filled
    // in afterwards.
    SetEntrySizes(*r, nullptr, 0x100000000ull, 5);
    auto big = BuildLocalHeader(*r, {}, p);
    FillLocalHeaderSizes(*big, 1, 0x100000001ull, 0x100000002ull);
    std::string dd64;
    AppendDataDescriptor(dd64, *big);
    // With Zip64 the two sizes grow to 8 bytes each: 4 + 4 + 8 + 8 = 24.
    ASSERT_EQ(dd64.size(), 24u);
    EXPECT_EQ(GetLE(dd64, 8, 8), 0x100000001ull);
    EXPECT_EQ(GetLE(dd64, 16, 8), 0x100000002ull);

    // Without a descriptor the header itself takes the sizes; with Zip64 in
    // its Zip64 field.
    p.targetSeekable = true;
    auto seekable = BuildLocalHeader(*r, {}, p);
    FillLocalHeaderSizes(*seekable, 3, 0x100000003ull, 0x100000004ull);
    std::string lh;
    AppendLocalFileHeader(lh, *seekable, {});
    EXPECT_EQ(GetLE(lh, 14, 4), 3u);
    EXPECT_EQ(GetLE(lh, 18, 4), 0xFFFFFFFFull);
    EXPECT_EQ(GetLE(lh, 35, 8), 0x100000004ull);
    EXPECT_EQ(GetLE(lh, 43, 8), 0x100000003ull);
}

TEST(ZipRecords, EndRecordsTurnZip64AtTheLimits) {
    struct Case {
        uint64_t count, size, offset;
        bool zip64;
    };
    // The count has a 16-bit field, so 65535 is already its marker, while size and offset turn at
    // 0xFFFFFFFF. One value at its limit is enough.
    const Case cases[] = {
        {65534, 100, 100, false},
        {65535, 100, 100, true},
        {3, 0xFFFFFFFEull, 0, false},
        {3, 0xFFFFFFFFull, 0, true},
        {3, 10, 0xFFFFFFFFull, true},
    };
    for (const Case& c : cases) {
        ZpCentralDir dir;
        dir.entryCount = c.count;
        dir.centralDirSize = c.size;
        dir.centralDirOffset = c.offset;
        std::string out;
        AppendEndOfCentralDirectory(out, dir, 4321, "hi");
        // 76 is the 56-byte Zip64 end record plus its 20-byte locator; both stand before the
        // 22-byte end record and the 2-byte comment.
        ASSERT_EQ(out.size(), (c.zip64 ? 76u : 0u) + 22u + 2u) << c.count;
        const size_t e = c.zip64 ? 76 : 0;
        EXPECT_EQ(GetLE(out, e, 4), kEndRecordSignature);
        EXPECT_EQ(GetLE(out, e + 8, 2), c.count >= 65535 ? 0xFFFFu : c.count);
        EXPECT_EQ(GetLE(out, e + 10, 2), c.count >= 65535 ? 0xFFFFu : c.count);
        EXPECT_EQ(GetLE(out, e + 20, 2), 2u);
        if (c.zip64) {
            EXPECT_EQ(GetLE(out, 0, 4), kZip64EndRecordSignature);
            // The stored record size leaves out the signature and the size field itself: 56 - 12 =
            // 44.
            EXPECT_EQ(GetLE(out, 4, 8), 44u);
            // All three values are written here in full, including those that would have fitted
            // the short record.
            EXPECT_EQ(GetLE(out, 32, 8), c.count);
            EXPECT_EQ(GetLE(out, 40, 8), c.size);
            EXPECT_EQ(GetLE(out, 48, 8), c.offset);
            EXPECT_EQ(GetLE(out, 56, 4), kZip64LocatorSignature);
            // The locator starts at 56 and holds the position passed in by the caller, 4321, not
            // one worked out from the output.
            EXPECT_EQ(GetLE(out, 64, 8), 4321u);
            EXPECT_EQ(GetLE(out, 72, 4), 1u);
        }
    }
    ZpCentralDir dir;
    std::string out;
    // The comment limit is tighter than the name limit: 65535 characters pass as a name but are
    // refused here.
    EXPECT_EQ(ZipErrorOf([&] { AppendEndOfCentralDirectory(out, dir, 0, std::string(65535, 'c')); }), 22u);
}

TEST(ZipRecords, CentralHeaderReadFailures) {
    auto r = MakeNewCentralRecord("name", 0, 0, 0);
    r->comment = "cc";
    std::string good;
    // The full record has 46 + 4 + 2 = 52 bytes, so a cut at 51 loses just the last comment byte.
    AppendCentralDirectoryHeader(good, *r, {});
    struct Case {
        size_t keep;
        uint32_t code;
    };
    // Cut inside the fixed part, the name, and the comment.
    const Case cuts[] = {{45, 2}, {48, 4}, {51, 6}};
    for (const Case& c : cuts) {
        const std::string cut = good.substr(0, c.keep);
        EXPECT_EQ(ZipErrorOf([&] { ParseOne(cut); }), c.code) << c.keep;
    }
    std::string badSig = good;
    badSig[0] = 'X';
    EXPECT_EQ(ZipErrorOf([&] { ParseOne(badSig); }), 3u);
    std::string longExtra = good;
    // The extra length is raised from 0 to 9, but only the 2 comment bytes follow the name.
    ziptest::PutLE(longExtra, 30, 9, 2);
    EXPECT_EQ(ZipErrorOf([&] { ParseOne(longExtra); }), 5u);
}

TEST(ZipRecords, Zip64ValuesAreTakenOnlyWhenTheyAreThere) {
    auto r = MakeNewCentralRecord("f", 0, 0, 0);
    // The members are set directly, without SetEntrySizes, so the record's extra field stays empty
    // and the header writer has to build the Zip64 field from the values.
    r->uncompressedSize64 = 0x100000000ull;
    r->compressedSize64 = 0x100000000ull;
    std::string out;
    AppendCentralDirectoryHeader(out, *r, {});
    // Declare the Zip64 field shorter than its two values: only the first
    // is taken; the second stays at the marker.
    ziptest::PutLE(out, 49, 12, 2);
    auto back = ParseOne(out);
    EXPECT_EQ(back->uncompressedSize64, 0x100000000ull);
    EXPECT_EQ(back->compressedSize64, 0xFFFFFFFFull);
}

TEST(ZipRecords, LocalHeaderReadChecks) {
    const ziptest::BuiltArchive a = ziptest::BuildArchive({{"first", "12345"}, {"second", "abc"}});
    ZipMemorySource src(a.bytes.data(), a.bytes.size());
    // The 3 data bytes end exactly at the directory, the last position allowed; the case with 4
    // below fails.
    auto local = ReadLocalHeaderRecord(src, a.localOffsets[1], 3, a.cdOffset);
    EXPECT_EQ(local->fileName, "second");
    EXPECT_EQ(local->HeaderLength(), 36u);
    // What an entry keeps of the header: the same checks, one read.
    const ZpLocalHeaderFacts facts = ReadLocalHeaderFacts(src, a.localOffsets[1], 3, a.cdOffset);
    EXPECT_EQ(facts.headerLength, 36u);
    EXPECT_EQ(facts.compression, local->compression);

    struct Case {
        uint64_t offset, compressed, limit;
        uint32_t code;
    };
    // The first member's header is 30 + 5 = 35 bytes long, so offset 36 in the fourth row falls on
    // its second data byte. The huge values check that adding offset, header and size cannot wrap
    // around and pass the limit.
    const Case cases[] = {
        {a.bytes.size() - 29, 0, a.bytes.size(), 2},   // fewer than 30 bytes
        {~0ull - 5, 0, ~0ull, 2},                      // offset far outside
        {1, 0, a.cdOffset, 8},                         // not a header
        {a.localOffsets[0] + 36, 0, a.cdOffset, 8},    // inside the data
        {a.localOffsets[1], 4, a.cdOffset, 18},        // data run into the directory
        {a.localOffsets[1], ~0ull, a.cdOffset, 18},    // size overflows
        {a.localOffsets[1], 3, a.localOffsets[1] + 10, 18},  // header crosses the limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderRecord(src, c.offset, c.compressed, c.limit); }), c.code)
            << c.offset;
        EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderFacts(src, c.offset, c.compressed, c.limit); }), c.code)
            << c.offset;
    }
    // Keeps the fixed part and 2 of the 6 name bytes. The limit is set to the maximum, so it is
    // the end of the source that stops the read.
    std::string cutName = a.bytes.substr(0, a.localOffsets[1] + 32);
    ZipMemorySource cut(cutName.data(), cutName.size());
    EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderRecord(cut, a.localOffsets[1], 0, ~0ull); }), 4u);
    EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderFacts(cut, a.localOffsets[1], 0, ~0ull); }), 4u);
    // An extra field that runs past the end.
    std::string longExtra = a.bytes.substr(0, a.localOffsets[1] + 36);
    // The extra length at header offset 28 now claims 8 bytes, while the source ends right after
    // the name.
    ziptest::PutLE(longExtra, a.localOffsets[1] + 28, 8, 2);
    ZipMemorySource cutExtra(longExtra.data(), longExtra.size());
    EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderRecord(cutExtra, a.localOffsets[1], 0, ~0ull); }), 5u);
    EXPECT_EQ(ZipErrorOf([&] { ReadLocalHeaderFacts(cutExtra, a.localOffsets[1], 0, ~0ull); }), 5u);
}

TEST(ZipRecords, ArchivesWrittenHereAreReadByTheTools) {
    if (!ziptest::HavePython() || !ziptest::HaveProgram("unzip")) GTEST_SKIP() << "python3 or unzip missing";
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string text(3000, 'q');
    const ziptest::BuiltArchive a = ziptest::BuildArchive(
        {{"mimetype", "application/x-test"},
         {"dir/", ""},
         {"dir/deflated.txt", text, true},
         {"streamed.bin", "streamed data", true, true},
         {"empty", "", true}},
        "archive comment");
    ziptest::WriteBytes(dir / "out.zip", a.bytes);
    EXPECT_TRUE(ziptest::Run(dir.Path(), "unzip -tq out.zip >/dev/null"));
    const std::string listing = ziptest::PythonListing(dir.Path(), "out.zip");
    const uint32_t crc = ziptest::Crc32(text);
    // Computed at run time, so the expected listing does not depend on a fixed deflate result.
    const std::string deflatedSize = std::to_string(ziptest::RawDeflate(text).size());
    // The last number is the flags: 2048 marks a UTF-8 name, 2 comes with the deflate method and 8
    // with a data descriptor, so the streamed member has 2058. The empty member was asked to
    // deflate: its method falls back to 0, but its flags stay 2050.
    EXPECT_EQ(listing,
              "mimetype|18|18|" + std::to_string(ziptest::Crc32("application/x-test")) +
                  "|22695|24576|0|2048\n"
                  "dir/|0|0|0|22695|24576|0|2048\n"
                  "dir/deflated.txt|3000|" + deflatedSize + "|" + std::to_string(crc) +
                  "|22695|24576|8|2050\n"
                  "streamed.bin|13|" + std::to_string(ziptest::RawDeflate("streamed data").size()) + "|" +
                  std::to_string(ziptest::Crc32("streamed data")) +
                  "|22695|24576|8|2058\n"
                  "empty|0|0|0|22695|24576|0|2050\n");
}

}  // namespace
