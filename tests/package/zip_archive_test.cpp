// Archives made by Info-ZIP zip and Python's zipfile are read here and list
// in central-directory order with the sizes, CRCs and MS-DOS times those
// tools report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/zip/zip_package_factory.h"
#include "package/zip/zip_records.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"
#include "zip_test_support.h"

namespace {

using namespace pkg::zip;

// The package's listing of an archive file opened for input.
std::string ListArchive(const std::string& path) {
    // Goes through the whole package layer, unlike the tests below that read the records directly.
    // An archive that cannot be opened makes this throw.
    std::shared_ptr<pkg::IPackage> package;
    GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn, nullptr, nullptr, nullptr);
    return ziptest::Listing(*package);
}

// The archives are made once for the suite and then just read, since running the tools for each
// test would be slow. Two flags record which tools were found, so tests can skip when theirs is
// missing.
class ToolArchives : public ::testing::Test {
protected:
    // The order matters: contents first, then the time stamps, then the archives that record both.
    static void SetUpTestSuite() {
        ziptest::PinTimeZone();
        scratch_ = new ziptest::ScratchDir();
        const std::string& d = scratch_->Path();
        ziptest::WriteBytes(d + "/mimetype", "application/x-test");
        std::string text;
        // 300 similar lines give the deflating runs something to shrink.
        for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + " of the text\n";
        ziptest::WriteBytes(d + "/a.txt", text);
        // The shell's printf turns the octal escapes into the bytes 0, 1 and 2, so b.bin is 6
        // bytes long. emptydir stays empty to give an entry for a directory alone.
        ziptest::Run(d, "mkdir -p sub emptydir && printf 'bin\\000\\001\\002' > sub/b.bin");
        // Comes after all these files are written, because writing a file, or adding one to sub,
        // would set a new time. MS-DOS times have steps of two seconds, so the odd second 07
        // cannot be stored exactly.
        ziptest::Run(d, "touch -d '2021-03-04 05:06:07' mimetype a.txt sub/b.bin sub emptydir");
        ziptest::WriteBytes(d + "/comment.txt", "a comment for the archive\n");
        haveZip_ = ziptest::HaveProgram("zip");
        havePython_ = ziptest::HavePython();
        if (haveZip_) {
            // mimetype is named first so that it becomes the first entry, which the conformance
            // check in InfoZipDetails needs.
            const std::string files = " mimetype a.txt sub emptydir";
            ziptest::Run(d, "zip -q -X -0 -r stored.zip" + files);
            ziptest::Run(d, "zip -q -X -9 -r deflated.zip" + files);
            // With -z, zip takes the archive comment from its standard input.
            ziptest::Run(d, "zip -q -X -r -z commented.zip" + files + " < comment.txt");
            ziptest::Run(d, "zip -q -X -fz -r zip64.zip" + files);
            // The input is a pipe, so the entry is named "-". The output is one too, so zip cannot
            // go back to fill in the sizes and has to write them after the data.
            ziptest::Run(d, "cat a.txt | zip -q - - | cat > streamed.zip");
            ziptest::Run(d, "zip -q -X -r onlydir.zip emptydir");
        }
        if (havePython_) {
            // force_zip64 puts Zip64 fields into the local headers although the data is small:
            // big.txt has 6 * 999 = 5994 bytes. The script also adds an empty stored entry, a
            // directory, and a second archive with a long comment.
            ziptest::WriteBytes(d + "/make.py",
                                "import sys, zipfile\n"
                                "with zipfile.ZipFile('python64.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                "    for n, t in [('mimetype', b'application/x-test'), ('big.txt', b'hello ' * 999),\n"
                                "                 ('stored.bin', b'')]:\n"
                                "        i = zipfile.ZipInfo(n, (2022, 11, 12, 13, 14, 16))\n"
                                "        i.compress_type = zipfile.ZIP_STORED if n == 'stored.bin' else zipfile.ZIP_DEFLATED\n"
                                "        with z.open(i, 'w', force_zip64=True) as f:\n"
                                "            f.write(t)\n"
                                "    z.writestr(zipfile.ZipInfo('d/', (2022, 1, 2, 3, 4, 6)), b'')\n"
                                "with zipfile.ZipFile('longcomment.zip', 'w') as z:\n"
                                "    z.writestr('x.txt', 'x')\n"
                                "    z.comment = b'#' * 10000\n");
            ziptest::Run(d, ziptest::Python() + " make.py");
        }
    }
    // The directory is held by a plain static pointer, so nothing else would delete it after the
    // last test.
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // Compares the package's listing with the one Python makes of the same file. A skip or failed
    // assertion in here returns from this function alone, so a caller looping over several
    // archives goes on to the next.
    void CheckAgainstPython(const std::string& archive) {
        if (!havePython_) GTEST_SKIP() << "python3 missing";
        // Reports an archive the tool failed to make by name, before the two listings are
        // compared.
        ASSERT_FALSE(ziptest::ReadBytes(*scratch_ / archive).empty()) << archive << " was not made";
        const std::string expected = ziptest::PythonListing(scratch_->Path(), archive, false);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ListArchive(*scratch_ / archive), expected) << archive;
    }

    // Static because gtest makes a new fixture object for each test, while SetUpTestSuite runs
    // once and without an object.
    static ziptest::ScratchDir* scratch_;
    static bool haveZip_;
    static bool havePython_;
};

ziptest::ScratchDir* ToolArchives::scratch_ = nullptr;
bool ToolArchives::haveZip_ = false;
bool ToolArchives::havePython_ = false;

TEST_F(ToolArchives, InfoZipArchivesList) {
    if (!haveZip_) GTEST_SKIP() << "zip missing";
    for (const char* name : {"stored.zip", "deflated.zip", "commented.zip", "zip64.zip", "streamed.zip",
                             "onlydir.zip"}) {
        CheckAgainstPython(name);
    }
}

TEST_F(ToolArchives, InfoZipDetails) {
    if (!haveZip_) GTEST_SKIP() << "zip missing";
    // The end record has to be read first, since it tells where the central directory lies and how
    // many entries it has. The bytes are gone when the lambda returns, so the tests rely on dir
    // owning what it keeps.
    auto read = [](const std::string& name, ZpCentralDir& dir) {
        const std::vector<uint8_t> bytes = ziptest::ReadBytes(*scratch_ / name);
        ZipMemorySource src(bytes.data(), bytes.size());
        ReadEndOfCentralDirectory(src, dir);
        ReadCentralDirectory(src, dir);
    };
    std::shared_ptr<pkg::IPackage> commented;
    GetZipPackageFactory()->OpenPackage(commented, *scratch_ / "commented.zip", pkg::kPkgModeIn, nullptr, nullptr,
                                        nullptr);
    std::string comment;
    commented->GetProperty(comment, 1000);
    // comment.txt ends in a line break, which is not part of the comment the archive returns.
    EXPECT_EQ(comment, "a comment for the archive");
    // Info-ZIP puts the mimetype first and stores it: a conforming package.
    EXPECT_EQ(commented->GetConformanceStatus(), 0u);

    // -fz writes the Zip64 end records and the sizes in Zip64 fields.
    ZpCentralDir zip64;
    read("zip64.zip", zip64);
    EXPECT_TRUE(zip64.endRecord.AsksForZip64());
    EXPECT_EQ(zip64.zip64EndRecord.signature, kZip64EndRecordSignature);
    // The count from the end records must match the number of central records actually read.
    EXPECT_EQ(zip64.entryCount, zip64.records.size());
    ASSERT_FALSE(zip64.records.empty());

    // Streaming writes the sizes into a data descriptor after the data.
    ZpCentralDir streamed;
    read("streamed.zip", streamed);
    ASSERT_EQ(streamed.records.size(), 1u);
    // Bit 3 of the flags says that a data descriptor follows the data.
    EXPECT_EQ(streamed.records[0]->flags & 8, 8);
    EXPECT_EQ(streamed.records[0]->fileName, "-");

    ZpCentralDir onlyDir;
    read("onlydir.zip", onlyDir);
    ASSERT_EQ(onlyDir.records.size(), 1u);
    // The slash at the end of the name is how a zip archive marks a directory.
    EXPECT_EQ(onlyDir.records[0]->fileName, "emptydir/");
    EXPECT_TRUE(onlyDir.records[0]->IsDirectory());
}

TEST_F(ToolArchives, PythonZip64ArchiveLists) { CheckAgainstPython("python64.zip"); }

// The end record behind a 10000-byte comment is found across the search's
// windows.
TEST_F(ToolArchives, LongCommentIsSearchedThrough) {
    CheckAgainstPython("longcomment.zip");
    const std::vector<uint8_t> bytes = ziptest::ReadBytes(*scratch_ / "longcomment.zip");
    ZipMemorySource src(bytes.data(), bytes.size());
    ZpCentralDir dir;
    ReadEndOfCentralDirectory(src, dir);
    EXPECT_EQ(dir.comment, std::string(10000, '#'));
    // The end record has 22 fixed bytes and the comment follows it, so it starts 10022 bytes
    // before the end of the file.
    EXPECT_EQ(dir.endRecordOffset, bytes.size() - 10022);
}

// A signature that straddles two search windows is found, whichever byte
// the boundary falls after.
TEST(ZipEndRecordSearch, SignatureAcrossWindowBoundaries) {
    // The signature starts 22 bytes plus the comment length before the end of the archive: 4115
    // bytes for 4093, then one byte further back for each longer comment up to 4097. The last two
    // lengths repeat this about 4096 bytes further on.
    for (size_t commentLength : {4093u, 4094u, 4095u, 4096u, 4097u, 8190u, 8191u}) {
        const ziptest::BuiltArchive a = ziptest::BuildArchive({{"f", "data"}}, std::string(commentLength, 'c'));
        ZipMemorySource src(a.bytes.data(), a.bytes.size());
        ZpCentralDir dir;
        ReadEndOfCentralDirectory(src, dir);
        // The builder noted this offset while writing, so the expected value does not depend on
        // the search.
        EXPECT_EQ(dir.endRecordOffset, a.endOffset) << commentLength;
        EXPECT_EQ(dir.entryCount, 1u);
    }
}

// An end record of 0xFFFF entries with small size and offset is read
// through its Zip64 records.
TEST(ZipEndRecordSearch, Zip64TailIsFollowed) {
    ziptest::BuiltArchive a = ziptest::BuildArchive({{"one", "1"}, {"two", "22"}}, "tail comment");
    // Rewrites the tail in place, so it has to run before the source below takes a pointer to the
    // bytes and their size.
    ziptest::MakeZip64Tail(a, 2);
    ZipMemorySource src(a.bytes.data(), a.bytes.size());
    ZpCentralDir dir;
    ReadEndOfCentralDirectory(src, dir);
    // The plain end record says 0xFFFF entries and 0xFFFFFFFF for size and offset. The real values
    // 2, cdOffset and cdSize can come just from the Zip64 end record.
    EXPECT_EQ(dir.entryCount, 2u);
    EXPECT_EQ(dir.centralDirOffset, a.cdOffset);
    EXPECT_EQ(dir.centralDirSize, a.cdSize);
    // The comment still follows the plain end record, so it must be kept although the other values
    // come from elsewhere.
    EXPECT_EQ(dir.comment, "tail comment");
    ReadCentralDirectory(src, dir);
    ASSERT_EQ(dir.records.size(), 2u);
    // The second record must be "two": the entries keep the order in which they were built.
    EXPECT_EQ(dir.records[1]->fileName, "two");
}

}  // namespace
