// The FXG version probe: a document read only up to the version of its
// Graphic element.
#include <cmath>
#include <cstring>
#include <string_view>

#include "frame/base/number_text.h"
#include "frame/context/element_stack.h"
#include "fxg/fxg_reader.h"
#include "fxg/fxg_reader_internal.h"

namespace orvl {

using namespace fxg_reader;

namespace {

// Finds the version of a document's Graphic element without reading the rest. ReadFXGVersion
// parses the stream with a VersionEvents handler, which passes each start tag to
// FXGVersion_StartElementHandler. On a numeric version that function stores the value in the
// shared reader data and stops the parser, and the stop together with versionFound marks success.
// Other outcomes come back as a fatal record.
class VersionEvents final : public XmlHandler {
public:
    explicit VersionEvents(OrvalisFXGReaderData& reader) : reader_(reader) {}
    void StartElement(const char* name, const char** attributes) override {
        FXGVersion_StartElementHandler(reader_, name, attributes);
    }

private:
    OrvalisFXGReaderData& reader_;
};

// The record the probe hands back, one per thread.
vtrs::TRSError* ProbeRecord(uint32_t domain, uint32_t code, const XmlParseResult* where) {
    // The returned pointer stays usable after the call, but the next failing probe on the same
    // thread overwrites the record.
    thread_local vtrs::TRSError record;
    // The record is reused, so without this an old line and column would survive when where is
    // null.
    record.ClearError();
    record.domain = domain;
    record.code = code;
    record.severity = ORVALIS_SEVERITY_FATAL;
    record.message = GetErrorMessage(domain, code);
    if (where != nullptr) {
        record.line = where->line;
        record.column = where->column;
    }
    return &record;
}

}  // namespace

void FXGVersion_StartElementHandler(OrvalisFXGReaderData& reader, const char* name,
                                    const char** attributes) {
    try {
        const NameParts parts(name, CurrentNamespaceURI(reader));
        const uint32_t found = reader.fxg.elementTable.Lookup(parts.LocalName());
        reader.currentElementId = found == kHashAbsent ? -1 : static_cast<int32_t>(found);
        const bool inCurrent =
            parts.inExpectedUri || parts.uri == std::string_view(CurrentNamespaceURI(reader));
        if (!inCurrent || found != fxg::kGraphic || attributes == nullptr) return;
        // Attributes are name and value pairs ended by a null name, hence the step of 2.
        for (const char* const* pair = attributes; pair[0] != nullptr; pair += 2) {
            if (std::strcmp(pair[0], "version") != 0) continue;
            if (!IsNumberText(pair[1], 0, false)) continue;  // passed over
            const double v = ParseStrictNumber(pair[1]);
            // Cuts the version down to two decimals: 2.259 gives 225.9, then 225, then 2.25.
            const double version = std::floor(v * 100) / 100;
            reader.documentVersion = version;
            reader.documentMajor = std::trunc(version);
            reader.documentMinor = std::floor((version - reader.documentMajor) * 100) / 10;
            reader.versionFound = true;
            static_cast<XmlParser*>(reader.parser)->Stop(kXmlStopCode);
            return;
        }
    } catch (...) {
        // Passed over: the parse goes on to the next start tag.
    }
}

vtrs::TRSError* ReadFXGVersion(XmlInputSource& source, double* version, const XmlLimits& limits) {
    OrvalisFXGReaderData reader;
    reader.supportedMajor = ParseStrictNumber("2");
    reader.supportedMinor = ParseStrictNumber("4");
    VersionEvents events(reader);
    XmlParser parser(events, limits);
    if (!parser.Created()) {
        return ProbeRecord(ORVALIS_DOMAIN_FXG_READER, kFXGReaderCreateParser, nullptr);
    }
    parser.SetUserData(&reader);
    // Must be set before ParseStream, because the handler stops the parse through this pointer.
    reader.parser = &parser;
    const XmlParseResult result = parser.ParseStream(source, XmlParser::kLargeChunkSize);
    if (result.outcome == XmlOutcome::kStopped && reader.versionFound) {
        if (version != nullptr) *version = reader.documentVersion;
        return nullptr;
    }
    // The document parsed to its end without a usable version, which is reported as
    // kXmlNoElements.
    if (result.ok()) return ProbeRecord(ORVALIS_DOMAIN_XML_PARSER, kXmlNoElements, &result);
    return ProbeRecord(ORVALIS_DOMAIN_XML_PARSER, result.code, &result);
}

}  // namespace orvl
