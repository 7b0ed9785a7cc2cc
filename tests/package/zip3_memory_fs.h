// A host file system over in-memory files, written against the C callback
// tables, with a fault plan: the N-th write, flush or truncate (counted over
// every file) fails, optionally after writing part of its bytes. Packages
// reach it through the package library's host-backed file system.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "frame/io/host_files.h"
#include "orvalis/host_io.h"
#include "package/orvalis_pkg_file_system.h"

namespace ziptest3 {

// All files of one host share a plan, so ops puts their operations in a single order. Counting
// goes on while failAt is 0: a run without a fault leaves in ops the range of numbers worth
// failing afterwards.
struct FaultPlan {
    // Counts of the operations that can fail; the operation whose number is
    // failAt fails (0: none does).
    long ops = 0;
    long failAt = 0;
    bool torn = false;  // a failing write still writes the first half
    bool failed = false;

    // True when this operation fails.
    bool Next() {
        ++ops;
        // Equality makes the fault a single one: with failAt at 3, operation 3 fails and operation
        // 4 succeeds, so cleanup after the error can still write.
        if (failAt != 0 && ops == failAt) {
            failed = true;
            return true;
        }
        return false;
    }
};

class MemoryHostFs;

// One open handle. Position and mode belong to it, but the bytes are shared with the map and with
// other handles of the same name, so they outlive a deletion of the name while a handle is open.
// The plan belongs to the MemoryHostFs, which must outlive its handles.
struct MemoryHostFile {
    std::shared_ptr<std::string> data;
    std::string name;
    FaultPlan* plan;
    size_t pos = 0;
    uint32_t mode = 2;

    static MemoryHostFile& Of(void* h) { return *static_cast<MemoryHostFile*>(h); }
    // Close frees nothing; the handle that Give allocated is deleted here, so it must be released
    // exactly once.
    static void Release(void* h) { delete &Of(h); }
    static uint32_t GetOpenMode(void* h, uint32_t* mode) { return *mode = Of(h).mode, 0u; }
    static uint32_t Close(void*, bool* ok) { return *ok = true, 0u; }
    static uint32_t Read(void* h, void* buffer, uint64_t size, uint64_t* got, bool* ok) {
        MemoryHostFile& f = Of(h);
        // At or past the end the count is 0, which also keeps the unsigned subtraction from
        // wrapping. With 10 bytes and position 8, a request for 4 gives 2 and still reports
        // success.
        const size_t n = f.pos < f.data->size() ? std::min<size_t>(size, f.data->size() - f.pos) : 0;
        std::memcpy(buffer, f.data->data() + f.pos, n);
        f.pos += n;
        *got = n;
        return *ok = true, 0u;
    }
    static uint32_t Write(void* h, const void* data, uint64_t size, bool* ok) {
        MemoryHostFile& f = Of(h);
        const bool fail = f.plan->Next();
        // A torn write of 5000 bytes leaves 2500 in the file and moves the position by as much,
        // yet reports failure; without torn no byte is copied.
        const size_t n = fail ? (f.plan->torn ? size / 2 : 0) : size;
        if (f.data->size() < f.pos + n) f.data->resize(f.pos + n);
        std::memcpy(f.data->data() + f.pos, data, n);
        f.pos += n;
        return *ok = !fail, 0u;
    }
    static uint32_t Seek(void* h, int64_t offset, uint32_t origin, bool* ok) {
        MemoryHostFile& f = Of(h);
        const int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(f.pos)
                                                            : static_cast<int64_t>(f.data->size());
        // A target before the start is refused and leaves the position alone. One past the end is
        // accepted, and a later write fills the gap with zero bytes.
        if (base + offset < 0) return *ok = false, 0u;
        f.pos = static_cast<size_t>(base + offset);
        return *ok = true, 0u;
    }
    static uint32_t Tell(void* h, uint64_t* position, bool* ok) {
        *position = Of(h).pos;
        return *ok = true, 0u;
    }
    static uint32_t Flush(void* h, bool* ok) { return *ok = !Of(h).plan->Next(), 0u; }
    static uint32_t Truncate(void* h, uint64_t length, bool* ok) {
        MemoryHostFile& f = Of(h);
        if (f.plan->Next()) return *ok = false, 0u;
        f.data->resize(length);
        return *ok = true, 0u;
    }
    static uint32_t GetName(void* h, const char** name) { return *name = Of(h).name.c_str(), 0u; }
    static uint32_t GetCapabilities(void*, uint32_t* bits) { return *bits = 31, 0u; }
    static constexpr OrvalisFileTable kTable = {12,     &Release, &GetOpenMode, &Close, &Read,
                                                &Write, &Seek,    &Tell,        &Flush, &Truncate,
                                                nullptr, &GetName, &GetCapabilities};
};

class MemoryHostFs {
public:
    std::map<std::string, std::shared_ptr<std::string>> files;
    FaultPlan plan;
    int tempCount = 0;

    // The adapter is given this object's address, which is why copying is deleted below. The
    // member adapter_ has to stay declared before fs_, which is built from it.
    MemoryHostFs() : adapter_(this, &kTable, false), fs_(adapter_) {}
    MemoryHostFs(const MemoryHostFs&) = delete;
    MemoryHostFs& operator=(const MemoryHostFs&) = delete;

    // The package file system over this host.
    pkg::IPkgFileSystem* FileSystem() { return &fs_; }
    const orvl::PrivateOrvalisITRSFileSystem& Adapter() const { return adapter_; }
    std::string& Bytes(const std::string& name) {
        auto& slot = files[name];
        if (!slot) slot = std::make_shared<std::string>();
        return *slot;
    }
    // Temporary files still present.
    int TempFilesLeft() const {
        int n = 0;
        for (const auto& [name, data] : files) n += name.rfind("tmp-", 0) == 0;
        return n;
    }

private:
    static MemoryHostFs& Of(void* h) { return *static_cast<MemoryHostFs*>(h); }
    static void Give(MemoryHostFs& fs, const std::string& name, uint32_t mode, void** file,
                     const OrvalisFileTable** table) {
        auto& slot = fs.files[name];
        if (!slot) slot = std::make_shared<std::string>();
        // Mode 1 empties an existing file in place, so handles already open on that name see it
        // empty as well.
        if (mode == 1) slot->clear();
        *file = new MemoryHostFile{slot, name, &fs.plan, 0, mode};
        *table = &MemoryHostFile::kTable;
    }
    static uint32_t CreateTempFile(void* h, void** file, const OrvalisFileTable** table) {
        MemoryHostFs& fs = Of(h);
        Give(fs, "tmp-" + std::to_string(++fs.tempCount), 2, file, table);
        return 0;
    }
    static uint32_t OpenFileAlt(void* h, const char* path, uint32_t mode, void** file,
                                const OrvalisFileTable** table) {
        MemoryHostFs& fs = Of(h);
        // The call still returns 0 but leaves file and table untouched. Every other mode goes on
        // to Give, which creates the missing file.
        if (mode == 0 && fs.files.count(path) == 0) return 0;  // no such file
        Give(fs, path, mode, file, table);
        return 0;
    }
    static uint32_t DeleteFile(void* h, const char* path, bool* ok) {
        *ok = Of(h).files.erase(path) != 0;
        return 0;
    }
    static constexpr OrvalisFileSystemTable kTable = {5, nullptr, nullptr, &CreateTempFile, &OpenFileAlt,
                                                      &DeleteFile};

    orvl::PrivateOrvalisITRSFileSystem adapter_;
    orvl::OrvalisPkgFileSystem fs_;
};

}  // namespace ziptest3
