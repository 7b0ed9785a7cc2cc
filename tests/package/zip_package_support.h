// Opening packages in the tests: a package file over bytes in memory
// (optionally not seekable), a fixed mimetype policy, and the listing of a
// package in iteration order.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_file_system.h"
#include "package/pkg_hex_strings.h"
#include "package/pkg_policy.h"
#include "package/pkg_properties.h"
#include "package/zip/zip_package_factory.h"

namespace ziptest {

// Holds its own copy of the bytes and one position shared by reading and writing. Closing only
// sets a flag that tests can look at; later calls still work on the bytes.
class MemoryPkgFile : public pkg::IPkgFSFile {
public:
    MemoryPkgFile(std::string bytes, uint32_t mode, bool seekable = true)
        : bytes_(std::move(bytes)), mode_(mode), seekable_(seekable) {}

    uint32_t GetOpenMode() override { return mode_; }
    void Close() override { closed_ = true; }
    uint32_t Read(void* buffer, uint32_t length) override {
        // At or past the end this returns 0 without counting, so the counter covers only reads
        // made while data remained. Near the end a read is short: with 10 bytes and the position
        // at 8, a request for 5 gives 2.
        if (position_ >= bytes_.size()) return 0;
        const size_t n = std::min<size_t>(length, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        ++reads;
        return static_cast<uint32_t>(n);
    }
    void Write(const void* data, uint32_t length) override {
        // Writing after a seek past the end first fills the gap with zero bytes, which also keeps
        // the position valid for the replace below.
        if (position_ > bytes_.size()) bytes_.resize(position_);
        // Only the part that overlaps existing bytes is replaced and the rest extends the string.
        // With 10 bytes, position 8 and length 5, two bytes give way to five and the size becomes
        // 13.
        bytes_.replace(position_, std::min<size_t>(length, bytes_.size() - position_),
                       static_cast<const char*>(data), length);
        position_ += length;
    }
    void Seek(int64_t offset, uint32_t origin) override {
        if (!seekable_) pkg::ThrowPackageIOError(pkg::kPkgErrSeeking);
        // Origin 0 counts from the start, 1 from the current position, and other values from the
        // end.
        const int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(position_)
                                                            : static_cast<int64_t>(bytes_.size());
        // A target before the start is refused and leaves the position as it was. A target past
        // the end is allowed.
        if (base + offset < 0) pkg::ThrowPackageIOError(pkg::kPkgErrSeeking);
        position_ = static_cast<size_t>(base + offset);
    }
    int64_t Tell() override { return static_cast<int64_t>(position_); }
    void Flush() override {}
    // This can also grow the content, padded with zero bytes. The position doesn't move, so it may
    // end up past the new end.
    void Truncate(uint64_t length) override { bytes_.resize(length); }
    // A file that can't seek reports no capabilities at all, in step with Seek, which throws for
    // it. Tell still works.
    uint32_t GetCapabilities() override { return seekable_ ? uint32_t{pkg::kPkgFileAllCapabilities} : 0u; }
    pkg::IPkgFileSystem* GetFileSystem() override { return nullptr; }
    std::shared_ptr<pkg::IPkgFSFileName> GetFileName() override { return nullptr; }

    const std::string& Bytes() const { return bytes_; }

    bool closed_ = false;
    int reads = 0;

private:
    std::string bytes_;
    size_t position_ = 0;
    uint32_t mode_;
    bool seekable_;
};

// A policy with one fixed answer to the mimetype query (100).
class MimetypePolicy : public pkg::IPkgPolicy {
public:
    explicit MimetypePolicy(uint32_t answer) : answer_(answer) {}
    // Queries with other ids are answered with 0, and the second argument is ignored.
    uint32_t Query(uint32_t id, void*) override { return id == 100 ? answer_ : 0; }

private:
    uint32_t answer_;
};

// Opens archive bytes through the factory's open-file form.
inline std::shared_ptr<pkg::IPackage> OpenBytes(const std::string& bytes, uint32_t mode = pkg::kPkgModeIn,
                                                pkg::IPkgPolicy* policy = nullptr, bool seekable = true) {
    // The bytes are copied into the memory file, so the caller's string may go away afterwards.
    // The policy is passed as a raw pointer and stays owned by the caller. Errors from the factory
    // reach the caller as exceptions.
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(
        package, std::make_shared<MemoryPkgFile>(bytes, mode, seekable), policy, nullptr);
    return package;
}

inline std::string PathOf(pkg::IPkgEntry& entry) {
    std::string path;
    entry.GetPath(path);
    return path;
}

// The paths an iterator delivers, one per line.
inline std::string Paths(pkg::IPackage& package, const std::shared_ptr<pkg::IPkgDirectory>& scope = nullptr) {
    pkg::PkgEntryIterator it;
    package.CreateEntryIterator(it, scope, "");
    std::string out;
    for (; it.HasCurrent(); it.Next()) {
        std::shared_ptr<pkg::IPkgEntry> entry;
        it.GetCurrent(entry);
        out += PathOf(*entry) + "\n";
    }
    return out;
}

// name|size|compressed|crc|date|time|method per entry, in iteration order
// over the whole package; the time stamps come from entry properties 0 and 1.
inline std::string Listing(pkg::IPackage& package) {
    // The property manager is reached through BasePackage, so a package of another kind makes this
    // cast throw std::bad_cast.
    auto& properties = dynamic_cast<pkg::BasePackage&>(package).GetPropertyManager();
    pkg::PkgEntryIterator it;
    package.CreateEntryIterator(it, nullptr, "");
    std::string out;
    for (; it.HasCurrent(); it.Next()) {
        std::shared_ptr<pkg::IPkgEntry> entry;
        it.GetCurrent(entry);
        const std::string path = PathOf(*entry);
        uint64_t size = 0, compressed = 0;
        uint32_t crc = 0;
        // Sizes and CRC are asked of files only; directories are listed with zeros in those three
        // columns.
        if (entry->GetType() == pkg::kPkgEntryFile) {
            std::shared_ptr<pkg::IPkgFile> file;
            entry->AsFile(file);
            size = file->GetSize();
            compressed = file->GetCompressedSize();
            crc = file->GetCRC32();
        }
        std::string dateText, timeText;
        // The stamps are stored as hexadecimal text and printed in decimal, so a date of 0x0021
        // appears as 33. Expected listings must use decimal too.
        properties.GetProperty(dateText, path, pkg::kPropDosDate, nullptr);
        properties.GetProperty(timeText, path, pkg::kPropDosTime, nullptr);
        uint16_t date = 0, time = 0;
        pkg::GetPkgHexStrings()->FromHex(dateText, date);
        pkg::GetPkgHexStrings()->FromHex(timeText, time);
        out += path + "|" + std::to_string(size) + "|" + std::to_string(compressed) + "|" + std::to_string(crc) + "|" +
               std::to_string(date) + "|" + std::to_string(time) + "|" +
               std::to_string(entry->GetCompressionMethod()) + "\n";
    }
    return out;
}

}  // namespace ziptest
