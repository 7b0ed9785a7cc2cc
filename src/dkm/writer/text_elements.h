// Rows of the text elements: the text fields DOMStaticText, DOMDynamicText
// and DOMInputText, their runs DOMTextRun and run attributes DOMTextAttrs,
// and the text-layout objects DOMTLFText, tlfTextObject and MarkupElement.
// The TLF markup inside a tlfTextObject is written through the TLF writer
// suite on the same writer (TLF element ids 353 and on).
#pragma once

#include "dkm/writer/dkm_groups.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

// Hooks of the odd rules.
namespace dkm_text {
// A text field whose autoExpand is neither 0 nor 1 writes its width and
// height whatever they hold: both must be given (code 9).
void RequireExtentsToWrite(DKMRowContext& call);
// tlfTextObject: inside it the markup is indented as ordinary elements and
// TLF text content may be written; after it the writer is back in the raw
// XML of its "markup" container.
void EnterTLFTextObject(DKMRowContext& call);
// The raw XML state is set outright, not restored from a saved one, so this fits only an object
// that began inside raw XML.
void LeaveTLFTextObject(DKMRowContext& call);
// tlfTextObject "firstBaselineOffset", chosen by selectFirstBaselineOffset
// (argument 4): 0 nothing, 1 "ascent", 2 "lineHeight", 3 the number of
// argument 5 (0 to 1000); any other value is code 9.
void WriteFirstBaselineOffset(DKMRowContext& call);
}  // namespace dkm_text

namespace dkm_rows {

// The three text fields share kTextField, so one table of names serves the rows of all of them.
inline constexpr DKMNames kTextField{DKMTextFieldAttrName};
inline constexpr DKMNames kTextAttrs{DKMTextAttrsAttrName};
inline constexpr DKMNames kTLFText{DKMTLFTextAttrName};
inline constexpr DKMNames kTLFObject{DKMTLFTextObjectAttrName};
inline constexpr DKMNames kMarkup{DKMMarkupElementAttrName};

// Each id is worked out from the element's name at compile time and serves both its Open and its
// Close, so the two cannot drift apart.
inline constexpr uint32_t kStaticTextId = DKMElementId("DOMStaticText");
inline constexpr uint32_t kDynamicTextId = DKMElementId("DOMDynamicText");
inline constexpr uint32_t kInputTextId = DKMElementId("DOMInputText");
inline constexpr uint32_t kTextRunId = DKMElementId("DOMTextRun");
inline constexpr uint32_t kTextAttrsId = DKMElementId("DOMTextAttrs");
inline constexpr uint32_t kTLFTextId = DKMElementId("DOMTLFText");
inline constexpr uint32_t kTLFTextObjectId = DKMElementId("tlfTextObject");
inline constexpr uint32_t kMarkupElementId = DKMElementId("MarkupElement");

// The text-field group over an entry's arguments: 1 to 11 lead every text
// field's list, the element-group tail and includeOutlines (six arguments)
// end it.
constexpr DKMGroupCall TextFieldArgs(uint8_t tail) {
    // Seventeen argument numbers are passed: the fixed 1 to 11 and six counted from tail. With
    // tail 22 those six are 22 to 27. The numbers between 11 and tail belong to the calling
    // entry's own rows and its access group.
    return GroupArgs(kDKMTextFieldGroup, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, tail, tail + 1,
                     tail + 2, tail + 3, tail + 4, tail + 5);
}
// Static text has two arguments of its own, 12 and 13, then the access run of eight from 14 to 21,
// so the tail starts at 22. An argument added in between moves both the run and the tail.
inline constexpr DKMGroupCall kStaticTextField = TextFieldArgs(22);
inline constexpr DKMGroupCall kStaticTextAccess = GroupRun(kDKMAccessGroup, 14, 8);
// Editable fields have six arguments of their own, 12 to 17, which puts the access run at 18 to 25
// and the tail at 26 to 31. Dynamic and input text both rely on this layout.
inline constexpr DKMGroupCall kEditableTextField = TextFieldArgs(26);
inline constexpr DKMGroupCall kEditableTextAccess = GroupRun(kDKMAccessGroup, 18, 8);
// Covers arguments 1 to 7; the rows for DOMTLFText go on at 8.
inline constexpr DKMGroupCall kTLFTextElement = GroupRun(kDKMElementGroup, 1, 7);

// Width and height are required while autoExpand (argument 7) is 0 (code
// 2), and must be given to be written while it is neither 0 nor 1 (code 9);
// both before anything is written.
#define ORVL_DKM_TEXT_FIELD_CHECKS                                         \
    RequireGiven(1).With(kDKMOnlyIfAuxIsZero, 7),                          \
        RequireGiven(2).With(kDKMOnlyIfAuxIsZero, 7),                      \
        Hook(&dkm_text::RequireExtentsToWrite)

}  // namespace dkm_rows

// ---- Text fields ------------------------------------------------------------------

ORVL_DKM_ROWS(BeginDOMStaticText2,
    ORVL_DKM_TEXT_FIELD_CHECKS,
    Open(dkm_rows::kStaticTextId),
    Group(dkm_rows::kStaticTextField),
    Flag32(dkm_rows::kTextField("isSelectable"), 13).Default(true),
    Enum(dkm_rows::kTextField("orientation"), 12, DKMTextOrientationName).Default(0),
    Group(dkm_rows::kStaticTextAccess));
// A Close suffices because BeginDOMStaticText2 has no gate. If a Begin entry gains one, its End
// entry needs the same, or it would try to close an element that was refused.
ORVL_DKM_ROWS(EndDOMStaticText, Close(dkm_rows::kStaticTextId));

// The checks come first so that missing extents are refused before the tag is opened. With
// autoExpand 0 a null width is code 2, with 1 it passes these checks, and with 2 it is code 9.
ORVL_DKM_ROWS(BeginDOMDynamicText2,
    ORVL_DKM_TEXT_FIELD_CHECKS,
    Open(dkm_rows::kDynamicTextId),
    Group(dkm_rows::kEditableTextField),
    Bool32(dkm_rows::kTextField("isSelectable"), 12).Default(true),
    Bool32(dkm_rows::kTextField("scrollable"), 13).Default(false),
    Bool32(dkm_rows::kTextField("border"), 14).Default(false),
    Text(dkm_rows::kTextField("variableName"), 15),
    Bool32(dkm_rows::kTextField("renderAsHTML"), 16).Default(false),
    Enum(dkm_rows::kTextField("lineType"), 17, DKMLineTypeName).Default(0),
    Group(dkm_rows::kEditableTextAccess));
ORVL_DKM_ROWS(EndDOMDynamicText, Close(dkm_rows::kDynamicTextId));

// Argument 12 is maxCharacters here but isSelectable in BeginDOMDynamicText2, while 13 to 17 carry
// the same attributes in both. The switches use Truth32 with default 0, not Bool32 with false, so
// a row copied from one list to the other changes its kind.
ORVL_DKM_ROWS(BeginDOMInputText2,
    ORVL_DKM_TEXT_FIELD_CHECKS,
    Open(dkm_rows::kInputTextId),
    Group(dkm_rows::kEditableTextField),
    UInt(dkm_rows::kTextField("maxCharacters"), 12).Default(0),
    Truth32(dkm_rows::kTextField("scrollable"), 13).Default(0),
    Truth32(dkm_rows::kTextField("border"), 14).Default(0),
    Text(dkm_rows::kTextField("variableName"), 15),
    Truth32(dkm_rows::kTextField("renderAsHTML"), 16).Default(0),
    Enum(dkm_rows::kTextField("lineType"), 17, DKMLineTypeName).Default(0),
    Group(dkm_rows::kEditableTextAccess));
ORVL_DKM_ROWS(EndDOMInputText, Close(dkm_rows::kInputTextId));

#undef ORVL_DKM_TEXT_FIELD_CHECKS

// ---- Runs and their attributes -------------------------------------------------------

ORVL_DKM_ROWS(BeginDOMTextRun, Open(dkm_rows::kTextRunId));
ORVL_DKM_ROWS(EndDOMTextRun, Close(dkm_rows::kTextRunId));

// Rows follow the order of output, not of the parameters: alignment is argument 2 yet comes before
// aliasText, argument 1. No row names 9 and 10, which follow the Colour at 8; BegintlfTextObject
// leaves the same gap of two after its colours at 12 and 17. Open and Close share this list, so
// the host cannot nest anything in the element.
ORVL_DKM_ROWS(WriteDOMTextAttrs,
    Open(dkm_rows::kTextAttrsId),
    Enum(dkm_rows::kTextAttrs("alignment"), 2, DKMTextAlignmentName).Default(0),
    Flag8(dkm_rows::kTextAttrs("aliasText"), 1).Default(true),
    Flag8(dkm_rows::kTextAttrs("autoKern"), 3).Default(true),
    Flag8(dkm_rows::kTextAttrs("bold"), 4).Default(false),
    Flag8(dkm_rows::kTextAttrs("italic"), 13).Default(false),
    Flag8(dkm_rows::kTextAttrs("rotation"), 23).Default(false),
    Flag8(dkm_rows::kTextAttrs("useScreenSpacing"), 24).Default(false),
    Real(dkm_rows::kTextAttrs("alpha"), 11).Default(1.0).Limits(0.0, 1.0),
    Real(dkm_rows::kTextAttrs("indent"), 12).Default(0.0),
    Real(dkm_rows::kTextAttrs("leftMargin"), 14).Default(0.0).Min(0.0),
    Real(dkm_rows::kTextAttrs("letterSpacing"), 15).Default(0.0),
    Real(dkm_rows::kTextAttrs("lineSpacing"), 16).Default(2.0),
    Real(dkm_rows::kTextAttrs("lineHeight"), 17).Default(0.0),
    Real(dkm_rows::kTextAttrs("rightMargin"), 18).Default(0.0).Min(0.0),
    Real(dkm_rows::kTextAttrs("size"), 19).Default(12.0).Min(0.0),
    Int(dkm_rows::kTextAttrs("bitmapSize"), 20).Default(-1),
    Enum(dkm_rows::kTextAttrs("characterPosition"), 5, DKMCharacterPositionName).Default(0),
    Text(dkm_rows::kTextAttrs("face"), 6),
    Text(dkm_rows::kTextAttrs("webFontInfo"), 7),
    Colour(dkm_rows::kTextAttrs("fillColor"), 8).Default("#000000"),
    Text(dkm_rows::kTextAttrs("target"), 21),
    Text(dkm_rows::kTextAttrs("url"), 22),
    Close(dkm_rows::kTextAttrsId));

// ---- Text-layout objects -------------------------------------------------------------

// The DOMTLFText element and its attributes, shared by both forms.
#define ORVL_DKM_TLF_TEXT_ATTRIBUTES                                                   \
    Open(dkm_rows::kTLFTextId), Group(dkm_rows::kTLFTextElement), BlendMode(12),       \
        Int(dkm_rows::kTLFText("top"), 8).Default(0),                                  \
        Int(dkm_rows::kTLFText("left"), 9).Default(0),                                 \
        Int(dkm_rows::kTLFText("right"), 10).Default(0),                               \
        Int(dkm_rows::kTLFText("bottom"), 11).Default(0),                              \
        RealList(dkm_rows::kTLFText("matrix3D"), 13),                                  \
        Real(dkm_rows::kTLFText("rotationX"), 14).Default(0.0),                        \
        Real(dkm_rows::kTLFText("rotationY"), 15).Default(0.0),                        \
        Real(dkm_rows::kTLFText("rotationZ"), 16).Default(0.0),                        \
        Real(dkm_rows::kTLFText("centerPoint3DX"), 17).Default(0.0),                   \
        Real(dkm_rows::kTLFText("centerPoint3DY"), 18).Default(0.0),                   \
        Real(dkm_rows::kTLFText("centerPoint3DZ"), 19).Default(0.0),                   \
        Text(dkm_rows::kTLFText("localizationStringID"), 20),                          \
        Text(dkm_rows::kTLFText("variableName"), 21)

// Guid stands before Open, so argument 6 is checked before any tag is written. That argument is
// also part of the element group, which covers 1 to 7. The shared rows end at argument 21.
ORVL_DKM_ROWS(BeginDOMTLFText, Guid(6), ORVL_DKM_TLF_TEXT_ATTRIBUTES);
// Adds arguments 22 and 23 behind the shared list, so the macro cannot grow past 21 without
// renumbering them. The guid is looked at before the gate, so a call that fails both is answered
// for the guid.
ORVL_DKM_ROWS(BeginDOMTLFText2,
    Guid(6),
    Gate(DKMGate::V2_1),
    ORVL_DKM_TLF_TEXT_ATTRIBUTES,
    Flag32(dkm_rows::kTLFText("exportAsBitmap"), 22).Default(false),
    Flag32(dkm_rows::kTLFText("bits32"), 23).Default(true));
ORVL_DKM_ROWS(EndDOMTLFText, Close(dkm_rows::kTLFTextId));
// Pairs with BeginDOMTLFText2 and repeats its gate. Both forms open the same element id, so the
// gate is all that sets this apart from EndDOMTLFText.
ORVL_DKM_ROWS(EndDOMTLFText2, Gate(DKMGate::V2_1), Close(dkm_rows::kTLFTextId));

#undef ORVL_DKM_TLF_TEXT_ATTRIBUTES

// Arguments 4 and 5 have no row because WriteFirstBaselineOffset reads them, at the place where
// the attribute belongs in the output. EnterTLFTextObject runs directly after Open, so the tag
// itself is opened in the state of the surrounding markup. Limits takes doubles for integers too:
// a columnCount of 51 is outside 1 to 50.
ORVL_DKM_ROWS(BegintlfTextObject,
    Open(dkm_rows::kTLFTextObjectId),
    Hook(&dkm_text::EnterTLFTextObject),
    Real(dkm_rows::kTLFObject("columnGap"), 2).Default(20.0).Limits(0.0, 1000.0),
    Real(dkm_rows::kTLFObject("paddingLeft"), 6).Default(2.0).Limits(0.0, 1000.0),
    Real(dkm_rows::kTLFObject("paddingTop"), 7).Default(2.0).Limits(0.0, 1000.0),
    Real(dkm_rows::kTLFObject("paddingRight"), 8).Default(2.0).Limits(0.0, 1000.0),
    Real(dkm_rows::kTLFObject("paddingBottom"), 9).Default(2.0).Limits(0.0, 1000.0),
    Real(dkm_rows::kTLFObject("borderAlpha"), 20).Default(1.0).Limits(0.0, 1.0),
    Real(dkm_rows::kTLFObject("borderWidth"), 21).Default(1.0).Limits(1.0, 100.0),
    Real(dkm_rows::kTLFObject("backgroundAlpha"), 15).Default(1.0).Limits(0.0, 1.0),
    Colour(dkm_rows::kTLFObject("backgroundColor"), 12).Default("#FFFFFF"),
    Colour(dkm_rows::kTLFObject("borderColor"), 17).Default("#000000"),
    Int(dkm_rows::kTLFObject("columnCount"), 1).Default(1).Limits(1.0, 50.0),
    Int(dkm_rows::kTLFObject("maxChars"), 27).Default(0).Limits(0.0, 65535.0),
    Enum(dkm_rows::kTLFObject("verticalAlign"), 3, DKMVerticalAlignName).Default(0),
    Hook(&dkm_text::WriteFirstBaselineOffset),
    Enum(dkm_rows::kTLFObject("type"), 10, DKMTLFTextTypeName).Default(0),
    Enum(dkm_rows::kTLFObject("editPolicy"), 24, DKMEditPolicyName)
        .Default(IndexOf(DKMEditPolicyName, "readSelect")),
    Enum(dkm_rows::kTLFObject("antiAliasType"), 25, DKMAntiAliasTypeName).Default(0),
    Flag32(dkm_rows::kTLFObject("background"), 11).Default(false),
    Flag32(dkm_rows::kTLFObject("border"), 16).Default(false),
    Flag32(dkm_rows::kTLFObject("paddingLock"), 22).Default(false),
    Flag32(dkm_rows::kTLFObject("multiline"), 23).Default(true),
    Flag32(dkm_rows::kTLFObject("embedFonts"), 26).Default(false),
    Flag32(dkm_rows::kTLFObject("displayAsPassword"), 28).Default(false),
    Text(dkm_rows::kTLFObject("text"), 29));
// The order matters: the end tag is written while the writer still indents ordinary elements. Run
// first, the hook would set rawXml back to 1 before the tag is out.
ORVL_DKM_ROWS(EndtlfTextObject,
    Close(dkm_rows::kTLFTextObjectId),
    Hook(&dkm_text::LeaveTLFTextObject));

// Argument 1 is used twice, first checked as a guid and then written as referenceID, so a bad one
// is refused before the element opens.
ORVL_DKM_ROWS(BeginMarkupElement,
    Guid(1),
    Open(dkm_rows::kMarkupElementId),
    Text(dkm_rows::kMarkup("referenceID"), 1),
    Int(dkm_rows::kMarkup("markupChildID"), 2).Default(-1),
    Enum(dkm_rows::kMarkup("referenceType"), 3, DKMReferenceTypeName).Default(0));
ORVL_DKM_ROWS(EndMarkupElement, Close(dkm_rows::kMarkupElementId));

}  // namespace orvl
