// What the suite list of the TLF writer suite says about each entry, as C++
// types and constants. The writer suite's table, the TLF reader (which calls
// slot k of a host's TLF event table in the same layout) and the handler
// bridges are all made from this one list.
//
// API
//   tlf::entry::Name                 the entry number of entry `Name`
//                                    (tlf::entry::Beginspan is 9).
//   TLFEntry<k>::Fn, ::kName         the C function type and the name of entry k.
//   TLFEventSlot<k>(table)           entry k of a table in this layout, or
//                                    null when the table is null, its count
//                                    word leaves k out or the slot is empty.
//   CallTLFEvent<k>(table, handle, args...)
//                                    calls entry k with exactly the entry's
//                                    parameter types; null when the slot is
//                                    missing.
//   CallTLFEventFlat<k>(table, tuple) the same with the arguments in a tuple
//                                    (see tlf_writer_flat.h for the format
//                                    groups as tuples).
#pragma once

#include "frame/event_slots.h"

#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "orvalis/tlf_writer_suite.h"

namespace orvl {

inline constexpr uint32_t kTLFEntryCount = ORVALIS_TLF_WRITER_SUITE_WORDS - 1;

namespace tlf::entry {
#define ORVALIS_ENTRY(k, ret, name, params) inline constexpr uint32_t name = k;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
}  // namespace tlf::entry

template <uint32_t K>
struct TLFEntry;

#define ORVALIS_ENTRY(k, ret, name, params)          \
    template <>                                      \
    struct TLFEntry<k> {                             \
        using Fn = OrvTLF_##name##_fn;               \
        static constexpr const char* kName = #name;  \
    };
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY

template <uint32_t K>
typename TLFEntry<K>::Fn TLFEventSlot(const void* table) {
    return EventSlot<K, typename TLFEntry<K>::Fn>(table);
}

template <uint32_t K>
using TLFEventCall = EventCall<K, typename TLFEntry<K>::Fn>;

template <uint32_t K, typename... A>
::TRSError* CallTLFEvent(const void* table, A&&... args) {
    return TLFEventCall<K>::Call(table, std::forward<A>(args)...);
}

template <uint32_t K, typename Tuple>
::TRSError* CallTLFEventFlat(const void* table, Tuple&& args) {
    return std::apply(
        [table](auto&&... a) { return TLFEventCall<K>::Call(table, a...); },
        std::forward<Tuple>(args));
}

}  // namespace orvl
