// Rows of the JSX document structure: DOMDocument, DOMTimeline, DOMLayer,
// DOMFrame and the drawn containers (DOMShape, DOMGroup, DOMOvalObject,
// DOMRectangleObject).
//
// DOMDocument writes the DKM document table of its newer form with these
// differences: backgroundColor, backgroundAlpha, width, height and
// frameRate have no default (always written), and the access group comes
// before the five later attributes. Its version must pass 2.1 (major and
// minor apart, so 2.0, 2.05 and 3.0 are refused) before anything is
// written, and a document begun while elements are open is refused with 13
// (nothing is dropped). After its end the next document declares its
// namespaces again.
#pragma once

#include "dkm/writer/rows_document.h"
#include "dkm/writer/rows_instances.h"
#include "dkm/writer/rows_shapes.h"
#include "dkm/writer/rows_timeline.h"
#include "jsx/jsx_row_edits.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {

namespace jsx_rows {

inline constexpr DKMNames kJSXTimeline{JSXTimelineAttrName};
inline constexpr int32_t kGuideLayer = IndexOf(DKMLayerTypeName, "guide");
inline constexpr uint8_t kLayerTypeArg = 7;

inline constexpr auto kDocumentRows = AlwaysWritten(
    dkm_rows::JoinRows(dkm_rows::kDocumentStart, dkm_rows::kVersionTest2_1,
                       dkm_rows::kDocumentAttributes, dkm_rows::kDocumentEnd,
                       dkm_rows::kDocument2Attributes),
    {"backgroundColor", "backgroundAlpha", "width", "height", "frameRate"});

// Path data inside a guide layer is always compact.
inline void EnterLayer(DKMRowContext& c) {
    c.writer.jsxInGuideLayer = c.Arg<int32_t>(kLayerTypeArg) == kGuideLayer ? 1 : 0;
}
inline void LeaveLayer(DKMRowContext& c) { c.writer.jsxInGuideLayer = 0; }

// The rectangle's locked value counts by its low byte.
inline constexpr uint8_t kRectangleArgs = 16;
inline constexpr uint8_t kRectangleLockedArg = 6;
inline void RectangleElementGroup(DKMRowContext& c) {
    uint64_t words[kRectangleArgs + 1];
    std::copy(c.args, c.args + kRectangleArgs + 1, words);
    words[kRectangleLockedArg] &= 0xFFu;
    RunDKMGroup(c.writer, dkm_drawing::kRectangleElement, words);
}

}  // namespace jsx_rows

ORVL_JSX_ROWS_FROM(BeginDOMDocument, jsx_rows::kDocumentRows);
ORVL_JSX_DKM_ROWS(EndDOMDocument);

ORVL_JSX_ROWS(BeginDOMTimeline,
    RequireText(1),
    Open(dkm_rows::kTimelineId),
    Text(jsx_rows::kJSXTimeline("name"), 1),
    UInt(jsx_rows::kJSXTimeline("currentFrame"), 2).Default(0),
    Text(jsx_rows::kJSXTimeline("guides"), 3),
    Text(jsx_rows::kJSXTimeline("hrefDataBindingsFile"), 4),
    UInt(jsx_rows::kJSXTimeline("duration"), 5).Default(0));
ORVL_JSX_DKM_ROWS(EndDOMTimeline);

ORVL_JSX_ROWS_FROM(BeginDOMLayer,
    jsx_rows::InsertAfter(
        jsx_rows::WithDefaultText(jsx_rows::CopyRows<kDKMRows<dkm::entry::BeginDOMLayer>>(),
                                  "color", "#4FFF4F"),
        DKMOp::Open, Hook(jsx_rows::EnterLayer)));
ORVL_JSX_ROWS_FROM(EndDOMLayer,
    jsx_rows::Append(jsx_rows::CopyRows<kDKMRows<dkm::entry::EndDOMLayer>>(),
                     Hook(jsx_rows::LeaveLayer)));

ORVL_JSX_DKM_ROWS(BeginDOMFrame);
ORVL_JSX_DKM_ROWS(EndDOMFrame);

ORVL_JSX_DKM_ROWS(BeginDOMShape);
ORVL_JSX_DKM_ROWS(EndDOMShape);
ORVL_JSX_DKM_ROWS(BeginDOMGroup);
ORVL_JSX_DKM_ROWS(EndDOMGroup);
ORVL_JSX_DKM_ROWS(BeginDOMOvalObject);
ORVL_JSX_DKM_ROWS(EndDOMOvalObject);
ORVL_JSX_ROWS_FROM(BeginDOMRectangleObject,
    jsx_rows::WithOp(jsx_rows::CopyRows<kDKMRows<dkm::entry::BeginDOMRectangleObject>>(),
                     DKMOp::Group, Hook(jsx_rows::RectangleElementGroup)));
ORVL_JSX_DKM_ROWS(EndDOMRectangleObject);

}  // namespace orvl
