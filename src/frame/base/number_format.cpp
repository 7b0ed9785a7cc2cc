// Formatting numbers, colours and 24.8 fixed point as text.
#include <bit>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "frame/base/number_text.h"
#include "frame/base/short_copy.h"

namespace orvl {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr int32_t kDefaultPrecision = 15;
constexpr int32_t kNegativePrecision = 6;
// Every double is exact within 767 significant digits and its decimal
// exponent is below 309, so from here on more digits change no text.
constexpr int32_t kMaxPrecision = 780;

// The longest texts of the fixed-notation forms (sign, 309 digits, point,
// one decimal) and of the coordinate forms fit well inside the buffer.
static_assert(kNumberTextCapacity > 1 + 309 + 2 + 1);
static_assert(kNumberTextCapacity > 1 + 1 + 4 + kMaxPrecision + 6 + 1);

// general and scientific conversions write at least two exponent digits;
// the document formats want at least three. Works on the text [first, end)
// and returns its new end.
char* PadExponent(char* first, char* end) {
    if (end - first >= 4 && end[-4] == 'e') {
        end[0] = end[-1];
        end[-1] = end[-2];
        end[-2] = '0';
        return end + 1;
    }
    return end;
}

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kIntegerPowers[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull};

// Finds the p-digit rounding of a normal double (p <= 15) as an integer
// m < 10^p and a scale d, the value being m / 10^d rounded to p digits.
//
// The decimal exponent of a normal double comes from its binary one
// (floor(e2 * log10 2) is the exponent or one less), which gives the scale d
// with 10^(p-1) <= value * 10^d < 10^p. For d <= 22, 10^d is an exact
// double, so the product scaled differs from the exact product by at most
// half an ulp, at most 2^-4 below 10^15 < 2^50. Unless scaled lies within
// 3/8 of a halfway point, the exact product rounds to the same integer as
// scaled, which is then the p-digit rounding; next to a halfway point the
// caller takes the general conversion.
//
// Scales past 22 (values below about 10^(p-23)) are tried as short
// decimals only: value == m / 10^22 with m and 10^22 exact doubles makes the
// value the double nearest to that decimal of at most p digits, which for
// p <= 15 is also its p-digit rounding (p-digit decimals are at least
// 10^-14 of the value apart, the decimal is within half an ulp).
bool FindRoundedDecimal(double magnitude, int p, uint64_t& m, int& d) {
    if (magnitude == 0.0) {
        m = 0;
        d = 0;
        return true;
    }
    const double limit = kExactPowers[p];
    const int e2 = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
    const int e10 = (e2 * 78913) >> 18;
    d = p - 1 - e10;
    if (d < 0) return false;
    const bool clamped = d > 22;
    if (clamped) d = 22;
    double scaled = magnitude * kExactPowers[d];
    if (scaled >= limit) {
        if (d == 0) return false;
        --d;
        scaled = magnitude * kExactPowers[d];
        if (scaled >= limit) return false;
    }
    // Rounds to the nearest integer (scaled < 10^15 < 2^52).
    const double nearest = (scaled + 0x1p52) - 0x1p52;
    if (!clamped) {
        if (std::fabs(scaled - nearest) >= 0.375) return false;
        m = static_cast<uint64_t>(nearest);
        if (m == kIntegerPowers[p]) {
            // Rounded up to the next power of ten: one digit fewer.
            m = kIntegerPowers[p - 1];
            --d;
        }
        return true;
    }
    if (std::fabs(scaled - nearest) <= scaled * 0x1p-50 && nearest / kExactPowers[d] == magnitude) {
        m = static_cast<uint64_t>(nearest);
        return true;
    }
    return false;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly n decimal digits of v (v < 10^n, leading zeros written) ending at
// `end`, two at a time.
void WriteDigitsExact(char* end, uint64_t v, int n) {
    for (; n >= 2; n -= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (n == 1) end[-1] = static_cast<char>('0' + v);
}

// The number of decimal digits of m < 10^16 (1 for 0).
int DigitCount(uint64_t m) {
    int count = 1;
    if (m >= 100000000) {
        m /= 100000000;
        count += 8;
    }
    if (m >= 10000) {
        m /= 10000;
        count += 4;
    }
    if (m >= 100) {
        m /= 100;
        count += 2;
    }
    return count + (m >= 10);
}

// General notation of the decimal m * 10^(exponent - count + 1), m having
// `count` significant digits and no trailing zeros, each digit written once
// in its place.
char* LayOutGeneral(char* p, bool negative, uint64_t m, int count, int exponent, int precision) {
    if (negative) *p++ = '-';
    if (exponent < -4 || exponent >= precision) {
        const uint64_t scale = kIntegerPowers[count - 1];
        *p++ = static_cast<char>('0' + m / scale);
        if (count > 1) {
            *p++ = '.';
            WriteDigitsExact(p + count - 1, m % scale, count - 1);
            p += count - 1;
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        *p++ = static_cast<char>('0' + e / 100);
        *p++ = static_cast<char>('0' + e / 10 % 10);
        *p++ = static_cast<char>('0' + e % 10);
        return p;
    }
    if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > exponent; --i) *p++ = '0';
        WriteDigitsExact(p + count, m, count);
        return p + count;
    }
    const int whole = exponent + 1;
    if (count <= whole) {
        WriteDigitsExact(p + count, m, count);
        p += count;
        for (int i = count; i < whole; ++i) *p++ = '0';
        return p;
    }
    const int fraction = count - whole;
    const uint64_t scale = kIntegerPowers[fraction];
    WriteDigitsExact(p + whole, m / scale, whole);
    p += whole;
    *p++ = '.';
    WriteDigitsExact(p + fraction, m % scale, fraction);
    return p + fraction;
}

char* WriteUInt32(char* first, uint32_t value);

// A value of at most four decimals, n / 10^4 with 0 < |n| < 10^12, in
// fixed notation: the whole part, then the decimals without trailing zeros
// (the four are stored as two digit pairs; the text ends after the last
// one that is not zero).
char* WriteShortDecimal(char* p, int64_t n) {
    if (n < 0) *p++ = '-';
    const uint64_t magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
    const auto whole = static_cast<uint32_t>(magnitude / 10000);
    const auto fraction = static_cast<uint32_t>(magnitude % 10000);
    if (whole < 10) {
        *p++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        std::memcpy(p, kDigitPairs + 2 * whole, 2);
        p += 2;
    } else {
        p = WriteUInt32(p, whole);
    }
    if (fraction == 0) return p;
    const uint32_t high = fraction / 100, low = fraction % 100;
    *p++ = '.';
    std::memcpy(p, kDigitPairs + 2 * high, 2);
    std::memcpy(p + 2, kDigitPairs + 2 * low, 2);
    if (low != 0) return p + (low % 10 != 0 ? 4 : 3);
    return p + (high % 10 != 0 ? 2 : 1);
}

char* WriteDoubleText(char* first, double value, int32_t precision) {
    const int32_t p = EffectiveNumberPrecision(precision);
    // Values below 10^8 that times 10^4 give an integer n: when the product
    // rounds to n, value lies within 2^-53 of its size from n / 10^4, a
    // decimal of at most 12 digits, while decimals of p <= 15 digits lie at
    // least 10^-15 of its size apart; so n / 10^4 is the p-digit rounding
    // for p >= 12, written in fixed notation (its exponent is -4 to 7).
    if (p >= 12 && p <= 15) {
        const double scaled = value * 1e4;
        if (scaled > -1e12 && scaled < 1e12 && scaled != 0.0) {
            const auto n = static_cast<int64_t>(scaled);
            if (static_cast<double>(n) == scaled) return WriteShortDecimal(first, n);
        }
    }
    const double magnitude = std::fabs(value);
    uint64_t m = 0;
    int d = 0;
    if (p <= 15 && (magnitude >= DBL_MIN || magnitude == 0.0) &&
        FindRoundedDecimal(magnitude, p, m, d)) {
        // Trailing zeros dropped first: they only move the scale.
        int zeros = 0;
        if (m != 0) {
            if (m % 100000000 == 0) m /= 100000000, zeros += 8;
            if (m % 10000 == 0) m /= 10000, zeros += 4;
            if (m % 100 == 0) m /= 100, zeros += 2;
            if (m % 10 == 0) m /= 10, zeros += 1;
        }
        const int count = DigitCount(m);
        const int exponent = count + zeros - 1 - d;
        return LayOutGeneral(first, std::signbit(value), m, count, exponent, p);
    }
    const auto result = std::to_chars(first, first + kNumberTextCapacity - 2, value,
                                      std::chars_format::general, p);
    return PadExponent(first, result.ptr);
}

char* WriteDoubleFixed1(char* first, double value) {
    // Whole tenths below 2^40 straight from one product: the exact product
    // then lies within 2^-14 of it, so rounding it to an integer gives it.
    const double scaled = value * 10.0;
    if (std::fabs(scaled) < 0x1p40) {
        const auto tenths = static_cast<int64_t>(scaled);
        if (static_cast<double>(tenths) == scaled) {
            const uint64_t magnitude = static_cast<uint64_t>(tenths < 0 ? -tenths : tenths);
            char* p = first;
            if (std::signbit(value)) *p++ = '-';
            p = std::to_chars(p, p + 16, magnitude / 10).ptr;
            *p++ = '.';
            *p++ = static_cast<char>('0' + magnitude % 10);
            return p;
        }
    }
    return std::to_chars(first, first + kNumberTextCapacity - 1, value,
                         std::chars_format::fixed, 1)
        .ptr;
}

// General notation that keeps trailing zeros and always shows the point.
char* WriteShowPoint(char* first, double value, int precision) {
    char* const last = first + kNumberTextCapacity - 2;
    if (!std::isfinite(value))
        return std::to_chars(first, last, value, std::chars_format::general).ptr;
    // The exponent after rounding to `precision` digits decides the form.
    char* end = std::to_chars(first, last, value, std::chars_format::scientific, precision - 1).ptr;
    const char* e = end;
    while (e > first && e[-1] != 'e') --e;
    int exponent = 0;
    std::from_chars(e[0] == '+' ? e + 1 : e, end, exponent);
    if (exponent >= -4 && exponent < precision) {
        end = std::to_chars(first, last, value, std::chars_format::fixed,
                            precision - 1 - exponent)
                  .ptr;
        if (std::memchr(first, '.', static_cast<std::size_t>(end - first)) == nullptr)
            *end++ = '.';
        return end;
    }
    if (precision == 1) {
        // d.e+XX: a one-digit mantissa still shows the point.
        char* point = first + (first[0] == '-' ? 2 : 1);
        std::memmove(point + 1, point, static_cast<std::size_t>(end - point));
        *point = '.';
        ++end;
    }
    return PadExponent(first, end);
}

// The eight decimal digits of v < 10^8 as ASCII bytes in one word, the
// first digit in the lowest byte: the digits are split in halves, quarters
// and single digits in parallel lanes of the word.
uint64_t EightDigits(uint32_t v) {
    const uint64_t halves = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
    const uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000Full;
    const uint64_t digits = tens | ((quarters - tens * 10) << 8);
    return digits | 0x3030303030303030ull;
}

// The number of decimal digits of v < 10^8 (1 for 0).
int DigitCount8(uint32_t v) {
    return 1 + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000) + (v >= 100000) +
           (v >= 1000000) + (v >= 10000000);
}

// Writes v as decimal digits at first, in one eight-byte store for values
// below 10^8 (so that the copy that follows reads it back from one store);
// first has room for 16 bytes. Returns the end of the digits.
char* WriteUInt32(char* first, uint32_t value) {
    char* p = first;
    if (value < 10000) {
        // One or two digit pairs, the leading zero shifted out.
        uint16_t high = 0, low = 0;
        uint64_t word = 0;
        int count = 0;
        if (value < 100) {
            std::memcpy(&low, kDigitPairs + 2 * value, 2);
            word = low;
            count = 2;
        } else {
            std::memcpy(&high, kDigitPairs + 2 * (value / 100), 2);
            std::memcpy(&low, kDigitPairs + 2 * (value % 100), 2);
            word = high | static_cast<uint64_t>(low) << 16;
            count = 4;
        }
        if ((word & 0xFF) == '0' && count > 1) {
            word >>= 8;
            --count;
        }
        std::memcpy(p, &word, 8);
        return p + count;
    }
    uint32_t low = value;
    if (value >= 100000000) {
        const uint32_t high = value / 100000000;  // 1 to 42
        low = value % 100000000;
        if (high >= 10) *p++ = static_cast<char>('0' + high / 10);
        *p++ = static_cast<char>('0' + high % 10);
        const uint64_t word = EightDigits(low);
        std::memcpy(p, &word, 8);
        return p + 8;
    }
    const int count = DigitCount8(low);
    const uint64_t word = EightDigits(low) >> (8 * (8 - count));
    std::memcpy(p, &word, 8);
    return p + count;
}

char* WriteInt32(char* first, int32_t value) {
    if (value < 0) *first++ = '-';
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return WriteUInt32(first, magnitude);
}

char* WriteFixedDecimal(char* p, FixedCoordinate value) {
    const int64_t v = value;
    const uint64_t magnitude = static_cast<uint64_t>(v < 0 ? -v : v);
    if (v < 0) *p++ = '-';
    p = std::to_chars(p, p + 12, magnitude >> 8).ptr;
    uint32_t fraction = static_cast<uint32_t>(magnitude & 0xFF) * 390625u;  // 1/256 = 0.00390625
    if (fraction != 0) {
        *p++ = '.';
        char digits[8];
        for (int i = 7; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        int count = 8;
        while (digits[count - 1] == '0') --count;
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        p += count;
    }
    return p;
}

char* WriteFixedHex(char* p, FixedCoordinate value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    *p++ = '#';
    const uint32_t whole = bits >> 8;
    int shift = 20;
    while (shift > 0 && ((whole >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) *p++ = kHexDigits[(whole >> shift) & 0xF];
    *p++ = '.';
    *p++ = kHexDigits[(bits >> 4) & 0xF];
    if ((bits & 0xF) != 0) *p++ = kHexDigits[bits & 0xF];
    return p;
}

char* WriteFixedCoordinate(char* out, FixedCoordinate value) {
    char hex[kFixedCoordinateTextCapacity];
    char* const hexEnd = WriteFixedHex(hex, value);
    const std::size_t hexLength = static_cast<std::size_t>(hexEnd - hex);
    char* const decimalEnd = WriteFixedDecimal(out, value);
    const std::size_t decimalLength = static_cast<std::size_t>(decimalEnd - out);
    if (value == INT32_MIN || hexLength < decimalLength) {
        std::memcpy(out, hex, hexLength);
        return out + hexLength;
    }
    return decimalEnd;
}

template <typename Writer>
void AppendWith(std::string& out, Writer write) {
    char buffer[kNumberTextCapacity];
    const char* end = write(buffer);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

int32_t EffectiveNumberPrecision(int32_t precision) noexcept {
    if (precision == 0) return kDefaultPrecision;
    if (precision < 0) return kNegativePrecision;
    return precision > kMaxPrecision ? kMaxPrecision : precision;
}

std::string_view FormatDoubleText(NumberBuffer& out, double value, int32_t precision) {
    return out.Finish(WriteDoubleText(out.data(), value, precision));
}

void AppendDoubleText(std::string& out, double value, int32_t precision) {
    AppendWith(out, [&](char* b) { return WriteDoubleText(b, value, precision); });
}

std::string_view FormatInt32(NumberBuffer& out, int32_t value) {
    return out.Finish(WriteInt32(out.data(), value));
}

std::string_view FormatUInt32(NumberBuffer& out, uint32_t value) {
    return out.Finish(WriteUInt32(out.data(), value));
}

void AppendInt32(std::string& out, int32_t value) {
    char buffer[16];
    out.append(buffer, static_cast<std::size_t>(WriteInt32(buffer, value) - buffer));
}

void AppendUInt32(std::string& out, uint32_t value) {
    char buffer[16];
    out.append(buffer, static_cast<std::size_t>(WriteUInt32(buffer, value) - buffer));
}

std::string_view FormatDoubleFixed1(NumberBuffer& out, double value) {
    return out.Finish(WriteDoubleFixed1(out.data(), value));
}

void AppendDoubleFixed1(std::string& out, double value) {
    AppendWith(out, [&](char* b) { return WriteDoubleFixed1(b, value); });
}

std::string_view FormatDoubleShowPoint(NumberBuffer& out, double value) {
    return out.Finish(WriteShowPoint(out.data(), value, 2));
}

void FormatColorHex(char (&out)[8], uint16_t red, uint16_t green, uint16_t blue) {
    const uint16_t channels[3] = {red, green, blue};
    out[0] = '#';
    for (int i = 0; i < 3; ++i) {
        out[1 + 2 * i] = kHexDigits[(channels[i] >> 4) & 0xF];
        out[2 + 2 * i] = kHexDigits[channels[i] & 0xF];
    }
    out[7] = '\0';
}

std::size_t BytesToHex(const uint8_t* bytes, std::size_t count, char* out) {
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = kHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
    out[2 * count] = '\0';
    return 2 * count;
}

std::size_t FormatFixedCoordinate(FixedCoordinate value, char* out) {
    char* end = WriteFixedCoordinate(out, value);
    *end = '\0';
    return static_cast<std::size_t>(end - out);
}

void AppendFixedCoordinate(std::string& out, FixedCoordinate value) {
    char buffer[kFixedCoordinateTextCapacity];
    out.append(buffer, static_cast<std::size_t>(WriteFixedCoordinate(buffer, value) - buffer));
}

std::size_t FormatFixedPoint(const FixedPoint& point, char* out) {
    char* p = WriteFixedCoordinate(out, point.x);
    *p++ = ',';
    *p++ = ' ';
    p = WriteFixedCoordinate(p, point.y);
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace orvl
