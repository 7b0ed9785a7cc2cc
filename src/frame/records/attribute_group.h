// Attribute groups written once. A group of attributes that a record holds
// (the FXG display-object group, the TLF container, paragraph and character
// formats) is one list of rows, a .def file (see attribute_list_begin.h).
// From that list come:
//   - the record's members and their defaults (attribute_list_members.h);
//   - the group's field table, a constexpr tuple of AttrField, one per row
//     (attribute_list_fields.h, attribute_group_fields.h), from which the
//     reader's parse rows, the attribute writer, the element digest, the flat
//     arguments in both directions (flat_records.h) and the record
//     operations below are generated at compile time.
//
// Adding a group: write its .def, include attribute_list_members.h and the
// .def inside the record class, and define its field table next to the
// others with attribute_list_fields.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "frame/records/attribute_records.h"
#include "frame/vocabulary/name_table.h"

namespace orvl {

// How a row's value is held and read.
enum class AttrKind : uint8_t {
    Real,         // CKTReal: a number within [min, max]; keeps its text
    Keyword,      // uint32_t: the index of one of the words
    Bool,         // bool: "true" or "false"
    Text,         // const char*: any text
    Identifier,   // const char*: empty, or a letter then letters, digits or '_'
    Color,        // CKTColor: "#RRGGBB" or a decimal number (bad: code 4)
    Percent,      // CTLFDoublePercentUnion: number in [min, max] or percentage in [percentMin, percentMax]
    BlendMode,    // uint32_t: a blend-mode name
    KindReal,     // kind word and CKTReal: a keyword (kind = its index, from 1) or a number (kind 0)
    KindCount,    // kind word and uint32_t: a keyword, or an unsigned integer (kind 0)
    KindColor,    // kind word and CKTColor: a keyword, or a colour (kind 0)
    KindPercent,  // kind word and CTLFDoublePercentUnion: a keyword, or a number or percentage
    DigestReal,   // CKTReal that only the element digest reads, under its member name
    Refused,      // no member: listed, but never accepted (code 9)
    Reserved,     // no member: a reserved null word of the flat form
};

// Row rules, as bits.
enum AttrRule : uint16_t {
    // Passes from an element to the elements inside it; the other rows start
    // at their defaults (or keep the stack entry's defaults) in every element.
    kAttrInherited = 1 << 0,
    // Written whatever the default (an empty text is still left out), and
    // digested whenever present.
    kAttrAlwaysWritten = 1 << 1,
    // The keyword index 0 stands for the default: not written, digested as
    // the default, and a flat 0 becomes the default.
    kAttrZeroIsDefault = 1 << 2,
    // A keyword leaves the number as it was; without this rule a keyword
    // sets the number to its default.
    kAttrKeywordKeepsValue = 1 << 3,
    // Digested under the member's name rather than the attribute's.
    kAttrDigestAsMember = 1 << 4,
    // Left out when the group is written without its transform.
    kAttrTransform = 1 << 5,
    // Read, checked and digested, but not among the flat arguments.
    kAttrNotDelivered = 1 << 6,
};

inline constexpr double kAttrNoMin = -std::numeric_limits<double>::infinity();
inline constexpr double kAttrNoMax = std::numeric_limits<double>::infinity();

// The values of one row. Keyword, blend-mode, count and flag defaults are
// held in `def`; colours as 0xRRGGBB.
struct AttrSpec {
    const char* name = nullptr;        // the attribute name
    const char* memberName = nullptr;  // the record member's name
    const NameTable* words = nullptr;  // keywords, or the kind words
    uint32_t kindDefault = 0;
    double def = 0.0;
    bool defPercent = false;
    const char* defText = nullptr;
    uint32_t defColor = 0;
    double min = kAttrNoMin;
    double max = kAttrNoMax;
    double percentMin = kAttrNoMin;
    double percentMax = kAttrNoMax;
    uint16_t rules = 0;
    // Filled by MakeAttrField:
    const char* digestName = nullptr;  // the name the digest feeds
    int32_t inheritWord = -1;          // the index of "inherit" among the words, or -1

    constexpr bool Has(uint16_t rule) const { return (rules & rule) != 0; }
    constexpr bool HasMin() const { return min != kAttrNoMin; }
    constexpr bool HasMax() const { return max != kAttrNoMax; }
    // The row's default colour.
    CKTColor DefaultColor() const {
        return CKTColor(static_cast<uint8_t>((defColor >> 16) & 0xFF),
                        static_cast<uint8_t>((defColor >> 8) & 0xFF),
                        static_cast<uint8_t>(defColor & 0xFF));
    }
};

// The member type of rows without a member.
struct NoAttrMember {};

// One row of a group's field table: its values and its member (and kind
// word) in record R.
template <AttrKind K, class R, class V>
struct AttrField : AttrSpec {
    static constexpr AttrKind kKind = K;
    using Record = R;
    using Value = V;
    V R::*member = nullptr;
    uint32_t R::*kindMember = nullptr;
};

template <AttrKind K, class R, class V>
constexpr AttrField<K, R, V> MakeAttrField(AttrSpec spec, V R::*member,
                                           uint32_t R::*kindMember = nullptr) {
    AttrField<K, R, V> field{};
    static_cast<AttrSpec&>(field) = spec;
    field.digestName = spec.Has(kAttrDigestAsMember) ? spec.memberName : spec.name;
    field.member = member;
    field.kindMember = kindMember;
    return field;
}

// A row with a word table (taken by reference: the sanitizers' builds do not
// compare a table's address with null at compile time).
template <AttrKind K, class R, class V>
constexpr AttrField<K, R, V> MakeAttrField(AttrSpec spec, const NameTable& words, V R::*member,
                                           uint32_t R::*kindMember = nullptr) {
    AttrField<K, R, V> field = MakeAttrField<K>(spec, member, kindMember);
    field.words = &words;
    for (int32_t i = 0; i < words.count; ++i)
        if (std::string_view(words.names[i]) == "inherit") field.inheritWord = i;
    return field;
}

template <AttrKind K, class R>
constexpr AttrField<K, R, NoAttrMember> MakeMemberlessField(AttrSpec spec) {
    AttrField<K, R, NoAttrMember> field{};
    static_cast<AttrSpec&>(field) = spec;
    field.digestName = spec.name;
    return field;
}

// Whether a row has a member, and a kind word.
template <AttrKind K>
inline constexpr bool kAttrHasMember = K != AttrKind::Refused && K != AttrKind::Reserved;
template <AttrKind K>
inline constexpr bool kAttrHasKind = K == AttrKind::KindReal || K == AttrKind::KindCount ||
                                     K == AttrKind::KindColor || K == AttrKind::KindPercent;

// Forces the rows' code into the caller, so that every row's rules are
// known where it runs and the loop leaves only the rows' own work.
#define ORVL_ATTR_INLINE __attribute__((always_inline))

// Calls f(field) for every row of a field table, in order.
template <class Fields, class F>
ORVL_ATTR_INLINE inline constexpr void ForEachField(const Fields& fields, F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) ORVL_ATTR_INLINE {
        (f(std::get<I>(fields)), ...);
    }(std::make_index_sequence<std::tuple_size_v<Fields>>());
}

// ---- Record operations ----------------------------------------------------------

// Which rows a record operation takes, by the kAttrInherited rule.
enum class AttrRows : uint8_t { All, Inherited, NotInherited };

template <class Field>
constexpr bool TakesRow(const Field& f, AttrRows rows) {
    return rows == AttrRows::All || f.Has(kAttrInherited) == (rows == AttrRows::Inherited);
}

// Copies the members of the rows (kind words included) from one record to
// another.
template <class Fields, class To, class From>
ORVL_ATTR_INLINE inline void CopyAttrMembers(const Fields& fields, To& to, const From& from, AttrRows rows) {
    ForEachField(fields, [&](const auto& f) ORVL_ATTR_INLINE {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if constexpr (kAttrHasMember<K>) {
            if (!TakesRow(f, rows)) return;
            to.*f.member = from.*f.member;
            if constexpr (kAttrHasKind<K>) to.*f.kindMember = from.*f.kindMember;
        }
    });
}

// Record members outlive the attribute texts their reals were read from:
// this keeps the value of every real of the rows and drops its text.
template <class Fields, class R>
ORVL_ATTR_INLINE inline void DropAttrRealTexts(const Fields& fields, R& record, AttrRows rows = AttrRows::All) {
    ForEachField(fields, [&](const auto& f) ORVL_ATTR_INLINE {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if constexpr (K == AttrKind::Real || K == AttrKind::KindReal ||
                      K == AttrKind::DigestReal || K == AttrKind::Percent ||
                      K == AttrKind::KindPercent) {
            if (!TakesRow(f, rows)) return;
            CKTReal* real = nullptr;
            if constexpr (K == AttrKind::Percent || K == AttrKind::KindPercent) {
                real = &(record.*f.member).value;
            } else {
                real = &(record.*f.member);
            }
            if (real->GetText() != nullptr) *real = CKTReal(real->GetValue());
        }
    });
}

// A record with nothing to inherit from: each keyword or kind word that
// holds its row's "inherit" keyword takes the member (kind and value) of the
// defaults record instead.
template <class Fields, class R, class D>
inline void ResetInheritKeywords(const Fields& fields, R& record, const D& defaults) {
    ForEachField(fields, [&](const auto& f) {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if (f.inheritWord < 0) return;
        const auto inherit = static_cast<uint32_t>(f.inheritWord);
        if constexpr (K == AttrKind::Keyword) {
            if (record.*f.member == inherit) record.*f.member = defaults.*f.member;
        } else if constexpr (kAttrHasKind<K>) {
            if (record.*f.kindMember == inherit) {
                record.*f.kindMember = defaults.*f.kindMember;
                record.*f.member = defaults.*f.member;
            }
        }
    });
}

}  // namespace orvl
