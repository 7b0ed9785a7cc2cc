// The six tables of library_tables.h. Each table is built from its row list
// in orvalis/host_io.h; each row names a function of the same name in the
// namespace of its table, whose body calls the interface operation.
#include "frame/io/library_tables.h"

#include <memory>

#include "frame/error.h"

namespace orvl {
namespace {

// Function 1 of every table.
template <typename Object>
void ReleaseObject(void* handle) {
    if (handle == nullptr) return;
    try {
        delete static_cast<Object*>(handle);
    } catch (...) {
    }
}

// Functions 2 and up: Body takes the object and the function's arguments and
// returns the status. A null handle or an escaping exception answers Fail.
template <uint32_t Fail, auto Body>
struct Guard;

template <uint32_t Fail, typename Object, typename... Args, uint32_t (*Body)(Object*, Args...)>
struct Guard<Fail, Body> {
    static uint32_t Call(void* handle, Args... args) {
        if (handle == nullptr) return Fail;
        try {
            return Body(static_cast<Object*>(handle), args...);
        } catch (...) {
            return Fail;
        }
    }
};

constexpr uint32_t kContainerFailed = 1;
constexpr uint32_t kStreamFailed = 5;

template <auto Body>
constexpr auto Container = &Guard<kContainerFailed, Body>::Call;
template <auto Body>
constexpr auto Stream = &Guard<kStreamFailed, Body>::Call;

template <typename T>
void Clear(T* out) {
    if (out != nullptr) *out = T();
}
template <typename T, typename V>
void Store(T* out, V value) {
    if (out != nullptr) *out = static_cast<T>(value);
}

// A read that claims more bytes than the buffer holds has failed.
uint64_t CheckedCount(uint64_t count, uint64_t size) {
    ThrowIf(count > size, 2);
    return count;
}

}  // namespace

namespace input_stream_suite {
using vtrs::ITRSInputStream;
namespace body {
uint32_t Read(ITRSInputStream* s, void* buffer, uint64_t size, uint64_t* bytesRead) {
    Clear(bytesRead);
    Store(bytesRead, CheckedCount(s->Read(buffer, size), size));
    return 0;
}
uint32_t Tell(ITRSInputStream* s, uint64_t* out) {
    Clear(out);
    Store(out, s->Tell());
    return 0;
}
uint32_t GetSize(ITRSInputStream* s, uint64_t* out) {
    Clear(out);
    Store(out, s->GetSize());
    return 0;
}
uint32_t GetRemaining(ITRSInputStream* s, uint64_t* out) {
    Clear(out);
    Store(out, s->GetRemaining());
    return 0;
}
uint32_t IsEOF(ITRSInputStream* s, uint32_t* out) {
    Clear(out);
    Store(out, s->IsEOF() ? 1u : 0u);
    return 0;
}
uint32_t Close(ITRSInputStream* s, uint32_t how) {
    s->Close(how);
    return 0;
}
uint32_t Skip(ITRSInputStream* s, uint64_t count, uint64_t* out) {
    Clear(out);
    Store(out, s->Skip(count));
    return 0;
}
uint32_t Reset(ITRSInputStream* s) {
    s->Reset();
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSInputStream>;
constexpr auto Read = Stream<&body::Read>;
constexpr auto Tell = Stream<&body::Tell>;
constexpr auto GetSize = Stream<&body::GetSize>;
constexpr auto GetRemaining = Stream<&body::GetRemaining>;
constexpr auto IsEOF = Stream<&body::IsEOF>;
constexpr auto Close = Stream<&body::Close>;
constexpr auto Skip = Stream<&body::Skip>;
constexpr auto Reset = Stream<&body::Reset>;
}  // namespace input_stream_suite

namespace output_stream_suite {
using vtrs::ITRSOutputStream;
namespace body {
uint32_t Write(ITRSOutputStream* s, const void* data, uint64_t size, uint64_t* bytesWritten) {
    Clear(bytesWritten);
    Store(bytesWritten, s->Write(data, size));
    return 0;
}
uint32_t Flush(ITRSOutputStream* s) {
    s->Flush();
    return 0;
}
uint32_t Tell(ITRSOutputStream* s, uint64_t* out) {
    Clear(out);
    Store(out, s->Tell());
    return 0;
}
uint32_t GetSize(ITRSOutputStream* s, uint64_t* out) {
    Clear(out);
    Store(out, s->GetSize());
    return 0;
}
uint32_t Close(ITRSOutputStream* s) {
    s->Close();
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSOutputStream>;
constexpr auto Write = Stream<&body::Write>;
constexpr auto Flush = Stream<&body::Flush>;
constexpr auto Tell = Stream<&body::Tell>;
constexpr auto GetSize = Stream<&body::GetSize>;
constexpr auto Close = Stream<&body::Close>;
}  // namespace output_stream_suite

namespace file_suite {
using vtrs::ITRSFile;
namespace body {
// The file functions whose only result is the operation's bool.
template <auto Op, typename... Args>
uint32_t Flagged(ITRSFile* f, Args... args, bool* ok) {
    Clear(ok);
    Store(ok, (f->*Op)(args...));
    return 0;
}
uint32_t GetOpenMode(ITRSFile* f, uint32_t* out) {
    Clear(out);
    Store(out, f->GetOpenMode());
    return 0;
}
uint32_t Close(ITRSFile* f, bool* ok) { return Flagged<&ITRSFile::Close>(f, ok); }
uint32_t Read(ITRSFile* f, void* buffer, uint64_t size, uint64_t* bytesRead, bool* ok) {
    Clear(bytesRead);
    Clear(ok);
    uint64_t count = 0;
    const bool done = f->Read(buffer, size, &count);
    Store(bytesRead, CheckedCount(count, size));
    Store(ok, done);
    return 0;
}
uint32_t Write(ITRSFile* f, const void* data, uint64_t size, bool* ok) {
    return Flagged<&ITRSFile::Write, const void*, uint64_t>(f, data, size, ok);
}
uint32_t Seek(ITRSFile* f, int64_t offset, uint32_t origin, bool* ok) {
    return Flagged<&ITRSFile::Seek, int64_t, uint32_t>(f, offset, origin, ok);
}
uint32_t Tell(ITRSFile* f, uint64_t* position, bool* ok) {
    Clear(position);
    Clear(ok);
    uint64_t at = 0;
    const bool done = f->Tell(&at);
    Store(position, at);
    Store(ok, done);
    return 0;
}
uint32_t Flush(ITRSFile* f, bool* ok) { return Flagged<&ITRSFile::Flush>(f, ok); }
uint32_t Truncate(ITRSFile* f, uint64_t length, bool* ok) {
    return Flagged<&ITRSFile::Truncate, uint64_t>(f, length, ok);
}
uint32_t GetFileSystem(ITRSFile* f, void** fileSystem, const OrvalisFileSystemTable** table) {
    Clear(fileSystem);
    Clear(table);
    std::unique_ptr<vtrs::ITRSFileSystem> result(f->GetFileSystem());
    if (fileSystem == nullptr || table == nullptr) return kStreamFailed;
    *table = GetFileSystemSuite();
    *fileSystem = result != nullptr ? ToHandle(result.release()) : nullptr;
    return 0;
}
uint32_t GetName(ITRSFile* f, const char** out) {
    Clear(out);
    Store(out, f->GetName());
    return 0;
}
uint32_t GetCapabilities(ITRSFile* f, uint32_t* out) {
    Clear(out);
    Store(out, f->GetCapabilities());
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSFile>;
constexpr auto GetOpenMode = Stream<&body::GetOpenMode>;
constexpr auto Close = Stream<&body::Close>;
constexpr auto Read = Stream<&body::Read>;
constexpr auto Write = Stream<&body::Write>;
constexpr auto Seek = Stream<&body::Seek>;
constexpr auto Tell = Stream<&body::Tell>;
constexpr auto Flush = Stream<&body::Flush>;
constexpr auto Truncate = Stream<&body::Truncate>;
constexpr auto GetFileSystem = Stream<&body::GetFileSystem>;
constexpr auto GetName = Stream<&body::GetName>;
constexpr auto GetCapabilities = Stream<&body::GetCapabilities>;
}  // namespace file_suite

namespace file_system_suite {
using vtrs::ITRSFile;
using vtrs::ITRSFileSystem;
namespace body {
// Hands a file the file system opened to the host, or answers 5 when there
// is none; the out-parameters are written only on success.
uint32_t HandOut(ITRSFile* opened, void** file, const OrvalisFileTable** table) {
    std::unique_ptr<ITRSFile> result(opened);
    if (result == nullptr || file == nullptr || table == nullptr) return kStreamFailed;
    *table = GetFileSuite();
    *file = ToHandle(result.release());
    return 0;
}
uint32_t OpenFile(ITRSFileSystem* fs, uint64_t argument1, uint64_t argument2, void** file,
                  const OrvalisFileTable** table) {
    return HandOut(fs->OpenFile(argument1, argument2), file, table);
}
uint32_t CreateTempFile(ITRSFileSystem* fs, void** file, const OrvalisFileTable** table) {
    return HandOut(fs->CreateTempFile(), file, table);
}
uint32_t OpenFileAlt(ITRSFileSystem* fs, const char* path, uint32_t mode, void** file,
                     const OrvalisFileTable** table) {
    return HandOut(fs->OpenFileAlt(path, mode), file, table);
}
uint32_t DeleteFile(ITRSFileSystem* fs, const char* path, bool* ok) {
    Clear(ok);
    Store(ok, fs->DeleteFile(path));
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSFileSystem>;
constexpr auto OpenFile = Stream<&body::OpenFile>;
constexpr auto CreateTempFile = Stream<&body::CreateTempFile>;
constexpr auto OpenFileAlt = Stream<&body::OpenFileAlt>;
constexpr auto DeleteFile = Stream<&body::DeleteFile>;
}  // namespace file_system_suite

namespace container_entry_suite {
using vtrs::ITRSInputStream;
using vtrs::ITRSOutputStream;
namespace body {
using Entry = ICustomContainerEntry;
uint32_t GetType(Entry* e, uint32_t* kind) { return e->GetType(kind); }
uint32_t GetPath(Entry* e, const char** path) { return e->GetPath(path); }
uint32_t Delete(Entry* e) { return e->Delete(); }
uint32_t CreateFolder(Entry* e) { return e->CreateFolder(); }
uint32_t GetSize(Entry* e, uint64_t* size) { return e->GetSize(size); }
uint32_t GetStoredSize(Entry* e, uint64_t* size) { return e->GetStoredSize(size); }
uint32_t SetCompression(Entry* e, uint32_t method) { return e->SetCompression(method); }
// Hands an opened stream to the host on status 0; otherwise the stream, if
// any, is deleted and the out-parameters are left alone.
template <typename Stream, typename Table>
uint32_t HandOut(uint32_t status, Stream* opened, void** stream, const Table** table,
                 const Table* library) {
    std::unique_ptr<Stream> result(opened);
    if (status != kStatusOk) return status;
    if (stream == nullptr || table == nullptr) return kContainerFailed;
    *table = library;
    *stream = ToHandle(result.release());
    return kStatusOk;
}
uint32_t OpenInputStream(Entry* e, void** stream, const OrvalisInputStreamTable** table) {
    ITRSInputStream* opened = nullptr;
    const uint32_t status = e->OpenInputStream(&opened);
    return HandOut(status, opened, stream, table, GetInputStreamSuite());
}
uint32_t OpenOutputStream(Entry* e, void** stream, const OrvalisOutputStreamTable** table,
                          const uint32_t* typeCreator, bool compress) {
    ITRSOutputStream* opened = nullptr;
    const uint32_t status = e->OpenOutputStream(&opened, typeCreator, compress);
    return HandOut(status, opened, stream, table, GetOutputStreamSuite());
}
uint32_t GetMacTypeCreator(Entry* e, uint32_t* typeCreator) {
    return e->GetMacTypeCreator(typeCreator);
}
uint32_t GetCRC32(Entry* e, uint32_t* crc) { return e->GetCRC32(crc); }
}  // namespace body
constexpr auto Release = &ReleaseObject<ICustomContainerEntry>;
constexpr auto GetType = Container<&body::GetType>;
constexpr auto GetPath = Container<&body::GetPath>;
constexpr auto Delete = Container<&body::Delete>;
constexpr auto CreateFolder = Container<&body::CreateFolder>;
constexpr auto GetSize = Container<&body::GetSize>;
constexpr auto GetStoredSize = Container<&body::GetStoredSize>;
constexpr auto SetCompression = Container<&body::SetCompression>;
constexpr auto OpenInputStream = Container<&body::OpenInputStream>;
constexpr auto OpenOutputStream = Container<&body::OpenOutputStream>;
constexpr auto GetMacTypeCreator = Container<&body::GetMacTypeCreator>;
constexpr auto GetCRC32 = Container<&body::GetCRC32>;
}  // namespace container_entry_suite

namespace container_suite {
namespace body {
using C = ICustomContainer;
// Hands an entry to the host with the entry table, whatever the status and
// even when it is null (the end of a walk).
uint32_t HandOut(uint32_t status, ICustomContainerEntry* opened, void** entry,
                 const OrvalisContainerEntryTable** table) {
    std::unique_ptr<ICustomContainerEntry> result(opened);
    if (entry == nullptr || table == nullptr)
        return status != kStatusOk ? status : kContainerFailed;
    *table = GetContainerEntrySuite();
    *entry = result != nullptr ? ToHandle(result.release()) : nullptr;
    return status;
}
uint32_t GetPath(C* c, const char** path) { return c->GetPath(path); }
uint32_t SaveAs(C* c, const char* path) { return c->SaveAs(path); }
uint32_t Close(C* c) { return c->Close(); }
uint32_t GetMimeType(C* c, const char** mimeType) { return c->GetMimeType(mimeType); }
uint32_t SetMimeType(C* c, const char* mimeType) { return c->SetMimeType(mimeType); }
uint32_t GetEntryType(C* c, const char* path, uint32_t* kind) {
    return c->GetEntryType(path, kind);
}
uint32_t OpenFolder(C* c, const char* path, void** entry, const OrvalisContainerEntryTable** table,
                    bool mustExist) {
    ICustomContainerEntry* opened = nullptr;
    const uint32_t status = c->OpenFolder(path, &opened, mustExist);
    return HandOut(status, opened, entry, table);
}
uint32_t OpenFile(C* c, const char* path, void** entry, const OrvalisContainerEntryTable** table,
                  bool mustExist) {
    ICustomContainerEntry* opened = nullptr;
    const uint32_t status = c->OpenFile(path, &opened, mustExist);
    return HandOut(status, opened, entry, table);
}
uint32_t GetFirstEntry(C* c, void** entry, const OrvalisContainerEntryTable** table) {
    ICustomContainerEntry* opened = nullptr;
    const uint32_t status = c->GetFirstEntry(&opened);
    return HandOut(status, opened, entry, table);
}
uint32_t GetNextEntry(C* c, void** entry, const OrvalisContainerEntryTable** table) {
    ICustomContainerEntry* opened = nullptr;
    const uint32_t status = c->GetNextEntry(&opened);
    return HandOut(status, opened, entry, table);
}
uint32_t DeleteFolder(C* c, const char* path) { return c->DeleteFolder(path); }
uint32_t MoveEntry(C* c, const char* source, const char* destination) {
    return c->MoveEntry(source, destination);
}
uint32_t CopyEntry(C* c, const char* source, const char* destination, bool overwrite) {
    return c->CopyEntry(source, destination, overwrite);
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ICustomContainer>;
constexpr auto GetPath = Container<&body::GetPath>;
constexpr auto SaveAs = Container<&body::SaveAs>;
constexpr auto Close = Container<&body::Close>;
constexpr auto GetMimeType = Container<&body::GetMimeType>;
constexpr auto SetMimeType = Container<&body::SetMimeType>;
constexpr auto GetEntryType = Container<&body::GetEntryType>;
constexpr auto OpenFolder = Container<&body::OpenFolder>;
constexpr auto OpenFile = Container<&body::OpenFile>;
constexpr auto GetFirstEntry = Container<&body::GetFirstEntry>;
constexpr auto GetNextEntry = Container<&body::GetNextEntry>;
constexpr auto DeleteFolder = Container<&body::DeleteFolder>;
constexpr auto MoveEntry = Container<&body::MoveEntry>;
constexpr auto CopyEntry = Container<&body::CopyEntry>;
}  // namespace container_suite

namespace {

// Each table: its count, then the row list's functions in order. Brace
// initialisation refuses any function whose type differs from its row.
#define ORVALIS_IO_ROW_(P, k, ret, name, params) P::name,

constexpr OrvalisInputStreamTable kInputStreamSuite = {
    ORVALIS_INPUT_STREAM_FUNCTIONS, ORVALIS_INPUT_STREAM_LIST(ORVALIS_IO_ROW_, input_stream_suite)};
constexpr OrvalisOutputStreamTable kOutputStreamSuite = {
    ORVALIS_OUTPUT_STREAM_FUNCTIONS,
    ORVALIS_OUTPUT_STREAM_LIST(ORVALIS_IO_ROW_, output_stream_suite)};
constexpr OrvalisFileTable kFileSuite = {ORVALIS_FILE_FUNCTIONS,
                                         ORVALIS_FILE_LIST(ORVALIS_IO_ROW_, file_suite)};
constexpr OrvalisFileSystemTable kFileSystemSuite = {
    ORVALIS_FILE_SYSTEM_FUNCTIONS, ORVALIS_FILE_SYSTEM_LIST(ORVALIS_IO_ROW_, file_system_suite)};
constexpr OrvalisContainerEntryTable kContainerEntrySuite = {
    ORVALIS_CONTAINER_ENTRY_FUNCTIONS,
    ORVALIS_CONTAINER_ENTRY_LIST(ORVALIS_IO_ROW_, container_entry_suite)};
constexpr OrvalisContainerTable kContainerSuite = {
    ORVALIS_CONTAINER_FUNCTIONS, ORVALIS_CONTAINER_LIST(ORVALIS_IO_ROW_, container_suite)};

#undef ORVALIS_IO_ROW_

}  // namespace

const OrvalisContainerTable* GetContainerSuite() { return &kContainerSuite; }
const OrvalisContainerEntryTable* GetContainerEntrySuite() { return &kContainerEntrySuite; }
const OrvalisInputStreamTable* GetInputStreamSuite() { return &kInputStreamSuite; }
const OrvalisOutputStreamTable* GetOutputStreamSuite() { return &kOutputStreamSuite; }
const OrvalisFileTable* GetFileSuite() { return &kFileSuite; }
const OrvalisFileSystemTable* GetFileSystemSuite() { return &kFileSystemSuite; }

}  // namespace orvl
