// JSX rows of the instances placed on a frame, the 3D object and the
// gradient mesh. They write the DKM writer's tables through its groups,
// without its version gates; the symbol instance adds keepOnStage and depth
// after the placement attributes, and the compiled-clip instance ends with
// its unique id.
#pragma once

#include "dkm/writer/rows_instances.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {

namespace jsx_instances {

using namespace dkm_instances;

inline constexpr DKMNames kSymbolInstance{JSXSymbolInstanceAttrName};
inline constexpr DKMNames kMesh{DKMGradientMeshAttrName};

inline constexpr uint32_t kMeshId = JSXElementId("DOMGradientMesh");

}  // namespace jsx_instances

// Symbol and component instances: 1 to 34 the shared placement values
// (20 to 22 exportAsBitmap, bits32, isVisible; 23 to 30 accessibility;
// 31 selected, 32 isInBackground, 33 referenceID, 34 privateDataID).
// Symbol: 35 depth, 36 keepOnStage, written keepOnStage first.
ORVL_JSX_ROWS(BeginDOMSymbolInstance,
    RequireText(1), Guid(33),
    Open(jsx_instances::kSymbolInstanceId), jsx_instances::kLibraryItemName,
    Group(jsx_instances::kPlacedElement<31>), Group(jsx_instances::kAccess<23>),
    Group(jsx_instances::kTypeAndBlend), Group(jsx_instances::kSymbolFrame),
    Group(jsx_instances::kInstance3D), jsx_instances::kLoop, Group(jsx_instances::kNewer),
    Flag32(jsx_instances::kSymbolInstance("keepOnStage"), 36).Default(false),
    UInt(jsx_instances::kSymbolInstance("depth"), 35).Default(0));
ORVL_JSX_DKM_ROWS(EndDOMSymbolInstance);

// Component: 35 uniqueID, after loop.
ORVL_JSX_ROWS(BeginDOMComponentInstance,
    RequireText(1), Guid(33),
    Open(jsx_instances::kComponentInstanceId), jsx_instances::kLibraryItemName,
    Group(jsx_instances::kPlacedElement<31>), Group(jsx_instances::kTypeAndBlend),
    Group(jsx_instances::kAccess<23>), Group(jsx_instances::kComponentFrame),
    Group(jsx_instances::kInstance3D), jsx_instances::kLoop,
    Int(jsx_instances::kPlacement("uniqueID"), 35).Default(0), Group(jsx_instances::kNewer));
ORVL_JSX_DKM_ROWS(EndDOMComponentInstance);

ORVL_JSX_ROWS(BeginDOMCompiledClipInstance,
    RequireText(1), Guid(15), Open(jsx_instances::kClipInstanceId),
    jsx_instances::kLibraryItemName, Group(jsx_instances::kClipElement),
    Group(jsx_instances::kAccess<4>),
    Int(jsx_instances::kClipInstance("uniqueID"), 17).Default(0));
ORVL_JSX_DKM_ROWS(EndDOMCompiledClipInstance);

ORVL_JSX_DKM_ROWS(BeginDOMBitmapInstance);
ORVL_JSX_DKM_ROWS(EndDOMBitmapInstance);
ORVL_JSX_DKM_ROWS(BeginDOMVideoInstance);
ORVL_JSX_DKM_ROWS(EndDOMVideoInstance);
ORVL_JSX_DKM_ROWS(BeginDOMVideoDeprecatedInstance);
ORVL_JSX_DKM_ROWS(EndDOMVideoDeprecatedInstance);

// The mesh's reference id is written as it comes: no GUID test.
ORVL_JSX_ROWS(BeginDOMGradientMesh,
    Open(jsx_instances::kMeshId), Group(jsx_instances::kElementFrom<1>),
    Int(jsx_instances::kMesh("top"), 8).Default(0),
    Int(jsx_instances::kMesh("left"), 9).Default(0),
    Int(jsx_instances::kMesh("right"), 10).Default(0),
    Int(jsx_instances::kMesh("bottom"), 11).Default(0));
ORVL_JSX_ROWS(EndDOMGradientMesh, Close(jsx_instances::kMeshId));

ORVL_JSX_ROWS(BeginDOMThreeDObject,
    Guid(6), Open(jsx_instances::kThreeDObjectId), Group(jsx_instances::kElementFrom<1>),
    BlendMode(12),
    Int(jsx_instances::kThreeD("top"), 8).Default(0),
    Int(jsx_instances::kThreeD("left"), 9).Default(0),
    Int(jsx_instances::kThreeD("right"), 10).Default(0),
    Int(jsx_instances::kThreeD("bottom"), 11).Default(0),
    Group(jsx_instances::kThreeDObject3D));
ORVL_JSX_ROWS(EndDOMThreeDObject, Close(jsx_instances::kThreeDObjectId));

// Whole elements; a missing name leaves the element empty.
ORVL_JSX_ROWS(WriteDOMSoundInstance,
    Open(jsx_instances::kSoundInstanceId),
    Text(jsx_instances::kSoundInstance("libraryItemName"), 1),
    Close(jsx_instances::kSoundInstanceId));
ORVL_JSX_ROWS(WriteDOMFontInstance,
    Open(jsx_instances::kFontInstanceId),
    Text(jsx_instances::kFontInstance("libraryItemName"), 1),
    Close(jsx_instances::kFontInstanceId));

}  // namespace orvl
