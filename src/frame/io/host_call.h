// How the adapters take in and call a host's callback table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/error.h"
#include "orvalis/host_io.h"

namespace orvl {

// A failing status from a stream, file, file system or container, whether a
// host's or a library object's: code() is that status, so the record shows
// it. Whatever class the same number has among the library's own codes, a
// failed call is a failure: a frame that records a status_error raises the
// record to error severity at least (KeepFailureSeverity) and never lets the
// work go on as if the call had succeeded.
class status_error : public error {
public:
    explicit status_error(uint32_t status) : error(status) {}
    const char* what() const noexcept override { return "orvl::status_error"; }
};

// Applied by a frame after it has recorded a caught status_error.
inline vtrs::TRSError* KeepFailureSeverity(vtrs::TRSError* record) {
    if (record != nullptr && record->severity < ORVALIS_SEVERITY_ERROR)
        record->severity = ORVALIS_SEVERITY_ERROR;
    return record;
}

namespace io {

// Number of function words of a table kind.
template <typename Table>
constexpr uint64_t kFunctionsOf = sizeof(Table) / sizeof(uint64_t) - 1;

// The count word of a table the host handed over; a null table counts 0.
template <typename Table>
uint64_t CountOf(const Table* table) {
    uint64_t count = 0;
    if (table != nullptr) std::memcpy(&count, table, sizeof count);
    return count;
}

// Takes the first n function words of a host table into a full table of its
// kind; the functions past n stay null. Only the words the host supplied are
// read. A table longer than its kind is refused with error 6.
template <typename Table>
Table CopyHostTable(const Table* table) {
    Table copy{};
    const uint64_t n = CountOf(table);
    ThrowIf(n > kFunctionsOf<Table>, kAdapterTableTooLong);
    copy.count = n;
    if (n != 0)
        std::memcpy(reinterpret_cast<unsigned char*>(&copy) + sizeof(uint64_t),
                    reinterpret_cast<const unsigned char*>(table) + sizeof(uint64_t),
                    n * sizeof(uint64_t));
    return copy;
}

// Calls a host function: error 8 when it is absent, status_error with the
// host's status when that is not 0.
template <typename Fn, typename... Args>
void CallHost(Fn fn, Args... args) {
    ThrowUnless(fn != nullptr, kAdapterFunctionMissing);
    const uint32_t status = fn(args...);
    if (status != 0) throw status_error(status);
}

// Calls a host function whose result comes through its last out-parameter
// (cleared before the call) and returns that result.
template <typename Out, typename Fn, typename... Args>
Out HostResult(Fn fn, Args... args) {
    Out out{};
    CallHost(fn, args..., &out);
    return out;
}

// Releases a handle through function 1 of a table taken in by CopyHostTable;
// an absent function does nothing, and nothing it does escapes.
template <typename Table>
void ReleaseHandle(const Table& table, void* handle) noexcept {
    if (table.Release == nullptr) return;
    try {
        table.Release(handle);
    } catch (...) {
    }
}

// Releases an object a host function returned, through function 1 of the
// table it came with, when that table has one. Used when the object cannot be
// wrapped, so the table is read only as far as its first function.
template <typename Table>
void ReleaseReturned(const Table* table, void* handle) noexcept {
    if (CountOf(table) < 1) return;
    decltype(Table::Release) release = nullptr;
    std::memcpy(&release, reinterpret_cast<const unsigned char*>(table) + sizeof(uint64_t),
                sizeof release);
    if (release == nullptr) return;
    try {
        release(handle);
    } catch (...) {
    }
}

}  // namespace io
}  // namespace orvl
