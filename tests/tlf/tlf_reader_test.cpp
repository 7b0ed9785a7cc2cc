// The stand-alone TLF reader: elements, events, diagnostics.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame/records/tlf_records.h"
#include "orvalis/orvalis.h"
#include "support/test_input.h"
#include "tlf/tlf_reader_recorder.h"

namespace orvl::test {
namespace {

using Names = std::vector<std::string>;

// Feeds small documents to the TLF reader through a Recorder and compares what comes back with
// what the markup should produce. Tests usually wrap a fragment with Flow, hand it to Parse, then
// check the order of the calls through Names, their arguments through First and Calls, and the
// reports through diagnostics. A null result from Parse means reading reached the end, even when
// warnings or errors were reported on the way; a fatal stop returns the record describing it.
// Calls and diagnostics pile up in the Recorder, so separate documents get separate Recorders.
const std::string kNs = ORVALIS_NS_TLF;

std::string Flow(const std::string& body, const std::string& attributes = "") {
    return "<TextFlow xmlns=\"" + kNs + "\"" + attributes + ">" + body + "</TextFlow>";
}

// The suffix in Names is the implicit flag: the written p gives "Beginp:0", while the span that
// the text needs is supplied by the reader and gives "Beginspan:1". The end call repeats the flag
// of its begin.
TEST(TLFReader, ParagraphWithTextGetsAnImplicitSpan) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p>Hello</p>")), nullptr);
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow", "Beginp:0", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Endp:0", "EndTextFlow"}));
    EXPECT_EQ(r.First("WriteCharacters").Text("text"), "Hello");
    EXPECT_TRUE(r.diagnostics.empty());
    // The parser reaches the table first.
    ASSERT_FALSE(r.calls.empty());
    // Names leaves out SetParser, so its place before BeginTextFlow can only be checked in the raw
    // call list.
    EXPECT_EQ(r.calls.front().name, "SetParser");
    EXPECT_EQ(r.calls.front().args.at(0).kind, Arg::kPointer);
}

// A written span ends the implicit span before it but not the implicit paragraph. Both texts
// therefore share one "Beginp:1", which stays open until the flow ends.
TEST(TLFReader, BareTextThenSpanShareOneImplicitParagraph) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("one<span fontWeight=\"bold\">two</span>")), nullptr);
    EXPECT_EQ(r.Names(),
              (Names{"BeginTextFlow", "Beginp:1", "Beginspan:1", "WriteCharacters", "Endspan:1",
                     "Beginspan:0", "WriteCharacters", "Endspan:0", "Endp:1", "EndTextFlow"}));
    EXPECT_EQ(r.Calls("Beginspan")[1]->Int("fontWeight"), 1u);
    EXPECT_EQ(r.Calls("WriteCharacters")[0]->Text("text"), "one");
    EXPECT_EQ(r.Calls("WriteCharacters")[1]->Text("text"), "two");
}

// A written p cannot join the implicit paragraph that holds "bare", so the reader closes the
// implicit span and then the implicit p before it begins the new one.
TEST(TLFReader, ParagraphClosesImplicitOnes) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("bare<p>x</p>")), nullptr);
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow", "Beginp:1", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Endp:1", "Beginp:0", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Endp:0", "EndTextFlow"}));
}

// Besides the mapping of elements to entries, the list fixes where implicit spans open and close:
// br and tab share one, and img ends it because an image stands directly in the paragraph.
TEST(TLFReader, ElementsAndTheirEntries) {
    Recorder r;
    const std::string body =
        "<div><p><span>s</span><a href=\"u\" target=\"_blank\">l</a><tcy>t</tcy><br/><tab/>"
        "<img source=\"i.png\" width=\"50%\" height=\"auto\"/></p></div>"
        "<linkHoverFormat><TextLayoutFormat color=\"#FF0000\"/></linkHoverFormat>";
    EXPECT_EQ(r.Parse(Flow(body)), nullptr);
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow",
                                "Begindiv",
                                "Beginp:0",
                                "Beginspan:0",
                                "WriteCharacters",
                                "Endspan:0",
                                "Begina",
                                "Beginspan:1",
                                "WriteCharacters",
                                "Endspan:1",
                                "Enda",
                                "Begintcy",
                                "Beginspan:1",
                                "WriteCharacters",
                                "Endspan:1",
                                "Endtcy",
                                "Beginspan:1",
                                "Writebr",
                                "Writetab",
                                "Endspan:1",
                                "Writeimg",
                                "Endp:0",
                                "Enddiv",
                                "BeginlinkHoverFormat",
                                "WriteTextLayoutFormat",
                                "EndlinkHoverFormat",
                                "EndTextFlow"}));
    const Call& a = r.First("Begina");
    EXPECT_EQ(a.Text("href"), "u");
    EXPECT_EQ(a.Text("target"), "_blank");
    const Call& img = r.First("Writeimg");
    // A size arrives as a kind, a number and a percent flag. "50%" gives kind 0, 50.0 (not 0.5)
    // and flag 1, while "auto" gives kind 1.
    EXPECT_EQ(img.Int("widthKind"), 0u);
    EXPECT_EQ(img.Real("width"), 50.0);
    EXPECT_EQ(img.Int("width.percent"), 1u);
    EXPECT_EQ(img.Int("heightKind"), 1u);
    EXPECT_EQ(img.Text("source"), "i.png");
    EXPECT_EQ(r.First("WriteTextLayoutFormat").Int("color.red"), 255u);
}

// A link directly under the flow gets no implicit paragraph, unlike bare text there, which gets
// both a paragraph and a span.
TEST(TLFReader, TextInsideLinkOrTcyGetsOnlyAnImplicitSpan) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<a href=\"u\">x</a>")), nullptr);
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow", "Begina", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Enda", "EndTextFlow"}));
}

// Each refused element is reported twice, once at its start (11) and once at its end (14), which
// makes four reports for p and span. The refusal at the root also carries down: the span and its
// text are not sent to the table.
TEST(TLFReader, RefusedElementsAndMismatchedEnds) {
    Recorder r;
    // A p as the root: refused with a placeholder, its end tag mismatches.
    EXPECT_EQ(r.Parse("<p xmlns=\"" + kNs + "\">\n<span>x</span></p>"), nullptr);
    ASSERT_EQ(r.diagnostics.size(), 4u);
    EXPECT_EQ(r.diagnostics[0].code, 11u);
    EXPECT_EQ(r.diagnostics[0].severity, 1u);
    EXPECT_EQ(r.diagnostics[0].line, 1);
    EXPECT_EQ(r.diagnostics[0].column, 0u);
    // A refusal carries the plain element name in the attribute field, whereas the mismatch
    // reports below carry the namespace and name joined by "::".
    EXPECT_EQ(r.diagnostics[0].attribute, "p");
    EXPECT_EQ(r.diagnostics[0].message, "Wrong child element");
    EXPECT_EQ(r.diagnostics[1].code, 11u);  // the span under the placeholder
    EXPECT_EQ(r.diagnostics[1].line, 2);
    EXPECT_EQ(r.diagnostics[2].code, 14u);  // </span>
    EXPECT_EQ(r.diagnostics[2].severity, 2u);
    EXPECT_EQ(r.diagnostics[2].attribute, kNs + "::span");
    EXPECT_EQ(r.diagnostics[3].code, 14u);  // </p>
    EXPECT_TRUE(r.Names().empty());
}

TEST(TLFReader, TextLayoutFormatOnlyInsideLinkFormats) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p><TextLayoutFormat/></p>")), nullptr);
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(r.diagnostics[0].code, 11u);
    EXPECT_TRUE(r.Calls("WriteTextLayoutFormat").empty());
}

// Here code 11 does not refuse the element: the inner link is still sent, so Begina is called
// twice. The tcy between the links shows that the check looks beyond the direct parent.
TEST(TLFReader, NestedLinkIsReportedAndReadAllTheSame) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p><a href=\"x\"><tcy><a href=\"y\">t</a></tcy></a></p>")), nullptr);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, 11u);
    EXPECT_EQ(r.diagnostics[0].element, "a");
    EXPECT_EQ(r.Calls("Begina").size(), 2u);
}

// A missing href has severity 3, which ends reading: Parse returns the same code that was
// reported, and neither the link's text nor the following span reaches the table.
TEST(TLFReader, LinkWithoutHrefIsFatal) {
    Recorder r;
    const vtrs::TRSError* e = r.Parse(Flow("<p><a>x</a><span>never</span></p>"));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, 3u);
    EXPECT_EQ(r.diagnostics[0].severity, 3u);
    EXPECT_EQ(r.diagnostics[0].attribute, "href");
    EXPECT_EQ(r.diagnostics[0].element, "a");
    // Begina is still called; nothing follows it.
    EXPECT_EQ(r.Names().back(), "Begina");
    EXPECT_EQ(e->domain, 1u);
    EXPECT_EQ(e->code, 3u);
    EXPECT_EQ(e->severity, 3u);
}

// A host failure keeps its own domain and code (2 and 13), but its severity is raised from 2 to 3
// because it ends reading. The attribute field names the element whose begin call failed.
TEST(TLFReader, HostErrorFromBeginTextFlowStopsReading) {
    Recorder r;
    vtrs::TRSError hostRecord;
    hostRecord.domain = 2;
    hostRecord.code = 13;
    hostRecord.severity = 2;
    // The answer returns a pointer to hostRecord, so that record has to outlive the Parse call.
    r.answer = [&](const Call& c) -> ::TRSError* {
        return c.name == "BeginTextFlow" ? vtrs::ToHost(&hostRecord) : nullptr;
    };
    const vtrs::TRSError* e = r.Parse(Flow("<p>x</p>"));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].domain, 2u);
    EXPECT_EQ(r.diagnostics[0].code, 13u);
    EXPECT_EQ(r.diagnostics[0].severity, 3u);
    EXPECT_EQ(r.diagnostics[0].attribute, kNs + "::TextFlow");
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow"}));
}

// A font size of 0.5 only draws a warning, and reading would go on if OnError returned null. With
// a non-null answer reading stops before the first text, and the result describes the warning
// itself (12, severity 1).
TEST(TLFReader, OnErrorAnswerStopsReadingAfterAWarning) {
    Recorder r;
    vtrs::TRSError stop;
    r.onErrorAnswer = vtrs::ToHost(&stop);
    const vtrs::TRSError* e = r.Parse(Flow("<p fontSize=\"0.5\">x</p><p>y</p>"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 12u);
    EXPECT_EQ(e->severity, 1u);
    EXPECT_EQ(r.Calls("WriteCharacters").size(), 0u);
}

TEST(TLFReader, UnknownElements) {
    Recorder r;
    // In the document's namespace: reaches the host with its attributes and,
    // since a stand-alone document counts as newer, without a diagnostic.
    EXPECT_EQ(r.Parse(Flow("<p><fancy a=\"1\" xmlns:o=\"urn:o\" o:b=\"2\"><span>x</span>"
                           "</fancy></p>")),
              nullptr);
    EXPECT_TRUE(r.diagnostics.empty());
    const Call& begin = r.First("BeginUnknownElement");
    EXPECT_EQ(begin.Text("name"), "fancy");
    // An unprefixed attribute is keyed by its name and has nothing before the '='. A prefixed one
    // is keyed by URI, '^' and local name, with the prefix before the '=', so o:b="2" becomes
    // "urn:o^b" with "o=2". The xmlns:o declaration is not listed.
    EXPECT_EQ(begin.Get("priv").priv,
              (std::map<std::string, std::string>{{"a", "=1"}, {"urn:o^b", "o=2"}}));
    EXPECT_EQ(r.First("EndUnknownElement").Text("name"), "fancy");
    // The span inside the unknown element is still read and sent.
    EXPECT_EQ(r.Calls("Beginspan").size(), 1u);

    // Without attributes it is reported (9, "private attributes").
    Recorder bare;
    EXPECT_EQ(bare.Parse(Flow("<p><fancy/></p>")), nullptr);
    ASSERT_EQ(bare.diagnostics.size(), 1u);
    EXPECT_EQ(bare.diagnostics[0].code, 9u);
    EXPECT_EQ(bare.diagnostics[0].attribute, "private attributes");

    // In another namespace: silent, and its TLF children are read.
    Recorder other;
    EXPECT_EQ(other.Parse("<o:root xmlns:o=\"urn:o\">" + Flow("<p>x</p>") + "</o:root>"), nullptr);
    EXPECT_TRUE(other.Calls("BeginUnknownElement").empty());
    EXPECT_EQ(other.Calls("Beginp").size(), 1u);
    // Its end tag finds no open element (it was never pushed).
    ASSERT_EQ(other.diagnostics.size(), 1u);
    EXPECT_EQ(other.diagnostics[0].code, 11u);

    // A URI that only begins with the document's names another namespace;
    // the document's own under a prefix is the document's.
    Recorder prefixed;
    // Both elements carry an attribute because an unknown element of the document's namespace
    // without one is reported with code 9, as above, which would break the check for no
    // diagnostics.
    EXPECT_EQ(prefixed.Parse(Flow("<p><o:fancy xmlns:o=\"" + kNs + "/more\" a=\"1\"/>"
                                  "<t:plain xmlns:t=\"" + kNs + "\" a=\"2\"/></p>")),
              nullptr);
    EXPECT_TRUE(prefixed.diagnostics.empty());
    ASSERT_EQ(prefixed.Calls("BeginUnknownElement").size(), 1u);
    EXPECT_EQ(prefixed.First("BeginUnknownElement").Text("name"), "plain");
    EXPECT_EQ(prefixed.First("EndUnknownElement").Text("name"), "plain");
}

// A span from "urn:o" is still taken as a written TLF span, hence the implicit flag 0.
TEST(TLFReader, TLFNamesMatchOnTheLocalNameAlone) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p><o:span xmlns:o=\"urn:o\">x</o:span></p>")), nullptr);
    EXPECT_EQ(r.Calls("Beginspan").size(), 1u);
    EXPECT_EQ(r.First("Beginspan").Int("implicit"), 0u);
}

// Only the unprefixed attribute is reported; the one from another namespace is kept silently. Both
// end up in the private map, so a report does not mean that the attribute was dropped.
TEST(TLFReader, UnlistedAttributes) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p><span bogus=\"1\" xmlns:o=\"urn:o\" o:mine=\"2\">x</span></p>")),
              nullptr);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, 9u);
    EXPECT_EQ(r.diagnostics[0].severity, 1u);
    EXPECT_EQ(r.diagnostics[0].attribute, "bogus");
    EXPECT_EQ(r.diagnostics[0].value, "1");
    // Newer document: the unprefixed one is kept as well.
    EXPECT_EQ(r.First("Beginspan").Get("priv").priv,
              (std::map<std::string, std::string>{{"bogus", "=1"}, {"urn:o^mine", "o=2"}}));
}

// Only the unprefixed fontSize is a format attribute. With a prefix it counts as unlisted even
// though the prefix stands for the document's namespace, and the report shows the name as written,
// not the URI.
TEST(TLFReader, PrefixedAttributeNameInReports) {
    Recorder r;
    // An attribute in the document's namespace under a prefix.
    EXPECT_EQ(r.Parse(Flow("<p><span xmlns:t=\"" + kNs + "\" t:fontSize=\"3\">x</span></p>")),
              nullptr);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, 9u);
    EXPECT_EQ(r.diagnostics[0].attribute, "t:fontSize");
}

// Processing instructions and comments around the root cause no calls, and an empty flow gets no
// implicit paragraph or span.
TEST(TLFReader, TextOutsideTheRootIsIgnored) {
    Recorder r;
    EXPECT_EQ(r.Parse("<?pi x?><!-- c -->" + Flow("") + "<!-- after -->"), nullptr);
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow", "EndTextFlow"}));
}

TEST(TLFReader, MalformedInputGivesTheParserCodeWithPosition) {
    struct Case {
        std::string document;
        uint64_t code;
        int64_t line;
        uint64_t column;
    };
    // Lines count from 1 and columns from 0. In the second case two spaces and `<p a="1" ` fill
    // columns 2 to 10, so the repeated attribute is at 11. The first column depends on the
    // namespace length: 17 characters before it, 2 after it and 6 for `<p>x</`.
    const std::vector<Case> cases = {
        {Flow("<p>x</span>"), 7, 1, 62},  // mismatched tag, at its name
        {"<TextFlow>\n  <p a=\"1\" a=\"2\"/>", 8, 2, 11},
        {"", 3, 1, 0},
        {"<TextFlow>&undefined;</TextFlow>", 11, 1, 10},
        {"<TextFlow><o:p/></TextFlow>", 29, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Recorder r;
        const vtrs::TRSError* e = r.Parse(c.document);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->domain, 0u);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->line, c.line);
        EXPECT_EQ(e->column, c.column);
        EXPECT_EQ(e->severity, 3u);
        ASSERT_EQ(r.diagnostics.size(), 1u);
        EXPECT_EQ(r.diagnostics.back().code, c.code);
        EXPECT_EQ(r.diagnostics.back().severity, 3u);
    }
}

TEST(TLFReader, ParseLimitsStopWithAnError) {
    // Nesting deeper than the budget.
    std::string deep = "<TextFlow xmlns=\"" + kNs + "\"><p>";
    // Nested links are themselves reported with code 11, so the limit error is looked for at the
    // end of the diagnostics, not at the start.
    for (int i = 0; i < 3000; ++i) deep += "<a href=\"x\">";
    Recorder r;
    const vtrs::TRSError* e = r.Parse(deep);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 0u);
    EXPECT_EQ(e->code, 28u);
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(r.diagnostics.back().code, 28u);
    EXPECT_LE(r.Calls("Begina").size(), 2047u);

    // Entities that would expand into a billion references.
    std::string laughs = "<!DOCTYPE TextFlow [<!ENTITY a0 \"ha\">";
    // Each entity refers ten times to the one before it: a1 stands for 10 copies of "ha", a2 for
    // 100, and a9 for 10^9. The document itself stays small, so only a limit on expansion can stop
    // it.
    for (int i = 1; i < 10; ++i) {
        const std::string p = "&a" + std::to_string(i - 1) + ";";
        std::string v;
        for (int k = 0; k < 10; ++k) v += p;
        laughs += "<!ENTITY a" + std::to_string(i) + " \"" + v + "\">";
    }
    laughs += "]>" + Flow("<p>&a9;</p>");
    Recorder bomb;
    e = bomb.Parse(laughs);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 28u);
    EXPECT_TRUE(bomb.Calls("WriteCharacters").empty());

    // A lowered element budget.
    XmlLimits few;
    // The flow and the first p use up the budget of two, so the second p stops reading and Beginp
    // is recorded once.
    few.elements = 2;
    Recorder small;
    e = small.Parse(Flow("<p>a</p><p>b</p>"), few);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 28u);
    EXPECT_EQ(small.Calls("Beginp").size(), 1u);
}

TEST(TLFReader, EventTableCountWordIsChecked) {
    // Counts of 28 and 30 are both refused, so the reader accepts neither a shorter nor a longer
    // table by a simple minimum or maximum.
    for (const uint64_t count : {0u, 28u, 30u, 1000u}) {
        SCOPED_TRACE(count);
        Recorder r;
        const TLFEventTable table = Recorder::MakeTable(count);
        vtrs::TRSError out;
        class Source : public XmlInputSource {
        public:
            // The source is empty, which would give domain 0 with the same code 3 once parsed.
            // Domain 4 below shows that the table was refused first, and the recorder sees not
            // even SetParser.
            size_t Read(char*, size_t) override { return 0; }
        } source;
        const vtrs::TRSError* e = ParseTLF(source, &table, &r, out);
        ASSERT_EQ(e, &out);
        EXPECT_EQ(e->domain, 4u);
        EXPECT_EQ(e->code, 3u);
        EXPECT_TRUE(r.calls.empty());
    }
    // Without a table the document is read and nothing is sent.
    class Source : public XmlInputSource {
    public:
        // The whole document is handed over in one read, and the next read returns 0 for the end.
        // A buffer too small for it also gets 0, which would look like an empty document and fail
        // the test.
        size_t Read(char* b, size_t n) override {
            const std::string doc = Flow("<p>x</p>");
            if (done || n < doc.size()) return 0;
            done = true;
            doc.copy(b, doc.size());
            return doc.size();
        }
        bool done = false;
    } source;
    vtrs::TRSError out;
    EXPECT_EQ(ParseTLF(source, nullptr, nullptr, out), nullptr);
}

}  // namespace
}  // namespace orvl::test

namespace orvl::test {
namespace {

TEST(TLFReader, FixtureWithEveryElementAndFormat) {
    // The list of names below mirrors the fixture element by element, so a change to one needs the
    // same change to the other.
    const std::string doc = ReadTestData("tlf/all_elements.xml");
    ASSERT_FALSE(doc.empty());
    Recorder r;
    EXPECT_EQ(r.Parse(doc), nullptr);
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.Names(),
              (Names{"BeginTextFlow", "Begindiv", "Beginp:0", "Beginspan:0", "WriteCharacters",
                     "Endspan:0", "Begina", "Beginspan:1", "WriteCharacters", "Endspan:1", "Enda",
                     "Begintcy", "Beginspan:1", "WriteCharacters", "Endspan:1", "Endtcy",
                     "Beginspan:1", "Writebr", "Writetab", "Endspan:1", "Writeimg", "Endp:0",
                     "Enddiv", "BeginlinkNormalFormat", "WriteTextLayoutFormat",
                     "EndlinkNormalFormat", "BeginlinkHoverFormat", "WriteTextLayoutFormat",
                     "EndlinkHoverFormat", "BeginlinkActiveFormat", "WriteTextLayoutFormat",
                     "EndlinkActiveFormat", "Beginp:0", "BeginUnknownElement",
                     // An unknown element's end sends no text: its text follows it.
                     "EndUnknownElement", "Beginspan:1", "WriteCharacters", "Endspan:1", "Endp:0",
                     "EndTextFlow"}));
    const Call& flow = r.First("BeginTextFlow");
    EXPECT_EQ(flow.Int("columnCount"), 3u);
    EXPECT_EQ(flow.Int("whiteSpaceCollapse"), 1u);
    EXPECT_EQ(flow.Int("baselineShiftKind"), 1u);
    EXPECT_EQ(flow.Get("priv").priv,
              (std::map<std::string, std::string>{{"urn:example:other^note", "o=kept"}}));
    const Call& span = r.First("Beginspan");
    EXPECT_EQ(span.Int("baselineShiftKind"), kBaselineShiftPercentWord);
    // As with image sizes, the percentage stays a plain number: the kind word says that it is a
    // percentage and the value is -3, not -0.03.
    EXPECT_EQ(span.Real("baselineShift"), -3);
    EXPECT_EQ(span.Text("fontFamily"), "Times");  // inherited through div and p
}

}  // namespace
}  // namespace orvl::test
