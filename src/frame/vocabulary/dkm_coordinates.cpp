#include "frame/vocabulary/dkm_coordinates.h"

#include <cstring>

#include "frame/base/number_text.h"

namespace orvl {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#" already consumed: up to six whole digits, then the fraction (after a
// "." or directly after the sixth digit), up to two digits.
int32_t ParseHexCoordinate(const char* text, std::size_t& pos, std::size_t length) {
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

}  // namespace

bool ParseDKMCoordinate(const char* text, std::size_t& pos, std::size_t length, int32_t& out) {
    if (text == nullptr) return false;
    pos = SkipBlanks(text, pos, length, true);
    if (pos < length && text[pos] == '#') {
        ++pos;
        out = ParseHexCoordinate(text, pos, length);
        return true;
    }
    double value = 0;
    if (!ParseDecimalToken(text, pos, length, value)) return false;
    return dkm_coordinates::FixedFromDecimal(value, out);
}

bool ParseDKMPoint(const char* text, int32_t& x, int32_t& y) {
    if (text == nullptr) return false;
    const std::size_t length = std::strlen(text);
    std::size_t pos = 0;
    return ParseDKMCoordinate(text, pos, length, x) && ParseDKMCoordinate(text, pos, length, y);
}

}  // namespace orvl
