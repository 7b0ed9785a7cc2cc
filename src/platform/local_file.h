// Local files for the package library: buffered POSIX files with 64-bit
// offsets on UTF-8 (byte) paths, exclusive creation of temporary files, and
// the few process facts that temporary names are made from. Every function
// reports failures as error numbers; nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvl::platform {

// The constant English text of an error number ("No such file or
// directory"); never null.
const char* SystemErrorText(int errorNumber) noexcept;

// Device and inode of a file; two identities compare equal only when both
// are valid and name the same file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool valid = false;
    bool operator==(const FileIdentity& o) const noexcept {
        return valid && o.valid && device == o.device && inode == o.inode;
    }
};

enum class LocalOpenKind {
    kRead,               // existing file, read only
    kWriteTruncate,      // created or truncated, write only
    kReadWrite,          // existing file, read and write
    kReadWriteTruncate,  // created or truncated, read and write
};

// An open local file with a 32768-byte buffer of its own over the descriptor,
// moved with positioned reads and writes. Reads and writes may be mixed
// freely. Seeking costs no system call and keeps the buffer: a write that
// falls inside the buffered bytes (a header patched after its data) changes
// them there, and the bytes reach the file on the next Flush, Truncate,
// Close, or when the buffer must move elsewhere.
class LocalFile {
public:
    static constexpr size_t kBufferSize = 32768;

    ~LocalFile();
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // 0 and the file in out, or the error number.
    static int Open(const std::string& path, LocalOpenKind kind, std::unique_ptr<LocalFile>& out);
    // Creates a new file for reading and writing, readable and writable only
    // by its owner; fails with EEXIST when the name exists (a symbolic link
    // included).
    static int CreateExclusive(const std::string& path, std::unique_ptr<LocalFile>& out);
    // Creates a file without a name in the folder (O_TMPFILE), readable and
    // writable only by its owner: nothing of it is left when the process
    // ends, however it ends. EOPNOTSUPP (or the system's answer) when the
    // folder's file system cannot make one.
    static int CreateAnonymous(const std::string& folder, std::unique_ptr<LocalFile>& out);
    // Creates the file that is to replace the file at path once Replace is
    // called: a file without a name in path's folder (with the permissions
    // of the file it replaces, when there is one), or where the folder's file
    // system cannot make one, a file under a free temporary name beside it,
    // which closing removes until Replace has put it in place. The file at
    // path is not touched. A symbolic link at path is followed: the file it
    // leads to is replaced and the link stays (ENOENT for a link that leads
    // nowhere).
    static int CreateReplacement(const std::string& path, std::unique_ptr<LocalFile>& out);
    // Puts a replacement in place of the file at path in one step (a rename
    // within the folder): readers see the old file or the new one, never a
    // part. Flushes first, to the disk.
    int Replace(const std::string& path) noexcept;

    // Closes the file; the object is closed afterwards even when closing
    // reports an error. Closing a closed file does nothing.
    int Close() noexcept;
    bool IsOpen() const noexcept { return descriptor_ >= 0; }

    // Up to size bytes; error is 0 unless the read failed (end of file is no
    // failure).
    size_t Read(void* buffer, size_t size, int& error) noexcept;
    // The count written; error is 0 when a short count had no system error.
    size_t Write(const void* data, size_t size, int& error) noexcept;
    // origin: 0 beginning, 1 current position, 2 end.
    int Seek(int64_t offset, int origin) noexcept;
    int Tell(int64_t& position) noexcept;
    int Flush() noexcept;
    // Sets the length; the position is left where it was.
    int Truncate(uint64_t length) noexcept;
    FileIdentity Identity() const noexcept;

private:
    explicit LocalFile(int descriptor) : descriptor_(descriptor) {}
    // A new file under a free name made from base in its folder; the name in
    // path.
    static int CreateBeside(const std::string& base, int permissions, std::string& path,
                            std::unique_ptr<LocalFile>& out);
    static int Adopt(int descriptor, std::unique_ptr<LocalFile>& out);
    // Writes the changed bytes of the buffer to the file.
    int WriteBack() noexcept;
    // Empties the buffer (after writing back) and places it at position.
    int MoveBuffer(int64_t position) noexcept;

    int descriptor_;
    std::unique_ptr<char[]> buffer_;
    int64_t position_ = 0;     // the file position of the next read or write
    int64_t bufferStart_ = 0;  // the file position of buffer_[0]
    size_t bufferLength_ = 0;  // valid bytes in the buffer
    size_t dirtyFrom_ = 0;     // changed bytes: [dirtyFrom_, dirtyTo_)
    size_t dirtyTo_ = 0;
    int64_t knownEnd_ = 0;     // the highest end written through this object
    bool readable_ = true;
    bool writable_ = true;
    bool anonymous_ = false;   // made without a name (a replacement not yet in place)
    std::string pendingPath_;  // the temporary name of a replacement not yet in place
};

// Removes a file by name; 0 or the error number.
int RemoveLocalFile(const std::string& path) noexcept;
// The identity of the file a name refers to (the link itself for a symbolic
// link); invalid when there is none.
FileIdentity LocalPathIdentity(const std::string& path) noexcept;
// The identity of the file a name opens (symbolic links followed); invalid
// when there is none.
FileIdentity LocalFileIdentity(const std::string& path) noexcept;
// The folder for temporary files: $TMPDIR when set and not empty, else /tmp,
// always ending with '/'.
std::string TemporaryFolder();
uint32_t CurrentProcessId() noexcept;
// Milliseconds since the library was loaded.
uint32_t ProcessClockMilliseconds() noexcept;

}  // namespace orvl::platform
