// The DKM writer context, the handle hosts hold, the document version kept
// in it, and the shared writer core it writes through. The same context is
// the handle of the TLF writer suite for TLF written on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dkm/writer/dkm_version.h"
#include "tlf/tlf_context.h"
#include "frame/handle_registry.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/xmlwriter/xml_text.h"
#include "orvalis/core_suite.h"

namespace orvl {

// The state a writer of another vocabulary keeps in a DKM writer context
// (the JSX writer's), made by that writer when it first needs it.
class DKMWriterExtension {
public:
    virtual ~DKMWriterExtension() = default;
};

// A TLF-capable writer and the DKM writer's own state.
class OrvalisDKMWriterData : public OrvalisTLFWriterData {
public:
    // contentCheckFlag 0 starts with the content check off.
    explicit OrvalisDKMWriterData(uint32_t contentCheckFlag);
    ~OrvalisDKMWriterData() override;

    uint32_t pointCount = 0;
    uint32_t envelopePointCount = 8;
    uint32_t gradientEntryCount = 0;
    uint32_t widthPointCount = 0;
    std::string edgesText;
    uint64_t edgesLineStart = 0;
    uint32_t edgesState = 0;  // bits as in dkm/writer/edges.h
    std::string cubicsText;
    uint64_t cubicsLineStart = 0;
    uint32_t cubicsState = 0;
    uint8_t rawXml = 0;
    uint8_t gradientOpen = 0;
    // Export properties of the script output this context also serves:
    // verbose path data, its in-guide-layer override, suppressed namespace
    // declarations.
    uint8_t jsxVerbosePathData = 0;
    uint8_t jsxInGuideLayer = 0;
    uint8_t jsxSuppressNamespaceDecls = 0;
    // The element begin and end that the Open and Close rows call: the DKM
    // writer core's while null. A writer of another vocabulary that runs
    // element rows on this context sets its own for the length of its call.
    void (*rowsBegin)(OrvalisDKMWriterData& writer, int32_t id) = nullptr;
    void (*rowsEnd)(OrvalisDKMWriterData& writer, int32_t id) = nullptr;
    std::unique_ptr<DKMWriterExtension> extension;
};

// The host's handle of a DKM writer context (the address of its common
// part) and back.
inline OrvalisDKMWriterData* DKMWriterFromHandle(OrvalisWriter* handle) {
    // A released or foreign handle is never read, and the handle of a
    // writer of another vocabulary (FXG, a plain TLF writer) is not one.
    if (!IsLiveHandle(handle, HandleKind::kContext)) return nullptr;
    OrvalisUserData* context = ContextFromWriterHandle(handle);
    return context != nullptr ? dynamic_cast<OrvalisDKMWriterData*>(context) : nullptr;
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
