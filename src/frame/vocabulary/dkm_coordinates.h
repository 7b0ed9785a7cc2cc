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

// A decimal value as a 24.8 word; false outside the range.
inline bool FixedFromDecimal(double value, int32_t& out) {
    if (!(value > -8388608.0 && value < 8388608.0)) return false;
    out = static_cast<int32_t>(value * 256.0);
    return true;
}

}  // namespace dkm_coordinates

// ParseDKMCoordinate inline for the common forms (the short decimal one,
// see short_decimal.h), the call for the others; the same results.
inline bool ReadDKMCoordinate(const char* text, std::size_t& pos, std::size_t length,
                              int32_t& out) {
    const std::size_t at = SkipBlanks(text, pos, length, true);
    if (at < length && text[at] != '#' && StartsDecimalToken(text[at])) {
        double value = 0.0;
        if (ScanShortDecimal(text, at, length, pos, value))
            return dkm_coordinates::FixedFromDecimal(value, out);
    }
    pos = at;
    return ParseDKMCoordinate(text, pos, length, out);
}

}  // namespace orvl
