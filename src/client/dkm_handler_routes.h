// Routes between handler operations and writer suite entries (the DKM
// handler list's and the FXG handler list's; SE names the suite's entry
// traits, DKMSuiteEntry by default).
//
// A route lists, for each parameter of a handler operation (and, inside a
// record, for each member in declaration order), where its value comes from
// among the flat arguments of one suite entry (argument 1 is the first
// after the handle). The same route drives both directions: the writer
// handler builds argument i of the entry from whatever the route fills
// from argument i; the bridge builds every parameter from the arguments its
// route names. So the two invert each other by construction.
//
// Route elements (n is an argument number):
//   N<n>     unchanged (texts, handles, integers: int32_t and uint32_t
//            stand in for each other)
//   E<n>     a word of the vocabulary: its index, unchanged
//   B<n>     a flag: 1 or 0 across, only 1 is true back
//   R<n>     a real: a TaggedReal across, a CKTReal back
//   C<n>     a colour in n, n+1, n+2 (red, green, blue; low 8 bits back)
//   P<n>     a point block in n, n+1 (x, y)
//   H<n>     the hatch block in n .. n+5
//   Ref<n>   a 32-bit integer taken by address: its value across, the
//            address of a copy back
//   Opt<n>   an optional pointer to a 32-bit integer: the pointer across,
//            null or the address of a copy back
//   M<n>     an optional 3D matrix: its sixteen doubles or null across, null
//            or a copy back
//   W<n>     optional private attributes: the handle or null across, null or
//            a wrapper that does not own the handle back
//   S<n>     the style mask in n: three flags, bit 0, 1, 2
//   D<n>     a real as the address of its value alone: the value across,
//            a CKTReal without text back
//   X<n>     a colour matrix: the address of its twenty doubles across, the
//            identity or a copy back
//   G<n, Fields>  a record in the flat form of attribute group Fields (the
//            words of flat_records.h) from n: across as the writers flatten
//            it, back by the writers' rules except that texts and integers
//            stay as they came
//   Keep     a record member the route does not carry: the writer drops it,
//            the bridge leaves the record's own value
//   V<X>     a value the bridge supplies (X::Get()); the writer drops it
//   Supplied<n, X>  argument n is X::Get() from the writer; the bridge does
//            not read it (fills no parameter)
//   Rec<Record, elements...>  a record, its members from the elements
//   Ns<a, b>, Es, Bs, Rs, Refs  the run a .. b of one kind
//   List<elements...>  a run of elements, spliced in place
//
// Records are described once (RecordOf<Record>): their members in order,
// with names, and how the bridge builds one (Default: default-constructed,
// then every member set; FromMembers<m...>: constructed from those members'
// values, then the others set; AllMembers: the constructor that takes every
// member).
//
// The checks (CheckRoute): every argument of the entry is filled exactly
// once (each bit of a style mask once); every parameter and member has one
// element; each element's kind fits both the entry's C type and the type of
// what it fills; and each element's argument carries the name of what it
// fills (a colour's first channel, a point's x: see NameFits).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/dkm_suite_entries.h"
#include "client/priv_attrs_client.h"
#include "frame/records/attribute_records.h"
#include "frame/records/dkm_records.h"
#include "frame/records/flat_records.h"

// Flat forms are built inside the caller's frame.
#define ORVL_DKM_INLINE __attribute__((always_inline)) inline

namespace orvl {

// The point block of the DKM handler operations: two 24.8 fixed-point
// coordinates, x then y.
using DKMPointBlock = FixedPoint;

// The hatch block of BeginHatchedStroke: word indexes of the hatched-stroke
// settings.
struct DKMHatchBlock {
    uint32_t curve = 0;
    uint32_t hatchThickness = 0;
    uint32_t jiggle = 0;
    uint32_t length = 0;
    uint32_t rotate = 0;
    uint32_t space = 0;
};

namespace dkm_route {

template <class... T>
struct List {};

// ---- Route elements -------------------------------------------------------------

enum class Kind : uint8_t {
    Plain, Word, Flag, Real, Colour, Point, Hatch, ByAddress, Optional, Matrix3D, PrivAttrs,
    StyleBit, Value, Supplied, Record, Keep, RealValue, ColourMatrix, Group
};

template <Kind K, int n, int width_ = 1>
struct Element {
    static constexpr Kind kind = K;
    static constexpr int first = n;
    static constexpr int width = width_;
};

template <int n> struct N : Element<Kind::Plain, n> {};
template <int n> struct E : Element<Kind::Word, n> {};
template <int n> struct B : Element<Kind::Flag, n> {};
template <int n> struct R : Element<Kind::Real, n> {};
template <int n> struct C : Element<Kind::Colour, n, 3> {};
template <int n> struct P : Element<Kind::Point, n, 2> {};
template <int n> struct H : Element<Kind::Hatch, n, 6> {};
template <int n> struct Ref : Element<Kind::ByAddress, n> {};
template <int n> struct Opt : Element<Kind::Optional, n> {};
template <int n> struct M : Element<Kind::Matrix3D, n> {};
template <int n> struct W : Element<Kind::PrivAttrs, n> {};
template <int n, int bit_>
struct Bit : Element<Kind::StyleBit, n> {
    static constexpr int bit = bit_;
};
template <int n> using S = List<Bit<n, 0>, Bit<n, 1>, Bit<n, 2>>;
template <int n> struct D : Element<Kind::RealValue, n> {};
template <int n> struct X : Element<Kind::ColourMatrix, n> {};
template <int n, const auto& Fields>
struct G : Element<Kind::Group, n, static_cast<int>(flat_detail::Layout<Fields>::kWords)> {
    static constexpr const auto& kFields = Fields;
    using Args = FlatAttributeArgs<Fields>;
    using Record = typename flat_detail::FieldType<Fields, 0>::Record;
};
struct Keep : Element<Kind::Keep, 0, 0> {};
template <class X>
struct V : Element<Kind::Value, 0, 0> {
    using Value = X;
};
template <int n, class X>
struct Supplied : Element<Kind::Supplied, n> {
    using Value = X;
};
template <class Record_, class... Elements_>
struct Rec : Element<Kind::Record, 0, 0> {
    using Record = Record_;
    using Elements = List<Elements_...>;
};

template <template <int> class K, int a, int b, class = std::make_integer_sequence<int, b - a + 1>>
struct RangeOf;
template <template <int> class K, int a, int b, int... i>
struct RangeOf<K, a, b, std::integer_sequence<int, i...>> {
    using type = List<K<a + i>...>;
};
template <int a, int b> using Ns = typename RangeOf<N, a, b>::type;
template <int a, int b> using Es = typename RangeOf<E, a, b>::type;
template <int a, int b> using Bs = typename RangeOf<B, a, b>::type;
template <int a, int b> using Rs = typename RangeOf<R, a, b>::type;
template <int a, int b> using Refs = typename RangeOf<Ref, a, b>::type;

// Build policies of records.
struct Default {};
template <std::size_t... m>
struct FromMembers {};
struct AllMembers {};

// ---- Lists ----------------------------------------------------------------------

template <class... L>
struct Concat;
template <>
struct Concat<> {
    using type = List<>;
};
template <class... A>
struct Concat<List<A...>> {
    using type = List<A...>;
};
template <class... A, class... Bt, class... Rest>
struct Concat<List<A...>, List<Bt...>, Rest...> : Concat<List<A..., Bt...>, Rest...> {};

template <class T>
struct FlattenOne {
    using type = List<T>;
};
template <class... T>
struct FlattenOne<List<T...>> {
    using type = typename Concat<typename FlattenOne<T>::type...>::type;
};
template <class... T>
using Flat = typename Concat<typename FlattenOne<T>::type...>::type;

template <class L>
struct Size;
template <class... T>
struct Size<List<T...>> : std::integral_constant<std::size_t, sizeof...(T)> {};

template <class L, std::size_t i>
struct At;
template <class... T, std::size_t i>
struct At<List<T...>, i> {
    using type = std::tuple_element_t<i, std::tuple<T...>>;
};
template <class L, std::size_t i>
using AtT = typename At<L, i>::type;

// The elements that fill parameters (all but the Supplied ones) and the
// Supplied ones.
template <class L>
struct Split;
template <class... T>
struct Split<List<T...>> {
    using Filling = typename Concat<
        std::conditional_t<T::kind == Kind::Supplied, List<>, List<T>>...>::type;
    using Supplying = typename Concat<
        std::conditional_t<T::kind == Kind::Supplied, List<T>, List<>>...>::type;
};

// ---- Records --------------------------------------------------------------------

template <class Record>
struct RecordOf;

template <auto Ptr>
struct Member {
    static constexpr auto kPtr = Ptr;
};

struct NoBase;
template <>
struct RecordOf<NoBase> {
    using Members = List<>;
    static constexpr std::string_view MemberName(std::size_t) { return {}; }
};

template <class Record, std::size_t m>
inline constexpr auto kMemberPtr = AtT<typename RecordOf<Record>::Members, m>::kPtr;

template <class Record, std::size_t m>
using MemberType = std::remove_cvref_t<decltype(std::declval<Record&>().*kMemberPtr<Record, m>)>;

template <class Record>
inline constexpr std::size_t kMemberCount = Size<typename RecordOf<Record>::Members>::value;

// ---- Where a leaf's value is, for the writer ---------------------------------------

template <std::size_t j>
struct ParamAt {
    template <class Params>
    static decltype(auto) Get(const Params& params) {
        return std::get<j>(params);
    }
    static constexpr std::string_view Name(std::string_view operationArgs) {
        return ListedName(operationArgs, j);
    }
};

template <class Outer, class Record, std::size_t m>
struct MemberAt {
    template <class Params>
    static decltype(auto) Get(const Params& params) {
        const Record& record = Outer::Get(params);
        return (record.*kMemberPtr<Record, m>);
    }
    static constexpr std::string_view Name(std::string_view) {
        return RecordOf<Record>::MemberName(m);
    }
};

struct NoAccess {
    static constexpr std::string_view Name(std::string_view) { return {}; }
};

// A leaf: an element that reads or writes arguments, with the place of what
// it fills (Target, the type there).
template <class K, class Access_, class Target_>
struct Leaf {
    using Kind_ = K;
    using Access = Access_;
    using Target = Target_;
};

template <class El, class Access, class Target, class = void>
struct LeavesOf {
    using type = List<Leaf<El, Access, Target>>;
};
template <class El, class Access, class Target>
struct LeavesOf<El, Access, Target,
                std::enable_if_t<El::kind == Kind::Value || El::kind == Kind::Keep>> {
    using type = List<>;
};

template <class Record, class Elements, class Access, class Seq>
struct RecordLeaves;
template <class Record, class Elements, class Access, std::size_t... m>
struct RecordLeaves<Record, Elements, Access, std::index_sequence<m...>> {
    using type = typename Concat<typename LeavesOf<AtT<Elements, m>, MemberAt<Access, Record, m>,
                                                   MemberType<Record, m>>::type...>::type;
};

template <class Rc>
struct RecordElements {
    using Record = typename Rc::Record;
    using Elements = typename FlattenOne<typename Rc::Elements>::type;
    static_assert(Size<Elements>::value == kMemberCount<Record>,
                  "a record route must give every member one element");
};

template <class El, class Access, class Target>
struct LeavesOf<El, Access, Target, std::enable_if_t<El::kind == Kind::Record>> {
    using Rc = RecordElements<El>;
    static_assert(std::is_same_v<Target, typename Rc::Record>,
                  "a record route must fill a record of its class");
    using type = typename RecordLeaves<typename Rc::Record, typename Rc::Elements, Access,
                                       std::make_index_sequence<kMemberCount<typename Rc::Record>>>::type;
};

template <class Filling, class Params, class Seq>
struct ParamLeaves;
template <class Filling, class Params, std::size_t... j>
struct ParamLeaves<Filling, Params, std::index_sequence<j...>> {
    using type = typename Concat<typename LeavesOf<
        AtT<Filling, j>, ParamAt<j>, std::remove_cvref_t<std::tuple_element_t<j, Params>>>::type...>::type;
};

template <class Supplying>
struct SuppliedLeaves;
template <class... S_>
struct SuppliedLeaves<List<S_...>> {
    using type = List<Leaf<S_, NoAccess, void>...>;
};

// Every leaf of a route: Route is the flattened list of elements, Params the
// operation's parameter types.
template <class Route, class Params>
struct RouteLeaves {
    using Filling = typename Split<Route>::Filling;
    using Supplying = typename Split<Route>::Supplying;
    static_assert(Size<Filling>::value == std::tuple_size_v<Params>,
                  "a route must give every parameter one element");
    using type = typename Concat<
        typename ParamLeaves<Filling, Params, std::make_index_sequence<std::tuple_size_v<Params>>>::type,
        typename SuppliedLeaves<Supplying>::type>::type;
};

// ---- The checks ------------------------------------------------------------------

struct Span {
    int first;
    int width;
    int bit;  // -1 unless a style bit
};

template <class K>
constexpr int StyleBitOf() {
    if constexpr (K::kind == Kind::StyleBit) return K::bit;
    else return -1;
}

template <class L>
struct Spans;
template <class... Lf>
struct Spans<List<Lf...>> {
    static constexpr std::array<Span, sizeof...(Lf)> value = {
        Span{Lf::Kind_::first, Lf::Kind_::width, StyleBitOf<typename Lf::Kind_>()}...};
};

// 0 when arguments 1 .. count are each filled once, else the first argument
// that is not (or one past the end for a leaf outside the entry).
template <std::size_t L>
constexpr int MisfilledArgument(const std::array<Span, L>& spans, int count) {
    for (const Span& s : spans)
        if (s.first < 1 || s.first + s.width - 1 > count) return count + 1;
    for (int i = 1; i <= count; ++i) {
        int whole = 0;
        int bits = 0;
        int bitUses = 0;
        for (const Span& s : spans) {
            if (i < s.first || i >= s.first + s.width) continue;
            if (s.bit < 0) {
                ++whole;
            } else {
                bits |= 1 << s.bit;
                ++bitUses;
            }
        }
        const bool ok = (whole == 1 && bitUses == 0) || (whole == 0 && bits == 7 && bitUses == 3);
        if (!ok) return i;
    }
    return 0;
}

template <std::size_t L>
constexpr std::size_t LeafOfArgument(const std::array<Span, L>& spans, int i) {
    for (std::size_t k = 0; k < L; ++k)
        if (i >= spans[k].first && i < spans[k].first + spans[k].width) return k;
    return L;
}

template <class T>
inline constexpr bool kInteger32 =
    std::is_integral_v<T> && sizeof(T) == 4 && !std::is_same_v<T, bool>;

// Whether argument type A can carry kind K for a target of type T.
template <class A, class T>
inline constexpr bool kSameRecordPointer =
    (std::is_same_v<A, const ::TRSError*> || std::is_same_v<A, const vtrs::TRSError*>) &&
    (std::is_same_v<T, const ::TRSError*> || std::is_same_v<T, const vtrs::TRSError*>);

template <class Group, class Args, std::size_t... j>
constexpr bool GroupFits(std::index_sequence<j...>) {
    constexpr int n = Group::first;
    return ((n + static_cast<int>(sizeof...(j)) <= static_cast<int>(std::tuple_size_v<Args>)) &&
            ... &&
            std::is_same_v<std::tuple_element_t<j, typename Group::Args>,
                           std::remove_cv_t<std::tuple_element_t<n + j, Args>>>);
}

template <class K, class T, class Args>
constexpr bool KindFits() {
    constexpr int n = K::first;
    using A = std::remove_cv_t<std::tuple_element_t<n, Args>>;
    if constexpr (K::kind == Kind::Plain) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<T>)
            return sizeof(A) == sizeof(T) && !std::is_same_v<T, bool>;
        else
            return std::is_same_v<A, T> || kSameRecordPointer<A, T>;
    } else if constexpr (K::kind == Kind::Word) {
        return kInteger32<A> && kInteger32<T>;
    } else if constexpr (K::kind == Kind::Flag) {
        return std::is_integral_v<A> && std::is_same_v<T, bool>;
    } else if constexpr (K::kind == Kind::Real) {
        return std::is_same_v<A, const TaggedReal*> && std::is_same_v<T, CKTReal>;
    } else if constexpr (K::kind == Kind::Colour) {
        return std::is_same_v<A, uint16_t> &&
               std::is_same_v<std::remove_cv_t<std::tuple_element_t<n + 1, Args>>, uint16_t> &&
               std::is_same_v<std::remove_cv_t<std::tuple_element_t<n + 2, Args>>, uint16_t> &&
               std::is_same_v<T, CKTColor>;
    } else if constexpr (K::kind == Kind::Point) {
        return std::is_same_v<A, int32_t> &&
               std::is_same_v<std::remove_cv_t<std::tuple_element_t<n + 1, Args>>, int32_t> &&
               std::is_same_v<T, DKMPointBlock>;
    } else if constexpr (K::kind == Kind::Hatch) {
        return kInteger32<A> && std::is_same_v<T, DKMHatchBlock>;
    } else if constexpr (K::kind == Kind::ByAddress) {
        return std::is_same_v<A, int32_t> && std::is_same_v<T, int32_t>;
    } else if constexpr (K::kind == Kind::Optional) {
        return std::is_same_v<A, const int32_t*> && std::is_same_v<T, int32_t*>;
    } else if constexpr (K::kind == Kind::Matrix3D) {
        return std::is_same_v<A, const double*> && std::is_same_v<T, const CKTMatrix3D*>;
    } else if constexpr (K::kind == Kind::PrivAttrs) {
        return std::is_same_v<A, OrvalisPrivAttrs*> &&
               (std::is_same_v<T, const COVPrivAttrs*> || std::is_same_v<T, COVPrivAttrs*>);
    } else if constexpr (K::kind == Kind::RealValue) {
        return std::is_same_v<A, const double*> && std::is_same_v<T, CKTReal>;
    } else if constexpr (K::kind == Kind::ColourMatrix) {
        return std::is_same_v<A, const double*> && std::is_same_v<T, COVColorMatrix>;
    } else if constexpr (K::kind == Kind::Group) {
        return std::is_same_v<T, typename K::Record> &&
               GroupFits<K, Args>(std::make_index_sequence<std::tuple_size_v<typename K::Args>>());
    } else if constexpr (K::kind == Kind::StyleBit) {
        return std::is_integral_v<A> && std::is_same_v<T, bool>;
    } else if constexpr (K::kind == Kind::Supplied) {
        return std::is_convertible_v<decltype(K::Value::Get()), A>;
    } else {
        return false;
    }
}

// Whether argument name `arg` fits what it fills, named `name`: the same
// name; for a colour the first channel ("backgroundColor" gives
// "backgroundRed", "color" gives "red"); for a point block the x ("location"
// gives "locationX"); for a style bit the mask's name leads the flag's; the
// hatch block starts with "curve".
constexpr bool NameFits(Kind kind, std::string_view arg, std::string_view name) {
    switch (kind) {
        case Kind::Colour: {
            std::string_view prefix = name;
            if (prefix.ends_with("Color") || prefix.ends_with("color"))
                prefix.remove_suffix(5);
            if (prefix.empty()) return arg == "red";
            return arg.size() == prefix.size() + 3 && arg.starts_with(prefix) &&
                   arg.ends_with("Red");
        }
        case Kind::Point:
            return arg.size() == name.size() + 1 && arg.starts_with(name) && arg.ends_with('X');
        case Kind::Hatch:
            return arg == "curve";
        case Kind::StyleBit:
            return name.starts_with(arg);
        case Kind::Supplied:
        case Kind::Group:
            return true;
        default:
            return arg == name;
    }
}

template <template <uint32_t> class SE, uint32_t Entry, class Lf>
constexpr bool LeafChecked(std::string_view operationArgs) {
    using K = typename Lf::Kind_;
    using Args = typename SE<Entry>::Args;
    static_assert(KindFits<K, typename Lf::Target, Args>(),
                  "a route element's kind does not fit the entry's argument or what it fills");
    return NameFits(K::kind, SE<Entry>::ArgName(K::first), Lf::Access::Name(operationArgs));
}

template <template <uint32_t> class SE, uint32_t Entry, class Leaves>
struct NamesChecked;
template <template <uint32_t> class SE, uint32_t Entry, class... Lf>
struct NamesChecked<SE, Entry, List<Lf...>> {
    static constexpr bool Check([[maybe_unused]] std::string_view operationArgs) {
        return (true && ... && LeafChecked<SE, Entry, Lf>(operationArgs));
    }
};

// A checked route of entry Entry (of the suite whose entry traits are SE)
// for an operation with parameter types Params, whose parameter names
// Names::kArgs lists.
template <uint32_t Entry, class Params, class Route, class Names,
          template <uint32_t> class SE = DKMSuiteEntry>
struct CheckedRoute {
    using Elements = Route;
    using Leaves = typename RouteLeaves<Route, Params>::type;
    using Filling = typename Split<Route>::Filling;
    static constexpr auto kSpans = Spans<Leaves>::value;
    static constexpr int kArgCount = static_cast<int>(std::tuple_size_v<typename SE<Entry>::Args>) - 1;
    static_assert(MisfilledArgument(kSpans, kArgCount) == 0,
                  "a route must fill every argument of its entry exactly once");
    static_assert(NamesChecked<SE, Entry, Leaves>::Check(Names::kArgs),
                  "a route element takes an argument of another name");
};

// ---- Writer direction ------------------------------------------------------------

// A real argument: the TaggedReal lives in the caller's full expression.
struct RealArg {
    TaggedReal tagged;
    operator const TaggedReal*() const { return &tagged; }
};
// A real passed as the address of its value alone.
struct RealValueArg {
    double value;
    operator const double*() const { return &value; }
};

template <class Leaves, int i, class Params, std::size_t... k>
ORVL_DKM_INLINE uint32_t StyleMask(const Params& params, std::index_sequence<k...>) {
    uint32_t mask = 0;
    (
        [&] {
            using K = typename AtT<Leaves, k>::Kind_;
            if constexpr (K::kind == Kind::StyleBit && K::first == i) {
                if (AtT<Leaves, k>::Access::Get(params)) mask |= uint32_t{1} << K::bit;
            }
        }(),
        ...);
    return mask;
}

// Argument i of an entry of argument type A, from the operation's
// parameters.
template <class Leaves, int i, class A, class Params>
ORVL_DKM_INLINE auto WriterArg(const Params& params) {
    constexpr auto spans = Spans<Leaves>::value;
    using Lf = AtT<Leaves, LeafOfArgument(spans, i)>;
    using K = typename Lf::Kind_;
    if constexpr (K::kind == Kind::StyleBit) {
        return static_cast<A>(
            StyleMask<Leaves, i>(params, std::make_index_sequence<Size<Leaves>::value>()));
    } else if constexpr (K::kind == Kind::Supplied) {
        return static_cast<A>(K::Value::Get());
    } else if constexpr (K::kind == Kind::Group) {
        // Word i - first of the record's flat form; a real is copied into
        // the caller's full expression.
        const FlatAttributeGroup<K::kFields> form(Lf::Access::Get(params));
        const auto word = std::get<i - K::first>(form.Args());
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(word)>, const TaggedReal*>)
            return RealArg{*word};
        else
            return static_cast<A>(word);
    } else {
        const auto& v = Lf::Access::Get(params);
        constexpr int offset = i - K::first;
        if constexpr (K::kind == Kind::Real) {
            return RealArg{TaggedRealFromReal(v)};
        } else if constexpr (K::kind == Kind::Flag) {
            return static_cast<A>(v ? 1 : 0);
        } else if constexpr (K::kind == Kind::Colour) {
            return static_cast<A>(offset == 0 ? v.red : offset == 1 ? v.green : v.blue);
        } else if constexpr (K::kind == Kind::Point) {
            return static_cast<A>(offset == 0 ? v.x : v.y);
        } else if constexpr (K::kind == Kind::Hatch) {
            constexpr uint32_t DKMHatchBlock::*kFields[] = {
                &DKMHatchBlock::curve,  &DKMHatchBlock::hatchThickness, &DKMHatchBlock::jiggle,
                &DKMHatchBlock::length, &DKMHatchBlock::rotate,         &DKMHatchBlock::space};
            return static_cast<A>(v.*kFields[offset]);
        } else if constexpr (K::kind == Kind::Matrix3D) {
            return FlattenMatrix3D(v);
        } else if constexpr (K::kind == Kind::RealValue) {
            return RealValueArg{v.GetValue()};
        } else if constexpr (K::kind == Kind::ColourMatrix) {
            return static_cast<const double*>(v.GetValues());
        } else if constexpr (K::kind == Kind::PrivAttrs) {
            return v != nullptr ? v->Handle() : static_cast<OrvalisPrivAttrs*>(nullptr);
        } else {
            return static_cast<A>(v);
        }
    }
}

template <uint32_t Entry, class Leaves, template <uint32_t> class SE = DKMSuiteEntry, class Suite,
          class Params, std::size_t... I>
ORVL_DKM_INLINE TRSError* CallEntry(const Suite* suite, OrvalisWriter* writer,
                                     const Params& params, std::index_sequence<I...>) {
    using Args = typename SE<Entry>::Args;
    return (suite->*SE<Entry>::kMember)(
        writer, WriterArg<Leaves, static_cast<int>(I) + 1, std::tuple_element_t<I + 1, Args>>(
                    params)...);
}

// ---- Bridge direction ------------------------------------------------------------

// Thrown for a null real; the bridge's guard turns it into its record.
struct NullRealArgument {};

template <class El, class T, class F>
T RebuildValue(const F& flat);

// A record from its flat form at El::first: by the writer's rules, except
// that texts and integers stay as they came (a null text stays null, a 0
// stays 0). A null real throws.
template <class El, class F, std::size_t... j>
typename El::Record GroupFromWords(const F& flat, std::index_sequence<j...>) {
    constexpr const auto& fields = El::kFields;
    using Layout = flat_detail::Layout<fields>;
    const typename El::Args words(std::get<El::first + j>(flat)...);
    typename El::Record record;
    try {
        record = RecordFromFlat<fields>(words);
    } catch (const FlatArgumentError&) {
        throw NullRealArgument{};
    }
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                if constexpr (flat_detail::Words<fields, I>() != 0) {
                    constexpr AttrKind K = flat_detail::FieldType<fields, I>::kKind;
                    constexpr std::size_t w = Layout::kPlaces[I].word;
                    if constexpr (K == AttrKind::Text || K == AttrKind::Identifier ||
                                  K == AttrKind::Keyword)
                        record.*std::get<I>(fields).member = std::get<w>(words);
                }
            }(),
            ...);
    }(std::make_index_sequence<Layout::kRowCount>());
    return record;
}

template <class Rc, class F, std::size_t... m>
typename Rc::Record BuildRecord(const F& flat, std::index_sequence<m...>) {
    using Record = typename Rc::Record;
    using Elements = typename Rc::Elements;
    using Build = typename RecordOf<Record>::Build;
    if constexpr (std::is_same_v<Build, AllMembers>) {
        return Record(RebuildValue<AtT<Elements, m>, MemberType<Record, m>>(flat)...);
    } else {
        auto make = [&]<std::size_t... c>(FromMembers<c...>*) {
            return Record(RebuildValue<AtT<Elements, c>, MemberType<Record, c>>(flat)...);
        };
        auto given = []<std::size_t... c>(std::size_t member, FromMembers<c...>*) {
            return ((member == c) || ...);
        };
        constexpr auto* kBuild = static_cast<std::conditional_t<std::is_same_v<Build, Default>,
                                                                FromMembers<>, Build>*>(nullptr);
        Record record = make(kBuild);
        (
            [&] {
                if constexpr (AtT<Elements, m>::kind != Kind::Keep) {
                    if (!given(m, kBuild))
                        record.*kMemberPtr<Record, m> =
                            RebuildValue<AtT<Elements, m>, MemberType<Record, m>>(flat);
                }
            }(),
            ...);
        return record;
    }
}

// The value of a parameter or member of type T from the flat arguments
// (element 0 of `flat` is the handle).
template <class El, class T, class F>
T RebuildValue(const F& flat) {
    if constexpr (El::kind == Kind::Record) {
        using Rc = RecordElements<El>;
        return BuildRecord<Rc>(flat, std::make_index_sequence<kMemberCount<typename Rc::Record>>());
    } else if constexpr (El::kind == Kind::Value) {
        return static_cast<T>(El::Value::Get());
    } else {
        constexpr int n = El::first;
        if constexpr (El::kind == Kind::Flag) {
            return std::get<n>(flat) == 1;
        } else if constexpr (El::kind == Kind::StyleBit) {
            return ((std::get<n>(flat) >> El::bit) & 1) != 0;
        } else if constexpr (El::kind == Kind::Real) {
            const TaggedReal* real = std::get<n>(flat);
            if (real == nullptr) throw NullRealArgument{};
            return RealFromTaggedReal(*real);
        } else if constexpr (El::kind == Kind::RealValue) {
            const double* value = std::get<n>(flat);
            if (value == nullptr) throw NullRealArgument{};
            return CKTReal(*value);
        } else if constexpr (El::kind == Kind::ColourMatrix) {
            COVColorMatrix matrix;
            if (const double* given = std::get<n>(flat))
                for (int k = 0; k < COVColorMatrix::kValueCount; ++k) matrix.values[k] = given[k];
            return matrix;
        } else if constexpr (El::kind == Kind::Group) {
            return GroupFromWords<El>(flat, std::make_index_sequence<std::tuple_size_v<typename El::Args>>());
        } else if constexpr (El::kind == Kind::Colour) {
            return ColorFromChannels(std::get<n>(flat), std::get<n + 1>(flat),
                                     std::get<n + 2>(flat));
        } else if constexpr (El::kind == Kind::Point) {
            return DKMPointBlock{std::get<n>(flat), std::get<n + 1>(flat)};
        } else if constexpr (El::kind == Kind::Hatch) {
            return DKMHatchBlock{
                static_cast<uint32_t>(std::get<n>(flat)),     static_cast<uint32_t>(std::get<n + 1>(flat)),
                static_cast<uint32_t>(std::get<n + 2>(flat)), static_cast<uint32_t>(std::get<n + 3>(flat)),
                static_cast<uint32_t>(std::get<n + 4>(flat)), static_cast<uint32_t>(std::get<n + 5>(flat))};
        } else if constexpr (kSameRecordPointer<std::remove_cvref_t<decltype(std::get<n>(flat))>, T>) {
            return reinterpret_cast<T>(std::get<n>(flat));
        } else {
            return static_cast<T>(std::get<n>(flat));
        }
    }
}

template <class F>
struct FlatArgs {
    const F& flat;
};

// A parameter rebuilt in the bridge's frame; get() is what the operation
// receives. P is the operation's parameter type.
template <class El, class P, class = void>
class Built {
public:
    template <class F>
    explicit Built(FlatArgs<F> args) : value_(RebuildValue<El, std::remove_cvref_t<P>>(args.flat)) {}
    const std::remove_cvref_t<P>& get() { return value_; }

private:
    std::remove_cvref_t<P> value_;
};

template <class El, class P>
class Built<El, P, std::enable_if_t<El::kind == Kind::ByAddress>> {
public:
    template <class F>
    explicit Built(FlatArgs<F> args) : value_(std::get<El::first>(args.flat)) {}
    const int32_t& get() { return value_; }

private:
    int32_t value_;
};

template <class El, class P>
class Built<El, P, std::enable_if_t<El::kind == Kind::Optional>> {
public:
    template <class F>
    explicit Built(FlatArgs<F> args) {
        const int32_t* given = std::get<El::first>(args.flat);
        present_ = given != nullptr;
        if (present_) value_ = *given;
    }
    int32_t* get() { return present_ ? &value_ : nullptr; }

private:
    int32_t value_ = 0;
    bool present_ = false;
};

template <class El, class P>
class Built<El, P, std::enable_if_t<El::kind == Kind::Matrix3D>> {
public:
    template <class F>
    explicit Built(FlatArgs<F> args) {
        const double* given = std::get<El::first>(args.flat);
        present_ = given != nullptr;
        if (present_)
            for (int k = 0; k < CKTMatrix3D::kValueCount; ++k) matrix_.values[k] = given[k];
    }
    const CKTMatrix3D* get() { return present_ ? &matrix_ : nullptr; }

private:
    CKTMatrix3D matrix_;
    bool present_ = false;
};

template <class El, class P>
class Built<El, P, std::enable_if_t<El::kind == Kind::PrivAttrs>> {
public:
    template <class F>
    explicit Built(FlatArgs<F> args) {
        if (OrvalisPrivAttrs* handle = std::get<El::first>(args.flat)) wrapper_.emplace(handle);
    }
    COVPrivAttrs* get() { return wrapper_ ? &*wrapper_ : nullptr; }

private:
    std::optional<COVPrivAttrs> wrapper_;
};

inline TRSError* HostRecord(TRSError* record) { return record; }
inline TRSError* HostRecord(vtrs::TRSError* record) { return vtrs::ToHost(record); }

template <class Filling, class Method>
struct Operation;
template <class... El, class Handler, class R, class... P>
struct Operation<List<El...>, R* (Handler::*)(P...)> {
    template <auto Method, class F>
    static TRSError* Call(Handler& handler, const F& flat) {
        std::tuple<Built<El, P>...> built(((void)sizeof(El*), FlatArgs<F>{flat})...);
        return HostRecord(std::apply(
            [&](auto&... parameter) { return (handler.*Method)(parameter.get()...); }, built));
    }
};

}  // namespace dkm_route
}  // namespace orvl
