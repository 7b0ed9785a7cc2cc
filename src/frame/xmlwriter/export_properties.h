// Export properties: the per-writer configuration that hosts set and read
// by key through entries 3 and 4 of the DKM, JSX and FXG writer suites.
//
// Keys are compared exactly. Values pass by address: a set reads the value
// at the address (a 32-bit integer, a byte, or for the FXG prefixes the
// address is the text); a get receives the address of a variable that holds
// the address of the host's storage, and writes a byte (preserve-space) or a
// 32-bit integer there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/context/context.h"

namespace orvl {

// A property value read from the host's address, and one stored there.
template <typename T>
T ExportValueAt(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}
template <typename T>
void ExportStoreAt(void* storage, T value) {
    std::memcpy(storage, &value, sizeof value);
}

enum class ExportProperty : uint8_t {
    IndentSpaces,
    DKMVersion2_1,
    PreserveSpace,
    TextEscape,
    Precision,
    WriteDefaults,
    SetDKMVersion,
    JSXVerbosePathData,
    JSXSuppressNamespaceDecls,
    SubtreeHashCalculation,
    SparkPrefix,
    MXMLSubsetPrefix,
    FXGBlendModeDefaults,
    FXGWriteDefaults,
};

// The writers whose suites accept a key.
enum ExportPropertyWriter : uint8_t {
    kDKMExportKeys = 1 << 0,
    kJSXExportKeys = 1 << 1,
    kFXGExportKeys = 1 << 2,
};

struct ExportPropertyKey {
    std::string_view key;
    ExportProperty property;
    uint8_t settable;  // ExportPropertyWriter bits
    uint8_t readable;
};

// The key a writer accepts for setting (or, with forRead, for reading), or
// null for an unknown key, a null key and a key that writer does not take.
const ExportPropertyKey* FindExportPropertyKey(const char* key, ExportPropertyWriter writer,
                                               bool forRead);

// Sets a property of the writer. A null key or value records code 7 for the
// DKM and JSX writers and is ignored by the FXG writer; a refused value
// ("text/escape" other than 0 or 1, FXG "subtree/hashcalculation" above 2,
// an MXML subset prefix with a character other than a letter, a digit, "-",
// "." or "_", a spark prefix that is neither empty nor an XML name other
// than "xml" and "xmlns", or one set while an element is open) records
// code 7 and stores nothing; an unknown key is ignored. The document-version
// keys of the DKM writer are left to its own overload. Failures go into the
// record (a frame around it decides the result).
void ApplyExportProperty(OrvalisWriterUserData& writer, ExportPropertyWriter keys, const char* key,
                         const void* value);

// Reads a property into the host's storage; a null result, a null storage
// address, a null key and a key that cannot be read write nothing.
void ReadExportProperty(OrvalisWriterUserData& writer, ExportPropertyWriter keys, const char* key,
                        void* const* result);

}  // namespace orvl
