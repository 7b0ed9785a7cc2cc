/*
 * Turns the attributes of a TLF element into bytes of a checksum stream. Three thin functions each
 * pair a record type with its field table, and AddTLFElementToChecksum runs those that fit the
 * element id before adding link or image values. The order of the calls is part of the digest.
 */
#include "tlf/tlf_reader_checksum.h"

#include <cstring>

#include "frame/base/number_text.h"
#include "frame/records/attribute_group_fields.h"
#include "tlf/tlf_reader_internal.h"

namespace orvl {

void AddTLFContainerAttributesToChecksum(const CTLFTextFlowAttrs& r, ChecksumStream& s,
                                         const CTLFTextFlowAttrs& ref) {
    AddAttributeGroupToChecksum(kTLFContainerFields, r, s, ref);
}

void AddTLFParagraphAttributesToChecksum(const CTLFParagraphAttrs& r, ChecksumStream& s,
                                         const CTLFParagraphAttrs& ref) {
    AddAttributeGroupToChecksum(kTLFParagraphFields, r, s, ref);
}

void AddTLFCharacterAttributesToChecksum(const CTLFTextLeafAttrs& r, ChecksumStream& s,
                                         const CTLFTextLeafAttrs& ref) {
    AddAttributeGroupToChecksum(kTLFCharacterFields, r, s, ref);
}

void AddTLFElementToChecksum(int32_t id, const TLFWorkingRecords& w, ChecksumStream& s,
                             const CTLFTextFlowAttrs& inheritedContainer,
                             const CTLFParagraphAttrs& inheritedParagraph,
                             const CTLFTextLeafAttrs& inheritedLeaf) {
    using namespace tlf_reader;
    // Cases fall through from the widest format to the narrowest: a div adds container, paragraph
    // and character attributes, a span only the last. The caller must have set the records its id
    // reaches, since they are dereferenced here.
    switch (id) {
        case kTextFlow:
            AddGroupAttributesToChecksum(*w.group, s);
            [[fallthrough]];
        case kDiv:
            AddTLFContainerAttributesToChecksum(*w.container, s, inheritedContainer);
            [[fallthrough]];
        case kP:
            AddTLFParagraphAttributesToChecksum(w.Paragraph(), s, inheritedParagraph);
            [[fallthrough]];
        case kSpan:
        case kA:
        case kTcy:
        case kTextLayoutFormat:
        case kImg:
            AddTLFCharacterAttributesToChecksum(w.Leaf(), s, inheritedLeaf);
            break;
        default:
            return;
    }
    if (id == kA) {
        const TLFInlineValues& v = *w.inlineValues;
        // An absent href is written as an empty text, so it gives the same bytes as an empty one;
        // an empty target is left out altogether.
        s.WriteString("href");
        s.WriteString(v.href != nullptr ? v.href : "");
        if (v.target != nullptr && *v.target != '\0') {
            s.WriteString("target");
            s.WriteString(v.target);
        }
    } else if (id == kImg) {
        const TLFInlineValues& v = *w.inlineValues;
        // A size counts only at kind 0; at the default kind 1, "auto", nothing is written for it.
        if (v.widthKind == 0) AddDoublePercentToChecksum(v.width, s, "width", 0.0, false);
        if (v.heightKind == 0) AddDoublePercentToChecksum(v.height, s, "height", 0.0, false);
        if (v.source != nullptr && *v.source != '\0') {
            s.WriteString("source");
            s.WriteString(v.source);
        }
    }
}

}  // namespace orvl
