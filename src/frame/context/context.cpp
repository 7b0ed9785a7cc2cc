#include "frame/context/context.h"
#include "frame/parser_handle.h"

#include <algorithm>

#include "frame/handle_registry.h"
#include "frame/vocabulary/namespaces.h"

namespace orvl {

// Every context is a live handle from construction to destruction (a
// writer's handle is its context).
OrvalisUserData::OrvalisUserData() : uriList{kFXGNamespaceURI}, prefixList{""} {
    RegisterHandle(this, HandleKind::kContext);
}
OrvalisUserData::~OrvalisUserData() { UnregisterHandle(this, HandleKind::kContext); }

const char* const*& ReportedAttributes(OrvalisUserData& context) { return context.attributes; }

OrvalisWriterUserData::OrvalisWriterUserData() {
    // Room for a full buffer and the step that passes the flush size, so
    // that writing never grows it piecewise.
    outBuffer_.reserve(kOutputFlushSize + 4096);
    SetIndentWidth(indentWidth);
    startTagEnd = ">" + lineBreak;
}

OrvalisWriterUserData::~OrvalisWriterUserData() {
    try {
        FlushOutput();
    } catch (...) {
        // A destructor cannot report; whoever needed the failure flushed first.
    }
}

void OrvalisWriterUserData::BindHostOutput(void* handle, const OrvalisOutputStreamTable* table,
                                           bool owns) {
    FlushOutput();
    hostOutput.Bind(handle, table, owns);
    sharedOutput_.reset();
    output_ = &hostOutput;
}

void OrvalisWriterUserData::BindOutput(std::shared_ptr<vtrs::ITRSOutputStream> stream) {
    FlushOutput();
    sharedOutput_ = std::move(stream);
    output_ = sharedOutput_ ? sharedOutput_.get() : &hostOutput;
}

void OrvalisWriterUserData::BindOutput(vtrs::ITRSOutputStream* stream) {
    FlushOutput();
    sharedOutput_.reset();
    output_ = stream != nullptr ? stream : &hostOutput;
}

void OrvalisWriterUserData::FlushOutput() {
    if (outBuffer_.empty()) return;
    // The buffer is emptied first, so a failing stream is not handed the
    // same bytes again by a later flush.
    std::string pending;
    pending.swap(outBuffer_);
    const uint64_t taken = output_->Write(pending.data(), pending.size());
    ThrowUnless(taken == pending.size(), kAdapterShortTransfer);
    pending.clear();
    outBuffer_.swap(pending);  // keep the capacity
}

void OrvalisWriterUserData::SetOutputFlushSize(std::size_t size) {
    flushSize_ = size;
    outBuffer_.reserve(size + 4096);
}

void OrvalisWriterUserData::SetIndentWidth(int32_t width) {
    indentWidth = std::min(width, kMaxIndentWidth);
    indentUnit.assign(indentWidth > 0 ? static_cast<std::size_t>(indentWidth) : 0, ' ');
}

OrvalisReaderUserData::OrvalisReaderUserData(std::unique_ptr<vtrs::ITRSFile> owned)
    : ownedFile(std::move(owned)) {}
OrvalisReaderUserData::~OrvalisReaderUserData() = default;

}  // namespace orvl
