// What the FXG writer suite's list says about each entry, as the client
// layer sees it (made from include/orvalis/fxg_writer_suite.def, the list
// the suite, the reader's event table and the handler adapters share).
//
// API
//   FXGEntry<k>                 the generic traits of entry k.
//   FXGSuiteEntry<k>            Fn, kMember, kName, Args, ArgName(i) of entry
//                               k, as DKMSuiteEntry gives them for suite 6.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "client/dkm_suite_entries.h"
#include "orvalis/fxg_writer_suite.h"

#define ORVALIS_SUITE_LIST "orvalis/fxg_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisFXGWriterSuite
#define ORVALIS_SUITE_PREFIX OrvFXG_
#define ORVALIS_SUITE_WORDS ORVALIS_FXG_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_NAMESPACE fxg
#define ORVALIS_SUITE_SHORT FXG
#include "frame/suite_traits.h"

namespace orvl {

template <uint32_t K>
struct FXGSuiteEntry;

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    ORVL_CLIENT_SUITE_ENTRY(FXGSuiteEntry, OrvalisFXGWriterSuite, FXGEntry, k, name, params)
#include "orvalis/fxg_writer_suite.def"

}  // namespace orvl
