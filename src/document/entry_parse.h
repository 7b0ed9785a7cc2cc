// Parses of document entries: the one driver that opens an entry of a
// document's container and runs a reader's parse over it, and the entries
// built on it (the DKM document into host event tables, the
// document-information probe).
#pragma once

#include <cstdint>
#include <functional>

#include "document/dkm_file.h"
#include "xml/xml_parser.h"

namespace orvl {

// A reader's parse over the entry's bytes; it fills the document's record
// and returns it when the parse does not end well, else null.
using EntryParse = std::function<vtrs::TRSError*(XmlInputSource& source)>;

// Opens the file entry of a document name (null "DOMDocument.xml", the two
// root documents as they are, any other name under "LIBRARY/") and runs
// `parse` over its input stream; the stream and the entry are released in
// every case. A document without an open container, a name with a "." or
// ".." segment, a missing entry, a failing stream or any other failure that
// leaves the parse gives the record cleared with domain 3, code 9; a record
// thrown by the parse is returned as it is.
vtrs::TRSError* ParseDocumentEntry(DKMFile& document, const char* name, const EntryParse& parse);

// Entries 3 and 26: the entry read by the DKM reader into the DKM event
// table (count word at most 236; slots past it, and empty slots, are never
// called) and, when given, TLF markup into the TLF table (the layout's 29
// words, or null), with the parse limits. The content check is on only for
// a null name. A refused table gives domain 4, code 3 before the entry is
// opened; otherwise the records of ParseDKM and ParseDocumentEntry.
vtrs::TRSError* ParseDocumentIntoTables(DKMFile& document, const void* dkmEvents,
                                        const void* tlfEvents, const char* name, void* dkmHandle,
                                        void* tlfHandle);

// Where entry 23 stores what the probe read; any pointer may be null.
struct DocumentInfoOuts {
    const char** texts[4] = {};  // dkmVersion, creatorInfo, platform, versionInfo
    uint32_t* numbers[3] = {};   // majorVersion, minorVersion, buildNumber
};

// Entry 23: reads the start tag of the entry's root DOMDocument. On success
// the four texts are kept in the document (valid until its next probe) and
// handed out with the three numbers. An entry read to its end without a
// DOMDocument in the DKM namespace gives domain 0, code 3 "No element
// found" with the line and column where it ended; malformed XML or a limit
// domain 0 with the parser's code; the record is cleared first, severity 3.
// Nothing is stored through the outs on failure.
vtrs::TRSError* ParseDocumentInfo(DKMFile& document, const char* name,
                                  const DocumentInfoOuts& outs);

}  // namespace orvl
