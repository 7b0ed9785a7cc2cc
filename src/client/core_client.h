// The client class of the core suite (suite 1): COrvalis opens, saves and
// closes documents, reads FXG into handler objects and writes it through a
// pair of writer handlers, reads XML trees, and answers the parser and
// version queries. Every operation is a class function.
//
// Operations answer null or a failure: the suite's record as it came, or the
// class's one process-wide record (LastError(); overwritten by the next
// failure of the class), all of severity 3:
//   domain 1, 2 or 3, code 1  the suite copy cannot be loaded (the domain
//                             is the operation's: 1 for reading, 2 for
//                             writing and saving, 3 for opening)
//   domain 4, code 6          the library is older than the client (every
//                             operation that reads, writes or opens;
//                             record cleared first)
//   domain 4, code 3          a handler's writer suite cannot be loaded, or
//                             the library made no writer
//   domain 4, code 4          OpenDocumentOnContainer without a factory
//                             (cleared first)
//   domain 3, code 2          the factory made no container
//   domain 2, code 9          SaveAndCloseDocument(B) with a path that does
//                             not fit the document's mode, a null file, or
//                             InvalidParametersError
//   domain 2, code 2          SaveAndCloseDocumentB of a mode-3 document
//                             without a path
// The class keeps one copy of the suite (24 words) for the process; every
// operation that calls the suite loads it first, and a failed load is tried
// again by the next one.
//
// FXG writer handlers: CreateFXGWriterHandlers puts an FXG and a TLF handler
// over one writer, which is closed when the second of the two is released,
// whichever it is. The releases free the handler in every case and answer 0,
// or 2 when closing the writer failed (its domain, code and severity are
// then in LastError()).
#pragma once

#include <cstdint>

#include "client/class_records.h"
#include "orvalis/core_suite.h"

namespace vtrs {
class ITRSInputStream;
class ITRSOutputStream;
class ITRSFileSystem;
}  // namespace vtrs

namespace orvl {

class CDKMFile;
class CKTReal;
class CKTXmlTree;
class ICustomContainerFactory;
class IFXGHandler;
class ITLFHandler;
class ZFXGWriterHandler;
class ZTLFWriterHandler;

// The library's version, as GetVersion reads it.
struct COrvalisVersionInfo {
    uint16_t flag = 0;   // bit 31 of the version number
    uint32_t major = 0;  // bits 24 to 30
    uint32_t minor = 0;  // bits 16 to 23
    uint32_t build = 0;  // bits 0 to 15
    const char* text = nullptr;
    uint32_t reserved = 0;
    const uint32_t* versionRecord = nullptr;  // the library's eight words
};

class COrvalis {
public:
    virtual ~COrvalis() = default;

    // present is false unless the suite answers 1.
    static TRSError* IsAttributePresent(OrvalisParser* parser, const char* name, bool& present);

    // Saves a document opened in mode 3 to path and closes it; closes a
    // document of any other mode given no path. A failed save leaves the
    // document open and the object alive; so does mode 3 without a path
    // (domain 2, code 9). Another mode with a path closes all the same and
    // answers domain 2, code 9. Once closed the object is destroyed, whatever
    // the close answered.
    static TRSError* SaveAndCloseDocument(CDKMFile* file, const char* path,
                                          const char* newProxyName, const char* oldProxyName);
    // The same through the suite's second save; mode 3 without a path answers
    // domain 2, code 2.
    static TRSError* SaveAndCloseDocumentB(CDKMFile* file, const char* path,
                                           const char* newProxyName, const char* oldProxyName);

    // An FXG writer on the stream and the two handlers over it; on failure
    // nothing is made and the outs are left as they were.
    static TRSError* CreateFXGWriterHandlers(vtrs::ITRSOutputStream* stream,
                                             ZFXGWriterHandler*& fxgHandler,
                                             ZTLFWriterHandler*& tlfHandler, uint64_t handOver);
    static uint32_t ReleaseFXGWriterHandler(ZFXGWriterHandler*& handler);
    static uint32_t ReleaseTLFWriterHandler(ZTLFWriterHandler*& handler);

    // With the writer of a handler of CreateFXGWriterHandlers.
    static TRSError* GetElementChecksum(const ZFXGWriterHandler* handler, const char*& text);
    static TRSError* GetElementChecksum(const ZTLFWriterHandler* handler, const char*& text);
    static TRSError* GetParsedElementChecksum(OrvalisParser* parser, const char*& text);
    // line and column are stored whatever the suite answers (0 when it set
    // nothing).
    static TRSError* GetParserPosition(OrvalisParser* parser, uint32_t& line, uint32_t& column);
    // The library's status; info is filled only on 0.
    static uint32_t GetVersion(COrvalisVersionInfo& info);
    static bool IsInitialized();
    // Null for a null handler; else the suite's answer.
    static TRSError* MangleFXGName(const ZFXGWriterHandler* handler, const char* name,
                                   const char*& text, bool registerName);
    static TRSError* MangleFXGName(const ZTLFWriterHandler* handler, const char* name,
                                   const char*& text, bool registerName);

    // A document on the host's file system (or the library's own when null).
    // A success without a document leaves file as it was.
    static TRSError* OpenDocument(const char* path, uint32_t mode, CDKMFile*& file,
                                  vtrs::ITRSFileSystem* fileSystem, const char* proxyName,
                                  uint64_t handOver);
    // A document on a container the factory makes; the document owns the
    // container from then on, and a container the library refused is
    // destroyed.
    static TRSError* OpenDocumentOnContainer(const char* name, uint32_t mode, CDKMFile*& file,
                                             ICustomContainerFactory* factory,
                                             const char* proxyName, uint64_t handOver);
    static TRSError* ReadFXG(IFXGHandler* fxgHandler, ITLFHandler* tlfHandler,
                             vtrs::ITRSInputStream* stream, uint32_t flags);
    // A success without a tree leaves tree as it was.
    static TRSError* ReadXmlTree(vtrs::ITRSInputStream* stream, CKTXmlTree*& tree,
                                 uint64_t handOver);
    // version becomes the value read (without text) on success.
    static TRSError* ReadFXGVersion(vtrs::ITRSInputStream* stream, CKTReal& version);
    static TRSError* InvalidParametersError();
    // The class's record as the last failure left it.
    static TRSError* LastError();
};

}  // namespace orvl
