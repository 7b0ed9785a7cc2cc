/*
 * Holds one process-wide set of library export functions and forwards client calls to it.
 * BindClientExports replaces the whole set, and each forwarder looks its function up again on
 * every call, so a new binding takes effect at once and a missing function gives ORVALIS_FAILED.
 */
#include "client/client_api.h"

namespace orvl {
namespace {

ClientExports& Binding() {
    static ClientExports exports;
    return exports;
}

}  // namespace

void BindClientExports(const ClientExports& exports) { Binding() = exports; }

const ClientExports& BoundClientExports() { return Binding(); }

uint32_t ClientGetAPI(void* /*context*/, uint32_t id, const void** out) {
    const Orvalis_GetAPI_fn getAPI = Binding().getAPI;
    if (getAPI == nullptr || out == nullptr) return ORVALIS_FAILED;
    return getAPI(id, out);
}

uint32_t ClientGetVersion(uint32_t* version, const char** versionText, uint32_t* reserved,
                          const uint32_t** buildRecord) {
    const Orvalis_GetVersion_fn getVersion = Binding().getVersion;
    if (getVersion == nullptr) return ORVALIS_FAILED;
    return getVersion(version, versionText, reserved, buildRecord);
}

uint32_t ClientIsInitialized(uint32_t* initialized) {
    const Orvalis_IsInitialized_fn isInitialized = Binding().isInitialized;
    if (isInitialized == nullptr) {
        // The flag is cleared here because no library call will store it.
        if (initialized != nullptr) *initialized = 0;
        return ORVALIS_FAILED;
    }
    return isInitialized(initialized);
}

}  // namespace orvl
