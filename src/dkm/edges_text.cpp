#include "dkm/edges_text.h"

#include "frame/base/command_letters.h"
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"
#include "frame/vocabulary/dkm_coordinates.h"

namespace orvl {
namespace {

// Command indexes of FindEdgesCommand ("!S/|][") and FindCubicsCommand
// ("!()QqPp").
enum EdgesCommand : uint32_t {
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

constexpr char kPairEnd = ';';
constexpr uint32_t kMaxCoordinates = 6;

// Whether a coordinate token starts after the blanks at pos; pos moves past
// the blanks (every reader of what follows skips them first).
inline __attribute__((always_inline)) bool CoordinateFollows(const char* text, std::size_t& pos,
                                                             std::size_t end) {
    pos = SkipBlanks(text, pos, end, true);
    if (pos >= end) return false;
    const char c = text[pos];
    return c == '#' || StartsDecimalToken(c);
}

inline __attribute__((always_inline)) bool ReadCoordinates(const char* text, std::size_t& pos,
                                                           std::size_t end, int32_t* out,
                                                           uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadDKMCoordinate(text, pos, end, out[i])) return false;
    return true;
}

// The optional pair of a group begin or end and its ";": nothing but the
// ";" (has false), or two coordinates and the ";" (has true).
bool ReadOptionalPair(const char* text, std::size_t& pos, std::size_t end, int32_t (&pair)[2],
                      bool& has) {
    std::size_t p = SkipBlanks(text, pos, end, true);
    has = !(p < end && text[p] == kPairEnd);
    if (has) {
        if (!ReadCoordinates(text, p, end, pair, 2)) return false;
        p = SkipBlanks(text, p, end, true);
        if (p >= end || text[p] != kPairEnd) return false;
    }
    pos = p + 1;
    return true;
}

// The style index an "S" sets, from its number read as a coordinate.
uint32_t StyleIndex(int32_t value) { return ((static_cast<uint32_t>(value) + 128u) >> 8) & 7u; }

}  // namespace

int32_t ParseDKMEdgesString(const char* text, std::size_t length, DKMEdgesReceiver* receiver) {
    if (length == 0) return 0;
    if (text == nullptr) return kDKMGeometryTextRefused;
    std::size_t pos = 0;
    bool first = true;
    uint32_t style = 0;
    for (;;) {
        pos = SkipBlanks(text, pos, length, true);
        if (pos >= length) return 0;
        uint32_t command = 0;
        uint32_t count = 0;
        if (!FindEdgesCommand(text[pos], command, count)) return kDKMGeometryTextRefused;
        if (first && command != kEdgesMove) return kDKMGeometryTextRefused;
        first = false;
        ++pos;
        do {
            int32_t v[kMaxCoordinates] = {};
            if (!ReadCoordinates(text, pos, length, v, count)) return kDKMGeometryTextRefused;
            if (command == kEdgesStyle) {
                style = StyleIndex(v[0]);
                continue;
            }
            if (receiver == nullptr) continue;
            switch (command) {
                case kEdgesMove:
                    if (!receiver->MoveTo(v[0], v[1])) return 0;
                    break;
                case kEdgesSlash:
                case kEdgesBar:
                    if (!receiver->LineTo(v[0], v[1], command == kEdgesSlash ? 1 : 0, style))
                        return 0;
                    break;
                default:
                    if (!receiver->CurveTo(v[0], v[1], v[2], v[3],
                                           command == kEdgesCloseBracket ? 1 : 0, style))
                        return 0;
                    break;
            }
        } while (CoordinateFollows(text, pos, length));
    }
}

int32_t ParseDKMCubicsString(const char* text, std::size_t length, DKMCubicsReceiver* receiver) {
    if (length == 0) return 0;
    if (text == nullptr) return kDKMGeometryTextRefused;
    std::size_t pos = 0;
    bool first = true;
    bool inGroup = false;
    for (;;) {
        pos = SkipBlanks(text, pos, length, true);
        if (pos >= length) return inGroup ? kDKMGeometryTextRefused : 0;
        uint32_t command = 0;
        uint32_t count = 0;
        if (!FindCubicsCommand(text[pos], command, count)) return kDKMGeometryTextRefused;
        if (first && command != kCubicsMove) return kDKMGeometryTextRefused;
        first = false;
        ++pos;
        if (command == kCubicsBegin || command == kCubicsEnd) {
            if (inGroup != (command == kCubicsEnd)) return kDKMGeometryTextRefused;
            int32_t pair[2] = {};
            bool has = false;
            if (!ReadOptionalPair(text, pos, length, pair, has)) return kDKMGeometryTextRefused;
            const int32_t* px = has ? &pair[0] : nullptr;
            const int32_t* py = has ? &pair[1] : nullptr;
            if (command == kCubicsBegin) {
                int32_t v[kMaxCoordinates] = {};
                if (!ReadCoordinates(text, pos, length, v, count)) return kDKMGeometryTextRefused;
                if (receiver != nullptr &&
                    !receiver->BeginGroup(v[0], v[1], v[2], v[3], v[4], v[5], px, py))
                    return 0;
            } else if (receiver != nullptr && !receiver->EndGroup(px, py)) {
                return 0;
            }
            inGroup = command == kCubicsBegin;
            continue;
        }
        do {
            int32_t v[2] = {};
            if (!ReadCoordinates(text, pos, length, v, count)) return kDKMGeometryTextRefused;
            if (receiver == nullptr) continue;
            if (command == kCubicsMove) {
                if (!receiver->MoveTo(v[0], v[1])) return 0;
            } else {
                const uint32_t upper = command == kCubicsQ || command == kCubicsP ? 1 : 0;
                const uint32_t pointKind = command == kCubicsP || command == kCubicsLowerP ? 1 : 0;
                if (!receiver->Point(v[0], v[1], upper, pointKind)) return 0;
            }
        } while (CoordinateFollows(text, pos, length));
    }
}

}  // namespace orvl
