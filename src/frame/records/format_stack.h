// The format stacks of TLF readers and writers: one record per open element
// that has a format, the innermost last.
//
// Most elements pass their enclosing element's format on unchanged; pushing
// the innermost record again only counts, so that such an element neither
// copies a record nor frees one when it ends. Records stay where they were
// made until they are popped (an element may hold on to its enclosing
// element's record while it pushes its own, and its record may borrow that
// record's texts), and popped records stay made and are assigned again, so
// a stack allocates only when it grows deeper than before and a record's
// texts keep their buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace orvl {

template <class T>
class FormatStack {
public:
    FormatStack() = default;
    FormatStack(const FormatStack&) = delete;
    FormatStack& operator=(const FormatStack&) = delete;
    ~FormatStack() {
        while (made_ > 0) At(--made_).~Entry();
    }

    bool empty() const { return depth_ == 0; }
    // The number of pushes not yet popped, repeated ones included.
    std::size_t size() const { return depth_; }
    // The innermost record. Repeated pushes share it, so it is read-only.
    const T& back() const { return At(used_ - 1).record; }
    // The serial of the innermost record: each record a push makes (not a
    // repeated push) gets a serial of its own, never given out before by
    // this stack, so that a form made from the innermost record stays that
    // record's while the serial is the same. (A pushed record is changed,
    // through what PushCopy returns, before anything else reads the stack.)
    std::uint64_t BackSerial() const { return At(used_ - 1).serial; }

    void push_back(const T& record) { PushCopy(record); }
    // The innermost record once more (the stack must not be empty).
    void PushRepeat() {
        ++At(used_ - 1).count;
        ++depth_;
    }
    // Pushes a record made from `record` (which may be an entry of this
    // stack) and returns it for the caller to change: it is not shared until
    // the next PushRepeat.
    template <class From>
    T& PushCopy(const From& record) {
        Entry* entry = nullptr;
        if (used_ < made_) {
            // A popped entry is assigned again, whole, as it would be copied.
            entry = &At(used_);
            if constexpr (std::is_same_v<From, T>) {
                entry->record = record;
            } else {
                entry->record = T(record);
            }
            entry->count = 1;
            entry->serial = ++serials_;
        } else {
            if (used_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
            entry = new (slots_[used_]->bytes) Entry{T(record), 1, ++serials_};
            ++made_;
        }
        ++used_;
        ++depth_;
        return entry->record;
    }
    // Pushes a record that fill(record) sets up from what it finds there (a
    // popped entry as it was left, or a default record), for callers that
    // set its members more cheaply than an assignment would. Like PushCopy's,
    // the record is not shared until the next PushRepeat.
    template <class Fill>
    T& PushFilled(Fill&& fill) {
        Entry* entry = nullptr;
        if (used_ < made_) {
            entry = &At(used_);
        } else {
            if (used_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
            entry = new (slots_[used_]->bytes) Entry{T(), 0, 0};
            ++made_;
        }
        fill(entry->record);
        entry->count = 1;
        entry->serial = ++serials_;
        ++used_;
        ++depth_;
        return entry->record;
    }
    void pop_back() {
        if (--At(used_ - 1).count == 0) --used_;
        --depth_;
    }

private:
    struct Entry {
        T record;
        uint32_t count;
        std::uint64_t serial;
    };
    struct Slot {
        alignas(Entry) unsigned char bytes[sizeof(Entry)];
    };

    Entry& At(std::size_t i) const { return *std::launder(reinterpret_cast<Entry*>(slots_[i]->bytes)); }

    std::vector<std::unique_ptr<Slot>> slots_;  // the first made_ hold entries
    std::size_t used_ = 0;                      // the first used_ are on the stack
    std::size_t made_ = 0;
    std::size_t depth_ = 0;
    std::uint64_t serials_ = 0;  // the last serial given out
};

}  // namespace orvl
