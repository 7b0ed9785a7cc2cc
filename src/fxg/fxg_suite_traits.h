// What the suite list of the FXG writer suite says about each entry, as C++
// types and constants (frame/suite_traits.h): the FXG reader calls slot k of
// a host's event table in this layout, and the writer suite's table and the
// handler bridges are made from the same list.
//
//   fxg::entry::Name                 the entry number of entry `Name`
//                                    (fxg::entry::BeginGraphic is 11).
//   FXGEntry<k>::Fn, ::kName, ::kKind  the C function type of entry k, its
//                                    name and its frame kind.
//   FXGEventSlot<k>(table)           entry k of a table in this layout, or
//                                    null when the table is null, its count
//                                    word leaves k out or the slot is empty.
//   CallFXGEvent<k>(table, handle, args...)
//                                    calls entry k with exactly the entry's
//                                    parameter types; null when the slot is
//                                    missing.
#pragma once

#include "orvalis/fxg_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/fxg_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisFXGWriterSuite
#define ORVALIS_SUITE_PREFIX OrvFXG_
#define ORVALIS_SUITE_WORDS ORVALIS_FXG_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_NAMESPACE fxg
#define ORVALIS_SUITE_SHORT FXG
#include "frame/suite_traits.h"
