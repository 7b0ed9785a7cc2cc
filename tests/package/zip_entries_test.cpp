// Entries of zip packages: lookup and creation, types, views, directories,
// deletion and the scoped iterator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/zip/zip_package_factory.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"

namespace {

using ziptest::BuildArchive;
using ziptest::OpenBytes;
using ziptest::Paths;
using ziptest::ZipErrorOf;

std::string Sample() {
    return BuildArchive({{"mimetype", "application/x-test"},
                         {"a/x.txt", "xx", true},
                         {"b/", ""},
                         {"a/y.txt", "yyy"},
                         {"a/deep/z.txt", "z"},
                         {"top.txt", "t"}})
        .bytes;
}

TEST(ZipEntries, LookupMakesOneObjectPerPath) {
    auto package = OpenBytes(Sample());
    std::shared_ptr<pkg::IPkgFile> file, again;
    package->OpenFile(file, "a/x.txt", true);
    package->OpenFile(again, "/a/./x.txt", true);
    EXPECT_EQ(file.get(), again.get());
    EXPECT_EQ(file->GetSize(), 2u);
    EXPECT_EQ(file->GetCRC32(), ziptest::Crc32("xx"));
    EXPECT_EQ(file->GetCompressionMethod(), 8u);

    // A file path must not end with the separator, whatever is there.
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "a/", false); }), 22u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "b/", false); }), 22u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "", false); }), 22u);

    std::shared_ptr<pkg::IPkgDirectory> a1, a2;
    package->OpenDirectory(a1, "a", false);
    package->OpenDirectory(a2, "a/", false);
    EXPECT_EQ(a1.get(), a2.get());
    EXPECT_EQ(ziptest::PathOf(*a1), "a/");
    // Once a directory object holds the path, a file cannot.
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "a/", false); }), 23u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenDirectory(a1, "top.txt/", true); }), 21u);
}

TEST(ZipEntries, MissingEntries) {
    auto package = OpenBytes(Sample());
    std::shared_ptr<pkg::IPkgFile> file;
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "new.txt", true); }), 21u);
    EXPECT_EQ(package->GetEntryType("new.txt"), 0u);
    package->OpenFile(file, "new.txt", false);
    // The object is in the entry map from now on, though nothing was written.
    EXPECT_EQ(package->GetEntryType("new.txt"), 1u);
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_EQ(file->GetCompressionMethod(), 8u);
    package->SetDefaultCompression(0);
    package->OpenFile(file, "stored.txt", false);
    EXPECT_EQ(file->GetCompressionMethod(), 0u);
    // A default outside the two methods gives new entries deflate, the only
    // other method there is.
    package->SetDefaultCompression(1);
    EXPECT_EQ(package->GetDefaultCompression(), 1u);
    package->OpenFile(file, "other.txt", false);
    EXPECT_EQ(file->GetCompressionMethod(), 8u);
}

// A directory of many records is looked up by path through an index: every
// record is found before its entry object exists, and what is not there
// stays missing.
TEST(ZipEntries, LookupInALargeDirectory) {
    std::vector<ziptest::TestEntry> entries{{"mimetype", "application/x-test"}};
    for (int i = 0; i < 40; ++i) entries.push_back({"LIBRARY/item " + std::to_string(i) + ".xml", std::to_string(i)});
    entries.push_back({"bin/", ""});
    auto package = OpenBytes(BuildArchive(entries).bytes);
    for (int i = 39; i >= 0; --i) {
        EXPECT_EQ(package->GetEntryType("LIBRARY/item " + std::to_string(i) + ".xml"), 1u) << i;
    }
    EXPECT_EQ(package->GetEntryType("bin"), 0u);
    EXPECT_EQ(package->GetEntryType("bin/"), 2u);
    EXPECT_EQ(package->GetEntryType("LIBRARY/item 40.xml"), 0u);
    std::shared_ptr<pkg::IPkgFile> file;
    package->OpenFile(file, "/LIBRARY/./item 7.xml", true);
    EXPECT_EQ(file->GetSize(), 1u);
    EXPECT_EQ(ZipErrorOf([&] { package->OpenFile(file, "LIBRARY/item 40.xml", true); }), 21u);
}

TEST(ZipEntries, TypesAndViews) {
    auto package = OpenBytes(Sample());
    struct Case {
        const char* path;
        uint32_t type;
    };
    const Case cases[] = {{"mimetype", 1}, {"b/", 2},  {"b", 0},  {"a/x.txt", 1},
                          {"a/", 0},       {"/", 2},   {".", 2},  {"missing", 0}};
    for (const Case& c : cases) EXPECT_EQ(package->GetEntryType(c.path), c.type) << c.path;

    std::shared_ptr<pkg::IPkgDirectory> b;
    package->OpenDirectory(b, "b", true);
    std::shared_ptr<pkg::IPkgFile> asFile;
    std::shared_ptr<pkg::IPkgDirectory> asDirectory;
    EXPECT_EQ(ZipErrorOf([&] { b->AsFile(asFile); }), 23u);
    b->AsDirectory(asDirectory);
    EXPECT_EQ(asDirectory.get(), b.get());
    std::shared_ptr<pkg::IPkgFile> top;
    package->OpenFile(top, "top.txt", true);
    EXPECT_EQ(ZipErrorOf([&] { top->AsDirectory(asDirectory); }), 23u);
    top->AsFile(asFile);
    EXPECT_EQ(asFile.get(), top.get());
    EXPECT_EQ(top->GetType(), 1u);
    EXPECT_EQ(b->GetType(), 2u);
}

TEST(ZipEntries, CreatingDirectories) {
    auto package = OpenBytes(Sample());
    std::shared_ptr<pkg::IPkgDirectory> fresh, existing;
    package->OpenDirectory(fresh, "c", false);
    fresh->Create();
    EXPECT_EQ(ZipErrorOf([&] { fresh->Create(); }), 25u);
    package->OpenDirectory(existing, "b", true);
    EXPECT_EQ(ZipErrorOf([&] { existing->Create(); }), 25u);
    // A directory created outside an update waits on the created list and is
    // listed after the records.
    EXPECT_TRUE(package->IsModified());
    EXPECT_EQ(Paths(*package), "mimetype\na/x.txt\nb/\na/y.txt\na/deep/z.txt\ntop.txt\nc/\n");
}

TEST(ZipEntries, IterationInScopes) {
    auto package = OpenBytes(Sample());
    std::shared_ptr<pkg::IPkgDirectory> root, a, deep;
    package->GetRootDirectory(root);
    EXPECT_EQ(Paths(*package, root), "mimetype\na/\nb/\ntop.txt\n");
    package->OpenDirectory(a, "a", false);
    EXPECT_EQ(Paths(*package, a), "a/x.txt\na/y.txt\na/deep/\n");
    package->OpenDirectory(deep, "a/deep", false);
    EXPECT_EQ(Paths(*package, deep), "a/deep/z.txt\n");
    // Every record, unchanged, without a scope.
    EXPECT_EQ(Paths(*package), "mimetype\na/x.txt\nb/\na/y.txt\na/deep/z.txt\ntop.txt\n");

    pkg::PkgEntryIterator it;
    EXPECT_EQ(ZipErrorOf([&] { package->CreateEntryIterator(it, root, "*.txt"); }), 19u);
}

TEST(ZipEntries, IteratorEndsCleanly) {
    auto package = OpenBytes(BuildArchive({{"mimetype", "m"}}).bytes);
    pkg::PkgEntryIterator it;
    package->CreateEntryIterator(it, nullptr, "");
    ASSERT_TRUE(it.HasCurrent());
    it.Next();
    EXPECT_FALSE(it.HasCurrent());
    std::shared_ptr<pkg::IPkgEntry> none;
    it.GetCurrent(none);
    EXPECT_FALSE(none);
}

// Without output the record stays and the entry is only hidden; with input
// and output its record goes at once.
TEST(ZipEntries, Deleting) {
    for (uint32_t mode : {1u, 3u}) {
        auto file = std::make_shared<ziptest::MemoryPkgFile>(Sample(), mode);
        std::shared_ptr<pkg::IPackage> package;
        pkg::zip::GetZipPackageFactory()->OpenPackage(package, file, nullptr, nullptr);
        std::shared_ptr<pkg::IPkgFile> x;
        package->OpenFile(x, "a/x.txt", true);
        x->Delete();
        EXPECT_TRUE(x->IsDeleted());
        EXPECT_EQ(x->IsModified(), mode == 1u) << mode;
        EXPECT_EQ(package->IsModified(), mode == 1u) << mode;
        EXPECT_EQ(x->GetCRC32(), 0u);
        EXPECT_EQ(x->GetSize(), 0u);
        EXPECT_EQ(package->GetEntryType("a/x.txt"), 0u);
        EXPECT_EQ(Paths(*package), "mimetype\nb/\na/y.txt\na/deep/z.txt\ntop.txt\n") << mode;

        std::shared_ptr<pkg::IPkgDirectory> b;
        package->OpenDirectory(b, "b/", true);
        b->Delete();
        EXPECT_EQ(package->GetEntryType("b/"), 0u);
        // A deleted directory can be created again.
        b->Create();
        EXPECT_FALSE(b->IsDeleted());
    }
}

TEST(ZipEntries, MimetypeRulesOfThePolicy) {
    ziptest::MimetypePolicy rules(1);
    auto package = OpenBytes(Sample(), 1, &rules);
    std::shared_ptr<pkg::IPkgFile> mimetype;
    package->OpenFile(mimetype, "mimetype", true);
    EXPECT_EQ(ZipErrorOf([&] { mimetype->Delete(); }), 45u);

    // A package with no entry at all: only "mimetype" may come first.
    auto file = std::make_shared<ziptest::MemoryPkgFile>(std::string(), pkg::kPkgModeCreate);
    std::shared_ptr<pkg::IPackage> empty;
    pkg::zip::GetZipPackageFactory()->OpenPackage(empty, file, &rules, nullptr);
    std::shared_ptr<pkg::IPkgFile> other;
    EXPECT_EQ(ZipErrorOf([&] { empty->OpenFile(other, "first.txt", false); }), 45u);
    EXPECT_EQ(ZipErrorOf([&] { empty->OpenFile(other, "mimetype", false); }), 0u);
}

TEST(ZipEntries, MimetypeTextOfAPackageWithout) {
    auto package = OpenBytes(BuildArchive({{"a", "1"}}).bytes);
    std::string type = "stale";
    package->GetMimeType(type);
    EXPECT_EQ(type, "");
}

}  // namespace
