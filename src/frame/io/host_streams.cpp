/*
 * Lets the library read and write through stream functions that a host supplies. Binding copies
 * the host's table and keeps the handle with its ownership flag; after that each overridden
 * operation becomes one host call on that handle, and a missing function or a failing host status
 * surfaces as an exception. Transfer counts from the host are checked before a caller sees them,
 * and an owned handle is released on destruction.
 */
#include "frame/io/host_streams.h"

#include "frame/io/host_call.h"

namespace orvl {

using io::CallHost;

PrivateOrvalisITRSInputStream::PrivateOrvalisITRSInputStream(void* handle,
                                                             const OrvalisInputStreamTable* table,
                                                             bool owns) {
    // If Bind throws here, the destructor never runs, so the handle is not released even when owns
    // is true.
    Bind(handle, table, owns);
}

PrivateOrvalisITRSInputStream::~PrivateOrvalisITRSInputStream() {
    if (owns_) io::ReleaseHandle(host_, handle_);
}

void PrivateOrvalisITRSInputStream::Bind(void* handle, const OrvalisInputStreamTable* table,
                                         bool owns) {
    // The copy comes first because it throws on a table that is too long; the old handle, flag and
    // functions are then still intact.
    host_ = io::CopyHostTable(table);
    owns_ = owns;
    handle_ = handle;
}

uint64_t PrivateOrvalisITRSInputStream::Tell() { return io::HostResult<uint64_t>(host_.Tell, handle_); }

uint64_t PrivateOrvalisITRSInputStream::GetSize() { return io::HostResult<uint64_t>(host_.GetSize, handle_); }

uint64_t PrivateOrvalisITRSInputStream::GetRemaining() { return io::HostResult<uint64_t>(host_.GetRemaining, handle_); }

bool PrivateOrvalisITRSInputStream::IsEOF() {
    return io::HostResult<uint32_t>(host_.IsEOF, handle_) == 1;
}

uint64_t PrivateOrvalisITRSInputStream::Read(void* buffer, uint64_t size) {
    // Stays 0 when the host stores nothing, which callers read as the end of the stream.
    uint64_t out = 0;
    CallHost(host_.Read, handle_, buffer, size, &out);
    // The host cannot have stored more than the buffer holds; believing it
    // would send the caller past the end of its buffer.
    ThrowIf(out > size, kAdapterShortTransfer);
    return out;
}

void PrivateOrvalisITRSInputStream::Close(uint32_t how) { CallHost(host_.Close, handle_, how); }

uint64_t PrivateOrvalisITRSInputStream::Skip(uint64_t count) {
    return io::HostResult<uint64_t>(host_.Skip, handle_, count);
}

void PrivateOrvalisITRSInputStream::Reset() { CallHost(host_.Reset, handle_); }

PrivateOrvalisITRSOutputStream::PrivateOrvalisITRSOutputStream(
    void* handle, const OrvalisOutputStreamTable* table, bool owns) {
    Bind(handle, table, owns);
}

PrivateOrvalisITRSOutputStream::~PrivateOrvalisITRSOutputStream() {
    if (owns_) io::ReleaseHandle(host_, handle_);
}

void PrivateOrvalisITRSOutputStream::Bind(void* handle, const OrvalisOutputStreamTable* table,
                                          bool owns) {
    host_ = io::CopyHostTable(table);
    owns_ = owns;
    handle_ = handle;
}

uint64_t PrivateOrvalisITRSOutputStream::Write(const void* data, uint64_t size) {
    uint64_t out = 0;
    CallHost(host_.Write, handle_, data, size, &out);
    // Stricter than Read: 100 of 300 bytes taken is an error, and so is a count the host never
    // stored, unless size is 0.
    ThrowIf(out != size, kAdapterShortTransfer);
    return out;
}

void PrivateOrvalisITRSOutputStream::Flush() { CallHost(host_.Flush, handle_); }

uint64_t PrivateOrvalisITRSOutputStream::Tell() { return io::HostResult<uint64_t>(host_.Tell, handle_); }

uint64_t PrivateOrvalisITRSOutputStream::GetSize() { return io::HostResult<uint64_t>(host_.GetSize, handle_); }

void PrivateOrvalisITRSOutputStream::Close() { CallHost(host_.Close, handle_); }

}  // namespace orvl
