// A flat hash map from entry paths to values, for the look-ups a package
// makes on every open and every reference check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pkg {

namespace path_hash_detail {

inline uint64_t Load64(const char* p) noexcept {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline uint64_t Load32(const char* p) noexcept {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Multiplies 64 by 64 bits and folds the 128-bit product.
inline uint64_t Mix(uint64_t a, uint64_t b) noexcept {
    __extension__ using U128 = unsigned __int128;
    const U128 product = static_cast<U128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

inline constexpr uint64_t kSeed0 = 0xa0761d6478bd642fULL;
inline constexpr uint64_t kSeed1 = 0xe7037ed1a0b428dbULL;
inline constexpr uint64_t kSeed2 = 0x8ebc6af09c88c6e3ULL;

}  // namespace path_hash_detail

// Hashes a path a word at a time. The map reserves the values 0 and 1, so
// the result is never below 2.
inline uint64_t HashPackagePath(std::string_view path) noexcept {
    using namespace path_hash_detail;
    const char* p = path.data();
    const size_t n = path.size();
    uint64_t h = kSeed0 ^ n;
    uint64_t a = 0, b = 0;
    if (n <= 16) {
        if (n >= 4) {
            // Two overlapping reads from each end cover 4 to 16 bytes.
            const size_t q = (n >> 3) << 2;
            a = (Load32(p) << 32) | Load32(p + q);
            b = (Load32(p + n - 4) << 32) | Load32(p + n - 4 - q);
        } else if (n > 0) {
            a = (static_cast<uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
                (static_cast<uint64_t>(static_cast<unsigned char>(p[n >> 1])) << 8) |
                static_cast<unsigned char>(p[n - 1]);
        }
    } else {
        size_t i = 0;
        for (; n - i > 16; i += 16) h = Mix(Load64(p + i) ^ kSeed1, Load64(p + i + 8) ^ h);
        a = Load64(p + n - 16);
        b = Load64(p + n - 8);
    }
    h = Mix(kSeed1 ^ n, Mix(a ^ kSeed1, b ^ h) ^ kSeed2);
    return h < 2 ? h + 2 : h;
}

// Maps paths (views of text the caller keeps alive as long as the map holds
// them) to values by open addressing with linear probing. Each slot's hash
// lives in its own array, so a probe reads the keys' bytes only where the
// hash matches. Erasing leaves a marker and moves nothing: iterating while
// erasing visits every remaining element once. Inserting may move the
// elements (references to them last until the next insert).
template <typename Value>
class PkgPathMap {
public:
    struct Element {
        std::string_view first;
        Value second{};
    };

    template <bool Const>
    class Iter {
    public:
        using Map = std::conditional_t<Const, const PkgPathMap, PkgPathMap>;
        using Ref = std::conditional_t<Const, const Element&, Element&>;
        using Ptr = std::conditional_t<Const, const Element*, Element*>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = Ptr;
        using reference = Ref;
        Iter(Map* map, size_t at) : map_(map), at_(at) { Skip(); }
        Ref operator*() const { return map_->elements_[at_]; }
        Ptr operator->() const { return &map_->elements_[at_]; }
        Iter& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iter& other) const { return at_ == other.at_; }
        bool operator!=(const Iter& other) const { return at_ != other.at_; }
        size_t Slot() const { return at_; }

    private:
        void Skip() {
            while (at_ < map_->hashes_.size() && map_->hashes_[at_] < 2) ++at_;
        }
        Map* map_;
        size_t at_;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, hashes_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, hashes_.size()); }

    // Makes room for count elements without growing again.
    void reserve(size_t count) {
        if (!Fits(count, hashes_.size())) Rehash(CapacityFor(count));
    }

    void clear() {
        std::vector<uint64_t> hashes;
        std::vector<Element> elements;
        hashes.swap(hashes_);
        elements.swap(elements_);
        size_ = 0;
        used_ = 0;
        // The values go after the map is empty.
    }

    iterator find(std::string_view key) { return find(key, HashPackagePath(key)); }
    const_iterator find(std::string_view key) const { return find(key, HashPackagePath(key)); }
    iterator find(std::string_view key, uint64_t hash) { return iterator(this, Probe(key, hash)); }
    const_iterator find(std::string_view key, uint64_t hash) const { return const_iterator(this, Probe(key, hash)); }

    // Starts loading the element slot a key of this hash goes to first, for
    // an InsertNew that follows other work: that slot is seldom in cache.
    // Inlined always: a call of its own would be dropped as free of effects.
    [[gnu::always_inline]] void PrefetchInsert(uint64_t hash) const {
        if (!elements_.empty()) __builtin_prefetch(&elements_[hash & (elements_.size() - 1)]);
    }

    // The value in a slot, or null for a free slot or one past the end: a
    // walk over the map fetches what lies some slots ahead with it.
    const Value* ValueAt(size_t slot) const noexcept {
        return slot < hashes_.size() && hashes_[slot] >= 2 ? &elements_[slot].second : nullptr;
    }

    // Adds a key the map does not hold, with its hash; returns its element.
    Element& InsertNew(std::string_view key, uint64_t hash, Value value) {
        if (!Fits(used_ + 1, hashes_.size())) Rehash(CapacityFor(size_ + 1));
        const size_t mask = hashes_.size() - 1;
        size_t at = hash & mask;
        while (hashes_[at] >= 2) at = (at + 1) & mask;
        if (hashes_[at] == kEmpty) ++used_;
        hashes_[at] = hash;
        elements_[at].first = key;
        elements_[at].second = std::move(value);
        ++size_;
        return elements_[at];
    }

    // Removes the element; returns the next one.
    iterator erase(iterator it) {
        const size_t at = it.Slot();
        [[maybe_unused]] Value dying = std::move(elements_[at].second);  // goes once the slot is free
        elements_[at].second = Value{};
        elements_[at].first = {};
        hashes_[at] = kErased;
        --size_;
        return ++it;
    }
    size_t erase(std::string_view key) {
        iterator it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }

private:
    static constexpr uint64_t kEmpty = 0;
    static constexpr uint64_t kErased = 1;

    // Slots in use (live or erased) stay at most 7/8 of the capacity.
    static bool Fits(size_t used, size_t capacity) { return used * 8 <= capacity * 7; }
    static size_t CapacityFor(size_t count) {
        size_t capacity = 16;
        while (count * 2 > capacity) capacity *= 2;
        return capacity;
    }

    size_t Probe(std::string_view key, uint64_t hash) const {
        if (hashes_.empty()) return 0;
        const size_t mask = hashes_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint64_t h = hashes_[at];
            if (h == hash && elements_[at].first == key) return at;
            if (h == kEmpty) return hashes_.size();
        }
    }

    void Rehash(size_t capacity) {
        std::vector<uint64_t> hashes(capacity, kEmpty);
        std::vector<Element> elements(capacity);
        const size_t mask = capacity - 1;
        for (size_t i = 0; i < hashes_.size(); ++i) {
            if (hashes_[i] < 2) continue;
            size_t at = hashes_[i] & mask;
            while (hashes[at] != kEmpty) at = (at + 1) & mask;
            hashes[at] = hashes_[i];
            elements[at] = std::move(elements_[i]);
        }
        hashes_.swap(hashes);
        elements_.swap(elements);
        used_ = size_;
    }

    std::vector<uint64_t> hashes_;
    std::vector<Element> elements_;
    size_t size_ = 0;
    size_t used_ = 0;  // live and erased slots
};

}  // namespace pkg
