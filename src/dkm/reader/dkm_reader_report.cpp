// The DKM reader's diagnostics, the private-attribute collector and the
// Actionscript handler.
#include <cstring>

#include "dkm/reader/dkm_reader.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "frame/error.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "xml/xml_parser.h"

namespace orvl {

using namespace dkm_reader;

namespace {

// Container ids index their table directly, while element ids are first reduced by
// kDKMFirstElementId. That base value itself names nothing, and neither does the initial id -1, so
// both get the fallback text.
const char* ReportedElementName(int32_t id) {
    if (id >= 1 && static_cast<uint32_t>(id) <= kLastContainerId) {
        return DKMContainerName.names[id];
    }
    if (id > static_cast<int32_t>(kDKMFirstElementId) && static_cast<uint32_t>(id) < kUnknownElement) {
        return DKMElementName.names[id - static_cast<int32_t>(kDKMFirstElementId)];
    }
    return "Unknown DKM tag";
}

}  // namespace

// A code from another domain has no entry in the reader's severity table and counts as fatal,
// which ends the parse.
uint32_t DKMReportSeverity(uint32_t domain, uint32_t code) {
    if (domain != ORVALIS_DOMAIN_DKM_READER) return ORVALIS_SEVERITY_FATAL;
    return DKMReaderSeverity(code);
}

// Fills the reader's single record, offers it to the host's OnError and stops the parser if
// needed. The texts are copied into the reader's strings because the record holds bare pointers;
// they stay valid until the next report overwrites them. Null texts become empty strings.
void ReportDKMErrorWithSeverity(OrvalisDKMReaderData& reader, uint32_t code,
                                const char* attributeName, const char* attributeValue,
                                uint32_t domain, const char* elementText, uint32_t severity) {
    reader.errorElementName.assign(elementText != nullptr ? elementText : "");
    reader.errorAttributeName.assign(attributeName != nullptr ? attributeName : "");
    reader.errorAttributeValue.assign(attributeValue != nullptr ? attributeValue : "");

    vtrs::TRSError& record = reader.record;
    record.ClearError();
    record.domain = domain;
    record.code = code;
    auto* parser = static_cast<XmlParser*>(reader.parser);
    // With no parser attached the position is reported as line -1, column 0.
    record.line = parser != nullptr ? static_cast<int64_t>(parser->CurrentLine()) : -1;
    record.column = parser != nullptr ? parser->CurrentColumn() : 0;
    // For the reader's own codes the element name comes from currentElementId and elementText goes
    // unused. For other domains the caller's text is the name, and no message is looked up.
    if (domain == ORVALIS_DOMAIN_DKM_READER) {
        record.message = GetErrorMessage(domain, code);
        record.elementName = ReportedElementName(reader.dkm.currentElementId);
    } else {
        record.elementName = reader.errorElementName.c_str();
    }
    record.attributeName = reader.errorAttributeName.c_str();
    record.attributeValue = reader.errorAttributeValue.c_str();
    record.severity = severity;

    const ::TRSError* answer = CallDKMEvent<dkm::entry::OnError>(
        reader.dkm.sink, reader.dkm.handle, severity, vtrs::ToHost(&record));
    // Any non-null answer stops the parse, even when the report was only a warning. The stop comes
    // after the call, so the host has already received the record when the driver sees a stopped
    // outcome.
    if (answer != nullptr || severity == ORVALIS_SEVERITY_FATAL) {
        if (parser != nullptr) parser->Stop(kXmlStopCode);
    }
}

void ReportDKMError(OrvalisDKMReaderData& reader, uint32_t code, const char* attributeName,
                    const char* attributeValue, uint32_t domain, const char* elementText) {
    ReportDKMErrorWithSeverity(reader, code, attributeName, attributeValue, domain, elementText,
                               DKMReportSeverity(domain, code));
}

// Turns a failed host call into a report of the reader. The host's message, when wanted, travels
// as the attribute value and the key as the attribute name.
void ReportHostResult(OrvalisDKMReaderData& reader, const ::TRSError* result, const char* key,
                      bool withMessage) {
    if (result == nullptr) return;
    const uint32_t domain = static_cast<uint32_t>(result->domain);
    const uint32_t code = static_cast<uint32_t>(result->code);
    // Only a warning keeps the host's severity. Anything else is graded again by domain and code,
    // so a non-warning result from a foreign domain becomes fatal and stops the parse.
    const uint32_t severity = result->severity == ORVALIS_SEVERITY_WARNING
                                  ? uint32_t{ORVALIS_SEVERITY_WARNING}
                                  : DKMReportSeverity(domain, code);
    // The host's texts may live in the reader's own record: copied first.
    const std::string message = withMessage && result->message != nullptr ? result->message : "";
    const std::string element =
        withMessage && result->elementName != nullptr ? result->elementName : "";
    ReportDKMErrorWithSeverity(reader, code, key, withMessage ? message.c_str() : nullptr, domain,
                               withMessage ? element.c_str() : nullptr, severity);
}

// Splits each expat name into its parts and adds it to the map: "u^a^p" gives URI "u", local name
// "a" and prefix "p", while plain "a" has an empty URI and prefix. A failed entry does not end the
// loop; the later attributes are still added and the code is returned once at the end. Zero means
// that all went in, or that there were none.
uint32_t CollectPrivateAttributes(OrvalisDKMReaderData& /*reader*/, const char** attributes,
                                  OVPrivAttrs& map) {
    uint32_t code = 0;
    std::string uri, local;
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const char* name = pair[0];
        const char* first = std::strchr(name, '^');
        const char* prefix = "";
        if (first == nullptr) {
            uri.clear();
            local.assign(name);
        } else {
            uri.assign(name, static_cast<size_t>(first - name));
            const char* second = std::strchr(first + 1, '^');
            if (second == nullptr) {
                local.assign(first + 1);
            } else {
                local.assign(first + 1, static_cast<size_t>(second - first - 1));
                // The prefix is the last part and already ends in the name's NUL, so it needs no
                // copy, unlike the other two.
                prefix = second + 1;
            }
        }
        // An empty local name, as in "u^", counts as a failure without reaching the map.
        if (local.empty() ||
            OVPrivAttrsAdd(map, uri.c_str(), prefix, local.c_str(), pair[1]) != nullptr) {
            code = kDKMReaderCheckReferences;
        }
    }
    return code;
}

::TRSError* ReadActionscript(OrvalisDKMReaderData& reader, const char** attributes,
                             uint32_t /*id*/) {
    // Each value is stored at its name's position in the table, so the order of the attributes in
    // the document does not matter.
    const NameTable& names = DKMActionscriptAttrName;
    const char* values[3] = {nullptr, nullptr, nullptr};
    // Ties the size of the values array to the table, since the loop below uses table positions as
    // indexes into it.
    static_assert(DKMActionscriptAttrName.count == 3);
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        bool known = false;
        for (int32_t i = 0; i < names.count; ++i) {
            // The whole expat name is compared, so an attribute with a namespace, such as
            // "u^href", does not match "href" and is reported as invalid.
            if (std::strcmp(pair[0], names.names[i]) == 0) {
                values[i] = pair[1];
                known = true;
                break;
            }
        }
        if (!known) {
            // The report does not leave the loop: the remaining attributes are still read and the
            // begin event is still sent without this one.
            ReportDKMError(reader, kDKMReaderInvalidAttribute, pair[0], pair[1],
                           ORVALIS_DOMAIN_DKM_READER, nullptr);
        }
    }
    constexpr int32_t kBreakpoints = IndexOf(DKMActionscriptAttrName, "breakpoints");
    constexpr int32_t kOffsets = IndexOf(DKMActionscriptAttrName, "offsets");
    constexpr int32_t kHref = IndexOf(DKMActionscriptAttrName, "href");
    // An attribute that was absent reaches the host as null, which keeps it distinct from an empty
    // value.
    return CallDKMSink<dkm::entry::BeginActionscript>(reader, values[kBreakpoints],
                                                      values[kOffsets], values[kHref]);
}

}  // namespace orvl
