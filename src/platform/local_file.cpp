#include "platform/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace orvl::platform {
namespace {

const auto g_loadTime = std::chrono::steady_clock::now();

int ErrnoOr(int fallback) noexcept { return errno != 0 ? errno : fallback; }

// The file a replacement of path takes the place of: path itself, or for a
// symbolic link the file it leads to, so that the link stays a link. False
// for a link that leads nowhere.
bool ReplacedFile(const std::string& path, std::string& out) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        out = path;
        return true;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return false;
    out = resolved;
    std::free(resolved);
    return true;
}

// Open flags and stream mode of each kind, indexed by LocalOpenKind.
struct OpenForm {
    int flags;
    const char* mode;
};
constexpr OpenForm kOpenForms[] = {
    {O_RDONLY, "rb"},
    {O_WRONLY | O_CREAT | O_TRUNC, "wb"},
    {O_RDWR, "r+b"},
    {O_RDWR | O_CREAT | O_TRUNC, "w+b"},
};

}  // namespace

const char* SystemErrorText(int errorNumber) noexcept {
    const char* text = strerrordesc_np(errorNumber);
    return text != nullptr ? text : "Unknown error";
}

LocalFile::~LocalFile() { Close(); }

int LocalFile::Adopt(int descriptor, const char* mode, std::unique_ptr<LocalFile>& out) {
    std::FILE* stream = ::fdopen(descriptor, mode);
    if (stream == nullptr) {
        const int e = ErrnoOr(ENOMEM);
        ::close(descriptor);
        return e;
    }
    if (std::setvbuf(stream, nullptr, _IOFBF, kBufferSize) != 0) {
        std::fclose(stream);
        return ENOMEM;
    }
    out.reset(new LocalFile(stream, descriptor));
    return 0;
}

int LocalFile::Open(const std::string& path, LocalOpenKind kind, std::unique_ptr<LocalFile>& out) {
    const OpenForm& form = kOpenForms[static_cast<int>(kind)];
    const int fd = ::open(path.c_str(), form.flags | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoOr(EIO);
    return Adopt(fd, form.mode, out);
}

int LocalFile::CreateExclusive(const std::string& path, std::unique_ptr<LocalFile>& out) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return ErrnoOr(EIO);
    const int e = Adopt(fd, "w+b", out);
    if (e != 0) ::unlink(path.c_str());
    return e;
}

int LocalFile::CreateAnonymous(const std::string& folder, std::unique_ptr<LocalFile>& out) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoOr(EOPNOTSUPP);
    return Adopt(fd, "w+b", out);
#else
    (void)folder;
    (void)out;
    return EOPNOTSUPP;
#endif
}

int LocalFile::CreateBeside(const std::string& base, int permissions, std::string& path,
                            std::unique_ptr<LocalFile>& out) {
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const uint32_t n = counter.fetch_add(1, std::memory_order_relaxed);
        path = base + ".~" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, permissions);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return ErrnoOr(EIO);
        }
        const int e = Adopt(fd, "w+b", out);
        if (e != 0) ::unlink(path.c_str());
        return e;
    }
    return EEXIST;
}

int LocalFile::CreateReplacement(const std::string& linkPath, std::unique_ptr<LocalFile>& out) {
    if (linkPath.empty() || linkPath.back() == '/') return EISDIR;
    std::string path;
    if (!ReplacedFile(linkPath, path)) return ENOENT;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return EISDIR;
    const int permissions = exists ? static_cast<int>(st.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (exists) (void)::fchmod(fd, static_cast<mode_t>(permissions));
        const int e = Adopt(fd, "w+b", out);
        if (e == 0) out->anonymous_ = true;
        return e;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return ErrnoOr(EIO);
#endif
    std::string temporary;
    const int e = CreateBeside(path, permissions, temporary, out);
    if (e != 0) return e;
    if (exists) (void)::fchmod(out->descriptor_, static_cast<mode_t>(permissions));
    out->pendingPath_ = std::move(temporary);
    return 0;
}

int LocalFile::Replace(const std::string& linkPath) noexcept {
    if (stream_ == nullptr) return EBADF;
    if (!anonymous_ && pendingPath_.empty()) return EINVAL;
    errno = 0;
    if (std::fflush(stream_) != 0) return ErrnoOr(EIO);
    // On the disk before its name is: a crash never leaves a name on a file
    // whose data are not all there.
    if (::fsync(descriptor_) != 0) return ErrnoOr(EIO);
    try {
        std::string path;
        if (!ReplacedFile(linkPath, path)) return ENOENT;
        std::string temporary = pendingPath_;
        if (anonymous_) {
            // The file gets a temporary name beside the target first: a
            // rename is what replaces a file in one step.
            const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
            static std::atomic<uint32_t> counter{0};
            int attempt = 0;
            for (;; ++attempt) {
                const uint32_t n = counter.fetch_add(1, std::memory_order_relaxed);
                temporary = path + ".~" + std::to_string(::getpid()) + "-l" + std::to_string(n) + ".tmp";
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
                if (errno != EEXIST || attempt >= 1000) return ErrnoOr(EIO);
            }
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            const int e = ErrnoOr(EIO);
            if (anonymous_) ::unlink(temporary.c_str());
            return e;
        }
    } catch (...) {
        return ENOMEM;
    }
    anonymous_ = false;
    pendingPath_.clear();
    return 0;
}

int LocalFile::Close() noexcept {
    if (stream_ == nullptr) return 0;
    errno = 0;
    const int r = std::fclose(stream_);
    stream_ = nullptr;
    descriptor_ = -1;
    // A replacement that was not put in place leaves nothing behind.
    if (!pendingPath_.empty()) {
        ::unlink(pendingPath_.c_str());
        pendingPath_.clear();
    }
    anonymous_ = false;
    return r == 0 ? 0 : ErrnoOr(EIO);
}

// C streams need a positioning call between a write and a following read
// (and the other way round).
int LocalFile::Turn(LastOp next) noexcept {
    if (last_ != LastOp::kNone && last_ != next) {
        if (::fseeko(stream_, 0, SEEK_CUR) != 0) return ErrnoOr(EIO);
    }
    last_ = next;
    return 0;
}

size_t LocalFile::Read(void* buffer, size_t size, int& error) noexcept {
    error = stream_ == nullptr ? EBADF : Turn(LastOp::kRead);
    if (error != 0 || size == 0) return 0;
    errno = 0;
    const size_t n = std::fread(buffer, 1, size, stream_);
    if (n < size && std::ferror(stream_)) {
        error = ErrnoOr(EIO);
        std::clearerr(stream_);
    }
    return n;
}

size_t LocalFile::Write(const void* data, size_t size, int& error) noexcept {
    error = stream_ == nullptr ? EBADF : Turn(LastOp::kWrite);
    if (error != 0 || size == 0) return 0;
    errno = 0;
    const size_t n = std::fwrite(data, 1, size, stream_);
    if (n < size && std::ferror(stream_)) {
        error = errno;
        std::clearerr(stream_);
    }
    return n;
}

int LocalFile::Seek(int64_t offset, int origin) noexcept {
    if (stream_ == nullptr) return EBADF;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return EINVAL;
    errno = 0;
    if (::fseeko(stream_, static_cast<off_t>(offset), kWhence[origin]) != 0) return ErrnoOr(EIO);
    last_ = LastOp::kNone;
    return 0;
}

int LocalFile::Tell(int64_t& position) noexcept {
    if (stream_ == nullptr) return EBADF;
    errno = 0;
    const off_t p = ::ftello(stream_);
    if (p < 0) return ErrnoOr(EIO);
    position = static_cast<int64_t>(p);
    return 0;
}

int LocalFile::Flush() noexcept {
    if (stream_ == nullptr) return EBADF;
    errno = 0;
    return std::fflush(stream_) == 0 ? 0 : ErrnoOr(EIO);
}

int LocalFile::Truncate(uint64_t length) noexcept {
    if (stream_ == nullptr) return EBADF;
    if (length > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
    errno = 0;
    if (std::fflush(stream_) != 0) return ErrnoOr(EIO);
    if (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) return ErrnoOr(EIO);
    return 0;
}

FileIdentity LocalFile::Identity() const noexcept {
    struct stat st {};
    if (stream_ == nullptr || ::fstat(descriptor_, &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

int RemoveLocalFile(const std::string& path) noexcept {
    return ::unlink(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

FileIdentity LocalPathIdentity(const std::string& path) noexcept {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

FileIdentity LocalFileIdentity(const std::string& path) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

std::string TemporaryFolder() {
    const char* dir = ::secure_getenv("TMPDIR");
    std::string folder = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

uint32_t CurrentProcessId() noexcept { return static_cast<uint32_t>(::getpid()); }

uint32_t ProcessClockMilliseconds() noexcept {
    const auto elapsed = std::chrono::steady_clock::now() - g_loadTime;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace orvl::platform
