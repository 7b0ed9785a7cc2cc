/* Suites 2 and 12: private attributes and their checksum.
 *
 * Private attributes are the attributes of an element that its vocabulary
 * does not define. Suite 2 keeps them in a map ordered by key, the namespace
 * URI, "^" and the local name (the local name alone without a namespace),
 * compared byte by byte. Texts handed out by the map stay valid until the
 * next call on the same map. Across the other suites a map travels as its
 * handle; a null handle stands for "no private attributes", and the reading
 * entries treat it as an empty map.
 *
 * Suite 12 computes an MD5 checksum over the private attributes of one
 * namespace (or of all), independent of their order: each attribute counts
 * as its local name followed by its value, and the texts of one map are
 * hashed in ascending byte order. */
#ifndef ORVALIS_PRIV_ATTRS_SUITE_H
#define ORVALIS_PRIV_ATTRS_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif


#define ORVALIS_PRIV_ATTRS_SUITE_WORDS 9
#define ORVALIS_PRIV_CHECKSUM_SUITE_WORDS 6

/* Suite 2. Entries 6 and 7 return a number and nothing; all others an error
 * record, null for success. AddPrivAttr refuses, with the map's own record
 * (domain 2, severity 0): code 6 an empty local name; code 8 a prefix
 * without a namespace URI or a namespace URI without a prefix; code 24 a
 * prefix already bound to another namespace URI in the map. Adding a key
 * that is already present keeps the first value. */
#define ORVALIS_SUITE_LIST "orvalis/priv_attrs_suite.def"
#define ORVALIS_SUITE_PREFIX OrvPriv_
#define ORVALIS_SUITE_STRUCT OrvalisPrivAttrsSuite
#include "orvalis/suite_layout.h"

/* Suite 12. GetPrivChecksumText completes the digest on its first call and
 * returns 32 upper-case hexadecimal digits, the same on every later call;
 * GetPrivChecksumNamespace returns null for the all-namespaces checksum. */
#define ORVALIS_SUITE_LIST "orvalis/priv_checksum_suite.def"
#define ORVALIS_SUITE_PREFIX OrvPrivSum_
#define ORVALIS_SUITE_STRUCT OrvalisPrivChecksumSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
