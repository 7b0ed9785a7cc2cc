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
//                     the other way: built from a record, they hold its reals
//                     as TaggedReal and hand out the flat group (Args()),
//                     whose pointers stay valid while the object lives and
//                     the record's texts do. A reader calls an event-table slot
//                     with them through CallTLFEventFlat (tlf_writer_slots.h)
//                     and std::tuple_cat.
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

class FlatTLFGroup {
public:
    explicit FlatTLFGroup(const CFXGGroupAttributes& record);
    TLFGroupArgs Args() const;

private:
    CFXGGroupAttributes record_;
    TaggedReal rotation_, scaleX_, scaleY_, x_, y_, alpha_;
};

class FlatTLFContainer {
public:
    explicit FlatTLFContainer(const CTLFTextFlowAttrs& record);
    TLFContainerArgs Args() const;

private:
    CTLFTextFlowAttrs record_;
    TaggedReal paddingLeft_, paddingRight_, paddingTop_, paddingBottom_, columnGap_,
        columnWidth_, firstBaselineOffset_;
};

class FlatTLFParagraph {
public:
    explicit FlatTLFParagraph(const CTLFParagraphAttrs& record);
    TLFParagraphArgs Args() const;

private:
    CTLFParagraphAttrs record_;
    TaggedReal textIndent_, paragraphStartIndent_, paragraphEndIndent_, paragraphSpaceBefore_,
        paragraphSpaceAfter_;
};

class FlatTLFCharacter {
public:
    explicit FlatTLFCharacter(const CTLFTextLeafAttrs& record);
    TLFCharacterArgs Args() const;

private:
    CTLFTextLeafAttrs record_;
    TaggedReal fontSize_, lineHeight_, textAlpha_, backgroundAlpha_, baselineShift_,
        trackingLeft_, trackingRight_;
};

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
