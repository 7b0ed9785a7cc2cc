/*
 * Parses a source just far enough to read the start tag of a DOMDocument, then stops the parser on
 * purpose. ProbeDKMDocument sets up a private reader and runs the parse; the start callback stores
 * the texts and numbers in the reader's state and raises infoFound. The closing lambda needs that
 * flag to tell the deliberate stop from a real failure. The collected values are moved to the
 * caller's structure once the parse has ended without an error.
 */
#include "dkm/reader/dkm_info_probe.h"

#include <new>

#include "dkm/reader/dkm_read_rows.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "frame/base/number_text.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

using namespace dkm_reader;

namespace {

// The values are positions in infoTexts and also distances from dkmVersion in the attribute list,
// so their order must follow that list.
enum InfoText : size_t { kVersionText, kCreatorText, kPlatformText, kVersionInfoText };
enum InfoNumber : size_t { kMajor, kMinor, kBuild };

constexpr int32_t kFirstInfoAttribute = IndexOf(DKMDocumentAttrName, "dkmVersion");
// ReadInfo sorts attributes by one subtraction, which works while these seven names stay adjacent
// and in this order. For minorVersion the distance is 5, so its number goes to infoNumbers[5 - 4],
// the kMinor slot.
static_assert(IndexOf(DKMDocumentAttrName, "creatorInfo") == kFirstInfoAttribute + 1 &&
              IndexOf(DKMDocumentAttrName, "platform") == kFirstInfoAttribute + 2 &&
              IndexOf(DKMDocumentAttrName, "versionInfo") == kFirstInfoAttribute + 3 &&
              IndexOf(DKMDocumentAttrName, "majorVersion") == kFirstInfoAttribute + 4 &&
              IndexOf(DKMDocumentAttrName, "minorVersion") == kFirstInfoAttribute + 5 &&
              IndexOf(DKMDocumentAttrName, "buildNumber") == kFirstInfoAttribute + 6);

// A not-negative number text, saturated at 32 bits.
bool InfoNumberOf(const char* text, uint32_t& value) {
    if (!IsNumberText(text, 0, false)) return false;
    const int64_t n = LeadingDecimal(text);
    if (n < 0) return false;
    // A parsed 4294967296 becomes 4294967295, where a bare cast would wrap to 0.
    value = n > int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(n);
    return true;
}

void ReadInfo(OrvalisDKMReaderData& reader, const char** attributes) {
    DKMReaderState& d = reader.dkm;
    // Clearing comes first, so an attribute absent from this tag cannot keep a value from an
    // earlier read.
    reader.ClearDocumentInfo();
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const char* text = pair[1] != nullptr ? pair[1] : "";
        uint32_t index = 0;
        // Unknown attributes are passed over without a report, as are known ones outside the
        // seven.
        if (!FindInNameList(DKMDocumentAttrName.names, pair[0], index)) continue;
        // Signed on purpose: names listed before dkmVersion give a negative distance, which the
        // next test rejects.
        const int32_t at = static_cast<int32_t>(index) - kFirstInfoAttribute;
        if (at < 0 || at > 6) continue;
        if (at == kVersionInfoText) {
            reader.SetDocumentVersionInfo(text);
        } else if (at < 4) {
            d.infoTexts[at].assign(text);
        } else {
            uint32_t value = 0;
            // A text that is no number, or is negative, leaves the cleared value in place.
            if (InfoNumberOf(text, value)) d.infoNumbers[at - 4] = value;
        }
    }
}

using ProbeEvents = XmlReaderEvents<OrvalisDKMReaderData, &DKMInfo_StartElementHandler,
                                    &DKMInfo_EndElementHandler, nullptr>;

}  // namespace

void DKMInfo_StartElementHandler(OrvalisDKMReaderData& reader, const char* qualifiedName,
                                 const char** attributes) {
    auto* parser = static_cast<XmlParser*>(reader.parser);
    try {
        const ElementName name(reader, qualifiedName);
        const uint32_t index = reader.dkm.elementNames.Lookup(name.localText);
        // The absent marker is tested before the addition, so it can never be taken for an element
        // id.
        if (index == kHashAbsent || kDKMFirstElementId + index != kDocument) return;
        if (name.uri != std::string_view(CurrentNamespaceURI(reader))) return;
        ReadInfo(reader, attributes);
        // Set after ReadInfo has returned, so a copy that throws leaves the flag down.
        reader.dkm.infoFound = true;
        if (parser != nullptr) parser->Stop(kXmlStopCode);
    } catch (...) {
        // Only a copy can fail here: the parse ends, and the driver tells
        // it from the probe's own stop.
        if (parser != nullptr) parser->Stop(kXmlOutOfMemory);
    }
}

void DKMInfo_EndElementHandler(OrvalisDKMReaderData&, const char*) {}

vtrs::TRSError* ProbeDKMDocument(XmlInputSource& source, DKMDocumentInfo& info,
                                 const XmlLimits& limits, vtrs::TRSError& out) {
    info = DKMDocumentInfo{};
    OrvalisDKMReaderData reader;
    // Must precede the parse, because the start callback compares each candidate's namespace with
    // the current one.
    PushNamespaceURI(reader, kDKMNamespaceURI);
    ProbeEvents events(reader);
    vtrs::TRSError* failed = RunXmlParse(
        reader, events, source, limits, XmlParser::kDefaultChunkSize, NoParserHandout,
        [&](const XmlParseResult* result) -> vtrs::TRSError* {
            if (result == nullptr) {
                return FatalRecord(out, ORVALIS_DOMAIN_DKM_READER, kDKMReaderCreateParser);
            }
            // All three conditions are needed: a stop with the out-of-memory code is also
            // kStopped, but has to be returned as a failure.
            const bool probeStop = result->outcome == XmlOutcome::kStopped &&
                                   result->code == kXmlStopCode && reader.dkm.infoFound;
            if (!result->ok() && !probeStop) return ParseEndRecord(out, *result);
            info.endLine = result->line;
            info.endColumn = result->column;
            return nullptr;
        });
    if (failed != nullptr) return failed;
    DKMReaderState& d = reader.dkm;
    // May be false on success, when the source ended without a matching element.
    info.found = d.infoFound;
    // Moving is fine here, as the reader is local and ends with this call.
    info.dkmVersion = std::move(d.infoTexts[kVersionText]);
    info.creatorInfo = std::move(d.infoTexts[kCreatorText]);
    info.platform = std::move(d.infoTexts[kPlatformText]);
    info.versionInfo = std::move(d.infoTexts[kVersionInfoText]);
    info.majorVersion = d.infoNumbers[kMajor];
    info.minorVersion = d.infoNumbers[kMinor];
    info.buildNumber = d.infoNumbers[kBuild];
    return nullptr;
}

}  // namespace orvl
