/*
 * Runs one parse from start to finish: both event tables are checked, a reader context local to
 * the call is filled from the settings, and the XML parser then drives the reader callbacks, which
 * send events to the host. The context is shared by reference with the callbacks and the two
 * lambdas, so it must outlive the run. Whatever ends the parse, its outcome is turned into either
 * null or the caller's error record.
 */
#include "dkm/reader/dkm_reader_driver.h"

#include <cstring>

#include "dkm/reader/dkm_reader.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_reader.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

namespace {

// The parser's events, handed to the DKM reader's callbacks.
using DKMReaderEvents =
    XmlReaderEvents<OrvalisDKMReaderData, &DKMReader_StartElementHandler,
                    &DKMReader_EndElementHandler, &DKMReader_CharacterDataHandler,
                    &DKMReader_StartCdataSectionHandler, &DKMReader_EndCdataSectionHandler,
                    &DKMReader_ProcessingInstructionHandler, &DKMReader_CommentHandler>;

// Copies the table's first eight bytes, so the untyped pointer needs no cast. It does not test for
// null; callers check first.
uint64_t CountWord(const void* table) {
    uint64_t words = 0;
    std::memcpy(&words, table, sizeof words);
    return words;
}

}  // namespace

bool IsAcceptedDKMEventTable(const void* table) {
    if (table == nullptr) return false;
    return CountWord(table) <= kMaxDKMEventTableWords;
}

vtrs::TRSError* ParseDKM(XmlInputSource& source, const DKMParseSettings& settings,
                         vtrs::TRSError& out) {
    if (!IsAcceptedDKMEventTable(settings.dkmEvents) ||
        !IsAcceptedTLFEventTable(settings.tlfEvents)) {
        return FatalRecord(out, ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization);
    }

    // Lives only for this call, so nothing returned to the caller may point into it.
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
    const auto handOut = [&reader](XmlParser& parser) {
        CallDKMEvent<dkm::entry::SetParser>(reader.dkm.sink, reader.dkm.handle,
                                            parser.HostHandle());
    };
    // Without a result there was no parser, and the record is returned without an OnError call.
    const auto finish = [&](const XmlParseResult* result) -> vtrs::TRSError* {
        if (result == nullptr) {
            return FatalRecord(out, ORVALIS_DOMAIN_DKM_READER, kDKMReaderCreateParser);
        }
        if (result->ok()) return nullptr;
        if (result->outcome == XmlOutcome::kStopped) {
            // A diagnostic stopped the parse: it has reached the host already.
            StoppedRecordOf(out, reader.record);
            // The name may point into the reader's own strings, which end with this call.
            out.elementName = nullptr;
            return &out;
        }
        // A parser failure has not been reported yet, so OnError is called here. Its answer is
        // ignored because the parse is already over.
        ParseEndRecord(out, *result);
        CallDKMEvent<dkm::entry::OnError>(reader.dkm.sink, reader.dkm.handle,
                                          static_cast<uint32_t>(ORVALIS_SEVERITY_FATAL),
                                          vtrs::ToHost(&out));
        return &out;
    };
    return RunXmlParse(reader, events, source, settings.limits, XmlParser::kDefaultChunkSize,
                       handOut, finish);
}

vtrs::TRSError* ParseDKM(vtrs::ITRSInputStream& stream, const DKMParseSettings& settings,
                         vtrs::TRSError& out) {
    StreamSource source(stream);
    return ParseDKM(source, settings, out);
}

}  // namespace orvl
