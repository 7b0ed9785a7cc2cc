// Rows of the colour-table item and the swatches. The gradient swatches
// leave the gradient-entry count alone: their entries have no minimum or
// maximum.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/rows_paint_values.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_drawing {
// Row tables for writing palette colours: a colour item is opened and closed by a single call,
// while the three swatch kinds are split into Begin and End so that content can stand between. The
// swatches draw their attribute names from one shared table, and the alpha, spread, interpolation
// and focal-point rows come from the shared paint rows, which keeps their rules the same wherever
// they are used.
inline constexpr DKMNames kColorItem{DKMColorItemAttrName};
inline constexpr DKMNames kSwatch{DKMSwatchItemAttrName};

inline constexpr uint32_t kColorItemId = DKMElementId("ColorItem");
inline constexpr uint32_t kSolidSwatchId = DKMElementId("SolidSwatchItem");
inline constexpr uint32_t kLinearSwatchId = DKMElementId("LinearGradientSwatchItem");
inline constexpr uint32_t kRadialSwatchId = DKMElementId("RadialGradientSwatchItem");

// Hue, saturation and brightness all use this one range, 0 to 255, so hue is not in degrees here.
constexpr DKMRow SwatchChannel(const char* name, uint8_t arg) {
    return Real(name, arg).Default(0.0).Limits(0.0, 255.0);
}
}  // namespace dkm_drawing

// The colour starts at argument 1 and takes three, so alpha is argument 4.
ORVL_DKM_ROWS(WriteColorItem,
    Open(dkm_drawing::kColorItemId),
    Colour(dkm_drawing::kColorItem("color"), 1).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kColorItem("alpha"), 4),
    Close(dkm_drawing::kColorItemId));

// Arguments 1 to 3 carry the colour, 4 the alpha, 5 to 7 the channels, then id and name. The
// channels are written as given; nothing here derives them from the colour or compares the two.
ORVL_DKM_ROWS(BeginSolidSwatchItem,
    Open(dkm_drawing::kSolidSwatchId),
    Colour(dkm_drawing::kSwatch("color"), 1).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kSwatch("alpha"), 4),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("hue"), 5),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("saturation"), 6),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("brightness"), 7),
    UInt16(dkm_drawing::kSwatch("id"), 8).Default(0),
    Text(dkm_drawing::kSwatch("name"), 9));
ORVL_DKM_ROWS(EndSolidSwatchItem, Close(dkm_drawing::kSolidSwatchId));

ORVL_DKM_ROWS(BeginLinearGradientSwatchItem,
    Open(dkm_drawing::kLinearSwatchId),
    dkm_drawing::SpreadMethod(dkm_drawing::kSwatch("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kSwatch("interpolationMethod"), 2),
    UInt16(dkm_drawing::kSwatch("id"), 3).Default(0),
    Text(dkm_drawing::kSwatch("name"), 4));
ORVL_DKM_ROWS(EndLinearGradientSwatchItem, Close(dkm_drawing::kLinearSwatchId));

// The focal point takes argument 3, which moves id to 4 and name to 5, against 3 and 4 in the
// linear swatch.
ORVL_DKM_ROWS(BeginRadialGradientSwatchItem,
    Open(dkm_drawing::kRadialSwatchId),
    dkm_drawing::SpreadMethod(dkm_drawing::kSwatch("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kSwatch("interpolationMethod"), 2),
    dkm_drawing::FocalPointRatio(dkm_drawing::kSwatch("focalPointRatio"), 3),
    UInt16(dkm_drawing::kSwatch("id"), 4).Default(0),
    Text(dkm_drawing::kSwatch("name"), 5));
ORVL_DKM_ROWS(EndRadialGradientSwatchItem, Close(dkm_drawing::kRadialSwatchId));

}  // namespace orvl
