// The JSX document structure through suite 14: the version acceptance, the
// document's attributes, documents one after another, timelines, layers,
// frames and the drawn containers.
#include <string>

#include "jsx/jsx_args.h"

namespace jsxtest {
namespace {

// Namespace declarations of a root element, with their leading space. They serve both as part of
// an exact start tag and as a marker for counting how many documents declared them.
const std::string kDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_JSX "\"";

// One version text with the outcome it must give. An empty want means that no error record is
// returned; major and minor are compared just for those accepted versions.
struct VersionCase {
    const char* text;
    Outcome want;
    double major, minor;
};

TEST_F(JSXTest, DocumentVersionIsAcceptedBeforeAnythingIsWritten) {
    // A missing or empty version gives code 2, while a version that is present but not accepted
    // gives code 5. Being numeric is not enough: "2.05" and "3.0" are refused, "2.1" and "3.2"
    // pass.
    const VersionCase cases[] = {
        {"2.0", {5, 2}, 0, 0},  {"2.05", {5, 2}, 0, 0}, {"3.0", {5, 2}, 0, 0},
        {"1.9", {5, 2}, 0, 0},  {"x", {5, 2}, 0, 0},    {"", {2, 3}, 0, 0},
        {nullptr, {2, 3}, 0, 0}, {"2.1", {}, 2, 1},     {"2.15", {}, 2, 1.4},
        {"3.2", {}, 3, 2},
    };
    for (const VersionCase& c : cases) {
        // A new writer for each case keeps an accepted version or an open document from reaching
        // the next case, and makes the empty-text check below meaningful.
        dkmtest::Writer fresh;
        Document d;
        d.dkmVersion = c.text;
        EXPECT_EQ(Of(d.Begin(jsx, fresh.handle())), c.want) << (c.text ? c.text : "null");
        if (c.want.code != 0) {
            EXPECT_EQ(fresh.text(), "") << c.text;
            // Refused cases stop here. This also keeps the null version away from the string
            // concatenation at the end of the loop, which must not be given a null pointer.
            continue;
        }
        EXPECT_EQ(fresh.context.documentMajor, c.major) << c.text;
        // The minor part is a fraction for some versions, so it is compared with a tolerance.
        EXPECT_NEAR(fresh.context.documentMinor, c.minor, 1e-9) << c.text;
        EXPECT_NE(fresh.text().find(std::string(" dkmVersion=\"") + c.text + "\""),
                  std::string::npos);
    }
    // The fixture's own writer was not used by the loop, so its empty text shows that the GUID is
    // checked before the first character is written.
    Document bad;
    bad.postProcessorGUID = "1234";
    EXPECT_EQ(Of(bad.Begin(jsx, w())), (Outcome{9, 3}));
    EXPECT_EQ(writer.text(), "");
}

TEST_F(JSXTest, DocumentWritesItsColourAndExtentsAlwaysAndClampsRates) {
    Document d;
    ASSERT_EQ(d.Begin(jsx, w()), nullptr);
    // The expected text has no closing bracket: the start tag stays open after Begin, and a later
    // call finishes it. Take also empties the text.
    EXPECT_EQ(writer.Take(), "<DOMDocument" + kDeclarations +
                                 " backgroundColor=\"#FFFFFF\" backgroundAlpha=\"1\" width=\"550\" "
                                 "height=\"400\" frameRate=\"24\" dkmVersion=\"2.1\"");
    dkmtest::Writer fresh;
    // A rate of 200 is written as 120 and an interval of 0 as 1. Clamping reports code 3 with
    // severity 1, a warning, and the start tag is still written in full.
    d.frameRate = Real(200);
    d.autoSaveIntervalMinutes = 0;
    d.accName = "a";
    d.tabRulerVisible = 0;
    EXPECT_EQ(Of(d.Begin(jsx, fresh.handle())), (Outcome{3, 1}));
    const std::string text = fresh.text();
    EXPECT_NE(text.find(" frameRate=\"120\" "), std::string::npos) << text;
    EXPECT_NE(text.find(" accName=\"a\" tabRulerVisible=\"false\" autoSaveIntervalMinutes=\"1\""),
              std::string::npos)
        << "the access group comes before the later attributes: " << text;
    EXPECT_EQ(jsx.EndDOMDocument(fresh.handle()), nullptr) << "the next entry clears the warning";
}

TEST_F(JSXTest, DocumentsFollowOneAnotherButNotInsideOpenElements) {
    Document d;
    ASSERT_EQ(d.Begin(jsx, w()), nullptr);
    ASSERT_EQ(jsx.EndDOMDocument(w()), nullptr);
    ASSERT_EQ(d.Begin(jsx, w()), nullptr);
    // The first document was closed before the second began, so that one was accepted. Now the
    // second document and this container are both open, and a third Begin has to be refused.
    ASSERT_EQ(jsx.BeginElementById(w(), 2), nullptr);  // timelines
    const std::string before = writer.text();
    EXPECT_EQ(Of(d.Begin(jsx, w())), (Outcome{13, 2}));
    EXPECT_EQ(writer.text(), before) << "nothing is dropped or written";
    const std::string text = writer.text();
    const std::size_t first = text.find(kDeclarations);
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first match means that a hit can only be another set
    // of declarations.
    EXPECT_NE(text.find(kDeclarations, first + 1), std::string::npos)
        << "the second document declares its namespaces again: " << text;
}

TEST_F(JSXTest, TimelinesLayersAndFrames) {
    // Marks the root as already begun, so the timeline can be written as a fragment without a
    // document around it and without namespace declarations.
    writer.context.rootBegun = 1;
    EXPECT_EQ(Of(jsx.BeginDOMTimeline(w(), "", 0, nullptr, nullptr, 0)), (Outcome{2, 3}));
    dkmtest::Writer t;
    t.context.rootBegun = 1;
    OrvalisWriter* h = t.handle();
    ASSERT_EQ(jsx.BeginDOMTimeline(h, "Scene 1", 0, nullptr, "b.xml", 12), nullptr);
    Layer guide;
    guide.layerType = 3;
    // Only red changes, and the whole colour is then written: red 00 with the default FF and 4F
    // gives #00FF4F. The later layer keeps the default colour and writes no color attribute.
    guide.red = 0;
    guide.locked = 1;
    ASSERT_EQ(guide.Begin(jsx, h), nullptr);
    // Beginning a layer of type 3 raises this state in the context. It lasts across the frames
    // inside and falls when the layer ends, so a following normal layer is not treated as a guide.
    EXPECT_EQ(t.context.jsxInGuideLayer, 1);
    Frame f;
    f.motionTweenScale = 2;  // a flag: any non-zero value is true, compared as a number
    f.hasCustomEase = 3;
    ASSERT_EQ(f.Begin(jsx, h), nullptr);
    ASSERT_EQ(jsx.EndDOMFrame(h), nullptr);
    Frame plain;
    plain.index = 4;
    // A large duration is written unchanged and without a warning. The first frame leaves its
    // duration at the default, which is omitted, while index is written even when it is 0.
    plain.duration = 5000000;
    ASSERT_EQ(plain.Begin(jsx, h), nullptr);
    ASSERT_EQ(jsx.EndDOMFrame(h), nullptr);
    ASSERT_EQ(jsx.EndDOMLayer(h), nullptr);
    EXPECT_EQ(t.context.jsxInGuideLayer, 0);
    Layer normal;
    ASSERT_EQ(normal.Begin(jsx, h), nullptr);
    ASSERT_EQ(jsx.EndDOMLayer(h), nullptr);
    ASSERT_EQ(jsx.EndDOMTimeline(h), nullptr);
    EXPECT_EQ(t.text(),
              "<DOMTimeline name=\"Scene 1\" hrefDataBindingsFile=\"b.xml\" duration=\"12\">\r\n"
              "  <DOMLayer color=\"#00FF4F\" locked=\"true\" layerType=\"guide\">\r\n"
              "    <DOMFrame index=\"0\" motionTweenScale=\"true\" hasCustomEase=\"true\"/>\r\n"
              "    <DOMFrame index=\"4\" duration=\"5000000\"/>\r\n"
              "  </DOMLayer>\r\n  <DOMLayer/>\r\n</DOMTimeline>");
}

TEST_F(JSXTest, ShapesGroupsOvalsAndRectangles) {
    writer.context.rootBegun = 1;
    EXPECT_EQ(Of(jsx.BeginDOMShape(w(), nullptr, 0, 0, 0, 0, "1234", 0, 0, 0)), (Outcome{9, 3}));
    EXPECT_EQ(writer.text(), "");

    dkmtest::Writer s;
    s.context.rootBegun = 1;
    OrvalisWriter* h = s.handle();
    // An empty GUID counts as none: it passes the check that refused "1234" above, and no
    // referenceID is written.
    ASSERT_EQ(jsx.BeginDOMGroup(h, "g", 1, 2, 0, 0, "", 0), nullptr);
    ASSERT_EQ(jsx.BeginDOMShape(h, nullptr, 0, 0, 0, 0, "", 7, 1, 0), nullptr);
    ASSERT_EQ(jsx.EndDOMShape(h), nullptr);
    const TaggedReal ten = Real(10), zero = Real(0), over = Real(150), full = Real(360),
                     inf = Real(1.0 / 0.0);
    // An inner radius of 150 is lowered to 99 with a warning. The 0 and 360 passed before it are
    // accepted and leave no attribute, while the zero after it is written as closePath="false".
    EXPECT_EQ(Of(jsx.BeginDOMOvalObject(h, &ten, &ten, &zero, &zero, nullptr, 0, 0, &zero, &full,
                                        &over, 0, 0, 0, nullptr, 0)),
              (Outcome{3, 1}));
    ASSERT_EQ(jsx.EndDOMOvalObject(h), nullptr);
    // The rectangle's locked value counts by its low byte.
    ASSERT_EQ(jsx.BeginDOMRectangleObject(h, &ten, &ten, &zero, &zero, nullptr, 257, 1, &zero,
                                          &zero, &zero, &ten, 0, 0, 0, nullptr, 0),
              nullptr);
    ASSERT_EQ(jsx.EndDOMRectangleObject(h), nullptr);
    ASSERT_EQ(jsx.EndDOMGroup(h), nullptr);
    // The rectangle's 257 is 0x101, whose low byte is 1, hence locked="true". Of its four radii
    // only the last is non-zero, so only bottomRightRadius appears.
    EXPECT_EQ(s.text(),
              "<DOMGroup name=\"g\" locked=\"true\">\r\n"
              "  <DOMShape privateDataID=\"7\" isDrawingObject=\"true\"/>\r\n"
              "  <DOMOvalObject objectWidth=\"10\" objectHeight=\"10\" x=\"0\" y=\"0\" "
              "closePath=\"false\" innerRadius=\"99\"/>\r\n"
              "  <DOMRectangleObject objectWidth=\"10\" objectHeight=\"10\" x=\"0\" y=\"0\" "
              "locked=\"true\" lockFlag=\"true\" bottomRightRadius=\"10\"/>\r\n</DOMGroup>");

    dkmtest::Writer r;
    // An infinite height is refused with severity 3 before any output, unlike the oval's radius,
    // which is out of range but finite and is clamped.
    EXPECT_EQ(Of(jsx.BeginDOMRectangleObject(r.handle(), &ten, &inf, &zero, &zero, nullptr, 0, 0,
                                             &zero, &zero, &zero, &zero, 0, 0, 0, nullptr, 0)),
              (Outcome{2, 3}));
    EXPECT_EQ(r.text(), "");
}

}  // namespace
}  // namespace jsxtest
