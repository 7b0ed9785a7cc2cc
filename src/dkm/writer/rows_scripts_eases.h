// Rows of what hangs off a frame besides its drawn elements: the script
// elements, the custom ease, the shape-tween hints and the sound envelope.
// The ease-point count is kept by the hooks of drawing_hooks.h (every Point
// counts), the envelope-point count by those of items_hooks.cpp.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/drawing_hooks.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

// Points a sound envelope may hold (the points a custom ease needs:
// kDKMLeastEasePoints).
inline constexpr uint32_t kDKMMaxEnvelopePoints = 8;

// Hooks over the writer's counters.
namespace dkm_item_hooks {
void RequireFrameParent(DKMRowContext& call);   // innermost open DOMFrame, else 13
void ResetEnvelopePoints(DKMRowContext& call);  // the envelope-point count to 0
void CountEnvelopePoint(DKMRowContext& call);   // a 9th point fails with 13
}  // namespace dkm_item_hooks

namespace dkm_scripts {

inline constexpr DKMNames kActionscript{DKMActionscriptAttrName};
inline constexpr DKMNames kFramescript{DKMFramescriptAttrName};
inline constexpr DKMNames kCustomEase{DKMCustomEaseAttrName};
inline constexpr DKMNames kMorphShape{DKMMorphShapeAttrName};
inline constexpr DKMNames kMorphSegment{DKMMorphSegmentAttrName};
inline constexpr DKMNames kMorphCurves{DKMMorphCurvesAttrName};
inline constexpr DKMNames kMorphHint{DKMMorphHintAttrName};
inline constexpr DKMNames kEnvelopePoint{DKMSoundEnvelopePointAttrName};

inline constexpr uint32_t kActionscriptId = DKMElementId("Actionscript");
inline constexpr uint32_t kFramescriptId = DKMElementId("Framescript");
inline constexpr uint32_t kCustomEaseId = DKMElementId("CustomEase");
inline constexpr uint32_t kMorphShapeId = DKMElementId("MorphShape");
inline constexpr uint32_t kMorphSegmentId = DKMElementId("MorphSegment");
inline constexpr uint32_t kMorphCurvesId = DKMElementId("MorphCurves");
inline constexpr uint32_t kMorphHintId = DKMElementId("MorphHint");
inline constexpr uint32_t kSoundEnvelopeId = DKMElementId("SoundEnvelope");
inline constexpr uint32_t kEnvelopePointId = DKMElementId("SoundEnvelopePoint");

}  // namespace dkm_scripts

ORVL_DKM_ROWS(BeginActionscript,
    Open(dkm_scripts::kActionscriptId),
    Text(dkm_scripts::kActionscript("breakpoints"), 1),
    Text(dkm_scripts::kActionscript("offsets"), 2),
    Text(dkm_scripts::kActionscript("href"), 3));
ORVL_DKM_ROWS(EndActionscript, Close(dkm_scripts::kActionscriptId));

ORVL_DKM_ROWS(BeginFramescript,
    RequireText(1), Open(dkm_scripts::kFramescriptId),
    Text(dkm_scripts::kFramescript("language"), 1),
    Text(dkm_scripts::kFramescript("breakpoints"), 2),
    Text(dkm_scripts::kFramescript("offsets"), 3),
    Text(dkm_scripts::kFramescript("href"), 4));
ORVL_DKM_ROWS(EndFramescript, Close(dkm_scripts::kFramescriptId));

// The target is always written; the count starts once it is.
ORVL_DKM_ROWS(BeginCustomEase,
    Open(dkm_scripts::kCustomEaseId),
    Enum(dkm_scripts::kCustomEase("target"), 1, DKMCustomEaseTargetName),
    Hook(dkm_hooks::ResetEasePoints));
ORVL_DKM_ROWS(EndCustomEase,
    Hook(dkm_hooks::RequireEasePoints), Close(dkm_scripts::kCustomEaseId));

ORVL_DKM_ROWS(BeginMorphShape,
    Open(dkm_scripts::kMorphShapeId),
    Int(dkm_scripts::kMorphShape("acceleration"), 1).Default(0).Limits(-100, 100),
    Enum(dkm_scripts::kMorphShape("mappingType"), 2, DKMMappingTypeName).Default(0));
ORVL_DKM_ROWS(EndMorphShape, Close(dkm_scripts::kMorphShapeId));

ORVL_DKM_ROWS(BeginMorphSegment,
    Open(dkm_scripts::kMorphSegmentId),
    Point(dkm_scripts::kMorphSegment("startPointA"), 1),
    Point(dkm_scripts::kMorphSegment("startPointB"), 3),
    Int(dkm_scripts::kMorphSegment("strokeIndex1"), 5).Default(-1),
    Int(dkm_scripts::kMorphSegment("strokeIndex2"), 6).Default(-1),
    Int(dkm_scripts::kMorphSegment("fillIndex1"), 7).Default(-1),
    Int(dkm_scripts::kMorphSegment("fillIndex2"), 8).Default(-1));
ORVL_DKM_ROWS(EndMorphSegment, Close(dkm_scripts::kMorphSegmentId));

ORVL_DKM_ROWS(BeginMorphCurves,
    Open(dkm_scripts::kMorphCurvesId),
    Point(dkm_scripts::kMorphCurves("controlPointA"), 1),
    Point(dkm_scripts::kMorphCurves("anchorPointA"), 3),
    Point(dkm_scripts::kMorphCurves("controlPointB"), 5),
    Point(dkm_scripts::kMorphCurves("anchorPointB"), 7),
    Truth32(dkm_scripts::kMorphCurves("isLine"), 9).Default(0));
ORVL_DKM_ROWS(EndMorphCurves, Close(dkm_scripts::kMorphCurvesId));

ORVL_DKM_ROWS(WriteMorphHint,
    Open(dkm_scripts::kMorphHintId),
    Point(dkm_scripts::kMorphHint("startPoint"), 1),
    Point(dkm_scripts::kMorphHint("endPoint"), 3),
    Int(dkm_scripts::kMorphHint("key"), 5).Default(-1),
    Close(dkm_scripts::kMorphHintId));

// A sound envelope stands only directly in a DOMFrame, content check or not.
ORVL_DKM_ROWS(BeginSoundEnvelope,
    Hook(dkm_item_hooks::RequireFrameParent), Open(dkm_scripts::kSoundEnvelopeId),
    Hook(dkm_item_hooks::ResetEnvelopePoints));
ORVL_DKM_ROWS(EndSoundEnvelope, Close(dkm_scripts::kSoundEnvelopeId));

// The point is counted before its element opens.
ORVL_DKM_ROWS(WriteSoundEnvelopePoint,
    Hook(dkm_item_hooks::CountEnvelopePoint), Open(dkm_scripts::kEnvelopePointId),
    UInt(dkm_scripts::kEnvelopePoint("mark44"), 1).Default(0),
    UInt(dkm_scripts::kEnvelopePoint("level0"), 2).Default(0),
    UInt(dkm_scripts::kEnvelopePoint("level1"), 3).Default(0),
    Close(dkm_scripts::kEnvelopePointId));

}  // namespace orvl
