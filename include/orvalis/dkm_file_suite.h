/* Suite 4, the document-file suite.
 *
 * The table through which a host works on a document (OrvalisDKMFile): it
 * hands out documents, writers bound to document entries or to the host's
 * own output streams, entry streams and library items, parses documents and
 * TLF markup into the host's event tables, and checks references.
 *
 * Entries return null for success or an error record: the document's own
 * record (which most entries clear before they fill it), or a static record
 * of the library. A record's severity is 3 for every failure of this suite.
 * A null document is refused with the unknown-exception record (domain 4,
 * code 2). The records a host meets here:
 *   domain 2, code 15  "Unable to create a root writer"        (entry 30)
 *   domain 2, code 37  "Unable to close output file stream."   (entries 5, 28, 33)
 *   domain 3, code 3   "Allocation failed"                      (entry 2, static)
 *   domain 3, code 8   "Unable to create a parser"              (entry 29)
 *   domain 4, code 3   "Invalid initialization"                 (entry 29: event table refused)
 *   domain 0           the XML parser's code, line and column   (entry 29)
 *
 * Writers on a host stream (entry 30). The writer writes into the host's
 * output stream without owning it: releasing the writer (entry 5, 28 or 33)
 * hands the stream the text still buffered and never calls the stream's
 * Release. A failure of the stream surfaces then as the record of the
 * release (domain 2, code 37). The same writer serves the DKM writer suite
 * (its first element gets the DKM namespace declarations and is not checked
 * against a parent; the content model applies from its children on) and the
 * TLF writer suite (TLF markup on its own). The last argument of entry 30 is
 * a flag: 1 writes attributes that hold their default value too; anything
 * else leaves them out.
 *
 * TLF markup from a host stream (entry 29). The host's input stream (not
 * owned) is read in pieces into the host's TLF event table, a table in the
 * TLF writer suite's layout whose count word must be exactly 29 (or a null
 * table, for a parse without events); any other count is refused with
 * domain 4, code 3 before anything is read. Malformed markup is reported as
 * domain 0 with the parser's code, line and column, and handed to the
 * table's OnError too; a reader diagnostic that stopped the parse is
 * returned as OnError received it. A failure of the host stream ends the
 * parse with the unknown-exception record.
 *
 * Writers on document entries (entries 27, 4, 32). A document name maps to
 * an entry: null is "DOMDocument.xml", that name and
 * "PaintBrushDefinitions.xml" lie at the root, any other name lies under
 * "LIBRARY/". An existing entry is refused when overwrite is not 1 (domain
 * 2, code 10, the entry untouched), otherwise deleted and written anew,
 * deflated when compress is not 0. The root document is checked against the
 * content model (entry 32 never checks). Entry 27's writer also serves the
 * TLF writer suite, its TLF elements becoming DKM elements. Releasing the
 * writer finishes the entry; an entry that cannot be finished is domain 2,
 * code 37. Any other failure is domain 2, code 15.
 *
 * Entry streams (entries 13 to 16, 18, 19). The stream is handed out as a
 * handle and the library's stream functions, copied into the caller's table
 * behind its count word (at most 9 for input, 6 for output; only the first
 * count words are written). The host owns the stream and releases it
 * through its function 1; releasing an output stream, or its Close,
 * finishes the entry. Entry 18 on a named file that does not exist succeeds
 * with a null handle. The date and time of 15, 16 and 19 is one word, the
 * MS-DOS date in the high and the time in the low 16 bits; the checksum
 * flag of 15 and 16 (1) has the stream compute the entry's CRC-32 itself.
 * Failures: reading 3/9 (14 with a folder item 2/10), writing 2/10.
 * Writers and streams keep the document's container alive; once the
 * document has been closed, their calls fail. While an entry is being
 * written, a document cannot commit: closing fails with domain 3, code 5
 * (the document stays open), saving with domain 3, code 4.
 *
 * Moving an entry (entry 6) copies its bytes to the destination and deletes
 * the source; the entry's date is not kept. A destination that is the source
 * (as the container names it) is refused before anything changes; a failed
 * copy keeps the source and leaves no destination. Failures: 2/16.
 *
 * XML trees of named files (entry 31; orvalis/xml_tree_suite.h): a file
 * that does not exist is domain 3, code 9; a load failure fills the
 * document's record.
 *
 * Named files (entries 18, 19, 31): 0 "META-INF/metadata.xml",
 * 1 "MobileSettings.xml", 2 "PublishSettings.xml"; other indexes are
 * refused.
 *
 * Library items (entries 7 to 12; orvalis/kt_item.h). A folder index picks
 * the folder an item name lies in: 0 "LIBRARY/", 1 "bin/", 2 "reserved/",
 * 3 "scripts/", 4 "publishtemplates/", 5 and 6 the root; the item's path is
 * the prefix followed by the name. Entry 7 makes a folder (domain 2, code 17
 * on failure), 12 gets the file or folder at a path (no item, and success,
 * when there is nothing), 11 walks the container's files below a folder
 * (domain 3, code 9 for both), 10 copies (2/19), 9 moves (2/20) and 8
 * deletes (2/18) a folder item; a file item is refused. A copy or move onto,
 * into or over the folder itself is refused before anything changes. An
 * index outside 0 to 6, or a name with a "." or ".." segment, is refused
 * with the entry's record before the container is touched. Entries 8 to 12
 * set domain and code without clearing the record; entry 7 clears it first.
 * A document without a container refuses all six.
 *
 * Names (entries 22, 24, 25; null on failure, texts the document keeps
 * until the next call of the same entry). Entry 22 gives the item path.
 * Entry 24 gives a unique entry name for an item name: a name of ASCII
 * letters, digits and '_' that starts with a letter stays; otherwise '/'
 * becomes "-", and < > & " : space TAB VT LF CR become %3C %3E %26 %22 %3A
 * %20 %09 %0B %0A %0D ("." and ".." become "%2E" and "%2E%2E"); a name
 * already given out by the document gets a counter (1, 2, ...). A name that
 * is not well-formed UTF-8 or holds a character above U+FFFF gives null.
 * Entry 25 gives a script identifier: characters that may not start (the
 * first) or continue (the others) an identifier by the Unicode 3.1
 * categories become "_", one per character or per malformed byte; an
 * all-ASCII result that is a script keyword or global function name (any
 * letter case) gets "_" appended until it is none.
 *
 * Objects: entry 2 makes an empty document without a container; entry 1
 * destroys a document (closing its container first, as entry 9 of suite 1
 * does; a failure there is domain 3, code 5, and the document goes anyway),
 * a writer, an XML tree or a library item listed by entry 11; it refuses an
 * item its document owns (null is accepted). Writers are released through
 * entries 5, 28 or 33 (null is accepted).
 *
 * This header compiles as C99 and as C++. */
#ifndef ORVALIS_DKM_FILE_SUITE_H
#define ORVALIS_DKM_FILE_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvalisItem OrvalisItem; /* a library item of a document */

#define ORVALIS_DKM_FILE_SUITE_WORDS 34

#define ORVALIS_SUITE_LIST "orvalis/dkm_file_suite.def"
#define ORVALIS_SUITE_PREFIX OrvDKMFile_
#define ORVALIS_SUITE_STRUCT OrvalisDKMFileSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
