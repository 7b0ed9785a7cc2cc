// What saves leave in folders: spool files never have a name a kill could
// leave behind, and a save-as that fails leaves no file it made and never
// cuts an existing target short.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "package/pkg_local_file_system.h"
#include "zip3_support.h"
#include "zip_archive_builder.h"
#include "zip_test_support.h"

namespace {

using ziptest3::Contents;

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

// A local file system whose temporary folder is the given one.
std::unique_ptr<pkg::BasePkgFileSystem> FileSystemIn(const std::string& folder) {
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    auto fs = std::make_unique<pkg::BasePkgFileSystem>();
    if (before != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    return fs;
}

TEST(ZipLeftovers, SpoolFilesHaveNoName) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string temp = dir / "tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    auto fs = FileSystemIn(temp);
    const std::string path = dir / "p.zip";
    ziptest::WriteBytes(path, ziptest::BuildArchive({{"mimetype", "application/x-test"}, {"a.xml", "<a/>"}}).bytes);

    auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn | pkg::kPkgModeOut, fs.get());
    // Written outside an update, the entries wait in spool files; read back
    // from there, and saved.
    Contents expected = {{"mimetype", "application/x-test"}, {"a.xml", "<a/>"}};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "spooled" + std::to_string(i) + ".xml";
        expected[name] = ziptest3::Markup(20000 + 1000 * i, i);
        ziptest3::WriteEntry(*package, name, expected[name]);
    }
    EXPECT_TRUE(FolderEntries(temp).empty());
    EXPECT_EQ(ziptest3::ReadEntry(*package, "spooled3.xml"), expected["spooled3.xml"]);
    package->Save();
    EXPECT_TRUE(FolderEntries(temp).empty());
    EXPECT_EQ(ziptest3::ReadAll(*package), expected);
    package->Close();
    EXPECT_EQ(ziptest3::ReadAll(*ziptest3::OpenPath(path, pkg::kPkgModeIn)), expected);
}

TEST(ZipLeftovers, FailedSaveAsLeavesTheTargetAlone) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // The second entry's local header is damaged: copying it fails after the
    // first entry was written.
    auto archive = ziptest::BuildArchive({{"mimetype", "application/x-test"}, {"b.xml", "<b/>"}});
    archive.bytes[archive.localOffsets[1]] = 'X';
    const std::string source = dir / "source.zip";
    ziptest::WriteBytes(source, archive.bytes);

    const std::string existing = dir / "existing.zip";
    ziptest::WriteBytes(existing, "precious bytes");
    const std::string missing = dir / "missing.zip";
    for (const std::string& target : {existing, missing}) {
        auto package = ziptest3::OpenPath(source, pkg::kPkgModeIn);
        EXPECT_EQ(ziptest3::CodeOf([&] { package->SaveAs(target, pkg::kPkgModeCreate); }), pkg::kPkgErrBadLFHSignature);
        package->Close();
    }
    EXPECT_EQ(ziptest3::FileBytes(existing), "precious bytes");
    struct stat st {};
    EXPECT_NE(::stat(missing.c_str(), &st), 0);
    std::vector<std::string> names = FolderEntries(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"existing.zip", "source.zip"}));
}

TEST(ZipLeftovers, SaveAsReplacesAnExistingTargetWhole) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string source = dir / "source.zip";
    ziptest::WriteBytes(source, ziptest::BuildArchive({{"mimetype", "application/x-test"}, {"b.xml", "<b/>"}}).bytes);
    const std::string target = dir / "target.zip";
    ziptest::WriteBytes(target, std::string(100000, 'x'));
    ::chmod(target.c_str(), 0640);

    auto package = ziptest3::OpenPath(source, pkg::kPkgModeIn);
    ziptest3::WriteEntry(*package, "c.xml", "<c/>");
    package->SaveAs(target, pkg::kPkgModeCreate);
    const Contents expected = {{"mimetype", "application/x-test"}, {"b.xml", "<b/>"}, {"c.xml", "<c/>"}};
    EXPECT_EQ(ziptest3::ReadAll(*package), expected);
    package->Close();
    EXPECT_EQ(ziptest3::ReadAll(*ziptest3::OpenPath(target, pkg::kPkgModeIn)), expected);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
}

}  // namespace
