// The TLF formats in the canonical byte form of element digests: for each
// member that differs from the reference record, the attribute name as text
// and then the value (reals as doubles, indexes and kinds as one byte,
// counts as 32-bit integers, colours as three bytes, texts as characters).
#pragma once

#include "frame/context/context.h"
#include "frame/records/tlf_records.h"
#include "frame/xmlwriter/group_checksums.h"
#include "tlf/tlf_reader_attributes.h"

namespace orvl {

void AddTLFContainerAttributesToChecksum(const CTLFTextFlowAttrs& record, ChecksumStream& stream,
                                         const CTLFTextFlowAttrs& reference);
void AddTLFParagraphAttributesToChecksum(const CTLFParagraphAttrs& record, ChecksumStream& stream,
                                         const CTLFParagraphAttrs& reference);
void AddTLFCharacterAttributesToChecksum(const CTLFTextLeafAttrs& record, ChecksumStream& stream,
                                         const CTLFTextLeafAttrs& reference);

// The attribute groups of the TLF element `id` against its inherited
// records: group, container, paragraph, character as the element has them,
// then the link texts of `a` and the size and source of `img`.
void AddTLFElementToChecksum(int32_t id, const TLFWorkingRecords& records, ChecksumStream& stream,
                             const CTLFTextFlowAttrs& inheritedContainer,
                             const CTLFParagraphAttrs& inheritedParagraph,
                             const CTLFTextLeafAttrs& inheritedLeaf);

}  // namespace orvl
