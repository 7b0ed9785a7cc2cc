// Containers: trees of folder and file entries addressed by '/'-separated
// paths (a zip package, or a folder tree the host keeps). The document layer
// reaches every container through these interfaces, and through the holders
// of holders.h rather than directly.
//
// Every operation except the destructors returns a status: 0 for success,
// anything else a failure. The library's own codes are those of ccException;
// the package adapters answer 1 for any package failure and 2 for an entry of
// the wrong kind.
#pragma once

#include <cstdint>
#include <exception>

#include "frame/io/streams.h"

namespace orvl {

// Entry kinds answered by GetEntryType and GetType.
inline constexpr uint32_t kEntryNone = 0;
inline constexpr uint32_t kEntryFolder = 1;
inline constexpr uint32_t kEntryFile = 2;

// Status codes produced by the library itself, from their list.
#define ORVALIS_CONTAINER_STATUS(code, name, text) inline constexpr uint32_t kStatus##name = code;
#include "frame/errors/container_status_codes.def"

// A failing status inside the base implementations below.
class ccException : public std::exception {
public:
    explicit ccException(uint32_t code) noexcept : code_(code) {}
    ccException(const ccException&) noexcept = default;
    ccException& operator=(const ccException&) noexcept = default;
    uint32_t code() const noexcept { return code_; }
    // "No error", "Unspecified failure", ... by code; "Unknown error" past 5.
    const char* what() const noexcept override;

private:
    uint32_t code_;
};

class ICustomContainerEntry {
public:
    virtual ~ICustomContainerEntry() = default;
    virtual uint32_t GetType(uint32_t* kind) = 0;  // 1 folder, 2 file
    // The entry's full path; the text belongs to the entry.
    virtual uint32_t GetPath(const char** path) = 0;
    // Removes the entry from the container.
    virtual uint32_t Delete() = 0;
    // Folders: makes the folder exist.
    virtual uint32_t CreateFolder() = 0;
    // Files: two sizes (uncompressed and stored) the library passes on unused.
    virtual uint32_t GetSize(uint64_t* size) = 0;
    virtual uint32_t GetStoredSize(uint64_t* storedSize) = 0;
    // Files: 1 compressed, any other value stored.
    virtual uint32_t SetCompression(uint32_t method) = 0;
    // Files: the entry's type and creator codes into typeCreator[0] and [1].
    // An entry without them answers kNoTypeCreatorStatus.
    static constexpr uint32_t kNoTypeCreatorStatus = 6;
    virtual uint32_t GetMacTypeCreator(uint32_t* /*typeCreator*/) { return kNoTypeCreatorStatus; }
    // Files: a 32-bit value the library passes on unused; kNoCrcStatus when
    // absent.
    static constexpr uint32_t kNoCrcStatus = 8;
    virtual uint32_t GetCRC32(uint32_t* /*crc*/) { return kNoCrcStatus; }
    // Files: a new stream reading or writing the entry, owned by the caller.
    // typeCreator points to the two codes to give the new file, or is null.
    virtual uint32_t OpenInputStream(vtrs::ITRSInputStream** out) = 0;
    virtual uint32_t OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                                      bool compress) = 0;
};

class ICustomContainer {
public:
    // Releases the container.
    virtual ~ICustomContainer() = default;
    virtual uint32_t GetPath(const char** path) = 0;
    // Writes the whole container to a new location and leaves it open.
    virtual uint32_t SaveAs(const char* path) = 0;
    // Commits pending changes and closes.
    virtual uint32_t Close() = 0;
    virtual uint32_t GetMimeType(const char** mimeType) = 0;
    virtual uint32_t SetMimeType(const char* mimeType) = 0;
    // Kind of the entry at the path: 0 none, 1 folder, 2 file.
    virtual uint32_t GetEntryType(const char* path, uint32_t* kind) = 0;
    // A new entry object for a folder or file path, owned by the caller. With
    // mustExist set a missing entry is a failure; with it clear the entry
    // object is handed out all the same (a folder's CreateFolder, a file's
    // OpenOutputStream then makes it).
    virtual uint32_t OpenFolder(const char* path, ICustomContainerEntry** out, bool mustExist) = 0;
    virtual uint32_t OpenFile(const char* path, ICustomContainerEntry** out, bool mustExist) = 0;
    // A walk over every entry, folders included. GetNextEntry stores null
    // with status 0 after the last entry. Entries belong to the caller.
    virtual uint32_t GetFirstEntry(ICustomContainerEntry** out) = 0;
    virtual uint32_t GetNextEntry(ICustomContainerEntry** out) = 0;

    // Base implementations over the operations above and the entries' own.
    // Folder paths are taken with a trailing '/' (added when missing), and an
    // entry lies below a folder when its path is longer than the folder's and
    // begins with it, so "A" never reaches the entries of "AB/".

    // Removes a folder with everything below it: files first, then folders,
    // then the folder itself.
    virtual uint32_t DeleteFolder(const char* path);
    // Copies a folder tree to the destination, then removes the source. The
    // source is removed only once everything has been copied.
    virtual uint32_t MoveEntry(const char* source, const char* destination);
    // Copies a folder tree; an existing destination folder is replaced when
    // overwrite is set and refused (status 1) otherwise; a destination file
    // is refused with status 2. Type and creator codes go along with each
    // file; files are written uncompressed. A destination equal to the
    // source, inside it or containing it is refused (status 1) before
    // anything is changed.
    virtual uint32_t CopyEntry(const char* source, const char* destination, bool overwrite);

private:
    uint32_t CopyMoveWorker(const char* source, const char* destination, bool overwrite,
                            bool removeSource);
};

// Makes containers; the zip package library implements it over package files.
class ICustomContainerFactory {
public:
    virtual ~ICustomContainerFactory() = default;
    // Opens or creates the container at path in the given mode and stores it
    // (owned by the caller) through out. hostContext is the host context
    // given at start-up; implementations may ignore it.
    virtual uint32_t CreateContainer(const char* path, uint32_t mode, ICustomContainer** out,
                                     const void* hostContext) = 0;
};

}  // namespace orvl
