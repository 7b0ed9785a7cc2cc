#include "tlf/tlf_reader_interim.h"

#include <array>

namespace orvl::tlf_interim {

namespace {

// Allowed parents of each TLF element: bit 0 stands for no parent (an empty
// element stack), bit k for the TLF element k (14 an unknown element).
constexpr uint32_t Parents(std::initializer_list<int> ids) {
    uint32_t mask = 0;
    for (int id : ids) mask |= 1u << id;
    return mask;
}

constexpr uint32_t kInlineParents = Parents({1, 2, 3, 5, 6, 14});

constexpr std::array<uint32_t, 15> kAllowedParents = {
    0,                                // (no element 0)
    Parents({0, 14}),                 // TextFlow
    Parents({1, 2, 14}),              // div
    Parents({1, 2, 14}),              // p
    kInlineParents,                   // span
    Parents({1, 2, 3, 6, 14}),        // a
    Parents({1, 2, 3, 5, 14}),        // tcy
    Parents({8, 9, 10}),              // TextLayoutFormat
    kInlineParents,                   // linkNormalFormat
    kInlineParents,                   // linkHoverFormat
    kInlineParents,                   // linkActiveFormat
    Parents({1, 2, 3, 4, 5, 6, 14}),  // br
    Parents({1, 2, 3, 4, 5, 6, 14}),  // tab
    kInlineParents,                   // img
    0xFFFFFFFFu,                      // an unknown element: anywhere
};

}  // namespace

uint32_t CheckTLFContentModel(int32_t id, const OrvalisUserData& context, bool strict) {
    if (id < 1 || id > 14) return strict ? 8 : 5;
    if (id == 14) return 0;
    int parent = 0;
    if (!context.elementStack.empty()) {
        const uint32_t top = context.elementStack.back().id;
        // Placeholders (-1) and elements of other vocabularies admit nothing.
        if (top < 1 || top > 14) return strict ? 11 : 13;
        parent = static_cast<int>(top);
    }
    return (kAllowedParents[static_cast<size_t>(id)] >> parent) & 1u ? 0 : (strict ? 11 : 13);
}

}  // namespace orvl::tlf_interim
