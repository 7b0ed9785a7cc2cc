// The writer context as the DKM writer sees it: the handle hosts hold, the
// document version kept in it, and the shared writer core it writes through.
#pragma once

#include "dkm/writer/dkm_version.h"
#include "frame/context.h"
#include "frame/handle_registry.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/xmlwriter/element_stack.h"
#include "frame/xmlwriter/writer_errors.h"
#include "frame/xmlwriter/xml_text.h"
#include "orvalis/core_suite.h"

namespace orvl {

// The host's handle of a DKM writer context (the address of its common
// part) and back.
inline OrvalisDKMWriterData* DKMWriterFromHandle(OrvalisWriter* handle) {
    // A released or foreign handle is never read.
    if (!IsLiveHandle(handle, HandleKind::kContext)) return nullptr;
    return static_cast<OrvalisDKMWriterData*>(ContextFromWriterHandle(handle));
}
inline OrvalisWriter* DKMWriterHandle(OrvalisDKMWriterData* writer) { return WriterHandle(writer); }

inline DKMDocumentVersion DocumentVersionOf(const OrvalisUserData& context) {
    return {context.documentVersion, context.documentMajor, context.documentMinor};
}
inline void SetDocumentVersion(OrvalisUserData& context, const DKMDocumentVersion& version) {
    context.documentVersion = version.number;
    context.documentMajor = version.major;
    context.documentMinor = version.minor;
}

}  // namespace orvl
