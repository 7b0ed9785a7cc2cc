// The version handshake of client code: client classes reach the library
// only through its exports, copy the suites they were built against and
// refuse a library that is older than they are.
#pragma once

#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl::client {

// Asks for suite `id` and copies its first `words` 64-bit words (the count
// word included) into `copy`. Returns null on success. Otherwise returns a
// constant record of domain 4: code 1 or 2 when Orvalis_GetAPI answered that
// status, code 6 "Old DLL with New Client Not Supported" when the library's
// table is shorter than `words` (a longer table is accepted: entries are
// only ever appended).
const TRSError* LoadSuite(Orvalis_GetAPI_fn getAPI, uint32_t id, uint64_t words, uint64_t* copy);

// Checks the build record: word 5 (the version number) must be at least
// 0x02040192 and, for client code that opens documents, word 6 at least
// 0x02030025. Null when the library is recent enough, else the constant
// domain 4, code 6 record.
const TRSError* CheckLibraryVersion(Orvalis_GetVersion_fn getVersion, bool opensDocuments);

}  // namespace orvl::client
