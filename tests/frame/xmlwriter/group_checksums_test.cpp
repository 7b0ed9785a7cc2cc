// Attribute-group checksums: the exact bytes each group feeds, and the
// blend-mode names.
#include <gtest/gtest.h>

#include <string>

#include "frame/context/element_stack.h"
#include "frame/xmlwriter/group_checksums.h"
#include "support/external_tools.h"
#include "support/recording_stream.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

using test::RecordingStream;

// Pins down the bytes that the attribute-group checksum functions feed, and checks the blend-mode
// names in both directions. A RecordingStream shows the bytes directly, with doubles at their full
// eight bytes. The tests that go through a writer context can only compare digests, so they open
// an element, feed the groups, pop the element and read lastDigest. A group left at its defaults
// feeds nothing, which the tests check next to the changed groups. Bytes takes a length because
// the expected data contains NULs.
std::string Bytes(const char* text, std::size_t n) { return std::string(text, n); }

// Through a context's checksum stream a double arrives as its float.
std::string Float(float value) {
    // Builds the four bytes least significant first; the cast to char keeps the low eight bits of
    // each shift. Float(1.5) is 0x3FC00000 and gives 00 00 C0 3F.
    const auto bits = std::bit_cast<uint32_t>(value);
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>(bits >> (8 * i));
    return out;
}

TEST(GroupChecksums, FilterCommon) {
    RecordingStream s;
    AddFilterCommonToChecksum(CKTFilterCommon(), s);
    EXPECT_EQ(s.bytes, "");
    CKTFilterCommon filter;
    filter.blurX = CKTReal(5.0);
    filter.quality = 3;
    filter.knockout = true;
    // Only the three fields changed above are fed, each as its name and then its value. The double
    // 5.0 is 0x4014000000000000, so its last two bytes are 14 40; quality takes four bytes and
    // knockout one.
    AddFilterCommonToChecksum(filter, s);
    // WriteDouble straight into a stream gives the eight bytes of the double.
    EXPECT_EQ(s.bytes, "blurX" + Bytes("\0\0\0\0\0\0\x14\x40", 8) + "quality" +
                           Bytes("\x03\0\0\0", 4) + "knockout" + Bytes("\x01", 1));
}

TEST(GroupChecksums, ThroughAContextStreamARealIsItsFloat) {
    OrvalisFXGWriterData writer;
    writer.checksumStream.SetHashMode(1);
    ElementRecord record;
    record.id = 9;
    // An element must be open while the group is fed, since the bytes are collected in the digests
    // of open elements.
    PushOpenElement(writer, std::move(record));
    CKTFilterCommon filter;
    filter.blurX = CKTReal(5.0);
    AddFilterCommonToChecksum(filter, writer.checksumStream);
    PopOpenElement(writer);
    const std::string bytes = "blurX" + Bytes("\x00\x00\xA0\x40", 4);
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteBytes(bytes.data(), bytes.size());
    std::string expected;
    FormatDigestHex(md5.Finish(), kMD5DigestSize, expected);
    std::string digest;
    FormatDigestHex(writer.lastDigest.data(), kMD5DigestSize, digest);
    EXPECT_EQ(digest, expected);
    if (test::HavePython()) {
        EXPECT_EQ(test::PythonMD5(bytes), digest);
    }
}

TEST(GroupChecksums, GradientStrokeAndMatrix) {
    OrvalisFXGWriterData writer;
    writer.checksumStream.SetHashMode(1);
    ElementRecord record;
    record.id = 9;
    PushOpenElement(writer, std::move(record));
    auto& s = writer.checksumStream;

    COVGradient gradient;
    gradient.scaleX = CKTReal(2.0);
    gradient.spreadMethod = 2;
    COVStrokeAttr stroke;
    stroke.scaleMode = 0;
    stroke.pixelHinting = true;
    stroke.miterLimit = CKTReal(4.0);
    CKTMatrix matrix;
    matrix.tx = CKTReal(1.5);
    AddGradientToChecksum(gradient, s);
    // The default objects are fed between the changed ones into the same digest, so one stray byte
    // from them would change the result.
    AddGradientToChecksum(COVGradient(), s);
    AddStrokeToChecksum(stroke, s);
    AddStrokeToChecksum(COVStrokeAttr(), s);
    AddMatrixToChecksum(matrix, s);
    AddMatrixToChecksum(CKTMatrix(), s);
    // The scaleMode of 0 is expected in the bytes, so 0 is not that field's default: a zero value
    // must not be taken for an unset one.
    const std::string bytes = "scaleX" + Float(2) + "spreadMethod" + Bytes("\x02", 1) +
                              "scaleMode" + Bytes("\0", 1) + "pixelHinting" + Bytes("\x01", 1) +
                              "miterLimit" + Float(4) + "tx" + Float(1.5);
    PopOpenElement(writer);
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteBytes(bytes.data(), bytes.size());
    std::string expected;
    FormatDigestHex(md5.Finish(), kMD5DigestSize, expected);
    std::string digest;
    FormatDigestHex(writer.lastDigest.data(), kMD5DigestSize, digest);
    EXPECT_EQ(digest, expected);
    if (test::HavePython()) {
        EXPECT_EQ(test::PythonMD5(bytes), digest);
    }
}

TEST(GroupChecksums, GroupAttributes) {
    RecordingStream s;
    AddGroupAttributesToChecksum(CFXGGroupAttributes(), s);
    EXPECT_EQ(s.bytes, "");
    CFXGGroupAttributes group;
    group.visible = false;
    group.id = "undefined";
    AddGroupAttributesToChecksum(group, s);
    // The id text undefined counts as no id and feeds nothing, while visible is fed only when it
    // is false.
    EXPECT_EQ(s.bytes, "visible" + Bytes("\0", 1));
    s.bytes.clear();
    group.visible = true;
    group.id = "g";
    group.luminosityClip = true;
    group.blendMode = 3;
    group.alpha = UndefinedReal();  // undefined differs from every number
    AddGroupAttributesToChecksum(group, s);
    // The offsets follow from the lengths: blendMode and its byte fill 0 to 9, alpha fills 10 to
    // 14, and the eight bytes of its double fill 15 to 22. Those eight are not compared. The id
    // and luminosityClip start at 23.
    EXPECT_EQ(s.bytes.substr(0, 10), "blendMode" + Bytes("\x03", 1));
    EXPECT_EQ(s.bytes.substr(10, 5), "alpha");
    EXPECT_EQ(s.bytes.substr(23), "idgluminosityClip" + Bytes("\x01", 1));
}

TEST(GroupChecksums, ColorMatrixWritesAllTwentyValuesWithoutAName) {
    RecordingStream s;
    COVColorMatrix matrix;
    AddColorMatrixToChecksum(matrix, s);
    EXPECT_EQ(s.bytes, "");
    // One changed value is enough to feed the whole matrix: 20 doubles of 8 bytes, 160 in all. The
    // first is the unchanged 1.0.
    matrix.values[19] = 1.0;
    AddColorMatrixToChecksum(matrix, s);
    ASSERT_EQ(s.bytes.size(), 20u * 8u);
    double first = 0;
    std::memcpy(&first, s.bytes.data(), 8);
    EXPECT_EQ(first, 1.0);
}

TEST(GroupChecksums, ColorsAndPercentages) {
    RecordingStream s;
    AddColorToChecksum(CKTColor(1, 2, 3), s, CKTColor(1, 2, 3), "color");
    AddColorTextToChecksum(CKTColor(0, 0, 0), s, "color", "#000000");
    // A default text that cannot be read as a colour suppresses the attribute, even though the
    // colour itself is set.
    AddColorTextToChecksum(CKTColor(9, 9, 9), s, "color", "#FFF");  // not a colour
    EXPECT_EQ(s.bytes, "");
    AddColorToChecksum(CKTColor(1, 2, 3), s, CKTColor(), "c");
    // As a number 65280 is 0x00FF00, which is green, so the red value differs from the default and
    // is fed.
    AddColorTextToChecksum(CKTColor(255, 0, 0), s, "d", "65280");
    // The literal is split because d is a hexadecimal digit: written together, \x03d would be a
    // single escape.
    EXPECT_EQ(s.bytes, "c\x01\x02\x03" "d" + Bytes("\xFF\0\0", 3));

    s.bytes.clear();
    // Value and percent flag both match the default, so nothing is fed. An undefined value feeds
    // nothing either, whatever the default.
    AddDoublePercentToChecksum(CTLFDoublePercentUnion(CKTReal(120), true), s, "lineHeight", 120, true);
    AddDoublePercentToChecksum(CTLFDoublePercentUnion(UndefinedReal(), true), s, "lineHeight", 1, true);
    EXPECT_EQ(s.bytes, "");
    AddDoublePercentToChecksum(CTLFDoublePercentUnion(CKTReal(120), false), s, "lineHeight", 120, true);
    // The number equals the default and only the percent flag differs, yet both are fed: eight
    // bytes for 120.0, ending in 5E 40, and one for the flag.
    EXPECT_EQ(s.bytes, "lineHeight" + Bytes("\0\0\0\0\0\0\x5E\x40\0", 9));
    s.bytes.clear();
    AddDoublePercentToChecksum(CTLFDoublePercentUnion(CKTReal(1), false), s, "x", kUndefinedReal, false);
    EXPECT_EQ(s.bytes.substr(0, 1), "x");
}

TEST(BlendModes, NamesAndNumbers) {
    std::string name = "keep";
    // The valid modes are 0 to 22. A number beyond them must leave the caller's string as it was.
    EXPECT_FALSE(BlendModeName(23, name));
    EXPECT_EQ(name, "keep");
    EXPECT_TRUE(BlendModeName(11, name));
    EXPECT_EQ(name, "normal");
    EXPECT_TRUE(BlendModeName(22, name));
    EXPECT_EQ(name, "luminosity");
    for (uint32_t mode = 0; mode < 23; ++mode) {
        // 99 is no valid mode, so a parse that reports success without storing a result is caught.
        uint32_t parsed = 99;
        ASSERT_TRUE(BlendModeName(mode, name));
        EXPECT_TRUE(ParseBlendMode(name.c_str(), &parsed));
        EXPECT_EQ(parsed, mode);
    }
    uint32_t mode = 5;
    // Names are matched with their case, and a null name is refused; both failures leave the
    // output at 5.
    EXPECT_FALSE(ParseBlendMode("Normal", &mode));
    EXPECT_FALSE(ParseBlendMode(nullptr, &mode));
    EXPECT_EQ(mode, 5u);
}

}  // namespace
}  // namespace orvl
