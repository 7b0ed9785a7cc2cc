#include "dkm/reader/dkm_reader_driver.h"

#include <cstring>

#include "dkm/reader/dkm_reader.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_reader.h"

namespace orvl {

namespace {

// The parser's events, handed to the DKM reader's callbacks.
class DKMReaderEvents final : public XmlHandler {
public:
    explicit DKMReaderEvents(OrvalisDKMReaderData& reader) : reader_(reader) {}
    void StartElement(const char* name, const char** attributes) override {
        DKMReader_StartElementHandler(reader_, name, attributes);
    }
    void EndElement(const char* name) override { DKMReader_EndElementHandler(reader_, name); }
    void CharacterData(std::string_view text) override {
        DKMReader_CharacterDataHandler(reader_, text.data(), text.size());
    }
    void StartCdataSection() override { DKMReader_StartCdataSectionHandler(reader_); }
    void EndCdataSection() override { DKMReader_EndCdataSectionHandler(reader_); }
    void ProcessingInstruction(const char* target, const char* data) override {
        DKMReader_ProcessingInstructionHandler(reader_, target, data);
    }
    void Comment(const char* text) override { DKMReader_CommentHandler(reader_, text); }

private:
    OrvalisDKMReaderData& reader_;
};

vtrs::TRSError* Fail(vtrs::TRSError& out, uint32_t domain, uint32_t code) {
    out.ClearError();
    out.domain = domain;
    out.code = code;
    out.severity = ORVALIS_SEVERITY_FATAL;
    out.message = GetErrorMessage(domain, code);
    return &out;
}

uint64_t CountWord(const void* table) {
    uint64_t words = 0;
    std::memcpy(&words, table, sizeof words);
    return words;
}

}  // namespace

bool IsAcceptedDKMEventTable(const void* table) {
    if (table == nullptr) return false;
    const uint64_t words = CountWord(table);
    return words >= kMinDKMEventTableWords && words <= kMaxDKMEventTableWords;
}

vtrs::TRSError* ParseDKM(XmlInputSource& source, const DKMParseSettings& settings,
                         vtrs::TRSError& out) {
    if (!IsAcceptedDKMEventTable(settings.dkmEvents) ||
        !IsAcceptedTLFEventTable(settings.tlfEvents)) {
        return Fail(out, ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization);
    }

    OrvalisDKMReaderData reader;
    reader.dkm.sink = settings.dkmEvents;
    reader.dkm.handle = static_cast<OrvalisWriter*>(settings.dkmHandle);
    reader.dkm.sinkWords = CountWord(settings.dkmEvents);
    reader.tlfEventTable = settings.tlfEvents;
    reader.tlfEventHandle = settings.tlfHandle;
    reader.contentCheck = settings.contentCheck ? 1 : 0;
    reader.rootBegun = 0;
    PushNamespaceURI(reader, kDKMNamespaceURI);

    DKMReaderEvents events(reader);
    XmlParser parser(events, settings.limits);
    if (!parser.Created()) return Fail(out, ORVALIS_DOMAIN_DKM_READER, kDKMReaderCreateParser);
    parser.SetUserData(&reader);
    reader.parser = &parser;
    CallDKMEvent<dkm::entry::SetParser>(reader.dkm.sink, reader.dkm.handle, parser.HostHandle());

    const XmlParseResult result = parser.ParseStream(source, XmlParser::kDefaultChunkSize);
    if (result.ok()) return nullptr;
    if (result.outcome == XmlOutcome::kStopped) {
        // A diagnostic stopped the parse: it has reached the host already.
        out = reader.record;
        out.attributeName = nullptr;
        out.attributeValue = nullptr;
        out.elementName = nullptr;
        return &out;
    }
    Fail(out, ORVALIS_DOMAIN_XML_PARSER, result.code);
    out.line = result.line;
    out.column = result.column;
    CallDKMEvent<dkm::entry::OnError>(reader.dkm.sink, reader.dkm.handle,
                                      static_cast<uint32_t>(ORVALIS_SEVERITY_FATAL),
                                      vtrs::ToHost(&out));
    return &out;
}

vtrs::TRSError* ParseDKM(vtrs::ITRSInputStream& stream, const DKMParseSettings& settings,
                         vtrs::TRSError& out) {
    class StreamSource final : public XmlInputSource {
    public:
        explicit StreamSource(vtrs::ITRSInputStream& s) : stream_(s) {}
        size_t Read(char* buffer, size_t size) override {
            return static_cast<size_t>(stream_.Read(buffer, size));
        }

    private:
        vtrs::ITRSInputStream& stream_;
    } source(stream);
    return ParseDKM(source, settings, out);
}

}  // namespace orvl
