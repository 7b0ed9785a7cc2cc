/*
 * Lets the package library open, read and write files through a host's file calls. Package open
 * modes are turned into the host's access codes, and the host's null or false answers into I/O
 * exceptions, except that deletion ignores failure. Opened files and names keep a plain pointer
 * back to the file system that made them, so that object must outlive them.
 */
#include "package/orvalis_pkg_file_system.h"

#include <limits>

#include "package/package_exception.h"

namespace orvl {
namespace {

using pkg::PackageErrorCode;

// For refusals by the host only; wrong arguments and modes are thrown as plain package errors
// instead.
void ThrowUnlessHost(bool ok, PackageErrorCode code) {
    if (!ok) pkg::ThrowPackageIOError(code);
}

// Host paths are NUL-terminated texts: a path holding a NUL would name
// another file.
std::string HostPath(const std::shared_ptr<pkg::IPkgFSFileName>& name) {
    // The check precedes any host call, so a missing name opens nothing.
    if (!name) pkg::ThrowPackageError(pkg::kPkgErrBadArgument);
    std::string path = name->GetPath();
    if (path.find('\0') != std::string::npos) pkg::ThrowPackageError(pkg::kPkgErrBadArgument);
    return path;
}

}  // namespace

OrvalisPkgFileSystem::~OrvalisPkgFileSystem() = default;
OrvalisPkgFSFileName::~OrvalisPkgFSFileName() = default;

void OrvalisPkgFileSystem::Wrap(std::shared_ptr<pkg::IPkgFSFile>& out, vtrs::ITRSFile* file, uint32_t mode) {
    // Ownership is taken before anything can throw, so the host file is released even if building
    // the wrapper fails.
    std::unique_ptr<vtrs::ITRSFile> owned(file);
    out = std::make_shared<OrvalisPkgFSFile>(this, std::move(owned), mode);
}

void OrvalisPkgFileSystem::OpenFile(std::shared_ptr<pkg::IPkgFSFile>& out,
                                    const std::shared_ptr<pkg::IPkgFSFileName>& name, uint32_t mode) {
    const bool in = (mode & pkg::kPkgModeIn) != 0, output = (mode & pkg::kPkgModeOut) != 0;
    if (!in && !output) pkg::ThrowPackageError(pkg::kPkgErrInvalidOpenMode);
    // Input alone gives 0, output alone 1 and both 2. Neither was refused above, so the middle
    // case surely means output alone.
    const uint32_t access = !output ? kHostRead : !in ? kHostWrite : kHostReadWrite;
    const std::string path = HostPath(name);
    vtrs::ITRSFile* file = host_.OpenFileAlt(path.c_str(), access);
    ThrowUnlessHost(file != nullptr, pkg::kPkgErrOpeningFile);
    Wrap(out, file, mode);
}

void OrvalisPkgFileSystem::CreateTempFile(std::shared_ptr<pkg::IPkgFSFile>& out) {
    // Held by a unique_ptr while its mode is checked, so the throw below also releases the file.
    std::unique_ptr<vtrs::ITRSFile> file(host_.CreateTempFile());
    ThrowUnlessHost(file != nullptr, pkg::kPkgErrOpeningTempFile);
    if (file->GetOpenMode() != kHostReadWrite) pkg::ThrowPackageError(pkg::kPkgErrInvalidOpenMode);
    // The release hands the file to Wrap, which takes ownership again at once.
    Wrap(out, file.release(), pkg::kPkgModeIn | pkg::kPkgModeOut);
}

void OrvalisPkgFileSystem::OpenExistingFile(std::shared_ptr<pkg::IPkgFSFile>& out,
                                            const std::shared_ptr<pkg::IPkgFSFileName>& name, uint32_t mode) {
    // Write access alone would create or truncate the file, which must not happen to an existing
    // one. With input required, the choice below is between reading and reading with writing.
    if ((mode & pkg::kPkgModeIn) == 0) pkg::ThrowPackageError(pkg::kPkgErrInvalidOpenMode);
    const uint32_t access = (mode & pkg::kPkgModeOut) != 0 ? kHostReadWrite : kHostRead;
    const std::string path = HostPath(name);
    vtrs::ITRSFile* file = host_.OpenFileAlt(path.c_str(), access);
    ThrowUnlessHost(file != nullptr, pkg::kPkgErrOpeningFile);
    Wrap(out, file, mode);
}

void OrvalisPkgFileSystem::DeleteFile(const std::shared_ptr<pkg::IPkgFSFileName>& name) {
    // The path check sits inside the try as well, so a null name or a path holding a NUL is
    // quietly ignored.
    try {
        const std::string path = HostPath(name);
        host_.DeleteFile(path.c_str());
    } catch (...) {
    }
}

void OrvalisPkgFileSystem::MakeFileName(std::shared_ptr<pkg::IPkgFSFileName>& out, std::string_view path) {
    // The text is copied because the view may not outlive the call. It is not checked here; a NUL
    // in it is refused when the name is used to open a file.
    out = std::make_shared<OrvalisPkgFSFileName>(this, std::string(path));
}

// The capabilities are read through file_, not the parameter, which has been moved from by then.
// This needs file_ to stay declared before capabilities_.
OrvalisPkgFSFile::OrvalisPkgFSFile(pkg::IPkgFileSystem* fileSystem, std::unique_ptr<vtrs::ITRSFile> file,
                                   uint32_t mode)
    : fileSystem_(fileSystem),
      file_(std::move(file)),
      mode_(mode),
      capabilities_(static_cast<uint32_t>(file_->GetCapabilities() & pkg::kPkgFileAllCapabilities)) {}

OrvalisPkgFSFile::~OrvalisPkgFSFile() = default;

void OrvalisPkgFSFile::Close() { ThrowUnlessHost(file_->Close(), pkg::kPkgErrClosingFile); }

uint32_t OrvalisPkgFSFile::Read(void* buffer, uint32_t length) {
    uint64_t count = 0;
    // A short count is a valid answer, but one above length is treated as a read error. That also
    // keeps the cast below from losing bits.
    ThrowUnlessHost(file_->Read(buffer, length, &count) && count <= length, pkg::kPkgErrReadingFile);
    return static_cast<uint32_t>(count);
}

void OrvalisPkgFSFile::Write(const void* data, uint32_t length) {
    ThrowUnlessHost(file_->Write(data, length), pkg::kPkgErrWritingFile);
}

void OrvalisPkgFSFile::Seek(int64_t offset, uint32_t origin) {
    ThrowUnlessHost(origin <= 2 && file_->Seek(offset, origin), pkg::kPkgErrSeeking);
}

int64_t OrvalisPkgFSFile::Tell() {
    uint64_t position = 0;
    // A position beyond the signed range would come out negative after the cast, so it counts as a
    // failed tell.
    ThrowUnlessHost(file_->Tell(&position) && position <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()),
                    pkg::kPkgErrTelling);
    return static_cast<int64_t>(position);
}

void OrvalisPkgFSFile::Flush() { ThrowUnlessHost(file_->Flush(), pkg::kPkgErrFlushing); }

void OrvalisPkgFSFile::Truncate(uint64_t length) {
    ThrowUnlessHost(file_->Truncate(length), pkg::kPkgErrTruncating);
}

std::shared_ptr<pkg::IPkgFSFileName> OrvalisPkgFSFile::GetFileName() {
    // A host file without a name gives a name object with an empty path, not a null one.
    const char* name = file_->GetName();
    return std::make_shared<OrvalisPkgFSFileName>(fileSystem_, name != nullptr ? name : "");
}

}  // namespace orvl
