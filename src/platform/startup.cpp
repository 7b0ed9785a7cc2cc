/*
 * Counts nested initialisations and keeps the host pointer given to the first of them until the
 * count falls back to 0. Both change only under one lock, while the count can also be read without
 * it.
 */
#include "platform/startup.h"

#include <atomic>
#include <mutex>
#include <system_error>

namespace orvl::platform {
namespace {

std::mutex& StartupLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<uint32_t> g_count{0};
OrvalisAllocator* g_hostContext = nullptr;

template <typename F>
bool UnderLock(F&& f) {
    try {
        std::lock_guard<std::mutex> guard(StartupLock());
        f();
        return true;
    } catch (const std::system_error&) {
        // Only taking the lock can throw here, so false means f has not run.
        return false;
    }
}

}  // namespace

bool StartupInitialize(OrvalisAllocator* allocator) {
    return UnderLock([&] {
        const uint32_t c = g_count.load(std::memory_order_relaxed);
        if (c == 0) g_hostContext = allocator;
        g_count.store(c + 1, std::memory_order_release);
    });
}

bool StartupTerminate() {
    return UnderLock([] {
        const uint32_t c = g_count.load(std::memory_order_relaxed);
        // A call at 0 still returns true and keeps the count from wrapping to 0xFFFFFFFF.
        if (c == 0) return;
        if (c == 1) g_hostContext = nullptr;
        g_count.store(c - 1, std::memory_order_release);
    });
}

uint32_t StartupCount() { return g_count.load(std::memory_order_acquire); }

OrvalisAllocator* StartupHostContext() {
    std::lock_guard<std::mutex> guard(StartupLock());
    return g_hostContext;
}

}  // namespace orvl::platform
