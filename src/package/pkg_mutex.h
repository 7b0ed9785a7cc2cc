// The package library's locks and its process-wide objects. The only state the
// package library shares between threads is three lazily made objects (the
// default local file system, the hex-text converter and the zip package
// factory); each is made exactly once, under its own lock.
#pragma once

#include <atomic>

#include "platform/mutex.h"

namespace pkg {

// One mutual-exclusion object; usable from library load to unload.
class PkgMutualExclusion {
public:
    constexpr PkgMutualExclusion() noexcept = default;
    PkgMutualExclusion(const PkgMutualExclusion&) = delete;
    PkgMutualExclusion& operator=(const PkgMutualExclusion&) = delete;
    virtual ~PkgMutualExclusion();

    void Enter() { mutex_.Lock(); }
    void Leave() noexcept { mutex_.Unlock(); }

private:
    orvl::platform::Mutex mutex_;
};

// Holds the lock from construction to destruction.
class PkgScopedLock {
public:
    explicit PkgScopedLock(PkgMutualExclusion& lock) : lock_(lock) { lock_.Enter(); }
    ~PkgScopedLock() { lock_.Leave(); }
    PkgScopedLock(const PkgScopedLock&) = delete;
    PkgScopedLock& operator=(const PkgScopedLock&) = delete;

private:
    PkgMutualExclusion& lock_;
};

// A process-wide object of type T made on first use, with the lock that
// guards its creation: a one-time flag runs the construction exactly once (a
// constructor that throws leaves it to the next caller), under the lock, and
// the object lives until process exit. T's destructor calls Forget so that
// the pointer is cleared with the object. Instances are static objects,
// constant-initialised, so they exist from library load to unload.
//
// The package library has three: the default local file system, the
// hex-text converter and the zip package factory. Making the factory asks for
// the default file system, so the factory's lock may be held while the file
// system's is taken, never the reverse.
template <typename T>
class ProcessWideObject {
public:
    constexpr ProcessWideObject() noexcept = default;
    ProcessWideObject(const ProcessWideObject&) = delete;
    ProcessWideObject& operator=(const ProcessWideObject&) = delete;

    T* Get() {
        once_.Run([this] {
            PkgScopedLock guard(lock_);
            static T instance;
            pointer_.store(&instance, std::memory_order_release);
        });
        return pointer_.load(std::memory_order_acquire);
    }

    // Clears the pointer when it points at the object.
    void Forget(T* object) noexcept {
        pointer_.compare_exchange_strong(object, nullptr, std::memory_order_acq_rel);
    }

private:
    PkgMutualExclusion lock_;
    orvl::platform::OnceFlag once_;
    std::atomic<T*> pointer_{nullptr};
};

}  // namespace pkg
