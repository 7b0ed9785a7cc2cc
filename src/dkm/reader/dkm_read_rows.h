// The DKM reader's attribute rows and the one engine that walks them.
//
// An element's rows say, per attribute: its name (from the vocabulary's
// table), the argument of the event entry it fills (numbered from 1 after
// the handle, as in the suite list), its kind, its default, its bounds and
// what a value outside them does, and whether it is required. The walk
// (ReadDKMAttributes) takes the attribute pairs in document order, looks
// each name up exactly, parses the value by its kind into the argument
// words (the last occurrence wins) and reports what fails; reports never end
// the walk. The event is then one typed call built at compile time from the
// entry's function type (CallDKMSinkWords<K>).
//
// Authoring:
//   constexpr DKMNames kSolid{SolidColorAttrName};
//   inline constexpr DKMReadRow kSolidColorRows[] = {
//       ReadColour(kSolid("color"), 1).Default(0, 0, 0),
//       ReadReal(kSolid("alpha"), 4).Default(1.0).Bounds(0.0, 1.0),
//       ReadInt(kSolid("colorReferenceID"), 5).Bounds(0, 65535, DKMBound::kDropped)};
//
// Kinds and the argument words they fill:
//   Real       const TaggedReal*  IsNumberText, the library's number reader;
//                                 the real keeps the attribute's text
//   Integer    int32_t            IsNumberText, then the leading digits in 32
//                                 bits; beyond the type: saturated, code 21
//   Lenient    int32_t            the same without the number check
//   Unsigned   uint32_t           IsUnsignedIntegerText, digits in 32 bits
//   Boolean    uint32_t           "true" 1, "false" 0
//   Colour     3 x uint16_t       '#' and six hex digits, decimal digits or
//                                 empty (black); failure: code 7
//   Keyword    int32_t            index of the word in the row's word table
//   Guid       const char*        IsGuidText
//   Point      2 x int32_t        two 24.8 coordinates, each in +-115200
//   BlendMode  uint32_t           the blend-mode words
//   Text       const char*        the attribute's own text
//   Copied     const char*        a copy kept by the reader (default "")
//   Matrix3D   const double*      sixteen reals (ParseMatrix3D); null when absent
//   Refused    (none)             not parsed: any value is reported (18); an
//                                 attribute the chosen entry cannot take
// A row whose argument lies past the parameters of the entry called is
// parsed and checked and not sent (newer attributes with an older entry).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dkm/reader/dkm_reader.h"
#include "dkm/writer/dkm_element_rows.h"
#include "dkm/writer/dkm_version.h"
#include "frame/records/dkm_document_defaults.h"
#include "frame/records/tagged_real.h"
#include "frame/vocabulary/name_table.h"

namespace orvl {

enum class DKMReadKind : uint8_t {
    Real,
    Integer,
    Lenient,
    Unsigned,
    Boolean,
    Colour,
    Keyword,
    Guid,
    Point,
    BlendMode,
    Text,
    Copied,
    Matrix3D,
    Refused,
};

// What a value outside the row's bounds does.
enum class DKMBound : uint8_t {
    kKept,      // code 21, the value is passed on
    kDropped,   // code 21, the default is passed on
    kInvalid,   // code 18, the default is passed on
    kInvalidKept,  // code 18, the value is passed on
};

enum DKMReadFlag : uint8_t {
    kDKMReadHasMin = 1 << 0,
    kDKMReadHasMax = 1 << 1,
    kDKMReadRequired = 1 << 2,
    // A required attribute counts only when its value parses.
    kDKMReadCountsWhenValid = 1 << 3,
    // The default is the reader's own, not the writer's (see the row).
    kDKMReadOwnDefault = 1 << 4,
    // Colour: a value that fails leaves black, not the default.
    kDKMReadFailedColourIsBlack = 1 << 5,
    // Text: an empty value is reported (18) and passed on.
    kDKMReadEmptyIsInvalid = 1 << 6,
};

struct DKMReadRow {
    const char* name = nullptr;  // null: an argument set to its default only
    uint8_t nameSize = 0;
    DKMReadKind kind = DKMReadKind::Text;
    uint8_t arg = 0;
    uint8_t flags = 0;
    DKMBound bound = DKMBound::kKept;
    double def = 0.0;
    double min = 0.0;
    double max = 0.0;
    const char* defText = nullptr;   // texts
    uint16_t defColour[3] = {0, 0, 0};
    const NameTable* words = nullptr;

    constexpr DKMReadRow Default(double value) const {
        DKMReadRow r = *this;
        r.def = value;
        return r;
    }
    constexpr DKMReadRow Default(bool value) const { return Default(value ? 1.0 : 0.0); }
    constexpr DKMReadRow Default(int value) const { return Default(static_cast<double>(value)); }
    constexpr DKMReadRow Default(const char* text) const {
        DKMReadRow r = *this;
        r.defText = text;
        return r;
    }
    constexpr DKMReadRow Default(uint16_t red, uint16_t green, uint16_t blue) const {
        DKMReadRow r = *this;
        r.defColour[0] = red;
        r.defColour[1] = green;
        r.defColour[2] = blue;
        return r;
    }
    // A "#RRGGBB" default.
    constexpr DKMReadRow DefaultColour(const char* text) const {
        return Default(DefaultColorByte(text, 1), DefaultColorByte(text, 3),
                       DefaultColorByte(text, 5));
    }
    constexpr DKMReadRow Min(double value, DKMBound effect = DKMBound::kKept) const {
        DKMReadRow r = *this;
        r.flags |= kDKMReadHasMin;
        r.min = value;
        r.bound = effect;
        return r;
    }
    constexpr DKMReadRow Max(double value, DKMBound effect = DKMBound::kKept) const {
        DKMReadRow r = *this;
        r.flags |= kDKMReadHasMax;
        r.max = value;
        r.bound = effect;
        return r;
    }
    constexpr DKMReadRow Bounds(double low, double high, DKMBound effect = DKMBound::kKept) const {
        return Min(low, effect).Max(high, effect);
    }
    constexpr DKMReadRow Required() const {
        DKMReadRow r = *this;
        r.flags |= kDKMReadRequired;
        return r;
    }
    constexpr DKMReadRow With(uint8_t flag) const {
        DKMReadRow r = *this;
        r.flags |= flag;
        return r;
    }
};

namespace dkm_read {

constexpr DKMReadRow Row(DKMReadKind kind, const char* name, uint8_t arg) {
    DKMReadRow r;
    r.kind = kind;
    r.name = name;
    r.nameSize = name != nullptr ? static_cast<uint8_t>(std::char_traits<char>::length(name)) : 0;
    r.arg = arg;
    return r;
}

}  // namespace dkm_read

constexpr DKMReadRow ReadReal(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Real, name, arg);
}
constexpr DKMReadRow ReadInt(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Integer, name, arg);
}
constexpr DKMReadRow ReadLenientInt(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Lenient, name, arg);
}
constexpr DKMReadRow ReadUInt(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Unsigned, name, arg);
}
constexpr DKMReadRow ReadBool(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Boolean, name, arg);
}
constexpr DKMReadRow ReadColour(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Colour, name, arg);
}
constexpr DKMReadRow ReadKeyword(const char* name, uint8_t arg, const NameTable& words) {
    DKMReadRow r = dkm_read::Row(DKMReadKind::Keyword, name, arg);
    r.words = &words;
    return r;
}
constexpr DKMReadRow ReadGuid(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Guid, name, arg);
}
constexpr DKMReadRow ReadPoint(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Point, name, arg);
}
constexpr DKMReadRow ReadBlendMode(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::BlendMode, name, arg);
}
constexpr DKMReadRow ReadText(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Text, name, arg);
}
constexpr DKMReadRow ReadCopied(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Copied, name, arg).Default("");
}
constexpr DKMReadRow ReadMatrix3D(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Matrix3D, name, arg);
}
constexpr DKMReadRow ReadRefused(const char* name, uint8_t arg) {
    return dkm_read::Row(DKMReadKind::Refused, name, arg).With(kDKMReadOwnDefault);
}
// An argument no attribute fills: a text (such as "").
constexpr DKMReadRow FixedText(uint8_t arg, const char* text) {
    return dkm_read::Row(DKMReadKind::Text, nullptr, arg).Default(text);
}

// ---- Shared runs -----------------------------------------------------------

// A run of rows that several elements share, placed at an entry's
// arguments: group argument j lands on entry argument first + j - 1.
template <std::size_t N>
constexpr std::array<DKMReadRow, N> PlaceRun(const DKMReadRow (&run)[N], uint8_t first) {
    std::array<DKMReadRow, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = run[i];
        out[i].arg = static_cast<uint8_t>(run[i].arg + first - 1);
    }
    return out;
}

namespace dkm_read {
template <typename T>
consteval std::size_t CountOf() {
    if constexpr (std::is_array_v<T>)
        return std::extent_v<T>;
    else
        return std::tuple_size_v<T>;
}
}  // namespace dkm_read

// Several row arrays as one.
template <typename... Parts>
constexpr auto JoinReadRows(const Parts&... parts) {
    constexpr std::size_t n = (dkm_read::CountOf<Parts>() + ... + 0);
    std::array<DKMReadRow, n> all{};
    std::size_t k = 0;
    auto put = [&](const auto& part) {
        for (const DKMReadRow& r : part) all[k++] = r;
    };
    (put(parts), ...);
    return all;
}

// How a table treats what its rows do not name, and its reports.
enum class DKMUnknownAttribute : uint8_t {
    kReport,    // code 15 with the attribute's name and value
    kNameless,  // code 15 without name or value
    kIgnore,    // no report
};

// What the walk needs of a row list, made at compile time (DKMReadIndexOf):
// a short key per row for the name search, the rows by key, and the
// argument words every row's default fills. A real's default is a constant
// real without text that the word points at; the reals the walk reads live
// in the values. The words are a value or a pointer each, copied as their
// bytes: a pointer's bytes are its argument word (RowArgWord keeps the
// address), a value's are the word itself.
union DKMDefaultWord {
    uint64_t bits = 0;
    const void* pointer;
};
static_assert(sizeof(DKMDefaultWord) == sizeof(uint64_t) &&
              sizeof(const void*) == sizeof(uint64_t));

struct DKMReadIndex {
    std::span<const uint32_t> keys;          // by row; 0 for a row without name
    // The named rows by key (DKMNameSlot): row position + 1 in the first
    // free slot from the key's own on, 0 for a free slot; a power of two
    // of slots, at least twice the rows.
    std::span<const uint8_t> slots;
    std::span<const DKMDefaultWord> defaultWords;  // words 0..argCount; empty: set row by row
    uint32_t slotBits = 0;                         // log2 of the slot count
};

struct DKMReadTable {
    constexpr DKMReadTable(std::span<const DKMReadRow> rowList, uint8_t args,
                           DKMUnknownAttribute unknownNames = DKMUnknownAttribute::kReport,
                           bool namelessColourReport = false, bool namelessRequiredReport = false,
                           const DKMReadIndex* rowIndex = nullptr)
        : rows(rowList),
          argCount(args),
          unknown(unknownNames),
          namelessColour(namelessColourReport),
          namelessRequired(namelessRequiredReport),
          index(rowIndex) {
        for (std::size_t i = 0; i < rows.size() && i < 64; ++i)
            if ((rows[i].flags & (kDKMReadRequired | kDKMReadCountsWhenValid)) != 0)
                required |= uint64_t{1} << i;
    }

    std::span<const DKMReadRow> rows;
    uint8_t argCount = 0;  // the highest argument the rows fill
    DKMUnknownAttribute unknown = DKMUnknownAttribute::kReport;
    bool namelessColour = false;    // code 7 without name or value
    bool namelessRequired = false;  // code 6 without name
    uint64_t required = 0;          // the rows that must be met, by position
    const DKMReadIndex* index = nullptr;  // none: names and defaults row by row
};

// The argument words of one element, built in place: word k is argument k
// (word 0 stays 0). The reals read live beside the words, which point at
// them; a real at its default may point at a constant instead (read a real
// through its word).
inline constexpr std::size_t kDKMMaxReadArgs = 128;
struct DKMReadValues {
    uint64_t words[kDKMMaxReadArgs];
    TaggedReal reals[kDKMMaxReadArgs];
    double matrix[16];
    uint8_t copies = 0;  // copied texts taken from the reader's buffers
};

// Sets every row's default, walks the attributes and checks the required
// ones. False when a required attribute is missing (code 6 reported): the
// element sends no event.
bool ReadDKMAttributes(OrvalisDKMReaderData& reader, const DKMReadTable& table,
                       const char** attributes, DKMReadValues& values);

// Fills 16 doubles from a text of reals separated by spaces; reports code 18
// (name "matrix3D", the whole text) for a token that is not a number and
// once more when fewer than 16 tokens were met. Slots not filled stay
// undefined.
void ParseMatrix3D(OrvalisDKMReaderData& reader, const char* text, double* matrix);

// The leading digits of a decimal text (blanks, a sign, digits) in 64 bits,
// saturated far beyond 32 bits. Texts without digits give 0.
int64_t LeadingDecimal(const char* text);
// The same saturated to the 32-bit range; `beyond` tells whether it was.
int32_t LeadingDecimal32(const char* text, bool& beyond);

// ---- Typed calls -----------------------------------------------------------

namespace dkm_read {

template <uint32_t K, typename Fn>
struct WordCall;
template <uint32_t K, typename... P>
struct WordCall<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static constexpr std::size_t kCount = sizeof...(P);
    template <std::size_t... I>
    static ::TRSError* Call(OrvalisDKMReaderData& reader, const uint64_t* words,
                            std::index_sequence<I...>) {
        return CallDKMSink<K>(reader, DKMArgAs<P>(words[I + 1])...);
    }
};

}  // namespace dkm_read

// The number of arguments of entry K after the handle.
template <uint32_t K>
inline constexpr std::size_t kDKMEntryArgCount =
    dkm_read::WordCall<K, typename DKMEntry<K>::Fn>::kCount;

// Entry K called with words 1..n of the values, each as the entry's own
// parameter type.
template <uint32_t K>
::TRSError* CallDKMSinkWords(OrvalisDKMReaderData& reader, const uint64_t* words) {
    using W = dkm_read::WordCall<K, typename DKMEntry<K>::Fn>;
    return W::Call(reader, words, std::make_index_sequence<W::kCount>());
}

// ---- Versions --------------------------------------------------------------

// The version gate the writer puts on entry K: the document version a
// writer must hold for it (none for most entries). The DOMDocument forms
// test the document's own text against theirs.
template <uint32_t K>
consteval DKMGate DKMWriterGate() {
    for (const DKMRow& r : kDKMRows<K>)
        if (r.op == DKMOp::Gate) return r.gate;
    return kDKMDocumentFormGate<K>;
}

// The writer gate of an entry passes the document's version.
bool DKMEntryGatePasses(const OrvalisDKMReaderData& reader, uint32_t entry);

// Entry K exists in the host's table and its writer gate passes the
// document's version (any gate passes while no DOMDocument gave one).
inline bool DKMEntryUsable(const OrvalisDKMReaderData& reader, uint32_t entry) {
    if (!reader.Holds(entry)) return false;
    return !reader.dkm.versionKnown || DKMEntryGatePasses(reader, entry);
}

// ---- Agreement with the writer's rows --------------------------------------

namespace dkm_read {

struct WriterAttribute {
    const DKMRow* row = nullptr;
    bool found = false;
};

// The writer's attribute row that fills entry argument `arg` (following
// group calls), if any.
constexpr WriterAttribute FindWriterRow(std::span<const DKMRow> rows, const uint8_t* map,
                                        std::size_t mapCount, uint8_t arg, int depth) {
    if (depth > 4) return {};
    for (const DKMRow& r : rows) {
        if (r.op == DKMOp::Group) {
            std::array<uint8_t, kDKMMaxGroupArgs> inner{};
            for (std::size_t j = 0; j < r.call->count; ++j) {
                const uint8_t k = r.call->map[j];
                inner[j] = map == nullptr ? k : (k == 0 || k > mapCount ? 0 : map[k - 1]);
            }
            const WriterAttribute w =
                FindWriterRow(r.call->group->rows, inner.data(), r.call->count, arg, depth + 1);
            if (w.found) return w;
            continue;
        }
        if (r.name == nullptr) continue;
        const uint8_t entryArg =
            map == nullptr ? r.arg : (r.arg >= 1 && r.arg <= mapCount ? map[r.arg - 1] : 0);
        if (entryArg == arg) return {&r, true};
    }
    return {};
}

constexpr bool SameDefault(const DKMReadRow& reader, const DKMRow& writer) {
    if (writer.when != DKMWhen::UnlessDefault) return true;  // the writer has none
    if (writer.op == DKMOp::Colour) {
        if (writer.defText == nullptr) return true;
        return reader.defColour[0] == DefaultColorByte(writer.defText, 1) &&
               reader.defColour[1] == DefaultColorByte(writer.defText, 3) &&
               reader.defColour[2] == DefaultColorByte(writer.defText, 5);
    }
    if (writer.op == DKMOp::Text || writer.op == DKMOp::Point) return true;
    return reader.def == writer.def;
}

}  // namespace dkm_read

// True when every named reader row that fills an argument the writer's rows
// of entry K also fill carries the writer's attribute name and, unless the
// row says its default is its own, the writer's default.
template <uint32_t K>
consteval bool DKMReadRowsAgreeWithWriter(std::span<const DKMReadRow> rows) {
    const std::span<const DKMRow> writer = kDKMRows<K>;
    if (writer.empty()) return false;  // the writer's rows are not in view
    for (const DKMReadRow& r : rows) {
        if (r.name == nullptr || r.arg > kDKMEntryArgCount<K>) continue;
        const dkm_read::WriterAttribute w = dkm_read::FindWriterRow(writer, nullptr, 0, r.arg, 0);
        if (!w.found) continue;
        if (std::string_view(w.row->name, w.row->nameSize) != std::string_view(r.name, r.nameSize))
            return false;
        if ((r.flags & kDKMReadOwnDefault) == 0 && !dkm_read::SameDefault(r, *w.row)) return false;
    }
    return true;
}

// Required rows are tracked by position in one 64-bit word.
constexpr bool DKMRequiredRowsTracked(std::span<const DKMReadRow> rows) {
    for (std::size_t i = 64; i < rows.size(); ++i)
        if ((rows[i].flags & (kDKMReadRequired | kDKMReadCountsWhenValid)) != 0) return false;
    return true;
}

// No attribute name stands on two rows of one list: the walk may then look
// for a name starting anywhere in the list.
constexpr bool DKMRowNamesUnique(std::span<const DKMReadRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == nullptr) continue;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[j].name != nullptr && std::string_view(rows[i].name) == rows[j].name)
                return false;
    }
    return true;
}

// The highest argument a row list fills.
constexpr uint8_t DKMReadArgCount(std::span<const DKMReadRow> rows) {
    uint8_t n = 0;
    for (const DKMReadRow& r : rows) {
        uint8_t last = r.arg;
        if (r.kind == DKMReadKind::Colour) last = static_cast<uint8_t>(r.arg + 2);
        if (r.kind == DKMReadKind::Point) last = static_cast<uint8_t>(r.arg + 1);
        if (last > n) n = last;
    }
    return n;
}

// ---- Row index -------------------------------------------------------------

// The key of an attribute name for the search: its length, first, middle and
// last bytes. Equal names have equal keys; the name itself is then compared.
constexpr uint32_t DKMNameKey(const char* name, std::size_t size) {
    if (size == 0 || size > 255) return 0;
    return static_cast<uint32_t>(size) |
           static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[size / 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[size - 1])) << 24;
}

// The first slot of a key in a table of 2^bits slots.
constexpr uint32_t DKMNameSlot(uint32_t key, uint32_t bits) {
    return (key * 0x9E3779B1u) >> (32 - bits);
}

namespace dkm_read {

// Rows whose default is a pointer into the values or a text.
constexpr bool PointerDefault(DKMReadKind kind) {
    return kind == DKMReadKind::Real || kind == DKMReadKind::Guid || kind == DKMReadKind::Text ||
           kind == DKMReadKind::Copied;
}

// The default of a row whose default is a value, written into its words;
// false (nothing written) for the rows whose default points at a real or a
// text, and for refused rows.
constexpr bool SetValueDefault(const DKMReadRow& r, uint64_t* w) {
    switch (r.kind) {
        case DKMReadKind::Integer:
        case DKMReadKind::Lenient:
        case DKMReadKind::Keyword:
            w[r.arg] = RowArgWord(static_cast<int32_t>(r.def));
            return true;
        case DKMReadKind::Unsigned:
        case DKMReadKind::Boolean:
        case DKMReadKind::BlendMode:
            w[r.arg] = RowArgWord(static_cast<uint32_t>(r.def));
            return true;
        case DKMReadKind::Colour:
            for (std::size_t i = 0; i < 3; ++i) w[r.arg + i] = r.defColour[i];
            return true;
        case DKMReadKind::Point:
            w[r.arg] = 0;
            w[r.arg + 1] = 0;
            return true;
        case DKMReadKind::Matrix3D:
            w[r.arg] = 0;
            return true;
        default:
            return false;
    }
}

// The words a row's default fills: first and count.
constexpr std::pair<std::size_t, std::size_t> DefaultSpan(const DKMReadRow& r) {
    switch (r.kind) {
        case DKMReadKind::Colour: return {r.arg, 3};
        case DKMReadKind::Point: return {r.arg, 2};
        case DKMReadKind::Refused: return {r.arg, 0};
        default: return {r.arg, 1};
    }
}

// The default words can be laid down first and the pointer rows after them
// when no later row without a pointer overwrites a pointer row's word.
// The reals and the texts go in two lists, so no argument may be a pointer
// row's and another row's.
template <std::size_t N>
constexpr bool DefaultImageHolds(const std::array<DKMReadRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!PointerDefault(rows[i].kind)) continue;
        for (std::size_t j = 0; j < N; ++j) {
            if (j == i || rows[j].kind == DKMReadKind::Refused) continue;
            const auto [first, count] = DefaultSpan(rows[j]);
            if (rows[i].arg >= first && rows[i].arg < first + count) return false;
        }
    }
    return true;
}

template <typename T>
constexpr auto RowArray(const T& rows) {
    std::array<DKMReadRow, CountOf<T>()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = rows[i];
    return out;
}

}  // namespace dkm_read

// The index of a row list (a constant array of rows).
template <const auto& Rows>
struct DKMReadIndexOf {
    static constexpr auto kRows = dkm_read::RowArray(Rows);
    static constexpr std::size_t kCount = kRows.size();
    static constexpr std::size_t kWords = std::size_t{DKMReadArgCount(kRows)} + 1;
    static constexpr bool kImage = dkm_read::DefaultImageHolds(kRows);

    static constexpr std::array<uint32_t, kCount> MakeKeys() {
        std::array<uint32_t, kCount> keys{};
        for (std::size_t i = 0; i < kCount; ++i)
            keys[i] = kRows[i].name != nullptr ? DKMNameKey(kRows[i].name, kRows[i].nameSize) : 0;
        return keys;
    }
    static constexpr std::size_t RealCount() {
        std::size_t n = 0;
        for (const DKMReadRow& r : kRows) n += r.kind == DKMReadKind::Real ? 1 : 0;
        return n;
    }
    // The reals' defaults, in row order.
    static constexpr std::array<TaggedReal, RealCount()> MakeReals() {
        std::array<TaggedReal, RealCount()> out{};
        std::size_t n = 0;
        for (const DKMReadRow& r : kRows)
            if (r.kind == DKMReadKind::Real)
                out[n++] = TaggedReal{r.def, kTaggedRealTag1, kTaggedRealTag2, nullptr};
        return out;
    }
    static constexpr std::array<TaggedReal, RealCount()> kReals = MakeReals();
    // The value words first, then the reals' and the texts' pointers, each
    // in row order (DefaultImageHolds: no other row fills their words).
    static constexpr std::array<DKMDefaultWord, kWords> MakeWords() {
        std::array<DKMDefaultWord, kWords> out{};
        std::array<uint64_t, kWords> w{};
        for (const DKMReadRow& r : kRows) dkm_read::SetValueDefault(r, w.data());
        for (std::size_t i = 0; i < kWords; ++i) out[i].bits = w[i];
        std::size_t n = 0;
        for (const DKMReadRow& r : kRows)
            if (r.kind == DKMReadKind::Real) out[r.arg].pointer = kReals.data() + n++;
        for (const DKMReadRow& r : kRows)
            if (dkm_read::PointerDefault(r.kind) && r.kind != DKMReadKind::Real)
                out[r.arg].pointer = r.defText;
        return out;
    }

    static_assert(kCount <= 255, "row positions are kept in bytes");
    static constexpr std::array<uint32_t, kCount> kKeys = MakeKeys();

    static constexpr uint32_t SlotBits() {
        uint32_t bits = 2;
        while ((std::size_t{1} << bits) < 2 * kCount) ++bits;
        return bits;
    }
    static constexpr uint32_t kSlotBits = SlotBits();
    static constexpr std::array<uint8_t, std::size_t{1} << kSlotBits> MakeSlots() {
        std::array<uint8_t, std::size_t{1} << kSlotBits> slots{};
        const uint32_t mask = (uint32_t{1} << kSlotBits) - 1;
        for (std::size_t i = 0; i < kCount; ++i) {
            if (kKeys[i] == 0) continue;
            uint32_t at = DKMNameSlot(kKeys[i], kSlotBits);
            while (slots[at] != 0) at = (at + 1) & mask;
            slots[at] = static_cast<uint8_t>(i + 1);
        }
        return slots;
    }
    static constexpr std::array<uint8_t, std::size_t{1} << kSlotBits> kSlots = MakeSlots();
    static constexpr std::array<DKMDefaultWord, kWords> kWordImage = MakeWords();
    static constexpr DKMReadIndex kIndex{
        kKeys, kSlots,
        kImage ? std::span<const DKMDefaultWord>(kWordImage) : std::span<const DKMDefaultWord>(),
        kSlotBits};
};

}  // namespace orvl
