// What saves leave in folders: spool files never have a name a kill could
// leave behind, and a save-as that fails leaves no file it made and never
// cuts an existing target short. Spooled entries share one file, so their
// number is not bounded by the process's descriptor limit.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A folder that can't be opened gives the same empty list as an empty one, so a caller that checks
// for emptiness must first know the folder exists. Names starting with a dot other than the two
// standard ones are kept, so hidden files count as leftovers. The order is whatever readdir gives.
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
    // The value is copied before setenv runs, because changing the environment may invalidate the
    // pointer getenv returned. Afterwards that pointer is only compared with null.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    // TMPDIR names the given folder just while this constructor runs; it is put back before the
    // function returns, so later users of the variable in this process see no change.
    auto fs = std::make_unique<pkg::BasePkgFileSystem>();
    // A variable that was unset is removed again rather than left as an empty string, which other
    // code could treat differently.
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
    // The spool folder is separate from the one holding p.zip, so anything listed in it comes from
    // spooling. Asserting that mkdir worked matters, since FolderEntries reports a missing folder
    // as empty too.
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    auto fs = FileSystemIn(temp);
    const std::string path = dir / "p.zip";
    ziptest::WriteBytes(path, ziptest::BuildArchive({{"mimetype", "application/x-test"}, {"a.xml", "<a/>"}}).bytes);

    // The package gets a raw pointer to the file system. As fs is declared first it is destroyed
    // last, and so outlives the package.
    auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn | pkg::kPkgModeOut, fs.get());
    // Written outside an update, the entries wait in spool files; read back
    // from there, and saved.
    Contents expected = {{"mimetype", "application/x-test"}, {"a.xml", "<a/>"}};
    // The requested sizes run from 20000 to 24000 and the second argument differs for each entry,
    // so contents mixed up between entries would show in the comparisons.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "spooled" + std::to_string(i) + ".xml";
        expected[name] = ziptest3::Markup(20000 + 1000 * i, i);
        ziptest3::WriteEntry(*package, name, expected[name]);
    }
    // This runs while the five entries are still unsaved and the package is open, the moment at
    // which a spool file with a name would be visible.
    EXPECT_TRUE(FolderEntries(temp).empty());
    EXPECT_EQ(ziptest3::ReadEntry(*package, "spooled3.xml"), expected["spooled3.xml"]);
    package->Save();
    EXPECT_TRUE(FolderEntries(temp).empty());
    EXPECT_EQ(ziptest3::ReadAll(*package), expected);
    package->Close();
    // A second package opened from the path compares what reached the disk, independent of
    // anything the first package still held in memory.
    EXPECT_EQ(ziptest3::ReadAll(*ziptest3::OpenPath(path, pkg::kPkgModeIn)), expected);
}

// Thousands of entries written while no update runs, under a limit of 64
// open descriptors (in a child process), two of them written in turns
// through open streams and one written twice; then saved and read back.
TEST(ZipLeftovers, ManySpooledEntriesShareOneFile) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string temp = dir / "tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    const std::string path = dir / "p.zip";
    ziptest::WriteBytes(path, ziptest::BuildArchive({{"mimetype", "application/x-test"}}).bytes);
    constexpr int kEntries = 3000;
    // Contents can be recomputed from the index alone, so the parent can check them without data
    // from the child. The size argument cycles from 50 to 449: entry 7 asks for 57 and entry 2999
    // for 50 + 199 = 249.
    auto content = [](int i) { return ziptest3::Markup(50 + static_cast<size_t>(i % 400), static_cast<unsigned>(i)); };
    const std::string first = ziptest3::Markup(70000, 1);
    const std::string second = ziptest3::Markup(50000, 2);

    // The lowered limit belongs to the child alone. Lowering the hard limit can't be undone by an
    // unprivileged process, so doing it here would affect the tests that run later.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        try {
            const rlimit limit{64, 64};
            // The limit is in force before the file system and the package are created, so their
            // descriptors count against the 64 as well. The child reports through its exit status,
            // because a test failure recorded in its copy of the process would not reach the
            // parent.
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(2);
            auto fs = FileSystemIn(temp);
            auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn | pkg::kPkgModeOut, fs.get());
            for (int i = 0; i < kEntries; ++i) {
                // Entry 7 gets a placeholder that is replaced after the loop, when thousands of
                // other entries have been spooled behind it. The later write must win without
                // disturbing its neighbours.
                ziptest3::WriteEntry(*package, "e/" + std::to_string(i) + ".xml", i == 7 ? "first" : content(i));
            }
            ziptest3::WriteEntry(*package, "e/7.xml", content(7));
            std::shared_ptr<pkg::IPkgFile> a, b;
            package->OpenFile(a, "a.bin", false);
            package->OpenFile(b, "b.bin", false);
            std::shared_ptr<pkg::IPkgStream> sa, sb;
            a->OpenStream(sa, pkg::kPkgModeCreate, false);
            b->OpenStream(sb, pkg::kPkgModeCreate, false);
            // The two streams alternate in pieces of 3000 bytes, so neither entry's data arrives
            // in one run. The first takes 24 rounds, the last with 1000 bytes; the second ends in
            // round 17 with 2000 bytes, and the first goes on alone for 7 more.
            for (size_t at = 0; at < first.size(); at += 3000) {
                sa->DirectWrite(first.data() + at, std::min<size_t>(3000, first.size() - at));
                if (at < second.size()) sb->DirectWrite(second.data() + at, std::min<size_t>(3000, second.size() - at));
            }
            sa->Close();
            sb->Close();
            // Both reads happen before Save, so they exercise the spooled data: one entry written
            // in turns and the last one of the loop.
            const bool readBack = ziptest3::ReadEntry(*package, "a.bin") == first &&
                                  ziptest3::ReadEntry(*package, "e/2999.xml") == content(2999);
            package->Save();
            package->Close();
            status = readBack && FolderEntries(temp).empty() ? 0 : 3;
        } catch (...) {
            // Catching everything keeps an exception from unwinding into the test runner's copy in
            // the child, which would then carry on with the remaining tests. For the same reason
            // the child leaves through _exit.
            status = 4;
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended normally, so death by a signal has
    // to be ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no limit, 3: wrong data or a file left, 4: a package error";

    const Contents saved = ziptest3::ReadAll(*ziptest3::OpenPath(path, pkg::kPkgModeIn));
    // The three extra entries are mimetype, a.bin and b.bin. The entry written twice must count
    // once, or the total would be 3004.
    ASSERT_EQ(saved.size(), size_t{kEntries} + 3);
    EXPECT_EQ(saved.at("a.bin"), first);
    EXPECT_EQ(saved.at("b.bin"), second);
    // Index 7 must show its second content, not the placeholder; the others sample the start, the
    // middle and the end.
    for (int i : {0, 7, 1234, kEntries - 1}) EXPECT_EQ(saved.at("e/" + std::to_string(i) + ".xml"), content(i)) << i;
}

TEST(ZipLeftovers, FailedSaveAsLeavesTheTargetAlone) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // The second entry's local header is damaged: copying it fails after the
    // first entry was written.
    auto archive = ziptest::BuildArchive({{"mimetype", "application/x-test"}, {"b.xml", "<b/>"}});
    // This changes the first byte of the local header signature of b.xml. The central directory is
    // left intact, so the package still opens and the damage is met only when SaveAs copies the
    // entry.
    archive.bytes[archive.localOffsets[1]] = 'X';
    const std::string source = dir / "source.zip";
    ziptest::WriteBytes(source, archive.bytes);

    const std::string existing = dir / "existing.zip";
    ziptest::WriteBytes(existing, "precious bytes");
    const std::string missing = dir / "missing.zip";
    // The same failure is tried on a target that exists and on one that doesn't, each with a
    // freshly opened package so that the first failure can't influence the second.
    for (const std::string& target : {existing, missing}) {
        auto package = ziptest3::OpenPath(source, pkg::kPkgModeIn);
        EXPECT_EQ(ziptest3::CodeOf([&] { package->SaveAs(target, pkg::kPkgModeCreate); }), pkg::kPkgErrBadLFHSignature);
        package->Close();
    }
    EXPECT_EQ(ziptest3::FileBytes(existing), "precious bytes");
    struct stat st {};
    EXPECT_NE(::stat(missing.c_str(), &st), 0);
    // The whole folder is listed, so a temporary file left beside the target under any name would
    // fail the test, not just a partial missing.zip. Sorting makes the comparison independent of
    // directory order.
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
    // The old target is far larger than the new archive, so writing over it without cutting it
    // would leave a tail of old bytes behind the new end record.
    ziptest::WriteBytes(target, std::string(100000, 'x'));
    ::chmod(target.c_str(), 0640);

    auto package = ziptest3::OpenPath(source, pkg::kPkgModeIn);
    // The package was opened for input only, yet it accepts a new entry; SaveAs must then combine
    // entries copied from the source with this one.
    ziptest3::WriteEntry(*package, "c.xml", "<c/>");
    package->SaveAs(target, pkg::kPkgModeCreate);
    const Contents expected = {{"mimetype", "application/x-test"}, {"b.xml", "<b/>"}, {"c.xml", "<c/>"}};
    EXPECT_EQ(ziptest3::ReadAll(*package), expected);
    package->Close();
    EXPECT_EQ(ziptest3::ReadAll(*ziptest3::OpenPath(target, pkg::kPkgModeIn)), expected);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The permission bits of the replaced file carry over to the new content. They were set
    // explicitly above, so the result doesn't depend on the umask.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
}

}  // namespace
