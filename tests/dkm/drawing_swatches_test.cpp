// The colour-table item and the swatches.
#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;

constexpr int32_t kColorTable = DKMContainerId("colorTable");
constexpr int32_t kSwatches = DKMContainerId("swatches");

struct ColorItem {
    // Channels are 16 bits wide, but the colour text has two hex digits for each. All zero is
    // black, the default, and produces no color attribute.
    uint16_t red = 0, green = 0, blue = 0;
    TaggedReal alpha = Real(1);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteColorItem(w, red, green, blue, &alpha);
    }
};

struct Solid {
    uint16_t red = 0, green = 0, blue = 0;
    TaggedReal alpha = Real(1), hue = Real(0), saturation = Real(0), brightness = Real(0);
    // An id of 0 is left out of the output, so a swatch with that id looks the same as one without
    // an id.
    uint16_t id = 0;
    const char* name = nullptr;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginSolidSwatchItem(w, red, green, blue, &alpha, &hue, &saturation,
                                            &brightness, id, name);
    }
};

struct Linear {
    // Both are indexes into lists of words. Index 0 is the default and is not written; an index
    // past the last word makes the call fail.
    int32_t spreadMethod = 0, interpolationMethod = 0;
    uint16_t id = 0;
    const char* name = nullptr;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginLinearGradientSwatchItem(w, spreadMethod, interpolationMethod, id,
                                                     name);
    }
};

struct Radial {
    int32_t spreadMethod = 0, interpolationMethod = 0;
    // The range reaches below zero, and 0 is the default that is left out.
    TaggedReal focalPointRatio = Real(0);
    uint16_t id = 0;
    const char* name = nullptr;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginRadialGradientSwatchItem(w, spreadMethod, interpolationMethod,
                                                     &focalPointRatio, id, name);
    }
};

TEST(DrawingSwatches, Cases) {
    // End wraps a member of the suite as the row's closing call. The colour items need none,
    // because WriteColorItem writes the whole element in one call.
    const auto& s = Suite();
    RunDrawingCases({
        {kColorTable, "colour item defaults", Defaults<ColorItem>(), "<ColorItem/>"},
        {kColorTable, "colour item", With<ColorItem>([](ColorItem& c) {
             c.red = c.green = c.blue = 255;
             c.alpha = Real(0.5);
         }),
         "<ColorItem color=\"#FFFFFF\" alpha=\"0.5\"/>"},
        {kColorTable, "colour item alpha clamps",
         With<ColorItem>([](ColorItem& c) { c.alpha = Real(3); }),
         "<ColorItem alpha=\"1\"/>", {3, 1}},

        {kSwatches, "solid swatch of black writes nothing", Defaults<Solid>(), "<SolidSwatchItem/>",
         {}, End(s.EndSolidSwatchItem)},
        {kSwatches, "solid swatch", With<Solid>([](Solid& w) {
             // Only the low byte of a channel is used: 0x1AB is 427, which leaves 0xAB, so the
             // colour reads #00AB00. This is not reported; the row's {3, 1} comes from brightness.
             w.green = 0x1AB;
             w.alpha = Real(0.5);
             w.hue = Real(10);
             w.saturation = Real(20);
             // Brightness stops at 255, so 300 is written as 255, while the hue and saturation
             // beside it are in range and stay as they are.
             w.brightness = Real(300);
             // The largest 16-bit value must come out as 65535, which it would not if it passed
             // through a signed 16-bit type.
             w.id = 65535;
             // A value containing double quotes is put in single quotes, and the inner quotes are
             // left unescaped.
             w.name = "Sky \"blue\"";
         }),
         "<SolidSwatchItem color=\"#00AB00\" alpha=\"0.5\" hue=\"10\" saturation=\"20\" "
         "brightness=\"255\" id=\"65535\" name='Sky \"blue\"'/>",
         {3, 1}, End(s.EndSolidSwatchItem)},
        {kSwatches, "solid swatch empty name", With<Solid>([](Solid& w) { w.name = ""; }),
         "<SolidSwatchItem/>", {}, End(s.EndSolidSwatchItem)},

        {kSwatches, "linear swatch defaults", Defaults<Linear>(), "<LinearGradientSwatchItem/>", {},
         End(s.EndLinearGradientSwatchItem)},
        {kSwatches, "linear swatch", With<Linear>([](Linear& w) {
             w.spreadMethod = 1;
             w.interpolationMethod = 1;
             w.id = 3;
             w.name = "g";
         }),
         "<LinearGradientSwatchItem spreadMethod=\"reflect\" interpolationMethod=\"linearRGB\" "
         "id=\"3\" name=\"g\"/>",
         {}, End(s.EndLinearGradientSwatchItem)},
        {kSwatches, "linear swatch spread word missing",
         With<Linear>([](Linear& w) {
             // Index 3 has no word; the radial case below shows that 2 is still valid, as
             // "repeat". The call fails with only the tag name written.
             w.spreadMethod = 3;
             // Never reached: id is written after spreadMethod, so it is missing from the expected
             // text.
             w.id = 3;
         }),
         "<LinearGradientSwatchItem", {9, 3}},

        {kSwatches, "radial swatch focal point clamps",
         With<Radial>([](Radial& w) {
             // The value -2 is raised to the lower limit -1 and reported with {3, 1}, but the name
             // that follows is still written.
             w.focalPointRatio = Real(-2);
             w.name = "r";
         }),
         "<RadialGradientSwatchItem focalPointRatio=\"-1\" name=\"r\"/>", {3, 1},
         End(s.EndRadialGradientSwatchItem)},
        {kSwatches, "radial swatch interpolation word missing",
         With<Radial>([](Radial& w) {
             // This word is valid and is already in the output when the next one fails, which
             // shows that text written before a failure is not taken back.
             w.spreadMethod = 2;
             w.interpolationMethod = 2;
         }),
         "<RadialGradientSwatchItem spreadMethod=\"repeat\"", {9, 3}},
    });
}

}  // namespace
