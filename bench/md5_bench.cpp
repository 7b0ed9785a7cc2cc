// MD5 stream throughput against OpenSSL's MD5 (EVP interface), on the same
// bytes in the same binary: 64 KiB writes and writes of 1 to 8 bytes. The
// ratio of the two throughputs is printed after the runs.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame/base/md5.h"

namespace {

constexpr size_t kMessageSize = 64 * 1024;

// Filled once from a fixed seed, so all four benchmarks hash the same bytes in every run.
const std::vector<uint8_t>& Message() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> v(kMessageSize);
        std::mt19937 rng(7);
        for (auto& b : v) b = static_cast<uint8_t>(rng());
        return v;
    }();
    return data;
}

// Piece lengths of 1 to 8 bytes that together cover the message.
const std::vector<uint32_t>& SmallPieces() {
    static const std::vector<uint32_t> pieces = [] {
        std::vector<uint32_t> v;
        std::mt19937 rng(11);
        size_t at = 0;
        while (at < kMessageSize) {
            // Each piece has at least one byte, so the loop ends, and the last is cut to what is
            // left: with 3 bytes to go, a draw of 7 gives 3. The lengths therefore add up to the
            // message exactly, and the readers need no bounds check.
            const uint32_t n = std::min<uint32_t>(1 + rng() % 8, static_cast<uint32_t>(kMessageSize - at));
            v.push_back(n);
            at += n;
        }
        return v;
    }();
    return pieces;
}

// The stream is reached through its interface, as the checksum code does.
vtrs::ITRSBinBufferedOutputStream* Opaque(vtrs::ITRSBinBufferedOutputStream* s) {
    // Makes the compiler treat the pointer as unknown from here on, so it cannot use the concrete
    // type to bypass the virtual calls.
    benchmark::DoNotOptimize(s);
    return s;
}

void BM_Large_Orvalis(benchmark::State& state) {
    const std::vector<uint8_t>& data = Message();
    for (auto _ : state) {
        // Each iteration hashes one whole message with a new stream, so construction and Finish
        // are part of the measured time.
        vtrs::MD5BinBufferedOutputStream md5;
        vtrs::ITRSBinBufferedOutputStream* s = Opaque(&md5);
        s->WriteBytes(data.data(), data.size());
        benchmark::DoNotOptimize(s->Finish());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Large_OpenSSL(benchmark::State& state) {
    const std::vector<uint8_t>& data = Message();
    // Algorithm and context are obtained once, outside the timed loop; EVP_DigestInit_ex then
    // starts a new digest in the same context on each iteration.
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Small_Orvalis(benchmark::State& state) {
    const std::vector<uint8_t>& data = Message();
    const std::vector<uint32_t>& pieces = SmallPieces();
    for (auto _ : state) {
        vtrs::MD5BinBufferedOutputStream md5;
        vtrs::ITRSBinBufferedOutputStream* s = Opaque(&md5);
        const uint8_t* p = data.data();
        // Both small benchmarks go through the same list of lengths, so the cost of the loop
        // itself falls on either side alike.
        for (uint32_t n : pieces) {
            s->WriteBytes(p, n);
            p += n;
        }
        benchmark::DoNotOptimize(s->Finish());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Small_OpenSSL(benchmark::State& state) {
    const std::vector<uint8_t>& data = Message();
    const std::vector<uint32_t>& pieces = SmallPieces();
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, md, nullptr);
        const uint8_t* p = data.data();
        for (uint32_t n : pieces) {
            EVP_DigestUpdate(ctx, p, n);
            p += n;
        }
        EVP_DigestFinal_ex(ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The function names become the benchmark names that main puts together for its lookup, so
// renaming one means changing main as well.
BENCHMARK(BM_Large_Orvalis);
BENCHMARK(BM_Large_OpenSSL);
BENCHMARK(BM_Small_Orvalis);
BENCHMARK(BM_Small_OpenSSL);


}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        for (const char* workload : {"Large", "Small"}) {
            // Builds names such as BM_Large_Orvalis from the workload.
            const double ours = r.Rate(std::string("BM_") + workload + "_Orvalis");
            const double theirs = r.Rate(std::string("BM_") + workload + "_OpenSSL");
            // Leaves out a workload without both rates, for instance when a filter skipped one
            // side, which also keeps the division below away from zero.
            if (ours <= 0 || theirs <= 0) continue;
            // MB here means 1000000 bytes, and a ratio above 1 means that the MD5 stream is faster
            // than OpenSSL.
            std::printf("%-6s writes: MD5 stream %.1f MB/s, OpenSSL %.1f MB/s, ratio %.3f\n",
                        workload, ours / 1e6, theirs / 1e6, ours / theirs);
        }
    });
}
