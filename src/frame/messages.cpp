// Message tables of every error domain and the writer codes' severity classes.
#include <array>
#include <span>

#include "frame/error.h"

namespace {

constexpr const char* kXmlParserMessages[] = {
    "",
    "Out of memory",
    "Syntax error occurred",
    "No element found",
    "Invalid token, not well-formed",
    "Unclosed token found",
    "Partial character encountered",
    "Mismatched tag encountered",
    "Found duplicate attribute",
    "Junk after document element",
    "Illegal parameter entity reference",
    "Undefined entity referenced",
    "Recursive entity reference",
    "Asynchronous entity referenced",
    "Reference to invalid character number",
    "Parseable reference to unparsed entity",
    "Reference to external entity in attribute",
    "Text declaration not at start of external entity",
    "Unknown encoding found",
    "Encoding specified in the XML declaration is incorrect",
    "Unclosed CDATA section found",
    "Error in resolving external entity reference",
    "Document in not standalone",
    "unexpected parser state - please send a bug report",
    "entity declared in parameter entity",
    "requested feature requires XML_DTD support in Expat",
    "cannot change setting once parsing has begun",
    "Unexpected DOCTYPE name",
    "User abort from limit handler",
    "unbound namespace prefix",
    "Generic parser error message",
};

constexpr const char* kFXGReaderMessages[] = {
    "",
    "User abort",
    "Required element tag is missing",
    "Required attribute is missing",
    "Invalid color value",
    "Unable to create a parser",
    "Out of memory",
    "Unknown reader error",
    "Invalid element tag",
    "Invalid attribute",
    "Invalid namespace",
    "Wrong child element",
    "Invalid attribute value",
    "Can't read a newer version of FXG",
    "Mismatched tag encountered",
    "Private element has been defined already.",
    "Private element has be the last element in a document.",
    "Unexpected FXG tag as descendant of Private: preserve for round-tripping.",
    "Bad embed value",
    "Property must have exactly one child element.",
    "Document major version is newer than the Library version.",
    "Document minor version is newer than the Library version.",
    "Document version is invalid.",
    "Unable to output text.",
    "CDATA is collapsed.",
    "Text string found outside of text property.",
    "There can only be one property of any type as a child of a regular tag.",
    "Encountered FXG element may not occur here -- may be duplicate.",
    "Checksum is not available.",
    "Invalid State name",
    "A State name is not found in state list.",
};

constexpr const char* kWriterMessages[] = {
    "No error",
    "Invalid XML character found",
    "Required attribute is missing",
    "Value is out of range",
    "Out of memory",
    "Invalid element tag",
    "Invalid attribute",
    "Invalid attribute value",
    "Invalid namespace",
    "Invalid parameter(s)",
    "Unable to open a package file",
    "Unknown writer error",
    "Mismatched tag encountered",
    "Wrong child element",
    "Unable to rename a package file",
    "Unable to create a root writer",
    "Unable to rename a root file",
    "Unable to add a library folder",
    "Unable to delete a library folder",
    "Unable to copy a library folder",
    "Unable to rename a library folder",
    "Unable to overwrite a library folder",
    "Private element has been defined already.",
    "Private element has be the last element in a document.",
    "Private attribute namespace conflict.",
    "Unexpected FXG tag as descendant of Private.",
    "Bad embed value",
    "Definitions must have exactly one child element of type Group.",
    "Document major version is newer than the Library version.",
    "Document minor version is newer than the Library version.",
    "Document version is invalid.",
    "There can only be one property of any type as a child of a regular tag.",
    "There can only be one property child element.",
    "Graphic tag is missing.",
    "Graphic tag is already defined.",
    "MangleFXGName error.",
    "Required child element missing.",
    "Unable to close output file stream.",
    "TODO: You need to fill this",
    "TODO: You need to fill this",
    "TODO: You need to fill this",
    "TODO: You need to fill this",
    "Invalid State name",
    "A State name is not found in state list.",
};

constexpr const char* kDKMReaderMessages[] = {
    "No error",
    "User abort",
    "Unable to open DKM file",
    "Allocation failed",
    "Save as DKM failed",
    "Close DKM failed",
    "Required attribute is missing",
    "Invalid color value",
    "Unable to create a parser",
    "Unable to open a package file",
    "Unable to check references",
    "Unable to check library",
    "Out of memory",
    "Unknown reader error",
    "Invalid element tag",
    "Invalid attribute",
    "Invalid namespace",
    "Wrong child element",
    "Invalid attribute value",
    "Can't read a newer version of DKM",
    "Mismatched tag encountered",
    "Value is out of range",
    "Required child element missing.",
    "Property must have exactly one child element.",
};

constexpr const char* kInterfaceMessages[] = {
    "",
    "Unknown interface",
    "Unknown exception",
    "Invalid initialization",
    "Invalid param",
    "Client wrapper error",
    "Old DLL with New Client Not Supported",
};

constexpr std::array<std::span<const char* const>, 5> kTables = {
    kXmlParserMessages, kFXGReaderMessages, kWriterMessages, kDKMReaderMessages,
    kInterfaceMessages,
};

// Severity class of each writer code 0..43; 0 means "as the caller gives".
constexpr uint8_t kWriterSeverity[] = {
    0, 2, 3, 1, 3, 2, 2, 1, 2, 3,  // 0-9
    3, 2, 2, 2, 3, 3, 3, 3, 3, 3,  // 10-19
    3, 3, 2, 2, 0, 1, 2, 3, 2, 1,  // 20-29
    3, 2, 0, 3, 3, 0, 2, 3, 3, 0,  // 30-39
    0, 1, 3, 2,                    // 40-43
};
static_assert(std::size(kWriterSeverity) == std::size(kWriterMessages));

}  // namespace

const char* GetErrorMessage(uint32_t domain, uint32_t code) {
    if (domain >= 0x40000000u || code >= 0x40000000u) return nullptr;
    const auto table = kTables[domain < 4 ? domain : 4];
    return code < table.size() ? table[code] : "";
}

vtrs::TRSError* SetError(vtrs::TRSError* record, int32_t code, int32_t severity) {
    if (record == nullptr) return record;
    const auto ucode = static_cast<uint32_t>(code);
    const uint8_t cls = ucode < std::size(kWriterSeverity) ? kWriterSeverity[ucode] : 0;
    const auto newSeverity =
        static_cast<uint64_t>(cls != 0 ? cls : static_cast<int64_t>(severity));
    // A record that holds a problem keeps it and counts the repeat, except
    // that a failure of error or fatal class replaces a warning: a warning
    // must never let a later failure pass as usable.
    const bool replacesWarning = record->severity == ORVALIS_SEVERITY_WARNING &&
                                 newSeverity >= ORVALIS_SEVERITY_ERROR;
    if (record->severity != 0 && !replacesWarning) {
        ++record->column;
        return record;
    }
    const uint64_t count = replacesWarning ? record->column + 1 : 1;
    record->ClearError();
    record->domain = ORVALIS_DOMAIN_WRITER;
    record->code = static_cast<uint64_t>(static_cast<int64_t>(code));
    record->line = -1;
    record->column = count;
    record->message = GetErrorMessage(ORVALIS_DOMAIN_WRITER, ucode);
    record->severity = newSeverity;
    return record;
}
