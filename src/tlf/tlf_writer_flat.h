// The format groups of the TLF writer suite and event table in their flat
// form: as tuples of exactly the parameter types of the public group macros
// (orvalis/tlf_writer_suite.h), and the conversions between those tuples
// and the records.
//
// API
//   TLFGroupArgs, TLFContainerArgs, TLFParagraphArgs, TLFCharacterArgs
//                     the flat groups G, F, P and L as tuples.
//   GroupFromArgs, ContainerFromArgs, ParagraphFromArgs, CharacterFromArgs
//                     the record a flat group stands for, by the rules every
//                     TLF writer entry applies (flags true only when exactly
//                     1; colours keep the low 8 bits; a null id becomes
//                     "undefined", a null tabStops "", a null fontFamily
//                     "Arial", a null locale "en", a whiteSpaceCollapse of 0
//                     "collapse"; baselineShift's kind word carries its
//                     percent flag). The records borrow every text (and the
//                     reals' texts) from the arguments. A null real throws
//                     TLFInvalidArgument.
//   FlatTLFGroup, FlatTLFContainer, FlatTLFParagraph, FlatTLFCharacter
//                     the other way: built from a record (which must outlive
//                     them), they hold its reals as TaggedReal and pass the
//                     flat group to a function (With(f)) or hand it out as a
//                     tuple (Args()); its pointers stay valid while the object
//                     and the record's texts live. The TLF readers call their
//                     event tables with them.
//   SliceArgs<Group, Offset>(args)
//                     the group at Offset of an entry's argument tuple; the
//                     types are checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "orvalis/tlf_writer_suite.h"

// Forces a flat group's arguments into the one call that takes them: left to
// itself the compiler passes them through each nested lambda again.
#define ORVL_FLAT_INLINE __attribute__((always_inline))

namespace orvl {

template <class F>
struct ParameterTuple;
template <class... P>
struct ParameterTuple<void(P...)> {
    using type = std::tuple<P...>;
};

using TLFGroupArgs = ParameterTuple<void(ORVALIS_TLF_GROUP_PARAMS)>::type;
using TLFContainerArgs = ParameterTuple<void(ORVALIS_TLF_CONTAINER_PARAMS)>::type;
using TLFParagraphArgs = ParameterTuple<void(ORVALIS_TLF_PARAGRAPH_PARAMS)>::type;
using TLFCharacterArgs = ParameterTuple<void(ORVALIS_TLF_CHARACTER_PARAMS)>::type;

inline constexpr std::size_t kTLFGroupWords = std::tuple_size_v<TLFGroupArgs>;
inline constexpr std::size_t kTLFContainerWords = std::tuple_size_v<TLFContainerArgs>;
inline constexpr std::size_t kTLFParagraphWords = std::tuple_size_v<TLFParagraphArgs>;
inline constexpr std::size_t kTLFCharacterWords = std::tuple_size_v<TLFCharacterArgs>;

// A flat argument the records cannot be built from (a null real).
class TLFInvalidArgument : public std::invalid_argument {
public:
    TLFInvalidArgument() : std::invalid_argument("null TLF format argument") {}
};

CFXGGroupAttributes GroupFromArgs(const TLFGroupArgs& args);
CTLFTextFlowAttrs ContainerFromArgs(const TLFContainerArgs& args);
CTLFParagraphAttrs ParagraphFromArgs(const TLFParagraphArgs& args);
CTLFTextLeafAttrs CharacterFromArgs(const TLFCharacterArgs& args);

// A real argument: its value and text; null throws TLFInvalidArgument.
CKTReal RealFromArgument(const TaggedReal* real);

// A flag argument: 1 or 0.
inline uint32_t FlagArgument(bool flag) { return flag ? 1u : 0u; }

// Each keeps the TaggedReal records of one format, borrowing everything else
// from the record, for the call its arguments are passed to. With(f) calls f
// with the group's arguments in order; Args() gives them as a tuple.
class FlatTLFGroup {
public:
    // The record is borrowed: a temporary would be gone before the call.
    explicit FlatTLFGroup(const CFXGGroupAttributes&&) = delete;
    explicit FlatTLFGroup(const CFXGGroupAttributes& g)
        : g_(g),
          rotation_(TaggedRealFromReal(g.rotation)),
          scaleX_(TaggedRealFromReal(g.scaleX)),
          scaleY_(TaggedRealFromReal(g.scaleY)),
          x_(TaggedRealFromReal(g.x)),
          y_(TaggedRealFromReal(g.y)),
          alpha_(TaggedRealFromReal(g.alpha)) {}
    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
        return f(&rotation_, &scaleX_, &scaleY_, &x_, &y_, g_.blendMode, &alpha_, g_.id,
                 g_.maskType, FlagArgument(g_.visible), FlagArgument(g_.luminosityInvert),
                 FlagArgument(g_.luminosityClip));
    }
    TLFGroupArgs Args() const {
        return With([](auto... a) { return TLFGroupArgs(a...); });
    }

private:
    const CFXGGroupAttributes& g_;
    TaggedReal rotation_, scaleX_, scaleY_, x_, y_, alpha_;
};

class FlatTLFContainer {
public:
    // The record is borrowed: a temporary would be gone before the call.
    explicit FlatTLFContainer(const CTLFTextFlowAttrs&&) = delete;
    explicit FlatTLFContainer(const CTLFTextFlowAttrs& f)
        : f_(f),
          paddingLeft_(TaggedRealFromReal(f.paddingLeft)),
          paddingRight_(TaggedRealFromReal(f.paddingRight)),
          paddingTop_(TaggedRealFromReal(f.paddingTop)),
          paddingBottom_(TaggedRealFromReal(f.paddingBottom)),
          columnGap_(TaggedRealFromReal(f.columnGap)),
          columnWidth_(TaggedRealFromReal(f.columnWidth)),
          firstBaselineOffset_(TaggedRealFromReal(f.firstBaselineOffset)) {}
    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& fn) const {
        return fn(f_.blockProgression, f_.paddingLeftKind, &paddingLeft_, f_.paddingRightKind,
                  &paddingRight_, f_.paddingTopKind, &paddingTop_, f_.paddingBottomKind,
                  &paddingBottom_, f_.lineBreak, f_.columnGapKind, &columnGap_, f_.columnCountKind,
                  f_.columnCount, f_.columnWidthKind, &columnWidth_, f_.firstBaselineOffsetKind,
                  &firstBaselineOffset_, f_.verticalAlign);
    }
    TLFContainerArgs Args() const {
        return With([](auto... a) { return TLFContainerArgs(a...); });
    }

private:
    const CTLFTextFlowAttrs& f_;
    TaggedReal paddingLeft_, paddingRight_, paddingTop_, paddingBottom_, columnGap_, columnWidth_,
        firstBaselineOffset_;
};

class FlatTLFParagraph {
public:
    // The record is borrowed: a temporary would be gone before the call.
    explicit FlatTLFParagraph(const CTLFParagraphAttrs&&) = delete;
    explicit FlatTLFParagraph(const CTLFParagraphAttrs& p)
        : p_(p),
          textIndent_(TaggedRealFromReal(p.textIndent)),
          startIndent_(TaggedRealFromReal(p.paragraphStartIndent)),
          endIndent_(TaggedRealFromReal(p.paragraphEndIndent)),
          spaceBefore_(TaggedRealFromReal(p.paragraphSpaceBefore)),
          spaceAfter_(TaggedRealFromReal(p.paragraphSpaceAfter)) {}
    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
        return f(p_.textAlign, p_.textAlignLast, &textIndent_, &startIndent_, &endIndent_,
                 &spaceBefore_, &spaceAfter_, p_.direction, p_.justificationRule,
                 p_.justificationStyle, p_.textJustify, p_.leadingModel, p_.tabStops);
    }
    TLFParagraphArgs Args() const {
        return With([](auto... a) { return TLFParagraphArgs(a...); });
    }

private:
    const CTLFParagraphAttrs& p_;
    TaggedReal textIndent_, startIndent_, endIndent_, spaceBefore_, spaceAfter_;
};

// The character group, led by its reserved word (null).
class FlatTLFCharacter {
public:
    // The record is borrowed: a temporary would be gone before the call.
    explicit FlatTLFCharacter(const CTLFTextLeafAttrs&&) = delete;
    explicit FlatTLFCharacter(const CTLFTextLeafAttrs& l)
        : l_(l),
          fontSize_(TaggedRealFromReal(l.fontSize)),
          lineSpacing_(TaggedRealFromReal(l.lineSpacing.value)),
          textAlpha_(TaggedRealFromReal(l.textAlpha)),
          backgroundAlpha_(TaggedRealFromReal(l.backgroundAlpha)),
          baselineShift_(TaggedRealFromReal(l.baselineShift.value)),
          trackingLeft_(TaggedRealFromReal(l.trackingLeft.value)),
          trackingRight_(TaggedRealFromReal(l.trackingRight.value)) {}
    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
        return f(static_cast<const void*>(nullptr), l_.fontFamily, &fontSize_, l_.fontStyle,
                 l_.fontWeight, l_.kerning, &lineSpacing_, FlagArgument(l_.lineSpacing.percent),
                 l_.textDecoration, FlagArgument(l_.lineThrough), l_.color.red, l_.color.green,
                 l_.color.blue, &textAlpha_, l_.whiteSpaceCollapse, l_.backgroundAlphaKind,
                 &backgroundAlpha_, l_.backgroundColorKind, l_.backgroundColor.red,
                 l_.backgroundColor.green, l_.backgroundColor.blue,
                 BaselineShiftKindWord(l_.baselineShiftKind, l_.baselineShift.percent),
                 &baselineShift_, l_.breakOpportunity, l_.digitCase, l_.digitWidth,
                 l_.dominantBaseline, l_.alignmentBaseline, l_.ligatureLevel, l_.locale,
                 l_.typographicCase, &trackingLeft_, FlagArgument(l_.trackingLeft.percent),
                 &trackingRight_, FlagArgument(l_.trackingRight.percent), l_.textRotation);
    }
    TLFCharacterArgs Args() const {
        return With([](auto... a) { return TLFCharacterArgs(a...); });
    }

private:
    const CTLFTextLeafAttrs& l_;
    TaggedReal fontSize_, lineSpacing_, textAlpha_, backgroundAlpha_, baselineShift_,
        trackingLeft_, trackingRight_;
};

// Calls f with the arguments of the flat groups, one group after another.
template <class F>
ORVL_FLAT_INLINE inline decltype(auto) WithTLFGroups(F&& f) {
    return f();
}
template <class F, class Group, class... Groups>
ORVL_FLAT_INLINE inline decltype(auto) WithTLFGroups(F&& f, const Group& group,
                                                     const Groups&... groups) {
    return group.With([&](auto... first) ORVL_FLAT_INLINE {
        return WithTLFGroups([&](auto... rest) ORVL_FLAT_INLINE { return f(first..., rest...); },
                             groups...);
    });
}

namespace detail {
template <class Group, std::size_t Offset, class Args, std::size_t... I>
Group SliceArgs(const Args& args, std::index_sequence<I...>) {
    static_assert(Offset + sizeof...(I) <= std::tuple_size_v<Args>, "group runs past the entry");
    static_assert((std::is_same_v<std::tuple_element_t<I, Group>,
                                  std::tuple_element_t<Offset + I, Args>> && ...),
                  "entry parameters do not match the group");
    return Group(std::get<Offset + I>(args)...);
}
}  // namespace detail

template <class Group, std::size_t Offset, class Args>
Group SliceArgs(const Args& args) {
    return detail::SliceArgs<Group, Offset>(
        args, std::make_index_sequence<std::tuple_size_v<Group>>());
}

}  // namespace orvl
