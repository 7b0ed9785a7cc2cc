/*
 * Turns client calls into calls on the core suite, whose function table is loaded on demand into
 * one shared copy. Calls that create or read something go through Ready, which also checks the
 * library's version; calls on existing objects need only Load. Failures found here are written to
 * the single record of COrvalis, so a returned pointer shows the newest failure, while failures
 * from the suite are mostly passed on as they come. Writers made for a handler pair are counted in
 * WriterPairs, so that only the last release closes them.
 */
#include "client/core_client.h"

#include "client/client_api.h"
#include "client/dkm_file_client.h"
#include "client/fxg_handler.h"
#include "client/handler_conventions.h"
#include "client/suite_handshake.h"
#include "client/tlf_handler.h"
#include "client/xml_tree_client.h"
#include "frame/io/container.h"
#include "frame/io/library_tables.h"
#include "frame/records/tagged_real.h"

namespace orvl {
namespace {

using CoreCopy = SuiteCopy<OrvalisCoreSuite, ORVALIS_SUITE_CORE>;
// Stops the build when the suite's layout and its declared word count drift apart.
static_assert(CoreCopy::kWords == ORVALIS_CORE_SUITE_WORDS);

CoreCopy& Suite() {
    // Constant initialization makes the copy usable even from constructors that run before main.
    static constinit CoreCopy copy;
    return copy;
}

using Record = ClassRecord<COrvalis>;

// Loads the copy; the failure names the operation's domain.
TRSError* Load(uint64_t domain) {
    if (Suite().Load() == ORVALIS_OK) return nullptr;
    return Record::Fill(domain, 1, ORVALIS_SEVERITY_FATAL, false);
}

// Loads the copy and refuses an older library.
TRSError* Ready(uint64_t domain, bool opensDocuments) {
    if (TRSError* refused = Load(domain)) return refused;
    // A null answer means the version is accepted. The check comes after Load, so a suite that
    // cannot be loaded is reported under the operation's own domain and not as an old library.
    if (client::CheckLibraryVersion(BoundClientExports().getVersion, opensDocuments) == nullptr)
        return nullptr;
    return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kInterfaceOldLibraryNewClient,
                        ORVALIS_SEVERITY_FATAL, true);
}

TRSError* HandlerRefused() {
    return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization,
                        ORVALIS_SEVERITY_FATAL, false);
}

TRSError* InvalidParameters() {
    return Record::Fill(ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter, ORVALIS_SEVERITY_FATAL,
                        false);
}

// The mode whose documents are saved before they are closed.
constexpr uint32_t kUpdateMode = 3;

// Makes one handler and loads its suite. A handler whose suite does not load is deleted and null
// returned; the writer is left for the caller to close.
template <class H, uint32_t (H::*LoadSuite)()>
H* MakeHandler(OrvalisWriter* writer, bool keepWriter, uint64_t handOver) {
    // The slot belongs to the class, not the object, so the word has to be in place before the
    // constructor runs.
    H::HandOverSlot() = handOver;
    H* handler = new H(writer, keepWriter);
    if ((handler->*LoadSuite)() == ORVALIS_OK) return handler;
    delete handler;
    return nullptr;
}

// Closes through the pair's entry when the writer's second holder goes, or
// through `alone` for a writer held alone unless keepWriter is honoured.
template <class H>
uint32_t ReleaseHandler(H*& handler, OrvCore_ReleaseFXGWriter_fn OrvalisCoreSuite::*alone,
                        bool honoursKeep) {
    if (handler == nullptr) return ORVALIS_OK;
    uint32_t status = ORVALIS_OK;
    // A handler without a writer skips the closing and counting and is simply deleted.
    if (OrvalisWriter* writer = handler->WriterContext()) {
        if (Load(ORVALIS_DOMAIN_WRITER) != nullptr) {
            // With no suite there is no entry to close the writer with; the handler is still
            // deleted and the count still lowered, and only the status tells of it.
            status = ORVALIS_FAILED;
        } else {
            // For a pair, the first release finds count 2, closes nothing and lowers it to 1; the
            // second finds kLast and closes through ReleaseFXGWriterB, whichever handler type
            // comes last.
            const WriterPairs::Holders holders = WriterPairs::Share(writer);
            auto close = alone;
            bool closes = false;
            if (holders == WriterPairs::Holders::kLast) {
                closes = true;
                close = &OrvalisCoreSuite::ReleaseFXGWriterB;
            } else if (holders == WriterPairs::Holders::kAlone) {
                // Only a writer held alone can be kept open by its handler, and only when the
                // caller honours the flag.
                closes = !honoursKeep || !handler->KeepWriter();
            }
            OrvalisWriter* const copy = writer;
            if (closes) {
                if (const TRSError* failed = (Suite().get()->*close)(&copy)) {
                    // This function returns a bare status, so the details are copied into the
                    // class's record, where LastError finds them.
                    Record::Take(*failed);
                    status = ORVALIS_FAILED;
                }
            }
        }
        // Must follow Share, which needs the count as it was before this holder left.
        WriterPairs::Released(writer);
    }
    delete handler;
    // The caller's pointer is cleared through the reference, so a second release with it returns
    // ORVALIS_OK at the top.
    handler = nullptr;
    return status;
}

template <class H>
TRSError* ElementChecksum(const H* handler, const char*& text) {
    if (TRSError* refused = Load(ORVALIS_DOMAIN_WRITER)) return refused;
    if (handler == nullptr) return InvalidParameters();
    return Suite()->GetElementChecksum(handler->WriterContext(), &text);
}

// A null handler counts as success here and leaves the text untouched, whereas ElementChecksum
// reports it as an invalid parameter.
template <class H>
TRSError* MangleName(const H* handler, const char* name, const char*& text, bool registerName) {
    if (handler == nullptr) return nullptr;
    if (TRSError* refused = Load(ORVALIS_DOMAIN_WRITER)) return refused;
    OrvalisWriter* const copy = handler->WriterContext();
    return Suite()->MangleFXGName(&copy, name, &text, registerName ? 1u : 0u);
}

CDKMFile* MakeFile(OrvalisDKMFile* document, uint32_t mode, uint64_t handOver) {
    CDKMFile::HandOverSlot() = handOver;
    return new CDKMFile(document, mode);
}

// Update mode needs a path and saves before closing. In other modes a path is an error, yet the
// document is closed all the same. A caller must therefore know which failures leave the file
// object alive: a refused load, an update without a path and a failed save.
template <class Save>
TRSError* SaveAndClose(CDKMFile* file, const char* path, Save&& save,
                       uint64_t updateWithoutPathCode) {
    if (TRSError* refused = Load(ORVALIS_DOMAIN_WRITER)) return refused;
    if (file == nullptr) return InvalidParameters();
    TRSError* answer = nullptr;
    const bool update = file->OpenMode() == kUpdateMode;
    if (update && path == nullptr) {
        // Nothing to save to: the document stays open.
        return Record::Fill(ORVALIS_DOMAIN_WRITER, updateWithoutPathCode, ORVALIS_SEVERITY_FATAL,
                            false);
    }
    if (update) {
        // Returning before the close keeps the document and its unsaved changes, so the caller
        // still owns the file and can try another path.
        if (TRSError* failed = save(file->Handle())) return failed;
    } else if (path != nullptr) {
        answer = InvalidParameters();
    }
    // From here on the file object is gone whatever the close answers, and the caller's pointer
    // must not be used again.
    TRSError* closed = Suite()->CloseDocument(file->Handle());
    delete file;
    // The complaint about an unwanted path takes precedence over an error from closing.
    return answer != nullptr ? answer : closed;
}

}  // namespace

TRSError* COrvalis::IsAttributePresent(OrvalisParser* parser, const char* name, bool& present) {
    present = false;
    if (TRSError* refused = Load(ORVALIS_DOMAIN_FXG_READER)) return refused;
    uint32_t answer = 0;
    TRSError* failed = Suite()->IsAttributePresent(parser, name, &answer);
    // Only a stored 1 counts as present; after a failure the result stays false.
    if (failed == nullptr) present = answer == 1;
    return failed;
}

// Differs from SaveAndCloseDocumentB in the save entry it calls and in the code given for an
// update without a path.
TRSError* COrvalis::SaveAndCloseDocument(CDKMFile* file, const char* path,
                                         const char* newProxyName, const char* oldProxyName) {
    return SaveAndClose(
        file, path,
        [&](OrvalisDKMFile* document) {
            return Suite()->SaveDocument(document, path, newProxyName, oldProxyName);
        },
        kCodeInvalidParameter);
}

TRSError* COrvalis::SaveAndCloseDocumentB(CDKMFile* file, const char* path,
                                          const char* newProxyName, const char* oldProxyName) {
    return SaveAndClose(
        file, path,
        [&](OrvalisDKMFile* document) {
            return Suite()->SaveDocumentB(document, path, newProxyName, oldProxyName);
        },
        kCodeRequiredAttributeMissing);
}

TRSError* COrvalis::CreateFXGWriterHandlers(vtrs::ITRSOutputStream* stream,
                                            ZFXGWriterHandler*& fxgHandler,
                                            ZTLFWriterHandler*& tlfHandler, uint64_t handOver) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_WRITER, false)) return refused;
    OrvalisWriter* writer = nullptr;
    if (TRSError* failed =
            Suite()->CreateFXGWriter(&writer, ToHandle(stream), GetOutputStreamSuite()))
        return failed;
    // The suite can report no error and still give no writer; that is treated as a refused
    // handler.
    if (writer == nullptr) return HandlerRefused();
    // The two handlers share one writer but carry different keep flags, true here and false for
    // the other. The flags do not matter while the pair is recorded.
    ZFXGWriterHandler* fxg =
        MakeHandler<ZFXGWriterHandler, &ZFXGWriterHandler::LoadFXGWriterSuite>(writer, true,
                                                                              handOver);
    ZTLFWriterHandler* tlf =
        fxg == nullptr
            ? nullptr
            : MakeHandler<ZTLFWriterHandler, &ZTLFWriterHandler::LoadTLFWriterSuite>(
                  writer, false, handOver);
    // Also reached when the first handler failed, as the second is then not attempted; deleting a
    // null fxg does nothing.
    if (tlf == nullptr) {
        delete fxg;
        OrvalisWriter* const copy = writer;
        // The pair is not recorded yet, so the writer is closed directly and not through
        // ReleaseHandler.
        Suite()->ReleaseFXGWriterB(&copy);
        return HandlerRefused();
    }
    // Recorded only once both handlers exist, so a failed creation leaves no count behind. The
    // out-references are likewise set only on success.
    WriterPairs::Open(writer);
    fxgHandler = fxg;
    tlfHandler = tlf;
    return nullptr;
}

uint32_t COrvalis::ReleaseFXGWriterHandler(ZFXGWriterHandler*& handler) {
    return ReleaseHandler(handler, &OrvalisCoreSuite::ReleaseFXGWriter, true);
}

uint32_t COrvalis::ReleaseTLFWriterHandler(ZTLFWriterHandler*& handler) {
    // False means the keep flag is ignored: a writer held alone by this handler type is closed in
    // every case.
    return ReleaseHandler(handler, &OrvalisCoreSuite::ReleaseFXGWriterB, false);
}

TRSError* COrvalis::GetElementChecksum(const ZFXGWriterHandler* handler, const char*& text) {
    return ElementChecksum(handler, text);
}

TRSError* COrvalis::GetElementChecksum(const ZTLFWriterHandler* handler, const char*& text) {
    return ElementChecksum(handler, text);
}

TRSError* COrvalis::GetParsedElementChecksum(OrvalisParser* parser, const char*& text) {
    if (TRSError* refused = Load(ORVALIS_DOMAIN_FXG_READER)) return refused;
    return Suite()->GetParsedElementChecksum(parser, &text);
}

TRSError* COrvalis::GetParserPosition(OrvalisParser* parser, uint32_t& line, uint32_t& column) {
    if (TRSError* refused = Load(ORVALIS_DOMAIN_FXG_READER)) return refused;
    uint32_t atLine = 0, atColumn = 0;
    TRSError* answer = Suite()->GetParserPosition(parser, &atLine, &atColumn);
    // Stored even when the suite reports an error, so both values are 0 unless the entry wrote
    // something. A refused load leaves the caller's values alone.
    line = atLine;
    column = atColumn;
    return answer;
}

uint32_t COrvalis::GetVersion(COrvalisVersionInfo& info) {
    uint32_t version = 0, reserved = 0;
    const char* text = nullptr;
    const uint32_t* record = nullptr;
    const uint32_t status = ClientGetVersion(&version, &text, &reserved, &record);
    if (status != ORVALIS_OK) return status;
    // Bit 31 is the flag, bits 24 to 30 the major, 16 to 23 the minor and 0 to 15 the build
    // number: 0x81020003 gives flag 1, major 1, minor 2, build 3.
    info.flag = static_cast<uint16_t>(version >> 31);
    info.major = (version >> 24) & 0x7Fu;
    info.minor = (version >> 16) & 0xFFu;
    info.build = version & 0xFFFFu;
    info.text = text;
    info.reserved = reserved;
    info.versionRecord = record;
    return status;
}

bool COrvalis::IsInitialized() {
    uint32_t initialized = 0;
    // A failed query reads as not initialized.
    return ClientIsInitialized(&initialized) == ORVALIS_OK && initialized == 1;
}

TRSError* COrvalis::MangleFXGName(const ZFXGWriterHandler* handler, const char* name,
                                  const char*& text, bool registerName) {
    return MangleName(handler, name, text, registerName);
}

TRSError* COrvalis::MangleFXGName(const ZTLFWriterHandler* handler, const char* name,
                                  const char*& text, bool registerName) {
    return MangleName(handler, name, text, registerName);
}

TRSError* COrvalis::OpenDocument(const char* path, uint32_t mode, CDKMFile*& file,
                                 vtrs::ITRSFileSystem* fileSystem, const char* proxyName,
                                 uint64_t handOver) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_DKM_READER, true)) return refused;
    OrvalisDKMFile* document = nullptr;
    // The file system handle and its function table go together: both are given or both are null.
    if (TRSError* failed = Suite()->OpenDocumentOnFileSystem(
            path, mode, &document, fileSystem != nullptr ? ToHandle(fileSystem) : nullptr,
            proxyName, fileSystem != nullptr ? GetFileSystemSuite() : nullptr))
        return failed;
    // No error and no document leaves `file` unchanged, so a caller should set it to null
    // beforehand and test it as well as the returned record.
    if (document == nullptr) return nullptr;
    file = MakeFile(document, mode, handOver);
    return nullptr;
}

TRSError* COrvalis::OpenDocumentOnContainer(const char* name, uint32_t mode, CDKMFile*& file,
                                            ICustomContainerFactory* factory,
                                            const char* proxyName, uint64_t handOver) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_DKM_READER, true)) return refused;
    if (factory == nullptr)
        return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidParam,
                            ORVALIS_SEVERITY_FATAL, true);
    ICustomContainer* container = nullptr;
    // The hand-over word has two uses here: the factory receives it as a pointer-sized argument,
    // and MakeFile later puts it in the slot of CDKMFile.
    if (factory->CreateContainer(name, mode, &container,
                                 reinterpret_cast<const void*>(handOver)) != 0)
        return Record::Fill(ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenFile, ORVALIS_SEVERITY_FATAL,
                            false);
    OrvalisDKMFile* document = nullptr;
    TRSError* answer = Suite()->OpenDocumentOnContainer(
        container != nullptr ? ToHandle(container) : nullptr, GetContainerSuite(), mode, &document,
        proxyName);
    // Only this branch leaves the container to the opened document; an error, or success without a
    // document, falls through to the delete.
    if (answer == nullptr && document != nullptr) {
        file = MakeFile(document, mode, handOver);
        return nullptr;
    }
    // The library took nothing over.
    delete container;
    return answer;
}

TRSError* COrvalis::ReadFXG(IFXGHandler* fxgHandler, ITLFHandler* tlfHandler,
                            vtrs::ITRSInputStream* stream, uint32_t flags) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_FXG_READER, false)) return refused;
    const OrvalisFXGWriterSuite* fxgBridge = nullptr;
    const OrvalisTLFWriterSuite* tlfBridge = nullptr;
    // The bridge tables give the suite functions to call, and each handler pointer travels beside
    // its table.
    GetFXGBridgeTable(&fxgBridge);
    GetTLFBridgeTable(&tlfBridge);
    return Suite()->ReadFXG(fxgBridge, fxgHandler, tlfBridge, tlfHandler, ToHandle(stream),
                            GetInputStreamSuite(), flags);
}

TRSError* COrvalis::ReadXmlTree(vtrs::ITRSInputStream* stream, CKTXmlTree*& tree,
                                uint64_t handOver) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_FXG_READER, false)) return refused;
    OrvalisXmlTree* handle = nullptr;
    if (TRSError* failed = Suite()->ReadXmlTree(ToHandle(stream), GetInputStreamSuite(), &handle))
        return failed;
    // As with OpenDocument, success without a handle leaves the caller's pointer as it was.
    if (handle == nullptr) return nullptr;
    CKTXmlTree::HandOverSlot() = handOver;
    tree = new CKTXmlTree(handle);
    return nullptr;
}

TRSError* COrvalis::ReadFXGVersion(vtrs::ITRSInputStream* stream, CKTReal& version) {
    if (TRSError* refused = Ready(ORVALIS_DOMAIN_FXG_READER, false)) return refused;
    double value = 0;
    TRSError* answer = Suite()->ReadFXGVersion(ToHandle(stream), GetInputStreamSuite(), &value);
    // Converted only on success, so a failed read keeps the caller's earlier version value.
    if (answer == nullptr) version = CKTReal(value);
    return answer;
}

TRSError* COrvalis::InvalidParametersError() { return InvalidParameters(); }

// Gives the shared record without clearing it, so it may still describe a failure from before the
// latest successful call.
TRSError* COrvalis::LastError() { return Record::Get(); }

}  // namespace orvl
