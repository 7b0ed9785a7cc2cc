// Keyword hash tables over the constant name tables.
#include "frame/vocabulary/keyword_hash.h"

#include <array>
#include <cstring>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace orvl {

namespace {

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

template <size_t N>
struct Chains {
    std::array<int32_t, kHashBucketCount> heads;
    std::array<HashNode, N> nodes;
};

inline constexpr const char* kNoNames[] = {nullptr};
inline constexpr NameTable kNoList{kNoNames, 0};

// Fills the chains: ids first..last of list A in increasing order, then every
// word of list B under ids from countA on, each new node at the head of its
// bucket's chain. Lower-casing tables hash
// their words lower-cased; their words must already be lower case, since a
// lookup compares the stored word with the lower-cased key.
template <size_t N>
consteval Chains<N> BuildChains(const NameTable& a, int32_t first, int32_t last,
                                const NameTable& b, uint32_t countA, bool lowerCase) {
    Chains<N> c{};
    c.heads.fill(-1);
    size_t k = 0;
    auto insert = [&](uint32_t id, std::string_view name) {
        if (lowerCase)
            for (char ch : name)
                if (LowerAscii(ch) != ch) throw "a lower-casing table holds a capital";
        const uint32_t hash = KeywordHash(name);
        const uint32_t bucket = KeywordBucket(hash);
        c.nodes[k] = HashNode{bucket, id, c.heads[bucket], hash,
                              static_cast<uint32_t>(name.size())};
        c.heads[bucket] = static_cast<int32_t>(k);
        ++k;
    };
    for (int32_t i = first; i <= last; ++i) insert(static_cast<uint32_t>(i), a.names[i]);
    for (int32_t i = 0; i < b.count; ++i) insert(countA + static_cast<uint32_t>(i), b.names[i]);
    if (k != N) throw "wrong node count";
    return c;
}

// The chains and layout of one table: ids first..last of list a, then the
// words of list b from id countA on.
#define ORVL_HASH_LAYOUT(Name, a, first, last, b, countA, lowerCase, absent)                \
    constexpr auto Name##Chains =                                                         \
        BuildChains<size_t{(last) - (first) + 1 + (b).count}>(a, first, last, b, countA,   \
                                                               lowerCase);                \
    constexpr HashTableLayout Name{Name##Chains.heads.data(), Name##Chains.nodes.data(),  \
                                   a, b, countA, uint32_t{(b).count}, lowerCase, absent}

// Element tables keep the next id as their count; keyword tables the sizes of
// their two lists.
ORVL_HASH_LAYOUT(kFXGLayout, FXGElementName, 1, 59, kNoList, 60, false, kHashAbsent);
ORVL_HASH_LAYOUT(kTLFLayout, TLFElementName, 1, 14, kNoList, 15, false, kHashAbsent);
ORVL_HASH_LAYOUT(kDKMLayout, DKMElementName, 0, 124, kNoList, 125, false, kHashAbsent);
ORVL_HASH_LAYOUT(kPropsLayout, DKMContainerName, 1, 63, kNoList, 64, false, 0);
ORVL_HASH_LAYOUT(kFXGKeywordLayout, FXGScriptKeyword, 0, 13, ReservedWordName, 14, true,
                 kHashAbsent);
ORVL_HASH_LAYOUT(kDKMKeywordLayout, DKMActionKeywordName, 0, 15, ReservedWordName, 16, true,
                 kHashAbsent);
ORVL_HASH_LAYOUT(kFunctionLayout, DKMActionFunctionName, 0, 66, kNoList, 67, true, kHashAbsent);

#undef ORVL_HASH_LAYOUT

static_assert(FXGElementName.count == 60 && TLFElementName.count == 15 &&
              DKMElementName.count == 125 && DKMContainerName.count == 65 &&
              FXGScriptKeyword.count == 14 && DKMActionKeywordName.count == 16 &&
              ReservedWordName.count == 40 && DKMActionFunctionName.count == 67);

}  // namespace

Hash_Table::~Hash_Table() = default;

uint32_t Hash_Table::Find(const char* key) const {
    const HashTableLayout& layout = *layout_;
    if (key == nullptr || key[0] == '\0') return layout.absent;

    char lowered[kMaxLowerCasedKeyLength + 1];
    const char* text = key;
    uint32_t hash = 0;
    size_t length = 0;
    if (layout.lowerCase) {
        for (; key[length] != '\0'; ++length) {
            if (length == kMaxLowerCasedKeyLength) return layout.absent;
            const char c = LowerAscii(key[length]);
            lowered[length] = c;
            hash = length == 0 ? SignedByte(c) : hash * 16u + SignedByte(c);
        }
        lowered[length] = '\0';
        text = lowered;
    } else {
        hash = SignedByte(key[0]);
        for (length = 1; key[length] != '\0'; ++length) hash = hash * 16u + SignedByte(key[length]);
    }

    for (int32_t n = layout.heads[KeywordBucket(hash)]; n >= 0; n = layout.nodes[n].next) {
        const HashNode& node = layout.nodes[n];
        if (node.hash != hash || node.length != length) continue;
        const bool inA = node.id < layout.countA;
        const uint32_t index = inA ? node.id : node.id - layout.countA;
        const char* name = inA ? layout.listA.names[index] : layout.listB.names[index];
        if (std::memcmp(name, text, length) == 0) return index;
    }
    return layout.absent;
}

FXG_Hash_Table::FXG_Hash_Table() : Hash_Table(kFXGLayout) {}
TLF_Hash_Table::TLF_Hash_Table() : Hash_Table(kTLFLayout) {}
DKM_Hash_Table::DKM_Hash_Table() : Hash_Table(kDKMLayout) {}
DKM_PROPS_Table::DKM_PROPS_Table() : Hash_Table(kPropsLayout) {}
FXG_Keyword_Hash_Table::FXG_Keyword_Hash_Table() : Hash_Table(kFXGKeywordLayout) {}
DKM_Keyword_Hash_Table::DKM_Keyword_Hash_Table() : Hash_Table(kDKMKeywordLayout) {}
DKM_Function_Hash_Table::DKM_Function_Hash_Table() : Hash_Table(kFunctionLayout) {}

}  // namespace orvl
