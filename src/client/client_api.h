// The client layer's one way into the library: a process-wide binding of the
// library's export functions. A host that links the library binds its
// exports; one that loads it at run time binds the addresses it looked up;
// tests bind fakes. Client classes never name an export themselves.
//
// The binding is process-wide and unguarded: bind before the first client
// object is made, from one thread.
#pragma once

#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl {

struct ClientExports {
    Orvalis_GetAPI_fn getAPI = nullptr;
    Orvalis_GetVersion_fn getVersion = nullptr;
    Orvalis_IsInitialized_fn isInitialized = nullptr;
};

// Replaces the binding; a default ClientExports unbinds.
void BindClientExports(const ClientExports& exports);
const ClientExports& BoundClientExports();

// The suite of `id` into *out: the bound GetAPI's answer (0, 1 for an
// unknown id, 2 for a failure); 2 without a call when nothing is bound or
// out is null. The context is not used.
uint32_t ClientGetAPI(void* context, uint32_t id, const void** out);

// The bound GetVersion's answer; 2 without a call when nothing is bound.
uint32_t ClientGetVersion(uint32_t* version, const char** versionText, uint32_t* reserved,
                          const uint32_t** buildRecord);

// The bound IsInitialized's answer; 2 (and *initialized 0) when nothing is
// bound.
uint32_t ClientIsInitialized(uint32_t* initialized);

}  // namespace orvl
