// Hex text of bytes and integers, as package properties carry them: each byte
// in memory order (least significant first for integers) as two upper-case
// hex digits, so the 16-bit value 0x1234 is "3412".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pkg {

class IPkgHexStrings {
public:
    virtual std::string BytesToHex(const uint8_t* bytes, size_t count) = 0;
    // The number of bytes the text holds (its length / 2). With a buffer,
    // converts min(that, *capacity) pairs and stores the count in *capacity.
    virtual size_t HexToBytes(std::string_view text, uint8_t* buffer, size_t* capacity) = 0;

    virtual std::string ToHex(uint64_t value) = 0;
    virtual std::string ToHex(int64_t value) = 0;
    virtual std::string ToHex(uint32_t value) = 0;
    virtual std::string ToHex(int32_t value) = 0;
    virtual std::string ToHex(uint16_t value) = 0;
    virtual std::string ToHex(int16_t value) = 0;
    virtual std::string ToHex(uint8_t value) = 0;
    virtual std::string ToHex(int8_t value) = 0;

    // Pairs from the start, at most one per byte of the value; bytes without
    // a pair stay 0 and an odd last character is ignored. Only '0'-'9' and
    // 'A'-'F' are meaningful digits.
    virtual void FromHex(std::string_view text, uint64_t& value) = 0;
    virtual void FromHex(std::string_view text, int64_t& value) = 0;
    virtual void FromHex(std::string_view text, uint32_t& value) = 0;
    virtual void FromHex(std::string_view text, int32_t& value) = 0;
    virtual void FromHex(std::string_view text, uint16_t& value) = 0;
    virtual void FromHex(std::string_view text, int16_t& value) = 0;
    virtual void FromHex(std::string_view text, uint8_t& value) = 0;
    virtual void FromHex(std::string_view text, int8_t& value) = 0;

protected:
    ~IPkgHexStrings() = default;
};

class BasePkgHexStrings : public IPkgHexStrings {
public:
    std::string BytesToHex(const uint8_t* bytes, size_t count) override;
    size_t HexToBytes(std::string_view text, uint8_t* buffer, size_t* capacity) override;

    std::string ToHex(uint64_t value) override;
    std::string ToHex(int64_t value) override;
    std::string ToHex(uint32_t value) override;
    std::string ToHex(int32_t value) override;
    std::string ToHex(uint16_t value) override;
    std::string ToHex(int16_t value) override;
    std::string ToHex(uint8_t value) override;
    std::string ToHex(int8_t value) override;

    void FromHex(std::string_view text, uint64_t& value) override;
    void FromHex(std::string_view text, int64_t& value) override;
    void FromHex(std::string_view text, uint32_t& value) override;
    void FromHex(std::string_view text, int32_t& value) override;
    void FromHex(std::string_view text, uint16_t& value) override;
    void FromHex(std::string_view text, int16_t& value) override;
    void FromHex(std::string_view text, uint8_t& value) override;
    void FromHex(std::string_view text, int8_t& value) override;

    virtual ~BasePkgHexStrings();
};

// The process-wide converter, made on first use.
IPkgHexStrings* GetPkgHexStrings();

}  // namespace pkg
