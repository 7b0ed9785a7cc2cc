// A package stored as a zip archive (with the Zip64 records when needed).
//
// The package keeps one entry object per path in its entry map. Changes reach
// the archive only through an update, which appends the written entries and a
// new central directory to the target file; entries written while no update
// runs, or while another entry streams into the target, wait in spool files
// on the created or pending list.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "package/package.h"
#include "package/pkg_path.h"
#include "package/pkg_path_map.h"
#include "package/pkg_policy.h"
#include "package/zip/zip_stream_spool.h"

namespace pkg::zip {

class ZpCentralDir;
class ZpCentralDirEntry;
class ZipPkgEntry;
class ZipPkgFile;

// Makes a zip package over an open file (its open mode, name and file system
// come from the file) and opens it. The factory's only way to make packages.
std::shared_ptr<IPackage> MakeZipPackage(const std::shared_ptr<IPkgFSFile>& file, IPkgPolicy* policy,
                                         IXMLParser* xmlParser);
// Makes a zip package on a name of a file system, opens the package file with
// the mode (throws 17 when the package already has a file), then opens the
// package.
std::shared_ptr<IPackage> MakeZipPackage(IPkgFileSystem* fileSystem, const std::shared_ptr<IPkgFSFileName>& name,
                                         uint32_t mode, IPkgPolicy* policy, IXMLParser* xmlParser);

class ZipPkgDirectory;

// An entry of the package's entry map: the shared holder and the entry as
// the zip types it was made as (the file or the directory view is null).
struct ZipHeldEntry {
    std::shared_ptr<IPkgEntry> entry;
    ZipPkgEntry* zip = nullptr;
    ZipPkgFile* file = nullptr;
    ZipPkgDirectory* directory = nullptr;
};

class ZipPackage : public BasePackage {
public:
    ZipPackage(const std::shared_ptr<IPkgFSFile>& file, IPkgPolicy* policy, IXMLParser* xmlParser);
    ZipPackage(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name, IPkgPolicy* policy,
               IXMLParser* xmlParser);
    // Releases, in this order, the new central directory, the update target,
    // the pending list, the created list, the entry map, the root directory,
    // the central directory (then the base releases the property manager, the
    // file name and the package file). Writes nothing.
    ~ZipPackage() override;

    using BasePackage::BeginUpdateAs;
    using BasePackage::GetEntryType;
    using BasePackage::OpenDirectory;
    using BasePackage::OpenFile;
    using BasePackage::SaveAs;

    void BeginUpdateAs(const std::shared_ptr<IPkgFSFileName>& name, uint32_t mode) override;
    void BeginUpdate() override;
    void Save() override;
    void EndUpdate() override;
    void AbortUpdate() override;
    void DoClose() override;
    uint32_t GetEntryType(std::string_view path) override;
    void OpenFile(std::shared_ptr<IPkgFile>& out, std::string_view path, bool mustExist) override;
    void OpenDirectory(std::shared_ptr<IPkgDirectory>& out, std::string_view path, bool mustExist) override;
    void GetRootDirectory(std::shared_ptr<IPkgDirectory>& out) override;
    void SetMimeType(std::string_view mimeType) override;
    void GetMimeType(std::string& out) override;
    uint32_t GetConformanceStatus() override;
    void CreateEntryIterator(PkgEntryIterator& out, const std::shared_ptr<IPkgDirectory>& scope,
                             std::string_view pattern) override;

    class ZipPkgEntryIteratorImpl;

    // For the package's own entries and iterators.
    // The entry object of a record of the current central directory: the one
    // in the entry map, or a new one made from the record and stored there.
    std::shared_ptr<IPkgEntry> GetEntryForRecord(ZpCentralDirEntry& record);
    // Removes the entry's record: from the new central directory during an
    // update, otherwise from the current one.
    void DeleteEntryRecord(ZipPkgEntry& entry);
    // An entry written or created outside an update is remembered for the
    // next one (the created list); inside an update it waits on the pending
    // list. A changed entry outside an update is only flagged.
    void QueueNewEntry(ZipPkgEntry& entry);
    void QueueChangedEntry(ZipPkgEntry& entry);
    // The mimetype policy (the answer to query 100).
    uint32_t MimetypePolicy() { return QueryPolicy(kPolicyMimetype, nullptr); }
    void SetModifiedFlag() { modified_ = true; }
    bool InUpdate() const { return inUpdate_; }
    bool HasActiveWriter() const { return activeWriter_ != nullptr; }
    ZpCentralDir* CurrentCentralDir() const { return centralDir_.get(); }
    // The package file as the record readers see it (24 when closed).
    IPkgFSFile& PackageFile();
    // Deletes a file or directory entry (IPkgEntry::Delete of both).
    void DeleteEntry(ZipPkgEntry& entry);
    // Takes the entry off the pending list when it is queued there.
    void RemovePendingEntry(ZipPkgEntry& entry);
    // Opens the package file through the file system (17 when the package
    // has one), then opens the package.
    void OpenPackageFile(uint32_t mode);

    // Updates (zip_update.cpp) and the entry streams' part in them.
    ZipPkgFile* ActiveWriter() const { return activeWriter_; }
    // The one spool file of the package's entries, made on first use.
    const std::shared_ptr<ZipSpoolStore>& SpoolStore();
    void SetActiveWriter(ZipPkgFile* file) { activeWriter_ = file; }
    void ClearActiveWriter(const ZipPkgFile* file) {
        if (activeWriter_ == file) activeWriter_ = nullptr;
    }
    const std::shared_ptr<IPkgFSFile>& UpdateTarget() const { return updateTarget_; }
    // The running update appends to the package file, which is open for
    // reading too.
    bool UpdateTargetReadable() const { return inUpdate_ && !updateAs_ && (openMode_ & kPkgModeIn) != 0; }
    // The package file for the entry streams that read it (24 when closed).
    std::shared_ptr<IPkgFSFile> SharedPackageFile() {
        PackageFile();
        return file_;
    }
    // The entry's new records for the running update: a copy of its current
    // ones (copyExisting, when it has them) or new ones, the local header at
    // the target's end.
    void PrepareEntryRecords(ZipPkgEntry& entry, bool copyExisting);
    void SetWritten() { written_ = true; }
    // Something written in this update failed: it cannot be committed.
    void MarkUpdateBroken() { updateBroken_ = true; }
    bool MimetypeWritten() const { return mimetypeWritten_; }
    // Output streams of the package's files, counted while their files list
    // them.
    void OutputStreamListed() { ++outputStreams_; }
    void OutputStreamUnlisted() { --outputStreams_; }
    void SetMimetypeWritten() { mimetypeWritten_ = true; }

private:
    using EntryList = std::list<std::shared_ptr<IPkgEntry>>;

    // Reads an existing archive or starts an empty package, by the open mode.
    void OpenExistingPackage();
    void ReadArchive();
    void CutInterruptedTail();
    void CheckMimetype(uint32_t policy);
    // The entry object for a normalised path, made and stored when the map
    // does not hold one (23 when the map holds the other kind).
    const ZipHeldEntry& FindOrMakeEntry(std::string_view path, uint32_t type, bool mustExist);
    // A new entry object over a record of the current central directory (its
    // local header is read) or over none.
    ZipHeldEntry MakeEntry(std::string path, uint32_t type, ZpCentralDirEntry* record, bool mustExist,
                           bool checkPath);
    // The map's entry of a path, made by make() and stored when the map has
    // none; made says which.
    // The reference lasts until the map's next insert.
    template <typename Make>
    const ZipHeldEntry& FindOrInsert(std::string_view path, bool& made, Make&& make);
    // The normal form of a path (the path itself when it is in normal form
    // already, else a normalised copy kept in storage).
    static std::string_view NormalName(std::string_view path, std::string& storage);
    // GetEntryType of a path in normal form.
    uint32_t NormalEntryType(std::string_view name);
    // Whether an iterator over the whole package would deliver nothing.
    bool HasNoEntries();
    // Update state for a new update into the target.
    void StartUpdate(std::shared_ptr<IPkgFSFile> target, uint32_t mode, bool separate);
    void WriteCreatedEntries();
    // Ends the running update without committing it and cuts the target back
    // to its length before the update; a failed cut passes on when asked.
    void RollBack(bool reportTruncation);
    // Opens the package file again with input (and output when it had it).
    void ReopenForReading();

    // Walks over every entry meet the entries in hash order, scattered
    // through the heap and seldom in cache: the walk at a slot asks for the
    // entry some slots ahead (its object and the block after it, where its
    // control block and path usually lie).
    void PrefetchEntryAhead(size_t slot) const {
        constexpr size_t kAhead = 6;
        if (const ZipHeldEntry* held = entries_.ValueAt(slot + kAhead)) {
            const char* p = reinterpret_cast<const char*>(held->zip);
            for (size_t at = 0; at < 384; at += 64) __builtin_prefetch(p + at);
        }
    }

    std::unique_ptr<ZpCentralDir> centralDir_;        // the records as last read or committed
    std::shared_ptr<IPkgDirectory> rootDirectory_;    // "/", opened with the package
    bool inUpdate_ = false;
    bool updateAs_ = false;                           // the update writes a separate target
    ZipPkgFile* activeWriter_ = nullptr;              // streams straight into the target
    bool written_ = false;                            // something was appended in this update
    // Looked up by path on every open; the order of its walks is of no
    // consequence. Each key views its entry's own path (which never changes
    // and lives as long as the map holds the entry), so an entry costs no
    // second copy of its path.
    PkgPathMap<ZipHeldEntry> entries_;
    EntryList created_;                               // written or created outside an update
    EntryList pending_;                               // spooled during the running update
    std::shared_ptr<IPkgFSFile> updateTarget_;
    std::shared_ptr<ZipSpoolStore> spoolStore_;
    std::unique_ptr<ZpCentralDir> newCentralDir_;     // built during an update
    bool mimetypeWritten_ = false;
    uint64_t outputStreams_ = 0;                      // open output streams of the entries
    uint32_t conformanceStatus_ = 0;                  // 0, 46 or 47
    bool mimetypeRepair_ = false;                     // rewrite "mimetype" first at the next save-as
    bool updateBroken_ = false;                       // a write of this update failed
    int64_t targetLengthBefore_ = -1;                 // the target's length when the update began
    std::shared_ptr<IPkgFSFileName> updateTargetName_;  // the save-as file's name
    bool replacingTarget_ = false;                    // the save-as writes a replacement of its target
};

}  // namespace pkg::zip
