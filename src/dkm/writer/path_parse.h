// The parse of path data (grammar in path_data.h) for any receiver type with
// the members of DKMPathReceiver: ParseDKMPathData is this with the virtual
// receiver; a reader passing its own final receiver gets its calls inlined.
// A null receiver only checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dkm/geometry_scan.h"
#include "dkm/writer/path_data.h"
#include "frame/base/command_letters.h"
#include "frame/records/tagged_real.h"

namespace orvl::path_parse {

inline constexpr int32_t kRefused = 9;
inline constexpr uint32_t kMove = 0;

// How the parse hands a command to the receiver: the numbers read go to the
// entry's coordinates from `offset` on; the others of the `delivered` first
// ones are 0 without text. `flag` is the line kind or the has-control flag.
enum class Segment : uint8_t { Move, Line, Quad, Cubic, Close };
struct CommandForm {
    Segment segment;
    uint8_t offset;
    uint8_t flag;
    uint8_t delivered;
};
// By letter index / 2 ("MmLlHhVvQqTtCcSsZz").
inline constexpr CommandForm kForms[] = {
    {Segment::Move, 0, 0, 2},  {Segment::Line, 0, 0, 2},  {Segment::Line, 0, 1, 2},
    {Segment::Line, 1, 2, 2},  {Segment::Quad, 0, 1, 4},  {Segment::Quad, 2, 0, 4},
    {Segment::Cubic, 0, 1, 6}, {Segment::Cubic, 2, 0, 6}, {Segment::Close, 0, 0, 0},
};

template <class Receiver>
inline __attribute__((always_inline)) bool Deliver(Receiver& to, const CommandForm& form,
                                                   const TaggedReal (&r)[6], uint32_t relative) {
    switch (form.segment) {
        case Segment::Move:
            return to.MoveTo(&r[0], &r[1], relative);
        case Segment::Line:
            return to.LineTo(&r[0], &r[1], uint32_t{form.flag}, relative);
        case Segment::Quad:
            return to.QuadCurveTo(&r[0], &r[1], &r[2], &r[3], uint32_t{form.flag}, relative);
        case Segment::Cubic:
            return to.CubicCurveTo(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], uint32_t{form.flag},
                                   relative);
        case Segment::Close:
            return to.ClosePath();
    }
    return true;
}

// Terminated: see geometry_scan.h (the reader's attribute values).
template <bool Terminated, class Receiver>
int32_t Path(const char* text, std::size_t length, Receiver* receiver) {
    if (length == 0) return 0;
    if (text == nullptr) return kRefused;
    // The token texts of the command being read, NUL-terminated: a short
    // token (every one of the short decimal form) in its slot, a longer one
    // in its string.
    constexpr std::size_t kSlotSize = 32;
    char slots[6][kSlotSize];
    std::string longTokens[6];
    TaggedReal r[6];
    const char* p = text;
    const char* const end = text + length;
    // One number into r[slot]; false when none stands at p.
    const auto number = [&](std::size_t slot) __attribute__((always_inline)) {
        const char* const start = geometry_scan::Skip<Terminated>(p, end);
        double value = 0.0;
        ShortDecimalParts parts;
        if (geometry_scan::Readable<Terminated>(start, end) &&
            geometry_scan::ClassOf(*start) == geometry_scan::kNumberByte &&
            geometry_scan::ShortDecimal<Terminated>(start, end, p, parts)) {
            value = parts.Value();
        } else {
            std::size_t pos = static_cast<std::size_t>(p - text);
            if (!ParseDecimalToken(text, pos, length, value)) return false;
            p = text + pos;
        }
        if (receiver == nullptr) return true;
        const auto size = static_cast<std::size_t>(p - start);
        const char* token = slots[slot];
        if (size < 16 && end - start >= 16) {
            // One fixed-size copy; the bytes past the token are cut off by
            // the NUL.
            std::memcpy(slots[slot], start, 16);
            slots[slot][size] = '\0';
        } else if (size < 16) {
            // Near the end of the text: in pieces of 8, 4, 2 and 1 bytes.
            char* out = slots[slot];
            const char* in = start;
            if ((size & 8) != 0) std::memcpy(out, in, 8), out += 8, in += 8;
            if ((size & 4) != 0) std::memcpy(out, in, 4), out += 4, in += 4;
            if ((size & 2) != 0) std::memcpy(out, in, 2), out += 2, in += 2;
            if ((size & 1) != 0) *out = *in;
            slots[slot][size] = '\0';
        } else if (size < kSlotSize) {
            std::memcpy(slots[slot], start, size);
            slots[slot][size] = '\0';
        } else {
            token = longTokens[slot].assign(start, size).c_str();
        }
        // A token is never empty: the real keeps it as its text.
        r[slot] = TaggedReal{value, kTaggedRealTag1, kTaggedRealTag2, token};
        return true;
    };
    bool first = true;
    for (;;) {
        p = geometry_scan::Skip<Terminated>(p, end);
        if (p >= end) return 0;
        const uint8_t slot = geometry_scan::kPathCommandSlots[static_cast<unsigned char>(*p++)];
        if (slot == 0) return kRefused;
        const uint32_t index = slot - 1u;
        const uint32_t count = command_letters::kPathCommands[index].operandCount;
        if (first && index > kMove + 1) return kRefused;
        first = false;
        const CommandForm& form = kForms[index / 2];
        // The coordinates the numbers do not fill stay 0.
        for (uint32_t j = 0; j < form.offset; ++j) r[j] = TaggedReal{0.0, 0, 0, nullptr};
        for (uint32_t j = form.offset + count; j < form.delivered; ++j)
            r[j] = TaggedReal{0.0, 0, 0, nullptr};
        for (;;) {
            for (uint32_t i = 0; i < count; ++i)
                if (!number(form.offset + i)) return kRefused;
            if (receiver != nullptr && !Deliver(*receiver, form, r, index & 1u)) return 0;
            if (count == 0) break;
            if (!geometry_scan::NumberFollows<Terminated>(p, end)) break;
        }
    }
}

}  // namespace orvl::path_parse
