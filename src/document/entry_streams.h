// Document entries as streams and writers: the document-name and named-file
// tables, entry streams that keep their container alive, their export into a
// caller's callback table, the writers bound to entries, and the move of an
// entry by copying its bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/dkm_file.h"
#include "dkm/writer/dkm_writer_context.h"
#include "frame/io/holders.h"

namespace orvl {

// The entry path of a document name: null is "DOMDocument.xml"; that name and
// "PaintBrushDefinitions.xml" lie at the root; any other goes under
// "LIBRARY/". Exact comparison.
std::string DocumentEntryPath(const char* name);

// The path of a named package file (0 "META-INF/metadata.xml",
// 1 "MobileSettings.xml", 2 "PublishSettings.xml"); nothing outside 0 to 2.
std::optional<std::string_view> NamedFilePath(int32_t index);

// What an entry stream keeps alive: the container and the entry. Once the
// container has been closed every call of the stream fails (orvl::error 1).
struct EntryShares {
    std::shared_ptr<OrvalisCustomContainer> container;
    std::shared_ptr<OrvalisCustomContainerEntry> entry;
    void RequireOpen() const;
};

class EntryInputStream final : public vtrs::ITRSInputStream {
public:
    EntryInputStream(EntryShares shares, std::shared_ptr<OrvalisInputStream> stream);
    ~EntryInputStream() override;
    uint64_t Tell() override;
    uint64_t GetSize() override;
    uint64_t GetRemaining() override;
    bool IsEOF() override;
    uint64_t Read(void* buffer, uint64_t size) override;
    void Close(uint32_t how) override;
    uint64_t Skip(uint64_t count) override;
    void Reset() override;

private:
    vtrs::ITRSInputStream& In() const;
    EntryShares shares_;  // outlives the stream
    std::shared_ptr<OrvalisInputStream> stream_;
};

class EntryOutputStream final : public vtrs::ITRSOutputStream {
public:
    EntryOutputStream(EntryShares shares, std::shared_ptr<OrvalisOutputStream> stream);
    // Closes the stream when that was not done (failures dropped).
    ~EntryOutputStream() override;
    uint64_t Write(const void* data, uint64_t size) override;
    void Flush() override;
    uint64_t Tell() override;
    uint64_t GetSize() override;
    // Finishes the entry; a failure passes on.
    void Close() override;

private:
    vtrs::ITRSOutputStream& Out() const;
    EntryShares shares_;
    std::shared_ptr<OrvalisOutputStream> stream_;
    bool closed_ = false;
};

// A DKM writer whose output is a document entry. Releasing it flushes and
// closes the entry stream (FinishEntry) before it is destroyed.
class EntryWriterData final : public OrvalisDKMWriterData {
public:
    EntryWriterData(uint32_t contentCheckFlag, std::shared_ptr<EntryOutputStream> stream);
    ~EntryWriterData() override;
    // Hands the buffered text to the entry and finishes it; throws when the
    // entry cannot be finished.
    void FinishEntry();

private:
    std::shared_ptr<EntryOutputStream> stream_;
};

// Writers on document entries, by variant.
enum class EntryWriterKind {
    kDKM,         // entry 27: DKM element callbacks for TLF (base 353), DKM namespace
    kPlain,       // entry 4: neither
    kUnchecked,   // entry 32: as 4, the content check off for every document
};
vtrs::TRSError* CreateDocumentWriter(DKMFile& document, const char* name, bool overwrite,
                                     uint32_t compress, OrvalisWriter** out,
                                     EntryWriterKind kind);

// Entry streams for the host (entries 13 to 16, 18, 19). The caller table is
// the address of the caller's pointer to a writable table.
vtrs::TRSError* OpenEntryForReading(DKMFile& document, const char* name, void** handle,
                                    OrvalisInputStreamTable* const* table, int32_t folder);
vtrs::TRSError* OpenItemForReading(DKMFile& document, OrvalisItem* item, void** handle,
                                   OrvalisInputStreamTable* const* table);
vtrs::TRSError* OpenNamedFileForReading(DKMFile& document, int32_t namedFile, void** handle,
                                        OrvalisInputStreamTable* const* table);
vtrs::TRSError* OpenEntryForWriting(DKMFile& document, const char* name, void** handle,
                                    OrvalisOutputStreamTable* const* table, bool overwrite,
                                    uint32_t compress, int32_t folder,
                                    const uint32_t* dosDateTime, bool checksum);
vtrs::TRSError* OpenItemForWriting(DKMFile& document, OrvalisItem* item, void** handle,
                                   OrvalisOutputStreamTable* const* table, uint32_t compress,
                                   const uint32_t* dosDateTime, bool checksum);
vtrs::TRSError* OpenNamedFileForWriting(DKMFile& document, int32_t namedFile, void** handle,
                                        OrvalisOutputStreamTable* const* table,
                                        uint32_t compress, const uint32_t* dosDateTime);

// Entry 6: copies the source entry's bytes into the destination, then deletes
// the source. A destination that is the source (as the container reports the
// paths) is refused before any stream opens; a failed copy keeps the source
// and removes what was written of the destination.
vtrs::TRSError* MoveEntryByCopy(DKMFile& document, const char* source, const char* destination);

// A new input stream over the file entry at the path (which must exist); it
// keeps the container alive.
std::unique_ptr<EntryInputStream> OpenEntryInput(std::shared_ptr<OrvalisCustomContainer> container,
                                                 const std::string& path);

}  // namespace orvl
