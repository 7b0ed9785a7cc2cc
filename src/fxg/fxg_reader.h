// The FXG reader: an FXG document turned into calls of a host event table
// laid out like the FXG writer suite (orvalis/fxg_writer_suite.h), with the
// rich text it holds going to a second table laid out like the TLF writer
// suite (through the TLF reader cores of tlf/tlf_reader.h).
//
// Context: an OrvalisFXGReaderData (fxg/fxg_context.h) that lives for one
// read. Fields used besides those of the TLF reader:
//   fxgEventTable, fxgEventHandle  the host's FXG table (count word exactly
//                                  72, checked before parsing) and its handle.
//   currentElementId               the element being started or ended; reports
//                                  name it (-1: "Invalid FXG tag").
//   recordTemplate, elementStack   the element being started, the open ones
//                                  (FXG ids, 39 unknown and 41 private
//                                  elements, 60 refused ones).
//   openTags                       what each open XML element's start did.
//   privateElementState, rootBegun, libraryOpen, insideVariantContent
//                                  set when Private, Graphic, Library and an
//                                  accepted VariantContent are pushed, undone
//                                  when they are popped.
//   elementCounter                 counted as the content model and the
//                                  dispatch say (Library must come first).
//   documentMajor/Minor, supportedMajor/Minor
//                                  set by Graphic; a document newer than the
//                                  library keeps unknown markup quietly.
//   uriList, prefixList            their last entries are the namespace read
//                                  as FXG (a VariantContent declares its own).
//   fxg                            Definition names and the Group count of
//                                  the current Definition.
//   checksumStream                 element digests while checksumFlags is not 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "fxg/fxg_context.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/orvalis.h"
#include "xml/xml_parser.h"

namespace orvl {

// ---- Driver -------------------------------------------------------------------

// Reads one FXG document from the source, in pieces of
// XmlParser::kLargeChunkSize bytes, under the limits. `flags` is the
// checksum mode (0 off) that the core suite's element-checksum entry reads.
// Returns null when the whole document was read. Otherwise a record of this
// thread, valid until the thread's next read:
//   - a null FXG table, an FXG table whose count word is not 72, or a TLF
//     table whose count word is not 29 (a null TLF table is accepted and
//     gets no events): domain 4, code 3, severity 3, before any host call;
//   - no parser: domain 1, code 5, severity 3;
//   - malformed XML or a parse limit: domain 0 with the parser's code (28 for
//     a limit), line and column, severity 3, also handed to OnError;
//   - reading stopped by a report (fatal, or answered non-null by OnError):
//     that report, its texts copied.
// A failure of the source is thrown.
vtrs::TRSError* ReadFXG(const void* fxgEvents, void* fxgHandle, const void* tlfEvents,
                        void* tlfHandle, XmlInputSource& source, uint32_t flags,
                        const XmlLimits& limits = {});

// The version probe: reads the document in pieces of
// XmlParser::kLargeChunkSize bytes, under the limits, only up to the first
// Graphic in the FXG namespace whose version attribute is a number (a nested
// one when the root has none), cut to hundredths, and stores it in *version
// (when given). Sends no event. Otherwise *version is left alone and the
// result is a record of this thread, valid until its next probe, severity 3:
//   - no parser: domain 1, code 5;
//   - no such version in the whole document: domain 0, code 3 with the
//     position where the parse ended;
//   - malformed XML or a parse limit: domain 0 with the parser's code (28
//     for a limit), line and column.
// A failure of the source is thrown.
vtrs::TRSError* ReadFXGVersion(XmlInputSource& source, double* version,
                               const XmlLimits& limits = {});

// ---- Parser callbacks ----------------------------------------------------------

// `name` is an expat triplet, `attributes` the null-ended list of name/value
// pairs. None lets an exception out.
void FXGReader_StartElementHandler(OrvalisFXGReaderData& reader, const char* name,
                                   const char** attributes);
// The probe's start-element callback: stores the version of a Graphic in
// the current namespace and stops the parser.
void FXGVersion_StartElementHandler(OrvalisFXGReaderData& reader, const char* name,
                                    const char** attributes);
void FXGReader_EndElementHandler(OrvalisFXGReaderData& reader, const char* name);
void FXGReader_CharacterDataHandler(OrvalisFXGReaderData& reader, const char* text,
                                    size_t length);
void FXGReader_StartCdataSectionHandler(OrvalisFXGReaderData& reader);
void FXGReader_EndCdataSectionHandler(OrvalisFXGReaderData& reader);

// ---- Diagnostics and shared attribute routines -------------------------------------

// Fills the context's record (line and column from the parser, the current
// element's name, the attribute texts copied into the context), hands it to
// OnError and stops the parser when OnError answers non-null or the report
// is fatal. Domain 1 codes get their fixed severities, other domains are
// fatal. `name` is read as a parser name (prefix ':' local name) when a
// value is given too.
void ReportFXGError(OrvalisFXGReaderData& reader, uint32_t code, const char* name,
                    const char* value, uint32_t domain);
// Reports a record a host entry returned: its domain, code and message
// text, its severity when that is 1 or 2 (else 3), `name` as attribute name.
void ReportFXGHostRecord(OrvalisFXGReaderData& reader, const ::TRSError* record,
                         const char* name);

// Twenty comma-separated numbers into `values`; a piece that is not a number
// keeps its slot (code 12 with the text from that piece on), fewer than
// twenty pieces is code 12 with the whole text.
void ParseFXGNumberList(OrvalisFXGReaderData& reader, const char* name, const char* text,
                        double (&values)[20]);
// A bitmap source: spaces trimmed at both ends; when it holds "@Embed(" or
// "@embed(", every '"' becomes '\''.
void ParseEmbedSource(const char* text, size_t length, std::string& out);

}  // namespace orvl
