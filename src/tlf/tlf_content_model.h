// The TLF vocabulary as the TLF reader and writer share it: element ids,
// which element may stand in which, and the open-element flags of the TLF
// state (OrvalisTLFData::stateFlags).
#pragma once

#include <cstring>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "frame/context/context.h"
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

// The name of TLF element `id` (1..13).
std::string_view TLFElementLocalName(uint32_t id);

// The TLF element (1..13) a local name names, or 0: the answer of the TLF
// hash table for these names, found without hashing (readers look up every
// start tag).
uint32_t FindTLFElementId(std::string_view localName);

// The parent id a reader pushes for an element it refused: every TLF child
// of it is refused in turn.
inline constexpr uint32_t kTLFPlaceholderId = 0xFFFFFFFFu;

// Codes of CheckTLFContentModel.
inline constexpr uint32_t kTLFReaderWrongChild = kFXGReaderWrongChild;  // strict (reader)
inline constexpr uint32_t kTLFReaderInvalidTag = kFXGReaderInvalidElement;
inline constexpr uint32_t kTLFWriterWrongChild = kCodeWrongChild;  // not strict (writer)
inline constexpr uint32_t kTLFWriterInvalidTag = kCodeInvalidElement;

// Whether element `id` may stand in the element `parentId` (no parent:
// hasParent false). 0 when it may; else, strict (the reader) 11 for a
// refused parent and 8 for an id outside 1..14, not strict (the writer) 13
// and 5. Parents outside 1..14 (an FXG unknown element, a placeholder) are
// refused except for id 14.
uint32_t CheckTLFChild(uint32_t id, bool hasParent, uint32_t parentId, bool strict);

// The same with the innermost open element of the context as the parent.
uint32_t CheckTLFContentModel(uint32_t id, const OrvalisUserData& context, bool strict);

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
