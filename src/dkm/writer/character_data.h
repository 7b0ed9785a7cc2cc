// What the DKM writer writes besides its fixed elements: containers and
// elements by id, escaped character content, CDATA sections, raw XML inside
// the containers whose content is XML, and elements of other vocabularies
// given by name, prefix and namespace.
//
// Failures are raised as orvl::error for the entry frame.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl {

// Opens or closes container or element `id`. An id of 0 or below (for the
// end: outside 1 to 1073741823), and "threeDSceneXML" or "gradientMeshXML"
// while gate 2.1 does not hold, fail with code 5; the element begin and end
// check the rest. The containers whose content is XML turn the raw-XML
// switch on while they are open.
void BeginDKMElementById(OrvalisDKMWriterData& writer, int32_t id);
void EndDKMElementById(OrvalisDKMWriterData& writer, int32_t id);

// Character content of "characters", "script" or a namespaced element (else
// code 13, whatever the content check): the text (length bytes, or up to its
// NUL for a length below 1) escaped as an attribute value is escaped, right
// after the start tag it closes. A null text writes nothing.
void WriteDKMCharacters(OrvalisDKMWriterData& writer, const char* text, int32_t length);
// A CDATA section, in any element; a null text only closes an open start tag.
void WriteDKMCData(OrvalisDKMWriterData& writer, const char* text, int32_t length);
// Raw XML, unchanged, only while a container whose content is XML is open
// (else code 13); a null or empty text writes nothing.
void WriteDKMRawText(OrvalisDKMWriterData& writer, const char* text, int32_t length);

// A namespaced element: prefix ":" local name (the local name alone without a
// prefix), its private attributes and the namespace declarations it needs,
// pushed as element 380 together with its namespace URI, prefix and local
// name. Null prefix and URI count as empty. Code 9 for a null, empty or
// non-name local name; code 8 for a prefix that is not a name, a binding
// namespaces forbid, a prefix without a namespace, and one prefix bound to
// two URIs on the element; code 6 for an attribute local name that is not a
// name. Nothing is written when the call fails.
void BeginDKMNamespacedElement(OrvalisDKMWriterData& writer, const char* localName,
                               OrvalisPrivAttrs* attributes, const char* prefix,
                               const char* namespaceUri);
// The innermost element must be the namespaced element of exactly this URI,
// prefix and local name (else code 12; code 9 for a null or empty local name).
void EndDKMNamespacedElement(OrvalisDKMWriterData& writer, const char* localName,
                             const char* prefix, const char* namespaceUri);

}  // namespace orvl
