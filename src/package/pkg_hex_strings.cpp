/*
 * Converts integers and runs of bytes to hex text and back, least significant byte first whatever
 * the machine's byte order. The integer overloads are thin wrappers around Encode and Decode,
 * which split or join a value by shifts and leave the digits to BytesToHex and HexToBytes of the
 * same object. Short text raises no error: the missing high bytes become zero.
 */
#include "package/pkg_hex_strings.h"

#include <type_traits>

#include "package/pkg_mutex.h"

namespace pkg {
namespace {

// Constant initialisation makes the holder ready before any dynamic initialiser runs, so such code
// may already ask for the converter.
constinit ProcessWideObject<BasePkgHexStrings> g_hexStrings;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A digit below 'A' counts as its value minus '0', any other as its value
// minus 55.
uint8_t PairValue(char high, char low) {
    // '7' is 55 - 48 = 7 and 'C' is 67 - 55 = 12, so the pair "7C" becomes 7 * 16 + 12 = 124.
    const auto digit = [](char c) { return static_cast<int>(c) - (c < 'A' ? '0' : 55); };
    return static_cast<uint8_t>(digit(high) * 16 + digit(low));
}

template <typename T>
std::string Encode(BasePkgHexStrings& hex, T value) {
    using U = std::make_unsigned_t<T>;
    uint8_t bytes[sizeof(T)];
    // A negative value is taken as its two's-complement bits: int16_t -2 is 0xFFFE, split into FE
    // and FF, text "FEFF".
    U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i, v = static_cast<U>(v >> 4 >> 4)) {
        bytes[i] = static_cast<uint8_t>(v & 0xFF);
    }
    return hex.BytesToHex(bytes, sizeof(T));
}

template <typename T>
void Decode(BasePkgHexStrings& hex, std::string_view text, T& value) {
    using U = std::make_unsigned_t<T>;
    // Must start as zeros, because HexToBytes writes only as many bytes as the text has pairs and
    // the loop below joins all of them.
    uint8_t bytes[sizeof(T)] = {};
    size_t capacity = sizeof(T);
    hex.HexToBytes(text, bytes, &capacity);
    U v = 0;
    // Joins from the highest byte down: "0100" read as uint32_t fills 01 00 00 00 and gives 1.
    for (size_t i = sizeof(T); i-- > 0;) v = static_cast<U>((v << 4 << 4) | bytes[i]);
    value = static_cast<T>(v);
}

}  // namespace

BasePkgHexStrings::~BasePkgHexStrings() { g_hexStrings.Forget(this); }

IPkgHexStrings* GetPkgHexStrings() { return g_hexStrings.Get(); }

std::string BasePkgHexStrings::BytesToHex(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(kHexDigits[bytes[i] >> 4]);
        out.push_back(kHexDigits[bytes[i] & 0x0F]);
    }
    return out;
}

size_t BasePkgHexStrings::HexToBytes(std::string_view text, uint8_t* buffer, size_t* capacity) {
    const size_t held = text.size() / 2;
    // A null capacity also makes this a pure size query, even when a buffer is given.
    if (buffer == nullptr || capacity == nullptr) return held;
    // Eight digits with a capacity of 2: held is 4 and n is 2, so two bytes are written and the
    // returned 4 shows that the text had more.
    const size_t n = held < *capacity ? held : *capacity;
    for (size_t i = 0; i < n; ++i) buffer[i] = PairValue(text[2 * i], text[2 * i + 1]);
    *capacity = n;
    return held;
}

// The argument's type fixes the length of the text: 1 is "01" as uint8_t but "01000000" as
// uint32_t.
std::string BasePkgHexStrings::ToHex(uint64_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(int64_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(uint32_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(int32_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(uint16_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(int16_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(uint8_t value) { return Encode(*this, value); }
std::string BasePkgHexStrings::ToHex(int8_t value) { return Encode(*this, value); }

// The target's type limits what is read: "3412FF" into a uint16_t gives 0x1234 and the last pair
// is ignored.
void BasePkgHexStrings::FromHex(std::string_view text, uint64_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, int64_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, uint32_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, int32_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, uint16_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, int16_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, uint8_t& value) { Decode(*this, text, value); }
void BasePkgHexStrings::FromHex(std::string_view text, int8_t& value) { Decode(*this, text, value); }

}  // namespace pkg
