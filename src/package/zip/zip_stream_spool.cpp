/*
 * Keeps the data of many entries in one shared spool file, which is created on first use and
 * deleted by name with the store. Each view presents its entry as a contiguous file by mapping
 * logical positions to extents of the shared one. Appends go to the store's common end, so extents
 * of different views interleave there. The store counts the live bytes of all views, and space is
 * reused only once that count falls to zero.
 */
#include "package/zip/zip_stream_spool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "package/package_exception.h"

namespace pkg::zip {

// ---------------------------------------------------------------- store

ZipSpoolStore::~ZipSpoolStore() {
    if (file_) {
        try {
            file_->Close();
        } catch (...) {
        }
        file_.reset();
    }
    if (name_) fileSystem_.DeleteFile(name_);
}

IPkgFSFile& ZipSpoolStore::File() {
    if (!file_) {
        std::shared_ptr<IPkgFSFile> file;
        fileSystem_.CreateSpoolFile(file);
        if (!file) ThrowPackageIOError(kPkgErrCreatingTempFile);
        try {
            // Asked before file_ is set: if this throws, the store still has no file and a later
            // call tries again.
            name_ = file->GetFileName();
        } catch (...) {
            try {
                file->Close();
            } catch (...) {
            }
            throw;
        }
        file_ = std::move(file);
        end_ = 0;
    }
    return *file_;
}

// With views of 100 and 50 bytes, releasing the 100 leaves the end at 150; releasing the 50 as
// well puts it at 0, and later appends overwrite the old bytes.
void ZipSpoolStore::Release(int64_t bytes) {
    live_ -= bytes;
    if (live_ > 0) return;
    // No entry holds spooled data: the next extent starts the file again
    // from its beginning.
    live_ = 0;
    end_ = 0;
}

// ---------------------------------------------------------------- view

ZipSpoolView::~ZipSpoolView() { Clear(); }

void ZipSpoolView::Clear() noexcept {
    store_->Release(length_);
    extents_.clear();
    length_ = 0;
    position_ = 0;
}

// Needs 0 <= at < length_. With extents at logical 0 and 100, position 99 gives the first and 100
// the second, since upper_bound finds the first extent starting after the position.
const ZipSpoolView::Extent& ZipSpoolView::ExtentAt(int64_t at) const {
    auto it = std::upper_bound(extents_.begin(), extents_.end(), at,
                               [](int64_t v, const Extent& e) { return v < e.logical; });
    return *(it - 1);
}

uint32_t ZipSpoolView::Read(void* buffer, uint32_t length) {
    uint32_t done = 0;
    IPkgFSFile& file = store_->File();
    while (done < length && position_ < length_) {
        const Extent& e = ExtentAt(position_);
        const int64_t inside = position_ - e.logical;
        const auto n = static_cast<uint32_t>(std::min<int64_t>(e.length - inside, length - done));
        // Views share one file handle, so its position may have been moved by another view.
        file.Seek(e.file + inside, 0);
        const uint32_t got = file.Read(static_cast<uint8_t*>(buffer) + done, n);
        done += got;
        position_ += got;
        if (got < n) ThrowPackageIOError(kPkgErrReadingFile);
    }
    return done;
}

void ZipSpoolView::Append(const uint8_t* data, uint32_t length) {
    IPkgFSFile& file = store_->File();
    const int64_t at = store_->End();
    file.Seek(at, 0);
    file.Write(data, length);
    store_->Grow(at + length);
    // Extends the last extent only if nothing was appended after it. If this view wrote 100 bytes
    // at 0 and another then 50, the next append lands at 150 and starts a new extent with logical
    // 100.
    if (!extents_.empty() && extents_.back().file + extents_.back().length == at) {
        extents_.back().length += length;
    } else {
        extents_.push_back(Extent{length_, at, length});
    }
    length_ += length;
    store_->Hold(length);
}

// Overwrites in place up to the view's end and appends the rest: 30 bytes at position 90 of 100
// replace 10 and add 20.
void ZipSpoolView::Write(const void* data, uint32_t length) {
    const auto* in = static_cast<const uint8_t*>(data);
    // A position past the end is reached through zeros.
    static const uint8_t kZeros[4096] = {};
    while (position_ > length_) {
        Append(kZeros, static_cast<uint32_t>(std::min<int64_t>(position_ - length_, sizeof kZeros)));
    }
    uint32_t done = 0;
    IPkgFSFile& file = store_->File();
    while (done < length && position_ < length_) {
        const Extent& e = ExtentAt(position_);
        const int64_t inside = position_ - e.logical;
        const auto n = static_cast<uint32_t>(std::min<int64_t>(e.length - inside, length - done));
        file.Seek(e.file + inside, 0);
        file.Write(in + done, n);
        done += n;
        position_ += n;
    }
    if (done < length) {
        Append(in + done, length - done);
        position_ = length_;
    }
}

// A target past the end is accepted and changes no length; the next write fills the gap.
void ZipSpoolView::Seek(int64_t offset, uint32_t origin) {
    if (origin > 2) ThrowPackageSystemError(EINVAL);
    const int64_t base = origin == 0 ? 0 : origin == 1 ? position_ : length_;
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0) ThrowPackageSystemError(EINVAL);
    position_ = target;
}

void ZipSpoolView::Truncate(uint64_t length) {
    if (length == 0) {
        // Clear also resets the position, which a truncation must keep.
        const int64_t position = position_;
        Clear();
        position_ = position;
        return;
    }
    const auto keep = static_cast<int64_t>(std::min<uint64_t>(length, INT64_MAX));
    if (keep >= length_) {
        const int64_t position = position_;
        position_ = length_;
        static const uint8_t kZeros[4096] = {};
        while (length_ < keep) Append(kZeros, static_cast<uint32_t>(std::min<int64_t>(keep - length_, sizeof kZeros)));
        position_ = position;
        return;
    }
    while (!extents_.empty() && extents_.back().logical >= keep) extents_.pop_back();
    if (!extents_.empty()) extents_.back().length = keep - extents_.back().logical;
    // At least one byte is kept here, so the live count cannot reach zero and let later appends
    // overwrite the kept extents.
    store_->Release(length_ - keep);
    length_ = keep;
}

// ---------------------------------------------------------------- entry spool

ZipSpoolFile::~ZipSpoolFile() { Discard(); }

const std::shared_ptr<IPkgFSFile>& ZipSpoolFile::Prepare(const std::shared_ptr<ZipSpoolStore>& store,
                                                         uint32_t mode) {
    complete_ = false;
    store->File();  // a spool that cannot be made fails here
    if (!view_) {
        view_ = std::make_shared<ZipSpoolView>(store);
    } else {
        // The view object is reused, so earlier holders of it see it emptied too.
        static_cast<ZipSpoolView&>(*view_).Clear();
    }
    mode_ = mode;
    return view_;
}

const std::shared_ptr<IPkgFSFile>& ZipSpoolFile::Open() {
    if (!view_) ThrowPackageError(kPkgErrIllegalState);
    return view_;
}

int64_t ZipSpoolFile::Length() { return static_cast<ZipSpoolView&>(*Open()).Length(); }

// Only flushes; the view stays open for further use.
void ZipSpoolFile::CloseHandle() {
    if (!view_) return;
    try {
        view_->Flush();
    } catch (...) {
        complete_ = false;
        throw;
    }
}

// Drops just this reference: the bytes are released when the last holder of the view lets go.
void ZipSpoolFile::Discard() noexcept {
    view_.reset();
    complete_ = false;
}

}  // namespace pkg::zip
