#include "document/stream_writers.h"

#include <memory>

#include "frame/context.h"
#include "frame/handle_registry.h"
#include "frame/xmlwriter/writer_errors.h"
#include "frame/xmlwriter/element_stack.h"
#include "frame/xmlwriter/namespaces.h"
#include "tlf/tlf_writer_core.h"

namespace orvl {
namespace {

constexpr uint64_t kCodeNullArgument = 9;
constexpr uint64_t kCodeRootWriter = 15;   // "Unable to create a root writer"
constexpr uint64_t kCodeCloseOutput = 37;  // "Unable to close output file stream."
constexpr uint64_t kCodeUnclosedElement = 12;  // "Mismatched tag encountered"

}  // namespace

vtrs::TRSError* CreateStreamWriter(DKMFile& document, OrvalisWriter** out, void* outputHandle,
                                   const OrvalisOutputStreamTable* outputTable,
                                   uint32_t writeDefaults) {
    if (out != nullptr) *out = nullptr;
    try {
        ThrowUnless(out != nullptr && outputHandle != nullptr, kCodeNullArgument);
        auto writer = std::make_unique<OrvalisDKMWriterData>(0);
        writer->BindHostOutput(outputHandle, outputTable, false);
        writer->tlf.startElement = &BeginTLFElement;
        writer->tlf.endElement = &EndTLFElement;
        writer->tlf.baseId = 1;
        PushNamespaceURI(*writer, kDKMNamespaceURI);
        writer->rootBegun = 1;
        writer->defaultsWritten = IsFlagSet(writeDefaults) ? 1 : 0;
        writer->supportedMajor = 2.0;
        writer->supportedMinor = 4.0;
        *out = WriterHandle(writer.release());
        return nullptr;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeRootWriter);
    }
}

ReleaseOutcome FlushAndDestroy(OrvalisUserData* context) {
    ReleaseOutcome outcome = ReleaseOutcome::kReleased;
    if (auto* writer = dynamic_cast<OrvalisWriterUserData*>(context)) {
        // Elements still open: the output ends inside them.
        if (!IsElementStackEmpty(*writer)) outcome = ReleaseOutcome::kOutputCut;
        try {
            writer->FlushOutput();
        } catch (...) {
            outcome = ReleaseOutcome::kStreamFailed;
        }
    }
    delete context;
    return outcome;
}

vtrs::TRSError* ReleaseWriter(DKMFile& document, OrvalisWriter* writer) {
    if (writer == nullptr) return nullptr;
    // A released or foreign handle is refused without being read.
    if (!IsLiveHandle(writer, HandleKind::kContext)) {
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter);
    }
    switch (FlushAndDestroy(ContextFromWriterHandle(writer))) {
        case ReleaseOutcome::kReleased: return nullptr;
        case ReleaseOutcome::kOutputCut:
            return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeUnclosedElement);
        case ReleaseOutcome::kStreamFailed: break;
    }
    return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeCloseOutput);
}

}  // namespace orvl
