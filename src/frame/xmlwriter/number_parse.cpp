// Reading numbers and number syntax tests.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "frame/xmlwriter/number_text.h"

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

// The nearest doubles to 10^-k for k = 0..16; the scale of the common case.
constexpr double kNegativePowers[] = {
    1.0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
    1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};
constexpr int kMaxTablePower = 16;

inline double PowerOfTen(int64_t n) {
    if (n >= 0 && n <= kMaxExactPower) return kPositivePowers[n];
    return std::pow(10.0, static_cast<double>(n));
}

// An exponent beyond this already gives infinity or zero for any mantissa a
// text can hold; clamping keeps the arithmetic far from overflow.
constexpr int64_t kExponentClamp = 1000000;

// The correctly rounded value of an unsigned decimal, for the few texts
// whose mantissa alone overflows while the scale would bring it back.
double ConvertLongMantissa(const char* first, const char* last, int64_t magnitude) {
    double value = 0.0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? HUGE_VAL : 0.0;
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
    const char* const mantissaStart = p;
    while (p < end && IsDigit(*p)) ++p;
    const char* const integerEnd = p;
    const char* fractionStart = p;
    const char* fractionEnd = p;
    if (p < end && *p == '.') {
        ++p;
        fractionStart = p;
        while (p < end && IsDigit(*p)) ++p;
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
    auto digitAt = [&](std::size_t i) -> int {
        return i < integerDigits ? mantissaStart[i] - '0' : fractionStart[i - integerDigits] - '0';
    };
    double mantissa = 0.0;
    if (totalDigits <= 15) {
        // Fewer than 2^53: the integer is exact, as the summed form below is.
        uint64_t m = 0;
        for (std::size_t i = 0; i < totalDigits; ++i) m = m * 10 + static_cast<uint64_t>(digitAt(i));
        mantissa = static_cast<double>(m);
    } else {
        // Digit times its power of ten, summed from the last digit. Zero
        // digits add nothing (and are skipped so that 0 x infinity never
        // enters the sum); once the sum is infinite it stays so.
        for (std::size_t i = totalDigits; i-- > 0 && !std::isinf(mantissa);) {
            const int d = digitAt(i);
            if (d != 0) mantissa += d * PowerOfTen(static_cast<int64_t>(totalDigits - 1 - i));
        }
    }

    const int64_t k = static_cast<int64_t>(std::min<std::size_t>(fractionDigits, kExponentClamp)) - exponent;
    double value;
    if (mantissa == 0.0) {
        value = 0.0;
    } else if (std::isinf(mantissa) && k > 0) {
        // An overlong mantissa scaled back down: inf x 0 or inf x small would
        // give NaN or a false infinity; read it correctly rounded instead.
        std::size_t firstNonZero = 0;
        while (digitAt(firstNonZero) == 0) ++firstNonZero;
        const int64_t magnitude = static_cast<int64_t>(totalDigits - firstNonZero) - k;
        value = ConvertLongMantissa(mantissaStart, p, magnitude);
    } else if (k >= 0 && k <= kMaxTablePower) {
        value = mantissa * kNegativePowers[k];
    } else {
        value = mantissa * PowerOfTen(-k);
    }
    return negative ? -value : value;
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

}  // namespace orvl
