// What the JSX writer suite's list says about each entry, as the client
// layer sees it (made from include/orvalis/jsx_writer_suite.def).
//
// API
//   JSXEntry<k>                 the generic traits of entry k.
//   JSXSuiteEntry<k>            Fn, kMember, kName, Args, ArgName(i) of entry
//                               k, as DKMSuiteEntry gives them for suite 6.
//   kJSXCountedEntries          211: the entries within the count word; the
//                               eight behind it are never reached.
//   JSXEntryNamed(name)         the counted entry of that name, 0 for none.
//   JSXArgumentNamed(k, name)   the number of entry k's argument of that
//                               name (1 is the first after the handle), 0
//                               for none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/dkm_suite_entries.h"
#include "jsx/jsx_suite_traits.h"

namespace orvl {

template <uint32_t K>
struct JSXSuiteEntry;

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    ORVL_CLIENT_SUITE_ENTRY(JSXSuiteEntry, OrvalisJSXWriterSuite, JSXEntry, k, name, params)
#include "orvalis/jsx_writer_suite.def"

inline constexpr uint32_t kJSXCountedEntries = ORVALIS_JSX_WRITER_SUITE_WORDS - 1;

namespace jsx_detail {

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) #name,
inline constexpr std::string_view kEntryNames[] = {
    "",
#include "orvalis/jsx_writer_suite.def"
};

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) #params,
inline constexpr std::string_view kEntryParams[] = {
    "",
#include "orvalis/jsx_writer_suite.def"
};

}  // namespace jsx_detail

constexpr uint32_t JSXEntryNamed(std::string_view name) {
    for (uint32_t k = 1; k <= kJSXCountedEntries; ++k)
        if (jsx_detail::kEntryNames[k] == name) return k;
    return 0;
}

constexpr int JSXArgumentNamed(uint32_t k, std::string_view name) {
    const std::string_view params = jsx_detail::kEntryParams[k];
    for (int i = 1;; ++i) {
        const std::string_view arg = ListedName(params, static_cast<std::size_t>(i));
        if (arg.empty()) return 0;
        if (arg == name) return i;
    }
}

}  // namespace orvl
