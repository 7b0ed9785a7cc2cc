// TLF writer elements and formats: a document with every element, format
// inheritance against the enclosing elements, and each entry's own checks.
#include <gtest/gtest.h>

#include <string>

#include "frame/records/tagged_real.h"
#include "support/external_tools.h"
#include "tlf/tlf_writer_setup.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl::test {
namespace {

// Follows the attributes of a TextFlow start tag in the expected texts, ahead of a declaration
// that a private attribute adds. The pieces are joined at compile time, so ORVALIS_NS_TLF has to
// be a string literal.
constexpr const char* kTLFDeclaration = " xmlns=\"" ORVALIS_NS_TLF "\"";

TaggedReal Real(double value) { return TaggedRealFromReal(CKTReal(value)); }

// Character formats that put no fontFamily in the expected tags. A default record writes
// fontFamily="Arial" on an element even when the element around it has the same family, so cases
// that expect a bare span or p tag start from this record.
CTLFTextLeafAttrs NoFamily() {
    CTLFTextLeafAttrs l;
    l.fontFamily = "";
    return l;
}

// Everything after the TextFlow start tag, which the inheritance cases share.
std::string AfterTextFlow(const std::string& text) {
    // The first ">" with a line break behind it ends the TextFlow start tag, and the 3 skipped
    // characters are that mark. A text without it, as when nothing has closed the start tag yet,
    // comes back whole.
    const auto end = text.find(">\r\n");
    return end == std::string::npos ? text : text.substr(end + 3);
}

TEST(TLFWriterElementsTest, EveryElementAndFormatMakesWellFormedMarkup) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    OVPrivAttrs flowPriv;
    ASSERT_EQ(flowPriv.Add("urn:ext", "ext", "note", "a&b \"q\""), nullptr);
    ASSERT_EQ(flowPriv.Add("", "", "plain", "skipped"), nullptr);  // not in TLF markup yet

    CFXGGroupAttributes group;
    group.x = CKTReal(10.0);
    group.alpha = CKTReal(0.5);
    group.id = "flow1";
    CTLFTextFlowAttrs flow;
    flow.blockProgression = 1;
    // Kind 0 selects the number in columnCount, so the tag gets columnCount="2"; kind 2 would be
    // the inherit keyword, which a TextFlow drops.
    flow.columnCountKind = 0;
    flow.columnCount = 2;
    flow.paddingLeft = CKTReal(5.0);
    CTLFParagraphAttrs para;
    para.textAlign = 3;
    para.tabStops = "s100 e200";
    CTLFTextLeafAttrs chars;
    chars.fontSize = CKTReal(14.0);
    chars.color = CKTColor(255, 0, 0);
    // The true flag makes the value a percentage, written as 10%.
    chars.baselineShift = CTLFDoublePercentUnion(CKTReal(10.0), true);
    // Severity 1 does not stop the writer: the start tag is written with everything but the
    // skipped attribute, and the calls after it still return null. An error of severity 2 or more
    // stays in force instead, as the last part of ImageDimensions shows.
    const ::TRSError* e = tlf.BeginTextFlow(group, flow, para, chars, &flowPriv);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 7u);  // the unprefixed private attribute was skipped
    EXPECT_EQ(e->severity, 1u);

    // The div repeats the progression, paragraph and character formats of the TextFlow, so of
    // these just fontFamily shows up in its tag. paddingTop is its own and is written in front of
    // it.
    CTLFTextFlowAttrs divFlow;
    divFlow.blockProgression = 1;
    divFlow.paddingTop = CKTReal(3.0);
    ASSERT_EQ(tlf.Begindiv(divFlow, para, chars), nullptr);
    CTLFParagraphAttrs indent;
    indent.textIndent = CKTReal(10.0);
    OVPrivAttrs spanPriv;
    ASSERT_EQ(spanPriv.Add("", "", "custom", "kept in TLF markup"), nullptr);
    ASSERT_EQ(tlf.Beginp(indent), nullptr);
    CTLFTextLeafAttrs bold;
    bold.fontWeight = 1;
    ASSERT_EQ(tlf.Beginspan(bold, &spanPriv), nullptr);
    // XML forbids "]]>" in character data, so its ">" has to be escaped along with the "<" and the
    // "&" before it.
    ASSERT_EQ(tlf.Characters("a < b & c ]]> d"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    CTLFTextLeafAttrs underline;
    underline.textDecoration = 1;
    ASSERT_EQ(tlf.Begina("http://example.org/?a=1&b=2", "_blank", underline), nullptr);
    ASSERT_EQ(tlf.Begintcy(), nullptr);
    ASSERT_EQ(tlf.Characters("link"), nullptr);
    ASSERT_EQ(tlf.Endtcy(), nullptr);
    ASSERT_EQ(tlf.Enda(), nullptr);
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Tab(), nullptr);
    // Both dimensions are of kind 0, a number. Width is 50 with the percent flag 1 and height 20
    // with flag 0, so they come out as width="50%" and height="20", behind the character formats
    // and ahead of the source.
    const TaggedReal fifty = Real(50.0), twenty = Real(20.0);
    ASSERT_EQ(tlf.Image(0, &fifty, 1, 0, &twenty, 0, "pictures/a b.png"), nullptr);
    CTLFTextLeafAttrs preserve;
    preserve.whiteSpaceCollapse = 1;
    ASSERT_EQ(tlf.Beginspan(preserve), nullptr);
    // Raw text goes into a CDATA section, which the "]]>" inside it would end too early. The
    // expected output closes the section before those characters, writes them escaped and opens a
    // second section for the rest, so a parser gets the original text back.
    ASSERT_EQ(tlf.Raw("<b>raw & ]]> text</b>"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(tlf.Enddiv(), nullptr);

    CTLFTextLeafAttrs blue;
    blue.color = CKTColor(0, 0, 255);
    // Each link format is opened, given one TextLayoutFormat and closed before the next begins,
    // since one inside another is refused. By now the div has ended, so they stand directly in the
    // TextFlow.
    ASSERT_EQ(TLFSuite().BeginlinkNormalFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(blue), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkNormalFormat(w.handle()), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(underline), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkHoverFormat(w.handle()), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkActiveFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkActiveFormat(w.handle()), nullptr);

    OVPrivAttrs widgetPriv;
    ASSERT_EQ(widgetPriv.Add("urn:w", "w", "size", "3"), nullptr);
    // The prefix ext can be used here because the private attribute of the TextFlow declared it.
    // The prefix w is new, so the element carries its own xmlns:w next to w:size.
    ASSERT_EQ(tlf.BeginUnknown("ext:widget", &widgetPriv), nullptr);
    ASSERT_EQ(tlf.BeginUnknown("inner"), nullptr);
    // Unknown elements are closed by name, innermost first; a name that is not that of the
    // innermost open element gives code 12.
    ASSERT_EQ(tlf.EndUnknown("inner"), nullptr);
    ASSERT_EQ(tlf.EndUnknown("ext:widget"), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);

    const std::string text = w.Text();
    // The value of ext:note contains double quotes, so it is delimited by apostrophes and just its
    // ampersand is escaped. The namespace declarations come last, behind the formats and the
    // private attribute.
    EXPECT_NE(text.find("<TextFlow x=\"10\" alpha=\"0.5\" id=\"flow1\" blockProgression=\"rl\" "
                        "paddingLeft=\"5\" columnCount=\"2\" textAlign=\"center\" "
                        "tabStops=\"s100 e200\" fontFamily=\"Arial\" fontSize=\"14\" "
                        "color=\"#FF0000\" baselineShift=\"10%\" ext:note='a&amp;b \"q\"'" +
                        std::string(kTLFDeclaration) + " xmlns:ext=\"urn:ext\">"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<div paddingTop=\"3\" fontFamily=\"Arial\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<span fontFamily=\"Arial\" fontWeight=\"bold\" custom=\"kept in TLF "
                        "markup\">a &lt; b &amp; c ]]&gt; d</span>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("href=\"http://example.org/?a=1&amp;b=2\" target=\"_blank\""),
              std::string::npos);
    EXPECT_NE(text.find("<img fontFamily=\"Arial\" width=\"50%\" height=\"20\" "
                        "source=\"pictures/a b.png\"/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<![CDATA[<b>raw & ]]>]]&gt;<![CDATA[ text</b>]]>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<ext:widget w:size=\"3\" xmlns:w=\"urn:w\">"), std::string::npos) << text;

    // The xmllint check comes last so that the comparisons above run even where the tool is
    // missing; a failure among them still fails the test.
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(XmllintAccepts(text, report)) << report << "\n" << text;
}

TEST(TLFWriterElementsTest, OnlyWhatDiffersFromTheParentIsWritten) {
    struct Case {
        const char* what;
        CTLFParagraphAttrs paragraph;
        CTLFTextLeafAttrs outer;  // the p's characters
        CTLFTextLeafAttrs inner;  // the span's
        const char* span;         // the span's start tag
    };
    // Rows start from NoFamily, so a tag shows just the members that the row changed. The
    // parameter is auto because each lambda passed in has a type of its own.
    auto with = [](auto change) {
        CTLFTextLeafAttrs l = NoFamily();
        change(l);
        return l;
    };
    // Size, colour, weight and white space are left out when they equal the p's value and written
    // when they differ, even if the new value is the default: a normal span in a bold p needs
    // fontWeight="normal", or it would inherit the bold. lineHeight and backgroundColor are
    // measured against the default instead, so 150% is repeated although the p has it too.
    const Case cases[] = {
        {"equal to the paragraph", {}, with([](auto& l) { l.fontSize = 20.0; }),
         with([](auto& l) { l.fontSize = 20.0; }), "<span/>"},
        {"only the size differs", {}, with([](auto& l) { l.color = CKTColor(1, 2, 3); }),
         with([](auto& l) {
             l.color = CKTColor(1, 2, 3);
             l.fontSize = 16.0;
         }),
         "<span fontSize=\"16\"/>"},
        {"back to a default value", {}, with([](auto& l) { l.fontWeight = 1; }), NoFamily(),
         "<span fontWeight=\"normal\"/>"},
        {"lineHeight is compared with the default",
         {},
         with([](auto& l) { l.lineSpacing = CTLFDoublePercentUnion(150.0, true); }),
         with([](auto& l) { l.lineSpacing = CTLFDoublePercentUnion(150.0, true); }),
         "<span lineHeight=\"150%\"/>"},
        {"backgroundColor is compared with the default",
         {},
         with([](auto& l) {
             l.backgroundColorKind = 0;
             l.backgroundColor = CKTColor(0, 255, 0);
         }),
         with([](auto& l) {
             l.backgroundColorKind = 0;
             l.backgroundColor = CKTColor(0, 255, 0);
         }),
         "<span backgroundColor=\"#00FF00\"/>"},
        {"white space collapse inherited", {},
         with([](auto& l) { l.whiteSpaceCollapse = 1; }),
         with([](auto& l) { l.whiteSpaceCollapse = 1; }), "<span/>"},
    };
    for (const Case& c : cases) {
        StandaloneTLFWriter w;
        TLFCalls tlf(w.handle());
        ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily()), nullptr) << c.what;
        ASSERT_EQ(tlf.Beginp(c.paragraph, c.outer), nullptr) << c.what;
        ASSERT_EQ(tlf.Beginspan(c.inner), nullptr) << c.what;
        // Ending the span while it is empty closes its tag with "/>". The expected strings
        // therefore cover the tag to its end, and an attribute too many would break the match.
        ASSERT_EQ(tlf.Endspan(), nullptr) << c.what;
        const std::string text = w.Text();
        EXPECT_NE(text.find(std::string(c.span)), std::string::npos) << c.what << "\n" << text;
    }
}

// Each element's formats are compared with those of the element around it,
// whether that element changed them or passed them on as they were; ending
// an element gives the enclosing one its formats back.
TEST(TLFWriterElementsTest, EndingAnElementRestoresTheEnclosingFormats) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    // The result differs from NoFamily in its size alone, so from the characters a tag can get
    // nothing but fontSize.
    auto size = [](double points) {
        CTLFTextLeafAttrs l = NoFamily();
        l.fontSize = points;
        return l;
    };
    CTLFParagraphAttrs indented;
    indented.textIndent = 4.0;
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
    // Differs from the TextFlow in both records, so the tag gets textIndent="4" and fontSize="20".
    ASSERT_EQ(tlf.Begindiv({}, indented, size(20)), nullptr);
    ASSERT_EQ(tlf.Begindiv({}, indented, size(20)), nullptr);  // the same again
    // The default paragraph record takes the indent from 4 back to 0 and the size goes from 20 to
    // 30, so both are written.
    ASSERT_EQ(tlf.Begindiv({}, {}, size(30)), nullptr);
    ASSERT_EQ(tlf.Enddiv(), nullptr);
    // With the size 30 div ended, the comparison must be with the second div again, which wrote no
    // attributes but still passes on 4 and 20. The p comes out bare; with formats left over from
    // the ended div it would carry both attributes.
    ASSERT_EQ(tlf.Beginp(indented, size(20)), nullptr);  // as the div around it
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(tlf.Enddiv(), nullptr);
    ASSERT_EQ(tlf.Beginp(indented, size(20)), nullptr);  // as the outer div
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(tlf.Enddiv(), nullptr);
    // Both divs are closed, so the enclosing values are the defaults again, and the p has to write
    // its indent and size itself.
    ASSERT_EQ(tlf.Beginp(indented, size(20)), nullptr);  // against the TextFlow
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);
    // The tags without the layout between them.
    std::string tags;
    // True from the start because the text begins just behind the TextFlow tag. Blanks are dropped
    // from a ">" up to the next other character; inside a tag they stay, since they separate
    // attributes. This works because the flow holds no text of its own.
    bool betweenTags = true;
    for (const char c : AfterTextFlow(w.Text())) {
        if (betweenTags && (c == '\r' || c == '\n' || c == ' ')) continue;
        tags += c;
        betweenTags = c == '>';
    }
    EXPECT_EQ(tags,
              "<div textIndent=\"4\" fontSize=\"20\"><div><div textIndent=\"0\" "
              "fontSize=\"30\"/><p/></div><p/></div><p textIndent=\"4\" fontSize=\"20\"/>"
              "</TextFlow>")
        << w.Text();
}

TEST(TLFWriterElementsTest, ContainersInheritOnlyProgressionAndBaselineOffset) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    CTLFTextFlowAttrs flow;
    flow.blockProgression = 1;
    flow.firstBaselineOffsetKind = 2;  // "ascent"
    flow.paddingLeft = CKTReal(5.0);
    flow.paddingRightKind = 1;  // "inherit": a TextFlow has nothing to inherit
    // 2 is the inherit keyword of lineBreak and 4 that of verticalAlign; the number differs from
    // member to member. The TextFlow drops both, while the div given the same record writes them.
    flow.lineBreak = 2;
    flow.verticalAlign = 4;
    CTLFTextLeafAttrs chars = NoFamily();
    chars.backgroundAlphaKind = 1;
    chars.backgroundColorKind = 2;
    ASSERT_EQ(tlf.BeginTextFlow({}, flow, {}, chars), nullptr);
    ASSERT_EQ(tlf.Begindiv(flow, {}, NoFamily()), nullptr);
    CTLFTextFlowAttrs inner;
    // A default record inside a div with "rl" and "ascent": the default values have to be spelled
    // out, or the inner div would take over the enclosing ones. Beginning it also finishes the
    // first div's start tag, whose expected text ends with ">".
    ASSERT_EQ(tlf.Begindiv(inner, {}, NoFamily()), nullptr);
    const std::string text = w.Text();
    // The whole start tag is compared, so an inherit keyword left over for paddingRight,
    // lineBreak, verticalAlign or the background would fail here.
    EXPECT_EQ(text.substr(0, text.find(">\r\n")),
              std::string("<TextFlow blockProgression=\"rl\" paddingLeft=\"5\" "
                          "firstBaselineOffset=\"ascent\"") +
                  kTLFDeclaration);
    // The div repeats the padding (compared with the default) and keeps the
    // inherit keywords a div may have; progression and offset are inherited.
    EXPECT_NE(AfterTextFlow(text).find("<div paddingLeft=\"5\" paddingRight=\"inherit\" "
                                       "lineBreak=\"inherit\" verticalAlign=\"inherit\">"),
              std::string::npos)
        << text;
    // The inner div goes back to the defaults of both.
    EXPECT_NE(text.find("<div blockProgression=\"tb\" firstBaselineOffset=\"auto\""),
              std::string::npos)
        << text;
}

// Every "inherit" keyword of a TextFlow's formats - found in the members'
// word tables - leaves the member at its default, so nothing is written.
TEST(TLFWriterElementsTest, ATextFlowDropsEveryInheritKeyword) {
    // A row sets a single member to its inherit word. The lambdas have no captures, so they
    // convert to the plain function pointer. The word is 1 for paddingBottom and columnGap and 2
    // for the other rows.
    const struct {
        const char* member;
        void (*set)(CTLFTextFlowAttrs&, CTLFTextLeafAttrs&);
    } cases[] = {
        {"paddingBottom", [](CTLFTextFlowAttrs& f, CTLFTextLeafAttrs&) { f.paddingBottomKind = 1; }},
        {"columnGap", [](CTLFTextFlowAttrs& f, CTLFTextLeafAttrs&) { f.columnGapKind = 1; }},
        {"columnCount", [](CTLFTextFlowAttrs& f, CTLFTextLeafAttrs&) { f.columnCountKind = 2; }},
        {"columnWidth", [](CTLFTextFlowAttrs& f, CTLFTextLeafAttrs&) { f.columnWidthKind = 2; }},
        {"lineBreak", [](CTLFTextFlowAttrs& f, CTLFTextLeafAttrs&) { f.lineBreak = 2; }},
        {"backgroundColor",
         [](CTLFTextFlowAttrs&, CTLFTextLeafAttrs& l) { l.backgroundColorKind = 2; }},
    };
    for (const auto& c : cases) {
        StandaloneTLFWriter w;
        TLFCalls tlf(w.handle());
        CTLFTextFlowAttrs flow;
        CTLFTextLeafAttrs chars = NoFamily();
        c.set(flow, chars);
        ASSERT_EQ(tlf.BeginTextFlow({}, flow, {}, chars), nullptr) << c.member;
        const std::string text = w.Text();
        // If nothing has closed the start tag, find returns npos and substr takes the whole text,
        // so the comparison covers all the attributes in either case.
        EXPECT_EQ(text.substr(0, text.find(">\r\n")), std::string("<TextFlow") + kTLFDeclaration)
            << c.member;
    }
}

TEST(TLFWriterElementsTest, LinksAndTcyDoNotNest) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
    ASSERT_EQ(tlf.Beginp({}, NoFamily()), nullptr);
    ASSERT_EQ(tlf.Begina("", nullptr, NoFamily()), nullptr);
    EXPECT_EQ(AfterTextFlow(w.Text()), "<p><a");  // no href, no target
    // The second link is refused although the first has no content and its start tag is not even
    // closed: an a counts as open from its Begin call.
    const ::TRSError* e = tlf.Begina("x", nullptr, NoFamily());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);

    StandaloneTLFWriter w2;
    TLFCalls tlf2(w2.handle());
    ASSERT_EQ(tlf2.BeginTextFlow(), nullptr);
    ASSERT_EQ(tlf2.Begintcy(), nullptr);
    ASSERT_EQ(tlf2.Begina("x", nullptr), nullptr);  // an a inside the tcy is fine
    // The innermost element is now the a, not the tcy. The refusal shows that the check reaches
    // past the direct parent to elements further out.
    e = tlf2.Begintcy();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);
}

TEST(TLFWriterElementsTest, LinkFormatsHoldNoText) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    const ::TRSError* e = TLFSuite().BeginlinkHoverFormat(w.handle(), nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);  // outside a TextFlow

    StandaloneTLFWriter w2;
    TLFCalls tlf2(w2.handle());
    ASSERT_EQ(tlf2.BeginTextFlow(), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w2.handle(), nullptr), nullptr);
    // The mode is -1 while a link format is open and is 1 again once it has ended, as the last
    // part of this test checks.
    EXPECT_EQ(w2->tlfMarkupMode, -1);
    e = TLFSuite().BeginlinkNormalFormat(w2.handle(), nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);  // inside another link format

    for (const char* text : {"x", " \t\r\n"}) {
        // Each text gets its own writer, so the refusal of the blanks cannot be the error of the
        // text before.
        StandaloneTLFWriter w3;
        TLFCalls tlf3(w3.handle());
        ASSERT_EQ(tlf3.BeginTextFlow(), nullptr);
        ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w3.handle(), nullptr), nullptr);
        // Text is refused, blanks too: the root is begun and space is not
        // preserved.
        e = tlf3.Characters(text);
        ASSERT_NE(e, nullptr) << text;
        EXPECT_EQ(e->code, 9u);
    }

    // With preserve-space the blanks wait for the next tag.
    StandaloneTLFWriter w4;
    w4->preserveSpace = 1;
    TLFCalls tlf4(w4.handle());
    ASSERT_EQ(tlf4.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w4.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf4.Characters("\r\n  "), nullptr);
    ASSERT_EQ(tlf4.TextLayoutFormat(NoFamily()), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkHoverFormat(w4.handle()), nullptr);
    EXPECT_EQ(w4->tlfMarkupMode, 1);
    // The whole text is compared because AfterTextFlow would cut at the wrong place: the first ">"
    // with a line break behind it is here the end of the linkHoverFormat tag, followed by the
    // blanks passed in.
    EXPECT_EQ(w4.Text(), std::string("<TextFlow") + kTLFDeclaration +
                             "><linkHoverFormat>\r\n  <TextLayoutFormat/></linkHoverFormat>");
}

TEST(TLFWriterElementsTest, ImageDimensions) {
    struct Case {
        uint32_t kind;
        double value;
        uint32_t percent;
        uint32_t defaultsWritten;
        const char* tag;
    };
    // Kind 1 is the keyword auto, left out as the default unless defaultsWritten is 1; that row's
    // tag starts with a blank because other defaults come before the width. Kind 0 is a number,
    // and 0 is written as width="0" rather than taken for absent.
    const Case cases[] = {
        {1, 0, 0, 0, "<img/>"},
        {1, 0, 0, 1, " width=\"auto\" height=\"auto\"/>"},
        {0, 50, 1, 0, "<img width=\"50%\" height=\"50%\"/>"},
        {0, 0, 0, 0, "<img width=\"0\" height=\"0\"/>"},
    };
    for (const Case& c : cases) {
        StandaloneTLFWriter w(c.defaultsWritten);
        TLFCalls tlf(w.handle());
        ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
        const TaggedReal value = Real(c.value);
        ASSERT_EQ(tlf.Image(c.kind, &value, c.percent, c.kind, &value, c.percent, nullptr,
                            NoFamily()),
                  nullptr);
        const std::string text = AfterTextFlow(w.Text());
        EXPECT_NE(text.find(c.tag), std::string::npos) << text;
    }
    // A kind with no keyword: the name table's index error, which ends the
    // writer's work.
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
    const ::TRSError* e = tlf.Image(2, nullptr, 0, 1, nullptr, 0, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->caughtCode, 9u);
    EXPECT_GE(e->severity, 2u);
    // The same error pointer comes back from a call that would otherwise succeed, so callers may
    // check for a failure at the end and still see the first one.
    EXPECT_EQ(tlf.EndTextFlow(), e);
}

TEST(TLFWriterElementsTest, CharactersCloseAnOpenStartTagOnlyOnce) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
    ASSERT_EQ(tlf.Beginp({}, NoFamily()), nullptr);
    // The start tag of the p is still open here, and the first text adds its ">". The second text
    // finds it closed, and Break writes a complete tag, so "three" must not add another one.
    ASSERT_EQ(tlf.Characters("one"), nullptr);
    ASSERT_EQ(tlf.Characters(" two"), nullptr);
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Characters("three"), nullptr);
    // An empty text is an error for Characters, unlike for Raw, and leaves the output as it was.
    const ::TRSError* e = tlf.Characters("");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 9u);
    EXPECT_EQ(AfterTextFlow(w.Text()), "<p>one two<br/>three");
}

TEST(TLFWriterElementsTest, RawText) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    const ::TRSError* e = tlf.Raw("x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);  // outside TLF text content

    StandaloneTLFWriter w2;
    TLFCalls tlf2(w2.handle());
    ASSERT_EQ(tlf2.BeginTextFlow({}, {}, {}, NoFamily()), nullptr);
    ASSERT_EQ(tlf2.Beginp({}, NoFamily()), nullptr);
    ASSERT_EQ(tlf2.Raw(""), nullptr);  // closes the start tag and nothing else
    ASSERT_EQ(tlf2.Beginspan(NoFamily()), nullptr);
    ASSERT_EQ(tlf2.Raw("a<b"), nullptr);
    ASSERT_EQ(tlf2.Endspan(), nullptr);
    // The empty raw text left no empty CDATA section between the p and the span, and the "<" of
    // the second one stands unescaped inside its section.
    EXPECT_EQ(AfterTextFlow(w2.Text()), "<p><span><![CDATA[a<b]]></span>");
}

TEST(TLFWriterElementsTest, UnknownElements) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    OVPrivAttrs declares;
    // An attribute in the xmlns namespace acts as a declaration: it binds the prefix u on the
    // TextFlow, so u:mark is accepted below it.
    ASSERT_EQ(declares.Add(ORVALIS_NS_XMLNS, "xmlns", "u", "urn:u"), nullptr);
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, NoFamily(), &declares), nullptr);
    ASSERT_EQ(tlf.Beginp({}, NoFamily()), nullptr);
    ASSERT_EQ(tlf.BeginUnknown("u:mark"), nullptr);
    ASSERT_EQ(tlf.EndUnknown("u:mark"), nullptr);
    ASSERT_EQ(tlf.BeginUnknown("u:mark"), nullptr);
    ASSERT_EQ(tlf.Characters("t"), nullptr);
    ASSERT_EQ(tlf.EndUnknown("u:mark"), nullptr);
    EXPECT_EQ(AfterTextFlow(w.Text()), "<p><u:mark/><u:mark>t</u:mark>");

    const ::TRSError* e = tlf.EndUnknown("u:mark");  // the p is innermost
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 12u);

    struct Case {
        const char* name;
        uint32_t code;
    };
    // Code 8 means no name at all or a prefix that was not declared, code 5 a text that is not a
    // valid XML name. The third name would end the tag and start another if it were written as it
    // is, and "a:" has a prefix but no local part.
    for (const Case c : {Case{nullptr, 8}, Case{"a b", 5}, Case{"x\"/><y", 5}, Case{"a:", 5},
                         Case{"v:mark", 8}}) {
        StandaloneTLFWriter w2;
        TLFCalls tlf2(w2.handle());
        ASSERT_EQ(tlf2.BeginTextFlow(), nullptr);
        const std::string before = w2.Text();
        e = tlf2.BeginUnknown(c.name);
        ASSERT_NE(e, nullptr) << (c.name ? c.name : "null");
        EXPECT_EQ(e->code, c.code) << (c.name ? c.name : "null");
        // A refused name must leave no trace, not even the ">" that would close the TextFlow start
        // tag, so the name has to be checked before anything is written.
        EXPECT_EQ(w2.Text(), before);
    }

    // Before the root element.
    MemoryWriter<OrvalisDKMWriterData> w3(0u);
    // w3 did not go through MakeStandaloneTLFWriter, which sets rootBegun to 1, so the element is
    // refused as coming ahead of the root.
    e = TLFSuite().BeginUnknownElement(WriterHandle(&*w3), "x", nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 33u);
}

TEST(TLFWriterFlatTest, RecordsSurviveTheFlatForm) {
    CTLFTextLeafAttrs l;
    l.fontFamily = "Serif";
    // The text "9.50" is kept beside the number. Getting it back below shows that the flat form
    // carries the spelling and not just the value 9.5.
    l.fontSize = CKTReal(9.5, "9.50");
    l.lineSpacing = CTLFDoublePercentUnion(CKTReal(30.0), false);
    l.lineThrough = true;
    l.color = CKTColor(1, 2, 3);
    l.whiteSpaceCollapse = 1;
    l.backgroundColorKind = 0;
    l.backgroundColor = CKTColor(4, 5, 6);
    l.baselineShiftKind = 0;
    l.baselineShift = CTLFDoublePercentUnion(CKTReal(-5.0), true);
    l.trackingRight = CTLFDoublePercentUnion(CKTReal(2.0), true);
    l.locale = "de";
    l.textRotation = 3;
    const FlatTLFCharacter flat(l);
    const auto args = flat.Args();
    // The kind and the percent flag of the baseline shift share one flat word. Kind 0 with a
    // percentage becomes this constant, and CharacterFromArgs must split it into kind 0 and
    // percent true again.
    EXPECT_EQ(std::get<21>(args), ORVALIS_TLF_BASELINE_SHIFT_PERCENT);
    const CTLFTextLeafAttrs r = CharacterFromArgs(args);
    EXPECT_STREQ(r.fontFamily, "Serif");
    EXPECT_STREQ(r.fontSize.GetText(), "9.50");
    EXPECT_EQ(r.lineSpacing.value.GetValue(), 30.0);
    EXPECT_FALSE(r.lineSpacing.percent);
    EXPECT_TRUE(r.lineThrough);
    EXPECT_EQ(r.color, CKTColor(1, 2, 3));
    EXPECT_EQ(r.whiteSpaceCollapse, 1u);
    EXPECT_EQ(r.backgroundColor, CKTColor(4, 5, 6));
    EXPECT_EQ(r.baselineShiftKind, 0u);
    EXPECT_TRUE(r.baselineShift.percent);
    EXPECT_EQ(r.baselineShift.value.GetValue(), -5.0);
    EXPECT_TRUE(r.trackingRight.percent);
    // Only the right tracking was set, so this catches a percent flag that lands on the wrong
    // side.
    EXPECT_FALSE(r.trackingLeft.percent);
    EXPECT_STREQ(r.locale, "de");
    EXPECT_EQ(r.textRotation, 3u);

    // Absent texts and a zero white-space word take the defaults; a flag
    // counts only when it is exactly 1.
    auto raw = args;
    // The indexes are positions in the flat parameter list: 1 is the font family, 29 the locale,
    // 14 the white-space word and 9 lineThrough. They have to be adapted when the order of the
    // parameters changes.
    std::get<1>(raw) = nullptr;
    std::get<29>(raw) = nullptr;
    std::get<14>(raw) = 0;
    std::get<9>(raw) = 2;
    const CTLFTextLeafAttrs d = CharacterFromArgs(raw);
    EXPECT_STREQ(d.fontFamily, "Arial");
    EXPECT_STREQ(d.locale, "en");
    EXPECT_EQ(d.whiteSpaceCollapse, 2u);
    EXPECT_FALSE(d.lineThrough);

    CTLFTextFlowAttrs f;
    f.columnCountKind = 0;
    f.columnCount = 7;
    f.columnGap = CKTReal(3.0);
    f.verticalAlign = 2;
    // The temporary lives until the end of the full expression, so it still exists while
    // ContainerFromArgs reads the arguments. The paragraph and group round trips below rely on the
    // same rule.
    const CTLFTextFlowAttrs f2 = ContainerFromArgs(FlatTLFContainer(f).Args());
    EXPECT_EQ(f2.columnCountKind, 0u);
    EXPECT_EQ(f2.columnCount, 7u);
    EXPECT_EQ(f2.columnGap.GetValue(), 3.0);
    EXPECT_EQ(f2.verticalAlign, 2u);

    CTLFParagraphAttrs p;
    p.paragraphSpaceAfter = CKTReal(8.0);
    p.leadingModel = 5;
    p.tabStops = nullptr;
    const CTLFParagraphAttrs p2 = ParagraphFromArgs(FlatTLFParagraph(p).Args());
    EXPECT_EQ(p2.paragraphSpaceAfter.GetValue(), 8.0);
    EXPECT_EQ(p2.leadingModel, 5u);
    // A null text does not come back as null: tab stops turn into an empty string, and the group
    // id below into "undefined".
    EXPECT_STREQ(p2.tabStops, "");

    CFXGGroupAttributes g;
    g.scaleY = CKTReal(2.0);
    g.id = nullptr;
    g.luminosityClip = true;
    const CFXGGroupAttributes g2 = GroupFromArgs(FlatTLFGroup(g).Args());
    EXPECT_EQ(g2.scaleY.GetValue(), 2.0);
    EXPECT_STREQ(g2.id, "undefined");
    EXPECT_TRUE(g2.luminosityClip);
    // visible was left at its default of true while luminosityClip was set, so this shows a flag
    // the test did not touch surviving the trip.
    EXPECT_TRUE(g2.visible);
}

}  // namespace
}  // namespace orvl::test
