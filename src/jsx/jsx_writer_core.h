// The JSX writer core: element start and end by id, the Paint and Stroke
// wrapper start, elements by id, character content, CDATA, raw text and
// namespaced elements. Failures are raised as orvl::error for the entry
// frame.
//
// Layout as the DKM writer's (frame/xmlwriter/xml_text.h): a start tag
// closes its parent's open start tag and starts on a new line (the inline
// TLF elements aside); the first element of a document declares the XML
// Schema instance namespace and the JSX default namespace, unless the
// namespaces are declared already (the context's root-begun flag, which a
// stream writer starts with) or the JSX suppression property is set. Every
// text that closes an open Path start tag first writes the path data
// pending for it.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "orvalis/orvalis.h"

namespace orvl {

// Element start of ids 1 to 379 (else 6): the content check while it is on
// (13), names only for containers 1 to 64 and elements 257 to 378 (else 9).
void WriteJSXStartElement(OrvalisDKMWriterData& writer, int32_t id);
// A Paint (310) or Stroke (311) start whose type attribute names the element
// `typeId`. A Paint whose parent is a rectangle, an oval or a Path opens a
// Fill wrapper first, which its own end closes.
void WriteJSXTypedStart(OrvalisDKMWriterData& writer, uint32_t typeId, int32_t elementId);
// Element end: ids 1 to 379 (else 6), the innermost open element (else 12);
// "/>" while its start tag is open, else the end tag; drops only the
// namespace scope its start pushed.
void WriteJSXEndElement(OrvalisDKMWriterData& writer, int32_t id);

// Writes the pending path data into the open Path start tag.
void FlushJSXPathData(OrvalisDKMWriterData& writer);

// Containers and elements by id: an id of 0 or less (for the end also above
// 1073741823) is 5; the containers whose content is XML turn the raw-content
// switch on while they are open.
void BeginJSXElementById(OrvalisDKMWriterData& writer, int32_t id);
void EndJSXElementById(OrvalisDKMWriterData& writer, int32_t id);

// Escaped character data (text mode, the text-escape property; 1 for a
// malformed text, nothing written), a CDATA section (a null text only closes
// an open start tag) and raw text written unchanged anywhere (a null text or
// one whose first byte is NUL writes nothing). Lengths: `length` bytes, or
// up to the NUL below 1.
void WriteJSXCharacters(OrvalisDKMWriterData& writer, const char* text, int32_t length);
void WriteJSXCData(OrvalisDKMWriterData& writer, const char* text, int32_t length);
void WriteJSXRawText(OrvalisDKMWriterData& writer, const char* text, int32_t length);

// Namespaced elements, as the DKM writer's (XML names, forbidden bindings
// refused, declarations after the attributes, xmlns="" under a default
// namespace). Null URI and prefix count as empty; a null or empty name is 9.
void BeginJSXNamespacedElement(OrvalisDKMWriterData& writer, const char* name,
                               OrvalisPrivAttrs* attributes, const char* namespaceUri,
                               const char* prefix);
void EndJSXNamespacedElement(OrvalisDKMWriterData& writer, const char* name,
                             const char* namespaceUri, const char* prefix);

// The JSX element begin and end for the Open and Close rows.
void BeginJSXRowElement(OrvalisDKMWriterData& writer, int32_t id);
void EndJSXRowElement(OrvalisDKMWriterData& writer, int32_t id);

}  // namespace orvl
