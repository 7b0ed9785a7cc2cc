// Archives whose end records, directories or names could make this library
// and other readers see different packages: an end record is taken only
// when its directory parses whole, the tail an interrupted update left is
// cut off by the next update, stored names are written back unchanged and
// names that collide are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "package/zip/zip_records.h"
#include "zip3_support.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"
#include "zip_test_support.h"

namespace {

using namespace pkg::zip;
using ziptest::BuildArchive;
using ziptest::PutLE;

constexpr uint32_t kReadWrite = pkg::kPkgModeIn | pkg::kPkgModeOut;

ziptest::BuiltArchive Base(const std::string& comment = {}) {
    return BuildArchive({{"mimetype", "application/x-test"}, {"a.txt", std::string(300, 'a'), true}, {"b.txt", "b"}},
                        comment);
}

// A small archive of its own, as stored inside an entry or a comment.
std::string Inner() { return BuildArchive({{"inner.txt", "inside"}, {"two.txt", "2"}}).bytes; }

// The paths this library lists for the bytes, or the code the open throws.
std::string PathsOf(const std::string& bytes) {
    try {
        auto package = ziptest::OpenBytes(bytes);
        return ziptest::Paths(*package);
    } catch (const pkg::PackageException& e) {
        return "code " + std::to_string(e.GetCode());
    }
}

TEST(ZipConsistentEndRecords, EndRecordsAreTakenOnlyWithTheirWholeDirectory) {
    const std::string full = "mimetype\na.txt\nb.txt\n";
    struct Case {
        const char* what;
        std::function<std::string()> make;
        std::string paths;
    };
    const Case cases[] = {
        // The inner archive's end record comes first from the end; its
        // directory offset points into the outer archive's local headers.
        {"a comment holding a small archive", [] { return Base(Inner()).bytes; }, full},
        // What an interrupted update leaves: a stored entry holding an
        // archive (its end record complete) and no new directory.
        {"an appended entry holding an archive",
         [] {
             std::string bytes = Base().bytes;
             const std::string inner = Inner();
             auto record = MakeNewCentralRecord("nested.zip", 0, bytes.size(), 0x58A76000u);
             record->crc32 = ziptest::Crc32(inner);
             SetEntrySizes(*record, nullptr, inner.size(), inner.size());
             LocalHeaderPolicy policy;
             policy.descriptorAnswer = 3;
             auto local = BuildLocalHeader(*record, {}, policy);
             AppendLocalFileHeader(bytes, *local, {});
             return bytes + inner;
         },
         full},
        {"a count lower than the records",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 8, 2, 2);
             PutLE(a.bytes, a.endOffset + 10, 2, 2);
             return a.bytes;
         },
         "code 9"},
        {"a count of 0 with a directory",
         [] {
             auto a = Base();
             PutLE(a.bytes, a.endOffset + 8, 0, 2);
             PutLE(a.bytes, a.endOffset + 10, 0, 2);
             return a.bytes;
         },
         "code 9"},
        {"a directory size short of the end record",
         [] {
             auto a = Base();
             // Size and count leave out the last record ("mimetype" and
             // "a.txt" have no extra fields or comments).
             PutLE(a.bytes, a.endOffset + 8, 2, 2);
             PutLE(a.bytes, a.endOffset + 10, 2, 2);
             PutLE(a.bytes, a.endOffset + 12, 46 + 8 + 46 + 5, 4);
             return a.bytes;
         },
         "code 9"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathsOf(c.make()), c.paths) << c.what;
}

// A file crowded with false end records is searched in a bounded time: each
// candidate's directory is parsed at most within the search's budget.
TEST(ZipConsistentEndRecords, FalseCandidatesEverywhereStillFindTheRealOne) {
    auto a = Base();
    std::string fake(22, '\0');
    PutLE(fake, 0, kEndRecordSignature, 4);
    PutLE(fake, 10, 1, 2);
    PutLE(fake, 12, 46, 4);
    std::string comment;
    while (comment.size() + fake.size() < 60000) comment += fake;
    auto b = Base(comment);
    EXPECT_EQ(PathsOf(b.bytes), "mimetype\na.txt\nb.txt\n");
}

// What an interrupted update appended after the end records is cut off when
// the package is opened for update, and only then.
TEST(ZipConsistentEndRecords, OpeningForUpdateCutsAnInterruptedTail) {
    const std::string old = Base().bytes;
    const std::string tail = std::string("PK\x03\x04", 4) + ziptest3::Pseudorandom(70000, 5) + Inner();
    for (uint32_t mode : {uint32_t{pkg::kPkgModeIn}, kReadWrite}) {
        auto file = std::make_shared<ziptest::MemoryPkgFile>(old + tail, mode);
        std::shared_ptr<pkg::IPackage> package;
        GetZipPackageFactory()->OpenPackage(package, file, nullptr, nullptr);
        EXPECT_EQ(ziptest::Paths(*package), "mimetype\na.txt\nb.txt\n");
        EXPECT_EQ(file->Bytes(), mode == kReadWrite ? old : old + tail) << mode;
        package->Close();
    }
}

// Entries stored under names this library normalises keep their stored
// name bytes when the package is updated: the unchanged local headers and
// the new directory agree, so other readers accept the entries.
TEST(ZipStoredNames, UpdatesWriteTheStoredNamesBack) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir / "names.zip";
    ziptest::WriteBytes(path, BuildArchive({{"mimetype", "application/x-test"},
                                            {"./x.xml", "<x/>"},
                                            {"a//b.xml", std::string(500, 'b'), true},
                                            {"c.xml", "<c/>"}})
                                  .bytes);
    {
        auto package = ziptest3::OpenPath(path, kReadWrite);
        EXPECT_EQ(ziptest::Paths(*package), "mimetype\nx.xml\na/b.xml\nc.xml\n");
        EXPECT_EQ(ziptest3::ReadEntry(*package, "x.xml"), "<x/>");
        package->BeginUpdate();
        ziptest3::WriteEntry(*package, "a/b.xml", "rewritten");
        ziptest3::WriteEntry(*package, "new.xml", "<new/>");
        package->EndUpdate();
        package->Close();
    }
    const std::vector<uint8_t> bytes = ziptest::ReadBytes(path);
    ZipMemorySource source(bytes.data(), bytes.size());
    ZpCentralDir central;
    ReadEndOfCentralDirectory(source, central);
    std::string names;
    for (const auto& record : central.records) names += record->fileName + "|";
    EXPECT_EQ(names, "mimetype|./x.xml|c.xml|a//b.xml|new.xml|");

    const ziptest3::Contents expected = {{"mimetype", "application/x-test"},
                                         {"./x.xml", "<x/>"},
                                         {"a//b.xml", "rewritten"},
                                         {"c.xml", "<c/>"},
                                         {"new.xml", "<new/>"}};
    if (ziptest3::HavePython()) {
        std::string report;
        // unzip extracts these names under other paths; Python reads them
        // by their stored names.
        EXPECT_TRUE(ziptest3::ToolsAccept(path, expected, dir.Path(), report, false)) << report;
    }
    if (ziptest3::HaveUnzip()) {
        EXPECT_EQ(std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()), 0);
    }
}

TEST(ZipStoredNames, CollidingNamesAreRefused) {
    const std::pair<const char*, const char*> pairs[] = {
        {"x.xml", "x.xml"}, {"x.xml", "./x.xml"}, {"a/b.xml", "a//b.xml"}, {"d/", "./d/"}, {"p/q", "p/./q"}};
    for (const auto& [first, second] : pairs) {
        const std::string bytes = BuildArchive({{first, "1"}, {"other", "o"}, {second, "2"}}).bytes;
        EXPECT_EQ(PathsOf(bytes), "code 22") << first << " and " << second;
    }
}

// An entry reports the method it is stored with; one the library cannot
// read fails when read, and is deflated when written anew.
TEST(ZipStoredNames, MethodsAreReportedAsStored) {
    for (uint16_t method : {uint16_t{12}, uint16_t{14}, uint16_t{99}}) {
        auto a = BuildArchive({{"m.bin", "data"}});
        PutLE(a.bytes, 8, method, 2);
        PutLE(a.bytes, a.cdOffset + 10, method, 2);
        auto package = ziptest::OpenBytes(a.bytes);
        std::shared_ptr<pkg::IPkgFile> file;
        package->OpenFile(file, "m.bin", true);
        EXPECT_EQ(file->GetCompressionMethod(), method);
        std::shared_ptr<pkg::IPkgStream> stream;
        EXPECT_EQ(ziptest::ZipErrorOf([&] { file->OpenStream(stream, pkg::kPkgModeIn, false); }),
                  pkg::kPkgErrNotImplemented);
    }
}

// A record whose local-header offset leads nowhere fails the iteration with
// a text that names the entry's local header.
TEST(ZipStoredNames, BadLocalHeaderOffsetIsNamedInTheFailure) {
    auto a = BuildArchive({{"one", "1"}, {"two", "22"}});
    const size_t second = a.cdOffset + 46 + 3;
    PutLE(a.bytes, second + 42, 0xFFFFFF00u, 4);
    auto package = ziptest::OpenBytes(a.bytes);
    try {
        ziptest::Paths(*package);
        ADD_FAILURE() << "iteration succeeded";
    } catch (const pkg::PackageException& e) {
        EXPECT_EQ(e.GetCode(), pkg::kPkgErrReadCDH);
        EXPECT_NE(std::string(e.what()).find("local header of \"two\" at offset 4294967040"), std::string::npos)
            << e.what();
    }
}

}  // namespace
