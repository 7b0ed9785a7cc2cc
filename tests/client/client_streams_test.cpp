// Stream objects over host stream tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client/client_streams.h"
#include "frame/error.h"
#include "frame/io/host_fakes.h"

namespace {

using orvl::ZDKMClientInputStream;
using orvl::ZDKMClientOutputStream;

// Only orvl::error is caught: its code is the result, and 0 means f returned normally. Another
// exception type passes through and fails the test.
uint32_t ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

TEST(ClientInputStream, ShortTablesLeaveTheirLaterFunctionsOut) {
    fake::InStream host;
    host.data = "0123456789";
    // With 1 stored, a host that was asked would report the end, so the false from IsEOF below
    // shows that the object answered by itself.
    host.eof = 1;
    {
        // A count of 4 leaves release, Read, Tell and GetSize usable. The calls from GetRemaining
        // on need entries 5 to 9 and fall back to 0, false or nothing.
        ZDKMClientInputStream in(&host, host.Table(4));
        char buffer[4];
        EXPECT_EQ(in.Read(buffer, 4), 4u);
        EXPECT_EQ(std::string(buffer, 4), "0123");
        EXPECT_EQ(in.Tell(), 4u);
        EXPECT_EQ(in.GetSize(), 10u);
        // The fallback is not worked out from the other entries: size 10 minus position 4 would
        // give 6.
        EXPECT_EQ(in.GetRemaining(), 0u) << "word 5 is past the count";
        EXPECT_FALSE(in.IsEOF());
        EXPECT_EQ(in.Skip(3), 0u);
        in.Close(1);
        in.Reset();
        EXPECT_EQ(host.n[5] + host.n[6] + host.n[7] + host.n[8] + host.n[9], 0);
    }
    EXPECT_EQ(host.n[1], 1) << "the host stream is released with the object";
}

TEST(ClientInputStream, LongTablesAreUsedForTheirFirstNineFunctions) {
    fake::InStream host;
    host.data = "abcdef";
    ZDKMClientInputStream in(&host, host.Table(12));
    EXPECT_EQ(in.Skip(2), 2u);
    EXPECT_EQ(in.GetRemaining(), 4u);
    in.Close(3);
    EXPECT_EQ(host.closeArg, 3u);
    in.Reset();
    EXPECT_EQ(in.Tell(), 0u);
    struct Case {
        uint32_t stored;
        bool atEnd;
    };
    // Only a stored 1 counts as the end. 2 and 0xFFFFFFFF are nonzero yet give false, so a plain
    // truth test in IsEOF would break this.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{0xFFFFFFFF, false}}) {
        host.eof = c.stored;
        EXPECT_EQ(in.IsEOF(), c.atEnd) << c.stored;
    }
}

TEST(ClientInputStream, HostFailuresAreReported) {
    fake::InStream host;
    host.data = "abc";
    ZDKMClientInputStream in(&host, host.Table());
    char buffer[8];
    host.fail[2] = 17;
    EXPECT_EQ(ErrorCode([&] { in.Read(buffer, 8); }), 17u);
    host.fail[2] = 0;
    // The host's own failure code is back at 0, so the 2 expected here comes from checking the
    // returned count against the 3 bytes requested.
    host.overclaim = 1;
    EXPECT_EQ(ErrorCode([&] { in.Read(buffer, 3); }), 2u) << "more than asked";
    host.fail[9] = 5;
    EXPECT_EQ(ErrorCode([&] { in.Reset(); }), 5u);
    host.fail[6] = 4;
    EXPECT_EQ(ErrorCode([&] { in.IsEOF(); }), 4u);
}

TEST(ClientOutputStream, WritesAndReportsFailures) {
    fake::OutStream host;
    {
        ZDKMClientOutputStream out(&host, host.Table(12));
        EXPECT_EQ(out.Write("hello", 5), 5u);
        EXPECT_EQ(out.Tell(), 5u);
        EXPECT_EQ(out.GetSize(), 1005u);
        out.Flush();
        out.Close();
        EXPECT_EQ(host.n[3], 1);
        EXPECT_EQ(host.n[6], 1);

        // The host now reports one byte fewer than it was given, 2 for the 3 of "abc", and Write
        // turns that into code 2.
        host.countDelta = -1;
        EXPECT_EQ(ErrorCode([&] { out.Write("abc", 3); }), 2u) << "a short write";
        host.countDelta = 0;
        for (int k : {2, 3, 6}) {
            host.fail[k] = 9;
            EXPECT_EQ(ErrorCode([&] {
                          if (k == 2) out.Write("x", 1);
                          if (k == 3) out.Flush();
                          if (k == 6) out.Close();
                      }),
                      9u)
                << k;
            host.fail[k] = 0;
        }
    }
    // The short write still left its three bytes in the host, while the "x" refused with code 9
    // did not arrive.
    EXPECT_EQ(host.data, "helloabc");
    EXPECT_EQ(host.n[1], 1);

    // Release (slot 1) destroys the object and so ends the host stream.
    fake::OutStream other;
    auto* out = new ZDKMClientOutputStream(&other, other.Table());
    out->Release();
    EXPECT_EQ(other.n[1], 1);
}

TEST(ClientStreams, WithoutFunctionsNothingIsCalled) {
    fake::InStream inHost;
    fake::OutStream outHost;
    {
        ZDKMClientInputStream in(&inHost, inHost.Table(0));
        ZDKMClientOutputStream out(&outHost, outHost.Table(0));
        ZDKMClientInputStream none(nullptr, nullptr);
        char buffer[2];
        EXPECT_EQ(in.Read(buffer, 2), 0u);
        EXPECT_EQ(none.Read(buffer, 2), 0u);
        // An absent Write entry gives 0 without an error, unlike a present one that reports fewer
        // bytes than it was offered.
        EXPECT_EQ(out.Write("ab", 2), 0u);
        out.Close();
    }
    EXPECT_EQ(inHost.n[1] + inHost.n[2] + outHost.n[1] + outHost.n[2] + outHost.n[6], 0)
        << "no Release either";
}

}  // namespace
