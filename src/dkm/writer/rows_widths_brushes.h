// Rows of the width profile of a stroke (ConstantWidth, VariablePointWidth
// with its WidthMarker elements; gate 2.2) and of the paint brushes.
#pragma once

#include "dkm/writer/drawing_hooks.h"
#include "dkm/writer/rows_fills_strokes.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_drawing {
// Calling one of these with a word, as in kConstantWidth("left"), gives the attribute name a row
// is built with.
inline constexpr DKMNames kConstantWidth{DKMConstantWidthAttrName};
inline constexpr DKMNames kWidthMarker{DKMWidthMarkerAttrName};
inline constexpr DKMNames kBrushDefinition{DKMPaintBrushDefinitionAttrName};

// Open and Close of an element take the same constant, so both tags come from a single spelling of
// its name.
inline constexpr uint32_t kConstantWidthId = DKMElementId("ConstantWidth");
inline constexpr uint32_t kVariablePointWidthId = DKMElementId("VariablePointWidth");
inline constexpr uint32_t kWidthMarkerId = DKMElementId("WidthMarker");
inline constexpr uint32_t kBrushDefinitionId = DKMElementId("paintbrushdefinition");
inline constexpr uint32_t kPaintBrushStrokeId = DKMElementId("PaintBrushStroke");

// A width fraction, always written, 0 to 1.
constexpr DKMRow Fraction(const char* name, uint8_t arg) {
    return Real(name, arg).Limits(0.0, 1.0);
}
}  // namespace dkm_drawing

// The rows run in order, so the gate must come before Open: a refused version then leaves no
// half-written element behind.
ORVL_DKM_ROWS(BeginConstantWidth,
    Gate(DKMGate::V2_2),
    Open(dkm_drawing::kConstantWidthId),
    dkm_drawing::Fraction(dkm_drawing::kConstantWidth("left"), 1),
    dkm_drawing::Fraction(dkm_drawing::kConstantWidth("right"), 2));
// Gated like its Begin entry, so that a refused version does not reach a Close for an element that
// was not opened.
ORVL_DKM_ROWS(EndConstantWidth, Gate(DKMGate::V2_2), Close(dkm_drawing::kConstantWidthId));

// The marker count restarts even when the gate then refuses the element.
ORVL_DKM_ROWS(BeginVariablePointWidth,
    Hook(dkm_hooks::ResetWidthMarkers),
    Gate(DKMGate::V2_2),
    Open(dkm_drawing::kVariablePointWidthId));
// The marker check needs the count gathered since BeginVariablePointWidth reset it, and it stands
// before Close so that the element is judged while still open.
ORVL_DKM_ROWS(EndVariablePointWidth,
    Gate(DKMGate::V2_2),
    Hook(dkm_hooks::RequireWidthMarkers),
    Close(dkm_drawing::kVariablePointWidthId));

// The default type is looked up by its word, so it still means smooth if the words of the table
// change places.
ORVL_DKM_ROWS(BeginWidthMarker,
    Gate(DKMGate::V2_2),
    Open(dkm_drawing::kWidthMarkerId),
    dkm_drawing::Fraction(dkm_drawing::kWidthMarker("position"), 1),
    dkm_drawing::Fraction(dkm_drawing::kWidthMarker("left"), 2),
    dkm_drawing::Fraction(dkm_drawing::kWidthMarker("right"), 3),
    Enum(dkm_drawing::kWidthMarker("type"), 4, DKMWidthMarkerTypeName)
        .Default(IndexOf(DKMWidthMarkerTypeName, "smooth")));
// A marker counts once it has closed.
ORVL_DKM_ROWS(EndWidthMarker,
    Gate(DKMGate::V2_2),
    Close(dkm_drawing::kWidthMarkerId),
    Hook(dkm_hooks::CountWidthMarker));

ORVL_DKM_ROWS(Beginpaintbrushdefinition,
    Open(dkm_drawing::kBrushDefinitionId),
    Int(dkm_drawing::kBrushDefinition("index"), 1),
    Text(dkm_drawing::kBrushDefinition("brushParam"), 2));
ORVL_DKM_ROWS(Endpaintbrushdefinition, Close(dkm_drawing::kBrushDefinitionId));

// The shared stroke attributes come first, then the brush number from argument 8. Unlike the width
// elements, the brush entries have no gate.
ORVL_DKM_ROWS(BeginPaintBrushStroke,
    Open(dkm_drawing::kPaintBrushStrokeId),
    Group(dkm_drawing::kStrokeArgs),
    Int(dkm_drawing::kStroke("paintBrushDefinition"), 8));
ORVL_DKM_ROWS(EndPaintBrushStroke, Close(dkm_drawing::kPaintBrushStrokeId));

}  // namespace orvl
