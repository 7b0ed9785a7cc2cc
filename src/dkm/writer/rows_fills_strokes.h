// Rows of the paint of shapes: the numbered style containers, the fills and
// the six stroke kinds. Every stroke entry takes the stroke group's seven
// arguments first and its own from argument 8.
#pragma once

#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/drawing_hooks.h"
#include "dkm/writer/rows_paint_values.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_drawing {
// These tables supply the attribute names of the rows below, and some serve several elements:
// kStyle("index") is used by FillStyle and StrokeStyle, kGradient by both gradients and kStroke by
// all six stroke kinds.
inline constexpr DKMNames kStyle{DKMStyleAttrName};
inline constexpr DKMNames kSolidColor{SolidColorAttrName};
inline constexpr DKMNames kGradient{GradientAttrName};
inline constexpr DKMNames kBitmapFill{DKMBitmapFillAttrName};
inline constexpr DKMNames kStroke{StrokeAttrName};

// Each id is shared by the begin and end rows of its element, so that the close names the element
// that was opened.
inline constexpr uint32_t kFillStyleId = DKMElementId("FillStyle");
inline constexpr uint32_t kStrokeStyleId = DKMElementId("StrokeStyle");
inline constexpr uint32_t kSolidColorId = DKMElementId("SolidColor");
inline constexpr uint32_t kLinearGradientId = DKMElementId("LinearGradient");
inline constexpr uint32_t kRadialGradientId = DKMElementId("RadialGradient");
inline constexpr uint32_t kBitmapFillId = DKMElementId("BitmapFill");
inline constexpr uint32_t kSolidStrokeId = DKMElementId("SolidStroke");
inline constexpr uint32_t kDashedStrokeId = DKMElementId("DashedStroke");
inline constexpr uint32_t kDottedStrokeId = DKMElementId("DottedStroke");
inline constexpr uint32_t kHatchedStrokeId = DKMElementId("HatchedStroke");
inline constexpr uint32_t kRaggedStrokeId = DKMElementId("RaggedStroke");
inline constexpr uint32_t kStippleStrokeId = DKMElementId("StippleStroke");

// Covers arguments 1 to 7: the second number is the first argument and the third is the count.
// Five of the stroke kinds use it directly; the solid stroke puts a hook in its place.
inline constexpr DKMGroupCall kStrokeArgs = GroupRun(kDKMStrokeGroup, 1, 7);

// The colour-reference id crosses as 16 bits, so no value passes its limits.
constexpr DKMRow ColorReferenceID(uint8_t arg) {
    // The argument is a parameter because the two gradients pass the id at different positions, 3
    // for the linear and 4 for the radial one. SolidColor writes an attribute of the same name
    // from its own table and so has its own row.
    return UInt16(kGradient("colorReferenceID"), arg).Default(0);
}

// One row shape for dash1 and dash2, so that both keep the same default of 6.0 and the same limits
// of 0.25 and 300.0.
constexpr DKMRow Dash(const char* name, uint8_t arg) {
    return Real(name, arg).Default(6.0).Limits(0.25, 300.0);
}

// A stroke word with its default word.
consteval DKMRow StrokeWord(const char* name, uint8_t arg, const NameTable& words,
                            std::string_view defaultWord) {
    // The default is given as a word and turned into its index in the table while compiling.
    // Reordering a table therefore keeps the intended default, which a written index would not.
    // Being consteval, the function takes only constant arguments.
    return Enum(name, arg, words).Default(IndexOf(words, defaultWord));
}
}  // namespace dkm_drawing

// The index carries no Default, in contrast to colorReferenceID or the dash lengths. The element
// stays open after this call, so that the fill can be written inside it, until EndFillStyle closes
// it.
ORVL_DKM_ROWS(BeginFillStyle, Open(dkm_drawing::kFillStyleId),
              UInt(dkm_drawing::kStyle("index"), 1));
// The ends of the style containers, the bitmap fill and the strokes are a Close row alone; only
// the two gradient ends run a check first.
ORVL_DKM_ROWS(EndFillStyle, Close(dkm_drawing::kFillStyleId));
// The same index row as FillStyle, from the same name table; only the element differs.
ORVL_DKM_ROWS(BeginStrokeStyle, Open(dkm_drawing::kStrokeStyleId),
              UInt(dkm_drawing::kStyle("index"), 1));
ORVL_DKM_ROWS(EndStrokeStyle, Close(dkm_drawing::kStrokeStyleId));

// Opens and closes within one call, so there is no end entry and nothing can be nested in the
// element. The colour takes arguments 1 to 3, which is why alpha is at 4.
ORVL_DKM_ROWS(WriteSolidColor,
    Open(dkm_drawing::kSolidColorId),
    Colour(dkm_drawing::kSolidColor("color"), 1).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kSolidColor("alpha"), 4),
    UInt16(dkm_drawing::kSolidColor("colorReferenceID"), 5).Default(0),
    Close(dkm_drawing::kSolidColorId));

// Gradient fills: the gradient-entry count starts once the element is open
// and is tested before it closes (drawing_hooks.h).
ORVL_DKM_ROWS(BeginLinearGradient,
    Open(dkm_drawing::kLinearGradientId),
    Hook(dkm_hooks::BeginGradientEntries),
    dkm_drawing::SpreadMethod(dkm_drawing::kGradient("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kGradient("interpolationMethod"), 2),
    dkm_drawing::ColorReferenceID(3));
ORVL_DKM_ROWS(EndLinearGradient, Hook(dkm_hooks::EndGradientEntries),
              Close(dkm_drawing::kLinearGradientId));

// The focal point ratio takes argument 3 here and moves the colour reference to 4. The other rows
// match the linear gradient, including the hook directly after the open that starts the entry
// count.
ORVL_DKM_ROWS(BeginRadialGradient,
    Open(dkm_drawing::kRadialGradientId),
    Hook(dkm_hooks::BeginGradientEntries),
    dkm_drawing::SpreadMethod(dkm_drawing::kGradient("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kGradient("interpolationMethod"), 2),
    dkm_drawing::FocalPointRatio(dkm_drawing::kGradient("focalPointRatio"), 3),
    dkm_drawing::ColorReferenceID(4));
ORVL_DKM_ROWS(EndRadialGradient, Hook(dkm_hooks::EndGradientEntries),
              Close(dkm_drawing::kRadialGradientId));

// The path is checked before the element opens, so a call refused for its path leaves no
// half-written BitmapFill behind. The same argument is then written as bitmapPath.
ORVL_DKM_ROWS(BeginBitmapFill,
    RequireText(1),
    Open(dkm_drawing::kBitmapFillId),
    Text(dkm_drawing::kBitmapFill("bitmapPath"), 1),
    Flag8(dkm_drawing::kBitmapFill("bitmapIsClipped"), 2).Default(false));
ORVL_DKM_ROWS(EndBitmapFill, Close(dkm_drawing::kBitmapFillId));

// The solid stroke writes its weight as a number without the caller's text
// and takes the hairline minimum weight for solidStyle "hairline".
ORVL_DKM_ROWS(BeginSolidStroke,
    Hook(dkm_hooks::RequireSolidStrokeWeight),
    Open(dkm_drawing::kSolidStrokeId),
    Hook(dkm_hooks::SolidStrokeGroup),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("solidStyle"), 8, DKMSolidStyleName, "normal"));
ORVL_DKM_ROWS(EndSolidStroke, Close(dkm_drawing::kSolidStrokeId));

// The dashes come before the stroke group.
ORVL_DKM_ROWS(BeginDashedStroke,
    Open(dkm_drawing::kDashedStrokeId),
    dkm_drawing::Dash(dkm_drawing::kStroke("dash1"), 8),
    dkm_drawing::Dash(dkm_drawing::kStroke("dash2"), 9),
    Group(dkm_drawing::kStrokeArgs));
ORVL_DKM_ROWS(EndDashedStroke, Close(dkm_drawing::kDashedStrokeId));

// Here the stroke group comes first and the stroke's own argument after it, the reverse of the
// dashed stroke. The spacing may be 0.0, whereas a dash has a lower limit of 0.25.
ORVL_DKM_ROWS(BeginDottedStroke,
    Open(dkm_drawing::kDottedStrokeId),
    Group(dkm_drawing::kStrokeArgs),
    Real(dkm_drawing::kStroke("dotSpace"), 8).Default(2.0).Limits(0.0, 300.0));
ORVL_DKM_ROWS(EndDottedStroke, Close(dkm_drawing::kDottedStrokeId));

// Six words in arguments 8 to 13, each with its own table, so an index is meaningful only for its
// own attribute. For instance, "none" is looked up separately for jiggle and for rotate and need
// not have the same index in both.
ORVL_DKM_ROWS(BeginHatchedStroke,
    Open(dkm_drawing::kHatchedStrokeId),
    Group(dkm_drawing::kStrokeArgs),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("curve"), 8, DKMHatchCurveName, "straight"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("hatchThickness"), 9, DKMHatchThicknessName,
                            "hairline"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("jiggle"), 10, DKMHatchJiggleName, "none"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("length"), 11, DKMHatchLengthName, "equal"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("rotate"), 12, DKMHatchRotateName, "none"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("space"), 13, DKMHatchSpaceName,
                            "very distant"));
ORVL_DKM_ROWS(EndHatchedStroke, Close(dkm_drawing::kHatchedStrokeId));

// Three words in arguments 8 to 10, written in argument order after the group.
ORVL_DKM_ROWS(BeginRaggedStroke,
    Open(dkm_drawing::kRaggedStrokeId),
    Group(dkm_drawing::kStrokeArgs),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("pattern"), 8, DKMRaggedPatternName, "simple"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("waveHeight"), 9, DKMRaggedWaveHeightName,
                            "wavy"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("waveLength"), 10, DKMRaggedWaveLengthName,
                            "short"));
ORVL_DKM_ROWS(EndRaggedStroke, Close(dkm_drawing::kRaggedStrokeId));

// Arguments density, dotSize, variation; written dotSize, variation, density.
ORVL_DKM_ROWS(BeginStippleStroke,
    Open(dkm_drawing::kStippleStrokeId),
    Group(dkm_drawing::kStrokeArgs),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("dotSize"), 9, DKMStippleDotSizeName, "small"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("variation"), 10, DKMStippleVariationName,
                            "varied sizes"),
    dkm_drawing::StrokeWord(dkm_drawing::kStroke("density"), 8, DKMStippleDensityName,
                            "sparse"));
ORVL_DKM_ROWS(EndStippleStroke, Close(dkm_drawing::kStippleStrokeId));

}  // namespace orvl
