/*
 * Tests ZipPkgStreamData on its own, with zlib called directly as the independent judge of its
 * deflated output and the source of damaged input. The data sit in an in-memory host file behind
 * 30 filler bytes, as an entry's data would behind its header. A reader gets start and end
 * offsets, is told the recorded size and CRC through Expect, and is then read; a writer starts
 * with both offsets equal and ends with Finish. Damaged data must raise code 31, and a failing
 * host operation must raise the I/O exception with code 29.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "package/package_exception.h"
#include "package/zip/zip_stream_data.h"
#include "zip3_memory_fs.h"

namespace {

using pkg::zip::ZipPkgStreamData;

// A fixed seed gives the same text in every run. The alphabet sets how far it compresses: 16
// values need about 4 bits a byte, so deflate can nearly halve it, while 256 values leave it
// nothing to gain.
std::string Pseudorandom(size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() % alphabet);
    return s;
}

uint32_t Crc(const std::string& s) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(s.data()), s.size()));
}

// Raw deflate of a text by zlib itself.
std::string RawDeflate(const std::string& s) {
    z_stream zs{};
    // Negative window bits give raw deflate data without the zlib header and checksum, the form
    // zip entries hold. The output below is sized by deflateBound, so one call with Z_FINISH is
    // enough.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, s.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    zs.avail_in = static_cast<uInt>(s.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// The size must be the true length: a longer stream does not reach Z_STREAM_END, and a shorter one
// leaves zero bytes at the tail that spoil the caller's comparison.
std::string RawInflate(const std::string& s, size_t size) {
    z_stream zs{};
    inflateInit2(&zs, -15);
    std::string out(size, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    zs.avail_in = static_cast<uInt>(s.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

template <typename F>
uint32_t CodeOf(F&& f) {
    // An exception of another type is not caught here and fails the test; 0 means nothing was
    // thrown.
    try {
        f();
    } catch (const pkg::PackageException& e) {
        return e.GetCode();
    }
    return 0;
}

class StreamData : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 30;  // where an entry's data begin after a header

    ziptest3::MemoryHostFs host_;

    std::shared_ptr<pkg::IPkgFSFile> Open(const std::string& name, uint32_t mode) {
        std::shared_ptr<pkg::IPkgFSFileName> fileName;
        host_.FileSystem()->MakeFileName(fileName, name);
        std::shared_ptr<pkg::IPkgFSFile> file;
        host_.FileSystem()->OpenFile(file, fileName, mode);
        return file;
    }
    // A file whose bytes kStart.. are the given data.
    std::shared_ptr<pkg::IPkgFSFile> FileWith(const std::string& data) {
        // Filler stands on both sides, so a read that starts early or runs past the end picks up
        // bytes that are not part of the data.
        host_.Bytes("in") = std::string(kStart, 'H') + data + "TRAILER";
        return Open("in", 1);
    }
    // Reads everything in pieces of the given size.
    static std::string ReadAll(ZipPkgStreamData& d, size_t piece) {
        std::string out;
        std::vector<char> buf(piece);
        for (;;) {
            const size_t n = d.Read(buf.data(), piece);
            if (n == 0) return out;
            EXPECT_LE(n, piece);
            out.append(buf.data(), n);
        }
    }
    // Writes data through a data object at kStart and returns the bytes it left.
    std::string WriteThrough(const std::string& data, uint32_t method, size_t piece) {
        auto file = Open("out", 3);
        file->Write(std::string(kStart, 'H').data(), kStart);
        // Start and end are equal because no data are written yet; the filler goes in first so
        // that the file stands at offset 30.
        ZipPkgStreamData d(file, method, kStart, kStart, true);
        for (size_t at = 0; at < data.size(); at += piece) {
            const size_t n = std::min(piece, data.size() - at);
            EXPECT_EQ(d.Write(data.data() + at, n), n);
        }
        // The second Finish must be harmless: if it wrote anything more, the returned bytes would
        // no longer match what the callers expect.
        d.Finish();
        d.Finish();
        EXPECT_EQ(d.End(), d.Position());
        return host_.Bytes("out").substr(kStart);
    }
};

TEST_F(StreamData, DeflatedDataRoundTripWithZlibInEveryPieceSize) {
    const std::string text = Pseudorandom(300000, 1, 16);
    for (size_t piece : {size_t{1} << 20, size_t{4096}, size_t{7}}) {
        const std::string compressed = WriteThrough(text, 8, piece);
        EXPECT_LT(compressed.size(), text.size());
        EXPECT_EQ(RawInflate(compressed, text.size()), text) << piece;

        auto file = FileWith(compressed);
        ZipPkgStreamData d(file, 8, kStart, kStart + static_cast<int64_t>(compressed.size()), false);
        d.Expect(text.size(), Crc(text), true);
        EXPECT_EQ(ReadAll(d, piece == 7 ? 4093 : piece), text) << piece;
        d.Finish();
    }
}

TEST_F(StreamData, StoredDataPassUnchangedAndReadInPieces) {
    const std::string text = "0123456789";
    EXPECT_EQ(WriteThrough(text, 0, 3), text);
    auto file = FileWith(text);
    ZipPkgStreamData d(file, 0, kStart, kStart + 10, false);
    d.Expect(10, Crc(text), true);
    char buf[4];
    EXPECT_EQ(d.Read(buf, 4), 4u);
    EXPECT_EQ(d.Read(buf, 4), 4u);
    EXPECT_EQ(d.Read(buf, 4), 2u);
    EXPECT_EQ(d.Read(buf, 4), 0u);
}

TEST_F(StreamData, DeflateWithoutInputWritesNothing) {
    // Zlib itself emits a two-byte stream for empty input; the data object must leave no bytes at
    // all.
    EXPECT_EQ(WriteThrough("", 8, 1), "");
}

TEST_F(StreamData, DamagedDataAreRefusedByTheReadThatCompletesThem) {
    const std::string text = Pseudorandom(50000, 2, 8);
    const std::string compressed = RawDeflate(text);
    struct Case {
        const char* what;
        std::string data;
        uint64_t size;
        uint32_t crc;
    };
    std::string flipped = compressed;
    flipped[flipped.size() / 2] ^= 0x55;
    // With the size one too large the stream ends a byte short; with it one too small a byte is
    // still to come. In the first case only the CRC differs, so the error can show only once the
    // last byte is produced.
    const Case cases[] = {
        {"wrong CRC", compressed, text.size(), Crc(text) ^ 1},
        {"recorded size larger", compressed, text.size() + 1, Crc(text)},
        {"recorded size smaller", compressed, text.size() - 1, Crc(text)},
        {"truncated data", compressed.substr(0, compressed.size() / 2), text.size(), Crc(text)},
        {"corrupt data", flipped, text.size(), Crc(text)},
    };
    for (const Case& c : cases) {
        auto file = FileWith(c.data);
        ZipPkgStreamData d(file, 8, kStart, kStart + static_cast<int64_t>(c.data.size()), false);
        d.Expect(c.size, c.crc, true);
        // Asking for exactly the recorded size is enough to be told.
        std::string buf(c.size, '\0');
        EXPECT_EQ(CodeOf([&] {
                      size_t got = 0;
                      while (got < buf.size()) {
                          const size_t n = d.Read(buf.data() + got, buf.size() - got);
                          if (n == 0) break;
                          got += n;
                      }
                      // A buffer filled without an exception gives code 0 and fails the check, so
                      // the error must come no later than the read that delivers the last byte.
                      // When a read returns 0 early, one more read must raise it.
                      if (got == buf.size()) return;
                      d.Read(buf.data(), 1);
                  }),
                  31u)
            << c.what;
    }
}

TEST_F(StreamData, AReadStoppedByDamagedDataLeavesNothingForTheNextRead) {
    // The damaged stream stops with input left unread; its finished state
    // serves the next stream, which must not see that input.
    const std::string text = Pseudorandom(60000, 4, 8);
    const std::string compressed = RawDeflate(text);
    std::string flipped = compressed;
    // The damage sits near the front, so that much of the input still lies ahead when decoding
    // stops.
    flipped[100] ^= 0x20;
    {
        auto file = FileWith(flipped);
        ZipPkgStreamData d(file, 8, kStart, kStart + static_cast<int64_t>(flipped.size()), false);
        d.Expect(text.size(), Crc(text), true);
        EXPECT_EQ(CodeOf([&] { ReadAll(d, 1 << 16); }), 31u);
        d.Finish();
    }
    auto file = FileWith(compressed);
    ZipPkgStreamData d(file, 8, kStart, kStart + static_cast<int64_t>(compressed.size()), false);
    d.Expect(text.size(), Crc(text), true);
    EXPECT_EQ(ReadAll(d, 1 << 16), text);
    d.Finish();
}

TEST_F(StreamData, StoredEntriesWhoseSizesDisagreeAreRefused) {
    auto file = FileWith("abcdef");
    ZipPkgStreamData d(file, 0, kStart, kStart + 6, false);
    // For stored data the range itself is the size, so 6 bytes against a recorded 5 are refused by
    // Expect, before any read. Below, the sizes agree and the wrong CRC shows only when the data
    // are read.
    EXPECT_EQ(CodeOf([&] { d.Expect(5, 0, true); }), 31u);
    ZipPkgStreamData e(file, 0, kStart, kStart + 6, false);
    e.Expect(6, Crc("abcdeX"), true);
    char buf[8];
    EXPECT_EQ(CodeOf([&] { e.Read(buf, 8); }), 31u);
}

TEST_F(StreamData, ADeflateBombStopsAtTheRecordedSizeInBoundedMemory) {
    // 8 MiB of zeros deflate to about 8 KiB; the record claims 1000 bytes.
    const std::string zeros(size_t{8} << 20, '\0');
    const std::string bomb = RawDeflate(zeros);
    ASSERT_LT(bomb.size(), size_t{100000});
    auto file = FileWith(bomb);
    ZipPkgStreamData d(file, 8, kStart, kStart + static_cast<int64_t>(bomb.size()), false);
    // The CRC is right for the first 1000 bytes, so only the surplus output can cause the refusal.
    // The 1 MiB buffer is far larger than the record, so it cannot be what limits the output.
    d.Expect(1000, Crc(std::string(1000, '\0')), true);
    std::vector<char> buf(1 << 20);
    EXPECT_EQ(CodeOf([&] {
                  while (d.Read(buf.data(), buf.size()) != 0) {
                  }
              }),
              31u);
    EXPECT_LE(d.Produced(), 1000u);
}

TEST_F(StreamData, FailuresWhileFinishingPassOn) {
    const std::string text = Pseudorandom(20000, 3, 256);
    // The fault moves one operation later each round until a run ends without reaching it, so the
    // number of operations need not be known beforehand.
    for (long failAt = 1;; ++failAt) {
        auto file = Open("out", 3);
        // The plan is reset after the open, so counting starts with the operations of the data
        // object.
        host_.plan = {};
        host_.plan.failAt = failAt;
        bool threw = false;
        try {
            ZipPkgStreamData d(file, 8, kStart, kStart, true);
            EXPECT_EQ(d.Write(text.data(), text.size()), text.size());
            d.Finish();
        } catch (const pkg::PackageIOException& e) {
            threw = true;
            EXPECT_EQ(e.GetCode(), 29u);
        }
        if (!host_.plan.failed) {
            EXPECT_FALSE(threw);
            // Guards against an empty proof: at least one earlier round must have met its fault.
            EXPECT_GT(failAt, 1);
            break;
        }
        EXPECT_TRUE(threw) << failAt;
    }
}

}  // namespace
