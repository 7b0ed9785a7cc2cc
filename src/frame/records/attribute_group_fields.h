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

// Whether the vocabulary's name table holds exactly the attribute names of
// the rows (the digest-only and reserved rows have none): in the rows' order,
// or in any order.
template <class Fields>
constexpr bool HoldsAttrNames(const Fields& fields, const NameTable& table, bool inOrder) {
    int32_t named = 0;
    bool found = true;
    ForEachField(fields, [&](const auto& f) {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if constexpr (K != AttrKind::DigestReal && K != AttrKind::Reserved) {
            bool here = false;
            if (inOrder) {
                here = named < table.count && std::string_view(table.names[named]) == f.name;
            } else {
                for (int32_t i = 0; i < table.count; ++i)
                    here = here || std::string_view(table.names[i]) == f.name;
            }
            found = found && here;
            ++named;
        }
    });
    return found && named == table.count;
}

// The vocabulary's attribute-name tables (which the vocabulary layer keeps
// below the records) are the lists' names; the display-object names are in
// the reader's order there.
static_assert(HoldsAttrNames(kTLFContainerFields, TLFContainerAttrName, true));
static_assert(HoldsAttrNames(kTLFParagraphFields, TLFParagraphAttrName, true));
static_assert(HoldsAttrNames(kTLFCharacterFields, TLFCharacterAttrName, true));
static_assert(HoldsAttrNames(kFXGGroupFields, FXGGroupAttrName, false));

}  // namespace orvl
