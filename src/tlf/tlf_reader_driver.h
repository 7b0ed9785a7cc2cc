// The stand-alone TLF parse: TLF markup from a byte source read into a host
// TLF event table, the way the document-file suite's TLF entry runs it.
#pragma once

#include "frame/error.h"
#include "frame/io/streams.h"
#include "xml/xml_parser.h"

namespace orvl {

// Parses one TLF document. The reader context is an FXG reader context with
// the TLF namespace as the document's namespace and a document version one
// tenth above the library's, so that unknown markup is kept without
// complaint. The source is read in pieces of XmlParser::kDefaultChunkSize
// bytes under the given parse limits, and the parser is handed to the
// table's SetParser first.
//
// Returns null when the whole document was read. Otherwise `out` is filled
// and returned:
//   - a table the reader does not accept (IsAcceptedTLFEventTable): domain 4,
//     code 3 "Invalid initialization"; nothing is read;
//   - no parser: domain 3, code 8;
//   - malformed XML, a parse limit or a source that misbehaves: domain 0
//     with the parser's code (28 for a limit), line and column, severity 3,
//     also handed to the table's OnError;
//   - reading stopped by a reader diagnostic (a fatal one, or one the host's
//     OnError answered non-null): that diagnostic as OnError received it,
//     without its attribute texts, which lived in the reader context.
// Failures of the source itself are thrown and leave the parse.
vtrs::TRSError* ParseTLF(XmlInputSource& source, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits = {});
vtrs::TRSError* ParseTLF(vtrs::ITRSInputStream& stream, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits = {});

}  // namespace orvl
