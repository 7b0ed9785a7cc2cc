// The one-pass readers of short decimals give what the general readers give,
// on random token texts: the same verdict, the same end position and the same
// bits of the value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"
#include "frame/vocabulary/dkm_coordinates.h"

namespace orvl {
namespace {

uint64_t Bits(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// A token read the general way: the scan of digits, one '.', one exponent
// letter and one sign after it from a digit, sign or '.', then the number
// check and the strict reader on the whole token.
bool GeneralToken(const char* text, std::size_t& pos, std::size_t end, double& value) {
    pos = SkipBlanks(text, pos, end, true);
    if (pos >= end) return false;
    const std::size_t start = pos;
    const char lead = text[start];
    if (!IsDigitByte(lead) && lead != '+' && lead != '-' && lead != '.') return false;
    bool point = lead == '.', exponent = false, exponentSign = false;
    for (pos = start + 1; pos < end; ++pos) {
        const char c = text[pos];
        if (IsDigitByte(c)) continue;
        if (c == '.' && !point) {
            point = true;
        } else if ((c == 'E' || c == 'e') && !exponent) {
            exponent = true;
        } else if ((c == '+' || c == '-') && exponent && !exponentSign) {
            exponentSign = true;
        } else {
            break;
        }
    }
    if (!IsNumberText(text + start, pos - start, false)) return false;
    value = ParseStrictNumber(text + start, pos - start);
    return true;
}

// Random texts, mostly digits, with the bytes that start, continue or end
// tokens; some long enough to pass 15 digits.
class TokenTexts {
public:
    explicit TokenTexts(uint64_t seed) : random_(seed) {}
    std::string Next() {
        static constexpr char kBytes[] = "0123456789012345678901234567890123456789+-..eE #,\tx";
        const std::size_t length = 1 + random_() % 24;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += kBytes[random_() % (sizeof kBytes - 1)];
        return text;
    }

private:
    std::mt19937_64 random_;
};

constexpr int kTexts = 1000000;

TEST(ShortDecimals, TokensReadAsTheGeneralScanReadsThem) {
    TokenTexts texts(7);
    int shortForms = 0;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = texts.Next();
        const std::size_t end = text.size();
        std::size_t pos = 0, generalPos = 0;
        double value = 0, general = 0;
        const bool ok = ParseDecimalToken(text.data(), pos, end, value);
        const bool generalOk = GeneralToken(text.data(), generalPos, end, general);
        ASSERT_EQ(ok, generalOk) << text;
        if (!ok) continue;
        ASSERT_EQ(pos, generalPos) << text;
        ASSERT_EQ(Bits(value), Bits(general)) << text;

        // The inline reader alone, where it takes the token.
        std::size_t at = SkipBlanks(text.data(), 0, end, true), shortPos = 0;
        double shortValue = 0;
        if (ScanShortDecimal(text.data(), at, end, shortPos, shortValue)) {
            ++shortForms;
            ASSERT_EQ(shortPos, generalPos) << text;
            ASSERT_EQ(Bits(shortValue), Bits(general)) << text;
        }
    }
    EXPECT_GT(shortForms, kTexts / 10);  // the fast path was exercised
}

TEST(ShortDecimals, CoordinatesReadAsTheGeneralReaderReadsThem) {
    TokenTexts texts(11);
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = texts.Next();
        const std::size_t end = text.size();
        std::size_t pos = 0, generalPos = 0;
        int32_t out = 0, generalOut = 0;
        const bool ok = ReadDKMCoordinate(text.data(), pos, end, out);
        const bool generalOk = ParseDKMCoordinate(text.data(), generalPos, end, generalOut);
        ASSERT_EQ(ok, generalOk) << text;
        if (!ok) continue;
        ASSERT_EQ(out, generalOut) << text;
        ASSERT_EQ(pos, generalPos) << text;

        // Decimal coordinates: the general token times 256, truncated.
        std::size_t tokenPos = 0;
        double value = 0;
        if (text[SkipBlanks(text.data(), 0, end, true)] != '#' &&
            GeneralToken(text.data(), tokenPos, end, value)) {
            ASSERT_EQ(out, static_cast<int32_t>(value * 256.0)) << text;
        }
    }
}

// Whole attribute values and 3D matrix tokens: a short form read in one pass
// passes the general check and has the general reader's value.
TEST(ShortDecimals, WholeValuesReadAsTheStrictReaderReadsThem) {
    TokenTexts texts(13);
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = texts.Next();
        double value = 0;
        bool percent = false;
        if (ParsePlainNumber(text.c_str(), false, value, percent)) {
            ASSERT_TRUE(IsNumberText(text.c_str(), 0, false)) << text;
            ASSERT_EQ(Bits(value), Bits(ParseStrictNumber(text.c_str()))) << text;
        }
        std::size_t end = 0;
        if (StartsDecimalToken(text[0]) && ScanShortDecimal(text.data(), 0, text.size(), end, value) &&
            end == text.size()) {
            ASSERT_TRUE(IsNumberText(text.data(), text.size(), false)) << text;
            ASSERT_EQ(Bits(value), Bits(ParseStrictNumber(text.data(), text.size()))) << text;
        }
        if (ScanShortDecimalText(text.c_str(), value)) {
            ASSERT_TRUE(IsNumberText(text.c_str(), 0, false)) << text;
            ASSERT_EQ(Bits(value), Bits(ParseStrictNumber(text.c_str()))) << text;
        }
        // Integers: the signed form passes the number check, the unsigned
        // one the unsigned check; both are their decimal value.
        int64_t integer = 0;
        if (ScanShortInteger(text.c_str(), true, integer)) {
            ASSERT_TRUE(IsNumberText(text.c_str(), 0, false)) << text;
            ASSERT_EQ(integer, std::strtoll(text.c_str(), nullptr, 10)) << text;
        }
        if (ScanShortInteger(text.c_str(), false, integer)) {
            ASSERT_TRUE(IsUnsignedIntegerText(text.c_str())) << text;
            ASSERT_EQ(integer, std::strtoll(text.c_str(), nullptr, 10)) << text;
        }
    }
}

}  // namespace
}  // namespace orvl
