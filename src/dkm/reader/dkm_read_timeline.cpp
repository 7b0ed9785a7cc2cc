// The timeline, layer and frame readers.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"

namespace orvl {

namespace {

// The number in a row is its argument's place in the host call and the index of its value in
// DKMReadValues. Rows may be moved freely, but renumbering one changes what the host receives.
constexpr DKMNames kTimeline{DKMTimelineAttrName};
// A keyword's default is a position in its name list, so Default(0) means the first word.
// Reordering such a list changes the defaults of layerType and animationType without any edit
// here.
constexpr DKMNames kLayer{DKMLayerAttrName};
// motionTweenRotate finds its default by looking up "auto" in the list, so it survives a
// reordering. The other keyword rows of the frame use position 0 and do not.
constexpr DKMNames kFrame{DKMFrameAttrName};

// hrefDataBindingsFile (argument 4) goes to the newer entry alone.
constexpr DKMReadRow kTimelineRows[] = {
    ReadText(kTimeline("name"), 1).Required().With(kDKMReadEmptyIsInvalid),
    ReadUInt(kTimeline("currentFrame"), 2).Default(0),
    ReadText(kTimeline("guides"), 3).Default(""),
    ReadText(kTimeline("hrefDataBindingsFile"), 4).Default(""),
};

// A colour that fails is sent black.
constexpr DKMReadRow kLayerRows[] = {
    ReadText(kLayer("name"), 1).Default(""),
    ReadColour(kLayer("color"), 2).DefaultColour("#4F4FFF").With(kDKMReadFailedColourIsBlack),
    ReadInt(kLayer("parentLayerIndex"), 5).Default(-1),
    ReadBool(kLayer("autoNamed"), 6).Default(true),
    ReadKeyword(kLayer("layerType"), 7, DKMLayerTypeName).Default(0),
    ReadKeyword(kLayer("animationType"), 8, DKMLayerAnimationTypeName).Default(0),
    ReadBool(kLayer("visible"), 9).Default(true),
    ReadBool(kLayer("locked"), 10).Default(false),
    ReadBool(kLayer("outline"), 11).Default(false),
    ReadBool(kLayer("current"), 12).Default(false),
    ReadReal(kLayer("heightMultiplier"), 13).Default(1.0),
    ReadReal(kLayer("heightLiteral"), 14).Default(-1.0),
    ReadBool(kLayer("open"), 15).Default(true),
    ReadText(kLayer("poseLocations"), 16),
    ReadBool(kLayer("isSelected"), 17).Default(false),
    ReadBool(kLayer("useOutlineView"), 18).Default(false),
    ReadBool(kLayer("transparent"), 19).Default(false),
    ReadInt(kLayer("alphaPercent"), 20).Default(50),
};

// The index counts as present when met, so a malformed one sends 0.
constexpr DKMReadRow kFrameRows[] = {
    ReadUInt(kFrame("index"), 1).Default(0).Required(),
    ReadUInt(kFrame("duration"), 2).Default(1),
    ReadText(kFrame("name"), 3).Default(""),
    ReadKeyword(kFrame("labelType"), 4, DKMLabelTypeName).Default(0),
    ReadBool(kFrame("isMotionObject"), 5).Default(false),
    ReadUInt(kFrame("visibleAnimationKeyframes"), 6).Default(0),
    ReadText(kFrame("tweenInstanceName"), 7).Default(""),
    ReadKeyword(kFrame("tweenType"), 8, DKMTweenTypeName).Default(0),
    ReadBool(kFrame("motionTweenScale"), 9).Default(true),
    ReadKeyword(kFrame("motionTweenRotate"), 10, DKMMotionTweenRotateName)
        .Default(IndexOf(DKMMotionTweenRotateName, "auto")),
    ReadReal(kFrame("motionTweenRotateTimes"), 11),
    ReadBool(kFrame("motionTweenOrientToPath"), 12).Default(false),
    ReadBool(kFrame("motionTweenColorAlongPath"), 13).Default(false),
    ReadBool(kFrame("motionTweenScaleAlongPath"), 14).Default(false),
    ReadBool(kFrame("motionTweenSync"), 15).Default(false),
    ReadBool(kFrame("motionTweenSnap"), 16).Default(false),
    ReadKeyword(kFrame("shapeTweenBlend"), 17, DKMShapeTweenBlendName).Default(0),
    ReadBool(kFrame("hasCustomEase"), 18).Default(false),
    ReadBool(kFrame("useSingleEaseCurve"), 19).Default(true),
    ReadBool(kFrame("bookmark"), 20).Default(false),
    ReadUInt(kFrame("keyMode"), 21).Default(1536),
    ReadReal(kFrame("acceleration"), 22).Bounds(-100.0, 100.0),
    ReadKeyword(kFrame("soundEffect"), 23, DKMSoundEffectName).Default(0),
    ReadText(kFrame("soundName"), 24).Default(""),
    ReadKeyword(kFrame("soundSync"), 25, DKMSoundSyncName).Default(0),
    ReadKeyword(kFrame("soundLoopMode"), 26, DKMSoundLoopModeName).Default(0),
    ReadUInt(kFrame("soundLoop"), 27).Default(1),
    ReadUInt(kFrame("inPoint44"), 28).Default(0),
    ReadUInt(kFrame("outPoint44"), 29).Default(1073741823),
    ReadInt(kFrame("soundZoomLevel"), 30).Default(-1),
    ReadBool(kFrame("isIKPose"), 31).Default(false),
    ReadText(kFrame("poseLocations"), 32).Default(""),
};

using Timeline = DKMReadElement<dkm::entry::BeginDOMTimeline, kTimelineRows>;
using Timeline2 = DKMReadElement<dkm::entry::BeginDOMTimeline2, kTimelineRows>;
using Layer = DKMReadElement<dkm::entry::BeginDOMLayer, kLayerRows>;
using Frame = DKMReadElement<dkm::entry::BeginDOMFrame, kFrameRows>;

// Only the newer entry is checked, because the shared table describes all four arguments.
// hrefDataBindingsFile must stay last so that the first three keep the same places in both
// entries.
static_assert(DKMReadArgCount(kTimelineRows) == kDKMEntryArgCount<Timeline2::kEntry>);
// The 18 rows cover 20 arguments: color starts at 2 and parentLayerIndex is 5, so the colour takes
// 2, 3 and 4. A row added after it must count those places.
static_assert(DKMReadArgCount(kLayerRows) == kDKMEntryArgCount<Layer::kEntry>);
// The frame has no colour, so its 32 rows match arguments 1 to 32 one to one.
static_assert(DKMReadArgCount(kFrameRows) == kDKMEntryArgCount<Frame::kEntry>);

}  // namespace

::TRSError* ReadDOMTimeline(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The name is the one attribute a timeline must have, and an empty name counts as invalid. The
    // other three have defaults, so a timeline with a name alone is complete.
    return ReadDKMOlderOrNewer<Timeline, Timeline2>(reader, attributes);
}

::TRSError* ReadDOMLayer(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Apart from poseLocations, the layer rows all name a default, and none is required, so a
    // layer element without attributes can still be sent. Its parentLayerIndex is then -1 and its
    // colour #4F4FFF.
    return Layer::Read(reader, attributes);
}

::TRSError* ReadDOMFrame(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The index is required even though it has a default: the default supplies a value to send,
    // while the requirement concerns whether the attribute was there. A missing duration simply
    // becomes 1.
    return Frame::Read(reader, attributes);
}

}  // namespace orvl
