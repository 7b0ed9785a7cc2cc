// What the suite list of the JSX writer suite says about each entry, as C++
// types and constants (frame/suite_traits.h):
//   jsx::entry::Name                 the entry number of entry `Name`
//   JSXEntry<k>::Fn, ::kName, ::kKind  its C function type, name and frame
//   JSXEventSlot<k>(table), CallJSXEvent<k>(table, handle, args...)
// The table holds entries past its count word (212 of 220 words), so the
// list's size is given apart from the count.
#pragma once

#include "orvalis/jsx_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/jsx_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisJSXWriterSuite
#define ORVALIS_SUITE_PREFIX OrvJSX_
#define ORVALIS_SUITE_WORDS ORVALIS_JSX_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_SIZE ORVALIS_JSX_WRITER_SUITE_SIZE
#define ORVALIS_SUITE_NAMESPACE jsx
#define ORVALIS_SUITE_SHORT JSX
#include "frame/suite_traits.h"
