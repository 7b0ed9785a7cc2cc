// The inverse-kinematics readers: trees, bones (IKNode, ChildNode),
// contours (IKContour, NextContour, IKContainedContour), poses (IKState,
// State), pins and data points. No attribute is required; values out of
// bounds are reported (21) and sent.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"

namespace orvl {

namespace {

constexpr DKMNames kTree{DKMIKTreeAttrName};
constexpr DKMNames kNode{DKMIKNodeAttrName};
constexpr DKMNames kContour{DKMIKContourAttrName};
constexpr DKMNames kState{DKMIKStateAttrName};
constexpr DKMNames kPin{DKMPinAttrName};

// Bounds coordinates on both sides of zero. The limit of 230400 on a bone's length is twice this
// value, the full span from -kStage to kStage.
constexpr double kStage = 115200.0;

// The default of displayStyle is looked up by its word, so it stays "solid" if the name table is
// reordered. That of exportType is plain index 0, so it follows whichever name stands first.
constexpr DKMReadRow kTreeRows[] = {
    ReadText(kTree("name"), 1),
    ReadText(kTree("treeName"), 2),
    ReadKeyword(kTree("displayStyle"), 3, DKMIKDisplayStyleName)
        .Default(IndexOf(DKMIKDisplayStyleName, "solid")),
    ReadKeyword(kTree("exportType"), 4, DKMIKExportTypeName).Default(0),
    ReadText(kTree("connectionIndices"), 5),
    ReadText(kTree("connectionData"), 6),
    ReadBool(kTree("physicsEnabled"), 7).Default(false),
};

// A point takes two arguments: location fills 4 and 5, so nodeType is 6, and point fills 26 and
// 27, so length is 28. That is how 28 rows come to 30 arguments, and a row inserted in the middle
// means renumbering the ones after it. The lower bound of buildID is -1 and not 0 because -1 is
// its default and must itself be in bounds.
constexpr DKMReadRow kNodeRows[] = {
    ReadBool(kNode("selected"), 1).Default(false),
    ReadText(kNode("name"), 2),
    ReadText(kNode("boneName"), 3),
    ReadPoint(kNode("location"), 4),
    ReadKeyword(kNode("nodeType"), 6, DKMIKNodeTypeName).Default(IndexOf(DKMIKNodeTypeName, "ik")),
    ReadBool(kNode("locked"), 7).Default(false),
    ReadText(kNode("xArray"), 8),
    ReadText(kNode("yArray"), 9),
    ReadText(kNode("angleArray"), 10),
    ReadReal(kNode("speed"), 11).Default(100.0).Bounds(0.0, 100.0),
    ReadBool(kNode("rotationEnabled"), 12).Default(true),
    ReadBool(kNode("rotationConstrained"), 13).Default(false),
    ReadReal(kNode("rotationMin"), 14).Bounds(-360.0, 360.0),
    ReadReal(kNode("rotationMax"), 15).Bounds(-360.0, 360.0),
    ReadBool(kNode("xTranslationEnabled"), 16).Default(false),
    ReadBool(kNode("xTranslationConstrained"), 17).Default(false),
    ReadReal(kNode("xTranslationMin"), 18).Bounds(-kStage, kStage),
    ReadReal(kNode("xTranslationMax"), 19).Bounds(-kStage, kStage),
    ReadBool(kNode("yTranslationEnabled"), 20).Default(false),
    ReadBool(kNode("yTranslationConstrained"), 21).Default(false),
    ReadReal(kNode("yTranslationMin"), 22).Bounds(-kStage, kStage),
    ReadReal(kNode("yTranslationMax"), 23).Bounds(-kStage, kStage),
    ReadReal(kNode("springStrength"), 24).Bounds(0.0, 100.0),
    ReadReal(kNode("dampingValue"), 25).Bounds(0.0, 100.0),
    ReadPoint(kNode("point"), 26),
    ReadReal(kNode("length"), 28).Bounds(0.0, 230400.0),
    ReadInt(kNode("buildID"), 29).Default(-1).Bounds(-1.0, 10000.0),
    ReadText(kNode("referenceID"), 30),
};

// Three contour elements share these rows, so a change to a default or an argument number reaches
// all three events at once. The four rect values carry no bounds, and a missing one is passed as
// 0. The orientation default is found by its word, not by a fixed index.
constexpr DKMReadRow kContourRows[] = {
    ReadBool(kContour("interior"), 1).Default(false),
    ReadKeyword(kContour("orientation"), 2, DKMContourOrientationName)
        .Default(IndexOf(DKMContourOrientationName, "clockwise")),
    ReadInt(kContour("rectLeft"), 3).Default(0),
    ReadInt(kContour("rectTop"), 4).Default(0),
    ReadInt(kContour("rectRight"), 5).Default(0),
    ReadInt(kContour("rectBottom"), 6).Default(0),
    ReadBool(kContour("fillSelected"), 7).Default(false),
    ReadBool(kContour("strokeHasSelection"), 8).Default(false),
    ReadBool(kContour("strokeFullySelected"), 9).Default(false),
};

// A duration above 16000 read as unsigned, so a negative one too, is out
// of bounds.
constexpr DKMReadRow kStateRows[] = {
    ReadInt(kState("duration"), 1).Default(0).Bounds(0.0, 16000.0),
    ReadInt(kState("easeIn"), 2).Default(0).Bounds(-100.0, 100.0),
    ReadInt(kState("easeOut"), 3).Default(0).Bounds(-100.0, 100.0),
    ReadReal(kState("angle"), 4).Bounds(-7.0, 7.0),
    ReadReal(kState("x"), 5).Bounds(-kStage, kStage),
    ReadReal(kState("y"), 6).Bounds(-kStage, kStage),
    ReadReal(kState("xRel"), 7).Bounds(-kStage, kStage),
    ReadReal(kState("yRel"), 8).Bounds(-kStage, kStage),
    ReadReal(kState("easeValue"), 9).Bounds(-100.0, 100.0),
    ReadKeyword(kState("easeType"), 10, DKMEaseTypeName).Default(0),
};

// One row but two arguments, since a point fills 1 and 2. Pin and DataPoint both use it, so both
// take their position from integerPoint and differ only in the event they call.
constexpr DKMReadRow kPinRows[] = {ReadPoint(kPin("integerPoint"), 1)};

using Tree = DKMReadElement<dkm::entry::BeginIKTree, kTreeRows>;
using IKNode = DKMReadElement<dkm::entry::BeginIKNode, kNodeRows>;
using ChildNode = DKMReadElement<dkm::entry::BeginChildNode, kNodeRows>;
using IKContour = DKMReadElement<dkm::entry::BeginIKContour, kContourRows>;
using NextContour = DKMReadElement<dkm::entry::BeginNextContour, kContourRows>;
using ContainedContour = DKMReadElement<dkm::entry::BeginIKContainedContour, kContourRows>;
using IKState = DKMReadElement<dkm::entry::WriteIKState, kStateRows>;
using State = DKMReadElement<dkm::entry::WriteState, kStateRows>;
using Pin = DKMReadElement<dkm::entry::WritePin, kPinRows>;
using DataPoint = DKMReadElement<dkm::entry::WriteDataPoint, kPinRows>;

// The argument numbers in the tables are written by hand, and this stops the build when they no
// longer fit the event. The node table must come to 30, its two points counting double. ChildNode
// is built on the same rows, so a change made to satisfy this check changes its call too.
static_assert(DKMReadArgCount(kNodeRows) == kDKMEntryArgCount<IKNode::kEntry>);
// No row here takes two arguments, so the count equals the ten rows. The check names State, while
// IKState shares the table.
static_assert(DKMReadArgCount(kStateRows) == kDKMEntryArgCount<State::kEntry>);

}  // namespace

::TRSError* ReadIKTree(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The id is not looked at, because a single element type serves this reader.
    return Tree::Read(reader, attributes);
}

::TRSError* ReadIKNode(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // Both bones go through the same rows and differ only in the event called. An id other than
    // ChildNode is read as an IKNode.
    return id == DKMElementId("ChildNode") ? ChildNode::Read(reader, attributes)
                                           : IKNode::Read(reader, attributes);
}

::TRSError* ReadIKContour(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // The id decides between three events with identical arguments, so a wrong choice here would
    // not show up in the values, only in which event the sink sees. IKContour is the fallback for
    // ids that match neither test.
    if (id == DKMElementId("NextContour")) return NextContour::Read(reader, attributes);
    if (id == DKMElementId("IKContainedContour")) return ContainedContour::Read(reader, attributes);
    return IKContour::Read(reader, attributes);
}

::TRSError* ReadIKState(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // State is the tested name and IKState the fallback; the ten values are read alike for both.
    return id == DKMElementId("State") ? State::Read(reader, attributes)
                                       : IKState::Read(reader, attributes);
}

::TRSError* ReadPin(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // Follows the same pattern: DataPoint is tested for, and other ids end in WritePin with the
    // same two coordinates.
    return id == DKMElementId("DataPoint") ? DataPoint::Read(reader, attributes)
                                           : Pin::Read(reader, attributes);
}

}  // namespace orvl
