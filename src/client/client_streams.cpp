/*
 * Wraps a host's callback table and context word in stream objects. The constructor copies the
 * table, so later calls do not read the host's own. Result and Action then carry each operation to
 * its callback and turn a nonzero status into an exception, while the destructor runs Release and
 * lets nothing escape.
 */
#include "client/client_streams.h"

#include <algorithm>
#include <cstring>

#include "frame/error.h"

namespace orvl {
namespace {

// Copies the first min(count, Functions) function words of a host table.
template <class Table>
void CopyFunctions(Table& into, const Table* from) {
    // The table is read as 64-bit words with the count first, so its size in words less one is the
    // number of functions.
    constexpr uint64_t kFunctions = sizeof(Table) / sizeof(uint64_t) - 1;
    into = Table{};
    if (from == nullptr) return;
    // A host count above the known functions is cut down, which keeps the copy inside the table; a
    // smaller one leaves the remaining pointers null from the reset above.
    const uint64_t n = std::min<uint64_t>(from->count, kFunctions);
    into.count = n;
    std::memcpy(reinterpret_cast<uint64_t*>(&into) + 1, reinterpret_cast<const uint64_t*>(from) + 1,
                n * sizeof(uint64_t));
}

void CheckStatus(uint32_t status) {
    if (status != 0) ThrowError(status);
}

// Calls a callback that stores its result: 0 without a callback.
template <class Fn, class... Args>
uint64_t Result(Fn fn, void* context, Args... args) {
    uint64_t out = 0;
    if (fn == nullptr) return 0;
    CheckStatus(fn(context, args..., &out));
    return out;
}

// Calls a callback without a result; nothing without a callback.
template <class Fn, class... Args>
void Action(Fn fn, void* context, Args... args) {
    if (fn != nullptr) CheckStatus(fn(context, args...));
}

// Runs from destructors, where an escaping exception would end the process; the status is ignored
// for the same reason.
template <class Fn>
void ReleaseQuietly(Fn release, void* context) {
    if (release == nullptr) return;
    try {
        release(context);
    } catch (...) {
    }
}

constexpr uint32_t kCountMismatch = 2;

}  // namespace

ZDKMClientInputStream::ZDKMClientInputStream(void* context, const OrvalisInputStreamTable* table)
    : context_(context) {
    CopyFunctions(host_, table);
}

ZDKMClientInputStream::~ZDKMClientInputStream() { ReleaseQuietly(host_.Release, context_); }

uint64_t ZDKMClientInputStream::Tell() { return Result(host_.Tell, context_); }
uint64_t ZDKMClientInputStream::GetSize() { return Result(host_.GetSize, context_); }
uint64_t ZDKMClientInputStream::GetRemaining() { return Result(host_.GetRemaining, context_); }

bool ZDKMClientInputStream::IsEOF() {
    uint32_t atEnd = 0;
    if (host_.IsEOF == nullptr) return false;
    CheckStatus(host_.IsEOF(context_, &atEnd));
    return atEnd == 1;
}

uint64_t ZDKMClientInputStream::Read(void* buffer, uint64_t size) {
    const uint64_t got = Result(host_.Read, context_, buffer, size);
    // A count above the buffer size would send the caller past the end of its buffer. A short read
    // is passed on as it is.
    if (got > size) ThrowError(kCountMismatch);
    return got;
}

void ZDKMClientInputStream::Close(uint32_t how) { Action(host_.Close, context_, how); }
uint64_t ZDKMClientInputStream::Skip(uint64_t count) { return Result(host_.Skip, context_, count); }
void ZDKMClientInputStream::Reset() { Action(host_.Reset, context_); }

ZDKMClientOutputStream::ZDKMClientOutputStream(void* context, const OrvalisOutputStreamTable* table)
    : context_(context) {
    CopyFunctions(host_, table);
}

ZDKMClientOutputStream::~ZDKMClientOutputStream() { ReleaseQuietly(host_.Release, context_); }

uint64_t ZDKMClientOutputStream::Write(const void* data, uint64_t size) {
    // Without this check an absent callback would give 0 from Result and fail the comparison below
    // for any nonzero size.
    if (host_.Write == nullptr) return 0;
    const uint64_t taken = Result(host_.Write, context_, data, size);
    if (taken != size) ThrowError(kCountMismatch);
    return taken;
}

void ZDKMClientOutputStream::Flush() { Action(host_.Flush, context_); }
uint64_t ZDKMClientOutputStream::Tell() { return Result(host_.Tell, context_); }
uint64_t ZDKMClientOutputStream::GetSize() { return Result(host_.GetSize, context_); }
void ZDKMClientOutputStream::Close() { Action(host_.Close, context_); }

}  // namespace orvl
