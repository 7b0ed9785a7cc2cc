// Reading numbers and number syntax tests.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "frame/base/number_text.h"

namespace orvl {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blank for the syntax tests: TAB, LF, VT, FF, CR and space.
inline bool IsSyntaxBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Exact powers of ten (every one up to 1e22 is a double).
constexpr double kPositivePowers[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;

constexpr auto& kNegativePowers = kNegativePowersOfTen;
constexpr int kMaxTablePower = 16;

inline double PowerOfTen(int64_t n) {
    if (n >= 0 && n <= kMaxExactPower) return kPositivePowers[n];
    return std::pow(10.0, static_cast<double>(n));
}

// An exponent beyond this already gives infinity or zero for any mantissa a
// text can hold; clamping keeps the arithmetic far from overflow.
constexpr int64_t kExponentClamp = 1000000;

// A from_chars result out of range is an overflow or an underflow; the
// position of the first significant digit and the exponent tell which.
double OutOfRangeMagnitude(const char* p, const char* last) {
    int64_t magnitude = 0;
    bool significant = false;
    for (; p < last && IsDigit(*p); ++p) {
        if (*p != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (p < last && *p == '.') {
        for (++p; p < last && IsDigit(*p); ++p) {
            if (*p != '0') significant = true;
            if (!significant) --magnitude;
        }
    }
    if (!significant) return 0.0;
    if (p < last && (*p == 'E' || *p == 'e')) {
        ++p;
        const bool negative = p < last && *p == '-';
        if (p < last && (*p == '+' || *p == '-')) ++p;
        int64_t exponent = 0;
        for (; p < last && IsDigit(*p); ++p)
            if (exponent < kExponentClamp) exponent = exponent * 10 + (*p - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0 ? HUGE_VAL : 0.0;
}

// The correctly rounded value of the unsigned decimal at [first, last);
// sets *end past what was read (first when nothing was).
double ConvertUnsignedDecimal(const char* first, const char* last, const char** end) {
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    *end = result.ptr;
    if (result.ec == std::errc::result_out_of_range) return OutOfRangeMagnitude(first, result.ptr);
    if (result.ec != std::errc()) return 0.0;
    return value;
}

}  // namespace

double ParseStrictNumber(const char* text, std::size_t length) {
    if (text == nullptr) return 0.0;
    const char* p = text;
    const char* const end = text + length;
    // Skip bytes below 33 as signed bytes: blanks, controls and 0x80..0xFF.
    while (p < end && *p != '\0' && static_cast<signed char>(*p) < 33) ++p;
    if (p == end || *p == '\0') return 0.0;

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (p == end) return 0.0;
    const char c0 = *p;
    if (!IsDigit(c0) && c0 != '.' && c0 != 'E' && c0 != 'e') return 0.0;

    // The prefix: digits [. digits] [(E|e) [sign] digits].
    // Up to 15 digits the mantissa is gathered as an exact integer on the way.
    const char* const mantissaStart = p;
    uint64_t integerMantissa = 0;
    std::size_t gathered = 0;
    for (; p < end && IsDigit(*p); ++p)
        if (gathered < 16) {
            integerMantissa = integerMantissa * 10 + static_cast<uint64_t>(*p - '0');
            ++gathered;
        }
    const char* const integerEnd = p;
    const char* fractionStart = p;
    const char* fractionEnd = p;
    if (p < end && *p == '.') {
        ++p;
        fractionStart = p;
        for (; p < end && IsDigit(*p); ++p)
            if (gathered < 16) {
                integerMantissa = integerMantissa * 10 + static_cast<uint64_t>(*p - '0');
                ++gathered;
            }
        fractionEnd = p;
    }
    int64_t exponent = 0;
    if (p < end && (*p == 'E' || *p == 'e')) {
        const char* q = p + 1;
        bool expNegative = false;
        if (q < end && (*q == '+' || *q == '-')) {
            expNegative = (*q == '-');
            ++q;
        }
        if (q < end && IsDigit(*q)) {
            while (q < end && IsDigit(*q)) {
                if (exponent < kExponentClamp) exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (expNegative) exponent = -exponent;
            p = q;
        }
    }

    // Mantissa: all digits, integer part then fraction, as one integer.
    const std::size_t integerDigits = static_cast<std::size_t>(integerEnd - mantissaStart);
    const std::size_t fractionDigits = static_cast<std::size_t>(fractionEnd - fractionStart);
    const std::size_t totalDigits = integerDigits + fractionDigits;
    double mantissa;
    if (totalDigits <= 15) {
        // Below 2^53: the integer is exact, as the summed form below would be.
        mantissa = static_cast<double>(integerMantissa);
    } else {
        // Digit times its power of ten, summed from the last digit. Zero
        // digits add nothing (and are skipped so that 0 x infinity never
        // enters the sum); once the sum is infinite it stays so.
        mantissa = 0.0;
        for (std::size_t i = totalDigits; i-- > 0 && !std::isinf(mantissa);) {
            const int d = i < integerDigits ? mantissaStart[i] - '0'
                                            : fractionStart[i - integerDigits] - '0';
            if (d != 0) mantissa += d * PowerOfTen(static_cast<int64_t>(totalDigits - 1 - i));
        }
    }

    const int64_t k = static_cast<int64_t>(std::min<std::size_t>(fractionDigits, kExponentClamp)) - exponent;
    double value = 0.0;
    if (mantissa != 0.0) {
        const double scale = (k >= 0 && k <= kMaxTablePower) ? kNegativePowers[k] : PowerOfTen(-k);
        if (std::isinf(mantissa) || scale == 0.0 || std::isinf(scale)) {
            // The mantissa or the power of ten alone overflows or underflows
            // (overlong digit strings, exponents near the ends of the range):
            // their product would be NaN, a false zero or a false infinity,
            // so such a text is read correctly rounded instead.
            const char* converted = nullptr;
            value = ConvertUnsignedDecimal(mantissaStart, p, &converted);
        } else {
            value = mantissa * scale;
        }
    }
    return negative ? -value : value;
}

bool ParsePlainNumber(const char* text, bool allowPercent, double& value, bool& percent) {
    if (text == nullptr) return false;
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    // The integer digits, then the fraction's after a point; more than 15
    // digits in all are refused once both runs are read (the integer may wrap
    // on the way, but is then not used).
    uint64_t digits = 0;
    const char* const integerStart = p;
    for (; IsDigit(*p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    const std::ptrdiff_t integerDigits = p - integerStart;
    if (integerDigits == 0) return false;
    std::ptrdiff_t fraction = 0;
    if (*p == '.') {
        const char* const fractionStart = ++p;
        for (; IsDigit(*p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        fraction = p - fractionStart;
        if (fraction == 0) return false;
    }
    if (integerDigits + fraction > 15) return false;
    const bool hasPercent = allowPercent && *p == '%';
    if (p[hasPercent ? 1 : 0] != '\0') return false;
    // ParseStrictNumber's arithmetic for up to 15 digits: the exact integer
    // times the table's power of ten.
    const double mantissa = static_cast<double>(digits);
    value = fraction > 0 && mantissa != 0.0 ? mantissa * kNegativePowers[fraction] : mantissa;
    if (negative) value = -value;
    percent = hasPercent;
    return true;
}

double ParseStrictNumber(const char* text) {
    if (text == nullptr) return 0.0;
    return ParseStrictNumber(text, std::strlen(text));
}

bool IsNumberText(const char* text, std::size_t length, bool allowPercent) {
    if (text == nullptr) return false;
    if (length == 0) length = std::strlen(text);
    std::size_t first = 0;
    std::size_t last = length;
    while (first < last && IsSyntaxBlank(text[first])) ++first;
    while (last > first && IsSyntaxBlank(text[last - 1])) --last;
    if (allowPercent && last > first && text[last - 1] == '%') --last;
    if (first == last) return false;
    if (last - first == 1) return IsDigit(text[first]);

    bool seenPoint = false;
    bool seenExponent = false;
    for (std::size_t i = first; i < last; ++i) {
        const char c = text[i];
        if (IsDigit(c)) continue;
        if (c == '.') {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (c == 'E' || c == 'e') {
            if (seenExponent || i == first) return false;
            seenExponent = true;
        } else if (c == '+' || c == '-') {
            const bool afterExponent = i > first && (text[i - 1] == 'E' || text[i - 1] == 'e');
            if (i != first && !afterExponent) return false;
        } else {
            return false;
        }
    }
    const char tail = text[last - 1];
    if (tail == 'E' || tail == 'e') return false;
    if ((tail == '+' || tail == '-') && last - first >= 2 &&
        (text[last - 2] == 'E' || text[last - 2] == 'e'))
        return false;
    return true;
}

double ParseLeadingDecimal(const char* text, std::size_t length) {
    if (text == nullptr) return 0.0;
    const char* p = text;
    const char* const end = text + length;
    while (p < end && IsSyntaxBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = (*p == '-');
        ++p;
    }
    // from_chars takes a '-' of its own; a second sign is no number.
    if (p == end || *p == '-' || *p == '+') return 0.0;
    const char* converted = nullptr;
    const double value = ConvertUnsignedDecimal(p, end, &converted);
    if (converted == p) return 0.0;
    return negative ? -value : value;
}

bool ParseBool(const char* text, bool& flag) {
    if (text == nullptr) return false;
    if (std::strcmp(text, "true") == 0) {
        flag = true;
        return true;
    }
    if (std::strcmp(text, "false") == 0) {
        flag = false;
        return true;
    }
    return false;
}

bool ParseBool(const char* text, uint8_t& flag) {
    bool value = false;
    if (!ParseBool(text, value)) return false;
    flag = value ? 1 : 0;
    return true;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexDigits(const char* p, const char* end, uint32_t& value) {
    value = 0;
    for (; p < end; ++p) {
        const int h = HexValue(*p);
        if (h < 0) return false;
        value = value * 16 + static_cast<uint32_t>(h);
    }
    return true;
}

}  // namespace

bool ParseColor(const char* text, uint16_t& red, uint16_t& green, uint16_t& blue,
                bool allowHexPrefix) {
    red = green = blue = 0;
    if (text == nullptr) return false;
    const std::size_t length = std::strlen(text);
    uint32_t value = 0;
    if (length == 7 && text[0] == '#') {
        if (!ParseHexDigits(text + 1, text + 7, value)) return false;
    } else if (allowHexPrefix && length >= 2 && length <= 8 && text[0] == '0' && text[1] == 'x') {
        if (!ParseHexDigits(text + 2, text + length, value)) return false;
    } else {
        constexpr uint32_t kSaturation = 2147483647u;
        for (std::size_t i = 0; i < length; ++i) {
            if (!IsDigit(text[i])) return false;
            const uint32_t d = static_cast<uint32_t>(text[i] - '0');
            value = value > (kSaturation - d) / 10 ? kSaturation : value * 10 + d;
        }
    }
    red = static_cast<uint16_t>((value >> 16) & 0xFF);
    green = static_cast<uint16_t>((value >> 8) & 0xFF);
    blue = static_cast<uint16_t>(value & 0xFF);
    return true;
}

bool IsUnsignedIntegerText(const char* text) {
    if (text == nullptr) return false;
    std::size_t first = 0;
    std::size_t last = std::strlen(text);
    while (first < last && IsSyntaxBlank(text[first])) ++first;
    while (last > first && IsSyntaxBlank(text[last - 1])) --last;
    if (first == last) return false;
    if (last - first == 1) return IsDigit(text[first]);
    if (text[first] == '+') ++first;
    for (std::size_t i = first; i < last; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

bool IsBlankText(const char* text, int32_t count) {
    if (count < 1) return true;
    if (text == nullptr) return false;
    for (int32_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ') return false;
    }
    return true;
}

namespace {
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

bool IsIdentifierText(const char* text) {
    if (text == nullptr || *text == '\0') return true;
    if (!IsLetter(*text)) return false;
    for (const char* p = text + 1; *p != '\0'; ++p)
        if (!IsLetter(*p) && !IsDigit(*p) && *p != '_') return false;
    return true;
}

bool IsGuidText(const char* text) {
    if (text == nullptr || *text == '\0') return true;
    std::size_t i = 0;
    for (; i < 36; ++i) {
        const char c = text[i];
        if (c == '\0') return false;
        const bool dashPosition = (i == 8 || i == 13 || i == 18 || i == 23);
        if (dashPosition ? c != '-' : HexValue(c) < 0) return false;
    }
    return text[i] == '\0';
}

bool NormalizeBlanks(char* text) {
    if (text == nullptr) return true;
    bool blank = true;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '\t' || *p == '\n' || *p == '\r') *p = ' ';
        else if (*p != ' ') blank = false;
    }
    return blank;
}

}  // namespace orvl
