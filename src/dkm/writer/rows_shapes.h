// Rows of the drawn elements of a frame: DOMShape, the oval and rectangle
// objects and the gradient mesh.
#pragma once

#include "dkm/writer/dkm_groups.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_drawing {
// Tables that turn one writer call into one drawn element: the Begin row sets run their checks,
// open the element and write its attributes, and the End sets close it, so child elements go
// between the two. The number in a row is the position of the call's argument, while the order of
// the rows is the order of the steps. Attributes common to placed elements come from one shared
// group, which each element maps onto its own argument positions.
inline constexpr DKMNames kShape{DKMShapeAttrName};
inline constexpr DKMNames kOval{DKMOvalObjectAttrName};
inline constexpr DKMNames kRectangle{DKMRectangleObjectAttrName};
inline constexpr DKMNames kMesh{DKMGradientMeshAttrName};
inline constexpr uint32_t kShapeId = DKMElementId("DOMShape");
inline constexpr uint32_t kOvalId = DKMElementId("DOMOvalObject");
inline constexpr uint32_t kRectangleId = DKMElementId("DOMRectangleObject");
inline constexpr uint32_t kMeshId = DKMElementId("DOMGradientMesh");

inline constexpr DKMGroupCall kElementArgs1To7 = GroupRun(kDKMElementGroup, 1, 7);
// The nth number is the call argument that feeds the group's argument n. The group's sixth is the
// one tested as a GUID, so it is argument 14 here, which is why BeginDOMOvalObject says Guid(14);
// the rectangle's list puts it at 15. Change a list and its Guid row together.
inline constexpr DKMGroupCall kOvalElement = GroupArgs(kDKMElementGroup, 5, 6, 11, 12, 13, 14, 15);
inline constexpr DKMGroupCall kRectangleElement =
    GroupArgs(kDKMElementGroup, 5, 6, 12, 13, 14, 15, 16);
}  // namespace dkm_drawing

// The GUID test precedes Open, so a bad value is met before the element exists.
ORVL_DKM_ROWS(BeginDOMShape,
    Guid(6),
    Open(dkm_drawing::kShapeId),
    Group(dkm_drawing::kElementArgs1To7),
    Flag32(dkm_drawing::kShape("isDrawingObject"), 8).Default(false),
    Flag32(dkm_drawing::kShape("isFloating"), 9).Default(false));

ORVL_DKM_ROWS(EndDOMShape, Close(dkm_drawing::kShapeId));

// Width and height are checked before Open; x and y have no such check. The angle and radius
// defaults, 0 to 360 with inner radius 0, describe a full, unpierced oval. innerRadius is argument
// 10 but is written before endAngle, argument 9.
ORVL_DKM_ROWS(BeginDOMOvalObject,
    Guid(14),
    RequireReal(1),
    RequireReal(2),
    Open(dkm_drawing::kOvalId),
    Real(dkm_drawing::kOval("objectWidth"), 1),
    Real(dkm_drawing::kOval("objectHeight"), 2),
    Real(dkm_drawing::kOval("x"), 3),
    Real(dkm_drawing::kOval("y"), 4),
    Group(dkm_drawing::kOvalElement),
    Flag8(dkm_drawing::kOval("closePath"), 7).Default(true),
    Real(dkm_drawing::kOval("startAngle"), 8).Default(0.0).Limits(0.0, 360.0),
    Real(dkm_drawing::kOval("innerRadius"), 10).Default(0.0).Limits(0.0, 99.0),
    Real(dkm_drawing::kOval("endAngle"), 9).Default(360.0).Limits(0.0, 360.0));

ORVL_DKM_ROWS(EndDOMOvalObject, Close(dkm_drawing::kOvalId));

// The four radii default to 0, meaning square corners, and carry no Limits, so no range is set for
// them here.
ORVL_DKM_ROWS(BeginDOMRectangleObject,
    Guid(15),
    RequireReal(1),
    RequireReal(2),
    Open(dkm_drawing::kRectangleId),
    Real(dkm_drawing::kRectangle("objectWidth"), 1),
    Real(dkm_drawing::kRectangle("objectHeight"), 2),
    Real(dkm_drawing::kRectangle("x"), 3),
    Real(dkm_drawing::kRectangle("y"), 4),
    Group(dkm_drawing::kRectangleElement),
    Flag8(dkm_drawing::kRectangle("lockFlag"), 7).Default(false),
    Real(dkm_drawing::kRectangle("topLeftRadius"), 8).Default(0.0),
    Real(dkm_drawing::kRectangle("topRightRadius"), 9).Default(0.0),
    Real(dkm_drawing::kRectangle("bottomLeftRadius"), 10).Default(0.0),
    Real(dkm_drawing::kRectangle("bottomRightRadius"), 11).Default(0.0));

ORVL_DKM_ROWS(EndDOMRectangleObject, Close(dkm_drawing::kRectangleId));

// The mesh's referenceID is written as it comes: no GUID test.
ORVL_DKM_ROWS(BeginDOMGradientMesh,
    Gate(DKMGate::V2_1),
    Open(dkm_drawing::kMeshId),
    Group(dkm_drawing::kElementArgs1To7),
    Int(dkm_drawing::kMesh("top"), 8).Default(0),
    Int(dkm_drawing::kMesh("left"), 9).Default(0),
    Int(dkm_drawing::kMesh("right"), 10).Default(0),
    Int(dkm_drawing::kMesh("bottom"), 11).Default(0));

// Gated like its Begin, so both halves of the pair depend on the same condition.
ORVL_DKM_ROWS(EndDOMGradientMesh, Gate(DKMGate::V2_1), Close(dkm_drawing::kMeshId));

}  // namespace orvl
