// Mutual exclusion and one-time initialisation: the only locks the library
// takes are these.
#pragma once

#include <mutex>
#include <utility>

namespace orvl::platform {

// One mutual-exclusion object; constant-initialised, so a static one is
// usable from library load to unload.
class Mutex {
public:
    constexpr Mutex() noexcept = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() noexcept { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

// Holds the lock from construction to destruction.
class ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~ScopedLock() { mutex_.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& mutex_;
};

// Runs a function exactly once per flag, whatever the number of threads
// asking; a function that throws leaves it to the next caller.
class OnceFlag {
public:
    constexpr OnceFlag() noexcept = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

    template <typename F>
    void Run(F&& function) {
        std::call_once(flag_, std::forward<F>(function));
    }

private:
    std::once_flag flag_;
};

}  // namespace orvl::platform
