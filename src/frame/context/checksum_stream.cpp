/*
 * Turns typed values into bytes in a fixed order and feeds them to the running MD5 of each element
 * they belong to. The typed writers end in Forward, the named ones in ForwardNamed, and both reach
 * the records through the owner context. Since every open element receives the bytes, an outer
 * element's digest also covers what is written inside its children.
 */
#include "frame/context/checksum_stream.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "frame/context/context.h"

namespace orvl {

namespace {

template <typename T>
struct LittleEndian {
    explicit LittleEndian(T value) {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<U>(value);
        // Shifting the unsigned bits gives the same bytes on any host and avoids sign extension:
        // 0x01020304 becomes 04 03 02 01, and the 16-bit value -2 becomes FE FF.
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    uint8_t bytes[sizeof(T)];
};

}  // namespace

uint64_t OrvalisBinBufferedOStream::FlushBuffer(uint64_t) { return 0; }
const uint8_t* OrvalisBinBufferedOStream::Finish() { return nullptr; }
uint64_t OrvalisBinBufferedOStream::GetResultSize() { return 0; }

uint64_t OrvalisBinBufferedOStream::Forward(const void* data, uint64_t size, bool raw) {
    if (!IsHashing() || owner_ == nullptr) return 0;
    uint64_t result = 0;
    ElementRecord& pending = owner_->recordTemplate;
    // Raw bytes skip a template without an element id, while typed values reach it regardless.
    // Each target overwrites result, so the innermost open element's return value is the one that
    // remains.
    if (pending_ && (!raw || pending.id != kNoElementId)) result = pending.md5.WriteBytes(data, size);
    for (ElementRecord& open : owner_->elementStack) result = open.md5.WriteBytes(data, size);
    return result;
}

uint64_t OrvalisBinBufferedOStream::ForwardNamed(const char* name, const void* data,
                                                 uint64_t size) {
    if (!IsHashing() || owner_ == nullptr) return 0;
    const uint64_t nameLength = name != nullptr ? std::strlen(name) : 0;
    uint64_t result = 0;
    // Name and value go in back to back, with no terminator or separator, and only the value's
    // write sets result. A null name adds no bytes. Unlike Forward, there is no test of the
    // template's id.
    auto feed = [&](ElementRecord& record) {
        record.md5.WriteBytes(name, nameLength);
        result = record.md5.WriteBytes(data, size);
    };
    if (pending_) feed(owner_->recordTemplate);
    for (ElementRecord& open : owner_->elementStack) feed(open);
    return result;
}

uint64_t OrvalisBinBufferedOStream::WriteFloat(float value) {
    // The bit pattern is hashed, not the number: 1.0f is 0x3F800000 and goes in as 00 00 80 3F,
    // and 0.0f and -0.0f give different bytes.
    const LittleEndian<uint32_t> le(std::bit_cast<uint32_t>(value));
    return Forward(le.bytes, 4, false);
}
uint64_t OrvalisBinBufferedOStream::WriteUInt32(uint32_t value) {
    const LittleEndian<uint32_t> le(value);
    return Forward(le.bytes, 4, false);
}
uint64_t OrvalisBinBufferedOStream::WriteUInt16(uint16_t value) {
    const LittleEndian<uint16_t> le(value);
    return Forward(le.bytes, 2, false);
}
uint64_t OrvalisBinBufferedOStream::WriteInt32(int32_t value) {
    const LittleEndian<int32_t> le(value);
    return Forward(le.bytes, 4, false);
}
uint64_t OrvalisBinBufferedOStream::WriteInt16(int16_t value) {
    const LittleEndian<int16_t> le(value);
    return Forward(le.bytes, 2, false);
}
uint64_t OrvalisBinBufferedOStream::WriteBool(bool value) {
    const uint8_t byte = value ? 1 : 0;
    return Forward(&byte, 1, false);
}
uint64_t OrvalisBinBufferedOStream::WriteByte(uint8_t value) { return Forward(&value, 1, false); }
uint64_t OrvalisBinBufferedOStream::WriteBytes(const void* data, uint64_t length) {
    // A null pointer forces the length to 0, so the caller's length is not used to read from it.
    return Forward(data, data != nullptr ? length : 0, true);
}
uint64_t OrvalisBinBufferedOStream::WriteString(const char* text) {
    // The terminating NUL is not hashed, and null counts as an empty text.
    return Forward(text, text != nullptr ? std::strlen(text) : 0, false);
}

uint64_t OrvalisBinBufferedOStream::WriteNamedFloat(const char* name, float value) {
    const LittleEndian<uint32_t> le(std::bit_cast<uint32_t>(value));
    return ForwardNamed(name, le.bytes, 4);
}
uint64_t OrvalisBinBufferedOStream::WriteNamedBool(const char* name, bool value) {
    const uint8_t byte = value ? 1 : 0;
    return ForwardNamed(name, &byte, 1);
}
uint64_t OrvalisBinBufferedOStream::WriteNamedByte(const char* name, uint8_t value) {
    return ForwardNamed(name, &value, 1);
}
uint64_t OrvalisBinBufferedOStream::WriteNamedString(const char* name, const char* value) {
    return ForwardNamed(name, value, value != nullptr ? std::strlen(value) : 0);
}

}  // namespace orvl
