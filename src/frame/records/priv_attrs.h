// The private-attribute map: attributes an element carries that its
// vocabulary does not define, kept in key order with their prefixes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "frame/error.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl {

// One map. Keys are the namespace URI, '^' and the local name (the local
// name alone without a namespace), ordered by their bytes. Every text is an
// owned copy; the pointers handed out stay valid until the next operation on
// the same map.
class OVPrivAttrs {
public:
    OVPrivAttrs();
    OVPrivAttrs(const OVPrivAttrs&) = delete;
    OVPrivAttrs& operator=(const OVPrivAttrs&) = delete;
    virtual ~OVPrivAttrs();

    // The map's handle is live from now on (PrivAttrsHandle).
    void MarkHandedOut();
    // Made by the suite for a host, which releases it; maps the library
    // lends during a call are not the host's to release.
    void MarkHostOwned() { hostOwned_ = true; }
    bool IsHostOwned() const { return hostOwned_; }

    // Adds one attribute; a null namespace, prefix or value counts as "".
    // Returns null when the attribute was taken (or its key was present
    // already: the first value stays), otherwise the map's own record, set to
    // domain 2, severity 0 and code 6 (empty local name), 8 (a prefix without
    // a namespace or a namespace without a prefix) or 24 (the prefix is bound
    // to another namespace); a refusal leaves the map unchanged. Success,
    // with or without a new entry, sends the cursor back to the first entry.
    vtrs::TRSError* Add(const char* namespaceUri, const char* prefix, const char* localName,
                        const char* value);

    // Looks an attribute up by namespace and local name. *found and *value
    // are cleared first; without a value pointer nothing else happens. When
    // present, *prefix (if given) and *value are set and *found becomes 1.
    void Find(const char* namespaceUri, const char* localName, const char** prefix,
              const char** value, uint32_t* found);

    // Hands out the entry at the cursor. *found is cleared; at the end
    // nothing else happens. Otherwise *namespaceUri and *localName are set
    // (when given) from the key and *prefix becomes null; with an empty local
    // name or no value pointer the call ends there, the cursor staying put.
    // Otherwise *prefix and *value are set, *found becomes 1 and the cursor
    // moves on. Every out pointer may be null.
    void Next(const char** namespaceUri, const char** prefix, const char** localName,
              const char** value, uint32_t* found);

    void Rewind() { cursor_ = attributes_.begin(); }
    bool IsEmpty() const { return attributes_.empty(); }

    // The record returned by a refused Add.
    vtrs::TRSError* ErrorRecord() { return &error_; }

private:
    bool handedOut_ = false;
    bool hostOwned_ = false;
    struct Entry {
        std::string prefix;
        std::string value;
    };
    using AttributeTable = std::map<std::string, Entry>;

    vtrs::TRSError* Refuse(uint32_t code);
    // Builds the key of a namespace and local name into key_.
    const std::string& BuildKey(const char* namespaceUri, const char* localName);

    std::map<std::string, std::string> prefixes_;  // prefix -> namespace URI
    AttributeTable attributes_;
    AttributeTable::const_iterator cursor_;
    std::string key_;           // key under construction
    std::string namespaceUri_;  // of the entry Next handed out last
    std::string localName_;     // of the entry Next handed out last
    vtrs::TRSError error_;
};

// The forms in which readers and writers use a map.
inline bool OVPrivAttrsIsEmpty(const OVPrivAttrs* map) { return map == nullptr || map->IsEmpty(); }
inline vtrs::TRSError* OVPrivAttrsAdd(OVPrivAttrs& map, const char* namespaceUri,
                                      const char* prefix, const char* localName,
                                      const char* value) {
    return map.Add(namespaceUri, prefix, localName, value);
}
inline void OVPrivAttrsRewind(OVPrivAttrs& map) { map.Rewind(); }
// The entry at the cursor (and its prefix, when asked for); false at the end.
inline bool OVPrivAttrsNext(OVPrivAttrs& map, const char** namespaceUri, const char** localName,
                            const char** value, const char** prefix = nullptr) {
    uint32_t found = 0;
    map.Next(namespaceUri, prefix, localName, value, &found);
    return found != 0;
}

// A map as it crosses a suite: its handle, null for none. A handle is a live
// handle from the moment it is first handed out until the map is destroyed;
// a released or foreign one throws the unknown-exception record (domain 4,
// code 2) without being read.
OVPrivAttrs* PrivAttrsFromHandle(OrvalisPrivAttrs* handle);
inline OrvalisPrivAttrs* PrivAttrsHandle(OVPrivAttrs* map) {
    if (map != nullptr) map->MarkHandedOut();
    return reinterpret_cast<OrvalisPrivAttrs*>(map);
}

}  // namespace orvl
