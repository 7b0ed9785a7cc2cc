/*
 * Tests the conversions between text and numbers, along with small helpers for names, colours,
 * blanks, UTF-8 and namespace-qualified names. Parsers are checked with tables of edge cases and,
 * for doubles, against strtod. Formatters are checked against printf output, adjusted where the
 * expected form has three exponent digits, over fixed values and seeded random ones, so a failure
 * repeats on a rerun with the same library. The random ranges are chosen to land near rounding
 * ties, powers of ten and the limits of number ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/base/number_text.h"

namespace orvl {
namespace {

TEST(NumberTokens, SplitsPathNumbers) {
    struct Case {
        const char* text;
        std::vector<double> values;
        bool endsClean;  // every token read; false when one fails the test
    } cases[] = {
        {"1-2", {1, -2}, true},
        {" 10,20\t.5-.5", {10, 20, 0.5, -0.5}, true},
        {"1e2-3", {}, false},          // one token "1e2-3", not a number
        {"1e-2-3", {0.01, -3}, true},  // the exponent's sign, then a new token
        {"1.5.5", {1.5, 0.5}, true},
        {"-", {}, false},
        {"+5 12. 0.125e1 1.e2", {5, 12, 1.25, 100}, true},
        {"1234567890.1234567,-1234567890123456", {1234567890.1234567, -1234567890123456.0}, true},
        {"+-1", {}, false},
        {".", {}, false},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        const std::size_t end = std::strlen(c.text);
        std::vector<double> got;
        double v = 0;
        bool ok = true;
        // SkipBlanks only looks ahead to see whether anything is left. It does not move pos;
        // ParseDecimalToken does that, passing the blanks and commas itself.
        while (SkipBlanks(c.text, pos, end, true) < end) {
            if (!ParseDecimalToken(c.text, pos, end, v)) {
                ok = false;
                break;
            }
            got.push_back(v);
        }
        EXPECT_EQ(ok, c.endsClean) << c.text;
        EXPECT_EQ(got, c.values) << c.text;
    }
}

TEST(NumberTokens, StopsAtEndAndAtCommands) {
    // The end bound holds even when digits follow it.
    const char text[] = "12345";
    std::size_t pos = 0;
    double v = 0;
    // The bound of 2 must cut "12345" to 12, since the text is not expected to end where the
    // number does.
    ASSERT_TRUE(ParseDecimalToken(text, pos, 2, v));
    EXPECT_EQ(v, 12);
    EXPECT_EQ(pos, 2u);
    // A command letter is not a token; pos stays on it after the blanks.
    const char path[] = "  L 3";
    pos = 0;
    EXPECT_FALSE(ParseDecimalToken(path, pos, 5, v));
    EXPECT_EQ(pos, 2u);
    // The last argument decides whether a comma counts as a blank: in " ,x" the scan stops at the
    // comma, 1, or passes it and stops at 2.
    EXPECT_EQ(SkipBlanks(" ,x", 0, 3, false), 1u);
    EXPECT_EQ(SkipBlanks(" ,x", 0, 3, true), 2u);
}

TEST(NumberTokens, CommandTables) {
    // Starts at 99 so that an expected index or count of 0 proves the lookup wrote it.
    uint32_t index = 99, count = 99;
    ASSERT_TRUE(LookupPathCommand('M', index, count));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(LookupPathCommand('z', index, count));
    EXPECT_EQ(index, 17u);
    EXPECT_EQ(count, 0u);
    ASSERT_TRUE(LookupPathCommand('C', index, count));
    EXPECT_EQ(count, 6u);
    EXPECT_FALSE(LookupPathCommand('A', index, count));
    ASSERT_TRUE(LookupEdgesCommand('|', index, count));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(LookupCubicsCommand(')', index, count));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(LookupCubicsCommand('M', index, count));
}

TEST(NumberSyntax, IsNumberText) {
    struct Case {
        const char* text;
        bool plain;
        bool withPercent;
    } cases[] = {
        {"1e-5", true, true}, {"1e", false, false},   {"1-2", false, false},
        {"1.2.3", false, false}, {"50%", false, true}, {"-", false, false},
        {" 7 ", true, true},  {"", false, false},     {"  ", false, false},
        {"e5", false, false}, {"1E+", false, false},  {"+1.5E-3", true, true},
        {"%", false, false},  {".", false, false},    {"1e5e3", false, false},
    };
    for (const auto& c : cases) {
        // A length of 0 makes the test run to the terminator here, while a nonzero length, as in
        // the "12x" check below, bounds the text.
        EXPECT_EQ(IsNumberText(c.text, 0, false), c.plain) << c.text;
        EXPECT_EQ(IsNumberText(c.text, 0, true), c.withPercent) << c.text;
    }
    EXPECT_TRUE(IsNumberText("12x", 2, false));  // the length bounds the text
}

TEST(StrictNumber, Forms) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  -12.5e2x", -1250}, {"", 0},     {"   ", 0},   {"abc", 0},  {".5", 0.5},
        {"1e", 1},             {"+", 0},    {"12px", 12}, {"\x80\x01 3", 3},
        {"1e+2", 100},         {"-0", -0.0}, {"0.3", 3 * 0.1},
    };
    // The row for "0.3" expects 3 * 0.1, which is 0.30000000000000004 and not the literal 0.3:
    // this reader multiplies the mantissa 3 by a rounded 0.1. The row starting with \x80\x01 shows
    // such bytes being skipped before a number.
    for (const auto& c : cases) EXPECT_EQ(ParseStrictNumber(c.text), c.value) << c.text;
    // -0.0 compares equal to 0.0, so the table above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(ParseStrictNumber("-0")));
}

TEST(StrictNumber, OverlongMantissaNeverNaN) {
    // A thousand zeros after "1." must not turn into infinity x 0.
    std::string text = "1." + std::string(1000, '0');
    EXPECT_EQ(ParseStrictNumber(text.c_str()), 1.0);
    std::string big = "1" + std::string(400, '0');
    EXPECT_TRUE(std::isinf(ParseStrictNumber(big.c_str())));
    // The twenty-digit exponent exceeds even a 64-bit integer, so the reader must limit it while
    // reading; the result is then infinity, or 0 for the negative one.
    EXPECT_EQ(ParseStrictNumber("1e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(ParseStrictNumber("1e-99999999999999999999"), 0.0);
    // A power of ten that alone underflows or overflows: read correctly
    // rounded rather than as 0 or infinity.
    EXPECT_EQ(ParseStrictNumber("4.94065645841247e-324"), 5e-324);
    // 10^312 alone overflows a double, though the product 1e308 does not.
    EXPECT_EQ(ParseStrictNumber("0.0001e312"), 1e308);
    EXPECT_EQ(ParseStrictNumber("1e-320"), std::strtod("1e-320", nullptr));
    EXPECT_EQ(ParseStrictNumber("-0.000"), 0.0);
    EXPECT_TRUE(std::signbit(ParseStrictNumber("-0.000")));
}

}  // namespace
}  // namespace orvl

namespace orvl {
namespace {

// The reference form: "%.*g" with the exponent widened to three digits.
std::string ReferenceGeneral(double value, int precision) {
    // 1024 characters are enough even for a precision of 100000, because %g drops trailing zeros
    // and no double has more than 767 significant digits.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    std::string text = buffer;
    const std::size_t e = text.find('e');
    // The length test finds two-digit exponents: in "1e+20" e is at 1 and 5 - 1 = 4, so a '0' goes
    // in at 3 and gives "1e+020". An exponent such as e-300 already has three digits and is left
    // alone.
    if (e != std::string::npos && text.size() - e == 4) text.insert(e + 2, 1, '0');
    return text;
}

std::string Formatted(double value, int32_t precision) {
    NumberBuffer buffer;
    // Copied into a string because the returned text lies in the local buffer, which ends with
    // this function.
    return std::string(FormatDoubleText(buffer, value, precision));
}

TEST(FormatDouble, PartExamples) {
    struct Case {
        double value;
        int32_t precision;
        const char* text;
    } cases[] = {
        {0.1, 15, "0.1"},          {1.0 / 3, 15, "0.333333333333333"},
        {100, 15, "100"},          {1234567.25, 15, "1234567.25"},
        {1e20, 15, "1e+020"},      {0.00001, 15, "1e-005"},
        {-0.0, 15, "-0"},          {0.1 + 0.2, 15, "0.3"},
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {0.1 + 0.2, 0, "0.3"},     // 0 means 15
        {1.5e-300, 15, "1.5e-300"}, {123456, 3, "1.23e+005"},
        {0.0001, 15, "0.0001"},    {1e15, 15, "1e+015"}, {1e14, 15, "100000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatted(c.value, c.precision), c.text) << c.text;
}

TEST(FormatDouble, MatchesGeneralNotationTable) {
    const double values[] = {
        0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
        1e-308, 1e308, -1e308, 1.7976931348623157e308, 0.1, 0.7, 1.0 / 3, 2.0 / 3,
        0.1 + 0.2, 1.0000000000000002, 9.999999999999999e22, 123456789012345678.0,
        0.00009999999999999999, 0.0001, 999999999999999.9, 9999999999999998.0,
        5e-5, 4.35, 2.675, 1e21, 1e-7, 255.0 / 256, -1234.5678, 3.141592653589793};
    for (double v : values)
        for (int32_t p : {1, 2, 6, 15, 16, 17, 20, 40})
            EXPECT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << v << " at " << p;
    // 767 significant digits hold every double exactly; more change nothing.
    EXPECT_EQ(Formatted(5e-324, 1000), ReferenceGeneral(5e-324, 1000));
    EXPECT_EQ(Formatted(0.1, 100000), ReferenceGeneral(0.1, 100000));
    // printf treats a negative precision as not given, which means 6. That differs from 0, which
    // the table above shows to mean 15.
    EXPECT_EQ(Formatted(0.1, -3), ReferenceGeneral(0.1, 6));
}

TEST(FormatDouble, MatchesGeneralNotationOnRandomBits) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Raw bit patterns spread the values over the whole exponent range, subnormals included;
        // infinities and NaNs turn up too and are skipped below.
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const int32_t p = (i % 3 == 0) ? 15 : 1 + static_cast<int32_t>(random() % 20);
        ASSERT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << i;
    }
}

TEST(FormatDouble, MatchesGeneralNotationOnShortDecimals) {
    // Values with few significant digits, the common case in documents.
    std::mt19937_64 random(2024);
    for (int i = 0; i < 50000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        uint64_t m = 1 + random() % 1000000000000000ull;
        // Cuts a number of up to 15 digits down: for digits = 3 it divides twelve times, so
        // 123456789012345 becomes 123.
        for (int d = 15; d > digits; --d) m /= 10;
        char text[48];
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(m),
                      static_cast<int>(random() % 80) - 40);
        const double v = (i % 2 ? -1 : 1) * std::strtod(text, nullptr);
        const int32_t p = 1 + static_cast<int32_t>(random() % 17);
        ASSERT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << text << " at " << p;
    }
    // Values next to halfway points of the 15- and 14-digit roundings, where
    // the shortest digits and the exact value can round apart.
    for (int i = 0; i < 50000; ++i) {
        char text[48];
        // Writes 15 digits, then a 5, then two more digits, such as 123456789012345507: barely
        // above halfway when rounded to 15 digits. Even rounds keep the last two digits between 00
        // and 09, closest to the tie.
        std::snprintf(text, sizeof text, "%llu5%02de%d",
                      static_cast<unsigned long long>(100000000000000ull + random() % 900000000000000ull),
                      static_cast<int>(random() % 100) / (i % 2 ? 1 : 10),
                      static_cast<int>(random() % 40) - 30);
        const double v = std::strtod(text, nullptr);
        for (int32_t p : {14, 15, 16})
            ASSERT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << text << " at " << p;
    }
}

TEST(FormatDouble, MatchesGeneralNotationOnComputedValues) {
    // Results of arithmetic in the ranges documents use (thirds, tenths,
    // products): full-length digits, rounded at every precision, including
    // roundings up to the next power of ten.
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int i = 0; i < 60000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(random() % 40) - 20);
        double v = uniform(random) * scale;
        if (i % 4 == 1) v = static_cast<double>(random() % 100000) / 3.0;
        if (i % 4 == 2) v = static_cast<double>(random() % 100000) * 0.1;
        // Takes the neighbour of a power of ten, below it when i % 8 is 3 and otherwise above.
        // Just below 1 the digits are all nines, so rounding to 15 places must carry through to
        // "1".
        if (i % 4 == 3) v = std::nextafter(scale, i % 8 == 3 ? 0.0 : 1e300);
        const int32_t p = 1 + static_cast<int32_t>(random() % 15);
        ASSERT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << v << " at " << p;
    }
    // 9.5 is an exact tie and at one digit becomes "1e+001", while 0.95 is stored slightly below
    // its decimal value and becomes "0.9". Rounding must go by the stored value, not by the short
    // decimal.
    for (double v : {9.9999999999999995, 0.99999999999999994, 999999.95, 9.5, 0.95, 99.5e-10})
        for (int32_t p = 1; p <= 15; ++p)
            EXPECT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << v << " at " << p;
}

TEST(FormatDouble, MatchesGeneralNotationOnFourDecimalValues) {
    // Values that times 10^4 are, or round to, integers below 10^12: eighths,
    // computed tenths and ten-thousandths, their neighbours one ulp away, and
    // the ends of that range.
    std::mt19937_64 random(4096);
    for (int i = 0; i < 60000; ++i) {
        // n runs from -5 * 10^11 up to just below 5 * 10^11, so n / 1e4 stays under 50,000,001 in
        // size; the upper end of the range is left to the fixed list below.
        const auto n = static_cast<int64_t>(random() % 1000000000000ull) - 500000000000ll;
        double v = static_cast<double>(n) / 1e4;
        if (i % 5 == 1) v = static_cast<double>(n % 8000000) / 8.0;
        if (i % 5 == 2) v = static_cast<double>(n % 100000) * 0.1;
        if (i % 5 == 3) v = static_cast<double>(n % 1000000) * 0.0001;
        // Moves one ulp towards zero or away from a positive v, so that the value only nearly has
        // four decimals and a shortcut may not treat it as exact unless the digits agree.
        if (i % 5 == 4) v = std::nextafter(v, i % 10 == 4 ? 0.0 : 1e300);
        const int32_t p = 11 + static_cast<int32_t>(random() % 6);
        ASSERT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << v << " at " << p;
    }
    // 99999999.9999 times 10^4 is 999999999999, the last integer below 10^12, and 100000000.0
    // reaches 10^12 itself. 0.00005 gives one half, below the first nonzero integer.
    for (double v : {99999999.9999, 99999999.99995, 100000000.0, -99999999.9999, 0.0001, 0.00005,
                     -0.0001, 1e-4 * 3, 0.1 + 0.2, 1.00005, 12345678.00015})
        for (int32_t p = 11; p <= 16; ++p)
            EXPECT_EQ(Formatted(v, p), ReferenceGeneral(v, p)) << v << " at " << p;
}

TEST(FormatDouble, NoStateCarriesOverBetweenCalls) {
    // Fixed notation asked once leaves later general texts as they were.
    NumberBuffer buffer;
    EXPECT_EQ(FormatDoubleText(buffer, 1.5, 15), "1.5");
    EXPECT_EQ(FormatDoubleFixed1(buffer, 1.25), "1.2");
    EXPECT_EQ(FormatDoubleText(buffer, 1.5, 15), "1.5");
    EXPECT_EQ(FormatDoubleText(buffer, 1.5, 3), "1.5");
    std::string out;
    // The append forms must add to what out holds, since the expected text joins three pieces.
    AppendDoubleFixed1(out, 30.5);
    out += ',';
    AppendDoubleText(out, 1e20, 15);
    EXPECT_EQ(out, "30.5,1e+020");
}

TEST(FormatDouble, FixedAndShowPointForms) {
    NumberBuffer b;
    EXPECT_EQ(FormatDoubleFixed1(b, 10), "10.0");
    // The sign stays although the digits round to zero, just as printf does it.
    EXPECT_EQ(FormatDoubleFixed1(b, -0.04), "-0.0");
    EXPECT_EQ(FormatDoubleFixed1(b, 0.25), "0.2");  // ties to even on the exact value
    EXPECT_EQ(FormatDoubleFixed1(b, 1e20), "100000000000000000000.0");
    // Whole and inexact tenths, ties, signs and the ends of the short form
    // read as one decimal does.
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        const double tenths = static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000);
        double v = tenths / 10.0;
        if (i % 3 == 1) v = tenths / 20.0;
        // Dividing by a power of two keeps the value exact, so true ties occur: 3 / 4 is 0.75 and
        // rounds to the even tenth, "0.8".
        if (i % 3 == 2) v = std::ldexp(tenths, -static_cast<int>(random() % 30));
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.1f", v);
        ASSERT_EQ(FormatDoubleFixed1(b, v), reference) << v;
    }
    // 0x1p40 / 10 is 109951162777.6, where the count of tenths reaches 2^40. The list takes both
    // signs of it and values close by, then zero and small ties.
    for (double v : {0x1p40 / 10, -0x1p40 / 10, 0x1p40 / 10 + 0.05, 109951162777.55, -0.0, 0.05,
                     -0.05, 0.15, 2.5e-324}) {
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.1f", v);
        EXPECT_EQ(FormatDoubleFixed1(b, v), reference) << v;
    }
    // The form has two significant digits and keeps the point: 2 gives "2.0", and 9.96 rounds up
    // to "10.". 100 has more whole digits than the precision allows, so it takes an exponent.
    struct Case {
        double value;
        const char* text;
    } showPoint[] = {{2, "2.0"},           {0.5, "0.50"}, {10, "10."},   {100, "1.0e+002"},
                     {2.4, "2.4"},         {0.0001, "0.00010"},           {9.96, "10."},
                     {0.00001, "1.0e-005"}, {-3, "-3.0"}, {0, "0.0"}};
    for (const auto& c : showPoint) {
        EXPECT_EQ(FormatDoubleShowPoint(b, c.value), c.text);
        char reference[64];
        // The # flag makes printf keep the point and the trailing zeros. This second check holds
        // the table itself against printf, not the formatter.
        std::snprintf(reference, sizeof reference, "%#.2g", c.value);
        std::string r = reference;
        const std::size_t e = r.find('e');
        if (e != std::string::npos && r.size() - e == 4) r.insert(e + 2, 1, '0');
        EXPECT_EQ(r, c.text);
    }
}

TEST(FormatInteger, Forms) {
    NumberBuffer b;
    EXPECT_EQ(FormatInt32(b, 0), "0");
    // Written as a difference because 2147483648 does not fit an int. The value has no positive
    // counterpart in 32 bits, so a formatter that simply negated it would overflow.
    EXPECT_EQ(FormatInt32(b, -2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatUInt32(b, 4294967295u), "4294967295");
    EXPECT_STREQ(b.c_str(), "4294967295");
    std::string s = "x=";
    AppendInt32(s, -5);
    AppendUInt32(s, 7);
    EXPECT_EQ(s, "x=-57");
    // Every digit count, at and next to its powers of ten.
    for (uint64_t power = 1; power <= 10000000000ull; power *= 10) {
        for (uint64_t v : {power - 1, power, power + 1}) {
            // power is 64 bits wide so the loop can pass the 32-bit limit; its last round, at
            // 10^10, is skipped here entirely.
            if (v > 4294967295u) continue;
            const auto u = static_cast<uint32_t>(v);
            EXPECT_EQ(FormatUInt32(b, u), std::to_string(u));
            if (v <= 2147483647u) {
                const auto i = static_cast<int32_t>(v);
                EXPECT_EQ(FormatInt32(b, i), std::to_string(i));
                EXPECT_EQ(FormatInt32(b, -i), std::to_string(-i));
            }
        }
    }
    std::mt19937 random(5);
    for (int k = 0; k < 20000; ++k) {
        // The random shift spreads the values over all bit lengths; unshifted, nearly all of them
        // would have nine or ten digits.
        const uint32_t u = random() >> (random() % 32);
        ASSERT_EQ(FormatUInt32(b, u), std::to_string(u));
        ASSERT_EQ(FormatInt32(b, static_cast<int32_t>(u)), std::to_string(static_cast<int32_t>(u)));
    }
}

TEST(FormatHex, ColourAndBytes) {
    char colour[8];
    FormatColorHex(colour, 0x1FF, 0, 0xAB);  // only the low 8 bits count
    EXPECT_STREQ(colour, "#FF00AB");
    const uint8_t bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
    // Four bytes need eight hex characters and a terminator.
    char hex[9];
    EXPECT_EQ(BytesToHex(bytes, 4, hex), 8u);
    EXPECT_STREQ(hex, "007FA5FF");
    EXPECT_EQ(BytesToHex(bytes, 0, hex), 0u);
    EXPECT_STREQ(hex, "");
}

TEST(FormatFixed, CoordinatesAndPoints) {
    // Values count 1/256ths, so 384 is 1.5. The # form is hexadecimal: 25664 is 0x6440, giving 64
    // before the point and 40 after it, with the trailing zero dropped. Negative values in that
    // form show their two's complement bits, so -1 is "#FFFFFF.FF".
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},          {256, "1"},         {128, "0.5"},        {1, "#0.01"},
        {25664, "#64.4"},  {-256, "-1"},       {384, "1.5"},        {-64, "-0.25"},
        {-1, "#FFFFFF.FF"}, {0x7FFFFFFF, "#7FFFFF.FF"}, {-2147483647 - 1, "#800000.0"},
        {256 * 1000 + 16, "#3E8.1"}, {-2560, "-10"},
    };
    for (const auto& c : cases) {
        char text[kFixedCoordinateTextCapacity];
        const std::size_t n = FormatFixedCoordinate(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
        EXPECT_EQ(n, std::strlen(c.text));
        std::string appended;
        AppendFixedCoordinate(appended, c.value);
        EXPECT_EQ(appended, c.text);
    }
    char pair[kFixedPointTextCapacity];
    // The length is 3 for "1.5", 2 for the comma and blank, and 9 for "#800000.0", which makes 14
    // without the terminator.
    EXPECT_EQ(FormatFixedPoint(FixedPoint{384, -2147483647 - 1}, pair), 14u);
    EXPECT_STREQ(pair, "1.5, #800000.0");
}

}  // namespace
}  // namespace orvl

namespace orvl {
namespace {

// Counts how many doubles apart two values are by comparing their bit patterns as integers;
// neighbours differ by 1. Meant for finite values close together, since the difference of
// far-apart values of opposite sign could overflow.
int64_t UlpDistance(double a, double b) {
    int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Negative doubles have bit patterns that grow as the value falls, so they are mirrored: -0.0,
    // whose bits are INT64_MIN, becomes 0 like +0.0, and the next double below becomes -1.
    if (x < 0) x = INT64_MIN - x;
    if (y < 0) y = INT64_MIN - y;
    return x > y ? x - y : y - x;
}

// The strict reader multiplies an exact mantissa by one rounded power of ten:
// within 1 ulp of the correctly rounded value for up to 15 significant
// digits, 2 for 16 and 17 (the mantissa sum rounds as well), and exact when
// the mantissa is multiplied by an exact power (integers, positive exponents
// up to 22). Subnormal results lose more and are left out.
TEST(StrictNumber, WithinTheReadersErrorOfCorrectRounding) {
    std::mt19937_64 random(777);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || std::fabs(v) < 1e-290 || std::fabs(v) > 1e300) continue;
        const int digits = 1 + static_cast<int>(random() % 17);
        char text[64];
        // %e counts the digits after the point, so digits - 1 yields the wanted number of
        // significant digits.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
        const double expected = std::strtod(text, nullptr);
        ASSERT_LE(UlpDistance(ParseStrictNumber(text), expected), digits <= 15 ? 1 : 2) << text;
    }
    for (int i = 0; i < 100000; ++i) {
        const double v = static_cast<double>(random() % 4000000000u) / static_cast<double>(1 + random() % 100000);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 9), v);
        ASSERT_LE(UlpDistance(ParseStrictNumber(text), std::strtod(text, nullptr)), 1) << text;
        // Below 10^15 the mantissa is an exact double, and powers of ten up to 10^22 are exact
        // too. One multiplication then rounds only once, so the result must equal strtod's and not
        // merely come close.
        const uint64_t m = random() % 1000000000000000ull;
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(m),
                      static_cast<int>(random() % 23));
        ASSERT_EQ(ParseStrictNumber(text), std::strtod(text, nullptr)) << text;
    }
}

TEST(StrictNumber, RereadsWrittenText) {
    // The writer's text read back by the reader formats to the same text.
    std::mt19937_64 random(99);
    NumberBuffer a, b;
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 11 leaves 53 bits, which a double holds exactly, and ldexp only changes the
        // exponent, so v has a full-length mantissa.
        const double v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
        const std::string text(FormatDoubleText(a, v, 15));
        // The texts are compared, not the values: 15 digits do not always identify a double, and
        // the reader may be an ulp off.
        ASSERT_EQ(FormatDoubleText(b, ParseStrictNumber(text.c_str()), 15), text);
    }
}

TEST(LeadingDecimal, CorrectlyRoundedPrefix) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"120%", 120},   {" \t7.5", 7.5}, {"%", 0},         {"", 0},        {"-2.5e1x", -25},
        {"+.5", 0.5},    {"--5", 0},      {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
        {"1e-400", 0},   {"0.3", 0.3},    {"abc", 0},       {"1e", 1},
    };
    // Unlike the strict reader, "0.3" must give exactly the literal 0.3 here. Text without a
    // number at its start gives 0, and overflow gives infinity with the sign kept.
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingDecimal(c.text, std::strlen(c.text)), c.value) << c.text;
    EXPECT_EQ(ParseLeadingDecimal("12345", 2), 12);
}

TEST(ParseValues, BoolAndColour) {
    bool flag = true;
    EXPECT_TRUE(ParseBool("false", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(ParseBool("true", flag));
    EXPECT_TRUE(flag);
    // The target may be a byte as well as a bool. The 7 shows that a refused text leaves it
    // unchanged.
    uint8_t byteFlag = 7;
    EXPECT_FALSE(ParseBool("True", byteFlag));
    EXPECT_FALSE(ParseBool("true ", byteFlag));
    EXPECT_FALSE(ParseBool(nullptr, byteFlag));
    EXPECT_EQ(byteFlag, 7);

    struct Case {
        const char* text;
        bool hexPrefix;
        bool ok;
        uint16_t r, g, b;
    } cases[] = {
        {"#00ff7F", false, true, 0, 255, 127}, {"#FFF", false, false, 0, 0, 0},
        {"16711680", false, true, 255, 0, 0},  {"0xFF", true, true, 0, 0, 255},
        {"0xFF", false, false, 0, 0, 0},       {"-1", false, false, 0, 0, 0},
        {"", false, true, 0, 0, 0},            {"0x", true, true, 0, 0, 0},
        {"0x1234567", true, false, 0, 0, 0},   {"#00ff7G", false, false, 0, 0, 0},
        {"99999999999", false, true, 255, 255, 255},  // saturates at 0x7FFFFFFF
        {nullptr, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from 9 shows that ParseColor writes 0 to all three channels when it refuses a
        // text, whereas ParseBool leaves its target alone. Decimal text is split the same way as
        // hex: 16711680 is 0xFF0000, so red is 255.
        uint16_t r = 9, g = 9, b = 9;
        EXPECT_EQ(ParseColor(c.text, r, g, b, c.hexPrefix), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(NumberSyntax, OtherTests) {
    for (const char* yes : {"0", "+12", " 42\t"}) EXPECT_TRUE(IsUnsignedIntegerText(yes)) << yes;
    for (const char* no : {"+", "", "  ", "-1", "1.0", "1 2", "++1"})
        EXPECT_FALSE(IsUnsignedIntegerText(no)) << no;
    EXPECT_FALSE(IsUnsignedIntegerText(nullptr));

    EXPECT_TRUE(IsBlankText(" \t\r\nx", 4));
    // The length of 5 takes in the x; at 4 it lies beyond the bound and does not count.
    EXPECT_FALSE(IsBlankText(" \t\r\nx", 5));
    EXPECT_FALSE(IsBlankText("\v", 1));
    EXPECT_TRUE(IsBlankText(nullptr, 0));

    for (const char* yes : {"", "a", "Ab_9", "z__"}) EXPECT_TRUE(IsIdentifierText(yes)) << yes;
    for (const char* no : {"_a", "9a", "a-b", "a b"}) EXPECT_FALSE(IsIdentifierText(no)) << no;
    // Null and empty text pass as identifiers, and an empty GUID passes too, so callers that need
    // a value must test for emptiness themselves. The integer test above refuses both null and
    // empty.
    EXPECT_TRUE(IsIdentifierText(nullptr));

    EXPECT_TRUE(IsGuidText("0123abcd-EF01-2345-6789-abcdefABCDEF"));
    EXPECT_TRUE(IsGuidText(""));
    EXPECT_FALSE(IsGuidText("0123abcd-EF01-2345-6789-abcdefABCDE"));    // short
    EXPECT_FALSE(IsGuidText("0123abcd-EF01-2345-6789-abcdefABCDEF0"));  // long
    EXPECT_FALSE(IsGuidText("0123abcdXEF01-2345-6789-abcdefABCDEF"));
    EXPECT_FALSE(IsGuidText("0123abcg-EF01-2345-6789-abcdefABCDEF"));

    char mixed[] = "a\tb\r\nc";
    // Works in place, turning each tab, return and newline into one space, so the length stays the
    // same and "\r\n" becomes two spaces. The result is true when nothing but blanks was found, as
    // for the empty string.
    EXPECT_FALSE(NormalizeBlanks(mixed));
    EXPECT_STREQ(mixed, "a b  c");
    char blank[] = "\t \n";
    EXPECT_TRUE(NormalizeBlanks(blank));
    EXPECT_STREQ(blank, "   ");
    char empty[] = "";
    EXPECT_TRUE(NormalizeBlanks(empty));

    EXPECT_TRUE(IsNonFinite(HUGE_VAL));
    EXPECT_TRUE(IsNonFinite(std::nan("")));
    EXPECT_FALSE(IsNonFinite(1e308));
    EXPECT_TRUE(IsUndefinedReal(std::nan("")));
    // Infinity is non-finite but not undefined; of the two tests, only IsNonFinite accepts both
    // infinity and NaN.
    EXPECT_FALSE(IsUndefinedReal(HUGE_VAL));
}

TEST(NameLookup, RangesAndLists) {
    static const char kSame[] = "b";
    const char* const table[] = {"a", kSame, "c", "b", nullptr};
    EXPECT_EQ(FindNameInRange("c", table, 0, 3), 2);
    EXPECT_EQ(FindNameInRange(kSame, table, 0, 3), 1);
    // Both ends of the range count: starting at 2 skips the "b" at 1 and finds the one at 3. A
    // range whose start lies past its end gives -1.
    EXPECT_EQ(FindNameInRange("b", table, 2, 3), 3);
    EXPECT_EQ(FindNameInRange("a", table, 1, 3), -1);
    EXPECT_EQ(FindNameInRange("a", table, 3, 2), -1);
    EXPECT_EQ(FindNameInRange(nullptr, table, 0, 3), -1);
    uint32_t index = 99;
    EXPECT_TRUE(FindInNameList(table, "c", index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(FindInNameList(table, "d", index));
    EXPECT_FALSE(FindInNameList(nullptr, "a", index));
    EXPECT_FALSE(FindInNameList(table, nullptr, index));
    // Failed searches leave the index alone, so it still holds the 2 from finding "c"; callers
    // must go by the returned flag.
    EXPECT_EQ(index, 2u);
}

TEST(Utf8, DecodesWithinTheBound) {
    // In the last row C3 gives the bits 3 << 6 = 0xC0 and 'A', 0x41, adds its low six bits, 1,
    // which makes 0xC1. That literal is split in two because the hex escape would otherwise take
    // in the A.
    struct Case {
        const char* bytes;
        std::size_t available;
        std::size_t length;
        uint32_t codePoint;
    } cases[] = {
        {"A", 1, 1, 'A'},
        {"\xC3\xA9", 2, 2, 0xE9},
        {"\xE2\x82\xAC", 3, 3, 0x20AC},
        {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
        {"\x80", 1, 1, 0x80},            // a stray continuation byte stands alone
        {"\xFF", 1, 1, 0xFF},
        {"\xE2\x82\xAC", 2, 1, 0xE2},    // cut short: the lead byte alone
        {"\xF0\x9F\x98\x80", 3, 1, 0xF0},
        {"\xC3" "A", 2, 2, 0xC1},        // following bytes are not validated
    };
    for (const auto& c : cases) {
        uint32_t cp = 0;
        EXPECT_EQ(DecodeUTF8Char(c.bytes, c.available, cp), c.length);
        EXPECT_EQ(cp, c.codePoint);
    }
    uint32_t cp = 5;
    // With nothing available the length is 0, so a loop that advances by the result must test for
    // the end itself.
    EXPECT_EQ(DecodeUTF8Char("x", 0, cp), 0u);
}

TEST(ExpatNames, SplitAndJoin) {
    ExpatName n;
    // The parts are separated by '^' in the order URI, local name, prefix. With two parts the
    // prefix is empty, and a single part is taken as the local name with an empty URI.
    SplitExpatName(n, "http://ns.example/fxg/2008^Group^fx");
    EXPECT_STREQ(n.Uri(), "http://ns.example/fxg/2008");
    EXPECT_STREQ(n.LocalName(), "Group");
    EXPECT_STREQ(n.Prefix(), "fx");
    EXPECT_EQ(n.PrefixLength(), 2u);
    EXPECT_TRUE(n.HasLocalName());
    EXPECT_TRUE(n.LocalNameIs("Group"));
    EXPECT_TRUE(n.UriIs("http://ns.example/fxg/2008"));
    std::string text;
    ExpatQualifiedName(n, text);
    EXPECT_EQ(text, "fx:Group");
    ExpatNameKey(n, text);
    EXPECT_EQ(text, "http://ns.example/fxg/2008:fx:Group");

    SplitExpatName(n, "urn:x^Rect");
    EXPECT_STREQ(n.Uri(), "urn:x");
    EXPECT_STREQ(n.LocalName(), "Rect");
    EXPECT_TRUE(n.HasEmptyPrefix());
    ExpatQualifiedName(n, text);
    EXPECT_EQ(text, "Rect");

    SplitExpatName(n, "plain");
    EXPECT_TRUE(n.HasEmptyUri());
    EXPECT_STREQ(n.LocalName(), "plain");
    EXPECT_STREQ(n.WholeName(), "plain");
    // A null argument matches an empty URI.
    EXPECT_TRUE(n.UriIs(nullptr));

    SplitExpatName(n, "urn:x^");
    EXPECT_FALSE(n.HasLocalName());
    // The same object is split again and again, so parts left from the name before must not show
    // through; here a null name has to clear them all.
    SplitExpatName(n, nullptr);
    EXPECT_STREQ(n.WholeName(), "");
    EXPECT_FALSE(n.HasLocalName());
    // The key keeps both separators even when all three parts are empty.
    ExpatNameKey(n, text);
    EXPECT_EQ(text, "::");
}

}  // namespace
}  // namespace orvl
