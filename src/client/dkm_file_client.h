// The client class of one open document: CDKMFile forwards each operation to
// the document-file suite (suite 4) with the document it holds, opens writer
// handlers on document entries and host streams, hands handler objects to
// the document's readers through the handler bridges, and opens package
// entries as stream objects.
//
// A CDKMFile comes from COrvalis::OpenDocument or OpenDocumentOnContainer
// and goes with COrvalis::SaveAndCloseDocument(B); destroying it otherwise
// leaves the document open. Operations answer null or a failure: the suite's
// record as it came, or the class's one process-wide record (overwritten by
// the next failure of the class):
//   domain 4, code 10 (no text)  the operation writes and the document was
//                                opened in mode 0
//   domain 4, code 3             the suite copy, or a handler's writer suite,
//                                cannot be loaded, or the suite made no writer
//   domain 3, code 9             an entry stream for reading, or an XML tree
//                                object, could not be made
//   domain 2, code 10            an entry stream for writing could not be made
// all of severity 3. The class keeps one copy of the suite (34 words) for
// the process, loaded by the first construction and, while it cannot be,
// tried again by every operation.
//
// Writer handlers: OpenDKMAndTLFWriterHandlers puts a DKM and a TLF handler
// over one writer; the writer is closed when the second of the two is
// released, whichever it is. Every other handler closes its writer when it
// is released. A release whose close fails answers the failure and leaves
// the handler (and the caller's pointer) as they were. A handler whose
// writer suite cannot be loaded is not made: its writer is closed again.
//
// Entry streams: the stream object owns the entry stream; an object that
// cannot be made releases it.
//
// The hand-over word: a creator stores one in HandOverSlot() right before it
// makes an object; the object keeps it and stores it in a handler class's
// slot before it makes or destroys a handler of that class. Releasing the
// memory clears the slot; destroying does not give the word back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/class_records.h"
#include "orvalis/dkm_file_suite.h"

namespace vtrs {
class ITRSInputStream;
class ITRSOutputStream;
}  // namespace vtrs

namespace orvl {

class IDKMHandler;
class ITLFHandler;
class ZDKMWriterHandler;
class ZTLFWriterHandler;
class ZJSXWriterHandler;
class ZDKMClientInputStream;
class ZDKMClientOutputStream;
class CKTXmlTree;

// The document's information, in the order ParseDocumentEx gives it; the
// texts belong to the document.
struct DKMDocumentInfo {
    const char* dkmVersion = nullptr;
    const char* creatorInfo = nullptr;
    const char* platform = nullptr;
    const char* versionInfo = nullptr;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
};

// The callback object of the library-reference checks: operation k answers
// callback k of the suite (1 a reference to a package file, or a library
// file with its first reference; 2 a reference to no file, or a library file
// nobody refers to; 3 any other reference), with the expression row (or 1
// and 0), line, column and the value or file name. An answer of false, or
// an exception, tells the suite to stop caring about the rest.
class ILibraryReferenceCallback {
public:
    ILibraryReferenceCallback() = default;
    ILibraryReferenceCallback(const ILibraryReferenceCallback&) = delete;
    ILibraryReferenceCallback& operator=(const ILibraryReferenceCallback&) = delete;
    virtual ~ILibraryReferenceCallback() = default;
    virtual bool Found(uint32_t row, uint32_t line, uint32_t column, const char* value) = 0;
    virtual bool NotFound(uint32_t row, uint32_t line, uint32_t column, const char* value) = 0;
    virtual bool Other(uint32_t row, uint32_t line, uint32_t column, const char* value) = 0;
};

class CDKMFile {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    CDKMFile(OrvalisDKMFile* document, uint32_t mode);
    CDKMFile(const CDKMFile&) = delete;
    CDKMFile& operator=(const CDKMFile&) = delete;
    // Neither closes nor releases the document.
    virtual ~CDKMFile();
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // info is filled only on success.
    virtual TRSError* GetDocumentInfo(DKMDocumentInfo& info, const char* entryName);
    virtual TRSError* ParseDocument(IDKMHandler* dkmHandler, const char* entryName);
    virtual TRSError* OpenJSXWriterHandler(ZJSXWriterHandler*& handler, bool overwrite,
                                           const char* entryName, uint32_t options);
    virtual TRSError* OpenDKMWriterHandler(ZDKMWriterHandler*& handler, bool overwrite,
                                           const char* entryName, uint32_t options);
    virtual TRSError* ReleaseTLFWriterHandler(ZTLFWriterHandler*& handler);
    virtual TRSError* ReleaseDKMWriterHandler(ZDKMWriterHandler*& handler);
    virtual TRSError* ReleaseJSXWriterHandler(ZJSXWriterHandler*& handler);
    virtual TRSError* ParseDocumentB(IDKMHandler* dkmHandler, ITLFHandler* tlfHandler,
                                     const char* entryName);
    virtual TRSError* OpenDKMAndTLFWriterHandlers(ZDKMWriterHandler*& dkmHandler,
                                                  ZTLFWriterHandler*& tlfHandler, bool overwrite,
                                                  const char* entryName, uint32_t options);
    virtual TRSError* ParseTLFFromStream(ITLFHandler* tlfHandler, vtrs::ITRSInputStream* stream);
    virtual TRSError* OpenStreamTLFWriterHandler(vtrs::ITRSOutputStream* stream,
                                                 ZTLFWriterHandler*& handler, bool writeDefaults);
    virtual TRSError* OpenFolderItem(const char* name, OrvalisItem** item, int32_t folder);
    virtual TRSError* DeleteLibraryItem(OrvalisItem* item);
    virtual TRSError* MoveLibraryItem(OrvalisItem* item, const char* newName, int32_t folder);
    virtual TRSError* CopyLibraryItem(OrvalisItem* item, const char* newName, OrvalisItem** copy,
                                      uint8_t overwrite, int32_t folder);
    virtual TRSError* ListLibraryItems(uint32_t continueListing, OrvalisItem** item,
                                       int32_t folder);
    virtual TRSError* GetLibraryItem(const char* name, OrvalisItem** item, int32_t folder);
    virtual TRSError* OpenEntryForReadingB(OrvalisItem* item, ZDKMClientInputStream*& stream);
    virtual TRSError* OpenEntryForReading(const char* entryName, ZDKMClientInputStream*& stream,
                                          int32_t folder);
    virtual TRSError* OpenEntryForWritingB(OrvalisItem* item, ZDKMClientOutputStream*& stream,
                                           uint32_t compress, const uint32_t* dosDateTime,
                                           bool checksum);
    // unused is not read.
    virtual TRSError* OpenEntryForWriting(const char* entryName, ZDKMClientOutputStream*& stream,
                                          uint64_t unused, uint8_t overwrite, uint32_t compress,
                                          int32_t folder, const uint32_t* dosDateTime,
                                          bool checksum);
    virtual TRSError* OpenEntryForReadingC(int32_t namedFile, ZDKMClientInputStream*& stream);
    // tree is left as it was when the document has no such tree.
    virtual TRSError* LoadEntryXmlTree(int32_t namedFile, CKTXmlTree*& tree);
    virtual TRSError* OpenEntryForWritingC(int32_t namedFile, ZDKMClientOutputStream*& stream,
                                           uint32_t compress, const uint32_t* dosDateTime);
    virtual TRSError* CheckLibraryReferencesA(ILibraryReferenceCallback* callback,
                                              const char* entryName);
    virtual TRSError* CheckLibraryReferencesB(ILibraryReferenceCallback* callback,
                                              const char* entryName);

    OrvalisDKMFile* Handle() const { return document_; }
    uint32_t OpenMode() const { return mode_; }
    uint64_t GetHandOverWord() const { return handOver_; }
    static uint64_t& HandOverSlot() { return ObjectHandOver<CDKMFile>::Slot(); }

    // The date-and-time word of package entries (the ZIP format's MS-DOS
    // layout): 0, or -1 for a field out of range (nothing stored then). The
    // day is not compared with the length of its month.
    static int32_t PackDosDateTime(uint32_t& packed, uint16_t year, uint16_t month, uint16_t day,
                                   uint16_t hour, uint16_t minute, uint16_t second);
    static int32_t UnpackDosDateTime(uint32_t packed, uint16_t& year, uint16_t& month,
                                     uint16_t& day, uint16_t& hour, uint16_t& minute,
                                     uint16_t& second);

private:
    struct Access;

    const OrvalisDKMFileSuite* suite_;
    OrvalisDKMFile* document_;
    uint64_t handOver_;
    uint32_t mode_;
};

// The class's release function: frees an object's memory and clears a
// hand-over slot that holds a word.
void CDKMFileDelete(void* memory);

// The callback table of the library-reference checks: count word 3, then
// function k calling operation k of the callback object and answering 0 for
// true, 7 for false and 5 for an exception.
struct LibraryReferenceTable {
    uint64_t count;
    uint32_t (*callbacks[3])(void* object, uint32_t row, uint32_t line, uint32_t column,
                             const char* value);
};
const LibraryReferenceTable& LibraryCallbackTable();

}  // namespace orvl
