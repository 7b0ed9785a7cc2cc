#include "package/zip/zip_stream_data.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "package/package_exception.h"

namespace pkg::zip {
namespace {

constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 9;
// The largest piece handed to zlib or to a file at once.
constexpr size_t kMaxPiece = size_t{1} << 30;

// The zlib states of finished streams, one of each kind per thread: the next
// stream resets one instead of allocating and initialising its own (the
// tables of a deflate state are a quarter megabyte).
struct CachedStates {
    std::unique_ptr<z_stream> deflater;
    std::unique_ptr<z_stream> inflater;
    std::unique_ptr<uint8_t[]> heldInput;  // a writer's buffer of bytes held back
    ~CachedStates() {
        if (deflater) deflateEnd(deflater.get());
        if (inflater) inflateEnd(inflater.get());
    }
};
thread_local CachedStates t_cached;

std::unique_ptr<z_stream> TakeState(bool deflater) {
    std::unique_ptr<z_stream>& cached = deflater ? t_cached.deflater : t_cached.inflater;
    std::unique_ptr<z_stream> z = std::move(cached);
    if (z) {
        // A reset keeps the buffer pointers: a stream that stopped in the
        // middle (damaged data) left input behind in a buffer that is gone.
        z->next_in = nullptr;
        z->avail_in = 0;
        z->next_out = nullptr;
        z->avail_out = 0;
        if ((deflater ? deflateReset(z.get()) : inflateReset(z.get())) == Z_OK) return z;
        deflater ? deflateEnd(z.get()) : inflateEnd(z.get());
        return nullptr;
    }
    z = std::make_unique<z_stream>();
    const int status = deflater ? deflateInit2(z.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits,
                                               kMemoryLevel, Z_DEFAULT_STRATEGY)
                                : inflateInit2(z.get(), kRawWindowBits);
    return status == Z_OK ? std::move(z) : nullptr;
}

// Keeps a state for the next stream of its kind, or ends it.
void GiveBackState(std::unique_ptr<z_stream> z, bool deflater) {
    std::unique_ptr<z_stream>& cached = deflater ? t_cached.deflater : t_cached.inflater;
    if (!cached) {
        cached = std::move(z);
        return;
    }
    deflater ? deflateEnd(z.get()) : inflateEnd(z.get());
}

void EndState(std::unique_ptr<z_stream> z, bool deflater) {
    if (z) deflater ? deflateEnd(z.get()) : inflateEnd(z.get());
}

std::unique_ptr<uint8_t[]> TakeHeldInputBuffer() {
    if (t_cached.heldInput) return std::move(t_cached.heldInput);
    return std::make_unique<uint8_t[]>(kZipChunkSize);
}

void GiveBackHeldInputBuffer(std::unique_ptr<uint8_t[]> buffer) {
    if (buffer && !t_cached.heldInput) t_cached.heldInput = std::move(buffer);
}

}  // namespace

ZipPkgStreamData::ZipPkgStreamData(std::shared_ptr<IPkgFSFile> file, uint32_t method, int64_t start,
                                   int64_t end, bool output)
    : file_(std::move(file)),
      method_(method),
      plain_(method == 0 || start == 0),
      output_(output),
      start_(start),
      position_(start),
      end_(output ? start : end) {
    if (plain_) return;
    state_ = TakeState(output);
    if (!state_) ThrowPackageError(output ? kPkgErrCompressing : kPkgErrDecompressing);
    zs_ = state_.get();
    zInit_ = true;
}

ZipPkgStreamData::~ZipPkgStreamData() {
    if (zInit_) EndState(std::move(state_), output_);
    if (output_) GiveBackHeldInputBuffer(std::move(input_));
}

void ZipPkgStreamData::Expect(uint64_t size, uint32_t crc, bool checkCrc) {
    // Stored data are exactly as long as the entry.
    if (plain_ && static_cast<uint64_t>(end_ - start_) != size) ThrowPackageError(kPkgErrDecompressing);
    limit_ = size;
    expectedCrc_ = crc;
    checkCrc_ = checkCrc;
    checking_ = true;
    crc_ = static_cast<uint32_t>(crc32(0, nullptr, 0));
    if (size == 0 && plain_) CheckComplete();
}

void ZipPkgStreamData::Repoint(std::shared_ptr<IPkgFSFile> file, int64_t start, int64_t position, int64_t end) {
    if (zInit_) {
        EndState(std::move(state_), output_);
        zs_ = nullptr;
        zInit_ = false;
    }
    file_ = std::move(file);
    method_ = 0;
    plain_ = true;
    start_ = start;
    position_ = position;
    end_ = end;
    checking_ = false;
    limit_ = UINT64_MAX;
}

void ZipPkgStreamData::PositionFile() {
    // Several streams may share one file (an input stream and the active
    // writer of an in-place update): every transfer starts at its own place.
    if (file_->IsSeekable() && file_->Tell() != position_) file_->Seek(position_, 0);
}

void ZipPkgStreamData::CheckComplete() {
    if (!checking_ || complete_) return;
    complete_ = true;
    if (produced_ != limit_ || (checkCrc_ && crc_ != expectedCrc_)) ThrowPackageError(kPkgErrDecompressing);
}

size_t ZipPkgStreamData::Read(void* buffer, size_t length) {
    if (output_ || length == 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    const size_t n = plain_ ? ReadPlain(out, length) : ReadInflated(out, length);
    if (checking_ && checkCrc_ && n > 0) crc_ = static_cast<uint32_t>(crc32_z(crc_, out, n));
    if (checking_ && !complete_) {
        const bool done = plain_ ? position_ >= end_ : streamEnded_;
        if (done) CheckComplete();
    }
    return n;
}

size_t ZipPkgStreamData::ReadPlain(uint8_t* out, size_t length) {
    if (position_ >= end_) return 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(length, static_cast<uint64_t>(end_ - position_)));
    PositionFile();
    size_t got = 0;
    while (got < want) {
        const auto piece = static_cast<uint32_t>(std::min(want - got, kMaxPiece));
        const uint32_t n = file_->Read(out + got, piece);
        if (n == 0) break;
        got += n;
    }
    // The file ends inside the entry's data.
    if (got == 0) ThrowPackageError(kPkgErrDecompressing);
    position_ += static_cast<int64_t>(got);
    produced_ += got;
    return got;
}

size_t ZipPkgStreamData::ReadInflated(uint8_t* out, size_t length) {
    size_t produced = 0;
    // Once the recorded size is reached the deflate data must end with no
    // further output: a probe of one byte settles it without growing memory.
    uint8_t probe = 0;
    while (!streamEnded_) {
        const bool probing = produced_ == limit_;
        if (!probing && produced == length) break;
        if (zs_->avail_in == 0 && position_ < end_) {
            PositionFile();
            const auto want = static_cast<uint32_t>(std::min<int64_t>(end_ - position_, kZipChunkSize));
            if (!input_) input_ = std::make_unique<uint8_t[]>(kZipChunkSize);
            const uint32_t n = file_->Read(input_.get(), want);
            if (n == 0) ThrowPackageError(kPkgErrDecompressing);
            position_ += n;
            zs_->next_in = input_.get();
            zs_->avail_in = n;
        }
        const size_t room =
            probing ? 1 : static_cast<size_t>(std::min<uint64_t>({length - produced, limit_ - produced_, UINT_MAX}));
        zs_->next_out = probing ? &probe : out + produced;
        zs_->avail_out = static_cast<uInt>(room);
        const int status = inflate(zs_, Z_NO_FLUSH);
        const size_t got = room - zs_->avail_out;
        if (probing && got != 0) ThrowPackageError(kPkgErrDecompressing);  // more than recorded
        produced += got;
        produced_ += got;
        if (status == Z_STREAM_END) {
            streamEnded_ = true;
        } else if (status != Z_OK) {
            // Corrupt data, or data that end before the deflate stream does.
            ThrowPackageError(kPkgErrDecompressing);
        }
    }
    return produced;
}

void ZipPkgStreamData::WriteToFile(const uint8_t* data, size_t length, bool complete) {
    if (length == 0) return;
    if (prefix_ != nullptr) {
        const std::string& bytes = std::exchange(prefix_, nullptr)->PrefixBytes(complete, length);
        if (file_->IsSeekable() && file_->Tell() != prefixAt_) file_->Seek(prefixAt_, 0);
        file_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    PositionFile();
    size_t done = 0;
    while (done < length) {
        const auto piece = static_cast<uint32_t>(std::min(length - done, kMaxPiece));
        file_->Write(data + done, piece);
        done += piece;
    }
    position_ += static_cast<int64_t>(length);
    if (position_ > end_) end_ = position_;
}

size_t ZipPkgStreamData::Write(const void* data, size_t length) {
    if (!output_) return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    if (plain_) {
        WriteToFile(in, length);
        return length;
    }
    if (!finished_ && (held_ > 0 || !tookInput_) && length <= kZipChunkSize - held_) {
        if (length == 0) return 0;
        if (!input_) input_ = TakeHeldInputBuffer();
        std::memcpy(input_.get() + held_, in, length);
        held_ += length;
        tookInput_ = true;
        return length;
    }
    if (DeflateHeld() != 0) return 0;
    return DeflateInput(in, length);
}

size_t ZipPkgStreamData::DeflateHeld() {
    if (held_ == 0) return 0;
    const size_t held = held_;
    held_ = 0;
    return held - DeflateInput(input_.get(), held);
}

size_t ZipPkgStreamData::DeflateInput(const uint8_t* in, size_t length) {
    size_t remaining = length;
    while (remaining > 0) {
        const auto piece = static_cast<uInt>(std::min(remaining, kMaxPiece));
        zs_->next_in = const_cast<Bytef*>(in);
        zs_->avail_in = piece;
        tookInput_ = true;
        int status = Z_OK;
        do {
            uint8_t chunk[kZipChunkSize];
            zs_->next_out = chunk;
            zs_->avail_out = sizeof chunk;
            status = deflate(zs_, Z_NO_FLUSH);
            WriteToFile(chunk, sizeof chunk - zs_->avail_out);
        } while (zs_->avail_in > 0 && status == Z_OK);
        const size_t consumed = piece - zs_->avail_in;
        in += consumed;
        remaining -= consumed;
        zs_->avail_in = 0;
        if (status != Z_OK) break;
    }
    return length - remaining;
}

void ZipPkgStreamData::Finish() {
    if (finished_) return;
    finished_ = true;
    if (!zInit_) return;
    if (!output_) {
        GiveBackState(std::move(state_), false);
        zs_ = nullptr;
        zInit_ = false;
        return;
    }
    int status = Z_STREAM_END;
    if (tookInput_) {
        // Bytes held back go in with the finish: one call for a small entry.
        const size_t held = held_;
        held_ = 0;
        zs_->next_in = held > 0 ? input_.get() : nullptr;
        zs_->avail_in = static_cast<uInt>(held);
        do {
            uint8_t chunk[kZipChunkSize];
            zs_->next_out = chunk;
            zs_->avail_out = sizeof chunk;
            status = deflate(zs_, Z_FINISH);
            WriteToFile(chunk, sizeof chunk - zs_->avail_out, status == Z_STREAM_END);
        } while (status == Z_OK);
    }
    zInit_ = false;
    zs_ = nullptr;
    if (status != Z_STREAM_END) {
        EndState(std::move(state_), true);
        ThrowPackageError(kPkgErrClosingFile);
    }
    // A finished state (or one that never took input) serves the next stream.
    GiveBackState(std::move(state_), true);
}

}  // namespace pkg::zip
