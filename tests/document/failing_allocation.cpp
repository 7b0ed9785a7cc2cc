/*
 * Replaces the global operator new and delete with malloc and free, and can make one chosen
 * allocation fail. A single counter links the tests to the allocator: zero or more is the number
 * of allocations that still succeed, -1 means disarmed and -2 that the failure has happened.
 * FailAllocation sets it, the throwing operator new counts it down, and AllocationFailed reads and
 * resets it.
 */
#include "document/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gFailAt{-1};
}  // namespace

namespace orvl::test {

void FailAllocation(long n) { gFailAt = n; }

bool AllocationFailed() {
    const bool failed = gFailAt.load() == -2;
    gFailAt = -1;
    return failed;
}

}  // namespace orvl::test

void* operator new(std::size_t size) {
    // fetch_sub gives the value before the subtraction. Armed with 2, two allocations pass and the
    // third finds 0 and throws.
    if (gFailAt.load() >= 0 && gFailAt.fetch_sub(1) == 0) {
        gFailAt = -2;
        throw std::bad_alloc();
    }
    // malloc may return null for size 0, which would look like exhausted memory, so at least one
    // byte is asked for.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every other form goes through the one above, so that memory is always
// taken and given back the same way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // Going through the throwing form means that nothrow allocations are counted too and can
        // be the one that fails.
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
