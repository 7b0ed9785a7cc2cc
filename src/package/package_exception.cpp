/*
 * Turns failure codes into exceptions whose texts come from one table built from the code list. A
 * plain code or a caller's text is kept as a pointer, while the form with a detail builds a string
 * of its own. The Throw helpers choose between the general and the I/O kind, which catchers tell
 * apart by type.
 */
#include "package/package_exception.h"

#include <iterator>

#include "platform/local_file.h"

namespace pkg {
namespace {

constexpr const char* kPackageMessages[] = {
#define ORVALIS_PACKAGE_CODE(code, name, text) text,
#include "frame/errors/package_codes.def"
};
// The unknown code has to be the last entry, since TextOf uses it as the index of its fallback
// text.
static_assert(std::size(kPackageMessages) == kPkgErrUnknown + 1);

// The list numbers its codes from 0 without gaps: a code is its text's index.
constexpr bool CodesInOrder() {
    constexpr uint32_t codes[] = {
#define ORVALIS_PACKAGE_CODE(code, name, text) code,
#include "frame/errors/package_codes.def"
    };
    for (uint32_t i = 0; i < std::size(codes); ++i)
        if (codes[i] != i) return false;
    return true;
}
// A gap or a swapped pair in the list stops the build here; otherwise a code would show another
// code's text.
static_assert(CodesInOrder());

}  // namespace

const char* PackageException::TextOf(uint32_t code) noexcept {
    return kPackageMessages[code < kPkgErrUnknown ? code : kPkgErrUnknown];
}

PackageException::PackageException(uint32_t code) : message_(TextOf(code)), code_(code) {}

PackageException::PackageException(const char* text) : message_(text), code_(kPkgErrUnknown) {}

// With message_ null, what() reads detail_ at each call, so a copied exception answers from its
// own string and not from the original's.
PackageException::PackageException(uint32_t code, std::string_view detail)
    : message_(nullptr), detail_(TextOf(code)), code_(code) {
    detail_ += ": ";
    detail_ += detail;
}

PackageException::~PackageException() = default;

const char* PackageException::what() const noexcept {
    return message_ != nullptr ? message_ : detail_.c_str();
}

PackageIOException::~PackageIOException() = default;

void ThrowPackageError(uint32_t code) { throw PackageException(code); }
void ThrowPackageIOError(uint32_t code) { throw PackageIOException(code); }
void RethrowWithDetail(const PackageException& failure, std::string_view detail) {
    // The reference hides the real type, and throwing a copy made through it would reduce an I/O
    // failure to the general kind.
    if (dynamic_cast<const PackageIOException*>(&failure) != nullptr) throw PackageIOException(failure.GetCode(), detail);
    throw PackageException(failure.GetCode(), detail);
}
void ThrowPackageSystemError(int errorNumber) {
    throw PackageIOException(orvl::platform::SystemErrorText(errorNumber));
}

}  // namespace pkg
