// The five exported entry points.
#include "orvalis/orvalis.h"
#include "frame/suites.h"
#include "platform/startup.h"

namespace {

// The first word is the array's own length in words; static storage keeps the pointer given to
// hosts valid after the call.
constexpr uint32_t kBuildRecord[ORVALIS_BUILD_RECORD_WORDS] = {
    ORVALIS_BUILD_RECORD_WORDS, 195, 145, 123, 11, ORVALIS_VERSION_NUMBER, 0x02030025u, 0x0200012Du,
};

}  // namespace

extern "C" {

ORVALIS_API uint32_t Orvalis_Initialize(OrvalisAllocator* allocator) {
    return orvl::platform::StartupInitialize(allocator) ? ORVALIS_OK : ORVALIS_FAILED;
}

ORVALIS_API uint32_t Orvalis_IsInitialized(uint32_t* initialized) {
    const uint32_t count = orvl::platform::StartupCount();
    // Reduces the count to a flag: a count of 3 answers 1.
    if (initialized != nullptr) *initialized = count != 0 ? 1 : 0;
    return ORVALIS_OK;
}

ORVALIS_API uint32_t Orvalis_Terminate(void) {
    return orvl::platform::StartupTerminate() ? ORVALIS_OK : ORVALIS_FAILED;
}

ORVALIS_API uint32_t Orvalis_GetVersion(uint32_t* version, const char** versionText,
                                        uint32_t* reserved, const uint32_t** buildRecord) {
    // Each output is optional: a null pointer skips that value alone.
    if (version != nullptr) *version = ORVALIS_VERSION_NUMBER;
    if (versionText != nullptr) *versionText = ORVALIS_VERSION_TEXT;
    if (reserved != nullptr) *reserved = 0;
    if (buildRecord != nullptr) *buildRecord = kBuildRecord;
    return ORVALIS_OK;
}

ORVALIS_API uint32_t Orvalis_GetAPI(uint32_t suiteId, const void** suite) {
    try {
        const void* table = nullptr;
        // The id is checked before the output pointer, so an unknown id answers
        // ORVALIS_UNKNOWN_SUITE even when suite is null; on failure *suite is left untouched.
        if (orvl::GetSuiteById(suiteId, &table) != 0) return ORVALIS_UNKNOWN_SUITE;
        if (suite == nullptr || table == nullptr) return ORVALIS_FAILED;
        *suite = table;
        return ORVALIS_OK;
    } catch (...) {
        // No C++ exception may cross the C interface, so it becomes a status.
        return ORVALIS_FAILED;
    }
}

}  // extern "C"
