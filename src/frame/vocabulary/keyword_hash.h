// Keyword hash tables: element names to element ids, script words to their
// indexes.
//
// API
//   KeywordHash(key)      the hash of a key: the first byte as a signed char
//                         (sign-extended), then for every further byte c, also
//                         signed, h = h * 16 + c, in unsigned 32-bit arithmetic.
//   KeywordBucket(hash)   hash % 63 taken on the unsigned value, so a hash whose
//                         top bit is set (a key starting with a byte >= 0x80, or
//                         an overflowed sum) still gives a bucket 0..62:
//                         0xFFFFFFC3 (the one-byte key "\xC3") is bucket 6,
//                         not -61 % 63.
//
//   Tables (all default-constructible; `Lookup(key)` takes a NUL-terminated
//   key; a null or empty key is absent):
//     FXG_Hash_Table            FXG element names, ids 1..59; absent 0xFFFFFFFF.
//     TLF_Hash_Table            TLF element names, ids 1..14; absent 0xFFFFFFFF.
//     DKM_Hash_Table            DKM element names; returns the element index
//                               (element id - 256); absent 0xFFFFFFFF.
//     DKM_PROPS_Table           DKM container names, ids 1..63 (not 64
//                               "paintbrushdefinition"); absent 0. Count() is 64.
//     FXG_Keyword_Hash_Table    FXGScriptKeyword (list A) then ReservedWordName
//                               (list B).
//     DKM_Keyword_Hash_Table    DKMActionKeywordName (list A) then
//                               ReservedWordName (list B).
//     DKM_Function_Hash_Table   DKMActionFunctionName.
//   Element and container tables compare exactly (case-sensitive). Keyword and
//   function tables lower-case A..Z of the key (other bytes unchanged) and
//   compare that; a key longer than 255 bytes is absent. A keyword table
//   returns the index of the word within its own list (list A or list B, both
//   counted from 0), so "static" gives 39 and "get" gives 12 in the FXG table;
//   absent 0xFFFFFFFF.
//
// Structure: 63 buckets, each a chain of nodes {bucket, id, next} filled by
// increasing id with every new node at the head of its chain; a node keeps
// only the id, and a lookup fetches the name from the name table to compare.
// The chains of each table are built at compile time from the name tables,
// so a table costs nothing to construct, never allocates and never fails;
// every instance of a class shares the same constant chains. Lookups allocate
// nothing; a node also keeps the full hash and the name length, so most
// non-matching nodes are passed over without touching their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/vocabulary/name_table.h"

namespace orvl {

inline constexpr uint32_t kHashBucketCount = 63;
inline constexpr uint32_t kHashAbsent = 0xFFFFFFFFu;
inline constexpr size_t kMaxLowerCasedKeyLength = 255;

constexpr uint32_t SignedByte(char c) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
}

constexpr uint32_t KeywordHash(std::string_view key) {
    if (key.empty()) return 0;
    uint32_t h = SignedByte(key[0]);
    for (size_t i = 1; i < key.size(); ++i) h = h * 16u + SignedByte(key[i]);
    return h;
}

constexpr uint32_t KeywordBucket(uint32_t hash) { return hash % kHashBucketCount; }

struct HashNode {
    uint32_t bucket;
    uint32_t id;
    int32_t next;     // index of the next node of the chain, -1 at its end
    uint32_t hash;    // full hash of the name
    uint32_t length;  // length of the name
};

// How a table is filled and searched; one constant per table class.
struct HashTableLayout {
    const int32_t* heads;     // first node of each of the 63 chains, -1 for none
    const HashNode* nodes;
    NameTable listA;          // names by id (element tables: the whole table)
    NameTable listB;          // keyword tables: the second list, ids from listA's count
    uint32_t countA;          // count kept: next id, or the number of list-A words
    uint32_t countB;          // number of list-B words (0 for one list)
    bool lowerCase;           // keys are lower-cased before hashing and comparing
    uint32_t absent;          // value of a lookup that finds nothing
};

class Hash_Table {
public:
    virtual ~Hash_Table();
    virtual uint32_t Lookup(const char* key) const = 0;

    // The counts kept by the table (second count 0 for one list).
    uint32_t count() const { return layout_->countA; }
    uint32_t secondCount() const { return layout_->countB; }

protected:
    explicit Hash_Table(const HashTableLayout& layout) : layout_(&layout) {}
    Hash_Table(const Hash_Table&) = default;
    Hash_Table& operator=(const Hash_Table&) = default;
    uint32_t Find(const char* key) const;

private:
    const HashTableLayout* layout_;
};

class FXG_Hash_Table : public Hash_Table {
public:
    FXG_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

class TLF_Hash_Table : public Hash_Table {
public:
    TLF_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

class DKM_Hash_Table : public Hash_Table {
public:
    DKM_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

class DKM_PROPS_Table : public Hash_Table {
public:
    DKM_PROPS_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
    virtual uint32_t Count() const { return count(); }
};

class FXG_Keyword_Hash_Table : public Hash_Table {
public:
    FXG_Keyword_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

class DKM_Keyword_Hash_Table : public Hash_Table {
public:
    DKM_Keyword_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

class DKM_Function_Hash_Table : public Hash_Table {
public:
    DKM_Function_Hash_Table();
    uint32_t Lookup(const char* key) const final { return Find(key); }
};

}  // namespace orvl
