/*
 * Checks the parsing of DKM coordinates, written as '#' hex or as decimals, into 32-bit integers
 * in units of 1/256. ParseDKMCoordinate reads one from a position and moves that position past it;
 * ParseDKMPoint reads two from a terminated string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "frame/vocabulary/dkm_coordinates.h"

namespace {

TEST(DKMCoordinate, HexAndDecimalForms) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
        std::size_t end;
    };
    // Up to six hex digits form the whole part, shifted left by 8: FFFFFF becomes 0xFFFFFF00,
    // which is -256. Decimals are multiplied by 256, so 8388608 would give 2^31, beyond int32_t.
    const Case cases[] = {
        {"#FFFFFF", true, -256, 7},      // -1.0
        {"#1.8", true, 384, 4},           // 1.5: one fraction digit counts as d * 16
        {"#1.80", true, 384, 5},
        {"#A", true, 0xA00, 2},
        {"#", true, 0, 1},                // no digits: 0
        {"#1234567", true, 0x12345670, 8},  // fraction follows the sixth digit directly
        {"#12.3G", true, 0x1230, 5},      // stops at the first non-digit
        {"  ,12.5", true, 3200, 7},
        {"-1", true, -256, 2},
        {"0.001", true, 0, 5},            // truncated toward zero
        {"8388607.99", true, static_cast<int32_t>(8388607.99 * 256.0), 10},
        {"8388608", false, 0, 0},
        {"-8388608", false, 0, 0},
        {"x", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        int32_t v = 0;
        EXPECT_EQ(orvl::ParseDKMCoordinate(c.text, pos, std::strlen(c.text), v), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
}

TEST(DKMCoordinate, NeverReadsPastTheGivenLength) {
    const char text[] = {'#', '1', '2', '3'};  // no terminator
    std::size_t pos = 0;
    int32_t v = 0;
    // Only "#1" lies within the length of 2; reading on to the '2' would give 0x1200.
    ASSERT_TRUE(orvl::ParseDKMCoordinate(text, pos, 2, v));
    EXPECT_EQ(v, 0x100);
    EXPECT_EQ(pos, 2u);
}

TEST(DKMPoint, TwoCoordinates) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(orvl::ParseDKMPoint("10, #14.8", x, y));
    EXPECT_EQ(x, 2560);
    EXPECT_EQ(y, 0x1480);
    EXPECT_FALSE(orvl::ParseDKMPoint("10", x, y));
    EXPECT_FALSE(orvl::ParseDKMPoint(nullptr, x, y));
}

}  // namespace
