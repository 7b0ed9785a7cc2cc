// The bytes behind one entry stream: a range of a package file, of an update
// target or of a spool file, read as they are (stored) or inflated, written
// as they are or deflated. Compressed data move in 4096-byte pieces through
// zlib's raw deflate (window bits -15, memory level 9, default level and
// strategy).
//
// Archives are untrusted: reading never produces more than the size the
// entry's record gives (a larger output stops with error 31 in bounded
// memory), and when an expectation is set the data are checked against the
// recorded size and CRC-32 as soon as they are complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <zlib.h>

#include "package/pkg_file_system.h"

namespace pkg::zip {

inline constexpr size_t kZipChunkSize = 4096;

// Bytes written right before the data's first byte (an entry's local
// header), given by the data's owner when they are needed.
class ZipDataPrefix {
public:
    // complete: the data are whole, compressedLength bytes, and none is
    // written yet (the bytes may then carry the final sizes).
    virtual const std::string& PrefixBytes(bool complete, uint64_t compressedLength) = 0;

protected:
    ~ZipDataPrefix() = default;
};

class ZipPkgStreamData {
public:
    // Data in [start, end) of the file (for output end is start). Deflated data
    // that start at offset 0 (a spool file) are plain. Making the zlib state
    // fails with 32 (deflate) or 31 (inflate).
    ZipPkgStreamData(std::shared_ptr<IPkgFSFile> file, uint32_t method, int64_t start, int64_t end, bool output);
    // Ends any zlib state; writes nothing.
    ~ZipPkgStreamData();
    ZipPkgStreamData(const ZipPkgStreamData&) = delete;
    ZipPkgStreamData& operator=(const ZipPkgStreamData&) = delete;

    // Reading: at most size bytes are produced in all and, when checkCrc is
    // set, the data must end exactly there with that CRC-32; either fault is
    // error 31, raised by the read that completes the data.
    void Expect(uint64_t size, uint32_t crc, bool checkCrc);
    // Reading from another place than the beginning: the checks of Expect no
    // longer apply (the bound stays).
    void StopChecking() { checking_ = false; }

    // Up to length bytes; 0 once the data are used up. Corrupt or truncated
    // deflate data are error 31.
    size_t Read(void* buffer, size_t length);
    // Takes all bytes (stored, or through deflate into 4096-byte pieces written
    // at once); returns the count zlib accepted, which the caller compares.
    // The first 4096 bytes to be deflated are held until more come or the
    // data finish, so that a small entry is deflated in one call (zlib gives
    // the same bytes however its input is divided).
    size_t Write(const void* data, size_t length);
    // Ends the zlib state; a deflate state that took input is finished first,
    // its remaining output written. A zlib failure is error 30; failures of the
    // file pass on. A second call does nothing.
    void Finish();

    // Points the object at plain bytes of another file (the spool).
    void Repoint(std::shared_ptr<IPkgFSFile> file, int64_t start, int64_t position, int64_t end);
    // Moves the read or write position.
    void SetPosition(int64_t position) { position_ = position; }
    // Output: the prefix's bytes go at position at before the first byte of
    // data that reaches the file (not owned).
    void SetPrefix(ZipDataPrefix* prefix, int64_t at) {
        prefix_ = prefix;
        prefixAt_ = at;
    }
    // Whether the prefix is still to be written.
    bool PrefixPending() const { return prefix_ != nullptr; }

    const std::shared_ptr<IPkgFSFile>& File() const { return file_; }
    uint32_t Method() const { return method_; }
    bool IsPlain() const { return plain_; }
    int64_t Start() const { return start_; }
    int64_t Position() const { return position_; }
    int64_t End() const { return end_; }
    // Inflated output so far, and whether the deflate data have ended.
    uint64_t Produced() const { return produced_; }
    bool TookInput() const { return tookInput_; }

private:
    void PositionFile();
    size_t ReadPlain(uint8_t* out, size_t length);
    size_t ReadInflated(uint8_t* out, size_t length);
    // Called when the data are complete: size and CRC-32 against the record.
    void CheckComplete();
    // complete: these are all the data (deflated in one piece).
    void WriteToFile(const uint8_t* data, size_t length, bool complete = false);
    // Passes input through deflate without flushing; the count taken.
    size_t DeflateInput(const uint8_t* data, size_t length);
    // Deflates the bytes held back, if any.
    size_t DeflateHeld();

    std::shared_ptr<IPkgFSFile> file_;
    uint32_t method_;
    bool plain_;
    bool output_;
    int64_t start_;
    int64_t position_;
    int64_t end_;

    // Reading checks.
    uint64_t limit_ = UINT64_MAX;
    uint64_t produced_ = 0;
    uint32_t expectedCrc_ = 0;
    uint32_t crc_ = 0;
    bool checkCrc_ = false;
    bool checking_ = false;
    bool complete_ = false;

    std::unique_ptr<z_stream> state_;  // owned zlib state (taken from and given back to a per-thread cache)
    z_stream* zs_ = nullptr;
    bool zInit_ = false;
    bool streamEnded_ = false;
    bool tookInput_ = false;
    bool finished_ = false;
    // Compressed input, made by the first inflating read; for a writer, the
    // bytes held back (taken from a per-thread cache and given back).
    std::unique_ptr<uint8_t[]> input_;
    size_t held_ = 0;
    ZipDataPrefix* prefix_ = nullptr;
    int64_t prefixAt_ = 0;
};

}  // namespace pkg::zip
