// Rows of the small child elements of placed elements: Point, Color,
// Matrix, MatteColor, the filters and the gradient entries.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/drawing_hooks.h"
#include "dkm/writer/rows_paint_values.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_drawing {
// Tables for the small elements that describe position, colour, transform and effects. Most are
// complete in one call, opening, writing and closing their element; the two gradient filters stay
// open so that gradient entries can be written inside them. Small constexpr builders fix the name,
// default and limits of values that recur, leaving each table to supply only the argument
// position. Points and gradient entries also run hooks on counters kept by the writer, so the
// place of a hook among the rows matters.
inline constexpr DKMNames kPoint{DKMPointAttrName};
inline constexpr DKMNames kColor{DKMColorAttrName};
inline constexpr DKMNames kMatrix{MatrixAttrName};
inline constexpr DKMNames kMatte{DKMMatteColorAttrName};
inline constexpr DKMNames kAdjust{DKMAdjustColorFilterAttrName};
inline constexpr DKMNames kFilter{FilterAttrName};
inline constexpr DKMNames kEntry{GradientEntryAttrName};

inline constexpr uint32_t kPointId = DKMElementId("Point");
inline constexpr uint32_t kColorId = DKMElementId("Color");
inline constexpr uint32_t kMatrixId = DKMElementId("Matrix");
inline constexpr uint32_t kMatteColorId = DKMElementId("MatteColor");
inline constexpr uint32_t kAdjustColorFilterId = DKMElementId("AdjustColorFilter");
inline constexpr uint32_t kBlurFilterId = DKMElementId("BlurFilter");
inline constexpr uint32_t kBevelFilterId = DKMElementId("BevelFilter");
inline constexpr uint32_t kDropShadowFilterId = DKMElementId("DropShadowFilter");
inline constexpr uint32_t kGlowFilterId = DKMElementId("GlowFilter");
inline constexpr uint32_t kGradientBevelFilterId = DKMElementId("GradientBevelFilter");
inline constexpr uint32_t kGradientGlowFilterId = DKMElementId("GradientGlowFilter");
inline constexpr uint32_t kGradientEntryId = DKMElementId("GradientEntry");

// Bounds the x and y of a Point in both directions; the tx and ty of a Matrix do not use it.
inline constexpr double kMaxCoordinate = 115200.0;

constexpr DKMRow Coordinate(const char* name, uint8_t arg) {
    return Real(name, arg).Default(0.0).Limits(-kMaxCoordinate, kMaxCoordinate);
}
// The default of 1 leaves a channel as it is, and negative factors down to -1 are within the
// limits.
constexpr DKMRow Multiplier(const char* name, uint8_t arg) {
    return Real(name, arg).Default(1.0).Limits(-1.0, 1.0);
}
// Added amounts default to 0, the neutral value for a sum, as 1 is for the multipliers.
constexpr DKMRow Offset(const char* name, uint8_t arg) {
    return Real(name, arg).Default(0.0).Limits(-255.0, 255.0);
}
// The default is a parameter because a and d need 1 where the other four need 0. There are no
// Limits, so scale and translation are not bounded here.
constexpr DKMRow MatrixValue(const char* name, uint8_t arg, double def) {
    return Real(name, arg).Default(def);
}

// The values the filters share, each with its one default and limits.
constexpr DKMRow BlurX(uint8_t arg) {
    return Real(kFilter("blurX"), arg).Default(5.0).Limits(0.0, 255.0);
}
constexpr DKMRow BlurY(uint8_t arg) {
    return Real(kFilter("blurY"), arg).Default(5.0).Limits(0.0, 255.0);
}
// An integer whose lowest allowed value is also its default; 0 lies outside the limits.
constexpr DKMRow Quality(uint8_t arg) {
    return Int(kFilter("quality"), arg).Default(1).Limits(1, 3);
}
constexpr DKMRow Knockout(uint8_t arg) { return Flag32(kFilter("knockout"), arg).Default(false); }
constexpr DKMRow Strength(uint8_t arg) {
    return Real(kFilter("strength"), arg).Default(1.0).Limits(0.0, 255.0);
}
// Filters are on unless the caller says otherwise, the opposite default to knockout and inner.
constexpr DKMRow IsEnabled(uint8_t arg) { return Flag32(kFilter("isEnabled"), arg).Default(true); }
constexpr DKMRow Angle(uint8_t arg) {
    return Real(kFilter("angle"), arg).Default(45.0).Limits(0.0, 360.0);
}
// Unlike the blur sizes, this may be negative, down to -255.
constexpr DKMRow Distance(uint8_t arg) {
    return Real(kFilter("distance"), arg).Default(5.0).Limits(-255.0, 255.0);
}
constexpr DKMRow Inner(uint8_t arg) { return Flag32(kFilter("inner"), arg).Default(false); }
// 1 "outer", 2 "full", any other value "inner".
constexpr DKMRow FilterType(uint8_t arg) {
    return Enum(kFilter("type"), arg, FilterTypeName)
        .Default(IndexOf(FilterTypeName, "inner"))
        .With(kDKMBadIndexIsDefault);
}
}  // namespace dkm_drawing

// A point counts for the custom ease once its element has ended.
ORVL_DKM_ROWS(WritePoint,
    Open(dkm_drawing::kPointId),
    dkm_drawing::Coordinate(dkm_drawing::kPoint("x"), 1),
    dkm_drawing::Coordinate(dkm_drawing::kPoint("y"), 2),
    Close(dkm_drawing::kPointId),
    Hook(dkm_hooks::CountEasePoint));

// The tint colour uses arguments 1 to 3, so brightness starts at 4, although it is written first.
// In both the multipliers and the offsets blue comes before green: argument 8 is blueMultiplier
// and 9 greenMultiplier, then 12 is blueOffset and 13 greenOffset. A caller passing red, green,
// blue in the usual order would swap two channels.
ORVL_DKM_ROWS(WriteColor,
    Open(dkm_drawing::kColorId),
    Real(dkm_drawing::kColor("brightness"), 4).Default(0.0).Limits(-1.0, 1.0),
    Real(dkm_drawing::kColor("tintMultiplier"), 5).Default(0.0).Limits(0.0, 1.0),
    Colour(dkm_drawing::kColor("tintColor"), 1).Default("#000000"),
    dkm_drawing::Multiplier(dkm_drawing::kColor("alphaMultiplier"), 6),
    dkm_drawing::Multiplier(dkm_drawing::kColor("redMultiplier"), 7),
    dkm_drawing::Multiplier(dkm_drawing::kColor("blueMultiplier"), 8),
    dkm_drawing::Multiplier(dkm_drawing::kColor("greenMultiplier"), 9),
    dkm_drawing::Offset(dkm_drawing::kColor("alphaOffset"), 10),
    dkm_drawing::Offset(dkm_drawing::kColor("redOffset"), 11),
    dkm_drawing::Offset(dkm_drawing::kColor("blueOffset"), 12),
    dkm_drawing::Offset(dkm_drawing::kColor("greenOffset"), 13),
    Close(dkm_drawing::kColorId));

// Taken together the defaults form the identity matrix: a and d are 1, b, c, tx and ty are 0.
ORVL_DKM_ROWS(WriteMatrix,
    Open(dkm_drawing::kMatrixId),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("a"), 1, 1.0),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("b"), 2, 0.0),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("c"), 3, 0.0),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("d"), 4, 1.0),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("tx"), 5, 0.0),
    dkm_drawing::MatrixValue(dkm_drawing::kMatrix("ty"), 6, 0.0),
    Close(dkm_drawing::kMatrixId));

// One gate is enough because the element opens and closes within this call. The default colour is
// white, where the tint, shadow and gradient-entry colours default to black.
ORVL_DKM_ROWS(WriteMatteColor,
    Gate(DKMGate::V2_1),
    Open(dkm_drawing::kMatteColorId),
    Colour(dkm_drawing::kMatte("color"), 1).Default("#FFFFFF"),
    dkm_drawing::Alpha(dkm_drawing::kMatte("alpha"), 4),
    Close(dkm_drawing::kMatteColorId));

// Hue has the wider range, 180 either way against 100 for the rest. isEnabled is spelled out
// because the IsEnabled builder takes its name from the general filter table, while this filter
// has a table of its own.
ORVL_DKM_ROWS(WriteAdjustColorFilter,
    Open(dkm_drawing::kAdjustColorFilterId),
    Real(dkm_drawing::kAdjust("brightness"), 1).Default(0.0).Limits(-100.0, 100.0),
    Real(dkm_drawing::kAdjust("contrast"), 2).Default(0.0).Limits(-100.0, 100.0),
    Real(dkm_drawing::kAdjust("saturation"), 3).Default(0.0).Limits(-100.0, 100.0),
    Real(dkm_drawing::kAdjust("hue"), 4).Default(0.0).Limits(-180.0, 180.0),
    Flag32(dkm_drawing::kAdjust("isEnabled"), 5).Default(true),
    Close(dkm_drawing::kAdjustColorFilterId));

// Filter arguments 1 to 6: blurX, blurY, quality, knockout, strength,
// isEnabled (the blur filter: blurX, blurY, quality, isEnabled).
ORVL_DKM_ROWS(WriteBlurFilter,
    Open(dkm_drawing::kBlurFilterId),
    dkm_drawing::BlurX(1),
    dkm_drawing::BlurY(2),
    dkm_drawing::Quality(3),
    dkm_drawing::IsEnabled(4),
    Close(dkm_drawing::kBlurFilterId));

// Two colours of three arguments each fill 7 to 9 and 10 to 12, so angle starts at 13 and the type
// ends the list at 17. The two alphas, 15 and 16, sit apart from their colours in the call but are
// written just before them or close by.
ORVL_DKM_ROWS(WriteBevelFilter,
    Open(dkm_drawing::kBevelFilterId),
    dkm_drawing::BlurX(1),
    dkm_drawing::BlurY(2),
    dkm_drawing::Quality(3),
    dkm_drawing::Angle(13),
    dkm_drawing::Distance(14),
    dkm_drawing::Alpha(dkm_drawing::kFilter("highlightAlpha"), 15),
    Colour(dkm_drawing::kFilter("highlightColor"), 7).Default("#FFFFFF"),
    dkm_drawing::Knockout(4),
    dkm_drawing::Alpha(dkm_drawing::kFilter("shadowAlpha"), 16),
    Colour(dkm_drawing::kFilter("shadowColor"), 10).Default("#000000"),
    dkm_drawing::Strength(5),
    dkm_drawing::FilterType(17),
    dkm_drawing::IsEnabled(6),
    Close(dkm_drawing::kBevelFilterId));

// Here the single colour fills 7 to 9 and alpha follows at 10, so angle is argument 11 and
// distance 12, not 13 and 14 as in the bevel. Copying a row between filters means checking its
// number again.
ORVL_DKM_ROWS(WriteDropShadowFilter,
    Open(dkm_drawing::kDropShadowFilterId),
    dkm_drawing::Alpha(dkm_drawing::kFilter("alpha"), 10),
    dkm_drawing::Angle(11),
    dkm_drawing::BlurX(1),
    dkm_drawing::BlurY(2),
    Colour(dkm_drawing::kFilter("color"), 7).Default("#000000"),
    dkm_drawing::Distance(12),
    Flag32(dkm_drawing::kFilter("hideObject"), 13).Default(false),
    dkm_drawing::Inner(14),
    dkm_drawing::Knockout(4),
    dkm_drawing::IsEnabled(6),
    dkm_drawing::Quality(3),
    dkm_drawing::Strength(5),
    Close(dkm_drawing::kDropShadowFilterId));

// With no angle or distance to pass, inner moves up to argument 11. The colour defaults to red,
// not to the black of the drop shadow.
ORVL_DKM_ROWS(WriteGlowFilter,
    Open(dkm_drawing::kGlowFilterId),
    dkm_drawing::Alpha(dkm_drawing::kFilter("alpha"), 10),
    dkm_drawing::BlurX(1),
    dkm_drawing::BlurY(2),
    Colour(dkm_drawing::kFilter("color"), 7).Default("#FF0000"),
    dkm_drawing::Inner(11),
    dkm_drawing::Knockout(4),
    dkm_drawing::Quality(3),
    dkm_drawing::Strength(5),
    dkm_drawing::IsEnabled(6),
    Close(dkm_drawing::kGlowFilterId));

// The two gradient filters: one body, counted like the gradient fills
// (drawing_hooks.h). Arguments 1 to 6 the filter values, 7 angle,
// 8 distance, 9 type.
namespace dkm_drawing {
// The order here is the order of the attributes in both gradient filters, so an edit changes the
// two alike. Angle is written first though it is argument 7.
inline constexpr DKMRow kGradientFilterAttributes[] = {
    Angle(7), BlurX(1), BlurY(2), Quality(3), Distance(8), Knockout(4), Strength(5),
    FilterType(9), IsEnabled(6),
};
inline constexpr DKMGroup kGradientFilterGroup{kGradientFilterAttributes, false};
// A straight run from 1, so the numbers in the rows above are also the positions in the filter
// calls.
inline constexpr DKMGroupCall kGradientFilterArgs = GroupRun(kGradientFilterGroup, 1, 9);
}  // namespace dkm_drawing

// The entry count begins after Open and before the attributes, so it is ready before a
// WriteGradientEntry call can follow.
ORVL_DKM_ROWS(BeginGradientBevelFilter,
    Open(dkm_drawing::kGradientBevelFilterId),
    Hook(dkm_hooks::BeginGradientEntries),
    Group(dkm_drawing::kGradientFilterArgs));
// The hook runs ahead of Close, so the entry count is dealt with while the filter element is still
// open.
ORVL_DKM_ROWS(EndGradientBevelFilter, Hook(dkm_hooks::EndGradientEntries),
              Close(dkm_drawing::kGradientBevelFilterId));

ORVL_DKM_ROWS(BeginGradientGlowFilter,
    Open(dkm_drawing::kGradientGlowFilterId),
    Hook(dkm_hooks::BeginGradientEntries),
    Group(dkm_drawing::kGradientFilterArgs));
// This must pair with its own Begin: both gradient filters use the same entry hooks, but each
// closes a different element id.
ORVL_DKM_ROWS(EndGradientGlowFilter, Hook(dkm_hooks::EndGradientEntries),
              Close(dkm_drawing::kGradientGlowFilterId));

// The ratio is required and always written.
ORVL_DKM_ROWS(WriteGradientEntry,
    RequireGiven(1),
    Hook(dkm_hooks::AdmitGradientEntry),
    Open(dkm_drawing::kGradientEntryId),
    Hook(dkm_hooks::CountGradientEntry),
    Colour(dkm_drawing::kEntry("color"), 2).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kEntry("alpha"), 5),
    Real(dkm_drawing::kEntry("ratio"), 1).Limits(0.0, 1.0),
    Close(dkm_drawing::kGradientEntryId));

}  // namespace orvl
