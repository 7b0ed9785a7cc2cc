// One JSX document using the structure, paint, item and path elements, in
// the way a host writes it: accepted by xmllint, and its verbose path data
// (outside the guide layer) replayed by node as the calls that made it.
#include <regex>
#include <string>

#include "frame/vocabulary/dkm_vocabulary.h"
#include "jsx/jsx_args.h"

namespace jsxtest {
namespace {

// Expects a null error record and prints the failing call. The assertion returns from the
// enclosing function, so it fits only functions returning void; a failure inside Path or Shape
// leaves that helper, and the calling test goes on, although marked as failed.
#define OK(call) ASSERT_EQ((call), nullptr) << #call

// Looks up the container id by name, so no table numbers are repeated here. Begin and End must be
// given the same name, since an End has to match the innermost open element.
#define Container(name) static_cast<int32_t>(orvl::DKMContainerId(name))

class JSXWholeDocumentTest : public JSXTest {
protected:
    // Writes one path of a move, a line, a curve and a close. The shift changes only the value a,
    // so the move starts at 1 + shift: 1 for shift 0 and 4 for shift 3. That tells the two layers'
    // paths apart in the output.
    void Path(double shift) {
        const TaggedReal a = Real(1 + shift), b = Real(2.5), c = Real(-3), d = Real(40);
        OK(jsx.BeginPath(w(), nullptr, 1, nullptr));
        OK(jsx.BeginPathData(w()));
        OK(jsx.PathMoveTo(w(), &a, &b, 0));
        OK(jsx.PathLineTo(w(), &c, &d, 0, 0));
        OK(jsx.PathQuadCurveTo(w(), &a, &a, &c, &c, 0, 0));
        // The close call takes a point, but the replay at the end expects closePath without
        // arguments.
        OK(jsx.PathClosePath(w(), &c, &c));
        OK(jsx.EndPathData(w()));
        OK(jsx.EndPath(w()));
    }
    // Writes a shape with its fills, strokes and edges, then a rectangle. Each container is ended
    // before the next begins, and inner paints end before the stroke or fill around them, because
    // an End is accepted only for the innermost element.
    void Shape() {
        const TaggedReal one = Real(1), half = Real(0.5), ten = Real(10), zero = Real(0);
        OK(jsx.BeginDOMShape(w(), "s", 0, 0, 0, 0, nullptr, 0, 0, 0));
        OK(jsx.BeginElementById(w(), Container("fills")));
        OK(jsx.BeginPaint(w(), 1));
        OK(jsx.BeginLinearGradientAsPaint(w(), 0, 1));
        OK(jsx.WriteGradientEntry(w(), &zero, 255, 0, 0, &one));
        OK(jsx.WriteGradientEntry(w(), &one, 0, 0, 255, &half));
        OK(jsx.EndLinearGradientAsPaint(w()));
        OK(jsx.EndPaint(w()));
        OK(jsx.EndElementById(w(), Container("fills")));
        OK(jsx.BeginElementById(w(), Container("strokes")));
        OK(jsx.BeginStroke(w(), 1));
        OK(jsx.BeginSolidStrokeAsStroke(w(), &one, 0, 0, 0, 0, &ten, 0, 0));
        OK(jsx.BeginPaint(w(), 0));
        OK(jsx.WriteSolidColorAsPaint(w(), 1, 2, 3, &one));
        OK(jsx.EndPaint(w()));
        OK(jsx.EndSolidStrokeAsStroke(w()));
        OK(jsx.EndStroke(w()));
        OK(jsx.EndElementById(w(), Container("strokes")));
        OK(jsx.BeginElementById(w(), Container("edges")));
        OK(jsx.BeginEdge(w(), 1, 0, 1, nullptr, nullptr));
        OK(jsx.EdgesMoveTo(w(), 0, 256));
        OK(jsx.EdgesLineTo(w(), 512, 256, 0, 1));
        OK(jsx.EndEdge(w()));
        OK(jsx.EndElementById(w(), Container("edges")));
        OK(jsx.EndDOMShape(w()));
        OK(jsx.BeginDOMRectangleObject(w(), &ten, &ten, &zero, &zero, nullptr, 0, 0, &zero, &zero,
                                       &zero, &zero, 0, 0, 0, nullptr, 0));
        // The rectangle receives its colour directly, without a BeginPaint and EndPaint pair
        // around it as in the shape.
        OK(jsx.WriteSolidColorAsPaint(w(), 9, 9, 9, &one));
        OK(jsx.EndDOMRectangleObject(w()));
    }
};

TEST_F(JSXWholeDocumentTest, HostDocumentParsesAndItsVerboseDataReplays) {
    // Set before any path is written, and for the whole writer, so both layers run under the same
    // setting and only the layer type can make their path data differ.
    OK(Set(ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, 1));
    Document d;
    d.dkmVersion = "2.6";
    OK(d.Begin(jsx, w()));
    const TaggedReal one = Real(1), five = Real(5), zero = Real(0), half = Real(0.5);
    OK(jsx.BeginElementById(w(), Container("folders")));
    OK(jsx.BeginDOMFolderItem(w(), "f", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, 0, 0, 0, 0));
    OK(jsx.EndDOMFolderItem(w()));
    OK(jsx.EndElementById(w(), Container("folders")));
    OK(jsx.BeginElementById(w(), Container("swatchLists")));
    OK(jsx.BeginSolidSwatchItem(w(), 1, 2, 3, &one, &zero, &zero, &five));
    OK(jsx.EndSolidSwatchItem(w()));
    OK(jsx.WriteColorItem(w(), 4, 5, 6, &half));
    OK(jsx.EndElementById(w(), Container("swatchLists")));
    OK(jsx.BeginElementById(w(), Container("timelines")));
    OK(jsx.BeginDOMTimeline(w(), "Scene 1", 0, nullptr, nullptr, 2));
    OK(jsx.BeginElementById(w(), Container("layers")));
    // The guide layer comes first, then the normal one. The type is also used as the path's shift
    // below, so the guide's path starts at x = 4 and the normal one at x = 1.
    for (int32_t type : {3, 0}) {
        Layer layer;
        layer.name = type == 3 ? "guide" : "art";
        layer.layerType = type;
        OK(layer.Begin(jsx, w()));
        OK(jsx.BeginElementById(w(), Container("frames")));
        Frame f;
        OK(f.Begin(jsx, w()));
        OK(jsx.BeginElementById(w(), Container("elements")));
        OK(jsx.BeginDOMGroup(w(), nullptr, 0, 0, 0, 0, nullptr, 0));
        OK(jsx.BeginElementById(w(), Container("members")));
        Shape();
        OK(jsx.EndElementById(w(), Container("members")));
        OK(jsx.EndDOMGroup(w()));
        Path(type);
        OK(jsx.EndElementById(w(), Container("elements")));
        OK(jsx.EndDOMFrame(w()));
        OK(jsx.EndElementById(w(), Container("frames")));
        OK(jsx.EndDOMLayer(w()));
    }
    OK(jsx.EndElementById(w(), Container("layers")));
    OK(jsx.EndDOMTimeline(w()));
    OK(jsx.EndElementById(w(), Container("timelines")));
    OK(jsx.EndDOMDocument(w()));
    const std::string text = writer.text();
    // This check returns quietly where xmllint is not installed; the text checks that follow still
    // run there.
    ExpectXml(text);
    EXPECT_NE(text.find("<Fill>"), std::string::npos);

    std::string verbose, compact;
    // Captures the data attribute of each Path start tag. The value ends at the next quote, and
    // the space after the element name keeps out longer names that begin the same way.
    const std::regex pathData("<Path [^>]*data=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pathData);
         it != std::sregex_iterator(); ++it) {
        // Verbose data is written as calls and so contains a parenthesis; compact data has none.
        // If several paths are of one kind, the last one found is kept.
        const std::string data = (*it)[1];
        (data.find('(') == std::string::npos ? compact : verbose) = data;
    }
    EXPECT_FALSE(compact.empty()) << "the guide layer's path is compact: " << text;
    // This one has to stop the test, because the text is pasted into the script below and an empty
    // value would leave it with a syntax error.
    ASSERT_FALSE(verbose.empty()) << text;
    if (!HaveNode()) GTEST_SKIP() << "no node";
    std::string out;
    // The script replaces the drawing target with an object whose four methods record their name
    // and arguments and return the object itself, so chained calls work. Any other method name
    // throws and makes node exit with a non-zero status.
    orvl::test::TempFile script(
        "const calls = [];\n"
        "const r = {};\n"
        "for (const n of ['moveTo', 'lineTo', 'curveTo', 'closePath'])\n"
        "  r[n] = (...a) => { calls.push(n + ':' + a.join(',')); return r; };\n"
        "r." + verbose + ";\n"
        "process.stdout.write(calls.join(' '));\n",
        ".js");
    ASSERT_EQ(orvl::test::RunCommand(std::string(kNode) + " " + orvl::test::Quoted(script.path()), out), 0)
        << out;
    // With shift 0, a is 1, b 2.5, c -3 and d 40. The leading 1 shows that the normal layer's path
    // was replayed; the guide's would start with 4.
    EXPECT_EQ(out, "moveTo:1,2.5 lineTo:-3,40 curveTo:1,1,-3,-3 closePath:");
}

}  // namespace
}  // namespace jsxtest
