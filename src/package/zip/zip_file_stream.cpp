// The entry-stream side of zip file entries: opening streams, where their
// data go, what a closed stream leaves in the entry's records, the spool
// file, and copying an entry into an update.
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "package/package_exception.h"
#include "package/pkg_policy.h"
#include "package/zip/zip_entries.h"
#include "package/zip/zip_package.h"
#include "package/zip/zip_package_factory.h"
#include "package/zip/zip_record_io.h"
#include "package/zip/zip_records.h"
#include "package/zip/zip_stream.h"

namespace pkg::zip {
namespace {

constexpr std::string_view kMimetypeEntry = "mimetype";
constexpr size_t kCopyPiece = 16384;

// Low byte first whatever the host's byte order: 0x00000102 is stored as 02 01 00 00.
void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Leaves the file position just after the written bytes, not where it was before, so code that
// appends later must seek first.
void WriteAt(IPkgFSFile& file, uint64_t offset, const void* data, uint32_t length) {
    file.Seek(static_cast<int64_t>(offset), 0);
    file.Write(data, length);
}

}  // namespace

// ---------------------------------------------------------------- opening

void ZipPkgFile::OpenStream(std::shared_ptr<IPkgStream>& out, uint32_t mode, bool raw) {
    ZipPackage& package = *Package();
    const bool input = (mode & kPkgModeIn) != 0;
    const bool output = (mode & kPkgModeOut) != 0;
    if (!input && !output) ThrowPackageError(kPkgErrBadArgument);
    bool spooled = false;
    bool streamRaw = raw;
    bool straight = false;
    if (output) {
        // From here on an output stream is output only; the input branch below never sees the
        // output bit.
        if (input) ThrowPackageError(kPkgErrNotImplemented);
        if ((package.MimetypePolicy() & kMimetypeRepair) && path_ == kMimetypeEntry &&
            (compression_ != kPkgStored || package.MimetypeWritten())) {
            ThrowPackageError(kPkgErrConformance);
        }
        // One writer per entry at a time: a second would replace the records
        // the first one is still filling.
        if (HasOpenOutput()) ThrowPackageError(kPkgErrUnsupported);
        // New data are written with a method this library writes: an entry
        // read with another method is deflated from now on.
        if (!raw && compression_ != kPkgStored) compression_ = kPkgDeflated;
        if (centralRecord_ == nullptr || deleted_) deleted_ = false;
        // Straight output needs a running update and no other entry as active writer. If entry A
        // is streaming into the target and B is opened, B goes to its spool, because the two would
        // mix their bytes in the one target.
        ZipPkgFile* writer = package.ActiveWriter();
        if (!package.InUpdate() || (writer != nullptr && writer != this)) {
            if (modified_) {
                package.QueueChangedEntry(*this);
            } else {
                package.QueueNewEntry(*this);
            }
            spool_.Prepare(package.SpoolStore(), ZipSpoolFile::kWritten);
            spooled = true;
            // The raw request is dropped on the way to the spool, because the spool is read back
            // only by streams opened without raw.
            streamRaw = false;
        } else {
            package.RemovePendingEntry(*this);
            // The entry is being written right now, so it no longer waits for the update.
            // WriteToUpdate reads this flag before it calls here for that reason.
            queued_ = false;
            package.PrepareEntryRecords(*this, raw);
            package.SetActiveWriter(this);
            package.SetWritten();
            straight = true;
        }
        LockHeaderProperties();
        if (path_ == kMimetypeEntry) package.SetMimetypeWritten();
    } else {
        // The sources are tried in order: a complete spool, the running update's target, then the
        // current record. Raw reading skips the spool, and a package not opened for reading can
        // still read back a complete spool.
        spooled = !raw && spool_.IsComplete();
        const bool fromUpdate = !spooled && ReadsFromUpdate();
        if ((package.GetOpenMode(true) & kPkgModeIn) == 0 && !spooled) ThrowPackageError(kPkgErrWriteOnly);
        if (!spooled && !fromUpdate && centralRecord_ == nullptr) ThrowPackageError(kPkgErrEntryNotFound);
        if (!spooled && !raw) {
            // Only stored and deflated data can be read; encrypted data never.
            const ZpCentralDirEntry& record = fromUpdate ? *newCentralRecord_ : *centralRecord_;
            const bool known = record.compression == kMethodStored || record.compression == kMethodDeflated;
            // Bit 0 of the flags marks encrypted data. Raw reading skips this test since it
            // decodes nothing and passes on the stored bytes.
            if (!known || (record.flags & 1) != 0) ThrowPackageError(kPkgErrNotImplemented);
        }
    }
    std::shared_ptr<ZipPkgStream> stream;
    try {
        stream = ZipPkgStream::Open(*this, mode, streamRaw, spooled);
    } catch (...) {
        // By now the records are prepared or the spool is readied, so a failed open can't just
        // return: the writer's place is given up and the update or the spool is marked unusable. A
        // failed input stream has changed nothing to undo.
        if (straight) {
            package.ClearActiveWriter(this);
            package.MarkUpdateBroken();
        } else if (spooled && output) {
            spool_.MarkIncomplete();
        }
        throw;
    }
    // The list keeps a plain pointer and does not keep the stream alive; the caller's shared
    // pointer does. StreamClosed or AbandonTargetStreams must take the stream out again.
    streams_.Add(stream.get());
    if (output) package.OutputStreamListed();
    out = std::move(stream);
}

bool ZipPkgFile::HasOpenOutput() const {
    return streams_.Any([](const ZipPkgStream* s) { return s->Buffer() != nullptr && s->Buffer()->IsOutput(); });
}

// ---------------------------------------------------------------- records

bool ZipPkgFile::ReadsFromUpdate() const {
    // An entry that has a current record keeps being read from there, even after the update has
    // written it anew. The last two tests hold reading back until the entry's own writer has
    // closed, as its header and sizes are not final before that.
    return centralRecord_ == nullptr && newCentralRecord_ != nullptr && HasNewLocalHeader() &&
           Package()->UpdateTargetReadable() && Package()->ActiveWriter() != this && !HasOpenOutput();
}

ZpCentralDirEntry& ZipPkgFile::CurrentRecord() const {
    // Both parts are needed to find the data: the record gives the header's offset, the local
    // header facts give its length.
    if (centralRecord_ == nullptr || !localHeader_) ThrowPackageError(kPkgErrEntryNotFound);
    return *centralRecord_;
}

ZpCentralDirEntry& ZipPkgFile::PendingRecord() const {
    // Passes both while the new header exists and after StreamClosed has reduced it to its facts.
    if (newCentralRecord_ == nullptr || !HasNewLocalHeader()) ThrowPackageError(kPkgErrIllegalState);
    return *newCentralRecord_;
}

uint64_t ZipPkgFile::CurrentHeaderLength() const {
    CurrentRecord();
    return localHeader_->headerLength;
}

std::string ZipPkgFile::EncodePendingLocalHeader() const {
    std::string bytes;
    EncodePendingLocalHeader(bytes);
    return bytes;
}

ZpLocalFileEntry& ZipPkgFile::PendingLocalHeader() const {
    PendingRecord();
    // PendingRecord is also content with the facts alone, so the header itself must be tested:
    // once the output stream has closed, this throws.
    if (!newLocalHeader_) ThrowPackageError(kPkgErrIllegalState);
    return *newLocalHeader_;
}

void ZipPkgFile::EncodePendingLocalHeader(std::string& out) const {
    ZpLocalFileEntry& local = PendingLocalHeader();
    out.clear();
    // The fixed part, the name and the extra field with room for the
    // package's own field: one allocation at most.
    out.reserve(64 + local.fileName.size() + local.extra.size());
    AppendLocalFileHeader(out, local, newHeaderProperties_);
}

uint64_t ZipPkgFile::PendingHeaderLength() const {
    PendingRecord();
    // PendingRecord has ensured that the header or its facts exist, so the facts are there when
    // the header is not. While the header exists, each call encodes it anew to measure it.
    if (!newLocalHeader_) return newLocalFacts_->headerLength;
    return EncodePendingLocalHeader().size();
}

void ZipPkgFile::WritePendingLocalHeader() { WritePendingLocalHeader(EncodePendingLocalHeader()); }

void ZipPkgFile::WritePendingLocalHeader(const std::string& bytes) {
    const ZpCentralDirEntry& record = PendingRecord();
    IPkgFSFile& target = *Package()->UpdateTarget();
    const auto offset = static_cast<int64_t>(record.localHeaderOffset64);
    // A target that can't seek takes the header wherever it stands, so the header must then be
    // written before the entry's data.
    if (target.IsSeekable() && target.Tell() != offset) target.Seek(offset, 0);
    target.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ZipPkgFile::CompleteTargetRecords(bool raw, uint64_t size, uint64_t compressedSize, bool headerWritten) {
    // Raw data of a compressed entry: the uncompressed size is the one the
    // record carries, or the one the caller declared.
    if (raw && compression_ != kPkgStored && size >= 1) size = GetSize();
    SetEntrySizes(PendingRecord(), &PendingLocalHeader(), size, compressedSize);
    // An entry without data has had no first write to bring the header along, so it is written
    // here.
    if (!headerWritten) WritePendingLocalHeader();
}

void ZipPkgFile::FillPendingLocalHeader(std::string& bytes, uint64_t size, uint64_t compressedSize) {
    ZpCentralDirEntry& record = PendingRecord();
    ZpLocalFileEntry& local = PendingLocalHeader();
    // Returning early leaves the header and its bytes as they were, and FinishLocalHeader brings
    // them in line at closing. The sizes must stay below the marker because larger ones don't fit
    // the 32-bit fields.
    if ((local.flags & kFlagSizesInDescriptor) || local.zip64 || !Package()->UpdateTarget()->IsSeekable() ||
        size >= kZip64Marker || compressedSize >= kZip64Marker || bytes.size() < kLocalHeaderSize) {
        return;
    }
    // The CRC-32 as recorded; a policy that clears it is applied at closing,
    // which then patches the header as before.
    FillLocalHeaderSizes(local, record.crc32, compressedSize, size);
    // CRC-32, compressed and uncompressed size fill bytes 14 to 25 of the fixed part. The header
    // object got the same values, so FinishLocalHeader finds no difference and needs no seek back
    // unless the CRC-32 is cleared.
    PutLE32(reinterpret_cast<uint8_t*>(bytes.data()) + 14, local.crc32);
    PutLE32(reinterpret_cast<uint8_t*>(bytes.data()) + 18, local.compressedSize);
    PutLE32(reinterpret_cast<uint8_t*>(bytes.data()) + 22, local.uncompressedSize);
}

void ZipPkgFile::FinishLocalHeader() {
    ZipPackage& package = *Package();
    ZpCentralDirEntry& record = PendingRecord();
    ZpLocalFileEntry& local = PendingLocalHeader();
    IPkgFSFile& target = *package.UpdateTarget();
    // Cleared before anything is derived from it, so that the central record agrees with the local
    // header or data descriptor.
    if (package.QueryPolicy(kPolicyCrc, nullptr) == kCrcCleared) record.crc32 = 0;
    const bool seekable = target.IsSeekable();
    if (local.flags & kFlagSizesInDescriptor) {
        FillLocalHeaderSizes(local, record.crc32, record.compressedSize64, record.uncompressedSize64);
        // The descriptor must directly follow the data, which end the file. A target that can't
        // seek already stands there.
        if (seekable) target.Seek(0, 2);
        WriteDataDescriptor(target, local);
        return;
    }
    // What the header says now: its sizes, CRC-32 and, with Zip64, the
    // sizes in its Zip64 field.
    const uint32_t crcBefore = local.crc32;
    const uint32_t compressedBefore = local.compressedSize;
    const uint32_t uncompressedBefore = local.uncompressedSize;
    // The 4 skips the extra field's id and length; two 8-byte sizes follow. With the field at
    // position 0 they fill bytes 4 to 19, so the extra data must hold at least 20 bytes.
    const size_t zip64At = size_t{local.zip64FieldPosition} + 4;
    const bool zip64Field = local.zip64 && zip64At + 16 <= local.extra.size();
    uint8_t zip64Before[16] = {};
    if (zip64Field) std::memcpy(zip64Before, local.extra.data() + zip64At, sizeof zip64Before);
    // Overwrites the header's values, so the earlier ones had to be copied first for the
    // comparison.
    FillLocalHeaderSizes(local, record.crc32, record.compressedSize64, record.uncompressedSize64);
    const bool sizesChanged =
        compressedBefore != local.compressedSize || uncompressedBefore != local.uncompressedSize ||
        (zip64Field && std::memcmp(zip64Before, local.extra.data() + zip64At, sizeof zip64Before) != 0);
    if (!sizesChanged && crcBefore == local.crc32) return;
    // Written bytes can't be changed here. Sizes that differ end in an error; a CRC-32 that
    // differs alone is let stand.
    if (!seekable) {
        if (sizesChanged) ThrowPackageError(kPkgErrBadLFHSize);
        return;
    }
    uint8_t fixed[12];
    PutLE32(fixed, local.crc32);
    PutLE32(fixed + 4, local.compressedSize);
    PutLE32(fixed + 8, local.uncompressedSize);
    WriteAt(target, record.localHeaderOffset64 + 14, fixed, sizeof fixed);
    if (local.zip64) {
        const size_t at = size_t{local.zip64FieldPosition} + 4;
        if (at + 16 <= local.extra.size()) {
            // The extra data start after the fixed part and the name. For a header at 1000 with a
            // 30-byte fixed part, a 5-byte name and the field at position 0, the sizes go to 1039.
            WriteAt(target, record.localHeaderOffset64 + kLocalHeaderSize + local.nameLength + at,
                    local.extra.data() + at, 16);
        }
    }
}

void ZipPkgFile::WriteFailed(bool spooled) {
    if (spooled) {
        // WriteToUpdate refuses a spool that exists but is incomplete, so partial data can't get
        // into an update.
        spool_.MarkIncomplete();
    } else {
        Package()->MarkUpdateBroken();
    }
}

// ---------------------------------------------------------------- closing

void ZipPkgFile::StreamClosed(ZipPkgStream& stream, bool ok) {
    const ZipPkgStreamBuf* buffer = stream.Buffer();
    // The destructor runs on every way out, exceptions included, so a stream that failed to close
    // is unlisted too. The package's count drops only if the stream was still listed, which keeps
    // it from being lowered twice.
    struct Unlist {
        ZipStreamList& list;
        ZipPkgStream* stream;
        ZipPackage& package;
        bool output;
        ~Unlist() {
            if (list.Remove(stream) && output) package.OutputStreamUnlisted();
        }
    } unlist{streams_, &stream, *Package(), buffer != nullptr && buffer->IsOutput()};
    if (buffer == nullptr || !buffer->IsOutput()) return;
    if (buffer->IsSpooled()) {
        try {
            // The handle is closed before the spool is marked complete, as closing may itself
            // fail.
            spool_.CloseHandle();
        } catch (...) {
            spool_.MarkIncomplete();
            throw;
        }
        if (ok) {
            spool_.MarkComplete();
        } else {
            spool_.MarkIncomplete();
        }
        return;
    }
    ZipPackage& package = *Package();
    package.ClearActiveWriter(this);
    if (!ok || newCentralRecord_ == nullptr) {
        package.MarkUpdateBroken();
        return;
    }
    try {
        FinishLocalHeader();
        // The header is complete in the target: only its facts are needed
        // from now on.
        newLocalFacts_ = ZpLocalHeaderFacts{newLocalHeader_->compression, newLocalHeader_->HeaderLength()};
        newLocalHeader_.reset();
        if (spool_.IsOpen()) spool_.CloseHandle();
    } catch (...) {
        package.MarkUpdateBroken();
        throw;
    }
}

void ZipPkgFile::CloseStreams() {
    std::exception_ptr failure;
    streams_.ForEach([&](ZipPkgStream* stream) {
        try {
            stream->Close();
        } catch (...) {
            // One failing stream doesn't stop the others from being closed; later failures are
            // dropped.
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void ZipPkgFile::AbandonTargetStreams() noexcept {
    streams_.ForEach([&](ZipPkgStream* stream) {
        const ZipPkgStreamBuf* buffer = stream->Buffer();
        // Input streams and streams into the spool write nothing to the target, so a rollback
        // leaves them open.
        if (buffer != nullptr && buffer->IsOutput() && !buffer->IsSpooled()) {
            stream->Abandon();
            if (streams_.Remove(stream)) Package()->OutputStreamUnlisted();
        }
    });
}

void ZipPkgFile::CloseStreamsAndSpool() {
    try {
        CloseStreams();
    } catch (...) {
    }
    // Runs even after a failed close, and only once the streams that may use the spool are closed.
    spool_.Discard();
}

// ---------------------------------------------------------------- spool

void ZipPkgFile::ExpandIntoSpool() {
    ZipPackage& package = *Package();
    // The spool must not count as complete while OpenStream runs, or the input stream would read
    // the very spool it is to fill.
    spool_.Prepare(package.SpoolStore(), ZipSpoolFile::kExpanding);
    std::shared_ptr<IPkgStream> in;
    OpenStream(in, kPkgModeIn, false);
    IPkgFSFile& spool = *spool_.Open();
    char piece[kZipChunkSize];
    for (;;) {
        const std::streamsize n = in->rdbuf()->sgetn(piece, sizeof piece);
        if (n <= 0) break;
        spool.Write(piece, static_cast<uint32_t>(n));
    }
    in->Close();
    spool.Flush();
    spool_.SetMode(ZipSpoolFile::kWritten);
    // Marked complete only after the last piece is flushed. An exception on the way skips this, so
    // OpenStream won't take a partly filled spool for the whole data.
    spool_.MarkComplete();
}

// ---------------------------------------------------------------- updates

void ZipPkgFile::WriteToUpdate() {
    // Must be read before the output stream is opened, since OpenStream clears queued_ when it
    // writes straight into the target.
    const bool raw = !modified_ && !queued_;
    // Changed data come from the spool, which must hold them whole.
    if (!raw && spool_.Exists() && !spool_.IsComplete()) ThrowPackageError(kPkgErrWritingFile);
    std::shared_ptr<IPkgStream> out;
    std::shared_ptr<IPkgStream> in;
    // Opened before the input: with an output open, ReadsFromUpdate is false, so the input can't
    // be taken from the target now being written. A failure here passes on unchanged, as
    // OpenStream does its own cleanup.
    OpenStream(out, kPkgModeCreate, raw);
    try {
        // An entry with neither a record nor a spool is written as an empty file.
        if (centralRecord_ != nullptr || spool_.Exists()) {
            // Both streams use the same raw value, so bytes are either copied as stored or decoded
            // and encoded again. Data of 40000 bytes pass in pieces of 16384, 16384 and 7232.
            OpenStream(in, kPkgModeIn, raw);
            char piece[kCopyPiece];
            for (;;) {
                const std::streamsize n = in->rdbuf()->sgetn(piece, sizeof piece);
                if (n <= 0) break;
                out->DirectWrite(piece, static_cast<uint64_t>(n));
            }
            in->Close();
        }
        out->Close();
    } catch (...) {
        // Each close has its own try, so a failing input still lets the output close. The caller
        // gets the writing error in place of the first failure.
        try {
            if (in) in->Close();
        } catch (...) {
        }
        try {
            out->Close();
        } catch (...) {
        }
        Package()->MarkUpdateBroken();
        ThrowPackageError(kPkgErrWritingFile);
    }
    queued_ = false;
}

// ---------------------------------------------------------------- references

void ZipPkgFile::ResolveRelativePath(std::string& out, std::string_view reference) {
    const ZipPackageFactory& factory = *GetZipPackageFactory();
    const PkgPathChars& chars = factory.PathChars();
    const size_t separator = reference.find(chars.separator);
    const size_t scheme = reference.find(chars.scheme);
    // A scheme mark counts only before the first separator. With ':' and '/' as these characters,
    // "mailto:x" has a scheme and "a/b:c" has none.
    const bool hasScheme = scheme != std::string_view::npos && (separator == std::string_view::npos || scheme < separator);
    const bool network = reference.size() >= 2 && reference[0] == chars.separator && reference[1] == chars.separator;
    if (hasScheme || network) {
        // References with a scheme or a leading double separator point outside the package and are
        // returned unchanged, without normalizing.
        out = std::string(reference);
        return;
    }
    std::string base;
    if (!reference.empty() && reference.front() == chars.separator) {
        base.clear();
    } else if (!reference.empty() && reference.front() == chars.fragment) {
        base = path_;
    } else {
        const size_t last = path_.rfind(chars.separator);
        // The base is the entry's directory with its separator. With '/', "OPS/text/a.xhtml" and
        // "../img/b.png" join to "OPS/text/../img/b.png", which NormalizePath then receives. An
        // empty reference gives the directory itself, and a path without a separator gives the
        // root.
        base = last == std::string::npos ? std::string(1, chars.separator) : path_.substr(0, last + 1);
    }
    out = factory.NormalizePath(base + std::string(reference), true);
}

}  // namespace pkg::zip
