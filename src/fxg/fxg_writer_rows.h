// Element entries of the FXG writer suite as data: the rows of each entry
// (frame/xmlwriter/writer_rows.h), checked at compile time against the
// suite list, and run by the FXG row operations (fxg_writer_suite.cpp),
// which write through the shared attribute writers: a value outside its
// range is written unchanged with warning 3.
//
// Row kinds, the C types they read and what they do:
//   Real       const TaggedReal*   real attribute; undefined: left out
//   Keyword    uint32_t            a word of a word table; an index outside it: code 9
//   Display    12 group arguments  the display attributes (and, from aux, the
//              (+ 4 reals at aux)  four scale-grid reals) through the shared group
//                                  writer; with the gate InsideDefinition only the
//                                  scale grid is written when the parent is a Definition
//   GraphicGroup 4 reals, 3 x u32  the root's group: display attributes at their
//              at aux              defaults, the scale grid, maskType and the
//                                  luminosity flags from the arguments
//   Version    const double*       two significant digits, the point always shown
//   Priv       private attributes  private attributes and namespace declarations
//   RootNamespaces private attrs   the same for Graphic: declares the current
//                                  namespace for the prefix element names carry
//   PathText   const char*         the data text of BeginPath (kept when it parses,
//                                  else warning 7)
//   PathMove .. PathCubic          a path command: reals, then at aux the kind
//                                  and relative words
//   PathClose, PathDataBegin, PathDataEnd
//   Color      3 x uint16_t        "#RRGGBB" from the low 8 bits; default text
//   Flag       uint32_t            "true" for exactly 1, else "false"
//   Integer    uint32_t            an integer attribute (quality)
//   RealList   const double*       the 20 values of a colour matrix, comma separated;
//                                  left out when one is undefined or infinite
//   Stroke     6 stroke arguments  the stroke attributes (shared stroke writer)
//   LinearGradient, RadialGradient the gradient attributes from the entry's
//                                  4 + 2 or 5 + 2 + 1 arguments (shared gradient
//                                  writer; a linear one has no scaleY and
//                                  focalPointRatio 0)
//   SourceGiven const char*        a null or empty source: code 2
//   Source     const char*         the source, when of the embedded form
//   SourceForm const char*         a source not of the embedded form: code 26
//   Open, Close                    BeginFXGElement / EndFXGElement of `id`
//   Group, Hook                    a row group; a named odd rule
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/writer_rows.h"
#include "fxg/fxg_context.h"
#include "fxg/fxg_ids.h"
#include "fxg/fxg_suite_traits.h"

namespace orvl {

enum class FXGOp : uint8_t {
    Real,
    Keyword,
    Display,
    GraphicGroup,
    Version,
    Priv,
    RootNamespaces,
    PathText,
    PathMove,
    PathLine,
    PathQuad,
    PathCubic,
    PathClose,
    PathDataBegin,
    PathDataEnd,
    Color,
    Flag,
    Integer,
    RealList,
    Stroke,
    LinearGradient,
    RadialGradient,
    SourceGiven,
    Source,
    SourceForm,
    Open,
    Close,
    Group,
    Hook,
};

// What a Display row's gate tests.
enum class FXGGate : uint8_t {
    None,
    InsideDefinition,  // the element's parent is a Definition: scale grid only
};

inline constexpr RowParam kFXGDisplayForms[] = {
    RowParam::Real, RowParam::Real, RowParam::Real, RowParam::Real, RowParam::Real, RowParam::U32,
    RowParam::Real, RowParam::Text, RowParam::U32,  RowParam::U32,  RowParam::U32,  RowParam::U32,
};

inline constexpr RowParam kFXGStrokeForms[] = {
    RowParam::Real, RowParam::U32, RowParam::U32, RowParam::U32, RowParam::U32, RowParam::Real,
};
inline constexpr RowParam kFXGLinearGradientForms[] = {
    RowParam::Real, RowParam::Real, RowParam::Real, RowParam::Real, RowParam::U32, RowParam::U32,
};
inline constexpr RowParam kFXGRadialGradientForms[] = {
    RowParam::Real, RowParam::Real, RowParam::Real, RowParam::Real,
    RowParam::Real, RowParam::U32,  RowParam::U32,  RowParam::Real,
};

struct FXGRowTraits {
    using Context = OrvalisFXGWriterData;
    using Op = FXGOp;
    using Gate = FXGGate;
    static constexpr Op kHookOp = FXGOp::Hook;
    static constexpr Op kGroupOp = FXGOp::Group;
    static constexpr RowNeeds NeedsOf(FXGOp op) {
        switch (op) {
            case FXGOp::Real: return {RowParam::Real, 1};
            case FXGOp::Keyword: return {RowParam::U32, 1};
            case FXGOp::Display: return {RowParam::Other, 0, kFXGDisplayForms, RowParam::Real, 4};
            case FXGOp::GraphicGroup: return {RowParam::Real, 4, {}, RowParam::U32, 3};
            case FXGOp::Version: return {RowParam::Doubles, 1};
            case FXGOp::Priv:
            case FXGOp::RootNamespaces: return {RowParam::Other, 1};
            case FXGOp::PathText: return {RowParam::Text, 1};
            case FXGOp::PathMove: return {RowParam::Real, 2, {}, RowParam::U32, 1};
            case FXGOp::PathLine: return {RowParam::Real, 2, {}, RowParam::U32, 2};
            case FXGOp::PathQuad: return {RowParam::Real, 4, {}, RowParam::U32, 2};
            case FXGOp::PathCubic: return {RowParam::Real, 6, {}, RowParam::U32, 2};
            case FXGOp::Color: return {RowParam::U16, 3};
            case FXGOp::Flag:
            case FXGOp::Integer: return {RowParam::U32, 1};
            case FXGOp::RealList: return {RowParam::Doubles, 1};
            case FXGOp::Stroke: return {RowParam::Other, 0, kFXGStrokeForms};
            case FXGOp::LinearGradient: return {RowParam::Other, 0, kFXGLinearGradientForms};
            case FXGOp::RadialGradient: return {RowParam::Other, 0, kFXGRadialGradientForms};
            case FXGOp::SourceGiven:
            case FXGOp::Source:
            case FXGOp::SourceForm: return {RowParam::Text, 1};
            default: return {};
        }
    }
    template <FXGOp O>
    static void RunRow(Context& w, const WriterRow<FXGRowTraits>& r, const uint64_t* args);
};

using FXGRow = WriterRow<FXGRowTraits>;
using FXGRowCall = RowCall<FXGRowTraits>;

// The arguments from word `first` on as the tuple of a flat argument group.
template <class Tuple, std::size_t... I>
Tuple ArgsFromWords(const uint64_t* args, uint8_t first, std::index_sequence<I...>) {
    return Tuple(RowArgAs<std::tuple_element_t<I, Tuple>>(args[first + I])...);
}
template <class Tuple>
Tuple ArgsFromWords(const uint64_t* args, uint8_t first) {
    return ArgsFromWords<Tuple>(args, first, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// ---- Row builders (their own namespace: the DKM writer's have the same names) ----

namespace fxg_rows {

inline constexpr RowNames kShapeNames{FXGShapeAttrName};
inline constexpr RowNames kGraphicNames{FXGGraphicAttrName};

constexpr FXGRow Real(const char* name, uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::Real, name, arg);
}
constexpr FXGRow Keyword(const char* name, uint8_t arg, const NameTable& words,
                         uint32_t defaultIndex) {
    FXGRow r = AttributeRow<FXGRowTraits>(FXGOp::Keyword, name, arg);
    r.words = &words;
    return r.Default(static_cast<double>(defaultIndex));
}
// The twelve display arguments from `arg`, the scale grid from `scaleGrid`
// (0: at its defaults).
constexpr FXGRow Display(uint8_t arg, uint8_t scaleGrid = 0) {
    FXGRow r = AttributeRow<FXGRowTraits>(FXGOp::Display, nullptr, arg);
    r.aux = scaleGrid;
    return r;
}
constexpr FXGRow DisplayUnlessInDefinition(uint8_t arg, uint8_t scaleGrid) {
    FXGRow r = Display(arg, scaleGrid);
    r.gate = FXGGate::InsideDefinition;
    return r;
}
// Scale grid from `arg`, maskType and the luminosity flags from `flags`.
constexpr FXGRow GraphicGroup(uint8_t arg, uint8_t flags) {
    FXGRow r = AttributeRow<FXGRowTraits>(FXGOp::GraphicGroup, nullptr, arg);
    r.aux = flags;
    return r;
}
constexpr FXGRow Version(const char* name, uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::Version, name, arg);
}
constexpr FXGRow Priv(uint8_t arg) { return AttributeRow<FXGRowTraits>(FXGOp::Priv, nullptr, arg); }
constexpr FXGRow RootNamespaces(uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::RootNamespaces, nullptr, arg);
}
constexpr FXGRow PathText(uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::PathText, nullptr, arg);
}
// A path command: reals from 1, its kind and relative words from `words`.
constexpr FXGRow Segment(FXGOp op, uint8_t words) {
    FXGRow r = AttributeRow<FXGRowTraits>(op, nullptr, 1);
    r.aux = words;
    return r;
}
constexpr FXGRow Color(const char* name, uint8_t arg, const char* defaultText) {
    return AttributeRow<FXGRowTraits>(FXGOp::Color, name, arg).Default(defaultText);
}
constexpr FXGRow Flag(const char* name, uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::Flag, name, arg).Default(false);
}
constexpr FXGRow Integer(const char* name, uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::Integer, name, arg);
}
constexpr FXGRow RealList(const char* name, uint8_t arg) {
    return AttributeRow<FXGRowTraits>(FXGOp::RealList, name, arg);
}
// A row of several arguments from `arg` (stroke, gradient, source rows).
constexpr FXGRow From(FXGOp op, uint8_t arg) { return AttributeRow<FXGRowTraits>(op, nullptr, arg); }
constexpr FXGRow Step(FXGOp op) { return AttributeRow<FXGRowTraits>(op, nullptr, 0); }
constexpr FXGRow Open(uint32_t id) { return ElementRow<FXGRowTraits>(FXGOp::Open, id); }
constexpr FXGRow Close(uint32_t id) { return ElementRow<FXGRowTraits>(FXGOp::Close, id); }
constexpr FXGRow Hook(FXGRow::Hook hook) { return HookRow<FXGRowTraits>(hook); }
constexpr FXGRow Group(const RowGroupCall<FXGRowTraits>& call) {
    return GroupRow<FXGRowTraits>(call);
}

}  // namespace fxg_rows

// The rows of entry K; empty for an entry whose rows are not built yet.
template <uint32_t K>
inline constexpr std::span<const FXGRow> kFXGRows{};

}  // namespace orvl

// Defines the rows of an entry, by name, and checks them against the suite
// list.
#define ORVL_FXG_ROWS(Name, ...)                                                          \
    namespace fxg_rows {                                                                  \
    inline constexpr ::orvl::FXGRow k##Name[] = {__VA_ARGS__};                            \
    static_assert(::orvl::RowsFitEntry<::orvl::FXGRowTraits,                              \
                                       typename ::orvl::FXGEntry<::orvl::fxg::entry::Name>::Fn>( \
                      k##Name),                                                           \
                  #Name ": rows do not fit the suite list");                              \
    }                                                                                     \
    template <>                                                                           \
    inline constexpr std::span<const ::orvl::FXGRow> kFXGRows<::orvl::fxg::entry::Name> = \
        fxg_rows::k##Name
