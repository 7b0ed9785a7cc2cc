// What the DKM reader does with each element id: the handler table (from
// dkm_element_handlers.def) and the closing entries (from the suite list:
// element X closes with entry "EndX", and with "EndX2" where the host's
// table holds it; an element without an End entry was written whole by one
// Write entry).
#pragma once

#include <cstdint>

#include "dkm/reader/dkm_reader.h"

namespace orvl {

using DKMElementHandler = ::TRSError* (*)(OrvalisDKMReaderData& reader, const char** attributes,
                                          uint32_t id);

struct DKMElementRow {
    DKMElementHandler read = nullptr;  // null: the namespaced path
    uint32_t needs = 0;                // the highest entry number the element uses
    uint16_t end = 0;                  // its End entry, 0 when it has none
    uint16_t newerEnd = 0;             // the newer End form, 0 when it has none
};

// The row of a DOM element id 257..379; an empty row for any other id.
const DKMElementRow& DKMElementRowById(uint32_t id);

// Calls a handle-only entry (an End entry) of the host's table by number:
// null when the table leaves it out.
::TRSError* CallDKMHandleOnlyEntry(OrvalisDKMReaderData& reader, uint32_t entry);

}  // namespace orvl
