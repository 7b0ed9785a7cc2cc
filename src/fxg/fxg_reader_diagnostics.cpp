// The FXG reader's reports and the attribute routines its readers share.
#include <cstring>
#include <string>
#include <string_view>

#include "frame/base/number_text.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "fxg/fxg_reader.h"
#include "fxg/fxg_reader_internal.h"
#include "tlf/tlf_reader.h"

namespace orvl {

using namespace fxg_reader;

namespace {

// Both ends of the range are checked, so -1 or an id past the name table yields the fixed text and
// a report is never without an element name.
const char* ReportedElementName(const OrvalisFXGReaderData& reader) {
    const int32_t id = reader.currentElementId;
    if (id < 0 || id >= FXGElementName.count) return "Invalid FXG tag";
    return FXGElementName.names[id];
}

// The one path by which reports reach the host. It refills the context's single record each time,
// so a later report overwrites an earlier one.
void Report(OrvalisFXGReaderData& reader, uint32_t code, const char* name, const char* value,
            uint32_t domain, uint64_t severity) {
    reader.errorAttributeName.assign(name != nullptr ? name : "");
    reader.errorAttributeValue.assign(value != nullptr ? value : "");
    vtrs::TRSError& record = reader.record;
    record.ClearError();
    record.domain = domain;
    record.code = code;
    const auto* parser = static_cast<const XmlParser*>(reader.parser);
    record.line = parser != nullptr ? static_cast<int64_t>(parser->CurrentLine()) : -1;
    record.column = parser != nullptr ? parser->CurrentColumn() : 0;
    record.message = GetErrorMessage(domain, code);
    record.elementName = ReportedElementName(reader);
    // A value marks the name as a parser name to be split; prefix "a" and local name "b" are
    // reported as "a:b". Without a prefix, the name stays as given.
    if (name != nullptr && value != nullptr) {
        const NameParts parts(name);
        if (!parts.prefix.empty()) {
            std::string qualified(parts.prefix);
            qualified.append(1, ':').append(parts.local);
            reader.errorAttributeName = std::move(qualified);
        }
    }
    // These pointers are taken only now because the qualified name may have replaced the string,
    // and its buffer with it.
    record.attributeName = reader.errorAttributeName.c_str();
    record.attributeValue = reader.errorAttributeValue.c_str();
    record.severity = severity;

    const auto answer = Event<fxg::entry::OnError>(reader, static_cast<uint32_t>(severity),
                                                   vtrs::ToHost(&record));
    // A fatal report stops the parser even when the host answers null. Control still returns to
    // the caller, which may go on to report again.
    if (answer != nullptr || severity == ORVALIS_SEVERITY_FATAL) {
        if (auto* p = static_cast<XmlParser*>(reader.parser)) p->Stop(kXmlStopCode);
    }
}

// XML's default namespace does not apply to attributes, so an unprefixed one counts as FXG; a
// prefixed one must match the namespace current at this point.
bool IsFXGAttribute(const OrvalisFXGReaderData& reader, const NameParts& parts) {
    return parts.prefix.empty() || parts.uri == std::string_view(CurrentNamespaceURI(reader));
}

// Adds one split attribute to the map; false when the map refuses it.
bool AddToMap(OVPrivAttrs& map, const NameParts& parts, const char* value) {
    // A null value is stored as empty text, since a string_view must not be built from a null
    // pointer. A null result from the map means success.
    return map.AddTexts(parts.uri, parts.prefix, parts.local,
                        value != nullptr ? std::string_view(value) : std::string_view()) ==
           nullptr;
}

}  // namespace

void ReportFXGError(OrvalisFXGReaderData& reader, uint32_t code, const char* name,
                    const char* value, uint32_t domain) {
    const uint64_t severity =
        domain == kDomain ? FXGReaderSeverity(code) : uint64_t{ORVALIS_SEVERITY_FATAL};
    Report(reader, code, name, value, domain, severity);
}

void ReportFXGHostRecord(OrvalisFXGReaderData& reader, const ::TRSError* record,
                         const char* name) {
    // An unexpected severity such as 0 or 7 becomes fatal and so ends the parse.
    const uint64_t severity =
        record->severity == ORVALIS_SEVERITY_WARNING || record->severity == ORVALIS_SEVERITY_ERROR
            ? record->severity
            : uint64_t{ORVALIS_SEVERITY_FATAL};
    Report(reader, static_cast<uint32_t>(record->code), name, nullptr,
           static_cast<uint32_t>(record->domain), severity);
}

// A bad attribute does not end the loop: the rest are still collected, and the answer is the code
// of the last failure, or 0 if there was none.
uint32_t fxg_reader::CollectFXGPrivateAttributes(OrvalisFXGReaderData& reader,
                                                 const char* const* attributes,
                                                 ElementPrivAttrs& map, bool allPrivate) {
    if (attributes == nullptr || attributes[0] == nullptr) return kFXGReaderInvalidAttribute;
    const bool newer = IsDocumentNewer(reader);
    uint32_t answer = 0;
    for (const char* const* pair = attributes; pair[0] != nullptr; pair += 2) {
        const NameParts parts(pair[0]);
        if (parts.local.empty()) {
            answer = kFXGReaderInvalidNamespace;
            continue;
        }
        // FXG attributes are refused only when the element is not wholly private and the document
        // is not newer than the library. Foreign ones always go on to the map.
        if (!allPrivate && !newer && IsFXGAttribute(reader, parts)) {
            answer = kFXGReaderInvalidAttribute;
            continue;
        }
        if (!AddToMap(map.Map(), parts, pair[1])) answer = kFXGReaderInvalidNamespace;
    }
    return answer;
}

// A nonzero answer does not mean the attribute was dropped: in a newer document an unknown FXG
// attribute is stored and still answered with the invalid-attribute code.
uint32_t fxg_reader::ReadFXGUnknownAttribute(OrvalisFXGReaderData& reader,
                                             const char* const* pair, ElementPrivAttrs& map) {
    if (pair == nullptr || pair[0] == nullptr) return kFXGReaderInvalidAttribute;
    const NameParts parts(pair[0]);
    if (parts.local.empty()) return kFXGReaderInvalidNamespace;
    const bool fxgAttribute = IsFXGAttribute(reader, parts);
    if (!fxgAttribute || IsDocumentNewer(reader)) {
        if (!AddToMap(map.Map(), parts, pair[1])) return kFXGReaderInvalidAttribute;
    }
    return fxgAttribute ? uint32_t{kFXGReaderInvalidAttribute} : 0u;
}

void fxg_reader::CollectElementAttributes(OrvalisFXGReaderData& reader,
                                          const char* const* attributes, ElementPrivAttrs& map,
                                          bool allPrivate) {
    // An empty list must leave here, because the collecting routine answers it with an error code.
    if (attributes == nullptr || attributes[0] == nullptr) return;
    const uint32_t code = CollectFXGPrivateAttributes(reader, attributes, map, allPrivate);
    if (code != 0) ReportFXGError(reader, code, kPrivateAttributes, nullptr, kDomain);
}

void ParseFXGNumberList(OrvalisFXGReaderData& reader, const char* name, const char* text,
                        double (&values)[20]) {
    constexpr size_t kCount = 20;
    size_t slot = 0;
    const char* piece = text;
    // Text after the twentieth piece is ignored. A trailing comma opens one more, empty piece:
    // "1," fills slot 0, reports slot 1, then reports the short list. Null text skips the loop and
    // gives only the last report.
    while (piece != nullptr && slot < kCount) {
        const char* comma = std::strchr(piece, ',');
        const size_t length = comma != nullptr ? static_cast<size_t>(comma - piece)
                                               : std::strlen(piece);
        // IsNumberText reads a zero length as "up to the NUL".
        if (length > 0 && IsNumberText(piece, length, false)) {
            values[slot] = ParseStrictNumber(piece, length);
        } else {
            ReportFXGError(reader, kFXGReaderInvalidValue, name, piece, kDomain);
        }
        ++slot;
        piece = comma != nullptr ? comma + 1 : nullptr;
    }
    if (slot < kCount) ReportFXGError(reader, kFXGReaderInvalidValue, name, text, kDomain);
}

void ParseEmbedSource(const char* text, size_t length, std::string& out) {
    // Cleared before the text is read, so the text must not point into the output string.
    out.clear();
    if (text == nullptr) return;
    size_t begin = 0;
    size_t end = length;
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    out.assign(text + begin, end - begin);
    // The match is case-sensitive and may lie anywhere in the text: @Embed("a.png") becomes
    // @Embed('a.png'), while a source with neither spelling keeps its double quotes.
    if (out.find("@Embed(") == std::string::npos && out.find("@embed(") == std::string::npos) {
        return;
    }
    for (char& c : out)
        if (c == '"') c = '\'';
}

}  // namespace orvl
