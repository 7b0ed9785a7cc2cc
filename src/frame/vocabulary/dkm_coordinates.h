// Coordinates of the DKM shape encodings: 24.8 fixed-point words written
// either as "#" hexadecimal (up to six whole digits, an optional ".", up to
// two fraction digits) or as a decimal number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"

namespace orvl {

// Parses one coordinate of text[pos..length) after skipping blanks and
// commas, stores it as a 24.8 fixed-point word and advances pos. A decimal
// value must lie strictly between -8388608 and 8388608; it is multiplied by
// 256 and truncated toward zero. False (pos unspecified) when no coordinate
// stands there.
bool ParseDKMCoordinate(const char* text, std::size_t& pos, std::size_t length, int32_t& out);

// Two coordinates, x then y, from the start of a NUL-terminated text.
bool ParseDKMPoint(const char* text, int32_t& x, int32_t& y);

namespace dkm_coordinates {

// Hexadecimal digit values by byte, -1 for the other bytes.
struct HexDigits {
    int8_t value[256];
};
constexpr HexDigits MakeHexDigits() {
    HexDigits t{};
    for (int c = 0; c < 256; ++c) {
        t.value[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                     : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                            : int8_t{-1};
    }
    return t;
}
inline constexpr HexDigits kHexDigits = MakeHexDigits();

inline int HexDigit(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// "#" already consumed: up to six whole digits, then the fraction (after a
// "." or directly after the sixth digit), up to two digits.
inline int32_t ParseHexCoordinate(const char* text, std::size_t& pos, std::size_t length) {
    uint32_t whole = 0;
    int digits = 0;
    int d;
    while (digits < 6 && pos < length && (d = HexDigit(text[pos])) >= 0) {
        whole = whole << 4 | static_cast<uint32_t>(d);
        ++digits;
        ++pos;
    }
    if (pos < length && text[pos] == '.') ++pos;
    else if (digits < 6) return static_cast<int32_t>(whole << 8);
    uint32_t fraction = 0;
    int fractionDigits = 0;
    while (fractionDigits < 2 && pos < length && (d = HexDigit(text[pos])) >= 0) {
        fraction = fraction << 4 | static_cast<uint32_t>(d);
        ++fractionDigits;
        ++pos;
    }
    if (fractionDigits == 1) fraction <<= 4;
    return static_cast<int32_t>(whole << 8 | fraction);
}

// A decimal value as a 24.8 word; false outside the range.
inline bool FixedFromDecimal(double value, int32_t& out) {
    if (!(value > -8388608.0 && value < 8388608.0)) return false;
    out = static_cast<int32_t>(value * 256.0);
    return true;
}

}  // namespace dkm_coordinates

// ParseDKMCoordinate inline for the common forms (hexadecimal, and the
// short decimal one of short_decimal.h), the call for the others; the same
// results. For the loops of shape data.
inline __attribute__((always_inline)) bool ReadDKMCoordinate(const char* text, std::size_t& pos,
                                                            std::size_t length, int32_t& out) {
    const std::size_t at = SkipBlanks(text, pos, length, true);
    if (at < length) {
        if (text[at] == '#') {
            pos = at + 1;
            out = dkm_coordinates::ParseHexCoordinate(text, pos, length);
            return true;
        }
        ShortDecimalParts parts;
        if (StartsDecimalToken(text[at]) && ScanShortDecimalParts(text, at, length, pos, parts)) {
            // A whole number in range is its digits times 256, exactly as
            // the product in doubles gives it.
            if (parts.fraction == 0 && parts.digits < 8388608) {
                const auto fixed = static_cast<int32_t>(parts.digits << 8);
                out = parts.negative ? -fixed : fixed;
                return true;
            }
            return dkm_coordinates::FixedFromDecimal(parts.Value(), out);
        }
    }
    pos = at;
    return ParseDKMCoordinate(text, pos, length, out);
}

}  // namespace orvl
