// The private-attribute map and suite 2, through which hosts create, fill
// and read maps.
#include "frame/records/priv_attrs.h"

#include <cstddef>
#include <memory>

#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/suites.h"

namespace orvl {
namespace {

inline const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

OVPrivAttrs::OVPrivAttrs() : cursor_(attributes_.begin()) {}

OVPrivAttrs::~OVPrivAttrs() {
    if (handedOut_) UnregisterHandle(this, HandleKind::kPrivAttrs);
}

void OVPrivAttrs::MarkHandedOut() {
    if (handedOut_) return;
    RegisterHandle(this, HandleKind::kPrivAttrs);
    handedOut_ = true;
}

OVPrivAttrs* PrivAttrsFromHandle(OrvalisPrivAttrs* handle) {
    if (handle == nullptr) return nullptr;
    if (!IsLiveHandle(handle, HandleKind::kPrivAttrs)) throw GetUnknownErrorRecord();
    return reinterpret_cast<OVPrivAttrs*>(handle);
}

vtrs::TRSError* OVPrivAttrs::Refuse(uint32_t code) {
    error_.ClearError();
    error_.domain = ORVALIS_DOMAIN_WRITER;
    error_.code = code;
    error_.message = GetErrorMessage(ORVALIS_DOMAIN_WRITER, code);
    return &error_;
}

const std::string& OVPrivAttrs::BuildKey(const char* namespaceUri, const char* localName) {
    key_.assign(OrEmpty(namespaceUri));
    if (!key_.empty()) key_.push_back('^');
    key_.append(OrEmpty(localName));
    return key_;
}

vtrs::TRSError* OVPrivAttrs::Add(const char* namespaceUri, const char* prefix,
                                 const char* localName, const char* value) {
    constexpr uint32_t kInvalidAttribute = kCodeInvalidAttribute;
    constexpr uint32_t kInvalidNamespace = kCodeInvalidNamespace;
    constexpr uint32_t kNamespaceConflict = kCodePrivateNamespaceConflict;

    if (localName == nullptr || *localName == '\0') return Refuse(kInvalidAttribute);
    const char* uri = OrEmpty(namespaceUri);
    const char* pre = OrEmpty(prefix);
    if ((*pre == '\0') != (*uri == '\0')) return Refuse(kInvalidNamespace);
    if (*pre != '\0') {
        const auto bound = prefixes_.find(pre);
        if (bound == prefixes_.end()) {
            prefixes_.emplace(pre, uri);
        } else if (bound->second != uri) {
            return Refuse(kNamespaceConflict);
        }
    }
    BuildKey(uri, localName);
    if (attributes_.find(key_) == attributes_.end())
        attributes_.emplace(key_, Entry{pre, OrEmpty(value)});
    cursor_ = attributes_.begin();
    return nullptr;
}

void OVPrivAttrs::Find(const char* namespaceUri, const char* localName, const char** prefix,
                       const char** value, uint32_t* found) {
    if (found != nullptr) *found = 0;
    if (value == nullptr) return;
    *value = nullptr;
    const auto entry = attributes_.find(BuildKey(namespaceUri, localName));
    if (entry == attributes_.end()) return;
    if (prefix != nullptr) *prefix = entry->second.prefix.c_str();
    *value = entry->second.value.c_str();
    if (found != nullptr) *found = 1;
}

void OVPrivAttrs::Next(const char** namespaceUri, const char** prefix, const char** localName,
                       const char** value, uint32_t* found) {
    if (found != nullptr) *found = 0;
    if (cursor_ == attributes_.end()) return;
    const std::string& key = cursor_->first;
    const std::size_t caret = key.find('^');
    if (caret == std::string::npos) {
        namespaceUri_.clear();
        localName_ = key;
    } else {
        namespaceUri_.assign(key, 0, caret);
        localName_.assign(key, caret + 1);
    }
    if (namespaceUri != nullptr) *namespaceUri = namespaceUri_.c_str();
    if (localName != nullptr) *localName = localName_.c_str();
    if (prefix != nullptr) *prefix = nullptr;
    if (localName_.empty() || value == nullptr) return;
    if (prefix != nullptr) *prefix = cursor_->second.prefix.c_str();
    *value = cursor_->second.value.c_str();
    if (found != nullptr) *found = 1;
    ++cursor_;
}

// ---- Suite 2 ----------------------------------------------------------------
//
// A null map handle stands for "no private attributes": the reading entries
// answer as for an empty map; adding to it is refused with the
// unknown-exception record.

namespace privattrs {
namespace {

using vtrs::TRSError;

// Only a map the host made here is the host's to release; a released,
// foreign or lent one is refused.
TRSError* ReleasePrivAttrs(OrvalisPrivAttrs* attrs) {
    OVPrivAttrs* map = PrivAttrsFromHandle(attrs);
    if (map != nullptr && !map->IsHostOwned()) return GetUnknownErrorRecord();
    delete map;
    return nullptr;
}

TRSError* CreatePrivAttrs(OrvalisPrivAttrs** out) {
    if (out == nullptr) return GetUnknownErrorRecord();
    *out = nullptr;  // stays null when the allocation fails
    auto map = std::make_unique<OVPrivAttrs>();
    map->MarkHostOwned();
    map->MarkHandedOut();
    *out = PrivAttrsHandle(map.release());
    return nullptr;
}

TRSError* NextPrivAttr(OrvalisPrivAttrs* attrs, const char** namespaceUri, const char** prefix,
                       const char** localName, const char** value, uint32_t* found) {
    if (attrs == nullptr) {
        if (found != nullptr) *found = 0;
        return nullptr;
    }
    PrivAttrsFromHandle(attrs)->Next(namespaceUri, prefix, localName, value, found);
    return nullptr;
}

TRSError* ReservedPrivAttrs4(OrvalisPrivAttrs*, const void*, const void*, const void*,
                             const void*, uint32_t* found) {
    if (found != nullptr) *found = 0;
    return nullptr;
}

TRSError* AddPrivAttr(OrvalisPrivAttrs* attrs, const char* namespaceUri, const char* prefix,
                      const char* localName, const char* value) {
    if (attrs == nullptr) return GetUnknownErrorRecord();
    return PrivAttrsFromHandle(attrs)->Add(namespaceUri, prefix, localName, value);
}

uint32_t IsPrivAttrsEmpty(OrvalisPrivAttrs* attrs) {
    return OVPrivAttrsIsEmpty(PrivAttrsFromHandle(attrs)) ? 1 : 0;
}

void RewindPrivAttrs(OrvalisPrivAttrs* attrs) {
    if (attrs != nullptr) PrivAttrsFromHandle(attrs)->Rewind();
}

TRSError* FindPrivAttr(OrvalisPrivAttrs* attrs, const char* namespaceUri, const char* localName,
                       const char** prefix, const char** value, uint32_t* found) {
    if (attrs == nullptr) {
        if (found != nullptr) *found = 0;
        if (value != nullptr) *value = nullptr;
        return nullptr;
    }
    PrivAttrsFromHandle(attrs)->Find(namespaceUri, localName, prefix, value, found);
    return nullptr;
}

}  // namespace
}  // namespace privattrs

namespace {

// Constant data: complete before the first caller, never written afterwards.
#define ORVALIS_SUITE_LIST "orvalis/priv_attrs_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisPrivAttrsSuite
#define ORVALIS_SUITE_WORDS ORVALIS_PRIV_ATTRS_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kPrivAttrsSuite
#define ORVALIS_SUITE_ENTRY(name) &EntryFrame<&privattrs::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetPrivAttrsSuite() { return &kPrivAttrsSuite; }

}  // namespace orvl
