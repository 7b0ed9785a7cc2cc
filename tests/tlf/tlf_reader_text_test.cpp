// TLF text runs: collapsing, CDATA, implicit paragraphs and spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvalis/orvalis.h"
#include "tlf/tlf_reader.h"
#include "tlf/tlf_reader_recorder.h"

namespace orvl::test {
namespace {

using Names = std::vector<std::string>;

// Checks what happens to character data between the markup and the table: which blanks are
// dropped, collapsed or kept, which implicit elements carry the text, and how CDATA is sent. Most
// tests parse a fragment wrapped by Flow and read the recorded calls back, while the last one
// calls TrimText directly. Names shows the order and the implicit flags, and the "text" argument
// shows the characters after collapsing.
const std::string kNs = ORVALIS_NS_TLF;

std::string Flow(const std::string& body) {
    return "<TextFlow xmlns=\"" + kNs + "\">" + body + "</TextFlow>";
}

// Blanks directly under the flow open no implicit paragraph, so indentation between paragraphs
// leaves no trace.
TEST(TLFReaderText, BlankTextBetweenParagraphsIsDropped) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("\n  <p>a</p>\n  <p>b</p>\n")), nullptr);
    EXPECT_EQ(r.Names(), (Names{"BeginTextFlow", "Beginp:0", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Endp:0", "Beginp:0", "Beginspan:1", "WriteCharacters",
                                "Endspan:1", "Endp:0", "EndTextFlow"}));
}

TEST(TLFReaderText, WhiteSpaceCollapse) {
    struct Case {
        std::string markup;
        std::string sent;
    };
    // Collapsing leaves one blank at either end of a run and does not trim it. An empty
    // whiteSpaceCollapse acts like "preserve", and a span's own value overrides its paragraph's.
    // Text around entities is joined before it is sent, which is why one WriteCharacters is
    // expected in each case.
    const std::vector<Case> cases = {
        {"<p>one\t   two</p>", "one two"},
        {"<p> lead\n\r\n trail </p>", " lead trail "},
        {"<p whiteSpaceCollapse=\"preserve\">one\t   two</p>", "one\t   two"},
        {"<p whiteSpaceCollapse=\"\">one\t   two</p>", "one\t   two"},
        {"<p whiteSpaceCollapse=\"preserve\"><span whiteSpaceCollapse=\"collapse\">a  b</span></p>",
         "a b"},
        {"<p>a &amp;  &lt;b&gt;</p>", "a & <b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Recorder r;
        EXPECT_EQ(r.Parse(Flow(c.markup)), nullptr);
        ASSERT_EQ(r.Calls("WriteCharacters").size(), 1u);
        EXPECT_EQ(r.First("WriteCharacters").Text("text"), c.sent);
    }
}

// Long runs are scanned in blocks: a blank to collapse at any offset, on and
// across block edges, comes out as a simple collapse gives it.
TEST(TLFReaderText, CollapsingLongRunsMatchesASimpleCollapse) {
    // Serves as the reference: tab, newline and carriage return become a space, and a space is
    // skipped when the output already ends in one. The XML parser turns "\r\n" into a single
    // newline, which gives the same result.
    const auto collapse = [](std::string text) {
        std::string out;
        for (char c : text) {
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        return out;
    };
    for (const std::string blank : {"\t", "\n", "  ", "\r\n", " \t ", "x"}) {
        for (size_t at = 0; at <= 40; ++at) {
            std::string text;
            // Every fifth character is a space, so the inserted blank sometimes follows another
            // one. At 5 the text starts "abcd " and a following "  " has to merge into that single
            // space.
            for (size_t i = 0; i < at; ++i) text += (i % 5 == 4) ? ' ' : char('a' + i % 26);
            text += blank;
            text += "tail text that runs past two blocks";
            SCOPED_TRACE(testing::Message() << "blank " << int(blank[0]) << " at " << at);
            Recorder r;
            EXPECT_EQ(r.Parse(Flow("<p><span>" + text + "</span></p>")), nullptr);
            ASSERT_EQ(r.Calls("WriteCharacters").size(), 1u);
            EXPECT_EQ(r.First("WriteCharacters").Text("text"), collapse(text));
        }
    }
}

// Unlike a blank between paragraphs, one between spans separates words, so it is kept and gets an
// implicit span of its own.
TEST(TLFReaderText, BlankTextInsideAnExplicitParagraphIsSent) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p><span>a</span> <span>b</span></p>")), nullptr);
    EXPECT_EQ(r.Names(),
              (Names{"BeginTextFlow", "Beginp:0", "Beginspan:0", "WriteCharacters", "Endspan:0",
                     "Beginspan:1", "WriteCharacters", "Endspan:1", "Beginspan:0",
                     "WriteCharacters", "Endspan:0", "Endp:0", "EndTextFlow"}));
    EXPECT_EQ(r.Calls("WriteCharacters")[1]->Text("text"), " ");
}

// Text before the section is sent first to keep the order, and all three pieces share one implicit
// span.
TEST(TLFReaderText, CdataSections) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<p>a<![CDATA[<raw> & x]]>b</p>")), nullptr);
    EXPECT_EQ(r.Names(),
              (Names{"BeginTextFlow", "Beginp:0", "Beginspan:1", "WriteCharacters", "WriteRawText",
                     "WriteCharacters", "Endspan:1", "Endp:0", "EndTextFlow"}));
    EXPECT_EQ(r.First("WriteRawText").Text("text"), "<raw> & x");
    EXPECT_TRUE(r.diagnostics.empty());

    // Collapsed CDATA text draws warning 24 first and is sent all the same.
    Recorder collapsed;
    EXPECT_EQ(collapsed.Parse(Flow("<p><![CDATA[a  b]]></p>")), nullptr);
    ASSERT_EQ(collapsed.diagnostics.size(), 1u);
    EXPECT_EQ(collapsed.diagnostics[0].code, 24u);
    EXPECT_EQ(collapsed.diagnostics[0].severity, 1u);
    EXPECT_EQ(collapsed.First("WriteRawText").Text("text"), "a b");
    // Only a change of length counts.
    Recorder tabs;
    EXPECT_EQ(tabs.Parse(Flow("<p><![CDATA[a\tb]]></p>")), nullptr);
    EXPECT_TRUE(tabs.diagnostics.empty());
    EXPECT_EQ(tabs.First("WriteRawText").Text("text"), "a b");
}

// A refused text does not end reading, unlike a refused BeginTextFlow: Parse still returns null.
// The report carries the reader's own code 23, not the host's 9. The second text is refused too,
// so only a minimum number of reports is required.
TEST(TLFReaderText, FailedFlushIsReported) {
    Recorder r;
    vtrs::TRSError refused;
    refused.domain = 2;
    refused.code = 9;
    r.answer = [&](const Call& c) -> ::TRSError* {
        return c.name == "WriteCharacters" ? vtrs::ToHost(&refused) : nullptr;
    };
    EXPECT_EQ(r.Parse(Flow("<p>a<span>b</span></p>")), nullptr);
    ASSERT_GE(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, 23u);
    EXPECT_EQ(r.diagnostics[0].severity, 2u);
    EXPECT_EQ(r.diagnostics[0].message, "Unable to output text.");
}

// The br opens the implicit paragraph, which lasts to the end. The image closes only the span, so
// the tab needs a new one.
TEST(TLFReaderText, ImplicitElementsForBreaksAndImages) {
    Recorder r;
    EXPECT_EQ(r.Parse(Flow("<br/><img/><tab/>")), nullptr);
    EXPECT_EQ(r.Names(),
              (Names{"BeginTextFlow", "Beginp:1", "Beginspan:1", "Writebr", "Endspan:1", "Writeimg",
                     "Beginspan:1", "Writetab", "Endspan:1", "Endp:1", "EndTextFlow"}));
}

TEST(TLFReaderText, TrimText) {
    struct Case {
        const char* in;
        uint32_t flags;
        const char* out;
    };
    // The flags are bits that can be combined, and each handles its own part: collapsing alone
    // leaves one space at each end, and trimming one end leaves inner runs untouched.
    const std::vector<Case> cases = {
        {"  a   b  ", kTrimDoubleSpaces, " a b "},
        {"  a   b  ", kTrimLeadingSpaces, "a   b  "},
        {"  a   b  ", kTrimTrailingSpaces, "  a   b"},
        {"  a   b  ", kTrimLeadingSpaces | kTrimTrailingSpaces | kTrimDoubleSpaces, "a b"},
        {"    ", kTrimLeadingSpaces, ""},
        {"", kTrimDoubleSpaces, ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        TrimText(s, c.flags);
        EXPECT_EQ(s, c.out) << c.in << " / " << c.flags;
    }
}

}  // namespace
}  // namespace orvl::test
