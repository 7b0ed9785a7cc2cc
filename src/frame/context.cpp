/*
 * Sets up reader and writer contexts and moves a writer's text to the bound stream. Text collects
 * in outBuffer_ until FlushOutput hands it to output_, which points at the context's own
 * hostOutput or at a stream given to BindOutput. Each rebinding flushes first, so text goes to the
 * stream that was bound when it was written.
 */
#include "frame/context.h"
#include "frame/parser_handle.h"

#include <algorithm>

#include "frame/xmlwriter/namespaces.h"

namespace orvl {

OrvalisUserData::OrvalisUserData() : uriList{kFXGNamespaceURI}, prefixList{""} {}
OrvalisUserData::~OrvalisUserData() = default;

const char* const*& ReportedAttributes(OrvalisUserData& context) { return context.attributes; }

OrvalisWriterUserData::OrvalisWriterUserData() {
    SetIndentWidth(indentWidth);
    // Joined from the lineBreak of this moment, by default giving ">\r\n"; a later change of
    // lineBreak does not reach it.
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
    // Has to precede Bind, because output_ may already be this same adapter. If the flush throws,
    // the old binding stays in force.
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
    // If Write throws or takes too few bytes, the text is lost with pending and outBuffer_ stays
    // empty.
    const uint64_t taken = output_->Write(pending.data(), pending.size());
    ThrowUnless(taken == pending.size(), kAdapterShortTransfer);
    pending.clear();
    outBuffer_.swap(pending);  // keep the capacity
}

void OrvalisWriterUserData::SetIndentWidth(int32_t width) {
    // Only the upper end is limited: 40000 becomes 32767, while -3 is stored as it is and gets an
    // empty indentUnit.
    indentWidth = std::min(width, kMaxIndentWidth);
    indentUnit.assign(indentWidth > 0 ? static_cast<std::size_t>(indentWidth) : 0, ' ');
}

OrvalisTLFData::OrvalisTLFData() {
    // Each stack starts with its default entry, so none is empty before the first push.
    textFlowStack.push_back(defaultTextFlow);
    paragraphStack.push_back(defaultParagraph);
    characterStack.push_back(defaultCharacter);
}
OrvalisTLFData::~OrvalisTLFData() = default;

OrvalisFXGData::OrvalisFXGData() = default;
OrvalisFXGData::~OrvalisFXGData() = default;

OrvalisTLFWriterData::OrvalisTLFWriterData() = default;
OrvalisTLFWriterData::~OrvalisTLFWriterData() = default;

OrvalisFXGWriterData::OrvalisFXGWriterData() { checksumStream.SetOwner(this); }
OrvalisFXGWriterData::~OrvalisFXGWriterData() = default;

OrvalisDKMWriterData::OrvalisDKMWriterData(uint32_t contentCheckFlag) {
    if (contentCheckFlag == 0) contentCheck = 0;
}
OrvalisDKMWriterData::~OrvalisDKMWriterData() = default;

OrvalisReaderUserData::OrvalisReaderUserData(std::unique_ptr<vtrs::ITRSFile> owned)
    : ownedFile(std::move(owned)) {}
OrvalisReaderUserData::~OrvalisReaderUserData() = default;

OrvalisTLFReaderData::OrvalisTLFReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisReaderUserData(std::move(owned)) {}
OrvalisTLFReaderData::~OrvalisTLFReaderData() = default;

OrvalisFXGReaderData::OrvalisFXGReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisTLFReaderData(std::move(owned)) {
    // The checksum stream drops every value while it has no owner. The pending flag, which the FXG
    // writer leaves off, lets values reach recordTemplate even with no element open.
    checksumStream.SetOwner(this);
    checksumStream.SetPending(true);
}
OrvalisFXGReaderData::~OrvalisFXGReaderData() = default;

OrvalisDKMReaderData::OrvalisDKMReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisTLFReaderData(std::move(owned)) {}
OrvalisDKMReaderData::~OrvalisDKMReaderData() = default;

}  // namespace orvl
