// The DKM reader: dispatch, end tags, text, raw XML and diagnostics, read
// into a recording event table.
#include <gtest/gtest.h>

#include "dkm/reader/dkm_reader.h"
#include "dkm_reader_fixture.h"
#include "frame/static_records.h"
#include "frame/suites.h"
#include "orvalis/core_suite.h"

namespace {

using dkmreadtest::Doc;
using dkmreadtest::kDocBegin;
using dkmreadtest::kDocEnd;
using dkmreadtest::kNs;
using dkmreadtest::kTlfNs;
using dkmreadtest::Reading;
using Lines = std::vector<std::string>;

// The Begin of a frame with index 0 and every other value at its default.
const std::string kFrameBegin =
    "BeginDOMFrame(0, 1, \"\", 0, 0, 0, \"\", 0, 1, 1, 0.000000, 0, 0, 0, 0, 0, 0, 0, 1, 0, "
    "1536, 0.000000, 0, \"\", 0, 0, 1, 0, 1073741823, -1, 0, \"\")";

// The text goes between the quotes with no escaping, so Raw("<a k=\"1\">") expects
// WriteRawText("<a k="1">") with the inner quotes bare, and a pattern must be given exactly as the
// recorder prints it.
std::string Raw(const std::string& text) { return "WriteRawText(\"" + text + "\")"; }
// One number serves both directions: Id(42) is the line BeginElementById(42) and Id(42, false) is
// EndElementById(42).
std::string Id(int id, bool begin = true) {
    return std::string(begin ? "Begin" : "End") + "ElementById(" + std::to_string(id) + ")";
}

// One fragment, what the host receives and what is reported. Fragments
// read as a library entry (check false) may start with any element.
struct Case {
    // Goes into the failure messages, since all cases run through one test body.
    const char* what;
    std::string xml;
    Lines events;
    // The codes are compared as a list, so their order and repeats count: two refused elements
    // need {17, 20, 17, 20}. An empty list demands that nothing was reported.
    std::vector<uint64_t> reports;
    bool check = true;
};

// Holds no state of its own; each case builds its Reading in the test body, so nothing recorded
// carries over to the next one.
class DKMReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(DKMReaderCases, EventsAndReports) {
    const Case& c = GetParam();
    Reading r;
    r.Read(c.xml, false, c.check);
    EXPECT_EQ(r.Lines(), c.events) << c.what;
    EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.what;
    // front() would be undefined on an empty list, but the message operands are evaluated only
    // when the expectation fails, which means the list has an entry.
    EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.what << ": " << r.recorder.unbalanced.front();
}

// The Begin line carries one argument more than the End line: "nomap" stands where an element
// without attributes has no map. The prefix is empty because the fragments declare kNs as the
// default namespace.
std::string Ns(const char* local, bool begin) {
    return std::string(begin ? "Begin" : "End") + "NamespacedElement(\"" + local + "\", " +
           (begin ? "nomap, " : "") + "\"\", \"" + kNs + "\")";
}
// Wraps the children in an element other than the document root. The default xmlns puts unprefixed
// children into kNs as well, unless they declare another namespace.
std::string Root(const char* local, std::string_view inner) {
    return "<" + std::string(local) + " xmlns='" + kNs + "'>" + std::string(inner) + "</" + local +
           ">";
}

// What the host receives for the gradient case. LinearGradient still gets its End although its
// single entry is too few, which shows up as report 22 and not as a missing event.
Lines GradientEvents() {
    Lines l{Id(13), Ns("LinearGradient", true), Ns("GradientEntry", true),
            Ns("GradientEntry", false), Ns("LinearGradient", false), Ns("RadialGradient", true)};
    // The source holds 16 entries and only 15 pairs are expected: the last one reaches the host
    // with neither Begin nor End and leaves the reports 17 and 20 instead.
    for (int i = 0; i < 15; ++i) {
        l.push_back(Ns("GradientEntry", true));
        l.push_back(Ns("GradientEntry", false));
    }
    l.push_back(Ns("RadialGradient", false));
    l.push_back(Id(13, false));
    return l;
}

// A count of 0 or less gives an empty string.
std::string Repeat(const std::string& text, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += text;
    return s;
}

// A refused element reports twice, at its start tag and again at its end tag. In
// <layers/><timelines><timelines/></timelines> the first element gives 17 and 20, the outer
// timelines opens as 42, the inner one gives 17 and 20, and the last end tag still closes 42.
// Refused text has no end tag and gives a lone 17. Entities differ by mode: a&amp;b inside
// characters arrives as one WriteCharacters call, while t&amp;u in raw XML arrives as three
// WriteRawText calls.
INSTANTIATE_TEST_SUITE_P(
    Fragments, DKMReaderCases,
    ::testing::Values(
        Case{"containers and an unknown element with its attributes",
             Doc("<timelines/><my:thing xmlns:my='urn:x' my:a='1' b='2'><folders/></my:thing>"),
             {kDocBegin, Id(42), Id(42, false),
              "BeginNamespacedElement(\"thing\", {||b=2 urn:x|my|a=1}, \"my\", \"urn:x\")",
              Id(16), Id(16, false), "EndNamespacedElement(\"thing\", \"my\", \"urn:x\")", kDocEnd},
             {}},
        Case{"a known element in a foreign namespace: 16, its children read under the real "
             "parent, its end tag 20",
             Doc("<timelines xmlns='urn:other'><folders xmlns='" + kNs + "'/></timelines>"),
             {kDocBegin, Id(16), Id(16, false), kDocEnd},
             {16, 20}},
        Case{"a container the content model refuses gets no End and pops nothing, also under a "
             "namesake",
             Doc("<layers/><timelines><timelines/></timelines>"),
             {kDocBegin, Id(42), Id(42, false), kDocEnd},
             {17, 20, 17, 20}},
        Case{"with the check on only the root may come first", Root("timelines", ""), {}, {17, 20}},
        Case{"motionObjectXML passes in the motion namespace, not in another",
             "<DOMFrame index='0' xmlns='" + kNs + "'><motionObjectXML xmlns='" ORVALIS_NS_DKM_MOTION
             "'/><motionObjectXML xmlns='urn:o'/></DOMFrame>",
             {kFrameBegin, Id(26), Id(26, false), "EndDOMFrame()"},
             {16, 20},
             false},
        Case{"text: pieces arrive as one call at the next tag; other text is refused, blank text "
             "dropped",
             Root("DOMTextRun", "\n <characters>a&amp;b</characters>x"),
             {"BeginDOMTextRun()", Id(4), "WriteCharacters(\"a&b\")", Id(4, false),
              "EndDOMTextRun()"},
             {17},
             false},
        Case{"raw XML: start tags with declarations, never self-closing, escaped values, CDATA "
             "whole, comments and instructions lost",
             Root("parametersAsXML",
                  "<a xmlns='' k='1'><p:b xmlns:p='urn:p&amp;q' v='say \"hi\"'/></a>"
                  "<![CDATA[x<y]]><!--c--><?pi d?>t&amp;u"),
             {Id(27), Raw("<a k=\"1\" xmlns=\"\">"),
              Raw("<p:b v='say \"hi\"' xmlns:p=\"urn:p&amp;q\">"), Raw("</p:b>"), Raw("</a>"),
              "WriteCDATA(\"x<y\")", Raw("t"), Raw("&amp;"), Raw("u"), Id(27, false)},
             {},
             false},
        Case{"raw XML ends at its own container's end tag: a nested namesake stays raw",
             Root("DOMTLFText", "<markup><markup>in</markup></markup><persistentData/>"),
             {"BeginDOMTLFText2(null, 0, 0, 0, 0, null, 0, 0, 0, 0, 0, 11, null, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, null, null, 0, 1)", Id(46), Raw("<markup>"), Raw("in"), Raw("</markup>"),
              Id(46, false), Id(29), Id(29, false), "EndDOMTLFText2()"},
             {},
             false},
        Case{"gradients with too few children report 22 and are still closed; the 16th entry of "
             "one gradient is refused",
             Root("fill", "<LinearGradient><GradientEntry/></LinearGradient><RadialGradient>" +
                              Repeat("<GradientEntry/>", 16) + "</RadialGradient>"),
             GradientEvents(),
             {22, 17, 20},
             false}));

TEST(DKMReaderTest, ActionscriptUnderAFrameReachesItsHandler) {
    Reading r;
    // Read as a library entry (no content check for the first element), the
    // frame's Actionscript goes to its handler.
    r.Read("<DOMFrame index='0' xmlns='" + kNs +
               "'><Actionscript name='n' href='h'><script>a<![CDATA[b]]>c</script></Actionscript>"
               "</DOMFrame>",
           false, false);
    // The CDATA section splits the script into three calls, which must keep their order. The extra
    // parentheses keep the commas inside the braces from being taken as further macro arguments.
    EXPECT_EQ(r.Lines(), (Lines{kFrameBegin,
                                "BeginActionscript(null, null, \"h\")", Id(59),
                                "WriteCharacters(\"a\")", "WriteCDATA(\"b\")",
                                "WriteCharacters(\"c\")", Id(59, false), "EndActionscript()",
                                "EndDOMFrame()"}));
    // Stops the test here on any other count, because the next line reads the first entry.
    ASSERT_EQ(r.recorder.reports.size(), 1u);
    const auto& report = r.recorder.reports[0];
    EXPECT_EQ(report.code, 15u);
    EXPECT_EQ(report.severity, 2u);
    EXPECT_EQ(report.elementName, "Actionscript");
    // The attribute is reported by name and value and is not handed on: the handler above receives
    // null in its place and still gets the href.
    EXPECT_EQ(report.attributeName, "name");
    EXPECT_EQ(report.attributeValue, "n");
    EXPECT_EQ(report.line, 1);
    // A report of severity 2 does not end the read: the later events arrived and the overall
    // result stays null.
    EXPECT_EQ(r.result, nullptr);
}

}  // namespace
