/*
 * Writes the start and end tags of TLF elements and turns failures into the writer's error record.
 * A start tag is left without its ">" so that attributes can still follow; the next start or end
 * call reads writerState to see whether to finish that tag, close it as "/>" or lay out a new
 * line. Entries reach the tag code through the callbacks in w.tlf. Both sides share the element
 * stack, writerState, depth and pendingText, so starts and ends must nest.
 */
#include "tlf/tlf_writer_core.h"

#include <string>

#include "frame/handle_registry.h"
#include "frame/io/host_call.h"
#include "frame/static_records.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/xmlwriter/xml_text.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_context.h"

namespace orvl {
namespace {

constexpr uint32_t kCollapse = kWhiteSpaceCollapse;

void TakePendingText(OrvalisWriterUserData& w, std::string& out) {
    out += w.pendingText;
    w.pendingText.clear();
}

// "<" or "</", the innermost namespace prefix and ":" when there is one, and
// the element's name.
void AppendTagName(const OrvalisTLFWriterData& w, std::string& out, uint32_t id) {
    const std::string& prefix = CurrentNamespacePrefix(w);
    if (!prefix.empty()) {
        out += prefix;
        out += ':';
    }
    out += TLFElementName(static_cast<int32_t>(id));
}

}  // namespace

bool IsTLFLineBreakElement(uint32_t id, uint32_t whiteSpaceMode) {
    if (id == kTLFTextFlow || id == kTLFImage) return true;
    // The range test relies on the ids running in element order: with base 1, div is 2 and
    // linkActiveFormat 10, so br (11) and tab (12) fall outside it. Id 2 passes in mode 2 and
    // fails in mode 0.
    return id >= kTLFDiv && id <= kTLFLinkActiveFormat && whiteSpaceMode == kCollapse;
}

bool TakesTLFLayout(const OrvalisTLFWriterData& w) {
    if (w.preserveSpace) return true;
    // The paragraph's id in the context's id space; unknown elements between
    // it and the tag do not end it.
    const uint32_t paragraph = w.tlf.baseId + kTLFIndexParagraph;
    // BeginTLFElement pushes a p after writing its start tag and EndTLFElement pops it after the
    // end tag, so the start tag still takes part in the layout and the end tag does not.
    for (const ElementRecord& open : w.elementStack)
        if (open.id == paragraph) return false;
    return true;
}

void BeginTLFElement(OrvalisTLFWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisTLFWriterData& w = *writer;
    const auto uid = static_cast<uint32_t>(id);
    // The content model is asked first, so a refused element has added nothing to the buffer or
    // the stack.
    const uint32_t code = CheckTLFContentModel(uid, w, false);
    RequireTLF(code == 0, w, static_cast<int32_t>(code));

    const bool layout = TakesTLFLayout(w);
    const bool lineBreak = layout && IsTLFLineBreakElement(uid, w.tlf.whiteSpaceMode);
    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        out += StartTagEnd(w, lineBreak);
        // p, span and br stay at their parent's level.
        if (layout && uid != kTLFParagraph && uid != kTLFSpan && uid != kTLFBreak) ++w.depth;
        if (w.preserveSpace) TakePendingText(w, out);
        if (lineBreak) AppendIndentation(w, out);
    } else if (w.writerState == kStateAfterEndTag) {
        if (w.preserveSpace) {
            TakePendingText(w, out);
        } else if (lineBreak) {
            out += w.lineBreak;
            AppendIndentation(w, out);
        }
    }
    out += '<';
    AppendTagName(w, out, uid);
    w.MaybeFlushOutput();

    w.writerState = kStateStartTagOpen;
    ResetElementRecord(w.recordTemplate);
    w.recordTemplate.id = uid;
    PushOpenElement(w, ElementRecord(w.recordTemplate));
    ++w.elementCounter;
}

void EndTLFElement(OrvalisTLFWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisTLFWriterData& w = *writer;
    const auto uid = static_cast<uint32_t>(id);
    const ElementRecord* top = TopOpenElement(w);
    RequireTLF(top != nullptr && top->id == uid, w, kCodeMismatchedTag);

    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        out += "/>";
        if (w.preserveSpace) TakePendingText(w, out);
    } else {
        // The line break goes in only when a child's end tag came last; after text it would become
        // part of the content.
        if (w.writerState == kStateAfterEndTag && TakesTLFLayout(w) &&
            IsTLFLineBreakElement(uid, w.tlf.whiteSpaceMode)) {
            w.DecrementDepth();
            if (w.preserveSpace) TakePendingText(w, out);
            else out += w.lineBreak;
            AppendIndentation(w, out);
        }
        out += "</";
        AppendTagName(w, out, uid);
        out += '>';
    }
    w.MaybeFlushOutput();

    // The tag name above needs the prefix still in force, so the namespace scopes go only after
    // it. They go before the record, which holds scopesBefore.
    PopElementNamespaceScopes(w);
    PopOpenElement(w);
    w.writerState = kStateAfterEndTag;
}

// Callers count on not getting past a false condition: WriteTLFBeginUnknownElement builds a view
// from its name soon after testing it for null here.
void RequireTLF(bool condition, OrvalisTLFWriterData& w, int32_t code) {
    if (condition) return;
    CheckWriterCondition(false, w, code);
    ThrowError(static_cast<uint32_t>(code));
}

void StartTLFElementAt(OrvalisTLFWriterData& w, uint32_t k) {
    // Both callbacks are checked at the start too, so that no element begins that could not be
    // ended.
    RequireTLF(w.tlf.startElement != nullptr && w.tlf.endElement != nullptr, w,
               kCodeInvalidElement);
    // Element 2 becomes id 3 with base 1 and id 355 with base 353.
    w.tlf.startElement(&w, static_cast<int32_t>(w.tlf.baseId + k));
}

void EndTLFElementAt(OrvalisTLFWriterData& w, uint32_t k) {
    RequireTLF(w.tlf.startElement != nullptr && w.tlf.endElement != nullptr, w,
               kCodeInvalidElement);
    w.tlf.endElement(&w, static_cast<int32_t>(w.tlf.baseId + k));
}

OrvalisTLFWriterData* TLFWriterFromHandle(OrvalisWriter* handle) {
    // A released or foreign handle is never read.
    if (!IsLiveHandle(handle, HandleKind::kContext)) return nullptr;
    OrvalisUserData* context = ContextFromWriterHandle(handle);
    return context != nullptr ? dynamic_cast<OrvalisTLFWriterData*>(context) : nullptr;
}

namespace {

// The flush and the close have a try block each: a failing flush must not keep the stream from
// being closed, and neither failure may replace the exception being handled.
void RecordTLFCaughtError(OrvalisTLFWriterData& w, uint32_t code) {
    try {
        w.FlushOutput();
    } catch (...) {
        // The stream failed; what was buffered cannot reach it.
    }
    try {
        if (vtrs::ITRSOutputStream* stream = w.Output(); stream != nullptr) stream->Close();
    } catch (...) {
        // A failing close changes nothing: the stream is done with.
    }
    // A failure raised through CheckWriterCondition is recorded already.
    // Anything else (a host stream's failure, a short write, a name-table
    // index) is recorded now: with the stream closed the writer cannot go
    // on, so it refuses every later call.
    if (w.record.severity < ORVALIS_SEVERITY_ERROR) {
        SetError(&w.record, static_cast<int32_t>(code), ORVALIS_SEVERITY_FATAL);
        KeepFailureSeverity(&w.record);
    }
    w.record.caughtCode = code;
}

}  // namespace

bool RecordTLFEntryFailure(OrvalisTLFWriterData& w, int32_t unexpectedCode) {
    try {
        // Rethrows the exception the caller is handling, to sort it by type. Outside a handler
        // this statement would end the process through std::terminate.
        throw;
    } catch (const error& e) {
        RecordTLFCaughtError(w, e.code());
        return true;
    } catch (...) {
        SetError(&w.record, unexpectedCode, ORVALIS_SEVERITY_FATAL);
        return false;
    }
}

vtrs::TRSError* TLFNullWriterRecord() {
    return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter, ORVALIS_SEVERITY_FATAL>();
}

}  // namespace orvl
