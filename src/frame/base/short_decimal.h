// The short decimal form that path, edge and cubic data hold almost only:
// an optional sign, digits with an optional fraction, at most 15 digits in
// all, no exponent. It is read in one pass, inline where tokens are read;
// every other token is left to the general scan of ParseDecimalToken, which
// gives such a token the same value.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

namespace short_decimal {

inline constexpr uint64_t kZeros = 0x3030303030303030u;  // '0' in every byte
inline constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

inline uint64_t LoadEight(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// How many of the eight bytes of w (the first byte lowest) are digits before
// the first other byte, 8 when all are. Past the first other byte the
// borrows and carries may spoil the bytes, which are not looked at.
inline __attribute__((always_inline)) unsigned LeadingDigitCount(uint64_t w) {
    const uint64_t t = w - kZeros;
    const uint64_t above = (t | (t + 0x7676767676767676u)) & 0x8080808080808080u;
    return above == 0 ? 8u : static_cast<unsigned>(std::countr_zero(above)) >> 3;
}

// The value of the first n (at most 7) bytes of w, digits: shifted up so
// that zero bytes lead them, then the eight digits combined pairwise.
inline __attribute__((always_inline)) uint64_t LeadingDigitsValue(uint64_t w, unsigned n) {
    uint64_t v = ((w - kZeros) << (63 - 8 * n)) << 1;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (uint64_t{1000000} << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (uint64_t{10000} << 32)))) >>
        32;
    return v;
}

}  // namespace short_decimal

// ScanShortDecimalParts with the same results, for tokens with at least 16
// readable bytes before end after their sign: the integer and fraction
// digits are found and combined eight bytes at a time, without a branch per
// digit. Other tokens, and runs of eight digits or more, go to
// ScanShortDecimalParts.
inline __attribute__((always_inline)) bool ScanShortDecimalPartsWide(const char* text,
                                                                    std::size_t start,
                                                                    std::size_t end,
                                                                    std::size_t& pos,
                                                                    ShortDecimalParts& parts) {
    using namespace short_decimal;
    if constexpr (std::endian::native == std::endian::little) {
        const char lead = text[start];
        std::size_t at = start + (lead == '+' || lead == '-' ? 1 : 0);
        if (end - at >= 16) {
            const uint64_t w = LoadEight(text + at);
            const unsigned integer = LeadingDigitCount(w);
            if (integer < 8) {
                // A point moves on to the fraction digits; without one the
                // byte at `at` ends the integer digits, so that the fraction
                // count is 0 without a branch.
                at += integer;
                at += text[at] == '.' ? 1 : 0;
                const uint64_t f = LoadEight(text + at);
                const unsigned fraction = LeadingDigitCount(f);
                if (fraction < 8) {
                    // At most 14 digits; the byte after them lies before end.
                    at += fraction;
                    if (integer + fraction == 0) return false;
                    if ((text[at] | 0x20) == 'e') return false;
                    pos = at;
                    parts.digits = LeadingDigitsValue(w, integer) * kPowersOfTen[fraction] +
                                   LeadingDigitsValue(f, fraction);
                    parts.fraction = fraction;
                    parts.negative = lead == '-';
                    return true;
                }
            }
        }
    }
    return ScanShortDecimalParts(text, start, end, pos, parts);
}

// The same with the token's value.
inline __attribute__((always_inline)) bool ScanShortDecimalWide(const char* text,
                                                               std::size_t start, std::size_t end,
                                                               std::size_t& pos, double& value) {
    ShortDecimalParts parts;
    if (!ScanShortDecimalPartsWide(text, start, end, pos, parts)) return false;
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
