// Style containers, fills and the six stroke kinds. The gradient-entry
// counts of the gradient fills are in drawing_counters_test.cpp.
#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;

// Checks the exact XML and the outcome of calls that write fill styles, stroke styles, fills and
// strokes. Small argument structs hold a call's defaults and make the call when invoked; a case
// edits a few fields and states the expected text. RunDrawingCases gives each case a fresh writer
// with the named parent already open, so cases share no state and their order is free. An expected
// string without a closing "/>" shows a start tag left pending, because the call failed or no end
// call was given.
constexpr int32_t kFills = DKMContainerId("fills");
constexpr int32_t kStrokes = DKMContainerId("strokes");
constexpr int32_t kFill = DKMContainerId("fill");
constexpr int32_t kStroke = DKMContainerId("stroke");

struct SolidColor {
    // Wider than a byte, so that a case can pass a channel above 255.
    uint16_t red = 0, green = 0, blue = 0;
    TaggedReal alpha = Real(1);
    // The struct holds alpha by value and passes its address, so a flag is needed to send a null
    // pointer instead. StrokeArgs does the same for the weight.
    bool nullAlpha = false;
    uint16_t colorReferenceID = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteSolidColor(w, red, green, blue, nullAlpha ? nullptr : &alpha,
                                       colorReferenceID);
    }
};

// Cases built on this give no end call, so their expected text stops inside the start tag.
struct Linear {
    int32_t spreadMethod = 0, interpolationMethod = 0;
    uint16_t colorReferenceID = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginLinearGradient(w, spreadMethod, interpolationMethod, colorReferenceID);
    }
};

struct Radial {
    int32_t spreadMethod = 0, interpolationMethod = 0;
    TaggedReal focalPointRatio = Real(0);
    uint16_t colorReferenceID = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginRadialGradient(w, spreadMethod, interpolationMethod, &focalPointRatio,
                                           colorReferenceID);
    }
};

struct Bitmap {
    // Must be non-empty: a null or empty path fails with {2, 3} before anything is written.
    const char* bitmapPath = "bitmap.png";
    uint8_t bitmapIsClipped = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginBitmapFill(w, bitmapPath, bitmapIsClipped);
    }
};

// The stroke group's seven arguments, at their defaults.
struct StrokeArgs {
    TaggedReal weight = Real(1);
    bool nullWeight = false;
    int32_t scaleMode = 0, caps = 0;
    uint32_t pixelHinting = 0;
    int32_t joints = 0;
    TaggedReal miterLimit = Real(3);
    uint32_t sharpCorners = 0;
    // The pointer refers into this object, which With and Defaults keep alive until the call has
    // returned.
    const TaggedReal* Weight() const { return nullWeight ? nullptr : &weight; }
};

// The shared group goes first in the argument list and solidStyle last, yet solidStyle also
// decides the smallest weight allowed.
struct Solid : StrokeArgs {
    int32_t solidStyle = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginSolidStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                        &miterLimit, sharpCorners, solidStyle);
    }
};
struct Dashed : StrokeArgs {
    // Passed after the shared group but written before it. At 6 both are left out of the XML.
    TaggedReal dash1 = Real(6), dash2 = Real(6);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginDashedStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                         &miterLimit, sharpCorners, &dash1, &dash2);
    }
};
struct Dotted : StrokeArgs {
    // Unlike the dashes, this is written after the weight.
    TaggedReal dotSpace = Real(2);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginDottedStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                         &miterLimit, sharpCorners, &dotSpace);
    }
};
struct Hatched : StrokeArgs {
    // The default for space is 3 while the others default to 0; the bare tag expected for
    // untouched arguments depends on these values.
    int32_t curve = 0, hatchThickness = 0, jiggle = 0, length = 0, rotate = 0, space = 3;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginHatchedStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                          &miterLimit, sharpCorners, curve, hatchThickness, jiggle,
                                          length, rotate, space);
    }
};
struct Ragged : StrokeArgs {
    // Defaults are 1 here, not 0, so a case must move away from 1 to make an attribute appear.
    int32_t pattern = 1, waveHeight = 1, waveLength = 1;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginRaggedStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                         &miterLimit, sharpCorners, pattern, waveHeight,
                                         waveLength);
    }
};
struct Stipple : StrokeArgs {
    // The call takes density first, but the XML carries it last, after dotSize and variation.
    int32_t density = 2, dotSize = 1, variation = 2;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginStippleStroke(w, Weight(), scaleMode, caps, pixelHinting, joints,
                                          &miterLimit, sharpCorners, density, dotSize, variation);
    }
};

TEST(DrawingFillsStrokes, Cases) {
    // Used for the end functions, which are read while the table is built. The lambdas capture
    // nothing, so they call Suite() again.
    const auto& s = Suite();
    // An outcome is a code and a severity. {3, 1} is a warning for a clamped value: the element is
    // still written and can be ended. {9, 3} is a number with no word in its list, and {11, 2} a
    // null real. After those two, the text keeps what was written before the failure.
    RunDrawingCases({
        {kFills, "fill style index 0 is always written",
         [](OrvalisWriter* w) { return Suite().BeginFillStyle(w, 0); },
         "<FillStyle index=\"0\"/>", {}, End(s.EndFillStyle)},
        {kStrokes, "stroke style",
         [](OrvalisWriter* w) { return Suite().BeginStrokeStyle(w, 4294967295u); },
         "<StrokeStyle index=\"4294967295\"/>", {}, End(s.EndStrokeStyle)},

        {kFill, "solid colour defaults", Defaults<SolidColor>(), "<SolidColor/>"},
        {kFill, "solid colour values",
         With<SolidColor>([](SolidColor& c) {
             // Just the low byte is kept: 0x140 is 320 and comes out as 40, not clamped to FF.
             c.red = 0x140;
             c.green = 0x80;
             c.blue = 0xFF;
             c.alpha = Real(0.5);
             // The largest value the 16-bit field can hold.
             c.colorReferenceID = 65535;
         }),
         "<SolidColor color=\"#4080FF\" alpha=\"0.5\" colorReferenceID=\"65535\"/>"},
        {kFill, "solid colour alpha clamps",
         With<SolidColor>([](SolidColor& c) { c.alpha = Real(-0.5); }),
         "<SolidColor alpha=\"0\"/>", {3, 1}},
        {kFill, "solid colour null alpha",
         With<SolidColor>([](SolidColor& c) {
             // A non-default colour makes the order visible: "#010000" is already in the text when
             // the null alpha stops the call.
             c.red = 1;
             c.nullAlpha = true;
         }),
         "<SolidColor color=\"#010000\"", {11, 2}},

        {kFill, "linear gradient defaults", Defaults<Linear>(), "<LinearGradient"},
        {kFill, "linear gradient values",
         With<Linear>([](Linear& g) {
             // 0 is the default and is omitted, so 1 and 2 are the values that show up as words; 3
             // in the next case is past the end of the list.
             g.spreadMethod = 2;
             g.interpolationMethod = 1;
             g.colorReferenceID = 9;
         }),
         "<LinearGradient spreadMethod=\"repeat\" interpolationMethod=\"linearRGB\" "
         "colorReferenceID=\"9\""},
        {kFill, "linear gradient spread word missing",
         With<Linear>([](Linear& g) { g.spreadMethod = 3; }), "<LinearGradient", {9, 3}},
        {kFill, "linear gradient interpolation word missing",
         With<Linear>([](Linear& g) {
             // The first word is valid, so "reflect" is written before -1 fails, which fixes the
             // order of the two attributes.
             g.spreadMethod = 1;
             g.interpolationMethod = -1;
         }),
         "<LinearGradient spreadMethod=\"reflect\"", {9, 3}},
        {kFill, "radial gradient values",
         With<Radial>([](Radial& g) {
             // Inside the range and written unchanged, whereas the next case passes -3 and gets
             // the lower bound, -1, with a warning.
             g.focalPointRatio = Real(0.25);
             g.colorReferenceID = 2;
         }),
         "<RadialGradient focalPointRatio=\"0.25\" colorReferenceID=\"2\""},
        {kFill, "radial gradient focal point clamps",
         With<Radial>([](Radial& g) { g.focalPointRatio = Real(-3); }),
         "<RadialGradient focalPointRatio=\"-1\"", {3, 1}},

        {kFill, "bitmap fill", With<Bitmap>([](Bitmap& b) {
             // The ampersand must appear as &amp; in the attribute.
             b.bitmapPath = "a&b.png";
             b.bitmapIsClipped = 1;
         }),
         "<BitmapFill bitmapPath=\"a&amp;b.png\" bitmapIsClipped=\"true\"/>", {},
         End(s.EndBitmapFill)},
        {kFill, "bitmap fill without a path",
         With<Bitmap>([](Bitmap& b) { b.bitmapPath = nullptr; }),
         "", {2, 3}},
        {kFill, "bitmap fill with an empty path",
         With<Bitmap>([](Bitmap& b) { b.bitmapPath = ""; }), "",
         {2, 3}},

        {kStroke, "solid stroke defaults",
         Defaults<Solid>(), "<SolidStroke/>", {}, End(s.EndSolidStroke)},
        {kStroke, "solid stroke defaults written", Defaults<Solid>(),
         "<SolidStroke scaleMode=\"none\" caps=\"round\" weight=\"1\" pixelHinting=\"false\" "
         "joints=\"round\" sharpCorners=\"false\" miterLimit=\"3\" solidStyle=\"normal\"/>",
         {}, End(s.EndSolidStroke), kVersion2_2, 1},
        {kStroke, "hairline solid stroke keeps a thin weight",
         With<Solid>([](Solid& t) {
             // Below the normal minimum of 0.1 but above the hairline minimum of 0.05, so it is
             // kept without a warning. The same weight with the normal style becomes 0.1.
             t.weight = Real(0.07);
             t.solidStyle = 1;
         }),
         "<SolidStroke weight=\"0.07\" solidStyle=\"hairline\"/>", {}, End(s.EndSolidStroke)},
        {kStroke, "hairline minimum", With<Solid>([](Solid& t) {
             // Under even the hairline minimum, so it is raised to 0.05 with a warning.
             t.weight = Real(0.01);
             t.solidStyle = 1;
         }),
         "<SolidStroke weight=\"0.05\" solidStyle=\"hairline\"/>", {3, 1}, End(s.EndSolidStroke)},
        {kStroke, "normal solid stroke minimum",
         With<Solid>([](Solid& t) { t.weight = Real(0.07); }),
         "<SolidStroke weight=\"0.1\"/>", {3, 1}, End(s.EndSolidStroke)},
        {kStroke, "solid stroke drops the weight's text",
         With<Solid>([](Solid& t) { t.weight = Real(1.5, "1.50"); }),
         "<SolidStroke weight=\"1.5\"/>", {}, End(s.EndSolidStroke)},
        {kStroke, "solid stroke null weight",
         With<Solid>([](Solid& t) { t.nullWeight = true; }), "",
         {11, 2}},
        {kStroke, "solid stroke style word missing",
         With<Solid>([](Solid& t) {
             // 2 has no word, but that is found after the weight is written. The weight has by
             // then been raised from 0.07 to 0.1, since just style 1 gets the lower minimum, and
             // the error is reported in place of the clamp warning.
             t.solidStyle = 2;
             t.weight = Real(0.07);
         }),
         "<SolidStroke weight=\"0.1\"", {9, 3}},

        {kStroke, "dashes come before the stroke group",
         With<Dashed>([](Dashed& t) {
             // Each field differs from its default, so the whole attribute order shows in one
             // string, with both dashes in front.
             t.dash1 = Real(1);
             t.dash2 = Real(2);
             // Numbers become words: scaleMode 3 is "horizontal", caps 2 "none" and joints 1
             // "miter".
             t.scaleMode = 3;
             t.caps = 2;
             t.weight = Real(2.5);
             t.pixelHinting = 1;
             t.joints = 1;
             t.sharpCorners = 1;
             t.miterLimit = Real(10);
         }),
         "<DashedStroke dash1=\"1\" dash2=\"2\" scaleMode=\"horizontal\" caps=\"none\" "
         "weight=\"2.5\" pixelHinting=\"true\" joints=\"miter\" sharpCorners=\"true\" "
         "miterLimit=\"10\"/>",
         {}, End(s.EndDashedStroke)},
        {kStroke, "dashed stroke minimum weight",
         With<Dashed>([](Dashed& t) { t.weight = Real(0.07); }),
         "<DashedStroke weight=\"0.1\"/>", {3, 1}, End(s.EndDashedStroke)},
        {kStroke, "dash and limit clamps",
         With<Dashed>([](Dashed& t) {
             // Four values are clamped in one call, yet a single warning comes back: 0.1 rises to
             // 0.25, 400 drops to 300, 250 drops to 200 and 0.5 rises to 1.
             t.dash1 = Real(0.1);
             t.dash2 = Real(400);
             t.weight = Real(250);
             t.miterLimit = Real(0.5);
         }),
         "<DashedStroke dash1=\"0.25\" dash2=\"300\" weight=\"200\" miterLimit=\"1\"/>", {3, 1},
         End(s.EndDashedStroke)},

        {kStroke, "dotted stroke keeps the weight's text",
         With<Dotted>([](Dotted& t) {
             // The real carries its own text, and a dotted stroke writes "1.50" as given. A solid
             // stroke writes the number again as "1.5".
             t.weight = Real(1.5, "1.50");
             // Zero is accepted here, unlike a dash, which has a minimum of 0.25.
             t.dotSpace = Real(0);
         }),
         "<DottedStroke weight=\"1.50\" dotSpace=\"0\"/>", {}, End(s.EndDottedStroke)},
        {kStroke, "dot space clamps", With<Dotted>([](Dotted& t) { t.dotSpace = Real(301); }),
         "<DottedStroke dotSpace=\"300\"/>", {3, 1}, End(s.EndDottedStroke)},
        {kStroke, "stroke group word missing",
         With<Dotted>([](Dotted& t) {
             // Scale mode is written before caps is looked up, so "normal" remains in the text
             // when 3 finds no word.
             t.scaleMode = 1;
             t.caps = 3;
         }),
         "<DottedStroke scaleMode=\"normal\"", {9, 3}},

        {kStroke, "hatched stroke defaults", Defaults<Hatched>(), "<HatchedStroke/>", {},
         End(s.EndHatchedStroke)},
        {kStroke, "hatched stroke words",
         With<Hatched>([](Hatched& t) {
             // 3 is the last word in these lists.
             t.curve = t.hatchThickness = t.jiggle = t.length = t.rotate = 3;
             // Set to 0 because 3 is this field's default and would be omitted; 4, in the next
             // case, has no word.
             t.space = 0;
         }),
         "<HatchedStroke curve=\"very curved\" hatchThickness=\"thick\" jiggle=\"wild\" "
         "length=\"random\" rotate=\"free\" space=\"very close\"/>",
         {}, End(s.EndHatchedStroke)},
        {kStroke, "hatched stroke space word missing",
         With<Hatched>([](Hatched& t) { t.space = 4; }),
         "<HatchedStroke", {9, 3}},

        {kStroke, "ragged stroke defaults",
         Defaults<Ragged>(), "<RaggedStroke/>", {}, End(s.EndRaggedStroke)},
        {kStroke, "ragged stroke words",
         With<Ragged>([](Ragged& t) {
             // Three different numbers, none equal to the default 1, so a mix-up between the lists
             // would change the text.
             t.pattern = 6;
             t.waveHeight = 0;
             t.waveLength = 3;
         }),
         "<RaggedStroke pattern=\"random triple dotted\" waveHeight=\"flat\" waveLength=\"long\"/>",
         {}, End(s.EndRaggedStroke)},

        {kStroke, "stipple stroke defaults", Defaults<Stipple>(), "<StippleStroke/>", {},
         End(s.EndStippleStroke)},
        {kStroke, "stipple stroke writes dotSize, variation, density",
         With<Stipple>([](Stipple& t) {
             // Also moved off the defaults 2, 1 and 2, so that all three attributes are written
             // and their order can be compared.
             t.density = 0;
             t.dotSize = 3;
             t.variation = 0;
         }),
         "<StippleStroke dotSize=\"large\" variation=\"one size\" density=\"very dense\"/>", {},
         End(s.EndStippleStroke)},
    });
}

}  // namespace
