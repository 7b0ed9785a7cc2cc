// Pieces the FXG reader's sources share: calls into the host's event table,
// parser names, the attribute-table interpreter of the element readers, and
// the element readers themselves.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/base/short_decimal.h"
#include "frame/error.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "frame/vocabulary/name_table.h"
#include "fxg/fxg_context.h"
#include "fxg/fxg_ids.h"
#include "fxg/fxg_reader.h"
#include "fxg/fxg_suite_traits.h"
#include "tlf/tlf_reader_internal.h"

namespace orvl::fxg_reader {

using tlf_reader::NameParts;

inline constexpr uint32_t kDomain = ORVALIS_DOMAIN_FXG_READER;
// The attribute name of reports about an element's private attributes.
inline constexpr const char kPrivateAttributes[] = "private attributes";

// Calls entry K of the host's FXG table with the handle first (the driver
// has checked the table); null when the host leaves the entry empty.
template <uint32_t K, class... A>
inline ::TRSError* Event(OrvalisFXGReaderData& reader, A&&... args) {
    return CallFXGEvent<K>(reader.fxgEventTable,
                           static_cast<OrvalisWriter*>(reader.fxgEventHandle),
                           std::forward<A>(args)...);
}

// An element's private-attribute map, made only when an attribute goes in
// (most elements carry none). The map lives in a union member so that an
// element without private attributes pays for no construction or clearing
// of its storage.
class ElementPrivAttrs {
public:
    ElementPrivAttrs() {}
    ElementPrivAttrs(const ElementPrivAttrs&) = delete;
    ElementPrivAttrs& operator=(const ElementPrivAttrs&) = delete;
    ~ElementPrivAttrs() {
        if (made_) map_.~OVPrivAttrs();
    }

    OVPrivAttrs& Map() {
        if (!made_) {
            ::new (static_cast<void*>(&map_)) OVPrivAttrs();
            made_ = true;
        }
        return map_;
    }
    bool IsEmpty() const { return !made_ || map_.IsEmpty(); }
    OVPrivAttrs* Get() { return made_ ? &map_ : nullptr; }

private:
    union {
        OVPrivAttrs map_;
    };
    bool made_ = false;
};

// Fills the map from the attributes of an element that has none of its own:
// 0, 9 (FXG attributes refused, or no attributes) or 10 (an attribute
// without a local name, or one the map refuses). With `allPrivate` every
// attribute goes into the map. The map is made only when one goes in.
uint32_t CollectFXGPrivateAttributes(OrvalisFXGReaderData& reader, const char* const* attributes,
                                     ElementPrivAttrs& map, bool allPrivate);
// One attribute an element does not know: a foreign one goes into the map
// (0); an FXG one is 9 and goes into the map only in a newer document.
uint32_t ReadFXGUnknownAttribute(OrvalisFXGReaderData& reader, const char* const* pair,
                                 ElementPrivAttrs& map);

// A map as an event argument: null when it holds nothing.
inline OrvalisPrivAttrs* PrivArgument(ElementPrivAttrs& map) {
    return map.IsEmpty() ? nullptr : PrivAttrsHandle(map.Get());
}

// The map of an element without attributes of its own (built only when the
// element has attributes); a non-zero collection code is reported.
void CollectElementAttributes(OrvalisFXGReaderData& reader, const char* const* attributes,
                              ElementPrivAttrs& map, bool allPrivate);

// Reports a record a host entry answered during the element `name`, with
// the element's key as attribute name.
void ReportHostAnswer(OrvalisFXGReaderData& reader, const ::TRSError* answer,
                      const NameParts& name);

// ---- Attribute tables ------------------------------------------------------------
//
// An element reader lists its attributes as rows; ReadAttributes walks the
// start tag once, finds each attribute's row by name and applies the row's
// rule to the member the row points at. Names found in no row go to
// ReadFXGUnknownAttribute. Every failure is reported and leaves the member
// as it was, unless the rule says otherwise.

enum class Rule : uint8_t {
    kNumber,        // CKTReal: a number; code 12
    kNumberInRange, // CKTReal: a number, stored, then tested against [lo, hi]; code 12
    kPercent,       // CTLFDoublePercentUnion: a number, '%' allowed; code 12
    kInteger,       // int32_t: a number's leading integer part, saturated, in [lo, hi]
    kBool,          // bool: "true" or "false"; code 12
    kEnum,          // uint32_t: the index of a word of `words`; code 12
    kColor,         // CKTColor: "#" and six digits, or decimal; code 4, then black
    kIdentifier,    // const char*: stored, then tested (IsIdentifierText); code 12
    kCheckedIdentifier,  // const char*: stored only when IsIdentifierText; code 12
    kEmbedSource,   // const char*: "@Embed(" and a quoted path and ")"; code 18
    kBlendMode,     // uint32_t: a blend-mode name; code 12
    kText,          // const char*: any text
    kSymbolName,    // const char*: a letter or '_', then letters, digits or '_';
                    // anything else counts as absent, without a report
    kDropped,       // accepted and dropped
};

// Reader modes an attribute may be refused in (code 9).
enum Mode : uint8_t {
    kModeDefinition = 1,   // a Group inside a Definition
    kModePlaceObject = 2,  // a PlaceObject
    kModeRect = 4,         // the shapes
    kModeEllipse = 8,
    kModeLine = 16,
    kModePath = 32,
    kModeAlways = 0x80,    // every reading is in this mode
};

// What a row refused by the mode does after its code 9.
enum class Refused : uint8_t {
    kSkip,        // nothing more
    kRead,        // reads the value all the same
    kStoreText,   // stores the text without testing it
};

template <class V>
struct AttributeRow {
    const char* name;
    Rule rule;
    void* (*at)(V&);  // the member the value goes to (null for kDropped)
    const NameTable* words = nullptr;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    uint8_t refusedIn = 0;  // Mode bits
    Refused refused = Refused::kSkip;
    uint32_t failCode = kFXGReaderInvalidValue;  // of kInteger
};

// Member accessors; the pointer type checks the member's type.
#define ORVL_FXG_AT(V, Type, member)   \
    +[](V& v) -> void* {               \
        Type* p = &v.member;           \
        return p;                      \
    }

// One attribute against one row: applies the rule. True when the value was
// accepted.
bool ApplyRule(OrvalisFXGReaderData& reader, const char* name, const char* value, Rule rule,
               void* target, const NameTable* words, double lo, double hi, uint32_t failCode);

// Names found by text: open addressing over 256 slots of entry index + 1,
// keyed by the name's length and its first and last bytes, built at compile
// time from `nameAt(i)` for i < N. A name listed twice finds its first
// entry, as a walk from the top would.
inline constexpr size_t kNameSlots = 256;

constexpr size_t NameKey(const char* name, size_t length) {
    return (length * 97u + static_cast<unsigned char>(name[0]) * 31u +
            static_cast<unsigned char>(name[length - 1])) &
           (kNameSlots - 1);
}

// Whether a[0..length) and b[0..length) hold the same bytes, for names of
// 1 to 255 bytes: two loads that may overlap cover up to 16 bytes, without
// reading outside either name.
template <class Word>
inline Word LoadWord(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
template <class Word>
inline bool SameEnds(const char* a, const char* b, size_t length) {
    const size_t tail = length - sizeof(Word);
    return ((LoadWord<Word>(a) ^ LoadWord<Word>(b)) |
            (LoadWord<Word>(a + tail) ^ LoadWord<Word>(b + tail))) == 0;
}
constexpr bool SameBytes(const char* a, const char* b, size_t length) {
    if (std::is_constant_evaluated()) {
        for (size_t i = 0; i < length; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    if (length >= 8) {
        if (length <= 16) return SameEnds<uint64_t>(a, b, length);
        return std::memcmp(a, b, length) == 0;
    }
    if (length >= 4) return SameEnds<uint32_t>(a, b, length);
    if (length >= 2) return SameEnds<uint16_t>(a, b, length);
    return length == 0 || a[0] == b[0];
}

template <size_t N>
struct NameIndex {
    static_assert(N < 255, "an index holds at most 254 names");
    std::array<uint8_t, kNameSlots> slots{};
    std::array<uint8_t, N> lengths{};

    // The first entry named text[0..length), or N.
    template <class NameAt>
    constexpr size_t Find(const char* text, size_t length, NameAt nameAt) const {
        if (length == 0 || length > 255) return N;
        for (size_t slot = NameKey(text, length); slots[slot] != 0;
             slot = (slot + 1) & (kNameSlots - 1)) {
            const size_t entry = slots[slot] - 1u;
            if (lengths[entry] == length && SameBytes(nameAt(entry), text, length)) return entry;
        }
        return N;
    }
};

template <size_t N, class NameAt>
constexpr NameIndex<N> MakeNameIndex(NameAt nameAt) {
    NameIndex<N> index;
    for (size_t i = 0; i < N; ++i) {
        const size_t length = std::char_traits<char>::length(nameAt(i));
        if (length == 0 || length > 255) throw "an indexed name has 1 to 255 bytes";
        index.lengths[i] = static_cast<uint8_t>(length);
        size_t slot = NameKey(nameAt(i), length);
        while (index.slots[slot] != 0) slot = (slot + 1) & (kNameSlots - 1);
        index.slots[slot] = static_cast<uint8_t>(i + 1);
    }
    return index;
}

template <class Row>
struct RowValues;
template <class V, size_t N>
struct RowValues<const AttributeRow<V>[N]> {
    using type = V;
    static constexpr size_t count = N;
};

constexpr bool IsNumberRule(Rule rule) {
    return rule == Rule::kNumber || rule == Rule::kNumberInRange;
}

// A number rule's value: stored with its text; with a range, a value outside
// it is reported and kept.
inline void StoreNumber(OrvalisFXGReaderData& reader, const char* name, const char* value,
                        double number, void* target, bool ranged, double lo, double hi) {
    *static_cast<CKTReal*>(target) = CKTReal(number, value);
    if (ranged && (number < lo || number > hi)) {
        ReportFXGError(reader, kFXGReaderInvalidValue, name, value, kDomain);
    }
}

// Where each row's member lies in the table's record, found once per table
// from the rows' accessors (kNoMember for rows that store nothing), so that
// reading an attribute calls no accessor.
inline constexpr uint32_t kNoMember = std::numeric_limits<uint32_t>::max();

template <const auto& Rows>
const auto& MemberOffsets() {
    using Table = RowValues<std::remove_reference_t<decltype(Rows)>>;
    using V = typename Table::type;
    static const std::array<uint32_t, Table::count> offsets = [] {
        std::array<uint32_t, Table::count> found{};
        V probe;
        const auto* base = reinterpret_cast<const char*>(&probe);
        for (size_t i = 0; i < Table::count; ++i) {
            if (Rows[i].at == nullptr) {
                found[i] = kNoMember;
            } else {
                const auto* member = static_cast<const char*>(Rows[i].at(probe));
                found[i] = static_cast<uint32_t>(member - base);
            }
        }
        return found;
    }();
    return offsets;
}

// Applies the rows of `Rows` (a constant table) to the attributes; returns a
// bit per row index whose value was accepted. Numbers in the short decimal
// form are taken in place; every other value goes through ApplyRule.
template <const auto& Rows>
uint64_t ReadAttributes(OrvalisFXGReaderData& reader, const char* const* attributes,
                        typename RowValues<std::remove_reference_t<decltype(Rows)>>::type& values,
                        uint8_t mode, ElementPrivAttrs& map) {
    using Table = RowValues<std::remove_reference_t<decltype(Rows)>>;
    using V = typename Table::type;
    static_assert(Table::count <= 64, "a table has at most 64 rows");
    static constexpr auto nameAt = [](size_t i) { return Rows[i].name; };
    static constexpr NameIndex<Table::count> kIndex = MakeNameIndex<Table::count>(nameAt);
    static constexpr bool kHasNumbers = [] {
        for (const auto& row : Rows)
            if (IsNumberRule(row.rule)) return true;
        return false;
    }();
    uint64_t accepted = 0;
    if (attributes == nullptr) return accepted;
    const auto& offsets = MemberOffsets<Rows>();
    mode |= kModeAlways;
    for (const char* const* pair = attributes; pair[0] != nullptr; pair += 2) {
        const char* name = pair[0];
        const char* value = pair[1];
        const size_t index = kIndex.Find(name, std::strlen(name), nameAt);
        if (index == Table::count) {
            const uint32_t code = ReadFXGUnknownAttribute(reader, pair, map);
            if (code != 0) ReportFXGError(reader, code, name, value, kDomain);
            continue;
        }
        const AttributeRow<V>& row = Rows[index];
        void* target = offsets[index] == kNoMember
                           ? nullptr
                           : reinterpret_cast<char*>(&values) + offsets[index];
        if ((row.refusedIn & mode) != 0) {
            if (row.refused == Refused::kStoreText && target != nullptr) {
                *static_cast<const char**>(target) = value;
            }
            ReportFXGError(reader, kFXGReaderInvalidAttribute, name, value, kDomain);
            if (row.refused != Refused::kRead) continue;
        }
        if constexpr (kHasNumbers) {
            double number = 0;
            if (IsNumberRule(row.rule) && ScanShortDecimalText(value, number)) {
                StoreNumber(reader, name, value, number, target,
                            row.rule == Rule::kNumberInRange, row.lo, row.hi);
                accepted |= uint64_t{1} << index;
                continue;
            }
        }
        if (ApplyRule(reader, name, value, row.rule, target, row.words, row.lo, row.hi,
                      row.failCode)) {
            accepted |= uint64_t{1} << index;
        }
    }
    return accepted;
}

// ---- Element readers -------------------------------------------------------------

// Each reads its element's start tag and sends its one event; the result
// is the event's (null when no event went out).
::TRSError* ReadFXGGraphic(OrvalisFXGReaderData& reader, const char* const* attributes);
// `name`: the PlaceObject's element name, null for a Group. Throws
// orvl::error 19 for a second element inside a Definition.
::TRSError* ReadFXGGroup(OrvalisFXGReaderData& reader, const char* const* attributes,
                         const char* name);
// Rect, Ellipse, Line and Path by currentElementId (any other id sends
// nothing). A Path's data then goes out as path events, whose first
// non-null answer is reported with `name`'s key and ends the segments.
::TRSError* ReadFXGShape(OrvalisFXGReaderData& reader, const char* const* attributes,
                         const NameParts& name);
// Both require a source in the embed form (code 18 for a bad one, then 3).
::TRSError* ReadFXGBitmapImage(OrvalisFXGReaderData& reader, const char* const* attributes);
::TRSError* ReadFXGBitmapFill(OrvalisFXGReaderData& reader, const char* const* attributes);
// A bitmap source in the embed form: "@Embed(", a path in single or double
// quotes (opened and closed by the same quote character), ")".
bool IsEmbedSource(const char* text);
::TRSError* ReadFXGDefinition(OrvalisFXGReaderData& reader, const char* const* attributes);
// Unless the host declines the element (ORVALIS_FXG_DECLINED: `declined`
// is set and the result is null), its namespace (empty texts for absent
// attributes) becomes the current one and insideVariantContent is set,
// whatever the result; the element's end undoes both.
::TRSError* ReadFXGVariantContent(OrvalisFXGReaderData& reader, const char* const* attributes,
                                  bool& declined);

}  // namespace orvl::fxg_reader
