// The DOMDocument handler: 91 attributes into one of three entries.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_groups.h"
#include "dkm/reader/dkm_read_rows.h"

namespace orvl {

namespace {

using dkm_read_groups::kAccessRows;

// The same attribute list is used by the information probe, which relies on the seven names from
// dkmVersion to buildNumber being adjacent in it.
constexpr DKMNames kDoc{DKMDocumentAttrName};
// Numbers, switches, keywords and colours that the document leaves out take their values from this
// one structure, so a default is changed there and not in the rows. The dkmVersion row stands
// apart: it is required and names its own default.
constexpr const DKMDocumentDefaults& kDef = kDKMDocumentDefaults;
// Used twice, by the dkmVersion row and by ReadDOMDocument when it reads the version back from the
// walked values. Sharing the constant keeps the two on the same argument if the numbering ever
// moves.
constexpr uint8_t kVersionArg = 10;
// Bounds both coordinates of the vanishing point, to either side of zero.
constexpr double kStage = 115200.0;

// Arguments of BeginDOMDocument3 (the older forms take a prefix of them):
// 1-3 backgroundColor, 9 a text always "", 84-91 the accessibility run,
// 92-96 the five attributes of BeginDOMDocument2, 97-98 the two of
// BeginDOMDocument3. The reader's bounds are its own: gridSpacing has none,
// where the writer clamps it to 1..288.
constexpr DKMReadRow kDocumentOwnRows[] = {
    ReadColour(kDoc("backgroundColor"), 1).DefaultColour(kDef.backgroundColor),
    ReadReal(kDoc("backgroundAlpha"), 4).Default(kDef.backgroundAlpha).Bounds(0.0, 1.0),
    ReadReal(kDoc("width"), 5).Default(kDef.width).Bounds(1.0, 8192.0),
    ReadReal(kDoc("height"), 6).Default(kDef.height).Bounds(1.0, 8192.0),
    ReadReal(kDoc("frameRate"), 7).Default(kDef.frameRate).Bounds(0.01, 120.0),
    ReadUInt(kDoc("currentTimeline"), 8).Default(kDef.currentTimeline),
    FixedText(9, ""),
    ReadText(kDoc("dkmVersion"), kVersionArg).Default("").Required(),
    ReadText(kDoc("creatorInfo"), 11),
    ReadText(kDoc("platform"), 12),
    ReadText(kDoc("versionInfo"), 13),
    ReadUInt(kDoc("majorVersion"), 14).Default(kDef.majorVersion),
    ReadUInt(kDoc("minorVersion"), 15).Default(kDef.minorVersion),
    ReadUInt(kDoc("buildNumber"), 16).Default(kDef.buildNumber),
    ReadReal(kDoc("gridSpacingX"), 17).Default(kDef.gridSpacingX),
    ReadReal(kDoc("gridSpacingY"), 18).Default(kDef.gridSpacingY),
    ReadColour(kDoc("gridColor"), 19).DefaultColour(kDef.gridColor),
    ReadKeyword(kDoc("gridSnapAccuracy"), 22, DKMGridSnapAccuracyName).Default(kDef.gridSnapAccuracy),
    ReadBool(kDoc("gridSnapTo"), 23).Default(kDef.gridSnapTo),
    ReadColour(kDoc("guidesColor"), 24).DefaultColour(kDef.guidesColor),
    ReadBool(kDoc("guidesLocked"), 27).Default(kDef.guidesLocked),
    ReadKeyword(kDoc("guidesSnapAccuracy"), 28, DKMGuidesSnapAccuracyName)
        .Default(kDef.guidesSnapAccuracy),
    ReadBool(kDoc("guidesSnapTo"), 29).Default(kDef.guidesSnapTo),
    ReadBool(kDoc("guidesVisible"), 30).Default(kDef.guidesVisible),
    ReadBool(kDoc("gridVisible"), 31).Default(kDef.gridVisible),
    ReadBool(kDoc("rulerVisible"), 32).Default(kDef.rulerVisible),
    ReadBool(kDoc("pixelSnap"), 33).Default(kDef.pixelSnap),
    ReadBool(kDoc("bitmapSnap"), 34).Default(kDef.bitmapSnap),
    ReadBool(kDoc("snapAlign"), 35).Default(kDef.snapAlign),
    ReadBool(kDoc("snapAlignBorder"), 36).Default(kDef.snapAlignBorder),
    ReadReal(kDoc("snapAlignBorderSpacing"), 37).Default(kDef.snapAlignBorderSpacing).Bounds(0.0, 1440.0),
    ReadBool(kDoc("snapAlignHorizontalCenter"), 38).Default(kDef.snapAlignHorizontalCenter),
    ReadReal(kDoc("snapAlignHorizontalSpacing"), 39)
        .Default(kDef.snapAlignHorizontalSpacing)
        .Bounds(0.0, 1440.0),
    ReadBool(kDoc("snapAlignVerticalCenter"), 40).Default(kDef.snapAlignVerticalCenter),
    ReadReal(kDoc("snapAlignVerticalSpacing"), 41).Default(kDef.snapAlignVerticalSpacing).Bounds(0.0, 1440.0),
    ReadBool(kDoc("objectsSnapTo"), 42).Default(kDef.objectsSnapTo),
    ReadUInt(kDoc("nextSymbolIdentifier"), 43).Default(kDef.nextSymbolIdentifier),
    ReadUInt(kDoc("nextMediaIdentifier"), 44).Default(kDef.nextMediaIdentifier),
    ReadUInt(kDoc("nextTextFieldIdentifier"), 45).Default(kDef.nextTextFieldIdentifier),
    ReadUInt(kDoc("breakPointCount"), 46).Default(kDef.breakPointCount),
    ReadInt(kDoc("timelineHeight"), 47).Default(kDef.timelineHeight).Min(-1.0),
    ReadInt(kDoc("timelineLabelWidth"), 48).Default(kDef.timelineLabelWidth).Min(-1.0),
    ReadBool(kDoc("hasPostProcessor"), 49).Default(kDef.hasPostProcessor),
    ReadText(kDoc("postProcessorName"), 50),
    ReadBool(kDoc("adjustViewAngle3D"), 51).Default(kDef.adjustViewAngle3D),
    ReadReal(kDoc("viewAngle3D"), 52).Default(kDef.viewAngle3D).Bounds(1.0, 179.0),
    ReadReal(kDoc("vanishingPoint3DX"), 53).Default(kDef.vanishingPoint3DX).Bounds(-kStage, kStage),
    ReadReal(kDoc("vanishingPoint3DY"), 54).Default(kDef.vanishingPoint3DY).Bounds(-kStage, kStage),
    ReadInt(kDoc("previewFrame"), 55).Default(kDef.previewFrame),
    ReadText(kDoc("templateFilename"), 56),
    ReadText(kDoc("templateDescription"), 57),
    ReadText(kDoc("sharedLibraryURL"), 58),
    ReadBool(kDoc("exportComponentSchemasToSwf"), 59).Default(kDef.exportComponentSchemasToSwf),
    ReadKeyword(kDoc("rulerUnitType"), 60, DKMRulerUnitTypeName).Default(kDef.rulerUnitType),
    ReadKeyword(kDoc("previewMode"), 61, DKMPreviewModeName).Default(kDef.previewMode),
    ReadKeyword(kDoc("tabOrderMode"), 62, DKMTabOrderModeName).Default(kDef.tabOrderMode),
    ReadBool(kDoc("hasLanguagePanelData"), 63).Default(kDef.hasLanguagePanelData),
    ReadLenientInt(kDoc("languageAvailableIndex"), 64).Default(kDef.languageAvailableIndex),
    ReadText(kDoc("languageAvailableList"), 65),
    ReadText(kDoc("languageURL"), 66),
    ReadText(kDoc("languageDefault"), 67),
    ReadText(kDoc("languageForStage"), 68),
    ReadBool(kDoc("languageAutoDetect"), 69).Default(kDef.languageAutoDetect),
    ReadKeyword(kDoc("languageStringReplaceMethod"), 70, DKMStringReplaceMethodName)
        .Default(kDef.languageStringReplaceMethod),
    ReadBool(kDoc("useCarbonLineSpacing"), 71).Default(kDef.useCarbonLineSpacing),
    ReadUInt(kDoc("nextSceneIdentifier"), 72).Default(kDef.nextSceneIdentifier),
    ReadUInt(kDoc("nextItemIdentifier"), 73).Default(kDef.nextItemIdentifier),
    ReadGuid(kDoc("postProcessorGUID"), 74),
    ReadText(kDoc("postProcessorHRef"), 75),
    ReadBool(kDoc("viewOptionsAnimationControlVisible"), 76)
        .Default(kDef.viewOptionsAnimationControlVisible),
    ReadBool(kDoc("viewOptionsButtonsActive"), 77).Default(kDef.viewOptionsButtonsActive),
    ReadBool(kDoc("viewOptionsPasteBoardView"), 78).Default(kDef.viewOptionsPasteBoardView),
    ReadBool(kDoc("viewOptionsLivePreview"), 79).Default(kDef.viewOptionsLivePreview),
    ReadBool(kDoc("playOptionsPlayLoop"), 80).Default(kDef.playOptionsPlayLoop),
    ReadBool(kDoc("playOptionsPlayPages"), 81).Default(kDef.playOptionsPlayPages),
    ReadBool(kDoc("playOptionsPlayFrameActions"), 82).Default(kDef.playOptionsPlayFrameActions),
    ReadBool(kDoc("playOptionsPlaySounds"), 83).Default(kDef.playOptionsPlaySounds),
    ReadBool(kDoc("tabRulerVisible"), 92).Default(kDef.tabRulerVisible),
    ReadBool(kDoc("autoSaveEnabled"), 93).Default(kDef.autoSaveEnabled),
    ReadUInt(kDoc("autoSaveIntervalMinutes"), 94).Default(kDef.autoSaveIntervalMinutes).Bounds(1.0, 1440.0),
    ReadBool(kDoc("autoSaveHasPrompted"), 95).Default(kDef.autoSaveHasPrompted),
    ReadBool(kDoc("scaleContentWithStage"), 96).Default(kDef.scaleContentWithStage),
    ReadText(kDoc("filetypeGUID"), 97),
    ReadText(kDoc("filetypeName"), 98),
};

// The shared accessibility run is numbered from 1, and PlaceRun moves it to start at 84. The
// document's own rows leave that gap free: they stop at 83 with playOptionsPlaySounds and go on at
// 92 with tabRulerVisible. The run is joined at the end although its arguments lie in the middle,
// which works because each row carries its own argument number and its place in the array does not
// decide where the value goes.
constexpr auto kDocumentRows = JoinReadRows(kDocumentOwnRows, PlaceRun(kAccessRows, 84));
static_assert(kDocumentRows.size() == 92);  // 91 attributes and the fixed text
static_assert(DKMRequiredRowsTracked(kDocumentRows));
// The numbers add up as follows: 92 rows, of which the three colours (background, grid and guides)
// take three words each and the other 89 take one, give 9 + 89 = 98 arguments.
static_assert(DKMReadArgCount(kDocumentRows) == kDKMEntryArgCount<dkm::entry::BeginDOMDocument3>);
// One table is checked against all three entries because one set of walked values is handed to
// whichever is called. The oldest form ends at argument 91 and the second at 96. A new attribute
// must therefore take a number after 98; one put in between would shift the arguments of the older
// forms.
static_assert(DKMReadRowsAgreeWithWriter<dkm::entry::BeginDOMDocument3>(kDocumentRows));
static_assert(DKMReadRowsAgreeWithWriter<dkm::entry::BeginDOMDocument2>(kDocumentRows));
static_assert(DKMReadRowsAgreeWithWriter<dkm::entry::BeginDOMDocument>(kDocumentRows));

// Written out by hand, where most readers use DKMReadElement, because that template ties its rows
// to a single entry and this walk serves three. The members stand in the same order as in its
// kTable: unknown attributes are reported, and both nameless options are off.
constexpr DKMReadTable kDocumentTable{kDocumentRows,
                                      DKMReadArgCount(kDocumentRows),
                                      DKMUnknownAttribute::kReport,
                                      false,
                                      false,
                                      &DKMReadIndexOf<kDocumentRows>::kIndex};

// The forms, newest first.
using DocumentCall = ::TRSError* (*)(OrvalisDKMReaderData&, const uint64_t*);
// The entry number is known at run time in the loop, but CallDKMSinkWords needs it as a template
// argument, so each form keeps a pointer to its own instance. Both members must name the same
// entry, or the usability test would be made for one entry and the call for another.
struct DocumentForm {
    uint32_t entry;
    DocumentCall call;
};
// The order is the choice: the first usable form wins, so with the oldest in front a host that
// holds all three would never receive the newer attributes. When an older form is taken, the
// attributes beyond its arguments are still parsed and checked but not sent. With
// BeginDOMDocument2, for example, filetypeGUID (97) and filetypeName (98) are dropped.
constexpr DocumentForm kDocumentForms[] = {
    {dkm::entry::BeginDOMDocument3, &CallDKMSinkWords<dkm::entry::BeginDOMDocument3>},
    {dkm::entry::BeginDOMDocument2, &CallDKMSinkWords<dkm::entry::BeginDOMDocument2>},
    {dkm::entry::BeginDOMDocument, &CallDKMSinkWords<dkm::entry::BeginDOMDocument>},
};

}  // namespace

::TRSError* ReadDOMDocument(OrvalisDKMReaderData& reader, const char** attributes,
                            uint32_t /*id*/) {
    DKMReadValues values;
    // The result is kept rather than acted on at once, because the version has to be recorded even
    // when a required attribute is missing: the elements that follow are still read and depend on
    // it.
    const bool complete = ReadDKMAttributes(reader, kDocumentTable, attributes, values);
    // The document's version decides which entries later elements may take.
    reader.dkm.version = DocumentVersionFromText(DKMArgAs<const char*>(values.words[kVersionArg]));
    // Set before the loop below, so that the usability tests of the three forms are made with this
    // document's version in place.
    reader.dkm.versionKnown = true;
    // No Begin entry is sent for an incomplete document, and null is returned, since the walk
    // deals with the missing attribute itself.
    if (!complete) return nullptr;
    for (const DocumentForm& form : kDocumentForms) {
        // The whole word array is passed to each form, which takes the arguments it has. Nothing
        // here notes which form was used; the closing entry is chosen separately by DKMEndEntry,
        // from the End entries that are usable.
        if (DKMEntryUsable(reader, form.entry)) return form.call(reader, values.words);
    }
    // Reached when the host can take none of the forms: nothing is sent, and no error is returned.
    return nullptr;
}

}  // namespace orvl
