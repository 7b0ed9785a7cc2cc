// The short decimal form that path, edge and cubic data hold almost only:
// an optional sign, digits with an optional fraction, at most 15 digits in
// all, no exponent. It is read in one pass, inline where tokens are read;
// every other token is left to the general scan of ParseDecimalToken, which
// gives such a token the same value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/base/number_text.h"

namespace orvl {

inline bool IsDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Whether a number token may start with the byte.
inline bool StartsDecimalToken(char c) {
    return IsDecimalDigit(c) || c == '+' || c == '-' || c == '.';
}

// The parts of a short decimal: its digits as one integer, how many of them
// follow the point, and its sign.
struct ShortDecimalParts {
    uint64_t digits = 0;
    uint32_t fraction = 0;
    bool negative = false;

    // ShortDecimalValue's arithmetic: a product by 10^-0 = 1 and a product
    // of 0 leave the value as it is, so neither needs a test here. (At most
    // 15 digits: the signed conversion is exact.)
    double Value() const {
        const double magnitude =
            static_cast<double>(static_cast<int64_t>(digits)) * kNegativePowersOfTen[fraction];
        return negative ? -magnitude : magnitude;
    }
};

// The token at text[start] (a digit, a sign or '.' stands there), nothing at
// or past end read. True for the short form, with its parts and pos just
// past it; false (nothing set) for anything else.
inline bool ScanShortDecimalParts(const char* text, std::size_t start, std::size_t end,
                                  std::size_t& pos, ShortDecimalParts& parts) {
    const char lead = text[start];
    std::size_t at = start + (lead == '+' || lead == '-' ? 1 : 0);
    const std::size_t integerStart = at;
    uint64_t digits = 0;
    // A digit's value, or above 9 for any other byte.
    const auto digit = [&](std::size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(text[i])) - uint32_t{'0'};
    };
    for (uint32_t d; at < end && (d = digit(at)) <= 9; ++at) digits = digits * 10 + d;
    std::size_t count = at - integerStart;
    std::size_t fraction = 0;
    if (at < end && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        for (uint32_t d; at < end && (d = digit(at)) <= 9; ++at) digits = digits * 10 + d;
        fraction = at - fractionStart;
        count += fraction;
    }
    if (count == 0 || count > 15) return false;
    if (at < end && (text[at] == 'E' || text[at] == 'e')) return false;
    pos = at;
    parts.digits = digits;
    parts.fraction = static_cast<uint32_t>(fraction);
    parts.negative = lead == '-';
    return true;
}

// The same with the token's value.
inline bool ScanShortDecimal(const char* text, std::size_t start, std::size_t end,
                             std::size_t& pos, double& value) {
    ShortDecimalParts parts;
    if (!ScanShortDecimalParts(text, start, end, pos, parts)) return false;
    value = parts.Value();
    return true;
}

// A whole NUL-terminated text that is the short form: its value; false
// (nothing set) for any other text. Nothing past the NUL is read.
inline bool ScanShortDecimalText(const char* text, double& value) {
    std::size_t end = 0;
    return StartsDecimalToken(text[0]) && ScanShortDecimal(text, 0, SIZE_MAX, end, value) &&
           text[end] == '\0';
}

// A whole NUL-terminated text of an optional sign ('+', or with allowMinus
// also '-') and 1 to 11 digits: its value; false (nothing set) for any
// other text.
inline bool ScanShortInteger(const char* text, bool allowMinus, int64_t& value) {
    const char* p = text;
    const bool negative = allowMinus && *p == '-';
    if (negative || *p == '+') ++p;
    const char* digits = p;
    int64_t v = 0;
    while (IsDecimalDigit(*p) && p - digits < 12) {
        v = v * 10 + (*p - '0');
        ++p;
    }
    if (p == digits || p - digits > 11 || *p != '\0') return false;
    value = negative ? -v : v;
    return true;
}


}  // namespace orvl
