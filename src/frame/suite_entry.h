// What a suite list says about each of its entries, as C++ types, and the
// typed calls of slot k of a table in a suite's layout that a host hands in
// (a reader's event table).
//
// The specialisations are generated from the suite lists by
// frame/suite_traits.h, once per list; the suite's table struct names the
// list:
//   SuiteList<Struct>::kWords, ::kEntries  the count word and the entries
//   SuiteEntry<Struct, k>::Fn              the C function type of entry k
//   SuiteEntry<Struct, k>::kName, ::kKind  its name and its kind (the kind
//                                          column of the list)
//   SuiteEventSlot<Struct, k>(table)       entry k of a host table, or null
//   CallSuiteEvent<Struct, k>(table, ...)  calls it with exactly the entry's
//                                          parameter types; null (success)
//                                          when the slot is missing
//   CallSuiteEventFlat<Struct, k>(table, tuple)  the same, arguments in a tuple
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "orvalis/orvalis.h"

namespace orvl {

// The kind column of the suite lists: how the library frames an entry.
enum class EntryKind : uint8_t {
    Framed,         // the suite's own frame (the core frames by return type)
    Pending,        // not built yet: answers the suite's unknown-exception record
    NoFrame,        // writer suites: returns null, touches nothing
    PropertyFrame,  // writer suites: no refusal after a failure, no clearing
    Frame11,        // full writer frame, an unexpected failure is code 11
    Frame9,         // full writer frame, an unexpected failure is code 9
    ReducedFrame9,  // refuses after a failure, keeps an earlier warning; code 9
    OlderForm,      // calls the newer form of its element
    Document,       // core suite: the body belongs to the document layer
};

template <class Suite>
struct SuiteList;

template <class Suite, uint32_t K>
struct SuiteEntry;

// The function in slot K of a table, or null when the table is null, its
// count word does not include K or the slot is empty. The table is read as
// words: it may be shorter than the full layout.
template <uint32_t K, typename Fn>
Fn EventSlot(const void* table) {
    if (table == nullptr) return nullptr;
    const auto* words = static_cast<const unsigned char*>(table);
    uint64_t count = 0;
    std::memcpy(&count, words, sizeof count);
    if (count <= K) return nullptr;
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof(uint64_t));
    std::memcpy(&fn, words + K * sizeof(uint64_t), sizeof fn);
    return fn;
}

template <uint32_t K, typename Fn>
struct EventCall;

template <uint32_t K, typename... P>
struct EventCall<K, ::TRSError* (*)(P...)> {
    static ::TRSError* Call(const void* table, P... args) {
        const auto fn = EventSlot<K, ::TRSError* (*)(P...)>(table);
        return fn != nullptr ? fn(args...) : nullptr;
    }
};

template <class Suite, uint32_t K>
typename SuiteEntry<Suite, K>::Fn SuiteEventSlot(const void* table) {
    return EventSlot<K, typename SuiteEntry<Suite, K>::Fn>(table);
}

template <class Suite, uint32_t K>
using SuiteEventCall = EventCall<K, typename SuiteEntry<Suite, K>::Fn>;

template <class Suite, uint32_t K, typename... A>
::TRSError* CallSuiteEvent(const void* table, A&&... args) {
    return SuiteEventCall<Suite, K>::Call(table, std::forward<A>(args)...);
}

template <class Suite, uint32_t K, typename Tuple>
::TRSError* CallSuiteEventFlat(const void* table, Tuple&& args) {
    return std::apply(
        [table](auto&&... a) { return SuiteEventCall<Suite, K>::Call(table, a...); },
        std::forward<Tuple>(args));
}

// Whether the numbers of a list's rows run 1, 2, ... in order.
template <std::size_t N>
constexpr bool NumberedInOrder(const uint32_t (&numbers)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (numbers[i] != i + 1) return false;
    return true;
}

}  // namespace orvl
