// What the TLF reader takes from the TLF writer side until that side is in
// the tree: the layout of the TLF event table (the TLF writer suite's entry
// order and prototypes), the TLF content model and the meaning of the TLF
// state flags. Everything here lives in orvl::tlf_interim and is replaced by
// the shared definitions once they exist; the reader reaches it only through
// the names below.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/context.h"
#include "orvalis/core_suite.h"
#include "orvalis/orvalis.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl::tlf_interim {

// Flattened argument groups of the TLF event table.
#define ORVL_TLF_G                                                                                 \
    const TaggedReal*, const TaggedReal*, const TaggedReal*, const TaggedReal*, const TaggedReal*, \
        uint32_t, const TaggedReal*, const char*, uint32_t, uint32_t, uint32_t, uint32_t
#define ORVL_TLF_F                                                                             \
    uint32_t, uint32_t, const TaggedReal*, uint32_t, const TaggedReal*, uint32_t,              \
        const TaggedReal*, uint32_t, const TaggedReal*, uint32_t, uint32_t, const TaggedReal*, \
        uint32_t, uint32_t, uint32_t, const TaggedReal*, uint32_t, const TaggedReal*, uint32_t
#define ORVL_TLF_P                                                                              \
    uint32_t, uint32_t, const TaggedReal*, const TaggedReal*, const TaggedReal*,                \
        const TaggedReal*, const TaggedReal*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, \
        const char*
#define ORVL_TLF_L                                                                                \
    const void*, const char*, const TaggedReal*, uint32_t, uint32_t, uint32_t, const TaggedReal*, \
        uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, const TaggedReal*, uint32_t,  \
        uint32_t, const TaggedReal*, uint32_t, uint16_t, uint16_t, uint16_t, uint32_t,            \
        const TaggedReal*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,            \
        const char*, uint32_t, const TaggedReal*, uint32_t, const TaggedReal*, uint32_t, uint32_t

// The 28 entries in table order: entry number, name, parameters.
#define ORVL_TLF_EVENT_LIST(X)                                                                \
    X(1, OnError, (void*, uint32_t, ::TRSError*))                                             \
    X(2, SetParser, (void*, OrvalisParser*))                                                  \
    X(3, BeginTextFlow,                                                                       \
      (void*, ORVL_TLF_G, ORVL_TLF_F, ORVL_TLF_P, ORVL_TLF_L, OrvalisPrivAttrs*))             \
    X(4, EndTextFlow, (void*))                                                                \
    X(5, Begindiv, (void*, ORVL_TLF_F, ORVL_TLF_P, ORVL_TLF_L, OrvalisPrivAttrs*))            \
    X(6, Enddiv, (void*))                                                                     \
    X(7, Beginp, (void*, ORVL_TLF_P, ORVL_TLF_L, OrvalisPrivAttrs*, uint32_t))                \
    X(8, Endp, (void*, uint32_t))                                                             \
    X(9, Beginspan, (void*, ORVL_TLF_L, OrvalisPrivAttrs*, uint32_t))                         \
    X(10, Endspan, (void*, uint32_t))                                                         \
    X(11, Begina, (void*, ORVL_TLF_L, const char*, const char*, OrvalisPrivAttrs*))           \
    X(12, Enda, (void*))                                                                      \
    X(13, Begintcy, (void*, ORVL_TLF_L, OrvalisPrivAttrs*))                                   \
    X(14, Endtcy, (void*))                                                                    \
    X(15, WriteTextLayoutFormat, (void*, ORVL_TLF_L, OrvalisPrivAttrs*))                      \
    X(16, BeginlinkNormalFormat, (void*, OrvalisPrivAttrs*))                                  \
    X(17, EndlinkNormalFormat, (void*))                                                       \
    X(18, BeginlinkHoverFormat, (void*, OrvalisPrivAttrs*))                                   \
    X(19, EndlinkHoverFormat, (void*))                                                        \
    X(20, BeginlinkActiveFormat, (void*, OrvalisPrivAttrs*))                                  \
    X(21, EndlinkActiveFormat, (void*))                                                       \
    X(22, Writebr, (void*, OrvalisPrivAttrs*))                                                \
    X(23, Writetab, (void*, OrvalisPrivAttrs*))                                               \
    X(24, Writeimg,                                                                           \
      (void*, ORVL_TLF_L, uint32_t, const TaggedReal*, uint32_t, uint32_t, const TaggedReal*, \
       uint32_t, const char*, OrvalisPrivAttrs*))                                             \
    X(25, WriteCharacters, (void*, const char*))                                              \
    X(26, WriteRawText, (void*, const char*))                                                 \
    X(27, BeginUnknownElement, (void*, const char*, OrvalisPrivAttrs*))                       \
    X(28, EndUnknownElement, (void*, const char*))

// The table: the count word (29), then the 28 entries.
struct TLFEventTable {
    uint64_t count;
#define ORVL_TLF_MEMBER(k, name, params) ::TRSError*(*name)params;
    ORVL_TLF_EVENT_LIST(ORVL_TLF_MEMBER)
#undef ORVL_TLF_MEMBER
};

inline constexpr uint64_t kTLFEventTableWords = 29;
static_assert(sizeof(TLFEventTable) == kTLFEventTableWords * sizeof(uint64_t));

#undef ORVL_TLF_G
#undef ORVL_TLF_F
#undef ORVL_TLF_P
#undef ORVL_TLF_L

// ---- TLF state flags ------------------------------------------------------
// OrvalisTLFData::stateFlags: bytes 0..3 the inline depth (open `a` and
// `tcy`), then one byte per flag.
enum TLFStateFlag : int {
    kSpanImplicit = 4,
    kParagraphImplicit = 5,
    kSpanOpen = 6,
    kParagraphOpen = 7,
    kInTcy = 8,
    kInLink = 9,
};

inline bool GetFlag(const OrvalisTLFData& tlf, TLFStateFlag flag) {
    return tlf.stateFlags[flag] != 0;
}
inline void SetFlag(OrvalisTLFData& tlf, TLFStateFlag flag, bool value) {
    tlf.stateFlags[flag] = value ? 1 : 0;
}
inline uint32_t InlineDepth(const OrvalisTLFData& tlf) {
    uint32_t depth = 0;
    std::memcpy(&depth, tlf.stateFlags.data(), sizeof depth);
    return depth;
}
inline void SetInlineDepth(OrvalisTLFData& tlf, uint32_t depth) {
    std::memcpy(tlf.stateFlags.data(), &depth, sizeof depth);
}

// ---- Content model --------------------------------------------------------

// 0 when the TLF element `id` (1..14) may open inside the innermost open
// element of the context; otherwise 11 (strict) or 13 for a refused parent,
// 8 (strict) or 5 for an id outside 1..14. An element with id -1 on the
// stack (a refused element's placeholder) admits only id 14.
uint32_t CheckTLFContentModel(int32_t id, const OrvalisUserData& context, bool strict);

}  // namespace orvl::tlf_interim
