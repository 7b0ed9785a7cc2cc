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
#include "frame/records/dkm_document_defaults.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

// The version gate each DOMDocument form tests the document's dkmVersion
// text against (readers choose the form by it).
template <uint32_t K>
inline constexpr DKMGate kDKMDocumentFormGate = DKMGate::None;
// BeginDOMDocument2 is the entry of form 201. The primary template answers None for every entry id
// without a specialisation, so BeginDOMDocument has no gate and its rows below contain no version
// test. Keeping the gate here, keyed by entry id, lets the begin rows look it up instead of
// repeating the number.
template <>
inline constexpr DKMGate kDKMDocumentFormGate<dkm::entry::BeginDOMDocument2> = DKMGate::V2_1;
// BeginDOMDocument3 is the entry of form 224. kVersionTest2_2 reads this value, while the matching
// end entry names V2_2 itself, so a changed gate has to be changed in both places.
template <>
inline constexpr DKMGate kDKMDocumentFormGate<dkm::entry::BeginDOMDocument3> = DKMGate::V2_2;

namespace dkm_rows {

// Rows name their attribute through this table, as in kDocument("width").
inline constexpr DKMNames kDocument{DKMDocumentAttrName};
// One id serves the begin and end rows of all three forms: they differ in arguments and version
// tests, but open and close the same element.
inline constexpr uint32_t kDocumentId = DKMElementId("DOMDocument");
// Three rows depend on this position: the required-text check, the version read by
// DocumentTextVersion and the dkmVersion attribute itself. Arguments count from 1, as in the other
// rows.
inline constexpr uint8_t kDkmVersionArg = 10;

// The version of the document's own dkmVersion text.
inline DKMDocumentVersion DocumentTextVersion(const DKMRowContext& c) {
    // The version is parsed from the text again on each call, once for the gate test and once when
    // the writer takes it. Both uses come after RequireText(kDkmVersionArg) in the joined rows,
    // and that order must stay, because this function makes no check of its own before passing the
    // pointer on.
    return DocumentVersionFromText(c.Arg<const char*>(kDkmVersionArg));
}

// The newer forms accept only texts of their version.
template <DKMGate G>
void DocumentTextPassesGate(DKMRowContext& c) {
    // Throws kCodeInvalidElement when the document's own text fails gate G. The test looks at the
    // argument and not at the version held by the writer, because that one is not set until
    // TakeDocumentVersion runs later in the same call. As the row stands ahead of
    // kDocumentAttributes, a refused text leaves both the writer's version and the open elements
    // as they were.
    ThrowUnless(PassesGate(DocumentTextVersion(c), G), kCodeInvalidElement);
}

// Makes the version of the text the writer's document version. It is the first row of
// kDocumentAttributes, so the version is in place before the start tag and every attribute row,
// and after the gate test in the forms that have one.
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
    Colour(kDocument("backgroundColor"), 1).Default(kDKMDocumentDefaults.backgroundColor),
    Real(kDocument("backgroundAlpha"), 4).Default(kDKMDocumentDefaults.backgroundAlpha).Limits(0.0, 1.0),
    Colour(kDocument("gridColor"), 19).Default(kDKMDocumentDefaults.gridColor),
    Colour(kDocument("guidesColor"), 24).Default(kDKMDocumentDefaults.guidesColor),
    Real(kDocument("width"), 5).Default(kDKMDocumentDefaults.width).Limits(1.0, 8192.0),
    Real(kDocument("height"), 6).Default(kDKMDocumentDefaults.height).Limits(1.0, 8192.0),
    Real(kDocument("frameRate"), 7).Default(kDKMDocumentDefaults.frameRate).Limits(0.01, 120.0),
    UInt(kDocument("currentTimeline"), 8).Default(kDKMDocumentDefaults.currentTimeline),
    Text(kDocument("dkmVersion"), kDkmVersionArg),
    Text(kDocument("creatorInfo"), 11),
    Text(kDocument("platform"), 12),
    Text(kDocument("versionInfo"), 13),
    UInt(kDocument("majorVersion"), 14).Default(kDKMDocumentDefaults.majorVersion),
    UInt(kDocument("minorVersion"), 15).Default(kDKMDocumentDefaults.minorVersion),
    UInt(kDocument("buildNumber"), 16).Default(kDKMDocumentDefaults.buildNumber),
    Real(kDocument("gridSpacingX"), 17).Default(kDKMDocumentDefaults.gridSpacingX).Limits(1.0, 288.0),
    Real(kDocument("gridSpacingY"), 18).Default(kDKMDocumentDefaults.gridSpacingY).Limits(1.0, 288.0),
    Enum(kDocument("gridSnapAccuracy"), 22, DKMGridSnapAccuracyName)
        .Default(kDKMDocumentDefaults.gridSnapAccuracy),
    Flag32(kDocument("gridSnapTo"), 23).Default(kDKMDocumentDefaults.gridSnapTo),
    Flag32(kDocument("guidesLocked"), 27).Default(kDKMDocumentDefaults.guidesLocked),
    Enum(kDocument("guidesSnapAccuracy"), 28, DKMGuidesSnapAccuracyName)
        .Default(kDKMDocumentDefaults.guidesSnapAccuracy),
    Flag32(kDocument("guidesSnapTo"), 29).Default(kDKMDocumentDefaults.guidesSnapTo),
    Flag32(kDocument("guidesVisible"), 30).Default(kDKMDocumentDefaults.guidesVisible),
    Flag32(kDocument("gridVisible"), 31).Default(kDKMDocumentDefaults.gridVisible),
    Flag32(kDocument("rulerVisible"), 32).Default(kDKMDocumentDefaults.rulerVisible),
    Flag32(kDocument("pixelSnap"), 33).Default(kDKMDocumentDefaults.pixelSnap),
    Flag32(kDocument("bitmapSnap"), 34).Default(kDKMDocumentDefaults.bitmapSnap),
    Flag32(kDocument("snapAlign"), 35).Default(kDKMDocumentDefaults.snapAlign),
    Flag32(kDocument("snapAlignBorder"), 36).Default(kDKMDocumentDefaults.snapAlignBorder),
    Flag32(kDocument("snapAlignHorizontalCenter"), 38).Default(kDKMDocumentDefaults.snapAlignHorizontalCenter),
    Flag32(kDocument("snapAlignVerticalCenter"), 40).Default(kDKMDocumentDefaults.snapAlignVerticalCenter),
    Real(kDocument("snapAlignBorderSpacing"), 37).Default(kDKMDocumentDefaults.snapAlignBorderSpacing).Limits(0.0, 1440.0),
    Real(kDocument("snapAlignHorizontalSpacing"), 39).Default(kDKMDocumentDefaults.snapAlignHorizontalSpacing).Limits(0.0, 1440.0),
    Real(kDocument("snapAlignVerticalSpacing"), 41).Default(kDKMDocumentDefaults.snapAlignVerticalSpacing).Limits(0.0, 1440.0),
    Flag32(kDocument("objectsSnapTo"), 42).Default(kDKMDocumentDefaults.objectsSnapTo),
    UInt(kDocument("nextSymbolIdentifier"), 43).Default(kDKMDocumentDefaults.nextSymbolIdentifier),
    UInt(kDocument("nextMediaIdentifier"), 44).Default(kDKMDocumentDefaults.nextMediaIdentifier),
    UInt(kDocument("nextTextFieldIdentifier"), 45).Default(kDKMDocumentDefaults.nextTextFieldIdentifier),
    UInt(kDocument("breakPointCount"), 46).Default(kDKMDocumentDefaults.breakPointCount),
    Int(kDocument("timelineHeight"), 47).Default(kDKMDocumentDefaults.timelineHeight).Min(-1.0),
    Int(kDocument("timelineLabelWidth"), 48).Default(kDKMDocumentDefaults.timelineLabelWidth).Min(-1.0),
    Flag32(kDocument("hasPostProcessor"), 49).Default(kDKMDocumentDefaults.hasPostProcessor),
    Text(kDocument("postProcessorName"), 50),
    Flag32(kDocument("adjustViewAngle3D"), 51).Default(kDKMDocumentDefaults.adjustViewAngle3D),
    Real(kDocument("viewAngle3D"), 52).Default(kDKMDocumentDefaults.viewAngle3D).Limits(1.0, 179.0),
    Real(kDocument("vanishingPoint3DX"), 53).Default(kDKMDocumentDefaults.vanishingPoint3DX).Limits(-115200.0, 115200.0),
    Real(kDocument("vanishingPoint3DY"), 54).Default(kDKMDocumentDefaults.vanishingPoint3DY).Limits(-115200.0, 115200.0),
    Int(kDocument("previewFrame"), 55).Default(kDKMDocumentDefaults.previewFrame),
    Text(kDocument("templateFilename"), 56),
    Text(kDocument("templateDescription"), 57),
    Text(kDocument("sharedLibraryURL"), 58),
    Flag32(kDocument("exportComponentSchemasToSwf"), 59).Default(kDKMDocumentDefaults.exportComponentSchemasToSwf),
    Enum(kDocument("rulerUnitType"), 60, DKMRulerUnitTypeName)
        .Default(kDKMDocumentDefaults.rulerUnitType),
    Enum(kDocument("previewMode"), 61, DKMPreviewModeName)
        .Default(kDKMDocumentDefaults.previewMode),
    Enum(kDocument("tabOrderMode"), 62, DKMTabOrderModeName)
        .Default(kDKMDocumentDefaults.tabOrderMode),
    Flag32(kDocument("hasLanguagePanelData"), 63).Default(kDKMDocumentDefaults.hasLanguagePanelData),
    Int(kDocument("languageAvailableIndex"), 64).Default(kDKMDocumentDefaults.languageAvailableIndex),
    Text(kDocument("languageAvailableList"), 65),
    Text(kDocument("languageURL"), 66),
    Text(kDocument("languageDefault"), 67),
    Text(kDocument("languageForStage"), 68),
    Flag32(kDocument("languageAutoDetect"), 69).Default(kDKMDocumentDefaults.languageAutoDetect),
    Enum(kDocument("languageStringReplaceMethod"), 70, DKMStringReplaceMethodName)
        .Default(kDKMDocumentDefaults.languageStringReplaceMethod),
    Flag32(kDocument("useCarbonLineSpacing"), 71).Default(kDKMDocumentDefaults.useCarbonLineSpacing),
    UInt(kDocument("nextSceneIdentifier"), 72).Default(kDKMDocumentDefaults.nextSceneIdentifier),
    UInt(kDocument("nextItemIdentifier"), 73).Default(kDKMDocumentDefaults.nextItemIdentifier),
    Text(kDocument("postProcessorGUID"), 74),
    Text(kDocument("postProcessorHRef"), 75),
    Flag32(kDocument("viewOptionsAnimationControlVisible"), 76).Default(kDKMDocumentDefaults.viewOptionsAnimationControlVisible),
    Flag32(kDocument("viewOptionsButtonsActive"), 77).Default(kDKMDocumentDefaults.viewOptionsButtonsActive),
    Flag32(kDocument("viewOptionsPasteBoardView"), 78).Default(kDKMDocumentDefaults.viewOptionsPasteBoardView),
    Flag32(kDocument("viewOptionsLivePreview"), 79).Default(kDKMDocumentDefaults.viewOptionsLivePreview),
    Flag32(kDocument("playOptionsPlayLoop"), 80).Default(kDKMDocumentDefaults.playOptionsPlayLoop),
    Flag32(kDocument("playOptionsPlayPages"), 81).Default(kDKMDocumentDefaults.playOptionsPlayPages),
    Flag32(kDocument("playOptionsPlayFrameActions"), 82).Default(kDKMDocumentDefaults.playOptionsPlayFrameActions),
    Flag32(kDocument("playOptionsPlaySounds"), 83).Default(kDKMDocumentDefaults.playOptionsPlaySounds),
};
// Arguments 92 to 96, of entries 201 and 224.
inline constexpr DKMRow kDocument2Attributes[] = {
    Flag32(kDocument("tabRulerVisible"), 92).Default(kDKMDocumentDefaults.tabRulerVisible),
    Flag32(kDocument("autoSaveEnabled"), 93).Default(kDKMDocumentDefaults.autoSaveEnabled),
    UInt(kDocument("autoSaveIntervalMinutes"), 94).Default(kDKMDocumentDefaults.autoSaveIntervalMinutes).Limits(1.0, 1440.0),
    Flag32(kDocument("autoSaveHasPrompted"), 95).Default(kDKMDocumentDefaults.autoSaveHasPrompted),
    Flag32(kDocument("scaleContentWithStage"), 96).Default(kDKMDocumentDefaults.scaleContentWithStage),
};
// Arguments 97 and 98, of entry 224.
inline constexpr DKMRow kDocument3Attributes[] = {
    Text(kDocument("filetypeGUID"), 97),
    Text(kDocument("filetypeName"), 98),
};
// Arguments 84 to 91.
inline constexpr DKMGroupCall kDocumentAccess = GroupRun(kDKMAccessGroup, 84, 8);
// A one-row array, because JoinRows takes arrays and not single rows. It is joined last in every
// form, so the newer forms write arguments 84 to 91 after arguments 92 and up: the order of the
// rows decides the order of writing, not the argument numbers.
inline constexpr DKMRow kDocumentEnd[] = {Group(kDocumentAccess)};

// Kept apart from kDocumentStart so that form 21 can leave it out. The gate comes from
// kDKMDocumentFormGate by entry id and becomes a template argument, which gives the hook a plain
// function without further parameters.
inline constexpr DKMRow kVersionTest2_1[] = {
    Hook(DocumentTextPassesGate<kDKMDocumentFormGate<dkm::entry::BeginDOMDocument2>>)};
// The same test for form 224, with the gate of BeginDOMDocument3. Form 224 joins only this array
// and not kVersionTest2_1 as well.
inline constexpr DKMRow kVersionTest2_2[] = {
    Hook(DocumentTextPassesGate<kDKMDocumentFormGate<dkm::entry::BeginDOMDocument3>>)};

// The rows of several arrays, in order, as one array.
template <std::size_t... N>
constexpr std::array<DKMRow, (N + ...)> JoinRows(const DKMRow (&... parts)[N]) {
    // The array starts with value-initialised rows that are then overwritten, so DKMRow must stay
    // default-constructible and copy-assignable in constant expressions. The size is the sum of
    // the part lengths, deduced from the array references; a pointer or a span would lose that
    // length.
    std::array<DKMRow, (N + ...)> all{};
    // Next free position in the result. The comma fold runs strictly from left to right, so each
    // part is copied at k before k moves on by its length. For BeginDOMDocument2, kDocumentStart
    // has one row and goes to 0, kVersionTest2_1 has one row and goes to 1, and
    // kDocumentAttributes begins at 2.
    std::size_t k = 0;
    ((std::copy(parts, parts + N, all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    // By now k equals the array size, since both are the sum of the same lengths, so no
    // value-initialised row is left over.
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

// Form 21 reads arguments 1 to 91. The macro tests the joined rows against the entry's suite list
// at compile time, so a wrong row stops the build with the entry's name in the message.
ORVL_DKM_JOINED_ROWS(BeginDOMDocument, kDocumentStart, kDocumentAttributes, kDocumentEnd);
// The version test sits between the text check and the attributes: after the first because it
// parses that text, before the second because they change the writer's version and open the
// element. Attributes are written from arguments 1 to 83, then 92 to 96, then 84 to 91.
ORVL_DKM_JOINED_ROWS(BeginDOMDocument2, kDocumentStart, kVersionTest2_1, kDocumentAttributes,
                     kDocument2Attributes, kDocumentEnd);
// As form 201, with the 2.2 test and the two file type texts added after argument 96. That gives
// 91 + 5 + 2 = 98 arguments, the access group still being written last.
ORVL_DKM_JOINED_ROWS(BeginDOMDocument3, kDocumentStart, kVersionTest2_2, kDocumentAttributes,
                     kDocument2Attributes, kDocument3Attributes, kDocumentEnd);

// The hook follows the close, so rootBegun is reset only once the DOMDocument element has been
// closed. Resetting it first would mark the root as ended while its element is still open.
ORVL_DKM_ROWS(EndDOMDocument, Close(dkm_rows::kDocumentId), Hook(dkm_rows::DocumentEnded));
// An end entry reads no version text, so it uses the ordinary Gate row and not
// DocumentTextPassesGate. The gate stands first, ahead of the close and of the reset of rootBegun.
ORVL_DKM_ROWS(EndDOMDocument2, Gate(DKMGate::V2_1), Close(dkm_rows::kDocumentId),
              Hook(dkm_rows::DocumentEnded));
// Same order as EndDOMDocument2, with the gate of form 224.
ORVL_DKM_ROWS(EndDOMDocument3, Gate(DKMGate::V2_2), Close(dkm_rows::kDocumentId),
              Hook(dkm_rows::DocumentEnded));

}  // namespace orvl
