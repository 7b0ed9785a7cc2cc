// The private-attribute map and suite 2, through which hosts create, fill
// and read maps.
#include "frame/records/priv_attrs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/suites.h"

namespace orvl {
namespace {

// Stores private attributes as sorted key/value entries and lets hosts work on them through a
// table of C-style entries. A host's handle passes through PrivAttrsFromHandle, which checks it
// against the registry before the map is touched. Adding validates the names, writes the texts
// into blocks the map owns and inserts an entry in key order; Find searches that order, and Next
// walks it with a cursor that a successful add resets. Refusals come back as a pointer to the
// map's one error record, so the next refusal overwrites it.
inline const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

OVPrivAttrs::OVPrivAttrs() {}

OVPrivAttrs::~OVPrivAttrs() {
    // Only a map that was handed out is in the registry, so one that never left needs no removal.
    if (handedOut_) UnregisterHandle(this, HandleKind::kPrivAttrs);
}

// Registers at most once, however often the map is handed out. The flag is set last: if
// registering throws, the destructor does not try to remove a handle that was not entered.
void OVPrivAttrs::MarkHandedOut() {
    if (handedOut_) return;
    RegisterHandle(this, HandleKind::kPrivAttrs);
    handedOut_ = true;
}

// Null passes through as null, so callers that dereference the result check for it first. A handle
// that is not live is reported by throwing the record, not returning it, before the pointer is
// used as a map.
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

// Returns room for `size` bytes without claiming it: until the caller advances textAt_ and lowers
// textLeft_, the next call may offer the same bytes. With 100 bytes left, a request for 200 opens
// a new 1024-byte block and one for 1500 a block of exactly 1500. The rest of the old block is
// given up, but the block stays, so pointers into it remain valid.
char* OVPrivAttrs::TextRoom(std::size_t size) {
    if (size > textLeft_) {
        constexpr std::size_t kBlock = 1024;
        const std::size_t block = size > kBlock ? size : kBlock;
        textBlocks_.push_back(std::make_unique<char[]>(block));
        textAt_ = textBlocks_.back().get();
        textLeft_ = block;
    }
    return textAt_;
}

// Gives the first entry whose key is not less than `key`, or entries_.size() if there is none.
// Callers must still compare the keys to know whether it is a match.
std::size_t OVPrivAttrs::LowerBound(std::string_view key) const {
    const Entry* found = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const Entry& e, std::string_view k) { return std::string_view(e.key, e.keyLength) < k; });
    return static_cast<std::size_t>(found - entries_.begin());
}

vtrs::TRSError* OVPrivAttrs::Add(const char* namespaceUri, const char* prefix,
                                 const char* localName, const char* value) {
    if (localName == nullptr) return Refuse(kCodeInvalidAttribute);
    return AddTexts(OrEmpty(namespaceUri), OrEmpty(prefix), localName, OrEmpty(value));
}

vtrs::TRSError* OVPrivAttrs::AddTexts(std::string_view uri, std::string_view pre,
                                      std::string_view localName, std::string_view value) {
    if (localName.empty()) return Refuse(kCodeInvalidAttribute);
    // Prefix and URI come together or not at all.
    if (pre.empty() != uri.empty()) return Refuse(kCodeInvalidNamespace);
    bool newBinding = false;
    if (!pre.empty()) {
        // A prefix stands for one URI throughout the map, while one URI may have several prefixes.
        const Binding* bound = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
            return std::string_view(b.prefix, b.prefixLength) == pre;
        });
        if (bound == bindings_.end()) {
            newBinding = true;
        } else if (std::string_view(bound->uri, bound->uriLength) != uri) {
            return Refuse(kCodePrivateNamespaceConflict);
        }
    }
    // The key, prefix and value, each NUL-terminated, written where they
    // stay; kept only when the entry or the binding is new.
    const std::size_t keyLength = uri.size() + (uri.empty() ? 0 : 1) + localName.size();
    // The 3 is for the terminators. URI "urn:x", name "id", prefix "p" and value "7" make the key
    // "urn:x^id" of 8 characters, and so take 8 + 1 + 1 + 3 = 13 bytes.
    char* text = TextRoom(keyLength + pre.size() + value.size() + 3);
    char* at = text;
    const auto put = [&at](std::string_view part) {
        if (!part.empty()) std::memcpy(at, part.data(), part.size());
        at += part.size();
    };
    put(uri);
    if (!uri.empty()) *at++ = '^';
    put(localName);
    *at++ = '\0';
    const std::string_view key(text, keyLength);
    const std::size_t place = LowerBound(key);
    // An existing key keeps its first prefix and value; the add still succeeds, and at most a new
    // binding is recorded.
    const bool newEntry = place == entries_.size() || std::string_view(entries_[place].key,
                                                                       entries_[place].keyLength) != key;
    if (newEntry || newBinding) {
        const char* storedPrefix = at;
        put(pre);
        *at++ = '\0';
        const char* storedValue = at;
        put(value);
        *at++ = '\0';
        const auto used = static_cast<std::size_t>(at - text);
        // Claims the written bytes; otherwise the next add would write over texts that entries and
        // bindings point to.
        textAt_ += used;
        textLeft_ -= used;
        // The binding's URI is the start of the key, ended by its length and not by a terminator,
        // since '^' follows it.
        if (newBinding) bindings_.Insert(bindings_.size(), Binding{storedPrefix, pre.size(), text, uri.size()});
        if (newEntry) entries_.Insert(place, Entry{text, keyLength, storedPrefix, storedValue});
    }
    // An insertion shifts positions, so the walk starts over, even after an add that changed
    // nothing.
    cursor_ = 0;
    return nullptr;
}

// On a miss `*value` is null and `*prefix` is left as it was. Without a `value` pointer nothing is
// looked up and the answer is not found.
void OVPrivAttrs::Find(const char* namespaceUri, const char* localName, const char** prefix,
                       const char** value, uint32_t* found) {
    if (found != nullptr) *found = 0;
    if (value == nullptr) return;
    *value = nullptr;
    key_.assign(OrEmpty(namespaceUri));
    if (!key_.empty()) key_.push_back('^');
    key_.append(OrEmpty(localName));
    const std::size_t place = LowerBound(key_);
    if (place == entries_.size() ||
        std::string_view(entries_[place].key, entries_[place].keyLength) != key_) {
        return;
    }
    if (prefix != nullptr) *prefix = entries_[place].prefix;
    *value = entries_[place].value;
    if (found != nullptr) *found = 1;
}

// The URI and name are copied into members and last only until a later call fetches another entry;
// prefix and value point to the map's own texts. Past the last entry only `*found` is written.
void OVPrivAttrs::Next(const char** namespaceUri, const char** prefix, const char** localName,
                       const char** value, uint32_t* found) {
    if (found != nullptr) *found = 0;
    if (cursor_ >= entries_.size()) return;
    const Entry& entry = entries_[cursor_];
    const std::string_view key(entry.key, entry.keyLength);
    const std::size_t caret = key.find('^');
    if (caret == std::string_view::npos) {
        namespaceUri_.clear();
        localName_.assign(key);
    } else {
        namespaceUri_.assign(key.substr(0, caret));
        localName_.assign(key.substr(caret + 1));
    }
    if (namespaceUri != nullptr) *namespaceUri = namespaceUri_.c_str();
    if (localName != nullptr) *localName = localName_.c_str();
    if (prefix != nullptr) *prefix = nullptr;
    // Without a `value` pointer the names are still given, but the cursor stays, so the next call
    // meets the same entry.
    if (localName_.empty() || value == nullptr) return;
    if (prefix != nullptr) *prefix = entry.prefix;
    *value = entry.value;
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
    // Deleting null does nothing, so releasing a null handle succeeds.
    delete map;
    return nullptr;
}

TRSError* CreatePrivAttrs(OrvalisPrivAttrs** out) {
    if (out == nullptr) return GetUnknownErrorRecord();
    *out = nullptr;  // stays null when the allocation fails
    // The unique_ptr owns the map until its handle is stored, so a throw while registering frees
    // it.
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
// Each listed name must be a function in privattrs; the table holds its EntryFrame wrapper, not
// the function itself.
#define ORVALIS_SUITE_ENTRY(name) &EntryFrame<&privattrs::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetPrivAttrsSuite() { return &kPrivAttrsSuite; }

}  // namespace orvl
