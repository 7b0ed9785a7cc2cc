#include <gtest/gtest.h>

#include <memory>

#include "frame/io/host_call.h"
#include "frame/io/host_streams.h"
#include "host_fakes.h"

namespace {

using orvl::PrivateOrvalisITRSInputStream;
using orvl::PrivateOrvalisITRSOutputStream;

// The code of the orvl::error a call throws; 0 when it throws none.
template <typename F>
uint32_t ErrorOf(F f) {
    try {
        f();
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

TEST(HostInputStream, EveryOperationReachesItsSlot) {
    fake::InStream host;
    host.data = "abcdef";
    PrivateOrvalisITRSInputStream s(&host, host.Table(), false);

    char buf[4];
    EXPECT_EQ(s.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(s.Tell(), 4u);
    EXPECT_EQ(s.GetSize(), 6u);
    EXPECT_EQ(s.GetRemaining(), 2u);
    EXPECT_EQ(s.Skip(5), 2u);
    EXPECT_EQ(s.Read(buf, 4), 0u);
    s.Close(7);
    EXPECT_EQ(host.closeArg, 7u);
    s.Reset();
    EXPECT_EQ(s.Tell(), 0u);
    // Only exactly 1 means true.
    for (uint32_t stored : {0u, 1u, 2u}) {
        host.eof = stored;
        EXPECT_EQ(s.IsEOF(), stored == 1) << stored;
    }
    const std::array<int, 16> expected = {0, 0, 2, 2, 1, 1, 3, 1, 1, 1};
    EXPECT_EQ(host.n, expected);
    EXPECT_EQ(host.dirtyOut, 0);
}

TEST(HostInputStream, TablesByCount) {
    fake::InStream host;
    host.data = "xy";
    PrivateOrvalisITRSInputStream s;
    char buf[2];
    EXPECT_EQ(ErrorOf([&] { s.Read(buf, 2); }), 8u);  // unbound

    // A count of 0 binds; nothing can be called. A null table is the same.
    s.Bind(&host, host.Table(0), false);
    EXPECT_EQ(ErrorOf([&] { s.Read(buf, 2); }), 8u);
    s.Bind(&host, nullptr, false);
    EXPECT_EQ(ErrorOf([&] { s.Tell(); }), 8u);

    // Count 2: Read works, the later words are ignored although present.
    s.Bind(&host, host.Table(2), false);
    EXPECT_EQ(s.Read(buf, 2), 2u);
    EXPECT_EQ(ErrorOf([&] { s.Tell(); }), 8u);
    EXPECT_EQ(host.n[3], 0);

    // Count 10 is refused and the adapter keeps its binding.
    fake::InStream other;
    EXPECT_EQ(ErrorOf([&] { s.Bind(&other, other.Table(10), true); }), 6u);
    EXPECT_EQ(s.handle(), &host);
    EXPECT_FALSE(s.owns());
    EXPECT_EQ(ErrorOf([&] { PrivateOrvalisITRSInputStream t(&other, other.Table(10), true); }), 6u);
    EXPECT_EQ(other.n[1], 0);
}

TEST(HostInputStream, ReadThatClaimsMoreThanAskedIsRefused) {
    fake::InStream host;
    host.data = "abcd";
    host.overclaim = 1;
    PrivateOrvalisITRSInputStream s(&host, host.Table(), false);
    char buf[4];
    EXPECT_EQ(ErrorOf([&] { s.Read(buf, 2); }), 2u);
}

// A host status becomes status_error with that code, and a frame that
// records it never ends with less than error severity, even where the same
// number is a warning among the writer's own codes.
TEST(HostStreams, FailingStatusIsAnErrorWithTheHostsCode) {
    for (uint32_t status : {1u, 3u, 7u, 25u, 41u, 0x12345u}) {
        fake::InStream in;
        in.fail[2] = status;
        PrivateOrvalisITRSInputStream s(&in, in.Table(), false);
        char buf[1];
        try {
            s.Read(buf, 1);
            ADD_FAILURE() << "no exception for " << status;
        } catch (const orvl::status_error& e) {
            EXPECT_EQ(e.code(), status);
            vtrs::TRSError record;
            SetError(&record, static_cast<int32_t>(e.code()), ORVALIS_SEVERITY_ERROR);
            orvl::KeepFailureSeverity(&record);
            EXPECT_GE(record.severity, uint64_t{ORVALIS_SEVERITY_ERROR}) << status;
            EXPECT_EQ(record.code, status);
        }

        fake::OutStream out;
        out.fail[3] = status;
        PrivateOrvalisITRSOutputStream o(&out, out.Table(), false);
        EXPECT_EQ(ErrorOf([&] { o.Flush(); }), status);
    }
}

TEST(HostOutputStream, SlotsCountsAndShortWrites) {
    fake::OutStream host;
    PrivateOrvalisITRSOutputStream s(&host, host.Table(), false);
    EXPECT_EQ(s.Write("abcd", 4), 4u);
    s.Flush();
    EXPECT_EQ(s.Tell(), 4u);
    EXPECT_EQ(s.GetSize(), 1004u);
    s.Close();
    const std::array<int, 16> expected = {0, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(host.n, expected);

    // A host that takes fewer bytes, or claims more, than it was given.
    for (int64_t delta : {-1, 1}) {
        host.countDelta = delta;
        EXPECT_EQ(ErrorOf([&] { s.Write("abcd", 4); }), 2u) << delta;
    }
    host.countDelta = 0;

    s.Bind(&host, host.Table(2), false);
    EXPECT_EQ(s.Write("x", 1), 1u);
    EXPECT_EQ(ErrorOf([&] { s.Flush(); }), 8u);
    EXPECT_EQ(ErrorOf([&] { s.Bind(&host, host.Table(7), false); }), 6u);
    EXPECT_EQ(host.dirtyOut, 0);
}

TEST(HostStreams, OnlyOwningAdaptersRelease) {
    fake::InStream in;
    fake::OutStream out;
    { PrivateOrvalisITRSInputStream s(&in, in.Table(), false); }
    { PrivateOrvalisITRSOutputStream s(&out, out.Table(), false); }
    EXPECT_EQ(in.n[1], 0);
    EXPECT_EQ(out.n[1], 0);

    { PrivateOrvalisITRSInputStream s(&in, in.Table(), true); }
    EXPECT_EQ(in.n[1], 1);
    // Rebinding does not release the old handle; the new one goes at the end.
    fake::InStream second;
    {
        PrivateOrvalisITRSInputStream s(&in, in.Table(), true);
        s.Bind(&second, second.Table(), true);
    }
    EXPECT_EQ(in.n[1], 1);
    EXPECT_EQ(second.n[1], 1);

    // An owning adapter whose table has no function 1 does nothing.
    { PrivateOrvalisITRSOutputStream s(&out, out.Table(0), true); }
    EXPECT_EQ(out.n[1], 0);
    // The interface's Release deletes the adapter, releasing the handle.
    (new PrivateOrvalisITRSOutputStream(&out, out.Table(), true))->Release();
    EXPECT_EQ(out.n[1], 1);
}

TEST(HostStreams, ResultWordsAreClearedBeforeTheCall) {
    // A host that reports success and stores nothing gives 0.
    fake::InStream in;
    in.raw.Set(
        3, +[](void*, uint64_t*) -> uint32_t { return 0; });
    in.raw.Set(
        6, +[](void*, uint32_t*) -> uint32_t { return 0; });
    in.raw.Set(1, &fake::InStream::Release);
    PrivateOrvalisITRSInputStream s(&in, in.raw.Get(9), false);
    EXPECT_EQ(s.Tell(), 0u);
    EXPECT_FALSE(s.IsEOF());
}

}  // namespace
