// Rows of the DOMDocument entries in their three forms (21, 201, 224) and of
// their ends. The forms share their first 91 arguments; 201 adds five, 224
// two more. Every form reads the document version from its dkmVersion text;
// 201 and 224 first test that text against the gates 2.1 and 2.2.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/dkm_version.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_rows {

inline constexpr DKMNames kDocument{DKMDocumentAttrName};
inline constexpr uint32_t kDocumentId = DKMElementId("DOMDocument");
inline constexpr uint8_t kDkmVersionArg = 10;

// The version of the document's own dkmVersion text.
inline DKMDocumentVersion DocumentTextVersion(const DKMRowContext& c) {
    return DocumentVersionFromText(c.Arg<const char*>(kDkmVersionArg));
}

// The newer forms accept only texts of their version.
template <DKMGate G>
void DocumentTextPassesGate(DKMRowContext& c) {
    ThrowUnless(PassesGate(DocumentTextVersion(c), G), kCodeInvalidElement);
}

inline void TakeDocumentVersion(DKMRowContext& c) {
    SetDocumentVersion(c.writer, DocumentTextVersion(c));
}

// A document begins with no element open: one begun inside an open element
// is refused rather than leaving that element without its end tag.
inline void RequireNoOpenElement(DKMRowContext& c) {
    ThrowUnless(TopOpenElement(c.writer) == nullptr, kCodeWrongChild);
}

// After its end, only a new DOMDocument may follow.
inline void DocumentEnded(DKMRowContext& c) { c.writer.rootBegun = 0; }

// What every form checks first.
inline constexpr DKMRow kDocumentStart[] = {
    RequireText(kDkmVersionArg),
};
// The version, the GUID check, the start tag and the attributes of
// arguments 1 to 83.
inline constexpr DKMRow kDocumentAttributes[] = {
    Hook(TakeDocumentVersion),
    Guid(74),
    Hook(RequireNoOpenElement),
    Open(kDocumentId),
    Colour(kDocument("backgroundColor"), 1).Default("#FFFFFF"),
    Real(kDocument("backgroundAlpha"), 4).Default(1.0).Limits(0.0, 1.0),
    Colour(kDocument("gridColor"), 19).Default("#949494"),
    Colour(kDocument("guidesColor"), 24).Default("#58FFFF"),
    Real(kDocument("width"), 5).Default(550.0).Limits(1.0, 8192.0),
    Real(kDocument("height"), 6).Default(400.0).Limits(1.0, 8192.0),
    Real(kDocument("frameRate"), 7).Default(24.0).Limits(0.01, 120.0),
    UInt(kDocument("currentTimeline"), 8).Default(0),
    Text(kDocument("dkmVersion"), kDkmVersionArg),
    Text(kDocument("creatorInfo"), 11),
    Text(kDocument("platform"), 12),
    Text(kDocument("versionInfo"), 13),
    UInt(kDocument("majorVersion"), 14).Default(0),
    UInt(kDocument("minorVersion"), 15).Default(0),
    UInt(kDocument("buildNumber"), 16).Default(0),
    Real(kDocument("gridSpacingX"), 17).Default(10.0).Limits(1.0, 288.0),
    Real(kDocument("gridSpacingY"), 18).Default(10.0).Limits(1.0, 288.0),
    Enum(kDocument("gridSnapAccuracy"), 22, DKMGridSnapAccuracyName)
        .Default(IndexOf(DKMGridSnapAccuracyName, "Normal")),
    Flag32(kDocument("gridSnapTo"), 23).Default(false),
    Flag32(kDocument("guidesLocked"), 27).Default(false),
    Enum(kDocument("guidesSnapAccuracy"), 28, DKMGuidesSnapAccuracyName)
        .Default(IndexOf(DKMGuidesSnapAccuracyName, "Normal")),
    Flag32(kDocument("guidesSnapTo"), 29).Default(true),
    Flag32(kDocument("guidesVisible"), 30).Default(true),
    Flag32(kDocument("gridVisible"), 31).Default(false),
    Flag32(kDocument("rulerVisible"), 32).Default(false),
    Flag32(kDocument("pixelSnap"), 33).Default(false),
    Flag32(kDocument("bitmapSnap"), 34).Default(true),
    Flag32(kDocument("snapAlign"), 35).Default(true),
    Flag32(kDocument("snapAlignBorder"), 36).Default(false),
    Flag32(kDocument("snapAlignHorizontalCenter"), 38).Default(false),
    Flag32(kDocument("snapAlignVerticalCenter"), 40).Default(false),
    Real(kDocument("snapAlignBorderSpacing"), 37).Default(0.0).Limits(0.0, 1440.0),
    Real(kDocument("snapAlignHorizontalSpacing"), 39).Default(0.0).Limits(0.0, 1440.0),
    Real(kDocument("snapAlignVerticalSpacing"), 41).Default(0.0).Limits(0.0, 1440.0),
    Flag32(kDocument("objectsSnapTo"), 42).Default(true),
    UInt(kDocument("nextSymbolIdentifier"), 43).Default(1),
    UInt(kDocument("nextMediaIdentifier"), 44).Default(1),
    UInt(kDocument("nextTextFieldIdentifier"), 45).Default(1),
    UInt(kDocument("breakPointCount"), 46).Default(0),
    Int(kDocument("timelineHeight"), 47).Default(-1).Min(-1.0),
    Int(kDocument("timelineLabelWidth"), 48).Default(-1).Min(-1.0),
    Flag32(kDocument("hasPostProcessor"), 49).Default(false),
    Text(kDocument("postProcessorName"), 50),
    Flag32(kDocument("adjustViewAngle3D"), 51).Default(true),
    Real(kDocument("viewAngle3D"), 52).Default(55.0).Limits(1.0, 179.0),
    Real(kDocument("vanishingPoint3DX"), 53).Default(275.0).Limits(-115200.0, 115200.0),
    Real(kDocument("vanishingPoint3DY"), 54).Default(200.0).Limits(-115200.0, 115200.0),
    Int(kDocument("previewFrame"), 55).Default(0),
    Text(kDocument("templateFilename"), 56),
    Text(kDocument("templateDescription"), 57),
    Text(kDocument("sharedLibraryURL"), 58),
    Flag32(kDocument("exportComponentSchemasToSwf"), 59).Default(false),
    Enum(kDocument("rulerUnitType"), 60, DKMRulerUnitTypeName)
        .Default(IndexOf(DKMRulerUnitTypeName, "pixels")),
    Enum(kDocument("previewMode"), 61, DKMPreviewModeName)
        .Default(IndexOf(DKMPreviewModeName, "anti alias text")),
    Enum(kDocument("tabOrderMode"), 62, DKMTabOrderModeName)
        .Default(IndexOf(DKMTabOrderModeName, "off")),
    Flag32(kDocument("hasLanguagePanelData"), 63).Default(false),
    Int(kDocument("languageAvailableIndex"), 64).Default(-1),
    Text(kDocument("languageAvailableList"), 65),
    Text(kDocument("languageURL"), 66),
    Text(kDocument("languageDefault"), 67),
    Text(kDocument("languageForStage"), 68),
    Flag32(kDocument("languageAutoDetect"), 69).Default(true),
    Enum(kDocument("languageStringReplaceMethod"), 70, DKMStringReplaceMethodName)
        .Default(IndexOf(DKMStringReplaceMethodName, "auto")),
    Flag32(kDocument("useCarbonLineSpacing"), 71).Default(false),
    UInt(kDocument("nextSceneIdentifier"), 72).Default(1),
    UInt(kDocument("nextItemIdentifier"), 73).Default(1),
    Text(kDocument("postProcessorGUID"), 74),
    Text(kDocument("postProcessorHRef"), 75),
    Flag32(kDocument("viewOptionsAnimationControlVisible"), 76).Default(true),
    Flag32(kDocument("viewOptionsButtonsActive"), 77).Default(false),
    Flag32(kDocument("viewOptionsPasteBoardView"), 78).Default(true),
    Flag32(kDocument("viewOptionsLivePreview"), 79).Default(true),
    Flag32(kDocument("playOptionsPlayLoop"), 80).Default(true),
    Flag32(kDocument("playOptionsPlayPages"), 81).Default(true),
    Flag32(kDocument("playOptionsPlayFrameActions"), 82).Default(true),
    Flag32(kDocument("playOptionsPlaySounds"), 83).Default(true),
};
// Arguments 92 to 96, of entries 201 and 224.
inline constexpr DKMRow kDocument2Attributes[] = {
    Flag32(kDocument("tabRulerVisible"), 92).Default(true),
    Flag32(kDocument("autoSaveEnabled"), 93).Default(false),
    UInt(kDocument("autoSaveIntervalMinutes"), 94).Default(10).Limits(1.0, 1440.0),
    Flag32(kDocument("autoSaveHasPrompted"), 95).Default(false),
    Flag32(kDocument("scaleContentWithStage"), 96).Default(false),
};
// Arguments 97 and 98, of entry 224.
inline constexpr DKMRow kDocument3Attributes[] = {
    Text(kDocument("filetypeGUID"), 97),
    Text(kDocument("filetypeName"), 98),
};
// Arguments 84 to 91.
inline constexpr DKMGroupCall kDocumentAccess = GroupRun(kDKMAccessGroup, 84, 8);
inline constexpr DKMRow kDocumentEnd[] = {Group(kDocumentAccess)};

inline constexpr DKMRow kVersionTest2_1[] = {Hook(DocumentTextPassesGate<DKMGate::V2_1>)};
inline constexpr DKMRow kVersionTest2_2[] = {Hook(DocumentTextPassesGate<DKMGate::V2_2>)};

// The rows of several arrays, in order, as one array.
template <std::size_t... N>
constexpr std::array<DKMRow, (N + ...)> JoinRows(const DKMRow (&... parts)[N]) {
    std::array<DKMRow, (N + ...)> all{};
    std::size_t k = 0;
    ((std::copy(parts, parts + N, all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    return all;
}

}  // namespace dkm_rows

// As ORVL_DKM_ROWS, for rows joined from shared arrays.
#define ORVL_DKM_JOINED_ROWS(Name, ...)                                                   \
    namespace dkm_rows {                                                                  \
    inline constexpr auto k##Name = JoinRows(__VA_ARGS__);                                \
    static_assert(::orvl::DKMRowsFitEntry<::orvl::dkm::entry::Name>(k##Name),             \
                  #Name ": rows do not fit the suite list");                              \
    }                                                                                     \
    template <>                                                                           \
    inline constexpr std::span<const ::orvl::DKMRow> kDKMRows<::orvl::dkm::entry::Name> = \
        dkm_rows::k##Name

ORVL_DKM_JOINED_ROWS(BeginDOMDocument, kDocumentStart, kDocumentAttributes, kDocumentEnd);
ORVL_DKM_JOINED_ROWS(BeginDOMDocument2, kDocumentStart, kVersionTest2_1, kDocumentAttributes,
                     kDocument2Attributes, kDocumentEnd);
ORVL_DKM_JOINED_ROWS(BeginDOMDocument3, kDocumentStart, kVersionTest2_2, kDocumentAttributes,
                     kDocument2Attributes, kDocument3Attributes, kDocumentEnd);

ORVL_DKM_ROWS(EndDOMDocument, Close(dkm_rows::kDocumentId), Hook(dkm_rows::DocumentEnded));
ORVL_DKM_ROWS(EndDOMDocument2, Gate(DKMGate::V2_1), Close(dkm_rows::kDocumentId),
              Hook(dkm_rows::DocumentEnded));
ORVL_DKM_ROWS(EndDOMDocument3, Gate(DKMGate::V2_2), Close(dkm_rows::kDocumentId),
              Hook(dkm_rows::DocumentEnded));

}  // namespace orvl
