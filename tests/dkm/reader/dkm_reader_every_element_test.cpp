// One document holding every element the DKM reader has a handler for: each
// reaches its handler, the writer's text of it copies through the reader
// unchanged, and reading that text gives the events reading the document
// gives. TLF markup inside a text object copies through the TLF writer
// suite on the same writer, matching in content.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_read_into_suite.h"
#include "dkm_reader_fixture.h"
#include "frame/suites.h"
#include "support/external_tools.h"
#include "support/test_input.h"
#include "tlf/tlf_dkm_text_writer.h"

namespace {

using dkmreadtest::kNs;
using dkmreadtest::kTlfNs;
using dkmreadtest::ReadIntoSuite;
using dkmreadtest::Reading;

struct HandledElement {
    const char* element;
    const char* entry;  // the oldest entry its handler calls
};

// Every element with a handler row, and the entry it calls; a walking
// handler's element comes out as itself (its Write or Begin).
const std::vector<HandledElement>& HandledElements() {
    static const std::vector<HandledElement> rows = {
#define ORVALIS_DKM_HANDLER(element, handler, entry) {#element, #entry},
#define ORVALIS_DKM_WALKING_HANDLER(element, handler) {#element, nullptr},
#include "dkm/reader/dkm_element_handlers.def"
    };
    return rows;
}

const std::string& EveryElement() {
    static const std::string text = orvl::test::ReadTestData("dkm/every_element.xml");
    return text;
}

// The events of a text read with both tables, in content: a real's own text
// is left out (the writer writes some defaults that the document left out,
// and they come back with their texts), and so are the whole geometry
// texts BeginEdge and BeginPath carry (the writer spaces them its own way;
// their commands follow one by one and are compared). With tlfByName, a TLF
// event is its entry's name alone, but for the text it writes.
std::vector<std::string> EventLines(const std::string& text, bool tlfByName = false) {
    Reading r;
    r.Read(text, true, false);
    r.ExpectClean();
    static const std::regex realText("(\\.[0-9]{6})'[^']*'");
    std::vector<std::string> lines;
    for (orvl::test::RecordedEvent e : r.recorder.events) {
        if (e.name == "BeginEdge") {
            e.args.resize(3);
        } else if (e.name == "BeginPath") {
            e.args.erase(e.args.begin());
        } else if (tlfByName && e.table == 'T' && e.name != "WriteCharacters") {
            e.args.clear();
        }
        lines.push_back(e.table + std::regex_replace(e.Line(), realText, "$1"));
    }
    return lines;
}

// Each handler row's element stands in the document and reaches its handler:
// the entry the row names (or a newer form of it) is called, and the only
// elements handed on as namespaced are the unknown wrappers.
TEST(DKMReaderEveryElementTest, EveryHandledElementReachesItsHandler) {
    const std::string& source = EveryElement();
    ASSERT_FALSE(source.empty());
    Reading r;
    r.Read(source, true, false);
    ASSERT_EQ(r.result, nullptr);
    EXPECT_TRUE(r.recorder.reports.empty()) << r.recorder.reports.size();
    std::vector<std::string> names;
    for (const auto& e : r.recorder.events) {
        names.push_back(e.name);
        if (e.name == "BeginNamespacedElement") {
            EXPECT_EQ(e.args.at(0), "\"any\"") << e.Line();
        }
    }
    for (const HandledElement& row : HandledElements()) {
        const std::string tag = std::string("<") + row.element;
        const size_t at = source.find(tag);
        EXPECT_TRUE(at != std::string::npos &&
                    std::string_view(" />").find(source[at + tag.size()]) != std::string_view::npos)
            << row.element << " is missing from the document";
        // The entry itself or a newer form of it (its name and a digit); a
        // walking handler's element as its Write or Begin.
        const auto isEntry = [](const std::string& name, const std::string& entry) {
            return name == entry || (name.size() == entry.size() + 1 && name.starts_with(entry) &&
                                     std::isdigit(static_cast<unsigned char>(name.back())));
        };
        const std::string entry = row.entry != nullptr ? row.entry : row.element;
        bool called = false;
        for (const std::string& name : names) {
            called = called || (row.entry != nullptr
                                    ? isEntry(name, entry)
                                    : isEntry(name, "Write" + entry) || isEntry(name, "Begin" + entry));
        }
        EXPECT_TRUE(called) << row.element << ": no " << entry;
    }
}

// The writer's text of the document copies through the reader byte for
// byte, with and without defaults written; xmllint accepts both, and the
// text reads as the same events as the document.
TEST(DKMReaderEveryElementTest, DocumentCopiesWhole) {
    const std::string& source = EveryElement();
    const std::vector<std::string> expected = EventLines(source);
    for (const bool defaults : {false, true}) {
        vtrs::TRSError* result = nullptr;
        const std::string text = ReadIntoSuite(source, result, defaults);
        ASSERT_EQ(result, nullptr) << result->domain << "/" << result->code;
        const std::string copy = ReadIntoSuite(text, result, defaults);
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(copy, text) << (defaults ? "with defaults" : "");
        EXPECT_EQ(EventLines(text), expected) << (defaults ? "with defaults" : "");
        if (orvl::test::HaveXmllint()) {
            std::string report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(copy, report)) << report;
        }
    }
}

// A text object's TLF markup (every TLF element, formats, unknown and
// foreign attributes) read with the DKM writer suite and the TLF writer
// suite on one writer whose TLF element callbacks are the DKM element begin
// and end (base 353), as the document's entry writer has them. The copy
// matches the document in content (the TLF writer spells out inherited
// formats, so the bytes differ); read again it gives the same events, and
// copied again it stays as it is.
TEST(DKMReaderEveryElementTest, TextObjectMarkupCopiesInContent) {
    const std::string flow = orvl::test::ReadTestData("tlf/all_elements.xml");
    ASSERT_FALSE(flow.empty());
    const std::string source = "<DOMDocument xmlns='" + kNs +
                               "' dkmVersion='2.2'><timelines><DOMTimeline name='s'><layers>"
                               "<DOMLayer name='l'><frames><DOMFrame index='0'><elements>"
                               "<DOMTLFText top='1'><markup><tlfTextObject columnCount='2'>" +
                               flow +
                               "</tlfTextObject></markup></DOMTLFText></elements></DOMFrame>"
                               "</frames></DOMLayer></layers></DOMTimeline></timelines>"
                               "</DOMDocument>";
    const auto copy = dkmreadtest::ReadIntoSuitesWithTLF;
    vtrs::TRSError* result = nullptr;
    const std::string text = copy(source, result);
    ASSERT_EQ(result, nullptr) << result->domain << "/" << result->code;
    EXPECT_NE(text.find("<TextFlow "), std::string::npos) << text;
    EXPECT_EQ(EventLines(text, true), EventLines(source, true));
    EXPECT_EQ(copy(text, result), text);
    EXPECT_EQ(result, nullptr);
    if (orvl::test::HaveXmllint()) {
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report;
    }
}

}  // namespace
