// What the suite list of the TLF writer suite says about each entry, as C++
// types and constants (frame/suite_traits.h). The writer suite's table, the
// TLF reader (which calls slot k of a host's TLF event table in the same
// layout) and the handler bridges are all made from this one list.
//
//   tlf::entry::Name                 the entry number of entry `Name`
//                                    (tlf::entry::Beginspan is 9).
//   TLFEntry<k>::Fn, ::kName, ::kKind  the C function type, the name and the
//                                    frame kind of entry k.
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

#include "orvalis/tlf_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/tlf_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisTLFWriterSuite
#define ORVALIS_SUITE_PREFIX OrvTLF_
#define ORVALIS_SUITE_WORDS ORVALIS_TLF_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_NAMESPACE tlf
#define ORVALIS_SUITE_SHORT TLF
#include "frame/suite_traits.h"
