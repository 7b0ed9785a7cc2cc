#include "fxg/fxg_writer_core.h"

#include <string>
#include <typeinfo>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/handle_registry.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/path_data.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_content_model.h"
#include "fxg/fxg_ids.h"
#include "tlf/tlf_writer_core.h"

namespace orvl {
namespace {

using namespace fxg;

// Flag 0 of an element record: whether its tags take line breaks and
// indentation (set in a fresh record).
constexpr int kFlagFormatted = 0;

bool IsRichTextElement(uint32_t id) { return id >= kDiv && id <= kImg; }

// Rich text elements other than br and tab are formatted only while the
// white-space mode collapses.
bool RichTextFormatted(const OrvalisFXGWriterData& w, uint32_t id) {
    return id != kBr && id != kTab && w.tlf.whiteSpaceMode == kWhiteSpaceCollapse;
}

void TakePendingText(OrvalisWriterUserData& w, std::string& out) {
    out += w.pendingText;
    w.pendingText.clear();
}

void AppendTagName(const OrvalisFXGWriterData& w, std::string& out, uint32_t id) {
    const std::string& prefix = CurrentNamespacePrefix(w);
    if (!prefix.empty()) {
        out += prefix;
        out += ':';
    }
    out += FXGElementName.names[id];
}

// The pending path data as the last attribute of the open Path start tag,
// unescaped: only parsed path data and number texts reach it.
void WritePathDataAttribute(OrvalisFXGWriterData& w) {
    if (w.subtreeHashMode != kHashOff) {
        w.checksumStream.WriteString("data");
        PathDataChecksumHandler handler(&w.checksumStream);
        // The data parses (BeginPath keeps only data that does, commands
        // append valid text); a failure would change nothing here.
        ParsePathData(w.pathBuffer.data(), w.pathBuffer.size(),
                      static_cast<void*>(static_cast<IFXGHandler*>(&handler)), nullptr);
    }
    std::string& out = w.OutputBuffer();
    out += " data=\"";
    out += w.pathBuffer;
    out += '"';
    w.pathBuffer.clear();
    w.lastPathCommand = kNoPathCommand;
}

// What PushOpenElement does with a copy of the fresh record template (an id
// and flags, no name, its digest not started), with the stack's own record
// reset in place rather than a copy made and moved in.
void PushTemplateRecord(OrvalisFXGWriterData& w) {
    const uint32_t scopes = static_cast<uint32_t>(w.namespaceScopes.size());
    ElementRecord& record = w.elementStack.emplace_back();
    record.id = w.recordTemplate.id;
    record.flags = w.recordTemplate.flags;
    record.scopesBefore = scopes;
    w.lastDigest = {};
}

bool PathDataPending(const OrvalisFXGWriterData& w, const ElementRecord* element) {
    return element != nullptr && element->id == kPath && !w.pathBuffer.empty();
}

}  // namespace

void BeginFXGElement(OrvalisFXGWriterData& w, uint32_t id) {
    bool formatted = !IsRichTextElement(id) || RichTextFormatted(w, id);
    const ElementRecord* parent = TopOpenElement(w);

    RequireTLF(id >= 1 && id <= kLastElement, w, kCodeInvalidElement);
    RequireTLF(!(parent != nullptr && parent->id == kGraphic &&
                 w.privateElementState == kPrivateClosed && id != kMaskProperty),
               w, kCodePrivateElementNotLast);
    RequireTLF(w.pathState != kPathDataOpen, w, kCodePathDataState);
    if (w.privateElementState == kPrivateOpen && id != kVariantContent) {
        w.fxg.fxgInsidePrivate = 1;
    } else {
        const uint32_t code = CheckFXGContentModel(id, w, false);
        RequireTLF(code == 0, w, static_cast<int32_t>(code));
        parent = TopOpenElement(w);
    }
    if (w.pathState == kPathTagOpen) w.pathState = kPathIdle;
    if (w.preserveSpace != 0 || w.writerState == kStateNothingPending) formatted = false;

    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        if (PathDataPending(w, parent)) WritePathDataAttribute(w);
        out += StartTagEnd(w, formatted);
        if (w.preserveSpace != 0) TakePendingText(w, out);
        if (formatted) AppendIndentation(w, out);
    } else if (w.writerState == kStateAfterEndTag || w.writerState == kStateAfterNamespacedText) {
        if (w.preserveSpace != 0) {
            TakePendingText(w, out);
        } else if (formatted) {
            out += w.lineBreak;
            AppendIndentation(w, out);
        }
    }
    if (formatted || id == kGraphic) ++w.depth;
    out += '<';
    AppendTagName(w, out, id);
    w.MaybeFlushOutput();

    w.writerState = kStateStartTagOpen;
    if (id == kGraphic) w.rootBegun = 1;
    ResetElementRecord(w.recordTemplate);
    w.recordTemplate.id = id;
    if (id != kGraphic) w.recordTemplate.flags[kFlagFormatted] = formatted ? 1 : 0;
    PushTemplateRecord(w);
    ++w.elementCounter;
    if (w.privateElementState != kPrivateOpen && id != kPlaceObject && id != kPrivate)
        w.checksumStream.WriteString(FXGElementName.names[id]);
}

void WritePendingPathData(OrvalisFXGWriterData& w) {
    if (w.writerState == kStateStartTagOpen && PathDataPending(w, TopOpenElement(w)))
        WritePathDataAttribute(w);
}

void EndFXGElement(OrvalisFXGWriterData& w, uint32_t id) {
    bool formatted = id == kContentProperty || IsRichTextElement(id) ? RichTextFormatted(w, id)
                                                                      : true;
    RequireTLF(id >= 1 && id <= kLastElement, w, kCodeInvalidElement);
    const ElementRecord* top = TopOpenElement(w);
    RequireTLF(top != nullptr && top->id == id, w, kCodeMismatchedTag);
    if (w.preserveSpace != 0 || w.writerState == kStateNothingPending) formatted = false;
    const bool recordFormatted = top->flags[kFlagFormatted] != 0;

    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        if (PathDataPending(w, top)) WritePathDataAttribute(w);
        out += "/>";
        if (recordFormatted) w.DecrementDepth();
        if (w.preserveSpace != 0) TakePendingText(w, out);
    } else {
        if (recordFormatted) w.DecrementDepth();
        if (formatted && recordFormatted) {
            out += w.lineBreak;
            AppendIndentation(w, out);
        } else if (w.preserveSpace != 0) {
            TakePendingText(w, out);
        }
        out += "</";
        AppendTagName(w, out, id);
        out += '>';
    }
    w.MaybeFlushOutput();

    // The element's digest is kept as the last digest, which can be asked
    // for only while subtree hashing is on; without it the digest is not made.
    if (w.subtreeHashMode != kHashOff)
        PopOpenElement(w);
    else
        w.elementStack.pop_back();
    w.writerState = kStateAfterEndTag;
    PopNamespaceScope(w);
}

namespace {

OrvalisFXGWriterData& FXGWriterForTLF(OrvalisTLFWriterData* writer, int32_t id) {
    // The writer class has no subclasses: its exact type is compared
    // (cheaper than a cast search, and asked for every rich text element).
    ThrowUnless(writer != nullptr && typeid(*writer) == typeid(OrvalisFXGWriterData),
                kCodeInvalidParameter);
    auto* w = static_cast<OrvalisFXGWriterData*>(writer);
    RequireTLF(IsRichTextElement(static_cast<uint32_t>(id)), *w, kCodeInvalidElement);
    return *w;
}

}  // namespace

void BeginFXGElementForTLF(OrvalisTLFWriterData* writer, int32_t id) {
    BeginFXGElement(FXGWriterForTLF(writer, id), static_cast<uint32_t>(id));
}

void EndFXGElementForTLF(OrvalisTLFWriterData* writer, int32_t id) {
    EndFXGElement(FXGWriterForTLF(writer, id), static_cast<uint32_t>(id));
}

OrvalisFXGWriterData* FXGWriterFromHandle(OrvalisWriter* handle) {
    // A released or foreign handle is never read. The writer class has no
    // subclasses, so its exact type is compared (cheaper than a cast search,
    // and asked on every call).
    if (!IsLiveHandle(handle, HandleKind::kContext)) return nullptr;
    OrvalisUserData* context = ContextFromWriterHandle(handle);
    if (context == nullptr || typeid(*context) != typeid(OrvalisFXGWriterData)) return nullptr;
    return static_cast<OrvalisFXGWriterData*>(context);
}

}  // namespace orvl
