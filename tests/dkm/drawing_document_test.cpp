// A content-checked document that uses every drawing element, accepted by
// xmllint. The skeleton and the elements of other areas (document,
// timeline, symbol instance, bitmap item) are opened as bare elements.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "support/external_tools.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;
using orvl::DKMElementId;

// Builds one drawing document in memory through the writer suite and checks that it holds the
// expected elements and passes xmllint. The test opens the document, timeline, layer and frame,
// then hands the same writer to helpers that append drawn elements, swatches, a bitmap item and a
// brush definition. That writer is the shared state, so an element must be closed before its
// parent, and a helper relies on its caller having opened the right parent. The resulting text is
// searched for tag names first and given to xmllint last.
constexpr const char* kGuid = "0123abcd-4567-89ab-cdef-0123456789ab";

// Null means success without even a warning, so arguments must stay inside the accepted ranges: a
// clamped value would fail here. ASSERT_EQ returns from the enclosing function, which must
// therefore return void, and inside a lambda it leaves that lambda alone. The call is evaluated
// once, which the index++ in StrokeStyles needs.
#define OK(call) ASSERT_EQ((call), nullptr) << #call

struct Document : Writer {
    // The version is set before the first element is opened.
    Document() : Writer(true) { orvl::SetDocumentVersion(context, kVersion2_2); }
    // Goes straight to the writer core, which is how containers and elements outside the drawing
    // suite get into the document. Close must be given the same id, in reverse order of opening.
    void Open(int32_t id) { orvl::BeginDKMElement(&context, id); }
    void Close(int32_t id) { orvl::EndDKMElement(&context, id); }
};

// The suite takes reals by pointer, so these have to be named objects whose addresses can be
// passed.
const TaggedReal kZero = Real(0), kHalf = Real(0.5), kOne = Real(1), kThree = Real(3),
                 kFive = Real(5), kAngle = Real(45), kSize = Real(100), kEnd = Real(360);

// Writes a red and a blue entry into whichever gradient is open. Gradient fills, gradient filters
// and gradient swatches share it, so a change here reaches all of them.
void Entries(Document& d) {
    OK(Suite().WriteGradientEntry(d.handle(), &kZero, 255, 0, 0, &kOne));
    OK(Suite().WriteGradientEntry(d.handle(), &kOne, 0, 0, 255, &kHalf));
}

// The matrix element goes inside its own container, so the caller opens nothing but the gradient
// or bitmap fill around it.
void Matrix(Document& d) {
    d.Open(DKMContainerId("matrix"));
    OK(Suite().WriteMatrix(d.handle(), &kOne, &kZero, &kZero, &kOne, &kFive, &kFive));
    d.Close(DKMContainerId("matrix"));
}

// One style for each fill kind, numbered 1 to 4 by hand. In the linear gradient the matrix goes in
// before the entries.
void FillStyles(Document& d) {
    const auto& s = Suite();
    OrvalisWriter* w = d.handle();
    d.Open(DKMContainerId("fills"));
    OK(s.BeginFillStyle(w, 1));
    OK(s.WriteSolidColor(w, 255, 0, 0, &kHalf, 0));
    OK(s.EndFillStyle(w));
    OK(s.BeginFillStyle(w, 2));
    OK(s.BeginLinearGradient(w, 1, 1, 0));
    Matrix(d);
    Entries(d);
    OK(s.EndLinearGradient(w));
    OK(s.EndFillStyle(w));
    OK(s.BeginFillStyle(w, 3));
    OK(s.BeginRadialGradient(w, 0, 0, &kHalf, 3));
    Entries(d);
    OK(s.EndRadialGradient(w));
    OK(s.EndFillStyle(w));
    OK(s.BeginFillStyle(w, 4));
    // The ampersand in the path must come out escaped, or the document would not be well-formed
    // XML.
    OK(s.BeginBitmapFill(w, "media/a&b.png", 1));
    Matrix(d);
    OK(s.EndBitmapFill(w));
    OK(s.EndFillStyle(w));
    d.Close(DKMContainerId("fills"));
}

void StrokeStyles(Document& d) {
    const auto& s = Suite();
    OrvalisWriter* w = d.handle();
    const TaggedReal two = Real(2);
    d.Open(DKMContainerId("strokes"));
    uint32_t index = 1;
    // Wraps a stroke body in a style with the next index: seven calls give 1 to 7. A failed
    // assertion in body returns from body alone, so the style is still ended afterwards.
    auto style = [&](auto&& body) {
        OK(s.BeginStrokeStyle(w, index++));
        body();
        OK(s.EndStrokeStyle(w));
    };
    style([&] {
        OK(s.BeginSolidStroke(w, &two, 1, 1, 1, 1, &kThree, 1, 1));
        // The stroke's paint needs a fill container around it, and it is written before the width
        // element.
        d.Open(DKMContainerId("fill"));
        OK(s.WriteSolidColor(w, 0, 0, 0, &kOne, 0));
        d.Close(DKMContainerId("fill"));
        OK(s.BeginConstantWidth(w, &kHalf, &kOne));
        OK(s.EndConstantWidth(w));
        OK(s.EndSolidStroke(w));
    });
    style([&] {
        OK(s.BeginDashedStroke(w, &two, 0, 0, 0, 0, &kThree, 0, &kFive, &two));
        // The other width form: two markers inside one parent, each ended before the next begins.
        OK(s.BeginVariablePointWidth(w));
        OK(s.BeginWidthMarker(w, &kZero, &kHalf, &kHalf, 0));
        OK(s.EndWidthMarker(w));
        OK(s.BeginWidthMarker(w, &kOne, &kOne, &kZero, 1));
        OK(s.EndWidthMarker(w));
        OK(s.EndVariablePointWidth(w));
        OK(s.EndDashedStroke(w));
    });
    style([&] {
        OK(s.BeginDottedStroke(w, &two, 0, 0, 0, 0, &kThree, 0, &kFive));
        OK(s.EndDottedStroke(w));
    });
    style([&] {
        OK(s.BeginHatchedStroke(w, &two, 0, 0, 0, 0, &kThree, 0, 1, 2, 3, 2, 1, 0));
        OK(s.EndHatchedStroke(w));
    });
    style([&] {
        OK(s.BeginRaggedStroke(w, &two, 0, 0, 0, 0, &kThree, 0, 4, 2, 0));
        OK(s.EndRaggedStroke(w));
    });
    style([&] {
        OK(s.BeginStippleStroke(w, &two, 0, 0, 0, 0, &kThree, 0, 0, 3, 1));
        OK(s.EndStippleStroke(w));
    });
    style([&] {
        // The last argument, 1, is the number that Swatches later gives to
        // Beginpaintbrushdefinition.
        OK(s.BeginPaintBrushStroke(w, &two, 0, 0, 0, 0, &kThree, 0, 1));
        OK(s.EndPaintBrushStroke(w));
    });
    d.Close(DKMContainerId("strokes"));
}

void DrawnElements(Document& d) {
    const auto& s = Suite();
    OrvalisWriter* w = d.handle();
    // Quotes in the name exercise attribute escaping, as the ampersands do elsewhere.
    OK(s.BeginDOMShape(w, "shape \"one\"", 0, 1, 0, 0, kGuid, 4, 1, 0));
    d.Open(DKMContainerId("transformationPoint"));
    OK(s.WritePoint(w, &kFive, &kHalf));
    d.Close(DKMContainerId("transformationPoint"));
    FillStyles(d);
    StrokeStyles(d);
    OK(s.EndDOMShape(w));

    OK(s.BeginDOMOvalObject(w, &kSize, &kSize, &kZero, &kZero, "oval", 0, 0, &kAngle, &kEnd,
                            &kFive, 0, 0, 0, kGuid, 0));
    OK(s.EndDOMOvalObject(w));
    // Null is passed for both optional strings here, where the oval passes a name and a GUID.
    OK(s.BeginDOMRectangleObject(w, &kSize, &kSize, &kFive, &kFive, nullptr, 1, 1, &kOne, &kOne,
                                 &kZero, &kZero, 0, 0, 1, nullptr, 0));
    OK(s.EndDOMRectangleObject(w));
    OK(s.BeginDOMGradientMesh(w, "mesh", 0, 0, 0, 0, "any", 0, 1, 2, 3, 4));
    OK(s.EndDOMGradientMesh(w));

    const TaggedReal filterValue = Real(10);
    // Colour and filter elements need a symbol instance as parent; the suite calls start again
    // once its containers are open.
    d.Open(DKMElementId("DOMSymbolInstance"));
    d.Open(DKMContainerId("color"));
    OK(s.WriteColor(w, 10, 20, 30, &kHalf, &kHalf, &kOne, &kOne, &kHalf, &kOne, &kZero, &kFive,
                    &kZero, &kZero));
    d.Close(DKMContainerId("color"));
    d.Open(DKMContainerId("filters"));
    OK(s.WriteAdjustColorFilter(w, &filterValue, &kZero, &kZero, &filterValue, 1));
    OK(s.WriteBlurFilter(w, &filterValue, &kFive, 2, 1));
    OK(s.WriteBevelFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, 255, 255, 255, 0, 0, 0, &kAngle,
                          &kFive, &kOne, &kOne, 2));
    OK(s.WriteDropShadowFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, 0, 0, 0, &kHalf, &kAngle,
                               &kFive, 1, 0));
    OK(s.WriteGlowFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, 0, 255, 0, &kOne, 1));
    OK(s.BeginGradientBevelFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, &kAngle, &kFive, 1));
    Entries(d);
    OK(s.EndGradientBevelFilter(w));
    OK(s.BeginGradientGlowFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, &kAngle, &kFive, 0));
    Entries(d);
    OK(s.EndGradientGlowFilter(w));
    d.Close(DKMContainerId("filters"));
    // Written directly under the instance, after the filters container has been closed.
    OK(s.WriteMatteColor(w, 0, 0, 0, &kHalf));
    d.Close(DKMElementId("DOMSymbolInstance"));
}

// Expects the document element to be the innermost open one, so it runs after the timelines are
// closed.
void Swatches(Document& d) {
    const auto& s = Suite();
    OrvalisWriter* w = d.handle();
    d.Open(DKMContainerId("swatchLists"));
    d.Open(DKMContainerId("swatchList"));
    d.Open(DKMContainerId("swatches"));
    OK(s.BeginSolidSwatchItem(w, 255, 128, 0, &kOne, &kFive, &kFive, &kFive, 1, "orange & co"));
    OK(s.EndSolidSwatchItem(w));
    OK(s.BeginLinearGradientSwatchItem(w, 1, 0, 2, "linear"));
    Matrix(d);
    Entries(d);
    OK(s.EndLinearGradientSwatchItem(w));
    OK(s.BeginRadialGradientSwatchItem(w, 0, 1, &kHalf, 3, "radial"));
    Entries(d);
    OK(s.EndRadialGradientSwatchItem(w));
    d.Close(DKMContainerId("swatches"));
    d.Close(DKMContainerId("swatchList"));
    d.Close(DKMContainerId("swatchLists"));

    d.Open(DKMContainerId("media"));
    d.Open(DKMElementId("DOMBitmapItem"));
    d.Open(DKMContainerId("bitmap"));
    d.Open(DKMElementId("Bitmap"));
    d.Open(DKMContainerId("colorTable"));
    OK(s.WriteColorItem(w, 1, 2, 3, &kHalf));
    d.Close(DKMContainerId("colorTable"));
    d.Close(DKMElementId("Bitmap"));
    d.Close(DKMContainerId("bitmap"));
    d.Close(DKMElementId("DOMBitmapItem"));
    d.Close(DKMContainerId("media"));

    d.Open(DKMContainerId("paintbrushdefinitions"));
    OK(s.Beginpaintbrushdefinition(w, 1, "shape=round"));
    OK(s.Endpaintbrushdefinition(w));
    d.Close(DKMContainerId("paintbrushdefinitions"));
}

TEST(DrawingDocument, EveryElementInAContentCheckedDocument) {
    Document d;
    d.Open(DKMElementId("DOMDocument"));
    d.Open(DKMContainerId("timelines"));
    d.Open(DKMElementId("DOMTimeline"));
    d.Open(DKMContainerId("layers"));
    OK(Layer{}.Begin(d.handle()));
    d.Open(DKMContainerId("frames"));
    OK(Frame{}.Begin(d.handle()));
    d.Open(DKMContainerId("elements"));
    // OK inside a helper ends just that helper, so this check is what stops the test.
    ASSERT_NO_FATAL_FAILURE(DrawnElements(d));
    d.Close(DKMContainerId("elements"));
    OK(Suite().EndDOMFrame(d.handle()));
    d.Close(DKMContainerId("frames"));
    OK(Suite().EndDOMLayer(d.handle()));
    d.Close(DKMContainerId("layers"));
    d.Close(DKMElementId("DOMTimeline"));
    d.Close(DKMContainerId("timelines"));
    ASSERT_NO_FATAL_FAILURE(Swatches(d));
    d.Close(DKMElementId("DOMDocument"));
    // Null shows that each opening above was matched by a closing.
    EXPECT_EQ(orvl::TopOpenElement(d.context), nullptr);

    // The trailing space in "paintbrushdefinition " keeps the plural container tag from matching.
    // EXPECT lets one run report several missing names.
    for (const char* name :
         {"DOMShape", "DOMOvalObject", "DOMRectangleObject", "DOMGradientMesh", "FillStyle",
          "StrokeStyle", "SolidColor", "LinearGradient", "RadialGradient", "BitmapFill",
          "SolidStroke", "DashedStroke", "DottedStroke", "HatchedStroke", "RaggedStroke",
          "StippleStroke", "ConstantWidth", "VariablePointWidth", "WidthMarker",
          "paintbrushdefinition ", "PaintBrushStroke", "Point", "Color", "Matrix", "MatteColor",
          "AdjustColorFilter", "BlurFilter", "BevelFilter", "DropShadowFilter", "GlowFilter",
          "GradientBevelFilter", "GradientGlowFilter", "GradientEntry", "ColorItem",
          "SolidSwatchItem", "LinearGradientSwatchItem", "RadialGradientSwatchItem"})
        EXPECT_NE(d.text().find(std::string("<") + name), std::string::npos) << name;

    // Skipping returns from the test, so the checks that need no external tool come before it.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "xmllint not found";
    std::string report;
    EXPECT_TRUE(orvl::test::XmllintAccepts(d.text(), report)) << report << "\n" << d.text();
}

}  // namespace
