/*
 * Runs the package library's file calls on a host's function tables. A call can fail in two ways:
 * CallHost throws for a non-zero status or an absent function, while the bool the host stores is
 * returned for the caller to test. Files the host opens pass through WrapHostFile and belong to
 * their adapter, whose destructor releases them; a file system reached from a file is borrowed and
 * not released.
 */
#include "frame/io/host_files.h"

#include <memory>

#include "frame/io/host_call.h"

namespace orvl {
namespace {

using io::CallHost;

// A bool the host stores into: read back as a byte, so that any non-zero
// value counts as true.
class HostFlag {
public:
    // Reading a bool whose byte is neither 0 nor 1 is undefined in C++, so value() looks at the
    // byte instead: a host that stores 2 gives true.
    bool* out() { return reinterpret_cast<bool*>(&byte_); }
    bool value() const { return byte_ != 0; }

private:
    unsigned char byte_ = 0;
};
// The host writes a whole bool through out(), and byte_ has room for one byte.
static_assert(sizeof(bool) == 1);

// Wraps a file a host function returned; when that fails the file is
// released through its own table before the failure goes on.
vtrs::ITRSFile* WrapHostFile(void* file, const OrvalisFileTable* table) {
    if (file == nullptr) return nullptr;
    try {
        return new PrivateOrvalisITRSFile(file, table, true);
    } catch (...) {
        io::ReleaseReturned(table, file);
        // Rethrown, as the callers have no status to return. The adapter's constructor did not
        // finish, so its destructor cannot release the file a second time.
        throw;
    }
}

}  // namespace

PrivateOrvalisITRSFile::PrivateOrvalisITRSFile(void* handle, const OrvalisFileTable* table,
                                               bool owns)
    : owns_(owns), handle_(handle), host_(io::CopyHostTable(table)) {}

PrivateOrvalisITRSFile::~PrivateOrvalisITRSFile() {
    if (owns_) io::ReleaseHandle(host_, handle_);
}

uint64_t PrivateOrvalisITRSFile::GetOpenMode() {
    // The host stores 32 bits, so it gets a variable of that width, widened on return.
    uint32_t mode = 0;
    CallHost(host_.GetOpenMode, handle_, &mode);
    return mode;
}

bool PrivateOrvalisITRSFile::Close() {
    HostFlag ok;
    CallHost(host_.Close, handle_, ok.out());
    return ok.value();
}

bool PrivateOrvalisITRSFile::Read(void* buffer, uint64_t size, uint64_t* bytesRead) {
    uint64_t count = 0;
    HostFlag ok;
    if (bytesRead != nullptr) *bytesRead = 0;
    CallHost(host_.Read, handle_, buffer, size, &count, ok.out());
    // Checked before the caller sees the count: with size 100, a count of 120 throws and leaves
    // *bytesRead at 0, while 40 is stored whatever the flag says.
    ThrowIf(count > size, kAdapterShortTransfer);
    if (bytesRead != nullptr) *bytesRead = count;
    return ok.value();
}

bool PrivateOrvalisITRSFile::Write(const void* data, uint64_t size) {
    HostFlag ok;
    CallHost(host_.Write, handle_, data, size, ok.out());
    return ok.value();
}

bool PrivateOrvalisITRSFile::Seek(int64_t offset, uint32_t origin) {
    HostFlag ok;
    CallHost(host_.Seek, handle_, offset, origin, ok.out());
    return ok.value();
}

bool PrivateOrvalisITRSFile::Tell(uint64_t* position) {
    // A local takes the value so that position may be null; if CallHost throws, *position keeps
    // its old value.
    uint64_t at = 0;
    HostFlag ok;
    CallHost(host_.Tell, handle_, &at, ok.out());
    if (position != nullptr) *position = at;
    return ok.value();
}

bool PrivateOrvalisITRSFile::Flush() {
    HostFlag ok;
    CallHost(host_.Flush, handle_, ok.out());
    return ok.value();
}

bool PrivateOrvalisITRSFile::Truncate(uint64_t length) {
    HostFlag ok;
    CallHost(host_.Truncate, handle_, length, ok.out());
    return ok.value();
}

vtrs::ITRSFileSystem* PrivateOrvalisITRSFile::GetFileSystem() {
    void* fileSystem = nullptr;
    const OrvalisFileSystemTable* table = nullptr;
    CallHost(host_.GetFileSystem, handle_, &fileSystem, &table);
    if (fileSystem == nullptr) return nullptr;
    // With false the caller deletes the adapter but the handle stays unreleased, so there is
    // nothing to release either if the constructor throws.
    return new PrivateOrvalisITRSFileSystem(fileSystem, table, false);
}

const char* PrivateOrvalisITRSFile::GetName() {
    const char* name = nullptr;
    CallHost(host_.GetName, handle_, &name);
    return name;
}

uint64_t PrivateOrvalisITRSFile::GetCapabilities() {
    uint32_t bits = 0;
    CallHost(host_.GetCapabilities, handle_, &bits);
    return bits;
}

PrivateOrvalisITRSFileSystem::PrivateOrvalisITRSFileSystem(void* handle,
                                                           const OrvalisFileSystemTable* table,
                                                           bool owns)
    : owns_(owns), handle_(handle), host_(io::CopyHostTable(table)) {}

// A copy never owns the handle, so copying cannot lead to a second release; once an owning
// original is destroyed, its copies must not be used.
PrivateOrvalisITRSFileSystem::PrivateOrvalisITRSFileSystem(
    const PrivateOrvalisITRSFileSystem& other)
    : vtrs::ITRSFileSystem(), owns_(false), handle_(other.handle_), host_(other.host_) {}

PrivateOrvalisITRSFileSystem::~PrivateOrvalisITRSFileSystem() {
    if (owns_) io::ReleaseHandle(host_, handle_);
}

vtrs::ITRSFile* PrivateOrvalisITRSFileSystem::OpenFile(uint64_t argument1, uint64_t argument2) {
    void* file = nullptr;
    const OrvalisFileTable* table = nullptr;
    CallHost(host_.OpenFile, handle_, argument1, argument2, &file, &table);
    return WrapHostFile(file, table);
}

vtrs::ITRSFile* PrivateOrvalisITRSFileSystem::CreateTempFile() {
    void* file = nullptr;
    const OrvalisFileTable* table = nullptr;
    CallHost(host_.CreateTempFile, handle_, &file, &table);
    return WrapHostFile(file, table);
}

vtrs::ITRSFile* PrivateOrvalisITRSFileSystem::OpenFileAlt(const char* path, uint32_t mode) {
    void* file = nullptr;
    const OrvalisFileTable* table = nullptr;
    CallHost(host_.OpenFileAlt, handle_, path, mode, &file, &table);
    // A null file with status 0 comes back as null, not as an exception.
    return WrapHostFile(file, table);
}

bool PrivateOrvalisITRSFileSystem::DeleteFile(const char* path) {
    HostFlag ok;
    CallHost(host_.DeleteFile, handle_, path, ok.out());
    return ok.value();
}

}  // namespace orvl
