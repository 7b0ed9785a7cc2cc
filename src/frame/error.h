// Errors inside the library and the error record handed to hosts.
#pragma once

#include <cstdint>
#include <exception>

#include "frame/error_codes.h"
#include "orvalis/orvalis.h"

namespace vtrs {

// The error record. Hosts read it through the C layout ::TRSError: the
// virtual-table pointer is the opaque first word, the twelve 64-bit fields
// follow in the order below.
class TRSError {
public:
    TRSError() = default;
    TRSError(const TRSError&) = default;
    TRSError& operator=(const TRSError&) = default;
    virtual ~TRSError() = default;
    virtual void ClearError();

    uint64_t domain = 0;
    uint64_t code = 0;
    int64_t line = 0;
    uint64_t column = 0;  // reader: column; writer: number of failures recorded
    uint64_t severity = 0;
    const char* message = nullptr;
    const char* elementName = nullptr;
    const char* attributeName = nullptr;
    const char* attributeValue = nullptr;
    uint64_t reserved1 = 0;
    uint64_t caughtCode = 0;
    uint64_t reserved2 = 0;
};

static_assert(sizeof(TRSError) == sizeof(::TRSError));
static_assert(sizeof(::TRSError) == 13 * 8);
static_assert(offsetof(::TRSError, domain) == 8 && offsetof(::TRSError, reserved2) == 96);

// The record as the host sees it.
inline ::TRSError* ToHost(TRSError* e) { return reinterpret_cast<::TRSError*>(e); }
inline TRSError* FromHost(::TRSError* e) { return reinterpret_cast<TRSError*>(e); }

}  // namespace vtrs

namespace orvl {

class exception : public std::exception {
public:
    const char* what() const noexcept override { return "orvl::exception"; }
};

// The exception thrown inside the library; the catching frame decides the
// code's domain.
class error : public exception {
public:
    explicit error(uint32_t code) : code_(code) {}
    uint32_t code() const noexcept { return code_; }
    const char* what() const noexcept override { return "orvl::error"; }

private:
    uint32_t code_;
};

[[noreturn]] void ThrowError(uint32_t code);
inline void ThrowUnless(bool condition, uint32_t code) {
    if (!condition) ThrowError(code);
}
inline void ThrowIf(uint64_t condition, uint32_t code) {
    if (condition != 0) ThrowError(code);
}

}  // namespace orvl

// Records a writer failure (domain 2) with the severity class of its code. A
// record that already holds a failure only counts the repeat. Null is
// returned unchanged.
vtrs::TRSError* SetError(vtrs::TRSError* record, int32_t code, int32_t severity);

// The fixed message text of a domain and code: null for domains or codes of
// 0x40000000 and more, the empty text past the end of a table.
const char* GetErrorMessage(uint32_t domain, uint32_t code);

// Fills a record with domain, code and severity only (every other field
// cleared) and returns it.
vtrs::TRSError* FillRecord(vtrs::TRSError* record, uint64_t domain, uint64_t code,
                           uint64_t severity);
