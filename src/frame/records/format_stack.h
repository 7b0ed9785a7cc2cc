// The format stacks of TLF readers and writers: one record per open element
// that has a format, the innermost last.
//
// Most elements pass their enclosing element's format on unchanged; pushing
// the innermost record again only counts, so that such an element neither
// copies a record nor frees one when it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace orvl {

template <class T>
class FormatStack {
public:
    bool empty() const { return depth_ == 0; }
    // The number of pushes not yet popped, repeated ones included.
    std::size_t size() const { return depth_; }
    // The innermost record. Repeated pushes share it, so it is read-only.
    const T& back() const { return entries_.back().record; }

    // References to records stay valid until their entry is popped, so an
    // element may hold on to its enclosing element's record.
    void push_back(const T& record) {
        entries_.emplace_back(record, 1u);
        ++depth_;
    }
    // The innermost record once more (the stack must not be empty).
    void PushRepeat() {
        ++entries_.back().count;
        ++depth_;
    }
    // Pushes a record made from `record` (which may be an entry of this
    // stack) and
    // returns it for the caller to change: it is not shared until the next
    // PushRepeat.
    template <class From>
    T& PushCopy(const From& record) {
        entries_.emplace_back(record, 1u);
        ++depth_;
        return entries_.back().record;
    }
    void pop_back() {
        if (--entries_.back().count == 0) entries_.pop_back();
        --depth_;
    }

private:
    struct Entry {
        T record;
        uint32_t count;
    };

    std::deque<Entry> entries_;  // entries keep their places while others come and go
    std::size_t depth_ = 0;
};

}  // namespace orvl
