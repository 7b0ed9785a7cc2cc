// The binary buffered output stream: typed values reduced to bytes, in a
// fixed little-endian form whatever the host's byte order.
#pragma once

#include <bit>
#include <cstdint>

namespace vtrs {

class ITRSBinBufferedOutputStream {
public:
    ITRSBinBufferedOutputStream() = default;
    explicit ITRSBinBufferedOutputStream(uint64_t bufferCapacity) : capacity(bufferCapacity) {}
    virtual ~ITRSBinBufferedOutputStream() = default;

    virtual uint64_t FlushBuffer(uint64_t count) = 0;

    // Each typed write hands the value's bytes to WriteByte, least
    // significant first, and returns the value's size in bytes.
    virtual uint64_t WriteDouble(double value) { return WriteLittleEndian(std::bit_cast<uint64_t>(value), 8); }
    virtual uint64_t WriteFloat(float value) { return WriteLittleEndian(std::bit_cast<uint32_t>(value), 4); }
    virtual uint64_t WriteUInt32(uint32_t value) { return WriteLittleEndian(value, 4); }
    virtual uint64_t WriteUInt16(uint16_t value) { return WriteLittleEndian(value, 2); }
    virtual uint64_t WriteInt32(int32_t value) { return WriteLittleEndian(static_cast<uint32_t>(value), 4); }
    virtual uint64_t WriteInt16(int16_t value) { return WriteLittleEndian(static_cast<uint16_t>(value), 2); }
    virtual uint64_t WriteBool(bool value) { return WriteLittleEndian(value ? 1u : 0u, 1); }

    virtual uint64_t WriteByte(uint8_t value) = 0;
    virtual uint64_t WriteBytes(const void* data, uint64_t length) = 0;
    virtual uint64_t WriteString(const char* text) = 0;
    // The result bytes (GetResultSize of them), or null for a stream that
    // keeps no result.
    virtual const uint8_t* Finish() = 0;
    virtual uint64_t GetResultSize() = 0;

    uint64_t Capacity() const { return capacity; }

protected:
    ITRSBinBufferedOutputStream(const ITRSBinBufferedOutputStream&) = default;
    ITRSBinBufferedOutputStream& operator=(const ITRSBinBufferedOutputStream&) = default;

    uint64_t capacity = 0;  // size of the staging buffer, 0 for none

private:
    uint64_t WriteLittleEndian(uint64_t bits, unsigned size) {
        for (unsigned i = 0; i < size; ++i) WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
        return size;
    }
};

}  // namespace vtrs
