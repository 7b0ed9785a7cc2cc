// The private-attribute map: attributes an element carries that its
// vocabulary does not define, kept in key order with their prefixes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frame/error.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl {

// A short run of trivially copyable items, held in place up to N of them.
template <class T, std::size_t N>
class FlatRun {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    FlatRun() = default;
    FlatRun(const FlatRun&) = delete;
    FlatRun& operator=(const FlatRun&) = delete;

    std::size_t size() const { return size_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    // Puts the item before index `at` (at most size()).
    void Insert(std::size_t at, const T& item);

private:
    T inline_[N];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

// One map. Keys are the namespace URI, '^' and the local name (the local
// name alone without a namespace), ordered by their bytes. Every text is an
// owned copy, kept in blocks that never move: the prefix and value pointers
// handed out stay valid while the map lives, the namespace and local name
// Next hands out until the next operation on the same map.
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
    // The same with texts that need no NUL (a reader's name parts).
    vtrs::TRSError* AddTexts(std::string_view namespaceUri, std::string_view prefix,
                             std::string_view localName, std::string_view value);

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

    void Rewind() { cursor_ = 0; }
    bool IsEmpty() const { return entries_.size() == 0; }

    // The record returned by a refused Add.
    vtrs::TRSError* ErrorRecord() { return &error_; }

private:
    bool handedOut_ = false;
    bool hostOwned_ = false;
    // An attribute: its key, prefix and value, each NUL-terminated in the
    // text blocks.
    struct Entry {
        const char* key;
        std::size_t keyLength;
        const char* prefix;
        const char* value;
    };
    // A prefix and the namespace it was first added with.
    struct Binding {
        const char* prefix;
        std::size_t prefixLength;
        const char* uri;
        std::size_t uriLength;
    };

    vtrs::TRSError* Refuse(uint32_t code);
    // Room for `size` bytes of text that stays where it is.
    char* TextRoom(std::size_t size);
    // The first entry whose key is not below `key`.
    std::size_t LowerBound(std::string_view key) const;

    FlatRun<Entry, 4> entries_;  // in key order
    FlatRun<Binding, 2> bindings_;
    std::size_t cursor_ = 0;
    static constexpr std::size_t kInlineText = 192;
    char inlineText_[kInlineText];
    char* textAt_ = inlineText_;
    std::size_t textLeft_ = kInlineText;
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    std::string key_;           // key under construction (Find)
    std::string namespaceUri_;  // of the entry Next handed out last
    std::string localName_;     // of the entry Next handed out last
    vtrs::TRSError error_;
};

template <class T, std::size_t N>
void FlatRun<T, N>::Insert(std::size_t at, const T& item) {
    if (size_ == capacity_) {
        const std::size_t capacity = capacity_ * 2;
        std::unique_ptr<T[]> grown(new T[capacity]);
        std::copy(data_, data_ + size_, grown.get());
        heap_ = std::move(grown);
        data_ = heap_.get();
        capacity_ = capacity;
    }
    std::copy_backward(data_ + at, data_ + size_, data_ + size_ + 1);
    data_[at] = item;
    ++size_;
}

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
