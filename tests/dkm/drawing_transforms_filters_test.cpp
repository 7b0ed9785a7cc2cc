// Point, Color, Matrix, MatteColor, the filters and gradient entries. The
// gradient-entry and ease-point counts are in drawing_counters_test.cpp.
#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;
using orvl::DKMElementId;

// Containers are looked up with DKMContainerId. The symbol instance and the linear gradient are
// elements that act as parents here, so their ids come from DKMElementId.
constexpr int32_t kTransformationPoint = DKMContainerId("transformationPoint");
constexpr int32_t kColor = DKMContainerId("color");
constexpr int32_t kMatrix = DKMContainerId("matrix");
constexpr int32_t kFilters = DKMContainerId("filters");
constexpr int32_t kSymbolInstance = DKMElementId("DOMSymbolInstance");
constexpr int32_t kLinearGradient = DKMElementId("LinearGradient");

struct PointArgs {
    TaggedReal x = Real(0), y = Real(0);
    // A null coordinate is noticed only after the tag name is out, so the text is "<Point" with
    // {11, 2}. Compare the gradient entry, where a null ratio is refused before anything is
    // written.
    bool nullX = false;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WritePoint(w, nullX ? nullptr : &x, &y);
    }
};

struct ColorArgs {
    uint16_t red = 0, green = 0, blue = 0;
    // Blue comes before green in the multipliers and in the offsets, though the tint channels
    // above run red, green, blue. These fields share one type, so only the tests would reveal a
    // swap.
    TaggedReal brightness = Real(0), tintMultiplier = Real(0), alphaMultiplier = Real(1),
               redMultiplier = Real(1), blueMultiplier = Real(1), greenMultiplier = Real(1),
               alphaOffset = Real(0), redOffset = Real(0), blueOffset = Real(0),
               greenOffset = Real(0);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteColor(w, red, green, blue, &brightness, &tintMultiplier,
                                  &alphaMultiplier, &redMultiplier, &blueMultiplier,
                                  &greenMultiplier, &alphaOffset, &redOffset, &blueOffset,
                                  &greenOffset);
    }
};

struct MatrixArgs {
    // These are the values of the identity matrix. Each is left out on its own when it equals its
    // default.
    TaggedReal a = Real(1), b = Real(0), c = Real(0), d = Real(1), tx = Real(0), ty = Real(0);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteMatrix(w, &a, &b, &c, &d, &tx, &ty);
    }
};

struct MatteArgs {
    // The default here is white, not black as for the swatches, so a black matte has to be written
    // out.
    uint16_t red = 255, green = 255, blue = 255;
    TaggedReal alpha = Real(1);
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteMatteColor(w, red, green, blue, &alpha);
    }
};

struct AdjustArgs {
    TaggedReal brightness = Real(0), contrast = Real(0), saturation = Real(0), hue = Real(0);
    // Filters are enabled by default, so only a disabled one carries the attribute.
    uint32_t isEnabled = 1;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteAdjustColorFilter(w, &brightness, &contrast, &saturation, &hue,
                                              isEnabled);
    }
};

// The values the filters share, at their defaults.
struct FilterValues {
    TaggedReal blurX = Real(5), blurY = Real(5);
    // The default 1 is normally left out, yet a quality of 0 is raised to 1 and does appear as
    // quality="1". The comparison with the default therefore sees the value as passed in, before
    // it is clamped.
    int32_t quality = 1;
    uint32_t knockout = 0;
    TaggedReal strength = Real(1);
    uint32_t isEnabled = 1;
    // Takes every shared field off its default, which for isEnabled means 0. It overwrites all
    // six, so a case that wants its own blur or strength must set it after this call.
    void SetAll() {
        blurX = Real(1);
        blurY = Real(2);
        quality = 3;
        knockout = 1;
        strength = Real(4);
        isEnabled = 0;
    }
};

// The blur filter takes only four of the shared values; knockout and strength are set by SetAll
// but have no effect here.
struct BlurArgs : FilterValues {
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteBlurFilter(w, &blurX, &blurY, quality, isEnabled);
    }
};

struct BevelArgs : FilterValues {
    // Each array holds red, green, blue. The white highlight and the black shadow are the
    // defaults, and neither colour is written.
    uint16_t highlight[3] = {255, 255, 255}, shadow[3] = {0, 0, 0};
    TaggedReal angle = Real(45), distance = Real(5), highlightAlpha = Real(1),
               shadowAlpha = Real(1);
    // An index into words: 1 gives "outer", 2 gives "full", and 3 is "inner", which counts as the
    // default and is not written.
    int32_t type = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteBevelFilter(w, &blurX, &blurY, quality, knockout, &strength, isEnabled,
                                        highlight[0], highlight[1], highlight[2], shadow[0],
                                        shadow[1], shadow[2], &angle, &distance, &highlightAlpha,
                                        &shadowAlpha, type);
    }
};

struct DropShadowArgs : FilterValues {
    uint16_t color[3] = {0, 0, 0};
    TaggedReal alpha = Real(1), angle = Real(45), distance = Real(5);
    uint32_t hideObject = 0, inner = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteDropShadowFilter(w, &blurX, &blurY, quality, knockout, &strength,
                                             isEnabled, color[0], color[1], color[2], &alpha,
                                             &angle, &distance, hideObject, inner);
    }
};

struct GlowArgs : FilterValues {
    // The glow's default is pure red, so red is left out and black is written.
    uint16_t color[3] = {255, 0, 0};
    TaggedReal alpha = Real(1);
    uint32_t inner = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().WriteGlowFilter(w, &blurX, &blurY, quality, knockout, &strength, isEnabled,
                                       color[0], color[1], color[2], &alpha, inner);
    }
};

struct GradientFilterArgs : FilterValues {
    // Picks between two elements that share the same arguments, so that one struct can serve both.
    bool glow = false;
    TaggedReal angle = Real(45), distance = Real(5);
    int32_t type = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        // This works because the two suite members have the same function type; if one signature
        // changed, the conditional would no longer compile.
        const auto begin =
            glow ? Suite().BeginGradientGlowFilter : Suite().BeginGradientBevelFilter;
        return begin(w, &blurX, &blurY, quality, knockout, &strength, isEnabled, &angle, &distance,
                     type);
    }
};

struct EntryArgs {
    TaggedReal ratio = Real(0);
    // Makes the call pass a null ratio, which is refused with {2, 3} and leaves the output empty.
    bool nullRatio = false;
    uint16_t red = 0, green = 0, blue = 0;
    TaggedReal alpha = Real(1);
    ::TRSError* operator()(OrvalisWriter* w) const {
        const TaggedReal* r = nullRatio ? nullptr : &ratio;
        return Suite().WriteGradientEntry(w, r, red, green, blue, &alpha);
    }
};

// Calls named Write produce a complete element, so their rows have no end call. The gradient
// filters are only begun, which is why their expected text has no closing bracket.
TEST(DrawingTransformsFilters, Cases) {
    RunDrawingCases({
        {kTransformationPoint, "point origin", Defaults<PointArgs>(), "<Point/>"},
        {kTransformationPoint, "point", With<PointArgs>([](PointArgs& p) {
             p.x = Real(1.5);
             // The supplied text "-2.00" is written in place of the number's own form.
             p.y = Real(-2, "-2.00");
         }),
         "<Point x=\"1.5\" y=\"-2.00\"/>"},
        {kTransformationPoint, "point clamps", With<PointArgs>([](PointArgs& p) {
             // The limits are symmetric: 200000 is cut to 115200, while the y value sits exactly
             // on the negative limit and passes unchanged.
             p.x = Real(200000);
             p.y = Real(-115200);
         }),
         "<Point x=\"115200\" y=\"-115200\"/>", {3, 1}},
        {kTransformationPoint, "point null x",
         With<PointArgs>([](PointArgs& p) { p.nullX = true; }),
         "<Point", {11, 2}},

        {kColor, "colour defaults", Defaults<ColorArgs>(), "<Color/>"},
        {kColor, "colour order, blue before green, low bytes of the tint",
         With<ColorArgs>([](ColorArgs& c) {
             // 256 is 0x100, whose low byte is 0, so red vanishes while green keeps FF, giving
             // #00FF00. The excess is not reported as a clamp.
             c.red = 256;
             c.green = 255;
             c.blue = 0;
             c.brightness = Real(0.5);
             c.tintMultiplier = Real(0.25);
             c.alphaMultiplier = Real(0.5);
             // Different values for the three channels reveal the order in which they are written:
             // red, blue, green.
             c.redMultiplier = Real(0.1);
             c.blueMultiplier = Real(0.2);
             c.greenMultiplier = Real(0.3);
             c.alphaOffset = Real(10);
             c.redOffset = Real(20);
             c.blueOffset = Real(30);
             c.greenOffset = Real(40);
         }),
         "<Color brightness=\"0.5\" tintMultiplier=\"0.25\" tintColor=\"#00FF00\" "
         "alphaMultiplier=\"0.5\" redMultiplier=\"0.1\" blueMultiplier=\"0.2\" "
         "greenMultiplier=\"0.3\" alphaOffset=\"10\" redOffset=\"20\" blueOffset=\"30\" "
         "greenOffset=\"40\"/>"},
        {kColor, "colour clamps", With<ColorArgs>([](ColorArgs& c) {
             // The limits differ by field: brightness 2 becomes 1, a tint multiplier of -1 becomes
             // 0, a red multiplier of -3 becomes -1 and an offset of 300 becomes 255. The tint
             // multiplier is written although it ends on its default 0.
             c.brightness = Real(2);
             c.tintMultiplier = Real(-1);
             c.redMultiplier = Real(-3);
             c.greenOffset = Real(300);
         }),
         "<Color brightness=\"1\" tintMultiplier=\"0\" redMultiplier=\"-1\" greenOffset=\"255\"/>",
         {3, 1}},

        {kMatrix, "identity matrix", Defaults<MatrixArgs>(), "<Matrix/>"},
        {kMatrix, "matrix", With<MatrixArgs>([](MatrixArgs& m) {
             m.a = Real(0.5);
             m.b = Real(-1);
             m.c = Real(2);
             // The number equals the default, so d is left out even though it carries its own
             // text; the comparison is by value.
             m.d = Real(1, "1.0");
             m.tx = Real(100.25);
             // Small numbers are written with a three-digit exponent, so -3e-7 becomes "-3e-007".
             m.ty = Real(-3e-7);
         }),
         "<Matrix a=\"0.5\" b=\"-1\" c=\"2\" tx=\"100.25\" ty=\"-3e-007\"/>"},

        {kSymbolInstance, "matte colour defaults", Defaults<MatteArgs>(), "<MatteColor/>", {},
         nullptr, kVersion2_1},
        {kSymbolInstance, "matte colour", With<MatteArgs>([](MatteArgs& m) {
             // All zero differs from the white default, so #000000 appears.
             m.red = m.green = m.blue = 0;
             m.alpha = Real(0.5);
         }),
         "<MatteColor color=\"#000000\" alpha=\"0.5\"/>"},
        {kSymbolInstance, "matte colour on 2.0", Defaults<MatteArgs>(), "", {5, 2}, nullptr,
         kVersion2_0},

        {kFilters, "adjust colour defaults", Defaults<AdjustArgs>(), "<AdjustColorFilter/>"},
        {kFilters, "adjust colour", With<AdjustArgs>([](AdjustArgs& a) {
             // Brightness is cut from 150 to 100 and hue from -200 to -180, each with its own
             // limit. The contrast and saturation between them are in range.
             a.brightness = Real(150);
             a.contrast = Real(-10);
             a.saturation = Real(20);
             a.hue = Real(-200);
             a.isEnabled = 0;
         }),
         "<AdjustColorFilter brightness=\"100\" contrast=\"-10\" saturation=\"20\" hue=\"-180\" "
         "isEnabled=\"false\"/>",
         {3, 1}},

        {kFilters, "blur defaults", Defaults<BlurArgs>(), "<BlurFilter/>"},
        {kFilters, "blur quality 0", With<BlurArgs>([](BlurArgs& b) { b.quality = 0; }),
         "<BlurFilter quality=\"1\"/>", {3, 1}},
        {kFilters, "blur", With<BlurArgs>([](BlurArgs& b) {
             b.SetAll();
             // Has to follow SetAll, which sets blurX to 1. The 300 is then cut to 255, the only
             // clamp in this row.
             b.blurX = Real(300);
         }),
         "<BlurFilter blurX=\"255\" blurY=\"2\" quality=\"3\" isEnabled=\"false\"/>", {3, 1}},

        {kFilters, "bevel defaults, type 3 is inner",
         With<BevelArgs>([](BevelArgs& b) { b.type = 3; }),
         "<BevelFilter/>"},
        {kFilters, "bevel type 1", With<BevelArgs>([](BevelArgs& b) { b.type = 1; }),
         "<BevelFilter type=\"outer\"/>"},
        {kFilters, "bevel everything", With<BevelArgs>([](BevelArgs& b) {
             b.SetAll();
             b.type = 2;
             // Clearing the red of the white highlight leaves #00FFFF.
             b.highlight[0] = 0;
             // The low byte of 0x1FF is FF, so the shadow turns from black to #0000FF.
             b.shadow[2] = 0x1FF;
             b.angle = Real(90);
             // Distance may be negative, down to -255, so -300 is cut to that limit.
             b.distance = Real(-300);
             b.highlightAlpha = Real(0.5);
             b.shadowAlpha = Real(0.25);
         }),
         "<BevelFilter blurX=\"1\" blurY=\"2\" quality=\"3\" angle=\"90\" distance=\"-255\" "
         "highlightAlpha=\"0.5\" highlightColor=\"#00FFFF\" knockout=\"true\" "
         "shadowAlpha=\"0.25\" shadowColor=\"#0000FF\" strength=\"4\" type=\"full\" "
         "isEnabled=\"false\"/>",
         {3, 1}},

        {kFilters, "drop shadow black has no colour", Defaults<DropShadowArgs>(),
         "<DropShadowFilter/>"},
        {kFilters, "drop shadow everything", With<DropShadowArgs>([](DropShadowArgs& d) {
             // The drop shadow puts isEnabled before quality and strength, whereas the glow writes
             // it last. The expected text fixes this order for each filter separately.
             d.SetAll();
             d.color[1] = 0x80;
             d.alpha = Real(0.5);
             // One step past a full turn is not wrapped round to 40 but cut to 360.
             d.angle = Real(400);
             d.distance = Real(7);
             d.hideObject = d.inner = 1;
         }),
         "<DropShadowFilter alpha=\"0.5\" angle=\"360\" blurX=\"1\" blurY=\"2\" color=\"#008000\" "
         "distance=\"7\" hideObject=\"true\" inner=\"true\" knockout=\"true\" isEnabled=\"false\" "
         "quality=\"3\" strength=\"4\"/>",
         {3, 1}},

        {kFilters, "glow red has no colour", Defaults<GlowArgs>(), "<GlowFilter/>"},
        {kFilters, "glow everything", With<GlowArgs>([](GlowArgs& g) {
             g.SetAll();
             // With red removed the colour is black, which must be written because it is not the
             // glow's default.
             g.color[0] = 0;
             g.alpha = Real(0.75);
             g.inner = 1;
         }),
         "<GlowFilter alpha=\"0.75\" blurX=\"1\" blurY=\"2\" color=\"#000000\" inner=\"true\" "
         "knockout=\"true\" quality=\"3\" strength=\"4\" isEnabled=\"false\"/>"},

        {kFilters, "gradient bevel defaults",
         Defaults<GradientFilterArgs>(), "<GradientBevelFilter"},
        {kFilters, "gradient glow everything",
         With<GradientFilterArgs>([](GradientFilterArgs& g) {
             // Independent of SetAll, which does not touch this field, so the order of these two
             // lines does not matter.
             g.glow = true;
             g.SetAll();
             g.angle = Real(10);
             // Zero is written here because the default distance is 5.
             g.distance = Real(0);
             g.type = 1;
         }),
         "<GradientGlowFilter angle=\"10\" blurX=\"1\" blurY=\"2\" quality=\"3\" distance=\"0\" "
         "knockout=\"true\" strength=\"4\" type=\"outer\" isEnabled=\"false\""},

        {kLinearGradient, "gradient entry ratio 0 is written", Defaults<EntryArgs>(),
         "<GradientEntry ratio=\"0\"/>"},
        {kLinearGradient, "gradient entry", With<EntryArgs>([](EntryArgs& e) {
             // The ratio is cut to 1. It is the first argument but the last attribute, and it has
             // no omitted default: the row above expects ratio="0".
             e.ratio = Real(1.5);
             e.red = 0xFF;
             e.alpha = Real(0.5);
         }),
         "<GradientEntry color=\"#FF0000\" alpha=\"0.5\" ratio=\"1\"/>", {3, 1}},
        {kLinearGradient, "gradient entry without a ratio",
         With<EntryArgs>([](EntryArgs& e) { e.nullRatio = true; }), "", {2, 3}},
    });
}

}  // namespace
