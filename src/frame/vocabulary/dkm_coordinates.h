// Coordinates of the DKM shape encodings: 24.8 fixed-point words written
// either as "#" hexadecimal (up to six whole digits, an optional ".", up to
// two fraction digits) or as a decimal number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvl {

// Parses one coordinate of text[pos..length) after skipping blanks and
// commas, stores it as a 24.8 fixed-point word and advances pos. A decimal
// value must lie strictly between -8388608 and 8388608; it is multiplied by
// 256 and truncated toward zero. False (pos unspecified) when no coordinate
// stands there.
bool ParseDKMCoordinate(const char* text, std::size_t& pos, std::size_t length, int32_t& out);

// Two coordinates, x then y, from the start of a NUL-terminated text.
bool ParseDKMPoint(const char* text, int32_t& x, int32_t& y);

}  // namespace orvl
