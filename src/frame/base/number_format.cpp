// Formatting numbers, colours and 24.8 fixed point as text.
#include <bit>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "frame/base/number_text.h"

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

// General notation laid out from significant digits (no trailing zeros)
// and the decimal exponent of the first one.
char* LayOutGeneral(char* p, bool negative, const char* digits, int count, int exponent,
                    int precision) {
    if (negative) *p++ = '-';
    if (exponent < -4 || exponent >= precision) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(count - 1));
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
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        return p + count;
    }
    const int whole = exponent + 1;
    if (count <= whole) {
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        p += count;
        for (int i = count; i < whole; ++i) *p++ = '0';
        return p;
    }
    std::memcpy(p, digits, static_cast<std::size_t>(whole));
    p += whole;
    *p++ = '.';
    std::memcpy(p, digits + whole, static_cast<std::size_t>(count - whole));
    return p + (count - whole);
}

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Finds an integer m < 10^p and a scale d <= 22 with value == m / 10^d, the
// division rounded to nearest (m and 10^d are exact doubles). Then the value
// is the double nearest to the decimal m * 10^-d of at most p digits, and for
// a normal double and p <= 15 its p-digit rounding is that decimal itself:
// the decimal lies within half an ulp of the value while p-digit decimals
// are at least 10^-14 of the value apart. Most numbers of a document are
// such short decimals; this is far cheaper than a general conversion.
//
// Only the largest scale with value * 10^d < 10^p needs testing: a decimal
// of fewer digits at a smaller scale is the same number with zeros appended
// there (m * 10^k stays below 10^p, so it is exact), and the caller drops
// trailing zeros. The decimal exponent of a normal double comes from its
// binary one (floor(e2 * log10 2) is the exponent or one less).
bool FindShortDecimal(double magnitude, int p, uint64_t& m, int& d) {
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
    if (d > 22) d = 22;
    double scaled = magnitude * kExactPowers[d];
    if (scaled >= limit) {
        if (d == 0) return false;
        --d;
        scaled = magnitude * kExactPowers[d];
        if (scaled >= limit) return false;
    }
    // Rounds to the nearest integer (scaled < 10^15 < 2^52).
    const double nearest = (scaled + 0x1p52) - 0x1p52;
    // For a short decimal scaled is within a few ulps of an integer; only
    // then is the exact test worth its division.
    if (std::fabs(scaled - nearest) <= scaled * 0x1p-50 && nearest / kExactPowers[d] == magnitude) {
        m = static_cast<uint64_t>(nearest);
        return true;
    }
    return false;
}

char* WriteDoubleText(char* first, double value, int32_t precision) {
    const int32_t p = EffectiveNumberPrecision(precision);
    const double magnitude = std::fabs(value);
    uint64_t m = 0;
    int d = 0;
    if (p <= 15 && (magnitude >= DBL_MIN || magnitude == 0.0) &&
        FindShortDecimal(magnitude, p, m, d)) {
        char digits[24];
        int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
        const int exponent = count - 1 - d;
        while (count > 1 && digits[count - 1] == '0') --count;
        return LayOutGeneral(first, std::signbit(value), digits, count, exponent, p);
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

char* WriteInt32(char* first, int32_t value) {
    return std::to_chars(first, first + 16, value).ptr;
}

char* WriteUInt32(char* first, uint32_t value) {
    return std::to_chars(first, first + 16, value).ptr;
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
