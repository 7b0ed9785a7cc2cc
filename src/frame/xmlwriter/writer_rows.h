// Element entries of a writer suite as data, for any writer: each entry is
// a list of rows (checks, the element begin, its attributes in the order
// written, attribute groups, the element end, and named hooks for the few
// odd rules) that the writer's own row operations run.
//
// What a writer supplies (its row traits):
//   using Context                 the writer context the rows run on
//   using Op                      its row kinds (an enumeration)
//   using Gate                    what a gate row tests (an enumeration)
//   static constexpr Op kHookOp   the kind of hook rows
//   static constexpr Op kGroupOp  the kind of group rows
//   static constexpr RowNeeds NeedsOf(Op)
//                                 the argument forms a row of that kind reads
//
// A row names its argument by number: argument 1 is the first one after the
// writer handle, in the order of the entry's parameters in the suite list.
// RowsFitEntry checks at compile time that every row of an entry fits the
// parameter types of that entry, so rows and suite list cannot drift apart.
//
// An entry's arguments reach the rows as 64-bit words (RowArgWord): word 0
// is always 0 (the absent argument of group calls), word k argument k.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "frame/vocabulary/name_table.h"
#include "orvalis/orvalis.h"

namespace orvl {

enum class RowWhen : uint8_t {
    Always,         // written whenever present
    UnlessDefault,  // left out at the default, unless defaults are written
};

// Row options.
enum RowFlag : uint8_t {
    kRowHasMin = 1 << 0,
    kRowHasMax = 1 << 1,
    kRowNullSkips = 1 << 2,          // a null argument writes nothing
    kRowDefaultIfAuxIsOne = 1 << 3,  // the default counts only while argument aux is 1
    kRowOnlyIfAuxIsZero = 1 << 4,    // a check runs only while argument aux is 0
    kRowSkipNegative = 1 << 5,       // a negative value writes nothing
    kRowAlwaysSuppress = 1 << 6,     // the default is left out even when defaults are written
    kRowBadIndexIsDefault = 1 << 7,  // an index without a word counts as the default index
};

// ---- Argument words -------------------------------------------------------------

// Pointers keep their address, unsigned values are zero-extended and signed
// ones keep their bits.
template <typename T>
constexpr uint64_t RowArgWord(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
}

template <typename T>
T RowArgAs(uint64_t word) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    else
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(word));
}

// What a hook sees: the writer and the words of the arguments.
template <class Traits>
struct RowCall {
    typename Traits::Context& writer;
    const uint64_t* args;

    template <typename T>
    T Arg(uint8_t k) const {
        return RowArgAs<T>(args[k]);
    }
};

// ---- Rows -------------------------------------------------------------------------

template <class Traits>
struct RowGroupCall;

template <class Traits>
struct WriterRow {
    using Op = typename Traits::Op;
    using Gate = typename Traits::Gate;
    using Hook = void (*)(RowCall<Traits>& call);

    Op op = Traits::kHookOp;
    uint8_t arg = 0;  // first argument, from 1
    uint8_t aux = 0;  // the argument that kRowDefaultIfAuxIsOne / kRowOnlyIfAuxIsZero test
    RowWhen when = RowWhen::Always;
    uint8_t flags = 0;
    Gate gate{};
    uint32_t id = 0;             // element id of element rows
    const char* name = nullptr;  // attribute name
    uint8_t nameSize = 0;        // its length
    double def = 0.0;            // default of numeric kinds
    double min = 0.0;
    double max = 0.0;
    const char* defText = nullptr;  // default of texts and colours
    const NameTable* words = nullptr;
    const RowGroupCall<Traits>* call = nullptr;
    Hook hook = nullptr;

    constexpr WriterRow Default(double value) const {
        WriterRow r = *this;
        r.when = RowWhen::UnlessDefault;
        r.def = value;
        return r;
    }
    constexpr WriterRow Default(bool value) const { return Default(value ? 1.0 : 0.0); }
    constexpr WriterRow Default(int value) const { return Default(static_cast<double>(value)); }
    // Text and colour defaults ("#FFFFFF").
    constexpr WriterRow Default(const char* text) const {
        WriterRow r = *this;
        r.when = RowWhen::UnlessDefault;
        r.defText = text;
        return r;
    }
    constexpr WriterRow Min(double value) const {
        WriterRow r = *this;
        r.flags |= kRowHasMin;
        r.min = value;
        return r;
    }
    constexpr WriterRow Max(double value) const {
        WriterRow r = *this;
        r.flags |= kRowHasMax;
        r.max = value;
        return r;
    }
    constexpr WriterRow Limits(double low, double high) const { return Min(low).Max(high); }
    constexpr WriterRow With(uint8_t flag, uint8_t auxArg = 0) const {
        WriterRow r = *this;
        r.flags |= flag;
        if (auxArg != 0) r.aux = auxArg;
        return r;
    }
};

// An attribute row of kind op.
template <class Traits>
constexpr WriterRow<Traits> AttributeRow(typename Traits::Op op, const char* name, uint8_t arg) {
    WriterRow<Traits> r;
    r.op = op;
    r.name = name;
    r.nameSize = name != nullptr ? static_cast<uint8_t>(std::char_traits<char>::length(name)) : 0;
    r.arg = arg;
    return r;
}

// A row of kind op about element `id` (begins, ends).
template <class Traits>
constexpr WriterRow<Traits> ElementRow(typename Traits::Op op, uint32_t id) {
    WriterRow<Traits> r;
    r.op = op;
    r.id = id;
    return r;
}

template <class Traits>
constexpr WriterRow<Traits> HookRow(typename WriterRow<Traits>::Hook hook) {
    WriterRow<Traits> r;
    r.op = Traits::kHookOp;
    r.hook = hook;
    return r;
}

// A group: rows over arguments numbered from 1 within the group. A group
// that catches its own failures records them and stops the entry, which
// returns the record (for the writers whose groups do).
template <class Traits>
constexpr WriterRow<Traits> GroupRow(const RowGroupCall<Traits>& call) {
    WriterRow<Traits> r;
    r.op = Traits::kGroupOp;
    r.call = &call;
    return r;
}

template <class Traits>
struct RowGroup {
    std::span<const WriterRow<Traits>> rows;
    bool catchesOwnFailures = false;
};

// A group used by an entry: group argument j is the entry's argument
// map[j - 1]; 0 maps to an absent argument (a zero word: null, 0, false).
inline constexpr std::size_t kRowMaxGroupArgs = 24;
template <class Traits>
struct RowGroupCall {
    const RowGroup<Traits>* group = nullptr;
    std::array<uint8_t, kRowMaxGroupArgs> map{};
    uint8_t count = 0;
};

template <class Traits, typename... A>
constexpr RowGroupCall<Traits> GroupArgs(const RowGroup<Traits>& group, A... args) {
    static_assert(sizeof...(A) <= kRowMaxGroupArgs);
    return RowGroupCall<Traits>{&group, {static_cast<uint8_t>(args)...}, sizeof...(A)};
}
// Arguments first, first + 1, ..., first + count - 1.
template <class Traits>
constexpr RowGroupCall<Traits> GroupRun(const RowGroup<Traits>& group, uint8_t first,
                                        uint8_t count) {
    RowGroupCall<Traits> c{&group, {}, count};
    for (uint8_t i = 0; i < count; ++i) c.map[i] = static_cast<uint8_t>(first + i);
    return c;
}

// The words of a group call's own arguments (word 0 stays 0).
template <class Traits>
void GroupCallWords(const RowGroupCall<Traits>& call, const uint64_t* args,
                    uint64_t (&local)[kRowMaxGroupArgs + 1]) {
    for (uint8_t j = 0; j < call.count; ++j) local[j + 1] = args[call.map[j]];
}

// Attribute names from one attribute-name table; a name that is not in the
// table does not compile.
struct RowNames {
    const NameTable& table;
    consteval const char* operator()(std::string_view name) const {
        return table.names[IndexOf(table, name)];
    }
};

// ---- Fitting rows to the suite list -------------------------------------------------

// The form of one C parameter.
enum class RowParam : uint8_t { Real, Doubles, I32, U32, U16, U8, Text, Other };

template <typename T>
consteval RowParam ParamOf() {
    if constexpr (std::is_same_v<T, const TaggedReal*>)
        return RowParam::Real;
    else if constexpr (std::is_same_v<T, const double*>)
        return RowParam::Doubles;
    else if constexpr (std::is_same_v<T, int32_t>)
        return RowParam::I32;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return RowParam::U32;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return RowParam::U16;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return RowParam::U8;
    else if constexpr (std::is_same_v<T, const char*>)
        return RowParam::Text;
    else
        return RowParam::Other;
}

// The parameter forms of an entry after the writer handle, from index 1.
template <typename Fn>
struct EntryParams;
template <typename... P>
struct EntryParams<::TRSError* (*)(OrvalisWriter*, P...)> {
    static constexpr std::size_t count = sizeof...(P);
    static constexpr std::array<RowParam, sizeof...(P) + 1> forms{RowParam::Other, ParamOf<P>()...};
};

// The argument forms a row reads: `count` arguments of `form` from its first
// argument, or, with a pattern, the pattern's forms in order; and, when the
// row names an aux argument, `auxCount` of `auxForm` from there.
struct RowNeeds {
    RowParam form = RowParam::Other;
    uint8_t count = 0;
    std::span<const RowParam> pattern{};
    RowParam auxForm = RowParam::Other;
    uint8_t auxCount = 0;
};

namespace writer_rows {

// Every row of `rows` reads arguments of the right forms: argument j of the
// rows is forms[map[j - 1]] (or forms[j] without a map); map entry 0 is an
// absent argument, which fits every form. (Pointers to tables, groups and
// hooks are set by the builders from references; they are not compared with
// null here, which a sanitizer build does not accept in constant
// expressions.)
template <class Traits>
constexpr bool Fit(std::span<const WriterRow<Traits>> rows, const RowParam* forms,
                   std::size_t count, const uint8_t* map, std::size_t mapCount, int depth) {
    if (depth > 4) return false;
    auto formAt = [&](std::size_t j, RowParam want) {
        if (map == nullptr) return j >= 1 && j <= count && forms[j] == want;
        if (j < 1 || j > mapCount) return false;
        const std::size_t k = map[j - 1];
        return k == 0 || (k <= count && forms[k] == want);
    };
    for (const WriterRow<Traits>& r : rows) {
        if (r.op == Traits::kGroupOp) {
            // The call's map names entry arguments as this level sees them.
            std::array<uint8_t, kRowMaxGroupArgs> inner{};
            for (std::size_t j = 0; j < r.call->count; ++j) {
                const uint8_t k = r.call->map[j];
                if (map == nullptr) {
                    inner[j] = k;
                } else {
                    if (k > mapCount) return false;
                    inner[j] = k == 0 ? 0 : map[k - 1];
                }
            }
            if (!Fit<Traits>(r.call->group->rows, forms, count, inner.data(), r.call->count,
                             depth + 1))
                return false;
            continue;
        }
        const RowNeeds n = Traits::NeedsOf(r.op);
        for (uint8_t i = 0; i < n.count; ++i)
            if (!formAt(r.arg + i, n.form)) return false;
        for (std::size_t i = 0; i < n.pattern.size(); ++i)
            if (!formAt(r.arg + i, n.pattern[i])) return false;
        for (uint8_t i = 0; r.aux != 0 && i < n.auxCount; ++i)
            if (!formAt(r.aux + i, n.auxForm)) return false;
        if ((r.flags & (kRowDefaultIfAuxIsOne | kRowOnlyIfAuxIsZero)) != 0 &&
            !formAt(r.aux, RowParam::U32))
            return false;
    }
    return true;
}

}  // namespace writer_rows

// True when the rows fit the parameters of an entry of type Fn.
template <class Traits, typename Fn>
consteval bool RowsFitEntry(std::span<const WriterRow<Traits>> rows) {
    using P = EntryParams<Fn>;
    return writer_rows::Fit<Traits>(rows, P::forms.data(), P::count, nullptr, 0, 0);
}

// The words of an entry's arguments.
template <typename... P>
struct RowArgWords {
    explicit RowArgWords(P... args) : words{0, RowArgWord(args)...} {}
    uint64_t words[sizeof...(P) + 1];
};

// Runs the rows of a constant row list, one direct call per row:
// Traits::template RunRow<op>(writer, row, args).
template <class Traits, const std::span<const WriterRow<Traits>>& Rows, std::size_t... I>
void RunConstantRows(typename Traits::Context& w, const uint64_t* args,
                     std::index_sequence<I...>) {
    (Traits::template RunRow<Rows[I].op>(w, Rows[I], args), ...);
}

}  // namespace orvl
