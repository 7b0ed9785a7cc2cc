// JSX rows of the text elements: the three text fields over the JSX
// text-field group (autoExpand always written), their runs and run
// attributes, and the text-layout objects. The text fields make the DKM
// writer's checks of width and height first; DOMTLFText has no version gate.
// TLF markup inside a tlfTextObject is written with BeginElementById (the
// TLF element ids), WriteCharacters and WriteRawText.
#pragma once

#include "dkm/writer/text_elements.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {

namespace jsx_text {

using namespace dkm_rows;

// The text-field group over an entry's arguments: 1 to 11 lead every text
// field's list, the element-group tail and includeOutlines (six arguments)
// end it.
constexpr DKMGroupCall TextFieldArgs(uint8_t tail) {
    return GroupArgs(kJSXTextFieldGroup, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, tail, tail + 1,
                     tail + 2, tail + 3, tail + 4, tail + 5);
}
inline constexpr DKMGroupCall kStaticTextField = TextFieldArgs(22);
inline constexpr DKMGroupCall kEditableTextField = TextFieldArgs(26);

inline constexpr DKMGroup kTLFTextRows{kDKMRows<dkm::entry::BeginDOMTLFText>, false};
inline constexpr DKMGroupCall kTLFTextStart = GroupRun(kTLFTextRows, 1, 21);

}  // namespace jsx_text

// Width and height are required while autoExpand (argument 7) is 0 (code
// 2), and must be given while it is neither 0 nor 1 (code 9), since the
// group then writes them whatever they hold; both before anything is
// written.
#define ORVL_JSX_TEXT_FIELD_CHECKS                      \
    RequireGiven(1).With(kDKMOnlyIfAuxIsZero, 7),       \
        RequireGiven(2).With(kDKMOnlyIfAuxIsZero, 7),   \
        Hook(&dkm_text::RequireExtentsToWrite)

ORVL_JSX_ROWS(BeginDOMStaticText2,
    ORVL_JSX_TEXT_FIELD_CHECKS,
    Open(jsx_text::kStaticTextId),
    Group(jsx_text::kStaticTextField),
    Flag32(jsx_text::kTextField("isSelectable"), 13).Default(true),
    Enum(jsx_text::kTextField("orientation"), 12, DKMTextOrientationName).Default(0),
    Group(jsx_text::kStaticTextAccess));
ORVL_JSX_DKM_ROWS(EndDOMStaticText);

ORVL_JSX_ROWS(BeginDOMDynamicText2,
    ORVL_JSX_TEXT_FIELD_CHECKS,
    Open(jsx_text::kDynamicTextId),
    Group(jsx_text::kEditableTextField),
    Bool32(jsx_text::kTextField("isSelectable"), 12).Default(true),
    Bool32(jsx_text::kTextField("scrollable"), 13).Default(false),
    Bool32(jsx_text::kTextField("border"), 14).Default(false),
    Text(jsx_text::kTextField("variableName"), 15),
    Bool32(jsx_text::kTextField("renderAsHTML"), 16).Default(false),
    Enum(jsx_text::kTextField("lineType"), 17, DKMLineTypeName).Default(0),
    Group(jsx_text::kEditableTextAccess));
ORVL_JSX_DKM_ROWS(EndDOMDynamicText);

ORVL_JSX_ROWS(BeginDOMInputText2,
    ORVL_JSX_TEXT_FIELD_CHECKS,
    Open(jsx_text::kInputTextId),
    Group(jsx_text::kEditableTextField),
    UInt(jsx_text::kTextField("maxCharacters"), 12).Default(0),
    Truth32(jsx_text::kTextField("scrollable"), 13).Default(0),
    Truth32(jsx_text::kTextField("border"), 14).Default(0),
    Text(jsx_text::kTextField("variableName"), 15),
    Truth32(jsx_text::kTextField("renderAsHTML"), 16).Default(0),
    Enum(jsx_text::kTextField("lineType"), 17, DKMLineTypeName).Default(0),
    Group(jsx_text::kEditableTextAccess));
ORVL_JSX_DKM_ROWS(EndDOMInputText);

#undef ORVL_JSX_TEXT_FIELD_CHECKS

ORVL_JSX_DKM_ROWS(BeginDOMTextRun);
ORVL_JSX_DKM_ROWS(EndDOMTextRun);
ORVL_JSX_DKM_ROWS(WriteDOMTextAttrs);

// DOMTLFText: the rows of the older DKM element (its GUID test included)
// over arguments 1 to 21, then 22 exportAsBitmap and 23 bits32.
ORVL_JSX_ROWS(BeginDOMTLFText,
    Group(jsx_text::kTLFTextStart),
    Flag32(jsx_text::kTLFText("exportAsBitmap"), 22).Default(false),
    Flag32(jsx_text::kTLFText("bits32"), 23).Default(true));
ORVL_JSX_DKM_ROWS(EndDOMTLFText);

// The text object clears the raw-content switch of its markup container
// and enters the TLF text state; its end sets the switch again and leaves
// the state.
ORVL_JSX_DKM_ROWS(BegintlfTextObject);
ORVL_JSX_DKM_ROWS(EndtlfTextObject);
ORVL_JSX_DKM_ROWS(BeginMarkupElement);
ORVL_JSX_DKM_ROWS(EndMarkupElement);
ORVL_JSX_DKM_ROWS(WriteTLFFont);

}  // namespace orvl
