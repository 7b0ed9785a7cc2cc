// Path data of the DKM writer: the "data" attribute of a Path element, given
// whole to BeginPath or built command by command (entries 7 to 13), and the
// parse that checks a given text and that the DKM reader replays through an
// event table.
//
// The text is kept in the context's path buffer while it grows and is
// written into the open Path start tag at EndPathData, or by the element
// begin or end when the start tag closes first. A command letter that
// repeats the previous one is left out (only its separator is written);
// letters and separators go through the line wrap of long values, number
// texts directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "orvalis/orvalis.h"

namespace orvl {

// The last path command of the context is a command code 0 to 16 (the
// letter's position in "MmLlHhVvQqTtCcSsZz"; a close is always 16, "Z") or a
// PathCommandState; the path mode is a PathState (frame/context_states.h).

// Receives the commands of path data as they are read, with the arguments
// of entries 7 to 11: every number a real carrying its own token text (valid
// during the call), 0 without text for the coordinates a command leaves out,
// has-control 1 for Q/q and C/c and 0 for T/t and S/s, relative 1 for the
// lower-case letters. Each call answers true to go on; false ends the parse.
class DKMPathReceiver {
public:
    virtual ~DKMPathReceiver() = default;
    virtual bool MoveTo(const TaggedReal* x, const TaggedReal* y, uint32_t relative) = 0;
    // kind 0 "L", 1 "H", 2 "V".
    virtual bool LineTo(const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                        uint32_t relative) = 0;
    virtual bool QuadCurveTo(const TaggedReal* controlX, const TaggedReal* controlY,
                             const TaggedReal* x, const TaggedReal* y, uint32_t hasControl,
                             uint32_t relative) = 0;
    virtual bool CubicCurveTo(const TaggedReal* control1X, const TaggedReal* control1Y,
                              const TaggedReal* control2X, const TaggedReal* control2Y,
                              const TaggedReal* x, const TaggedReal* y, uint32_t hasControl1,
                              uint32_t relative) = 0;
    virtual bool ClosePath() = 0;
};

// Parses path data text[0..length) (commands "MmLlHhVvQqTtCcSsZz", the first
// M or m, numbers read with ParseDecimalToken, blanks and commas between
// tokens, a command with operands repeating while numbers follow) and hands
// each command to the receiver as soon as it is read; a null receiver only
// checks. 0 for a text accepted (also when the receiver ended the parse), 9
// at the first fault (commands before it stay delivered).
int32_t ParseDKMPathData(const char* text, std::size_t length, DKMPathReceiver* receiver);
// The same replayed through entries 7 to 11 of a table in the DKM writer
// suite's layout with the handle (results not looked at); a null table only
// checks.
int32_t ParseDKMPathData(const char* text, std::size_t length, OrvalisWriter* handle,
                         const void* table);

// ---- Entry bodies -----------------------------------------------------------------
// Failures are raised as orvl::error for the entry frame; nothing is appended
// by a command that fails.

// After the Path start tag and its "winding": empties the path buffer, sets
// path mode 1 and takes over a given non-empty data text that the parse
// accepts (a refused one: warning 7, nothing taken over).
void BeginDKMPathText(OrvalisDKMWriterData& writer, const char* data);
// Mode 1 required (else 38): mode 2, last command "begun", line start 0;
// the data starts anew, replacing a text BeginPath took over.
void BeginDKMPathData(OrvalisDKMWriterData& writer);
// Mode 2 required (else 38): mode 0; pending data goes into the open Path
// start tag as ` data="..." ` and the last command becomes "none". Data whose
// Path start tag has already been closed by content is dropped with warning 7
// instead of landing in another element.
void EndDKMPathData(OrvalisDKMWriterData& writer);

// The command entries. Code 9 before BeginPathData (and for a line, curve or
// close before the first move, and a close outside mode 2); code 2 for a
// null coordinate the command writes.
void DKMPathMoveTo(OrvalisDKMWriterData& writer, const TaggedReal* x, const TaggedReal* y,
                   uint32_t relative);
// kind 0 "L" x y, 1 "H" x, 2 "V" y; any other kind continues the previous
// command with x y.
void DKMPathLineTo(OrvalisDKMWriterData& writer, const TaggedReal* x, const TaggedReal* y,
                   uint32_t kind, uint32_t relative);
void DKMPathQuadCurveTo(OrvalisDKMWriterData& writer, const TaggedReal* controlX,
                        const TaggedReal* controlY, const TaggedReal* x, const TaggedReal* y,
                        uint32_t hasControl, uint32_t relative);
void DKMPathCubicCurveTo(OrvalisDKMWriterData& writer, const TaggedReal* control1X,
                         const TaggedReal* control1Y, const TaggedReal* control2X,
                         const TaggedReal* control2Y, const TaggedReal* x, const TaggedReal* y,
                         uint32_t hasControl1, uint32_t relative);
// "Z", once for closes in a row.
void DKMPathClose(OrvalisDKMWriterData& writer);

}  // namespace orvl
