/* Suite 6, the DKM writer suite, and the DKM event-table layout.
 *
 * A host writes a DKM document by calling one entry per element begin, end
 * or whole element, in document order, with a writer handle made by the
 * document-file suite. Each entry returns null for success or the writer's
 * error record. A failure of severity 2 or 3 stays in the record: every later
 * call of a framed entry returns the record at once, without writing. A
 * warning (severity 1, for instance a value clamped to its limits) is
 * returned by the call that recorded it and cleared by the next call.
 *
 * The table is also the layout of the event table through which the DKM
 * reader delivers a document: the reader calls entry k of the host's table
 * with the host's handle in place of the writer handle, so a writer's own
 * table can be passed as an event table to copy a document.
 *
 * Text lengths: the entries that take a text with a length (WriteCharacters,
 * WriteCDATA, WriteRawText) write that many bytes of it; a length of 0 or
 * less means the text runs to its terminating NUL. */
#ifndef ORVALIS_DKM_WRITER_SUITE_H
#define ORVALIS_DKM_WRITER_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ORVALIS_DKM_WRITER_SUITE_WORDS 236

/* Export-property keys of the DKM writer (entries 3 and 4) and the types of
 * their values. SetExportProperty reads the value at the address it is
 * given; for GetExportProperty the result points to a variable that holds
 * the address of the host's storage. The two version keys can only be set.
 *   indent/spaces        int32_t   spaces per level, default 2, at most 32767
 *   preserve/space       uint8_t   nonzero: no line breaks, no indentation
 *   text/escape          uint32_t  0 or 1
 *   double/setprecision  int32_t   significant digits of reals, default 15
 *   write defaults       uint32_t  nonzero: attributes at their defaults too
 *   dkmversion2_1        uint8_t   nonzero: version 2.1 (before the first
 *                                  element of a writer without content check)
 *   set_dkmversion       int32_t   20 to 99: version value / 10 */
#define ORVALIS_DKM_PROPERTY_INDENT_SPACES ORVALIS_EXPORT_PROPERTY_PREFIX "indent/spaces"
#define ORVALIS_DKM_PROPERTY_PRESERVE_SPACE ORVALIS_EXPORT_PROPERTY_PREFIX "preserve/space"
#define ORVALIS_DKM_PROPERTY_TEXT_ESCAPE ORVALIS_EXPORT_PROPERTY_PREFIX "text/escape"
#define ORVALIS_DKM_PROPERTY_PRECISION ORVALIS_EXPORT_PROPERTY_PREFIX "double/setprecision"
#define ORVALIS_DKM_PROPERTY_WRITE_DEFAULTS \
    "glint/pro/private/export/property/debug/disable/default/suppression"
#define ORVALIS_DKM_PROPERTY_VERSION_2_1 ORVALIS_EXPORT_PROPERTY_PREFIX "dkmversion2_1"
#define ORVALIS_DKM_PROPERTY_SET_VERSION ORVALIS_EXPORT_PROPERTY_PREFIX "set_dkmversion"

#define ORVALIS_SUITE_LIST "orvalis/dkm_writer_suite.def"
#define ORVALIS_SUITE_PREFIX OrvDKM_
#define ORVALIS_SUITE_STRUCT OrvalisDKMWriterSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
