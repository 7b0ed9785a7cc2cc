// One open element of a reader or writer: its id, its name when it has no id
// of its own, the once-only child flags the content checks set, and the MD5
// stream that digests everything fed while the element is open.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "frame/base/md5.h"

namespace orvl {

inline constexpr uint32_t kNoElementId = 0xFFFFFFFFu;
inline constexpr int kElementFlagCount = 12;
// The FXG namespaced element (`kPrivElement`).
inline constexpr uint32_t kFXGNamespacedElementId = 41;

// Child flags by role (flag 0 starts at 1, the others at 0).
enum ElementFlag : int {
    kFlagContent = 1,         // FXG `content` property
    kFlagFill = 2,            // `fill`
    kFlagSingleChild = 3,     // MarkSingleChildWritten
    kFlagStroke = 4,          // `stroke`
    kFlagMatrix = 5,          // `matrix`
    kFlagColorTransform = 7,  // `colorTransform`
    kFlagFilters = 8,         // `filters`
    kFlagMask = 9,            // `mask`
    kFlagTransform = 10,      // `transform`
};

struct ElementRecord {
    // Made for every open element: the digest stream's buffers are left as
    // they are until it starts, rather than cleared first.
    ElementRecord() noexcept {}

    uint32_t id = kNoElementId;
    std::string name;
    std::array<uint8_t, kElementFlagCount> flags{1};
    // Writers: the number of namespace scopes in force before the element's
    // start tag, so that its end drops only the scope its start pushed.
    uint32_t scopesBefore = 0;
    // Writers: the indentation depth of a namespaced element's own tag,
    // which its end restores whatever its children raised it to.
    int32_t depth = 0;
    vtrs::MD5BinBufferedOutputStream md5;
};

// Back to a fresh record: id -1, empty name, first flag 1 and the others 0,
// no scopes counted, depth 0, MD5 stream restarted.
inline void ResetElementRecord(ElementRecord& record) {
    record.id = kNoElementId;
    record.name.clear();
    record.flags = {1};
    record.scopesBefore = 0;
    record.depth = 0;
    record.md5.Reset();
}

// The open elements, innermost last. A closed element's record stays made
// and is reset for the next element opened in its place, so that opening and
// closing elements neither makes nor frees records (nor their name buffers).
// Growing the stack may move the records, as a vector's would.
class ElementStack {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    ElementRecord& back() { return records_[size_ - 1]; }
    const ElementRecord& back() const { return records_[size_ - 1]; }
    ElementRecord& operator[](std::size_t i) { return records_[i]; }
    const ElementRecord& operator[](std::size_t i) const { return records_[i]; }
    ElementRecord* begin() { return records_.data(); }
    ElementRecord* end() { return records_.data() + size_; }
    const ElementRecord* begin() const { return records_.data(); }
    const ElementRecord* end() const { return records_.data() + size_; }

    // A fresh record on top.
    ElementRecord& emplace_back() {
        if (size_ == records_.size()) {
            records_.emplace_back();
        } else {
            ResetElementRecord(records_[size_]);
        }
        return records_[size_++];
    }
    void push_back(ElementRecord&& record) {
        if (size_ == records_.size()) {
            records_.push_back(std::move(record));
        } else {
            records_[size_] = std::move(record);
        }
        ++size_;
    }
    void pop_back() { --size_; }
    void resize(std::size_t n) {
        while (size_ > n) pop_back();
        while (size_ < n) emplace_back();
    }

private:
    std::vector<ElementRecord> records_;  // the first size_ are open
    std::size_t size_ = 0;
};

}  // namespace orvl
