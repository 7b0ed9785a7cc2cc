// What the DKM writer suite's list says about each entry, as the client
// layer sees it: made from include/orvalis/dkm_writer_suite.def, the one
// list the suite, the reader's event table and the handler adapters share.
// The generic entry traits of every suite list (frame/suite_traits.h) give
// the function types and names; this header adds what the handler routes
// need: each entry's member, argument types and argument names.
//
// API
//   DKMEntry<k>                 the generic traits of entry k.
//   DKMSuiteEntry<k>::Fn        the C function type of entry k.
//   DKMSuiteEntry<k>::kMember   its member in OrvalisDKMWriterSuite.
//   DKMSuiteEntry<k>::kName     its name.
//   DKMSuiteEntry<k>::Args      the types of its arguments, the handle first
//                               (argument i of the entry is element i).
//   DKMSuiteEntry<k>::ArgName(i) the name the list gives argument i (0 is
//                               the handle).
//   ListedName(list, i)         name i of a parenthesised, comma-separated
//                               declaration or name list ("(int a, int* b)"
//                               gives "a", "b").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "orvalis/dkm_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/dkm_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisDKMWriterSuite
#define ORVALIS_SUITE_PREFIX OrvDKM_
#define ORVALIS_SUITE_WORDS ORVALIS_DKM_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_NAMESPACE dkm
#define ORVALIS_SUITE_SHORT DKM
#include "frame/suite_traits.h"

namespace orvl {

inline constexpr uint32_t kDKMSuiteEntries = kDKMEntryCount;

namespace dkm_detail {

constexpr bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The number of items of a parenthesised list ("()" has none).
constexpr std::size_t ListedCount(std::string_view list) {
    std::size_t count = 0;
    bool any = false;
    for (char c : list) {
        if (c == ',') ++count;
        if (IsNameChar(c)) any = true;
    }
    return any ? count + 1 : 0;
}

}  // namespace dkm_detail

// The last identifier of item i of a parenthesised list; empty when the
// list has fewer items.
constexpr std::string_view ListedName(std::string_view list, std::size_t i) {
    std::size_t begin = list.find('(') + 1;
    for (std::size_t k = 0; k < i; ++k) {
        begin = list.find(',', begin);
        if (begin == std::string_view::npos) return {};
        ++begin;
    }
    std::size_t end = list.find(',', begin);
    if (end == std::string_view::npos) end = list.rfind(')');
    while (end > begin && !dkm_detail::IsNameChar(list[end - 1])) --end;
    std::size_t start = end;
    while (start > begin && dkm_detail::IsNameChar(list[start - 1])) --start;
    return list.substr(start, end - start);
}

template <uint32_t K>
struct DKMSuiteEntry;

namespace dkm_detail {
template <class Fn>
struct FnArgs;
template <class R, class... A>
struct FnArgs<R (*)(A...)> {
    using type = std::tuple<A...>;
};
}  // namespace dkm_detail

// The client's traits of entry k of table Struct (generic traits Generic<k>).
#define ORVL_CLIENT_SUITE_ENTRY(Traits, Struct, Generic, k, name, params)                \
    template <>                                                                           \
    struct Traits<k> {                                                                    \
        using Fn = typename Generic<k>::Fn;                                               \
        using Args = typename dkm_detail::FnArgs<Fn>::type;                               \
        static constexpr auto kMember = &Struct::name;                                    \
        static constexpr std::string_view kName = Generic<k>::kName;                      \
        static constexpr std::string_view kParams = #params;                              \
        static constexpr std::string_view ArgName(std::size_t i) {                        \
            return ListedName(kParams, i);                                                \
        }                                                                                 \
    };                                                                                    \
    static_assert(offsetof(Struct, name) == (k) * sizeof(uint64_t));                      \
    static_assert(std::is_same_v<Traits<k>::Fn, decltype(Struct::name)>);

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    ORVL_CLIENT_SUITE_ENTRY(DKMSuiteEntry, OrvalisDKMWriterSuite, DKMEntry, k, name, params)
#include "orvalis/dkm_writer_suite.def"

}  // namespace orvl
