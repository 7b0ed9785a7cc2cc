// Rows of the Edge element and of the edges and cubics entries 14 to 20.
#pragma once

#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/edges.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_rows {

inline constexpr DKMNames kEdge{DKMEdgeAttrName};
inline constexpr uint32_t kEdgeId = DKMElementId("Edge");

// Arguments 1 to 3 are the style attributes of the BeginEdge rows; the two texts follow as 4 and
// 5, and either may be null.
inline void EdgeStrings(DKMRowContext& c) {
    BeginDKMEdgeStrings(c.writer, c.Arg<const char*>(4), c.Arg<const char*>(5));
}
inline void EdgeStringsEnd(DKMRowContext& c) { EndDKMEdgeStrings(c.writer); }
inline void EdgesMove(DKMRowContext& c) {
    DKMEdgesMoveTo(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2));
}
inline void EdgesLine(DKMRowContext& c) {
    DKMEdgesLineTo(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2), c.Arg<uint32_t>(3),
                   c.Arg<uint32_t>(4));
}
inline void EdgesCurve(DKMRowContext& c) {
    DKMEdgesCurveTo(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2), c.Arg<int32_t>(3),
                    c.Arg<int32_t>(4), c.Arg<uint32_t>(5), c.Arg<uint32_t>(6));
}
inline void CubicsMove(DKMRowContext& c) {
    DKMCubicsMoveTo(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2));
}
// Arguments 7 and 8 are pointers, unlike the six coordinates before them, so that an absent anchor
// can be given as two nulls.
inline void CubicsBegin(DKMRowContext& c) {
    DKMCubicsBeginGroup(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2), c.Arg<int32_t>(3),
                        c.Arg<int32_t>(4), c.Arg<int32_t>(5), c.Arg<int32_t>(6),
                        c.Arg<const int32_t*>(7), c.Arg<const int32_t*>(8));
}
// Both arguments are pointers, and two nulls end the group without a point.
inline void CubicsEnd(DKMRowContext& c) {
    DKMCubicsEndGroup(c.writer, c.Arg<const int32_t*>(1), c.Arg<const int32_t*>(2));
}
inline void CubicsPointHook(DKMRowContext& c) {
    DKMCubicsPoint(c.writer, c.Arg<int32_t>(1), c.Arg<int32_t>(2), c.Arg<uint32_t>(3),
                   c.Arg<uint32_t>(4));
}

}  // namespace dkm_rows

// The hook stands last because a refused text ends the call; by then the element is open and its
// style attributes are written.
ORVL_DKM_ROWS(BeginEdge,
    Open(dkm_rows::kEdgeId),
    UInt(dkm_rows::kEdge("fillStyle0"), 1).Default(0),
    UInt(dkm_rows::kEdge("fillStyle1"), 2).Default(0),
    UInt(dkm_rows::kEdge("strokeStyle"), 3).Default(0),
    Hook(dkm_rows::EdgeStrings));
// The hook must run before the Close, because it writes into the start tag while that is still
// open and needs the Edge to be the innermost element.
ORVL_DKM_ROWS(EndEdge, Hook(dkm_rows::EdgeStringsEnd), Close(dkm_rows::kEdgeId));
// This row and the command rows after it are a hook alone: they add to the strings in the writer
// and leave the output untouched until EndEdge.
ORVL_DKM_ROWS(EdgesMoveTo, Hook(dkm_rows::EdgesMove));
ORVL_DKM_ROWS(EdgesLineTo, Hook(dkm_rows::EdgesLine));
ORVL_DKM_ROWS(EdgesCurveTo, Hook(dkm_rows::EdgesCurve));
ORVL_DKM_ROWS(CubicsMoveTo, Hook(dkm_rows::CubicsMove));
ORVL_DKM_ROWS(CubicsBeginGroup, Hook(dkm_rows::CubicsBegin));
ORVL_DKM_ROWS(CubicsEndGroup, Hook(dkm_rows::CubicsEnd));
ORVL_DKM_ROWS(CubicsPoint, Hook(dkm_rows::CubicsPointHook));

}  // namespace orvl
