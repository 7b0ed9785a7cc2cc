#include "frame/base/md5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace orvl {
namespace {

// T[i] = floor(2^32 · |sin(i + 1)|).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Which message word step i of the 64 adds.
constexpr size_t WordIndex(size_t i) {
    switch (i / 16) {
        case 0: return i % 16;
        case 1: return (5 * i + 1) % 16;
        case 2: return (3 * i + 5) % 16;
        default: return (7 * i) % 16;
    }
}

// One step. The four chaining words rotate roles from step to step, so the
// word updated by step i is v[(4 - i % 4) % 4]; with constant indices the
// words stay in registers. Each round function is arranged so that b, the
// word computed last, enters as late as possible.
template <size_t I>
[[gnu::always_inline]] inline void Step(uint32_t (&v)[4], const uint32_t (&x)[16]) {
    constexpr size_t a = (64 - I) % 4, b = (65 - I) % 4, c = (66 - I) % 4, d = (67 - I) % 4;
    uint32_t sum = v[a] + kSine[I] + x[WordIndex(I)];
    if constexpr (I < 16) {
        sum += v[d] ^ (v[b] & (v[c] ^ v[d]));
    } else if constexpr (I < 32) {
        // (b & d) | (c & ~d): the two terms share no bit, so they add.
        sum += (v[c] & ~v[d]);
        sum += (v[b] & v[d]);
    } else if constexpr (I < 48) {
        sum += v[b] ^ (v[c] ^ v[d]);
    } else {
        sum += v[c] ^ (v[b] | ~v[d]);
    }
    v[a] = v[b] + std::rotl(sum, kShift[I / 16][I % 4]);
}

template <size_t... I>
[[gnu::always_inline]] inline void AllSteps(uint32_t (&v)[4], const uint32_t (&x)[16], std::index_sequence<I...>) {
    (Step<I>(v, x), ...);
}

inline uint32_t LoadLittleEndian(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
    return w;
}

inline void StoreLittleEndian(uint8_t* p, uint32_t w) {
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
    std::memcpy(p, &w, sizeof w);
}

}  // namespace

void MD5DigestTransform(uint32_t state[4], const uint8_t block[kMD5BlockSize]) {
    uint32_t x[16];
    for (size_t i = 0; i < 16; ++i) x[i] = LoadLittleEndian(block + 4 * i);
    uint32_t v[4] = {state[0], state[1], state[2], state[3]};
    AllSteps(v, x, std::make_index_sequence<64>{});
    state[0] += v[0];
    state[1] += v[1];
    state[2] += v[2];
    state[3] += v[3];
}

void MD5DigestInit(MD5Context& context) {
    context.count[0] = context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void MD5DigestUpdate(MD5Context& context, const uint8_t* input, size_t length) {
    if (length == 0) return;
    const size_t index = (context.count[0] >> 3) & 0x3F;
    // The bit count is kept modulo 2^64.
    const uint64_t bits = (uint64_t{context.count[1]} << 32 | context.count[0]) + (uint64_t{length} << 3);
    context.count[0] = static_cast<uint32_t>(bits);
    context.count[1] = static_cast<uint32_t>(bits >> 32);

    const size_t room = kMD5BlockSize - index;
    if (length < room) {
        std::memcpy(context.buffer + index, input, length);
        return;
    }
    size_t i = 0;
    if (index != 0) {
        std::memcpy(context.buffer + index, input, room);
        MD5DigestTransform(context.state, context.buffer);
        i = room;
    }
    for (; length - i >= kMD5BlockSize; i += kMD5BlockSize) MD5DigestTransform(context.state, input + i);
    if (i < length) std::memcpy(context.buffer, input + i, length - i);
}

const uint8_t* MD5DigestFinal(MD5Context& context) {
    uint8_t bits[8];
    StoreLittleEndian(bits, context.count[0]);
    StoreLittleEndian(bits + 4, context.count[1]);
    // Pad with 0x80 and zeros to 56 bytes modulo 64, then the bit count.
    static constexpr uint8_t kPadding[kMD5BlockSize] = {0x80};
    const size_t index = (context.count[0] >> 3) & 0x3F;
    MD5DigestUpdate(context, kPadding, index < 56 ? 56 - index : 120 - index);
    MD5DigestUpdate(context, bits, sizeof bits);
    for (size_t i = 0; i < 4; ++i) StoreLittleEndian(context.digest + 4 * i, context.state[i]);
    return context.digest;
}

uint64_t FormatDigestHex(const uint8_t* bytes, uint64_t n, std::string& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.clear();
    if (bytes == nullptr) return 0;
    out.resize(2 * n);
    for (uint64_t i = 0; i < n; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return 2 * n;
}

}  // namespace orvl

namespace vtrs {

MD5BinBufferedOutputStream::MD5BinBufferedOutputStream(const MD5BinBufferedOutputStream& other)
    : ITRSBinBufferedOutputStream(orvl::kMD5BlockSize) {
    if (other.started_) *this = other;
}

// A stream that has not started carries nothing worth copying: the result is
// a new stream whatever the target held.
MD5BinBufferedOutputStream& MD5BinBufferedOutputStream::operator=(const MD5BinBufferedOutputStream& other) {
    if (this == &other) return *this;
    if (!other.started_) {
        Clear();
        return *this;
    }
    capacity = other.capacity;
    started_ = true;
    finished_ = other.finished_;
    buffered_ = other.buffered_;
    std::memcpy(staging_, other.staging_, sizeof staging_);
    context_ = other.context_;
    return *this;
}

void MD5BinBufferedOutputStream::StartDigest() {
    started_ = true;
    orvl::MD5DigestInit(context_);
    std::memset(staging_, 0, sizeof staging_);
}

void MD5BinBufferedOutputStream::Initialize() {
    if (!started_) StartDigest();
}

uint64_t MD5BinBufferedOutputStream::FlushBuffer(uint64_t count) {
    Initialize();
    if (finished_) return 0;
    // Only bytes actually buffered are fed.
    count = std::min(count, buffered_);
    orvl::MD5DigestUpdate(context_, staging_, count);
    buffered_ = 0;
    return count;
}

uint64_t MD5BinBufferedOutputStream::WriteByte(uint8_t value) {
    Initialize();
    if (finished_) return 1;
    staging_[buffered_++] = value;
    if (buffered_ == orvl::kMD5BlockSize) FlushBuffer(buffered_);
    return 1;
}

namespace {

// Copies n bytes, 0 < n; short runs (names, numbers, typed values) without a
// library call: two overlapping moves cover any length up to twice the move.
inline void CopyShort(uint8_t* to, const uint8_t* from, uint64_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        // 1 to 3 bytes: first, middle and last (some of them the same).
        const uint8_t first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    }
}

}  // namespace

uint64_t MD5BinBufferedOutputStream::WriteBytes(const void* data, uint64_t length) {
    if (data == nullptr || length == 0) return 0;
    Initialize();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (length < orvl::kMD5BlockSize - buffered_) {
        CopyShort(staging_ + buffered_, p, length);
        buffered_ += length;
        return length;
    }
    if (finished_) return 0;
    return WriteBlocks(p, length);
}

// A write that fills the staging buffer: the buffer is completed and hashed,
// whole blocks that follow are hashed where they are, the rest is staged.
uint64_t MD5BinBufferedOutputStream::WriteBlocks(const uint8_t* p, uint64_t length) {
    const uint64_t room = orvl::kMD5BlockSize - buffered_;
    std::memcpy(staging_ + buffered_, p, room);
    buffered_ = orvl::kMD5BlockSize;
    FlushBuffer(buffered_);
    p += room;
    uint64_t left = length - room;
    for (; left >= orvl::kMD5BlockSize; left -= orvl::kMD5BlockSize, p += orvl::kMD5BlockSize)
        orvl::MD5DigestUpdate(context_, p, orvl::kMD5BlockSize);
    std::memcpy(staging_, p, left);
    buffered_ = left;
    return length;
}

uint64_t MD5BinBufferedOutputStream::WriteString(const char* text) {
    if (text == nullptr) return 0;
    return WriteBytes(text, std::strlen(text));
}

const uint8_t* MD5BinBufferedOutputStream::Finish() {
    if (!started_) {
        // Nothing was written: the digest of the empty message, without
        // running the padding through the compression function.
        static constexpr uint8_t kEmptyDigest[orvl::kMD5DigestSize] = {
            0xD4, 0x1D, 0x8C, 0xD9, 0x8F, 0x00, 0xB2, 0x04,
            0xE9, 0x80, 0x09, 0x98, 0xEC, 0xF8, 0x42, 0x7E};
        StartDigest();
        finished_ = true;
        std::memcpy(context_.digest, kEmptyDigest, sizeof kEmptyDigest);
        return context_.digest;
    }
    if (!finished_) {
        FlushBuffer(buffered_);
        finished_ = true;
        orvl::MD5DigestFinal(context_);
    }
    return context_.digest;
}

uint64_t MD5BinBufferedOutputStream::GetResultSize() {
    Initialize();
    return orvl::kMD5DigestSize;
}

}  // namespace vtrs
