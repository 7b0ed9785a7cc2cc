// The DKM reader: one XML entry of a DKM document turned into calls of a
// host event table laid out like the DKM writer suite (so that the suite
// itself, fed by the reader, copies the document).
//
// The seven DKMReader_* callbacks are installed on one orvl::XmlParser by
// the parse driver (dkm_reader_driver.h). Each catches what it raises: an
// orvl::error is reported with its own code, anything else as code 1.
//
// Element ids: containers 1..63, DOM elements 257..379 (256 + position in
// the element-name table), 380 an unknown element.
//
// Start of an element: the name is looked up (containers first), pending
// text is flushed, the namespace and the content model are checked, then the
// element is dispatched by id:
//   - containers: BeginElementById; the eight raw-XML containers then pass
//     their content through as XML text (WriteRawText, WriteCDATA) up to
//     their own end tag;
//   - TLF elements, with a TLF event table: the TLF reader's cores;
//   - DOM elements: the element's handler from the handler table
//     (dkm_element_handlers.h), when it has one and the host's table holds
//     every entry the element needs; otherwise, and for unknown elements,
//     the namespaced path: BeginNamespacedElement with every attribute in a
//     private-attribute map.
// The end tag undoes what its own start did (DKMOpenTag): a refused start
// gets a report (code 20) and neither End nor pop.
//
// Host results: a null result or one of severity 1 (a warning, such as a
// writer's clamp) counts as success; every non-null result is reported
// (ReportHostResult), a warning as a warning, a domain-3 record with its
// code's severity and any other as fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "dkm/reader/dkm_reader_context.h"
#include "dkm/writer/dkm_suite_traits.h"
#include "frame/records/priv_attrs.h"

namespace orvl {

// ---- Parser callbacks ------------------------------------------------------

void DKMReader_StartElementHandler(OrvalisDKMReaderData& reader, const char* name,
                                   const char** attributes);
void DKMReader_EndElementHandler(OrvalisDKMReaderData& reader, const char* name);
void DKMReader_CharacterDataHandler(OrvalisDKMReaderData& reader, const char* text,
                                    size_t length);
void DKMReader_StartCdataSectionHandler(OrvalisDKMReaderData& reader);
void DKMReader_EndCdataSectionHandler(OrvalisDKMReaderData& reader);
void DKMReader_ProcessingInstructionHandler(OrvalisDKMReaderData& reader, const char* target,
                                            const char* data);
void DKMReader_CommentHandler(OrvalisDKMReaderData& reader, const char* text);

// ---- Event calls -----------------------------------------------------------

// Calls entry K of the host's table with the handle first and exactly the
// entry's parameter types; null when the table's count word leaves K out or
// the slot is empty. Handlers send their events through this call.
template <uint32_t K, typename... A>
::TRSError* CallDKMSink(OrvalisDKMReaderData& reader, A&&... args) {
    reader.dkm.eventSent = true;
    return CallDKMEvent<K>(reader.dkm.sink, reader.dkm.handle, std::forward<A>(args)...);
}

// A host result that lets reading go on as if the call succeeded.
inline bool HostSucceeded(const ::TRSError* result) {
    return result == nullptr || result->severity == ORVALIS_SEVERITY_WARNING;
}

// Texts longer than an event's i32 length are sent in several calls, each
// ending on a UTF-8 character boundary where the text allows it.
inline constexpr size_t kMaxTextPiece = 0x7FFFFFFF;
// The length of the next piece of [text, text + size) of at most maxPiece
// bytes (maxPiece at least 4).
size_t NextTextPiece(const char* text, size_t size, size_t maxPiece = kMaxTextPiece);

// ---- Diagnostics -----------------------------------------------------------

// The severity a DKM reader report of this domain and code carries.
uint32_t DKMReportSeverity(uint32_t domain, uint32_t code);

// Fills the context's record (line and column from the parser, the element
// name of the current element id for domain 3, the caller's element text for
// other domains), hands it to the host's OnError and stops the parser when
// OnError answers non-null or the report is fatal. Null texts are recorded
// as empty texts.
void ReportDKMError(OrvalisDKMReaderData& reader, uint32_t code, const char* attributeName,
                    const char* attributeValue, uint32_t domain, const char* elementText);
// The same with the severity given.
void ReportDKMErrorWithSeverity(OrvalisDKMReaderData& reader, uint32_t code,
                                const char* attributeName, const char* attributeValue,
                                uint32_t domain, const char* elementText, uint32_t severity);
// Reports a non-null host result: its code and domain, `key` as attribute
// name, and (for a start tag) the host's message as value and its element
// name as element text. A record of severity 1 is reported as a warning.
void ReportHostResult(OrvalisDKMReaderData& reader, const ::TRSError* result, const char* key,
                      bool withMessage);

// Puts every attribute of a namespaced element into the map under its
// namespace URI, prefix and local name (attributes without namespace with
// empty ones). 0, or 10 when an attribute was refused (the others are kept).
uint32_t CollectPrivateAttributes(OrvalisDKMReaderData& reader, const char** attributes,
                                  OVPrivAttrs& map);

// ---- Element handlers ----------------------------------------------------------

// The handler of `Actionscript`: breakpoints, offsets and href (texts, no
// default), every other attribute reported with code 15; BeginActionscript.
::TRSError* ReadActionscript(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id);

}  // namespace orvl
