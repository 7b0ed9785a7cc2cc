// The TLF vocabulary as the TLF reader and writer share it: element ids,
// which element may stand in which, and the open-element flags of the TLF
// state (OrvalisTLFData::stateFlags).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <tuple>

#include "frame/context/context.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "tlf/tlf_context.h"

namespace orvl {

// TLF element ids (the indexes of TLFElementName). Inside a DKM document the
// same elements are DKM ids 353..365, inside FXG rich text FXG ids 48..59
// (from div on).
enum TLFElementId : uint32_t {
    kTLFTextFlow = 1,
    kTLFDiv = 2,
    kTLFParagraph = 3,
    kTLFSpan = 4,
    kTLFLink = 5,
    kTLFTcy = 6,
    kTLFTextLayoutFormat = 7,
    kTLFLinkNormalFormat = 8,
    kTLFLinkHoverFormat = 9,
    kTLFLinkActiveFormat = 10,
    kTLFBreak = 11,
    kTLFTab = 12,
    kTLFImage = 13,
    kTLFUnknownElement = 14,  // an element outside the vocabulary, as the TLF reader keeps it
};

// The parent id a reader pushes for an element it refused: every TLF child
// of it is refused in turn.
inline constexpr uint32_t kTLFPlaceholderId = 0xFFFFFFFFu;

// Codes of CheckTLFContentModel.
inline constexpr uint32_t kTLFReaderWrongChild = kFXGReaderWrongChild;  // strict (reader)
inline constexpr uint32_t kTLFReaderInvalidTag = kFXGReaderInvalidElement;
inline constexpr uint32_t kTLFWriterWrongChild = kCodeWrongChild;  // not strict (writer)
inline constexpr uint32_t kTLFWriterInvalidTag = kCodeInvalidElement;

namespace tlf_content_detail {

// Bit p (1..14) allows parent id p; bit 0 allows standing without a parent.
constexpr uint32_t Parents(std::initializer_list<uint32_t> ids) {
    uint32_t bits = 0;
    for (uint32_t id : ids) bits |= 1u << id;
    return bits;
}

inline constexpr uint32_t kNoParent = 0;
inline constexpr uint32_t kAnyParent = 0xFFFFFFFFu;

// Allowed parents by element id.
inline constexpr std::array<uint32_t, 15> kAllowedParents = {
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
inline constexpr std::array<std::string_view, kTLFImage + 1> kTLFNames = [] {
    std::array<std::string_view, kTLFImage + 1> names{};
    for (uint32_t id = kTLFTextFlow; id <= kTLFImage; ++id) names[id] = TLFElementName.names[id];
    return names;
}();

inline constexpr size_t kLongestTLFName = 16;
static_assert(kTLFNames[kTLFLinkActiveFormat].size() == kLongestTLFName);

// The names by a hash of their length and two of their letters: a slot
// holds at most one id, so a look-up compares one name.
inline constexpr uint32_t kTLFNameSlots = 32;
constexpr uint32_t TLFNameHash(std::string_view name) {
    const size_t n = name.size();
    return (static_cast<uint32_t>(n) + static_cast<uint8_t>(name[0]) * 3u +
            static_cast<uint8_t>(name[n / 2]) * 4u) % kTLFNameSlots;
}
inline constexpr auto kTLFNameSlotIds = [] {
    std::array<uint8_t, kTLFNameSlots> slots{};
    for (uint32_t id = kTLFTextFlow; id <= kTLFImage; ++id) {
        const uint32_t at = TLFNameHash(kTLFNames[id]);
        if (slots[at] != 0) throw "two TLF element names share a slot";
        slots[at] = static_cast<uint8_t>(id);
    }
    return slots;
}();

}  // namespace tlf_content_detail

// The name of TLF element `id` (1..13).
inline std::string_view TLFElementLocalName(uint32_t id) { return tlf_content_detail::kTLFNames[id]; }

// The TLF element (1..13) a local name names, or 0: the answer of the TLF
// hash table for these names, found without hashing (readers look up every
// start tag, so the look-up is made in place).
inline uint32_t FindTLFElementId(std::string_view localName) {
    using namespace tlf_content_detail;
    if (localName.empty() || localName.size() > kLongestTLFName) return 0;
    const uint32_t id = kTLFNameSlotIds[TLFNameHash(localName)];
    return id != 0 && SameName(kTLFNames[id], localName) ? id : 0;
}

// Whether element `id` may stand in the element `parentId` (no parent:
// hasParent false). 0 when it may; else, strict (the reader) 11 for a
// refused parent and 8 for an id outside 1..14, not strict (the writer) 13
// and 5. Parents outside 1..14 (an FXG unknown element, a placeholder) are
// refused except for id 14.
inline uint32_t CheckTLFChild(uint32_t id, bool hasParent, uint32_t parentId, bool strict) {
    using namespace tlf_content_detail;
    if (id < kTLFTextFlow || id > kTLFUnknownElement)
        return strict ? kTLFReaderInvalidTag : kTLFWriterInvalidTag;
    const uint32_t allowed = kAllowedParents[id];
    bool ok = false;
    if (allowed == kAnyParent) ok = true;
    else if (!hasParent) ok = (allowed & 1u) != 0;
    else if (parentId >= kTLFTextFlow && parentId <= kTLFUnknownElement)
        ok = (allowed & (1u << parentId)) != 0;
    if (ok) return 0;
    return strict ? kTLFReaderWrongChild : kTLFWriterWrongChild;
}

// The same with the innermost open element of the context as the parent.
inline uint32_t CheckTLFContentModel(uint32_t id, const OrvalisUserData& context, bool strict) {
    const ElementRecord* top = TopOpenElement(context);
    return CheckTLFChild(id, top != nullptr, top != nullptr ? top->id : 0, strict);
}

// Indexes into OrvalisTLFData::stateFlags. Bytes 0 to 3 hold the TLF
// reader's inline depth (open a and tcy elements, a u32); one byte per flag
// follows.
enum TLFStateFlag : std::size_t {
    kTLFSpanImplicit = 4,       // the open span was opened by a reader for bare text
    kTLFParagraphImplicit = 5,  // the open paragraph was opened by a reader
    kTLFSpanOpen = 6,
    kTLFParagraphOpen = 7,
    kTLFInTcy = 8,
    kTLFInLink = 9,
};
static_assert(kTLFInLink < std::tuple_size_v<decltype(OrvalisTLFData::stateFlags)>);

inline bool GetTLFStateFlag(const OrvalisTLFData& tlf, TLFStateFlag flag) {
    return tlf.stateFlags[flag] != 0;
}
inline void SetTLFStateFlag(OrvalisTLFData& tlf, TLFStateFlag flag, bool value) {
    tlf.stateFlags[flag] = value ? 1 : 0;
}
// The reader's inline depth (open a and tcy elements), bytes 0 to 3.
inline uint32_t TLFInlineDepth(const OrvalisTLFData& tlf) {
    uint32_t depth = 0;
    std::memcpy(&depth, tlf.stateFlags.data(), sizeof depth);
    return depth;
}
inline void SetTLFInlineDepth(OrvalisTLFData& tlf, uint32_t depth) {
    std::memcpy(tlf.stateFlags.data(), &depth, sizeof depth);
}

}  // namespace orvl
