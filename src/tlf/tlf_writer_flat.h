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
//                     TLF writer entry applies (RecordFromFlat in
//                     frame/records/flat_records.h: flags true only when
//                     exactly 1, colours keep the low 8 bits, null texts and
//                     a whiteSpaceCollapse of 0 take their rows' defaults,
//                     baselineShift's kind word carries its percent flag).
//                     The records borrow every text (and the reals' texts)
//                     from the arguments. A null real throws
//                     TLFInvalidArgument.
//   FlatTLFGroup, FlatTLFContainer, FlatTLFParagraph, FlatTLFCharacter
//                     the other way (FlatAttributeGroup): built from a record
//                     (which must outlive them), they hold its reals as
//                     TaggedReal and pass the flat group to a function
//                     (With(f)) or hand it out as a tuple (Args()); its
//                     pointers stay valid while the object and the record's
//                     texts live. The TLF readers call their event tables
//                     with them.
//   SliceArgs<Group, Offset>(args)
//                     the group at Offset of an entry's argument tuple; the
//                     types are checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "frame/records/attribute_group_fields.h"
#include "frame/records/attribute_records.h"
#include "frame/records/flat_records.h"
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
using TLFInvalidArgument = FlatArgumentError;

CFXGGroupAttributes GroupFromArgs(const TLFGroupArgs& args);
CTLFTextFlowAttrs ContainerFromArgs(const TLFContainerArgs& args);
CTLFParagraphAttrs ParagraphFromArgs(const TLFParagraphArgs& args);
CTLFTextLeafAttrs CharacterFromArgs(const TLFCharacterArgs& args);

// Each keeps the TaggedReal records of one format, borrowing everything else
// from the record, for the call its arguments are passed to. With(f) calls f
// with the group's arguments in order; Args() gives them as a tuple.
using FlatTLFGroup = FlatAttributeGroup<kFXGGroupFields>;
using FlatTLFContainer = FlatAttributeGroup<kTLFContainerFields>;
using FlatTLFParagraph = FlatAttributeGroup<kTLFParagraphFields>;
// The character group, led by its reserved word (null).
using FlatTLFCharacter = FlatAttributeGroup<kTLFCharacterFields>;

// The lists' flat words are exactly the public group parameters.
static_assert(std::is_same_v<FlatAttributeArgs<kFXGGroupFields>, TLFGroupArgs>);
static_assert(std::is_same_v<FlatAttributeArgs<kTLFContainerFields>, TLFContainerArgs>);
static_assert(std::is_same_v<FlatAttributeArgs<kTLFParagraphFields>, TLFParagraphArgs>);
static_assert(std::is_same_v<FlatAttributeArgs<kTLFCharacterFields>, TLFCharacterArgs>);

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
