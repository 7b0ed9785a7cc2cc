// The edges and cubics strings of an Edge element, built in the context
// between BeginEdge and EndEdge, command by command (entries 14 to 20) or
// taken over whole from BeginEdge, and written as the "edges" and "cubics"
// attributes by EndEdge. The grammar is that of dkm/edges_text.h.
//
// State, kept in the context's two state words so that it needs no fields
// beyond the strings and their line starts:
//   edgesState   bits 0-7   edges command state: 255 no move yet, 0 after a
//                           move, 1 after a style change, 2 "/", 3 "|", 4 "]",
//                           5 "["
//                bits 8-10  current style: the style index (0 to 7) the
//                           edges were written with last
//                bit 16     edge open: between BeginEdge and EndEdge
//   cubicsState  bits 0-7   cubics command state: 255 no move yet, 0 after a
//                           move, 1 a group begun, 2 a group ended, 3 "Q",
//                           4 "q", 5 "P", 6 "p"
//                bit 16     outside group: inside an Edge, a move or a group
//                           may begin
//                bit 17     inside group: a point or the group end may follow
// A context that never began an Edge has every switch off.
//
// Letters, "(", ")", ";" and the separators " " and "," go through the line
// wrap of long values, each string with its own line start; coordinate texts
// (FormatFixedCoordinate) are appended directly.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

// After the Edge start tag and its style attributes: empties both strings,
// restarts their line starts, sets both command states to "no move yet", the
// current style to 0, edge open and outside group on, inside group off. Then
// takes over a given non-empty edges text that its parse accepts, and after
// it a cubics text; the first text refused is warning 7 and ends the call.
void BeginDKMEdgeStrings(OrvalisDKMWriterData& writer, const char* edges, const char* cubics);

// Before the Edge end tag: writes the non-empty strings into the open Edge
// start tag as ` edges="..."` and ` cubics="..."`, empties them and turns
// every switch off. Strings whose start tag has already been closed by
// content are dropped with warning 7 instead of landing in another element.
// The innermost element must be the Edge (else 12, nothing changes).
void EndDKMEdgeStrings(OrvalisDKMWriterData& writer);

// The command entries. The first move of each string after BeginEdge
// starts that string anew, replacing a text BeginEdge took over (a reader
// sends both forms; the commands rebuild the writer's own line wraps).
// Warning 41 outside an Edge (outside a group's allowed
// place for the cubics entries), code 9 for a line, curve or group before the
// first move, for one of two pair pointers given alone and for a group end
// outside a group; nothing is appended by a command that fails.
void DKMEdgesMoveTo(OrvalisDKMWriterData& writer, int32_t x, int32_t y);
// kind 1 "/", any other the vertical bar; a style index other than the
// current one first writes "S" and its digit (style & 7).
void DKMEdgesLineTo(OrvalisDKMWriterData& writer, int32_t x, int32_t y, uint32_t kind,
                    uint32_t style);
// kind 1 "]", any other "[".
void DKMEdgesCurveTo(OrvalisDKMWriterData& writer, int32_t controlX, int32_t controlY, int32_t x,
                     int32_t y, uint32_t kind, uint32_t style);
void DKMCubicsMoveTo(OrvalisDKMWriterData& writer, int32_t x, int32_t y);
void DKMCubicsBeginGroup(OrvalisDKMWriterData& writer, int32_t x1, int32_t y1, int32_t x2,
                         int32_t y2, int32_t x3, int32_t y3, const int32_t* anchorX,
                         const int32_t* anchorY);
void DKMCubicsEndGroup(OrvalisDKMWriterData& writer, const int32_t* x, const int32_t* y);
// upper 1 gives the upper-case letter; pointKind 1 "P"/"p", any other "Q"/"q".
void DKMCubicsPoint(OrvalisDKMWriterData& writer, int32_t x, int32_t y, uint32_t upper,
                    uint32_t pointKind);

}  // namespace orvl
