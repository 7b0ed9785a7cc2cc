// Opens arbitrary bytes as a zip package, lists every entry and reads every
// file entry, inflated and raw. Any failure must be a package exception:
// never a crash, a hang, an out-of-bounds access or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_package_factory.h"

namespace {

class FuzzFileName : public pkg::IPkgFSFileName {
public:
    pkg::IPkgFileSystem* GetFileSystem() const override { return pkg::GetDefaultPkgFileSystem(); }
    std::string GetPath() const override { return "fuzz.zip"; }
};

// The input as a read-only, seekable package file.
class FuzzFile : public pkg::IPkgFSFile {
public:
    FuzzFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t GetOpenMode() override { return pkg::kPkgModeIn; }
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t length) override {
        const size_t n = position_ < size_ ? std::min<size_t>(length, size_ - position_) : 0;
        if (n != 0) std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return static_cast<uint32_t>(n);
    }
    void Write(const void*, uint32_t) override { pkg::ThrowPackageIOError(pkg::kPkgErrWritingFile); }
    void Seek(int64_t offset, uint32_t origin) override {
        const int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(position_)
                                                            : static_cast<int64_t>(size_);
        if (origin > 2 || offset < -base) pkg::ThrowPackageIOError(pkg::kPkgErrSeeking);
        position_ = static_cast<size_t>(base + offset);
    }
    int64_t Tell() override { return static_cast<int64_t>(position_); }
    void Flush() override {}
    void Truncate(uint64_t) override { pkg::ThrowPackageIOError(pkg::kPkgErrTruncating); }
    uint32_t GetCapabilities() override { return pkg::kPkgFileSeekable; }
    pkg::IPkgFileSystem* GetFileSystem() override { return pkg::GetDefaultPkgFileSystem(); }
    std::shared_ptr<pkg::IPkgFSFileName> GetFileName() override { return std::make_shared<FuzzFileName>(); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

void ReadEntry(pkg::IPkgFile& file, bool raw) {
    try {
        std::shared_ptr<pkg::IPkgStream> stream;
        file.OpenStream(stream, pkg::kPkgModeIn, raw);
        char buffer[16384];
        while (stream->rdbuf()->sgetn(buffer, sizeof buffer) > 0) {
        }
        stream->Close();
    } catch (const pkg::PackageException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        std::shared_ptr<pkg::IPackage> package;
        pkg::zip::GetZipPackageFactory()->OpenPackage(package, std::make_shared<FuzzFile>(data, size), nullptr,
                                                      nullptr);
        std::string mimeType;
        try {
            package->GetMimeType(mimeType);
        } catch (const pkg::PackageException&) {
        }
        pkg::PkgEntryIterator it;
        package->CreateEntryIterator(it, nullptr, "");
        for (; it.IsValid() && it.HasCurrent(); it.Next()) {
            std::shared_ptr<pkg::IPkgEntry> entry;
            it.GetCurrent(entry);
            if (!entry || entry->GetType() != pkg::kPkgEntryFile) continue;
            std::shared_ptr<pkg::IPkgFile> file;
            entry->AsFile(file);
            std::string path;
            file->GetPath(path);
            (void)file->GetSize();
            (void)file->GetCRC32();
            ReadEntry(*file, false);
            ReadEntry(*file, true);
        }
        package->Close();
    } catch (const pkg::PackageException&) {
    }
    return 0;
}
