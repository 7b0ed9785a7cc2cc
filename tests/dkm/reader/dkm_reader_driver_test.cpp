// The DKM parse driver and the reader's answers to the host: accepted
// tables, stops, host results, TLF markup and the core suite's queries
// inside events.
#include <gtest/gtest.h>

#include "dkm/reader/dkm_reader.h"
#include "dkm_reader_fixture.h"
#include "frame/suites.h"
#include "orvalis/core_suite.h"

namespace {

using dkmreadtest::Doc;
using dkmreadtest::kDocBegin;
using dkmreadtest::kNs;
using dkmreadtest::kTlfNs;
using dkmreadtest::Reading;
using Lines = std::vector<std::string>;

// The two counts follow different rules. A DKM table may be shorter than 236 words, as 195 and 196
// show, but 237 is refused. A TLF table that is passed must have 29 words: one less or one more is
// refused. The counts are set before Read because they are checked before the document is touched.
TEST(DKMParseDriverTest, RefusesTablesItCannotCallAndReadsNothing) {
    struct Tables {
        uint64_t dkmWords;
        uint64_t tlfWords;
        bool withTLF;
        bool accepted;
    };
    for (const Tables& t : {Tables{195, 29, false, true}, Tables{237, 29, false, false},
                            Tables{196, 29, false, true}, Tables{236, 29, true, true},
                            Tables{236, 28, true, false}, Tables{236, 30, true, false}}) {
        Reading r;
        r.recorder.SetDKMCount(t.dkmWords);
        r.recorder.SetTLFCount(t.tlfWords);
        r.Read(Doc(""), t.withTLF);
        if (t.accepted) {
            EXPECT_EQ(r.result, nullptr) << t.dkmWords << "/" << t.tlfWords;
        } else {
            ASSERT_NE(r.result, nullptr) << t.dkmWords << "/" << t.tlfWords;
            EXPECT_EQ(r.result->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
            EXPECT_EQ(r.result->code, 3u);
            // Not even SetParser may have been called, although it is the first event of an
            // accepted reading.
            EXPECT_TRUE(r.recorder.events.empty());
        }
    }
}

// The timelines element is left open, so the parser itself fails. The failure is both returned and
// reported, once and with severity 3. SetParser still leads the events: the host gets its parser
// handle before any of the document is read.
TEST(DKMParseDriverTest, MalformedXmlIsReportedWithItsPosition) {
    Reading r;
    r.Read(Doc("<timelines>"));
    ASSERT_NE(r.result, nullptr);
    EXPECT_EQ(r.result->domain, uint64_t{ORVALIS_DOMAIN_XML_PARSER});
    EXPECT_EQ(r.result->line, 1);
    ASSERT_EQ(r.recorder.reports.size(), 1u);
    EXPECT_EQ(r.recorder.reports[0].severity, 3u);
    EXPECT_EQ(r.recorder.events.front().name, "SetParser");
}

// The unknown attribute name='n' causes a report, and the host answers it with a record. That
// answer stops the reading, but the result is the reader's own error 15 and not the host's record.
// The start of the element is the last call: neither its end nor the second Actionscript follows.
TEST(DKMParseDriverTest, AnswerOfOnErrorStopsAfterTheCurrentElement) {
    Reading r;
    static vtrs::TRSError stop;
    r.recorder.onErrorAnswer = vtrs::ToHost(&stop);
    r.Read("<DOMFrame index='0' xmlns='" + kNs + "'><Actionscript name='n'/><Actionscript/></DOMFrame>",
           false, false);
    // The element is still delivered; nothing follows it.
    ASSERT_FALSE(r.Lines().empty());
    EXPECT_EQ(r.Lines().back(), "BeginActionscript(null, null, null)");
    ASSERT_NE(r.result, nullptr);
    EXPECT_EQ(r.result->code, 15u);
    EXPECT_EQ(r.result->domain, uint64_t{ORVALIS_DOMAIN_DKM_READER});
}

// Whether the reading goes on depends on domain and severity together. A writer answer of severity
// 1 passes and keeps its severity. A writer answer of severity 2 is raised to 3 and stops. The
// same severity 2 in the reader's own domain, here with code 17, is reported as 2 and does not
// stop.
TEST(DKMParseDriverTest, HostWarningsGoOnAndOtherFailuresStop) {
    struct Answer {
        uint64_t domain, severity;
        bool goesOn;
        uint32_t reportedSeverity;
    };
    for (const Answer& a : {Answer{ORVALIS_DOMAIN_WRITER, 1, true, 1},
                            Answer{ORVALIS_DOMAIN_WRITER, 2, false, 3},
                            Answer{ORVALIS_DOMAIN_DKM_READER, 2, true, 2}}) {
        Reading r;
        vtrs::TRSError answer;
        answer.domain = a.domain;
        answer.code = a.domain == ORVALIS_DOMAIN_DKM_READER ? 17 : 3;
        answer.severity = a.severity;
        answer.message = "host says";
        r.recorder.dkmResults[5] = vtrs::ToHost(&answer);  // BeginElementById
        r.Read(Doc("<timelines/><folders/>"));
        // The number of reports is left open, since the entry refuses every call made to it and a
        // reading that goes on may meet the refusal again at folders. The first report belongs to
        // timelines, and the host's message takes the place of the attribute value.
        ASSERT_FALSE(r.recorder.reports.empty());
        const auto& report = r.recorder.reports[0];
        EXPECT_EQ(report.severity, a.reportedSeverity);
        EXPECT_EQ(report.attributeName, kNs + "::timelines");
        EXPECT_EQ(report.attributeValue, "host says");
        const Lines lines = r.Lines();
        const bool sawFolders =
            std::find(lines.begin(), lines.end(), "BeginElementById(16)") != lines.end();
        EXPECT_EQ(sawFolders, a.goesOn) << a.domain << "/" << a.severity;
        EXPECT_EQ(r.result == nullptr, a.goesOn);
    }
}

// The text "hi" is held back and flushed when its element ends, so two host calls fail at one end
// tag. The failed flush must not keep the end call from being made, and the codes come in call
// order: 17 for the text, then 20 for the end.
TEST(DKMParseDriverTest, FlushFailureIsReportedBesideTheEndResult) {
    Reading r;
    vtrs::TRSError text, end;
    text.domain = end.domain = ORVALIS_DOMAIN_DKM_READER;
    text.code = 17;
    text.severity = end.severity = 2;
    end.code = 20;
    r.recorder.dkmResults[108] = vtrs::ToHost(&text);
    r.recorder.dkmResults[6] = vtrs::ToHost(&end);
    r.Read("<DOMTextRun xmlns='" + kNs + "'><characters>hi</characters></DOMTextRun>", false,
           false);
    EXPECT_EQ(r.recorder.ReportCodes(), (std::vector<uint64_t>{17, 20}));
}

TEST(DKMParseDriverTest, CoreQueriesAnswerInsideEvents) {
    Reading r;
    const auto* core = static_cast<const OrvalisCoreSuite*>(orvl::GetCoreSuite());
    std::vector<std::string> answers;
    r.recorder.duringEvent = [&](uint32_t entry) {
        if (entry != 156) return;  // BeginActionscript
        // The 9s are neither yes nor no, so a query that fails to write its output shows up in the
        // answer string instead of passing as 0.
        uint32_t line = 0, column = 0, present = 9, absent = 9;
        core->GetParserPosition(r.recorder.parser, &line, &column);
        core->IsAttributePresent(r.recorder.parser, "href", &present);
        core->IsAttributePresent(r.recorder.parser, "offsets", &absent);
        answers.push_back(std::to_string(line) + ":" + std::to_string(column) + " " +
                          std::to_string(present) + std::to_string(absent));
    };
    r.Read("<DOMFrame index='0' xmlns='" + kNs + "'>\n  <Actionscript href='x'/></DOMFrame>", false, false);
    // Lines count from 1 and columns from 0: the tag opens on the second line behind two blanks,
    // hence 2:2. The last two digits say that href is present and offsets is not.
    EXPECT_EQ(answers, (std::vector<std::string>{"2:2 10"}));
}

TEST(DKMParseDriverTest, TLFMarkupInMarkupWithATLFTable) {
    const std::string xml = "<DOMTLFText xmlns='" + kNs +
                            "'><markup><x/><tlfTextObject><TextFlow xmlns='" + kTlfNs +
                            "'><p>hi</p></TextFlow></tlfTextObject><y/></markup>"
                            "<persistentData/></DOMTLFText>";
    Reading with;
    with.Read(xml, true, false);
    const Lines lines = with.Lines();
    // A missing line yields lines.size(), which is above every real index. Each left side of the
    // comparisons below is thereby proved to be present as well as in order.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    ASSERT_LT(at("WriteRawText(\"<x>\")"), at("T:Endp(0)"));
    EXPECT_LT(at("T:Endp(0)"), at("WriteRawText(\"<y>\")"));
    EXPECT_LT(at("WriteRawText(\"<y>\")"), at("EndElementById(46)"));
    EXPECT_LT(at("EndElementById(46)"), at("BeginElementById(29)"));
    EXPECT_NE(at("T:WriteCharacters(\"hi\")"), static_cast<std::ptrdiff_t>(lines.size()));
    // The macro evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(with.recorder.unbalanced.empty()) << with.recorder.unbalanced.front();
    EXPECT_TRUE(with.recorder.reports.empty());

    // Without a TLF table everything inside "markup" is raw text.
    Reading without;
    without.Read(xml, false, false);
    const Lines raw = without.Lines();
    for (const std::string& line : raw) EXPECT_EQ(line.find("T:"), std::string::npos);
    EXPECT_NE(std::find(raw.begin(), raw.end(),
                        "WriteRawText(\"<TextFlow xmlns=\"" + kTlfNs + "\">\")"),
              raw.end());
    EXPECT_TRUE(without.recorder.reports.empty());
}

TEST(DKMParseDriverTest, TextFlowNamespaceLeavesWithItsTextFlow) {
    // Without a TLF table TLF elements are namespaced; after the TextFlow the
    // DKM namespace is current again, so a DKM element passes its check.
    Reading r;
    r.Read("<tlfTextObject xmlns='" + kNs + "'><TextFlow xmlns='" + kTlfNs +
               "'><p/></TextFlow><TextFlow xmlns='" + kNs + "'/></tlfTextObject>",
           false, false);
    EXPECT_TRUE(r.recorder.reports.empty());
    EXPECT_TRUE(r.recorder.unbalanced.empty());
    // Four elements with a Begin and an End each: the root, the first TextFlow, its p and the
    // second TextFlow.
    EXPECT_EQ(r.Lines().size(), 8u);
}

TEST(DKMTextPieceTest, LongTextsSplitOnCharacterBoundaries) {
    // The literal is split because a hex escape takes every hex digit that follows, and c and d
    // would be swallowed. A limit of 3 would cut between C3 and A9, so the piece shrinks to 2; a
    // limit of 4 falls behind the character and stands.
    const std::string text = "ab\xC3\xA9" "cd";  // a two-byte character at 2..3
    EXPECT_EQ(orvl::NextTextPiece(text.data(), text.size(), 3), 2u);
    EXPECT_EQ(orvl::NextTextPiece(text.data(), text.size(), 4), 4u);
    EXPECT_EQ(orvl::NextTextPiece(text.data(), text.size(), 100), text.size());
    // There is no character start to step back to here. The full limit is returned instead of 0,
    // which keeps a loop over the pieces moving.
    const std::string continuation(8, '\x80');
    EXPECT_EQ(orvl::NextTextPiece(continuation.data(), continuation.size(), 4), 4u);
}

}  // namespace
