/*
 * Checks the conversion between integers or byte buffers and hexadecimal text in both directions,
 * including text that is too short, too long or of odd length and buffers smaller than the data.
 */
#include <gtest/gtest.h>

#include "package/pkg_hex_strings.h"

namespace {

TEST(HexStrings, IntegersGoLeastSignificantByteFirst) {
    pkg::IPkgHexStrings& hex = *pkg::GetPkgHexStrings();
    EXPECT_EQ(hex.ToHex(uint16_t{0x1234}), "3412");
    EXPECT_EQ(hex.ToHex(int32_t{1}), "01000000");
    EXPECT_EQ(hex.ToHex(uint32_t{0xA1B2C3D4}), "D4C3B2A1");
    EXPECT_EQ(hex.ToHex(int8_t{-1}), "FF");
    EXPECT_EQ(hex.ToHex(uint64_t{0x0102030405060708}), "0807060504030201");
    EXPECT_EQ(hex.ToHex(int64_t{-2}), "FEFFFFFFFFFFFFFF");

    uint16_t u16 = 0;
    hex.FromHex("3412", u16);
    EXPECT_EQ(u16, 0x1234);
    // Starts nonzero so that a leftover bit would show: "01" must give exactly 1.
    uint32_t u32 = 7;
    hex.FromHex("01", u32);  // missing pairs stay 0
    EXPECT_EQ(u32, 1u);
    hex.FromHex("0102030405", u32);  // extra pairs are ignored
    EXPECT_EQ(u32, 0x04030201u);
    hex.FromHex("123", u32);  // an odd last character is ignored
    EXPECT_EQ(u32, 0x12u);
    int16_t i16 = 0;
    hex.FromHex("FEFF", i16);
    EXPECT_EQ(i16, -2);
    int64_t i64 = 0;
    hex.FromHex(hex.ToHex(int64_t{-123456789012345}), i64);
    EXPECT_EQ(i64, -123456789012345);
}

TEST(HexStrings, BuffersConvertUpToTheirCapacity) {
    pkg::IPkgHexStrings& hex = *pkg::GetPkgHexStrings();
    // The values lie on both sides of the step from digit 9 to letter A, in either half of a byte.
    const uint8_t bytes[] = {0x00, 0x9F, 0xA0, 0xFF};
    EXPECT_EQ(hex.BytesToHex(bytes, 4), "009FA0FF");
    // Without a buffer only the complete pairs are counted: nine characters make 4.
    EXPECT_EQ(hex.HexToBytes("009FA0FF1", nullptr, nullptr), 4u);
    uint8_t out[3] = {};
    // Goes in as the room available and comes back as the bytes stored, 3, while the return value
    // still counts all 4 pairs.
    size_t capacity = sizeof out;
    EXPECT_EQ(hex.HexToBytes("009FA0FF", out, &capacity), 4u);
    EXPECT_EQ(capacity, 3u);
    EXPECT_EQ(out[1], 0x9F);
    EXPECT_EQ(out[2], 0xA0);
    capacity = sizeof out;
    EXPECT_EQ(hex.HexToBytes("7F", out, &capacity), 1u);
    EXPECT_EQ(capacity, 1u);
    EXPECT_EQ(out[0], 0x7F);
    // Only upper-case digits are meaningful: 'a' counts as 'a' - 55 = 42.
    capacity = 1;
    hex.HexToBytes("0a", out, &capacity);
    EXPECT_EQ(out[0], 42);
}

}  // namespace
