/*
 * Checks the MD5 digest routines and the buffered stream built on them against known digests and
 * against each other. OnePiece hashes a whole input through the init, update and final routines
 * and serves as the reference; StreamDigest sends the same bytes through the stream, and both
 * results are compared as hex text. The tests then vary how the input is cut up, how full the
 * 64-byte buffer is, and when streams are finished, reset or copied. The last tests record the
 * bytes that typed writes produce and check the hex formatter that the other comparisons lean on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/base/md5.h"

namespace {

using vtrs::MD5BinBufferedOutputStream;

std::string Hex(const uint8_t* digest) {
    std::string s;
    orvl::FormatDigestHex(digest, orvl::kMD5DigestSize, s);
    return s;
}

// The reference path: one update call with the whole input, bypassing the stream and its staging
// buffer.
std::string OnePiece(const std::vector<uint8_t>& bytes) {
    orvl::MD5Context c;
    orvl::MD5DigestInit(c);
    orvl::MD5DigestUpdate(c, bytes.data(), bytes.size());
    return Hex(orvl::MD5DigestFinal(c));
}

std::string StreamDigest(const void* data, size_t n) {
    MD5BinBufferedOutputStream s;
    s.WriteBytes(data, n);
    return Hex(s.Finish());
}

// Since 131 is odd, the values repeat only after 256 bytes (7, 138, 13, ...). A block that is
// dropped, doubled or taken from the wrong offset therefore changes the digest, which constant
// data could hide.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + 7);
    return v;
}

constexpr const char* kEmptyDigest = "D41D8CD98F00B204E9800998ECF8427E";

TEST(MD5, Rfc1321TestSuite) {
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", kEmptyDigest},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        const size_t n = std::strlen(c.message);
        EXPECT_EQ(OnePiece(std::vector<uint8_t>(c.message, c.message + n)), c.digest) << c.message;
        MD5BinBufferedOutputStream s;
        EXPECT_EQ(s.WriteString(c.message), n);
        EXPECT_EQ(Hex(s.Finish()), c.digest) << c.message;
    }
    // A million 'a': the bit count runs past one 32-bit word of bytes · 8.
    const std::vector<uint8_t> million(1000000, 'a');
    EXPECT_EQ(StreamDigest(million.data(), million.size()), "7707D6AE4E027C70EEA2A935C2296F21");
}

TEST(MD5, PaddingBoundaries) {
    // Lengths around the 56-byte padding limit and the block size, fed
    // through the stream and through the digest routines in one piece.
    const std::vector<uint8_t> data = Pattern(200);
    // Padding needs one marker byte and eight length bytes. A tail of 55 still fits, as 55 + 1 + 8
    // = 64, while 56 forces an extra block; 119 and 120 are the same pair one block later.
    for (size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        const std::vector<uint8_t> part(data.begin(), data.begin() + n);
        EXPECT_EQ(StreamDigest(part.data(), n), OnePiece(part)) << n;
    }
}

TEST(MD5, RandomSplitsGiveTheOnePieceDigest) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        const size_t total = std::uniform_int_distribution<size_t>(0, 1500)(rng);
        std::vector<uint8_t> data(total);
        // Setting the low bit makes each byte odd and so never zero; a zero byte would end
        // WriteString early.
        for (auto& b : data) b = static_cast<uint8_t>(rng() | 1);  // no NUL, for WriteString
        const std::string expected = OnePiece(data);

        MD5BinBufferedOutputStream s;
        orvl::MD5Context direct;
        orvl::MD5DigestInit(direct);
        size_t at = 0;
        while (at < total) {
            const size_t left = total - at;
            const int kind = static_cast<int>(rng() % 4);
            // About a third of the pieces may reach 199 bytes and the rest stay at 8 or less, so
            // both block-crossing and buffer-only writes occur. A length of 0 is possible and
            // leaves at unchanged, which tests empty writes in mid-stream.
            size_t n = std::min<size_t>(left, rng() % 3 == 0 ? rng() % 200 : rng() % 9);
            // WriteByte consumes exactly one byte, so n must match it even if 0 was drawn; the
            // loop condition guarantees that one is left.
            if (kind == 0) n = 1;
            switch (kind) {
                case 0: EXPECT_EQ(s.WriteByte(data[at]), 1u); break;
                case 1:
                case 2: EXPECT_EQ(s.WriteBytes(data.data() + at, n), n); break;
                default: {
                    const std::string piece(data.begin() + at, data.begin() + at + n);
                    EXPECT_EQ(s.WriteString(piece.c_str()), n);
                }
            }
            // The plain digest context gets the same pieces, so its own handling of partial blocks
            // is tested along with the stream's.
            orvl::MD5DigestUpdate(direct, data.data() + at, n);
            at += n;
        }
        ASSERT_EQ(Hex(s.Finish()), expected) << "round " << round;
        ASSERT_EQ(Hex(orvl::MD5DigestFinal(direct)), expected) << "round " << round;
    }
}

TEST(MD5Stream, TwoHundredBytesHowEverWritten) {
    const std::vector<uint8_t> data = Pattern(200);
    const std::string whole = StreamDigest(data.data(), data.size());
    EXPECT_EQ(whole, OnePiece(data));

    MD5BinBufferedOutputStream bytes;
    for (uint8_t b : data) bytes.WriteByte(b);
    EXPECT_EQ(Hex(bytes.Finish()), whole);

    MD5BinBufferedOutputStream split;
    // 63 bytes leave one place free, the next single byte fills the block exactly, and 136 is two
    // whole blocks plus 8 left over.
    EXPECT_EQ(split.WriteBytes(data.data(), 63), 63u);
    EXPECT_EQ(split.WriteBytes(data.data() + 63, 1), 1u);
    EXPECT_EQ(split.WriteBytes(data.data() + 64, 136), 136u);
    EXPECT_EQ(Hex(split.Finish()), whole);
}

TEST(MD5Stream, EveryLengthAtEveryFillLevel) {
    // The largest case needs 63 + 140 = 203 bytes, which these 204 cover. A length of 140 spans
    // two whole blocks from any fill level.
    const std::vector<uint8_t> data = Pattern(64 + 140);
    for (size_t fill = 0; fill < 64; ++fill) {
        for (size_t n = 1; n <= 140; ++n) {
            MD5BinBufferedOutputStream s;
            s.WriteBytes(data.data(), fill);
            ASSERT_EQ(s.WriteBytes(data.data() + fill, n), n);
            const std::vector<uint8_t> all(data.begin(), data.begin() + fill + n);
            ASSERT_EQ(Hex(s.Finish()), OnePiece(all)) << fill << " + " << n;
        }
    }
}

TEST(MD5Stream, NewStreamAndNoOpWrites) {
    MD5BinBufferedOutputStream s;
    EXPECT_EQ(s.Capacity(), 64u);
    EXPECT_EQ(s.GetResultSize(), 16u);
    EXPECT_EQ(s.WriteString(nullptr), 0u);
    // A null pointer takes nothing even with a length of 5. The empty digest at the end shows that
    // none of these calls left a trace in the stream.
    EXPECT_EQ(s.WriteBytes(nullptr, 5), 0u);
    EXPECT_EQ(s.WriteBytes("x", 0), 0u);
    EXPECT_EQ(s.WriteString(""), 0u);
    EXPECT_EQ(Hex(s.Finish()), kEmptyDigest);
}

TEST(MD5Stream, FinishIsIdempotentAndLaterBytesAreDropped) {
    const std::vector<uint8_t> data = Pattern(100);
    MD5BinBufferedOutputStream s;
    s.WriteBytes(data.data(), 70);
    // The pointer is kept as well as the text, because a later Finish must return the same address
    // and not only equal bytes.
    const uint8_t* first = s.Finish();
    const std::string digest = Hex(first);
    EXPECT_EQ(digest, StreamDigest(data.data(), 70));

    EXPECT_EQ(s.WriteByte(0x55), 1u);
    EXPECT_EQ(s.WriteBytes(data.data(), 10), 10u);  // fits the staging buffer, kept unhashed
    // 11 bytes have been accepted since Finish, so 64 more exceed the capacity of 64. The write is
    // refused whole, with no part taken.
    EXPECT_EQ(s.WriteBytes(data.data(), 64), 0u);   // does not fit: refused
    EXPECT_EQ(s.WriteUInt32(7), 4u);
    EXPECT_EQ(s.FlushBuffer(10), 0u);
    // Filling the staging buffer after finishing never overruns it.
    for (int i = 0; i < 20; ++i) s.WriteBytes(data.data(), 9);
    // With the 180 bytes offered just above, these 200 go far beyond the 64-byte capacity. The
    // digest must still read the same afterwards.
    for (int i = 0; i < 200; ++i) s.WriteByte(1);

    EXPECT_EQ(s.Finish(), first);
    EXPECT_EQ(Hex(s.Finish()), digest);
}

TEST(MD5Stream, ResetStartsANewDigest) {
    const std::vector<uint8_t> data = Pattern(90);
    MD5BinBufferedOutputStream s;
    s.WriteBytes(data.data(), 90);
    s.Finish();
    s.Reset();
    s.WriteBytes(data.data(), 50);
    EXPECT_EQ(Hex(s.Finish()), StreamDigest(data.data(), 50));

    // Reset before finishing drops what was buffered and hashed.
    s.Reset();
    // 80 bytes are one whole block and 16 more, so both the hash state and the staging buffer hold
    // something for Reset to clear.
    s.WriteBytes(data.data(), 80);
    s.Reset();
    EXPECT_EQ(Hex(s.Finish()), kEmptyDigest);
}

TEST(MD5Stream, CopiesContinueWhereTheSourceWas) {
    const std::vector<uint8_t> data = Pattern(300);
    // The prefixes leave the source in three states: 5 bytes only buffered, exactly one block, and
    // one block with 36 bytes pending.
    for (size_t prefix : {5u, 64u, 100u}) {
        MD5BinBufferedOutputStream source;
        source.WriteBytes(data.data(), prefix);
        MD5BinBufferedOutputStream copy(source);
        MD5BinBufferedOutputStream assigned;
        // Gives the target foreign content first, so anything the assignment fails to overwrite
        // shows up in its digest.
        assigned.WriteBytes(data.data() + 200, 77);
        assigned = source;
        // The source moves on before the copies are finished; state shared between them would
        // change the digest of copy.
        source.WriteBytes(data.data() + prefix, 300 - prefix);

        EXPECT_EQ(Hex(copy.Finish()), StreamDigest(data.data(), prefix)) << prefix;
        EXPECT_EQ(Hex(source.Finish()), StreamDigest(data.data(), 300)) << prefix;
        // The assigned copy goes on on its own.
        assigned.WriteBytes(data.data() + prefix, 10);
        EXPECT_EQ(Hex(assigned.Finish()), StreamDigest(data.data(), prefix + 10)) << prefix;
    }

    // A finished copy keeps the digest and the finished state.
    MD5BinBufferedOutputStream done;
    done.WriteString("abc");
    done.Finish();
    MD5BinBufferedOutputStream doneCopy(done);
    doneCopy.WriteString("more");
    EXPECT_EQ(Hex(doneCopy.Finish()), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(MD5Stream, CopyOfANeverStartedStreamIsFresh) {
    MD5BinBufferedOutputStream unused;
    MD5BinBufferedOutputStream copy(unused);
    EXPECT_EQ(Hex(copy.Finish()), kEmptyDigest);

    // Assigning a never-started stream discards what the target held,
    // finished or not.
    MD5BinBufferedOutputStream target;
    target.WriteString("abc");
    target.Finish();
    target = unused;
    target.WriteString("a");
    EXPECT_EQ(Hex(target.Finish()), "0CC175B9C0F1B6A831C399E269772661");

    MD5BinBufferedOutputStream pending;
    pending.WriteBytes("xyz", 3);
    pending = MD5BinBufferedOutputStream();
    EXPECT_EQ(Hex(pending.Finish()), kEmptyDigest);
}

// Records what the interface's typed writes hand to WriteByte.
class ByteRecorder final : public vtrs::ITRSBinBufferedOutputStream {
public:
    uint64_t FlushBuffer(uint64_t) override { return 0; }
    uint64_t WriteByte(uint8_t b) override {
        bytes.push_back(b);
        return 1;
    }
    // Records nothing and returns 0, so a typed write that went through here rather than WriteByte
    // would fail both the count and the byte checks.
    uint64_t WriteBytes(const void*, uint64_t) override { return 0; }
    uint64_t WriteString(const char*) override { return 0; }
    const uint8_t* Finish() override { return nullptr; }
    uint64_t GetResultSize() override { return 0; }
    std::vector<uint8_t> bytes;
};

TEST(BinBufferedOutputStream, TypedWritesAreLittleEndian) {
    using B = std::vector<uint8_t>;
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain pointer, and one row can
        // drive both the recorder and the MD5 stream through the interface.
        uint64_t (*write)(vtrs::ITRSBinBufferedOutputStream&);
        B expected;
    };
    const Case cases[] = {
        {"double 1.0", [](auto& s) { return s.WriteDouble(1.0); }, B{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"float 0.1", [](auto& s) { return s.WriteFloat(0.1f); }, B{0xCD, 0xCC, 0xCC, 0x3D}},
        {"uint32", [](auto& s) { return s.WriteUInt32(0x01020304u); }, B{4, 3, 2, 1}},
        {"uint16", [](auto& s) { return s.WriteUInt16(0xA1B2); }, B{0xB2, 0xA1}},
        {"int32 -2", [](auto& s) { return s.WriteInt32(-2); }, B{0xFE, 0xFF, 0xFF, 0xFF}},
        {"int16 -256", [](auto& s) { return s.WriteInt16(-256); }, B{0x00, 0xFF}},
        {"bool true", [](auto& s) { return s.WriteBool(true); }, B{1}},
        {"bool false", [](auto& s) { return s.WriteBool(false); }, B{0}},
    };
    for (const Case& c : cases) {
        ByteRecorder r;
        EXPECT_EQ(c.write(r), c.expected.size()) << c.what;
        EXPECT_EQ(r.bytes, c.expected) << c.what;

        // The MD5 stream inherits them: the digest sees the same bytes.
        MD5BinBufferedOutputStream s;
        c.write(s);
        EXPECT_EQ(Hex(s.Finish()), StreamDigest(c.expected.data(), c.expected.size())) << c.what;
    }
}

TEST(FormatDigestHex, UpperCaseHighNibbleFirst) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x0F};
    std::string out = "previous";
    // The result counts characters, two for each byte. The old content of out is replaced rather
    // than appended to, and zero bytes leave it empty.
    EXPECT_EQ(orvl::FormatDigestHex(bytes, 3, out), 6u);
    EXPECT_EQ(out, "00AB0F");
    EXPECT_EQ(orvl::FormatDigestHex(bytes, 0, out), 0u);
    EXPECT_EQ(out, "");
}

}  // namespace
