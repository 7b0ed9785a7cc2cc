// The DKM writer core: the element begin and end through which every DKM
// element, container and TLF element of a DKM document is opened and closed.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "tlf/tlf_context.h"

namespace orvl {

// Opens element or container `id` (1..380): checks it against the content
// model while the content check is on, closes a parent's open start tag
// (writing pending path data into a Path start tag first), indents (not
// inside a TLF paragraph), writes "<" and the name, declares the DKM
// namespaces on the first element of a writer without content check and on
// every DOMDocument (and pushes them as its namespace scope), and pushes the
// element record. Failures are raised as orvl::error for the entry's frame:
// 6 for an id outside 1..380, 13 when the content model refuses, 9 for an id
// that names no element. A null writer does nothing.
void BeginDKMElement(OrvalisDKMWriterData* writer, int32_t id);

// Closes the innermost open element, which must have id `id` (else 12):
// "/>" while its start tag is open, else the end tag on its own line; drops
// the namespace scope its start pushed, if any. A null writer does nothing.
void EndDKMElement(OrvalisDKMWriterData* writer, int32_t id);

// The same as the TLF element callbacks of a DKM writer context (the TLF
// writer calls them with the DKM ids 353 to 365); a writer that is not a DKM
// writer context is refused with orvl::error 9.
void BeginDKMElement(OrvalisTLFWriterData* writer, int32_t id);
void EndDKMElement(OrvalisTLFWriterData* writer, int32_t id);

// Path element id.
inline constexpr int32_t kDKMPathId = 305;

}  // namespace orvl
