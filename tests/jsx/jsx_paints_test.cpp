// Paints, strokes, filters, colours, widths and brushes through suite 14:
// the typed wrappers, the counters, the gates, the clamps and the filters'
// defaults.
#include <string>

#include "jsx/jsx_args.h"

namespace jsxtest {
namespace {

constexpr int32_t kShape = 270;

class JSXPaintTest : public JSXTest {
protected:
    JSXPaintTest() { writer.context.rootBegun = 1; }
    // Starts a document of the given version and discards what it wrote.
    void Version(const char* text) {
        // The document stays open and its start tag is not yet closed, so the first child written
        // later begins with the missing ">". A failed assertion here leaves this helper only, not
        // the test that called it.
        Document d;
        d.dkmVersion = text;
        ASSERT_EQ(d.Begin(jsx, w()), nullptr) << text;
        writer.Take();
    }
    ::TRSError* Entry(double ratio) {
        // The colour is black and alpha is 1, which are both left out of the text, so an entry
        // shows its ratio alone. The two locals need to live only for the call.
        const TaggedReal r = Real(ratio), one = Real(1.0);
        return jsx.WriteGradientEntry(w(), &r, 0, 0, 0, &one);
    }
};

TEST_F(JSXPaintTest, SolidPaintInAnOvalIsWrappedAndInAShapeIsNot) {
    const TaggedReal width = Real(10), height = Real(20), zero = Real(0), full = Real(360),
                     half = Real(0.5);
    // A paint written straight into an oval gets a Fill element around it. The test neither begins
    // nor ends that Fill.
    ASSERT_EQ(jsx.BeginDOMOvalObject(w(), &width, &height, &zero, &zero, nullptr, 0, 1, &zero,
                                     &full, &zero, 0, 0, 0, nullptr, 0),
              nullptr);
    // A colour component above 255 gives no warning, unlike the clamped numbers: 0x1FF comes out
    // as FF.
    ASSERT_EQ(jsx.WriteSolidColorAsPaint(w(), 0x1FF, 0x10, 0xAB, &half), nullptr);
    ASSERT_EQ(jsx.EndDOMOvalObject(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "<DOMOvalObject objectWidth=\"10\" objectHeight=\"20\" x=\"0\" y=\"0\">\r\n"
              "  <Fill>\r\n    <Paint type=\"SolidColor\" color=\"#FF10AB\" alpha=\"0.5\"/>\r\n"
              "  </Fill>\r\n</DOMOvalObject>");
    ASSERT_EQ(jsx.BeginDOMShape(w(), nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0), nullptr);
    // In a shape the caller begins the indexed Paint itself, so the solid paint goes inside it
    // with no extra wrapper. Black is the default colour and writes no attribute.
    ASSERT_EQ(jsx.BeginPaint(w(), 1), nullptr);
    ASSERT_EQ(jsx.WriteSolidColorAsPaint(w(), 0, 0, 0, &half), nullptr);
    ASSERT_EQ(jsx.EndPaint(w()), nullptr);
    ASSERT_EQ(jsx.EndDOMShape(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "\r\n<DOMShape>\r\n  <Paint index=\"1\">\r\n    <Paint type=\"SolidColor\" "
              "alpha=\"0.5\"/>\r\n  </Paint>\r\n</DOMShape>");
}

TEST_F(JSXPaintTest, GradientsCountTheirEntries) {
    ASSERT_EQ(jsx.BeginLinearGradientAsPaint(w(), 1, 1), nullptr);
    ASSERT_EQ(Entry(0), nullptr);
    // A paint gradient needs two entries. With one, the end entry fails before it writes the
    // closing tag.
    EXPECT_EQ(Of(jsx.EndLinearGradientAsPaint(w())), (Outcome{36, 2}));
    EXPECT_EQ(writer.text().find("</Paint>"), std::string::npos) << "the gradient stays open";

    dkmtest::Writer fresh;
    fresh.context.rootBegun = 1;
    OrvalisWriter* h = fresh.handle();
    const TaggedReal focal = Real(2), one = Real(1), big = Real(1.5);
    // The focal ratio 2 is lowered to 1. A warning does not stop the gradient, so entries can
    // follow.
    EXPECT_EQ(Of(jsx.BeginRadialGradientAsPaint(h, 0, 0, &focal)), (Outcome{3, 1}));
    // The ratio 1.5 is lowered to 1, and this clamped entry counts as the first. The loop adds 14
    // more, which brings the gradient to the limit of 15.
    EXPECT_EQ(Of(jsx.WriteGradientEntry(h, &big, 0, 0, 0, &one)), (Outcome{3, 1}));
    for (int i = 1; i < 15; ++i) ASSERT_EQ(jsx.WriteGradientEntry(h, &one, 0, 0, 0, &one), nullptr);
    // The text is kept so that the refusal can be shown to add nothing to it.
    const std::string before = fresh.text();
    EXPECT_EQ(Of(jsx.WriteGradientEntry(h, &one, 0, 0, 0, &one)), (Outcome{13, 2}));
    EXPECT_EQ(fresh.text(), before) << "a sixteenth entry writes nothing";
    EXPECT_NE(before.find("<Paint type=\"RadialGradient\" focalPointRatio=\"1\">"),
              std::string::npos)
        << before;
    EXPECT_NE(before.find("<GradientEntry ratio=\"1\"/>"), std::string::npos) << before;

    // Swatch gradients neither reset nor check the count.
    dkmtest::Writer swatch;
    swatch.context.rootBegun = 1;
    ASSERT_EQ(jsx.BeginLinearGradientSwatchItem(swatch.handle(), 2, 1), nullptr);
    const TaggedReal r = Real(0.5);
    // One entry is enough here: the swatch ends without the failure that a paint gradient with one
    // entry gives.
    ASSERT_EQ(jsx.WriteGradientEntry(swatch.handle(), &r, 0, 0, 0, &one), nullptr);
    ASSERT_EQ(jsx.EndLinearGradientSwatchItem(swatch.handle()), nullptr);
    EXPECT_EQ(swatch.text(),
              "<LinearGradientSwatchItem spreadMethod=\"repeat\" interpolationMethod=\"linearRGB\">"
              "\r\n  <GradientEntry ratio=\"0.5\"/>\r\n</LinearGradientSwatchItem>");
}

TEST_F(JSXPaintTest, StrokesWriteTheGroupWithTheirOwnValues) {
    StrokeValues s;
    // 0.07 lies below the minimum that dashed strokes enforce. A solid stroke accepts it without a
    // warning and writes it unchanged.
    const TaggedReal thin = Real(0.07, "0.07");
    s.weight = thin;
    ASSERT_EQ(jsx.BeginSolidStrokeAsStroke(w(), &s.weight, 0, 0, 0, 0, &s.miterLimit, 0, 1),
              nullptr);
    ASSERT_EQ(jsx.EndSolidStrokeAsStroke(w()), nullptr);
    EXPECT_EQ(writer.Take(), "<Stroke type=\"SolidStroke\" weight=\"0.07\" solidStyle=\"hairline\"/>");

    const TaggedReal dash = Real(6);
    // The same weight is raised to 0.1 here, with a warning. The dash lengths of 6 are left out of
    // the text.
    EXPECT_EQ(Of(jsx.BeginDashedStrokeAsStroke(w(), &s.weight, 0, 0, 0, 0, &s.miterLimit, 0, &dash,
                                               &dash)),
              (Outcome{3, 1}));
    ASSERT_EQ(jsx.EndDashedStrokeAsStroke(w()), nullptr);
    EXPECT_EQ(writer.Take(), "\r\n<Stroke type=\"DashedStroke\" weight=\"0.1\"/>");

    const TaggedReal one = Real(1);
    // Arguments density, dot size, variation; written dot size, variation, density.
    ASSERT_EQ(jsx.BeginStippleStrokeAsStroke(w(), &one, 1, 2, 1, 1, &s.miterLimit, 1, 0, 3, 0),
              nullptr);
    ASSERT_EQ(jsx.EndStippleStrokeAsStroke(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "\r\n<Stroke type=\"StippleStroke\" scaleMode=\"normal\" caps=\"none\" "
              "pixelHinting=\"true\" joints=\"miter\" sharpCorners=\"true\" dotSize=\"large\" "
              "variation=\"one size\" density=\"very dense\"/>");
    // The group's booleans count only 1 as true.
    ASSERT_EQ(jsx.BeginStroke(w(), 0), nullptr);
    // Pixel hinting and sharp corners are both passed as 2 and neither is written. The weight of 1
    // is a default and is left out as well.
    ASSERT_EQ(jsx.BeginSolidStrokeAsStroke(w(), &one, 0, 0, 2, 0, &s.miterLimit, 2, 0), nullptr);
    ASSERT_EQ(jsx.EndSolidStrokeAsStroke(w()), nullptr);
    ASSERT_EQ(jsx.EndStroke(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "\r\n<Stroke index=\"0\">\r\n  <Stroke type=\"SolidStroke\"/>\r\n</Stroke>");
}

TEST_F(JSXPaintTest, FiltersWriteTheirDefaultsAndRestoreSuppression) {
    const TaggedReal five = Real(5), one = Real(1), angle = Real(45);
    // Filters write their values even where another element would omit them, by changing a setting
    // in the context for the length of the call.
    ASSERT_EQ(jsx.WriteBlurFilter(w(), &five, &five, 1, 1), nullptr);
    // Black with alpha 1 gives a bare ColorItem, which shows that defaults are being left out
    // again once the filter is done.
    ASSERT_EQ(jsx.WriteColorItem(w(), 0, 0, 0, &one), nullptr);
    EXPECT_EQ(writer.Take(),
              "<BlurFilter blurX=\"5\" blurY=\"5\" quality=\"1\" isEnabled=\"true\"/>\r\n<ColorItem/>");
    ASSERT_EQ(jsx.WriteBevelFilter(w(), &five, &five, 1, 0, &one, 1, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                   &angle, &five, &one, &one, 7),
              nullptr);
    EXPECT_NE(writer.Take().find(" type=\"inner\" isEnabled=\"true\"/>"), std::string::npos);
    EXPECT_EQ(writer.context.defaultsWritten, 0u);

    // The gradient filter's entries are written with the host's suppression.
    ASSERT_EQ(jsx.BeginGradientGlowFilter(w(), &five, &five, 1, 0, &one, 1, &angle, &five, 2),
              nullptr);
    ASSERT_EQ(Entry(0), nullptr);
    ASSERT_EQ(Entry(1), nullptr);
    ASSERT_EQ(jsx.EndGradientGlowFilter(w()), nullptr);
    const std::string glow = writer.Take();
    EXPECT_NE(glow.find("strength=\"1\" type=\"full\" isEnabled=\"true\">"), std::string::npos) << glow;
    EXPECT_NE(glow.find("<GradientEntry ratio=\"0\"/>"), std::string::npos) << glow;

    // A failing filter leaves the setting as it was too.
    EXPECT_EQ(Of(jsx.WriteBlurFilter(w(), nullptr, &five, 1, 1)), (Outcome{11, 2}));
    EXPECT_EQ(writer.context.defaultsWritten, 0u);
}

// One document version and whether the width entries and the brush entries accept it.
struct GateCase {
    const char* version;
    bool widths;
    bool brushes;
};

TEST_F(JSXPaintTest, WidthAndBrushGatesTestMajorAndMinorApart) {
    // The rows fit a minor of at least 2 for widths and at least 6 for brushes, whichever major is
    // given: 3.1 is refused although it is newer than 2.2. 2.15 is refused as 2.1 is, so its minor
    // does not count as 15.
    const GateCase cases[] = {
        {"2.1", false, false}, {"2.15", false, false}, {"2.2", true, false},
        {"3.1", false, false}, {"3.6", true, true},    {"2.6", true, true},
        {"3.5", true, false},
    };
    const TaggedReal half = Real(0.5);
    for (const GateCase& c : cases) {
        // Each check starts from a new writer, since a refusal in one would make the next calls
        // refuse for the wrong reason.
        dkmtest::Writer fresh;
        fresh.context.rootBegun = 1;
        Document d;
        d.dkmVersion = c.version;
        ASSERT_EQ(d.Begin(jsx, fresh.handle()), nullptr) << c.version;
        fresh.Take();
        const Outcome refused{5, 2};
        EXPECT_EQ(Of(jsx.BeginConstantWidth(fresh.handle(), &half, &half)),
                  c.widths ? Outcome{} : refused)
            << c.version;
        if (!c.widths) {
            // A refused entry must not even close the document's start tag, so the text stays
            // completely empty.
            EXPECT_EQ(fresh.text(), "") << c.version;
        }
        dkmtest::Writer brush;
        brush.context.rootBegun = 1;
        ASSERT_EQ(d.Begin(jsx, brush.handle()), nullptr);
        EXPECT_EQ(Of(jsx.Beginpaintbrushdefinition(brush.handle(), 3, "p")),
                  c.brushes ? Outcome{} : refused)
            << c.version;
        // The matte colour and the brush stroke have no gate.
        dkmtest::Writer matte;
        matte.context.rootBegun = 1;
        ASSERT_EQ(d.Begin(jsx, matte.handle()), nullptr);
        const TaggedReal one = Real(1);
        // Both calls must succeed for each version in the table, including those that refuse
        // widths and brushes.
        EXPECT_EQ(jsx.WriteMatteColor(matte.handle(), 0, 0, 0, &one), nullptr) << c.version;
        EXPECT_EQ(jsx.BeginPaintBrushStroke(matte.handle(), &one, 0, 0, 0, 0, &one, 0, 4), nullptr);
    }
}

TEST_F(JSXPaintTest, VariableWidthsNeedTwoMarkers) {
    // 2.2 is the lowest version in the gate table that accepts widths.
    Version("2.2");
    const TaggedReal half = Real(0.5), over = Real(2);
    ASSERT_EQ(jsx.BeginVariablePointWidth(w()), nullptr);
    // The left value 2 is lowered to 1 with a warning, and the marker is still written and has to
    // be ended.
    EXPECT_EQ(Of(jsx.BeginWidthMarker(w(), &half, &over, &half, 1)), (Outcome{3, 1}));
    ASSERT_EQ(jsx.EndWidthMarker(w()), nullptr);
    // The leading ">" closes the document's start tag, which Version left open when it took the
    // text.
    EXPECT_EQ(writer.Take(),
              ">\r\n  <VariablePointWidth>\r\n    <WidthMarker position=\"0.5\" left=\"1\" "
              "right=\"0.5\" type=\"corner\"/>");
    // One marker is too few. The failure stays in the record, so the passing case below needs
    // another writer.
    EXPECT_EQ(Of(jsx.EndVariablePointWidth(w())), (Outcome{36, 2}));

    dkmtest::Writer two;
    two.context.rootBegun = 1;
    Document d;
    d.dkmVersion = "2.2";
    ASSERT_EQ(d.Begin(jsx, two.handle()), nullptr);
    ASSERT_EQ(jsx.BeginVariablePointWidth(two.handle()), nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(jsx.BeginWidthMarker(two.handle(), &half, &half, &half, 0), nullptr);
        ASSERT_EQ(jsx.EndWidthMarker(two.handle()), nullptr);
    }
    EXPECT_EQ(jsx.EndVariablePointWidth(two.handle()), nullptr);
}

TEST_F(JSXPaintTest, PointsTransformsAndColours) {
    const TaggedReal x = Real(1.25, "1.25"), y = Real(-2), inf = Real(1.0 / 0.0);
    // Starts the count from a known value, because the ease-point check shares this counter.
    writer.context.pointCount = 0;
    ASSERT_EQ(jsx.WritePoint(w(), &x, &y), nullptr);
    // An infinite x is only a warning, but it drops both attributes, even the valid y, and the
    // element is still completed.
    EXPECT_EQ(Of(jsx.WritePoint(w(), &inf, &y)), (Outcome{3, 1}));
    // A null pointer is a failure that stops the element halfway, so this third point is not
    // counted.
    EXPECT_EQ(Of(jsx.WritePoint(w(), nullptr, &y)), (Outcome{11, 2}));
    EXPECT_EQ(writer.context.pointCount, 2u) << "each Point that ended counts as an ease point";
    const std::string points = writer.Take();
    // The failed Point keeps its begun start tag.
    EXPECT_EQ(points, "<Point x=\"1.2\" y=\"-2.0\"/>\r\n<Point/>\r\n<Point");

    dkmtest::Writer t;
    t.context.rootBegun = 1;
    const TaggedReal zero = Real(0), one = Real(1), three = Real(3);
    // A zero offset and a scale of 1 are left out, while the 3 passed for y and for scaleY and the
    // final 1 for skewY are written.
    ASSERT_EQ(jsx.WriteTransform(t.handle(), &zero, &three, &one, &three, &zero, &zero, &one),
              nullptr);
    const TaggedReal big = Real(300), dim = Real(-2);
    // Brightness -2 becomes -1 and the alpha offset 300 becomes 255, under one warning. A tint
    // multiplier of 1 is written, whereas the other four multipliers of 1 are defaults and are
    // not.
    EXPECT_EQ(Of(jsx.WriteColor(t.handle(), 1, 2, 3, &dim, &one, &one, &one, &one, &one, &big,
                                &zero, &zero, &zero)),
              (Outcome{3, 1}));
    EXPECT_EQ(t.text(),
              "<Transform y=\"3\" scaleY=\"3\" skewY=\"1\"/>\r\n<Color brightness=\"-1\" "
              "tintMultiplier=\"1\" tintColor=\"#010203\" alphaOffset=\"255\"/>");
}

}  // namespace
}  // namespace jsxtest
