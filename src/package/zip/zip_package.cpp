// Opening and closing zip packages.
#include "package/zip/zip_package.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "package/package_exception.h"
#include "package/pkg_policy.h"
#include "package/pkg_properties.h"
#include "package/zip/zip_entries.h"
#include "package/zip/zip_package_factory.h"
#include "package/zip/zip_record_io.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {
namespace {

constexpr std::string_view kMimetypeEntry = "mimetype";

// Record names are untrusted: they go through the package's path rules, so
// that no path is absolute or climbs out with "..". A name the rules cannot
// make safe (empty, only the root, a NUL byte, a fragment that climbs) is
// refused with 22. The stored name bytes stay as they are, to be written
// again unchanged; the path is what entries are looked up by.
void NormalizeRecordName(ZpCentralDirEntry& record) {
    if (record.fileName.find('\0') != std::string::npos) ThrowPackageError(kPkgErrBadArgument);
    // Most names are in normal form already (and then never the root).
    if (IsNormalPackagePath(record.fileName, GetZipPackageFactory()->PathChars())) {
        record.path.clear();
        return;
    }
    std::string name = GetZipPackageFactory()->NormalizePath(record.fileName);
    if (name == kPackageRootPath) ThrowPackageError(kPkgErrBadArgument);
    record.path = name == record.fileName ? std::string() : std::move(name);
}

// Two records of one path (the same name, or names that normalise alike)
// would make readers disagree on which one the path names: refused with 22.
void RefuseCollidingPaths(const ZpCentralDir& dir) {
    std::unordered_set<std::string_view> paths;
    paths.reserve(dir.records.size());
    for (const auto& record : dir.records) {
        if (!paths.insert(record->Path()).second) ThrowPackageError(kPkgErrBadArgument);
    }
}

}  // namespace

std::shared_ptr<IPackage> MakeZipPackage(const std::shared_ptr<IPkgFSFile>& file, IPkgPolicy* policy,
                                         IXMLParser* xmlParser) {
    if (!file) ThrowPackageError(kPkgErrBadArgument);
    return std::make_shared<ZipPackage>(file, policy, xmlParser);
}

std::shared_ptr<IPackage> MakeZipPackage(IPkgFileSystem* fileSystem, const std::shared_ptr<IPkgFSFileName>& name,
                                         uint32_t mode, IPkgPolicy* policy, IXMLParser* xmlParser) {
    if (fileSystem == nullptr || !name) ThrowPackageError(kPkgErrBadArgument);
    auto package = std::make_shared<ZipPackage>(fileSystem, name, policy, xmlParser);
    package->OpenPackageFile(mode);
    return package;
}

ZipPackage::ZipPackage(const std::shared_ptr<IPkgFSFile>& file, IPkgPolicy* policy, IXMLParser* xmlParser)
    : BasePackage(file->GetFileSystem(), file->GetFileName(), policy, xmlParser) {
    file_ = file;
    openMode_ = file->GetOpenMode();
    OpenExistingPackage();
}

ZipPackage::ZipPackage(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name, IPkgPolicy* policy,
                       IXMLParser* xmlParser)
    : BasePackage(fileSystem, std::move(name), policy, xmlParser) {}

ZipPackage::~ZipPackage() {
    // The members before the entry map go in the order they would by
    // themselves; the map's holds on the entries are then released in one
    // walk that fetches ahead.
    updateTargetName_.reset();
    newCentralDir_.reset();
    spoolStore_.reset();
    updateTarget_.reset();
    pending_.clear();
    created_.clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        PrefetchEntryAhead(it.Slot());
        it->second.entry.reset();
    }
}

void ZipPackage::OpenPackageFile(uint32_t mode) {
    if (file_) ThrowPackageError(kPkgErrAlreadyOpen);
    openMode_ = mode;
    fileSystem_->OpenFile(file_, fileName_, mode);
    OpenExistingPackage();
}

void ZipPackage::OpenExistingPackage() {
    if ((openMode_ & kPkgModeIn) && !(openMode_ & kPkgModeTrunc)) {
        if (!GetZipPackageFactory()->IsValidPackage(file_)) ThrowPackageError(kPkgErrNotAPackage);
        ReadArchive();
        const uint32_t policy = MimetypePolicy();
        open_ = true;
        OpenDirectory(rootDirectory_, kPackageRootPath, false);
        CheckMimetype(policy);
    } else {
        centralDir_ = ZpCentralDir::MakeForWriting();
        open_ = true;
        OpenDirectory(rootDirectory_, kPackageRootPath, false);
    }
}

void ZipPackage::ReadArchive() {
    centralDir_ = std::make_unique<ZpCentralDir>();
    PkgFileSource source(*file_);
    ReadEndOfCentralDirectory(source, *centralDir_);
    if (!centralDir_->comment.empty()) {
        properties_->SetProperty(kPackageRootPath, kPropComment, centralDir_->comment, 0);
    }
    ReadCentralDirectory(source, *centralDir_);
    for (const auto& record : centralDir_->records) NormalizeRecordName(*record);
    centralDir_->ForgetIndex();
    RefuseCollidingPaths(*centralDir_);
    // Every record gets its properties now and, when used, its entry.
    entries_.reserve(centralDir_->records.size());
    size_t pathBytes = 0;
    for (const auto& record : centralDir_->records) pathBytes += record->Path().size() + 8;
    properties_->HeaderTable().Reserve(centralDir_->records.size(), pathBytes);
    for (const auto& record : centralDir_->records) SetRecordProperties(*properties_, *record);
    CutInterruptedTail();
}

void ZipPackage::CutInterruptedTail() {
    // Bytes after the end records are what an interrupted update appended
    // (entries, part of a directory): an update would append behind them and
    // leave other readers to search for the end records through them. A
    // package opened for update cuts them off; one opened for reading only is
    // left as it is.
    if ((openMode_ & kPkgModeOut) == 0 || !file_->IsSeekable()) return;
    file_->Seek(0, 2);
    const int64_t end = file_->Tell();
    if (end < 0 || static_cast<uint64_t>(end) <= centralDir_->endOfArchive) return;
    file_->Truncate(centralDir_->endOfArchive);
}

void ZipPackage::CheckMimetype(uint32_t policy) {
    const bool repair = (policy & kMimetypeRepair) != 0;
    const bool fail = (policy & kMimetypeFail) != 0;
    if (GetEntryType(kMimetypeEntry) != kPkgEntryFile) {
        if (fail) ThrowPackageError(kPkgErrMissingMimetype);
        if (repair) mimetypeRepair_ = true;
        conformanceStatus_ = kPkgErrMissingMimetype;
        return;
    }
    std::shared_ptr<IPkgFile> file;
    OpenFile(file, kMimetypeEntry, true);
    auto* entry = dynamic_cast<ZipPkgEntry*>(file.get());
    ZpCentralDirEntry* record = entry != nullptr ? entry->centralRecord_ : nullptr;
    const ZpLocalHeaderFacts* local = entry != nullptr && entry->localHeader_ ? &*entry->localHeader_ : nullptr;
    // Stored, and the first thing in the file.
    if (record != nullptr && local != nullptr && record->compression == kMethodStored &&
        record->localHeaderOffset64 == 0 && local->compression == kMethodStored) {
        mimetypeWritten_ = true;
        return;
    }
    if (fail) ThrowPackageError(kPkgErrInvalidMimetype);
    if (!repair) {
        conformanceStatus_ = kPkgErrInvalidMimetype;
        return;
    }
    // Drop the entry and its record and write the text anew; the next
    // save-as puts it first.
    const std::string text = ReadFirstWord(*file);
    if (record == nullptr || centralDir_->Find(kMimetypeEntry) != record) ThrowPackageError(kPkgErrIllegalState);
    entries_.erase(kMimetypeEntry);
    entry->centralRecord_ = nullptr;
    centralDir_->Remove(record);
    file.reset();
    SetMimeType(text);
    mimetypeRepair_ = true;
}

const std::shared_ptr<ZipSpoolStore>& ZipPackage::SpoolStore() {
    if (!spoolStore_) spoolStore_ = std::make_shared<ZipSpoolStore>(*GetFileSystem());
    return spoolStore_;
}

void ZipPackage::DoClose() {
    // The records go with the directory: no entry may point at them after.
    centralDir_.reset();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        PrefetchEntryAhead(it.Slot());
        ZipHeldEntry& held = it->second;
        held.zip->centralRecord_ = nullptr;
        if (held.file != nullptr) held.file->CloseStreamsAndSpool();
    }
    spoolStore_.reset();
    // The package is closed even when closing its file fails.
    std::shared_ptr<IPkgFSFile> file = std::move(file_);
    file_.reset();
    open_ = false;
    if (file) file->Close();
}

uint32_t ZipPackage::GetConformanceStatus() { return conformanceStatus_; }

void ZipPackage::GetRootDirectory(std::shared_ptr<IPkgDirectory>& out) {
    RequireOpen();
    out = rootDirectory_;
}

}  // namespace pkg::zip
