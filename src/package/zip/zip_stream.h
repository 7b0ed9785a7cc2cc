// Entry streams of zip file entries: standard streams whose buffer reads and
// writes the entry's bytes through a ZipPkgStreamData.
//
// Reading copies stored data or inflates deflated data and checks them
// against the entry's record; writing stores or deflates, keeps the CRC-32
// and the sizes, writes the entry's local header before its first byte and
// completes the entry's records when the stream closes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "package/pkg_entry.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_stream_data.h"

namespace pkg::zip {

class ZipPkgFile;
class ZpCentralDirEntry;
class ZpLocalFileEntry;

class ZipPkgStreamBuf : public std::streambuf, private ZipDataPrefix {
public:
    static constexpr int kPutBack = 4;
    static constexpr int kGetBuffer = 6;

    // spooled: the stream works on the entry's spool file. header: where the
    // local header of a stream straight into the update target is kept (its
    // capacity outlives the buffer). Throws what making the data object
    // throws.
    ZipPkgStreamBuf(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled, std::string& header);
    ~ZipPkgStreamBuf() override;

    bool IsOpen() const { return open_; }
    bool IsOutput() const { return (mode_ & kPkgModeOut) != 0; }
    bool IsSpooled() const { return spooled_; }
    bool IsRaw() const { return raw_; }
    int64_t Size() const { return size_; }
    const ZipPkgStreamData& Data() const { return *data_; }

    // The write path: local header before the first byte, CRC-32, data.
    // Fewer bytes taken than given is error 27.
    void WriteBytes(const void* data, uint64_t length);
    // Finishes the data and, for a stream straight into the update target,
    // completes the entry's records. The open flag clears even when it fails.
    void Close();
    // Ends the stream without writing anything more (an aborted update).
    void Abandon() noexcept;

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // The local header before the first byte of a stream straight into the
    // update target; data complete before then get their sizes in it.
    const std::string& PrefixBytes(bool complete, uint64_t compressedLength) override;
    int64_t LogicalPosition() const { return transferred_ - (egptr() - gptr()); }
    // Moves a compressed input stream onto the entry's expanded spool.
    void SwitchToSpool();

    ZipPkgFile& file_;
    uint32_t mode_;
    bool raw_;
    bool open_ = true;
    bool spooled_;
    std::string& header_;  // the local header of a stream straight into the update target
    char area_[kPutBack + kGetBuffer] = {};
    int64_t transferred_ = 0;
    int64_t size_ = 0;
    // Held in the buffer itself: a stream is one allocation.
    std::optional<ZipPkgStreamData> data_;
};

class ZipPkgStream : public BasePkgStream {
public:
    // A stream of the file, holding a reference to it; failures of the buffer
    // throw out of the stream's operations (the bad bit rethrows). Throws
    // what making the buffer throws. The object comes from a per-thread
    // spare when there is one: a stream whose last holder lets go is kept
    // for the next one when nothing of its format state is left that a new
    // stream would not have (see Recycle).
    static std::shared_ptr<ZipPkgStream> Open(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled);
    // Closes; failures are swallowed (the entry is then left unfinished).
    ~ZipPkgStream() override;

    // Closes the buffer, tells the file, detaches the buffer and leaves the
    // stream bad for good. The first failure passes on after all three.
    void Close() override;
    // Ends the stream without writing more; the file forgets it.
    void Abandon() noexcept;
    IPkgFile* GetFile() override;
    bool SupportsDirectWrite() override { return true; }
    void DirectWrite(const void* data, uint64_t length) override;

    ZipPkgStreamBuf* Buffer() { return buffer_ ? &*buffer_ : nullptr; }
    const ZipPkgStreamBuf* Buffer() const { return buffer_ ? &*buffer_ : nullptr; }

private:
    // The deleter of the holders: closes the stream, lets go of the file and
    // keeps the object as the thread's spare or deletes it.
    struct Recycler {
        void operator()(ZipPkgStream* stream) const noexcept;
    };

    ZipPkgStream() : BasePkgStream(nullptr) {}
    // Makes the buffer over the file and takes a reference to the file.
    void Bind(ZipPkgFile& file, uint32_t mode, bool raw, bool spooled);
    // Closes (failures swallowed) and drops the file's reference.
    void Unbind() noexcept;
    // Brings an unbound stream back to the state of a new one; false when
    // that cannot be done (a callback or a word was registered, another
    // locale imbued, or the standard library is not one whose stream state
    // is known here).
    bool Recycle() noexcept;

    IPkgEntry* entry_ = nullptr;  // the reference held, dropped last
    ZipPkgFile* file_ = nullptr;
    std::string header_;  // the buffer's local header storage
    // Made in place; empty once the stream is closed or abandoned.
    std::optional<ZipPkgStreamBuf> buffer_;
};

}  // namespace pkg::zip
