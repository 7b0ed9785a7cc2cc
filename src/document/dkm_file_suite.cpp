// Suite 4, the document-file suite: its bodies, the frame every entry shares
// and the constant table made from the suite list.
#include <new>
#include <type_traits>

#include "document/dkm_file.h"
#include "document/entry_parse.h"
#include "document/entry_streams.h"
#include "document/xml_tree.h"
#include "document/library_items.h"
#include "document/reference_collection.h"
#include "document/stream_parse.h"
#include "document/stream_writers.h"
#include "frame/context/context.h"
#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/static_records.h"
#include "frame/suites.h"

namespace orvl {
namespace {

using vtrs::TRSError;

// Entries that work on a document's container: its record-returning entries
// answer the unknown-exception record, the text entries null.
template <typename Fn>
struct PendingEntry;
// Takes the entry's function pointer type apart, so that Call has exactly the return and parameter
// types the suite's slot expects. The arguments are left unnamed because none is read.
template <typename R, typename... Args>
struct PendingEntry<R (*)(Args...)> {
    static R Call(Args...) {
        // The leading :: picks the host's record type; plain TRSError means vtrs::TRSError here
        // because of the using above. For a const char* entry the other branch gives null.
        if constexpr (std::is_same_v<R, ::TRSError*>)
            return vtrs::ToHost(GetUnknownErrorRecord());
        else
            return R{};
    }
};

namespace body {

// A document, a writer context or an XML tree.
TRSError* ReleaseDKMFileObject(void* object) {
    // Null counts as already released. After that the address is only looked up in the registry,
    // as a document, an item and then a context, and is not cast until one of them matches.
    if (object == nullptr) return nullptr;
    // A document closes its container first.
    if (IsLiveDocument(object)) return static_cast<LibraryObject*>(object)->ReleaseFromHost();
    // Listed items belong to the caller; a document's own items stay with it.
    if (IsLiveHandle(object, HandleKind::kItem)) {
        // A cast from void* adjusts nothing, so the address registered for an item must be that of
        // its IKTItem base.
        delete static_cast<IKTItem*>(object);
        return nullptr;
    }
    // Neither a live document nor a live context: released before, or never
    // one of ours. It is not touched.
    if (!IsLiveHandle(object, HandleKind::kContext)) return GetUnknownErrorRecord();
    switch (FlushAndDestroy(static_cast<OrvalisUserData*>(object))) {
        case ReleaseOutcome::kReleased: return nullptr;
        case ReleaseOutcome::kOutputCut:
            // Domain 2, code 12 "Mismatched tag encountered": elements were open.
            return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeMismatchedTag, ORVALIS_SEVERITY_FATAL>();
        case ReleaseOutcome::kStreamFailed: break;
    }
    // Domain 2, code 37 "Unable to close output file stream.".
    return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeCloseOutput, ORVALIS_SEVERITY_FATAL>();
}

TRSError* CreateDKMFile(OrvalisDKMFile** out) {
    if (out == nullptr) return GetUnknownErrorRecord();
    *out = nullptr;
    // Only a failed allocation is turned into a record here; any other exception passes on to the
    // entry frame. Since out was cleared first, the caller is left with null either way.
    try {
        *out = DocumentHandle(new DKMFile());
        return nullptr;
    } catch (const std::bad_alloc&) {
        // Domain 3, code 3 "Allocation failed": no document to hold a record.
        return StaticRecord<ORVALIS_DOMAIN_DKM_READER, kDKMReaderAllocationFailed, ORVALIS_SEVERITY_FATAL>();
    }
}

// DocumentOf is evaluated before ReleaseWriter starts, so a dead document handle throws before the
// writer is touched. The entry frame turns such a throw into the returned record, which the bodies
// below rely on as well.
TRSError* CloseDocumentWriter(OrvalisDKMFile* document, OrvalisWriter* writer) {
    return ReleaseWriter(DocumentOf(document), writer);
}
// The B and C forms are plain forwards: the writer kind chosen at opening makes no difference to
// how closing is called.
TRSError* CloseDocumentWriterB(OrvalisDKMFile* document, OrvalisWriter* writer) {
    return CloseDocumentWriter(document, writer);
}
TRSError* CloseDocumentWriterC(OrvalisDKMFile* document, OrvalisWriter* writer) {
    return CloseDocumentWriter(document, writer);
}

// Succeeds without looking at the handle, so even a released document gets null here.
TRSError* ReservedDKMFile17(OrvalisDKMFile*) { return nullptr; }

// overwrite is reduced to a bool, where 1 is true and 2 is as false as 0; compress goes on as the
// number the host gave. This entry and its B and C forms differ in nothing but the writer kind.
TRSError* OpenDocumentWriter(OrvalisDKMFile* document, const char* name, uint32_t overwrite,
                             uint32_t compress, OrvalisWriter** out) {
    return CreateDocumentWriter(DocumentOf(document), name, IsFlagSet(overwrite), compress, out,
                                EntryWriterKind::kDKM);
}
TRSError* OpenDocumentWriterB(OrvalisDKMFile* document, const char* name, uint32_t overwrite,
                              uint32_t compress, OrvalisWriter** out) {
    return CreateDocumentWriter(DocumentOf(document), name, IsFlagSet(overwrite), compress, out,
                                EntryWriterKind::kPlain);
}
TRSError* OpenDocumentWriterC(OrvalisDKMFile* document, const char* name, uint32_t overwrite,
                              uint32_t compress, OrvalisWriter** out) {
    return CreateDocumentWriter(DocumentOf(document), name, IsFlagSet(overwrite), compress, out,
                                EntryWriterKind::kUnchecked);
}

TRSError* MoveDocumentEntry(OrvalisDKMFile* document, const char* source,
                            const char* destination) {
    return MoveEntryByCopy(DocumentOf(document), source, destination);
}

TRSError* OpenEntryForReading(OrvalisDKMFile* document, const char* name, void** handle,
                              OrvalisInputStreamTable* const* table, int32_t folder) {
    // Qualified to name the function of namespace orvl that does the work, not this body of the
    // same name.
    return orvl::OpenEntryForReading(DocumentOf(document), name, handle, table, folder);
}
TRSError* OpenEntryForReadingB(OrvalisDKMFile* document, OrvalisItem* item, void** handle,
                               OrvalisInputStreamTable* const* table) {
    return OpenItemForReading(DocumentOf(document), item, handle, table);
}
TRSError* OpenEntryForReadingC(OrvalisDKMFile* document, int32_t namedFile, void** handle,
                               OrvalisInputStreamTable* const* table) {
    return OpenNamedFileForReading(DocumentOf(document), namedFile, handle, table);
}
// Both overwrite and checksum count only when they are 1. dosDateTime is handed on as a pointer,
// unread here.
TRSError* OpenEntryForWriting(OrvalisDKMFile* document, const char* name, void** handle,
                              OrvalisOutputStreamTable* const* table, uint32_t overwrite,
                              uint32_t compress, int32_t folder, const uint32_t* dosDateTime,
                              uint32_t checksum) {
    return orvl::OpenEntryForWriting(DocumentOf(document), name, handle, table,
                                     IsFlagSet(overwrite), compress, folder, dosDateTime,
                                     IsFlagSet(checksum));
}
TRSError* OpenEntryForWritingB(OrvalisDKMFile* document, OrvalisItem* item, void** handle,
                               OrvalisOutputStreamTable* const* table, uint32_t compress,
                               const uint32_t* dosDateTime, uint32_t checksum) {
    return OpenItemForWriting(DocumentOf(document), item, handle, table, compress, dosDateTime,
                              IsFlagSet(checksum));
}
// Takes neither overwrite nor checksum; the item form above lacks overwrite but keeps checksum.
TRSError* OpenEntryForWritingC(OrvalisDKMFile* document, int32_t namedFile, void** handle,
                               OrvalisOutputStreamTable* const* table, uint32_t compress,
                               const uint32_t* dosDateTime) {
    return OpenNamedFileForWriting(DocumentOf(document), namedFile, handle, table, compress,
                                   dosDateTime);
}

TRSError* LoadEntryXmlTree(OrvalisDKMFile* document, int32_t namedFile, OrvalisXmlTree** out) {
    return LoadNamedFileXmlTree(DocumentOf(document), namedFile, out);
}

// Writes to the stream given by the host's handle and table, and takes no entry name.
// writeDefaults is passed on as a number, not through IsFlagSet.
TRSError* CreateStreamDocumentWriter(OrvalisDKMFile* document, OrvalisWriter** out,
                                     void* outputHandle,
                                     const OrvalisOutputStreamTable* outputTable,
                                     uint32_t writeDefaults) {
    return CreateStreamWriter(DocumentOf(document), out, outputHandle, outputTable,
                              writeDefaults);
}

TRSError* ParseTLFFromStream(OrvalisDKMFile* document, const void* tlfEvents, void* tlfHandle,
                             void* inputHandle, const OrvalisInputStreamTable* inputTable) {
    return ParseTLFFromHostStream(DocumentOf(document), tlfEvents, tlfHandle, inputHandle,
                                  inputTable);
}

// The same parse as ParseDocumentB with null for the TLF events and their handle.
TRSError* ParseDocument(OrvalisDKMFile* document, const void* dkmEvents, const char* name,
                        void* dkmHandle) {
    return ParseDocumentIntoTables(DocumentOf(document), dkmEvents, nullptr, name, dkmHandle,
                                   nullptr);
}
TRSError* ParseDocumentB(OrvalisDKMFile* document, const void* dkmEvents, const void* tlfEvents,
                         const char* name, void* dkmHandle, void* tlfHandle) {
    return ParseDocumentIntoTables(DocumentOf(document), dkmEvents, tlfEvents, name, dkmHandle,
                                   tlfHandle);
}
TRSError* ParseDocumentEx(OrvalisDKMFile* document, const char* name, const char** dkmVersion,
                          const char** creatorInfo, const char** platform,
                          const char** versionInfo, uint32_t* majorVersion,
                          uint32_t* minorVersion, uint32_t* buildNumber) {
    // The order inside the braces is the contract with ParseDocumentInfo: four texts, then major,
    // minor and build. Members of a group share a type, so a swapped pair would compile and
    // deliver its results to the wrong pointers.
    const DocumentInfoOuts outs{{dkmVersion, creatorInfo, platform, versionInfo},
                                {majorVersion, minorVersion, buildNumber}};
    return ParseDocumentInfo(DocumentOf(document), name, outs);
}

TRSError* CheckLibraryReferencesA(OrvalisDKMFile* document, void* userContext, const char* name,
                                  const void* referenceCallbacks) {
    return CheckLibraryReferences(DocumentOf(document), userContext, name, referenceCallbacks);
}
// Same parameters as the A form but a different check, CheckLibraryFiles instead of
// CheckLibraryReferences, so the two are not aliases.
TRSError* CheckLibraryReferencesB(OrvalisDKMFile* document, void* userContext, const char* name,
                                  const void* referenceCallbacks) {
    return CheckLibraryFiles(DocumentOf(document), userContext, name, referenceCallbacks);
}

TRSError* OpenFolderItem(OrvalisDKMFile* document, const char* name, OrvalisItem** out,
                         int32_t folder) {
    return orvl::OpenFolderItem(DocumentOf(document), name, out, folder);
}
TRSError* DeleteLibraryItem(OrvalisDKMFile* document, OrvalisItem* item) {
    return DeleteItem(DocumentOf(document), item);
}
TRSError* MoveLibraryItem(OrvalisDKMFile* document, OrvalisItem* item, const char* newName,
                          int32_t folder) {
    return MoveItem(DocumentOf(document), item, newName, folder);
}
TRSError* CopyLibraryItem(OrvalisDKMFile* document, OrvalisItem* item, const char* newName,
                          OrvalisItem** out, uint32_t overwrite, int32_t folder) {
    return CopyItem(DocumentOf(document), item, newName, out, IsFlagSet(overwrite), folder);
}
// continueListing is not narrowed by IsFlagSet; a value such as 2 reaches ListFolderItems
// unchanged.
TRSError* ListLibraryItems(OrvalisDKMFile* document, uint32_t continueListing, OrvalisItem** out,
                           int32_t folder) {
    return ListFolderItems(DocumentOf(document), continueListing, out, folder);
}
TRSError* GetLibraryItem(OrvalisDKMFile* document, const char* name, OrvalisItem** out,
                         int32_t folder) {
    return GetItem(DocumentOf(document), name, out, folder);
}
// The text is kept in the document, so the host does not own it. The path, the escaped name and
// the script identifier each have their own string there, so one result does not overwrite
// another.
const char* GetItemPath(OrvalisDKMFile* document, const char* name, int32_t folder) {
    return orvl::GetItemPath(DocumentOf(document), name, folder);
}
const char* EscapeItemNameEntry(OrvalisDKMFile* document, const char* name) {
    return EscapeItemName(DocumentOf(document), name);
}
const char* MakeScriptIdentifierEntry(OrvalisDKMFile* document, const char* name) {
    return MakeScriptIdentifier(DocumentOf(document), name);
}

}  // namespace body

// One constant per entry, of the entry's own type: the framed body, or the
// pending answer.
namespace slot {
// Initialising a constant of the entry's own type makes the compiler compare signatures: a body
// that has drifted from the suite list fails to build. The body must also bear exactly the name in
// the list.
#define ORVALIS_DKM_FILE_SLOT_Framed(name) \
    inline constexpr OrvDKMFile_##name##_fn name = &EntryFrame<&body::name>::Call;
// Needs the entry's type alone, so a Pending row has no body. Changing a row to Framed requires a
// function of that name in body.
#define ORVALIS_DKM_FILE_SLOT_Pending(name) \
    inline constexpr OrvDKMFile_##name##_fn name = &PendingEntry<OrvDKMFile_##name##_fn>::Call;
// The kind is pasted onto the macro name: a Framed row for MoveLibraryItem becomes
// slot::MoveLibraryItem, set to its framed body. A third kind would need a slot macro of its own.
// The other columns are not used here.
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) ORVALIS_DKM_FILE_SLOT_##kind(name)
#include "orvalis/dkm_file_suite.def"
#undef ORVALIS_DKM_FILE_SLOT_Pending
#undef ORVALIS_DKM_FILE_SLOT_Framed
}  // namespace slot

// Settings for suite_table.h, which have to be defined before it is included. They name the same
// list the slots were made from, so the table and the slots come from the same rows.
#define ORVALIS_SUITE_LIST "orvalis/dkm_file_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisDKMFileSuite
#define ORVALIS_SUITE_WORDS ORVALIS_DKM_FILE_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kDKMFileSuite
#define ORVALIS_SUITE_ENTRY(name) slot::name
#include "frame/suite_table.h"

}  // namespace

// Gives the address of a constant with static lifetime, so the host may keep it and has nothing to
// release.
const void* GetDKMFileSuite() { return &kDKMFileSuite; }

}  // namespace orvl
