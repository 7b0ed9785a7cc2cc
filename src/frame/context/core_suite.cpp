// Suite 1, the core suite.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "frame/context/context.h"
#include "frame/entry_frame.h"
#include "frame/fxg_core_entry_bodies.h"
#include "frame/handle_registry.h"
#include "frame/library_object.h"
#include "frame/parser_handle.h"
#include "frame/suites.h"
#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/context/core_document_entries.h"
#include "orvalis/kt_item.h"

namespace orvl {

bool StringsEqual(const char* a, const char* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0;
}

namespace core {
namespace {

using vtrs::TRSError;

// Entries whose bodies belong to the FXG and document subsystems report the
// unknown-exception record until those subsystems provide them.
TRSError* NotAvailable() { return GetUnknownErrorRecord(); }

TRSError* ReleaseObject(void* object) {
    if (object == nullptr) return nullptr;
    // Listed library items belong to the caller; those of a document stay
    // with it until it is closed.
    if (IsLiveHandle(object, HandleKind::kItem)) {
        delete static_cast<IKTItem*>(object);
        return nullptr;
    }
    if (IsLiveHandle(object, HandleKind::kDocumentItem)) return GetUnknownErrorRecord();
    return static_cast<LibraryObject*>(object)->ReleaseFromHost();
}

TRSError* CreateInstance(OrvalisInstance** out) {
    auto* instance = new Orvalis();
    if (out == nullptr) {
        delete instance;
        return GetUnknownErrorRecord();
    }
    *out = reinterpret_cast<OrvalisInstance*>(static_cast<LibraryObject*>(instance));
    return nullptr;
}

TRSError* ReadFXG(const void* fxgEvents, void* fxgHandle, const void* tlfEvents, void* tlfHandle,
                  void* inputHandle, const OrvalisInputStreamTable* inputTable, uint32_t flags) {
    return ReadFXGDocument(fxgEvents, fxgHandle, tlfEvents, tlfHandle, inputHandle, inputTable,
                           flags);
}

TRSError* CreateFXGWriter(OrvalisWriter** out, void* outputHandle,
                          const OrvalisOutputStreamTable* outputTable) {
    return CreateFXGWriterOnStream(out, outputHandle, outputTable);
}

TRSError* ReleaseFXGWriter(OrvalisWriter* const* writer) { return ReleaseFXGWriterHandle(writer); }

TRSError* GetParserPosition(OrvalisParser* parser, uint32_t* line, uint32_t* column) {
    const auto* handle = reinterpret_cast<const ParserHandle*>(parser);
    if (line != nullptr) *line = handle != nullptr ? handle->CurrentLine() : 0;
    if (column != nullptr) *column = handle != nullptr ? handle->CurrentColumn() : 0;
    return nullptr;
}

TRSError* MangleFXGName(OrvalisWriter* const* writer, const char* name, const char** out,
                        uint32_t registerName) {
    return MangleFXGNameOnWriter(writer, name, out, registerName);
}

// Hands out a digest as 32 hexadecimal digits in the context's own text.
TRSError* HandOutDigest(OrvalisUserData& context, const uint8_t* digest, const char** out) {
    FormatDigestHex(digest, kMD5DigestSize, context.checksumText);
    *out = context.checksumText.c_str();
    return nullptr;
}

TRSError* GetParsedElementChecksum(OrvalisParser* parser, const char** out) {
    const auto* handle = reinterpret_cast<const ParserHandle*>(parser);
    OrvalisUserData* context = handle != nullptr ? handle->UserData() : nullptr;
    if (context == nullptr || out == nullptr) return GetUnknownErrorRecord();
    const ElementRecord* element = nullptr;
    if (context->subtreeHashMode != kHashOff) {
        element = context->recordTemplate.id != kNoElementId ? &context->recordTemplate
                                                             : TopOpenElement(*context);
    }
    if (element == nullptr) {
        return FillRecord(&context->record, ORVALIS_DOMAIN_FXG_READER, kFXGReaderNoChecksum,
                          ORVALIS_SEVERITY_FATAL);
    }
    // The element's own stream goes on collecting; a copy is finished.
    vtrs::MD5BinBufferedOutputStream copy(element->md5);
    return HandOutDigest(*context, copy.Finish(), out);
}

TRSError* GetElementChecksum(OrvalisWriter* writer, const char** out) {
    // A released or foreign writer is refused without being read.
    if (!IsLiveHandle(writer, HandleKind::kContext) || out == nullptr) return GetUnknownErrorRecord();
    OrvalisUserData* context = ContextFromWriterHandle(writer);
    const auto& digest = context->lastDigest;
    const bool kept = std::any_of(digest.begin(), digest.end(), [](uint8_t b) { return b != 0; });
    if (context->subtreeHashMode == kHashOff || !kept) {
        // Severity 3: the writer refuses every later call.
        return FillRecord(&context->record, ORVALIS_DOMAIN_WRITER, kCodeElementChecksum,
                          ORVALIS_SEVERITY_FATAL);
    }
    return HandOutDigest(*context, digest.data(), out);
}

TRSError* IsAttributePresent(OrvalisParser* parser, const char* name, uint32_t* present) {
    if (present == nullptr) return nullptr;
    *present = 0;
    const auto* handle = reinterpret_cast<const ParserHandle*>(parser);
    const OrvalisUserData* context = handle != nullptr ? handle->UserData() : nullptr;
    if (context == nullptr || context->attributes == nullptr) return nullptr;
    for (const char* const* pair = context->attributes; pair[0] != nullptr; pair += 2) {
        if (StringsEqual(pair[0], name)) {
            *present = 1;
            break;
        }
    }
    return nullptr;
}

TRSError* Reserved() { return nullptr; }
TRSError* ReservedEntry14() { return Reserved(); }
TRSError* ReservedEntry15() { return Reserved(); }
TRSError* ReservedEntry16() { return Reserved(); }
TRSError* ReservedEntry19() { return Reserved(); }
TRSError* ReservedEntry20() { return Reserved(); }

TRSError* ReadFXGVersion(void* inputHandle, const OrvalisInputStreamTable* inputTable,
                         double* version) {
    return ReadFXGVersionDocument(inputHandle, inputTable, version);
}

TRSError* ReleaseFXGWriterB(OrvalisWriter* const* writer) { return ReleaseFXGWriter(writer); }


}  // namespace
}  // namespace core

namespace {

// One constant per entry: the frame around the frame's own body or the
// document layer's.
namespace slot {
#define ORVALIS_CORE_SLOT_Framed(name) \
    inline constexpr OrvCore_##name##_fn name = &CoreFrame<&core::name>::Call;
#define ORVALIS_CORE_SLOT_Document(name) \
    inline constexpr OrvCore_##name##_fn name = &CoreFrame<&core_document::name>::Call;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) ORVALIS_CORE_SLOT_##kind(name)
#include "orvalis/core_suite.def"
#undef ORVALIS_CORE_SLOT_Document
#undef ORVALIS_CORE_SLOT_Framed
}  // namespace slot

#define ORVALIS_SUITE_LIST "orvalis/core_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisCoreSuite
#define ORVALIS_SUITE_WORDS ORVALIS_CORE_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kCoreSuite
#define ORVALIS_SUITE_ENTRY(name) slot::name
#include "frame/suite_table.h"

}  // namespace

const void* GetCoreSuite() { return &kCoreSuite; }

}  // namespace orvl
