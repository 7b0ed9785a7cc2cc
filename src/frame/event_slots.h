// Calling slot k of a table in a suite's layout that a host hands in (a
// reader's event table): the slot is read only when the table's count word
// includes it, and a missing slot or table counts as success.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "orvalis/orvalis.h"

namespace orvl {

// The function in slot K of a table, or null when the table is null, its
// count word does not include K or the slot is empty.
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

}  // namespace orvl
