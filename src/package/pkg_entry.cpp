/*
 * Holds the state all entries share and routes a file's properties to its package's property
 * manager. The reference count starts at 1 and Release deletes the object at 0, so an entry must
 * be made with new. A property call takes the entry's path, finds the manager through the owning
 * package, and then goes to the header or the stored properties by key.
 */
#include "package/pkg_entry.h"

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_properties.h"

namespace pkg {
namespace {

bool IsHeaderKey(int32_t key) { return key >= kPropDosDate && key <= kPropZipExtra; }

PkgPropertyMgr& PropertiesOf(IPkgEntry& entry) {
    // The cast gives null for a missing package as well as for one not derived from BasePackage.
    auto* package = dynamic_cast<BasePackage*>(entry.GetPackage());
    if (package == nullptr) ThrowPackageError(kPkgErrIllegalState);
    return package->GetPropertyManager();
}

}  // namespace

IPkgEntry::~IPkgEntry() = default;

BasePkgEntry::BasePkgEntry(IPackage* package, std::string path, uint32_t type, uint32_t compression)
    : path_(std::move(path)), type_(type), compression_(compression), package_(package) {}

BasePkgEntry::~BasePkgEntry() = default;

void BasePkgEntry::SetCompressionMethod(uint32_t method) {
    if (method != kPkgStored && method != kPkgDeflated) ThrowPackageError(kPkgErrBadArgument);
    compression_ = method;
}

void BasePkgEntry::Release() {
    if (--refCount_ == 0) delete this;
}

void BasePkgFile::GetProperty(std::string& out, int32_t key) {
    std::string path;
    GetPath(path);
    PkgPropertyMgr& properties = PropertiesOf(*this);
    if (IsHeaderKey(key)) {
        properties.GetProperty(out, path, key, nullptr);
    } else {
        properties.GetStoredProperty(out, path, key, nullptr);
    }
}

void BasePkgFile::SetProperty(int32_t key, std::string_view value) {
    std::string path;
    GetPath(path);
    PkgPropertyMgr& properties = PropertiesOf(*this);
    if (IsHeaderKey(key)) {
        // Only the header keys are locked; stored properties can still be set after an output
        // stream was opened.
        if (headerPropertiesLocked_) ThrowPackageError(kPkgErrUnsupported);
        properties.SetProperty(path, key, value, 0);
    } else {
        properties.SetStoredProperty(path, key, value, false);
    }
}

}  // namespace pkg
