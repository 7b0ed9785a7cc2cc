// The entries of a zip package: the state every zip entry keeps on top of the
// common entry state, and the operations the package's update calls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "package/pkg_entry.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {

class ZipPkgEntry : public BasePkgEntry {
public:
    using BasePkgEntry::BasePkgEntry;
    ~ZipPkgEntry() override;

    // Writes the entry into the running update's target.
    virtual void WriteToUpdate() = 0;
    // The new local header and central record replace the current ones; the
    // cached size and CRC-32 come from the record; the modified flag clears.
    virtual void CommitUpdate();
    // The new local header is deleted and the new record cleared.
    virtual void AbortUpdate();

protected:
    friend class ZipPackage;

    std::optional<ZpLocalHeaderFacts> localHeader_;    // as read from the archive or last committed
    std::unique_ptr<ZpLocalFileEntry> newLocalHeader_;  // written in the current update
    // What is kept of the new local header once the entry's data are written
    // (the header itself then goes).
    std::optional<ZpLocalHeaderFacts> newLocalFacts_;
    bool HasNewLocalHeader() const { return newLocalHeader_ != nullptr || newLocalFacts_.has_value(); }
    ZpCentralDirEntry* centralRecord_ = nullptr;        // owned by the current central directory
    ZpCentralDirEntry* newCentralRecord_ = nullptr;     // owned by the new central directory
    ZpHeaderProperties newHeaderProperties_;            // what the new local header was made with
    uint64_t uncompressedSize_ = 0;
    uint32_t crc32_ = 0;
};

// A directory entry adds two bytes: new (no record when the object was made)
// and not-yet-created (cleared by Create). A file entry adds its open
// streams, its spool file and its own size and CRC-32 fields.

}  // namespace pkg::zip
