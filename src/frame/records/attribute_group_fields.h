// The field tables of the attribute groups, made from their lists (see
// attribute_group.h).
#pragma once

#include <tuple>

#include "frame/records/attribute_group.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace orvl {

inline constexpr std::tuple kFXGGroupFields{
#define ORVL_ATTR_RECORD CFXGGroupAttributes
#include "frame/records/attribute_fields.inc"
#include "frame/records/fxg_group_attrs.def"
};

inline constexpr std::tuple kTLFContainerFields{
#define ORVL_ATTR_RECORD CTLFTextFlowAttrs
#include "frame/records/attribute_fields.inc"
#include "frame/records/tlf_container_attrs.def"
};

inline constexpr std::tuple kTLFParagraphFields{
#define ORVL_ATTR_RECORD CTLFParagraphAttrs
#include "frame/records/attribute_fields.inc"
#include "frame/records/tlf_paragraph_attrs.def"
};

inline constexpr std::tuple kTLFCharacterFields{
#define ORVL_ATTR_RECORD CTLFTextLeafAttrs
#include "frame/records/attribute_fields.inc"
#include "frame/records/tlf_character_attrs.def"
};

}  // namespace orvl
