// Rows of the instances, groups and 3D objects placed on a frame. The
// checks (required library item name, GUID, version gate) run in the order
// each element lists them, before anything is written. Symbol and component
// instances share their first nineteen values; the runs of attributes made
// from them are groups over those argument numbers.
#pragma once

#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_instances {

inline constexpr DKMNames kPlacement{DKMSymbolInstanceAttrName};
inline constexpr DKMNames kClipInstance{DKMCompiledClipInstanceAttrName};
inline constexpr DKMNames kVideoInstance{DKMVideoInstanceAttrName};
inline constexpr DKMNames kThreeD{DKMThreeDObjectAttrName};
inline constexpr DKMNames kSoundInstance{DKMSoundInstanceAttrName};
inline constexpr DKMNames kFontInstance{DKMFontInstanceAttrName};

inline constexpr double kMaxAngle = 360.0;
inline constexpr double kMaxCoordinate = 115200.0;

// Placement values 1 to 19: 1 libraryItemName, 2 locked, 3 name,
// 4 symbolType, 5 blendMode, 6 cacheAsBitmap, 7 matrix3D, 8-10 rotations,
// 11-13 centre, 14 loop, 15 firstFrame, 16 trackAsMenu, 17 isExtensible,
// 18 animationSymbolMode, 19 animationFrameOffset.
inline constexpr DKMRow kTypeAndBlendRows[] = {
    Enum(kPlacement("symbolType"), 4, DKMSymbolTypeName)
        .Default(IndexOf(DKMSymbolTypeName, "movie clip")),
    BlendMode(5),
};

// trackAsMenu and isExtensible are flags in the symbol instance and numeric
// truths in the component instance (so 2 writes "true" there).
template <bool NumericTruths>
constexpr DKMRow MenuFlag(const char* name, uint8_t arg) {
    return NumericTruths ? Truth32(name, arg) : Flag32(name, arg);
}
template <bool NumericTruths>
inline constexpr DKMRow kFrameRows[] = {
    UInt(kPlacement("firstFrame"), 15).Default(0),
    MenuFlag<NumericTruths>(kPlacement("trackAsMenu"), 16).Default(0),
    MenuFlag<NumericTruths>(kPlacement("isExtensible"), 17).Default(0),
    Text(kPlacement("animationSymbolMode"), 18),
    Text(kPlacement("animationFrameOffset"), 19),
};

// The 3D transform: rotations and centre coordinates clamped in instances,
// free in 3D objects. Values 1 matrix3D, 2-4 rotations, 5-7 centre.
template <bool Limited>
constexpr DKMRow Transform3D(const char* name, uint8_t arg, double limit) {
    const DKMRow r = Real(name, arg).Default(0.0);
    return Limited ? r.Limits(-limit, limit) : r;
}
template <bool Limited>
inline constexpr DKMRow k3DRows[] = {
    RealList(kPlacement("matrix3D"), 1),
    Transform3D<Limited>(kPlacement("rotationX"), 2, kMaxAngle),
    Transform3D<Limited>(kPlacement("rotationY"), 3, kMaxAngle),
    Transform3D<Limited>(kPlacement("rotationZ"), 4, kMaxAngle),
    Transform3D<Limited>(kPlacement("centerPoint3DX"), 5, kMaxCoordinate),
    Transform3D<Limited>(kPlacement("centerPoint3DY"), 6, kMaxCoordinate),
    Transform3D<Limited>(kPlacement("centerPoint3DZ"), 7, kMaxCoordinate),
};

// The newer instance entries: 1 exportAsBitmap, 2 bits32, 3 isVisible.
inline constexpr DKMRow kNewerRows[] = {
    Flag32(kPlacement("exportAsBitmap"), 1).Default(false),
    Flag32(kPlacement("bits32"), 2).Default(true),
    Flag32(kPlacement("isVisible"), 3).Default(true),
};

}  // namespace dkm_instances

inline constexpr DKMGroup kDKMTypeAndBlendGroup{dkm_instances::kTypeAndBlendRows, false};
inline constexpr DKMGroup kDKMSymbolFrameGroup{dkm_instances::kFrameRows<false>, false};
inline constexpr DKMGroup kDKMComponentFrameGroup{dkm_instances::kFrameRows<true>, false};
inline constexpr DKMGroup kDKMInstance3DGroup{dkm_instances::k3DRows<true>, false};
inline constexpr DKMGroup kDKMThreeDObject3DGroup{dkm_instances::k3DRows<false>, false};
inline constexpr DKMGroup kDKMNewerInstanceGroup{dkm_instances::kNewerRows, false};

namespace dkm_instances {

inline constexpr uint32_t kGroupId = DKMElementId("DOMGroup");
inline constexpr uint32_t kSymbolInstanceId = DKMElementId("DOMSymbolInstance");
inline constexpr uint32_t kBitmapInstanceId = DKMElementId("DOMBitmapInstance");
inline constexpr uint32_t kVideoInstanceId = DKMElementId("DOMVideoInstance");
inline constexpr uint32_t kClipInstanceId = DKMElementId("DOMCompiledClipInstance");
inline constexpr uint32_t kComponentInstanceId = DKMElementId("DOMComponentInstance");
inline constexpr uint32_t kVideoDeprecatedInstanceId = DKMElementId("DOMVideoDeprecatedInstance");
inline constexpr uint32_t kSoundInstanceId = DKMElementId("DOMSoundInstance");
inline constexpr uint32_t kFontInstanceId = DKMElementId("DOMFontInstance");
inline constexpr uint32_t kThreeDObjectId = DKMElementId("DOMThreeDObject");

inline constexpr DKMGroupCall kTypeAndBlend = GroupRun(kDKMTypeAndBlendGroup, 1, 19);
inline constexpr DKMGroupCall kSymbolFrame = GroupRun(kDKMSymbolFrameGroup, 1, 19);
inline constexpr DKMGroupCall kComponentFrame = GroupRun(kDKMComponentFrameGroup, 1, 19);
inline constexpr DKMGroupCall kInstance3D = GroupRun(kDKMInstance3DGroup, 7, 7);
inline constexpr DKMGroupCall kNewer = GroupRun(kDKMNewerInstanceGroup, 20, 3);
inline constexpr DKMRow kLoop = Enum(kPlacement("loop"), 14, DKMInstanceLoopName).Default(0);
inline constexpr DKMRow kLibraryItemName = Text(kPlacement("libraryItemName"), 1);

// The element and accessibility groups of the placed instances: the element
// values name 3, locked 2, cacheAsBitmap 6 and selected, isInBackground,
// referenceID, privateDataID from `selected` on; the eight accessibility
// values from `access` on.
template <uint8_t Selected>
inline constexpr DKMGroupCall kPlacedElement =
    GroupArgs(kDKMElementGroup, 3, 2, Selected, Selected + 1, 6, Selected + 2, Selected + 3);
template <uint8_t Access>
inline constexpr DKMGroupCall kAccess = GroupRun(kDKMAccessGroup, Access, 8);

// Element values 1 to 7 from `first` on, in the group's order.
template <uint8_t First>
inline constexpr DKMGroupCall kElementFrom = GroupRun(kDKMElementGroup, First, 7);
inline constexpr DKMGroupCall kClipElement = GroupArgs(kDKMElementGroup, 2, 3, 12, 13, 14, 15, 16);
inline constexpr DKMGroupCall kThreeDObject3D = GroupRun(kDKMThreeDObject3DGroup, 13, 7);

}  // namespace dkm_instances

// The symbol instance: library item name, element, accessibility, then the
// placement attributes.
#define ORVL_DKM_SYMBOL_INSTANCE(selected, access)                                           \
    Open(dkm_instances::kSymbolInstanceId), dkm_instances::kLibraryItemName,                \
        Group(dkm_instances::kPlacedElement<selected>), Group(dkm_instances::kAccess<access>), \
        Group(dkm_instances::kTypeAndBlend), Group(dkm_instances::kSymbolFrame),             \
        Group(dkm_instances::kInstance3D), dkm_instances::kLoop
// The component instance puts the symbol type and blend mode before the
// accessibility attributes and ends with its unique id.
#define ORVL_DKM_COMPONENT_INSTANCE(selected, access, uniqueId)                              \
    Open(dkm_instances::kComponentInstanceId), dkm_instances::kLibraryItemName,             \
        Group(dkm_instances::kPlacedElement<selected>), Group(dkm_instances::kTypeAndBlend), \
        Group(dkm_instances::kAccess<access>), Group(dkm_instances::kComponentFrame),        \
        Group(dkm_instances::kInstance3D), dkm_instances::kLoop,                             \
        Int(dkm_instances::kPlacement("uniqueID"), uniqueId).Default(0)

ORVL_DKM_ROWS(BeginDOMSymbolInstance,
    RequireText(1), Guid(30), ORVL_DKM_SYMBOL_INSTANCE(28, 20));
ORVL_DKM_ROWS(BeginDOMSymbolInstance2,
    RequireText(1), Guid(33), Gate(DKMGate::V2_1), ORVL_DKM_SYMBOL_INSTANCE(31, 23),
    Group(dkm_instances::kNewer));
ORVL_DKM_ROWS(EndDOMSymbolInstance, Close(dkm_instances::kSymbolInstanceId));
ORVL_DKM_ROWS(EndDOMSymbolInstance2, Gate(DKMGate::V2_1), Close(dkm_instances::kSymbolInstanceId));

ORVL_DKM_ROWS(BeginDOMComponentInstance,
    RequireText(1), Guid(30), ORVL_DKM_COMPONENT_INSTANCE(28, 20, 32));
ORVL_DKM_ROWS(BeginDOMComponentInstance2,
    RequireText(1), Guid(33), Gate(DKMGate::V2_1), ORVL_DKM_COMPONENT_INSTANCE(31, 23, 35),
    Group(dkm_instances::kNewer));
ORVL_DKM_ROWS(EndDOMComponentInstance, Close(dkm_instances::kComponentInstanceId));
ORVL_DKM_ROWS(EndDOMComponentInstance2, Gate(DKMGate::V2_1),
              Close(dkm_instances::kComponentInstanceId));

#undef ORVL_DKM_SYMBOL_INSTANCE
#undef ORVL_DKM_COMPONENT_INSTANCE

// The bitmap instance is the one instance that writes its library item name
// last.
ORVL_DKM_ROWS(BeginDOMBitmapInstance,
    RequireText(1), Guid(7), Open(dkm_instances::kBitmapInstanceId),
    Group(dkm_instances::kElementFrom<2>), dkm_instances::kLibraryItemName);
ORVL_DKM_ROWS(EndDOMBitmapInstance, Close(dkm_instances::kBitmapInstanceId));

ORVL_DKM_ROWS(BeginDOMCompiledClipInstance,
    RequireText(1), Guid(15), Open(dkm_instances::kClipInstanceId),
    dkm_instances::kLibraryItemName,
    Group(dkm_instances::kClipElement),
    Group(dkm_instances::kAccess<4>),
    Int(dkm_instances::kClipInstance("uniqueID"), 17).Default(0),
    BlendMode(18),
    Flag32(dkm_instances::kClipInstance("isVisible"), 19).Default(true));
ORVL_DKM_ROWS(EndDOMCompiledClipInstance, Close(dkm_instances::kClipInstanceId));

// The video instances do not put their reference id to the GUID test.
ORVL_DKM_ROWS(BeginDOMVideoInstance,
    RequireText(1), Open(dkm_instances::kVideoInstanceId), dkm_instances::kLibraryItemName,
    Group(dkm_instances::kElementFrom<2>),
    Truth32(dkm_instances::kVideoInstance("hasMedia"), 9).Default(1),
    Int(dkm_instances::kVideoInstance("frameLeft"), 10).Default(0)
        .Limits(-dkm_instances::kMaxCoordinate, dkm_instances::kMaxCoordinate),
    Int(dkm_instances::kVideoInstance("frameTop"), 11).Default(0)
        .Limits(-dkm_instances::kMaxCoordinate, dkm_instances::kMaxCoordinate),
    Int(dkm_instances::kVideoInstance("frameRight"), 12).Default(0)
        .Limits(-dkm_instances::kMaxCoordinate, dkm_instances::kMaxCoordinate),
    Int(dkm_instances::kVideoInstance("frameBottom"), 13).Default(0)
        .Limits(-dkm_instances::kMaxCoordinate, dkm_instances::kMaxCoordinate));
ORVL_DKM_ROWS(EndDOMVideoInstance, Close(dkm_instances::kVideoInstanceId));

ORVL_DKM_ROWS(BeginDOMVideoDeprecatedInstance,
    RequireText(1), Open(dkm_instances::kVideoDeprecatedInstanceId),
    dkm_instances::kLibraryItemName, Group(dkm_instances::kElementFrom<2>));
ORVL_DKM_ROWS(EndDOMVideoDeprecatedInstance, Close(dkm_instances::kVideoDeprecatedInstanceId));

ORVL_DKM_ROWS(BeginDOMGroup,
    Guid(6), Open(dkm_instances::kGroupId), Group(dkm_instances::kElementFrom<1>));
ORVL_DKM_ROWS(EndDOMGroup, Close(dkm_instances::kGroupId));

ORVL_DKM_ROWS(BeginDOMThreeDObject,
    Gate(DKMGate::V2_1), Guid(6), Open(dkm_instances::kThreeDObjectId),
    Group(dkm_instances::kElementFrom<1>), BlendMode(12),
    Int(dkm_instances::kThreeD("top"), 8).Default(0),
    Int(dkm_instances::kThreeD("left"), 9).Default(0),
    Int(dkm_instances::kThreeD("right"), 10).Default(0),
    Int(dkm_instances::kThreeD("bottom"), 11).Default(0),
    Group(dkm_instances::kThreeDObject3D));
ORVL_DKM_ROWS(EndDOMThreeDObject, Gate(DKMGate::V2_1), Close(dkm_instances::kThreeDObjectId));

ORVL_DKM_ROWS(WriteDOMSoundInstance,
    Gate(DKMGate::V2_1), Open(dkm_instances::kSoundInstanceId),
    Text(dkm_instances::kSoundInstance("libraryItemName"), 1),
    Close(dkm_instances::kSoundInstanceId));
ORVL_DKM_ROWS(WriteDOMFontInstance,
    Gate(DKMGate::V2_1), Open(dkm_instances::kFontInstanceId),
    Text(dkm_instances::kFontInstance("libraryItemName"), 1),
    Close(dkm_instances::kFontInstanceId));

}  // namespace orvl
