// The live handles the suites hand out. Every object a host receives as a
// handle (edge lists, private-attribute maps and checksums, writers,
// documents) is registered when it is made and unregistered when it is
// released, so that an entry given a released, doubly released or foreign
// handle can refuse it by its address alone, without reading the object.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvl {

enum class HandleKind : uint8_t {
    kEdgeList,
    kPrivAttrs,
    kPrivChecksum,
    kContext,  // writer (and reader) contexts: the writer handles
    kDocument,
    kItem,          // library items the caller owns (listed)
    kDocumentItem,  // library items their document owns
};

// Registers a live handle of a kind; throws std::bad_alloc when it cannot.
void RegisterHandle(const void* handle, HandleKind kind);
// Unregisters it; false (and nothing changes) when the address is not a live
// handle of that kind.
bool UnregisterHandle(const void* handle, HandleKind kind) noexcept;
// Whether the address is a live handle of that kind; only compared, never
// read. Cheap when a thread asks about the same handle again.
bool IsLiveHandle(const void* handle, HandleKind kind) noexcept;

namespace handle_detail {
// Raised by every unregistration.
extern constinit std::atomic<uint64_t> g_releases;
}  // namespace handle_detail

// The number of unregistrations so far. A handle found live while it held a
// value is still live (and still the same object) while it holds that value:
// an object can only be made at a registered address after the one there was
// unregistered. Read it before the check whose answer is remembered.
inline uint64_t HandleReleaseCount() noexcept {
    return handle_detail::g_releases.load(std::memory_order_acquire);
}

// Registers an object for its lifetime: made with the object, it unregisters
// it when destroyed.
template <HandleKind Kind>
class RegisteredHandle {
public:
    explicit RegisteredHandle(const void* handle) : handle_(handle) { RegisterHandle(handle, Kind); }
    ~RegisteredHandle() { UnregisterHandle(handle_, Kind); }
    RegisteredHandle(const RegisteredHandle&) = delete;
    RegisteredHandle& operator=(const RegisteredHandle&) = delete;

private:
    const void* handle_;
};

}  // namespace orvl
