#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/xmlwriter/number_text.h"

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
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        const std::size_t end = std::strlen(c.text);
        std::vector<double> got;
        double v = 0;
        bool ok = true;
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
    ASSERT_TRUE(ParseDecimalToken(text, pos, 2, v));
    EXPECT_EQ(v, 12);
    EXPECT_EQ(pos, 2u);
    // A command letter is not a token; pos stays on it after the blanks.
    const char path[] = "  L 3";
    pos = 0;
    EXPECT_FALSE(ParseDecimalToken(path, pos, 5, v));
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(SkipBlanks(" ,x", 0, 3, false), 1u);
    EXPECT_EQ(SkipBlanks(" ,x", 0, 3, true), 2u);
}

TEST(NumberTokens, CommandTables) {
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
    for (const auto& c : cases) EXPECT_EQ(ParseStrictNumber(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(ParseStrictNumber("-0")));
}

TEST(StrictNumber, OverlongMantissaNeverNaN) {
    // A thousand zeros after "1." must not turn into infinity x 0.
    std::string text = "1." + std::string(1000, '0');
    EXPECT_EQ(ParseStrictNumber(text.c_str()), 1.0);
    std::string big = "1" + std::string(400, '0');
    EXPECT_TRUE(std::isinf(ParseStrictNumber(big.c_str())));
    EXPECT_EQ(ParseStrictNumber("1e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(ParseStrictNumber("1e-99999999999999999999"), 0.0);
}

}  // namespace
}  // namespace orvl
