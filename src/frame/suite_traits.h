// Turns a suite list into its C++ entry traits and typed slot calls (see
// frame/suite_entry.h). A new suite list gets all of it from one small
// header that defines the inputs and includes this one.
//
// Define before including (after the suite's public header):
//   ORVALIS_SUITE_LIST       the list file (include name)
//   ORVALIS_SUITE_STRUCT     the table struct generated from the list
//   ORVALIS_SUITE_PREFIX     the prefix of the entry typedefs (OrvDKM_ ...)
//   ORVALIS_SUITE_WORDS      the count word
//   ORVALIS_SUITE_SIZE       (optional) the words of the table when it holds
//                            entries past its count word; the count word
//                            by default
//   ORVALIS_SUITE_NAMESPACE  the namespace of the entry numbers: <ns>::entry::Name
//   ORVALIS_SUITE_SHORT      the short name S of the named forms below
// It defines, in namespace orvl:
//   <ns>::entry::Name                the number of entry `Name`
//   SuiteList<Struct>, SuiteEntry<Struct, k> for every row
//   kSEntryCount                     the number of entries
//   SEntry<k>                        SuiteEntry<Struct, k>
//   SEventSlot<k>(table)             SuiteEventSlot<Struct, k>
//   SEventCall<k>                    SuiteEventCall<Struct, k>
//   CallSEvent<k>(table, args...)    CallSuiteEvent<Struct, k>
//   CallSEventFlat<k>(table, tuple)  CallSuiteEventFlat<Struct, k>
// and checks that every row's function type is the type of its member of
// the table struct and that the rows are numbered 1, 2, ... in order.
// No include guard: included once per suite list.
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "frame/suite_entry.h"

#ifndef ORVALIS_SUITE_SIZE
#define ORVALIS_SUITE_SIZE ORVALIS_SUITE_WORDS
#endif

#define ORVALIS_TRAITS_CAT2_(a, b) a##b
#define ORVALIS_TRAITS_CAT_(a, b) ORVALIS_TRAITS_CAT2_(a, b)
#define ORVALIS_TRAITS_FN_(name) \
    ORVALIS_TRAITS_CAT_(ORVALIS_TRAITS_CAT_(ORVALIS_SUITE_PREFIX, name), _fn)
#define ORVALIS_TRAITS_NAME_(before, after) \
    ORVALIS_TRAITS_CAT_(ORVALIS_TRAITS_CAT_(before, ORVALIS_SUITE_SHORT), after)

namespace orvl {

namespace ORVALIS_SUITE_NAMESPACE::entry {
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) inline constexpr uint32_t name = k;
#include ORVALIS_SUITE_LIST
}  // namespace ORVALIS_SUITE_NAMESPACE::entry

template <>
struct SuiteList<ORVALIS_SUITE_STRUCT> {
    static constexpr uint32_t kWords = ORVALIS_SUITE_WORDS;
    static constexpr uint32_t kEntries = (ORVALIS_SUITE_SIZE)-1;
    static constexpr uint32_t kNumbers[] = {
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) k,
#include ORVALIS_SUITE_LIST
    };
};
static_assert(std::size(SuiteList<ORVALIS_SUITE_STRUCT>::kNumbers) ==
                  SuiteList<ORVALIS_SUITE_STRUCT>::kEntries,
              "one row per entry");
static_assert(NumberedInOrder(SuiteList<ORVALIS_SUITE_STRUCT>::kNumbers), "rows in entry order");

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)                                       \
    template <>                                                                             \
    struct SuiteEntry<ORVALIS_SUITE_STRUCT, k> {                                            \
        using Fn = ORVALIS_TRAITS_FN_(name);                                                \
        static constexpr const char* kName = #name;                                         \
        static constexpr EntryKind kKind = EntryKind::kind;                                 \
    };                                                                                      \
    static_assert(std::is_same_v<SuiteEntry<ORVALIS_SUITE_STRUCT, k>::Fn,                   \
                                 decltype(ORVALIS_SUITE_STRUCT::name)>);
#include ORVALIS_SUITE_LIST

inline constexpr uint32_t ORVALIS_TRAITS_NAME_(k, EntryCount) =
    SuiteList<ORVALIS_SUITE_STRUCT>::kEntries;

template <uint32_t K>
using ORVALIS_TRAITS_NAME_(, Entry) = SuiteEntry<ORVALIS_SUITE_STRUCT, K>;

template <uint32_t K>
typename SuiteEntry<ORVALIS_SUITE_STRUCT, K>::Fn ORVALIS_TRAITS_NAME_(, EventSlot)(
    const void* table) {
    return SuiteEventSlot<ORVALIS_SUITE_STRUCT, K>(table);
}

template <uint32_t K>
using ORVALIS_TRAITS_NAME_(, EventCall) = SuiteEventCall<ORVALIS_SUITE_STRUCT, K>;

template <uint32_t K, typename... A>
::TRSError* ORVALIS_TRAITS_NAME_(Call, Event)(const void* table, A&&... args) {
    return CallSuiteEvent<ORVALIS_SUITE_STRUCT, K>(table, std::forward<A>(args)...);
}

template <uint32_t K, typename Tuple>
::TRSError* ORVALIS_TRAITS_NAME_(Call, EventFlat)(const void* table, Tuple&& args) {
    return CallSuiteEventFlat<ORVALIS_SUITE_STRUCT, K>(table, std::forward<Tuple>(args));
}

}  // namespace orvl

#undef ORVALIS_TRAITS_NAME_
#undef ORVALIS_TRAITS_FN_
#undef ORVALIS_TRAITS_CAT_
#undef ORVALIS_TRAITS_CAT2_
#undef ORVALIS_SUITE_LIST
#undef ORVALIS_SUITE_STRUCT
#undef ORVALIS_SUITE_PREFIX
#undef ORVALIS_SUITE_WORDS
#undef ORVALIS_SUITE_SIZE
#undef ORVALIS_SUITE_NAMESPACE
#undef ORVALIS_SUITE_SHORT
