// Rows of the Path element and of the path-data entries 7 to 13.
#pragma once

#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/path_data.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace orvl {

namespace dkm_rows {

// Connects the path entries to the functions of path_data.h: each small hook takes its arguments
// by position from the row context, casts them to the type the entry received and passes them on
// with the context's writer. The row tables at the end name the hooks to run, and the element
// steps for BeginPath and EndPath. The hooks share the writer's path state, so a caller goes
// BeginPath, BeginPathData, the commands, EndPathData, EndPath.
inline constexpr DKMNames kPath{DKMPathAttrName};
inline constexpr uint32_t kPathId = DKMElementId("Path");

// Sets the path mode 1 that BeginPathData requires, with or without a data text.
inline void PathText(DKMRowContext& c) { BeginDKMPathText(c.writer, c.Arg<const char*>(1)); }
// Once idle, a BeginPathData is refused with 38 until another BeginPath sets mode 1.
inline void PathModeIdle(DKMRowContext& c) { c.writer.pathState = kPathIdle; }
inline void PathDataBegin(DKMRowContext& c) { BeginDKMPathData(c.writer); }
inline void PathDataEnd(DKMRowContext& c) { EndDKMPathData(c.writer); }
inline void PathMove(DKMRowContext& c) {
    DKMPathMoveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                  c.Arg<uint32_t>(3));
}
inline void PathLine(DKMRowContext& c) {
    DKMPathLineTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                  c.Arg<uint32_t>(3), c.Arg<uint32_t>(4));
}
inline void PathQuad(DKMRowContext& c) {
    DKMPathQuadCurveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                       c.Arg<const TaggedReal*>(3), c.Arg<const TaggedReal*>(4),
                       c.Arg<uint32_t>(5), c.Arg<uint32_t>(6));
}
// Six coordinates fill positions 1 to 6, so the has-control flag is at 7 and relative at 8; the
// quadratic form has four and finds them at 5 and 6.
inline void PathCubic(DKMRowContext& c) {
    DKMPathCubicCurveTo(c.writer, c.Arg<const TaggedReal*>(1), c.Arg<const TaggedReal*>(2),
                        c.Arg<const TaggedReal*>(3), c.Arg<const TaggedReal*>(4),
                        c.Arg<const TaggedReal*>(5), c.Arg<const TaggedReal*>(6),
                        c.Arg<uint32_t>(7), c.Arg<uint32_t>(8));
}
inline void PathClose(DKMRowContext& c) { DKMPathClose(c.writer); }

}  // namespace dkm_rows

// The text hook stands last because it expects the start tag and "winding" to be done.
ORVL_DKM_ROWS(BeginPath,
    Open(dkm_rows::kPathId),
    Enum(dkm_rows::kPath("winding"), 2, FXGWindingName).Default(0),
    Hook(dkm_rows::PathText));
ORVL_DKM_ROWS(EndPath, Close(dkm_rows::kPathId), Hook(dkm_rows::PathModeIdle));
ORVL_DKM_ROWS(BeginPathData, Hook(dkm_rows::PathDataBegin));
ORVL_DKM_ROWS(EndPathData, Hook(dkm_rows::PathDataEnd));
ORVL_DKM_ROWS(PathMoveTo, Hook(dkm_rows::PathMove));
ORVL_DKM_ROWS(PathLineTo, Hook(dkm_rows::PathLine));
ORVL_DKM_ROWS(PathQuadCurveTo, Hook(dkm_rows::PathQuad));
ORVL_DKM_ROWS(PathCubicCurveTo, Hook(dkm_rows::PathCubic));
ORVL_DKM_ROWS(PathClosePath, Hook(dkm_rows::PathClose));

}  // namespace orvl
