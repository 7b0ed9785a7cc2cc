// The field tables of the attribute groups, made from their lists (see
// attribute_group.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "frame/records/attribute_group.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace orvl {

inline constexpr std::tuple kFXGGroupFields{
#define ORVL_ATTR_RECORD CFXGGroupAttributes
#include "frame/records/attribute_list_fields.h"
#include "frame/records/fxg_group_attrs.def"
};

inline constexpr std::tuple kTLFContainerFields{
#define ORVL_ATTR_RECORD CTLFTextFlowAttrs
#include "frame/records/attribute_list_fields.h"
#include "frame/records/tlf_container_attrs.def"
};

inline constexpr std::tuple kTLFParagraphFields{
#define ORVL_ATTR_RECORD CTLFParagraphAttrs
#include "frame/records/attribute_list_fields.h"
#include "frame/records/tlf_paragraph_attrs.def"
};

inline constexpr std::tuple kTLFCharacterFields{
#define ORVL_ATTR_RECORD CTLFTextLeafAttrs
#include "frame/records/attribute_list_fields.h"
#include "frame/records/tlf_character_attrs.def"
};

// Whether the table holds exactly the attribute names of the rows (the
// digest-only and reserved rows have none), in any order.
template <class Fields>
constexpr bool HoldsAttrNames(const Fields& fields, const NameTable& table) {
    int32_t named = 0;
    bool found = true;
    ForEachField(fields, [&](const auto& f) {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if constexpr (K != AttrKind::DigestReal && K != AttrKind::Reserved) {
            ++named;
            bool here = false;
            for (int32_t i = 0; i < table.count; ++i)
                here = here || std::string_view(table.names[i]) == f.name;
            found = found && here;
        }
    });
    return found && named == table.count;
}

// The display-object names are listed in the reader's order elsewhere.
static_assert(HoldsAttrNames(kFXGGroupFields, FXGGroupAttrName));

}  // namespace orvl
