// TLF attribute parsing: the attributes of a TLF element read into its
// formats, the link and image values and a private-attribute map.
#pragma once

#include <cstdint>

#include "frame/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tlf_records.h"

namespace orvl {

// The records one element's attributes are read into. Texts and the texts
// of reals borrow from the parser's attribute list.
struct TLFWorkingRecords {
    CFXGGroupAttributes group;
    CTLFTextFlowAttrs container;
    CTLFParagraphAttrs paragraph;
    CTLFTextLeafAttrs leaf;
    const char* href = nullptr;  // absent
    const char* target = "";
    uint32_t widthKind = 1;  // TLFNumberAutoValue "auto"
    CTLFDoublePercentUnion width;
    uint32_t heightKind = 1;
    CTLFDoublePercentUnion height;
    const char* source = "";
};

// Reads the attributes of the TLF element `id` (1..13) into the records:
// each attribute goes to the first of the element's groups that lists it.
// Bad values are reported (12, or 4 for "color") and leave the member as it
// was; attributes of no group go through HandleUnlistedAttribute, and a
// non-zero code of it is reported with the attribute's name and value.
void ParseTLFAttributes(OrvalisTLFReaderData& context, const char** attributes, int32_t id,
                        TLFWorkingRecords& records, OVPrivAttrs& priv);

// An attribute of no group: kept in the map when it has a prefix bound to
// another namespace than the document's, or when the document is newer than
// the library. 0 when it lies in another namespace, 10 for an empty local
// name, else 9.
uint32_t HandleUnlistedAttribute(const OrvalisTLFReaderData& context, const char* name,
                                 const char* value, OVPrivAttrs& priv);

// The attributes of an unknown element, kept as HandleUnlistedAttribute
// keeps them. 9 for no attributes, or when one without a prefix or in the
// document's namespace was met while the document is not newer; 10 when one
// has no local name or could not be kept; else 0. The strict flag is the
// FXG reader's; the stand-alone reader passes false.
uint32_t CollectUnknownElementAttributes(const OrvalisTLFReaderData& context,
                                         const char** attributes, OVPrivAttrs& priv, bool strict);

}  // namespace orvl
