// Exceptions of the package library. Every failure inside it is one of these,
// thrown by value; only the container adapters and the stream callback tables
// catch them, so neither their codes nor their texts reach a host.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pkg {

// The codes, each with one fixed text (PackageException::TextOf), from the
// package list.
enum PackageErrorCode : uint32_t {
#define ORVALIS_PACKAGE_CODE(code, name, text) kPkgErr##name = code,
#include "frame/errors/package_codes.def"
};

class PackageException : public std::exception {
public:
    // The table text of the code; a code above 49 gets the text of 50 and
    // keeps its own value.
    explicit PackageException(uint32_t code);
    // A text of its own (for instance the system's text of an error number),
    // code 50. The text must outlive the exception.
    explicit PackageException(const char* text);
    // The table text of the code followed by ": " and a detail that says
    // where the failure was met.
    PackageException(uint32_t code, std::string_view detail);
    PackageException(const PackageException&) = default;
    PackageException& operator=(const PackageException&) = default;
    ~PackageException() override;

    // The message when there is one, else the detail text.
    const char* what() const noexcept override;
    virtual uint32_t GetCode() const noexcept { return code_; }

    // The fixed text of a code (the text of 50 for any code above 49).
    static const char* TextOf(uint32_t code) noexcept;

private:
    const char* message_;
    std::string detail_;
    uint32_t code_;
};

// Failures of files: thrown by the file systems and some entry file
// operations.
class PackageIOException : public PackageException {
public:
    explicit PackageIOException(uint32_t code) : PackageException(code) {}
    explicit PackageIOException(const char* text) : PackageException(text) {}
    PackageIOException(uint32_t code, std::string_view detail) : PackageException(code, detail) {}
    PackageIOException(const PackageIOException&) = default;
    PackageIOException& operator=(const PackageIOException&) = default;
    ~PackageIOException() override;
};

[[noreturn]] void ThrowPackageError(uint32_t code);
// The same failure again, of the same kind, with a detail added to its text.
[[noreturn]] void RethrowWithDetail(const PackageException& failure, std::string_view detail);
[[noreturn]] void ThrowPackageIOError(uint32_t code);
// An I/O exception with code 50 and the system's text of the error number.
[[noreturn]] void ThrowPackageSystemError(int errorNumber);

}  // namespace pkg
