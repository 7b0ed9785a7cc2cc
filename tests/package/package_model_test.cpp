/*
 * Tests the parts of the package model that do not need a real archive, then the ZIP factory.
 * MemoryPackage stands in for a package, so entries, properties and path combination can be
 * observed through its contents and lastPath. Most refusals are checked as numbers through CodeOf.
 * The factory tests write small files to a scratch directory and probe them. They use the
 * process-wide factory, so a default changed there must be set back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "memory_package.h"
#include "package/pkg_hex_strings.h"
#include "package/pkg_local_file_system.h"
#include "package/pkg_policy.h"
#include "package/pkg_xml_parser.h"
#include "package/zip/zip_package_factory.h"

namespace {

using pkgtest::MemoryFile;
using pkgtest::MemoryPackage;

// Runs the callable and gives the code of the PackageException it throws, or 0 if it returns
// normally. Other exceptions pass through.
template <typename F>
uint32_t CodeOf(F&& f) {
    try {
        f();
    } catch (const pkg::PackageException& e) {
        return e.GetCode();
    }
    return 0;
}

// Counts living objects, so a test can tell when the last reference has destroyed the entry.
struct CountingFile : MemoryFile {
    static int alive;
    CountingFile(MemoryPackage* p, std::string path) : MemoryFile(p, std::move(path)) { ++alive; }
    ~CountingFile() override { --alive; }
};
int CountingFile::alive = 0;

TEST(PackageEntry, SharedPointersHoldOneReferencePerControlBlock) {
    MemoryPackage package;
    // The raw pointer is kept to read the count later. It owns nothing and must not be used once
    // entry has been reset.
    auto* raw = new CountingFile(&package, "a.xml");
    std::shared_ptr<pkg::IPkgFile> first = pkg::AdoptEntry<pkg::IPkgFile>(raw);
    EXPECT_EQ(raw->RefCount(), 1u);
    // Copying a shared pointer shares its control block, and the block holds one reference to the
    // entry however many copies exist.
    std::shared_ptr<pkg::IPkgFile> copy = first;
    EXPECT_EQ(raw->RefCount(), 1u);
    std::shared_ptr<pkg::IPkgFile> view;
    // AsFile makes a new control block, which adds a reference of its own; ShareEntry below does
    // the same and brings the count to 3.
    first->AsFile(view);
    EXPECT_EQ(raw->RefCount(), 2u);
    std::shared_ptr<pkg::IPkgEntry> entry = pkg::ShareEntry<pkg::IPkgEntry>(raw);
    EXPECT_EQ(raw->RefCount(), 3u);
    first.reset();
    copy.reset();
    view.reset();
    // The pointers first and copy shared one block and gave back one reference, and view gave back
    // another. That takes 3 down to 1, held by entry, so the object is still alive.
    EXPECT_EQ(CountingFile::alive, 1);
    entry.reset();
    EXPECT_EQ(CountingFile::alive, 0);
}

TEST(PackageEntry, CommonStateAndCompressionMethods) {
    MemoryPackage package;
    auto file = pkg::AdoptEntry<MemoryFile>(new MemoryFile(&package, "LIBRARY/a.xml"));
    std::string path;
    file->GetPath(path);
    EXPECT_EQ(path, "LIBRARY/a.xml");
    EXPECT_EQ(file->GetType(), pkg::kPkgEntryFile);
    EXPECT_EQ(file->GetPackage(), &package);
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_FALSE(file->IsDeleted() || file->IsModified() || file->IsQueued());
    file->SetCompressionMethod(0);
    EXPECT_EQ(file->GetCompressionMethod(), 0u);
    EXPECT_EQ(CodeOf([&] { file->SetCompressionMethod(1); }), 22u);
    // A refused method leaves the earlier one in force.
    EXPECT_EQ(file->GetCompressionMethod(), 0u);
    std::shared_ptr<pkg::IPkgDirectory> dir;
    EXPECT_EQ(CodeOf([&] { file->AsDirectory(dir); }), 23u);
}

TEST(PackageEntry, HeaderPropertiesOfAFileLockOnceAnOutputStreamWasOpened) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, "a.xml", false);
    // The low byte comes first, so 0x5821 becomes "2158".
    const std::string date = pkg::GetPkgHexStrings()->ToHex(uint16_t{0x5821});
    file->SetProperty(0, date);
    std::string out;
    file->GetProperty(out, 0);
    EXPECT_EQ(out, "2158");
    // Other keys are stored properties.
    EXPECT_EQ(CodeOf([&] { file->SetProperty(2000, "d"); }), 28u);
    package.BeginUpdate();
    // The call that failed with 28 is accepted now that an update has begun.
    file->SetProperty(2000, "d");
    file->GetProperty(out, 2000);
    EXPECT_EQ(out, "d");
    // Key 1000 is the archive comment and belongs to the package, so a file refuses it even during
    // an update.
    EXPECT_EQ(CodeOf([&] { file->SetProperty(1000, "c"); }), 22u);

    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeCreate, false);
    // Closing stores the entry with an empty text. Without that, the later OpenFile with mustExist
    // set would fail.
    stream->Close();
    // The lock outlasts the stream. It blocks changes to the header properties, while reading them
    // still works.
    EXPECT_EQ(CodeOf([&] { file->SetProperty(1, "0000"); }), 23u);
    file->GetProperty(out, 0);
    EXPECT_EQ(out, "2158");
    // Another object of the same entry is not locked.
    std::shared_ptr<pkg::IPkgFile> other;
    package.OpenFile(other, "a.xml", true);
    other->SetProperty(1, "0000");
}

TEST(BasePackage, OperationsNeedAnOpenPackage) {
    // Answers 3 for one policy and 0 for others, so the test can tell a forwarded query from the
    // answer of a package without a policy.
    struct Policy : pkg::IPkgPolicy {
        uint32_t Query(uint32_t id, void*) override { return id == pkg::kPolicyMimetype ? 3 : 0; }
    } policy;
    MemoryPackage package(nullptr, &policy);
    package.SetDefaultCompression(1);  // stored unchecked
    EXPECT_EQ(package.GetDefaultCompression(), 1u);
    EXPECT_FALSE(package.IsModified());
    EXPECT_EQ(package.GetOpenMode(true), 0u);
    package.Close();

    std::string text;
    std::shared_ptr<pkg::IPkgFile> file;
    std::shared_ptr<pkg::IPkgFSFile> fsFile;
    // Each call sits in its own function, so one that throws does not keep the rest from being
    // tried. Close is among them: closing twice is refused too.
    const std::function<void()> refused[] = {
        [&] { package.GetOpenMode(true); },
        [&] { package.SetDefaultCompression(8); },
        [&] { package.GetDefaultCompression(); },
        [&] { package.IsModified(); },
        [&] { package.BeginUpdateAs("x.zip", 18); },
        [&] { package.SaveAs("x.zip", 18); },
        [&] { package.Close(); },
        [&] { package.GetEntryType("a", nullptr); },
        [&] { package.OpenFile(file, "a", nullptr, false); },
        [&] { package.GetPath(text); },
        [&] { package.GetFile(fsFile); },
        [&] { package.GetProperty(text, 1000); },
        [&] { package.SetProperty(1000, "c"); },
    };
    for (const auto& f : refused) EXPECT_EQ(CodeOf(f), 24u);
    // These five answer on a closed package.
    EXPECT_EQ(package.GetPolicy(), &policy);
    EXPECT_EQ(package.QueryPolicy(pkg::kPolicyMimetype, nullptr), 3u);
    EXPECT_EQ(package.GetConformanceStatus(), 0u);
    // With no policy object the answer is 0.
    EXPECT_EQ(MemoryPackage().QueryPolicy(pkg::kPolicyMimetype, nullptr), 0u);
}

TEST(BasePackage, TheArchiveCommentAndPackageLevelProperties) {
    MemoryPackage package;
    package.SetProperty(1000, std::string(65534, 'c'));
    std::string out;
    package.GetProperty(out, 1000);
    // 65534 bytes is the longest comment accepted; one more is refused with 22.
    EXPECT_EQ(out.size(), 65534u);
    EXPECT_EQ(CodeOf([&] { package.SetProperty(1000, std::string(65535, 'c')); }), 22u);
    // Without an XML parser stored properties are not available, and both setting and reading them
    // give 23.
    EXPECT_EQ(CodeOf([&] { package.SetProperty(2000, "d"); }), 23u);
    EXPECT_EQ(CodeOf([&] { package.GetProperty(out, 2000); }), 23u);

    pkg::ExpatPkgXMLParser parser;
    MemoryPackage withParser(&parser);
    EXPECT_EQ(CodeOf([&] { withParser.SetProperty(2000, "d"); }), 28u);
    withParser.BeginUpdate();
    // Key 2000 works on files but not on the package. Outside an update the same call gave 28, so
    // the update is checked before the key.
    EXPECT_EQ(CodeOf([&] { withParser.SetProperty(2000, "d"); }), 22u);
    EXPECT_EQ(CodeOf([&] { withParser.GetProperty(out, 2001); }), 22u);
}

TEST(BasePackage, RelativeFormsCombineWithTheBaseDirectory) {
    // The least that can serve as a base directory: what matters here is its path, which ends in a
    // slash.
    struct Dir : pkg::BasePkgEntry, pkg::IPkgDirectory {
        explicit Dir(pkg::IPackage* p) : BasePkgEntry(p, "LIBRARY/", pkg::kPkgEntryDirectory, 0) {}
        void Delete() override {}
        void AsFile(std::shared_ptr<pkg::IPkgFile>&) override {}
        void AsDirectory(std::shared_ptr<pkg::IPkgDirectory>&) override {}
        void Create() override {}
    };
    MemoryPackage package;
    auto base = pkg::AdoptEntry<pkg::IPkgDirectory>(new Dir(&package));
    package.contents["LIBRARY/a.xml"] = "x";
    // The base path goes in front, and the result "LIBRARY/a.xml" is found in contents.
    EXPECT_EQ(package.GetEntryType("a.xml", base), pkg::kPkgEntryFile);
    EXPECT_EQ(package.lastPath, "LIBRARY/a.xml");
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, "/bin/b.png", base, false);
    // A leading slash makes the path absolute, so the base is ignored.
    EXPECT_EQ(package.lastPath, "/bin/b.png");
    std::shared_ptr<pkg::IPkgDirectory> dir;
    // Code 19 comes from MemoryPackage, which supports no directories. It notes the path before
    // refusing, so the combination can still be checked.
    EXPECT_EQ(CodeOf([&] { package.OpenDirectory(dir, "sub/", base, false); }), 19u);
    EXPECT_EQ(package.lastPath, "LIBRARY/sub/");
    package.GetEntryType("c", nullptr);
    // A null base leaves the path as given.
    EXPECT_EQ(package.lastPath, "c");
}

class ZipFactory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvalis-factory-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& leaf, const std::string& bytes) {
        const std::string path = (dir_ / leaf).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ZipFactory, ProbesTheFirstFourBytes) {
    pkg::zip::ZipPackageFactory& factory = *pkg::zip::GetZipPackageFactory();
    // Three bytes are too few for the signature; the answer is false, not an exception.
    EXPECT_FALSE(factory.IsValidPackage(Write("short", "PK\x03"), nullptr));
    EXPECT_TRUE(factory.IsValidPackage(Write("zip", std::string("PK\x03\x04rest", 8)), nullptr));
    // A ZIP archive without entries consists of its 22-byte end record, here 4 signature bytes and
    // 18 zeros. It does not start with a local file header, so it does not count as a package.
    EXPECT_FALSE(factory.IsValidPackage(Write("empty", std::string("PK\x05\x06", 4) + std::string(18, '\0')),
                                        nullptr));
    EXPECT_FALSE(factory.IsValidPackage(Write("text", "hello"), nullptr));
    const std::string split = Write("split", std::string("PK\x07\x08", 4));
    // The marker of a split archive is recognised, but raises code 16 instead of answering false.
    EXPECT_EQ(CodeOf([&] { factory.IsValidPackage(split, nullptr); }), 16u);
    EXPECT_EQ(CodeOf([&] { factory.IsValidPackage((dir_ / "none").string(), nullptr); }), 50u);

    // The file form reads from the file's current position.
    pkg::BasePkgFileSystem local;
    std::shared_ptr<pkg::IPkgFSFileName> name;
    local.MakeFileName(name, Write("offset", std::string("xxPK\x03\x04", 6)));
    std::shared_ptr<pkg::IPkgFSFile> file;
    local.OpenFile(file, name, pkg::kPkgModeIn);
    // Skips the two x's, so the four bytes read next are the signature.
    file->Seek(2, 0);
    EXPECT_TRUE(factory.IsValidPackage(file));
    EXPECT_FALSE(factory.IsValidPackage(name));  // opened anew through the name's file system
}

TEST_F(ZipFactory, DefaultsAndPathCharacters) {
    pkg::zip::ZipPackageFactory& factory = *pkg::zip::GetZipPackageFactory();
    pkg::BasePkgFileSystem other;
    factory.SetDefaultFileSystem(&other);
    EXPECT_EQ(factory.GetDefaultFileSystem(), &other);
    // The factory outlives this test while other does not, so the default must be put back before
    // other is destroyed. Null selects the process-wide file system.
    factory.SetDefaultFileSystem(nullptr);
    EXPECT_EQ(factory.GetDefaultFileSystem(), pkg::GetDefaultPkgFileSystem());
    EXPECT_EQ(factory.GetDefaultXMLParser(), nullptr);
    const pkg::PkgPathChars& c = factory.PathChars();
    EXPECT_EQ(std::string({c.separator, c.dot, c.scheme, c.fragment}), "/.:#");
    // The leading "." goes, the double slash becomes one, and ".." cancels "b", which leaves
    // "a/c".
    EXPECT_EQ(factory.NormalizePath("./a//b/../c"), "a/c");
    // With true as the second argument the leading slash is kept.
    EXPECT_EQ(factory.NormalizePath("/x/./y", true), "/x/y");
}

}  // namespace
