/* Suite 7, the edge-list suite: ordered lists of shape edges (straight
 * lines, quadratic and cubic curves) built segment by segment, from path-data
 * text, or by converting one cubic into quadratic curve edges.
 *
 * Failures of the suite's own checks return the list's error record (or,
 * without a usable list, a static one) with domain 5, code 4 ("Invalid
 * param"), severity 3. Refused: a null or unknown list handle, null
 * pointers, coordinates or results that are not finite, a tolerance that is
 * not a positive finite number, a piece limit of 0 or above
 * ORVALIS_EDGE_LIST_MAX_PIECES, and malformed path data. */
#ifndef ORVALIS_EDGE_LIST_SUITE_H
#define ORVALIS_EDGE_LIST_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvalisEdgeList OrvalisEdgeList; /* made by CreateEdgeList */

/* One coordinate of an edge record: the layout of the library's real-number
 * record. The first word belongs to the record's class; the library neither
 * reads nor writes it. The text is never read; records handed out get null. */
typedef struct OrvalisEdgeReal {
    const void* opaque;
    double value;
    const char* text;
} OrvalisEdgeReal;

/* Coordinates in the order p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y.
 *   isLine 1, isCubic 0: straight edge p0 to p3 (p1, p2 are 0)
 *   isLine 0, isCubic 0: quadratic curve p0, control p1, end p3 (p2 is 0)
 *   isCubic 1:           cubic curve p0, controls p1 and p2, end p3 */
typedef struct OrvalisEdgeRecord {
    OrvalisEdgeReal coord[8];
    uint8_t isLine;
    uint8_t isCubic;
} OrvalisEdgeRecord;

#define ORVALIS_EDGE_LIST_SUITE_WORDS 16
/* The largest piece limit AddCubicAsCurveEdgesLimited accepts. */
#define ORVALIS_EDGE_LIST_MAX_PIECES 4096u
/* Results of GetEdgeAsCubic. */
#define ORVALIS_EDGE_AS_CUBIC_OK 0u
#define ORVALIS_EDGE_AS_CUBIC_FAILED 2u
#define ORVALIS_EDGE_AS_CUBIC_STRAIGHT 4u

#define ORVALIS_SUITE_LIST "orvalis/edge_list_suite.def"
#define ORVALIS_SUITE_PREFIX OrvEdge_
#define ORVALIS_SUITE_STRUCT OrvalisEdgeListSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
