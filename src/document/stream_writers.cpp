/*
 * Sets up a writer over a host's output stream and takes writers down again. Creation gives up its
 * ownership with the handle it stores, so the context then lives until a release call deletes it.
 * Release checks the handle, flushes and deletes, then turns the outcome into a code in the
 * document's record.
 */
#include "document/stream_writers.h"

#include "document/entry_streams.h"

#include <memory>

#include "frame/context/context.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/handle_registry.h"
#include "tlf/tlf_writer_core.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

vtrs::TRSError* CreateStreamWriter(DKMFile& document, OrvalisWriter** out, void* outputHandle,
                                   const OrvalisOutputStreamTable* outputTable,
                                   uint32_t writeDefaults) {
    if (out != nullptr) *out = nullptr;
    try {
        ThrowUnless(out != nullptr && outputHandle != nullptr, kCodeInvalidParameter);
        // Owned here until the handle is made, so a throw from any setup step below frees the
        // half-built writer.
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
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeCreateRootWriter);
    }
}

ReleaseOutcome FlushAndDestroy(OrvalisUserData* context) {
    ReleaseOutcome outcome = ReleaseOutcome::kReleased;
    // A context that is no writer has nothing to flush and is just deleted.
    if (auto* writer = dynamic_cast<OrvalisWriterUserData*>(context)) {
        // Elements still open: the output ends inside them.
        if (!IsElementStackEmpty(*writer)) outcome = ReleaseOutcome::kOutputCut;
        try {
            // A writer on a document entry finishes the entry too.
            if (auto* entryWriter = dynamic_cast<EntryWriterData*>(writer)) {
                entryWriter->FinishEntry();
            } else {
                writer->FlushOutput();
            }
        } catch (...) {
            // Replaces kOutputCut: a writer with open elements whose flush also throws is reported
            // as a stream failure.
            outcome = ReleaseOutcome::kStreamFailed;
        }
    }
    // Stands after the try block so that a failed flush still frees the context.
    delete context;
    return outcome;
}

vtrs::TRSError* ReleaseWriter(DKMFile& document, OrvalisWriter* writer) {
    if (writer == nullptr) return nullptr;
    // A released or foreign handle is refused without being read.
    if (!IsLiveHandle(writer, HandleKind::kContext)) {
        return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter);
    }
    // The handle is dead after this call even when a record is returned, so a caller must not
    // retry with it.
    switch (FlushAndDestroy(ContextFromWriterHandle(writer))) {
        case ReleaseOutcome::kReleased: return nullptr;
        case ReleaseOutcome::kOutputCut:
            return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeMismatchedTag);
        case ReleaseOutcome::kStreamFailed: break;
    }
    return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeCloseOutput);
}

}  // namespace orvl
