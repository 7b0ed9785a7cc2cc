// Edges and cubics strings replayed through a table in the DKM writer suite's
// layout, command by command, with the grammar of dkm/edges_text.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl {

// Parses as ParseDKMEdgesString and ParseDKMCubicsString with a receiver and
// replays each command through a table in the DKM writer suite's layout with
// the handle as first argument: edges to entries 16 (move), 18 (line) and 19
// (curve); cubics to 17 (move), 14 (group begin), 15 (group end) and 20
// (point). Entries the table leaves out are skipped and results are not
// looked at. A null table only checks.
int32_t ParseDKMEdgesString(const char* text, std::size_t length, OrvalisWriter* handle,
                            const void* table);
int32_t ParseDKMCubicsString(const char* text, std::size_t length, OrvalisWriter* handle,
                             const void* table);

}  // namespace orvl
