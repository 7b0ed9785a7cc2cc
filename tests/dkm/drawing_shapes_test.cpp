// DOMShape, the oval and rectangle objects and the gradient mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing_fixture.h"

namespace {

using namespace dkmtest;

// The hexadecimal digits mix upper and lower case in 8-4-4-4-12 groups. The "everything" cases
// expect this text back unchanged, so the referenceID check has to accept both cases and must not
// normalise them.
constexpr const char* kGuid = "0123abcd-4567-89AB-cdef-0123456789ab";
// Every row in this test file opens its element inside this container, and so does the separate
// gate test at the end.
constexpr int32_t kElements = orvl::DKMContainerId("elements");
// A NaN is handled differently by field: as an oval's width it stops the call before any text is
// written, while as its x it only drops that one attribute.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The element group's arguments, at their defaults.
struct ElementArgs {
    // These values are the ones that leave no trace: a shape or mesh begun with them comes out as
    // a bare tag. A test sets only the fields it is about.
    const char* name = nullptr;
    uint32_t locked = 0, selected = 0, isInBackground = 0, cacheAsBitmap = 0;
    const char* referenceID = nullptr;
    uint32_t privateDataID = 0;

    // Moves every field of the group off its default so that each one shows up in the output. The
    // flags are set to exactly 1 because a 2 is treated as false, which a shape case below checks.
    void SetAll() {
        name = "n";
        locked = selected = isInBackground = cacheAsBitmap = 1;
        referenceID = kGuid;
        privateDataID = 7;
    }
};
// The group is written in this order, which is not the argument order: referenceID moves up behind
// name, ahead of the flags. The leading space lets the string be appended directly to a tag name
// or to the size attributes.
const std::string kAllElementAttributes = std::string(" name=\"n\" referenceID=\"") + kGuid +
                                          "\" locked=\"true\" selected=\"true\" "
                                          "isInBackground=\"true\" cacheAsBitmap=\"true\" "
                                          "privateDataID=\"7\"";

// The call operator is const and takes only the writer, so a filled-in object can itself be used
// as the call that a table row runs. The other argument structs follow the same pattern.
struct Shape : ElementArgs {
    uint32_t isDrawingObject = 0, isFloating = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginDOMShape(w, name, locked, selected, isInBackground, cacheAsBitmap,
                                     referenceID, privateDataID, isDrawingObject, isFloating);
    }
};

struct Oval : ElementArgs {
    // Sizes and positions have no omitted default: the oval cases expect all four attributes even
    // where x and y are 0.
    TaggedReal objectWidth = Real(100), objectHeight = Real(50), x = Real(0), y = Real(0);
    // The real is held by value and so cannot itself be null; this switch makes the call pass a
    // null pointer in its place.
    bool nullWidth = false;
    // The default is 1, so it is the value 0 that produces an attribute, closePath="false".
    uint8_t closePath = 1;
    // A full turn from 0 to 360 with no inner radius is left out of the output entirely.
    TaggedReal startAngle = Real(0), endAngle = Real(360), innerRadius = Real(0);
    ::TRSError* operator()(OrvalisWriter* w) const {
        // The group is split up in this signature: name and locked come before closePath, the rest
        // after innerRadius. The output keeps the group together and puts innerRadius between the
        // two angles, so neither order can be inferred from the other.
        return Suite().BeginDOMOvalObject(w, nullWidth ? nullptr : &objectWidth, &objectHeight, &x,
                                          &y, name, locked, closePath, &startAngle, &endAngle,
                                          &innerRadius, selected, isInBackground, cacheAsBitmap,
                                          referenceID, privateDataID);
    }
};

struct Rectangle : ElementArgs {
    TaggedReal objectWidth = Real(100), objectHeight = Real(50), x = Real(0), y = Real(0);
    bool nullHeight = false;
    // Only 1 counts as true. The value 2 is read as false, which equals the default, so nothing is
    // written for it.
    uint8_t lockFlag = 0;
    // The corners run top left, top right, bottom left, bottom right, in the arguments and in the
    // output alike. A radius of 0 is left out.
    TaggedReal topLeft = Real(0), topRight = Real(0), bottomLeft = Real(0), bottomRight = Real(0);
    ::TRSError* operator()(OrvalisWriter* w) const {
        const TaggedReal* height = nullHeight ? nullptr : &objectHeight;
        return Suite().BeginDOMRectangleObject(w, &objectWidth, height, &x, &y, name, locked,
                                               lockFlag, &topLeft, &topRight, &bottomLeft,
                                               &bottomRight, selected, isInBackground,
                                               cacheAsBitmap, referenceID, privateDataID);
    }
};

struct Mesh : ElementArgs {
    // The order is top, left, right, bottom, with right before bottom. All four are int32_t, so
    // the compiler would accept two of them swapped.
    int32_t top = 0, left = 0, right = 0, bottom = 0;
    ::TRSError* operator()(OrvalisWriter* w) const {
        return Suite().BeginDOMGradientMesh(w, name, locked, selected, isInBackground,
                                            cacheAsBitmap, referenceID, privateDataID, top, left,
                                            right, bottom);
    }
};

// In this table an end call accompanies the rows that expect a closed "/>". Rows whose begin call
// is refused pass none, and their expected text is empty or stops inside the tag.
const Call kEndShape = [](OrvalisWriter* w) { return Suite().EndDOMShape(w); };
const Call kEndOval = [](OrvalisWriter* w) { return Suite().EndDOMOvalObject(w); };
const Call kEndRectangle = [](OrvalisWriter* w) { return Suite().EndDOMRectangleObject(w); };
const Call kEndMesh = [](OrvalisWriter* w) { return Suite().EndDOMGradientMesh(w); };

// Left without a closing bracket so that a case can append its further attributes or "/>".
const std::string kOvalSize =
    "<DOMOvalObject objectWidth=\"100\" objectHeight=\"50\" x=\"0\" y=\"0\"";
const std::string kRectangleSize =
    "<DOMRectangleObject objectWidth=\"100\" objectHeight=\"50\" x=\"0\" y=\"0\"";

// A row holds the parent, a label, the begin call, the expected text and then, where needed, the
// expected outcome, the end call and the document version. The outcome stays empty when the call
// reports nothing.
TEST(DrawingShapes, Cases) {
    RunDrawingCases({
        {kElements, "shape defaults", Defaults<Shape>(), "<DOMShape/>", {}, kEndShape},
        {kElements, "shape everything",
         With<Shape>([](Shape& s) {
             s.SetAll();
             s.isDrawingObject = s.isFloating = 1;
         }),
         "<DOMShape" + kAllElementAttributes + " isDrawingObject=\"true\" isFloating=\"true\"/>",
         {}, kEndShape},
        {kElements, "shape flags count only when exactly 1",
         With<Shape>([](Shape& s) { s.locked = s.isDrawingObject = 2; }), "<DOMShape/>", {},
         kEndShape},
        {kElements, "shape referenceID not a GUID",
         With<Shape>([](Shape& s) { s.referenceID = "abc"; }), "", {9, 3}},
        {kElements, "shape empty referenceID passes",
         With<Shape>([](Shape& s) { s.referenceID = ""; }), "<DOMShape/>", {}, kEndShape},
        {kElements, "shape name ending inside a character stops in the group",
         With<Shape>([](Shape& s) {
             // The byte C3 starts a two-byte UTF-8 character that never arrives. The tag name is
             // already out when this is noticed, so "<DOMShape" remains.
             s.name = "ab\xC3";
             // Set so that its absence from the expected text proves the call stopped at the name
             // instead of skipping it and carrying on.
             s.isFloating = 1;
         }),
         "<DOMShape", {11, 2}},

        {kElements, "oval defaults", Defaults<Oval>(), kOvalSize + "/>", {}, kEndOval},
        {kElements, "oval everything",
         With<Oval>([](Oval& o) {
             o.SetAll();
             o.closePath = 0;
             o.startAngle = Real(10);
             o.endAngle = Real(350.5);
             o.innerRadius = Real(20);
         }),
         kOvalSize + kAllElementAttributes +
             " closePath=\"false\" startAngle=\"10\" innerRadius=\"20\" endAngle=\"350.5\"/>",
         {}, kEndOval},
        {kElements, "oval angles and radius clamp",
         With<Oval>([](Oval& o) {
             // Three values are out of range at once: 400 becomes 360, 150 becomes 99 and -1
             // becomes 0. The element is still completed, and a single outcome covers all three.
             o.startAngle = Real(400);
             o.innerRadius = Real(150);
             o.endAngle = Real(-1);
         }),
         kOvalSize + " startAngle=\"360\" innerRadius=\"99\" endAngle=\"0\"/>", {3, 1}, kEndOval},
        {kElements, "oval NaN width",
         With<Oval>([](Oval& o) { o.objectWidth = Real(kNaN); }), "", {2, 3}},
        {kElements, "oval infinite height",
         With<Oval>([](Oval& o) { o.objectHeight = Real(INFINITY); }), "", {2, 3}},
        {kElements, "oval null width", With<Oval>([](Oval& o) { o.nullWidth = true; }), "", {2, 3}},
        {kElements, "oval GUID test comes first",
         With<Oval>([](Oval& o) {
             // Both arguments are bad. A null width alone gives {2, 3} and a bad referenceID alone
             // gives {9, 3}, so the expected {9, 3} shows which check runs first.
             o.nullWidth = true;
             o.referenceID = "x";
         }),
         "", {9, 3}},
        {kElements, "oval NaN x writes everything else",
         With<Oval>([](Oval& o) {
             // Unlike a NaN width, this is not reported: x is missing from the output and the call
             // still succeeds.
             o.x = Real(kNaN);
             // A later attribute with a non-default value shows that writing goes on after x has
             // been dropped.
             o.startAngle = Real(5);
         }),
         "<DOMOvalObject objectWidth=\"100\" objectHeight=\"50\" y=\"0\" startAngle=\"5\"/>", {},
         kEndOval},

        {kElements, "rectangle defaults and zero radii",
         Defaults<Rectangle>(), kRectangleSize + "/>", {},
         kEndRectangle},
        {kElements, "rectangle lockFlag 2 is false, the default",
         With<Rectangle>([](Rectangle& r) { r.lockFlag = 2; }), kRectangleSize + "/>", {},
         kEndRectangle},
        {kElements, "rectangle everything",
         With<Rectangle>([](Rectangle& r) {
             r.SetAll();
             r.lockFlag = 1;
             r.topLeft = Real(1);
             r.topRight = Real(2);
             r.bottomLeft = Real(3);
             // The second argument to Real supplies the text to write: this radius comes out as
             // "4.0", where a plain Real(4) would follow the style of the others and give "4".
             r.bottomRight = Real(4, "4.0");
         }),
         kRectangleSize + kAllElementAttributes +
             " lockFlag=\"true\" topLeftRadius=\"1\" topRightRadius=\"2\" bottomLeftRadius=\"3\" "
             "bottomRightRadius=\"4.0\"/>",
         {}, kEndRectangle},
        {kElements, "rectangle null height",
         With<Rectangle>([](Rectangle& r) { r.nullHeight = true; }), "",
         {2, 3}},
        {kElements, "rectangle referenceID not a GUID",
         With<Rectangle>(
             [](Rectangle& r) { r.referenceID = "0123abcd-4567-89AB-cdef-0123456789aX"; }),
         "", {9, 3}},

        {kElements, "mesh defaults", Defaults<Mesh>(), "<DOMGradientMesh/>", {}, kEndMesh},
        {kElements, "mesh sides and an unchecked referenceID",
         With<Mesh>([](Mesh& m) {
             // DOMShape refuses this same text with {9, 3}; the mesh writes it as it stands.
             m.referenceID = "abc";
             // Four different values make a mix-up of sides visible, and the negative one shows
             // that no lower limit of 0 applies.
             m.top = -1;
             m.left = 2;
             m.right = 3;
             m.bottom = 4;
         }),
         "<DOMGradientMesh referenceID=\"abc\" top=\"-1\" left=\"2\" right=\"3\" bottom=\"4\"/>",
         {},
         kEndMesh},
        {kElements, "mesh on 2.1",
         Defaults<Mesh>(), "<DOMGradientMesh/>", {}, kEndMesh, kVersion2_1},
        {kElements, "mesh on 2.0", Defaults<Mesh>(), "", {5, 2}, nullptr, kVersion2_0},
        {kElements, "mesh on 3.0",
         Defaults<Mesh>(), "", {5, 2}, nullptr, orvl::DocumentVersionFromNumber(30)},
    });
}

// The mesh is begun on 2.1 and the version is then lowered to 2.0. The end call is refused with
// {5, 2}, so it tests the version itself and does not rely on the begin call having passed.
TEST(DrawingShapes, GradientMeshEndTestsTheGate) {
    ParentWriter w(kElements, kVersion2_1);
    ASSERT_EQ(Mesh{}(w.handle()), nullptr);
    // The version must change only after the begin call has succeeded; on 2.0 the begin call would
    // be refused and no element would be open to end.
    orvl::SetDocumentVersion(w.context, kVersion2_0);
    EXPECT_EQ(Of(Suite().EndDOMGradientMesh(w.handle())), (Outcome{5, 2}));
    // The refused end call adds nothing, so the start tag stays without its closing bracket.
    EXPECT_EQ(w.Written(), "<DOMGradientMesh");
}

}  // namespace
