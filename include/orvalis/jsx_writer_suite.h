/* Suite 14, the JSX writer suite: the script-export subset of the DKM
 * vocabulary, in its own default namespace (ORVALIS_NS_JSX), with Paint and
 * Stroke wrappers for fills and strokes and path data in a compact base64
 * delta form or a verbose chain of drawing calls.
 *
 * The writer handle is a DKM writer context made by the document-file suite
 * (suite 4); which suite the host drives decides whether the output is DKM
 * or JSX. Each entry returns null for success or the writer's error record.
 * A failure of severity 2 or 3 stays in the record: every later framed call
 * returns it at once without writing. A warning (severity 1) is returned by
 * the call that recorded it and cleared by the next call.
 *
 * The table holds ORVALIS_JSX_WRITER_SUITE_SIZE words; its count word says
 * ORVALIS_JSX_WRITER_SUITE_WORDS, so the last eight entries (212 to 219)
 * lie past the count.
 *
 * Text lengths: WriteCharacters, WriteCDATA and WriteRawText write `length`
 * bytes of their text, or up to its NUL for a length of 0 or less.
 *
 * Export properties (entries 3 and 4): the DKM writer's keys (indent/spaces,
 * preserve/space, text/escape, double/setprecision, the write-defaults key,
 * dkmversion2_1 set only) and the two keys below, both uint32_t. A get
 * receives the address of a variable holding the address of the host's
 * storage. The verbose key reads 1 only while set and outside a guide layer. */
#ifndef ORVALIS_JSX_WRITER_SUITE_H
#define ORVALIS_JSX_WRITER_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ORVALIS_JSX_WRITER_SUITE_WORDS 212
#define ORVALIS_JSX_WRITER_SUITE_SIZE 220

#define ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA \
    "glint/pro/private/jsx/export/property/emit/verbose/path/data"
#define ORVALIS_JSX_PROPERTY_SUPPRESS_NAMESPACE_DECLS \
    "glint/pro/private/jsx/export/property/emit/suppress/namespace/decls"

#define ORVALIS_SUITE_LIST "orvalis/jsx_writer_suite.def"
#define ORVALIS_SUITE_PREFIX OrvJSX_
#define ORVALIS_SUITE_STRUCT OrvalisJSXWriterSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
