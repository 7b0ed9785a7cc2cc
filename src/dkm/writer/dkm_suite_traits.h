// What the suite list of the DKM writer suite says about each entry, as C++
// types and constants (frame/suite_traits.h): the writer suite's table, the
// DKM reader (which calls slot k of a host's event table in the same layout)
// and the handler bridges are all made from this one list.
//
//   dkm::entry::Name                 the entry number of entry `Name`
//                                    (dkm::entry::BeginDOMLayer is 25).
//   DKMEntry<k>::Fn, ::kName, ::kKind  the C function type of entry k, its
//                                    name and its frame kind.
//   DKMEventSlot<k>(table)           entry k of a table in this layout, or
//                                    null when the table is null, its count
//                                    word leaves k out or the slot is empty.
//   CallDKMEvent<k>(table, handle, args...)
//                                    calls entry k with exactly the entry's
//                                    parameter types (arguments convert as
//                                    in a direct call); null when the slot is
//                                    missing.
#pragma once

#include "orvalis/dkm_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/dkm_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisDKMWriterSuite
#define ORVALIS_SUITE_PREFIX OrvDKM_
#define ORVALIS_SUITE_WORDS ORVALIS_DKM_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_NAMESPACE dkm
#define ORVALIS_SUITE_SHORT DKM
#include "frame/suite_traits.h"

namespace orvl {

// The frame kinds of the DKM writer suite's entries.
using DKMFrameKind = EntryKind;

}  // namespace orvl
