// Rows of the timeline, layer and frame entries.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_rows {
// Tables that write the timeline, layer and frame elements, each as a Begin that opens the element
// with its attributes and an End that closes it after its content. Rows run from top to bottom,
// which fixes the attribute order in the output, while the number in a row picks the call
// argument, so the two orders can differ widely. Moving a row changes the output; changing a
// number changes which argument is read.
inline constexpr DKMNames kTimeline{DKMTimelineAttrName};
inline constexpr uint32_t kTimelineId = DKMElementId("DOMTimeline");
inline constexpr DKMNames kLayer{DKMLayerAttrName};
inline constexpr DKMNames kFrame{DKMFrameAttrName};
inline constexpr uint32_t kLayerId = DKMElementId("DOMLayer");
inline constexpr uint32_t kFrameId = DKMElementId("DOMFrame");
// 2 to the power 30, minus 1.
inline constexpr int kOutPoint44Default = 1073741823;
}  // namespace dkm_rows

// The name is required before Open, so a call without one is met while no element has been
// started.
ORVL_DKM_ROWS(BeginDOMTimeline,
    RequireText(1),
    Open(dkm_rows::kTimelineId),
    Text(dkm_rows::kTimeline("name"), 1),
    UInt(dkm_rows::kTimeline("currentFrame"), 2).Default(0),
    Text(dkm_rows::kTimeline("guides"), 3));

ORVL_DKM_ROWS(EndDOMTimeline, Close(dkm_rows::kTimelineId));

// Opens the same DOMTimeline element as BeginDOMTimeline and adds one attribute, argument 4, which
// is why this form is gated. The name check comes ahead of the gate, so a call that would fail
// both meets the name check first.
ORVL_DKM_ROWS(BeginDOMTimeline2,
    RequireText(1),
    Gate(DKMGate::V2_1),
    Open(dkm_rows::kTimelineId),
    Text(dkm_rows::kTimeline("name"), 1),
    UInt(dkm_rows::kTimeline("currentFrame"), 2).Default(0),
    Text(dkm_rows::kTimeline("guides"), 3),
    Text(dkm_rows::kTimeline("hrefDataBindingsFile"), 4));

// Closes the same element id as EndDOMTimeline, but under the gate its own Begin used.
ORVL_DKM_ROWS(EndDOMTimeline2, Gate(DKMGate::V2_1), Close(dkm_rows::kTimelineId));

// The colour takes arguments 2 to 4, so parentLayerIndex is 5, and its default of -1 stands
// outside the valid indexes, leaving 0 free to mean a real layer. The flags do not share one
// default: autoNamed, visible and open start as true, the others as false. alphaPercent has no
// Limits, so a value above 100 is not ruled out by this row.
ORVL_DKM_ROWS(BeginDOMLayer,
    Open(dkm_rows::kLayerId),
    Text(dkm_rows::kLayer("name"), 1),
    Colour(dkm_rows::kLayer("color"), 2),
    Int(dkm_rows::kLayer("parentLayerIndex"), 5).Default(-1),
    Flag8(dkm_rows::kLayer("locked"), 10).Default(false),
    Flag8(dkm_rows::kLayer("outline"), 11).Default(false),
    Flag8(dkm_rows::kLayer("current"), 12).Default(false),
    Flag8(dkm_rows::kLayer("isSelected"), 17).Default(false),
    Flag8(dkm_rows::kLayer("useOutlineView"), 18).Default(false),
    Flag8(dkm_rows::kLayer("autoNamed"), 6).Default(true),
    Flag8(dkm_rows::kLayer("visible"), 9).Default(true),
    Flag8(dkm_rows::kLayer("open"), 15).Default(true),
    Flag8(dkm_rows::kLayer("transparent"), 19).Default(false),
    UInt(dkm_rows::kLayer("alphaPercent"), 20).Default(50),
    Enum(dkm_rows::kLayer("layerType"), 7, DKMLayerTypeName).Default(0),
    Enum(dkm_rows::kLayer("animationType"), 8, DKMLayerAnimationTypeName).Default(0),
    Real(dkm_rows::kLayer("heightMultiplier"), 13).Default(1.0),
    Real(dkm_rows::kLayer("heightLiteral"), 14).Default(-1.0),
    Text(dkm_rows::kLayer("poseLocations"), 16));

ORVL_DKM_ROWS(EndDOMLayer, Close(dkm_rows::kLayerId));

// The index has no Default, whereas duration falls back to 1. Most Enum rows default to 0, the
// first name in their table; motionTweenRotate looks up the position of "auto" instead, so it
// stays right if that table is reordered. Among the Truth32 rows only motionTweenScale and
// useSingleEaseCurve default to 1. Acceleration is a real number limited to -100 to 100, while the
// morph shape's attribute of that name is an integer. hasCustomEase is written from its own
// argument and is not checked here against any ease element that follows.
ORVL_DKM_ROWS(BeginDOMFrame,
    Open(dkm_rows::kFrameId),
    UInt(dkm_rows::kFrame("index"), 1),
    UInt(dkm_rows::kFrame("duration"), 2).Default(1),
    Text(dkm_rows::kFrame("name"), 3),
    Enum(dkm_rows::kFrame("labelType"), 4, DKMLabelTypeName).Default(0),
    Enum(dkm_rows::kFrame("tweenType"), 8, DKMTweenTypeName).Default(0),
    Enum(dkm_rows::kFrame("motionTweenRotate"), 10, DKMMotionTweenRotateName)
        .Default(IndexOf(DKMMotionTweenRotateName, "auto")),
    Real(dkm_rows::kFrame("motionTweenRotateTimes"), 11).Default(0.0),
    Enum(dkm_rows::kFrame("shapeTweenBlend"), 17, DKMShapeTweenBlendName).Default(0),
    Truth32(dkm_rows::kFrame("motionTweenScale"), 9).Default(1),
    Truth32(dkm_rows::kFrame("useSingleEaseCurve"), 19).Default(1),
    Truth32(dkm_rows::kFrame("motionTweenOrientToPath"), 12).Default(0),
    Truth32(dkm_rows::kFrame("motionTweenColorAlongPath"), 13).Default(0),
    Truth32(dkm_rows::kFrame("motionTweenScaleAlongPath"), 14).Default(0),
    Truth32(dkm_rows::kFrame("motionTweenSync"), 15).Default(0),
    Truth32(dkm_rows::kFrame("motionTweenSnap"), 16).Default(0),
    Truth32(dkm_rows::kFrame("hasCustomEase"), 18).Default(0),
    Truth32(dkm_rows::kFrame("bookmark"), 20).Default(0),
    Truth32(dkm_rows::kFrame("isMotionObject"), 5).Default(0),
    UInt(dkm_rows::kFrame("visibleAnimationKeyframes"), 6).Default(0),
    Text(dkm_rows::kFrame("tweenInstanceName"), 7),
    UInt(dkm_rows::kFrame("keyMode"), 21).Default(1536),
    Real(dkm_rows::kFrame("acceleration"), 22).Default(0.0).Limits(-100.0, 100.0),
    Enum(dkm_rows::kFrame("soundEffect"), 23, DKMSoundEffectName).Default(0),
    Text(dkm_rows::kFrame("soundName"), 24),
    Enum(dkm_rows::kFrame("soundSync"), 25, DKMSoundSyncName).Default(0),
    Enum(dkm_rows::kFrame("soundLoopMode"), 26, DKMSoundLoopModeName).Default(0),
    UInt(dkm_rows::kFrame("soundLoop"), 27).Default(1),
    UInt(dkm_rows::kFrame("inPoint44"), 28).Default(0),
    UInt(dkm_rows::kFrame("outPoint44"), 29).Default(dkm_rows::kOutPoint44Default),
    Int(dkm_rows::kFrame("soundZoomLevel"), 30).Default(-1),
    Truth32(dkm_rows::kFrame("isIKPose"), 31).Default(0),
    Text(dkm_rows::kFrame("poseLocations"), 32));

ORVL_DKM_ROWS(EndDOMFrame, Close(dkm_rows::kFrameId));

}  // namespace orvl
