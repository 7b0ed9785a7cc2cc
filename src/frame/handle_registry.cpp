/*
 * Keeps a locked map from handle address to kind, with a one-entry memory per thread in front of
 * it. A lookup that hits the memory skips the lock, which is sound only while the release count is
 * unchanged, so every erase must raise that count. Failed lookups are not remembered.
 */
#include "frame/handle_registry.h"

#include <atomic>
#include <unordered_map>

#include "platform/mutex.h"

namespace orvl {

namespace handle_detail {
// An answer a thread remembers holds only while no handle has gone since.
constinit std::atomic<uint64_t> g_releases{0};
}  // namespace handle_detail

namespace {

using handle_detail::g_releases;

struct Registry {
    platform::Mutex lock;
    std::unordered_map<const void*, HandleKind> live;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The last handle a thread found live, with the release count it was found
// under.
struct LastAnswer {
    // Null never matches, as IsLiveHandle refuses it first, so a new thread starts without an
    // answer.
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
    g_releases.fetch_add(1, std::memory_order_release);
    return true;
}

bool IsLiveHandle(const void* handle, HandleKind kind) noexcept {
    if (handle == nullptr) return false;
    const uint64_t releases = g_releases.load(std::memory_order_acquire);
    if (t_last.handle == handle && t_last.kind == kind && t_last.releases == releases) return true;
    Registry& r = TheRegistry();
    platform::ScopedLock guard(r.lock);
    const auto it = r.live.find(handle);
    if (it == r.live.end() || it->second != kind) return false;
    // Read under the lock that also covers each increment, so the count matches the map just
    // searched: if it went from 4 to 5 since the first load, 5 is stored.
    t_last = {handle, kind, g_releases.load(std::memory_order_relaxed)};
    return true;
}

}  // namespace orvl
