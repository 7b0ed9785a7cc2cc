// libFuzzer harness of opening a zip package: the input is the archive. It
// is opened for input, listed with every entry's sizes and time stamps (which
// reads every local header), and iterated in the root's scope.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/package/zip_package_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto package = ziptest::OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
        ziptest::Listing(*package);
        std::shared_ptr<pkg::IPkgDirectory> root;
        package->GetRootDirectory(root);
        ziptest::Paths(*package, root);
        package->Close();
    } catch (const pkg::PackageException&) {
    }
    return 0;
}
