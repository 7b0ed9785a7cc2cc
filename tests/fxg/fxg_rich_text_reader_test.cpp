// The RichText reader: its attributes by the FXG rules, its one event with
// the flat TLF groups, and the formats its TLF content inherits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fxg/fxg_test_support.h"

namespace orvl::test {
namespace {

using Codes = std::vector<uint64_t>;
using Names = std::vector<std::string>;

// Reads an argument as a double whichever kind the recorder stored, so one table column can hold
// sizes, enum numbers and flags alike. A double holds every 32-bit integer exactly, so values such
// as 2147483647 and 0x3FFFFFFF compare without rounding.
double ValueOf(const RecordedArg& a) {
    return a.kind == RecordedArg::kInt ? static_cast<double>(a.integer) : a.real;
}

// One row: the attribute text pasted into a RichText start tag, the report codes in the order they
// must arrive, and the begin event's arguments to compare. Arguments that a row does not list are
// not checked.
struct Case {
    const char* attributes;
    Codes codes;
    std::vector<std::pair<const char*, double>> args;
};

// In these rows 12 goes with a value that is out of range or not accepted, 9 with an attribute
// that RichText does not take, and 4 with a color that cannot be read. None of them stops the
// read.
TEST(FXGRichText, AttributesByTheirRules) {
    // A number may be changed on its way to an integer argument: a columnCount of 2.7 is cut to 2
    // without a report, and 99999999999 is held at 2147483647 with one. Where a length can be a
    // number or a keyword, a separate Kind argument tells which was given, so
    // columnCount="inherit" sends kind 2 and a count of 0.
    const Case cases[] = {
        {"", {},
         {{"fontSize", 12}, {"lineHeight", 120}, {"lineHeightIsPercent", 1}, {"kerning", 2},
          {"whiteSpaceCollapse", 2}, {"columnGap", 20}, {"columnCountKind", 1},
          {"columnWidthKind", 1}, {"firstBaselineOffsetKind", 1}, {"backgroundColorKind", 1},
          {"textAlpha", 1}, {"alpha", 1}, {"scaleX", 1}, {"visible", 1}, {"width", 0}}},
        // Bounds are reported and the value read is kept.
        {"fontSize=\"0\"", {12}, {{"fontSize", 0}}},
        {"fontSize=\"720\"", {}, {{"fontSize", 720}}},
        {"fontSize=\"721\"", {12}, {{"fontSize", 721}}},
        {"lineHeight=\"150%\"", {}, {{"lineHeight", 150}, {"lineHeightIsPercent", 1}}},
        {"lineHeight=\"800\"", {12}, {{"lineHeight", 800}, {"lineHeightIsPercent", 0}}},
        {"paddingLeft=\"1001\"", {12}, {{"paddingLeft", 1001}, {"paddingLeftKind", 0}}},
        {"paddingTop=\"inherit\" columnGap=\"inherit\"", {12, 12},
         {{"paddingTopKind", 0}, {"columnGap", 20}}},
        {"columnCount=\"51\"", {12}, {{"columnCount", 51}, {"columnCountKind", 0}}},
        {"columnCount=\"2.7\"", {}, {{"columnCount", 2}, {"columnCountKind", 0}}},
        {"columnCount=\"99999999999\"", {12}, {{"columnCount", 2147483647}}},
        {"columnCount=\"inherit\"", {}, {{"columnCountKind", 2}, {"columnCount", 0}}},
        {"columnWidth=\"100\" firstBaselineOffset=\"ascent\"", {},
         {{"columnWidthKind", 0}, {"columnWidth", 100}, {"firstBaselineOffsetKind", 2}}},
        {"lineBreak=\"explicit\" verticalAlign=\"inherit\"", {},
         {{"lineBreak", 1}, {"verticalAlign", 4}}},
        {"lineBreak=\"inherit\"", {12}, {{"lineBreak", 0}}},
        // A percent baseline shift travels as its own kind.
        {"baselineShift=\"50%\"", {}, {{"baselineShiftKind", 0x3FFFFFFF}, {"baselineShift", 50}}},
        {"baselineShift=\"superscript\"", {}, {{"baselineShiftKind", 1}, {"baselineShift", 0}}},
        {"baselineShift=\"-7\"", {}, {{"baselineShiftKind", 0}, {"baselineShift", -7}}},
        {"backgroundColor=\"transparent\"", {},
         {{"backgroundColorKind", 1}, {"backgroundColorRed", 0}}},
        {"backgroundColor=\"0x00FF00\"", {},
         {{"backgroundColorKind", 0}, {"backgroundColorGreen", 255}}},
        {"backgroundColor=\"inherit\"", {12}, {{"backgroundColorKind", 1}}},
        {"color=\"0xFF\" textAlpha=\"2\"", {12}, {{"colorBlue", 255}, {"textAlpha", 2}}},
        {"color=\"blue\"", {4}, {{"colorBlue", 0}}},
        {"textAlign=\"center\" textIndent=\"-1001\" direction=\"rtl\" tabStops=\"s10\"", {12},
         {{"textAlign", 3}, {"textIndent", -1001}, {"direction", 1}}},
        {"fontWeight=\"bold\" whiteSpaceCollapse=\"\" trackingRight=\"10%\" textRotation=\"rotate90\"",
         {}, {{"fontWeight", 1}, {"whiteSpaceCollapse", 0}, {"trackingRight", 10},
              {"trackingRightIsPercent", 1}, {"textRotation", 2}}},
        // Group values; the scale grid is read but not sent.
        {"x=\"3\" alpha=\"1.5\" id=\"1a\" blendMode=\"screen\" scaleGridLeft=\"q\"", {12, 12, 12},
         {{"x", 3}, {"alpha", 1.5}, {"blendMode", 13}}},
        {"viewHeight=\"1\" viewWidth=\"1\" includeIn=\"a\" excludeFrom=\"b\"", {9, 9, 9, 9}, {}},
        {"width=\"10\" height=\"-1\" radiusX=\"2\" href=\"u\"", {12, 9, 9},
         {{"width", 10}, {"height", -1}}},
    };
    // A new FXGRead for each row keeps the calls and codes of one row out of the next.
    for (const Case& c : cases) {
        const std::string xml = std::string("<RichText ") + c.attributes + "/>";
        FXGRead r;
        EXPECT_EQ(r.Read(Doc(xml)), nullptr) << xml;
        // The whole list is compared, so a missing, extra or reordered report fails the row.
        EXPECT_EQ(r.fxg.Codes(), c.codes) << xml;
        const auto calls = r.fxg.Calls("BeginRichText");
        ASSERT_EQ(calls.size(), 1u) << xml;
        // Exact comparison works here because all expected values, 1.5 included, have an exact
        // binary form.
        for (const auto& [name, expected] : c.args) {
            EXPECT_EQ(ValueOf(calls[0]->Get(name)), expected) << xml << " " << name;
        }
        // The end event must also follow a start tag whose attributes were reported.
        EXPECT_EQ(r.fxg.Calls("EndRichText").size(), 1u);
    }
}

// Covers the text side of the begin event: plain strings, numbers that also carry their source
// text, and the list of private attributes.
TEST(FXGRichText, TextsAndReservedWords) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<RichText fontFamily=\"Serif\" locale=\"de\" tabStops=\"s1\" id=\"t\" "
                         "columnWidth=\"7\" fontSize=\"9\" f:k=\"v\"/>")),
              nullptr);
    const RecordedCall& rich = r.fxg.First("BeginRichText");
    EXPECT_EQ(rich.Text("fontFamily"), "Serif");
    EXPECT_EQ(rich.Text("locale"), "de");
    EXPECT_EQ(rich.Text("tabStops"), "s1");
    EXPECT_EQ(rich.Text("id"), "t");
    EXPECT_TRUE(rich.IsNull("reserved"));
    // A number attribute can travel with its text as well as its value. That depends on the
    // argument: fontSize has the text "9", while columnWidth has none although the document gives
    // it.
    EXPECT_EQ(rich.Get("fontSize").text, "9");
    EXPECT_FALSE(rich.Get("columnWidth").hasText);
    // The prefixed f:k goes to the private list and raises no code, unlike an unknown attribute
    // without a prefix.
    EXPECT_EQ(rich.Get("priv").priv.size(), 1u);
    EXPECT_TRUE(r.fxg.Codes().empty());
}

// The formats of a RichText act as defaults for the TLF elements in its content, and they must be
// gone again when the next RichText starts. The second, bare RichText is there to catch formats
// that leak.
TEST(FXGRichText, ContentInheritsThePushedFormats) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<RichText fontSize=\"20\" textAlign=\"center\" lineHeight=\"9\">"
                         "<content>Hello<p><span fontStyle=\"italic\">x</span></p></content>"
                         "</RichText><RichText><content>bare</content></RichText>")),
              nullptr);
    EXPECT_TRUE(r.fxg.Codes().empty());
    // Three runs of the same five calls: the bare "Hello", the explicit p with its span, and the
    // bare text of the second RichText. The implicit paragraph is closed before the explicit one
    // begins.
    EXPECT_EQ(r.tlf.Names(),
              (Names{"Beginp", "Beginspan", "WriteCharacters", "Endspan", "Endp", "Beginp",
                     "Beginspan", "WriteCharacters", "Endspan", "Endp", "Beginp", "Beginspan",
                     "WriteCharacters", "Endspan", "Endp"}));
    const auto paragraphs = r.tlf.Calls("Beginp");
    const auto spans = r.tlf.Calls("Beginspan");
    // Stops the test before spans[2] is read below.
    ASSERT_EQ(spans.size(), 3u);
    // Bare text in an implicit paragraph and span with the RichText's formats.
    EXPECT_EQ(r.tlf.Calls("Endp")[0]->Int("implicit"), 1u);
    EXPECT_EQ(paragraphs[0]->Int("textAlign"), 3u);
    EXPECT_EQ(spans[0]->Real("fontSize"), 20);
    EXPECT_EQ(r.tlf.Calls("WriteCharacters")[0]->Text("text"), "Hello");
    // Explicit elements inherit them too.
    EXPECT_EQ(paragraphs[1]->Int("textAlign"), 3u);
    EXPECT_EQ(spans[1]->Real("fontSize"), 20);
    // The span's own fontStyle is added to the inherited formats and does not replace them: the
    // same call still has the font size of 20.
    EXPECT_EQ(spans[1]->Int("fontStyle"), 1u);
    // The end of a RichText pops what it pushed.
    EXPECT_EQ(paragraphs[2]->Int("textAlign"), 0u);
    // 12 is the value that the attribute table above shows for a RichText without a fontSize.
    EXPECT_EQ(spans[2]->Real("fontSize"), 12);
    // Paragraphs, spans and characters go to the TLF recorder only. The FXG recorder sees the
    // content as one property element pair.
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginRichText", "BeginPropertyElement", "EndPropertyElement",
                     "EndRichText", "BeginRichText", "BeginPropertyElement", "EndPropertyElement",
                     "EndRichText", "EndGraphic"}));
}

// A link format directly under RichText is an FXG property element. The same sort of element
// inside an a element belongs to the TLF content and must not raise an FXG event.
TEST(FXGRichText, LinkFormatsInsideContentAreTLF) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<RichText><linkNormalFormat><TextLayoutFormat color=\"#FF0000\"/>"
                         "</linkNormalFormat><content><p><a href=\"u\"><linkHoverFormat>"
                         "<TextLayoutFormat/></linkHoverFormat>t</a></p></content></RichText>")),
              nullptr);
    const auto properties = r.fxg.Calls("BeginPropertyElement");
    ASSERT_EQ(properties.size(), 2u);
    // Kind 11 is the linkNormalFormat and kind 9 the content, in document order. The
    // linkHoverFormat adds no third entry.
    EXPECT_EQ(properties[0]->Int("kind"), 11u);
    EXPECT_EQ(properties[1]->Int("kind"), 9u);
    // The first WriteTextLayoutFormat has no bracket around it here, because its linkNormalFormat
    // was announced to the FXG recorder. The second one stands between the TLF events of
    // linkHoverFormat.
    EXPECT_EQ(r.tlf.Names(),
              (Names{"WriteTextLayoutFormat", "Beginp", "Begina", "BeginlinkHoverFormat",
                     "WriteTextLayoutFormat", "EndlinkHoverFormat", "Beginspan", "WriteCharacters",
                     "Endspan", "Enda", "Endp"}));
}

}  // namespace
}  // namespace orvl::test
