// The TLF writer suite as the event table of the TLF reader: markup read
// and written again, the copy a reader makes of a writer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tlf/tlf_copy_support.h"

namespace orvl::test {
namespace {

// Reads the markup into a TLF writer on its own; `preserveSpace` sets the
// export property that keeps the writer from adding line breaks and
// indentation.
std::string Copy(const std::string& markup, bool preserveSpace = false) {
    return CopyTLF(markup, TLFTarget::kOnItsOwn, preserveSpace);
}

TEST(TLFWriterCopyTest, ReadingAWritersMarkupWritesItAgain) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    OVPrivAttrs ext;
    ASSERT_EQ(ext.Add("urn:ext", "ext", "note", "kept"), nullptr);
    CTLFParagraphAttrs centered;
    centered.textAlign = 3;
    CTLFTextLeafAttrs big;
    big.fontSize = CKTReal(20.0);
    big.lineSpacing = CTLFDoublePercentUnion(CKTReal(150.0), true);
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, centered, big, &ext), nullptr);
    ASSERT_EQ(tlf.Beginp(), nullptr);
    ASSERT_EQ(tlf.Beginspan(big), nullptr);
    ASSERT_EQ(tlf.Characters("a < b & c"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Beginspan(), nullptr);
    ASSERT_EQ(tlf.Raw("raw <markup> & more"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkHoverFormat(w.handle()), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);
    const std::string original = w.Text();

    // Formats, private attributes and raw text come through. (The br the
    // host put directly into the paragraph gets a span of its own.)
    const std::string copy = Copy(original);
    EXPECT_EQ(copy.substr(0, copy.find('\n')), original.substr(0, original.find('\n')));
    EXPECT_NE(copy.find("<span fontFamily=\"Arial\" fontSize=\"20\" lineHeight=\"150%\">a &lt; b "
                        "&amp; c</span>"),
              std::string::npos)
        << copy;
    EXPECT_NE(copy.find("<![CDATA[raw <markup> & more]]>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<linkHoverFormat>\r\n  <TextLayoutFormat fontFamily=\"Arial\" "
                        "fontSize=\"12\"/>\r\n</linkHoverFormat>"),
              std::string::npos)
        << copy;

    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(XmllintAccepts(copy, report)) << report << "\n" << copy;
}

// A document in the form the writer gives it when it adds no white space
// (every text in an explicit span, a font family on every format, no
// attribute that repeats an inherited value) reads into the same events it
// was written from, so its copy is the same document. It uses every TLF
// element and format, private attributes, CDATA and unknown elements.
TEST(TLFWriterCopyTest, CopyOfEveryElementAndFormatIsCanonicallyEqual) {
    const std::string original = ReadTestData("tlf/round_trip.xml");
    ASSERT_FALSE(original.empty());
    const std::string copy = Copy(original, true);
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string expected, actual, report;
    ASSERT_TRUE(XmllintCanonical(original, expected, report)) << report;
    ASSERT_TRUE(XmllintCanonical(copy, actual, report)) << report << "\n" << copy;
    EXPECT_EQ(actual, expected);
}

// ---- White space the writer adds ------------------------------------------------

// One call of the writer suite by a short word: an element's name begins
// it, "/" and the name ends it; "'" and a text writes the text; "u:" and a
// name begins an unknown element, "/u:" and the name ends it; br, tab, img
// and hover (a link format holding a TextLayoutFormat) are whole elements;
// "span preserve" is a span that keeps its white space.
void WriteStep(TLFCalls& tlf, OrvalisWriter* h, std::string_view step) {
    const auto ok = [&](const ::TRSError* e) { EXPECT_EQ(e, nullptr) << step; };
    const std::string rest(step.substr(step.find_first_of("':") + 1));
    if (step[0] == '\'') return ok(tlf.Characters(rest.c_str()));
    if (step.starts_with("u:")) return ok(tlf.BeginUnknown(rest.c_str()));
    if (step.starts_with("/u:")) return ok(tlf.EndUnknown(rest.c_str()));
    CTLFTextLeafAttrs preserve;
    preserve.whiteSpaceCollapse = kWhiteSpacePreserve;
    const TaggedReal size{16, 0, 0, nullptr};
    if (step == "p") return ok(tlf.Beginp());
    if (step == "/p") return ok(tlf.Endp());
    if (step == "span") return ok(tlf.Beginspan());
    if (step == "span preserve") return ok(tlf.Beginspan(preserve));
    if (step == "/span") return ok(tlf.Endspan());
    if (step == "div") return ok(tlf.Begindiv());
    if (step == "/div") return ok(tlf.Enddiv());
    if (step == "a") return ok(tlf.Begina("http://example.org/", nullptr));
    if (step == "/a") return ok(tlf.Enda());
    if (step == "tcy") return ok(tlf.Begintcy());
    if (step == "/tcy") return ok(tlf.Endtcy());
    if (step == "br") return ok(tlf.Break());
    if (step == "tab") return ok(tlf.Tab());
    if (step == "img") return ok(tlf.Image(0, &size, 0, 0, &size, 0, "a.png"));
    if (step == "hover") {
        ok(TLFSuite().BeginlinkHoverFormat(h, nullptr));
        ok(tlf.TextLayoutFormat());
        return ok(TLFSuite().EndlinkHoverFormat(h));
    }
    ADD_FAILURE() << "no step " << step;
}

// The events a reader delivers for the steps, as EventNames gives them.
std::vector<std::string> StepEvents(const std::vector<std::string>& steps) {
    std::vector<std::string> events{"BeginTextFlow"};
    for (const std::string& step : steps) {
        const std::string rest = step.substr(step.find_first_of("':") + 1);
        if (step[0] == '\'') events.push_back("WriteCharacters " + rest);
        else if (step.starts_with("u:")) events.push_back("BeginUnknownElement " + rest);
        else if (step.starts_with("/u:")) events.push_back("EndUnknownElement " + rest);
        else if (step == "p") events.push_back("Beginp:0");
        else if (step == "/p") events.push_back("Endp:0");
        else if (step.starts_with("span")) events.push_back("Beginspan:0");
        else if (step == "/span") events.push_back("Endspan:0");
        else if (step == "hover")
            events.insert(events.end(), {"BeginlinkHoverFormat", "WriteTextLayoutFormat",
                                         "EndlinkHoverFormat"});
        else if (step == "br" || step == "tab" || step == "img") events.push_back("Write" + step);
        else if (step[0] == '/') events.push_back("End" + step.substr(1));
        else events.push_back("Begin" + step);
    }
    events.push_back("EndTextFlow");
    return events;
}

// The reader's events: the entry's name with the implicit flag, the text of
// a text and the name of an unknown element.
std::vector<std::string> EventNames(std::string_view markup) {
    Recorder r;
    EXPECT_EQ(r.Parse(markup), nullptr) << r.result.code << "\n" << markup;
    std::vector<std::string> events = r.Names();
    std::size_t at = 0;
    for (const Call& c : r.calls) {
        if (c.name == "SetParser") continue;
        if (c.name == "WriteCharacters") events[at] += " " + c.Text("text");
        if (c.name == "BeginUnknownElement" || c.name == "EndUnknownElement")
            events[at] += " " + c.Text("name");
        ++at;
    }
    return events;
}

// The text of each paragraph, as a namespace-aware parser reads it.
std::string ParagraphTexts(const std::vector<std::string>& steps) {
    std::string texts;
    for (const std::string& step : steps) {
        if (step[0] == '\'') texts += step.substr(1);
        if (step == "/p") texts += "|\n";
    }
    return texts;
}

// Every start tag of a paragraph begins a line of its own.
bool ParagraphsStartLines(const std::string& text) {
    static const std::regex start("<p[ />]");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), start);
         m != std::sregex_iterator(); ++m) {
        auto at = static_cast<std::size_t>(m->position());
        while (at > 0 && text[at - 1] == ' ') --at;
        if (at == 0 || text[at - 1] != '\n') return false;
    }
    return true;
}

// In the default layout the writer adds line breaks and indentation
// between blocks only: read back, the markup gives the events written, and
// no paragraph gains white space.
TEST(TLFWriterCopyTest, AddedWhiteSpaceIsNoContent) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"runs", {"p", "span", "'Hello, ", "/span", "span", "'world", "/span", "/p"}},
        {"inline elements",
         {"p", "span", "'one", "/span", "a", "span", "'link", "/span", "/a", "tcy", "span", "'12",
          "/span", "/tcy", "span", "'x", "br", "'y", "tab", "'z", "/span", "img", "/p"}},
        {"unknown elements in a paragraph",
         {"p", "span", "'a", "/span", "u:mark", "u:inner", "/u:inner", "/u:mark", "span", "'b",
          "/span", "/p"}},
        {"blank and preserved runs",
         {"p", "span", "' ", "/span", "span preserve", "'  two  spaces ", "/span", "/p"}},
        {"blocks",
         {"div", "p", "span", "'one", "/span", "/p", "div", "p", "span", "'two", "/span", "/p",
          "/div", "p", "span", "'three", "/span", "/p", "/div", "hover", "p", "span", "'four",
          "/span", "/p"}},
        {"an unknown element between paragraphs",
         {"p", "span", "'one", "/span", "/p", "u:block", "u:inner", "/u:inner", "/u:block", "p",
          "span", "'two", "/span", "/p"}},
    };
    // What a namespace-aware parser reads in each output, checked at the end
    // in one run of Python.
    std::vector<std::string> outputs, expectedTexts, traces;
    for (const TLFTarget target : {TLFTarget::kOnItsOwn, TLFTarget::kInDKM}) {
        for (const bool preserveSpace : {false, true}) {
            for (const Case& c : cases) {
                const std::string trace = std::string(c.what) + ", " + TargetName(target) +
                                          (preserveSpace ? ", preserve-space" : ", default layout");
                SCOPED_TRACE(trace);
                TLFCopyWriter w(target, preserveSpace);
                TLFCalls tlf(w.handle());
                ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
                for (const std::string& step : c.steps) WriteStep(tlf, w.handle(), step);
                ASSERT_EQ(tlf.EndTextFlow(), nullptr);
                const std::string text = w.Finish();
                EXPECT_EQ(EventNames(TextFlowOf(text)), StepEvents(c.steps)) << text;
                // Outside paragraphs the layout stays.
                if (!preserveSpace) {
                    EXPECT_TRUE(ParagraphsStartLines(text)) << text;
                }
                outputs.push_back(text);
                expectedTexts.push_back(ParagraphTexts(c.steps));
                traces.push_back(trace);
            }
        }
    }
    if (!HavePython()) GTEST_SKIP() << "python3 not available";
    std::string report;
    const std::vector<std::string> texts = RunPythonOnEach(
        "    import xml.etree.ElementTree as ET\n"
        "    for p in ET.fromstring(data).iter('{" ORVALIS_NS_TLF "}p'):\n"
        "        out(''.join(p.itertext()) + '|\\n')\n",
        outputs, report);
    ASSERT_EQ(texts.size(), outputs.size()) << report;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_EQ(texts[i], expectedTexts[i]) << traces[i] << "\n" << outputs[i];
}

// ---- Copies of copies -------------------------------------------------------------

// A fixture read into a writer of either kind, in either layout, is its
// written form (the form the writer gives the events the reader delivers
// for it), and so is the copy of the copy.
TEST(TLFWriterCopyTest, CopiesAreTheWrittenFormAndStayIt) {
    struct Fixture {
        const char* input;
        const char* written;
    };
    const Fixture fixtures[] = {
        {"tlf/round_trip.xml", "tlf/round_trip.xml"},
        {"tlf/all_elements.xml", "tlf/all_elements.written.xml"},
        {"tlf/all_elements_collapse.xml", "tlf/all_elements_collapse.written.xml"},
    };
    // The canonical forms are compared at the end, with one run of Python.
    std::vector<TextFlowDocument> documents;
    std::vector<std::size_t> writtenAt;  // per copy: the place of its written form
    std::vector<std::string> traces;
    for (const Fixture& f : fixtures) {
        const std::string input = ReadTestData(f.input);
        const std::string written = ReadTestData(f.written);
        ASSERT_FALSE(input.empty()) << f.input;
        ASSERT_FALSE(written.empty()) << f.written;
        const std::vector<std::string> events = ReadEvents(written);
        const std::size_t at = documents.size();
        documents.push_back({written, false});
        for (const TLFTarget target : {TLFTarget::kOnItsOwn, TLFTarget::kInDKM}) {
            for (const bool preserveSpace : {false, true}) {
                const std::string trace = std::string(f.input) + ", " + TargetName(target) +
                                          (preserveSpace ? ", preserve-space" : ", default layout");
                SCOPED_TRACE(trace);
                const std::string copy = CopyTLF(input, target, preserveSpace);
                const std::string flow = TextFlowOf(copy);
                EXPECT_EQ(ReadEvents(flow), events) << copy;
                EXPECT_EQ(CopyTLF(flow, target, preserveSpace), copy);
                // Canonically the copy is the written form: with the blank
                // text between blocks taken away in the default layout, and
                // as it is under preserve-space, which adds nothing.
                documents.push_back({copy, !preserveSpace});
                writtenAt.push_back(at);
                traces.push_back(trace);
            }
        }
    }
    if (!HavePython() || !HaveXmllint()) GTEST_SKIP() << "python3 or xmllint not available";
    const std::vector<std::string> canonical = CanonicalTextFlows(documents);
    ASSERT_EQ(canonical.size(), documents.size());
    for (std::size_t i = 0, copy = 0; i < documents.size(); ++i) {
        if (std::find(writtenAt.begin(), writtenAt.end(), i) != writtenAt.end()) continue;
        EXPECT_EQ(canonical[i], canonical[writtenAt[copy]]) << traces[copy] << "\n"
                                                             << documents[i].text;
        ++copy;
    }
}

}  // namespace
}  // namespace orvl::test
