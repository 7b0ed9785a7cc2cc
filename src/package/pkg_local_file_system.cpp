/*
 * Turns package file calls into calls on local files: a name object supplies a UTF-8 path, the
 * file system opens or creates a file for it, and the resulting file object owns the handle and
 * reports system errors as exceptions. Temporary names come from one atomic counter, and exclusive
 * creation settles collisions. A replacement is written apart from its target and takes its place
 * only through CommitReplacement; when CreateReplacement leaves its output empty, the caller has
 * to open the target itself. Names and files hold a plain pointer to their file system and do not
 * keep it alive.
 */
#include "package/pkg_local_file_system.h"

#include <cerrno>
#include <charconv>
#include <limits>

#include "package/package_exception.h"
#include "package/pkg_mutex.h"
#include "package/pkg_text.h"

namespace pkg {
namespace {

using orvl::platform::LocalFile;
using orvl::platform::LocalOpenKind;

// As many as the 16-bit name counter has values, so one full round of attempts meets every name
// suffix before any repeats.
constexpr uint32_t kMaxTempNames = 65536;

constinit ProcessWideObject<BasePkgFileSystem> g_defaultFileSystem;

void ThrowIfFailed(int error) {
    if (error != 0) ThrowPackageSystemError(error);
}

// The open kind of a mode after the at-end and binary bits are removed.
LocalOpenKind OpenKindOf(uint32_t mode) {
    // The match is exact once the two bits are gone: 55 (19 + 4 + 32) becomes 19 and is accepted,
    // while 0 or 16 alone throws.
    switch (mode & ~uint32_t{kPkgModeAtEnd | kPkgModeBinary}) {
        case kPkgModeIn: return LocalOpenKind::kRead;
        case kPkgModeOut:
        case kPkgModeCreate: return LocalOpenKind::kWriteTruncate;
        case kPkgModeIn | kPkgModeOut: return LocalOpenKind::kReadWrite;
        case kPkgModeIn | kPkgModeCreate: return LocalOpenKind::kReadWriteTruncate;
        default: ThrowPackageIOError(kPkgErrUnsupported);
    }
}

// Local paths are UTF-8 texts without NUL characters.
const std::string& CheckedPath(const std::string& path) {
    // The result refers to the argument itself, so it is valid only as long as the caller's
    // string.
    if (path.find('\0') != std::string::npos || !IsValidUtf8(path)) ThrowPackageError(kPkgErrBadArgument);
    return path;
}

// Eight digits hold any 32-bit value, so the conversion cannot run out of room. Padding only
// lengthens: 0x1A2B with a minimum of 5 gives 01A2B, and a longer value is never cut.
void AppendHex(std::string& out, uint32_t value, int minDigits) {
    char digits[8];
    const auto r = std::to_chars(digits, digits + sizeof digits, value, 16);
    const int n = static_cast<int>(r.ptr - digits);
    if (n < minDigits) out.append(static_cast<size_t>(minDigits - n), '0');
    for (const char* p = digits; p != r.ptr; ++p) {
        out.push_back(*p >= 'a' ? static_cast<char>(*p - 'a' + 'A') : *p);
    }
}

}  // namespace

// The text comparison comes first, so equal paths match without a look at the disk, even when no
// such file exists.
bool SameFileNames(const std::string& a, const std::string& b) {
    return a == b || orvl::platform::LocalFileIdentity(a) == orvl::platform::LocalFileIdentity(b);
}

// The process-wide object keeps ownership; callers must not delete the result.
IPkgFileSystem* GetDefaultPkgFileSystem() { return g_defaultFileSystem.Get(); }

BasePkgFSFileName::~BasePkgFSFileName() = default;

// ---------------------------------------------------------------- files

BasePkgFSFile::BasePkgFSFile(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name,
                             uint32_t mode, std::unique_ptr<LocalFile> file)
    : fileSystem_(fileSystem), name_(std::move(name)), mode_(mode), file_(std::move(file)) {}

BasePkgFSFile::~BasePkgFSFile() {
    if (file_) file_->Close();
}

void BasePkgFSFile::Close() {
    // Only a name already taken leads to another attempt; any other error is thrown at once, since
    // a new name would not cure it.
    trackedPosition_ = 0;
    trackedSize_ = 0;
    ThrowIfFailed(file_->Close());
}

// A short count is handed back to the caller, whereas Write treats one as an error.
uint32_t BasePkgFSFile::Read(void* buffer, uint32_t length) {
    int error = 0;
    const size_t n = file_->Read(buffer, length, error);
    ThrowIfFailed(error);
    return static_cast<uint32_t>(n);
}

void BasePkgFSFile::Write(const void* data, uint32_t length) {
    int error = 0;
    const size_t n = file_->Write(data, length, error);
    ThrowIfFailed(error);
    if (n != length) ThrowPackageIOError(kPkgErrWritingFile);
    // Tracking moves only after a complete write. With position 10 and size 100, writing 20 bytes
    // gives position 30 and leaves the size at 100.
    if (Tracked()) {
        trackedPosition_ += length;
        if (trackedPosition_ > trackedSize_) trackedSize_ = trackedPosition_;
    }
}

void BasePkgFSFile::Seek(int64_t offset, uint32_t origin) {
    if (!Tracked()) {
        ThrowIfFailed(file_->Seek(offset, static_cast<int>(origin)));
        return;
    }
    // Relative origins become an absolute target: with a tracked size of 100, offset -10 from the
    // end seeks to 90. An origin above 2 is passed on for the file to judge.
    int64_t target = offset;
    if (origin == 1 || origin == 2) {
        const int64_t base = origin == 1 ? trackedPosition_ : trackedSize_;
        // Signed overflow would be undefined, so a sum out of range is reported as an invalid
        // argument before the file is touched.
        if (__builtin_add_overflow(base, offset, &target)) ThrowPackageSystemError(EINVAL);
    }
    ThrowIfFailed(file_->Seek(target, origin <= 2 ? 0 : static_cast<int>(origin)));
    // Reached only when the seek succeeded, so a failed one leaves the tracked values as they
    // were.
    trackedPosition_ = target;
    if (target > trackedSize_) trackedSize_ = target;
}

int64_t BasePkgFSFile::Tell() {
    int64_t position = 0;
    ThrowIfFailed(file_->Tell(position));
    return position;
}

void BasePkgFSFile::Flush() { ThrowIfFailed(file_->Flush()); }

void BasePkgFSFile::Truncate(uint64_t length) {
    ThrowIfFailed(file_->Truncate(length));
    if (Tracked()) {
        // The write position follows the tracked one, so that both stay equal.
        ThrowIfFailed(file_->Seek(static_cast<int64_t>(length), 0));
        trackedPosition_ = trackedSize_ = static_cast<int64_t>(length);
    }
}

void BasePkgFSFile::Replace(const std::string& path) { ThrowIfFailed(file_->Replace(path)); }

// ---------------------------------------------------------------- file system

BasePkgFileSystem::BasePkgFileSystem()
    : processId_(orvl::platform::CurrentProcessId()),
      tempFolder_(orvl::platform::TemporaryFolder()) {
    // Starting from the negated process id sets processes apart: id 0x1234 starts the counter at
    // 0xEDCC. A clock of 0x0102 is swapped to 0x0201, making the salt 0xEFCD.
    const auto negatedPid = static_cast<uint16_t>(-static_cast<uint16_t>(processId_ & 0xFFFF));
    nameCounter_.store(negatedPid, std::memory_order_relaxed);
    const auto clock = static_cast<uint16_t>(orvl::platform::ProcessClockMilliseconds());
    const auto swapped = static_cast<uint16_t>((clock >> 8) | (clock << 8));
    nameSalt_ = static_cast<uint16_t>(negatedPid ^ swapped);
    if (nameSalt_ == 0) nameSalt_ = 0xFFFF;
}

// Clears the shared pointer only if this is the default instance; destroying another one leaves it
// alone.
BasePkgFileSystem::~BasePkgFileSystem() { g_defaultFileSystem.Forget(this); }

std::string BasePkgFileSystem::NextTempName() {
    if (tempFolder_.empty()) return {};
    // The atomic step gives concurrent callers different values, wrapping from 0xFFFF to 0.
    // Nothing else is ordered by it, so relaxed order is enough.
    const uint16_t counter = nameCounter_.fetch_add(1, std::memory_order_relaxed);
    // Rotating moves the fastest-changing digit to the front: 0xEDCC becomes 0xCEDC, and the salt
    // 0xEFCD turns that into 2111, so process 0x1234 gets tdc012342111. Both steps are reversible,
    // so different counters never share a suffix.
    const auto rotated = static_cast<uint16_t>((counter >> 4) | (counter << 12));
    std::string name = tempFolder_;
    name += "tdc";
    AppendHex(name, processId_, 5);
    AppendHex(name, static_cast<uint16_t>(nameSalt_ ^ rotated), 4);
    return name;
}

void BasePkgFileSystem::OpenFile(std::shared_ptr<IPkgFSFile>& out,
                                 const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) {
    if (!name) ThrowPackageError(kPkgErrBadArgument);
    // Checked before the open, so an unsupported mode cannot truncate a file.
    const LocalOpenKind kind = OpenKindOf(mode);
    const std::string path = name->GetPath();
    std::unique_ptr<LocalFile> file;
    ThrowIfFailed(LocalFile::Open(CheckedPath(path), kind, file));
    // A temporary file is reopened only when the name still refers to the file
    // that was created under it.
    const auto* local = dynamic_cast<const BasePkgFSFileName*>(name.get());
    if (local != nullptr && local->Identity().valid && !(file->Identity() == local->Identity())) {
        ThrowPackageIOError(kPkgErrOpeningTempFile);
    }
    // The mode is kept with its extra bits, so 18 plus 4 or 32 is not tracked.
    out = std::make_shared<BasePkgFSFile>(this, name, mode, std::move(file));
}

void BasePkgFileSystem::CreateNamedTemp(std::string& path, std::unique_ptr<LocalFile>& file) {
    for (uint32_t attempt = 0; attempt < kMaxTempNames; ++attempt) {
        path = NextTempName();
        if (path.empty()) break;
        const int error = LocalFile::CreateExclusive(CheckedPath(path), file);
        if (error == EEXIST) continue;
        ThrowIfFailed(error);
        return;
    }
    ThrowPackageIOError(kPkgErrCreatingTempFile);
}

void BasePkgFileSystem::CreateTempFile(std::shared_ptr<IPkgFSFile>& out) {
    std::string path;
    std::unique_ptr<LocalFile> file;
    CreateNamedTemp(path, file);
    // Taken from the open handle, not the path, and before the handle is moved away below.
    const orvl::platform::FileIdentity identity = file->Identity();
    auto fileName = std::make_shared<BasePkgFSFileName>(this, std::move(path), identity);
    out = std::make_shared<BasePkgFSFile>(this, std::move(fileName), kPkgModeCreate | kPkgModeIn, std::move(file));
}

void BasePkgFileSystem::CreateSpoolFile(std::shared_ptr<IPkgFSFile>& out) {
    if (tempFolder_.empty()) ThrowPackageIOError(kPkgErrCreatingTempFile);
    std::unique_ptr<LocalFile> file;
    // Any failure here leads to the named fallback. On POSIX systems an unlinked file stays usable
    // through its open handle.
    if (LocalFile::CreateAnonymous(CheckedPath(tempFolder_), file) != 0) {
        std::string path;
        CreateNamedTemp(path, file);
        ThrowIfFailed(orvl::platform::RemoveLocalFile(path));
    }
    out = std::make_shared<BasePkgFSFile>(this, nullptr, kPkgModeCreate | kPkgModeIn, std::move(file));
}

void BasePkgFileSystem::CreateReplacement(std::shared_ptr<IPkgFSFile>& out,
                                          const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) {
    if (!name) ThrowPackageError(kPkgErrBadArgument);
    const LocalOpenKind kind = OpenKindOf(mode);
    // Only a file written anew is replaced; one opened to be added to is
    // opened itself.
    if (kind != LocalOpenKind::kWriteTruncate && kind != LocalOpenKind::kReadWriteTruncate) {
        out.reset();
        return;
    }
    std::unique_ptr<LocalFile> file;
    const int e = LocalFile::CreateReplacement(CheckedPath(name->GetPath()), file);
    if (e == EACCES || e == EPERM || e == EROFS || e == EISDIR || e == ENOENT) {
        // No file can be made beside it (or it is no regular file, or a link
        // leading nowhere): the named file is written in place.
        out.reset();
        return;
    }
    // What remains, such as a full disk, is a real failure and does not fall back to writing in
    // place.
    ThrowIfFailed(e);
    out = std::make_shared<BasePkgFSFile>(this, name, mode, std::move(file));
}

void BasePkgFileSystem::CommitReplacement(IPkgFSFile& file, const std::shared_ptr<IPkgFSFileName>& name) {
    auto* local = dynamic_cast<BasePkgFSFile*>(&file);
    if (local == nullptr || !name) ThrowPackageError(kPkgErrBadArgument);
    // The target is the name passed here, not the one stored in the file.
    local->Replace(CheckedPath(name->GetPath()));
}

void BasePkgFileSystem::OpenExistingFile(std::shared_ptr<IPkgFSFile>& out,
                                         const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) {
    OpenFile(out, name, mode);
}

void BasePkgFileSystem::DeleteFile(const std::shared_ptr<IPkgFSFileName>& name) {
    // Deletion is best effort: a null name is ignored, and neither a failed removal nor an
    // exception reaches the caller.
    if (!name) return;
    try {
        const std::string path = name->GetPath();
        const auto* local = dynamic_cast<const BasePkgFSFileName*>(name.get());
        if (local != nullptr && local->Identity().valid &&
            !(orvl::platform::LocalPathIdentity(path) == local->Identity())) {
            return;  // the name no longer refers to the file made under it
        }
        orvl::platform::RemoveLocalFile(path);
    } catch (...) {
    }
}

void BasePkgFileSystem::MakeFileName(std::shared_ptr<IPkgFSFileName>& out, std::string_view path) {
    out = std::make_shared<BasePkgFSFileName>(this, std::string(path));
}

}  // namespace pkg
