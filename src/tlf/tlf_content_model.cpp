/*
 * Maps TLF element names to ids and back, and decides which element may stand in which. Both work
 * from tables built at compile time: a name is sought among the ids of its length, and a parent is
 * tested as one bit of the child's mask. The context check supplies the innermost open element as
 * that parent.
 */
#include "tlf/tlf_content_model.h"

#include <array>
#include <initializer_list>

#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/context/element_stack.h"

namespace orvl {
namespace {

// Bit p (1..14) allows parent id p; bit 0 allows standing without a parent.
constexpr uint32_t Parents(std::initializer_list<uint32_t> ids) {
    uint32_t bits = 0;
    // TextFlow's ids 0 and 14, for example, give 0x4001.
    for (uint32_t id : ids) bits |= 1u << id;
    return bits;
}

constexpr uint32_t kNoParent = 0;
constexpr uint32_t kAnyParent = 0xFFFFFFFFu;

// Allowed parents by element id.
constexpr std::array<uint32_t, 15> kAllowedParents = {
    0,                                                        // (none)
    Parents({kNoParent, kTLFUnknownElement}),                 // TextFlow
    Parents({kTLFTextFlow, kTLFDiv, kTLFUnknownElement}),     // div
    Parents({kTLFTextFlow, kTLFDiv, kTLFUnknownElement}),     // p
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFTcy, kTLFUnknownElement}),  // span
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFTcy, kTLFUnknownElement}),   // a
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFUnknownElement}),  // tcy
    Parents({kTLFLinkNormalFormat, kTLFLinkHoverFormat, kTLFLinkActiveFormat}),     // TextLayoutFormat
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFTcy, kTLFUnknownElement}),  // linkNormalFormat
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFTcy, kTLFUnknownElement}),  // linkHoverFormat
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFTcy, kTLFUnknownElement}),  // linkActiveFormat
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFSpan, kTLFLink, kTLFTcy,
             kTLFUnknownElement}),  // br
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFSpan, kTLFLink, kTLFTcy,
             kTLFUnknownElement}),  // tab
    Parents({kTLFTextFlow, kTLFDiv, kTLFParagraph, kTLFLink, kTLFTcy, kTLFUnknownElement}),  // img
    kAnyParent,                                               // unknown element
};

// The names of ids 1..13 with their lengths.
constexpr std::array<std::string_view, kTLFImage + 1> kTLFNames = [] {
    std::array<std::string_view, kTLFImage + 1> names{};
    for (uint32_t id = kTLFTextFlow; id <= kTLFImage; ++id) names[id] = TLFElementName.names[id];
    return names;
}();

}  // namespace

// Takes ids 0 to 13, 0 giving an empty name; the unknown element, 14, has no entry.
std::string_view TLFElementLocalName(uint32_t id) { return kTLFNames[id]; }

// The ids of the names of each length, first letters apart.
constexpr size_t kLongestTLFName = 16;
constexpr size_t kMostTLFNamesOfALength = 4;
constexpr auto kTLFNamesByLength = [] {
    std::array<std::array<uint8_t, kMostTLFNamesOfALength>, kLongestTLFName + 1> byLength{};
    for (uint32_t id = kTLFTextFlow; id <= kTLFImage; ++id) {
        auto& ids = byLength[kTLFNames[id].size()];
        // Real ids start at 1, so 0 can mark a free place.
        size_t at = 0;
        while (ids[at] != 0) ++at;
        ids[at] = static_cast<uint8_t>(id);
    }
    return byLength;
}();
static_assert(kTLFNames[kTLFLinkActiveFormat].size() == kLongestTLFName);

uint32_t FindTLFElementId(std::string_view localName) {
    // The length picks the row below, so a longer name must leave here.
    if (localName.empty() || localName.size() > kLongestTLFName) return 0;
    for (const uint8_t id : kTLFNamesByLength[localName.size()]) {
        // Rows fill from the left, so the first 0 ends the search; the full row of length 3 (div,
        // tcy, tab, img) runs to its end instead.
        if (id == 0) break;
        const std::string_view name = kTLFNames[id];
        if (name[0] == localName[0] && SameName(name, localName)) return id;
    }
    return 0;
}

uint32_t CheckTLFChild(uint32_t id, bool hasParent, uint32_t parentId, bool strict) {
    // Must precede the table look-up, which has entries for 0 to 14 only.
    if (id < kTLFTextFlow || id > kTLFUnknownElement)
        return strict ? kTLFReaderInvalidTag : kTLFWriterInvalidTag;
    // For p the mask is 0x4006: a div parent tests bit 2 and passes, a span parent tests bit 4 and
    // fails.
    const uint32_t allowed = kAllowedParents[id];
    // Stays false for a parent id outside 1..14, which is never used as a shift count: shifting by
    // 32 or more is undefined.
    bool ok = false;
    // Tested first so that an unknown element is accepted even under a parent id the last branch
    // would refuse.
    if (allowed == kAnyParent) ok = true;
    else if (!hasParent) ok = (allowed & 1u) != 0;
    else if (parentId >= kTLFTextFlow && parentId <= kTLFUnknownElement)
        ok = (allowed & (1u << parentId)) != 0;
    if (ok) return 0;
    return strict ? kTLFReaderWrongChild : kTLFWriterWrongChild;
}

uint32_t CheckTLFContentModel(uint32_t id, const OrvalisUserData& context, bool strict) {
    const ElementRecord* top = TopOpenElement(context);
    // With no open element the 0 is only a filler, since hasParent is false.
    return CheckTLFChild(id, top != nullptr, top != nullptr ? top->id : 0, strict);
}

}  // namespace orvl
