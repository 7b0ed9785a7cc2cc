/*
 * Presents a package as a container of folders and files to callers that expect status codes. The
 * container hands out entries, each sharing one package directory or file object, and a file entry
 * hands out streams that move the bytes. Container and entry calls do their package work inside a
 * catch-all, while the stream classes throw and are handed out inside adapters that own them.
 * Walking is stateful: GetFirstEntry starts the container's single iterator and GetNextEntry
 * advances it. For output, the size and optional checksum reach the file only when the stream
 * closes.
 */
#include "package/container_adapters.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "frame/io/host_streams.h"
#include "frame/io/library_tables.h"
#include "package/package_exception.h"
#include "package/pkg_hex_strings.h"
#include "package/pkg_properties.h"
#include "package/pkg_local_file_system.h"

namespace orvl {
namespace {

// Runs an operation of the adapters: whatever the package library throws is
// status 1.
template <typename Body>
uint32_t Guarded(Body body) noexcept {
    // Being noexcept, this must catch everything: an exception that got past would end the
    // program. Bodies write their out parameters as late as they can, so a failed call generally
    // leaves the caller's variable as it was.
    try {
        return body();
    } catch (...) {
        return kStatusFailure;
    }
}

// Package entry kinds as container kinds: 0 none, 1 file -> 2, 2 directory -> 1.
constexpr uint32_t kContainerKindOf[] = {kEntryNone, kEntryFile, kEntryFolder};

// Stream calls take a signed count, so a larger unsigned size would turn negative in the cast.
// Longer requests are split into pieces of at most this many bytes.
constexpr uint64_t kMaxChunk = static_cast<uint64_t>(INT64_MAX);

}  // namespace

// ---------------------------------------------------------------- container

TDC_Container::TDC_Container(std::shared_ptr<pkg::IPackage> package, uint32_t mode,
                             std::unique_ptr<pkg::IPkgFileSystem> fileSystem)
    : mode_(mode), fileSystem_(std::move(fileSystem)), package_(std::move(package)) {
    // No Guarded here: a package that cannot give its path makes the constructor throw, since a
    // constructor has no status to return.
    package_->GetPath(path_);
}

TDC_Container::~TDC_Container() {
    // The iterator was made by the package and the package may still use its file system while
    // closing, so users go before what they use.
    iterator_.reset();
    package_.reset();
    fileSystem_.reset();
}

uint32_t TDC_Container::GetPath(const char** path) {
    if (path == nullptr) return kStatusFailure;
    *path = path_.c_str();
    return kStatusOk;
}

uint32_t TDC_Container::SaveAs(const char* path) {
    if (path == nullptr) return kStatusFailure;
    // Outside update mode the package does the whole job. In update mode the work is commit, copy,
    // begin again, and each step relies on the one before.
    return Guarded([&] {
        if (mode_ != kContainerModeUpdate) {
            package_->SaveAs(path, pkg::kPkgModeCreate);
            return kStatusOk;
        }
        // Refused before the commit below writes anything.
        std::string current;
        package_->GetPath(current);
        if (pkg::SameFileNames(current, path)) return kStatusFailure;
        // Everything written so far is committed to the current file, which is
        // then copied; a new update on the new file keeps mode 1's contract
        // that Close commits what follows. Whatever fails, an update is open
        // again afterwards when one can be.
        try {
            // The open update has to end first, because a package's SaveAs runs an update of its
            // own towards the new name.
            package_->EndUpdate();
            package_->SaveAs(path, pkg::kPkgModeCreate);
        } catch (...) {
            // A second failure is dropped here so that the first one is what gets rethrown; either
            // way the caller sees status 1.
            try {
                package_->BeginUpdate();
            } catch (...) {
            }
            throw;
        }
        // If this throws, the caller gets status 1 although the copy was already made.
        package_->BeginUpdate();
        return kStatusOk;
    });
}

uint32_t TDC_Container::Close() {
    return Guarded([&] {
        // If the commit throws, the Close below is skipped and the status is 1.
        if (mode_ == kContainerModeUpdate) package_->EndUpdate();
        package_->Close();
        return kStatusOk;
    });
}

uint32_t TDC_Container::GetMimeType(const char** mimeType) {
    if (mimeType == nullptr) return kStatusFailure;
    return Guarded([&] {
        // The text is kept in a member because the caller receives a bare pointer. It stays valid
        // until the next GetMimeType call or the end of the container.
        package_->GetMimeType(mimeType_);
        *mimeType = mimeType_.c_str();
        return kStatusOk;
    });
}

uint32_t TDC_Container::SetMimeType(const char* mimeType) {
    if (mimeType == nullptr) return kStatusFailure;
    return Guarded([&] {
        package_->SetMimeType(mimeType);
        return kStatusOk;
    });
}

uint32_t TDC_Container::GetEntryType(const char* path, uint32_t* kind) {
    if (path == nullptr || kind == nullptr) return kStatusFailure;
    return Guarded([&] {
        const uint32_t type = package_->GetEntryType(path);
        // The table has three elements, so a type of 3 or more would read past its end. Such a
        // type is a failure and leaves the caller's kind unset.
        if (type >= std::size(kContainerKindOf)) return kStatusFailure;
        *kind = kContainerKindOf[type];
        return kStatusOk;
    });
}

uint32_t TDC_Container::OpenFolder(const char* path, ICustomContainerEntry** out, bool mustExist) {
    if (path == nullptr || out == nullptr) return kStatusFailure;
    return Guarded([&] {
        std::shared_ptr<pkg::IPkgDirectory> directory;
        // The caller owns the entry made from this directory and must delete it. If opening or
        // building the entry throws, nothing is allocated for the caller and out is not written.
        package_->OpenDirectory(directory, path, mustExist);
        *out = new TDC_CustomContainerEntry(std::move(directory));
        return kStatusOk;
    });
}

uint32_t TDC_Container::OpenFile(const char* path, ICustomContainerEntry** out, bool mustExist) {
    if (path == nullptr || out == nullptr) return kStatusFailure;
    return Guarded([&] {
        std::shared_ptr<pkg::IPkgFile> file;
        package_->OpenFile(file, path, mustExist);
        *out = new TDC_CustomContainerEntry(std::move(file));
        return kStatusOk;
    });
}

uint32_t TDC_Container::GetFirstEntry(ICustomContainerEntry** out) {
    if (out == nullptr) return kStatusFailure;
    const uint32_t status = Guarded([&] {
        // The old walk is dropped before the new one is tried, and the member is set only after
        // the iterator was created. A failed start therefore leaves no walk, and GetNextEntry then
        // reports the end.
        iterator_.reset();
        auto iterator = std::make_unique<pkg::PkgEntryIterator>();
        package_->CreateEntryIterator(*iterator, nullptr, "");
        iterator_ = std::move(iterator);
        return kStatusOk;
    });
    // The first entry is fetched by the same code as later ones, so an empty package gives success
    // with a null entry.
    return status != kStatusOk ? status : GetNextEntry(out);
}

uint32_t TDC_Container::GetNextEntry(ICustomContainerEntry** out) {
    if (out == nullptr) return kStatusFailure;
    return Guarded([&] {
        // The end of the walk is not an error: the answer is success with a null entry. A call
        // without any started walk gets the same answer, as does every further call after the end.
        if (!iterator_ || !iterator_->IsValid() || !iterator_->HasCurrent()) {
            iterator_.reset();
            *out = nullptr;
            return kStatusOk;
        }
        std::shared_ptr<pkg::IPkgEntry> entry;
        iterator_->GetCurrent(entry);
        std::unique_ptr<TDC_CustomContainerEntry> result;
        const uint32_t type = entry ? entry->GetType() : pkg::kPkgEntryNone;
        if (type == pkg::kPkgEntryDirectory) {
            std::shared_ptr<pkg::IPkgDirectory> directory;
            entry->AsDirectory(directory);
            result = std::make_unique<TDC_CustomContainerEntry>(std::move(directory));
        } else if (type == pkg::kPkgEntryFile) {
            std::shared_ptr<pkg::IPkgFile> file;
            entry->AsFile(file);
            result = std::make_unique<TDC_CustomContainerEntry>(std::move(file));
        }
        // The iterator moves on while the entry is still held by the local pointer. If Next
        // throws, the entry is freed and the caller's variable is untouched.
        iterator_->Next();
        *out = result.release();
        return kStatusOk;
    });
}

// ---------------------------------------------------------------- entries

TDC_CustomContainerEntry::TDC_CustomContainerEntry(std::shared_ptr<pkg::IPkgDirectory> directory)
    : kind_(kEntryFolder), directory_(std::move(directory)) {
    // The directory must not be null, as it is used at once. The path is copied so that the
    // pointer given by GetPath lasts as long as the entry.
    directory_->GetPath(path_);
}

TDC_CustomContainerEntry::TDC_CustomContainerEntry(std::shared_ptr<pkg::IPkgFile> file)
    : kind_(kEntryFile), file_(std::move(file)) {
    file_->GetPath(path_);
}

TDC_CustomContainerEntry::~TDC_CustomContainerEntry() = default;

uint32_t TDC_CustomContainerEntry::GetType(uint32_t* kind) {
    if (kind == nullptr) return kStatusFailure;
    *kind = kind_;
    return kStatusOk;
}

uint32_t TDC_CustomContainerEntry::GetPath(const char** path) {
    if (path == nullptr) return kStatusFailure;
    *path = path_.c_str();
    return kStatusOk;
}

uint32_t TDC_CustomContainerEntry::Delete() {
    // Each constructor fills just one of the two pointers, so the filled one tells the kind. The
    // same fact lets the file-only methods answer wrong kind by testing file_ alone.
    return Guarded([&] {
        if (directory_) {
            directory_->Delete();
        } else if (file_) {
            file_->Delete();
        } else {
            return kStatusFailure;
        }
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::CreateFolder() {
    if (!directory_) return kStatusWrongKind;
    // Guarded would flatten every exception to status 1, but here the error code matters, so the
    // package exception is caught first and examined.
    try {
        directory_->Create();
        return kStatusOk;
    } catch (const pkg::PackageException& e) {
        return e.GetCode() == pkg::kPkgErrDirectoryExists ? kStatusOk : kStatusFailure;
    } catch (...) {
        return kStatusFailure;
    }
}

uint32_t TDC_CustomContainerEntry::GetSize(uint64_t* size) {
    // The kind is tested before the argument, so a folder entry answers wrong kind even when the
    // pointer is null.
    if (!file_) return kStatusWrongKind;
    if (size == nullptr) return kStatusFailure;
    return Guarded([&] {
        *size = file_->GetSize();
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::GetStoredSize(uint64_t* storedSize) {
    if (!file_) return kStatusWrongKind;
    if (storedSize == nullptr) return kStatusFailure;
    return Guarded([&] {
        *storedSize = file_->GetCompressedSize();
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::SetCompression(uint32_t method) {
    if (!file_) return kStatusWrongKind;
    return Guarded([&] {
        file_->SetCompressionMethod(method == 1 ? pkg::kPkgDeflated : pkg::kPkgStored);
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::GetMacTypeCreator(uint32_t* typeCreator) {
    if (!file_) return kStatusWrongKind;
    if (typeCreator == nullptr) return kStatusFailure;
    // The caller must provide room for two words. Both properties are hex texts, and both are
    // parsed before either word is written.
    return Guarded([&] {
        pkg::IPkgHexStrings* hex = pkg::GetPkgHexStrings();
        std::string text;
        uint16_t date = 0;
        uint16_t time = 0;
        file_->GetProperty(text, pkg::kPropDosDate);
        hex->FromHex(text, date);
        file_->GetProperty(text, pkg::kPropDosTime);
        hex->FromHex(text, time);
        // The date is widened to 32 bits before the shift. Date 0x5A21 and time 0x6000 give
        // 0x5A216000.
        typeCreator[0] = uint32_t{date} << 16 | time;
        typeCreator[1] = 0;
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::GetCRC32(uint32_t* crc) {
    if (!file_) return kStatusWrongKind;
    if (crc == nullptr) return kStatusFailure;
    return Guarded([&] {
        *crc = file_->GetCRC32();
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::OpenInputStream(vtrs::ITRSInputStream** out) {
    if (!file_) return kStatusWrongKind;
    if (out == nullptr) return kStatusFailure;
    return Guarded([&] {
        // If the entry stream cannot be opened, the constructor throws and no adapter is made.
        std::unique_ptr<vtrs::ITRSInputStream> stream = std::make_unique<TDC_InputStream>(file_);
        // The adapter owns the stream from here on; until it exists the
        // stream is ours.
        auto adapter = std::make_unique<PrivateOrvalisITRSInputStream>(ToHandle(stream.get()),
                                                                       GetInputStreamSuite(), true);
        // Without this release the stream would be deleted twice, once here and once by its
        // adapter.
        stream.release();
        *out = adapter.release();
        return kStatusOk;
    });
}

uint32_t TDC_CustomContainerEntry::OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                                                    bool compress) {
    if (!file_) return kStatusWrongKind;
    if (out == nullptr) return kStatusFailure;
    return Guarded([&] {
        // Header properties are fixed once an output stream opens on the file
        // object, so they are set first.
        if (typeCreator != nullptr) {
            pkg::IPkgHexStrings* hex = pkg::GetPkgHexStrings();
            // The reverse of GetMacTypeCreator: 0x5A216000 is split into date 0x5A21 and time
            // 0x6000. Word 1 is not read.
            const uint32_t dateTime = typeCreator[0];
            file_->SetProperty(pkg::kPropDosDate, hex->ToHex(static_cast<uint16_t>(dateTime >> 16)));
            file_->SetProperty(pkg::kPropDosTime, hex->ToHex(static_cast<uint16_t>(dateTime & 0xFFFF)));
        }
        // The compress flag decides only whether the stream keeps a checksum; the compression
        // method is chosen through SetCompression.
        std::unique_ptr<vtrs::ITRSOutputStream> stream = std::make_unique<TDC_OutputStream>(file_, compress);
        auto adapter = std::make_unique<PrivateOrvalisITRSOutputStream>(ToHandle(stream.get()),
                                                                        GetOutputStreamSuite(), true);
        stream.release();
        *out = adapter.release();
        return kStatusOk;
    });
}

// ---------------------------------------------------------------- streams

TDC_InputStream::TDC_InputStream(const std::shared_ptr<pkg::IPkgFile>& file) {
    file->OpenStream(stream_, pkg::kPkgModeIn, false);
    // Refusing a null stream here lets the other methods use stream_ without testing it.
    if (!stream_) pkg::ThrowPackageError(pkg::kPkgErrIllegalState);
}

TDC_InputStream::~TDC_InputStream() {
    // A destructor that lets an exception out ends the program, so a failed close is ignored.
    try {
        stream_->Close();
    } catch (...) {
    }
}

uint64_t TDC_InputStream::Read(void* buffer, uint64_t size) {
    auto* out = static_cast<char*>(buffer);
    uint64_t total = 0;
    // Fewer bytes than asked mean the end of the entry. With 4 bytes left and a size of 10, one
    // pass gets 4, stops and returns 4.
    while (total < size) {
        const uint64_t ask = std::min(size - total, kMaxChunk);
        stream_->read(out + total, static_cast<std::streamsize>(ask));
        // A stream buffer failure that the stream kept to itself is still a
        // failure, never an early end.
        if (stream_->bad()) pkg::ThrowPackageIOError(pkg::kPkgErrReadingFile);
        const auto got = static_cast<uint64_t>(stream_->gcount());
        position_ += got;
        total += got;
        if (got < ask) break;
    }
    return total;
}

TDC_OutputStream::TDC_OutputStream(const std::shared_ptr<pkg::IPkgFile>& file, bool keepChecksum)
    : file_(file), checksum_(static_cast<uint32_t>(crc32(0, nullptr, 0))), keepChecksum_(keepChecksum) {
    file->OpenStream(stream_, pkg::kPkgModeCreate, false);
    if (!stream_) pkg::ThrowPackageError(pkg::kPkgErrIllegalState);
}

TDC_OutputStream::~TDC_OutputStream() {
    if (closed_) return;
    try {
        Close();
    } catch (...) {
    }
}

uint64_t TDC_OutputStream::Write(const void* data, uint64_t size) {
    if (closed_) pkg::ThrowPackageError(pkg::kPkgErrIllegalState);
    const auto* in = static_cast<const char*>(data);
    // Asked once, so all pieces of one call take the same route.
    const bool direct = stream_->SupportsDirectWrite();
    uint64_t taken = 0;
    while (taken < size) {
        const uint64_t chunk = std::min(size - taken, kMaxChunk);
        // The checksum covers the bytes as the caller gave them. The crc32_z form takes a size_t
        // length, where plain crc32 takes an unsigned int.
        if (keepChecksum_) checksum_ = static_cast<uint32_t>(crc32_z(checksum_, reinterpret_cast<const Bytef*>(in + taken), chunk));
        if (direct) {
            stream_->DirectWrite(in + taken, chunk);
        } else {
            stream_->write(in + taken, static_cast<std::streamsize>(chunk));
        }
        // A failed piece is not counted, so a result below size tells the caller that writing
        // stopped.
        if (stream_->fail()) break;
        taken += chunk;
        written_ += chunk;
    }
    return taken;
}

void TDC_OutputStream::Flush() {
    if (!closed_) stream_->flush();
}

void TDC_OutputStream::Close() {
    if (closed_) return;
    // Set before the work, so that when a step below throws, the destructor does not try to close
    // a second time.
    closed_ = true;
    stream_->Close();
    if (keepChecksum_) file_->SetCRC32(checksum_);
    // This is the number of bytes callers wrote through Write, not the stored size after
    // compression.
    file_->SetSize(written_);
}

}  // namespace orvl
