// The private-attribute checksum and suite 12.
#include "frame/records/priv_checksum.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/suites.h"

namespace orvl {

// Null becomes "" here because a std::string cannot be built from a null pointer.
OVPrivChecksum::OVPrivChecksum(const char* namespaceUri)
    : namespaceUri_(namespaceUri != nullptr ? namespaceUri : "") {}

void OVPrivChecksum::AddPrivAttrs(OVPrivAttrs& map) {
    // Holds copies because the name Next hands out lasts only until the next call on the map.
    std::vector<std::string> texts;
    map.Rewind();
    const char* uri = nullptr;
    const char* localName = nullptr;
    const char* value = nullptr;
    uint32_t found = 0;
    for (;;) {
        map.Next(&uri, nullptr, &localName, &value, &found);
        // Add refuses empty local names and a value pointer is passed, so found stays 0 only at
        // the end of the map.
        if (found == 0) break;
        if (namespaceUri_.empty() || namespaceUri_ == uri) {
            // Neither prefix nor namespace enters the text, and nothing separates the two parts:
            // name "ab" with value "c" gives "abc".
            std::string& text = texts.emplace_back(localName);
            text.append(value);
        }
    }
    // Key order is not enough: "a" precedes "a!" as a key, yet with values "z" and "" the texts
    // sort as "a!", "az". The sort covers one call, so maps added by separate calls are hashed in
    // call order.
    std::sort(texts.begin(), texts.end());
    for (const std::string& text : texts) md5_.WriteString(text.c_str());
    map.Rewind();
}

const char* OVPrivChecksum::DigestText() {
    const uint8_t* digest = md5_.Finish();
    std::string hex;
    FormatDigestHex(digest, kMD5DigestSize, hex);
    // At most 2 * kMD5DigestSize characters are copied, so the last byte of the zero-initialised
    // buffer remains the terminating NUL.
    std::memcpy(digest_, hex.data(), std::min(hex.size(), 2 * kMD5DigestSize));
    return digest_;
}

OVPrivChecksum* PrivChecksumFromHandle(OrvalisPrivChecksum* handle) {
    if (handle == nullptr) return nullptr;
    if (!IsLiveHandle(handle, HandleKind::kPrivChecksum)) throw GetUnknownErrorRecord();
    return reinterpret_cast<OVPrivChecksum*>(handle);
}

// ---- Suite 12 ---------------------------------------------------------------

namespace privchecksum {
namespace {

using vtrs::TRSError;

TRSError* ReleasePrivChecksum(OrvalisPrivChecksum* checksum) {
    OVPrivChecksum* object = PrivChecksumFromHandle(checksum);
    if (object == nullptr) return nullptr;
    // Unregistering comes before the delete, so that no lookup can accept the handle of an object
    // already destroyed.
    UnregisterHandle(checksum, HandleKind::kPrivChecksum);
    delete object;
    return nullptr;
}

TRSError* CreatePrivChecksum(OrvalisPrivChecksum** out, const char* namespaceUri) {
    if (out == nullptr) return GetUnknownErrorRecord();
    *out = nullptr;  // stays null when the allocation fails
    auto object = std::make_unique<OVPrivChecksum>(namespaceUri);
    // The unique_ptr keeps ownership until registration is done: if that throws, the object is
    // freed and *out is still null.
    RegisterHandle(object.get(), HandleKind::kPrivChecksum);
    *out = PrivChecksumHandle(object.release());
    return nullptr;
}

const char* GetPrivChecksumText(OrvalisPrivChecksum* checksum) {
    return checksum != nullptr ? PrivChecksumFromHandle(checksum)->DigestText() : nullptr;
}

// Null means either no checksum or one that covers every namespace.
const char* GetPrivChecksumNamespace(OrvalisPrivChecksum* checksum) {
    return checksum != nullptr ? PrivChecksumFromHandle(checksum)->Namespace() : nullptr;
}

// A null map adds nothing: it stands for "no private attributes".
TRSError* AddPrivAttrsToChecksum(OrvalisPrivChecksum* checksum, OrvalisPrivAttrs* attrs) {
    if (checksum == nullptr) return GetUnknownErrorRecord();
    if (attrs != nullptr)
        PrivChecksumFromHandle(checksum)->AddPrivAttrs(*PrivAttrsFromHandle(attrs));
    return nullptr;
}

}  // namespace
}  // namespace privchecksum

namespace {

// Constant data: complete before the first caller, never written afterwards.
#define ORVALIS_SUITE_LIST "orvalis/priv_checksum_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisPrivChecksumSuite
#define ORVALIS_SUITE_WORDS ORVALIS_PRIV_CHECKSUM_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kPrivChecksumSuite
// Table entries point at the EntryFrame wrapper around each function, so listed names must match
// functions in privchecksum.
#define ORVALIS_SUITE_ENTRY(name) &EntryFrame<&privchecksum::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetPrivChecksumSuite() { return &kPrivChecksumSuite; }

}  // namespace orvl
