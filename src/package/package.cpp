/*
 * Holds the package behaviour built on a few basic operations: the open check, default settings,
 * paths relative to a directory, save-as and package properties. Overloads taking text or a base
 * directory work out a name or full path and pass it to the overload that does the work. Save-as
 * is an update begun towards another name and then ended. Most calls first require an open package
 * and throw an illegal state error otherwise.
 */
#include "package/package.h"

#include "package/package_exception.h"
#include "package/pkg_path.h"
#include "package/pkg_policy.h"
#include "package/pkg_properties.h"

namespace pkg {
namespace {

std::string BasePathOf(const std::shared_ptr<IPkgDirectory>& base) {
    std::string path;
    // Without a base the path is empty, so the relative path is combined with nothing before it.
    if (base) base->GetPath(path);
    return path;
}

}  // namespace

IPackage::~IPackage() = default;
BasePackageFactory::~BasePackageFactory() = default;

BasePackage::BasePackage(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> fileName,
                         IPkgPolicy* policy, IXMLParser* xmlParser)
    : fileName_(std::move(fileName)),
      fileSystem_(fileSystem),
      xmlParser_(xmlParser),
      properties_(std::make_unique<PkgPropertyMgr>(this)),
      policy_(policy) {}

BasePackage::~BasePackage() = default;

void BasePackage::RequireOpen() const {
    if (!open_) ThrowPackageError(kPkgErrIllegalState);
}

uint32_t BasePackage::GetOpenMode(bool opened) {
    RequireOpen();
    // True asks for the mode the package was opened with, false for the mode of the update.
    return opened ? openMode_ : updateMode_;
}

void BasePackage::SetDefaultCompression(uint32_t method) {
    RequireOpen();
    defaultCompression_ = method;
}

uint32_t BasePackage::GetDefaultCompression() {
    RequireOpen();
    return defaultCompression_;
}

bool BasePackage::IsModified() {
    RequireOpen();
    return modified_;
}

void BasePackage::BeginUpdateAs(std::string_view path, uint32_t mode) {
    // Checked here too, so that a closed package fails before its file system is asked for a name.
    RequireOpen();
    std::shared_ptr<IPkgFSFileName> name;
    fileSystem_->MakeFileName(name, path);
    BeginUpdateAs(name, mode);
}

void BasePackage::SaveAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) {
    RequireOpen();
    // Left outside the try: if the update cannot begin, the exception passes on without an abort.
    BeginUpdateAs(name, mode);
    try {
        EndUpdate();
    } catch (...) {
        // A save-as that fails leaves no update behind (nor its target).
        try {
            // A failing abort is swallowed so that the caller learns why the save itself failed.
            AbortUpdate();
        } catch (...) {
        }
        throw;
    }
}

void BasePackage::SaveAs(std::string_view path, uint32_t mode) {
    RequireOpen();
    std::shared_ptr<IPkgFSFileName> name;
    fileSystem_->MakeFileName(name, path);
    SaveAs(name, mode);
}

void BasePackage::Close() {
    RequireOpen();
    DoClose();
}

uint32_t BasePackage::GetEntryType(std::string_view relativePath, const std::shared_ptr<IPkgDirectory>& base) {
    RequireOpen();
    return GetEntryType(CombinePackagePath(BasePathOf(base), relativePath));
}

void BasePackage::OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view relativePath,
                           const std::shared_ptr<IPkgDirectory>& base, bool mustExist) {
    RequireOpen();
    OpenFile(out, CombinePackagePath(BasePathOf(base), relativePath), mustExist);
}

void BasePackage::OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view relativePath,
                                const std::shared_ptr<IPkgDirectory>& base, bool mustExist) {
    RequireOpen();
    OpenDirectory(out, CombinePackagePath(BasePathOf(base), relativePath), mustExist);
}

void BasePackage::GetPath(std::string& out) {
    RequireOpen();
    // A package without a file name answers with an empty path and does not fail.
    out = fileName_ ? fileName_->GetPath() : std::string();
}

void BasePackage::GetFile(std::shared_ptr<IPkgFSFile>& out) {
    RequireOpen();
    out = file_;
}

void BasePackage::GetProperty(std::string& out, int32_t key) {
    RequireOpen();
    // The comment takes a different route through the property manager than the other keys.
    // SetProperty splits on the same key, and the two must stay in step or a value would be looked
    // up where it was not put.
    if (key == kPackageCommentKey) {
        properties_->GetProperty(out, kPackageRootPath, key, nullptr);
    } else {
        properties_->GetStoredProperty(out, kPackageRootPath, key, nullptr);
    }
}

void BasePackage::SetProperty(int32_t key, std::string_view value) {
    RequireOpen();
    if (key == kPackageCommentKey) {
        // The limit itself is already too long: the longest accepted comment is one byte shorter.
        // The check comes before anything is changed.
        if (value.size() >= kMaxPackageCommentLength) ThrowPackageError(kPkgErrBadArgument);
        properties_->SetProperty(kPackageRootPath, key, value, 0);
    } else {
        properties_->SetStoredProperty(kPackageRootPath, key, value, false);
    }
}

// Neither policy call requires an open package, so both still work after Close.
IPkgPolicy* BasePackage::GetPolicy() { return policy_; }

uint32_t BasePackage::QueryPolicy(uint32_t id, void* args) {
    // With no policy set the answer is 0 and args is left untouched.
    return policy_ != nullptr ? policy_->Query(id, args) : 0;
}

}  // namespace pkg
