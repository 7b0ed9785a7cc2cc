/*
 * Carries each document operation to the suite's function table, adding the document handle, flags
 * as 32-bit words and, where objects are involved, a bridge or function table for them. A call
 * first goes through Access::Ready, which refreshes the suite pointer and refuses writes in mode
 * 0; only then may the suite pointer be used. Writer handlers are opened and released through
 * shared Access templates, with WriterPairs recording whether a writer has one holder or two.
 * Entry streams follow a similar path through OpenStream. The end of the code packs and unpacks
 * date words and turns the suite's reference callbacks into virtual calls.
 */
#include "client/dkm_file_client.h"

#include <new>

#include "client/client_streams.h"
#include "client/dkm_handler.h"
#include "client/handler_conventions.h"
#include "client/jsx_handler.h"
#include "client/tlf_handler.h"
#include "client/xml_tree_client.h"
#include "frame/io/library_tables.h"

namespace orvl {
namespace {

using DKMFileCopy = SuiteCopy<OrvalisDKMFileSuite, ORVALIS_SUITE_DKM_FILE>;
// The copy is taken as a run of words, so a suite struct that gains or loses an entry without the
// constant being changed stops the build here.
static_assert(DKMFileCopy::kWords == ORVALIS_DKM_FILE_SUITE_WORDS);

// One copy serves every CDKMFile in the process. constinit has it initialised at compile time, so
// it does not depend on the order in which static objects are constructed.
DKMFileCopy& Suite() {
    static constinit DKMFileCopy copy;
    return copy;
}

// Asks for the load on every call, so an earlier failure is not final. The result can be null and
// has to be tested before use.
const OrvalisDKMFileSuite* Loaded() {
    Suite().Load();
    return Suite().get();
}

using Record = ClassRecord<CDKMFile>;

// Domain 4, code 10: the document has no package to write to. The code has
// no text of its own.
constexpr uint64_t kNoPackage = 10;

uint32_t Flag(bool value) { return value ? 1u : 0u; }

using CloseEntry = OrvDKMFile_CloseDocumentWriter_fn OrvalisDKMFileSuite::*;
using OpenEntry = OrvDKMFile_OpenDocumentWriter_fn OrvalisDKMFileSuite::*;

// Counts the function pointers of a table that starts with a count word: a table of 48 bytes is 6
// words, hence 5 functions.
template <class Table>
constexpr uint64_t kTableFunctions = sizeof(Table) / sizeof(uint64_t) - 1;

}  // namespace

// The steps shared by the operations. As a nested struct it may use the private members of
// CDKMFile. Apart from Ready and HandlerRefused, the helpers that call the suite rely on
// file.suite_ being loaded.
struct CDKMFile::Access {
    // Loads the copy and, for the operations that write, checks the mode.
    static TRSError* Ready(CDKMFile& file, bool writes) {
        // The pointer is renewed for each operation, so an object constructed while the suite
        // could not be loaded starts working once a later load succeeds.
        file.suite_ = Loaded();
        if (file.suite_ == nullptr)
            return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization,
                                ORVALIS_SEVERITY_FATAL, true);
        // Tested after the suite, so a mode 0 document without a loadable suite reports the suite
        // and not the mode.
        if (writes && file.mode_ == 0)
            return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kNoPackage, ORVALIS_SEVERITY_FATAL, true);
        return nullptr;
    }

    // A handler of class H over the writer, its writer suite loaded; null
    // (nothing left of it) when the suite cannot be loaded.
    template <class H, uint32_t (H::*Load)()>
    static H* MakeHandler(const CDKMFile& file, OrvalisWriter* writer, bool keepWriter) {
        // The slot belongs to the class H, not to one object, so nothing that makes or destroys
        // another H may come between this store and the new.
        H::HandOverSlot() = file.handOver_;
        H* handler = new H(writer, keepWriter);
        if ((handler->*Load)() == ORVALIS_OK) return handler;
        // Only the handler goes here. The writer is left to the caller, which knows the close
        // entry that matches the way it was opened.
        delete handler;
        return nullptr;
    }

    // Opens a writer on an entry; a success without a writer is a failure.
    static TRSError* OpenWriter(CDKMFile& file, OpenEntry open, const char* entryName,
                                bool overwrite, uint32_t options, OrvalisWriter*& writer) {
        // Cleared first so that the null test below can tell a success that stored no writer.
        writer = nullptr;
        if (TRSError* failed =
                (file.suite_->*open)(file.document_, entryName, Flag(overwrite), options, &writer))
            return failed;
        // Turning this case into a failure lets the callers use the writer without testing it
        // again.
        if (writer == nullptr) return HandlerRefused();
        return nullptr;
    }

    // A missing writer and a handler whose writer suite cannot be loaded give the same record, so
    // a caller cannot tell the two apart.
    static TRSError* HandlerRefused() {
        return Record::Fill(ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization,
                            ORVALIS_SEVERITY_FATAL, true);
    }

    // One handler over a new writer, which is closed again when the handler
    // cannot be made.
    template <class H, uint32_t (H::*Load)()>
    static TRSError* SingleHandler(CDKMFile& file, OrvalisWriter* writer, CloseEntry close,
                                   H*& out) {
        // Passing false for keepWriter marks the writer as one to be closed with this handler.
        H* handler = MakeHandler<H, Load>(file, writer, false);
        // The writer was opened for this handler alone, so it is closed with the entry paired with
        // its open. The caller receives the refusal, not the result of that close.
        if (handler == nullptr) {
            (file.suite_->*close)(file.document_, writer);
            return HandlerRefused();
        }
        // Recorded before the handler is handed out, because Release asks WriterPairs who holds
        // the writer. out is set last, so a failure leaves the caller's pointer as it was.
        WriterPairs::Alone(writer);
        out = handler;
        return nullptr;
    }

    // Releases a handler of this file. A writer held by a pair is closed
    // (through the pair's close entry) with the second of the two; a writer
    // held alone is closed with its handler, unless the handler's flag keeps
    // it and the slot honours the flag.
    template <class H>
    static TRSError* Release(CDKMFile& file, H*& handler, CloseEntry close, bool honoursKeep) {
        // Comes before Ready, so releasing a null pointer succeeds even without a suite. As a
        // successful release sets the pointer to null, repeating it on the same variable also
        // answers success.
        if (handler == nullptr) return nullptr;
        // A release does not count as a write here, so the mode is not looked at.
        if (TRSError* refused = Ready(file, false)) return refused;
        if (OrvalisWriter* writer = handler->WriterContext()) {
            // Any answer other than kLast or kAlone leaves closes false: the first handler of a
            // pair goes while its partner still uses the writer.
            const WriterPairs::Holders holders = WriterPairs::Share(writer);
            bool closes = false;
            if (holders == WriterPairs::Holders::kLast) {
                closes = true;
                // A pair's writer came from OpenDocumentWriter, so the caller's entry is replaced.
                // If the DKM handler is the last to go, it arrives with CloseDocumentWriterB,
                // which belongs to writers opened for a DKM handler alone.
                close = &OrvalisDKMFileSuite::CloseDocumentWriter;
            } else if (holders == WriterPairs::Holders::kAlone) {
                // With honoursKeep false the writer is closed whatever the handler's flag says;
                // with true, a handler that keeps its writer is deleted and the writer stays open.
                closes = !honoursKeep || !handler->KeepWriter();
            }
            if (closes) {
                // The early return comes before Released, the delete and the reset, so after a
                // failed close the handler still exists and the caller still holds it.
                if (TRSError* failed = (file.suite_->*close)(file.document_, writer)) return failed;
            }
            // Also reached when nothing was closed, so the departure of the first handler of a
            // pair is recorded too.
            WriterPairs::Released(writer);
        }
        H::HandOverSlot() = file.handOver_;
        delete handler;
        handler = nullptr;
        return nullptr;
    }

    // Opens an entry stream through `open` (called with the address of the
    // context word and of the table pointer) and wraps it; an object that
    // cannot be made releases the entry stream.
    template <class Stream, class Table, class Open>
    static TRSError* OpenStream(Stream*& out, uint64_t failDomain, uint64_t failCode, Open&& open) {
        void* context = nullptr;
        Table table{};
        // Set before the open, so that the suite can read how many function places the table
        // offers.
        table.count = kTableFunctions<Table>;
        // The suite wants the address of a table pointer, which needs a named variable to point
        // at. The functions are read from table itself afterwards.
        Table* tableAddress = &table;
        if (TRSError* failed = open(&context, &tableAddress)) return failed;
        try {
            // table ends with this call, so the stream's constructor must not hold on to its
            // address. out changes only once the object is complete.
            out = new Stream(context, &table);
            return nullptr;
        } catch (...) {
            // The entry stream is already open but has no owner yet. Both tests are needed:
            // context is null if the open stored none, and Release is null if the open left the
            // zeroed table unfilled.
            if (context != nullptr && table.Release != nullptr) table.Release(context);
            return Record::Fill(failDomain, failCode, ORVALIS_SEVERITY_FATAL, true);
        }
    }

    // The open argument is called only after Ready. The lambdas passed in capture this, so they
    // read suite_ after it has been renewed.
    template <class Open>
    static TRSError* Reading(CDKMFile& file, ZDKMClientInputStream*& out, Open&& open) {
        if (TRSError* refused = Ready(file, false)) return refused;
        return OpenStream<ZDKMClientInputStream, OrvalisInputStreamTable>(
            out, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, open);
    }

    // The mode is checked before the entry is opened, so a refused write never reaches the suite.
    template <class Open>
    static TRSError* Writing(CDKMFile& file, ZDKMClientOutputStream*& out, Open&& open) {
        if (TRSError* refused = Ready(file, true)) return refused;
        return OpenStream<ZDKMClientOutputStream, OrvalisOutputStreamTable>(
            out, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage, open);
    }
};

// A constructor has no result to answer with, so a failed load only leaves suite_ null here; the
// first operation tries again and reports it.
CDKMFile::CDKMFile(OrvalisDKMFile* document, uint32_t mode)
    : suite_(Loaded()),
      document_(document),
      handOver_(ObjectHandOver<CDKMFile>::Take()),
      mode_(mode) {}

CDKMFile::~CDKMFile() = default;

void* CDKMFile::operator new(std::size_t size) { return ::operator new(size); }
// A delete expression on a CDKMFile therefore ends in the same function that can be called
// directly, and the slot is dealt with either way.
void CDKMFile::operator delete(void* memory) { CDKMFileDelete(memory); }

// Works on raw memory: the destructor must have run already. Null is accepted by the global
// delete, and the slot is handled in that case too.
void CDKMFileDelete(void* memory) {
    ::operator delete(memory);
    ObjectHandOver<CDKMFile>::Released();
}

TRSError* CDKMFile::GetDocumentInfo(DKMDocumentInfo& info, const char* entryName) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    // The suite fills seven separate outputs. Collecting them here keeps a failure partway through
    // from leaving info half old and half new.
    DKMDocumentInfo found;
    if (TRSError* failed = suite_->ParseDocumentEx(
            document_, entryName, &found.dkmVersion, &found.creatorInfo, &found.platform,
            &found.versionInfo, &found.majorVersion, &found.minorVersion, &found.buildNumber))
        return failed;
    info = found;
    return nullptr;
}

TRSError* CDKMFile::ParseDocument(IDKMHandler* dkmHandler, const char* entryName) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    const OrvalisDKMWriterSuite* bridge = nullptr;
    GetDKMBridgeTable(&bridge);
    // The suite sees the handler only as an object to pass back to the bridge's functions, so
    // table and handler have to be of the same kind.
    return suite_->ParseDocument(document_, bridge, entryName, dkmHandler);
}

TRSError* CDKMFile::OpenJSXWriterHandler(ZJSXWriterHandler*& handler, bool overwrite,
                                         const char* entryName, uint32_t options) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    OrvalisWriter* writer = nullptr;
    // Open and close entries go in pairs: a writer from OpenDocumentWriterC is closed by
    // CloseDocumentWriterC, both below and in ReleaseJSXWriterHandler.
    if (TRSError* failed = Access::OpenWriter(*this, &OrvalisDKMFileSuite::OpenDocumentWriterC,
                                              entryName, overwrite, options, writer))
        return failed;
    return Access::SingleHandler<ZJSXWriterHandler, &ZJSXWriterHandler::LoadJSXWriterSuite>(
        *this, writer, &OrvalisDKMFileSuite::CloseDocumentWriterC, handler);
}

TRSError* CDKMFile::OpenDKMWriterHandler(ZDKMWriterHandler*& handler, bool overwrite,
                                         const char* entryName, uint32_t options) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    OrvalisWriter* writer = nullptr;
    // This is the B pair, for a DKM handler that has its writer to itself; the writer shared with
    // a TLF handler uses the entries without a letter.
    if (TRSError* failed = Access::OpenWriter(*this, &OrvalisDKMFileSuite::OpenDocumentWriterB,
                                              entryName, overwrite, options, writer))
        return failed;
    return Access::SingleHandler<ZDKMWriterHandler, &ZDKMWriterHandler::LoadDKMWriterSuite>(
        *this, writer, &OrvalisDKMFileSuite::CloseDocumentWriterB, handler);
}

TRSError* CDKMFile::ReleaseTLFWriterHandler(ZTLFWriterHandler*& handler) {
    // Both ways of getting a TLF handler here, the pair and the host stream, have writers that
    // close through this entry. The keep flag is ignored.
    return Access::Release(*this, handler, &OrvalisDKMFileSuite::CloseDocumentWriter, false);
}

TRSError* CDKMFile::ReleaseDKMWriterHandler(ZDKMWriterHandler*& handler) {
    // The flag counts only for a handler that is alone on its writer. The DKM handler of a pair is
    // made with the flag set, yet Release decides for pairs without asking it.
    return Access::Release(*this, handler, &OrvalisDKMFileSuite::CloseDocumentWriterB, true);
}

TRSError* CDKMFile::ReleaseJSXWriterHandler(ZJSXWriterHandler*& handler) {
    return Access::Release(*this, handler, &OrvalisDKMFileSuite::CloseDocumentWriterC, true);
}

TRSError* CDKMFile::ParseDocumentB(IDKMHandler* dkmHandler, ITLFHandler* tlfHandler,
                                   const char* entryName) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    const OrvalisDKMWriterSuite* dkmBridge = nullptr;
    const OrvalisTLFWriterSuite* tlfBridge = nullptr;
    GetDKMBridgeTable(&dkmBridge);
    GetTLFBridgeTable(&tlfBridge);
    // Bridges and handlers are both passed with DKM before TLF; the two orders have to agree.
    return suite_->ParseDocumentB(document_, dkmBridge, tlfBridge, entryName, dkmHandler,
                                  tlfHandler);
}

TRSError* CDKMFile::OpenDKMAndTLFWriterHandlers(ZDKMWriterHandler*& dkmHandler,
                                                ZTLFWriterHandler*& tlfHandler, bool overwrite,
                                                const char* entryName, uint32_t options) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    OrvalisWriter* writer = nullptr;
    if (TRSError* failed = Access::OpenWriter(*this, &OrvalisDKMFileSuite::OpenDocumentWriter,
                                              entryName, overwrite, options, writer))
        return failed;
    ZDKMWriterHandler* dkm =
        Access::MakeHandler<ZDKMWriterHandler, &ZDKMWriterHandler::LoadDKMWriterSuite>(
            *this, writer, true);
    // Tried only when the DKM handler exists, so a null tlf stands for the failure of either one
    // and a single test covers both.
    ZTLFWriterHandler* tlf =
        dkm == nullptr
            ? nullptr
            : Access::MakeHandler<ZTLFWriterHandler, &ZTLFWriterHandler::LoadTLFWriterSuite>(
                  *this, writer, false);
    if (tlf == nullptr) {
        // dkm is null when it was the one that failed, and deleting null does nothing.
        delete dkm;
        suite_->CloseDocumentWriter(document_, writer);
        return Access::HandlerRefused();
    }
    // The writer is entered as a pair only when both handlers exist, and the caller's pointers are
    // set after that, so a failure changes neither of them.
    WriterPairs::Open(writer);
    dkmHandler = dkm;
    tlfHandler = tlf;
    return nullptr;
}

TRSError* CDKMFile::ParseTLFFromStream(ITLFHandler* tlfHandler, vtrs::ITRSInputStream* stream) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    const OrvalisTLFWriterSuite* bridge = nullptr;
    GetTLFBridgeTable(&bridge);
    // The host's stream crosses as a handle together with the table of functions that work on it.
    return suite_->ParseTLFFromStream(document_, bridge, tlfHandler, ToHandle(stream),
                                      GetInputStreamSuite());
}

TRSError* CDKMFile::OpenStreamTLFWriterHandler(vtrs::ITRSOutputStream* stream,
                                               ZTLFWriterHandler*& handler, bool writeDefaults) {
    // The output goes to the host's stream and not into the package, so a document opened in mode
    // 0 is accepted.
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    OrvalisWriter* writer = nullptr;
    if (TRSError* failed = suite_->CreateStreamDocumentWriter(
            document_, &writer, ToHandle(stream), GetOutputStreamSuite(), Flag(writeDefaults)))
        return failed;
    // This writer does not come through OpenWriter, so the test for a success without a writer is
    // made here.
    if (writer == nullptr) return Access::HandlerRefused();
    return Access::SingleHandler<ZTLFWriterHandler, &ZTLFWriterHandler::LoadTLFWriterSuite>(
        *this, writer, &OrvalisDKMFileSuite::CloseDocumentWriter, handler);
}

TRSError* CDKMFile::OpenFolderItem(const char* name, OrvalisItem** item, int32_t folder) {
    // Treated as an operation that writes, unlike GetLibraryItem, so mode 0 is refused before the
    // suite is asked.
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    return suite_->OpenFolderItem(document_, name, item, folder);
}

TRSError* CDKMFile::DeleteLibraryItem(OrvalisItem* item) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    return suite_->DeleteLibraryItem(document_, item);
}

TRSError* CDKMFile::MoveLibraryItem(OrvalisItem* item, const char* newName, int32_t folder) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    return suite_->MoveLibraryItem(document_, item, newName, folder);
}

TRSError* CDKMFile::CopyLibraryItem(OrvalisItem* item, const char* newName, OrvalisItem** copy,
                                    uint8_t overwrite, int32_t folder) {
    if (TRSError* refused = Access::Ready(*this, true)) return refused;
    // overwrite is only widened, not reduced to 0 or 1 as Flag does: a caller's 2 arrives as 2.
    return suite_->CopyLibraryItem(document_, item, newName, copy, uint32_t{overwrite}, folder);
}

TRSError* CDKMFile::ListLibraryItems(uint32_t continueListing, OrvalisItem** item,
                                     int32_t folder) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    // The object keeps no position in the listing; continueListing and item go to the suite just
    // as the caller gave them.
    return suite_->ListLibraryItems(document_, continueListing, item, folder);
}

TRSError* CDKMFile::GetLibraryItem(const char* name, OrvalisItem** item, int32_t folder) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    return suite_->GetLibraryItem(document_, name, item, folder);
}

TRSError* CDKMFile::OpenEntryForReadingB(OrvalisItem* item, ZDKMClientInputStream*& stream) {
    return Access::Reading(*this, stream, [&](void** context, OrvalisInputStreamTable** table) {
        return suite_->OpenEntryForReadingB(document_, item, context, table);
    });
}

TRSError* CDKMFile::OpenEntryForReading(const char* entryName, ZDKMClientInputStream*& stream,
                                        int32_t folder) {
    return Access::Reading(*this, stream, [&](void** context, OrvalisInputStreamTable** table) {
        return suite_->OpenEntryForReading(document_, entryName, context, table, folder);
    });
}

TRSError* CDKMFile::OpenEntryForWritingB(OrvalisItem* item, ZDKMClientOutputStream*& stream,
                                         uint32_t compress, const uint32_t* dosDateTime,
                                         bool checksum) {
    return Access::Writing(*this, stream, [&](void** context, OrvalisOutputStreamTable** table) {
        return suite_->OpenEntryForWritingB(document_, item, context, table, compress,
                                            dosDateTime, Flag(checksum));
    });
}

TRSError* CDKMFile::OpenEntryForWriting(const char* entryName, ZDKMClientOutputStream*& stream,
                                        uint64_t /*unused*/, uint8_t overwrite,
                                        uint32_t compress, int32_t folder,
                                        const uint32_t* dosDateTime, bool checksum) {
    return Access::Writing(*this, stream, [&](void** context, OrvalisOutputStreamTable** table) {
        // overwrite goes through with its value unchanged, while checksum becomes 0 or 1.
        return suite_->OpenEntryForWriting(document_, entryName, context, table,
                                           uint32_t{overwrite}, compress, folder, dosDateTime,
                                           Flag(checksum));
    });
}

TRSError* CDKMFile::OpenEntryForReadingC(int32_t namedFile, ZDKMClientInputStream*& stream) {
    return Access::Reading(*this, stream, [&](void** context, OrvalisInputStreamTable** table) {
        return suite_->OpenEntryForReadingC(document_, namedFile, context, table);
    });
}

TRSError* CDKMFile::LoadEntryXmlTree(int32_t namedFile, CKTXmlTree*& tree) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    OrvalisXmlTree* handle = nullptr;
    if (TRSError* failed = suite_->LoadEntryXmlTree(document_, namedFile, &handle)) return failed;
    if (handle == nullptr) return nullptr;
    try {
        tree = new CKTXmlTree(handle);
        return nullptr;
    } catch (...) {
        // Until the tree object exists nobody owns the handle, so it is given back here when the
        // allocation or the constructor throws.
        CKTXmlTree::ReleaseHandle(handle);
        return Record::Fill(ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage,
                            ORVALIS_SEVERITY_FATAL, true);
    }
}

TRSError* CDKMFile::OpenEntryForWritingC(int32_t namedFile, ZDKMClientOutputStream*& stream,
                                         uint32_t compress, const uint32_t* dosDateTime) {
    return Access::Writing(*this, stream, [&](void** context, OrvalisOutputStreamTable** table) {
        return suite_->OpenEntryForWritingC(document_, namedFile, context, table, compress,
                                            dosDateTime);
    });
}

TRSError* CDKMFile::CheckLibraryReferencesA(ILibraryReferenceCallback* callback,
                                            const char* entryName) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    // The callback travels as a plain object pointer that CallReference casts back to
    // ILibraryReferenceCallback, so it must be passed as that type and not as a pointer to a
    // derived class.
    return suite_->CheckLibraryReferencesA(document_, callback, entryName, &LibraryCallbackTable());
}

TRSError* CDKMFile::CheckLibraryReferencesB(ILibraryReferenceCallback* callback,
                                            const char* entryName) {
    if (TRSError* refused = Access::Ready(*this, false)) return refused;
    return suite_->CheckLibraryReferencesB(document_, callback, entryName, &LibraryCallbackTable());
}

// ------------------------------------------------------------ date and time

namespace {

// The fields of the packed word: lowest bit, width, smallest and largest
// value as stored.
struct DosField {
    // low and high apply to the stored form, not the calendar value: the seconds field ends at 29,
    // which stands for 58 seconds.
    uint32_t shift, bits, low, high;
};
// The widths add up to 32 bits, with the year on top and the half seconds at the bottom. Most
// fields can hold more than is valid, for example 15 in the four bits of the month, hence the
// separate limits.
constexpr DosField kYear{25, 7, 0, 127}, kMonth{21, 4, 1, 12}, kDay{16, 5, 1, 31},
    kHour{11, 5, 0, 23}, kMinute{5, 6, 0, 59}, kHalfSecond{0, 5, 0, 29};
// The year is stored as a distance from this one, so seven bits reach from 1980 to 2107.
constexpr uint32_t kFirstYear = 1980;

// Shifts the field down and masks off what lies above it; for the month that is a shift by 21 and
// a mask of 15.
uint32_t FieldOf(uint32_t packed, const DosField& field) {
    return (packed >> field.shift) & ((1u << field.bits) - 1);
}
bool InRange(uint32_t value, const DosField& field) {
    return value >= field.low && value <= field.high;
}

}  // namespace

// Builds the word field by field. 2024-03-15 13:45:31 gives the values 44, 3, 15, 13, 45 and 15,
// which combine to 0x586F6DAF. Unpacking that yields second 30, as the odd second is lost.
int32_t CDKMFile::PackDosDateTime(uint32_t& packed, uint16_t year, uint16_t month, uint16_t day,
                                  uint16_t hour, uint16_t minute, uint16_t second) {
    // The subtraction below is unsigned and would wrap for 1979, so earlier years are turned away
    // first. Too late a year is caught by the range test: 2108 gives 128, above 127.
    if (year < kFirstYear) return -1;
    const uint32_t values[] = {uint32_t(year - kFirstYear), month, day, hour, minute,
                               uint32_t(second / 2)};
    // Matched with values by index, so the two lists must keep the same order.
    const DosField* fields[] = {&kYear, &kMonth, &kDay, &kHour, &kMinute, &kHalfSecond};
    uint32_t word = 0;
    for (int k = 0; k < 6; ++k) {
        // Must come before the value is merged: a month of 16 shifted by 21 would set bit 25, the
        // lowest bit of the year.
        if (!InRange(values[k], *fields[k])) return -1;
        word |= values[k] << fields[k]->shift;
    }
    // Stored only after all six fields have passed, so a refusal leaves packed unchanged.
    packed = word;
    return 0;
}

int32_t CDKMFile::UnpackDosDateTime(uint32_t packed, uint16_t& year, uint16_t& month,
                                    uint16_t& day, uint16_t& hour, uint16_t& minute,
                                    uint16_t& second) {
    // The year is left out because each value of its seven bits is valid. A word of 0 is refused,
    // since its month is 0.
    const DosField* fields[] = {&kMonth, &kDay, &kHour, &kMinute, &kHalfSecond};
    // All checks come before the first output is written, so a refused word changes none of them.
    for (const DosField* field : fields)
        if (!InRange(FieldOf(packed, *field), *field)) return -1;
    year = static_cast<uint16_t>(FieldOf(packed, kYear) + kFirstYear);
    month = static_cast<uint16_t>(FieldOf(packed, kMonth));
    day = static_cast<uint16_t>(FieldOf(packed, kDay));
    hour = static_cast<uint16_t>(FieldOf(packed, kHour));
    minute = static_cast<uint16_t>(FieldOf(packed, kMinute));
    // Doubling brings back even seconds only, from 0 to 58.
    second = static_cast<uint16_t>(FieldOf(packed, kHalfSecond) * 2);
    return 0;
}

// ------------------------------------------------------------ reference callbacks

namespace {

using ReferenceOperation = bool (ILibraryReferenceCallback::*)(uint32_t, uint32_t, uint32_t,
                                                                const char*);

// Answers of a callback: go on, stop, and the callback object failed.
constexpr uint32_t kReferenceTrue = 0;
constexpr uint32_t kReferenceFalse = 7;
constexpr uint32_t kReferenceThrew = 5;

// Makes an ordinary function out of each virtual operation, because the suite calls through plain
// function pointers and cannot call a C++ member directly.
template <ReferenceOperation Operation>
uint32_t CallReference(void* object, uint32_t row, uint32_t line, uint32_t column,
                       const char* value) {
    // A check started with a null callback object gets here, and is answered like a callback that
    // failed.
    if (object == nullptr) return kReferenceThrew;
    try {
        return (static_cast<ILibraryReferenceCallback*>(object)->*Operation)(row, line, column,
                                                                             value)
                   ? kReferenceTrue
                   : kReferenceFalse;
    } catch (...) {
        // The exception ends here and becomes a status, so it does not travel up through the
        // suite's code that made the call.
        return kReferenceThrew;
    }
}

// The position in the list decides which operation the suite reaches, so the order Found,
// NotFound, Other must stay, and the leading 3 must match the number of entries.
constexpr LibraryReferenceTable kLibraryReferenceTable{
    3,
    {&CallReference<&ILibraryReferenceCallback::Found>,
     &CallReference<&ILibraryReferenceCallback::NotFound>,
     &CallReference<&ILibraryReferenceCallback::Other>}};

}  // namespace

// The table is a constant that lives as long as the process, so its address stays valid after a
// check has returned.
const LibraryReferenceTable& LibraryCallbackTable() { return kLibraryReferenceTable; }

}  // namespace orvl
