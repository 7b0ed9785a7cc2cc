// The parse of edges and cubics strings (grammar in dkm/edges_text.h) for any
// receiver type with the members of DKMEdgesReceiver or DKMCubicsReceiver:
// ParseDKMEdgesString and ParseDKMCubicsString are these with the virtual
// receivers; a reader passing its own final receiver gets its calls inlined.
// A null receiver only checks. The operand counts of the command letters are
// those of command_letters.h (checked below).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dkm/edges_text.h"
#include "dkm/geometry_scan.h"
#include "frame/base/command_letters.h"

namespace orvl::edges_parse {

// Command indexes of FindEdgesCommand ("!S/|][") and FindCubicsCommand
// ("!()QqPp").
enum EdgesCommand : uint32_t {
    // The order is fixed by the letters: "]" is at position 4 and "[" at 5. Moving an enumerator
    // would send a letter to the wrong case.
    kEdgesMove,
    kEdgesStyle,
    kEdgesSlash,
    kEdgesBar,
    kEdgesCloseBracket,
    kEdgesOpenBracket
};
enum CubicsCommand : uint32_t {
    kCubicsMove,
    kCubicsBegin,
    kCubicsEnd,
    kCubicsQ,
    kCubicsLowerQ,
    kCubicsP,
    kCubicsLowerP
};

// Not a separator byte, so Skip stops on it and an omitted pair can be told from a present one.
inline constexpr char kPairEnd = ';';

// The parsers read a fixed number of coordinates in each case and do not use the count from the
// lookup, so a change in the table has to stop the build here.
static_assert(command_letters::kEdgesCommands[kEdgesMove].operandCount == 2 &&
              command_letters::kEdgesCommands[kEdgesStyle].operandCount == 1 &&
              command_letters::kEdgesCommands[kEdgesSlash].operandCount == 2 &&
              command_letters::kEdgesCommands[kEdgesBar].operandCount == 2 &&
              command_letters::kEdgesCommands[kEdgesCloseBracket].operandCount == 4 &&
              command_letters::kEdgesCommands[kEdgesOpenBracket].operandCount == 4);
// The 6 operands of a group begin are its three points; the optional anchor is not counted.
static_assert(command_letters::kCubicsCommands[kCubicsMove].operandCount == 2 &&
              command_letters::kCubicsCommands[kCubicsBegin].operandCount == 6 &&
              command_letters::kCubicsCommands[kCubicsQ].operandCount == 2 &&
              command_letters::kCubicsCommands[kCubicsLowerP].operandCount == 2);

// The style index an "S" sets, from its number read as a coordinate.
inline uint32_t StyleIndex(int32_t value) {
    // Adding 128, half of a 24.8 unit, rounds to the nearest whole number and the mask wraps it to
    // 0 to 7. A 2.5 is 640, and 768 >> 8 gives 3; a 9 is 2304, and 2432 >> 8 is 9, which wraps to
    // 1. The unsigned sum keeps negative values well defined: -1 gives 7.
    return ((static_cast<uint32_t>(value) + 128u) >> 8) & 7u;
}

// On failure out may be partly filled and p may have moved, so a caller has to give up the string,
// as both callers here do.
template <bool Terminated>
inline __attribute__((always_inline)) bool Coordinates(const char* text, const char*& p,
                                                       const char* end, int32_t* out,
                                                       uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!geometry_scan::Coordinate<Terminated>(text, p, end, out[i])) return false;
    return true;
}

// The optional pair of a group begin or end and its ";": nothing but the
// ";" (has false), or two coordinates and the ";" (has true).
template <bool Terminated>
inline bool OptionalPair(const char* text, const char*& p, const char* end, int32_t (&pair)[2],
                         bool& has) {
    // Scans with a copy, so p moves only once the pair and its ";" are complete. "10 20;" gives
    // {2560, 5120} with has true. At the end of the text has also becomes true, and the coordinate
    // read then fails.
    const char* q = geometry_scan::Skip<Terminated>(p, end);
    has = !(q < end && *q == kPairEnd);
    if (has) {
        if (!Coordinates<Terminated>(text, q, end, pair, 2)) return false;
        q = geometry_scan::Skip<Terminated>(q, end);
        if (q >= end || *q != kPairEnd) return false;
    }
    p = q + 1;
    return true;
}

// Terminated: see geometry_scan.h (the reader's attribute values).
template <bool Terminated, class Receiver>
int32_t Edges(const char* text, std::size_t length, Receiver* receiver) {
    // Tested before the pointer, so a null text of length 0 is accepted.
    if (length == 0) return 0;
    if (text == nullptr) return kDKMGeometryTextRefused;
    const char* p = text;
    const char* const end = text + length;
    const auto coordinate = [&](int32_t& out) __attribute__((always_inline)) {
        return geometry_scan::Coordinate<Terminated>(text, p, end, out);
    };
    // Moves p past separators even when it answers false; the loop relies on this when it tests p
    // against end and looks up the next letter.
    const auto follows = [&]() __attribute__((always_inline)) {
        return geometry_scan::CoordinateFollows<Terminated>(p, end);
    };
    bool first = true;
    uint32_t style = 0;
    // Every command ends past the separators that follow it.
    p = geometry_scan::Skip<Terminated>(p, end);
    for (;;) {
        // Also accepts a text of separators alone, because the rule about the first command is
        // applied only once a letter is found.
        if (p >= end) return 0;
        uint32_t command = 0;
        uint32_t count = 0;
        if (!FindEdgesCommand(*p, command, count)) return kDKMGeometryTextRefused;
        if (first && command != kEdgesMove) return kDKMGeometryTextRefused;
        first = false;
        ++p;
        // Each command repeats while coordinates follow.
        switch (command) {
            case kEdgesStyle:
                do {
                    int32_t s = 0;
                    if (!coordinate(s)) return kDKMGeometryTextRefused;
                    // Nothing is sent to the receiver; the style is kept for later lines and
                    // curves. With several numbers the last one wins, so "S1 2" leaves style 2.
                    style = StyleIndex(s);
                } while (follows());
                break;
            case kEdgesMove:
                do {
                    int32_t x = 0, y = 0;
                    if (!coordinate(x) || !coordinate(y)) return kDKMGeometryTextRefused;
                    if (receiver != nullptr && !receiver->MoveTo(x, y)) return 0;
                } while (follows());
                break;
            case kEdgesSlash:
            case kEdgesBar: {
                const uint32_t kind = command == kEdgesSlash ? 1 : 0;
                // With style 0, "/1 2 3 4" gives LineTo(256, 512, 1, 0) and then LineTo(768, 1024,
                // 1, 0). "/1 2 3" delivers the first line and is then refused.
                do {
                    int32_t x = 0, y = 0;
                    if (!coordinate(x) || !coordinate(y)) return kDKMGeometryTextRefused;
                    if (receiver != nullptr && !receiver->LineTo(x, y, kind, style)) return 0;
                } while (follows());
                break;
            }
            // Only the two bracket letters are left here. All four coordinates are read before the
            // call, so a curve cut short is never delivered.
            default: {
                const uint32_t kind = command == kEdgesCloseBracket ? 1 : 0;
                do {
                    int32_t cx = 0, cy = 0, x = 0, y = 0;
                    if (!coordinate(cx) || !coordinate(cy) || !coordinate(x) || !coordinate(y))
                        return kDKMGeometryTextRefused;
                    if (receiver != nullptr && !receiver->CurveTo(cx, cy, x, y, kind, style))
                        return 0;
                } while (follows());
                break;
            }
        }
    }
}

template <bool Terminated, class Receiver>
int32_t Cubics(const char* text, std::size_t length, Receiver* receiver) {
    if (length == 0) return 0;
    if (text == nullptr) return kDKMGeometryTextRefused;
    const char* p = text;
    const char* const end = text + length;
    bool first = true;
    bool inGroup = false;
    for (;;) {
        // Needed on each round, because the group commands leave p directly after their last
        // coordinate or ";", before any separators.
        p = geometry_scan::Skip<Terminated>(p, end);
        if (p >= end) return inGroup ? kDKMGeometryTextRefused : 0;
        uint32_t command = 0;
        uint32_t count = 0;
        if (!FindCubicsCommand(*p, command, count)) return kDKMGeometryTextRefused;
        if (first && command != kCubicsMove) return kDKMGeometryTextRefused;
        first = false;
        ++p;
        if (command == kCubicsBegin || command == kCubicsEnd) {
            // A begin needs inGroup false and an end needs it true; this one comparison refuses
            // both a nested begin and an end without a group.
            if (inGroup != (command == kCubicsEnd)) return kDKMGeometryTextRefused;
            int32_t pair[2] = {};
            bool has = false;
            if (!OptionalPair<Terminated>(text, p, end, pair, has)) return kDKMGeometryTextRefused;
            // Null pointers let the receiver tell an omitted pair from the point 0 0. They point
            // into a local array, so they are valid only during the call.
            const int32_t* px = has ? &pair[0] : nullptr;
            const int32_t* py = has ? &pair[1] : nullptr;
            if (command == kCubicsBegin) {
                // "(;1 2 3 4 5 6" gives BeginGroup(256, 512, 768, 1024, 1280, 1536) with both
                // anchor pointers null.
                int32_t v[6] = {};
                if (!Coordinates<Terminated>(text, p, end, v, 6)) return kDKMGeometryTextRefused;
                if (receiver != nullptr &&
                    !receiver->BeginGroup(v[0], v[1], v[2], v[3], v[4], v[5], px, py))
                    return 0;
            } else if (receiver != nullptr && !receiver->EndGroup(px, py)) {
                return 0;
            }
            inGroup = command == kCubicsBegin;
            // Skips the repeat loop below, so a seventh coordinate after a group begin is looked
            // up as a command letter and refused.
            continue;
        }
        const uint32_t upper = command == kCubicsQ || command == kCubicsP ? 1 : 0;
        const uint32_t pointKind = command == kCubicsP || command == kCubicsLowerP ? 1 : 0;
        // Moves and points do not look at inGroup, so they are accepted inside a group as well as
        // outside.
        do {
            int32_t x = 0, y = 0;
            if (!geometry_scan::Coordinate<Terminated>(text, p, end, x) ||
                !geometry_scan::Coordinate<Terminated>(text, p, end, y))
                return kDKMGeometryTextRefused;
            // In a do-while, continue goes to the condition, so a check without a receiver still
            // advances p and reads every repeated pair.
            if (receiver == nullptr) continue;
            if (command == kCubicsMove) {
                if (!receiver->MoveTo(x, y)) return 0;
            } else if (!receiver->Point(x, y, upper, pointKind)) {
                return 0;
            }
        } while (geometry_scan::CoordinateFollows<Terminated>(p, end));
    }
}

}  // namespace orvl::edges_parse
