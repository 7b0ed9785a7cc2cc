/*
 * Checks the adapters that present a host's C function tables as C++ file and file system objects,
 * with in-memory fakes playing the host. Each test builds a fake, wraps it through its table,
 * calls the adapter and compares results, thrown codes and the fake's counters. The last
 * constructor argument decides ownership: true lets the adapter release the handle through
 * function 1, false leaves it to the host. A fake has to outlive its adapters, so each test
 * declares it first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "frame/io/host_call.h"
#include "frame/io/host_files.h"
#include "host_fakes.h"

namespace {

using orvl::PrivateOrvalisITRSFile;
using orvl::PrivateOrvalisITRSFileSystem;

// Gives the code of a thrown orvl::error, or 0 when f throws nothing. An exception of another type
// passes through and fails the test.
template <typename F>
uint32_t ErrorOf(F f) {
    try {
        f();
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

TEST(HostFile, TwelveFunctionsBindEverySlot) {
    fake::File host;
    host.data = "0123456789";
    PrivateOrvalisITRSFile f(&host, host.Table(12), false);

    EXPECT_EQ(f.GetOpenMode(), 2u);
    char buf[4];
    uint64_t got = 99;
    EXPECT_TRUE(f.Read(buf, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_TRUE(f.Write("ab", 2));
    EXPECT_TRUE(f.Seek(-3, 2));
    EXPECT_EQ(host.lastSeek, -3);
    EXPECT_EQ(host.lastOrigin, 2u);
    uint64_t at = 99;
    EXPECT_TRUE(f.Tell(&at));
    EXPECT_EQ(at, 4u);
    EXPECT_TRUE(f.Flush());
    EXPECT_TRUE(f.Truncate(3));
    EXPECT_EQ(host.data, "012");
    EXPECT_STREQ(f.GetName(), "host.bin");
    EXPECT_EQ(f.GetCapabilities(), 0x1Fu);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.GetFileSystem(), nullptr);  // the host gives none
    // The index is the function number: 2 to 12 ran once each, 1 stayed at zero because f does not
    // own the handle, and 13 to 15 are zero-filled.
    const std::array<int, 16> expected = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(host.n, expected);
    EXPECT_EQ(host.dirtyOut, 0);

    // A count above twelve is refused with code 6. The handle stays unreleased although ownership
    // was requested, because construction did not succeed.
    EXPECT_EQ(ErrorOf([&] { PrivateOrvalisITRSFile g(&host, host.Table(13), true); }), 6u);
    EXPECT_EQ(host.n[1], 0);
}

TEST(HostFile, BoolResultsStatusesAndCounts) {
    fake::File host;
    host.data = "abc";
    PrivateOrvalisITRSFile f(&host, host.Table(), false);
    char buf[8];
    uint64_t got = 0;

    host.okByte = 0;  // the operation reports failure: false, no exception
    EXPECT_FALSE(f.Read(buf, 8, &got));
    EXPECT_EQ(got, 3u);
    host.okByte = 2;  // any non-zero byte is true
    EXPECT_TRUE(f.Flush());

    host.fail[4] = 9;
    EXPECT_EQ(ErrorOf([&] { f.Read(buf, 8, &got); }), 9u);
    host.fail[4] = 0;
    // The text is used up by now, so the fake copies 0 bytes but reports 100, more than the 8 that
    // buf holds.
    host.overclaim = 100;
    EXPECT_EQ(ErrorOf([&] { f.Read(buf, 8, &got); }), 2u);

    // Write is function 5, past a count of 4, so the call must end in code 8 even though the fake
    // has filled that word.
    PrivateOrvalisITRSFile shorter(&host, host.Table(4), false);
    EXPECT_EQ(ErrorOf([&] { shorter.Write("x", 1); }), 8u);
}

TEST(HostFileSystem, ShortTablesAndOwnedFiles) {
    fake::FileSystem host;
    host.files["doc.pkg"] = "PK";
    {
        PrivateOrvalisITRSFileSystem fs(&host, host.Table(2), false);
        EXPECT_EQ(ErrorOf([&] { fs.CreateTempFile(); }), 8u);
        std::unique_ptr<vtrs::ITRSFile> f(fs.OpenFile(7, 8));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(host.lastArg1, 7u);
        EXPECT_EQ(host.lastArg2, 8u);
    }
    EXPECT_EQ(host.fileReleases, 1);
    {
        PrivateOrvalisITRSFileSystem fs(&host, host.Table(3), false);
        EXPECT_EQ(ErrorOf([&] { fs.OpenFileAlt("doc.pkg", 0); }), 8u);
    }

    PrivateOrvalisITRSFileSystem fs(&host, host.Table(), false);
    std::unique_ptr<vtrs::ITRSFile> f(fs.OpenFileAlt("doc.pkg", 0));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetName(), "doc.pkg");
    f.reset();
    EXPECT_EQ(host.fileReleases, 2);  // the file adapter owned its handle

    EXPECT_TRUE(fs.DeleteFile("doc.pkg"));
    EXPECT_FALSE(fs.DeleteFile("doc.pkg"));
    host.giveNoFile = true;
    // Status 0 with no file stored is a plain null result, while the injected status 4 below
    // becomes an exception.
    EXPECT_EQ(fs.CreateTempFile(), nullptr);
    host.giveNoFile = false;
    host.fail[3] = 4;
    EXPECT_EQ(ErrorOf([&] { fs.CreateTempFile(); }), 4u);
    EXPECT_EQ(host.dirtyOut, 0);
    EXPECT_EQ(ErrorOf([&] { PrivateOrvalisITRSFileSystem g(&host, host.Table(6), true); }), 6u);
}

TEST(HostFileSystem, FileThatCannotBeWrappedIsReleased) {
    fake::FileSystem host;
    host.fileTableCount = 13;
    PrivateOrvalisITRSFileSystem fs(&host, host.Table(), false);
    EXPECT_EQ(ErrorOf([&] { fs.CreateTempFile(); }), 6u);
    // The adapter for the file could not be built, so the handle just received has to be released
    // here or nobody would free it.
    EXPECT_EQ(host.fileReleases, 1);
}

TEST(HostFileSystem, CopiesAndReturnedFileSystemsNeverRelease) {
    fake::FileSystem host;
    {
        PrivateOrvalisITRSFileSystem owner(&host, host.Table(), true);
        { PrivateOrvalisITRSFileSystem copy(owner); }
        EXPECT_EQ(host.n[1], 0);

        // A file's file system comes back as a new adapter that does not own
        // the host's handle.
        std::unique_ptr<vtrs::ITRSFile> f(owner.CreateTempFile());
        std::unique_ptr<vtrs::ITRSFileSystem> back(f->GetFileSystem());
        ASSERT_NE(back, nullptr);
        std::unique_ptr<vtrs::ITRSFile> g(back->CreateTempFile());
        EXPECT_NE(g, nullptr);
        back.reset();
        EXPECT_EQ(host.n[1], 0);
    }
    EXPECT_EQ(host.n[1], 1);  // the owner released it once
}

}  // namespace
