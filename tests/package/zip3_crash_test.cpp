// Crash safety of saves and updates: the host-backed file system over a test
// table fails the N-th write, flush or truncate, for every N of a real save
// and update (with and without a torn write). The failure must reach the
// caller, and afterwards the package file opens with the old or the new
// contents, never unreadable and never with an entry that reads back wrong.
#include <gtest/gtest.h>

#include <functional>

#include "zip3_memory_fs.h"
#include "zip3_support.h"

namespace {

using ziptest3::Contents;
using ziptest3::MemoryHostFs;

constexpr const char* kPackage = "pkg.zip";
constexpr uint32_t kReadWrite = pkg::kPkgModeIn | pkg::kPkgModeOut;

using Scenario = std::function<void(pkg::IPackage&)>;

Contents Reopen(const std::string& bytes, bool& opened);

// The package every run starts from.
std::string OldPackage(Contents& contents) {
    MemoryHostFs host;
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, kPackage, "application/x-test", true,
                                                    host.FileSystem(), nullptr, nullptr);
    ziptest3::WriteEntry(*package, "a.xml", ziptest3::Markup(3000, 1));
    ziptest3::WriteEntry(*package, "b.xml", ziptest3::Markup(2000, 2));
    ziptest3::WriteEntry(*package, "c.bin", ziptest3::Pseudorandom(5000, 3), pkg::kPkgStored);
    package->EndUpdate();
    package->Close();
    bool opened = false;
    contents = Reopen(host.Bytes(kPackage), opened);
    return host.Bytes(kPackage);
}

// What this library reads from package bytes; fails the test when they do
// not open.
Contents Reopen(const std::string& bytes, bool& opened) {
    MemoryHostFs host;
    host.Bytes(kPackage) = bytes;
    opened = false;
    Contents contents;
    try {
        auto package = ziptest3::OpenPath(kPackage, pkg::kPkgModeIn, host.FileSystem());
        contents = ziptest3::ReadAll(*package);
        package->Close();
        opened = true;
    } catch (const pkg::PackageException& e) {
        ADD_FAILURE() << "the package no longer opens: " << e.what();
    }
    return contents;
}

// Runs the scenario on a fresh copy of the old package with the fault plan;
// answers whether it failed.
bool RunOnce(MemoryHostFs& host, const std::string& oldBytes, const Scenario& scenario) {
    host.files.clear();
    host.Bytes(kPackage) = oldBytes;
    std::shared_ptr<pkg::IPackage> package;
    try {
        package = ziptest3::OpenPath(kPackage, kReadWrite, host.FileSystem());
        scenario(*package);
        package->Close();
        return false;
    } catch (const pkg::PackageException&) {
        if (package) {
            try {
                package->AbortUpdate();
            } catch (const pkg::PackageException&) {
            }
            try {
                package->Close();
            } catch (const pkg::PackageException&) {
            }
        }
        return true;
    }
}

void CheckEveryFault(const Scenario& scenario) {
    Contents oldContents;
    const std::string oldBytes = OldPackage(oldContents);

    MemoryHostFs host;
    ASSERT_FALSE(RunOnce(host, oldBytes, scenario));
    const long total = host.plan.ops;
    bool opened = false;
    const Contents newContents = Reopen(host.Bytes(kPackage), opened);
    ASSERT_TRUE(opened);
    ASSERT_NE(newContents, oldContents);
    ASSERT_GT(total, 5);

    int sawOld = 0;
    int sawNew = 0;
    for (const bool torn : {false, true}) {
        for (long n = 1; n <= total; ++n) {
            host.plan = {};
            host.plan.failAt = n;
            host.plan.torn = torn;
            const bool failed = RunOnce(host, oldBytes, scenario);
            ASSERT_TRUE(host.plan.failed) << n;
            // Every injected failure reaches the caller.
            EXPECT_TRUE(failed) << "fault " << n << (torn ? " (torn)" : "") << " was swallowed";
            const Contents now = Reopen(host.Bytes(kPackage), opened);
            if (!opened) continue;
            if (now == oldContents) {
                ++sawOld;
            } else if (now == newContents) {
                ++sawNew;
            } else {
                ADD_FAILURE() << "fault " << n << (torn ? " (torn)" : "")
                              << ": the package reads neither as before nor as after";
            }
        }
    }
    EXPECT_GT(sawOld, 0);
    // No temporary file outlives its package.
    EXPECT_EQ(host.TempFilesLeft(), 0);
}

TEST(CrashSafety, InPlaceUpdate) {
    CheckEveryFault([](pkg::IPackage& package) {
        package.BeginUpdate();
        ziptest3::WriteEntry(package, "a.xml", ziptest3::Markup(9000, 11), pkg::kPkgDeflated, 1000);
        std::shared_ptr<pkg::IPkgFile> added;
        package.OpenFile(added, "new.bin", false);
        std::shared_ptr<pkg::IPkgStream> stream;
        added->OpenStream(stream, pkg::kPkgModeCreate, false);
        const std::string data = ziptest3::Pseudorandom(10000, 12);
        stream->DirectWrite(data.data(), 5000);
        // Written while new.bin streams: spooled, copied in at the end.
        ziptest3::WriteEntry(package, "spooled.txt", ziptest3::Markup(6000, 13));
        stream->DirectWrite(data.data() + 5000, 5000);
        stream->Close();
        std::shared_ptr<pkg::IPkgFile> gone;
        package.OpenFile(gone, "b.xml", true);
        gone->Delete();
        package.EndUpdate();
    });
}

TEST(CrashSafety, SaveOfChangesMadeOutsideAnUpdate) {
    CheckEveryFault([](pkg::IPackage& package) {
        ziptest3::WriteEntry(package, "a.xml", ziptest3::Markup(7000, 21), pkg::kPkgDeflated, 999);
        ziptest3::WriteEntry(package, "d.txt", ziptest3::Markup(5000, 22));
        package.Save();
    });
}

TEST(CrashSafety, SaveAsLeavesThePackageFileAlone) {
    Contents oldContents;
    const std::string oldBytes = OldPackage(oldContents);
    const Scenario saveAs = [](pkg::IPackage& package) { package.SaveAs("copy.zip", pkg::kPkgModeCreate); };
    MemoryHostFs host;
    ASSERT_FALSE(RunOnce(host, oldBytes, saveAs));
    const long total = host.plan.ops;
    for (long n = 1; n <= total; ++n) {
        host.plan = {};
        host.plan.failAt = n;
        EXPECT_TRUE(RunOnce(host, oldBytes, saveAs)) << n;
        EXPECT_EQ(host.Bytes(kPackage), oldBytes) << n;
    }
}

}  // namespace
