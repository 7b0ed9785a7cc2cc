/*
 * Opens package entries as streams, as handle-and-table pairs for the host or as XML writers, and
 * moves an entry by copy and delete. An open turns a name, index or item into a path, lets the
 * container open the entry there and wraps the entry's stream with shares of container and entry,
 * so that both outlive it. Writing over a file deletes it first, which is why the refusals come
 * before ReplaceFile or Delete. Helpers fail by throwing, and Run or the writer's own handler
 * makes a document record of that. Close finishes an output entry.
 */
#include "document/entry_streams.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "document/dkm_item.h"
#include "document/document_container.h"
#include "document/library_items.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/context/element_stack.h"
#include "frame/io/library_tables.h"
#include "frame/vocabulary/namespaces.h"

namespace orvl {
namespace {

using vtrs::TRSError;

constexpr std::string_view kRootDocument = "DOMDocument.xml";
constexpr std::string_view kBrushDefinitions = "PaintBrushDefinitions.xml";
constexpr std::string_view kNamedFiles[] = {
    "META-INF/metadata.xml",
    "MobileSettings.xml",
    "PublishSettings.xml",
};
// The piece in which an entry is copied.
constexpr size_t kCopyPiece = 16192;
// What a writer on an entry collects before handing it to the entry: the
// file system takes larger writes at a lower cost per byte (the entry's data
// start wherever the package puts them, seldom on a page boundary).
constexpr size_t kEntryWriterFlushSize = 256 * 1024;

// A failure of an entry operation: the catching body fills the record.
struct EntryFailure {};

void Require(bool condition) {
    if (!condition) throw EntryFailure{};
}

// The TLF element callbacks of a DKM writer: TLF elements become DKM ones.
void BeginTLFAsDKM(OrvalisTLFWriterData* writer, int32_t id) {
    // The cast holds because CreateDocumentWriter installs these callbacks on an EntryWriterData,
    // which derives from OrvalisDKMWriterData. The id goes through unchanged.
    BeginDKMElement(static_cast<OrvalisDKMWriterData*>(writer), id);
}
void EndTLFAsDKM(OrvalisTLFWriterData* writer, int32_t id) {
    EndDKMElement(static_cast<OrvalisDKMWriterData*>(writer), id);
}
// The first DKM element id of TLF markup inside a document, less one.
constexpr uint32_t kDKMTLFBaseId = 353;

// A caller's stream table: present and no longer than the kind's; checked
// before anything is opened.
template <typename Table>
Table& CallerTable(Table* const* table, uint64_t functions) {
    // A smaller count is accepted, and the caller then gets just the functions it has room for. A
    // larger one would make ExportTable read past the end of the library's table.
    Require(table != nullptr && *table != nullptr && (*table)->count <= functions);
    return **table;
}

// Copies the first count function words of the library's table behind the
// caller's count word; the count word and the words past it stay.
template <typename Table>
void ExportTable(Table& caller, const Table& library) {
    // The copy starts 8 bytes in, behind the count word: a count of 5 writes 5 * 8 = 40 bytes, at
    // offsets 8 to 47. Nothing here limits the count, so CallerTable must have accepted it first.
    std::memcpy(reinterpret_cast<char*>(&caller) + sizeof(uint64_t),
                reinterpret_cast<const char*>(&library) + sizeof(uint64_t),
                caller.count * sizeof(uint64_t));
}

// Hands a stream to the host: its handle (the library's object) and the
// library's table words. The host owns the stream from here on.
void ExportInput(std::unique_ptr<vtrs::ITRSInputStream> stream, void** handle,
                 OrvalisInputStreamTable& table) {
    ExportTable(table, *GetInputStreamSuite());
    *handle = ToHandle(stream.release());
}
void ExportOutput(std::unique_ptr<vtrs::ITRSOutputStream> stream, void** handle,
                  OrvalisOutputStreamTable& table) {
    ExportTable(table, *GetOutputStreamSuite());
    *handle = ToHandle(stream.release());
}

std::shared_ptr<OrvalisCustomContainer> ContainerOf(DKMFile& document) {
    // A closed container counts as none. The returned share keeps the container object alive while
    // the caller or a stream holds it.
    Require(document.container != nullptr && !document.container->closed());
    return document.container;
}

std::string FolderPath(const char* name, int32_t folder) {
    const std::optional<std::string_view> prefix = FolderPrefix(folder);
    // The name is checked before it is joined, because one such as "../x" would lead out of the
    // prefix's folder. A folder number without a prefix fails here too.
    Require(prefix.has_value() && name != nullptr && !HasDotSegment(name));
    std::string path(*prefix);
    path += name;
    return path;
}

// A file item of this document.
DKMItem& FileItemOf(DKMFile& document, OrvalisItem* handle) {
    // Folder items pass as well, so both callers refuse them on their own. An item of another
    // document fails because its container is a different object, even when the path exists in
    // both.
    DKMItem* item = LiveItem(handle);
    Require(item != nullptr && document.container != nullptr &&
            item->Container() == document.container.get());
    return *item;
}

// The date and time of an entry as the container takes them: two words.
struct DateTimeWords {
    // A given value of 0 differs from none given: get() returns the words {0, 0} for the first and
    // null for the second. The pointer leads into this object, which must outlive its use.
    explicit DateTimeWords(const uint32_t* dosDateTime) {
        if (dosDateTime != nullptr) {
            words[0] = *dosDateTime;
            given = true;
        }
    }
    const uint32_t* get() const { return given ? words : nullptr; }
    uint32_t words[2] = {0, 0};
    bool given = false;
};

// Opens an output stream on a freshly opened file entry.
std::unique_ptr<EntryOutputStream> OpenEntryOutput(std::shared_ptr<OrvalisCustomContainer> container,
                                                   std::shared_ptr<OrvalisCustomContainerEntry> entry,
                                                   uint32_t compress, const uint32_t* dosDateTime,
                                                   bool checksum) {
    // Any nonzero compress becomes 1, so 5 and 1 act alike. The setting is made before the stream
    // opens, so that it is in place for the first byte.
    entry->SetCompression(compress != 0 ? 1 : 0);
    const DateTimeWords words(dosDateTime);
    std::shared_ptr<OrvalisOutputStream> stream = entry->OpenOutputStream(words.get(), checksum);
    return std::make_unique<EntryOutputStream>(EntryShares{std::move(container), std::move(entry)},
                                               std::move(stream));
}

// The existing file at the path is deleted; a new entry is opened there.
std::shared_ptr<OrvalisCustomContainerEntry> ReplaceFile(OrvalisCustomContainer& container,
                                                         const std::string& path) {
    if (container.GetEntryType(path.c_str()) == kEntryFile)
        container.OpenFile(path.c_str(), false)->Delete();
    return container.OpenFile(path.c_str(), false);
}

// Runs an operation and maps its end to a result: a normal return, early ones included, gives
// null, and any exception gives the one domain and code passed in, whatever was thrown. clearFirst
// chooses between FailDocument and FailDocumentKeeping.
template <typename Body>
TRSError* Run(DKMFile& document, uint64_t domain, uint64_t code, bool clearFirst, Body body) {
    try {
        body();
        return nullptr;
    } catch (...) {
        return clearFirst ? FailDocument(document, domain, code)
                          : FailDocumentKeeping(document, domain, code);
    }
}

}  // namespace

// Maps a document name to its package path. The two root names match exactly, case included:
// "DOMDocument.xml" stays as it is, while "domdocument.xml" becomes "LIBRARY/domdocument.xml". Dot
// segments are not looked for, so callers check the name first.
std::string DocumentEntryPath(const char* name) {
    if (name == nullptr) return std::string(kRootDocument);
    const std::string_view given(name);
    if (given == kRootDocument || given == kBrushDefinitions) return std::string(given);
    std::string path("LIBRARY/");
    path += given;
    return path;
}

std::optional<std::string_view> NamedFilePath(int32_t index) {
    // Valid indexes are 0 to 2. The negative test guards the cast, which would turn -1 into a huge
    // unsigned value.
    if (index < 0 || static_cast<size_t>(index) >= std::size(kNamedFiles)) return std::nullopt;
    return kNamedFiles[index];
}

// ------------------------------------------------------------- streams

void EntryShares::RequireOpen() const {
    // A share keeps the container object in memory but not open, so the streams ask here before
    // they use the inner stream. Once the container is closed they throw kAdapterNoObject.
    ThrowUnless(container != nullptr && !container->closed(), kAdapterNoObject);
}

EntryInputStream::EntryInputStream(EntryShares shares, std::shared_ptr<OrvalisInputStream> stream)
    : shares_(std::move(shares)), stream_(std::move(stream)) {}
// The stream goes first, while the shares still hold its entry and container, whatever order the
// members are declared in.
EntryInputStream::~EntryInputStream() { stream_.reset(); }

vtrs::ITRSInputStream& EntryInputStream::In() const {
    shares_.RequireOpen();
    return *stream_->stream();
}
uint64_t EntryInputStream::Tell() { return In().Tell(); }
uint64_t EntryInputStream::GetSize() { return In().GetSize(); }
uint64_t EntryInputStream::GetRemaining() { return In().GetRemaining(); }
bool EntryInputStream::IsEOF() { return In().IsEOF(); }
uint64_t EntryInputStream::Read(void* buffer, uint64_t size) {
    shares_.RequireOpen();
    return stream_->Read(buffer, size);
}
void EntryInputStream::Close(uint32_t how) { In().Close(how); }
uint64_t EntryInputStream::Skip(uint64_t count) { return In().Skip(count); }
void EntryInputStream::Reset() { In().Reset(); }

EntryOutputStream::EntryOutputStream(EntryShares shares, std::shared_ptr<OrvalisOutputStream> stream)
    : shares_(std::move(shares)), stream_(std::move(stream)) {}

EntryOutputStream::~EntryOutputStream() {
    // A stream dropped without Close is closed here so that its entry gets finished. A destructor
    // must not throw, so a failure is lost; a caller who needs to know of it calls Close first. If
    // the container is already closed, the inner stream is left alone.
    if (!closed_ && !shares_.container->closed()) {
        try {
            stream_->stream()->Close();
        } catch (...) {
        }
    }
    stream_.reset();
}

vtrs::ITRSOutputStream& EntryOutputStream::Out() const {
    shares_.RequireOpen();
    return *stream_->stream();
}
uint64_t EntryOutputStream::Write(const void* data, uint64_t size) {
    ThrowUnless(!closed_, kAdapterNoObject);
    return Out().Write(data, size);
}
void EntryOutputStream::Flush() { Out().Flush(); }
uint64_t EntryOutputStream::Tell() { return Out().Tell(); }
uint64_t EntryOutputStream::GetSize() { return Out().GetSize(); }
void EntryOutputStream::Close() {
    if (closed_) return;
    // Out() throws on a closed container, and closed_ is then still false. The flag is set before
    // the inner Close, so a Close that fails is not tried again by a second call or by the
    // destructor.
    vtrs::ITRSOutputStream& out = Out();
    closed_ = true;
    out.Close();
}

std::unique_ptr<EntryInputStream> OpenEntryInput(std::shared_ptr<OrvalisCustomContainer> container,
                                                 const std::string& path) {
    std::shared_ptr<OrvalisCustomContainerEntry> entry = container->OpenFile(path.c_str(), true);
    std::shared_ptr<OrvalisInputStream> stream = entry->OpenInputStream();
    return std::make_unique<EntryInputStream>(EntryShares{std::move(container), std::move(entry)},
                                              std::move(stream));
}

// ------------------------------------------------------------- writers

EntryWriterData::EntryWriterData(uint32_t contentCheckFlag, std::shared_ptr<EntryOutputStream> stream)
    : OrvalisDKMWriterData(contentCheckFlag), stream_(std::move(stream)) {
    SetOutputFlushSize(kEntryWriterFlushSize);
    BindOutput(std::shared_ptr<vtrs::ITRSOutputStream>(stream_));
}

EntryWriterData::~EntryWriterData() = default;

// Ends the entry. The bytes still collected go out first, because EntryOutputStream refuses writes
// after its Close. Errors of both steps reach the caller, unlike those met in the stream's
// destructor.
void EntryWriterData::FinishEntry() {
    FlushOutput();
    stream_->Close();
}

// Makes a writer on a fresh entry and hands it out through out, which is set to null before
// anything can fail. An existing file with overwrite off gives kCodeOpenPackage; the other
// failures give kCodeCreateRootWriter.
TRSError* CreateDocumentWriter(DKMFile& document, const char* name, bool overwrite,
                               uint32_t compress, OrvalisWriter** out, EntryWriterKind kind) {
    if (out != nullptr) *out = nullptr;
    try {
        Require(out != nullptr);
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        Require(name == nullptr || !HasDotSegment(name));
        const std::string path = DocumentEntryPath(name);
        if (!overwrite && container->GetEntryType(path.c_str()) == kEntryFile) {
            return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage);
        }
        std::shared_ptr<OrvalisCustomContainerEntry> entry = ReplaceFile(*container, path);
        std::shared_ptr<EntryOutputStream> stream =
            OpenEntryOutput(container, std::move(entry), compress, nullptr, false);
        // The test is on the path, so a null name and "DOMDocument.xml" both turn the content
        // check on. Entries under "LIBRARY/" and writers of kind kUnchecked go without it.
        const bool root = path == kRootDocument && kind != EntryWriterKind::kUnchecked;
        auto writer = std::make_unique<EntryWriterData>(root ? 1 : 0, std::move(stream));
        if (kind == EntryWriterKind::kDKM) {
            writer->tlf.startElement = &BeginTLFAsDKM;
            writer->tlf.endElement = &EndTLFAsDKM;
            writer->tlf.baseId = kDKMTLFBaseId;
            PushNamespaceURI(*writer, kDKMNamespaceURI);
        }
        *out = WriterHandle(writer.release());
        return nullptr;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeCreateRootWriter);
    }
}

// ------------------------------------------------------- host streams

TRSError* OpenEntryForReading(DKMFile& document, const char* name, void** handle,
                              OrvalisInputStreamTable* const* table, int32_t folder) {
    return Run(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, false, [&] {
        Require(handle != nullptr);
        *handle = nullptr;
        OrvalisInputStreamTable& caller = CallerTable(table, ORVALIS_INPUT_STREAM_FUNCTIONS);
        // The caller's table is filled only once the stream is open, so a failed open leaves its
        // words as they were.
        ExportInput(OpenEntryInput(ContainerOf(document), FolderPath(name, folder)), handle,
                    caller);
    });
}

TRSError* OpenItemForReading(DKMFile& document, OrvalisItem* item, void** handle,
                             OrvalisInputStreamTable* const* table) {
    if (handle != nullptr) *handle = nullptr;
    DKMItem* live = LiveItem(item);
    // A folder has its own domain and code, so it is sorted out before Run, which gives one code
    // to whatever fails inside. A dead handle goes on and fails in FileItemOf.
    if (live != nullptr && live->IsFolder())
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage);
    return Run(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, false, [&] {
        Require(handle != nullptr);
        OrvalisInputStreamTable& caller = CallerTable(table, ORVALIS_INPUT_STREAM_FUNCTIONS);
        DKMItem& file = FileItemOf(document, item);
        ExportInput(OpenEntryInput(ContainerOf(document), file.Path()), handle, caller);
    });
}

TRSError* OpenNamedFileForReading(DKMFile& document, int32_t namedFile, void** handle,
                                  OrvalisInputStreamTable* const* table) {
    // Null from this call does not promise a stream: when the file is missing, the handle is null
    // and the caller's table is untouched, so the caller must look at the handle.
    return Run(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage, true, [&] {
        Require(handle != nullptr);
        *handle = nullptr;
        OrvalisInputStreamTable& caller = CallerTable(table, ORVALIS_INPUT_STREAM_FUNCTIONS);
        const std::optional<std::string_view> path = NamedFilePath(namedFile);
        Require(path.has_value());
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        const std::string entryPath(*path);
        // A missing file is no failure: the handle stays null.
        if (container->GetEntryType(entryPath.c_str()) != kEntryFile) return;
        ExportInput(OpenEntryInput(std::move(container), entryPath), handle, caller);
    });
}

TRSError* OpenEntryForWriting(DKMFile& document, const char* name, void** handle,
                              OrvalisOutputStreamTable* const* table, bool overwrite,
                              uint32_t compress, int32_t folder, const uint32_t* dosDateTime,
                              bool checksum) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage, true, [&] {
        Require(handle != nullptr);
        *handle = nullptr;
        OrvalisOutputStreamTable& caller = CallerTable(table, ORVALIS_OUTPUT_STREAM_FUNCTIONS);
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        const std::string path = FolderPath(name, folder);
        // With overwrite off an existing file stops the call here, before ReplaceFile could delete
        // it.
        Require(overwrite || container->GetEntryType(path.c_str()) != kEntryFile);
        std::shared_ptr<OrvalisCustomContainerEntry> entry = ReplaceFile(*container, path);
        ExportOutput(OpenEntryOutput(container, std::move(entry), compress, dosDateTime, checksum),
                     handle, caller);
    });
}

TRSError* OpenItemForWriting(DKMFile& document, OrvalisItem* item, void** handle,
                             OrvalisOutputStreamTable* const* table, uint32_t compress,
                             const uint32_t* dosDateTime, bool checksum) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage, true, [&] {
        Require(handle != nullptr);
        *handle = nullptr;
        OrvalisOutputStreamTable& caller = CallerTable(table, ORVALIS_OUTPUT_STREAM_FUNCTIONS);
        DKMItem& file = FileItemOf(document, item);
        Require(!file.IsFolder());
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        // The path is taken before the delete, because the item gets it from the entry that is
        // about to go.
        const std::string path = file.Path();
        container->OpenFile(path.c_str(), false)->Delete();
        std::shared_ptr<OrvalisCustomContainerEntry> entry = container->OpenFile(path.c_str(), false);
        // The item is pointed at the new entry before that share is moved away below; otherwise
        // its later answers would come from the deleted entry.
        file.ReplaceEntry(entry);
        ExportOutput(OpenEntryOutput(container, std::move(entry), compress, dosDateTime, checksum),
                     handle, caller);
    });
}

TRSError* OpenNamedFileForWriting(DKMFile& document, int32_t namedFile, void** handle,
                                  OrvalisOutputStreamTable* const* table, uint32_t compress,
                                  const uint32_t* dosDateTime) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeOpenPackage, true, [&] {
        Require(handle != nullptr);
        *handle = nullptr;
        OrvalisOutputStreamTable& caller = CallerTable(table, ORVALIS_OUTPUT_STREAM_FUNCTIONS);
        const std::optional<std::string_view> path = NamedFilePath(namedFile);
        Require(path.has_value());
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        std::shared_ptr<OrvalisCustomContainerEntry> entry =
            ReplaceFile(*container, std::string(*path));
        ExportOutput(OpenEntryOutput(container, std::move(entry), compress, dosDateTime, false),
                     handle, caller);
    });
}

// Moves an entry by writing a copy and deleting the source only after the copy is finished. Both
// names are full package paths; no "LIBRARY/" is put in front.
TRSError* MoveEntryByCopy(DKMFile& document, const char* source, const char* destination) {
    return Run(document, ORVALIS_DOMAIN_WRITER, kCodeRenameRootFile, true, [&] {
        Require(source != nullptr && destination != nullptr && !HasDotSegment(source) &&
                !HasDotSegment(destination));
        std::shared_ptr<OrvalisCustomContainer> container = ContainerOf(document);
        std::shared_ptr<OrvalisCustomContainerEntry> from = container->OpenFile(source, true);
        const std::string sourcePath = from->GetPath();
        // Onto itself: the copy would read what it overwrites, and the delete
        // would remove the result.
        Require(sourcePath != destination);
        // One entry may answer to more than one spelling of its path, so the paths the container
        // reports are compared as well. A destination that does not exist cannot be the source and
        // is not opened for this.
        if (container->GetEntryType(destination) != kEntryNone)
            Require(container->OpenFile(destination, true)->GetPath() != sourcePath);
        std::shared_ptr<OrvalisCustomContainerEntry> to = container->OpenFile(destination, false);
        {
            std::shared_ptr<OrvalisInputStream> in = from->OpenInputStream();
            std::shared_ptr<OrvalisOutputStream> out = to->OpenOutputStream(nullptr, false);
            try {
                // With full reads, 40000 bytes go over as 16192, 16192 and 7616. A short read does
                // no harm, as just the bytes got are written, and 0 ends the loop.
                std::unique_ptr<char[]> piece(new char[kCopyPiece]);
                for (;;) {
                    const uint64_t got = in->Read(piece.get(), kCopyPiece);
                    if (got == 0) break;
                    out->Write(piece.get(), got);
                }
                // Closing inside the try makes a failure to finish the entry count as a failed
                // copy, so the source is not deleted.
                out->stream()->Close();
            } catch (...) {
                // No cut destination is left behind; the source stays.
                out.reset();
                // A failing delete is swallowed so that the original error is still rethrown.
                try {
                    to->Delete();
                } catch (...) {
                }
                throw;
            }
        }
        from->Delete();
    });
}

}  // namespace orvl
