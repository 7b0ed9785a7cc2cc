// Loads the built shared library with dlopen and reaches it only through its
// five exports, the way a host does.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "orvalis/core_suite.h"
#include "orvalis/orvalis.h"

class HostLibrary {
public:
    HostLibrary() {
        handle_ = dlopen(ORVALIS_SHARED_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) return;
        Initialize = reinterpret_cast<Orvalis_Initialize_fn>(dlsym(handle_, "Orvalis_Initialize"));
        IsInitialized =
            reinterpret_cast<Orvalis_IsInitialized_fn>(dlsym(handle_, "Orvalis_IsInitialized"));
        Terminate = reinterpret_cast<Orvalis_Terminate_fn>(dlsym(handle_, "Orvalis_Terminate"));
        GetVersion = reinterpret_cast<Orvalis_GetVersion_fn>(dlsym(handle_, "Orvalis_GetVersion"));
        GetAPI = reinterpret_cast<Orvalis_GetAPI_fn>(dlsym(handle_, "Orvalis_GetAPI"));
    }
    ~HostLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool loaded() const {
        return handle_ != nullptr && Initialize && IsInitialized && Terminate && GetVersion &&
               GetAPI;
    }
    void* symbol(const char* name) const { return dlsym(handle_, name); }

    // The table of a suite, or null when the library refuses the id.
    template <typename Suite>
    const Suite* suite(uint32_t id) const {
        const void* table = nullptr;
        return GetAPI(id, &table) == ORVALIS_OK ? static_cast<const Suite*>(table) : nullptr;
    }

    Orvalis_Initialize_fn Initialize = nullptr;
    Orvalis_IsInitialized_fn IsInitialized = nullptr;
    Orvalis_Terminate_fn Terminate = nullptr;
    Orvalis_GetVersion_fn GetVersion = nullptr;
    Orvalis_GetAPI_fn GetAPI = nullptr;

private:
    void* handle_ = nullptr;
};

// A test whose library is loaded and initialized, with its core suite; the
// library is terminated after each test.
class HostCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), 0u);
        core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override { lib.Terminate(); }

    HostLibrary lib;
    const OrvalisCoreSuite* core = nullptr;
};
