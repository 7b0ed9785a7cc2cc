// The process-wide factory of zip packages.
#pragma once

#include <atomic>
#include <string>

#include "package/package.h"
#include "package/pkg_path.h"

namespace pkg::zip {

class ZipPackageFactory : public BasePackageFactory {
public:
    ZipPackageFactory();
    ~ZipPackageFactory() override;

    void OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFile>& file,
                     IPkgPolicy* policy, IXMLParser* xmlParser) override;
    void OpenPackage(std::shared_ptr<IPackage>& out, const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode,
                     IPkgPolicy* policy, IXMLParser* xmlParser) override;
    void OpenPackage(std::shared_ptr<IPackage>& out, std::string_view path, uint32_t mode,
                     IPkgFileSystem* fileSystem, IPkgPolicy* policy, IXMLParser* xmlParser) override;
    void CreatePackage(std::shared_ptr<IPackage>& out, std::string_view path, std::string_view mimeType,
                       bool beginUpdate, IPkgFileSystem* fileSystem, IPkgPolicy* policy,
                       IXMLParser* xmlParser) override;
    // Reads 4 bytes: fewer, false; 'P' 'K' 7 8 (a split archive) throws 16;
    // otherwise whether they are the local-file-header signature.
    bool IsValidPackage(const std::shared_ptr<IPkgFSFile>& file) override;
    bool IsValidPackage(const std::shared_ptr<IPkgFSFileName>& name) override;
    bool IsValidPackage(std::string_view path, IPkgFileSystem* fileSystem) override;
    void SetDefaultFileSystem(IPkgFileSystem* fileSystem) override;
    void SetDefaultXMLParser(IXMLParser* xmlParser) override;

    IPkgFileSystem* GetDefaultFileSystem() const { return defaultFileSystem_.load(std::memory_order_acquire); }
    IXMLParser* GetDefaultXMLParser() const { return defaultXMLParser_.load(std::memory_order_acquire); }
    // The path characters: separator '/', dot '.', scheme ':', fragment '#'.
    const PkgPathChars& PathChars() const { return pathChars_; }
    // The path normaliser of every package operation (NormalizePackagePath).
    std::string NormalizePath(std::string_view path, bool keepLeadingSeparator = false) const {
        return NormalizePackagePath(path, keepLeadingSeparator, pathChars_);
    }

private:
    PkgPathChars pathChars_;
    std::atomic<IPkgFileSystem*> defaultFileSystem_;
    std::atomic<IXMLParser*> defaultXMLParser_{nullptr};
};

// The process-wide factory, made on first use.
ZipPackageFactory* GetZipPackageFactory();

}  // namespace pkg::zip
