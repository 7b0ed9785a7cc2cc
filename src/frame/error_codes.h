// The named codes of every error domain. Each domain has one list in
// frame/errors/ (code, name, severity class where the domain has classes,
// message text); the names here, the message tables and the severity tables
// (messages.cpp) are generated from those lists.
#pragma once

#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl {

// The severity class a list gives a code. AsGiven leaves the severity the
// reporter passes.
enum class SeverityClass : uint8_t {
    AsGiven = ORVALIS_SEVERITY_NONE,
    Warning = ORVALIS_SEVERITY_WARNING,
    Error = ORVALIS_SEVERITY_ERROR,
    Fatal = ORVALIS_SEVERITY_FATAL,
};

// Domain 0, XML parser.
enum XmlParserCode : uint32_t {
#define ORVALIS_XML_PARSER_CODE(code, name, text) kXml##name = code,
#include "frame/errors/xml_parser_codes.def"
};

// Domain 1, FXG reader (and TLF reader). Also thrown by value, and reported by
// the catch-all of the enclosing frame.
enum COrvalis_FXGReader_ErrorCode : int32_t {
#define ORVALIS_FXG_READER_CODE(code, name, severityClass, text) kFXGReader##name = code,
#include "frame/errors/fxg_reader_codes.def"
};

// Domain 2, writer.
enum WriterCode : int32_t {
#define ORVALIS_WRITER_CODE(code, name, severityClass, text) kCode##name = code,
#include "frame/errors/writer_codes.def"
};

// Domain 3, DKM reader.
enum DKMReaderCode : uint32_t {
#define ORVALIS_DKM_READER_CODE(code, name, severityClass, text) kDKMReader##name = code,
#include "frame/errors/dkm_reader_codes.def"
};

// Domain 4, interface; its texts serve every domain from 4 on.
enum InterfaceCode : uint32_t {
#define ORVALIS_INTERFACE_CODE(code, name, text) kInterface##name = code,
#include "frame/errors/interface_codes.def"
};

// Thrown by value, like COrvalis_FXGReader_ErrorCode: the writer's invalid
// attribute value.
enum COrvalis_Export_ErrorCode : int32_t { kExportInvalidValue = kCodeInvalidValue };

// Codes the host adapters throw as orvl::error; the frame that catches one
// gives it its domain. A host's own non-zero status is thrown as it is.
enum AdapterCode : uint32_t {
    kAdapterNoObject = 1,         // no object returned, or no memory for its holder
    kAdapterShortTransfer = 2,    // a stream moved more or fewer bytes than asked
    kAdapterTableTooLong = 6,     // a host table longer than its kind
    kAdapterFunctionMissing = 8,  // a host function that is needed is absent
};

// The severity of a domain-1 code as a reader reports it (fatal past the list).
uint32_t FXGReaderSeverity(uint32_t code);
// The severity of a domain-3 code as the DKM reader reports it (fatal past
// the list).
uint32_t DKMReaderSeverity(uint32_t code);

}  // namespace orvl
