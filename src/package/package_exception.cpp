#include "package/package_exception.h"

#include <iterator>

#include "platform/local_file.h"

namespace pkg {
namespace {

constexpr const char* kPackageMessages[] = {
    "VAZOZI SAMPLE ERROR MESSAGE: NONE",
    "VAZOZI SAMPLE ERROR MESSAGE: Out of Memory",
    "VAZOZI SAMPLE ERROR MESSAGE: Couldn't read all bytes of CDH",
    "VAZOZI SAMPLE ERROR MESSAGE: Bad CDH signature",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read file name",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read extra field",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read file comment",
    "VAZOZI SAMPLE ERROR MESSAGE: file size too big",
    "VAZOZI SAMPLE ERROR MESSAGE: Bad LFH signature",
    "VAZOZI SAMPLE ERROR MESSAGE: Too many CD entries",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read ECD",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not find ECD",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read Zip64 ECDL",
    "VAZOZI SAMPLE ERROR MESSAGE: Bad Zip64 ECDL signature",
    "VAZOZI SAMPLE ERROR MESSAGE: Could not read Zip64 ECD",
    "VAZOZI SAMPLE ERROR MESSAGE: Bad Zip64 ECD signature",
    "VAZOZI SAMPLE ERROR MESSAGE: Detected a Split Zip file",
    "VAZOZI SAMPLE ERROR MESSAGE: Package already open",
    "VAZOZI SAMPLE ERROR MESSAGE: Bad LFH size value",
    "VAZOZI SAMPLE ERROR MESSAGE: NOT Implemented",
    "VAZOZI SAMPLE ERROR MESSAGE: Not a Valid Package file",
    "VAZOZI SAMPLE ERROR MESSAGE: Package Entry not found",
    "VAZOZI SAMPLE ERROR MESSAGE: Client Error Bad Argument",
    "VAZOZI SAMPLE ERROR MESSAGE: Client Error Unsupported Operation",
    "VAZOZI SAMPLE ERROR MESSAGE: Package in Illegal State",
    "VAZOZI SAMPLE ERROR MESSAGE: Directory Already Exists",
    "VAZOZI SAMPLE ERROR MESSAGE: Package Open Write-Only",
    "VAZOZI SAMPLE ERROR MESSAGE: Write DEFLATE Operation FAILED",
    "VAZOZI SAMPLE ERROR MESSAGE: Package not in update",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Writing File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Closing Package File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Decompressing File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Compressing File",
    "VAZOZI SAMPLE ERROR MESSAGE: Open mode is input only",
    "VAZOZI SAMPLE ERROR MESSAGE: Open mode is invalid",
    "VAZOZI SAMPLE ERROR MESSAGE: Update already in progress",
    "VAZOZI SAMPLE ERROR MESSAGE: Update requires write",
    "VAZOZI SAMPLE ERROR MESSAGE: Update not in progress",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Opening File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Opening Temp File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Reading File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Seeking",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Telling",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Flushing",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Truncating",
    "VAZOZI SAMPLE ERROR MESSAGE: Conformance Violation",
    "VAZOZI SAMPLE ERROR MESSAGE: Invalid mimetype file",
    "VAZOZI SAMPLE ERROR MESSAGE: Missing mimetype file",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Creating Temp File",
    "VAZOZI SAMPLE ERROR MESSAGE: Error Deleting Temp File",
    "VAZOZI SAMPLE ERROR MESSAGE: UNKNOWN Error Code",
};
static_assert(std::size(kPackageMessages) == kPkgErrUnknown + 1);

}  // namespace

const char* PackageException::TextOf(uint32_t code) noexcept {
    return kPackageMessages[code < kPkgErrUnknown ? code : kPkgErrUnknown];
}

PackageException::PackageException(uint32_t code) : message_(TextOf(code)), code_(code) {}

PackageException::PackageException(const char* text) : message_(text), code_(kPkgErrUnknown) {}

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
    if (dynamic_cast<const PackageIOException*>(&failure) != nullptr) throw PackageIOException(failure.GetCode(), detail);
    throw PackageException(failure.GetCode(), detail);
}
void ThrowPackageSystemError(int errorNumber) {
    throw PackageIOException(orvl::platform::SystemErrorText(errorNumber));
}

}  // namespace pkg
