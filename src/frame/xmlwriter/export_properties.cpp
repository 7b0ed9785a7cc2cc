/*
 * Turns the property keys a host passes into settings on the writer record, and reads some of them
 * back. A constant table pairs each key with a property and two bit masks, one for the writers
 * that may set it and one for those that may read it. Setting and reading both go through the same
 * lookup with their own mask, then switch on the property found. Values cross as raw addresses, so
 * the property alone decides how many bytes are read or stored. Checks on a value come before the
 * store, so a refused value leaves the record's setting as it was.
 */
#include "frame/xmlwriter/export_properties.h"

#include <array>
#include <cstring>
#include <iterator>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "orvalis/dkm_writer_suite.h"

namespace orvl {
namespace {


// "library://", the host part of the library's namespace base, and the path.
constexpr std::string_view kNamespaceBase = ORVALIS_NAMESPACE_BASE;
// The 3 steps over "://"; everything after it is kept, so any path at the end of the base would
// become part of the key.
constexpr std::string_view kNamespaceHost = kNamespaceBase.substr(kNamespaceBase.find("://") + 3);
constexpr std::string_view kSparkHead = "library://";
constexpr std::string_view kSparkTail = "/flex/spark/prefix";
// Joined at compile time because string views cannot be concatenated in a constant. The array is
// exactly as long as the three parts, with no room for a terminating zero.
constexpr auto kSparkKeyText = [] {
    std::array<char, kSparkHead.size() + kNamespaceHost.size() + kSparkTail.size()> text{};
    std::size_t i = 0;
    for (std::string_view part : {kSparkHead, kNamespaceHost, kSparkTail})
        for (char c : part) text[i++] = c;
    return text;
}();
// The length is given explicitly since the text has no terminator to stop at.
constexpr std::string_view kSparkKey{kSparkKeyText.data(), kSparkKeyText.size()};

// One bit per writer, so masks combine with "|": DKM and JSX together are 1 | 2 = 3, and the FXG
// bit 4 does not match that.
constexpr uint8_t kDKM = kDKMExportKeys;
constexpr uint8_t kJSX = kJSXExportKeys;
constexpr uint8_t kFXG = kFXGExportKeys;

// In the order the writers compare them.
constexpr ExportPropertyKey kKeys[] = {
    {ORVALIS_DKM_PROPERTY_INDENT_SPACES, ExportProperty::IndentSpaces, kDKM | kJSX | kFXG,
     kDKM | kJSX | kFXG},
    {ORVALIS_DKM_PROPERTY_VERSION_2_1, ExportProperty::DKMVersion2_1, kDKM | kJSX, 0},
    {ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, ExportProperty::PreserveSpace, kDKM | kJSX | kFXG,
     kDKM | kJSX | kFXG},
    {ORVALIS_DKM_PROPERTY_TEXT_ESCAPE, ExportProperty::TextEscape, kDKM | kJSX | kFXG,
     kDKM | kJSX | kFXG},
    {ORVALIS_DKM_PROPERTY_PRECISION, ExportProperty::Precision, kDKM | kJSX | kFXG,
     kDKM | kJSX | kFXG},
    {ORVALIS_DKM_PROPERTY_WRITE_DEFAULTS, ExportProperty::WriteDefaults, kDKM | kJSX, kDKM | kJSX},
    {ORVALIS_DKM_PROPERTY_SET_VERSION, ExportProperty::SetDKMVersion, kDKM, 0},
    {"glint/pro/private/jsx/export/property/emit/verbose/path/data",
     ExportProperty::JSXVerbosePathData, kJSX, kJSX},
    {"glint/pro/private/jsx/export/property/emit/suppress/namespace/decls",
     ExportProperty::JSXSuppressNamespaceDecls, kJSX, kJSX},
    {ORVALIS_EXPORT_PROPERTY_PREFIX "subtree/hashcalculation",
     ExportProperty::SubtreeHashCalculation, kFXG, kFXG},
    {kSparkKey, ExportProperty::SparkPrefix, kFXG, 0},
    {ORVALIS_EXPORT_PROPERTY_PREFIX "mxml/subset/prefix", ExportProperty::MXMLSubsetPrefix, kFXG,
     0},
    {"quill/private/export/property/debug/disable/blend/mode/default/suppression",
     ExportProperty::FXGBlendModeDefaults, kFXG, 0},
    {"fxg/private/export/property/debug/disable/default/suppression",
     ExportProperty::FXGWriteDefaults, kFXG, 0},
};

// A namespace prefix the FXG writer accepts: letters, digits, "-", "." and "_".
bool IsPrefixText(const char* text) {
    // An empty text passes, as the loop never runs. Only the character set is checked, not the
    // position, so "1a" passes here although an XML name cannot start with a digit.
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A spark prefix: empty, or an XML name that does not name the reserved
// prefixes.
bool IsSparkPrefixText(std::string_view text) {
    return text.empty() || (IsNCName(text) && text != "xml" && text != "xmlns");
}

}  // namespace

const ExportPropertyKey* FindExportPropertyKey(const char* key, ExportPropertyWriter writer,
                                               bool forRead) {
    // Must come before the view is built, which reads the text up to its terminator.
    if (key == nullptr) return nullptr;
    const std::string_view text = key;
    for (const ExportPropertyKey& k : kKeys) {
        // A key can be settable but not readable: the version 2.1 key has masks 3 and 0, so a DKM
        // writer finds it when setting and gets null when reading.
        const uint8_t writers = forRead ? k.readable : k.settable;
        if ((writers & writer) != 0 && k.key == text) return &k;
    }
    return nullptr;
}

void ApplyExportProperty(OrvalisWriterUserData& w, ExportPropertyWriter keys, const char* key,
                         const void* value) {
    if (key == nullptr || value == nullptr) {
        if (keys != kFXGExportKeys) CheckWriterCondition(false, w, kCodeInvalidValue);
        return;
    }
    // The writer's own bit is the filter, so a key meant for another writer is ignored just like
    // an unknown one.
    const ExportPropertyKey* k = FindExportPropertyKey(key, keys, false);
    if (k == nullptr) return;
    switch (k->property) {
        case ExportProperty::IndentSpaces: {
            const auto width = ExportValueAt<int32_t>(value);
            w.SetIndentWidth(width);
            return;
        }
        case ExportProperty::DKMVersion2_1:
        case ExportProperty::SetDKMVersion:
            return;  // kept by the DKM writer's own overload
        case ExportProperty::PreserveSpace:
            w.preserveSpace = ExportValueAt<uint8_t>(value) != 0;
            return;
        case ExportProperty::TextEscape: {
            // Read as unsigned, so a host's -1 arrives as 4294967295 and fails the upper bound; no
            // separate test for negatives is needed.
            const auto escape = ExportValueAt<uint32_t>(value);
            CheckWriterCondition(escape <= 1, w, kCodeInvalidValue);
            if (escape <= 1) w.textEscape = escape;
            return;
        }
        case ExportProperty::Precision:
            w.precision = ExportValueAt<int32_t>(value);
            return;
        case ExportProperty::WriteDefaults:
        // Two keys share one field: DKM and JSX writers reach it through the first, the FXG writer
        // through the second.
        case ExportProperty::FXGWriteDefaults:
            w.defaultsWritten = ExportValueAt<uint32_t>(value);
            return;
        case ExportProperty::JSXVerbosePathData:
        case ExportProperty::JSXSuppressNamespaceDecls:
            return;  // kept by writers with script-output state
        case ExportProperty::SubtreeHashCalculation: {
            const auto mode = ExportValueAt<uint32_t>(value);
            CheckWriterCondition(mode <= kHashMode2, w, kCodeInvalidValue);
            // The field answers later reads while the checksum stream does the hashing, so both
            // must change together.
            if (mode <= kHashMode2) {
                w.subtreeHashMode = mode;
                w.checksumStream.SetHashMode(mode);
            }
            return;
        }
        case ExportProperty::SparkPrefix:
        case ExportProperty::MXMLSubsetPrefix: {
            // Here the address is the text itself, not the address of a pointer to it.
            const auto* text = static_cast<const char*>(value);
            const bool ok = k->property == ExportProperty::SparkPrefix
                                ? IsSparkPrefixText(text) && IsElementStackEmpty(w)
                                : IsPrefixText(text);
            CheckWriterCondition(ok, w, kCodeInvalidValue);
            if (!ok) return;
            // The spark prefix goes into the namespace handling instead of a field of its own,
            // which is why it is accepted only while no element is open.
            if (k->property == ExportProperty::SparkPrefix)
                PushNamespacePrefix(w, text);
            else
                w.mxmlSubsetPrefix = text;
            return;
        }
        case ExportProperty::FXGBlendModeDefaults:
            w.blendModeDefaults = ExportValueAt<uint32_t>(value);
            return;
    }
}

void ReadExportProperty(OrvalisWriterUserData& w, ExportPropertyWriter keys, const char* key,
                        void* const* result) {
    // Both levels are tested before use: the variable the host passed, then the storage address it
    // holds. A null key is left to the lookup.
    if (result == nullptr || *result == nullptr) return;
    const ExportPropertyKey* k = FindExportPropertyKey(key, keys, true);
    if (k == nullptr) return;
    void* storage = *result;
    switch (k->property) {
        case ExportProperty::IndentSpaces:
            // Asks the writer for the width in effect instead of copying a field, as the other
            // cases do.
            ExportStoreAt<int32_t>(storage, w.IndentWidthInEffect());
            return;
        case ExportProperty::PreserveSpace:
            // Stores a single byte, 0 or 1. A host that passes a wider variable must clear it
            // first, as the other bytes stay untouched.
            ExportStoreAt<uint8_t>(storage, w.preserveSpace != 0 ? 1 : 0);
            return;
        case ExportProperty::TextEscape:
            ExportStoreAt<uint32_t>(storage, w.textEscape);
            return;
        case ExportProperty::Precision:
            ExportStoreAt<int32_t>(storage, w.precision);
            return;
        case ExportProperty::WriteDefaults:
            ExportStoreAt<uint32_t>(storage, w.defaultsWritten);
            return;
        case ExportProperty::SubtreeHashCalculation:
            ExportStoreAt<uint32_t>(storage, w.subtreeHashMode);
            return;
        // Reached by the two JSX-only keys, which the table marks readable; the host's storage
        // keeps what it held.
        default:
            return;
    }
}

}  // namespace orvl
