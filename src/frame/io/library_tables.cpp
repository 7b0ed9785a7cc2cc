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
        // The cast is valid only if the handle became a void pointer from exactly this interface
        // type, as ToHandle ensures. The address of a derived object can differ from that of its
        // interface part, and the delete would then act on the wrong address.
        delete static_cast<Object*>(handle);
    } catch (...) {
    }
}

// Functions 2 and up: Body takes the object and the function's arguments and
// returns the status. A null handle or an escaping exception answers Fail.
template <uint32_t Fail, auto Body>
struct Guard;

// Takes the signature apart to build the table function: the first parameter of Body becomes a
// void handle and the rest stay as they are. The stream body Read(ITRSInputStream*, void*,
// uint64_t, uint64_t*) thus gives Call(void*, void*, uint64_t, uint64_t*).
template <uint32_t Fail, typename Object, typename... Args, uint32_t (*Body)(Object*, Args...)>
struct Guard<Fail, Body> {
    static uint32_t Call(void* handle, Args... args) {
        // Body does not run for a null handle, so the out-parameters are not even cleared.
        if (handle == nullptr) return Fail;
        try {
            return Body(static_cast<Object*>(handle), args...);
        } catch (...) {
            // No exception may cross into the host, which need not be C++. The error number is
            // lost on the way: a status_error thrown by a host adapter underneath also comes out
            // as plain Fail.
            return Fail;
        }
    }
};

// Fail values for the two families of tables: 1 for containers and their entries, 5 for streams,
// files and file systems.
constexpr uint32_t kContainerFailed = 1;
constexpr uint32_t kStreamFailed = 5;

// Container and Stream differ only in the Fail value they fix. Each yields a plain function
// pointer that can be stored in a table row.
template <auto Body>
constexpr auto Container = &Guard<kContainerFailed, Body>::Call;
template <auto Body>
constexpr auto Stream = &Guard<kStreamFailed, Body>::Call;

template <typename T>
void Clear(T* out) {
    // A host may pass null for a result it does not want; here and in Store that skips the write,
    // while the operation itself still runs.
    if (out != nullptr) *out = T();
}
template <typename T, typename V>
void Store(T* out, V value) {
    if (out != nullptr) *out = static_cast<T>(value);
}

// Bodies made from an interface operation:
//   Returned<Op, Out>  passes the operation's result through the function's
//                      last out-parameter (cleared first) and answers 0;
//   Invoked<Op>        calls the operation, ignores its result, answers 0;
//   Forwarded<Op>      answers the operation's own status.
template <auto Op, typename Out>
struct Returned;
// Out is given separately because a row may store another type than the operation returns. IsEOF
// returns bool but its row stores a uint32_t, so true arrives as 1, the one value the host stream
// adapter accepts as end of stream.
template <typename Object, typename R, typename... Args, R (Object::*Op)(Args...), typename Out>
struct Returned<Op, Out> {
    static uint32_t Call(Object* object, Args... args, Out* out) {
        // Cleared before the call, so that an operation that throws leaves the host a zero beside
        // the failure status and not an old value.
        Clear(out);
        Store(out, (object->*Op)(args...));
        // Status 0 means only that the operation ran to its end. An operation that returns false,
        // such as a refused DeleteFile, still answers 0 and reports the false through out.
        return 0;
    }
};

template <auto Op>
struct Invoked;
template <typename Object, typename R, typename... Args, R (Object::*Op)(Args...)>
struct Invoked<Op> {
    static uint32_t Call(Object* object, Args... args) {
        (object->*Op)(args...);
        return 0;
    }
};

template <auto Op>
struct Forwarded;
// Matches only operations that return uint32_t, so using it on a bool or void operation does not
// compile. Nothing is cleared here: what the out-parameters hold after a failure is up to the
// operation.
template <typename Object, typename... Args, uint32_t (Object::*Op)(Args...)>
struct Forwarded<Op> {
    static uint32_t Call(Object* object, Args... args) { return (object->*Op)(args...); }
};

// A read that claims more bytes than the buffer holds has failed.
uint64_t CheckedCount(uint64_t count, uint64_t size) {
    // The throw ends in Guard, which answers 5. With a size of 100, a count of 100 passes and 101
    // fails.
    ThrowIf(count > size, kAdapterShortTransfer);
    return count;
}

}  // namespace

namespace input_stream_suite {
using vtrs::ITRSInputStream;
namespace body {
uint32_t Read(ITRSInputStream* s, void* buffer, uint64_t size, uint64_t* bytesRead) {
    Clear(bytesRead);
    // The check runs before Store, so after an impossible count bytesRead still holds the 0 from
    // Clear.
    Store(bytesRead, CheckedCount(s->Read(buffer, size), size));
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSInputStream>;
constexpr auto Read = Stream<&body::Read>;
constexpr auto Tell = Stream<&Returned<&ITRSInputStream::Tell, uint64_t>::Call>;
constexpr auto GetSize = Stream<&Returned<&ITRSInputStream::GetSize, uint64_t>::Call>;
constexpr auto GetRemaining = Stream<&Returned<&ITRSInputStream::GetRemaining, uint64_t>::Call>;
constexpr auto IsEOF = Stream<&Returned<&ITRSInputStream::IsEOF, uint32_t>::Call>;
constexpr auto Close = Stream<&Invoked<&ITRSInputStream::Close>::Call>;
constexpr auto Skip = Stream<&Returned<&ITRSInputStream::Skip, uint64_t>::Call>;
constexpr auto Reset = Stream<&Invoked<&ITRSInputStream::Reset>::Call>;
}  // namespace input_stream_suite

namespace output_stream_suite {
using vtrs::ITRSOutputStream;
namespace body {
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSOutputStream>;
// A short count is not an error at this level: if the stream takes 60 of 100 bytes, the host gets
// status 0 and 60, and must compare the count with the size itself.
constexpr auto Write = Stream<&Returned<&ITRSOutputStream::Write, uint64_t>::Call>;
constexpr auto Flush = Stream<&Invoked<&ITRSOutputStream::Flush>::Call>;
constexpr auto Tell = Stream<&Returned<&ITRSOutputStream::Tell, uint64_t>::Call>;
constexpr auto GetSize = Stream<&Returned<&ITRSOutputStream::GetSize, uint64_t>::Call>;
constexpr auto Close = Stream<&Invoked<&ITRSOutputStream::Close>::Call>;
}  // namespace output_stream_suite

namespace file_suite {
using vtrs::ITRSFile;
namespace body {
uint32_t Read(ITRSFile* f, void* buffer, uint64_t size, uint64_t* bytesRead, bool* ok) {
    Clear(bytesRead);
    Clear(ok);
    // A local count gives the operation a valid pointer even when the host passed null for
    // bytesRead, and reads as 0 if the operation stores nothing.
    uint64_t count = 0;
    const bool done = f->Read(buffer, size, &count);
    // Checked before either result is stored, so an impossible count leaves both bytesRead and ok
    // cleared. A read that returns false with a possible count still hands over that count, with
    // status 0.
    Store(bytesRead, CheckedCount(count, size));
    Store(ok, done);
    return 0;
}
uint32_t Tell(ITRSFile* f, uint64_t* position, bool* ok) {
    Clear(position);
    Clear(ok);
    // As in Read, the operation writes to a local, so the host may leave out either result. The
    // position is stored even when the operation returns false.
    uint64_t at = 0;
    const bool done = f->Tell(&at);
    Store(position, at);
    Store(ok, done);
    return 0;
}
uint32_t GetFileSystem(ITRSFile* f, void** fileSystem, const OrvalisFileSystemTable** table) {
    Clear(fileSystem);
    Clear(table);
    // Owned from the moment it is returned, so the early return below deletes the file system
    // instead of leaking it.
    std::unique_ptr<vtrs::ITRSFileSystem> result(f->GetFileSystem());
    // Both pointers are required, since the host can neither use nor release a handle without its
    // table.
    if (fileSystem == nullptr || table == nullptr) return kStreamFailed;
    *table = GetFileSystemSuite();
    *fileSystem = result != nullptr ? ToHandle(result.release()) : nullptr;
    // Having no file system is a normal answer here: the host gets status 0, the table and a null
    // handle. A missing file in file_system_suite answers 5 instead.
    return 0;
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSFile>;
constexpr auto GetOpenMode = Stream<&Returned<&ITRSFile::GetOpenMode, uint32_t>::Call>;
constexpr auto Close = Stream<&Returned<&ITRSFile::Close, bool>::Call>;
constexpr auto Read = Stream<&body::Read>;
constexpr auto Write = Stream<&Returned<&ITRSFile::Write, bool>::Call>;
constexpr auto Seek = Stream<&Returned<&ITRSFile::Seek, bool>::Call>;
constexpr auto Tell = Stream<&body::Tell>;
constexpr auto Flush = Stream<&Returned<&ITRSFile::Flush, bool>::Call>;
constexpr auto Truncate = Stream<&Returned<&ITRSFile::Truncate, bool>::Call>;
constexpr auto GetFileSystem = Stream<&body::GetFileSystem>;
// Stores the pointer the file returned and copies no text, so the name is valid only as long as
// the file keeps it.
constexpr auto GetName = Stream<&Returned<&ITRSFile::GetName, const char*>::Call>;
constexpr auto GetCapabilities = Stream<&Returned<&ITRSFile::GetCapabilities, uint32_t>::Call>;
}  // namespace file_suite

namespace file_system_suite {
using vtrs::ITRSFile;
using vtrs::ITRSFileSystem;
namespace body {
// Hands a file the file system opened to the host, or answers 5 when there
// is none; the out-parameters are written only on success.
uint32_t HandOut(ITRSFile* opened, void** file, const OrvalisFileTable** table) {
    // Takes ownership before any test, so each early return deletes the opened file. Ownership
    // passes to the host only at the release call, after which nothing here can fail.
    std::unique_ptr<ITRSFile> result(opened);
    if (result == nullptr || file == nullptr || table == nullptr) return kStreamFailed;
    *table = GetFileSuite();
    *file = ToHandle(result.release());
    return 0;
}
uint32_t OpenFile(ITRSFileSystem* fs, uint64_t argument1, uint64_t argument2, void** file,
                  const OrvalisFileTable** table) {
    // The file is opened before HandOut looks at the out-parameters. A host that passes null for
    // one of them still causes the open, and the new object is then deleted.
    return HandOut(fs->OpenFile(argument1, argument2), file, table);
}
uint32_t CreateTempFile(ITRSFileSystem* fs, void** file, const OrvalisFileTable** table) {
    return HandOut(fs->CreateTempFile(), file, table);
}
uint32_t OpenFileAlt(ITRSFileSystem* fs, const char* path, uint32_t mode, void** file,
                     const OrvalisFileTable** table) {
    return HandOut(fs->OpenFileAlt(path, mode), file, table);
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ITRSFileSystem>;
constexpr auto OpenFile = Stream<&body::OpenFile>;
constexpr auto CreateTempFile = Stream<&body::CreateTempFile>;
constexpr auto OpenFileAlt = Stream<&body::OpenFileAlt>;
constexpr auto DeleteFile = Stream<&Returned<&ITRSFileSystem::DeleteFile, bool>::Call>;
}  // namespace file_system_suite

namespace container_entry_suite {
using vtrs::ITRSInputStream;
using vtrs::ITRSOutputStream;
namespace body {
using Entry = ICustomContainerEntry;
// Hands an opened stream to the host on status 0; otherwise the stream, if
// any, is deleted and the out-parameters are left alone.
template <typename Stream, typename Table>
uint32_t HandOut(uint32_t status, Stream* opened, void** stream, const Table** table,
                 const Table* library) {
    // Holds the stream even when status reports a failure, so one that was opened anyway is
    // deleted on return.
    std::unique_ptr<Stream> result(opened);
    // The operation's status is tested before the pointers, so a host that makes both mistakes
    // sees the operation's own error and not 1.
    if (status != kStatusOk) return status;
    if (stream == nullptr || table == nullptr) return kContainerFailed;
    *table = library;
    *stream = ToHandle(result.release());
    return kStatusOk;
}
uint32_t OpenInputStream(Entry* e, void** stream, const OrvalisInputStreamTable** table) {
    // Starts as null so that an operation that fails without storing a stream leaves HandOut
    // nothing to delete.
    ITRSInputStream* opened = nullptr;
    const uint32_t status = e->OpenInputStream(&opened);
    return HandOut(status, opened, stream, table, GetInputStreamSuite());
}
// Written out because the row returns a handle and a table where the interface fills one stream
// pointer; Forwarded can only pass arguments through unchanged. The remaining arguments keep the
// row's order, behind the two out-parameters.
uint32_t OpenOutputStream(Entry* e, void** stream, const OrvalisOutputStreamTable** table,
                          const uint32_t* typeCreator, bool compress) {
    ITRSOutputStream* opened = nullptr;
    const uint32_t status = e->OpenOutputStream(&opened, typeCreator, compress);
    return HandOut(status, opened, stream, table, GetOutputStreamSuite());
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ICustomContainerEntry>;
// Forwarded rows take their parameter types straight from the interface. Changing a parameter
// there makes the table below fail to compile until the row in orvalis/host_io.h agrees.
constexpr auto GetType = Container<&Forwarded<&ICustomContainerEntry::GetType>::Call>;
constexpr auto GetPath = Container<&Forwarded<&ICustomContainerEntry::GetPath>::Call>;
constexpr auto Delete = Container<&Forwarded<&ICustomContainerEntry::Delete>::Call>;
constexpr auto CreateFolder = Container<&Forwarded<&ICustomContainerEntry::CreateFolder>::Call>;
constexpr auto GetSize = Container<&Forwarded<&ICustomContainerEntry::GetSize>::Call>;
constexpr auto GetStoredSize = Container<&Forwarded<&ICustomContainerEntry::GetStoredSize>::Call>;
constexpr auto SetCompression = Container<&Forwarded<&ICustomContainerEntry::SetCompression>::Call>;
constexpr auto OpenInputStream = Container<&body::OpenInputStream>;
constexpr auto OpenOutputStream = Container<&body::OpenOutputStream>;
constexpr auto GetMacTypeCreator = Container<&Forwarded<&ICustomContainerEntry::GetMacTypeCreator>::Call>;
constexpr auto GetCRC32 = Container<&Forwarded<&ICustomContainerEntry::GetCRC32>::Call>;
}  // namespace container_entry_suite

namespace container_suite {
namespace body {
using C = ICustomContainer;
// Hands an entry to the host with the entry table, whatever the status and
// even when it is null (the end of a walk).
uint32_t HandOut(uint32_t status, ICustomContainerEntry* opened, void** entry,
                 const OrvalisContainerEntryTable** table) {
    std::unique_ptr<ICustomContainerEntry> result(opened);
    // Without both pointers the entry is deleted, and a failure status takes precedence: status 3
    // stays 3, while status 0 becomes 1.
    if (entry == nullptr || table == nullptr)
        return status != kStatusOk ? status : kContainerFailed;
    *table = GetContainerEntrySuite();
    *entry = result != nullptr ? ToHandle(result.release()) : nullptr;
    // A failure status can come with a live entry, so the host has to release any non-null handle
    // whatever the status.
    return status;
}
uint32_t OpenFolder(C* c, const char* path, void** entry, const OrvalisContainerEntryTable** table,
                    bool mustExist) {
    // Null until the container stores an entry, so a call that finds nothing hands the host a null
    // handle and not a stray pointer.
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
// The table is returned at the end of a walk too, so a host has to test the entry, not the table,
// to know when to stop.
uint32_t GetNextEntry(C* c, void** entry, const OrvalisContainerEntryTable** table) {
    ICustomContainerEntry* opened = nullptr;
    const uint32_t status = c->GetNextEntry(&opened);
    return HandOut(status, opened, entry, table);
}
}  // namespace body
constexpr auto Release = &ReleaseObject<ICustomContainer>;
constexpr auto GetPath = Container<&Forwarded<&ICustomContainer::GetPath>::Call>;
constexpr auto SaveAs = Container<&Forwarded<&ICustomContainer::SaveAs>::Call>;
constexpr auto Close = Container<&Forwarded<&ICustomContainer::Close>::Call>;
constexpr auto GetMimeType = Container<&Forwarded<&ICustomContainer::GetMimeType>::Call>;
constexpr auto SetMimeType = Container<&Forwarded<&ICustomContainer::SetMimeType>::Call>;
constexpr auto GetEntryType = Container<&Forwarded<&ICustomContainer::GetEntryType>::Call>;
constexpr auto OpenFolder = Container<&body::OpenFolder>;
constexpr auto OpenFile = Container<&body::OpenFile>;
constexpr auto GetFirstEntry = Container<&body::GetFirstEntry>;
constexpr auto GetNextEntry = Container<&body::GetNextEntry>;
constexpr auto DeleteFolder = Container<&Forwarded<&ICustomContainer::DeleteFolder>::Call>;
constexpr auto MoveEntry = Container<&Forwarded<&ICustomContainer::MoveEntry>::Call>;
constexpr auto CopyEntry = Container<&Forwarded<&ICustomContainer::CopyEntry>::Call>;
}  // namespace container_suite

namespace {

// Each table: its count, then the row list's functions in order. Brace
// initialisation refuses any function whose type differs from its row.
#define ORVALIS_IO_ROW_(P, k, ret, name, params) P::name,

// With this suite as P, the row for Tell expands to input_stream_suite::Tell followed by a comma.
// The row list alone sets the slot order, so reordering the definitions above changes nothing, and
// a row without a definition does not compile. The type check cannot tell Tell from GetSize, which
// share a signature; only the name puts each in its slot.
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
// Being constexpr, the tables are built at compile time, so code that runs during static
// initialisation can already use them.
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
