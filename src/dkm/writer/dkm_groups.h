// Attribute groups shared by several DKM elements, as rows. Each group
// numbers its own arguments from 1 (listed with the group); an entry passes
// its arguments to a group through a DKMGroupCall (GroupArgs, GroupRun).
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace orvl {

namespace dkm_groups {

inline constexpr DKMNames kElementNames{DKMElementAttrName};
inline constexpr DKMNames kAccessNames{DKMSymbolInstanceAttrName};
inline constexpr DKMNames kTextFieldNames{DKMTextFieldAttrName};
inline constexpr DKMNames kStrokeNames{StrokeAttrName};
inline constexpr DKMNames kClassItemNames{DKMSwcItemAttrName};

// Element group: 1 name, 2 locked, 3 selected, 4 isInBackground,
// 5 cacheAsBitmap (flag32), 6 referenceID, 7 privateDataID.
inline constexpr DKMRow kElementRows[] = {
    Text(kElementNames("name"), 1),
    Text(kElementNames("referenceID"), 6),
    Flag32(kElementNames("locked"), 2).Default(false),
    Flag32(kElementNames("selected"), 3).Default(false),
    Flag32(kElementNames("isInBackground"), 4).Default(false),
    Flag32(kElementNames("cacheAsBitmap"), 5).Default(false),
    UInt(kElementNames("privateDataID"), 7).Default(0),
};

// Accessibility group: 1 accName, 2 description, 3 shortcut, 4 tabIndex,
// 5 silent, 6 forceSimple, 7 autoLabeling, 8 hasAccessibleData (flag32).
inline constexpr DKMRow kAccessRows[] = {
    Text(kAccessNames("accName"), 1),
    Text(kAccessNames("description"), 2),
    Text(kAccessNames("shortcut"), 3),
    UInt(kAccessNames("tabIndex"), 4).Default(0),
    Flag32(kAccessNames("silent"), 5).Default(false),
    Flag32(kAccessNames("forceSimple"), 6).Default(false),
    Flag32(kAccessNames("autoLabeling"), 7).Default(true),
    Flag32(kAccessNames("hasAccessibleData"), 8).Default(false),
};

}  // namespace dkm_groups

inline constexpr DKMGroup kDKMElementGroup{dkm_groups::kElementRows, true};
inline constexpr DKMGroup kDKMAccessGroup{dkm_groups::kAccessRows, true};

namespace dkm_groups {

inline constexpr DKMGroupCall kTextFieldElement =
    GroupArgs(kDKMElementGroup, 3, 4, 12, 13, 14, 15, 16);
inline constexpr double kTextFieldMaxExtent = 230400.0;

// Text-field group: 1 width, 2 height (reals), 3 name, 4 locked, 5 top,
// 6 left (reals), 7 autoExpand, 8 fontRenderingMode, 9 antiAliasSharpness,
// 10 antiAliasThickness (reals), 11 localizationStringID, 12 selected,
// 13 isInBackground, 14 cacheAsBitmap, 15 referenceID, 16 privateDataID,
// 17 includeOutlines. Width and height have the default 0 only while
// autoExpand is exactly 1, and a null width or height is left out (the
// entries require both while autoExpand is 0).
inline constexpr DKMRow kTextFieldRows[] = {
    Group(kTextFieldElement),
    Enum(kTextFieldNames("fontRenderingMode"), 8, DKMFontRenderingModeName)
        .Default(IndexOf(DKMFontRenderingModeName, "advanced")),
    Text(kTextFieldNames("localizationStringID"), 11),
    Real(kTextFieldNames("top"), 5).Default(0.0),
    Real(kTextFieldNames("left"), 6).Default(0.0),
    Real(kTextFieldNames("width"), 1)
        .Default(0.0)
        .With(kDKMDefaultIfAuxIsOne | kDKMNullSkips, 7)
        .Limits(0.0, kTextFieldMaxExtent),
    Real(kTextFieldNames("height"), 2)
        .Default(0.0)
        .With(kDKMDefaultIfAuxIsOne | kDKMNullSkips, 7)
        .Limits(0.0, kTextFieldMaxExtent),
    Flag32(kTextFieldNames("autoExpand"), 7).Default(false),
    Real(kTextFieldNames("antiAliasSharpness"), 9).Default(0.0),
    Real(kTextFieldNames("antiAliasThickness"), 10).Default(0.0),
    Flag32(kTextFieldNames("includeOutlines"), 17).Default(false),
};

// Stroke group: 1 weight, 2 scaleMode, 3 caps, 4 pixelHinting, 5 joints,
// 6 miterLimit, 7 sharpCorners. Only the minimum weight differs between
// thin strokes and the others.
template <int MinWeightHundredths>
inline constexpr DKMRow kStrokeRows[] = {
    Enum(kStrokeNames("scaleMode"), 2, FXGScaleModeName).Default(IndexOf(FXGScaleModeName, "none")),
    Enum(kStrokeNames("caps"), 3, FXGCapsName).Default(IndexOf(FXGCapsName, "round")),
    Real(kStrokeNames("weight"), 1).Default(1.0).Limits(MinWeightHundredths / 100.0, 200.0),
    Flag32(kStrokeNames("pixelHinting"), 4).Default(false),
    Enum(kStrokeNames("joints"), 5, FXGJointsName).Default(IndexOf(FXGJointsName, "round")),
    Flag32(kStrokeNames("sharpCorners"), 7).Default(false),
    Real(kStrokeNames("miterLimit"), 6).Default(3.0).Limits(1.0, 60.0),
};

// Class-item element attributes: 1 name, 2 implementation, 3 version,
// 4 isTopLevel, 5 intrinsicClass, 6 intrinsicScript.
inline constexpr DKMRow kClassItemRows[] = {
    Text(kClassItemNames("name"), 1),
    Text(kClassItemNames("implementation"), 2),
    UInt(kClassItemNames("version"), 3).Default(0),
    Flag32(kClassItemNames("isTopLevel"), 4).Default(false),
    Text(kClassItemNames("intrinsicClass"), 5),
    Text(kClassItemNames("intrinsicScript"), 6),
};

}  // namespace dkm_groups

inline constexpr DKMGroup kDKMTextFieldGroup{dkm_groups::kTextFieldRows, true};
inline constexpr DKMGroup kDKMStrokeGroup{dkm_groups::kStrokeRows<10>, false};
inline constexpr DKMGroup kDKMThinStrokeGroup{dkm_groups::kStrokeRows<5>, false};
inline constexpr DKMGroup kDKMClassItemGroup{dkm_groups::kClassItemRows, false};

}  // namespace orvl
