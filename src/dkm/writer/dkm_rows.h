// Element entries of the DKM writer suite as data: each entry is a list of
// rows (checks, the element begin, its attributes in the order written,
// attribute groups, the element end, and named hooks for the few odd rules)
// that one engine interprets (dkm_row_engine.h).
//
// A row names its argument by number: argument 1 is the first one after the
// writer handle, in the order of the entry's parameters in the suite list.
// Whether every row fits the parameter types of its entry is checked at
// compile time (DKMRowsFitEntry), so rows and suite list cannot drift apart.
//
// Authoring, for entry 25 (BeginDOMLayer):
//   constexpr DKMNames kLayer{DKMLayerAttrName};
//   ORVL_DKM_ROWS(BeginDOMLayer,
//       Open(DKMElementId("DOMLayer")),
//       Text(kLayer("name"), 1),
//       Colour(kLayer("color"), 2),            // arguments 2, 3, 4
//       Int(kLayer("parentLayerIndex"), 5).Default(-1),
//       Real(kLayer("heightMultiplier"), 13).Default(1.0),
//       Enum(kLayer("layerType"), 7, DKMLayerTypeName).Default(0));
// Attribute names come from the attribute-name tables (a name that is not
// in the table does not compile); enumeration words from the word tables.
//
// Row kinds, the C type each takes its argument word as, and how it is written:
//   Real       const TaggedReal*   real attribute (null: unexpected failure)
//   RealList   const double*       16 reals separated by blanks (matrix3D)
//   Int, UInt  int32_t, uint32_t   decimal, clamped to the limits
//   UInt16     uint16_t            unsigned attribute
//   Flag8      uint8_t             "true" only for exactly 1, compared as truth
//   Flag32     uint32_t            the same at 32 bits
//   Bool32     uint32_t            "true" for any nonzero, compared as truth
//   Truth32    uint32_t            "true" for nonzero, compared as a number
//   Text       const char*         escaped string, null or empty: left out
//   Enum       int32_t             the word of a word table (bad index: code 9)
//   Colour     3 x uint16_t        "#RRGGBB" of the low bytes
//   Point      2 x int32_t         24.8 pair "x, y", clamped to +-115200.0
//   BlendMode  uint32_t            "blendMode", default "normal" (no word: 7)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dkm/writer/dkm_suite_traits.h"
#include "dkm/writer/dkm_version.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/name_table.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

class OrvalisDKMWriterData;
struct DKMRowContext;

// What a hook may do: anything the engine does, on the call's arguments.
using DKMHook = void (*)(DKMRowContext& call);

enum class DKMOp : uint8_t {
    // Attributes.
    Real,
    RealList,
    Int,
    UInt,
    UInt16,
    Flag8,
    Flag32,
    Bool32,
    Truth32,
    Text,
    Enum,
    EscapedEnum,  // an enumeration word written as an escaped string
    Colour,
    Point,
    BlendMode,
    // Checks, made before anything is written where the entry says so.
    RequireText,   // non-null and non-empty text, else code 2
    RequireReal,   // non-null and finite real, else code 2
    RequireGiven,  // non-null real, else code 2
    Guid,          // null, empty or a GUID text, else code 9
    Gate,          // the version gate `gate`, else code 5
    // Structure.
    Open,   // BeginDKMElement(id)
    Close,  // EndDKMElement(id)
    Group,  // an attribute group over some of the arguments
    Hook,   // a named odd rule
};

enum class DKMWhen : uint8_t {
    Always,         // written whenever present
    UnlessDefault,  // left out at the default, unless defaults are written
};

// Row options.
enum DKMRowFlag : uint8_t {
    kDKMHasMin = 1 << 0,
    kDKMHasMax = 1 << 1,
    kDKMNullSkips = 1 << 2,          // Real: a null argument writes nothing
    kDKMDefaultIfAuxIsOne = 1 << 3,  // the default counts only while argument aux is 1
    kDKMOnlyIfAuxIsZero = 1 << 4,    // a check runs only while argument aux is 0
    kDKMSkipNegative = 1 << 5,       // Int: a negative value writes nothing
    kDKMAlwaysSuppress = 1 << 6,     // the default is left out even when defaults are written
    kDKMBadIndexIsDefault = 1 << 7,  // Enum: an index without a word counts as the default index
};

struct DKMGroup;
struct DKMGroupCall;

struct DKMRow {
    DKMOp op = DKMOp::Hook;
    uint8_t arg = 0;  // first argument, from 1
    uint8_t aux = 0;  // the argument that kDKMDefaultIfAuxIsOne / kDKMOnlyIfAuxIsZero test
    DKMWhen when = DKMWhen::Always;
    uint8_t flags = 0;
    DKMGate gate = DKMGate::None;
    uint32_t id = 0;             // element id of Open and Close
    const char* name = nullptr;  // attribute name
    uint8_t nameSize = 0;        // its length
    double def = 0.0;            // default of numeric kinds
    double min = 0.0;
    double max = 0.0;
    const char* defText = nullptr;  // default of texts and colours
    const NameTable* words = nullptr;
    const DKMGroupCall* call = nullptr;
    DKMHook hook = nullptr;

    constexpr DKMRow Default(double value) const {
        DKMRow r = *this;
        r.when = DKMWhen::UnlessDefault;
        r.def = value;
        return r;
    }
    constexpr DKMRow Default(bool value) const { return Default(value ? 1.0 : 0.0); }
    constexpr DKMRow Default(int value) const { return Default(static_cast<double>(value)); }
    // Text and colour defaults ("#FFFFFF").
    constexpr DKMRow Default(const char* text) const {
        DKMRow r = *this;
        r.when = DKMWhen::UnlessDefault;
        r.defText = text;
        return r;
    }
    constexpr DKMRow Min(double value) const {
        DKMRow r = *this;
        r.flags |= kDKMHasMin;
        r.min = value;
        return r;
    }
    constexpr DKMRow Max(double value) const {
        DKMRow r = *this;
        r.flags |= kDKMHasMax;
        r.max = value;
        return r;
    }
    constexpr DKMRow Limits(double low, double high) const { return Min(low).Max(high); }
    constexpr DKMRow With(uint8_t flag, uint8_t auxArg = 0) const {
        DKMRow r = *this;
        r.flags |= flag;
        if (auxArg != 0) r.aux = auxArg;
        return r;
    }
};

// A group: rows over arguments numbered from 1 within the group. A group
// that catches its own failures records them (the code, or 11 for an
// unexpected failure) and stops the entry, which returns the record.
struct DKMGroup {
    std::span<const DKMRow> rows;
    bool catchesOwnFailures = false;
};

// A group used by an entry: group argument j is the entry's argument
// map[j - 1]; 0 maps to an absent argument (a zero word: null, 0, false).
inline constexpr std::size_t kDKMMaxGroupArgs = 24;
struct DKMGroupCall {
    const DKMGroup* group = nullptr;
    std::array<uint8_t, kDKMMaxGroupArgs> map{};
    uint8_t count = 0;
};

template <typename... A>
constexpr DKMGroupCall GroupArgs(const DKMGroup& group, A... args) {
    static_assert(sizeof...(A) <= kDKMMaxGroupArgs);
    return DKMGroupCall{&group, {static_cast<uint8_t>(args)...}, sizeof...(A)};
}
// Arguments first, first + 1, ..., first + count - 1.
constexpr DKMGroupCall GroupRun(const DKMGroup& group, uint8_t first, uint8_t count) {
    DKMGroupCall c{&group, {}, count};
    for (uint8_t i = 0; i < count; ++i) c.map[i] = static_cast<uint8_t>(first + i);
    return c;
}

// ---- Row builders -------------------------------------------------------------

// Attribute names from one attribute-name table.
struct DKMNames {
    const NameTable& table;
    consteval const char* operator()(std::string_view name) const {
        return table.names[IndexOf(table, name)];
    }
};

namespace dkm_rows {

constexpr DKMRow Attr(DKMOp op, const char* name, uint8_t arg) {
    DKMRow r;
    r.op = op;
    r.name = name;
    r.nameSize = name != nullptr ? static_cast<uint8_t>(std::char_traits<char>::length(name)) : 0;
    r.arg = arg;
    return r;
}

}  // namespace dkm_rows

constexpr DKMRow Real(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Real, name, arg);
}
constexpr DKMRow RealList(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::RealList, name, arg);
}
constexpr DKMRow Int(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Int, name, arg);
}
constexpr DKMRow UInt(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::UInt, name, arg);
}
constexpr DKMRow UInt16(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::UInt16, name, arg);
}
constexpr DKMRow Flag8(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Flag8, name, arg);
}
constexpr DKMRow Flag32(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Flag32, name, arg);
}
constexpr DKMRow Bool32(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Bool32, name, arg);
}
constexpr DKMRow Truth32(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Truth32, name, arg);
}
constexpr DKMRow Text(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Text, name, arg);
}
constexpr DKMRow Colour(const char* name, uint8_t arg) {
    return dkm_rows::Attr(DKMOp::Colour, name, arg);
}
// A point is left out at (0, 0) unless defaults are written.
constexpr DKMRow Point(const char* name, uint8_t arg) {
    DKMRow r = dkm_rows::Attr(DKMOp::Point, name, arg);
    r.when = DKMWhen::UnlessDefault;
    return r;
}
constexpr DKMRow Enum(const char* name, uint8_t arg, const NameTable& words) {
    DKMRow r = dkm_rows::Attr(DKMOp::Enum, name, arg);
    r.words = &words;
    return r;
}
constexpr DKMRow EscapedEnum(const char* name, uint8_t arg, const NameTable& words) {
    DKMRow r = Enum(name, arg, words);
    r.op = DKMOp::EscapedEnum;
    return r;
}
constexpr DKMRow BlendMode(uint8_t arg) {
    DKMRow r = dkm_rows::Attr(DKMOp::BlendMode, nullptr, arg);
    r.when = DKMWhen::UnlessDefault;
    return r;
}

constexpr DKMRow RequireText(uint8_t arg) {
    return dkm_rows::Attr(DKMOp::RequireText, nullptr, arg);
}
constexpr DKMRow RequireReal(uint8_t arg) {
    return dkm_rows::Attr(DKMOp::RequireReal, nullptr, arg);
}
constexpr DKMRow RequireGiven(uint8_t arg) {
    return dkm_rows::Attr(DKMOp::RequireGiven, nullptr, arg);
}
constexpr DKMRow Guid(uint8_t arg) { return dkm_rows::Attr(DKMOp::Guid, nullptr, arg); }
constexpr DKMRow Gate(DKMGate gate) {
    DKMRow r;
    r.op = DKMOp::Gate;
    r.gate = gate;
    return r;
}
constexpr DKMRow Open(uint32_t id) {
    DKMRow r;
    r.op = DKMOp::Open;
    r.id = id;
    return r;
}
constexpr DKMRow Close(uint32_t id) {
    DKMRow r;
    r.op = DKMOp::Close;
    r.id = id;
    return r;
}
constexpr DKMRow Group(const DKMGroupCall& call) {
    DKMRow r;
    r.op = DKMOp::Group;
    r.call = &call;
    return r;
}
constexpr DKMRow Hook(DKMHook hook) {
    DKMRow r;
    r.op = DKMOp::Hook;
    r.hook = hook;
    return r;
}

// ---- Fitting rows to the suite list -------------------------------------------

// The form of one C parameter.
enum class DKMParam : uint8_t { Real, Doubles, I32, U32, U16, U8, Text, Other };

template <typename T>
consteval DKMParam ParamOf() {
    if constexpr (std::is_same_v<T, const TaggedReal*>)
        return DKMParam::Real;
    else if constexpr (std::is_same_v<T, const double*>)
        return DKMParam::Doubles;
    else if constexpr (std::is_same_v<T, int32_t>)
        return DKMParam::I32;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return DKMParam::U32;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return DKMParam::U16;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return DKMParam::U8;
    else if constexpr (std::is_same_v<T, const char*>)
        return DKMParam::Text;
    else
        return DKMParam::Other;
}

// The parameter forms of an entry after the writer handle, from index 1.
template <typename Fn>
struct DKMParams;
template <typename... P>
struct DKMParams<::TRSError* (*)(OrvalisWriter*, P...)> {
    static constexpr std::size_t count = sizeof...(P);
    static constexpr std::array<DKMParam, sizeof...(P) + 1> forms{DKMParam::Other, ParamOf<P>()...};
};

namespace dkm_rows {

// The argument forms a row reads, in order from its first argument.
struct Needs {
    DKMParam form = DKMParam::Other;
    uint8_t count = 0;
};

constexpr Needs NeedsOf(const DKMRow& r) {
    switch (r.op) {
        case DKMOp::Real:
        case DKMOp::RequireReal:
        case DKMOp::RequireGiven:
            return {DKMParam::Real, 1};
        case DKMOp::RealList:
            return {DKMParam::Doubles, 1};
        case DKMOp::Int:
        case DKMOp::Enum:
        case DKMOp::EscapedEnum:
            return {DKMParam::I32, 1};
        case DKMOp::UInt:
        case DKMOp::Flag32:
        case DKMOp::Bool32:
        case DKMOp::Truth32:
        case DKMOp::BlendMode:
            return {DKMParam::U32, 1};
        case DKMOp::UInt16:
            return {DKMParam::U16, 1};
        case DKMOp::Flag8:
            return {DKMParam::U8, 1};
        case DKMOp::Text:
        case DKMOp::RequireText:
        case DKMOp::Guid:
            return {DKMParam::Text, 1};
        case DKMOp::Colour:
            return {DKMParam::U16, 3};
        case DKMOp::Point:
            return {DKMParam::I32, 2};
        default:
            return {};
    }
}

// Every row of `rows` reads arguments of the right forms: argument j of the
// rows is forms[map[j - 1]] (or forms[j] without a map); map entry 0 is an
// absent argument, which fits every form. (Pointers to tables, groups and
// hooks are set by the builders from references; they are not compared with
// null here, which a sanitizer build does not accept in constant
// expressions.)
constexpr bool Fit(std::span<const DKMRow> rows, const DKMParam* forms, std::size_t count,
                   const uint8_t* map, std::size_t mapCount, int depth) {
    if (depth > 4) return false;
    auto formAt = [&](std::size_t j, DKMParam want) {
        if (map == nullptr) return j >= 1 && j <= count && forms[j] == want;
        if (j < 1 || j > mapCount) return false;
        const std::size_t k = map[j - 1];
        return k == 0 || (k <= count && forms[k] == want);
    };
    for (const DKMRow& r : rows) {
        if (r.op == DKMOp::Group) {
            // The call's map names entry arguments as this level sees them.
            std::array<uint8_t, kDKMMaxGroupArgs> inner{};
            for (std::size_t j = 0; j < r.call->count; ++j) {
                const uint8_t k = r.call->map[j];
                if (map == nullptr) {
                    inner[j] = k;
                } else {
                    if (k > mapCount) return false;
                    inner[j] = k == 0 ? 0 : map[k - 1];
                }
            }
            if (!Fit(r.call->group->rows, forms, count, inner.data(), r.call->count, depth + 1))
                return false;
            continue;
        }
        const Needs n = NeedsOf(r);
        for (uint8_t i = 0; i < n.count; ++i)
            if (!formAt(r.arg + i, n.form)) return false;
        if ((r.flags & (kDKMDefaultIfAuxIsOne | kDKMOnlyIfAuxIsZero)) != 0 &&
            !formAt(r.aux, DKMParam::U32))
            return false;
    }
    return true;
}

}  // namespace dkm_rows

// True when the rows fit the parameters of entry K.
template <uint32_t K>
consteval bool DKMRowsFitEntry(std::span<const DKMRow> rows) {
    using P = DKMParams<typename DKMEntry<K>::Fn>;
    return dkm_rows::Fit(rows, P::forms.data(), P::count, nullptr, 0, 0);
}

// The rows of entry K; empty for an entry whose rows are not built yet.
template <uint32_t K>
inline constexpr std::span<const DKMRow> kDKMRows{};

}  // namespace orvl

// Defines the rows of an entry, by name, and checks them against the suite
// list.
#define ORVL_DKM_ROWS(Name, ...)                                                          \
    namespace dkm_rows {                                                                  \
    inline constexpr ::orvl::DKMRow k##Name[] = {__VA_ARGS__};                            \
    static_assert(::orvl::DKMRowsFitEntry<::orvl::dkm::entry::Name>(k##Name),             \
                  #Name ": rows do not fit the suite list");                              \
    }                                                                                     \
    template <>                                                                           \
    inline constexpr std::span<const ::orvl::DKMRow> kDKMRows<::orvl::dkm::entry::Name> = \
        dkm_rows::k##Name
