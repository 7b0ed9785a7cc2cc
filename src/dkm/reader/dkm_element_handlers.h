// What the DKM reader does with each element id: the handler table (from
// dkm_element_handlers.def) and the closing entries (from the suite list:
// element X closes with entry "EndX", and with "EndX2" where the host's
// table holds it; an element without an End entry was written whole by one
// Write entry).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dkm/reader/dkm_read_rows.h"
#include "dkm/reader/dkm_reader.h"

namespace orvl {

using DKMElementHandler = ::TRSError* (*)(OrvalisDKMReaderData& reader, const char** attributes,
                                          uint32_t id);

struct DKMElementRow {
    DKMElementHandler read = nullptr;  // null: the namespaced path
    uint16_t begin = 0;                // the oldest entry its handler calls
    bool walks = false;                // the handler decides the path itself
    uint16_t end = 0;                  // its End entry, 0 when it has none
    uint16_t newerEnd = 0;             // the newer End form, 0 when it has none
};

// The rows of the element ids 256..380 (dkm_element_handlers.cpp).
inline constexpr std::size_t kDKMElementRowCount = 125;
extern const std::array<DKMElementRow, kDKMElementRowCount> kDKMElementRows;
inline constexpr DKMElementRow kDKMNoElementRow{};

// Whether the element reaches its handler with this host table and document.
inline bool DKMHandlerUsable(const OrvalisDKMReaderData& reader, const DKMElementRow& row) {
    if (row.read == nullptr) return false;
    if (row.walks) return true;
    return DKMEntryUsable(reader, row.begin) && (row.end == 0 || DKMEntryUsable(reader, row.end));
}
// The End entry of an element begun by its handler: the newer form where it
// is usable.
inline uint32_t DKMEndEntry(const OrvalisDKMReaderData& reader, const DKMElementRow& row) {
    return row.newerEnd != 0 && DKMEntryUsable(reader, row.newerEnd) ? row.newerEnd : row.end;
}

// The row of a DOM element id 257..379; an empty row for any other id.
inline const DKMElementRow& DKMElementRowById(uint32_t id) {
    return id > 256 && id - 256 < kDKMElementRowCount ? kDKMElementRows[id - 256]
                                                      : kDKMNoElementRow;
}

// The handlers of the handler table.
#define ORVALIS_DKM_HANDLER(element, handler, entry) \
    ::TRSError* handler(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id);
#define ORVALIS_DKM_WALKING_HANDLER(element, handler) ORVALIS_DKM_HANDLER(element, handler, 0)
#include "dkm/reader/dkm_element_handlers.def"

// Calls a handle-only entry (an End entry) of the host's table by number:
// null when the table leaves it out.
::TRSError* CallDKMHandleOnlyEntry(OrvalisDKMReaderData& reader, uint32_t entry);

}  // namespace orvl
