/*
 * Runs one TLF parse from a byte source to the host's event table. ParseTLF prepares a reader
 * context on its own stack, and TLFReaderEvents forwards the parser's events to the reader
 * callbacks, which share that context. The context has its table, namespace, version and parser
 * before the first byte is read. Afterwards the parse result becomes either null or a filled error
 * record owned by the caller.
 */
#include "tlf/tlf_reader_driver.h"

#include <cmath>

#include "frame/context/context.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_reader.h"
#include "tlf/tlf_reader_internal.h"
#include "tlf/tlf_context.h"

namespace orvl {

namespace {

// The parser's events, handed to the TLF reader's callbacks.
class TLFReaderEvents final : public XmlHandler {
public:
    explicit TLFReaderEvents(OrvalisTLFReaderData& context) : context_(context) {}
    void StartElement(const char* name, const char** attributes) override {
        TLFReader_StartElementHandler(context_, name, attributes);
    }
    void EndElement(const char* name) override { TLFReader_EndElementHandler(context_, name); }
    void CharacterData(std::string_view text) override {
        // The text goes on as pointer and length because a string_view need not end in a NUL.
        TLFReader_CharacterDataHandler(context_, text.data(), text.size());
    }
    void StartCdataSection() override { TLFReader_StartCdataSectionHandler(context_); }
    void EndCdataSection() override { TLFReader_EndCdataSectionHandler(context_); }
    void ProcessingInstruction(const char* target, const char* data) override {
        TLFReader_ProcessingInstructionHandler(context_, target, data);
    }
    void Comment(const char* text) override { TLFReader_CommentHandler(context_, text); }

private:
    OrvalisTLFReaderData& context_;
};

// The document version of a stand-alone parse: the library's version, its
// minor part read as the first decimals, plus 0.1.
void SetStandaloneVersion(OrvalisUserData& context) {
    // The minor number is scaled by its digit count: with major 2, minor 5 becomes 0.5 and gives
    // version 2.6, while minor 25 becomes 0.25 and gives 2.35, whose document minor is 3.
    double minor = context.supportedMinor;
    if (minor < 10) {
        minor /= 10;
    } else if (minor < 100) {
        minor /= 100;
    } else if (minor < 1000) {
        minor /= 1000;
    }
    const double version = context.supportedMajor + minor + 0.1;
    context.documentVersion = version;
    context.documentMajor = std::floor(version);
    // The small addend keeps a rounding error from costing a whole step: 2.9999999999 would
    // otherwise be floored to 2 instead of 3.
    context.documentMinor = std::floor((version - context.documentMajor) * 10 + 1e-9);
}

// Clears the record before filling it, so a caller that knows a line and column sets them after
// this call. Returns the address of `out` so that it can be returned directly.
vtrs::TRSError* Fail(vtrs::TRSError& out, uint32_t domain, uint32_t code) {
    out.ClearError();
    out.domain = domain;
    out.code = code;
    out.severity = ORVALIS_SEVERITY_FATAL;
    out.message = GetErrorMessage(domain, code);
    return &out;
}

}  // namespace

vtrs::TRSError* ParseTLF(XmlInputSource& source, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits) {
    // Checked before anything is set up, so a refused table gets no event, not even OnError.
    if (!IsAcceptedTLFEventTable(tlfEventTable)) return Fail(out, ORVALIS_DOMAIN_INTERFACE, 3);

    // The checksum stream hashes into this context's own element stack and
    // into the record being read.
    OrvalisTLFReaderData context;
    context.checksumStream.SetOwner(&context);
    context.checksumStream.SetPending(true);
    context.tlfEventTable = tlfEventTable;
    context.tlfEventHandle = tlfHandle;
    PushNamespaceURI(context, kTLFNamespaceURI);
    SetStandaloneVersion(context);

    // Both locals are declared after the context they refer to, and so are destroyed before it.
    TLFReaderEvents events(context);
    XmlParser parser(events, limits);
    if (!parser.Created()) return Fail(out, ORVALIS_DOMAIN_DKM_READER, 8);
    parser.SetUserData(&context);
    context.parser = &parser;
    tlf_reader::CallEvent<&tlf_reader::TLFEventTable::SetParser>(context, parser.HostHandle());

    const XmlParseResult result = parser.ParseStream(source, XmlParser::kDefaultChunkSize);
    if (result.ok()) return nullptr;
    if (result.outcome == XmlOutcome::kStopped) {
        // The reader stopped: its diagnostic has reached the host already.
        out = context.record;
        out.attributeName = nullptr;
        out.attributeValue = nullptr;
        return &out;
    }
    // The position is filled in before OnError so that the host sees it too. The event's answer is
    // not used, as the parse has already ended.
    Fail(out, ORVALIS_DOMAIN_XML_PARSER, result.code);
    out.line = result.line;
    out.column = result.column;
    tlf_reader::CallEvent<&tlf_reader::TLFEventTable::OnError>(
        context, static_cast<uint32_t>(ORVALIS_SEVERITY_FATAL), vtrs::ToHost(&out));
    return &out;
}

vtrs::TRSError* ParseTLF(vtrs::ITRSInputStream& stream, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits) {
    // Adapts the host stream to the parser's source interface. It keeps only a reference, so the
    // stream must stay alive until the nested call returns.
    class StreamSource final : public XmlInputSource {
    public:
        explicit StreamSource(vtrs::ITRSInputStream& s) : stream_(s) {}
        size_t Read(char* buffer, size_t size) override {
            return static_cast<size_t>(stream_.Read(buffer, size));
        }

    private:
        vtrs::ITRSInputStream& stream_;
    } source(stream);
    return ParseTLF(source, tlfEventTable, tlfHandle, out, limits);
}

}  // namespace orvl
