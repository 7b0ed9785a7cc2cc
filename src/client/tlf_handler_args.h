// How each parameter of a TLF handler operation crosses the TLF writer
// suite, in both directions. TLFArg<P> (P the parameter's type without
// reference and top-level const) gives:
//   Args             the parameter's flat arguments, as a tuple type;
//   Flatten(p)       an object whose With(f) calls f with them (records:
//                    the flat forms of tlf/tlf_writer_flat.h);
//   Rebuilt          built from the Args tuple, get() gives the parameter
//                    back, valid while the object lives.
// The records are rebuilt by the writer's own rules, except that integers
// pass unchanged (whiteSpaceCollapse 0 stays 0). A null real throws.
// Private attributes arrive wrapped in a COVPrivAttrs that does not own the
// handle; with NullPrivWhenAbsent a null handle arrives as null instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "client/priv_attrs_client.h"
#include "frame/records/flat_records.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::tlf_args {

// A value that crosses unchanged.
template <class P>
struct Passed {
    using Args = std::tuple<P>;
    struct Flat {
        P value;
        template <class F>
        ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
            return f(value);
        }
    };
    static Flat Flatten(const P& p) { return Flat{p}; }
    class Rebuilt {
    public:
        explicit Rebuilt(const Args& args) : value_(std::get<0>(args)) {}
        P get() const { return value_; }

    private:
        P value_;
    };
};

// A flag: 1 or 0 across, true only for 1 back.
struct Flag {
    using Args = std::tuple<uint32_t>;
    static Passed<uint32_t>::Flat Flatten(bool p) { return {FlagArgument(p)}; }
    class Rebuilt {
    public:
        explicit Rebuilt(const Args& args) : value_(FlagFromArgument(std::get<0>(args))) {}
        bool get() const { return value_; }

    private:
        bool value_;
    };
};

// A number or percentage: the real, then its percent flag.
struct NumberOrPercent {
    using Args = std::tuple<const TaggedReal*, uint32_t>;
    struct Flat {
        TaggedReal value;
        uint32_t percent;
        template <class F>
        ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
            return f(&value, percent);
        }
    };
    static Flat Flatten(const CTLFDoublePercentUnion& p) {
        return Flat{TaggedRealFromReal(p.value), FlagArgument(p.percent)};
    }
    class Rebuilt {
    public:
        explicit Rebuilt(const Args& args)
            : value_(RealFromArgument(std::get<0>(args)), FlagFromArgument(std::get<1>(args))) {}
        const CTLFDoublePercentUnion& get() const { return value_; }

    private:
        CTLFDoublePercentUnion value_;
    };
};

// Private attributes: the wrapped handle across, a wrapper back.
template <bool NullWhenAbsent>
struct Priv {
    using Args = std::tuple<OrvalisPrivAttrs*>;
    static Passed<OrvalisPrivAttrs*>::Flat Flatten(const COVPrivAttrs* p) {
        return {p != nullptr ? p->Handle() : nullptr};
    }
    class Rebuilt {
    public:
        explicit Rebuilt(const Args& args) : wrapper_(std::get<0>(args)) {}
        const COVPrivAttrs* get() const {
            return NullWhenAbsent && wrapper_.Handle() == nullptr ? nullptr : &wrapper_;
        }

    private:
        COVPrivAttrs wrapper_;
    };
};

// A format record: flattened by its flat form, rebuilt by From.
template <class Record, class FlatForm, class FlatArgs, Record (*From)(const FlatArgs&)>
struct Format {
    using Args = FlatArgs;
    static FlatForm Flatten(const Record& p) { return FlatForm(p); }
    class Rebuilt {
    public:
        explicit Rebuilt(const Args& args) : value_(From(args)) {}
        const Record& get() const { return value_; }

    private:
        Record value_;
    };
};

// The leaf's integers pass unchanged: the writer's own rule turns a
// whiteSpaceCollapse of 0 into its default, which a handler is not to see.
inline constexpr std::size_t kWhiteSpaceCollapseArg = 14;
static_assert(std::is_same_v<std::tuple_element_t<kWhiteSpaceCollapseArg, TLFCharacterArgs>,
                             uint32_t>);
inline CTLFTextLeafAttrs LeafFromArgs(const TLFCharacterArgs& args) {
    CTLFTextLeafAttrs leaf = CharacterFromArgs(args);
    leaf.whiteSpaceCollapse = std::get<kWhiteSpaceCollapseArg>(args);
    return leaf;
}

}  // namespace orvl::tlf_args

namespace orvl {

template <class P, bool NullPrivWhenAbsent = false>
struct TLFArg : tlf_args::Passed<P> {};
template <bool N>
struct TLFArg<bool, N> : tlf_args::Flag {};
template <bool N>
struct TLFArg<CTLFDoublePercentUnion, N> : tlf_args::NumberOrPercent {};
template <bool N>
struct TLFArg<const COVPrivAttrs*, N> : tlf_args::Priv<N> {};
template <bool N>
struct TLFArg<CFXGGroupAttributes, N>
    : tlf_args::Format<CFXGGroupAttributes, FlatTLFGroup, TLFGroupArgs, &GroupFromArgs> {};
template <bool N>
struct TLFArg<CTLFTextFlowAttrs, N>
    : tlf_args::Format<CTLFTextFlowAttrs, FlatTLFContainer, TLFContainerArgs,
                       &ContainerFromArgs> {};
template <bool N>
struct TLFArg<CTLFParagraphAttrs, N>
    : tlf_args::Format<CTLFParagraphAttrs, FlatTLFParagraph, TLFParagraphArgs,
                       &ParagraphFromArgs> {};
template <bool N>
struct TLFArg<CTLFTextLeafAttrs, N>
    : tlf_args::Format<CTLFTextLeafAttrs, FlatTLFCharacter, TLFCharacterArgs,
                       &tlf_args::LeafFromArgs> {};

// The number of flat arguments of a parameter.
template <class P>
inline constexpr std::size_t kTLFArgWidth = std::tuple_size_v<typename TLFArg<P>::Args>;

}  // namespace orvl
