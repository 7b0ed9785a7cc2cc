/*
 * Runs a reader over one entry of a document's package and returns null or an error record.
 * ParseDocumentEntry is the shared path: it checks container and name, opens the stream and calls
 * the parse it was given; the other two functions wrap their reader in a lambda and pass it in.
 * The parse runs before that call returns, so the lambdas may refer to locals.
 */
#include "document/entry_parse.h"

#include <memory>
#include <string>

#include "dkm/reader/dkm_info_probe.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "document/document_container.h"
#include "document/entry_streams.h"
#include "frame/io/container.h"
#include "tlf/tlf_reader.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

using vtrs::TRSError;

TRSError* ParseDocumentEntry(DKMFile& document, const char* name, const EntryParse& parse) {
    try {
        std::shared_ptr<OrvalisCustomContainer> container = document.container;
        if (container == nullptr || container->closed() ||
            (name != nullptr && HasDotSegment(name))) {
            return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage);
        }
        // The container share is moved into the stream here, so the checks on it have to stay
        // above.
        std::unique_ptr<EntryInputStream> stream =
            OpenEntryInput(std::move(container), DocumentEntryPath(name));
        StreamSource source(*stream);
        return parse(source);
    } catch (TRSError* record) {
        // This handler must stand before the catch-all, which would replace the parser's own error
        // with the open-package code.
        return record;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage);
    }
}

TRSError* ParseDocumentIntoTables(DKMFile& document, const void* dkmEvents,
                                  const void* tlfEvents, const char* name, void* dkmHandle,
                                  void* tlfHandle) {
    if (!IsAcceptedDKMEventTable(dkmEvents) || !IsAcceptedTLFEventTable(tlfEvents))
        return FailDocument(document, ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization);
    DKMParseSettings settings;
    settings.dkmEvents = dkmEvents;
    settings.dkmHandle = dkmHandle;
    settings.tlfEvents = tlfEvents;
    settings.tlfHandle = tlfHandle;
    // The test is on the argument, not on the path: a caller who names DOMDocument.xml opens the
    // same entry as null does, but without the content check.
    settings.contentCheck = name == nullptr;
    return ParseDocumentEntry(document, name, [&](XmlInputSource& source) {
        return ParseDKM(source, settings, document.record);
    });
}

TRSError* ParseDocumentInfo(DKMFile& document, const char* name, const DocumentInfoOuts& outs) {
    DKMDocumentInfo info;
    TRSError* failed = ParseDocumentEntry(document, name, [&](XmlInputSource& source) {
        return ProbeDKMDocument(source, info, XmlLimits{}, document.record);
    });
    if (failed != nullptr) return failed;
    if (!info.found) {
        TRSError* record = FatalRecord(document.record, ORVALIS_DOMAIN_XML_PARSER, kXmlNoElements);
        record->line = info.endLine;
        record->column = info.endColumn;
        return record;
    }
    // The texts move into the document before pointers to them are taken, since info ends with
    // this call. A failure above leaves the texts of an earlier probe in place.
    std::string* kept = document.documentInfo;
    kept[0] = std::move(info.dkmVersion);
    kept[1] = std::move(info.creatorInfo);
    kept[2] = std::move(info.platform);
    kept[3] = std::move(info.versionInfo);
    for (size_t i = 0; i < 4; ++i)
        if (outs.texts[i] != nullptr) *outs.texts[i] = kept[i].c_str();
    const uint32_t numbers[3] = {info.majorVersion, info.minorVersion, info.buildNumber};
    for (size_t i = 0; i < 3; ++i)
        if (outs.numbers[i] != nullptr) *outs.numbers[i] = numbers[i];
    return nullptr;
}

}  // namespace orvl
