// Defines a suite's constant table from its suite list, with compile-time
// checks of its size, of every entry's position and of every row's kind
// word.
//
// Define before including:
//   ORVALIS_SUITE_LIST    the list file (include name)
//   ORVALIS_SUITE_STRUCT  the table struct generated from the list
//   ORVALIS_SUITE_WORDS   the count word
//   ORVALIS_SUITE_SIZE    (optional) the words of the table, when entries
//                         lie past the count word; the count word by default
//   ORVALIS_SUITE_TABLE   the name of the table to define
//   ORVALIS_SUITE_ENTRY(name)  the function stored for entry `name`
// The table is constant data: complete before the first caller and never
// written afterwards. No include guard: included once per suite.
// Include frame/suite_entry.h first (frame/entry_frame.h does); this header
// may be included inside a namespace.
#include <cstddef>
#include <cstdint>

#ifndef ORVALIS_SUITE_SIZE
#define ORVALIS_SUITE_SIZE ORVALIS_SUITE_WORDS
#endif

constexpr ORVALIS_SUITE_STRUCT ORVALIS_SUITE_TABLE = {
    ORVALIS_SUITE_WORDS,
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) ORVALIS_SUITE_ENTRY(name),
#include ORVALIS_SUITE_LIST
};

static_assert(sizeof(ORVALIS_SUITE_TABLE) == (ORVALIS_SUITE_SIZE) * sizeof(uint64_t));
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)                              \
    static_assert(offsetof(ORVALIS_SUITE_STRUCT, name) == (k) * sizeof(uint64_t)); \
    static_assert(::orvl::EntryKind::kind == ::orvl::EntryKind::kind, "a kind of the list");
#include ORVALIS_SUITE_LIST

#undef ORVALIS_SUITE_LIST
#undef ORVALIS_SUITE_STRUCT
#undef ORVALIS_SUITE_WORDS
#undef ORVALIS_SUITE_SIZE
#undef ORVALIS_SUITE_TABLE
#undef ORVALIS_SUITE_ENTRY
