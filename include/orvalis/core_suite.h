/* Suite 1, the core suite.
 *
 * Documents (entries 7, 8, 9, 17, 18).
 *   Entry 7 opens a document on a file system: the host's (a handle and its
 *   table, given together) or, with both null, local files. Mode 0 opens an
 *   existing package for reading (with no path: an empty document without a
 *   container); mode 1 creates the package, replacing a file already at the
 *   path, and keeps one update open until the document is closed; mode 3
 *   opens for reading like mode 0 and gives the document the package layout
 *   (mimetype, the folders "LIBRARY/", "META-INF/", "publishtemplates/").
 *   Mode 1 also writes a stored proxy entry when a proxy name is given.
 *   Entry 17 does the same on the host's container; a failed open leaves
 *   the container with the host, a successful one hands it to the document,
 *   and closing releases it. Any failure of either is the static record
 *   domain 3, code 2 "Unable to open DKM file".
 *   Entries 8 and 18 (the same) delete the old proxy entry, write the new
 *   one, then save the whole document under the path. On local files an
 *   existing file there is replaced in one step: the copy goes to a new
 *   file beside it, renamed over it once complete and flushed (its
 *   permission bits kept; a symbolic link stays a link, its target is
 *   replaced), so a failure leaves the old file as it was; where no file can
 *   be made beside it, the file is written in place. A host file system has
 *   no rename: the file is always written in place. A failure is the
 *   document's record, domain 3, code 4 "Save as DKM failed", severity 3;
 *   the proxy changes stay.
 *   Entry 9 closes the container (a mode-1 package commits its update) and
 *   destroys the document; a failure (domain 3, code 5 "Close DKM failed")
 *   leaves the document open. Entry 1 releases a document as entry 9 does,
 *   but the document goes even when closing fails. Entry 1 also destroys a
 *   library item listed by suite 4 and refuses one a document owns.
 *   A name with a "." or ".." segment (a proxy name) is refused before
 *   anything is touched. */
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
