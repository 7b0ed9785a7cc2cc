/*
 * Holds the two longest record constructors, for frames and for TLF text objects, out of line.
 * Both do nothing but copy each argument into the member of the same name, without checking ranges
 * or replacing null texts. Parameters, initialisers and members run in the same order, so a new
 * member needs the same place in the declaration, in the parameter list and in the initialiser
 * list.
 */
#include "frame/records/dkm_records.h"

namespace orvl {

// Every member is set from an argument, so none of the defaults in the class apply here: a null
// name_ stays null. Neighbouring parameters often share a type, for example inPoint44_ and
// outPoint44_, and the compiler accepts them swapped. The text pointers are stored as they are, so
// the strings must outlive the record and its copies.
CDKFrameAttributes::CDKFrameAttributes(
    uint32_t index_, uint32_t duration_, const char* name_, uint32_t labelType_,
    bool isMotionObject_, uint32_t visibleAnimationKeyframes_, const char* tweenInstanceName_,
    uint32_t tweenType_, bool motionTweenScale_, uint32_t motionTweenRotate_,
    const CKTReal& motionTweenRotateTimes_, bool motionTweenOrientToPath_,
    bool motionTweenColorAlongPath_, bool motionTweenScaleAlongPath_, bool motionTweenSync_,
    bool motionTweenSnap_, uint32_t shapeTweenBlend_, bool hasCustomEase_,
    bool useSingleEaseCurve_, bool bookmark_, uint32_t keyMode_, const CKTReal& acceleration_,
    uint32_t soundEffect_, const char* soundName_, uint32_t soundSync_, uint32_t soundLoopMode_,
    uint32_t soundLoop_, uint32_t inPoint44_, uint32_t outPoint44_, int32_t soundZoomLevel_,
    bool isIKPose_, const char* poseLocations_)
    : index(index_), duration(duration_), name(name_), labelType(labelType_),
      isMotionObject(isMotionObject_), visibleAnimationKeyframes(visibleAnimationKeyframes_),
      tweenInstanceName(tweenInstanceName_), tweenType(tweenType_),
      motionTweenScale(motionTweenScale_), motionTweenRotate(motionTweenRotate_),
      motionTweenRotateTimes(motionTweenRotateTimes_),
      motionTweenOrientToPath(motionTweenOrientToPath_),
      motionTweenColorAlongPath(motionTweenColorAlongPath_),
      motionTweenScaleAlongPath(motionTweenScaleAlongPath_), motionTweenSync(motionTweenSync_),
      motionTweenSnap(motionTweenSnap_), shapeTweenBlend(shapeTweenBlend_),
      hasCustomEase(hasCustomEase_), useSingleEaseCurve(useSingleEaseCurve_), bookmark(bookmark_),
      keyMode(keyMode_), acceleration(acceleration_), soundEffect(soundEffect_),
      soundName(soundName_), soundSync(soundSync_), soundLoopMode(soundLoopMode_),
      soundLoop(soundLoop_), inPoint44(inPoint44_), outPoint44(outPoint44_),
      soundZoomLevel(soundZoomLevel_), isIKPose(isIKPose_), poseLocations(poseLocations_) {}

// The reals and colours arrive by value and are copied once more into the members, so the caller's
// objects are not kept. Only text_ remains tied to the caller, because just its pointer is stored.
// This is the sole way to build the record from values, as the class has no default constructor.
CDKTLFTextObject::CDKTLFTextObject(
    uint32_t columnCount_, CKTReal columnGap_, uint32_t verticalAlign_,
    uint32_t selectFirstBaselineOffset_, CKTReal firstBaselineOffset_, CKTReal paddingLeft_,
    CKTReal paddingTop_, CKTReal paddingRight_, CKTReal paddingBottom_, uint32_t type_,
    bool background_, CKTColor backgroundColor_, CKTReal backgroundAlpha_, bool border_,
    CKTColor borderColor_, CKTReal borderAlpha_, CKTReal borderWidth_, bool paddingLock_,
    bool multiline_, uint32_t editPolicy_, uint32_t antiAliasType_, bool embedFonts_,
    uint32_t maxChars_, bool displayAsPassword_, const char* text_)
    : columnCount(columnCount_), columnGap(columnGap_), verticalAlign(verticalAlign_),
      selectFirstBaselineOffset(selectFirstBaselineOffset_),
      firstBaselineOffset(firstBaselineOffset_), paddingLeft(paddingLeft_),
      paddingTop(paddingTop_), paddingRight(paddingRight_), paddingBottom(paddingBottom_),
      type(type_), background(background_), backgroundColor(backgroundColor_),
      backgroundAlpha(backgroundAlpha_), border(border_), borderColor(borderColor_),
      borderAlpha(borderAlpha_), borderWidth(borderWidth_), paddingLock(paddingLock_),
      multiline(multiline_), editPolicy(editPolicy_), antiAliasType(antiAliasType_),
      embedFonts(embedFonts_), maxChars(maxChars_), displayAsPassword(displayAsPassword_),
      text(text_) {}

}  // namespace orvl
