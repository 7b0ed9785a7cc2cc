#include "package/zip/zip_container_factory.h"

#include <memory>

#include "package/container_adapters.h"
#include "package/orvalis_pkg_file_system.h"
#include "package/zip/zip_package_factory.h"

namespace orvl {

uint32_t TDC_ContainerFactory::CreateContainer(const char* path, uint32_t mode, ICustomContainer** out,
                                               const void* /*hostContext*/) {
    if (path == nullptr || out == nullptr) return kStatusFailure;
    try {
        std::unique_ptr<pkg::IPkgFileSystem> fileSystem;
        if (hostFileSystem_ != nullptr) fileSystem = std::make_unique<OrvalisPkgFileSystem>(*hostFileSystem_);
        std::shared_ptr<pkg::IPackage> package;
        // Mode 1 writes the file anew; on local files it is open for reading
        // too, so that entries written since the open can be read back (a
        // host's file is opened for writing only: its read-write access need
        // not cut the file).
        const uint32_t update = hostFileSystem_ != nullptr ? pkg::kPkgModeOut : pkg::kPkgModeIn | pkg::kPkgModeCreate;
        const uint32_t openMode = mode == kContainerModeUpdate ? update : pkg::kPkgModeIn;
        pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, openMode, fileSystem.get(), nullptr, nullptr);
        if (mode == kContainerModeUpdate) package->BeginUpdate();
        auto container = std::make_unique<TDC_Container>(std::move(package), mode, std::move(fileSystem));
        *out = container.release();
        return kStatusOk;
    } catch (...) {
        return kStatusFailure;
    }
}

}  // namespace orvl
