// Rows of the JSX paint elements: Paint and Stroke by index and in their
// typed forms (a Paint or Stroke start whose type attribute names the
// concrete kind), gradient entries, filters, colours, swatches, Matrix,
// Transform, Point, the stroke widths and the paint brushes.
//
// Where the element writes the table of the DKM entry of the same kind, the
// rows are that entry's, with the typed wrapper start in place of the
// concrete element's start. The filters write their defaults too
// (kJSXWritesDefaults). The width elements pass the DKM gate 2.2 (major and
// minor tested apart); the brush definition needs minor 6 as well. The
// width and brush elements take their JSX ids (one past the DKM ones).
#pragma once

#include <cmath>
#include <string>

#include "dkm/writer/drawing_hooks.h"
#include "dkm/writer/rows_fills_strokes.h"
#include "dkm/writer/rows_swatches.h"
#include "dkm/writer/rows_transforms_filters.h"
#include "dkm/writer/rows_widths_brushes.h"
#include "frame/base/number_text.h"
#include "jsx/jsx_row_edits.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_core.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {

namespace jsx_rows {

inline constexpr DKMNames kTransformNames{TransformAttrName};
inline constexpr uint32_t kTransformId = JSXElementId("Transform");
static_assert(kTransformId == 372);

// The typed start of a Paint or Stroke whose type is element Type.
template <uint32_t Type, uint32_t Element>
void TypedStart(DKMRowContext& c) {
    WriteJSXTypedStart(c.writer, Type, static_cast<int32_t>(Element));
}
template <uint32_t Type>
constexpr DKMRow PaintStart() {
    return Hook(TypedStart<Type, kJSXPaintId>);
}
template <uint32_t Type>
constexpr DKMRow StrokeStart() {
    return Hook(TypedStart<Type, kJSXStrokeId>);
}

// The rows of DKM entry K with the typed Stroke start of Type.
template <uint32_t K, uint32_t Type>
consteval auto TypedStrokeRows() {
    return WithOp(CopyRows<kDKMRows<K>>(), DKMOp::Open, StrokeStart<Type>());
}

// The point pair x, y: one decimal, no default. A null coordinate is an
// unexpected failure; NaN writes nothing; an infinite one writes nothing
// and warns.
inline void PointPair(DKMRowContext& c) {
    const auto* x = c.Arg<const TaggedReal*>(1);
    const auto* y = c.Arg<const TaggedReal*>(2);
    if (x == nullptr || y == nullptr) throw COrvalis_Export_ErrorCode(kExportInvalidValue);
    if (std::isnan(x->value) || std::isnan(y->value)) return;
    if (std::isinf(x->value) || std::isinf(y->value)) {
        RecordClampWarning(c.writer);
        return;
    }
    std::string& out = c.writer.OutputBuffer();
    out += " x=\"";
    AppendDoubleFixed1(out, x->value);
    out += "\" y=\"";
    AppendDoubleFixed1(out, y->value);
    out += '"';
    c.writer.MaybeFlushOutput();
}

// The paint-brush definition needs DKM major 2 and minor 6 or more.
inline void RequireBrushVersion(DKMRowContext& c) {
    const DKMDocumentVersion v = DocumentVersionOf(c.writer);
    CheckWriterCondition(v.major >= 2.0 && v.minor >= 6.0, c.writer, kCodeInvalidElement);
}

inline constexpr auto kMatteColorRows = CopyRows<kDKMRows<dkm::entry::WriteMatteColor>>();

}  // namespace jsx_rows

// ---- Style elements by index ------------------------------------------------------

ORVL_JSX_ROWS(BeginPaint, Open(kJSXPaintId), UInt(dkm_drawing::kStyle("index"), 1));
ORVL_JSX_ROWS(EndPaint, Close(kJSXPaintId));
ORVL_JSX_ROWS(BeginStroke, Open(kJSXStrokeId), UInt(dkm_drawing::kStyle("index"), 1));
ORVL_JSX_ROWS(EndStroke, Close(kJSXStrokeId));

// ---- Typed paints -----------------------------------------------------------------

ORVL_JSX_ROWS(WriteSolidColorAsPaint,
    jsx_rows::PaintStart<dkm_drawing::kSolidColorId>(),
    Colour(dkm_drawing::kSolidColor("color"), 1).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kSolidColor("alpha"), 4),
    Close(kJSXPaintId));

ORVL_JSX_ROWS(BeginLinearGradientAsPaint,
    jsx_rows::PaintStart<dkm_drawing::kLinearGradientId>(),
    Hook(dkm_hooks::BeginGradientEntries),
    dkm_drawing::SpreadMethod(dkm_drawing::kGradient("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kGradient("interpolationMethod"), 2));
ORVL_JSX_ROWS(EndLinearGradientAsPaint, Hook(dkm_hooks::EndGradientEntries), Close(kJSXPaintId));

ORVL_JSX_ROWS(BeginRadialGradientAsPaint,
    jsx_rows::PaintStart<dkm_drawing::kRadialGradientId>(),
    Hook(dkm_hooks::BeginGradientEntries),
    dkm_drawing::SpreadMethod(dkm_drawing::kGradient("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kGradient("interpolationMethod"), 2),
    dkm_drawing::FocalPointRatio(dkm_drawing::kGradient("focalPointRatio"), 3));
ORVL_JSX_ROWS(EndRadialGradientAsPaint, Hook(dkm_hooks::EndGradientEntries), Close(kJSXPaintId));

ORVL_JSX_ROWS_FROM(BeginBitmapFillAsPaint,
    jsx_rows::WithOp(jsx_rows::CopyRows<kDKMRows<dkm::entry::BeginBitmapFill>>(), DKMOp::Open,
                     jsx_rows::PaintStart<dkm_drawing::kBitmapFillId>()));
ORVL_JSX_ROWS(EndBitmapFillAsPaint, Close(kJSXPaintId));

// ---- Typed strokes ----------------------------------------------------------------

ORVL_JSX_ROWS_FROM(BeginSolidStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginSolidStroke, dkm_drawing::kSolidStrokeId>());
ORVL_JSX_ROWS(EndSolidStrokeAsStroke, Close(kJSXStrokeId));
ORVL_JSX_ROWS_FROM(BeginDashedStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginDashedStroke, dkm_drawing::kDashedStrokeId>());
ORVL_JSX_ROWS(EndDashedStrokeAsStroke, Close(kJSXStrokeId));
ORVL_JSX_ROWS_FROM(BeginDottedStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginDottedStroke, dkm_drawing::kDottedStrokeId>());
ORVL_JSX_ROWS(EndDottedStrokeAsStroke, Close(kJSXStrokeId));
ORVL_JSX_ROWS_FROM(BeginHatchedStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginHatchedStroke, dkm_drawing::kHatchedStrokeId>());
ORVL_JSX_ROWS(EndHatchedStrokeAsStroke, Close(kJSXStrokeId));
ORVL_JSX_ROWS_FROM(BeginRaggedStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginRaggedStroke, dkm_drawing::kRaggedStrokeId>());
ORVL_JSX_ROWS(EndRaggedStrokeAsStroke, Close(kJSXStrokeId));
ORVL_JSX_ROWS_FROM(BeginStippleStrokeAsStroke,
    jsx_rows::TypedStrokeRows<dkm::entry::BeginStippleStroke, dkm_drawing::kStippleStrokeId>());
ORVL_JSX_ROWS(EndStippleStrokeAsStroke, Close(kJSXStrokeId));

// ---- Gradient entries and filters -------------------------------------------------

ORVL_JSX_DKM_ROWS(WriteGradientEntry);
ORVL_JSX_DKM_ROWS(WriteBlurFilter);
ORVL_JSX_DKM_ROWS(WriteDropShadowFilter);
ORVL_JSX_DKM_ROWS(WriteBevelFilter);
ORVL_JSX_DKM_ROWS(WriteGlowFilter);
ORVL_JSX_DKM_ROWS(WriteAdjustColorFilter);
ORVL_JSX_DKM_ROWS(BeginGradientBevelFilter);
ORVL_JSX_DKM_ROWS(EndGradientBevelFilter);
ORVL_JSX_DKM_ROWS(BeginGradientGlowFilter);
ORVL_JSX_DKM_ROWS(EndGradientGlowFilter);

template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::WriteBlurFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::WriteDropShadowFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::WriteBevelFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::WriteGlowFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::WriteAdjustColorFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::BeginGradientBevelFilter> = true;
template <>
inline constexpr bool kJSXWritesDefaults<jsx::entry::BeginGradientGlowFilter> = true;

// ---- Colours and swatches ---------------------------------------------------------

ORVL_JSX_DKM_ROWS(WriteColor);
ORVL_JSX_DKM_ROWS(WriteColorItem);
// The matte colour has no version gate here.
ORVL_JSX_ROWS_FROM(WriteMatteColor,
    jsx_rows::WithoutOp<jsx_rows::CountWithout(jsx_rows::kMatteColorRows, DKMOp::Gate)>(
        jsx_rows::kMatteColorRows, DKMOp::Gate));

// The swatches carry neither id nor name; their gradient entries are not
// counted against a limit.
ORVL_JSX_ROWS(BeginSolidSwatchItem,
    Open(dkm_drawing::kSolidSwatchId),
    Colour(dkm_drawing::kSwatch("color"), 1).Default("#000000"),
    dkm_drawing::Alpha(dkm_drawing::kSwatch("alpha"), 4),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("hue"), 5),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("saturation"), 6),
    dkm_drawing::SwatchChannel(dkm_drawing::kSwatch("brightness"), 7));
ORVL_JSX_DKM_ROWS(EndSolidSwatchItem);
ORVL_JSX_ROWS(BeginLinearGradientSwatchItem,
    Open(dkm_drawing::kLinearSwatchId),
    dkm_drawing::SpreadMethod(dkm_drawing::kSwatch("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kSwatch("interpolationMethod"), 2));
ORVL_JSX_DKM_ROWS(EndLinearGradientSwatchItem);
ORVL_JSX_ROWS(BeginRadialGradientSwatchItem,
    Open(dkm_drawing::kRadialSwatchId),
    dkm_drawing::SpreadMethod(dkm_drawing::kSwatch("spreadMethod"), 1),
    dkm_drawing::InterpolationMethod(dkm_drawing::kSwatch("interpolationMethod"), 2),
    dkm_drawing::FocalPointRatio(dkm_drawing::kSwatch("focalPointRatio"), 3));
ORVL_JSX_DKM_ROWS(EndRadialGradientSwatchItem);

// ---- Geometry ---------------------------------------------------------------------

ORVL_JSX_DKM_ROWS(WriteMatrix);

ORVL_JSX_ROWS(WriteTransform,
    Open(jsx_rows::kTransformId),
    Real(jsx_rows::kTransformNames("x"), 1).Default(0.0),
    Real(jsx_rows::kTransformNames("y"), 2).Default(0.0),
    Real(jsx_rows::kTransformNames("scaleX"), 3).Default(1.0),
    Real(jsx_rows::kTransformNames("scaleY"), 4).Default(1.0),
    Real(jsx_rows::kTransformNames("rotation"), 5).Default(0.0),
    Real(jsx_rows::kTransformNames("skewX"), 6).Default(0.0),
    Real(jsx_rows::kTransformNames("skewY"), 7).Default(0.0),
    Close(jsx_rows::kTransformId));

// Every Point that reached its end counts as an ease point.
ORVL_JSX_ROWS(WritePoint,
    Open(dkm_drawing::kPointId),
    Hook(jsx_rows::PointPair),
    Close(dkm_drawing::kPointId),
    Hook(dkm_hooks::CountEasePoint));

// ---- Stroke widths and paint brushes ------------------------------------------------

ORVL_JSX_ROWS_FROM(BeginConstantWidth, jsx_rows::JSXElementRows<dkm::entry::BeginConstantWidth>());
ORVL_JSX_ROWS_FROM(EndConstantWidth, jsx_rows::JSXElementRows<dkm::entry::EndConstantWidth>());
ORVL_JSX_ROWS_FROM(BeginVariablePointWidth, jsx_rows::JSXElementRows<dkm::entry::BeginVariablePointWidth>());
ORVL_JSX_ROWS_FROM(EndVariablePointWidth, jsx_rows::JSXElementRows<dkm::entry::EndVariablePointWidth>());
ORVL_JSX_ROWS_FROM(BeginWidthMarker, jsx_rows::JSXElementRows<dkm::entry::BeginWidthMarker>());
ORVL_JSX_ROWS_FROM(EndWidthMarker, jsx_rows::JSXElementRows<dkm::entry::EndWidthMarker>());
ORVL_JSX_ROWS_FROM(Beginpaintbrushdefinition,
    jsx_rows::Prepend(Hook(jsx_rows::RequireBrushVersion),
                      jsx_rows::JSXElementRows<dkm::entry::Beginpaintbrushdefinition>()));
ORVL_JSX_ROWS_FROM(Endpaintbrushdefinition,
    jsx_rows::Prepend(Hook(jsx_rows::RequireBrushVersion),
                      jsx_rows::JSXElementRows<dkm::entry::Endpaintbrushdefinition>()));
ORVL_JSX_ROWS_FROM(BeginPaintBrushStroke, jsx_rows::JSXElementRows<dkm::entry::BeginPaintBrushStroke>());
ORVL_JSX_ROWS_FROM(EndPaintBrushStroke, jsx_rows::JSXElementRows<dkm::entry::EndPaintBrushStroke>());

}  // namespace orvl
