// The FXG shape readers with their path data, the bitmap readers and the
// version probe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/xmlwriter/path_data.h"
#include "fxg/fxg_test_support.h"

namespace orvl::test {
namespace {

using Names = std::vector<std::string>;
using Codes = std::vector<uint64_t>;

// The calls between BeginGraphic and EndGraphic.
Names Inner(const FXGRecorder& rec) {
    Names names = rec.Names();
    // Each end is looked at separately, so a recording that lacks one of the two events keeps its
    // other calls. The second empty() test is needed because the erase may have removed the only
    // name.
    if (!names.empty() && names.front() == "BeginGraphic") names.erase(names.begin());
    if (!names.empty() && names.back() == "EndGraphic") names.pop_back();
    return names;
}

// ---- Shapes --------------------------------------------------------------------------------

TEST(FXGShapes, OneTableServesTheFourShapes) {
    // The check is a function because each shape's begin event has its own arguments. It receives
    // the single begin call that the row must produce.
    struct Case {
        const char* body;
        Codes codes;
        const char* event;
        std::function<void(const RecordedCall&)> check;
    };
    // The rows show that the shapes differ in what they accept: radiusX is a value of Rect but
    // gives a 9 on Ellipse and Path, and xTo belongs to Line but gives a 9 on Ellipse.
    const Case cases[] = {
        {"<Rect radiusX=\"5\" width=\"3\"/>", {}, "BeginRect",
         [](const RecordedCall& c) {
             EXPECT_EQ(c.Real("radiusX"), 5);
             EXPECT_EQ(c.Get("radiusX").text, "5");
             EXPECT_EQ(c.Real("width"), 3);
             EXPECT_EQ(c.Real("radiusY"), 0);
             // Corner radii that are not given arrive as NaN, even when radiusX is set, while an
             // absent radiusY is a plain 0. A receiver has to test a corner with isnan before
             // using it.
             for (const char* corner : {"topLeftRadiusX", "topRightRadiusY", "bottomRightRadiusX",
                                        "bottomLeftRadiusY"})
                 EXPECT_TRUE(std::isnan(c.Real(corner))) << corner;
         }},
        {"<Rect topLeftRadiusY=\"2\" bottomLeftRadiusX=\"4\" id=\"a-b\" includeIn=\"s\"/>",
         {12}, "BeginRect",
         [](const RecordedCall& c) {
             EXPECT_EQ(c.Real("topLeftRadiusY"), 2);
             EXPECT_EQ(c.Real("bottomLeftRadiusX"), 4);
             // The two halves of a corner are independent: topLeftRadiusY is 2 here and
             // topLeftRadiusX is still NaN.
             EXPECT_TRUE(std::isnan(c.Real("topLeftRadiusX")));
             EXPECT_EQ(c.Text("id"), "a-b");  // reported and kept
         }},
        // A negative size is reported and kept.
        {"<Rect width=\"-2\" winding=\"nonZero\"/>", {12, 9}, "BeginRect",
         [](const RecordedCall& c) { EXPECT_EQ(c.Real("width"), -2); }},
        {"<Ellipse radiusX=\"5\" width=\"7\" height=\"8\" xTo=\"1\"/>", {9, 9}, "BeginEllipse",
         [](const RecordedCall& c) {
             // Both 9s in this row belong to radiusX and xTo; the size is delivered as given.
             EXPECT_EQ(c.Real("width"), 7);
             EXPECT_EQ(c.Real("height"), 8);
         }},
        {"<Line width=\"-1\" xFrom=\"1\" yFrom=\"2\" xTo=\"3\" yTo=\"4\"/>", {9, 12}, "BeginLine",
         [](const RecordedCall& c) {
             // The width of -1 accounts for both codes of this row, first 9 because a Line takes
             // no width, then 12 for the negative value. On a Path, height="1" gives the 9 alone,
             // so the value of a misplaced attribute is still checked.
             EXPECT_EQ(c.Real("xFrom"), 1);
             EXPECT_EQ(c.Real("yFrom"), 2);
             EXPECT_EQ(c.Real("xTo"), 3);
             EXPECT_EQ(c.Real("yTo"), 4);
         }},
        {"<Line x=\"2\" alpha=\"0.5\" blendMode=\"screen\" visible=\"false\" f:k=\"v\"/>", {},
         "BeginLine",
         [](const RecordedCall& c) {
             EXPECT_EQ(c.Real("x"), 2);
             EXPECT_EQ(c.Real("alpha"), 0.5);
             // The same number that RichText sends for "screen".
             EXPECT_EQ(c.Int("blendMode"), 13u);
             EXPECT_EQ(c.Int("visible"), 0u);
             // An id that is not given arrives as the text "undefined", not as null.
             EXPECT_EQ(c.Text("id"), "undefined");
             EXPECT_EQ(c.Get("priv").priv.size(), 1u);
         }},
        {"<Path winding=\"nonZero\" xFrom=\"1\" radiusX=\"1\" height=\"1\"/>", {9, 9, 9},
         "BeginPath",
         [](const RecordedCall& c) {
             EXPECT_EQ(c.Int("winding"), 1u);
             // Absent data is null, and the last row shows that data="" is null too, so a receiver
             // cannot tell the two apart.
             EXPECT_TRUE(c.IsNull("data"));
             // Without a prefixed attribute there is no private list at all, rather than an empty
             // one.
             EXPECT_TRUE(c.IsNull("priv"));
         }},
        // Differs from "nonZero" in case only: evenOdd stays.
        {"<Path winding=\"nonzero\" data=\"\"/>", {12}, "BeginPath",
         [](const RecordedCall& c) {
             EXPECT_EQ(c.Int("winding"), 0u);
             EXPECT_TRUE(c.IsNull("data"));
         }},
    };
    for (const Case& c : cases) {
        FXGRead r;
        EXPECT_EQ(r.Read(Doc(c.body)), nullptr) << c.body;
        EXPECT_EQ(r.fxg.Codes(), c.codes) << c.body;
        const auto calls = r.fxg.Calls(c.event);
        // Guards calls[0] below: with no begin event the test has to stop here.
        ASSERT_EQ(calls.size(), 1u) << c.body;
        c.check(*calls[0]);
    }
}

// Each shape must close with the end event of its own type, also when it is nested in a Group or
// has no children. Fill and stroke have no event names of their own and both appear as a property
// element pair.
TEST(FXGShapes, ShapesEndWithTheirOwnEventsAndTakeFillsAndStrokes) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Group><Ellipse><fill/><stroke/></Ellipse></Group><Line/><Rect/>")),
              nullptr);
    EXPECT_TRUE(r.fxg.Codes().empty());
    EXPECT_EQ(Inner(r.fxg), (Names{"BeginGroup", "BeginEllipse", "BeginPropertyElement",
                                   "EndPropertyElement", "BeginPropertyElement",
                                   "EndPropertyElement", "EndEllipse", "EndGroup", "BeginLine",
                                   "EndLine", "BeginRect", "EndRect"}));
}

// ---- Path data -------------------------------------------------------------------------------

TEST(FXGPathData, SegmentsFollowTheBeginEvent) {
    // Lists only what lies between the BeginPath and EndPath events; the loop below adds those
    // two.
    struct Case {
        const char* data;
        Names segments;  // between BeginPath and EndPath
        Codes codes;
    };
    // A command repeats for as long as coordinates follow, so "L 10 10 20 20" gives two line
    // events. Further pairs after a move become lines: "M1,2 3,4" is one move and one line. An
    // incomplete segment is not sent, so "C 1 2 3" leaves only the move before it.
    const Case cases[] = {
        {"M 0 0 L 10 10 20 20 Z",
         {"BeginPathData", "PathMoveTo", "PathLineTo", "PathLineTo", "PathClosePath",
          "EndPathData"},
         {}},
        {"M1,2 3,4", {"BeginPathData", "PathMoveTo", "PathLineTo", "EndPathData"}, {}},
        // Not starting with a move: nothing between the brackets.
        {"L 1 1", {"BeginPathData", "EndPathData"}, {12}},
        // The segments before a fault stay delivered.
        {"M 0 0 L 5 5 X 1", {"BeginPathData", "PathMoveTo", "PathLineTo", "EndPathData"}, {12}},
        {"M 0 0 C 1 2 3", {"BeginPathData", "PathMoveTo", "EndPathData"}, {12}},
    };
    for (const Case& c : cases) {
        FXGRead r;
        // The read succeeds for faulty data too: the fault is one report of 12, and the path is
        // still closed with EndPathData and EndPath.
        EXPECT_EQ(r.Read(Doc(std::string("<Path data=\"") + c.data + "\"/>")), nullptr) << c.data;
        EXPECT_EQ(r.fxg.Codes(), c.codes) << c.data;
        Names expected{"BeginPath"};
        expected.insert(expected.end(), c.segments.begin(), c.segments.end());
        expected.push_back("EndPath");
        EXPECT_EQ(Inner(r.fxg), expected) << c.data;
        // The whole text goes with the begin event as well.
        EXPECT_EQ(r.fxg.First("BeginPath").Text("data"), c.data);
    }
}

// A host may pass a null handle: its table still gets the segments, with
// that null handle, as it gets every other event.
namespace null_handle {
// Lives outside the test because the table holds plain function pointers, and with a null handle
// there is no object through which these functions could reach the test's state.
std::vector<std::pair<OrvalisWriter*, char>> calls;
// Each stub notes the handle it was given and one letter for its command. Returning null tells the
// reader to go on.
TRSError* Move(OrvalisWriter* w, const TaggedReal*, const TaggedReal*, uint32_t) {
    calls.push_back({w, 'M'});
    return nullptr;
}
TRSError* Line(OrvalisWriter* w, const TaggedReal*, const TaggedReal*, uint32_t, uint32_t) {
    calls.push_back({w, 'L'});
    return nullptr;
}
TRSError* Close(OrvalisWriter* w) {
    calls.push_back({w, 'Z'});
    return nullptr;
}
}  // namespace null_handle

// Builds a writer table by hand with just three entries filled. A reader that took the null handle
// to mean that nobody is listening would drop the segments and leave the list empty.
TEST(FXGPathData, SegmentsReachATableWhoseHandleIsNull) {
    // The first word holds the table's size in words. The initializer sets all the others to zero,
    // so each entry that is not put below is null, and the read has to get through without it.
    uint64_t words[ORVALIS_FXG_WRITER_SUITE_WORDS] = {ORVALIS_FXG_WRITER_SUITE_WORDS};
    // Copies the bytes of a function pointer into slot k, which avoids a cast between pointer and
    // integer types. The pointer must not be larger than the 8 bytes of a slot.
    const auto put = [&](uint32_t k, auto fn) { std::memcpy(&words[k], &fn, sizeof fn); };
    put(fxgpath::kPathMoveTo, &null_handle::Move);
    put(fxgpath::kPathLineTo, &null_handle::Line);
    put(fxgpath::kPathClosePath, &null_handle::Close);
    // The list outlives a single run of the test, so calls from an earlier run in the same process
    // would otherwise be counted.
    null_handle::calls.clear();
    const std::string doc = Doc("<Path data=\"M 0 0 L 1 1 2 2 Z\"/>");
    MemorySource source(doc);
    EXPECT_EQ(ReadFXG(words, nullptr, nullptr, nullptr, source, 0, XmlLimits{}), nullptr);
    // One move, one line for each of the pairs "1 1" and "2 2", and the close, all with the null
    // handle.
    EXPECT_EQ(null_handle::calls,
              (std::vector<std::pair<OrvalisWriter*, char>>{
                  {nullptr, 'M'}, {nullptr, 'L'}, {nullptr, 'L'}, {nullptr, 'Z'}}));
}

// One path that uses the long and the short form of lines, quadratic and cubic curves. The
// segments carry the numbers as written: a lower-case command sets the relative flag and nothing
// is added up, so "v 4" after H arrives with y equal to 4.
TEST(FXGPathData, SegmentValuesByCommand) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Path data=\"m 1 2 H 3 v 4 Q 5 6 7 8 t 9 10 C 1 2 3 4 5 6 s 7 8 9 10 z\"/>")),
              nullptr);
    EXPECT_TRUE(r.fxg.Codes().empty());
    const RecordedCall& move = r.fxg.First("PathMoveTo");
    EXPECT_EQ(move.Real("x"), 1);
    EXPECT_EQ(move.Real("y"), 2);
    EXPECT_EQ(move.Int("relative"), 1u);
    // Unlike attribute values, the numbers of a segment carry no source text.
    EXPECT_FALSE(move.Get("x").hasText);
    const auto lines = r.fxg.Calls("PathLineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Real("x"), 3);
    EXPECT_EQ(lines[0]->Real("y"), 0);
    // H gives lineKind 1 and v gives 2. The coordinate that such a command lacks is sent as 0, so
    // a receiver must look at lineKind to know that the 0 is not a position.
    EXPECT_EQ(lines[0]->Int("lineKind"), 1u);
    EXPECT_EQ(lines[0]->Int("relative"), 0u);
    EXPECT_EQ(lines[1]->Real("x"), 0);
    EXPECT_EQ(lines[1]->Real("y"), 4);
    EXPECT_EQ(lines[1]->Int("lineKind"), 2u);
    EXPECT_EQ(lines[1]->Int("relative"), 1u);
    const auto quads = r.fxg.Calls("PathQuadCurveTo");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->Real("controlX"), 5);
    EXPECT_EQ(quads[0]->Int("hasControl"), 1u);
    // The t command has no control point of its own: its coordinates are 0 and hasControl is 0.
    // The flag is what tells this from a real control point at the origin.
    EXPECT_EQ(quads[1]->Real("controlX"), 0);
    EXPECT_EQ(quads[1]->Real("x"), 9);
    EXPECT_EQ(quads[1]->Int("hasControl"), 0u);
    EXPECT_EQ(quads[1]->Int("relative"), 1u);
    const auto cubics = r.fxg.Calls("PathCubicCurveTo");
    ASSERT_EQ(cubics.size(), 2u);
    EXPECT_EQ(cubics[0]->Real("control1X"), 1);
    EXPECT_EQ(cubics[0]->Int("hasControl1"), 1u);
    EXPECT_EQ(cubics[1]->Real("control1X"), 0);
    // For "s 7 8 9 10" the first pair is the second control point and the last pair the end point.
    // The missing first control point is marked by hasControl1 being 0.
    EXPECT_EQ(cubics[1]->Real("control2X"), 7);
    EXPECT_EQ(cubics[1]->Real("y"), 10);
    EXPECT_EQ(cubics[1]->Int("hasControl1"), 0u);
    EXPECT_EQ(r.fxg.Calls("PathClosePath").size(), 1u);
}

TEST(FXGPathData, AFaultIsReportedByTheChecksumPassAndTheEventPass) {
    FXGRead r;
    // The second argument brings in the checksum pass, so the data is walked twice and the
    // incomplete "L 1" is reported by both walks. The table test above reads without it and gets a
    // single 12 for such a fault.
    EXPECT_EQ(r.Read(Doc("<Path data=\"M 0 0 L 1\"/>"), 1), nullptr);
    EXPECT_EQ(r.fxg.Codes(), (Codes{12, 12}));
    const auto reports = r.fxg.Calls("OnError");
    // The report names the attribute and carries its whole text, not just the part at fault.
    EXPECT_EQ(reports[0]->Get("report").attribute, "data");
    EXPECT_EQ(reports[0]->Get("report").value, "M 0 0 L 1");
    // The checksum pass comes before the begin event.
    EXPECT_EQ(r.fxg.calls[2].name, "OnError");
    // The second 12 can therefore only come after the begin event, from the pass that sends the
    // segments.
    EXPECT_EQ(r.fxg.calls[3].name, "BeginPath");
}

// A host refuses a call by returning an error. The three reads refuse a line, a move and the begin
// event, and each time the end events that still have to come are checked.
TEST(FXGPathData, HostAnswersEndTheSegmentsButNotThePathData) {
    // The answers below hand out a pointer to this object, so it has to stay alive until the last
    // read is done.
    vtrs::TRSError refusal;
    refusal.domain = 2;
    refusal.code = 5;
    refusal.severity = 2;
    // Makes an answer that returns the refusal for each call with the given name and null for all
    // others. The inner function refers to refusal but keeps its own copy of the name pointer,
    // since entry is gone once refuse has returned.
    auto refuse = [&](const char* entry) {
        return [&refusal, entry](const RecordedCall& c) -> ::TRSError* {
            return c.name == entry ? vtrs::ToHost(&refusal) : nullptr;
        };
    };

    FXGRead line;
    line.fxg.answer = refuse("PathLineTo");
    EXPECT_EQ(line.Read(Doc("<Path data=\"M 0 0 L 1 1 2 2 Z\"/><Group/>")), nullptr);
    // The first line, to 1 1, is refused, so the line to 2 2 and the close are never sent. Both
    // end events still arrive and the reader goes on to the Group.
    EXPECT_EQ(Inner(line.fxg), (Names{"BeginPath", "BeginPathData", "PathMoveTo", "PathLineTo",
                                      "EndPathData", "EndPath", "BeginGroup", "EndGroup"}));
    // The refusal is reported once with the host's own code. The test must stop here if there is
    // no report, since the next line looks one up.
    ASSERT_EQ(line.fxg.Codes(), (Codes{5}));
    const RecordedArg& report = line.fxg.First("OnError").Get("report");
    EXPECT_EQ(report.record.domain, 2u);
    EXPECT_EQ(report.record.severity, 2u);
    EXPECT_EQ(report.element, "Path");
    // For a refused call the attribute field holds the element's name with its namespace, where a
    // fault in the data has "data".
    EXPECT_EQ(report.attribute, ORVALIS_NS_FXG "::Path");

    // A fault after the refusal is still found.
    FXGRead fault;
    fault.fxg.answer = refuse("PathMoveTo");
    EXPECT_EQ(fault.Read(Doc("<Path data=\"M 0 0 L 1 1 X\"/>")), nullptr);
    // The reader parses on to the end after the refusal without sending segments, so the X adds
    // its 12 behind the host's 5.
    EXPECT_EQ(fault.fxg.Codes(), (Codes{5, 12}));
    EXPECT_TRUE(fault.fxg.Calls("PathLineTo").empty());
    EXPECT_EQ(fault.fxg.Calls("EndPathData").size(), 1u);

    // A refused begin: no path events at all.
    FXGRead begin;
    begin.fxg.answer = refuse("BeginPath");
    EXPECT_EQ(begin.Read(Doc("<Path data=\"M 0 0 L 1 1\"/>")), nullptr);
    // With BeginPath refused, even the BeginPathData and EndPathData pair is left out, but EndPath
    // still comes.
    EXPECT_EQ(Inner(begin.fxg), (Names{"BeginPath", "EndPath"}));
    EXPECT_EQ(begin.fxg.Codes(), (Codes{5}));
}

// ---- Bitmaps -----------------------------------------------------------------------------------

TEST(FXGBitmaps, TheSourceRule) {
    struct Case {
        const char* source;  // as written inside single-quoted XML
        bool accepted;
    };
    const Case cases[] = {
        {"@Embed(&apos;a.png&apos;)", true},
        {"@Embed(\"a.png\")", true},
        {"@Embed(&apos;&apos;)", true},          // an empty path
        {"@Embed(&apos;)", false},               // one quote is not a pair
        {"@Embed(\")", false},
        {"@embed(&apos;a.png&apos;)", false},    // lower case
        {"@Embed(&apos;a.png\")", false},        // quotes that differ
        {"@Embed(a.png)", false},
        {" @Embed(&apos;a.png&apos;)", false},
        {"@Embed(&apos;a.png&apos;) ", false},
        {"@Embed(", false},
    };
    for (const Case& c : cases) {
        // Both elements that take a source must follow the same rule, so each row runs once per
        // element. The source sits in single quotes, which is why a double quote can stand as it
        // is and an apostrophe has to be written as an entity.
        for (const char* form : {"<BitmapImage source='%s'/>",
                                 "<Rect><fill><BitmapFill source='%s'/></fill></Rect>"}) {
            std::string body(form);
            // A plain replacement of the two characters "%s"; nothing is formatted.
            body.replace(body.find("%s"), 2, c.source);
            FXGRead r;
            const vtrs::TRSError* result = r.Read(Doc(body));
            const bool image = body.find("BitmapImage") != std::string::npos;
            const char* event = image ? "BeginBitmapImage" : "BeginBitmapFill";
            if (c.accepted) {
                EXPECT_EQ(result, nullptr) << body;
                EXPECT_TRUE(r.fxg.Codes().empty()) << body;
                ASSERT_EQ(r.fxg.Calls(event).size(), 1u) << body;
                // Sent as written.
                std::string written(c.source);
                // The reader delivers the parsed attribute, so the expected text needs its
                // six-character entities turned into apostrophes as well. The loop ends because
                // the replacement contains no entity itself.
                for (size_t at; (at = written.find("&apos;")) != std::string::npos;)
                    written.replace(at, 6, "'");
                EXPECT_EQ(r.fxg.First(event).Text("source"), written);
            } else {
                // Unlike a bad size or id, a bad source ends the read with an error. 18 is
                // reported first, then 3, and the element's begin event is not sent.
                ASSERT_NE(result, nullptr) << body;
                EXPECT_EQ(r.fxg.Codes(), (Codes{18, 3})) << body;
                EXPECT_STREQ(result->attributeName, "source");
                EXPECT_TRUE(r.fxg.Calls(event).empty()) << body;
            }
        }
    }
    FXGRead missing;
    ASSERT_NE(missing.Read(Doc("<BitmapImage width=\"3\"/>")), nullptr);
    // With no source at all there is no value to object to, so the 18 is missing and only the 3
    // remains.
    EXPECT_EQ(missing.fxg.Codes(), (Codes{3}));
}

TEST(FXGBitmaps, ImageValues) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<BitmapImage source=\"@Embed('a')\" id=\"a-b\" width=\"-1\" "
                         "includeIn=\"s\" excludeFrom=\"t\" fillMode=\"repeat\" x=\"4\"/>"
                         "<BitmapImage source=\"@Embed('b')\" id=\"ok\" fillMode=\"Clip\"/>")),
              nullptr);
    // In document order: the id, the negative width, includeIn and excludeFrom from the first
    // image, then "Clip" from the second, whose case does not match.
    EXPECT_EQ(r.fxg.Codes(), (Codes{12, 12, 9, 9, 12}));
    const auto images = r.fxg.Calls("BeginBitmapImage");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->Text("id"), "undefined");  // not an identifier: not stored
    EXPECT_EQ(images[0]->Real("width"), -1);
    // An absent height is NaN, so it cannot be mistaken for a height of 0.
    EXPECT_TRUE(std::isnan(images[0]->Real("height")));
    EXPECT_EQ(images[0]->Int("fillMode"), 1u);
    EXPECT_EQ(images[0]->Real("x"), 4);
    EXPECT_EQ(images[1]->Text("id"), "ok");
    // A rejected fillMode leaves 2, the same number that a BitmapFill without a fillMode sends in
    // the next test. "repeat" is 1 and "clip" is 0.
    EXPECT_EQ(images[1]->Int("fillMode"), 2u);
    EXPECT_EQ(r.fxg.Calls("EndBitmapImage").size(), 2u);
}

TEST(FXGBitmaps, FillValues) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Rect><fill><BitmapFill source=\"@Embed('a')\"/></fill></Rect>"
                         "<Rect><fill><BitmapFill source=\"@Embed('a')\" x=\"0\" y=\"2\" "
                         "fillMode=\"clip\" rotation=\"30\" scaleX=\"2\" alpha=\"1\"/></fill>"
                         "</Rect>")),
              nullptr);
    // The single 9 is for alpha; the other attributes of the second fill all arrive with their
    // values below.
    EXPECT_EQ(r.fxg.Codes(), (Codes{9}));
    const auto fills = r.fxg.Calls("BeginBitmapFill");
    ASSERT_EQ(fills.size(), 2u);
    // Absent placement is undefined, so that an x of 0 can be told apart.
    for (const char* name : {"x", "y", "scaleX", "scaleY"})
        EXPECT_TRUE(std::isnan(fills[0]->Real(name))) << name;
    // Rotation is not treated like the placement values: when absent it is 0, not NaN.
    EXPECT_EQ(fills[0]->Real("rotation"), 0);
    EXPECT_EQ(fills[0]->Int("fillMode"), 2u);
    EXPECT_EQ(fills[1]->Real("x"), 0);
    EXPECT_EQ(fills[1]->Real("y"), 2);
    EXPECT_EQ(fills[1]->Int("fillMode"), 0u);
    EXPECT_EQ(fills[1]->Real("rotation"), 30);
    EXPECT_EQ(fills[1]->Real("scaleX"), 2);
    EXPECT_EQ(r.fxg.Calls("EndBitmapFill").size(), 2u);
}

// ---- Version probe -----------------------------------------------------------------------------

vtrs::TRSError* Probe(std::string_view document, double& version, const XmlLimits& limits = {}) {
    // The source is gone when this function returns, yet callers go on to read the error, so the
    // error must not point into it.
    MemorySource source(document);
    return ReadFXGVersion(source, &version, limits);
}

// The attributes are appended directly after a closing quote, so a non-empty string must begin
// with a space. The prefix f is declared here for rows that need a foreign name. The body is
// inserted as it is, which lets a row supply broken XML.
std::string Root(const std::string& attributes, const std::string& body = "") {
    return "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" xmlns:f=\"urn:f\"" + attributes + ">" + body +
           "</Graphic>";
}

TEST(FXGVersionProbe, Versions) {
    struct Case {
        std::string document;
        double version;
    };
    // Versions are cut to two decimals, not rounded: 1.999 x 100 is 199.9, which becomes 199 and
    // so 1.99. Only an unprefixed version on a Graphic in the FXG namespace counts, so
    // f:version="9" and the 7 on f:Graphic are both passed over.
    const Case cases[] = {
        // The parse ends at the root's start tag: what follows is not read.
        {Root(" version=\"2.0\"", "<<<not xml"), 2.0},
        {Root(" version=\"2.05\""), 2.04},  // 2.05 x 100 is just below 205
        {Root(" version=\"1.999\""), 1.99},
        {Root(" version=\"0\""), 0},
        {Root(" version=\" 3 \""), 3},
        // The root has none (or none that is a number): a nested Graphic's.
        {Root("", "<Group><Graphic version=\"2.5\"/></Group>"), 2.5},
        {Root(" version=\"two\" f:version=\"9\"", "<Graphic version=\"1.5\"/>"), 1.5},
        {"<f:Graphic xmlns:f=\"urn:f\" version=\"7\">" + Root(" version=\"2.4\"") +
             "</f:Graphic>",
         2.4},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a probe that returns success without writing a version is caught.
        double version = -1;
        EXPECT_EQ(Probe(c.document, version), nullptr) << c.document;
        // Allows for the last bits of a value that went through a scaling by 100.
        EXPECT_DOUBLE_EQ(version, c.version) << c.document;
    }
}

// On failure the caller's variable must keep what it held before, and the error must be complete
// enough to show: a code, a severity, a message and a line.
TEST(FXGVersionProbe, FailuresLeaveTheValueAlone) {
    std::string deep = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\">";
    // Graphic and eight Groups make nine levels against a limit of 4. The elements are never
    // closed, but the limit is reached before the text runs out, so the code is 28 and not one for
    // bad XML.
    for (int i = 0; i < 8; ++i) deep += "<Group>";
    XmlLimits shallow;
    shallow.depth = 4;
    struct Case {
        std::string document;
        XmlLimits limits;
        uint64_t code;
    };
    // 3 means that the parse found no usable version, which includes an empty document. The
    // mismatched end tag gives 7 instead.
    const Case cases[] = {
        {Root(" version=\"x\"", "<Group/>"), {}, 3},
        {"<f:Graphic xmlns:f=\"urn:f\" version=\"2\"/>", {}, 3},
        {Root(""), {}, 3},
        {"<Graphic xmlns=\"" ORVALIS_NS_FXG "\"><Group></Graphic>", {}, 7},
        {"", {}, 3},
        {deep, shallow, 28},  // a limit is not a success
    };
    for (const Case& c : cases) {
        double version = 42;
        const vtrs::TRSError* e = Probe(c.document, version, c.limits);
        ASSERT_NE(e, nullptr) << c.document;
        EXPECT_EQ(e->domain, 0u) << c.document;
        EXPECT_EQ(e->code, c.code) << c.document;
        EXPECT_EQ(e->severity, 3u);
        EXPECT_NE(e->message, nullptr);
        // Lines count from 1, and this holds even for the empty document.
        EXPECT_GE(e->line, 1);
        EXPECT_EQ(version, 42);
    }
    double version = 42;
    const vtrs::TRSError* e = Probe(Root("", "\n  <Group/>\n"), version);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->message, "No element found");
    EXPECT_EQ(e->line, 3);
}

}  // namespace
}  // namespace orvl::test
