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
        const uint32_t openMode = mode == kContainerModeUpdate ? pkg::kPkgModeOut : pkg::kPkgModeIn;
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
