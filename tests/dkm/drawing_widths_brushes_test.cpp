// Width profiles (gate 2.2) and paint brushes. The width-marker count is in
// drawing_counters_test.cpp.
#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;
using orvl::DKMElementId;

// The width elements go inside a SolidStroke and the markers inside a VariablePointWidth, so both
// parents are element ids, not container ids.
constexpr int32_t kSolidStroke = DKMElementId("SolidStroke");
constexpr int32_t kVariableWidth = DKMElementId("VariablePointWidth");
constexpr int32_t kBrushDefinitions = DKMContainerId("paintbrushdefinitions");
constexpr int32_t kStroke = DKMContainerId("stroke");

// The numbers are captured by value and the tagged reals are built when the call runs, so the
// pointers handed to the suite point at live objects.
Call Constant(double left, double right) {
    return [=](OrvalisWriter* w) {
        const TaggedReal l = Real(left), r = Real(right);
        return Suite().BeginConstantWidth(w, &l, &r);
    };
}

// The three reals are always written, zeros included; only type has a default, 0, that is left
// out.
Call Marker(double position, double left, double right, int32_t type) {
    return [=](OrvalisWriter* w) {
        const TaggedReal p = Real(position), l = Real(left), r = Real(right);
        return Suite().BeginWidthMarker(w, &p, &l, &r, type);
    };
}

// The closure keeps the pointer and not the text, so brushParam must outlive the row; the string
// literals passed here do.
Call BrushDefinition(int32_t index, const char* brushParam) {
    return [=](OrvalisWriter* w) {
        return Suite().Beginpaintbrushdefinition(w, index, brushParam);
    };
}

// Only weight, caps and definition vary. The fixed zeros and the miter of 3 leave no attribute in
// any of the expected texts.
Call BrushStroke(double weight, int32_t caps, int32_t definition) {
    return [=](OrvalisWriter* w) {
        const TaggedReal wt = Real(weight), miter = Real(3);
        return Suite().BeginPaintBrushStroke(w, &wt, 0, caps, 0, 0, &miter, 0, definition);
    };
}

TEST(DrawingWidthsBrushes, Cases) {
    const auto& s = Suite();
    // The row that uses it expects success, so a brush definition does not depend on a version
    // having been set.
    const orvl::DKMDocumentVersion kFresh{};  // a writer that was never told a version
    // The width elements are refused with {5, 2} on 2.1, and the constant width also on 3.0, while
    // the brush stroke runs on 2.1. Its weight of 0.07 is raised to 0.1, and a definition index of
    // 0 is still written. A word index that is out of range ends the call: marker type 2 fails
    // after position, left and right are out, caps 5 straight after the tag name.
    RunDrawingCases({
        {kSolidStroke, "constant width zero is written", Constant(0, 0),
         "<ConstantWidth left=\"0\" right=\"0\"/>", {}, End(s.EndConstantWidth)},
        {kSolidStroke, "constant width clamps", Constant(-0.5, 1.5),
         "<ConstantWidth left=\"0\" right=\"1\"/>", {3, 1}, End(s.EndConstantWidth)},
        {kSolidStroke, "constant width on 2.1", Constant(0.5, 0.5), "", {5, 2}, nullptr,
         kVersion2_1},
        {kSolidStroke, "constant width on 3.0", Constant(0.5, 0.5), "", {5, 2}, nullptr,
         orvl::DocumentVersionFromNumber(30)},
        {kSolidStroke, "variable width opens on 2.2",
         [](OrvalisWriter* w) { return Suite().BeginVariablePointWidth(w); },
         "<VariablePointWidth"},
        {kSolidStroke, "variable width on 2.1",
         [](OrvalisWriter* w) { return Suite().BeginVariablePointWidth(w); }, "", {5, 2},
         nullptr, kVersion2_1},
        {kVariableWidth, "width marker", Marker(0.5, 0.25, 0.75, 1),
         "<WidthMarker position=\"0.5\" left=\"0.25\" right=\"0.75\" type=\"corner\"/>", {},
         End(s.EndWidthMarker)},
        {kVariableWidth, "width marker smooth is the default", Marker(0, 0, 0, 0),
         "<WidthMarker position=\"0\" left=\"0\" right=\"0\"/>", {}, End(s.EndWidthMarker)},
        {kVariableWidth, "width marker clamps", Marker(2, 0.5, -1, 0),
         "<WidthMarker position=\"1\" left=\"0.5\" right=\"0\"/>", {3, 1}, End(s.EndWidthMarker)},
        {kVariableWidth, "width marker type word missing", Marker(0.5, 0.5, 0.5, 2),
         "<WidthMarker position=\"0.5\" left=\"0.5\" right=\"0.5\"", {9, 3}},
        {kVariableWidth, "width marker on 2.1", Marker(0.5, 0.5, 0.5, 0), "", {5, 2}, nullptr,
         kVersion2_1},

        {kBrushDefinitions, "brush definition index 0", BrushDefinition(0, ""),
         "<paintbrushdefinition index=\"0\"/>", {}, End(s.Endpaintbrushdefinition)},
        {kBrushDefinitions, "brush definition parameter", BrushDefinition(-3, "a<b"),
         "<paintbrushdefinition index=\"-3\" brushParam=\"a&lt;b\"/>", {},
         End(s.Endpaintbrushdefinition), kFresh},
        {kStroke, "brush stroke", BrushStroke(1, 1, 0),
         "<PaintBrushStroke caps=\"square\" paintBrushDefinition=\"0\"/>", {},
         End(s.EndPaintBrushStroke)},
        {kStroke, "brush stroke has no gate and no hairline", BrushStroke(0.07, 0, 4),
         "<PaintBrushStroke weight=\"0.1\" paintBrushDefinition=\"4\"/>", {3, 1},
         End(s.EndPaintBrushStroke), kVersion2_1},
        {kStroke, "brush stroke word missing", BrushStroke(1, 5, 4), "<PaintBrushStroke", {9, 3}},
    });
}

TEST(DrawingWidthsBrushes, ConstantWidthEndTestsTheGate) {
    ParentWriter w(kSolidStroke);
    ASSERT_EQ(Constant(0.5, 0.5)(w.handle()), nullptr);
    orvl::SetDocumentVersion(w.context, kVersion2_1);
    EXPECT_EQ(Of(Suite().EndConstantWidth(w.handle())), (Outcome{5, 2}));
    // The attributes of the begin call stay, and the refused end call adds no "/>".
    EXPECT_EQ(w.Written(), "<ConstantWidth left=\"0.5\" right=\"0.5\"");
}

}  // namespace
