// Path data of the JSX writer: the "data" attribute of a Path element, built
// command by command in one of two forms, each command choosing its own:
//
// Compact (the default, and always inside a guide layer): base64 characters
// ("A".."Z", "a".."z", "0".."9", "+", "/"). Each command is a header value
// (command << 3 | wide << 2; commands 0 move, 1 line, 2 quadratic, 3 cubic,
// 4 close) and its coordinates, each the difference in tenths to the
// previous value of its axis (a move starts from (0, 0)). A difference of
// magnitude m with sign bit 32 in the first character takes two characters
// (m >> 6 | sign, m & 63), or three in a wide command ((m >> 12) | sign,
// (m >> 6) & 63, m & 63), wide when any of its magnitudes reaches 2048.
// Magnitudes must stay below 131072.
//
// Verbose (the verbose property set, outside a guide layer): calls joined by
// ".": moveTo(x,y), lineTo(x,y), curveTo(...) for both curves, closePath(),
// coordinates with one decimal and every ".0" removed.
//
// Failures are raised for the entry frame; a refused command appends
// nothing. A non-finite coordinate (either form), tenths past 32 bits and a
// compact difference too large are code 11; for the last the previous point
// has already moved.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "orvalis/orvalis.h"

namespace orvl {

// After the Path start tag: empties the pending data, path phase 1, and takes
// a given non-empty data text escaped for a double-quoted value (a text the
// escaper refuses: warning 7, nothing taken).
void BeginJSXPathText(OrvalisDKMWriterData& writer, const char* data);

// Entries 7 to 11. Code 9 when no data is open (a move), or no data is open or
// no move yet (the others); a close also needs the data begun and writes
// nothing on empty data or after a close. The compact close reads its point
// (null: code 11) and writes none of it.
void JSXPathMoveTo(OrvalisDKMWriterData& writer, const TaggedReal* x, const TaggedReal* y);
void JSXPathLineTo(OrvalisDKMWriterData& writer, const TaggedReal* x, const TaggedReal* y);
void JSXPathQuadCurveTo(OrvalisDKMWriterData& writer, const TaggedReal* cx, const TaggedReal* cy,
                        const TaggedReal* x, const TaggedReal* y);
void JSXPathCubicCurveTo(OrvalisDKMWriterData& writer, const TaggedReal* c1x,
                         const TaggedReal* c1y, const TaggedReal* c2x, const TaggedReal* c2y,
                         const TaggedReal* x, const TaggedReal* y);
void JSXPathClosePath(OrvalisDKMWriterData& writer, const TaggedReal* x, const TaggedReal* y);

}  // namespace orvl
