// The container factory of zip packages: opens or creates a package on the
// host's file system (or on local files) and presents it as a container.
#pragma once

#include <cstdint>

#include "frame/io/container.h"
#include "frame/io/host_files.h"

namespace orvl {

class TDC_ContainerFactory : public ICustomContainerFactory {
public:
    // The host's file system (not owned, may be null: local files).
    explicit TDC_ContainerFactory(const PrivateOrvalisITRSFileSystem* hostFileSystem = nullptr)
        : hostFileSystem_(hostFileSystem) {}

    // Mode 1 creates the package (its file written anew) and begins one
    // update that lasts until the container's Close; any other mode opens an
    // existing package for reading. No XML parser is given, so package
    // properties are neither read nor written. A null path or any failure is
    // status 1 with nothing made.
    uint32_t CreateContainer(const char* path, uint32_t mode, ICustomContainer** out,
                             const void* hostContext) override;

private:
    const PrivateOrvalisITRSFileSystem* hostFileSystem_;
};

}  // namespace orvl
