// The TLF writer core: what the TLF writer adds to the writer frame, the
// element start and end of a TLF writer on its own, and the dispatch of TLF
// element k through the context's element callbacks.
//
// A TLF-capable writer context (OrvalisTLFWriterData) decides how a TLF
// element's tag is written: its TLF state holds a start and an end callback
// and an element-id base, and the entries pass base + k for element k
// (TextFlow 0 .. img 12). A TLF writer on its own uses BeginTLFElement and
// EndTLFElement with base 1 (the TLF ids); a DKM writer its element begin and
// end with base 353; an FXG writer its own callbacks with base 47.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/context/context.h"
#include "frame/error.h"
#include "orvalis/core_suite.h"
#include "tlf/tlf_context.h"

namespace orvl {

// The element number k that the entries add to the base id.
enum TLFElementIndex : uint32_t {
    kTLFIndexTextFlow = 0,
    kTLFIndexDiv = 1,
    kTLFIndexParagraph = 2,
    kTLFIndexSpan = 3,
    kTLFIndexLink = 4,
    kTLFIndexTcy = 5,
    kTLFIndexTextLayoutFormat = 6,
    kTLFIndexLinkNormalFormat = 7,
    kTLFIndexLinkHoverFormat = 8,
    kTLFIndexLinkActiveFormat = 9,
    kTLFIndexBreak = 10,
    kTLFIndexTab = 11,
    kTLFIndexImage = 12,
};

// Element id of an unknown element on the element stack of every writer
// context (the FXG vocabulary's id for it).
inline constexpr uint32_t kTLFWriterUnknownElementId = 39;

// Whether TLF element `id` (1..14) gets a line break and indentation before
// its tags: TextFlow and img always; div .. linkActiveFormat while the
// white-space mode is 2 ("collapse"); br and tab never.
bool IsTLFLineBreakElement(uint32_t id, uint32_t whiteSpaceMode);

// Whether the tags written now take part in the layout of line breaks and
// indentation: always under preserve-space (whose layout is the pending
// text), otherwise only outside paragraphs. Between a p's start tag and its
// end tag, at any depth, white space is content to every reader, so there
// the writer adds none and leaves the indentation depth alone.
bool TakesTLFLayout(const OrvalisTLFWriterData& writer);

// Start and end callbacks of a TLF writer on its own (ids 1..13). They run
// inside an entry and raise failures through CheckWriterCondition: the
// content model's 13 or 5, 12 for an end that is not the innermost element.
void BeginTLFElement(OrvalisTLFWriterData* writer, int32_t id);
void EndTLFElement(OrvalisTLFWriterData* writer, int32_t id);

// Stops the entry with writer code `code` (of error class) unless the
// condition holds: the code is recorded (CheckWriterCondition) and thrown,
// also when an earlier warning of the same call keeps the record's severity
// below 2.
void RequireTLF(bool condition, OrvalisTLFWriterData& writer, int32_t code);

// Element k of the entries through the context's callbacks (base + k). A
// context without callbacks refuses TLF elements with code 5.
void StartTLFElementAt(OrvalisTLFWriterData& writer, uint32_t k);
void EndTLFElementAt(OrvalisTLFWriterData& writer, uint32_t k);

// The TLF-capable writer behind a handle, or null (a null handle, a reader).
OrvalisTLFWriterData* TLFWriterFromHandle(OrvalisWriter* handle);

// Inside the handler of an entry (the writer frame of frame/writer_frame.h):
// records what the body threw. An orvl::error closes the output stream
// (after handing it what was buffered; failures of both are ignored), keeps
// the code in the record's caughtCode field and leaves the record with at
// least error severity, since nothing can be written any more; the entry
// then ends with the record (true). Anything else is recorded as
// `unexpectedCode` (9) with severity 3 (false: the entry answers as
// recorded).
bool RecordTLFEntryFailure(OrvalisTLFWriterData& writer, int32_t unexpectedCode);

// The answer to a null or non-TLF handle: a static record (domain 2, code 9,
// severity 3).
vtrs::TRSError* TLFNullWriterRecord();

}  // namespace orvl
