// The text readers: the three text fields (one table, each kind refusing
// the attributes of the others as unknown), DOMTextAttrs and DOMTLFText.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_read_groups.h"

namespace orvl {

namespace {

using namespace dkm_read_groups;

// One name list serves static, input and dynamic text alike. Which of its names a kind accepts is
// decided by the rows of that kind's table, not by the list, so a new field attribute needs a row
// in each table that should take it.
constexpr DKMNames kField{DKMTextFieldAttrName};
constexpr DKMNames kAttrs{DKMTextAttrsAttrName};
constexpr DKMNames kTLF{DKMTLFTextAttrName};

// Upper bound of width and height only. The top and left rows carry no bounds, so a field may lie
// at negative positions.
constexpr double kExtent = 230400.0;

// Keeps only the name and argument number of a row; its kind, default and bounds are not carried
// over. The name therefore stays known to the table while its value is no longer read.
constexpr DKMReadRow Refused(DKMReadRow r) { return ReadRefused(r.name, r.arg); }

// Arguments 1-11, common to the three kinds.
constexpr DKMReadRow kFieldCommonRows[] = {
    ReadReal(kField("width"), 1).Bounds(0.0, kExtent),
    ReadReal(kField("height"), 2).Bounds(0.0, kExtent),
    ReadReal(kField("top"), 5),
    ReadReal(kField("left"), 6),
    ReadBool(kField("autoExpand"), 7).Default(false),
    ReadKeyword(kField("fontRenderingMode"), 8, DKMFontRenderingModeName)
        .Default(IndexOf(DKMFontRenderingModeName, "advanced")),
    ReadReal(kField("antiAliasSharpness"), 9),
    ReadReal(kField("antiAliasThickness"), 10),
    ReadText(kField("localizationStringID"), 11),
};

// The kind's own values from argument 12 on, then accessibility, the rest
// of the element run and includeOutlines (the newer entries alone).
template <uint8_t Access>
constexpr auto FieldTail() {
    // Places for the element run. Arguments 3 and 4 fill the gap that kFieldCommonRows leaves
    // between height (2) and top (5); the other five follow the accessibility rows, which start at
    // Access. For static text Access is 14, giving 3, 4, 22, 23, 24, 25, 26; for the other two
    // kinds it is 18, giving 3, 4, 26 to 30.
    constexpr uint8_t kElementArgs[] = {3, 4, Access + 8, Access + 9, Access + 10, Access + 11,
                                        Access + 12};
    // includeOutlines has to stay the last argument, 27 for static text and 31 for input and
    // dynamic text, because the older entries end just before it.
    constexpr DKMReadRow kOutlines[] = {
        ReadBool(kField("includeOutlines"), Access + 13).Default(false)};
    // Rows are joined in a convenient order, not in argument order: each row carries its own
    // argument number, and that number decides where its value goes.
    return JoinReadRows(PlaceRunAt(kElementGuidRows, kElementArgs), PlaceRun(kAccessRows, Access),
                        kOutlines);
}

// These rows end at 13, which is why static text calls FieldTail with 14. Adding a row here means
// raising that number too.
constexpr DKMReadRow kStaticOwnRows[] = {
    ReadKeyword(kField("orientation"), 12, DKMTextOrientationName).Default(0),
    ReadBool(kField("isSelectable"), 13).Default(true),
};
// Input and dynamic text share all but argument 12.
template <bool Input>
constexpr auto EditableOwnRows() {
    // Argument 12 changes type with the kind: an unsigned count for input text, a bool for dynamic
    // text. The rows run to 17, so both kinds start their tail at 18.
    constexpr DKMReadRow kRows[] = {
        Input ? ReadUInt(kField("maxCharacters"), 12).Default(0)
              : ReadBool(kField("isSelectable"), 12).Default(true),
        ReadBool(kField("scrollable"), 13).Default(false),
        ReadBool(kField("border"), 14).Default(false),
        ReadText(kField("variableName"), 15).Default(""),
        ReadBool(kField("renderAsHTML"), 16).Default(false),
        ReadKeyword(kField("lineType"), 17, DKMLineTypeName).Default(0),
    };
    return JoinReadRows(kRows);
}

// Arguments 1 to 11 come from the common rows and the tail (3 and 4), 12 and 13 from the static
// rows, 14 to 27 from the tail.
constexpr auto kStaticRows = JoinReadRows(kFieldCommonRows, kStaticOwnRows, FieldTail<14>());
constexpr auto kInputRows = JoinReadRows(kFieldCommonRows, EditableOwnRows<true>(), FieldTail<18>());
constexpr auto kDynamicRows =
    JoinReadRows(kFieldCommonRows, EditableOwnRows<false>(), FieldTail<18>());
// With an older table includeOutlines is refused (18) unparsed.
constexpr auto kOlderStaticRows = WithRow(kStaticRows, "includeOutlines", &Refused);
// The older tables are derived from the newer ones by changing a single row, so an edit to a
// shared row reaches both and they cannot drift apart.
constexpr auto kOlderInputRows = WithRow(kInputRows, "includeOutlines", &Refused);
constexpr auto kOlderDynamicRows = WithRow(kDynamicRows, "includeOutlines", &Refused);

// A malformed real is reported once, under its own name.
constexpr DKMReadRow kTextAttrsRows[] = {
    ReadBool(kAttrs("aliasText"), 1).Default(true),
    ReadKeyword(kAttrs("alignment"), 2, DKMTextAlignmentName).Default(0),
    ReadBool(kAttrs("autoKern"), 3).Default(true),
    ReadBool(kAttrs("bold"), 4).Default(false),
    ReadKeyword(kAttrs("characterPosition"), 5, DKMCharacterPositionName).Default(0),
    ReadText(kAttrs("face"), 6).Default(""),
    ReadText(kAttrs("webFontInfo"), 7).Default(""),
    ReadColour(kAttrs("fillColor"), 8).DefaultColour("#000000"),
    ReadReal(kAttrs("alpha"), 11).Default(1.0).Bounds(0.0, 1.0),
    ReadReal(kAttrs("indent"), 12),
    ReadBool(kAttrs("italic"), 13).Default(false),
    ReadReal(kAttrs("leftMargin"), 14).Min(0.0),
    ReadReal(kAttrs("letterSpacing"), 15),
    ReadReal(kAttrs("lineSpacing"), 16).Default(2.0),
    ReadReal(kAttrs("lineHeight"), 17),
    ReadReal(kAttrs("rightMargin"), 18).Min(0.0),
    ReadReal(kAttrs("size"), 19).Default(12.0).Min(0.0),
    ReadInt(kAttrs("bitmapSize"), 20).Default(-1),
    ReadText(kAttrs("target"), 21).Default(""),
    ReadText(kAttrs("url"), 22).Default(""),
    ReadBool(kAttrs("rotation"), 23).Default(false),
    ReadBool(kAttrs("useScreenSpacing"), 24).Default(false),
};

// DOMTLFText: the element run, top .. bottom, blend mode, the 3D run
// without bounds, two texts; exportAsBitmap and bits32 go to the newer
// entry alone.
constexpr DKMReadRow kTLFOwnRows[] = {
    ReadInt(kTLF("top"), 8).Default(0),
    ReadInt(kTLF("left"), 9).Default(0),
    ReadInt(kTLF("right"), 10).Default(0),
    ReadInt(kTLF("bottom"), 11).Default(0),
    ReadBlendMode(kTLF("blendMode"), 12).Default(11),
    ReadText(kTLF("localizationStringID"), 20),
    ReadText(kTLF("variableName"), 21),
    ReadBool(kTLF("exportAsBitmap"), 22).Default(false),
    ReadBool(kTLF("bits32"), 23).Default(true),
};
// The own rows jump from 12 to 20, and the 3D run placed at 13 fills that gap. If the run changes
// length, the rows from 20 on must be renumbered.
constexpr auto kTLFRows = JoinReadRows(kElementGuidRows, kTLFOwnRows, PlaceRun(k3DRows, 13));

using StaticText = DKMReadElement<dkm::entry::BeginDOMStaticText, kOlderStaticRows,
                                  DKMUnknownAttribute::kReport, false, false,
                                  dkm::entry::BeginDOMStaticText2>;
using StaticText2 = DKMReadElement<dkm::entry::BeginDOMStaticText2, kStaticRows>;
using InputText = DKMReadElement<dkm::entry::BeginDOMInputText, kOlderInputRows,
                                 DKMUnknownAttribute::kReport, false, false,
                                 dkm::entry::BeginDOMInputText2>;
using InputText2 = DKMReadElement<dkm::entry::BeginDOMInputText2, kInputRows>;
using DynamicText = DKMReadElement<dkm::entry::BeginDOMDynamicText, kOlderDynamicRows,
                                   DKMUnknownAttribute::kReport, false, false,
                                   dkm::entry::BeginDOMDynamicText2>;
using DynamicText2 = DKMReadElement<dkm::entry::BeginDOMDynamicText2, kDynamicRows>;
using TextAttrs = DKMReadElement<dkm::entry::WriteDOMTextAttrs, kTextAttrsRows>;
using TLFText = DKMReadElement<dkm::entry::BeginDOMTLFText, kTLFRows>;
using TLFText2 = DKMReadElement<dkm::entry::BeginDOMTLFText2, kTLFRows>;

// The field tables are checked against the newer entries, since the full tables include
// includeOutlines. A table that no longer fits its entry stops the build instead of shifting
// arguments at run time.
static_assert(DKMReadArgCount(kStaticRows) == kDKMEntryArgCount<StaticText2::kEntry>);
static_assert(DKMReadArgCount(kInputRows) == kDKMEntryArgCount<InputText2::kEntry>);
static_assert(DKMReadArgCount(kDynamicRows) == kDKMEntryArgCount<DynamicText2::kEntry>);
// There are 22 rows for 24 arguments: fillColor starts at 8 and the next row is 11, so the colour
// takes 8, 9 and 10.
static_assert(DKMReadArgCount(kTextAttrsRows) == kDKMEntryArgCount<TextAttrs::kEntry>);
static_assert(DKMReadArgCount(kTLFRows) == kDKMEntryArgCount<TLFText2::kEntry>);

}  // namespace

::TRSError* ReadDOMTextField(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // Only input and dynamic text are tested by id. Any other id falls through to static text, so
    // the handler table must route nothing but the three field elements here.
    if (id == DKMElementId("DOMInputText")) {
        return ReadDKMOlderOrNewer<InputText, InputText2>(reader, attributes);
    }
    if (id == DKMElementId("DOMDynamicText")) {
        return ReadDKMOlderOrNewer<DynamicText, DynamicText2>(reader, attributes);
    }
    return ReadDKMOlderOrNewer<StaticText, StaticText2>(reader, attributes);
}

::TRSError* ReadDOMTextAttrs(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // There is a single entry for this element, so the table is read directly without choosing
    // between an older and a newer one.
    return TextAttrs::Read(reader, attributes);
}

::TRSError* ReadDOMTLFText(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Both entries share one table, so exportAsBitmap and bits32 remain known names with the older
    // entry too, unlike includeOutlines in the text fields.
    return ReadDKMOlderOrNewer<TLFText, TLFText2>(reader, attributes);
}

}  // namespace orvl
