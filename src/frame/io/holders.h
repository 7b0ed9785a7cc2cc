// Holders through which the document layer uses containers, entries and
// streams. Each deletes what it holds with itself and is shared through
// std::shared_ptr, so an object lives until its last user lets go. The
// container holders turn every failing status into status_error with that
// status (host_call.h), so a failure never passes for success.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/io/container.h"
#include "frame/io/streams.h"

namespace orvl {

// One opened input stream.
class OrvalisInputStream {
public:
    explicit OrvalisInputStream(std::unique_ptr<vtrs::ITRSInputStream> stream);
    virtual ~OrvalisInputStream();
    OrvalisInputStream(const OrvalisInputStream&) = delete;
    OrvalisInputStream& operator=(const OrvalisInputStream&) = delete;

    // The stream's Read: the number of bytes stored, 0 at the end; a stream
    // that claims more than size is error 2.
    uint64_t Read(void* buffer, uint64_t size);
    vtrs::ITRSInputStream* stream() const { return stream_.get(); }

private:
    std::unique_ptr<vtrs::ITRSInputStream> stream_;
};

// One opened output stream.
class OrvalisOutputStream {
public:
    explicit OrvalisOutputStream(std::unique_ptr<vtrs::ITRSOutputStream> stream);
    virtual ~OrvalisOutputStream();
    OrvalisOutputStream(const OrvalisOutputStream&) = delete;
    OrvalisOutputStream& operator=(const OrvalisOutputStream&) = delete;

    // Writes all the bytes; a stream that takes fewer is error 2.
    void Write(const void* data, uint64_t size);
    void Flush();
    vtrs::ITRSOutputStream* stream() const { return stream_.get(); }

private:
    std::unique_ptr<vtrs::ITRSOutputStream> stream_;
};

// One container entry.
class OrvalisCustomContainerEntry {
public:
    explicit OrvalisCustomContainerEntry(std::unique_ptr<ICustomContainerEntry> entry);
    virtual ~OrvalisCustomContainerEntry();
    OrvalisCustomContainerEntry(const OrvalisCustomContainerEntry&) = delete;
    OrvalisCustomContainerEntry& operator=(const OrvalisCustomContainerEntry&) = delete;

    uint32_t GetType();     // 1 folder, 2 file
    const char* GetPath();  // owned by the entry; never null
    void Delete();
    void CreateFolder();
    void SetCompression(uint32_t method);
    // New streams over the entry. A stream whose holder cannot be made is
    // deleted and error 1 is thrown. typeCreator: two codes, or null.
    std::shared_ptr<OrvalisInputStream> OpenInputStream();
    std::shared_ptr<OrvalisOutputStream> OpenOutputStream(const uint32_t* typeCreator,
                                                          bool compress);

    // These pass the out-parameter to the entry and return its status
    // without throwing.
    uint32_t GetSize(uint64_t* size);
    uint32_t GetStoredSize(uint64_t* storedSize);
    uint32_t GetMacTypeCreator(uint32_t* typeCreator);  // two words
    uint32_t GetCRC32(uint32_t* crc);

    ICustomContainerEntry* entry() const { return entry_.get(); }

private:
    std::unique_ptr<ICustomContainerEntry> entry_;
};

// One container, deleted with the holder unless detached.
class OrvalisCustomContainer {
public:
    explicit OrvalisCustomContainer(std::unique_ptr<ICustomContainer> container);
    virtual ~OrvalisCustomContainer();
    OrvalisCustomContainer(const OrvalisCustomContainer&) = delete;
    OrvalisCustomContainer& operator=(const OrvalisCustomContainer&) = delete;

    // After a successful Close the holder reports closed() (its entries and
    // streams must no longer be used).
    void Close();
    void SaveAs(const char* path);
    void SetMimeType(const char* mimeType);
    void DeleteFolder(const char* path);
    void MoveEntry(const char* source, const char* destination);
    void CopyEntry(const char* source, const char* destination, bool overwrite);
    uint32_t GetEntryType(const char* path);  // 0 none, 1 folder, 2 file

    // A path of two or more characters gets a trailing '/' when it lacks one.
    std::shared_ptr<OrvalisCustomContainerEntry> OpenFolder(const char* path, bool mustExist);
    // The path as given.
    std::shared_ptr<OrvalisCustomContainerEntry> OpenFile(const char* path, bool mustExist);
    // The walk; an empty holder at its end.
    std::shared_ptr<OrvalisCustomContainerEntry> GetFirstEntry();
    std::shared_ptr<OrvalisCustomContainerEntry> GetNextEntry();

    // The holder will no longer delete the container (its owner takes it
    // back).
    void Detach() { detached_ = true; }
    bool detached() const { return detached_; }
    bool closed() const { return closed_; }
    ICustomContainer* container() const { return container_; }

private:
    ICustomContainer* container_;
    bool detached_ = false;
    bool closed_ = false;
};

}  // namespace orvl
