/* Callback tables over streams, files, file systems, containers and
 * container entries.
 *
 * The host hands its objects to the library as a handle and one of these
 * tables; the library hands its own objects to the host the same way, in the
 * same layouts. Word 0 of each table holds the number of function words that
 * follow it (the count word itself not included). A host table may be shorter
 * than its kind (the functions past its count are absent: calling one fails
 * with error 8); a longer one is refused with error 6.
 *
 * Every function takes the object's handle first. Function 1 releases the
 * handle and returns nothing. Every other function returns a status, 0 for
 * success; a host's non-zero status becomes a failure of the library call
 * that made it. Results come back through out-parameters, which the library
 * clears before it calls a host function. An object returned by a function
 * comes back as two out-parameters: its handle and its table.
 *
 * The library's own tables answer, for containers and container entries, the
 * operation's status (1 when it failed unexpectedly); for streams, files and
 * file systems 0 with the result through the out-parameter (5 when the
 * operation failed, or no file could be opened).
 *
 * Each table is given once, as a list
 *     X(P, k, ReturnType, Name, (parameters))
 * from which the function typedefs (<prefix>Name_fn) and the table structs
 * below are generated; the library builds its own tables from the same lists.
 *
 * This header compiles as C99 and as C++. */
/* The counts of each kind are defined in orvalis.h, which includes this
 * header at its end. */
#ifndef ORVALIS_HOST_IO_H
#include "orvalis/orvalis.h"
#endif
#ifndef ORVALIS_HOST_IO_H
#define ORVALIS_HOST_IO_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvalisInputStreamTable OrvalisInputStreamTable;
typedef struct OrvalisOutputStreamTable OrvalisOutputStreamTable;
typedef struct OrvalisFileTable OrvalisFileTable;
typedef struct OrvalisFileSystemTable OrvalisFileSystemTable;
typedef struct OrvalisContainerEntryTable OrvalisContainerEntryTable;
typedef struct OrvalisContainerTable OrvalisContainerTable;

/* Input stream: ORVALIS_INPUT_STREAM_FUNCTIONS functions. IsEOF stores 1 for
 * true; Read stores the number of bytes it placed in the buffer, 0 at the
 * end. */
#define ORVALIS_INPUT_STREAM_LIST(X, P)                                                       \
    X(P, 1, void, Release, (void* stream))                                                    \
    X(P, 2, uint32_t, Read, (void* stream, void* buffer, uint64_t size, uint64_t* bytesRead)) \
    X(P, 3, uint32_t, Tell, (void* stream, uint64_t* position))                               \
    X(P, 4, uint32_t, GetSize, (void* stream, uint64_t* size))                                \
    X(P, 5, uint32_t, GetRemaining, (void* stream, uint64_t* remaining))                      \
    X(P, 6, uint32_t, IsEOF, (void* stream, uint32_t* atEnd))                                 \
    X(P, 7, uint32_t, Close, (void* stream, uint32_t how))                                    \
    X(P, 8, uint32_t, Skip, (void* stream, uint64_t count, uint64_t* skipped))                \
    X(P, 9, uint32_t, Reset, (void* stream))

/* Output stream: ORVALIS_OUTPUT_STREAM_FUNCTIONS functions. Write stores the
 * number of bytes it took; fewer than asked is a failure. */
#define ORVALIS_OUTPUT_STREAM_LIST(X, P)                                       \
    X(P, 1, void, Release, (void* stream))                                     \
    X(P, 2, uint32_t, Write,                                                   \
      (void* stream, const void* data, uint64_t size, uint64_t* bytesWritten)) \
    X(P, 3, uint32_t, Flush, (void* stream))                                   \
    X(P, 4, uint32_t, Tell, (void* stream, uint64_t* position))                \
    X(P, 5, uint32_t, GetSize, (void* stream, uint64_t* size))                 \
    X(P, 6, uint32_t, Close, (void* stream))

/* File: ORVALIS_FILE_FUNCTIONS functions. The bool out-parameters report the
 * operation's own success. GetFileSystem returns the file system the file
 * belongs to: a host's answer stays the host's (the library never releases
 * it), while the library's answer is a new object the host releases. */
#define ORVALIS_FILE_LIST(X, P)                                                        \
    X(P, 1, void, Release, (void* file))                                               \
    X(P, 2, uint32_t, GetOpenMode, (void* file, uint32_t* mode))                       \
    X(P, 3, uint32_t, Close, (void* file, bool* ok))                                   \
    X(P, 4, uint32_t, Read,                                                            \
      (void* file, void* buffer, uint64_t size, uint64_t* bytesRead, bool* ok))        \
    X(P, 5, uint32_t, Write, (void* file, const void* data, uint64_t size, bool* ok))  \
    X(P, 6, uint32_t, Seek, (void* file, int64_t offset, uint32_t origin, bool* ok))   \
    X(P, 7, uint32_t, Tell, (void* file, uint64_t* position, bool* ok))                \
    X(P, 8, uint32_t, Flush, (void* file, bool* ok))                                   \
    X(P, 9, uint32_t, Truncate, (void* file, uint64_t length, bool* ok))               \
    X(P, 10, uint32_t, GetFileSystem,                                                  \
      (void* file, void** fileSystem, const OrvalisFileSystemTable** fileSystemTable)) \
    X(P, 11, uint32_t, GetName, (void* file, const char** name))                       \
    X(P, 12, uint32_t, GetCapabilities, (void* file, uint32_t* capabilities))

/* File system: ORVALIS_FILE_SYSTEM_FUNCTIONS functions. Every file returned
 * belongs to the receiver, which releases it through its table. */
#define ORVALIS_FILE_SYSTEM_LIST(X, P)                                        \
    X(P, 1, void, Release, (void* fileSystem))                                \
    X(P, 2, uint32_t, OpenFile,                                               \
      (void* fileSystem, uint64_t argument1, uint64_t argument2, void** file, \
       const OrvalisFileTable** fileTable))                                   \
    X(P, 3, uint32_t, CreateTempFile,                                         \
      (void* fileSystem, void** file, const OrvalisFileTable** fileTable))    \
    X(P, 4, uint32_t, OpenFileAlt,                                            \
      (void* fileSystem, const char* path, uint32_t mode, void** file,        \
       const OrvalisFileTable** fileTable))                                   \
    X(P, 5, uint32_t, DeleteFile, (void* fileSystem, const char* path, bool* ok))

/* Container entry: ORVALIS_CONTAINER_ENTRY_FUNCTIONS functions. Kinds: 0 no
 * entry, 1 folder, 2 file. GetMacTypeCreator fills two words, the type code
 * and the creator code. OpenOutputStream takes a pointer to two such words
 * (or null) and a compress flag. */
#define ORVALIS_CONTAINER_ENTRY_LIST(X, P)                                       \
    X(P, 1, void, Release, (void* entry))                                        \
    X(P, 2, uint32_t, GetType, (void* entry, uint32_t* kind))                    \
    X(P, 3, uint32_t, GetPath, (void* entry, const char** path))                 \
    X(P, 4, uint32_t, Delete, (void* entry))                                     \
    X(P, 5, uint32_t, CreateFolder, (void* entry))                               \
    X(P, 6, uint32_t, GetSize, (void* entry, uint64_t* size))                    \
    X(P, 7, uint32_t, GetStoredSize, (void* entry, uint64_t* storedSize))        \
    X(P, 8, uint32_t, SetCompression, (void* entry, uint32_t method))            \
    X(P, 9, uint32_t, OpenInputStream,                                           \
      (void* entry, void** stream, const OrvalisInputStreamTable** streamTable)) \
    X(P, 10, uint32_t, OpenOutputStream,                                         \
      (void* entry, void** stream, const OrvalisOutputStreamTable** streamTable, \
       const uint32_t* typeCreator, bool compress))                              \
    X(P, 11, uint32_t, GetMacTypeCreator, (void* entry, uint32_t* typeCreator))  \
    X(P, 12, uint32_t, GetCRC32, (void* entry, uint32_t* crc))

/* Container: ORVALIS_CONTAINER_FUNCTIONS functions. Paths use '/' as the
 * separator; folder paths end with '/'. GetNextEntry stores a null entry
 * (with status 0) after the last one. */
#define ORVALIS_CONTAINER_LIST(X, P)                                                              \
    X(P, 1, void, Release, (void* container))                                                     \
    X(P, 2, uint32_t, GetPath, (void* container, const char** path))                              \
    X(P, 3, uint32_t, SaveAs, (void* container, const char* path))                                \
    X(P, 4, uint32_t, Close, (void* container))                                                   \
    X(P, 5, uint32_t, GetMimeType, (void* container, const char** mimeType))                      \
    X(P, 6, uint32_t, SetMimeType, (void* container, const char* mimeType))                       \
    X(P, 7, uint32_t, GetEntryType, (void* container, const char* path, uint32_t* kind))          \
    X(P, 8, uint32_t, OpenFolder,                                                                 \
      (void* container, const char* path, void** entry,                                           \
       const OrvalisContainerEntryTable** entryTable, bool mustExist))                            \
    X(P, 9, uint32_t, OpenFile,                                                                   \
      (void* container, const char* path, void** entry,                                           \
       const OrvalisContainerEntryTable** entryTable, bool mustExist))                            \
    X(P, 10, uint32_t, GetFirstEntry,                                                             \
      (void* container, void** entry, const OrvalisContainerEntryTable** entryTable))             \
    X(P, 11, uint32_t, GetNextEntry,                                                              \
      (void* container, void** entry, const OrvalisContainerEntryTable** entryTable))             \
    X(P, 12, uint32_t, DeleteFolder, (void* container, const char* path))                         \
    X(P, 13, uint32_t, MoveEntry, (void* container, const char* source, const char* destination)) \
    X(P, 14, uint32_t, CopyEntry,                                                                 \
      (void* container, const char* source, const char* destination, bool overwrite))

/* Generators: one function typedef per row, then the table struct. */
#define ORVALIS_IO_TYPEDEF_(P, k, ret, name, params) typedef ret(*P##name##_fn) params;
#define ORVALIS_IO_MEMBER_(P, k, ret, name, params) P##name##_fn name;
#define ORVALIS_IO_TABLE_(list, prefix, tag)       \
    list(ORVALIS_IO_TYPEDEF_, prefix) struct tag { \
        uint64_t count;                            \
        list(ORVALIS_IO_MEMBER_, prefix)           \
    };

ORVALIS_IO_TABLE_(ORVALIS_INPUT_STREAM_LIST, OrvInputStream_, OrvalisInputStreamTable)
ORVALIS_IO_TABLE_(ORVALIS_OUTPUT_STREAM_LIST, OrvOutputStream_, OrvalisOutputStreamTable)
ORVALIS_IO_TABLE_(ORVALIS_FILE_LIST, OrvFile_, OrvalisFileTable)
ORVALIS_IO_TABLE_(ORVALIS_FILE_SYSTEM_LIST, OrvFileSystem_, OrvalisFileSystemTable)
ORVALIS_IO_TABLE_(ORVALIS_CONTAINER_ENTRY_LIST, OrvContainerEntry_, OrvalisContainerEntryTable)
ORVALIS_IO_TABLE_(ORVALIS_CONTAINER_LIST, OrvContainer_, OrvalisContainerTable)

#undef ORVALIS_IO_TABLE_
#undef ORVALIS_IO_MEMBER_
#undef ORVALIS_IO_TYPEDEF_

#ifdef __cplusplus
}

/* Each table is its count word followed by exactly its kind's functions, one
 * 64-bit word each, at the positions the lists give. */
#define ORVALIS_IO_OFFSET_(T, k, ret, name, params) \
    static_assert(offsetof(T, name) == (k) * sizeof(uint64_t), "slot of " #name);
#define ORVALIS_IO_CHECK_(T, list, functions)                              \
    static_assert(sizeof(void (*)()) == sizeof(uint64_t), "64-bit words"); \
    static_assert(sizeof(T) == (1 + (functions)) * sizeof(uint64_t), #T);  \
    list(ORVALIS_IO_OFFSET_, T)
ORVALIS_IO_CHECK_(OrvalisInputStreamTable, ORVALIS_INPUT_STREAM_LIST,
                  ORVALIS_INPUT_STREAM_FUNCTIONS)
ORVALIS_IO_CHECK_(OrvalisOutputStreamTable, ORVALIS_OUTPUT_STREAM_LIST,
                  ORVALIS_OUTPUT_STREAM_FUNCTIONS)
ORVALIS_IO_CHECK_(OrvalisFileTable, ORVALIS_FILE_LIST, ORVALIS_FILE_FUNCTIONS)
ORVALIS_IO_CHECK_(OrvalisFileSystemTable, ORVALIS_FILE_SYSTEM_LIST, ORVALIS_FILE_SYSTEM_FUNCTIONS)
ORVALIS_IO_CHECK_(OrvalisContainerEntryTable, ORVALIS_CONTAINER_ENTRY_LIST,
                  ORVALIS_CONTAINER_ENTRY_FUNCTIONS)
ORVALIS_IO_CHECK_(OrvalisContainerTable, ORVALIS_CONTAINER_LIST, ORVALIS_CONTAINER_FUNCTIONS)
#undef ORVALIS_IO_CHECK_
#undef ORVALIS_IO_OFFSET_
#endif

#endif
