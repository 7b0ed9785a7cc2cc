/*
 * Presents one package entry as a standard iostream. The buffer's constructor settles the
 * direction and where the bytes live: the spool, the running update's target or the package file.
 * From then on reads, writes and seeks go through a single data object, and transferred_ and size_
 * track the position and length seen by the caller. Closing finishes the data first, since the
 * lengths are taken from it afterwards, then passes them to the file and tells it whether the
 * stream ended well. Closed stream objects return through the shared pointer's deleter to a
 * one-object spare kept per thread.
 */
#include "package/zip/zip_stream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

#include "package/package_exception.h"
#include "package/zip/zip_entries.h"
#include "package/zip/zip_package.h"
#include "package/zip/zip_records.h"

namespace pkg::zip {

// ---------------------------------------------------------------- buffer

ZipPkgStreamBuf::ZipPkgStreamBuf(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled, std::string& header)
    : file_(file), mode_(mode), raw_(raw), spooled_(spooled), header_(header) {
    // The get area starts empty, with kPutBack bytes free in front for characters put back later,
    // so the first read goes to the data object.
    char* const get = area_ + kPutBack;
    setg(get, get, get);
    const bool output = IsOutput();
    if (spooled) {
        const std::shared_ptr<IPkgFSFile>& handle = file.Spool().Open();
        if (!handle->IsSeekable()) ThrowPackageError(kPkgErrUnsupported);
        const int64_t length = file.Spool().Length();
        size_ = output ? 0 : length;
        data_.emplace(handle, kPkgStored, 0, output ? 0 : length, output);
        return;
    }
    const uint32_t method = raw ? static_cast<uint32_t>(kPkgStored) : file.GetCompressionMethod();
    if (output) {
        ZpCentralDirEntry& record = file.PendingRecord();
        // The header is encoded once: its length places the data, and the
        // same bytes go before the first byte written.
        file.EncodePendingLocalHeader(header_);
        // With the record at offset 1000 and an encoded header of 35 bytes, the data start at
        // 1035.
        const int64_t start = static_cast<int64_t>(record.localHeaderOffset64 + header_.size());
        // Raw data keep the CRC-32 of the record they come with, or the one
        // the caller declared.
        record.crc32 = raw ? file.GetCRC32() : static_cast<uint32_t>(crc32(0, nullptr, 0));
        // Start and end are equal because nothing is written yet; Close takes the compressed
        // length from how far the end has moved.
        data_.emplace(file.Owner().UpdateTarget(), method, start, start, true);
        data_->SetPrefix(this, static_cast<int64_t>(record.localHeaderOffset64));
        return;
    }
    // An entry that exists only in the running update is read where the
    // update wrote it.
    const bool fromUpdate = file.ReadsFromUpdate();
    const ZpCentralDirEntry& record = fromUpdate ? file.PendingRecord() : file.CurrentRecord();
    const uint64_t headerLength = fromUpdate ? file.PendingHeaderLength() : file.CurrentHeaderLength();
    // The data are as their record says, whatever method the entry is set to
    // use for its next write.
    const uint32_t stored = raw || record.compression == kMethodStored ? kPkgStored : kPkgDeflated;
    uint64_t start = 0;
    uint64_t end = 0;
    // Offset and sizes come from the archive. An offset of 2^64 - 1 plus a header of 35 would wrap
    // to 34 and pass for a real start, so both sums are checked, and the end must also fit the
    // signed positions used below.
    if (__builtin_add_overflow(record.localHeaderOffset64, headerLength, &start) ||
        __builtin_add_overflow(start, record.compressedSize64, &end) ||
        end > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        ThrowPackageError(kPkgErrDecompressing);
    }
    size_ = static_cast<int64_t>(raw ? record.compressedSize64 : record.uncompressedSize64);
    data_.emplace(fromUpdate ? file.Owner().UpdateTarget() : file.Owner().SharedPackageFile(),
                  stored, static_cast<int64_t>(start),
                  static_cast<int64_t>(end), false);
    // The record's size and CRC-32 describe the uncompressed bytes, so a raw read has nothing to
    // compare them with.
    if (!raw) data_->Expect(record.uncompressedSize64, record.crc32, true);
}

ZipPkgStreamBuf::~ZipPkgStreamBuf() = default;

void ZipPkgStreamBuf::WriteBytes(const void* data, uint64_t length) {
    if (!open_ || !IsOutput()) ThrowPackageError(kPkgErrUnsupported);
    if (length == 0) return;
    try {
        // Only data going through the entry's method into the target are checksummed here,
        // continuing from the value set in the constructor; a raw entry keeps the CRC-32 it came
        // with.
        if (!spooled_ && !raw_) {
            ZpCentralDirEntry& record = file_.PendingRecord();
            record.crc32 = static_cast<uint32_t>(crc32_z(record.crc32, static_cast<const Bytef*>(data), length));
        }
        const size_t accepted = data_->Write(data, length);
        transferred_ += static_cast<int64_t>(accepted);
        // After a seek back in a spool, overwriting must not shrink the entry: with 100 bytes
        // written, a seek to 10 and 20 more bytes give transferred_ 30 while size_ stays 100.
        size_ = std::max(size_, transferred_);
        if (accepted < length) ThrowPackageError(kPkgErrDeflateWrite);
    } catch (...) {
        file_.WriteFailed(spooled_);
        throw;
    }
}

void ZipPkgStreamBuf::Close() {
    if (!open_) return;
    // Cleared before anything can throw, so a second Close after a failure does nothing.
    open_ = false;
    data_->Finish();
    if (!IsOutput()) return;
    if (spooled_) {
        file_.SetSize(static_cast<uint64_t>(data_->End() - data_->Start()));
        return;
    }
    file_.CompleteTargetRecords(raw_, static_cast<uint64_t>(size_),
                                static_cast<uint64_t>(data_->End() - data_->Start()), !data_->PrefixPending());
}

const std::string& ZipPkgStreamBuf::PrefixBytes(bool complete, uint64_t compressedLength) {
    // Data deflated whole before any byte was written: the header is written
    // once, as closing would patch it.
    if (complete && !raw_) file_.FillPendingLocalHeader(header_, static_cast<uint64_t>(size_), compressedLength);
    return header_;
}

// Drops the data without finishing them or reporting sizes to the file. With open_ false, later
// reads, writes and seeks stay away from the empty data_.
void ZipPkgStreamBuf::Abandon() noexcept {
    open_ = false;
    data_.reset();
}

// No put area is ever set, so single characters arrive here one by one. For eof there is nothing
// to write, and 0 is returned because it means success.
ZipPkgStreamBuf::int_type ZipPkgStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    const char byte = traits_type::to_char_type(c);
    WriteBytes(&byte, 1);
    return c;
}

std::streamsize ZipPkgStreamBuf::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    WriteBytes(s, static_cast<uint64_t>(n));
    return n;
}

ZipPkgStreamBuf::int_type ZipPkgStreamBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!open_ || IsOutput()) return traits_type::eof();
    char* const get = area_ + kPutBack;
    // Keep the last bytes consumed in front of the get buffer.
    const auto keep = static_cast<size_t>(std::min<std::ptrdiff_t>(gptr() - eback(), kPutBack));
    // The kept bytes and their new place can overlap after a short fill, hence memmove.
    std::memmove(get - keep, gptr() - keep, keep);
    const size_t got = data_->Read(get, kGetBuffer);
    // This counts bytes taken from the data object, so it runs ahead of the reader by whatever is
    // still in the get area.
    transferred_ += static_cast<int64_t>(got);
    setg(get - keep, get, get + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

// Empties the get area first, then reads straight into the caller's memory. A result below n means
// the data ended or the stream cannot be read.
std::streamsize ZipPkgStreamBuf::xsgetn(char* s, std::streamsize n) {
    if (n <= 0) return 0;
    std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
    if (done > 0) {
        std::memcpy(s, gptr(), static_cast<size_t>(done));
        gbump(static_cast<int>(done));
    }
    if (done == n || !open_ || IsOutput()) return done;
    const std::streamsize before = done;
    while (done < n) {
        const size_t got = data_->Read(s + done, static_cast<size_t>(n - done));
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
        transferred_ += static_cast<int64_t>(got);
    }
    // The direct reads bypassed the get area, so the put-back bytes are copied from the end of the
    // caller's buffer.
    if (done > before) {
        char* const get = area_ + kPutBack;
        const auto keep = static_cast<size_t>(std::min<std::streamsize>(done, kPutBack));
        std::memcpy(get - keep, s + done - static_cast<std::streamsize>(keep), keep);
        setg(get - keep, get, get);
    }
    return done;
}

// Moves a reader of deflated data to the expanded copy, where any position can be entered. Nothing
// in the stream changes before Repoint, so a failure to expand or open leaves it on its old data.
void ZipPkgStreamBuf::SwitchToSpool() {
    if (!file_.Spool().IsComplete()) file_.ExpandIntoSpool();
    const std::shared_ptr<IPkgFSFile>& handle = file_.Spool().Open();
    if (!handle->IsSeekable()) ThrowPackageError(kPkgErrUnsupported);
    const int64_t length = file_.Spool().Length();
    data_->Repoint(handle, 0, LogicalPosition(), length);
    size_ = length;
    spooled_ = true;
}

ZipPkgStreamBuf::pos_type ZipPkgStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode) {
    if (!open_) return pos_type(off_type(-1));
    const int64_t position = LogicalPosition();
    // Asking for the current position ends here, so it works even on a stream that cannot seek,
    // and buffered bytes are kept.
    if ((direction == std::ios_base::beg && offset == position) || (direction == std::ios_base::cur && offset == 0)) {
        return pos_type(position);
    }
    if (direction != std::ios_base::beg && direction != std::ios_base::cur && direction != std::ios_base::end) {
        ThrowPackageError(kPkgErrBadArgument);
    }
    if (!spooled_) {
        // Compressed data cannot be entered in the middle, and the data of an
        // entry written straight into the update target are checksummed in
        // the order written, so that stream only ever appends.
        if (IsOutput()) ThrowPackageError(kPkgErrUnsupported);
        if (data_->Method() != kPkgStored) SwitchToSpool();
    }
    int64_t target = 0;
    // At position 50 of 200, cur with 20 gives 70 and end with -20 gives 180; end with 1 is
    // refused, as a seek cannot extend the data.
    const int64_t base = direction == std::ios_base::beg ? 0 : direction == std::ios_base::cur ? position : size_;
    if (__builtin_add_overflow(base, static_cast<int64_t>(offset), &target) || target < 0 || target > size_) {
        ThrowPackageError(kPkgErrBadArgument);
    }
    transferred_ = target;
    data_->SetPosition(data_->Start() + target);
    // Once bytes are skipped or read twice, a running check against the entry's size and CRC-32 no
    // longer means anything.
    data_->StopChecking();
    char* const get = area_ + kPutBack;
    setg(get, get, get);
    return pos_type(target);
}

ZipPkgStreamBuf::pos_type ZipPkgStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

// ---------------------------------------------------------------- stream

namespace {

// The thread's spare stream object. The pointer stays valid through the
// thread's end; the reaper deletes the spare then, and later streams of the
// thread are deleted instead of kept.
thread_local ZipPkgStream* t_spareStream = nullptr;
thread_local bool t_spareGone = false;
struct SpareStreamReaper {
    bool armed = false;
    ~SpareStreamReaper() {
        t_spareGone = true;
        delete std::exchange(t_spareStream, nullptr);
    }
};
thread_local SpareStreamReaper t_spareReaper;

}  // namespace

std::shared_ptr<ZipPkgStream> ZipPkgStream::Open(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled) {
    ZipPkgStream* object = std::exchange(t_spareStream, nullptr);
    if (object == nullptr) object = new ZipPkgStream();
    // The holder exists before the stream is bound: a failure to make it or
    // to bind hands the unbound object to the recycler.
    std::shared_ptr<ZipPkgStream> stream(object, Recycler{});
    stream->Bind(file, mode, raw, spooled);
    return stream;
}

// The reference is recorded before the buffer is made, so if that throws, Unbind still releases
// it. The exception mask comes after rdbuf, which clears the error state: a stream without a
// buffer has badbit set and would throw at once.
void ZipPkgStream::Bind(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled) {
    IPkgEntry& entry = file;
    entry.AddRef();
    entry_ = &entry;
    file_ = &file;
    buffer_.emplace(file, mode, raw, spooled, header_);
    rdbuf(&*buffer_);
    exceptions(std::ios_base::badbit);
}

// Failures of Close are swallowed here; a caller who must know of them calls Close first. Clearing
// entry_ before Release keeps a later Unbind from the destructor from releasing twice.
void ZipPkgStream::Unbind() noexcept {
    try {
        Close();
    } catch (...) {
    }
    file_ = nullptr;
    if (IPkgEntry* entry = std::exchange(entry_, nullptr)) entry->Release();
}

bool ZipPkgStream::Recycle() noexcept {
#if defined(__GLIBCXX__)
    // Callbacks and words a caller registered live in the base's own
    // storage, which a new stream starts without.
    if (_M_callbacks != nullptr || _M_word != _M_local_word) return false;
    for (const _Words& word : _M_local_word) {
        if (word._M_pword != nullptr || word._M_iword != 0) return false;
    }
    try {
        // A new stream takes the global locale.
        if (!(getloc() == std::locale())) return false;
    } catch (...) {
        return false;
    }
    // Restores the state of a newly constructed stream. Without a buffer clear leaves badbit set,
    // until Bind attaches the next one.
    rdbuf(nullptr);
    exceptions(std::ios_base::goodbit);
    clear();
    flags(std::ios_base::skipws | std::ios_base::dec);
    width(0);
    precision(6);
    tie(nullptr);
    _M_fill_init = false;
    _M_gcount = 0;
    return true;
#else
    return false;
#endif
}

void ZipPkgStream::Recycler::operator()(ZipPkgStream* stream) const noexcept {
    stream->Unbind();
    if (!t_spareGone && t_spareStream == nullptr && stream->Recycle()) {
        // Touching the reaper makes this thread construct it and so register its destructor, which
        // deletes the spare at thread end.
        t_spareReaper.armed = true;
        t_spareStream = stream;
        return;
    }
    delete stream;
}

ZipPkgStream::~ZipPkgStream() { Unbind(); }

// The file is told of the outcome and the buffer is dropped even when finishing fails; the first
// failure is rethrown last. Later calls return at once.
void ZipPkgStream::Close() {
    if (!buffer_) return;
    std::exception_ptr failure;
    try {
        buffer_->Close();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        file_->StreamClosed(*this, failure == nullptr);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // Detaching the buffer sets badbit, which would throw while the mask is still on.
    exceptions(std::ios_base::goodbit);
    rdbuf(nullptr);
    buffer_.reset();
    if (failure) std::rethrow_exception(failure);
}

IPkgFile* ZipPkgStream::GetFile() { return file_; }

// Unlike Close, this does not call StreamClosed. The entry's reference is held until Unbind.
void ZipPkgStream::Abandon() noexcept {
    if (!buffer_) return;
    buffer_->Abandon();
    exceptions(std::ios_base::goodbit);
    rdbuf(nullptr);
    buffer_.reset();
}

// Bypasses the ostream layer, so a failure reaches the caller directly and sets no stream state.
void ZipPkgStream::DirectWrite(const void* data, uint64_t length) {
    if (!buffer_) ThrowPackageError(kPkgErrIllegalState);
    buffer_->WriteBytes(data, length);
}

}  // namespace pkg::zip

