/*
 * Fills error records that the caller owns and returns their address, for parses that failed or
 * were stopped.
 */
#include "tlf/xml_parse_driver.h"

namespace orvl {

vtrs::TRSError* FatalRecord(vtrs::TRSError& out, uint32_t domain, uint32_t code) {
    out.ClearError();
    out.domain = domain;
    out.code = code;
    out.severity = ORVALIS_SEVERITY_FATAL;
    out.message = GetErrorMessage(domain, code);
    return &out;
}

// Line and column are set last because FatalRecord clears the record first.
vtrs::TRSError* ParseEndRecord(vtrs::TRSError& out, const XmlParseResult& result, uint32_t code) {
    FatalRecord(out, ORVALIS_DOMAIN_XML_PARSER, code);
    out.line = result.line;
    out.column = result.column;
    return &out;
}

// The pointers are nulled after the copy, leaving `record` untouched.
vtrs::TRSError* StoppedRecordOf(vtrs::TRSError& out, const vtrs::TRSError& record) {
    out = record;
    out.attributeName = nullptr;
    out.attributeValue = nullptr;
    return &out;
}

}  // namespace orvl
