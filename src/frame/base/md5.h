// MD5 message digest (RFC 1321) and the output stream that hashes what is
// written to it. Every checksum the library hands out is such a digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/io/bin_buffered_output_stream.h"

namespace orvl {

inline constexpr size_t kMD5BlockSize = 64;
inline constexpr size_t kMD5DigestSize = 16;

struct MD5Context {
    uint32_t count[2];           // message length in bits, low word first
    uint32_t state[4];           // chaining words A, B, C, D
    uint8_t buffer[kMD5BlockSize];  // bytes of the block being collected
    uint8_t digest[kMD5DigestSize];  // the result, valid after MD5DigestFinal
};

void MD5DigestInit(MD5Context& context);
// Appends `length` bytes to the message. `input` may be null only when
// `length` is 0.
void MD5DigestUpdate(MD5Context& context, const uint8_t* input, size_t length);
// Runs the compression function on one 64-byte block.
void MD5DigestTransform(uint32_t state[4], const uint8_t block[kMD5BlockSize]);
// Pads the message, stores the digest in context.digest and returns it.
const uint8_t* MD5DigestFinal(MD5Context& context);

// Writes n bytes as 2·n upper-case hexadecimal digits, high nibble first,
// replacing the contents of `out`. Returns 2·n.
uint64_t FormatDigestHex(const uint8_t* bytes, uint64_t n, std::string& out);

}  // namespace orvl

namespace vtrs {

// Keeps no output: everything written is fed, in order, to an MD5 digest.
// A plain value of fixed size that is copied freely; the digest starts only
// with the first operation.
class MD5BinBufferedOutputStream final : public ITRSBinBufferedOutputStream {
public:
    MD5BinBufferedOutputStream() : ITRSBinBufferedOutputStream(orvl::kMD5BlockSize) {}
    MD5BinBufferedOutputStream(const MD5BinBufferedOutputStream& other);
    MD5BinBufferedOutputStream& operator=(const MD5BinBufferedOutputStream& other);
    ~MD5BinBufferedOutputStream() override = default;

    uint64_t FlushBuffer(uint64_t count) override;
    uint64_t WriteByte(uint8_t value) override;
    uint64_t WriteBytes(const void* data, uint64_t length) override;
    uint64_t WriteString(const char* text) override;
    // The 16 digest bytes. The first call completes the digest; later calls
    // return the same bytes, and nothing written in between reaches them.
    const uint8_t* Finish() override;
    uint64_t GetResultSize() override;

    // Back to a new stream: the next operation starts a new digest.
    virtual void Reset() { Clear(); }
    // Starts the digest unless it has started already.
    virtual void Initialize();

private:
    void StartDigest();
    [[gnu::noinline]] uint64_t WriteBlocks(const uint8_t* p, uint64_t length);
    void Clear() {
        capacity = orvl::kMD5BlockSize;
        started_ = false;
        finished_ = false;
        buffered_ = 0;
    }

    bool started_ = false;
    bool finished_ = false;
    uint64_t buffered_ = 0;  // bytes waiting in staging_
    // Both are set when the digest starts (element records make many streams
    // that never start).
    uint8_t staging_[orvl::kMD5BlockSize];
    orvl::MD5Context context_;
};

}  // namespace vtrs
