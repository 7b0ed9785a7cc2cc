/*
 * Turns an open file, a file name or a path into an opened ZipPackage, and tells from a file's
 * first bytes whether it is a zip package. The path overloads make a file name and hand it to the
 * name overloads, which settle the file system. A null file system or XML parser argument is
 * replaced by the process-wide default, kept in an atomic so that it can be changed while other
 * threads open packages.
 */
#include "package/zip/zip_package_factory.h"

#include "package/package_exception.h"
#include "package/pkg_mutex.h"
#include "package/zip/zip_package.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {
namespace {

// Constant initialisation makes the holder usable from static initialisers elsewhere, whatever
// order they run in.
constinit ProcessWideObject<ZipPackageFactory> g_factory;

}  // namespace

ZipPackageFactory* GetZipPackageFactory() { return g_factory.Get(); }

ZipPackageFactory::ZipPackageFactory() : defaultFileSystem_(GetDefaultPkgFileSystem()) {}

ZipPackageFactory::~ZipPackageFactory() { g_factory.Forget(this); }

void ZipPackageFactory::OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFile>& file,
                                    IPkgPolicy* policy, IXMLParser* xmlParser) {
    if (!file) ThrowPackageError(kPkgErrBadArgument);
    // An exception while the package is made or opened leaves out as it was. The parser passed on
    // can still be null, since its default starts out null.
    out = MakeZipPackage(file, policy, xmlParser != nullptr ? xmlParser : GetDefaultXMLParser());
}

void ZipPackageFactory::OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFileName>& name,
                                    uint32_t mode, IPkgPolicy* policy, IXMLParser* xmlParser) {
    if (!name) ThrowPackageError(kPkgErrBadArgument);
    IPkgFileSystem* fileSystem = name->GetFileSystem();
    if (fileSystem == nullptr) fileSystem = GetDefaultFileSystem();
    out = MakeZipPackage(fileSystem, name, mode, policy,
                         xmlParser != nullptr ? xmlParser : GetDefaultXMLParser());
}

void ZipPackageFactory::OpenPackage(std::shared_ptr<IPackage>& out, std::string_view path, uint32_t mode,
                                    IPkgFileSystem* fileSystem, IPkgPolicy* policy, IXMLParser* xmlParser) {
    if (fileSystem == nullptr) fileSystem = GetDefaultFileSystem();
    std::shared_ptr<IPkgFSFileName> name;
    fileSystem->MakeFileName(name, path);
    OpenPackage(out, name, mode, policy, xmlParser);
}

void ZipPackageFactory::CreatePackage(std::shared_ptr<IPackage>& out, std::string_view path,
                                      std::string_view mimeType, bool beginUpdate, IPkgFileSystem* fileSystem,
                                      IPkgPolicy* policy, IXMLParser* xmlParser) {
    std::shared_ptr<IPackage> package;
    OpenPackage(package, path, kPkgModeCreate, fileSystem, policy, xmlParser);
    // The update has to begin before the mimetype is set, so that the text is written as part of
    // it and not left for the next update.
    if (beginUpdate) package->BeginUpdate();
    package->SetMimeType(mimeType);
    out = std::move(package);
}

bool ZipPackageFactory::IsValidPackage(const std::shared_ptr<IPkgFSFile>& file) {
    if (!file) ThrowPackageError(kPkgErrBadArgument);
    uint8_t b[4];
    if (file->Read(b, sizeof b) < sizeof b) return false;
    // The bytes are little-endian: 'P' 'K' 7 8 gives 0x08074B50. The last byte is widened first
    // because shifting an int by 24 could reach its sign bit.
    const uint32_t signature = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
    if (signature == kSplitArchiveSignature) ThrowPackageError(kPkgErrSplitZip);
    return signature == kLocalHeaderSignature;
}

bool ZipPackageFactory::IsValidPackage(const std::shared_ptr<IPkgFSFileName>& name) {
    if (!name) ThrowPackageError(kPkgErrBadArgument);
    IPkgFileSystem* fileSystem = name->GetFileSystem();
    if (fileSystem == nullptr) fileSystem = GetDefaultFileSystem();
    std::shared_ptr<IPkgFSFile> file;
    fileSystem->OpenFile(file, name, kPkgModeIn);
    return IsValidPackage(file);
}

bool ZipPackageFactory::IsValidPackage(std::string_view path, IPkgFileSystem* fileSystem) {
    if (fileSystem == nullptr) fileSystem = GetDefaultFileSystem();
    std::shared_ptr<IPkgFSFileName> name;
    fileSystem->MakeFileName(name, path);
    return IsValidPackage(name);
}

void ZipPackageFactory::SetDefaultFileSystem(IPkgFileSystem* fileSystem) {
    // Null brings back the built-in file system. The pointer is not owned and must outlive its use
    // here.
    defaultFileSystem_.store(fileSystem != nullptr ? fileSystem : GetDefaultPkgFileSystem(),
                             std::memory_order_release);
}

void ZipPackageFactory::SetDefaultXMLParser(IXMLParser* xmlParser) {
    defaultXMLParser_.store(xmlParser, std::memory_order_release);
}

}  // namespace pkg::zip
