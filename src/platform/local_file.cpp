/*
 * Wraps a POSIX descriptor with one buffer shared by reads and writes, and reports system failures
 * as errno numbers. Each way of opening a file passes its descriptor to Adopt, which sets up the
 * buffer, the known end and the access rights. Read and Write work at position_ and move the
 * buffer when that leaves its window; changed bytes wait there until WriteBack, which Flush,
 * Close, Truncate, Replace and buffer moves run. A replacement is made by CreateReplacement,
 * filled, then put in place by Replace; closed before that, it vanishes.
 */
#include "platform/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

namespace orvl::platform {
namespace {

const auto g_loadTime = std::chrono::steady_clock::now();

// Callers treat 0 as success, so a failure that left errno at 0 must still yield a nonzero number.
int ErrnoOr(int fallback) noexcept { return errno != 0 ? errno : fallback; }

// The file a replacement of path takes the place of: path itself, or for a
// symbolic link the file it leads to, so that the link stays a link. False
// for a link that leads nowhere.
bool ReplacedFile(const std::string& path, std::string& out) {
    struct stat st {};
    // A path that lstat cannot find is also taken as it stands, since the target of a replacement
    // need not exist yet.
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

// Open flags of each kind, indexed by LocalOpenKind.
constexpr int kOpenFlags[] = {
    O_RDONLY,
    O_WRONLY | O_CREAT | O_TRUNC,
    O_RDWR,
    O_RDWR | O_CREAT | O_TRUNC,
};

}  // namespace

// strerrordesc_np returns null for a number it does not know, hence the fixed text.
const char* SystemErrorText(int errorNumber) noexcept {
    const char* text = strerrordesc_np(errorNumber);
    return text != nullptr ? text : "Unknown error";
}

// An error from the last write-back is lost here; a caller that needs it must call Close itself.
LocalFile::~LocalFile() { Close(); }

// Takes over the descriptor whatever the outcome: on failure it is closed here, so callers must
// not close it again.
int LocalFile::Adopt(int descriptor, std::unique_ptr<LocalFile>& out) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (buffer == nullptr) {
        ::close(descriptor);
        return ENOMEM;
    }
    struct stat st {};
    const int64_t end = ::fstat(descriptor, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    out.reset(new (std::nothrow) LocalFile(descriptor));
    if (out == nullptr) {
        ::close(descriptor);
        return ENOMEM;
    }
    out->buffer_ = std::move(buffer);
    out->knownEnd_ = end;
    // The rights are read from the descriptor itself, so they hold for each way of opening without
    // being passed in.
    const int access = ::fcntl(descriptor, F_GETFL) & O_ACCMODE;
    out->readable_ = access != O_WRONLY;
    out->writable_ = access != O_RDONLY;
    return 0;
}

int LocalFile::Open(const std::string& path, LocalOpenKind kind, std::unique_ptr<LocalFile>& out) {
    // The kind indexes kOpenFlags directly, so the table must keep the order of LocalOpenKind.
    const int fd = ::open(path.c_str(), kOpenFlags[static_cast<int>(kind)] | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoOr(EIO);
    return Adopt(fd, out);
}

int LocalFile::CreateExclusive(const std::string& path, std::unique_ptr<LocalFile>& out) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return ErrnoOr(EIO);
    const int e = Adopt(fd, out);
    // O_EXCL guarantees that this call made the name, so removing it cannot hit a file that was
    // there before.
    if (e != 0) ::unlink(path.c_str());
    return e;
}

int LocalFile::CreateAnonymous(const std::string& folder, std::unique_ptr<LocalFile>& out) {
#ifdef O_TMPFILE
    // With O_TMPFILE, O_EXCL forbids giving the file a name later; CreateReplacement leaves it out
    // because Replace needs to link the file.
    const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoOr(EOPNOTSUPP);
    return Adopt(fd, out);
#else
    (void)folder;
    (void)out;
    return EOPNOTSUPP;
#endif
}

// Tries names until one is free and leaves it in path: base "a.zip", process 42 and counter 0 give
// "a.zip.~42-0.tmp". Only a name already taken leads to another try; after 1000 of them the result
// is EEXIST.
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
        const int e = Adopt(fd, out);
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
    // The temporary file is made in the target's own folder because rename cannot cross file
    // systems: "pkg/a.zip" gives "pkg/", a bare "a.zip" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return EISDIR;
    const int permissions = exists ? static_cast<int>(st.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // The process's umask trims the mode given to open, so an existing file's permissions are
        // set again explicitly.
        if (exists) (void)::fchmod(fd, static_cast<mode_t>(permissions));
        const int e = Adopt(fd, out);
        if (e == 0) out->anonymous_ = true;
        return e;
    }
    // These errors mean that O_TMPFILE is not supported here, and a named temporary file is used
    // instead. Others, such as a missing folder, would stop that way too and are returned.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return ErrnoOr(EIO);
#endif
    std::string temporary;
    const int e = CreateBeside(path, permissions, temporary, out);
    if (e != 0) return e;
    if (exists) (void)::fchmod(out->descriptor_, static_cast<mode_t>(permissions));
    // From here Close deletes this name unless Replace succeeds first.
    out->pendingPath_ = std::move(temporary);
    return 0;
}

// Writes back the buffer, syncs the data, then renames the temporary file over the target. A
// failure leaves the pending state set, so Close still discards the replacement. On success the
// descriptor stays open on the file now in place.
int LocalFile::Replace(const std::string& linkPath) noexcept {
    if (descriptor_ < 0) return EBADF;
    if (!anonymous_ && pendingPath_.empty()) return EINVAL;
    if (const int e = WriteBack(); e != 0) return e;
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
                // The /proc entry is a symbolic link to the open file; AT_SYMLINK_FOLLOW makes
                // linkat name that file and not the link.
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
                if (errno != EEXIST || attempt >= 1000) return ErrnoOr(EIO);
            }
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            const int e = ErrnoOr(EIO);
            // The name linked above is recorded nowhere else and must go now; a named temporary
            // file is left to Close through pendingPath_.
            if (anonymous_) ::unlink(temporary.c_str());
            return e;
        }
    } catch (...) {
        return ENOMEM;
    }
    // Clearing both marks the file as an ordinary one: a second Replace returns EINVAL and Close
    // deletes nothing.
    anonymous_ = false;
    pendingPath_.clear();
    return 0;
}

// Closes the descriptor even when the write-back fails, and returns the earlier of the two errors.
// A second call does nothing and returns 0.
int LocalFile::Close() noexcept {
    if (descriptor_ < 0) return 0;
    const int written = WriteBack();
    errno = 0;
    const int r = ::close(descriptor_);
    const int closed = r == 0 ? 0 : ErrnoOr(EIO);
    descriptor_ = -1;
    bufferLength_ = dirtyFrom_ = dirtyTo_ = 0;
    // A replacement that was not put in place leaves nothing behind.
    if (!pendingPath_.empty()) {
        ::unlink(pendingPath_.c_str());
        pendingPath_.clear();
    }
    anonymous_ = false;
    return written != 0 ? written : closed;
}

// Writes the dirty range, given as offsets into the buffer. dirtyFrom_ advances with each partial
// write, so after an error the unwritten rest stays marked and a later call resumes there.
int LocalFile::WriteBack() noexcept {
    while (dirtyFrom_ < dirtyTo_) {
        errno = 0;
        const ssize_t n = ::pwrite(descriptor_, buffer_.get() + dirtyFrom_, dirtyTo_ - dirtyFrom_,
                                   static_cast<off_t>(bufferStart_ + static_cast<int64_t>(dirtyFrom_)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ErrnoOr(EIO);
        dirtyFrom_ += static_cast<size_t>(n);
    }
    dirtyFrom_ = dirtyTo_ = 0;
    return 0;
}

// Empties the buffer and places it at position. Changed bytes are written first; if that fails the
// buffer stays where it was, so they are not lost.
int LocalFile::MoveBuffer(int64_t position) noexcept {
    if (const int e = WriteBack(); e != 0) return e;
    bufferStart_ = position;
    bufferLength_ = 0;
    return 0;
}

// Returns the bytes read; a short count with error 0 means the end of the file. Bytes copied
// before a failure still count.
size_t LocalFile::Read(void* buffer, size_t size, int& error) noexcept {
    error = descriptor_ < 0 || !readable_ ? EBADF : 0;
    if (error != 0 || size == 0) return 0;
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
        if (position_ >= bufferStart_ && position_ < bufferEnd) {
            const auto at = static_cast<size_t>(position_ - bufferStart_);
            const size_t n = std::min(bufferLength_ - at, size - done);
            std::memcpy(out + done, buffer_.get() + at, n);
            position_ += static_cast<int64_t>(n);
            done += n;
            continue;
        }
        // Changed bytes reach the file before the pread below, so a read sees what was written
        // earlier through this object.
        if ((error = MoveBuffer(position_)) != 0) break;
        // Large reads go straight to the caller; small ones fill the buffer.
        const bool direct = size - done >= kBufferSize;
        errno = 0;
        const ssize_t n = direct ? ::pread(descriptor_, out + done, size - done, static_cast<off_t>(position_))
                                 : ::pread(descriptor_, buffer_.get(), kBufferSize, static_cast<off_t>(position_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoOr(EIO);
            break;
        }
        if (n == 0) break;
        if (direct) {
            position_ += n;
            done += static_cast<size_t>(n);
        } else {
            // The buffer now starts at position_, so the next round copies from it.
            bufferLength_ = static_cast<size_t>(n);
        }
    }
    return done;
}

// Collects small writes in the buffer and returns the bytes taken; an error in writing those to
// the file may show only at a later write, Flush or Close.
size_t LocalFile::Write(const void* data, size_t size, int& error) noexcept {
    error = descriptor_ < 0 || !writable_ ? EBADF : 0;
    if (error != 0 || size == 0) return 0;
    const char* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
        // The buffer takes bytes that fall inside it or continue it.
        const bool inside = position_ >= bufferStart_ && position_ <= bufferEnd &&
                            position_ - bufferStart_ < static_cast<int64_t>(kBufferSize);
        // A gap cannot be buffered: with bytes 0 to 99 held, a write at 100 continues them, while
        // one at 150 moves the buffer.
        if (!inside) {
            if ((error = MoveBuffer(position_)) != 0) break;
            if (size - done >= kBufferSize) {
                // Large writes go straight to the file.
                errno = 0;
                const ssize_t n = ::pwrite(descriptor_, in + done, size - done, static_cast<off_t>(position_));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    error = n < 0 ? ErrnoOr(EIO) : 0;
                    break;
                }
                position_ += n;
                done += static_cast<size_t>(n);
                knownEnd_ = std::max(knownEnd_, position_);
                continue;
            }
        }
        const auto at = static_cast<size_t>(position_ - bufferStart_);
        const size_t n = std::min(kBufferSize - at, size - done);
        std::memcpy(buffer_.get() + at, in + done, n);
        if (dirtyFrom_ == dirtyTo_) {
            dirtyFrom_ = at;
            dirtyTo_ = at + n;
        } else {
            // One range covers all changes: 10 to 20 and then 50 to 60 become 10 to 60. The bytes
            // between are valid buffer contents, so writing them again changes nothing.
            dirtyFrom_ = std::min(dirtyFrom_, at);
            dirtyTo_ = std::max(dirtyTo_, at + n);
        }
        bufferLength_ = std::max(bufferLength_, at + n);
        position_ += static_cast<int64_t>(n);
        done += n;
        knownEnd_ = std::max(knownEnd_, position_);
    }
    return done;
}

int LocalFile::Seek(int64_t offset, int origin) noexcept {
    if (descriptor_ < 0) return EBADF;
    if (origin < 0 || origin > 2) return EINVAL;
    int64_t base = 0;
    if (origin == 1) {
        base = position_;
    } else if (origin == 2) {
        struct stat st {};
        if (::fstat(descriptor_, &st) != 0) return ErrnoOr(EIO);
        // Buffered bytes may lie past the size the system reports: 100 bytes on disk and 20 more
        // waiting give an end of 120.
        base = std::max<int64_t>(static_cast<int64_t>(st.st_size), knownEnd_);
    }
    int64_t target = 0;
    // A position past the end is allowed; one that is negative or overflows is refused and leaves
    // position_ unchanged.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return EINVAL;
    position_ = target;
    return 0;
}

int LocalFile::Tell(int64_t& position) noexcept {
    if (descriptor_ < 0) return EBADF;
    position = position_;
    return 0;
}

int LocalFile::Flush() noexcept {
    if (descriptor_ < 0) return EBADF;
    return WriteBack();
}

int LocalFile::Truncate(uint64_t length) noexcept {
    if (descriptor_ < 0) return EBADF;
    if (length > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
    // Pending bytes are written before the cut, and the emptied buffer cannot serve data that the
    // cut removes. The position stays, even beyond the new end.
    if (const int e = MoveBuffer(position_); e != 0) return e;
    errno = 0;
    if (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) return ErrnoOr(EIO);
    knownEnd_ = static_cast<int64_t>(length);
    return 0;
}

// Device and inode number together identify a file whatever name it was reached by; a failure
// gives a default FileIdentity.
FileIdentity LocalFile::Identity() const noexcept {
    struct stat st {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

int RemoveLocalFile(const std::string& path) noexcept {
    return ::unlink(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

FileIdentity LocalPathIdentity(const std::string& path) noexcept {
    struct stat st {};
    // lstat identifies a symbolic link itself, whereas LocalFileIdentity follows it to the file.
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

FileIdentity LocalFileIdentity(const std::string& path) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

std::string TemporaryFolder() {
    // secure_getenv ignores the variable in a process running with raised privileges, which then
    // gets /tmp.
    const char* dir = ::secure_getenv("TMPDIR");
    std::string folder = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

uint32_t CurrentProcessId() noexcept { return static_cast<uint32_t>(::getpid()); }

uint32_t ProcessClockMilliseconds() noexcept {
    const auto elapsed = std::chrono::steady_clock::now() - g_loadTime;
    // The count wraps to 0 after 2^32 milliseconds, about 49.7 days, so compare two values by
    // unsigned difference.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace orvl::platform
