// Entries, directories and iteration of zip packages.
#include "package/zip/zip_entries.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "package/package_exception.h"
#include "package/pkg_policy.h"
#include "package/pkg_properties.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_package.h"
#include "package/zip/zip_package_factory.h"
#include "package/zip/zip_record_io.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {
namespace {

constexpr std::string_view kMimetypeEntry = "mimetype";

std::string Normalize(std::string_view path) { return GetZipPackageFactory()->NormalizePath(path); }

bool EndsWithSeparator(std::string_view path) { return !path.empty() && path.back() == '/'; }

// A local header that cannot be read from where its record points.
[[noreturn]] void ThrowLocalHeaderError(const PackageException& failure, const std::string& path, uint64_t offset) {
    RethrowWithDetail(failure, "the local header of \"" + path + "\" at offset " + std::to_string(offset) +
                                   " cannot be read");
}

bool Contains(const std::list<std::shared_ptr<IPkgEntry>>& list, const IPkgEntry* entry) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
}

}  // namespace

ZipPkgEntry::~ZipPkgEntry() = default;

// -- Directories --------------------------------------------------------------

ZipPkgDirectory::ZipPkgDirectory(ZipPackage* package, std::string path, bool hasRecord)
    : ZipPkgEntry(package, std::move(path), kPkgEntryDirectory, kPkgStored),
      new_(!hasRecord),
      notYetCreated_(!hasRecord) {}

ZipPkgDirectory::~ZipPkgDirectory() = default;

ZipPackage* ZipPkgDirectory::Package() const { return static_cast<ZipPackage*>(package_); }

void ZipPkgDirectory::Delete() { Package()->DeleteEntry(*this); }

void ZipPkgDirectory::AsFile(std::shared_ptr<IPkgFile>&) { ThrowPackageError(kPkgErrUnsupported); }

void ZipPkgDirectory::AsDirectory(std::shared_ptr<IPkgDirectory>& out) { out = ShareEntry<IPkgDirectory>(this); }

void ZipPkgDirectory::Create() {
    if (!(new_ && notYetCreated_) && !deleted_) ThrowPackageError(kPkgErrDirectoryExists);
    notYetCreated_ = false;
    if (centralRecord_ == nullptr || deleted_) deleted_ = false;
    ZipPackage* package = Package();
    if (package->InUpdate() && !package->HasActiveWriter()) {
        package->RemovePendingEntry(*this);
        WriteToUpdate();
    } else if (modified_) {
        package->QueueChangedEntry(*this);
    } else {
        package->QueueNewEntry(*this);
    }
}

// -- Files --------------------------------------------------------------------

ZipPkgFile::ZipPkgFile(ZipPackage* package, std::string path, uint32_t compression)
    : ZipPkgEntry(package, std::move(path), kPkgEntryFile, compression) {}

ZipPkgFile::~ZipPkgFile() = default;

ZipPackage* ZipPkgFile::Package() const { return static_cast<ZipPackage*>(package_); }

void ZipPkgFile::Delete() { Package()->DeleteEntry(*this); }

void ZipPkgFile::AsFile(std::shared_ptr<IPkgFile>& out) { out = ShareEntry<IPkgFile>(this); }

void ZipPkgFile::AsDirectory(std::shared_ptr<IPkgDirectory>&) { ThrowPackageError(kPkgErrUnsupported); }

const ZpCentralDirEntry* ZipPkgFile::SizeRecord() const {
    return newCentralRecord_ != nullptr ? newCentralRecord_ : centralRecord_;
}

uint64_t ZipPkgFile::GetSize() {
    const ZpCentralDirEntry* r = SizeRecord();
    return r != nullptr && r->uncompressedSize64 != 0 ? r->uncompressedSize64 : ownSize_;
}

uint64_t ZipPkgFile::GetCompressedSize() {
    const ZpCentralDirEntry* r = SizeRecord();
    return r != nullptr ? r->compressedSize64 : 0;
}

uint32_t ZipPkgFile::GetCRC32() {
    const ZpCentralDirEntry* r = SizeRecord();
    return r != nullptr && r->crc32 != 0 ? r->crc32 : ownCrc32_;
}

// -- The package's entry operations ----------------------------------------------

IPkgFSFile& ZipPackage::PackageFile() {
    if (!file_) ThrowPackageError(kPkgErrIllegalState);
    return *file_;
}

ZipHeldEntry ZipPackage::MakeEntry(std::string path, uint32_t type, ZpCentralDirEntry* record, bool mustExist,
                                   bool checkPath) {
    std::optional<ZpLocalHeaderFacts> local;
    uint32_t method = kPkgDeflated;
    if (record != nullptr) {
        const uint64_t dataLimit = centralDir_ ? centralDir_->centralDirOffset : 0;
        // The central directory lies inside the file, so its end bounds the
        // reads without asking the file for its size each time.
        PkgFileSource source(PackageFile(), centralDir_ ? centralDir_->centralDirOffset + centralDir_->centralDirSize
                                                        : 0);
        try {
            local = ReadLocalHeaderFacts(source, record->localHeaderOffset64, record->compressedSize64, dataLimit);
        } catch (const PackageException& e) {
            // Says which header could not be read: the record's offset is bad.
            ThrowLocalHeaderError(e, record->Path(), record->localHeaderOffset64);
        }
        // The method as stored: a method this library cannot read is
        // reported as it is, not as deflated.
        method = record->compression;
    } else {
        if (mustExist) ThrowPackageError(kPkgErrEntryNotFound);
        // Only the two methods exist; any other default means deflate.
        method = defaultCompression_ == kPkgStored ? kPkgStored : kPkgDeflated;
    }
    if (checkPath) {
        const bool directory = type == kPkgEntryDirectory;
        if (path.empty() || EndsWithSeparator(path) != directory) ThrowPackageError(kPkgErrBadArgument);
    }

    ZipHeldEntry held;
    if (type == kPkgEntryDirectory) {
        held.directory = new ZipPkgDirectory(this, std::move(path), record != nullptr);
        held.zip = held.directory;
    } else {
        held.file = new ZipPkgFile(this, std::move(path), method);
        held.zip = held.file;
    }
    ZipPkgEntry* entry = held.zip;
    held.entry = AdoptEntry<IPkgEntry>(entry);
    entry->localHeader_ = local;
    entry->centralRecord_ = record;
    if (record != nullptr) {
        entry->uncompressedSize_ = record->uncompressedSize64;
        entry->crc32_ = record->crc32;
    }
    return held;
}

template <typename Make>
const ZipHeldEntry& ZipPackage::FindOrInsert(std::string_view path, bool& made, Make&& make) {
    const uint64_t hash = HashPackagePath(path);
    if (auto it = entries_.find(path, hash); it != entries_.end()) {
        made = false;
        return it->second;
    }
    // The entry is made before the map changes (a failure leaves it as it
    // was); its key views the entry's own path, which holds the same bytes.
    entries_.PrefetchInsert(hash);
    // A new entry's header texts are looked up by the same hash when its
    // data are written.
    properties_->HeaderTable().Prefetch(hash);
    ZipHeldEntry held = make();
    made = true;
    const std::string_view key = held.zip->Path();
    return entries_.InsertNew(key, hash, std::move(held)).second;
}

std::string_view ZipPackage::NormalName(std::string_view path, std::string& storage) {
    // A path already in normal form is used as given, without a copy.
    if (IsNormalPackagePath(path)) return path;
    storage = Normalize(path);
    return storage;
}

const ZipHeldEntry& ZipPackage::FindOrMakeEntry(std::string_view path, uint32_t type, bool mustExist) {
    bool made = false;
    const ZipHeldEntry& held = FindOrInsert(path, made, [&] {
        return MakeEntry(std::string(path), type, centralDir_ ? centralDir_->Find(path) : nullptr, mustExist, true);
    });
    if (!made && held.zip->GetType() != type) ThrowPackageError(kPkgErrUnsupported);
    return held;
}

std::shared_ptr<IPkgEntry> ZipPackage::GetEntryForRecord(ZpCentralDirEntry& record) {
    bool made = false;
    return FindOrInsert(record.Path(), made, [&] {
               return MakeEntry(record.Path(), record.IsDirectory() ? kPkgEntryDirectory : kPkgEntryFile, &record,
                                false, false);
           })
        .entry;
}

uint32_t ZipPackage::GetEntryType(std::string_view path) {
    RequireOpen();
    // A path already in normal form is looked up as given, without a copy.
    if (IsNormalPackagePath(path)) return NormalEntryType(path);
    return NormalEntryType(Normalize(path));
}

uint32_t ZipPackage::NormalEntryType(std::string_view name) {
    // One hash serves both look-ups.
    const uint64_t hash = HashPackagePath(name);
    if (auto it = entries_.find(name, hash); it != entries_.end()) {
        return it->second.zip->IsDeleted() ? kPkgEntryNone : it->second.zip->GetType();
    }
    const ZpCentralDirEntry* record = centralDir_ ? centralDir_->Find(name, hash) : nullptr;
    if (record == nullptr) return kPkgEntryNone;
    return record->IsDirectory() ? kPkgEntryDirectory : kPkgEntryFile;
}

void ZipPackage::OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view path, bool mustExist) {
    RequireOpen();
    std::string normalised;
    const std::string_view name = NormalName(path, normalised);
    if (MimetypePolicy() & kMimetypeRepair) {
        // While the rules are on, "mimetype" comes first.
        const bool mimetype = name == kMimetypeEntry;
        if (!inUpdate_) {
            if (conformanceStatus_ == kPkgErrMissingMimetype) {
                if (!mimetype || mustExist) ThrowPackageError(kPkgErrConformance);
                conformanceStatus_ = 0;
            } else if (!mimetype && HasNoEntries()) {
                ThrowPackageError(kPkgErrConformance);
            }
        } else if (entries_.size() == 1 && !mimetype) {
            ThrowPackageError(kPkgErrConformance);
        }
    }
    // The caller shares the map's hold on the entry (its control block and
    // its one reference): handing out an entry allocates nothing.
    const ZipHeldEntry& held = FindOrMakeEntry(name, kPkgEntryFile, mustExist);
    out = std::shared_ptr<IPkgFile>(held.entry, held.file);
}

void ZipPackage::OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view path, bool mustExist) {
    RequireOpen();
    std::string withSeparator(path);
    if (!withSeparator.empty() && !EndsWithSeparator(withSeparator)) withSeparator += '/';
    const std::string name = Normalize(withSeparator);
    const ZipHeldEntry& held = FindOrMakeEntry(name, kPkgEntryDirectory, mustExist);
    out = std::shared_ptr<IPkgDirectory>(held.entry, held.directory);
}

void ZipPackage::DeleteEntryRecord(ZipPkgEntry& entry) {
    // The entry's own record when it has one, else the first of its name.
    auto remove = [&](ZpCentralDir* dir, ZpCentralDirEntry*& record) {
        if (dir != nullptr && !(record != nullptr && dir->Remove(record))) dir->Remove(entry.Path());
        record = nullptr;
    };
    if (inUpdate_) {
        remove(newCentralDir_.get(), entry.newCentralRecord_);
    } else {
        remove(centralDir_.get(), entry.centralRecord_);
    }
}

void ZipPackage::DeleteEntry(ZipPkgEntry& entry) {
    const bool file = entry.GetType() == kPkgEntryFile;
    if (file && (MimetypePolicy() & kMimetypeRepair) && entry.Path() == kMimetypeEntry) {
        ThrowPackageError(kPkgErrConformance);
    }
    const uint32_t both = kPkgModeIn | kPkgModeOut;
    // During an update the record leaves the new directory at once, however
    // the package was opened: a record left there would be committed.
    if (!inUpdate_ && (GetOpenMode(true) & both) != both) {
        // Only flagged: the record stays and the next update leaves it out.
        entry.SetModified(true);
        modified_ = true;
    } else {
        DeleteEntryRecord(entry);
        entry.SetModified(false);
    }
    entry.SetDeleted(true);
    if (file) {
        for (ZpCentralDirEntry* record : {entry.centralRecord_, entry.newCentralRecord_}) {
            if (record == nullptr) continue;
            record->crc32 = 0;
            record->uncompressedSize64 = 0;
            ApplyZip64Rule(*record);
        }
        entry.uncompressedSize_ = 0;
        entry.crc32_ = 0;
    }
}

void ZipPackage::QueueNewEntry(ZipPkgEntry& entry) {
    EntryList& list = inUpdate_ ? pending_ : created_;
    if (inUpdate_) {
        entry.SetQueued(true);
    } else {
        modified_ = true;
        entry.SetModified(true);
    }
    if (!Contains(list, &entry)) list.push_back(ShareEntry<IPkgEntry>(&entry));
}

void ZipPackage::QueueChangedEntry(ZipPkgEntry& entry) {
    if (!inUpdate_) {
        modified_ = true;
        entry.SetModified(true);
    } else if (!entry.IsQueued()) {
        entry.SetQueued(true);
        pending_.push_back(ShareEntry<IPkgEntry>(&entry));
    }
}

void ZipPackage::RemovePendingEntry(ZipPkgEntry& entry) {
    if (!entry.IsQueued()) return;
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) { return e.get() == &entry; });
    if (it != pending_.end()) pending_.erase(it);
}

// -- Iteration ------------------------------------------------------------------

// Walks the records of the current central directory (phase 0), then the
// created list (phase 1), then, while an update runs, the entries written in
// it that neither of those holds (phase 2: the new central directory's
// records, in the order written) and the entries spooled for it (phase 3).
// With a scope it delivers the entries directly inside it, and each
// sub-directory once in place of the first entry below it.
class ZipPackage::ZipPkgEntryIteratorImpl final : public BasePkgEntryIteratorImpl {
public:
    ZipPkgEntryIteratorImpl(ZipPackage* package, std::shared_ptr<IPkgDirectory> scope, std::string pattern)
        : package_(package), scope_(std::move(scope)), pattern_(std::move(pattern)) {
        if (scope_) scope_->GetPath(scopePath_);
    }

    // Moves to the first accepted entry.
    void Start() { Advance(); }

    void GetCurrent(std::shared_ptr<IPkgEntry>& out) override {
        if (current_) {
            out = current_;
        } else {
            out = EntryAtPosition();
        }
    }

    void Next() override {
        current_.reset();
        ++position_;
        Advance();
    }

    bool HasCurrent() override { return phase_ < kPhases && position_ < PhaseSize(); }

private:
    static constexpr uint8_t kPhases = 4;

    size_t PhaseSize() const {
        switch (phase_) {
            case 0: {
                const ZpCentralDir* dir = package_->CurrentCentralDir();
                return dir != nullptr ? dir->records.size() : 0;
            }
            case 1: return package_->created_.size();
            case 2: return updatePaths_.size();
            case 3: return pendingEntries_.size();
            default: return 0;
        }
    }

    // The entry at the position; null where a phase has none to deliver
    // there (an entry of the update that an earlier phase holds).
    std::shared_ptr<IPkgEntry> EntryAtPosition() {
        if (phase_ >= kPhases || position_ >= PhaseSize()) return nullptr;
        switch (phase_) {
            case 0: return package_->GetEntryForRecord(*package_->CurrentCentralDir()->records[position_]);
            case 1: return *std::next(package_->created_.begin(), static_cast<std::ptrdiff_t>(position_));
            case 2: {
                auto it = package_->entries_.find(updatePaths_[position_]);
                if (it == package_->entries_.end()) return nullptr;
                return NewInUpdate(it->second.entry) ? it->second.entry : nullptr;
            }
            default: {
                const std::shared_ptr<IPkgEntry>& held = pendingEntries_[position_];
                const auto* zip = dynamic_cast<const ZipPkgEntry*>(held.get());
                // Written already: phase 2 delivered it.
                if (zip == nullptr || zip->newCentralRecord_ != nullptr) return nullptr;
                return NewInUpdate(held) ? held : nullptr;
            }
        }
    }

    // Whether phases 0 and 1 leave the entry out: it has no record of the
    // current directory and is not on the created list.
    bool NewInUpdate(const std::shared_ptr<IPkgEntry>& entry) const {
        const auto* zip = dynamic_cast<const ZipPkgEntry*>(entry.get());
        return zip != nullptr && zip->centralRecord_ == nullptr && !Contains(package_->created_, entry.get());
    }

    // The entries of the running update as they are when the walk reaches
    // them: deleting entries during the walk (a folder's removal) takes
    // records out of the new directory, which must not move the walk.
    void TakeUpdateSnapshot() {
        updatePaths_.clear();
        pendingEntries_.clear();
        const ZpCentralDir* dir = package_->newCentralDir_.get();
        if (!package_->inUpdate_ || dir == nullptr) return;
        for (const auto& record : dir->records) updatePaths_.push_back(record->Path());
        pendingEntries_.assign(package_->pending_.begin(), package_->pending_.end());
    }

    void Advance() {
        for (;;) {
            while (phase_ < kPhases && position_ >= PhaseSize()) {
                ++phase_;
                position_ = 0;
                if (phase_ == 2) TakeUpdateSnapshot();
            }
            if (phase_ >= kPhases) return;
            std::shared_ptr<IPkgEntry> entry = EntryAtPosition();
            if (entry && Accept(*entry)) return;
            ++position_;
        }
    }

    bool Accept(IPkgEntry& entry) {
        if (entry.IsDeleted()) return false;
        if (!scope_) return true;
        std::string path;
        entry.GetPath(path);
        size_t from = 0;
        if (scopePath_ != "/") {
            if (path.size() <= scopePath_.size() || path.compare(0, scopePath_.size(), scopePath_) != 0) return false;
            from = scopePath_.size();
        }
        const size_t separator = path.find('/', from);
        if (separator == std::string::npos) return true;
        std::string directory = path.substr(0, separator + 1);
        if (!reported_.insert(directory).second) return false;
        std::shared_ptr<IPkgDirectory> opened;
        package_->OpenDirectory(opened, directory, false);
        current_ = opened;
        return true;
    }

    ZipPackage* package_;
    std::shared_ptr<IPkgDirectory> scope_;
    std::string scopePath_;
    std::string pattern_;
    uint8_t phase_ = 0;
    size_t position_ = 0;
    std::set<std::string> reported_;
    std::shared_ptr<IPkgEntry> current_;
    std::vector<std::string> updatePaths_;                    // phase 2
    std::vector<std::shared_ptr<IPkgEntry>> pendingEntries_;  // phase 3
};

void ZipPackage::CreateEntryIterator(PkgEntryIterator& out, const std::shared_ptr<IPkgDirectory>& scope,
                                     std::string_view pattern) {
    auto impl = std::make_shared<ZipPkgEntryIteratorImpl>(this, scope, std::string(pattern));
    out.Reset(impl);
    if (!pattern.empty()) ThrowPackageError(kPkgErrNotImplemented);
    impl->Start();
}

bool ZipPackage::HasNoEntries() {
    ZipPkgEntryIteratorImpl all(this, nullptr, std::string());
    all.Start();
    return !all.HasCurrent();
}

// -- The mimetype entry -----------------------------------------------------------

void ZipPackage::SetMimeType(std::string_view mimeType) {
    RequireOpen();
    std::shared_ptr<IPkgFile> file;
    OpenFile(file, kMimetypeEntry, false);
    file->SetCompressionMethod(kPkgStored);
    std::shared_ptr<IPkgStream> stream;
    file->OpenStream(stream, kPkgModeCreate, false);
    try {
        if (stream->SupportsDirectWrite()) {
            stream->DirectWrite(mimeType.data(), mimeType.size());
        } else {
            stream->write(mimeType.data(), static_cast<std::streamsize>(mimeType.size()));
            if (!*stream) ThrowPackageError(kPkgErrWritingFile);
        }
    } catch (...) {
        try {
            stream->Close();
        } catch (...) {
        }
        throw;
    }
    stream->Close();
}

void ZipPackage::GetMimeType(std::string& out) {
    RequireOpen();
    out.clear();
    if (GetEntryType(kMimetypeEntry) != kPkgEntryFile) return;
    std::shared_ptr<IPkgFile> file;
    OpenFile(file, kMimetypeEntry, true);
    out = ReadFirstWord(*file);
}

std::string ReadFirstWord(IPkgFile& file) {
    std::shared_ptr<IPkgStream> stream;
    file.OpenStream(stream, kPkgModeIn, false);
    std::string word;
    *stream >> word;
    stream->Close();
    return word;
}

}  // namespace pkg::zip
