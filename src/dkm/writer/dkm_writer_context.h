// The writer context as the DKM writer sees it: the handle hosts hold, and
// the context fields the DKM writer uses.
#pragma once

#include "dkm/writer/provisional_context.h"
#include "orvalis/core_suite.h"

namespace orvl {

// The host's handle of a DKM writer context and back.
inline OrvalisDKMWriterData* DKMWriterFromHandle(OrvalisWriter* handle) {
    return reinterpret_cast<OrvalisDKMWriterData*>(handle);
}
inline OrvalisWriter* DKMWriterHandle(OrvalisDKMWriterData* writer) {
    return reinterpret_cast<OrvalisWriter*>(writer);
}

}  // namespace orvl
