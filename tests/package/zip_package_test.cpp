// Opening and closing zip packages: the modes, the validity probe, the
// mimetype check and its policy, entry names from archives, closing.
#include <gtest/gtest.h>

#include <string>

#include "package/zip/zip_package.h"
#include "package/zip/zip_package_factory.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"
#include "zip_test_support.h"

namespace {

using ziptest::BuildArchive;
using ziptest::OpenBytes;
using ziptest::ZipErrorOf;

// The name and content of a stored entry; put first in an archive it satisfies the mimetype check.
const ziptest::TestEntry kMimetype{"mimetype", "application/x-test"};

// One archive with the three shapes the tests need: the stored mimetype in front, a compressed
// file and a directory, which is marked by its trailing slash.
std::string ConformingArchive() { return BuildArchive({kMimetype, {"a.txt", "text", true}, {"dir/", ""}}).bytes; }

TEST(ZipPackageOpen, ReadsAnArchiveForInput) {
    auto package = OpenBytes(ConformingArchive());
    EXPECT_EQ(ziptest::Paths(*package), "mimetype\na.txt\ndir/\n");
    EXPECT_EQ(package->GetConformanceStatus(), 0u);
    EXPECT_EQ(package->GetOpenMode(true), pkg::kPkgModeIn);
    std::shared_ptr<pkg::IPkgDirectory> root;
    package->GetRootDirectory(root);
    ASSERT_TRUE(root);
    EXPECT_EQ(ziptest::PathOf(*root), "/");
}

// Any mode but input without truncate starts an empty package and reads
// nothing.
TEST(ZipPackageOpen, OtherModesStartEmpty) {
    // The file holds a conforming archive each time, so an empty listing can't be blamed on its
    // content. The read counter then shows that the bytes weren't even looked at.
    for (uint32_t mode : {2u, 18u, 19u, 17u}) {
        auto file = std::make_shared<ziptest::MemoryPkgFile>(ConformingArchive(), mode);
        std::shared_ptr<pkg::IPackage> package;
        pkg::zip::GetZipPackageFactory()->OpenPackage(package, file, nullptr, nullptr);
        EXPECT_EQ(ziptest::Paths(*package), "") << mode;
        EXPECT_EQ(package->GetEntryType("mimetype"), 0u) << mode;
        EXPECT_EQ(file->reads, 0) << mode;
    }
}

TEST(ZipPackageOpen, RefusesWhatIsNotAnArchive) {
    EXPECT_EQ(ZipErrorOf([] { OpenBytes("not an archive at all, just text"); }), 20u);
    EXPECT_EQ(ZipErrorOf([] { OpenBytes("PK"); }), 20u);
    // A complete archive follows the four extra bytes, yet it is refused with a code of its own,
    // which sets this case apart from data that is no archive.
    EXPECT_EQ(ZipErrorOf([] { OpenBytes(std::string("PK\x07\x08", 4) + ConformingArchive()); }), 16u);
    // An empty archive is only an end record: not a package.
    EXPECT_EQ(ZipErrorOf([] { OpenBytes(BuildArchive({}).bytes); }), 20u);
}

TEST(ZipPackageOpen, FileNameFormOpensThroughTheFileSystem) {
    ziptest::ScratchDir dir;
    ziptest::WriteBytes(dir / "p.zip", ConformingArchive());
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, dir / "p.zip", pkg::kPkgModeIn, nullptr, nullptr,
                                                  nullptr);
    std::string path;
    package->GetPath(path);
    EXPECT_EQ(path, dir / "p.zip");
    EXPECT_EQ(ziptest::Paths(*package), "mimetype\na.txt\ndir/\n");
    auto* zip = dynamic_cast<pkg::zip::ZipPackage*>(package.get());
    ASSERT_NE(zip, nullptr);
    // The factory has already opened the package's file, so opening it a second time is refused.
    // The cast is needed because this call is made on the concrete class.
    EXPECT_EQ(ZipErrorOf([&] { zip->OpenPackageFile(pkg::kPkgModeIn); }), 17u);
    EXPECT_EQ(ZipErrorOf([&] {
                  std::shared_ptr<pkg::IPackage> missing;
                  // A file that doesn't exist is reported with a different code from a file that
                  // exists but isn't an archive.
                  pkg::zip::GetZipPackageFactory()->OpenPackage(missing, dir / "none.zip", pkg::kPkgModeIn,
                                                                nullptr, nullptr, nullptr);
              }),
              50u);
}

TEST(ZipPackageOpen, MimetypeCheckWithoutPolicy) {
    struct Case {
        const char* what;
        std::vector<ziptest::TestEntry> entries;
        uint32_t status;
    };
    // Status 47 means no file of that name was found, and a directory called mimetype/ doesn't
    // count as one. Status 46 means the file is there but isn't a stored entry at the start of the
    // archive.
    const Case cases[] = {
        {"conforming", {kMimetype, {"a", "1"}}, 0},
        {"missing", {{"a", "1"}}, 47},
        {"not the first record", {{"a", "1"}, kMimetype}, 46},
        {"deflated at the start", {{"mimetype", "application/x-test-application", true}}, 46},
        {"a directory of that name", {{"mimetype/", ""}}, 47},
    };
    for (const Case& c : cases) {
        // Without a policy a failed check doesn't stop the opening; the result can only be read
        // from the conformance status.
        auto package = OpenBytes(BuildArchive(c.entries).bytes);
        EXPECT_EQ(package->GetConformanceStatus(), c.status) << c.what;
    }
}

TEST(ZipPackageOpen, MimetypePolicyFailsOrFlags) {
    const std::string missing = BuildArchive({{"a", "1"}}).bytes;
    const std::string invalid = BuildArchive({{"a", "1"}, kMimetype}).bytes;
    // In the policy's answer bit 2 makes a failed check an error and bit 1 asks for repair. With
    // both set, as in 3, the error wins. A conforming archive opens even under the failing policy,
    // which shows that the answer matters only when the check fails.
    ziptest::MimetypePolicy fail(2);
    EXPECT_EQ(ZipErrorOf([&] { OpenBytes(missing, 1, &fail); }), 47u);
    EXPECT_EQ(ZipErrorOf([&] { OpenBytes(invalid, 1, &fail); }), 46u);
    ziptest::MimetypePolicy failAndRepair(3);
    EXPECT_EQ(ZipErrorOf([&] { OpenBytes(missing, 1, &failAndRepair); }), 47u);
    EXPECT_EQ(ZipErrorOf([&] { OpenBytes(ConformingArchive(), 1, &fail); }), 0u);

    // With the repair bit a missing mimetype is recorded, and until it is
    // opened nothing else may be.
    ziptest::MimetypePolicy repair(1);
    auto package = OpenBytes(missing, 1, &repair);
    EXPECT_EQ(package->GetConformanceStatus(), 47u);
    std::shared_ptr<pkg::IPkgFile> file;
    // These steps share one package and depend on their order. Entry a exists but is refused while
    // the mimetype is outstanding. Opening mimetype with true demands an existing entry and fails;
    // with false it creates one, which clears the status and lets the same request for a succeed.
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "a", true); }), 45u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "mimetype", true); }), 45u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "mimetype", false); }), 0u);
    EXPECT_EQ(package->GetConformanceStatus(), 0u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "a", true); }), 0u);
}

// The comment sits in the archive's end record, so reading it as a property shows that the
// record's text is taken over when the package opens.
TEST(ZipPackageOpen, ArchiveCommentBecomesThePackageProperty) {
    auto package = OpenBytes(BuildArchive({kMimetype}, "the comment").bytes);
    std::string comment;
    package->GetProperty(comment, 1000);
    EXPECT_EQ(comment, "the comment");
}

// Names from the archive go through the package's path rules: none is
// absolute or climbs out; those the rules cannot make safe are refused.
TEST(ZipPackageOpen, EntryNamesAreMadeSafe) {
    auto package = OpenBytes(BuildArchive({kMimetype,
                                           {"../../evil.txt", "x"},
                                           {"/abs/path.txt", "y"},
                                           {"a/./b/../c.txt", "z"},
                                           {"sub//dir/", ""}})
                                 .bytes);
    // Climbing steps with nothing above them are dropped, so ../../evil.txt becomes evil.txt.
    // Inside a name they cancel the part before: in a/./b/../c.txt the dot goes and b is undone,
    // leaving a/c.txt. Doubled slashes shrink to one, and the trailing slash that marks a
    // directory stays.
    EXPECT_EQ(ziptest::Paths(*package), "mimetype\nevil.txt\nabs/path.txt\na/c.txt\nsub/dir/\n");
    EXPECT_EQ(package->GetEntryType("evil.txt"), 1u);
    EXPECT_EQ(package->GetEntryType("sub/dir/"), 2u);
    std::shared_ptr<pkg::IPkgFile> file;
    package->OpenFile(file, "a/c.txt", true);
    // The entry is found under its cleaned name, not the one in the archive, and still leads to
    // its one byte of data.
    EXPECT_EQ(file->GetSize(), 1u);

    // Each name is tried in an archive of its own, beside a good mimetype, so the error can come
    // only from that name. Names such as a/.. cancel out completely and leave nothing to call the
    // entry, and one refused name makes the whole opening fail.
    for (const char* bad : {"", "/", "./", "..", "a/..", "x#/../../y"}) {
        EXPECT_EQ(ZipErrorOf([&] { OpenBytes(BuildArchive({kMimetype, {bad, "1"}}).bytes); }), 22u) << bad;
    }
    // The explicit length keeps the zero byte inside the name. Without it the string would end
    // after a, which is an acceptable name.
    EXPECT_EQ(ZipErrorOf([&] { OpenBytes(BuildArchive({kMimetype, {std::string("a\0b", 3), "1"}}).bytes); }), 22u);
}

TEST(ZipPackageClose, ClosedPackageRefusesAndEntriesStaySafe) {
    // The test keeps its own reference to the file, so the closed flag can still be read after the
    // package has let go of it.
    auto file = std::make_shared<ziptest::MemoryPkgFile>(ConformingArchive(), pkg::kPkgModeIn);
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, file, nullptr, nullptr);
    std::shared_ptr<pkg::IPkgFile> entry;
    package->OpenFile(entry, "a.txt", true);
    // The size is 4 while the package is open, which makes the 0 after closing a real change.
    EXPECT_EQ(entry->GetSize(), 4u);
    package->Close();
    EXPECT_TRUE(file->closed_);
    EXPECT_EQ(ZipErrorOf([&] { package->GetEntryType("a.txt"); }), 24u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(entry, "a.txt", true); }), 24u);
    // Closing twice is an error like other use after closing, while the conformance status can
    // still be asked for.
    EXPECT_EQ(ZipErrorOf([&] { package->Close(); }), 24u);
    EXPECT_EQ(package->GetConformanceStatus(), 0u);
    // The records are gone; an entry kept across the close answers from its
    // own fields.
    EXPECT_EQ(entry->GetSize(), 0u);
    EXPECT_EQ(entry->GetCRC32(), 0u);
}

}  // namespace
