// The TLF reader: TLF text-layout markup turned into calls of a host event
// table laid out like the TLF writer suite.
//
// It runs on an OrvalisTLFReaderData context in three settings: on its own
// (tlf_reader_driver.h installs the seven TLFReader_* callbacks below), and
// inside FXG and DKM documents, whose readers do their own element lookup
// and call TLFStartElement / TLFEndElement with the TLF id (FXG id - 46,
// DKM id - 352) and share the text operations of this header.
//
// Context fields used (tlf/tlf_context.h):
//   tlfEventTable, tlfEventHandle  the host's table (may be null: no event is
//                                  sent) and the first argument of each call;
//                                  see IsAcceptedTLFEventTable.
//   parser                         the orvl::XmlParser of the parse (may be
//                                  null): line and column of reports, and
//                                  stopped with code 28 by ReportTLFError.
//   tlfElementId                   the element being handled (-1 none).
//   tlfSecondElementId             the TLF id last handed to TLFStartElement.
//   inContent                      text content state, as a signed value:
//                                  0 outside TLF text, 1 inside a TextFlow (or
//                                  an FXG `content` property), -1 inside a
//                                  link format.
//   recordTemplate, elementStack   the element being started, the open ones
//                                  (TLF ids, 14 unknown elements, -1
//                                  placeholders of refused elements).
//   pendingCharacterData, inCData  text collected since the last flush.
//   tlf                            format stacks and flags.
//   uriList                        its last entry is the document's namespace.
//   documentMajor/Minor, supportedMajor/Minor
//                                  a document newer than the library keeps
//                                  unknown attributes and elements quietly.
//   checksumStream                 attribute groups and text are hashed while
//                                  it is hashing.
//
// Results are the host's error records (null for success). Every TLFReader_*
// callback catches what it raises and reports it through ReportTLFError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/context/context.h"
#include "orvalis/orvalis.h"
#include "orvalis/tlf_writer_suite.h"
#include "tlf/tlf_context.h"

namespace orvl {

// ---- Stand-alone parser callbacks ------------------------------------------

// `name` is an expat triplet (URI '^' local name '^' prefix), `attributes`
// the null-ended list of name/value pairs.
void TLFReader_StartElementHandler(OrvalisTLFReaderData& context, const char* name,
                                   const char** attributes);
void TLFReader_EndElementHandler(OrvalisTLFReaderData& context, const char* name);
// Character data is collected until the next tag (see FlushPendingTLFText),
// with room for a scan block kept past it. Collecting into room already there
// is done in place; AppendTLFCharacterData makes the room.
inline constexpr size_t kTLFTextScanRoom = 16;
void AppendTLFCharacterData(OrvalisTLFReaderData& context, const char* text, size_t length);
inline void TLFReader_CharacterDataHandler(OrvalisTLFReaderData& context, const char* text,
                                           size_t length) {
    std::string& pending = context.pendingCharacterData;
    if (!context.elementStack.empty() && text != nullptr &&
        pending.capacity() - pending.size() >= length + kTLFTextScanRoom) {
        pending.append(text, length);  // within the capacity: nothing is allocated
        return;
    }
    AppendTLFCharacterData(context, text, length);
}
void TLFReader_StartCdataSectionHandler(OrvalisTLFReaderData& context);
void TLFReader_EndCdataSectionHandler(OrvalisTLFReaderData& context);
void TLFReader_ProcessingInstructionHandler(OrvalisTLFReaderData& context, const char* target,
                                            const char* data);
void TLFReader_CommentHandler(OrvalisTLFReaderData& context, const char* text);

// ---- Shared cores -----------------------------------------------------------

// Starts the TLF element `id` (1..13): inherits and parses its formats,
// opens or closes implicit paragraphs and spans, calls its Begin or Write
// entry and, on success, pushes its formats. The result of that entry.
::TRSError* TLFStartElement(OrvalisTLFReaderData& context, const char** attributes, int32_t id);

// Whether TLF element `id` would nest where the reader's paragraph and span
// state cannot follow it (reached through elements the TLF vocabulary does
// not know): a div or p inside an explicit paragraph, an explicit span or
// an a or tcy, a span inside an explicit span. (A TextFlow starts afresh wherever it stands.) Such an element is refused as a
// wrong child before TLFStartElement.
bool TLFNestingRefused(const OrvalisTLFReaderData& context, int32_t id);
// Ends the TLF element `id`: its End entry (none for 7, 11, 12, 13: null)
// and, on success, pops what its start pushed.
::TRSError* TLFEndElement(OrvalisTLFReaderData& context, int32_t id);

// Fills the context's record with a reader diagnostic (line and column from
// the parser, the started element's name), hands it to the host's OnError
// and stops the parser (code 28) when OnError answers non-null or the
// severity is 3. Domain 1 codes have their fixed severities; other domains
// are fatal. `name` is read as an expat name when a value is given too.
void ReportTLFError(OrvalisTLFReaderData& context, uint32_t code, const char* name,
                    const char* value, uint32_t domain);

// Severity of a domain-1 code raised by the TLF reader.
uint32_t TLFReaderSeverity(uint32_t code);

// ---- Text runs ------------------------------------------------------------

// Sends the pending text (collapsed when the innermost character format
// asks for it) with WriteCharacters, or WriteRawText inside a CDATA
// section, opening an implicit paragraph and span when none is open.
::TRSError* FlushPendingTLFText(OrvalisTLFReaderData& context);
// Every element start and end flushes; most find nothing to send.
inline ::TRSError* FlushTLFCharacterData(OrvalisTLFReaderData& context) {
    return context.pendingCharacterData.empty() ? nullptr : FlushPendingTLFText(context);
}
// Opens an implicit paragraph (never inside `a` or `tcy`) and/or span with
// the innermost formats, only inside TLF text content.
::TRSError* OpenImplicitParagraphAndSpan(OrvalisTLFReaderData& context, bool openParagraph,
                                         bool openSpan);
// Ends the implicit span and/or paragraph (the paragraph never inside `a`
// or `tcy`), clearing their flags whatever the host answers.
::TRSError* CloseImplicitParagraphAndSpan(OrvalisTLFReaderData& context, bool closeParagraph,
                                          bool closeSpan);
// Most elements have nothing implicit to close.
inline ::TRSError* ClosePendingParagraphAndSpan(OrvalisTLFReaderData& context, bool closeParagraph,
                                                bool closeSpan) {
    return closeParagraph || closeSpan
               ? CloseImplicitParagraphAndSpan(context, closeParagraph, closeSpan)
               : nullptr;
}

// Text trimming flags.
inline constexpr uint32_t kTrimLeadingSpaces = 1;
inline constexpr uint32_t kTrimTrailingSpaces = 2;
inline constexpr uint32_t kTrimDoubleSpaces = 4;  // every run of spaces becomes one
void TrimText(std::string& text, uint32_t flags);

// ---- Event table --------------------------------------------------------------

// The reader calls entries 1 to 28 of the host's TLF event table: a table
// is accepted only when its count word is exactly 29 (it holds every entry
// the reader calls, and no more than the layout has). A null table is
// accepted (no events are sent). The reader calls no entry of a refused
// table: each event then fails with domain 4, code 3.
inline bool IsAcceptedTLFEventTable(const void* table) {
    return table == nullptr ||
           static_cast<const OrvalisTLFWriterSuite*>(table)->count == ORVALIS_TLF_WRITER_SUITE_WORDS;
}

// The text content state held in the context's in-content word.
inline int32_t TextContentState(const OrvalisTLFReaderData& context) {
    return static_cast<int32_t>(context.inContent);
}
inline void SetTextContentState(OrvalisTLFReaderData& context, int32_t state) {
    context.inContent = static_cast<uint32_t>(state);
}

// True when the document's version is newer than the library's.
bool IsDocumentNewer(const OrvalisUserData& context);

}  // namespace orvl
