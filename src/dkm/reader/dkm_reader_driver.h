// The DKM parse: one XML entry of a DKM document from a byte source read
// into a host event table in the DKM writer suite's layout, and TLF markup
// inside it into a TLF event table when the host gives one.
#pragma once

#include <cstdint>

#include "frame/error.h"
#include "frame/io/streams.h"
#include "xml/xml_parser.h"

namespace orvl {

// The largest count word of a DKM event table the reader takes: no more than
// the layout's words. A shorter table is taken too: the reader calls only the
// entries its count word holds (and skips empty slots), falling back to the
// namespaced-element entries or to nothing.
inline constexpr uint64_t kMaxDKMEventTableWords = 236;

bool IsAcceptedDKMEventTable(const void* table);

struct DKMParseSettings {
    const void* dkmEvents = nullptr;  // DKM writer suite layout
    void* dkmHandle = nullptr;
    const void* tlfEvents = nullptr;  // TLF writer suite layout, or null
    void* tlfHandle = nullptr;
    // On for the root document: only DOMDocument may come first. Off for
    // other entries: the first element is taken as it is, and every later
    // element is checked.
    bool contentCheck = true;
    XmlLimits limits{};
};

// Parses one entry. The DKM namespace is the document's; the source is read
// in pieces of XmlParser::kDefaultChunkSize bytes, and the parser is handed
// to the DKM table's SetParser first.
//
// Returns null when the whole entry was read. Otherwise `out` is filled and
// returned:
//   - no DKM table, one whose count word is above 236, or a TLF table the TLF
//     reader does not take (IsAcceptedTLFEventTable): domain 4, code 3
//     "Invalid initialization"; nothing is read;
//   - no parser: domain 3, code 8;
//   - malformed XML, a parse limit or a source that misbehaves: domain 0
//     with the parser's code (28 for a limit), line and column, severity 3,
//     also handed to the DKM table's OnError;
//   - reading stopped by a diagnostic (a fatal one, or one the host's OnError
//     answered non-null): that diagnostic as OnError received it, without its
//     attribute texts, which lived in the reader context.
// Failures of the source itself are thrown and leave the parse.
vtrs::TRSError* ParseDKM(XmlInputSource& source, const DKMParseSettings& settings,
                         vtrs::TRSError& out);
vtrs::TRSError* ParseDKM(vtrs::ITRSInputStream& stream, const DKMParseSettings& settings,
                         vtrs::TRSError& out);

}  // namespace orvl
