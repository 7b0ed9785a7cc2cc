// Rows of the inverse-kinematics elements (armature trees, bones, poses,
// pins and contours) and of the video item's Nodes element. The IK entries
// run the reduced frame of the suite list.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

// An IKNode clamps both its points before its element begins, so that their
// warnings are recorded first; a ChildNode clamps each point as it writes it.
namespace dkm_item_hooks {
// Has to be the first row of BeginIKNode, ahead of the open. The two writers below count on it:
// they treat their point as already warned about, so using them without this hook would lose the
// warnings.
void RecordIKNodePointClamps(DKMRowContext& call);  // a warning per clamped point
// Fills the location slot of the shared bone rows, arguments 4 and 5.
void WriteIKNodeLocation(DKMRowContext& call);      // "location", already warned
// Fills the point slot of the shared bone rows, arguments 26 and 27.
void WriteIKNodePoint(DKMRowContext& call);         // "point", already warned
}  // namespace dkm_item_hooks

namespace dkm_ik {

// One name table per kind of element. IKNode and ChildNode share kNode, the three contours share
// kContour, and IKState and State share kState.
inline constexpr DKMNames kNodes{DKMNodesAttrName};
inline constexpr DKMNames kTree{DKMIKTreeAttrName};
inline constexpr DKMNames kNode{DKMIKNodeAttrName};
inline constexpr DKMNames kContour{DKMIKContourAttrName};
inline constexpr DKMNames kState{DKMIKStateAttrName};
inline constexpr DKMNames kPin{DKMPinAttrName};
inline constexpr DKMNames kDataPoint{DKMDataPointAttrName};

// Elements with the same body still need their own id, since the id is what tells them apart:
// IKNode from ChildNode, IKState from State, and the three contours from one another.
inline constexpr uint32_t kNodesId = DKMElementId("Nodes");
inline constexpr uint32_t kTreeId = DKMElementId("IKTree");
inline constexpr uint32_t kIKNodeId = DKMElementId("IKNode");
inline constexpr uint32_t kChildNodeId = DKMElementId("ChildNode");
inline constexpr uint32_t kIKContourId = DKMElementId("IKContour");
inline constexpr uint32_t kNextContourId = DKMElementId("NextContour");
inline constexpr uint32_t kContainedContourId = DKMElementId("IKContainedContour");
inline constexpr uint32_t kIKStateId = DKMElementId("IKState");
inline constexpr uint32_t kStateId = DKMElementId("State");
inline constexpr uint32_t kPinId = DKMElementId("Pin");
inline constexpr uint32_t kDataPointId = DKMElementId("DataPoint");

// Limit on either side of zero for pose positions and bone translations. The upper limit of a
// bone's length, 230400.0, is the whole span from -115200.0 to 115200.0; it is written as a number
// of its own and does not follow a change made here.
inline constexpr double kMaxCoordinate = 115200.0;

// A real number with a default and limits. Note the order: low, high, then the default, which is
// 0.0 when left out. The speed row is the one that passes a default: 0.0, 100.0, 100.0 means
// limits 0 to 100 and default 100. Every default used here lies within its limits.
constexpr DKMRow Bounded(const char* name, uint8_t arg, double low, double high, double def = 0.0) {
    return Real(name, arg).Default(def).Limits(low, high);
}

// Contours: 1 interior, 2 orientation, 3-6 rectangle, 7 fillSelected,
// 8 strokeHasSelection, 9 strokeFullySelected.
inline constexpr DKMRow kContourRows[] = {
    Flag32(kContour("interior"), 1).Default(false),
    Enum(kContour("orientation"), 2, DKMContourOrientationName)
        .Default(IndexOf(DKMContourOrientationName, "clockwise")),
    Int(kContour("rectLeft"), 3).Default(0),
    Int(kContour("rectTop"), 4).Default(0),
    Int(kContour("rectRight"), 5).Default(0),
    Int(kContour("rectBottom"), 6).Default(0),
    Flag32(kContour("fillSelected"), 7).Default(false),
    Flag32(kContour("strokeHasSelection"), 8).Default(false),
    Flag32(kContour("strokeFullySelected"), 9).Default(false),
};

// Poses: 1 duration, 2 easeIn, 3 easeOut, 4 angle, 5 x, 6 y, 7 xRel,
// 8 yRel, 9 easeValue, 10 easeType.
inline constexpr DKMRow kStateRows[] = {
    Int(kState("duration"), 1).Default(0).Limits(0, 16000),
    Int(kState("easeIn"), 2).Default(0).Limits(-100, 100),
    Int(kState("easeOut"), 3).Default(0).Limits(-100, 100),
    Bounded(kState("angle"), 4, -7.0, 7.0),
    Bounded(kState("x"), 5, -kMaxCoordinate, kMaxCoordinate),
    Bounded(kState("y"), 6, -kMaxCoordinate, kMaxCoordinate),
    Bounded(kState("xRel"), 7, -kMaxCoordinate, kMaxCoordinate),
    Bounded(kState("yRel"), 8, -kMaxCoordinate, kMaxCoordinate),
    Bounded(kState("easeValue"), 9, -100.0, 100.0),
    Enum(kState("easeType"), 10, DKMEaseTypeName).Default(0),
};

}  // namespace dkm_ik

// The two groups are defined in orvl itself, between two parts of dkm_ik: they need the row arrays
// above, and the group calls below need them. The rows of a group are numbered from 1.
inline constexpr DKMGroup kDKMContourGroup{dkm_ik::kContourRows, false};
inline constexpr DKMGroup kDKMPoseGroup{dkm_ik::kStateRows, false};

namespace dkm_ik {
// Start 1 and count 9 cover arguments 1 to 9, one for each row of kContourRows. The last number is
// a count and not the last argument, so a row added to the array needs a larger count here too.
inline constexpr DKMGroupCall kContour1To9 = GroupRun(kDKMContourGroup, 1, 9);
// Ten rows in arguments 1 to 10, for both pose elements.
inline constexpr DKMGroupCall kPose1To10 = GroupRun(kDKMPoseGroup, 1, 10);
}  // namespace dkm_ik

// index and flags are signed while size and frml are unsigned, so only the first two can carry
// negative values. All four default to 0.
ORVL_DKM_ROWS(BeginNodes,
    Open(dkm_ik::kNodesId),
    Int(dkm_ik::kNodes("index"), 1).Default(0),
    UInt(dkm_ik::kNodes("size"), 2).Default(0),
    UInt(dkm_ik::kNodes("frml"), 3).Default(0),
    Int(dkm_ik::kNodes("flags"), 4).Default(0));
ORVL_DKM_ROWS(EndNodes, Close(dkm_ik::kNodesId));

// displayStyle finds its default by the word "solid", but exportType defaults to index 0,
// whichever word comes first in DKMIKExportTypeName. Reordering that table would change the
// default of exportType and not that of displayStyle. easeType in the pose rows depends on its
// table in the same way.
ORVL_DKM_ROWS(BeginIKTree,
    Open(dkm_ik::kTreeId),
    Text(dkm_ik::kTree("name"), 1),
    Text(dkm_ik::kTree("treeName"), 2),
    Enum(dkm_ik::kTree("displayStyle"), 3, DKMIKDisplayStyleName)
        .Default(IndexOf(DKMIKDisplayStyleName, "solid")),
    Enum(dkm_ik::kTree("exportType"), 4, DKMIKExportTypeName).Default(0),
    Text(dkm_ik::kTree("connectionIndices"), 5),
    Text(dkm_ik::kTree("connectionData"), 6),
    Flag32(dkm_ik::kTree("physicsEnabled"), 7).Default(false));
ORVL_DKM_ROWS(EndIKTree, Close(dkm_ik::kTreeId));

// Bones: 1 selected, 2 name, 3 boneName, 4-5 location, 6 nodeType, 7 locked,
// 8 xArray, 9 yArray, 10 angleArray, 11 speed, 12 rotationEnabled,
// 13 rotationConstrained, 14 rotationMin, 15 rotationMax,
// 16-19 the x translation, 20-23 the y translation, 24 springStrength,
// 25 dampingValue, 26-27 point, 28 length, 29 buildID, 30 referenceID
// (written after angleArray). Thirty values: two points of two words each
// and twenty-six others.
#define ORVL_DKM_IK_NODE_ROWS(id, location, point)                                       \
    Open(id),                                                                            \
    Flag32(dkm_ik::kNode("selected"), 1).Default(false),                                 \
    Text(dkm_ik::kNode("name"), 2),                                                      \
    Text(dkm_ik::kNode("boneName"), 3),                                                  \
    location,                                                                            \
    Enum(dkm_ik::kNode("nodeType"), 6, DKMIKNodeTypeName)                                \
        .Default(IndexOf(DKMIKNodeTypeName, "ik")),                                      \
    Flag32(dkm_ik::kNode("locked"), 7).Default(false),                                   \
    Text(dkm_ik::kNode("xArray"), 8),                                                    \
    Text(dkm_ik::kNode("yArray"), 9),                                                    \
    Text(dkm_ik::kNode("angleArray"), 10),                                               \
    Text(dkm_ik::kNode("referenceID"), 30),                                              \
    dkm_ik::Bounded(dkm_ik::kNode("speed"), 11, 0.0, 100.0, 100.0),                      \
    Flag32(dkm_ik::kNode("rotationEnabled"), 12).Default(true),                          \
    Flag32(dkm_ik::kNode("rotationConstrained"), 13).Default(false),                     \
    dkm_ik::Bounded(dkm_ik::kNode("rotationMin"), 14, -360.0, 360.0),                    \
    dkm_ik::Bounded(dkm_ik::kNode("rotationMax"), 15, -360.0, 360.0),                    \
    Flag32(dkm_ik::kNode("xTranslationEnabled"), 16).Default(false),                     \
    Flag32(dkm_ik::kNode("xTranslationConstrained"), 17).Default(false),                 \
    dkm_ik::Bounded(dkm_ik::kNode("xTranslationMin"), 18, -dkm_ik::kMaxCoordinate,       \
                    dkm_ik::kMaxCoordinate),                                             \
    dkm_ik::Bounded(dkm_ik::kNode("xTranslationMax"), 19, -dkm_ik::kMaxCoordinate,       \
                    dkm_ik::kMaxCoordinate),                                             \
    Flag32(dkm_ik::kNode("yTranslationEnabled"), 20).Default(false),                     \
    Flag32(dkm_ik::kNode("yTranslationConstrained"), 21).Default(false),                 \
    dkm_ik::Bounded(dkm_ik::kNode("yTranslationMin"), 22, -dkm_ik::kMaxCoordinate,       \
                    dkm_ik::kMaxCoordinate),                                             \
    dkm_ik::Bounded(dkm_ik::kNode("yTranslationMax"), 23, -dkm_ik::kMaxCoordinate,       \
                    dkm_ik::kMaxCoordinate),                                             \
    dkm_ik::Bounded(dkm_ik::kNode("springStrength"), 24, 0.0, 100.0),                    \
    dkm_ik::Bounded(dkm_ik::kNode("dampingValue"), 25, 0.0, 100.0),                      \
    point,                                                                               \
    dkm_ik::Bounded(dkm_ik::kNode("length"), 28, 0.0, 230400.0),                         \
    Int(dkm_ik::kNode("buildID"), 29).Default(-1).Limits(-1, 10000)

// The clamp hook runs before the macro's first row, which is the open. The location and point
// slots then hold hooks that write without warning again. All other rows are those of ChildNode,
// so a change to the macro reaches both elements.
ORVL_DKM_ROWS(BeginIKNode,
    Hook(dkm_item_hooks::RecordIKNodePointClamps),
    ORVL_DKM_IK_NODE_ROWS(dkm_ik::kIKNodeId, Hook(dkm_item_hooks::WriteIKNodeLocation),
                          Hook(dkm_item_hooks::WriteIKNodePoint)));
ORVL_DKM_ROWS(EndIKNode, Close(dkm_ik::kIKNodeId));
// Ordinary Point rows fill both slots, starting at arguments 4 and 26. Each point takes two
// arguments, which is why nodeType follows at 6 and length at 28. The argument layout is the same
// as that of BeginIKNode; only the moment of the clamp warnings differs.
ORVL_DKM_ROWS(BeginChildNode,
    ORVL_DKM_IK_NODE_ROWS(dkm_ik::kChildNodeId, Point(dkm_ik::kNode("location"), 4),
                          Point(dkm_ik::kNode("point"), 26)));
ORVL_DKM_ROWS(EndChildNode, Close(dkm_ik::kChildNodeId));

#undef ORVL_DKM_IK_NODE_ROWS

// The three contour begins share one group call and differ only in their element, so an attribute
// added to the group appears in all of them. Each leaves its element open until its own end entry
// closes it.
ORVL_DKM_ROWS(BeginIKContour, Open(dkm_ik::kIKContourId), Group(dkm_ik::kContour1To9));
ORVL_DKM_ROWS(EndIKContour, Close(dkm_ik::kIKContourId));
ORVL_DKM_ROWS(BeginNextContour, Open(dkm_ik::kNextContourId), Group(dkm_ik::kContour1To9));
ORVL_DKM_ROWS(EndNextContour, Close(dkm_ik::kNextContourId));
ORVL_DKM_ROWS(BeginIKContainedContour,
    Open(dkm_ik::kContainedContourId), Group(dkm_ik::kContour1To9));
ORVL_DKM_ROWS(EndIKContainedContour, Close(dkm_ik::kContainedContourId));

// A pose is a complete element: open, attributes and close happen in one call, so it has no end
// entry and can hold no children.
ORVL_DKM_ROWS(WriteIKState,
    Open(dkm_ik::kIKStateId), Group(dkm_ik::kPose1To10), Close(dkm_ik::kIKStateId));
// The same ten arguments as WriteIKState, under the State element.
ORVL_DKM_ROWS(WriteState,
    Open(dkm_ik::kStateId), Group(dkm_ik::kPose1To10), Close(dkm_ik::kStateId));

// The point takes arguments 1 and 2 and is written as a single attribute. It uses the same kind of
// row as a ChildNode's points, so it is clamped while being written, without a hook ahead of the
// open.
ORVL_DKM_ROWS(WritePin,
    Open(dkm_ik::kPinId), Point(dkm_ik::kPin("integerPoint"), 1), Close(dkm_ik::kPinId));
// Built like WritePin, but with its own element and name table, although the attribute is called
// integerPoint in both.
ORVL_DKM_ROWS(WriteDataPoint,
    Open(dkm_ik::kDataPointId), Point(dkm_ik::kDataPoint("integerPoint"), 1),
    Close(dkm_ik::kDataPointId));

}  // namespace orvl
