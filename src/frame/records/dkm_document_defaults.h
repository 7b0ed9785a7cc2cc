// Defaults of the DOMDocument attributes, written once: the document records
// (dkm_records.h) take their member defaults from here, and the DKM writer's
// document rows the values they leave out as defaults. Colours are "#RRGGBB"
// texts, enumerations indexes into their word tables; -1 in an unsigned
// record member reads as 0xFFFFFFFF ("not set").
#pragma once

#include <cstdint>

#include "frame/records/attribute_records.h"
#include "frame/vocabulary/dkm_attribute_names.h"

namespace orvl {

// Each initialiser must be a constant expression, because the single instance below is constexpr.
// Colours are therefore kept as texts: the CKTColor constructor that takes channels is not
// constexpr. Document records convert them with DefaultColor when they are built.
struct DKMDocumentDefaults {
    const char* backgroundColor = "#FFFFFF";
    double backgroundAlpha = 1.0;
    const char* gridColor = "#949494";
    const char* guidesColor = "#58FFFF";
    double width = 550.0;
    double height = 400.0;
    double frameRate = 24.0;
    int32_t currentTimeline = 0;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t buildNumber = 0;
    double gridSpacingX = 10.0;
    double gridSpacingY = 10.0;
    // The index is looked up from the word, so reordering the word table changes the number but
    // not the default it selects.
    int32_t gridSnapAccuracy = IndexOf(DKMGridSnapAccuracyName, "Normal");
    bool gridSnapTo = false;
    bool guidesLocked = false;
    int32_t guidesSnapAccuracy = IndexOf(DKMGuidesSnapAccuracyName, "Normal");
    bool guidesSnapTo = true;
    bool guidesVisible = true;
    bool gridVisible = false;
    bool rulerVisible = false;
    bool pixelSnap = false;
    bool bitmapSnap = true;
    bool snapAlign = true;
    bool snapAlignBorder = false;
    bool snapAlignHorizontalCenter = false;
    bool snapAlignVerticalCenter = false;
    double snapAlignBorderSpacing = 0.0;
    double snapAlignHorizontalSpacing = 0.0;
    double snapAlignVerticalSpacing = 0.0;
    bool objectsSnapTo = true;
    int32_t nextSymbolIdentifier = 1;
    int32_t nextMediaIdentifier = 1;
    int32_t nextTextFieldIdentifier = 1;
    int32_t breakPointCount = 0;
    int32_t timelineHeight = -1;
    int32_t timelineLabelWidth = -1;
    bool hasPostProcessor = false;
    bool adjustViewAngle3D = true;
    double viewAngle3D = 55.0;
    // This point is half of the default width and height (550 / 2 and 400 / 2). The numbers are
    // written out, so a new default size does not move it.
    double vanishingPoint3DX = 275.0;
    double vanishingPoint3DY = 200.0;
    int32_t previewFrame = 0;
    bool exportComponentSchemasToSwf = false;
    int32_t rulerUnitType = IndexOf(DKMRulerUnitTypeName, "pixels");
    int32_t previewMode = IndexOf(DKMPreviewModeName, "anti alias text");
    int32_t tabOrderMode = IndexOf(DKMTabOrderModeName, "off");
    bool hasLanguagePanelData = false;
    int32_t languageAvailableIndex = -1;
    bool languageAutoDetect = true;
    int32_t languageStringReplaceMethod = IndexOf(DKMStringReplaceMethodName, "auto");
    bool useCarbonLineSpacing = false;
    int32_t nextSceneIdentifier = 1;
    int32_t nextItemIdentifier = 1;
    bool viewOptionsAnimationControlVisible = true;
    bool viewOptionsButtonsActive = false;
    bool viewOptionsPasteBoardView = true;
    bool viewOptionsLivePreview = true;
    bool playOptionsPlayLoop = true;
    bool playOptionsPlayPages = true;
    bool playOptionsPlayFrameActions = true;
    bool playOptionsPlaySounds = true;
    bool tabRulerVisible = true;
    bool autoSaveEnabled = false;
    int32_t autoSaveIntervalMinutes = 10;
    bool autoSaveHasPrompted = false;
    bool scaleContentWithStage = false;
};
// Being constexpr, it has its values before any dynamic initialisation runs, so static records may
// be built from it. Being inline, it is one object across all sources.
inline constexpr DKMDocumentDefaults kDKMDocumentDefaults{};

// The colour of a "#RRGGBB" default.
constexpr uint8_t DefaultColorByte(const char* text, int at) {
    // Digits sort below letters, so one comparison separates them. Setting bit 0x20 turns upper
    // case into lower case: 'F' becomes 'f', and 'f' - 'a' + 10 gives 15. The character must be a
    // hex digit; nothing here checks it.
    auto digit = [](char c) {
        return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    // The first character is the high half of the byte: "94" gives 9 << 4 = 144, then 144 | 4 =
    // 148.
    return static_cast<uint8_t>(digit(text[at]) << 4 | digit(text[at + 1]));
}
// The offsets 1, 3 and 5 step over the '#', so "#58FFFF" gives 88, 255, 255. The text needs all
// seven characters.
inline CKTColor DefaultColor(const char* text) {
    return CKTColor(DefaultColorByte(text, 1), DefaultColorByte(text, 3), DefaultColorByte(text, 5));
}

}  // namespace orvl
