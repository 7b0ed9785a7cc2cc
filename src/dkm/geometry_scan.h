// Token scanning for the geometry texts of DKM shapes (edges, cubics and path
// data) with pointers into [text, end): one table lookup per separator byte
// and the short decimal form read in one pass. Tokens the short form does not
// cover go to the general readers (ParseDKMCoordinate, ParseDecimalToken),
// so every token gets the value those give it.
//
// With Terminated false nothing at or past end is read. With Terminated true
// the text holds no NUL before end and one at end (an attribute value as
// the XML parser gives it, end at its NUL): the scans stop at that NUL, which
// is no separator, digit, point or letter, without testing end at each byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/base/command_letters.h"
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"
#include "frame/vocabulary/dkm_coordinates.h"

namespace orvl::geometry_scan {

enum ByteClass : uint8_t {
    kOtherByte = 0,
    kSeparatorByte = 1,  // TAB, LF, CR, space and ','
    kNumberByte = 2,     // a digit, '+', '-' or '.': a decimal token starts
    kHashByte = 3,       // '#': a hexadecimal coordinate starts
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> t{};
    for (const char c : {'\t', '\n', '\r', ' ', ','})
        t[static_cast<unsigned char>(c)] = kSeparatorByte;
    for (int c = '0'; c <= '9'; ++c) t[c] = kNumberByte;
    for (const char c : {'+', '-', '.'}) t[static_cast<unsigned char>(c)] = kNumberByte;
    t['#'] = kHashByte;
    return t;
}
inline constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

inline uint8_t ClassOf(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

// 1 for a sign byte ('+', '-'), else 0: what a token's sign takes.
constexpr std::array<uint8_t, 256> MakeSignWidths() {
    std::array<uint8_t, 256> t{};
    t['+'] = 1;
    t['-'] = 1;
    return t;
}
inline constexpr std::array<uint8_t, 256> kSignWidths = MakeSignWidths();

// Whether q may be read: before end, or anywhere up to the NUL.
template <bool Terminated>
inline __attribute__((always_inline)) bool Readable(const char* q, const char* end) {
    if constexpr (Terminated) {
        (void)q;
        (void)end;
        return true;
    } else {
        return q < end;
    }
}

// A command table's letters by byte over all 256 bytes: 1 + the letter's
// index in its table, 0 for none (FindPathCommand without its range test).
template <std::size_t N>
constexpr std::array<uint8_t, 256> CommandSlots(const command_letters::CommandRow (&table)[N]) {
    std::array<uint8_t, 256> slots{};
    for (std::size_t i = 0; i < N; ++i)
        slots[static_cast<unsigned char>(table[i].letter)] = static_cast<uint8_t>(i + 1);
    return slots;
}
inline constexpr std::array<uint8_t, 256> kPathCommandSlots =
    CommandSlots(command_letters::kPathCommands);

// SkipBlanks with commas.
template <bool Terminated = false>
inline __attribute__((always_inline)) const char* Skip(const char* p, const char* end) {
    while (Readable<Terminated>(p, end) && ClassOf(*p) == kSeparatorByte) ++p;
    return p;
}

// A digit's value, or above 9 for any other byte.
inline uint32_t DigitValue(char c) {
    return static_cast<uint32_t>(static_cast<unsigned char>(c)) - uint32_t{'0'};
}

// The short decimal form at p (a number byte stands there), as
// ScanShortDecimalParts reads it: true with its parts and `past` just after
// it; false for any other token. With Terminated, end is not looked at.
template <bool Terminated>
inline __attribute__((always_inline)) bool ShortDecimal(const char* p, const char* end,
                                                        const char*& past,
                                                        ShortDecimalParts& parts) {
    const char lead = *p;
    const char* q = p + kSignWidths[static_cast<unsigned char>(lead)];
    const char* const integerStart = q;
    uint64_t digits = 0;
    uint32_t d;
    while (Readable<Terminated>(q, end) && (d = DigitValue(*q)) <= 9) {
        digits = digits * 10 + d;
        ++q;
    }
    std::size_t count = static_cast<std::size_t>(q - integerStart);
    uint32_t fraction = 0;
    if (Readable<Terminated>(q, end) && *q == '.') {
        const char* const fractionStart = ++q;
        while (Readable<Terminated>(q, end) && (d = DigitValue(*q)) <= 9) {
            digits = digits * 10 + d;
            ++q;
        }
        fraction = static_cast<uint32_t>(q - fractionStart);
        count += fraction;
    }
    // 1 to 15 digits, no exponent ('E' and 'e' are the bytes that give 'e'
    // with bit 5 set).
    if (count - 1 >= 15) return false;
    if (Readable<Terminated>(q, end) && (*q | 0x20) == 'e') return false;
    past = q;
    parts.digits = digits;
    parts.fraction = fraction;
    parts.negative = lead == '-';
    return true;
}

// ScanShortDecimalText inline: a whole NUL-terminated text of the short
// form gives its value; false (nothing set) for any other text.
inline __attribute__((always_inline)) bool ShortDecimalText(const char* text, double& value) {
    const char* past = nullptr;
    ShortDecimalParts parts;
    if (ClassOf(*text) != kNumberByte || !ShortDecimal<true>(text, nullptr, past, parts) ||
        *past != '\0') {
        return false;
    }
    value = parts.Value();
    return true;
}

// ParseHexCoordinate on pointers: "#" already passed, up to six whole
// digits, then the fraction (after a "." or directly after the sixth digit),
// up to two digits.
template <bool Terminated>
inline __attribute__((always_inline)) int32_t HexCoordinate(const char*& p, const char* end) {
    const char* q = p;
    uint32_t whole = 0;
    int digits = 0;
    int d;
    while (digits < 6 && Readable<Terminated>(q, end) && (d = dkm_coordinates::HexDigit(*q)) >= 0) {
        whole = whole << 4 | static_cast<uint32_t>(d);
        ++digits;
        ++q;
    }
    if (Readable<Terminated>(q, end) && *q == '.') {
        ++q;
    } else if (digits < 6) {
        p = q;
        return static_cast<int32_t>(whole << 8);
    }
    uint32_t fraction = 0;
    int fractionDigits = 0;
    while (fractionDigits < 2 && Readable<Terminated>(q, end) &&
           (d = dkm_coordinates::HexDigit(*q)) >= 0) {
        fraction = fraction << 4 | static_cast<uint32_t>(d);
        ++fractionDigits;
        ++q;
    }
    if (fractionDigits == 1) fraction <<= 4;
    p = q;
    return static_cast<int32_t>(whole << 8 | fraction);
}

// One coordinate of edges or cubics text as ParseDKMCoordinate reads it,
// separators before it skipped; p moves past it. False where no coordinate
// stands.
template <bool Terminated>
inline __attribute__((always_inline)) bool Coordinate(const char* text, const char*& p,
                                                      const char* end, int32_t& out) {
    const char* at = Skip<Terminated>(p, end);
    // With Terminated the NUL at end is of no class that starts a token.
    if (Readable<Terminated>(at, end)) {
        const uint8_t kind = ClassOf(*at);
        if (kind == kHashByte) {
            p = at + 1;
            out = HexCoordinate<Terminated>(p, end);
            return true;
        }
        ShortDecimalParts parts;
        if (kind == kNumberByte && ShortDecimal<Terminated>(at, end, p, parts)) {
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
    std::size_t pos = static_cast<std::size_t>(at - text);
    const bool ok = ParseDKMCoordinate(text, pos, static_cast<std::size_t>(end - text), out);
    p = text + pos;
    return ok;
}

// Whether a coordinate starts after the separators at p; p moves past them.
template <bool Terminated>
inline __attribute__((always_inline)) bool CoordinateFollows(const char*& p, const char* end) {
    p = Skip<Terminated>(p, end);
    return Readable<Terminated>(p, end) && ClassOf(*p) >= kNumberByte;
}

// Whether a decimal token starts after the separators at p; p moves past
// them.
template <bool Terminated>
inline __attribute__((always_inline)) bool NumberFollows(const char*& p, const char* end) {
    p = Skip<Terminated>(p, end);
    return Readable<Terminated>(p, end) && ClassOf(*p) == kNumberByte;
}

}  // namespace orvl::geometry_scan
