// TLF attribute parsing: values, limits, kinds, inheritance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/records/tlf_records.h"
#include "frame/base/number_text.h"
#include "orvalis/orvalis.h"
#include "tlf/tlf_reader_recorder.h"

namespace orvl::test {
namespace {

// The same macro the reader's vocabulary uses, so a document built here can't drift from the
// namespace the reader expects.
const std::string kNs = ORVALIS_NS_TLF;

// The namespace is declared as the default one, so unprefixed names in body such as p or span fall
// into it. The attributes are put straight after the closing quote of xmlns, so a non-empty string
// has to begin with a space, as in " fontSize=\"20\""; without it the document is not well-formed.
std::string Flow(const std::string& body, const std::string& attributes = "") {
    return "<TextFlow xmlns=\"" + kNs + "\"" + attributes + ">" + body + "</TextFlow>";
}

// One attribute on one element and what the host receives.
struct ValueCase {
    const char* entry;    // the entry that carries it
    const char* markup;   // the element in a TextFlow (or the TextFlow's attributes)
    const char* member;   // the argument looked at
    double expected;      // its value (integer members compared as numbers)
    // Null skips the second check, and expected2 then has no effect.
    const char* member2;  // a second argument, or null
    double expected2;
    // Zero demands that no diagnostic comes at all; another number demands exactly one, with that
    // code.
    uint64_t code;  // the diagnostic, 0 for none
};

// A value that can't be used doesn't end the parse: the member arrives with a fallback and one
// diagnostic is recorded. For example fontSize="0.5" arrives as 12 with code 12, while 720 is
// taken as it is. Cases in pairs mark a limit from both sides, such as columnCount 50, which gives
// kind 0 and count 50, and 51, which gives kind 1 and count 0.
TEST(TLFReaderAttributes, ValuesLimitsAndKinds) {
    // Limits can depend on the unit: lineHeight "800" falls back to 120 percent with a diagnostic,
    // but "800%" is accepted. Words such as inherit or auto show in the Kind member, and the
    // number beside it then holds a fixed value, such as 20 for columnGap="inherit".
    const std::vector<ValueCase> cases = {
        {"Beginspan", "<p><span fontSize=\"0.5\">x</span></p>", "fontSize", 12, nullptr, 0, 12},
        {"Beginspan", "<p><span fontSize=\"720\">x</span></p>", "fontSize", 720, nullptr, 0, 0},
        {"Beginspan", "<p><span fontSize=\"12px\">x</span></p>", "fontSize", 12, nullptr, 0, 12},
        {"Beginspan", "<p><span fontSize=\" 7.5 \">x</span></p>", "fontSize", 7.5, nullptr, 0, 0},
        {"Beginspan", "<p><span lineHeight=\"150%\">x</span></p>", "lineSpacing", 150,
         "lineSpacing.percent", 1, 0},
        {"Beginspan", "<p><span lineHeight=\"800\">x</span></p>", "lineSpacing", 120,
         "lineSpacing.percent", 1, 12},
        {"Beginspan", "<p><span lineHeight=\"800%\">x</span></p>", "lineSpacing", 800,
         "lineSpacing.percent", 1, 0},
        {"Beginspan", "<p><span lineHeight=\"-20\">x</span></p>", "lineSpacing", -20,
         "lineSpacing.percent", 0, 0},
        {"Beginspan", "<p><span fontWeight=\"heavy\">x</span></p>", "fontWeight", 0, nullptr, 0,
         12},
        {"Beginspan", "<p><span kerning=\"off\">x</span></p>", "kerning", 1, nullptr, 0, 0},
        {"Beginspan", "<p><span lineThrough=\"true\">x</span></p>", "lineThrough", 1, nullptr, 0,
         0},
        {"Beginspan", "<p><span lineThrough=\"yes\">x</span></p>", "lineThrough", 0, nullptr, 0,
         12},
        {"Beginspan", "<p><span color=\"0x00FF00\">x</span></p>", "color.green", 255, nullptr, 0,
         0},
        {"Beginspan", "<p><span color=\"red\">x</span></p>", "color.red", 0, nullptr, 0, 4},
        {"Beginspan", "<p><span textAlpha=\"1.5\">x</span></p>", "textAlpha", 1, nullptr, 0, 12},
        {"Beginspan", "<p><span whiteSpaceCollapse=\"\">x</span></p>", "whiteSpaceCollapse", 0,
         nullptr, 0, 0},
        {"Beginspan", "<p><span backgroundAlpha=\"inherit\">x</span></p>", "backgroundAlphaKind", 1,
         "backgroundAlpha", 1, 0},
        {"Beginspan", "<p><span backgroundColor=\"#102030\">x</span></p>", "backgroundColorKind", 0,
         "backgroundColor.blue", 0x30, 0},
        {"Beginspan", "<p><span backgroundColor=\"inherit\">x</span></p>", "backgroundColorKind", 2,
         nullptr, 0, 0},
        {"Beginspan", "<p><span backgroundColor=\"blue\">x</span></p>", "backgroundColorKind", 1,
         nullptr, 0, 12},
        {"Beginspan", "<p><span baselineShift=\"superscript\">x</span></p>", "baselineShiftKind", 1,
         "baselineShift", 0, 0},
        {"Beginspan", "<p><span baselineShift=\"-5%\">x</span></p>", "baselineShiftKind",
         kBaselineShiftPercentWord, "baselineShift", -5, 0},
        {"Beginspan", "<p><span baselineShift=\"1001\">x</span></p>", "baselineShiftKind", 0,
         "baselineShift", 0, 12},
        {"Beginspan", "<p><span trackingRight=\"10%\">x</span></p>", "trackingRight", 10,
         "trackingRight.percent", 1, 0},
        {"Beginspan", "<p><span textRotation=\"rotate90\">x</span></p>", "textRotation", 2, nullptr,
         0, 0},
        {"Beginp", "<p textIndent=\"-1000\">x</p>", "textIndent", -1000, nullptr, 0, 0},
        {"Beginp", "<p paragraphSpaceAfter=\"-1\">x</p>", "paragraphSpaceAfter", 0, nullptr, 0, 12},
        {"Beginp", "<p leadingModel=\"approximateTextField\">x</p>", "leadingModel", 7, nullptr, 0,
         0},
        {"Begindiv", "<div columnCount=\"51\"/>", "columnCountKind", 1, "columnCount", 0, 12},
        {"Begindiv", "<div columnCount=\"50\"/>", "columnCountKind", 0, "columnCount", 50, 0},
        {"Begindiv", "<div columnCount=\"-1\"/>", "columnCountKind", 1, nullptr, 0, 12},
        {"Begindiv", "<div columnCount=\"inherit\"/>", "columnCountKind", 2, "columnCount", 0, 0},
        {"Begindiv", "<div columnGap=\"inherit\"/>", "columnGapKind", 1, "columnGap", 20, 0},
        {"Begindiv", "<div paddingTop=\"inherit\"/>", "paddingTopKind", 1, "paddingTop", 0, 0},
        {"Begindiv", "<div paddingTop=\"1000.5\"/>", "paddingTopKind", 0, "paddingTop", 0, 12},
        {"Begindiv", "<div columnWidth=\"auto\"/>", "columnWidthKind", 1, "columnWidth", 0, 0},
        {"Begindiv", "<div firstBaselineOffset=\"ascent\"/>", "firstBaselineOffsetKind", 2, nullptr,
         0, 0},
        {"Begindiv", "<div verticalAlign=\"justify\"/>", "verticalAlign", 3, nullptr, 0, 0},
        {"Writeimg", "<p><img width=\"auto\" height=\"-3\"/></p>", "widthKind", 1, "height", -3, 0},
        {"Writeimg", "<p><img width=\"wide\"/></p>", "widthKind", 1, nullptr, 0, 12},
    };
    for (const ValueCase& c : cases) {
        // The cases share the same checks, so the markup in the failure message is what tells them
        // apart.
        SCOPED_TRACE(c.markup);
        Recorder r;
        EXPECT_EQ(r.Parse(Flow(c.markup)), nullptr);
        // Both references point into r, which is why each case keeps its own Recorder alive to the
        // end of the loop body. If the entry was not called, First reports a failure and Get then
        // works on an empty Call.
        const Call& call = r.First(c.entry);
        const Arg& a = call.Get(c.member);
        // An Arg keeps a real and an integer in separate fields, and kind says which one was
        // filled. Reading the wrong one would compare a value that was not set by the call.
        EXPECT_EQ(a.kind == Arg::kReal ? a.real : static_cast<double>(a.integer), c.expected);
        if (c.member2 != nullptr) {
            const Arg& b = call.Get(c.member2);
            EXPECT_EQ(b.kind == Arg::kReal ? b.real : static_cast<double>(b.integer), c.expected2);
        }
        if (c.code == 0) {
            EXPECT_TRUE(r.diagnostics.empty());
        } else {
            // ASSERT rather than EXPECT, because the lines below index the first diagnostic. A
            // failure here leaves the whole test, so the remaining cases don't run.
            ASSERT_EQ(r.diagnostics.size(), 1u);
            EXPECT_EQ(r.diagnostics[0].code, c.code);
            EXPECT_EQ(r.diagnostics[0].severity, 1u);
            // The recorder turns a null attribute value into an empty string, so this also shows
            // that the diagnostic carried the offending text.
            EXPECT_NE(r.diagnostics[0].value, "");
        }
    }
}

// Short plain numbers take a quicker path than the general number parser;
// both give the same value, and the text is kept.
TEST(TLFReaderAttributes, NumbersReadAsTheNearestDouble) {
    // The texts cover leading zeros, a point at either end, an exponent, signs and surrounding
    // spaces. The long ones probe rounding: the digits of "1.0000000000000001" form the integer
    // 10000000000000001, which is above 2^53 and has no exact double, so a plain division by a
    // power of ten could round twice.
    for (const char* text :
         {"0", "7", "007", "12.5", "0.1", "0.3", "0.7", "123.456", "999.999999999999", "0.000000000000001",
          "1.0000000000000001", "99.99999999999999", "7.", ".5", "1e2", "+3", "-0.7", " 4 "}) {
        SCOPED_TRACE(text);
        Recorder r;
        EXPECT_EQ(r.Parse(Flow(std::string("<p textIndent=\"") + text + "\">x</p>")), nullptr);
        const Arg& a = r.First("Beginp").Get("textIndent");
        // EXPECT_EQ compares doubles exactly, so a difference in the last bit fails.
        EXPECT_EQ(a.real, ParseStrictNumber(text));
        EXPECT_TRUE(a.hasText);
        EXPECT_TRUE(r.diagnostics.empty());
    }
    // textIndent takes no percentage, so "12.5%" is refused although the number in it is good. A
    // second point is refused too, while the single trailing point of "7." above is accepted. An
    // empty value counts as a bad number here, unlike the empty whiteSpaceCollapse in the table
    // above, which gives no diagnostic.
    for (const char* text : {"12.5%", "1.2.3", "5..", "", "%"}) {
        SCOPED_TRACE(text);
        Recorder r;
        EXPECT_EQ(r.Parse(Flow(std::string("<p textIndent=\"") + text + "\">x</p>")), nullptr);
        ASSERT_EQ(r.diagnostics.size(), 1u);
        EXPECT_EQ(r.diagnostics[0].code, 12u);
    }
    // A percentage where one is allowed.
    Recorder r;
    // The number and its percent sign arrive as two arguments, lineSpacing and
    // lineSpacing.percent. 12.25 is exact in binary.
    EXPECT_EQ(r.Parse(Flow("<p><span lineHeight=\"12.25%\">x</span></p>")), nullptr);
    EXPECT_EQ(r.First("Beginspan").Get("lineSpacing").real, 12.25);
    EXPECT_EQ(r.First("Beginspan").Get("lineSpacing.percent").integer, 1u);
}

// The group values lead the arguments of BeginTextFlow. Words arrive as numbers, so "multiply"
// becomes 10 and "luminosity" becomes 2.
TEST(TLFReaderAttributes, GroupAttributesOfTextFlow) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("",
                           " rotation=\"45\" x=\"1.25\" alpha=\"0.5\" blendMode=\"multiply\""
                           " id=\"flow_1\" maskType=\"luminosity\" visible=\"false\""
                           " scaleGridLeft=\"3\" viewWidth=\"100\"")),
              nullptr);
    const Call& flow = r.First("BeginTextFlow");
    EXPECT_EQ(flow.Real("rotation"), 45);
    EXPECT_EQ(flow.Real("x"), 1.25);
    EXPECT_EQ(flow.Get("x").text, "1.25");  // a plain number keeps its text
    EXPECT_EQ(flow.Real("alpha"), 0.5);
    EXPECT_EQ(flow.Int("blendMode"), 10u);
    EXPECT_EQ(flow.Text("id"), "flow_1");
    EXPECT_EQ(flow.Int("maskType"), 2u);
    EXPECT_EQ(flow.Int("visible"), 0u);
    // viewWidth is listed but never accepted.
    ASSERT_EQ(r.diagnostics.size(), 1u);
    // Code 9 is about an attribute the element does not take, whatever its value; code 12 is about
    // a value that can't be used.
    EXPECT_EQ(r.diagnostics[0].code, 9u);
    EXPECT_EQ(r.diagnostics[0].attribute, "viewWidth");
    EXPECT_EQ(r.diagnostics[0].value, "100");

    Recorder bad;
    // The id begins with a digit, alpha lies above 1, and blendMode differs from the accepted word
    // only in its capital letter. Three diagnostics from one element show that a bad attribute
    // doesn't keep the others from being read.
    EXPECT_EQ(bad.Parse(Flow("", " id=\"1abc\" alpha=\"2\" blendMode=\"Multiply\"")), nullptr);
    ASSERT_EQ(bad.diagnostics.size(), 3u);
    for (const Diagnostic& d : bad.diagnostics) EXPECT_EQ(d.code, 12u);
    // A refused id arrives as the text "undefined", not as a null or empty one.
    EXPECT_EQ(bad.First("BeginTextFlow").Text("id"), "undefined");
}

TEST(TLFReaderAttributes, AttributesOutsideTheElementsGroups) {
    Recorder r;
    // fontSize is no attribute of a link format; padding none of a p.
    EXPECT_EQ(r.Parse(Flow("<p paddingLeft=\"3\">x</p><linkNormalFormat fontSize=\"9\"/>")),
              nullptr);
    // Diagnostics come in document order: first paddingLeft on the p, then fontSize on the
    // linkNormalFormat.
    ASSERT_EQ(r.diagnostics.size(), 2u);
    EXPECT_EQ(r.diagnostics[0].code, 9u);
    EXPECT_EQ(r.diagnostics[1].code, 9u);
}

// The document nests a TextFlow, a div with attributes, a div with none, a p and a span with none.
// What the inner div and the span report is therefore either inherited or a default, and the
// checks tell the two apart.
TEST(TLFReaderAttributes, Inheritance) {
    Recorder r;
    EXPECT_EQ(
        r.Parse(Flow("<div paddingLeft=\"10\" blockProgression=\"rl\" fontSize=\"30\">"
                     "<div><p lineHeight=\"150%\" backgroundAlpha=\"0.5\" fontFamily=\"Serif\""
                     " tabStops=\"s100\"><span>x</span></p></div></div>",
                     " firstBaselineOffset=\"7\"")),
        nullptr);
    // The pointers lead into r.calls, so r must not record anything more while they are in use.
    const auto divs = r.Calls("Begindiv");
    ASSERT_EQ(divs.size(), 2u);
    // Container values: only blockProgression and firstBaselineOffset pass on.
    EXPECT_EQ(divs[0]->Real("paddingLeft"), 10);
    // The outer div sets no firstBaselineOffset itself; kind 0 and the number 7 come from the
    // TextFlow.
    EXPECT_EQ(divs[0]->Int("firstBaselineOffsetKind"), 0u);
    EXPECT_EQ(divs[0]->Real("firstBaselineOffset"), 7);
    // The 10 of the outer div stops there, and the inner one is back at the default 0.
    EXPECT_EQ(divs[1]->Real("paddingLeft"), 0);
    EXPECT_EQ(divs[1]->Int("blockProgression"), 1u);
    EXPECT_EQ(divs[1]->Real("firstBaselineOffset"), 7);
    // fontSize is a character value and passes through containers: 30 is set on the outer div,
    // reaches the inner one here and the span further down.
    EXPECT_EQ(divs[1]->Real("fontSize"), 30);
    // An inherited real carries no text of its own.
    EXPECT_FALSE(divs[1]->Get("fontSize").hasText);

    const Call& p = r.First("Beginp");
    // The p's own attributes count for the p itself, even the ones it doesn't pass on to the span.
    EXPECT_EQ(p.Real("lineSpacing"), 150);
    EXPECT_EQ(p.Real("backgroundAlpha"), 0.5);
    const Call& span = r.First("Beginspan");
    // The span is written out in the markup, so it isn't an implicit one.
    EXPECT_EQ(span.Int("implicit"), 0u);
    EXPECT_EQ(span.Real("fontSize"), 30);
    EXPECT_EQ(span.Text("fontFamily"), "Serif");
    // lineHeight and the background are never inherited.
    EXPECT_EQ(span.Real("lineSpacing"), 120);
    EXPECT_EQ(span.Int("lineSpacing.percent"), 1u);
    EXPECT_EQ(span.Real("backgroundAlpha"), 1);
    // Implicit spans take the innermost formats as well.
    Recorder implicit;
    // The text stands directly in the p, so the reader delivers a span of its own for it, marked
    // implicit.
    EXPECT_EQ(implicit.Parse(Flow("<p fontStyle=\"italic\" textAlign=\"center\">x</p>")), nullptr);
    EXPECT_EQ(implicit.First("Beginspan").Int("implicit"), 1u);
    EXPECT_EQ(implicit.First("Beginspan").Int("fontStyle"), 1u);

    // A TextFlow inherits nothing, even inside an unknown element.
    Recorder nested;
    // The inner TextFlow sits inside the outer one, whose fontSize is 20. If it inherited, its
    // fontSize would be 20 and not the default 12.
    EXPECT_EQ(nested.Parse(Flow("<p><x>" + Flow("<p>y</p>") + "</x></p>", " fontSize=\"20\"")),
              nullptr);
    const auto flows = nested.Calls("BeginTextFlow");
    // Begin calls are recorded in document order, so index 1 is the inner TextFlow.
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[1]->Real("fontSize"), 12);
    // The p in the inner flow gets 12 as well, so the outer size doesn't reach it by another way.
    EXPECT_EQ(nested.Calls("Beginp")[1]->Real("fontSize"), 12);
}

}  // namespace
}  // namespace orvl::test
