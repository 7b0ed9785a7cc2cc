// Element entries of the JSX writer suite as rows of the DKM writer's row
// engine (dkm/writer/dkm_rows.h), run on the DKM writer context in JSX mode:
// their Open and Close rows start and end elements through the JSX writer
// core. Rows are checked against the JSX suite list at compile time.
//
//   ORVL_JSX_ROWS(Name, rows...)   the rows of JSX entry `Name`
//   ORVL_JSX_DKM_ROWS(Name)        the DKM entry of the same name, whose rows
//                                  write the same table
//   ORVL_JSX_ROWS_FROM(Name, rows) a constant row list made elsewhere (the
//                                  rows of a DKM entry, or an edited copy)
#pragma once

#include <cstdint>
#include <span>

#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/rows_items.h"
#include "jsx/jsx_suite_traits.h"

namespace orvl {

// The rows of JSX entry K; empty for an entry not built yet (code 11).
template <uint32_t K>
inline constexpr std::span<const DKMRow> kJSXRows{};

// Entries that write every attribute, defaults included, for the length of
// the call (the filters).
template <uint32_t K>
inline constexpr bool kJSXWritesDefaults = false;

template <uint32_t K>
consteval bool JSXRowsFitEntry(std::span<const DKMRow> rows) {
    return RowsFitSuiteEntry<OrvalisJSXWriterSuite, K>(rows);
}

// ---- Attribute groups -----------------------------------------------------------
// The element, access, item, media-item, symbol-item, component and href-item
// groups write the same tables as the DKM writer's and are those groups; the
// text-field group differs: it always writes autoExpand.

inline constexpr const DKMGroup& kJSXElementGroup = kDKMElementGroup;
inline constexpr const DKMGroup& kJSXAccessGroup = kDKMAccessGroup;
inline constexpr const DKMGroup& kJSXItemGroup = kDKMItemGroup;
inline constexpr const DKMGroup& kJSXMediaItemGroup = kDKMMediaItemGroup;
inline constexpr const DKMGroup& kJSXSymbolItemPropsGroup = kDKMSymbolPropsGroup;
inline constexpr const DKMGroup& kJSXComponentPropsGroup = kDKMComponentPropsGroup;
inline constexpr const DKMGroup& kJSXHrefItemGroup = kDKMClassItemGroup;

namespace jsx_groups {

// Text-field group, arguments as the DKM group's (dkm/writer/dkm_groups.h):
// 1 width, 2 height, 3 name, 4 locked, 5 top, 6 left, 7 autoExpand,
// 8 fontRenderingMode, 9 antiAliasSharpness, 10 antiAliasThickness,
// 11 localizationStringID, 12 selected, 13 isInBackground, 14 cacheAsBitmap,
// 15 referenceID, 16 privateDataID, 17 includeOutlines.
inline constexpr DKMRow kTextFieldRows[] = {
    Group(dkm_groups::kTextFieldElement),
    Enum(dkm_groups::kTextFieldNames("fontRenderingMode"), 8, DKMFontRenderingModeName)
        .Default(IndexOf(DKMFontRenderingModeName, "advanced")),
    Text(dkm_groups::kTextFieldNames("localizationStringID"), 11),
    Real(dkm_groups::kTextFieldNames("top"), 5).Default(0.0),
    Real(dkm_groups::kTextFieldNames("left"), 6).Default(0.0),
    Real(dkm_groups::kTextFieldNames("width"), 1)
        .Default(0.0)
        .With(kDKMDefaultIfAuxIsOne | kDKMNullSkips, 7)
        .Limits(0.0, dkm_groups::kTextFieldMaxExtent),
    Real(dkm_groups::kTextFieldNames("height"), 2)
        .Default(0.0)
        .With(kDKMDefaultIfAuxIsOne | kDKMNullSkips, 7)
        .Limits(0.0, dkm_groups::kTextFieldMaxExtent),
    Flag32(dkm_groups::kTextFieldNames("autoExpand"), 7),
    Real(dkm_groups::kTextFieldNames("antiAliasSharpness"), 9).Default(0.0),
    Real(dkm_groups::kTextFieldNames("antiAliasThickness"), 10).Default(0.0),
    Flag32(dkm_groups::kTextFieldNames("includeOutlines"), 17).Default(false),
};

}  // namespace jsx_groups

inline constexpr DKMGroup kJSXTextFieldGroup{jsx_groups::kTextFieldRows, true};

}  // namespace orvl

#define ORVL_JSX_ROWS(Name, ...)                                                          \
    namespace jsx_rows {                                                                  \
    inline constexpr ::orvl::DKMRow k##Name[] = {__VA_ARGS__};                            \
    static_assert(::orvl::JSXRowsFitEntry<::orvl::jsx::entry::Name>(k##Name),             \
                  #Name ": rows do not fit the JSX suite list");                          \
    }                                                                                     \
    template <>                                                                           \
    inline constexpr std::span<const ::orvl::DKMRow> kJSXRows<::orvl::jsx::entry::Name> = \
        jsx_rows::k##Name

#define ORVL_JSX_DKM_ROWS(Name)                                                             \
    static_assert(::orvl::JSXRowsFitEntry<::orvl::jsx::entry::Name>(                        \
                      ::orvl::kDKMRows<::orvl::dkm::entry::Name>),                          \
                  #Name ": the DKM rows do not fit the JSX suite list");                    \
    template <>                                                                             \
    inline constexpr std::span<const ::orvl::DKMRow> kJSXRows<::orvl::jsx::entry::Name> =   \
        ::orvl::kDKMRows<::orvl::dkm::entry::Name>

#define ORVL_JSX_ROWS_FROM(Name, ...)                                                     \
    namespace jsx_rows {                                                                  \
    inline constexpr auto k##Name = __VA_ARGS__;                                          \
    static_assert(::orvl::JSXRowsFitEntry<::orvl::jsx::entry::Name>(k##Name),             \
                  #Name ": rows do not fit the JSX suite list");                          \
    }                                                                                     \
    template <>                                                                           \
    inline constexpr std::span<const ::orvl::DKMRow> kJSXRows<::orvl::jsx::entry::Name> = \
        jsx_rows::k##Name
