/*
 * Turns UTF-8 text into code points and tells which XML character class a code point belongs to.
 * Each class is a table of ranges filled at compile time from one shared list, checked for order
 * by a static_assert and looked up by binary search. The decoder also gives the number of bytes it
 * took, so that a caller can test a character and step to the next one.
 */
#include "filter/xml_char_classes.h"

#include <algorithm>
#include <iterator>

#include "filter/uruz_filter.h"

namespace orvl::filter {
namespace {

struct Range {
    uint32_t first;
    uint32_t last;
};

constexpr Range kBaseChar[] = {
#define XML_BASE_CHAR(first, last) {first, last},
#include "filter/xml_char_classes.def"
};
constexpr Range kIdeographic[] = {
#define XML_IDEOGRAPHIC(first, last) {first, last},
#include "filter/xml_char_classes.def"
};
constexpr Range kCombiningChar[] = {
#define XML_COMBINING_CHAR(first, last) {first, last},
#include "filter/xml_char_classes.def"
};
constexpr Range kDigit[] = {
#define XML_DIGIT(first, last) {first, last},
#include "filter/xml_char_classes.def"
};
constexpr Range kExtender[] = {
#define XML_EXTENDER(first, last) {first, last},
#include "filter/xml_char_classes.def"
};

// Ranges may touch but not overlap: {1,3},{4,5} passes and {1,3},{3,5} does not. The search in
// InRanges needs this order.
template <size_t N>
constexpr bool Ascending(const Range (&ranges)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (ranges[i].first > ranges[i].last) return false;
        if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
    }
    return true;
}
static_assert(Ascending(kBaseChar) && Ascending(kIdeographic) && Ascending(kCombiningChar) &&
              Ascending(kDigit) && Ascending(kExtender));

// Only the last range that starts at or before c can hold it. With {10,20},{30,40}, 25 is checked
// against 20 and fails; 5 has no range before it and fails too.
template <size_t N>
bool InRanges(const Range (&ranges)[N], uint32_t c) {
    const Range* after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                          [](uint32_t v, const Range& r) { return v < r.first; });
    return after != std::begin(ranges) && c <= (after - 1)->last;
}

}  // namespace

bool IsXmlBaseChar(uint32_t c) { return InRanges(kBaseChar, c); }
bool IsXmlIdeographic(uint32_t c) { return InRanges(kIdeographic, c); }
bool IsXmlCombiningChar(uint32_t c) { return InRanges(kCombiningChar, c); }
bool IsXmlDigit(uint32_t c) { return InRanges(kDigit, c); }
bool IsXmlExtender(uint32_t c) { return InRanges(kExtender, c); }

// The bytes C3 A9 give 3 from the lead, then 3 * 64 + 41 = 233, with length 2. An empty text gives
// 0 with length 1.
uint32_t DecodeUtf8(const char* text, uint32_t& length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    uint32_t value = lead;
    length = 1;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, value = lead & 0x07;
    } else if (lead >= 0xF8 && lead < 0xFC) {
        length = 5, value = lead & 0x03;
    } else if (lead >= 0xFC && lead < 0xFE) {
        length = 6, value = lead & 0x01;
    }
    for (uint32_t i = 1; i < length; ++i) {
        // Each byte is looked at only after the one before it was a
        // continuation, so the NUL that ends the text stops the decoding.
        if ((bytes[i] & 0x80) == 0) throw URUZError("UTF8toUCS4: tried to convert malformed UTF-8");
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    return value;
}

}  // namespace orvl::filter
