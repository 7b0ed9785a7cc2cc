// Parsing TLF markup from a host's input stream: the body of document-file
// suite entry 29.
#pragma once

#include "document/dkm_file.h"

namespace orvl {

// Reads TLF markup from the host's input stream (handle and table, not
// owned) into the host's TLF event table (TLF writer suite layout, or null
// for a parse without events), read by the stand-alone TLF reader. Null
// when the whole document was read; otherwise the document's record:
//   - domain 4, code 3: an event table whose count word is not exactly the
//     layout's 29 words (a shorter table would be called past its end, a
//     longer one is not this layout); nothing is read;
//   - domain 3, code 8: no parser;
//   - domain 0: the XML parser's code, line and column, also handed to the
//     table's OnError with severity 3;
//   - a reader diagnostic that stopped the parse, as OnError received it.
// A failure of the host stream (or a stream table longer than its kind) is
// thrown and left to the entry frame.
vtrs::TRSError* ParseTLFFromHostStream(DKMFile& document, const void* tlfEvents, void* tlfHandle,
                                       void* inputHandle,
                                       const OrvalisInputStreamTable* inputTable);

}  // namespace orvl
