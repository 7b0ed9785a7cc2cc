// The arguments of the long DOM start entries (DOMDocument, DOMLayer,
// DOMFrame) at their defaults, shared by the DKM and JSX writer tests. Each
// macro lists a struct's members in the entry's order, the writer first.
#pragma once

#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvltest {

// Sets only the value and leaves the other members zero or null. It returns by value, so each
// argument struct owns its numbers and the macros can pass their addresses.
inline TaggedReal Real(double value) { return TaggedReal{value, 0, 0, nullptr}; }

// A test changes the members it cares about and passes the rest at their defaults. The macros name
// members without an object, so they have to be expanded where those names are in scope, such as
// in a member function of a derived struct. Member order follows the argument order, which makes
// the two lists easy to compare.
struct DOMDocumentArgs {
    uint16_t backgroundRed = 0xFF, backgroundGreen = 0xFF, backgroundBlue = 0xFF;
    // Reals go to the entry by address, unlike the integers and strings, so the struct must stay
    // alive during the call.
    TaggedReal backgroundAlpha = Real(1.0), width = Real(550.0), height = Real(400.0),
               frameRate = Real(24.0);
    uint32_t currentTimeline = 0;
    // This and dkmVersion are the only strings here that do not default to null; an empty string
    // and a null pointer are different inputs to a writer.
    const char* reserved = "";
    const char* dkmVersion = "1.0";
    const char* creatorInfo = nullptr;
    const char* platform = nullptr;
    const char* versionInfo = nullptr;
    uint32_t majorVersion = 0, minorVersion = 0, buildNumber = 0;
    TaggedReal gridSpacingX = Real(10.0), gridSpacingY = Real(10.0);
    // Each colour channel is a separate 16-bit argument, though the defaults stay within 0 to
    // 0xFF.
    uint16_t gridRed = 0x94, gridGreen = 0x94, gridBlue = 0x94;
    int32_t gridSnapAccuracy = 1;
    uint32_t gridSnapTo = 0;
    uint16_t guidesRed = 0x58, guidesGreen = 0xFF, guidesBlue = 0xFF;
    uint32_t guidesLocked = 0;
    int32_t guidesSnapAccuracy = 1;
    uint32_t guidesSnapTo = 1, guidesVisible = 1, gridVisible = 0, rulerVisible = 0, pixelSnap = 0,
             bitmapSnap = 1, snapAlign = 1, snapAlignBorder = 0;
    TaggedReal snapAlignBorderSpacing = Real(0.0);
    uint32_t snapAlignHorizontalCenter = 0;
    TaggedReal snapAlignHorizontalSpacing = Real(0.0);
    uint32_t snapAlignVerticalCenter = 0;
    TaggedReal snapAlignVerticalSpacing = Real(0.0);
    uint32_t objectsSnapTo = 1, nextSymbolIdentifier = 1, nextMediaIdentifier = 1,
             nextTextFieldIdentifier = 1, breakPointCount = 0;
    // Signed, since the default is -1; an unsigned member would pass 4294967295 instead.
    int32_t timelineHeight = -1, timelineLabelWidth = -1;
    uint32_t hasPostProcessor = 0;
    const char* postProcessorName = nullptr;
    uint32_t adjustViewAngle3D = 1;
    // The default vanishing point is the centre of the default stage: 550 / 2 = 275 and 400 / 2 =
    // 200. It is not computed from width and height, so a test that changes the stage size and
    // wants a centred point must set these as well.
    TaggedReal viewAngle3D = Real(55.0), vanishingPoint3DX = Real(275.0),
               vanishingPoint3DY = Real(200.0);
    int32_t previewFrame = 0;
    const char* templateFilename = nullptr;
    const char* templateDescription = nullptr;
    const char* sharedLibraryURL = nullptr;
    uint32_t exportComponentSchemasToSwf = 0;
    int32_t rulerUnitType = 5, previewMode = 3, tabOrderMode = 0;
    uint32_t hasLanguagePanelData = 0;
    int32_t languageAvailableIndex = -1;
    const char* languageAvailableList = nullptr;
    const char* languageURL = nullptr;
    const char* languageDefault = nullptr;
    const char* languageForStage = nullptr;
    uint32_t languageAutoDetect = 1;
    int32_t languageStringReplaceMethod = 0;
    uint32_t useCarbonLineSpacing = 0, nextSceneIdentifier = 1, nextItemIdentifier = 1;
    const char* postProcessorGUID = nullptr;
    const char* postProcessorHRef = nullptr;
    uint32_t viewOptionsAnimationControlVisible = 1, viewOptionsButtonsActive = 0,
             viewOptionsPasteBoardView = 1, viewOptionsLivePreview = 1, playOptionsPlayLoop = 1,
             playOptionsPlayPages = 1, playOptionsPlayFrameActions = 1, playOptionsPlaySounds = 1;
    const char* accName = nullptr;
    const char* description = nullptr;
    const char* shortcut = nullptr;
    uint32_t tabIndex = 0, silent = 0, forceSimple = 0, autoLabeling = 1, hasAccessibleData = 0;
    // These five members belong to the newer forms and are listed by ORVL_DOM_DOCUMENT_NEWER_ARGS,
    // not by the leading macro.
    uint32_t tabRulerVisible = 1, autoSaveEnabled = 0, autoSaveIntervalMinutes = 10,
             autoSaveHasPrompted = 0, scaleContentWithStage = 0;
    // No macro lists the file type, so a call to the newest form has to add these two by hand,
    // after the newer arguments.
    const char* filetypeGUID = nullptr;
    const char* filetypeName = nullptr;
};

// The leading arguments every DOMDocument form takes; the newer forms add
// ORVL_DOM_DOCUMENT_NEWER_ARGS, the newest the file type.
#define ORVL_DOM_DOCUMENT_ARGS(w) \
    w, backgroundRed, backgroundGreen, backgroundBlue, &backgroundAlpha, &width, &height, \
    &frameRate, currentTimeline, reserved, dkmVersion, creatorInfo, platform, versionInfo, \
    majorVersion, minorVersion, buildNumber, &gridSpacingX, &gridSpacingY, gridRed, gridGreen, \
    gridBlue, gridSnapAccuracy, gridSnapTo, guidesRed, guidesGreen, guidesBlue, guidesLocked, \
    guidesSnapAccuracy, guidesSnapTo, guidesVisible, gridVisible, rulerVisible, pixelSnap, \
    bitmapSnap, snapAlign, snapAlignBorder, &snapAlignBorderSpacing, snapAlignHorizontalCenter, \
    &snapAlignHorizontalSpacing, snapAlignVerticalCenter, &snapAlignVerticalSpacing, \
    objectsSnapTo, nextSymbolIdentifier, nextMediaIdentifier, nextTextFieldIdentifier, \
    breakPointCount, timelineHeight, timelineLabelWidth, hasPostProcessor, postProcessorName, \
    adjustViewAngle3D, &viewAngle3D, &vanishingPoint3DX, &vanishingPoint3DY, previewFrame, \
    templateFilename, templateDescription, sharedLibraryURL, exportComponentSchemasToSwf, \
    rulerUnitType, previewMode, tabOrderMode, hasLanguagePanelData, languageAvailableIndex, \
    languageAvailableList, languageURL, languageDefault, languageForStage, languageAutoDetect, \
    languageStringReplaceMethod, useCarbonLineSpacing, nextSceneIdentifier, nextItemIdentifier, \
    postProcessorGUID, postProcessorHRef, viewOptionsAnimationControlVisible, \
    viewOptionsButtonsActive, viewOptionsPasteBoardView, viewOptionsLivePreview, \
    playOptionsPlayLoop, playOptionsPlayPages, playOptionsPlayFrameActions, \
    playOptionsPlaySounds, accName, description, shortcut, tabIndex, silent, forceSimple, \
    autoLabeling, hasAccessibleData
// Has no writer and no comma at either end: it follows ORVL_DOM_DOCUMENT_ARGS(w) and a comma in
// the same call.
#define ORVL_DOM_DOCUMENT_NEWER_ARGS \
    tabRulerVisible, autoSaveEnabled, autoSaveIntervalMinutes, autoSaveHasPrompted, \
    scaleContentWithStage

// Used like the document arguments, but most switches here are uint8_t where the document has
// uint32_t, so the types cannot be copied from one struct to the other.
struct DOMLayerArgs {
    const char* name = nullptr;
    uint16_t red = 0, green = 0, blue = 0;
    int32_t parentLayerIndex = -1;
    uint8_t autoNamed = 1;
    int32_t layerType = 0, animationType = 0;
    uint8_t visible = 1, locked = 0, outline = 0, current = 0;
    // Two separate reals, both passed by address; setting one does not change the other.
    TaggedReal heightMultiplier = Real(1.0), heightLiteral = Real(-1.0);
    uint8_t open = 1;
    const char* poseLocations = nullptr;
    uint8_t isSelected = 0, useOutlineView = 0, transparent = 0;
    uint32_t alphaPercent = 50;
};
// The arguments are matched by position alone. Two neighbours of one type, such as locked and
// outline, could change places without a compile error, so a new member has to go in at the
// entry's own position. A local variable with a member's name, such as name or open, would be
// passed instead of the member.
#define ORVL_DOM_LAYER_ARGS(w) \
    w, name, red, green, blue, parentLayerIndex, autoNamed, layerType, animationType, visible, \
    locked, outline, current, &heightMultiplier, &heightLiteral, open, poseLocations, \
    isSelected, useOutlineView, transparent, alphaPercent

// The defaults describe one frame at index 0 with duration 1. Nothing advances the index, so a
// test that writes several frames sets it for each.
struct DOMFrameArgs {
    uint32_t index = 0, duration = 1;
    const char* name = nullptr;
    int32_t labelType = 0;
    uint32_t isMotionObject = 0, visibleAnimationKeyframes = 0;
    const char* tweenInstanceName = nullptr;
    int32_t tweenType = 0;
    uint32_t motionTweenScale = 1;
    int32_t motionTweenRotate = 1;
    TaggedReal motionTweenRotateTimes = Real(0.0);
    uint32_t orientToPath = 0, colorAlongPath = 0, scaleAlongPath = 0, sync = 0, snap = 0;
    int32_t shapeTweenBlend = 0;
    uint32_t hasCustomEase = 0, useSingleEaseCurve = 1, bookmark = 0, keyMode = 1536;
    TaggedReal acceleration = Real(0.0);
    int32_t soundEffect = 0;
    const char* soundName = nullptr;
    int32_t soundSync = 0, soundLoopMode = 0;
    // The default out point is 2^30 - 1 = 1073741823, far above the in point of 0, so a test that
    // wants a shorter range must set it.
    uint32_t soundLoop = 1, inPoint44 = 0, outPoint44 = 1073741823;
    int32_t soundZoomLevel = -1;
    uint32_t isIKPose = 0;
    const char* poseLocations = nullptr;
};
// Both reals, motionTweenRotateTimes and acceleration, are passed by address in the middle of
// plain values; a real added later needs the same ampersand.
#define ORVL_DOM_FRAME_ARGS(w) \
    w, index, duration, name, labelType, isMotionObject, visibleAnimationKeyframes, \
    tweenInstanceName, tweenType, motionTweenScale, motionTweenRotate, &motionTweenRotateTimes, \
    orientToPath, colorAlongPath, scaleAlongPath, sync, snap, shapeTweenBlend, hasCustomEase, \
    useSingleEaseCurve, bookmark, keyMode, &acceleration, soundEffect, soundName, soundSync, \
    soundLoopMode, soundLoop, inPoint44, outPoint44, soundZoomLevel, isIKPose, poseLocations

}  // namespace orvltest
