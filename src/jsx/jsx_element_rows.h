// Every JSX element entry's rows. An entry without rows here records code 11.
#pragma once

#include "dkm/writer/dkm_element_rows.h"
#include "dkm/writer/dkm_row_engine.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "jsx/jsx_path_data.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_core.h"
#include "jsx/jsx_writer_state.h"
#include "jsx/rows_document.h"
#include "jsx/rows_items.h"
#include "jsx/rows_paints.h"

namespace orvl {

namespace jsx_rows {

// BeginPath draws on both tables: its name attribute is looked up among the element names, its
// winding among the path names.
inline constexpr DKMNames kPathNames{DKMPathAttrName};
inline constexpr DKMNames kElementNames{DKMElementAttrName};

// These hooks adapt a row context to the JSX writer functions. Arguments count from 1, with the
// writer passed separately, so the type and position given to Arg must agree with the entry's
// parameter list.
inline void ElementById(DKMRowContext& c) { BeginJSXElementById(c.writer, c.Arg<int32_t>(1)); }
inline void ElementByIdEnd(DKMRowContext& c) { EndJSXElementById(c.writer, c.Arg<int32_t>(1)); }
// The pointer and the number pass through without a check here, as they do for CDATA and raw text.
inline void Characters(DKMRowContext& c) {
    WriteJSXCharacters(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void CData(DKMRowContext& c) {
    WriteJSXCData(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void RawText(DKMRowContext& c) {
    WriteJSXRawText(c.writer, c.Arg<const char*>(1), c.Arg<int32_t>(2));
}
inline void NamespacedElement(DKMRowContext& c) {
    BeginJSXNamespacedElement(c.writer, c.Arg<const char*>(1), c.Arg<OrvalisPrivAttrs*>(2),
                              c.Arg<const char*>(3), c.Arg<const char*>(4));
}
// The end form carries no attribute list, so its three strings sit at 1 to 3, whereas the begin
// form has them at 1, 3 and 4.
inline void NamespacedElementEnd(DKMRowContext& c) {
    EndJSXNamespacedElement(c.writer, c.Arg<const char*>(1), c.Arg<const char*>(2),
                            c.Arg<const char*>(3));
}
// Takes argument 1, although its row stands last in BeginPath: the rows follow output order, while
// the arguments they read are 3, 2 and then 1.
inline void PathText(DKMRowContext& c) { BeginJSXPathText(c.writer, c.Arg<const char*>(1)); }
// Coordinates travel as pointers, and a null one is not stopped here; the drawing functions reject
// it with code 11 before they append anything.
inline void PathMove(DKMRowContext& c) {
    JSXPathMoveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2));
}
inline void PathLine(DKMRowContext& c) {
    JSXPathLineTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2));
}
// Control point first, then the end point; the cubic form likewise puts both control points before
// the end. Swapping them would still compile, since all share one type.
inline void PathQuad(DKMRowContext& c) {
    JSXPathQuadCurveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                       c.Arg<const TaggedReal*>(3), c.Arg<const TaggedReal*>(4));
}
inline void PathCubic(DKMRowContext& c) {
    JSXPathCubicCurveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                        c.Arg<const TaggedReal*>(3), c.Arg<const TaggedReal*>(4),
                        c.Arg<const TaggedReal*>(5), c.Arg<const TaggedReal*>(6));
}
// The point is needed only for its presence, and only in compact form; it is never written.
inline void PathClose(DKMRowContext& c) {
    JSXPathClosePath(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2));
}

}  // namespace jsx_rows

// Content and generic elements are handled wholly by their hooks, with no attribute rows beside
// them.
ORVL_JSX_ROWS(BeginElementById, Hook(jsx_rows::ElementById));
ORVL_JSX_ROWS(EndElementById, Hook(jsx_rows::ElementByIdEnd));
ORVL_JSX_ROWS(WriteCharacters, Hook(jsx_rows::Characters));
ORVL_JSX_ROWS(WriteCDATA, Hook(jsx_rows::CData));
ORVL_JSX_ROWS(WriteRawText, Hook(jsx_rows::RawText));
ORVL_JSX_ROWS(BeginNamespacedElement, Hook(jsx_rows::NamespacedElement));
ORVL_JSX_ROWS(EndNamespacedElement, Hook(jsx_rows::NamespacedElementEnd));

// Path: name, then winding, then the data taken over.
ORVL_JSX_ROWS(BeginPath,
    Open(kJSXPathId),
    Text(jsx_rows::kElementNames("name"), 3),
    Enum(jsx_rows::kPathNames("winding"), 2, FXGWindingName).Default(0),
    Hook(jsx_rows::PathText));
// These three share the DKM writer's rows, while the drawing commands below use JSX hooks on the
// same writer. BeginPath leaves the state at kPathTagOpen, and PathClosePath demands
// kPathDataOpen, so the data must have been opened in between.
ORVL_JSX_DKM_ROWS(EndPath);
ORVL_JSX_DKM_ROWS(BeginPathData);
ORVL_JSX_DKM_ROWS(EndPathData);
ORVL_JSX_ROWS(PathMoveTo, Hook(jsx_rows::PathMove));
ORVL_JSX_ROWS(PathLineTo, Hook(jsx_rows::PathLine));
ORVL_JSX_ROWS(PathQuadCurveTo, Hook(jsx_rows::PathQuad));
ORVL_JSX_ROWS(PathCubicCurveTo, Hook(jsx_rows::PathCubic));
ORVL_JSX_ROWS(PathClosePath, Hook(jsx_rows::PathClose));

// Edge strings: the DKM writer's tables and state machines.
ORVL_JSX_DKM_ROWS(BeginEdge);
ORVL_JSX_DKM_ROWS(EndEdge);
ORVL_JSX_DKM_ROWS(EdgesMoveTo);
ORVL_JSX_DKM_ROWS(EdgesLineTo);
ORVL_JSX_DKM_ROWS(EdgesCurveTo);
// Cubic edge commands stay in the DKM form too, in contrast to PathCubicCurveTo, which gets the
// JSX encoding.
ORVL_JSX_DKM_ROWS(CubicsMoveTo);
ORVL_JSX_DKM_ROWS(CubicsBeginGroup);
ORVL_JSX_DKM_ROWS(CubicsEndGroup);
ORVL_JSX_DKM_ROWS(CubicsPoint);

}  // namespace orvl

// Instances, text, motion and IK, sound, scripts and project data.
#include "jsx/rows_instances.h"
#include "jsx/rows_motion_ik.h"
#include "jsx/rows_publishing.h"
#include "jsx/rows_text.h"
