#include "frame/handle_registry.h"

#include <atomic>
#include <unordered_map>

#include "platform/mutex.h"

namespace orvl {
namespace {

struct Registry {
    platform::Mutex lock;
    std::unordered_map<const void*, HandleKind> live;
    // Raised by every unregistration: an answer a thread remembers holds only
    // while no handle has gone since.
    std::atomic<uint64_t> releases{0};
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The last handle a thread found live, with the release count it was found
// under.
struct LastAnswer {
    const void* handle = nullptr;
    HandleKind kind = HandleKind::kEdgeList;
    uint64_t releases = ~uint64_t{0};
};
thread_local LastAnswer t_last;

}  // namespace

void RegisterHandle(const void* handle, HandleKind kind) {
    Registry& r = TheRegistry();
    platform::ScopedLock guard(r.lock);
    r.live.insert_or_assign(handle, kind);
}

bool UnregisterHandle(const void* handle, HandleKind kind) noexcept {
    if (handle == nullptr) return false;
    Registry& r = TheRegistry();
    platform::ScopedLock guard(r.lock);
    const auto it = r.live.find(handle);
    if (it == r.live.end() || it->second != kind) return false;
    r.live.erase(it);
    r.releases.fetch_add(1, std::memory_order_release);
    return true;
}

bool IsLiveHandle(const void* handle, HandleKind kind) noexcept {
    if (handle == nullptr) return false;
    Registry& r = TheRegistry();
    const uint64_t releases = r.releases.load(std::memory_order_acquire);
    if (t_last.handle == handle && t_last.kind == kind && t_last.releases == releases) return true;
    platform::ScopedLock guard(r.lock);
    const auto it = r.live.find(handle);
    if (it == r.live.end() || it->second != kind) return false;
    t_last = {handle, kind, r.releases.load(std::memory_order_relaxed)};
    return true;
}

}  // namespace orvl
