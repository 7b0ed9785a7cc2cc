// The document-information probe: the start tag of a document's root
// DOMDocument read for its version and creator texts, without a host table
// and without reports.
#pragma once

#include <cstdint>
#include <string>

#include "dkm/reader/dkm_reader_context.h"
#include "frame/error.h"
#include "xml/xml_parser.h"

namespace orvl {

// The probe's two parser callbacks. The start callback takes a DOMDocument
// in the current namespace (element names only, no containers): it clears
// the context's information, walks every attribute (dkmVersion,
// creatorInfo, platform and versionInfo copied; majorVersion, minorVersion
// and buildNumber stored when they are numbers and not negative, saturated
// at 32 bits) and stops the parser with code 28. Every other element is
// passed over. A copy that fails for lack of memory stops the parser with
// code 1 instead. The end callback does nothing.
void DKMInfo_StartElementHandler(OrvalisDKMReaderData& reader, const char* name,
                                 const char** attributes);
void DKMInfo_EndElementHandler(OrvalisDKMReaderData& reader, const char* name);

struct DKMDocumentInfo {
    std::string dkmVersion, creatorInfo, platform, versionInfo;
    uint32_t majorVersion = 0, minorVersion = 0, buildNumber = 0;
    bool found = false;  // a root DOMDocument was read
    uint32_t endLine = 0, endColumn = 0;  // where the parse ended
};

// Runs the probe over a source in the reader's pieces under the wrapper's
// limits. Null when the source was read (found tells whether a DOMDocument
// was met; without one the fields stay empty and the end position tells
// where the source ended). Otherwise `out` is filled and
// returned: domain 0 with the parser's code, line and column for malformed
// XML, a limit or a failed copy (code 1); domain 3 code 8 without a parser.
vtrs::TRSError* ProbeDKMDocument(XmlInputSource& source, DKMDocumentInfo& info,
                                 const XmlLimits& limits, vtrs::TRSError& out);

}  // namespace orvl
