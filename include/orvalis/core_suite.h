/* Suite 1, the core suite. */
#ifndef ORVALIS_CORE_SUITE_H
#define ORVALIS_CORE_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif


#define ORVALIS_CORE_SUITE_WORDS 24

#define ORVALIS_SUITE_LIST "orvalis/core_suite.def"
#define ORVALIS_SUITE_PREFIX OrvCore_
#define ORVALIS_SUITE_STRUCT OrvalisCoreSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
