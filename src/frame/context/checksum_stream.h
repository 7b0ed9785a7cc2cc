// The checksum stream of a reader or writer context: a binary stream that
// keeps nothing itself and forwards every value to the MD5 streams of the
// elements the value belongs to (the pending element record, when the owner
// includes it, and every open element from the outermost to the innermost).
#pragma once

#include <cstdint>

#include "frame/context_states.h"
#include "frame/io/bin_buffered_output_stream.h"

namespace orvl {

class OrvalisUserData;

class OrvalisBinBufferedOStream final : public vtrs::ITRSBinBufferedOutputStream {
public:
    OrvalisBinBufferedOStream() = default;
    OrvalisBinBufferedOStream(const OrvalisBinBufferedOStream&) = delete;
    OrvalisBinBufferedOStream& operator=(const OrvalisBinBufferedOStream&) = delete;
    ~OrvalisBinBufferedOStream() override = default;

    // The stream keeps no output: these do nothing and return 0 (null).
    uint64_t FlushBuffer(uint64_t count) override;
    const uint8_t* Finish() override;
    uint64_t GetResultSize() override;

    // While hashing is off every write returns 0 and does nothing. Otherwise
    // the value goes to every target; the result is the last target's (0
    // when there is none). A double is hashed as its single-precision value.
    uint64_t WriteDouble(double value) override { return WriteFloat(static_cast<float>(value)); }
    uint64_t WriteFloat(float value) override;
    uint64_t WriteUInt32(uint32_t value) override;
    uint64_t WriteUInt16(uint16_t value) override;
    uint64_t WriteInt32(int32_t value) override;
    uint64_t WriteInt16(int16_t value) override;
    uint64_t WriteBool(bool value) override;
    uint64_t WriteByte(uint8_t value) override;
    // Reaches the pending record only when its element id is set.
    uint64_t WriteBytes(const void* data, uint64_t length) override;
    uint64_t WriteString(const char* text) override;

    // The name's characters, then the value.
    virtual uint64_t WriteNamedDouble(const char* name, double value) {
        return WriteNamedFloat(name, static_cast<float>(value));
    }
    virtual uint64_t WriteNamedFloat(const char* name, float value);
    virtual uint64_t WriteNamedBool(const char* name, bool value);
    virtual uint64_t WriteNamedByte(const char* name, uint8_t value);
    virtual uint64_t WriteNamedString(const char* name, const char* value);

    virtual void SetHashMode(uint32_t mode) { mode_ = mode; }
    virtual bool IsHashing() const { return mode_ != kHashOff; }
    virtual bool IsHashMode2() const { return mode_ == kHashMode2; }

    // Set by the contexts that bind the stream to their element stack; the
    // pending flag makes the owner's record template a target too.
    void SetOwner(OrvalisUserData* owner) { owner_ = owner; }
    void SetPending(bool pending) { pending_ = pending; }
    OrvalisUserData* Owner() const { return owner_; }
    uint32_t HashMode() const { return mode_; }

private:
    // Writes `size` bytes to every target (`raw`: the bytes come from
    // WriteBytes, so the template receives them only when its id is set).
    uint64_t Forward(const void* data, uint64_t size, bool raw);
    uint64_t ForwardNamed(const char* name, const void* data, uint64_t size);

    bool pending_ = false;
    uint32_t mode_ = kHashOff;
    OrvalisUserData* owner_ = nullptr;
};

}  // namespace orvl
