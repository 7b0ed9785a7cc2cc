#include "tlf/tlf_reader_driver.h"

#include <cmath>

#include "frame/context/context.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_reader.h"
#include "tlf/tlf_reader_internal.h"
#include "tlf/tlf_context.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

namespace {

// The parser's events, handed to the TLF reader's callbacks.
using TLFReaderEvents =
    XmlReaderEvents<OrvalisTLFReaderData, &TLFReader_StartElementHandler,
                    &TLFReader_EndElementHandler, &TLFReader_CharacterDataHandler,
                    &TLFReader_StartCdataSectionHandler, &TLFReader_EndCdataSectionHandler,
                    &TLFReader_ProcessingInstructionHandler, &TLFReader_CommentHandler>;

// The document version of a stand-alone parse: the library's version, its
// minor part read as the first decimals, plus 0.1.
void SetStandaloneVersion(OrvalisUserData& context) {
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
    context.documentMinor = std::floor((version - context.documentMajor) * 10 + 1e-9);
}

}  // namespace

vtrs::TRSError* ParseTLF(XmlInputSource& source, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits) {
    if (!IsAcceptedTLFEventTable(tlfEventTable)) return FatalRecord(out, ORVALIS_DOMAIN_INTERFACE, 3);

    // The checksum stream hashes into this context's own element stack and
    // into the record being read.
    OrvalisTLFReaderData context;
    context.checksumStream.SetOwner(&context);
    context.checksumStream.SetPending(true);
    context.tlfEventTable = tlfEventTable;
    context.tlfEventHandle = tlfHandle;
    PushNamespaceURI(context, kTLFNamespaceURI);
    SetStandaloneVersion(context);

    TLFReaderEvents events(context);
    const auto handOut = [&context](XmlParser& parser) {
        tlf_reader::CallEvent<&tlf_reader::TLFEventTable::SetParser>(context,
                                                                     parser.HostHandle());
    };
    const auto finish = [&](const XmlParseResult* result) -> vtrs::TRSError* {
        if (result == nullptr) return FatalRecord(out, ORVALIS_DOMAIN_DKM_READER, 8);
        if (result->ok()) return nullptr;
        // A reader diagnostic stopped the parse: it has reached the host already.
        if (result->outcome == XmlOutcome::kStopped) return StoppedRecordOf(out, context.record);
        ParseEndRecord(out, *result);
        tlf_reader::CallEvent<&tlf_reader::TLFEventTable::OnError>(
            context, static_cast<uint32_t>(ORVALIS_SEVERITY_FATAL), vtrs::ToHost(&out));
        return &out;
    };
    return RunXmlParse(context, events, source, limits, XmlParser::kDefaultChunkSize, handOut,
                       finish);
}

vtrs::TRSError* ParseTLF(vtrs::ITRSInputStream& stream, const void* tlfEventTable, void* tlfHandle,
                         vtrs::TRSError& out, const XmlLimits& limits) {
    StreamSource source(stream);
    return ParseTLF(source, tlfEventTable, tlfHandle, out, limits);
}

}  // namespace orvl
