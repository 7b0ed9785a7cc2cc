// Pieces the TLF reader's sources share: parser names without copies, the
// calls into the host's event table and the flat forms of the formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "frame/context/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "frame/records/tlf_records.h"
#include "frame/static_records.h"
#include "tlf/tlf_reader.h"
#include "orvalis/orvalis.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_writer_flat.h"
#include "tlf/tlf_context.h"

namespace orvl::tlf_reader {

// The host's TLF event table has the TLF writer suite's layout.
using TLFEventTable = ::OrvalisTLFWriterSuite;
inline constexpr uint64_t kTLFEventTableWords = ORVALIS_TLF_WRITER_SUITE_WORDS;

// TLF element ids.
enum TLFElementId : int32_t {
    kNoTLFElement = -1,
    kTextFlow = 1,
    kDiv = 2,
    kP = 3,
    kSpan = 4,
    kA = 5,
    kTcy = 6,
    kTextLayoutFormat = 7,
    kLinkNormalFormat = 8,
    kLinkHoverFormat = 9,
    kLinkActiveFormat = 10,
    kBr = 11,
    kTab = 12,
    kImg = 13,
    kUnknownElement = 14,
};

// ---- Parser names -----------------------------------------------------------

// An expat name split in place: URI '^' local name '^' prefix, the parts
// after the first only with a namespace.
struct NameParts {
    std::string_view whole;
    std::string_view uri;
    std::string_view local;
    std::string_view prefix;
    bool copied = false;  // the local name is followed by a prefix
    bool inExpectedUri = false;  // the URI is the expected one

    // `expectedUri` is the URI the name most likely has (the document's
    // namespace): a name that starts with it is split without reading the
    // URI twice.
    explicit NameParts(const char* name, std::string_view expectedUri = {}) {
        if (name == nullptr) return;
        const char* localStart = name;
        if (!expectedUri.empty() &&
            std::strncmp(name, expectedUri.data(), expectedUri.size()) == 0 &&
            name[expectedUri.size()] == '^') {
            uri = std::string_view(name, expectedUri.size());
            localStart = name + expectedUri.size() + 1;
            inExpectedUri = true;
        } else {
            const char* separator = strchrnul(name, '^');
            if (*separator == '\0') {
                whole = local = std::string_view(name, static_cast<size_t>(separator - name));
                return;
            }
            uri = std::string_view(name, static_cast<size_t>(separator - name));
            localStart = separator + 1;
        }
        const char* localEnd = strchrnul(localStart, '^');
        local = std::string_view(localStart, static_cast<size_t>(localEnd - localStart));
        const char* end = localEnd;
        if (*localEnd == '^') {
            const size_t prefixSize = std::strlen(localEnd + 1);
            prefix = std::string_view(localEnd + 1, prefixSize);
            end = localEnd + 1 + prefixSize;
            copied = true;  // LocalName copies the local name when asked
        }
        whole = std::string_view(name, static_cast<size_t>(end - name));
    }
    NameParts(const NameParts&) = delete;
    NameParts& operator=(const NameParts&) = delete;

    // The local name as a NUL-terminated text.
    const char* LocalName() const {
        if (copied) {
            if (local.size() < sizeof localBuffer_) {
                std::memcpy(localBuffer_, local.data(), local.size());
                localBuffer_[local.size()] = '\0';
                return localBuffer_;
            }
            if (!longLocal_) longLocal_ = std::make_unique<std::string>(local);
            return longLocal_->c_str();
        }
        return local.data() != nullptr ? local.data() : "";
    }
    // URI ':' prefix ':' local name, the key that names an element in reports.
    std::string Key() const {
        std::string key;
        key.reserve(uri.size() + prefix.size() + local.size() + 2);
        key.append(uri).append(1, ':').append(prefix).append(1, ':').append(local);
        return key;
    }

private:
    // The local name, copied by LocalName when it is not NUL-terminated in
    // place: short ones into the buffer, longer ones onto the heap (most
    // names have no prefix: nothing is made, nothing to free).
    mutable char localBuffer_[48];
    mutable std::unique_ptr<std::string> longLocal_;
};

// Called inside a catch block: reports the exception being handled, an
// orvl::error with its own code, anything else as code 1 "User abort", with
// the element's key as name text when a name is given.
void ReportCaught(OrvalisTLFReaderData& context, const NameParts* name);

// ---- Event calls ------------------------------------------------------------

// Entry `Entry` of the host's table: null when no table is set or the host
// leaves the entry empty, and also for a table the reader does not accept,
// which sets `refused`.
template <auto Entry>
ORVL_FLAT_INLINE inline auto EventEntry(const OrvalisTLFReaderData& context, bool& refused) {
    const auto* table = static_cast<const TLFEventTable*>(context.tlfEventTable);
    refused = false;
    decltype(table->*Entry) function = nullptr;
    if (table == nullptr) return function;
    if (!IsAcceptedTLFEventTable(table)) {
        refused = true;
        return function;
    }
    return table->*Entry;
}

// The answer to an event a refused table cannot take: domain 4, code 3 (out
// of line: every event call has this rare branch).
[[gnu::cold, gnu::noinline]] inline ::TRSError* RefusedTableRecord() {
    return vtrs::ToHost(StaticRecord<ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization,
                                     ORVALIS_SEVERITY_FATAL>());
}

// Calls entry `Entry` of the host's table with the handle first; null when
// no table is set or the host leaves the entry empty; domain 4, code 3 for a
// table the reader does not accept.
template <auto Entry, class... Args>
ORVL_FLAT_INLINE inline ::TRSError* CallEvent(OrvalisTLFReaderData& context, Args&&... args) {
    bool refused = false;
    const auto function = EventEntry<Entry>(context, refused);
    if (function == nullptr) return refused ? RefusedTableRecord() : nullptr;
    return function(static_cast<OrvalisWriter*>(context.tlfEventHandle), std::forward<Args>(args)...);
}

// ---- Flat formats -------------------------------------------------------------

using FlatGroup = FlatTLFGroup;
using FlatContainer = FlatTLFContainer;
using FlatParagraph = FlatTLFParagraph;
using FlatLeaf = FlatTLFCharacter;

// CallEventAfter<Entry>(context, groups...)(rest...) calls entry `Entry` with
// the flat groups' arguments followed by `rest`, as CallEvent does. The entry
// is found first, so that the flat words are read from the records straight
// into the call's arguments (and not at all when there is no entry).
template <auto Entry, class... Groups>
auto CallEventAfter(OrvalisTLFReaderData& context, const Groups&... groups) {
    return [&context, &groups...](auto... rest) ORVL_FLAT_INLINE -> ::TRSError* {
        bool refused = false;
        const auto function = EventEntry<Entry>(context, refused);
        if (function == nullptr) return refused ? RefusedTableRecord() : nullptr;
        auto* const handle = static_cast<OrvalisWriter*>(context.tlfEventHandle);
        return WithTLFGroups(
            [&](auto... a) ORVL_FLAT_INLINE { return function(handle, a..., rest...); },
            groups...);
    };
}

// The flat form of a record kept for many calls: the group's words in place,
// the reals among them pointing at copies the block holds (so a block is
// filled where it stays). Texts are borrowed from the record.
template <const auto& Fields>
class FlatBlock {
public:
    using Record = typename FlatAttributeGroup<Fields>::Record;
    using Words = FlatAttributeArgs<Fields>;

    FlatBlock() = default;
    FlatBlock(const FlatBlock&) = delete;
    FlatBlock& operator=(const FlatBlock&) = delete;

    void Fill(const Record& record) {
        const FlatAttributeGroup<Fields> group(record);
        group.With([this](auto... words) { words_ = Words(words...); });
        std::size_t next = 0;
        std::apply([&](auto&... word) { (Own(word, next), ...); }, words_);
    }

    // Calls f with the group's words, as FlatAttributeGroup::With does.
    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
        return std::apply(f, words_);
    }

private:
    template <class W>
    static void Own(W&, std::size_t&) {}
    void Own(const TaggedReal*& real, std::size_t& next) {
        if (real == nullptr || next == reals_.size()) return;
        reals_[next] = *real;
        real = &reals_[next++];
    }

    Words words_{};
    std::array<TaggedReal, flat_detail::Layout<Fields>::kReals> reals_{};
};

// The flat forms of the innermost character and paragraph records of the
// format stacks, each with the serial of the stack entry it was made from
// (0: none yet). Most events pass the enclosing element's formats on, so
// their words are made once per format rather than once per event.
struct FlatFormatBlocks {
    std::uint64_t leafSerial = 0;
    FlatBlock<kTLFCharacterFields> leaf;
    std::uint64_t paragraphSerial = 0;
    FlatBlock<kTLFParagraphFields> paragraph;
    // The flat forms of an element's own records, remade for each event that
    // passes them, so that every event has one call whichever form it passes.
    FlatBlock<kTLFCharacterFields> ownLeaf;
    FlatBlock<kTLFParagraphFields> ownParagraph;
};

FlatFormatBlocks& MakeFlatFormatBlocks(OrvalisTLFReaderData& context);
inline FlatFormatBlocks& FlatFormatBlocksOf(OrvalisTLFReaderData& context) {
    return context.flatBlocks ? *context.flatBlocks : MakeFlatFormatBlocks(context);
}

// The flat form of the innermost entry of the character or paragraph stack.
// Only for an entry its element has finished with: the one an element pushes
// is still being changed until its Begin entry has answered.
template <class Block, class Stack>
inline const Block& KeptFlatForm(Block& block, std::uint64_t& serial, const Stack& stack) {
    if (serial != stack.BackSerial()) {
        block.Fill(stack.back());
        serial = stack.BackSerial();
    }
    return block;
}
inline const FlatBlock<kTLFCharacterFields>& InnermostFlatLeaf(OrvalisTLFReaderData& context) {
    FlatFormatBlocks& blocks = FlatFormatBlocksOf(context);
    return KeptFlatForm(blocks.leaf, blocks.leafSerial, context.tlf.characterStack);
}
inline const FlatBlock<kTLFParagraphFields>& InnermostFlatParagraph(
    OrvalisTLFReaderData& context) {
    FlatFormatBlocks& blocks = FlatFormatBlocksOf(context);
    return KeptFlatForm(blocks.paragraph, blocks.paragraphSerial, context.tlf.paragraphStack);
}

// The flat form of `record` for one event: the kept block of the stack's
// innermost entry when `innermost` says the record is that finished entry,
// else the record's own block, filled for the call (out of line: it is the
// less common case, and one body serves every element kind).
const FlatBlock<kTLFCharacterFields>& FlatLeafOf(OrvalisTLFReaderData& context,
                                                 const CTLFTextLeafAttrs& record, bool innermost);
const FlatBlock<kTLFParagraphFields>& FlatParagraphOf(OrvalisTLFReaderData& context,
                                                      const CTLFParagraphAttrs& record,
                                                      bool innermost);

// Calls f with the flat form of `record` (FlatLeafOf, FlatParagraphOf).
template <class F>
ORVL_FLAT_INLINE inline decltype(auto) WithFlatLeaf(OrvalisTLFReaderData& context,
                                                    const CTLFTextLeafAttrs& record,
                                                    bool innermost, F&& f) {
    return f(FlatLeafOf(context, record, innermost));
}
template <class F>
ORVL_FLAT_INLINE inline decltype(auto) WithFlatParagraph(OrvalisTLFReaderData& context,
                                                         const CTLFParagraphAttrs& record,
                                                         bool innermost, F&& f) {
    return f(FlatParagraphOf(context, record, innermost));
}

// A private-attribute map as an argument: null when it is empty.
inline OrvalisPrivAttrs* PrivArgument(OVPrivAttrs& map) {
    return map.IsEmpty() ? nullptr : PrivAttrsHandle(&map);
}

// ---- State ----------------------------------------------------------------------

inline constexpr TLFStateFlag kInLink = kTLFInLink;
inline constexpr TLFStateFlag kInTcy = kTLFInTcy;
inline constexpr TLFStateFlag kParagraphImplicit = kTLFParagraphImplicit;
inline constexpr TLFStateFlag kParagraphOpen = kTLFParagraphOpen;
inline constexpr TLFStateFlag kSpanImplicit = kTLFSpanImplicit;
inline constexpr TLFStateFlag kSpanOpen = kTLFSpanOpen;

inline bool Flag(const OrvalisTLFReaderData& c, TLFStateFlag f) {
    return GetTLFStateFlag(c.tlf, f);
}
inline void SetFlag(OrvalisTLFReaderData& c, TLFStateFlag f, bool value) {
    SetTLFStateFlag(c.tlf, f, value);
}

}  // namespace orvl::tlf_reader
