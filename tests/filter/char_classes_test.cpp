// The XML 1.0 character classes equal libxml2's over the Basic Multilingual
// Plane, and UTF-8 decoding covers sequences of 1 to 6 bytes.
#include <gtest/gtest.h>

#include "filter/uruz_filter.h"
#include "filter/xml_char_classes.h"

#if defined(ORVALIS_HAVE_LIBXML2)
#include <libxml/parserInternals.h>
#endif

namespace {

using namespace orvl::filter;

// Walks all 65,536 code points of the plane and compares five class functions with their libxml2
// counterparts. ASSERT ends the test at the first difference and prints the code point in hex, so
// one wrong range gives one report, not thousands. Without libxml2 the test counts as skipped, and
// the class functions are then checked only by the edge values below.
TEST(FilterCharClasses, EqualTheReferenceClassesOverTheBmp) {
#if defined(ORVALIS_HAVE_LIBXML2)
    // The counter must be wider than 16 bits: a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        ASSERT_EQ(IsXmlBaseChar(c), xmlIsBaseChar(c) != 0) << std::hex << c;
        ASSERT_EQ(IsXmlIdeographic(c), xmlIsIdeographic(c) != 0) << std::hex << c;
        ASSERT_EQ(IsXmlCombiningChar(c), xmlIsCombining(c) != 0) << std::hex << c;
        ASSERT_EQ(IsXmlDigit(c), xmlIsDigit(c) != 0) << std::hex << c;
        ASSERT_EQ(IsXmlExtender(c), xmlIsExtender(c) != 0) << std::hex << c;
    }
#else
    GTEST_SKIP() << "libxml2 not found";
#endif
}

TEST(FilterCharClasses, ClassesAtTheirEdges) {
    // A letter is a base character or an ideograph, so 'A' and 0x4E00 both pass. The ideographs
    // stop at 0x9FA5, and '_' is refused because it may start a name without being a letter.
    EXPECT_TRUE(IsXmlLetter('A'));
    EXPECT_TRUE(IsXmlLetter(0x4E00));
    EXPECT_TRUE(IsXmlLetter(0x9FA5));
    EXPECT_FALSE(IsXmlLetter(0x9FA6));
    EXPECT_FALSE(IsXmlLetter('_'));
    EXPECT_TRUE(IsXmlDigit('0'));
    EXPECT_TRUE(IsXmlDigit(0x0669));
    // Values beyond 0xFFFF must answer false in these functions, not run past the ranges they
    // know.
    EXPECT_FALSE(IsXmlDigit(0x10000));
    EXPECT_TRUE(IsXmlExtender(0x00B7));
    EXPECT_TRUE(IsXmlCombiningChar(0x0300));
    EXPECT_FALSE(IsXmlBaseChar(0x110000));
}

TEST(FilterCharClasses, Utf8SequencesOfOneToSixBytes) {
    // The value joins the low bits of the lead byte with six bits from each following byte: C3 A9
    // gives (3 << 6) | 0x29 = 0xE9. The five and six byte forms go past Unicode's last code point
    // and are still decoded: F8 88 80 80 80 gives 8 << 18 = 0x200000.
    const struct {
        const char* text;
        uint32_t value;
        uint32_t length;
    } cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE4\xB8\x80", 0x4E00, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"\x80", 0x80, 1},  // a stray continuation byte stands for itself
    };
    for (const auto& c : cases) {
        uint32_t length = 0;
        EXPECT_EQ(DecodeUtf8(c.text, length), c.value) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    uint32_t length = 0;
    // Each sequence is one or more continuation bytes short, ended by the terminating zero or, in
    // the third, by a 'z'.
    for (const char* bad : {"\xC3", "\xE4\xB8", "\xC3z", "\xFC\x84\x80\x80\x80"}) {
        EXPECT_THROW(DecodeUtf8(bad, length), URUZError);
    }
    // The loop above has already required this input to throw; here only the message is compared.
    try {
        DecodeUtf8("\xC3", length);
    } catch (const URUZError& e) {
        EXPECT_STREQ(e.what(), "UTF8toUCS4: tried to convert malformed UTF-8");
    }
}

}  // namespace
