// Packages that survive a kill: a child process updates a package on disk
// (entries replaced, added and deleted, in an update and through Save) and
// is killed with SIGKILL at a random moment, many times over. Afterwards
// the package opens here with exactly the old or exactly the new entries,
// no spool file is left in the temporary folder, and once the package has
// been opened for update again, unzip -t and Python's zipfile read it too.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "package/pkg_local_file_system.h"
#include "zip3_support.h"
#include "zip_archive_builder.h"
#include "zip_test_support.h"

namespace {

using ziptest3::Contents;

constexpr uint32_t kReadWrite = pkg::kPkgModeIn | pkg::kPkgModeOut;

// How the child changes the package: inside an update, or outside one and
// then Save.
enum class Way { kUpdate, kSave };

std::string InnerArchive() {
    return ziptest::BuildArchive({{"inside.txt", "an archive of its own"}, {"also.txt", std::string(200, 'i')}}).bytes;
}

Contents OldContents() {
    return {{"mimetype", "application/x-test"},
            {"a.xml", ziptest3::Markup(3000, 1)},
            {"b.xml", ziptest3::Markup(2000, 2)},
            {"c.bin", ziptest3::Pseudorandom(5000, 3)}};
}

Contents NewContents() {
    Contents c = OldContents();
    c.erase("c.bin");
    c["a.xml"] = ziptest3::Markup(40000, 4);
    // More than 64 KiB after the old end records, and last an entry whose
    // data hold end records of their own.
    c["big.bin"] = ziptest3::Pseudorandom(150000, 5);
    c["nested.zip"] = InnerArchive();
    return c;
}

void MakeOldPackage(const std::string& path) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, "application/x-test", true, nullptr, nullptr,
                                                    nullptr);
    const Contents old = OldContents();
    ziptest3::WriteEntry(*package, "a.xml", old.at("a.xml"));
    ziptest3::WriteEntry(*package, "b.xml", old.at("b.xml"));
    ziptest3::WriteEntry(*package, "c.bin", old.at("c.bin"), pkg::kPkgStored);
    package->EndUpdate();
    package->Close();
}

// A host does other work between its calls: the package rests in each
// state between them for a while.
void HostWork() {
    const timespec pause{0, 700 * 1000};
    ::nanosleep(&pause, nullptr);
}

// The child's work; it never returns into the test.
[[noreturn]] void ChildUpdates(const std::string& path, const std::string& tempFolder, Way way) {
    int status = 0;
    try {
        ::setenv("TMPDIR", tempFolder.c_str(), 1);
        pkg::BasePkgFileSystem fs;
        const Contents next = NewContents();
        auto package = ziptest3::OpenPath(path, kReadWrite, &fs);
        if (way == Way::kUpdate) package->BeginUpdate();
        std::shared_ptr<pkg::IPkgFile> gone;
        package->OpenFile(gone, "c.bin", true);
        gone->Delete();
        HostWork();
        ziptest3::WriteEntry(*package, "a.xml", next.at("a.xml"), pkg::kPkgDeflated, 4096);
        HostWork();
        ziptest3::WriteEntry(*package, "big.bin", next.at("big.bin"), pkg::kPkgStored, 4096);
        HostWork();
        ziptest3::WriteEntry(*package, "nested.zip", next.at("nested.zip"), pkg::kPkgStored);
        HostWork();
        if (way == Way::kUpdate) {
            package->EndUpdate();
        } else {
            package->Save();
        }
        package->Close();
    } catch (...) {
        status = 3;
    }
    ::_exit(status);
}

// Runs the child and kills it after the delay (none: lets it finish);
// answers the child's run time.
std::chrono::microseconds RunChild(const std::string& path, const std::string& tempFolder, Way way,
                                   std::chrono::microseconds delay, bool kill) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ChildUpdates(path, tempFolder, way);
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (kill) {
        const timespec pause{0, static_cast<long>(delay.count()) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!kill) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

size_t CountEntries(const std::string& folder) {
    size_t n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

std::string Names(const Contents& contents) {
    std::string names;
    for (const auto& [name, data] : contents) names += name + " ";
    return names;
}

// unzip -t and Python's testzip() accept every archive (Python is started
// once for all), and Python lists exactly the expected names.
void ExpectOtherReadersAccept(const std::vector<std::pair<std::string, std::string>>& archives,
                              const std::string& scratch) {
    if (ziptest3::HaveUnzip()) {
        for (const auto& [archive, names] : archives) {
            EXPECT_EQ(std::system(("unzip -tqq '" + archive + "' >/dev/null 2>&1").c_str()), 0) << archive;
        }
    }
    if (!ziptest3::HavePython()) return;
    const std::string script = scratch + "/check.py";
    ziptest::WriteBytes(script,
                        "import sys, zipfile\n"
                        "for path in sys.argv[1:]:\n"
                        "    z = zipfile.ZipFile(path)\n"
                        "    bad = z.testzip()\n"
                        "    names = ''.join(n + ' ' for n in sorted(z.namelist()))\n"
                        "    print(path if bad is None else 'bad ' + bad)\n"
                        "    print(names)\n");
    std::string command = ziptest3::Python() + " '" + script + "'";
    std::string expected;
    for (const auto& [archive, names] : archives) {
        command += " '" + archive + "'";
        expected += archive + "\n" + names + "\n";
    }
    const std::string listing = scratch + "/listing.txt";
    EXPECT_EQ(std::system((command + " > '" + listing + "' 2>&1").c_str()), 0);
    EXPECT_EQ(ziptest3::FileBytes(listing), expected);
}

class KilledUpdates : public ::testing::TestWithParam<Way> {};

TEST_P(KilledUpdates, LeaveTheOldOrTheNewPackage) {
    ziptest::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string original = dir / "original.zip";
    const std::string work = dir / "work.zip";
    const std::string temp = dir / "tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    MakeOldPackage(original);
    const std::string oldBytes = ziptest3::FileBytes(original);
    const Contents old = OldContents();
    const Contents next = NewContents();

    // One undisturbed run gives the span the kills are spread over.
    ziptest::WriteBytes(work, oldBytes);
    const auto full = RunChild(work, temp, GetParam(), {}, false);
    {
        auto package = ziptest3::OpenPath(work, pkg::kPkgModeIn);
        ASSERT_EQ(ziptest3::ReadAll(*package), next);
    }

    std::mt19937 random(GetParam() == Way::kUpdate ? 2405u : 2406u);
    std::uniform_int_distribution<int64_t> pick(0, full.count() * 11 / 10);
    int sawOld = 0, sawNew = 0;
    std::vector<std::pair<std::string, std::string>> checked;  // archive, its entry names
    for (int run = 0; run < 30; ++run) {
        ziptest::WriteBytes(work, oldBytes);
        RunChild(work, temp, GetParam(), std::chrono::microseconds(pick(random)), true);
        EXPECT_EQ(CountEntries(temp), 0u) << "a spool file was left, run " << run;

        Contents seen;
        try {
            auto package = ziptest3::OpenPath(work, pkg::kPkgModeIn);
            seen = ziptest3::ReadAll(*package);
        } catch (const pkg::PackageException& e) {
            ADD_FAILURE() << "run " << run << ": the package does not open: " << e.what();
            continue;
        }
        const bool isOld = seen == old;
        const bool isNew = seen == next;
        EXPECT_TRUE(isOld || isNew) << "run " << run << " left " << seen.size() << " entries";
        sawOld += isOld;
        sawNew += isNew;

        // Opening for update cuts off what the killed update left behind;
        // the other readers check the package afterwards.
        ziptest3::OpenPath(work, kReadWrite)->Close();
        const std::string kept = dir / ("run" + std::to_string(run) + ".zip");
        ASSERT_EQ(::rename(work.c_str(), kept.c_str()), 0);
        checked.push_back({kept, Names(isNew ? next : old)});
    }
    ExpectOtherReadersAccept(checked, dir.Path());
    // Some kills landed before the commit.
    EXPECT_GT(sawOld, 0) << sawNew << " runs saw the new package";
}

INSTANTIATE_TEST_SUITE_P(Ways, KilledUpdates, ::testing::Values(Way::kUpdate, Way::kSave),
                         [](const auto& info) { return info.param == Way::kUpdate ? "InAnUpdate" : "ThroughSave"; });

}  // namespace
