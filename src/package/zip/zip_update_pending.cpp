// The operations of package updates and entry streams, which this build does
// not have yet: each reports that it is not implemented (19).
#include "package/package_exception.h"
#include "package/zip/zip_entries.h"
#include "package/zip/zip_package.h"

namespace pkg::zip {

// RequireOpen runs before the refusal, so an error it throws is the one the caller sees; the other
// package operations here keep that order, except Save.
void ZipPackage::BeginUpdateAs(const std::shared_ptr<IPkgFSFileName>&, uint32_t) {
    RequireOpen();
    ThrowPackageError(kPkgErrNotImplemented);
}
void ZipPackage::BeginUpdate() {
    RequireOpen();
    ThrowPackageError(kPkgErrNotImplemented);
}
// Without a RequireOpen call the answer is the same whatever state the package is in.
void ZipPackage::Save() { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPackage::EndUpdate() {
    RequireOpen();
    ThrowPackageError(kPkgErrNotImplemented);
}
void ZipPackage::AbortUpdate() {
    RequireOpen();
    ThrowPackageError(kPkgErrNotImplemented);
}

// The entry operations throw before they touch a field or an argument, so the entry and the
// caller's stream pointer or path stay as they were.
void ZipPkgEntry::CommitUpdate() { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPkgEntry::AbortUpdate() { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPkgDirectory::WriteToUpdate() { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPkgFile::WriteToUpdate() { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPkgFile::OpenStream(std::shared_ptr<IPkgStream>&, uint32_t, bool) { ThrowPackageError(kPkgErrNotImplemented); }
void ZipPkgFile::ResolveRelativePath(std::string&, std::string_view) { ThrowPackageError(kPkgErrNotImplemented); }

}  // namespace pkg::zip
