// What the suite list of the DKM writer suite says about each entry, as C++
// types and constants: the writer suite's table, the DKM reader (which calls
// slot k of a host's event table in the same layout) and the handler bridges
// are all made from this one list.
//
// API
//   dkm::entry::Name                 the entry number of entry `Name`
//                                    (dkm::entry::BeginDOMLayer is 25).
//   DKMEntry<k>::Fn                  the C function type of entry k.
//   DKMEntry<k>::kFrame, ::kName     its frame kind and its name.
//   DKMEventSlot<k>(table)           entry k of a table in this layout, or
//                                    null when the table is null, its count
//                                    word leaves k out or the slot is empty.
//   CallDKMEvent<k>(table, handle, args...)
//                                    calls entry k with exactly the entry's
//                                    parameter types (arguments convert as
//                                    in a direct call); null when the slot is
//                                    missing.
#pragma once

#include "frame/event_slots.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "orvalis/dkm_writer_suite.h"

namespace orvl {

enum class DKMFrameKind : uint8_t {
    NoFrame,        // returns null, touches nothing
    PropertyFrame,  // export properties: no refusal, no clearing
    Frame11,        // full frame, unexpected failures are code 11
    Frame9,         // full frame, unexpected failures are code 9
    ReducedFrame9,  // refuses after a failure, keeps an earlier warning; code 9
    OlderForm,      // calls the newer form of its element
};

inline constexpr uint32_t kDKMEntryCount = ORVALIS_DKM_WRITER_SUITE_WORDS - 1;

namespace dkm::entry {
#define ORVALIS_DKM_ENTRY(k, name, frame, params) inline constexpr uint32_t name = k;
#include "orvalis/dkm_writer_suite.def"
#undef ORVALIS_DKM_ENTRY
}  // namespace dkm::entry

template <uint32_t K>
struct DKMEntry;

#define ORVALIS_DKM_ENTRY(k, name, frame, params)                   \
    template <>                                                     \
    struct DKMEntry<k> {                                            \
        using Fn = OrvDKM_##name##_fn;                              \
        static constexpr DKMFrameKind kFrame = DKMFrameKind::frame; \
        static constexpr const char* kName = #name;                 \
    };
#include "orvalis/dkm_writer_suite.def"
#undef ORVALIS_DKM_ENTRY

template <uint32_t K>
typename DKMEntry<K>::Fn DKMEventSlot(const void* table) {
    return EventSlot<K, typename DKMEntry<K>::Fn>(table);
}

template <uint32_t K>
using DKMEventCall = EventCall<K, typename DKMEntry<K>::Fn>;

template <uint32_t K, typename... A>
::TRSError* CallDKMEvent(const void* table, A&&... args) {
    return DKMEventCall<K>::Call(table, std::forward<A>(args)...);
}

}  // namespace orvl
