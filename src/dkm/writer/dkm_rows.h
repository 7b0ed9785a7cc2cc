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
#include "frame/xmlwriter/writer_rows.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

class OrvalisDKMWriterData;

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

// The DKM writer's rows in the shared row form (frame/xmlwriter/writer_rows.h).
struct DKMRowTraits {
    using Context = OrvalisDKMWriterData;
    using Op = DKMOp;
    using Gate = DKMGate;
    static constexpr Op kHookOp = DKMOp::Hook;
    static constexpr Op kGroupOp = DKMOp::Group;
    static constexpr RowNeeds NeedsOf(DKMOp op);
    template <DKMOp O>
    static void RunRow(Context& w, const WriterRow<DKMRowTraits>& r, const uint64_t* args);
};

using DKMRow = WriterRow<DKMRowTraits>;
using DKMGroup = RowGroup<DKMRowTraits>;
using DKMGroupCall = RowGroupCall<DKMRowTraits>;
using DKMRowContext = RowCall<DKMRowTraits>;
using DKMWhen = RowWhen;
using DKMNames = RowNames;
using DKMParam = RowParam;
template <typename Fn>
using DKMParams = EntryParams<Fn>;

// What a hook may do: anything the engine does, on the call's arguments.
using DKMHook = DKMRow::Hook;

// Row options.
inline constexpr uint8_t kDKMHasMin = kRowHasMin;
inline constexpr uint8_t kDKMHasMax = kRowHasMax;
inline constexpr uint8_t kDKMNullSkips = kRowNullSkips;                  // Real: a null argument writes nothing
inline constexpr uint8_t kDKMDefaultIfAuxIsOne = kRowDefaultIfAuxIsOne;
inline constexpr uint8_t kDKMOnlyIfAuxIsZero = kRowOnlyIfAuxIsZero;
inline constexpr uint8_t kDKMSkipNegative = kRowSkipNegative;            // Int
inline constexpr uint8_t kDKMAlwaysSuppress = kRowAlwaysSuppress;
inline constexpr uint8_t kDKMBadIndexIsDefault = kRowBadIndexIsDefault;  // Enum
inline constexpr std::size_t kDKMMaxGroupArgs = kRowMaxGroupArgs;

// ---- Row builders -------------------------------------------------------------


namespace dkm_rows {

constexpr DKMRow Attr(DKMOp op, const char* name, uint8_t arg) {
    return AttributeRow<DKMRowTraits>(op, name, arg);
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
constexpr DKMRow Open(uint32_t id) { return ElementRow<DKMRowTraits>(DKMOp::Open, id); }
constexpr DKMRow Close(uint32_t id) { return ElementRow<DKMRowTraits>(DKMOp::Close, id); }
constexpr DKMRow Group(const DKMGroupCall& call) { return GroupRow<DKMRowTraits>(call); }
constexpr DKMRow Hook(DKMHook hook) { return HookRow<DKMRowTraits>(hook); }

// ---- Fitting rows to the suite list -------------------------------------------

constexpr RowNeeds DKMRowTraits::NeedsOf(DKMOp op) {
    switch (op) {
        case DKMOp::Real:
        case DKMOp::RequireReal:
        case DKMOp::RequireGiven:
            return {RowParam::Real, 1};
        case DKMOp::RealList:
            return {RowParam::Doubles, 1};
        case DKMOp::Int:
        case DKMOp::Enum:
        case DKMOp::EscapedEnum:
            return {RowParam::I32, 1};
        case DKMOp::UInt:
        case DKMOp::Flag32:
        case DKMOp::Bool32:
        case DKMOp::Truth32:
        case DKMOp::BlendMode:
            return {RowParam::U32, 1};
        case DKMOp::UInt16:
            return {RowParam::U16, 1};
        case DKMOp::Flag8:
            return {RowParam::U8, 1};
        case DKMOp::Text:
        case DKMOp::RequireText:
        case DKMOp::Guid:
            return {RowParam::Text, 1};
        case DKMOp::Colour:
            return {RowParam::U16, 3};
        case DKMOp::Point:
            return {RowParam::I32, 2};
        default:
            return {};
    }
}

// True when the rows fit the parameters of entry K of the suite list whose
// table struct is Suite (rows run on a DKM writer context in any list).
template <class Suite, uint32_t K>
consteval bool RowsFitSuiteEntry(std::span<const DKMRow> rows) {
    return RowsFitEntry<DKMRowTraits, typename SuiteEntry<Suite, K>::Fn>(rows);
}
template <uint32_t K>
consteval bool DKMRowsFitEntry(std::span<const DKMRow> rows) {
    return RowsFitSuiteEntry<OrvalisDKMWriterSuite, K>(rows);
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
