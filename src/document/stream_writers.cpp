#include "document/stream_writers.h"

#include <memory>

#include "frame/context.h"
#include "frame/xmlwriter/element_stack.h"
#include "frame/xmlwriter/namespaces.h"
#include "tlf/tlf_writer_core.h"

namespace orvl {

vtrs::TRSError* CreateStreamWriter(DKMFile& document, OrvalisWriter** out, void* outputHandle,
                                   const OrvalisOutputStreamTable* outputTable,
                                   uint32_t writeDefaults) {
    if (out != nullptr) *out = nullptr;
    try {
        ThrowUnless(out != nullptr && outputHandle != nullptr, kCodeInvalidParameter);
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

bool FlushAndDestroy(OrvalisUserData* context) {
    bool flushed = true;
    if (auto* writer = dynamic_cast<OrvalisWriterUserData*>(context)) {
        try {
            writer->FlushOutput();
        } catch (...) {
            flushed = false;
        }
    }
    delete context;
    return flushed;
}

vtrs::TRSError* ReleaseWriter(DKMFile& document, OrvalisWriter* writer) {
    if (writer == nullptr) return nullptr;
    if (FlushAndDestroy(ContextFromWriterHandle(writer))) return nullptr;
    return FailDocument(document, ORVALIS_DOMAIN_WRITER, kCodeCloseOutput);
}

}  // namespace orvl
