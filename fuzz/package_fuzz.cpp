// Opens arbitrary bytes as a zip package, lists every entry and reads every
// file entry, inflated and raw; then updates a writable copy in place and
// checks that the result opens with the new entry. Any failure must be a
// package exception: never a crash, a hang, an out-of-bounds access or
// unbounded memory.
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

// The input as a seekable package file in memory (a writable copy when
// opened with output).
class FuzzFile : public pkg::IPkgFSFile {
public:
    FuzzFile(std::string* bytes, uint32_t mode) : bytes_(bytes), mode_(mode) {}
    uint32_t GetOpenMode() override { return mode_; }
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t length) override {
        const size_t size = bytes_->size();
        const size_t n = position_ < size ? std::min<size_t>(length, size - position_) : 0;
        if (n != 0) std::memcpy(buffer, bytes_->data() + position_, n);
        position_ += n;
        return static_cast<uint32_t>(n);
    }
    void Write(const void* data, uint32_t length) override {
        if ((mode_ & pkg::kPkgModeOut) == 0) pkg::ThrowPackageIOError(pkg::kPkgErrWritingFile);
        if (bytes_->size() < position_ + length) bytes_->resize(position_ + length);
        std::memcpy(bytes_->data() + position_, data, length);
        position_ += length;
    }
    void Seek(int64_t offset, uint32_t origin) override {
        const int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(position_)
                                                            : static_cast<int64_t>(bytes_->size());
        if (origin > 2 || offset < -base || base + offset > (int64_t{1} << 40)) {
            pkg::ThrowPackageIOError(pkg::kPkgErrSeeking);
        }
        position_ = static_cast<size_t>(base + offset);
    }
    int64_t Tell() override { return static_cast<int64_t>(position_); }
    void Flush() override {}
    void Truncate(uint64_t length) override {
        if ((mode_ & pkg::kPkgModeOut) == 0) pkg::ThrowPackageIOError(pkg::kPkgErrTruncating);
        bytes_->resize(length);
    }
    uint32_t GetCapabilities() override { return pkg::kPkgFileSeekable; }
    pkg::IPkgFileSystem* GetFileSystem() override { return pkg::GetDefaultPkgFileSystem(); }
    std::shared_ptr<pkg::IPkgFSFileName> GetFileName() override { return std::make_shared<FuzzFileName>(); }

private:
    std::string* bytes_;
    uint32_t mode_;
    size_t position_ = 0;
};

std::shared_ptr<pkg::IPackage> Open(std::string* bytes, uint32_t mode) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, std::make_shared<FuzzFile>(bytes, mode), nullptr,
                                                  nullptr);
    return package;
}

std::string ReadText(pkg::IPackage& package, const char* path) {
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, path, true);
    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeIn, false);
    std::string text;
    char buffer[256];
    for (std::streamsize n; (n = stream->rdbuf()->sgetn(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    stream->Close();
    return text;
}

// An archive this library opened must take an in-place update: the result
// opens, lists and has the new entry. (Unless the archive comment, which the
// new end record carries along, itself holds an end-record signature: the
// backward search for the end record may then stop inside the comment, as
// with any zip reader.)
void UpdateInPlace(const std::string& input) {
    static const std::string kText = "written by an update";
    std::string bytes = input;
    bool ambiguous = false;
    try {
        auto package = Open(&bytes, pkg::kPkgModeIn | pkg::kPkgModeOut);
        std::string comment;
        package->GetProperty(comment, 1000);
        ambiguous = comment.find("PK\x05\x06") != std::string::npos;
        package->BeginUpdate();
        std::shared_ptr<pkg::IPkgFile> file;
        package->OpenFile(file, "fuzz-update.txt", false);
        std::shared_ptr<pkg::IPkgStream> stream;
        file->OpenStream(stream, pkg::kPkgModeCreate, false);
        stream->DirectWrite(kText.data(), kText.size());
        stream->Close();
        package->EndUpdate();
        package->Close();
    } catch (const pkg::PackageException&) {
        return;
    }
    try {
        auto updated = Open(&bytes, pkg::kPkgModeIn);
        if (ReadText(*updated, "fuzz-update.txt") != kText) __builtin_trap();
        updated->Close();
    } catch (const pkg::PackageException&) {
        if (!ambiguous) __builtin_trap();
    }
}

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
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::shared_ptr<pkg::IPackage> package = Open(&bytes, pkg::kPkgModeIn);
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
        return 0;
    }
    UpdateInPlace(bytes);
    return 0;
}
