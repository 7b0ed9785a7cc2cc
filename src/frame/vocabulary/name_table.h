// Constant name tables: the building block of every vocabulary table.
//
// API
//   orvl::NameTable            a constant table of NUL-terminated texts indexed
//                              from 0 (element names, attribute names, keyword
//                              words). A NameTable object is its own accessor:
//                                 const char* w = DKMLayerTypeName(3);   // "guide"
//                              An index outside [0, count) throws orvl::error 9;
//                              no entry is ever null.
//   table.names                the entries followed by one null pointer, so the
//                              table is also a null-ended list (the readers'
//                              FindInNameList takes table.names).
//   table.count                the number of entries (the null not counted).
//   orvl::IndexOf(table, "x")  consteval: the index of a name, for constant
//                              attribute rows and element ids; a name that is
//                              not in the table is a compile error.
//   ORVL_NAME_TABLE(Name, n, parts...)
//                              defines the table `Name` from texts and from
//                              std::array groups (joined in order), and checks
//                              at compile time that it holds exactly n names.
//
// Tables are inline constexpr objects: one definition per program, usable in
// constant expressions, and the text pointers are the same in every use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "frame/error.h"

namespace orvl {

// Code thrown for an index outside a table.
inline constexpr uint32_t kNameIndexError = kCodeInvalidParameter;

struct NameTable {
    const char* const* names;  // count entries, then a null pointer
    int32_t count;

    // The entry at index i; i outside [0, count) throws orvl::error 9.
    constexpr const char* operator()(int32_t i) const {
        if (i < 0 || i >= count) ThrowError(kNameIndexError);
        return names[i];
    }
    constexpr const char* const* begin() const { return names; }
    constexpr const char* const* end() const { return names + count; }
};

namespace vocab_detail {

template <class T>
struct IsGroup : std::false_type {};
template <size_t K>
struct IsGroup<std::array<const char*, K>> : std::true_type {};

template <class T>
constexpr size_t PartSize() {
    if constexpr (IsGroup<T>::value) return std::tuple_size_v<T>;
    else return 1;
}

// Joins texts and groups (std::array of texts) into one array that ends with
// a null pointer.
template <class... Parts>
constexpr auto NullEnded(const Parts&... parts) {
    constexpr size_t n = (PartSize<std::remove_cvref_t<Parts>>() + ... + 0);
    std::array<const char*, n + 1> out{};
    size_t i = 0;
    auto put = [&](const auto& part) {
        if constexpr (IsGroup<std::remove_cvref_t<decltype(part)>>::value) {
            for (const char* s : part) out[i++] = s;
        } else {
            out[i++] = part;
        }
    };
    (put(parts), ...);
    out[n] = nullptr;
    return out;
}

// Every entry is a text, never null, and the list ends with a null pointer.
// (That no name appears twice in a table is checked by the tests, not in
// every translation unit.)
template <size_t N>
constexpr bool WellFormed(const std::array<const char*, N>& list) {
    if (list[N - 1] != nullptr) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (list[i] == nullptr) return false;
    return true;
}

}  // namespace vocab_detail

// Index of a name in a table; not found is a compile error.
consteval int32_t IndexOf(const NameTable& table, std::string_view name) {
    for (int32_t i = 0; i < table.count; ++i)
        if (std::string_view(table.names[i]) == name) return i;
    throw "name not in table";
}

// Whether two names are the same, compared in place: vocabulary names are
// short, and readers compare one with every tag and attribute they meet.
inline bool SameName(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto same = [&](size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, p + at, sizeof x);
        std::memcpy(&y, q + at, sizeof y);
        return x == y;
    };
    // Whole words, the last one overlapping the one before it.
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!same(i, uint64_t{})) return false;
        return same(n - 8, uint64_t{});
    }
    if (n >= 4) return same(0, uint32_t{}) && same(n - 4, uint32_t{});
    if (n >= 2) return same(0, uint16_t{}) && same(n - 2, uint16_t{});
    return n == 0 || p[0] == q[0];
}

}  // namespace orvl

// Defines `inline constexpr orvl::NameTable Name` from the parts (texts and
// std::array groups, in order) and checks its size and entries.
#define ORVL_NAME_TABLE(Name, expected, ...)                                               \
    namespace vocab_detail {                                                               \
    inline constexpr auto Name##List = ::orvl::vocab_detail::NullEnded(__VA_ARGS__);      \
    static_assert(Name##List.size() - 1 == (expected), #Name ": wrong number of names");  \
    static_assert(::orvl::vocab_detail::WellFormed(Name##List), #Name ": null name"); \
    }                                                                                      \
    inline constexpr ::orvl::NameTable Name { vocab_detail::Name##List.data(), (expected) }
