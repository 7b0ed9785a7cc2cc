#include "package/zip/zip_package.h"

#include "package/package_exception.h"
#include "package/zip/zip_entry.h"

namespace pkg::zip {

// Reading and writing archives is not part of this build yet: making a
// package reports that it is not implemented.
std::shared_ptr<IPackage> MakeZipPackage(const std::shared_ptr<IPkgFSFile>&, IPkgPolicy*, IXMLParser*) {
    ThrowPackageError(kPkgErrNotImplemented);
}

std::shared_ptr<IPackage> MakeZipPackage(IPkgFileSystem*, const std::shared_ptr<IPkgFSFileName>&, uint32_t,
                                         IPkgPolicy*, IXMLParser*) {
    ThrowPackageError(kPkgErrNotImplemented);
}

}  // namespace pkg::zip
