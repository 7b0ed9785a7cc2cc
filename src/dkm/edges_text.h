// The edges and cubics strings of DKM shape edges: their parsers, shared by
// the DKM writer (which checks strings a host hands in whole), the replay
// through an event table (dkm/writer/edges_replay.h) and the edge-list suite.
//
// Edges string: commands "!" x y (move), "S" s (style change: the following
// lines and curves use style ((s + 128) >> 8) & 7, s read as a coordinate),
// "/" x y and "|" x y (lines, kind 1 and 0), "]" cx cy x y and "[" cx cy x y
// (quadratic curves, kind 1 and 0). The first command is "!"; a command
// repeats while coordinates follow.
//
// Cubics string: "!" x y (move), "(" [ax ay] ";" x1 y1 x2 y2 x3 y3 (group
// begin with an optional anchor), ")" [x y] ";" (group end with an optional
// point), "Q", "q", "P", "p" x y (points, upper case or not, Q or P kind).
// The first command is "!"; "!" and the points repeat while coordinates
// follow, "(" and ")" do not; "(" inside a group, ")" outside one and a
// string that ends inside a group are refused.
//
// Blanks (space, TAB, LF, CR) and commas separate tokens. Coordinates are
// 24.8 fixed-point words in the notation of ParseDKMCoordinate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvl {

// Result of a parse: 0 for a string accepted, 9 for one refused.
inline constexpr int32_t kDKMGeometryTextRefused = 9;

// Receives the commands of an edges string as they are read. Each call
// answers true to go on; false ends the parse there.
class DKMEdgesReceiver {
public:
    virtual ~DKMEdgesReceiver() = default;
    virtual bool MoveTo(int32_t x, int32_t y) = 0;
    // kind 1 for "/", 0 for "|"; style the current style index (0 to 7).
    virtual bool LineTo(int32_t x, int32_t y, uint32_t kind, uint32_t style) = 0;
    // kind 1 for "]", 0 for "[".
    virtual bool CurveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y, uint32_t kind,
                         uint32_t style) = 0;
};

// Receives the commands of a cubics string as they are read, answering as
// the edges receiver does. Optional pairs come as two pointers, both null
// when the pair is left out.
class DKMCubicsReceiver {
public:
    virtual ~DKMCubicsReceiver() = default;
    virtual bool MoveTo(int32_t x, int32_t y) = 0;
    virtual bool BeginGroup(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                            const int32_t* anchorX, const int32_t* anchorY) = 0;
    virtual bool EndGroup(const int32_t* x, const int32_t* y) = 0;
    // upper 1 for "Q" and "P"; pointKind 1 for "P" and "p", 0 for "Q" and "q".
    virtual bool Point(int32_t x, int32_t y, uint32_t upper, uint32_t pointKind) = 0;
};

// Parse text[0..length) (no NUL needed; nothing past length is read) and hand
// each command to the receiver as soon as it is read, or only check the text
// with a null receiver. Commands before a fault stay delivered. A receiver
// that answers false ends the parse with 0 (the rest is not looked at).
int32_t ParseDKMEdgesString(const char* text, std::size_t length, DKMEdgesReceiver* receiver);
int32_t ParseDKMCubicsString(const char* text, std::size_t length, DKMCubicsReceiver* receiver);

}  // namespace orvl
