// Package updates: every change is appended to the target (the package file
// itself, or a new file for save-as), followed by a complete new central
// directory and end records. The old central directory stays in the file as
// dead bytes until the new end records are whole, so at every moment the
// file opens either as it was before the update or as it is after it.
#include <string>
#include <vector>

#include "package/package_exception.h"
#include "package/pkg_local_file_system.h"
#include "package/pkg_properties.h"
#include "package/zip/zip_entries.h"
#include "package/zip/zip_package.h"
#include "package/zip/zip_record_io.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {
namespace {

constexpr std::string_view kMimetypeEntry = "mimetype";

template <typename List>
std::vector<std::shared_ptr<IPkgEntry>> Snapshot(const List& list) {
    return std::vector<std::shared_ptr<IPkgEntry>>(list.begin(), list.end());
}

ZipPkgEntry& AsZip(const std::shared_ptr<IPkgEntry>& entry) {
    auto* zip = dynamic_cast<ZipPkgEntry*>(entry.get());
    if (zip == nullptr) ThrowPackageError(kPkgErrIllegalState);
    return *zip;
}

int64_t EndOf(IPkgFSFile& file) {
    file.Seek(0, 2);
    return file.Tell();
}

// Whether two names denote one file: the same text, or local names of one
// file (links followed).
bool SameFile(const IPkgFSFileName& a, const IPkgFSFileName& b) {
    const bool local = dynamic_cast<const BasePkgFSFileName*>(&a) != nullptr &&
                       dynamic_cast<const BasePkgFSFileName*>(&b) != nullptr;
    const std::string pathA = a.GetPath();
    const std::string pathB = b.GetPath();
    return local ? SameFileNames(pathA, pathB) : pathA == pathB;
}

}  // namespace

// ---------------------------------------------------------------- entries

void ZipPkgEntry::CommitUpdate() {
    if (newLocalHeader_) {
        localHeader_ = ZpLocalHeaderFacts{newLocalHeader_->compression, newLocalHeader_->HeaderLength()};
        newLocalHeader_.reset();
    } else if (newLocalFacts_) {
        localHeader_ = newLocalFacts_;
    }
    newLocalFacts_.reset();
    centralRecord_ = newCentralRecord_;
    newCentralRecord_ = nullptr;
    if (centralRecord_ != nullptr) {
        uncompressedSize_ = centralRecord_->uncompressedSize64;
        crc32_ = centralRecord_->crc32;
    } else {
        localHeader_.reset();
    }
    modified_ = false;
}

void ZipPkgEntry::AbortUpdate() {
    newLocalHeader_.reset();
    newLocalFacts_.reset();
    newCentralRecord_ = nullptr;
}

void ZipPkgDirectory::CommitUpdate() {
    ZipPkgEntry::CommitUpdate();
    new_ = notYetCreated_;
}

void ZipPkgDirectory::WriteToUpdate() {
    ZipPackage& package = *Package();
    package.PrepareEntryRecords(*this, !new_);
    SetEntrySizes(*newCentralRecord_, newLocalHeader_.get(), 0, 0);
    IPkgFSFile& target = *package.UpdateTarget();
    WriteLocalFileHeader(target, *newLocalHeader_, package.GetPropertyManager());
    if (newLocalHeader_->flags & kFlagSizesInDescriptor) {
        FillLocalHeaderSizes(*newLocalHeader_, newCentralRecord_->crc32, 0, 0);
        WriteDataDescriptor(target, *newLocalHeader_);
    }
    if (package.InUpdate()) package.SetWritten();
    queued_ = false;
}

// ---------------------------------------------------------------- records

void ZipPackage::PrepareEntryRecords(ZipPkgEntry& entry, bool copyExisting) {
    const bool copy = entry.centralRecord_ != nullptr && copyExisting;
    if (entry.newCentralRecord_ != nullptr) {
        // Written before in this update: those bytes stay behind as dead data.
        newCentralDir_->Remove(entry.newCentralRecord_);
        entry.newCentralRecord_ = nullptr;
        entry.newLocalHeader_.reset();
        entry.newLocalFacts_.reset();
    }
    IPkgFSFile& target = *updateTarget_;
    const bool seekable = target.IsSeekable();
    if (seekable) target.Seek(0, 2);
    const int64_t at = target.Tell();
    if (at < 0) ThrowPackageIOError(kPkgErrTelling);
    std::shared_ptr<ZpCentralDirEntry> record;
    ZpHeaderProperties props;
    if (copy) {
        record = std::make_shared<ZpCentralDirEntry>(*entry.centralRecord_);
        record->localHeaderOffset64 = static_cast<uint64_t>(at);
        props = GetHeaderProperties(*properties_, record->Path());
    } else {
        record = MakeEntryRecord(*properties_, entry.Path(), entry.GetCompressionMethod(), static_cast<uint64_t>(at),
                                 &props);
        record->uncompressedSize64 = entry.uncompressedSize_;
        record->compressedSize64 = entry.uncompressedSize_;
        if (entry.centralRecord_ != nullptr) {
            // Rewritten data keep the name bytes the entry was stored with.
            record->fileName = entry.centralRecord_->fileName;
            record->path = entry.centralRecord_->path;
            record->nameLength = entry.centralRecord_->nameLength;
        }
    }
    ApplyZip64Rule(*record);
    newCentralDir_->Append(record);
    try {
        entry.newCentralRecord_ = record.get();
        entry.newLocalHeader_ = BuildLocalHeader(*this, *record, seekable, entry.crc32_, props);
        entry.newLocalFacts_.reset();
        entry.newHeaderProperties_ = props;
    } catch (...) {
        newCentralDir_->Remove(record.get());
        entry.newCentralRecord_ = nullptr;
        entry.newLocalHeader_.reset();
        throw;
    }
}

// ---------------------------------------------------------------- updates

void ZipPackage::StartUpdate(std::shared_ptr<IPkgFSFile> target, uint32_t mode, bool separate) {
    const int64_t before = target->IsSeekable() ? EndOf(*target) : -1;
    updateMode_ = mode;
    updateTarget_ = std::move(target);
    updateAs_ = separate;
    targetLengthBefore_ = before;
    newCentralDir_ = ZpCentralDir::MakeForWriting();
    inUpdate_ = true;
    activeWriter_ = nullptr;
    written_ = false;
    mimetypeWritten_ = false;
    updateBroken_ = false;
}

void ZipPackage::WriteCreatedEntries() {
    for (const auto& held : Snapshot(created_)) {
        ZipPkgEntry& entry = AsZip(held);
        // An entry already written from the records needs no second copy.
        if (!entry.IsDeleted() && entry.newCentralRecord_ == nullptr) entry.WriteToUpdate();
    }
}

void ZipPackage::BeginUpdate() {
    RequireOpen();
    if (inUpdate_) ThrowPackageError(kPkgErrUpdateInProgress);
    StartUpdate(file_, openMode_, false);
    try {
        const bool modifiedBefore = modified_;
        for (const auto& record : std::vector<std::shared_ptr<ZpCentralDirEntry>>(centralDir_->records)) {
            ZipPkgEntry& entry = AsZip(GetEntryForRecord(*record));
            if (entry.IsDeleted()) continue;
            if (entry.IsModified()) {
                entry.WriteToUpdate();
            } else if (entry.newCentralRecord_ == nullptr) {
                // Unchanged: the data stay where they are.
                auto carried = std::make_shared<ZpCentralDirEntry>(*record);
                newCentralDir_->Append(carried);
                entry.newCentralRecord_ = carried.get();
            }
        }
        modified_ = modifiedBefore;
        WriteCreatedEntries();
        properties_->BeginUpdate();
    } catch (...) {
        RollBack(false);
        throw;
    }
}

void ZipPackage::BeginUpdateAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) {
    RequireOpen();
    if (inUpdate_) ThrowPackageError(kPkgErrUpdateInProgress);
    if ((mode & kPkgModeOut) == 0) ThrowPackageError(kPkgErrUpdateNeedsWrite);
    if (!name) ThrowPackageError(kPkgErrBadArgument);
    // Opening the target writes it anew: onto the package's own file that
    // would destroy the package before a byte of the copy exists.
    if (fileName_ && SameFile(*fileName_, *name)) ThrowPackageError(kPkgErrBadArgument);
    // The copy reads the package file; one opened for writing only is opened
    // again for reading first.
    if ((openMode_ & kPkgModeIn) == 0 && !centralDir_->records.empty()) {
        file_->Flush();
        ReopenForReading();
    }
    // The copy goes into a replacement of the target where the file system
    // can make one: a failed save-as then leaves no file it made and never
    // cuts an existing one short; the commit puts the copy in place.
    std::shared_ptr<IPkgFSFile> target;
    fileSystem_->CreateReplacement(target, name, mode);
    const bool replacing = target != nullptr;
    if (!replacing) fileSystem_->OpenFile(target, name, mode);
    StartUpdate(std::move(target), mode, true);
    updateTargetName_ = name;
    replacingTarget_ = replacing;
    // The target is a package of its own however little it holds.
    written_ = true;
    try {
        if (mimetypeRepair_) {
            auto* first = created_.empty() ? nullptr : dynamic_cast<ZipPkgFile*>(created_.front().get());
            if (first == nullptr || first->Path() != kMimetypeEntry) ThrowPackageError(kPkgErrMissingMimetype);
            std::shared_ptr<IPkgEntry> held = created_.front();
            first->WriteToUpdate();
            created_.pop_front();
            mimetypeRepair_ = false;
        }
        const bool modifiedBefore = modified_;
        for (const auto& record : std::vector<std::shared_ptr<ZpCentralDirEntry>>(centralDir_->records)) {
            ZipPkgEntry& entry = AsZip(GetEntryForRecord(*record));
            if (!entry.IsDeleted()) entry.WriteToUpdate();
        }
        modified_ = modifiedBefore;
        WriteCreatedEntries();
        properties_->BeginUpdate();
    } catch (...) {
        RollBack(false);
        throw;
    }
}

void ZipPackage::Save() {
    RequireOpen();
    if (inUpdate_) ThrowPackageError(kPkgErrUpdateInProgress);
    // Changed entries are written like those of any in-place update, and the
    // directory is appended even when nothing else is: the old directory is
    // never overwritten, so a failure leaves the package as it was.
    BeginUpdate();
    written_ = true;
    try {
        EndUpdate();
    } catch (...) {
        if (inUpdate_) RollBack(false);
        throw;
    }
}

void ZipPackage::EndUpdate() {
    RequireOpen();
    if (!inUpdate_) ThrowPackageError(kPkgErrUpdateNotInProgress);
    // An entry whose writing failed in this update would be recorded wrong.
    if (updateBroken_) ThrowPackageError(kPkgErrWritingFile);
    // An entry still being written would be committed cut short: the update
    // stays open until its stream is closed.
    if (outputStreams_ != 0) {
        for (const auto& [path, held] : entries_) {
            ZipPkgFile* file = held.file;
            if (file != nullptr && !file->IsDeleted() && file->HasOpenOutput())
                ThrowPackageError(kPkgErrIllegalState);
        }
    }
    properties_->CommitUpdate();
    if (ZipPkgFile* writer = activeWriter_) {
        writer->CloseStreams();
        writer->Spool().Discard();
        activeWriter_ = nullptr;
    }
    for (const auto& held : Snapshot(pending_)) {
        ZipPkgEntry& entry = AsZip(held);
        if (!entry.IsDeleted()) entry.WriteToUpdate();
    }
    if (updateBroken_) ThrowPackageError(kPkgErrWritingFile);
    inUpdate_ = false;
    if (!written_ || !updateTarget_) {
        // Nothing was appended: the carried record copies are dropped and the
        // file and the lists stay as they were.
        for (auto& [path, held] : entries_) held.zip->AbortUpdate();
        newCentralDir_.reset();
        updateAs_ = false;
        replacingTarget_ = false;
        updateTarget_.reset();
        updateTargetName_.reset();
        return;
    }
    try {
        if (updateTarget_->IsSeekable()) updateTarget_->Seek(0, 2);
        WriteCentralDirectory(*updateTarget_, *newCentralDir_, *properties_);
        updateTarget_->Flush();
        if (replacingTarget_) fileSystem_->CommitReplacement(*updateTarget_, updateTargetName_);
    } catch (...) {
        inUpdate_ = true;
        RollBack(false);
        throw;
    }
    modified_ = false;
    file_ = std::move(updateTarget_);
    if (updateAs_ && updateTargetName_) fileName_ = updateTargetName_;
    updateTargetName_.reset();
    openMode_ = updateMode_;
    centralDir_ = std::move(newCentralDir_);
    created_.clear();
    pending_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        PrefetchEntryAhead(it.Slot());
        ZipPkgEntry& entry = *it->second.zip;
        entry.CommitUpdate();
        it = entry.IsDeleted() ? entries_.erase(it) : std::next(it);
    }
    const bool separate = updateAs_;
    updateAs_ = false;
    replacingTarget_ = false;
    if (separate && (openMode_ & kPkgModeIn) == 0) {
        // The new package file was written without reading; reading it goes
        // on through a handle that can. Failing that, the package stays
        // write-only, as it was saved.
        try {
            ReopenForReading();
        } catch (...) {
        }
    }
}

void ZipPackage::AbortUpdate() {
    RequireOpen();
    if (!inUpdate_) ThrowPackageError(kPkgErrUpdateNotInProgress);
    RollBack(true);
}

void ZipPackage::RollBack(bool reportTruncation) {
    inUpdate_ = false;
    for (auto& [path, held] : entries_) {
        if (held.file != nullptr) held.file->AbandonTargetStreams();
    }
    activeWriter_ = nullptr;
    auto onCreatedList = [&](const IPkgEntry* e) {
        for (const auto& c : created_) {
            if (c.get() == e) return true;
        }
        return false;
    };
    // An entry that leaves the map no longer takes part in updates; it lets
    // go of the records too, which the next commit deletes.
    auto drop = [](ZipPkgEntry& entry) {
        entry.AbortUpdate();
        entry.centralRecord_ = nullptr;
        entry.localHeader_.reset();
    };
    for (const auto& held : pending_) {
        ZipPkgEntry& entry = AsZip(held);
        entry.SetQueued(false);
        auto it = entries_.find(entry.Path());
        if (it != entries_.end() && it->second.entry.get() == held.get()) {
            drop(entry);
            entries_.erase(it);
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        ZipPkgEntry& entry = *it->second.zip;
        // Entries that exist only in this update go, except those still
        // waiting on the created list for the next one.
        const bool keep = entry.newCentralRecord_ == nullptr || entry.centralRecord_ != nullptr ||
                          onCreatedList(it->second.entry.get());
        if (keep) {
            entry.AbortUpdate();
            ++it;
        } else {
            drop(entry);
            it = entries_.erase(it);
        }
    }
    pending_.clear();
    newCentralDir_.reset();
    properties_->AbortUpdate();
    updateAs_ = false;
    updateBroken_ = false;
    written_ = false;
    std::shared_ptr<IPkgFSFile> target = std::move(updateTarget_);
    updateTarget_.reset();
    updateTargetName_.reset();
    if (replacingTarget_) {
        // A replacement not put in place goes with its file.
        replacingTarget_ = false;
        try {
            target->Close();
        } catch (...) {
        }
        return;
    }
    // Whatever was appended is cut off again where the file allows it.
    if (!target || targetLengthBefore_ < 0 || !target->IsSeekable()) return;
    try {
        if (EndOf(*target) != targetLengthBefore_) target->Truncate(static_cast<uint64_t>(targetLengthBefore_));
    } catch (...) {
        if (reportTruncation) throw;
    }
}

void ZipPackage::ReopenForReading() {
    const uint32_t mode = (openMode_ & kPkgModeOut) ? (kPkgModeIn | kPkgModeOut) : kPkgModeIn;
    std::shared_ptr<IPkgFSFile> reopened;
    fileSystem_->OpenFile(reopened, fileName_, mode);
    file_ = std::move(reopened);
    openMode_ = mode;
}

}  // namespace pkg::zip
