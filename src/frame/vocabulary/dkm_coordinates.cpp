/*
 * Turns shape text into 24.8 fixed-point words: "#" selects the hexadecimal reader, other text
 * goes through a double, and the point reader uses the inline ReadDKMCoordinate, which falls back
 * to ParseDKMCoordinate here.
 */
#include "frame/vocabulary/dkm_coordinates.h"

#include <cstring>

#include "frame/base/number_text.h"

namespace orvl {

bool ParseDKMCoordinate(const char* text, std::size_t& pos, std::size_t length, int32_t& out) {
    if (text == nullptr) return false;
    pos = SkipBlanks(text, pos, length, true);
    if (pos < length && text[pos] == '#') {
        ++pos;
        out = dkm_coordinates::ParseHexCoordinate(text, pos, length);
        return true;
    }
    double value = 0;
    if (!ParseDecimalToken(text, pos, length, value)) return false;
    // A value of -1.5 becomes -384; 0.001 becomes 0.256, cut to 0.
    return dkm_coordinates::FixedFromDecimal(value, out);
}

bool ParseDKMPoint(const char* text, int32_t& x, int32_t& y) {
    if (text == nullptr) return false;
    const std::size_t length = std::strlen(text);
    std::size_t pos = 0;
    return ReadDKMCoordinate(text, pos, length, x) && ReadDKMCoordinate(text, pos, length, y);
}

}  // namespace orvl
