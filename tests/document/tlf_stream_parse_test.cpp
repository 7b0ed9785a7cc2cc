// Entry 29: TLF markup read from a host input stream into a host TLF event
// table, and the tables and streams it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/dkm_file.h"
#include "frame/io/host_fakes.h"
#include "frame/suites.h"

namespace {

using EventTable = OrvalisTLFWriterSuite;

// Keeps the entry numbers of the events it receives, the texts of entry 25
// and the severity and code of the reports of entry 1.
struct Recorder {
    // Entry numbers in the order in which the parser called them.
    std::vector<int> events;
    std::string text;
    // Runs parallel to severities; a report passed as null is kept as code 0.
    std::vector<uint64_t> reportCodes;
    std::vector<uint32_t> severities;
};

// Left undefined, so a table entry whose signature does not fit the specialization below fails to
// compile instead of being skipped.
template <int K, typename Fn>
struct Slot;
template <int K, typename H, typename... A>
struct Slot<K, ::TRSError* (*)(H, A...)> {
    // The handle is the Recorder given to the parse. Returning null tells the parser that the
    // event was accepted.
    static ::TRSError* Call(H handle, A... args) {
        auto* r = static_cast<Recorder*>(static_cast<void*>(handle));
        r->events.push_back(K);
        // The test has to be constexpr: Report and Text fit the parameters of entries 1 and 25
        // alone, and a plain if would have to compile for every entry.
        if constexpr (K == 1) Report(*r, args...);
        if constexpr (K == 25) Text(*r, args...);
        return nullptr;
    }
    static void Report(Recorder& r, uint32_t severity, const ::TRSError* report) {
        r.severities.push_back(severity);
        r.reportCodes.push_back(report != nullptr ? report->code : 0);
    }
    static void Text(Recorder& r, const char* text) { r.text += text; }
};

// Fills the table from the entry list, so each function knows its own number and takes its
// signature from the member's type.
EventTable RecordingTable() {
    EventTable t{};
    // The exact size the parser accepts; EventTablesOfAnotherSizeAreRefused tries the neighbours
    // 28 and 30.
    t.count = 29;
#define ORVALIS_ENTRY(k, ret, name, params) t.name = &Slot<k, decltype(t.name)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

const char* const kMarkup =
    "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\"><p><span>Hello, </span><span>world</span></p>"
    "</TextFlow>";

// Works on a newly created document without a package, reached through the suite table as a host
// would reach it.
class TLFStreamParse : public ::testing::Test {
protected:
    void SetUp() override {
        const void* table = nullptr;
        ASSERT_EQ(orvl::GetSuiteById(ORVALIS_SUITE_DKM_FILE, &table), 0u);
        suite = static_cast<const OrvalisDKMFileSuite*>(table);
        ASSERT_EQ(suite->CreateDKMFile(&doc), nullptr);
    }
    void TearDown() override { EXPECT_EQ(suite->ReleaseDKMFileObject(doc), nullptr); }

    // The default of 9 is the stream table size that is accepted; FailingStreamsAndNullDocuments
    // passes 10 to have it refused.
    const TRSError* Parse(const EventTable* events, fake::InStream& in, uint64_t inCount = 9) {
        return suite->ParseTLFFromStream(doc, events, &recorder, &in, in.Table(inCount));
    }
    orvl::DKMFile& Doc() { return *orvl::DocumentFromHandle(doc); }

    const OrvalisDKMFileSuite* suite = nullptr;
    OrvalisDKMFile* doc = nullptr;
    Recorder recorder;
};

TEST_F(TLFStreamParse, EventsInDocumentOrder) {
    const EventTable events = RecordingTable();
    fake::InStream in;
    in.data = kMarkup;
    ASSERT_EQ(Parse(&events, in), nullptr);
    // Entries 7 and 8 bracket the paragraph, 9 and 10 each span, and 25 brings the text between
    // them. The two spans stay two separate runs.
    EXPECT_EQ(recorder.events, (std::vector<int>{2, 3, 7, 9, 25, 10, 9, 25, 10, 8, 4}));
    EXPECT_EQ(recorder.text, "Hello, world");
    EXPECT_EQ(in.n[1], 0) << "the host's stream is not released";
}

TEST_F(TLFStreamParse, ReadsTheStreamInPieces) {
    const EventTable events = RecordingTable();
    fake::InStream in;
    in.data = "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\">";
    const int paragraphs = 2000;  // well over one piece of 16192 bytes
    // Each paragraph is 29 bytes, so 2000 of them make 58000 bytes, more than three pieces of
    // 16192.
    for (int i = 0; i < paragraphs; ++i) in.data += "<p><span>paragraph</span></p>";
    in.data += "</TextFlow>";
    ASSERT_EQ(Parse(&events, in), nullptr);
    EXPECT_GE(in.n[2], 3);
    // Entry 8 ends a paragraph. A paragraph cut by the border of two pieces must still be counted
    // once.
    EXPECT_EQ(static_cast<int>(std::count(recorder.events.begin(), recorder.events.end(), 8)),
              paragraphs);
    // A parse without an event table reads the document just as well.
    fake::InStream again;
    // A new stream, since the first has been read to its end.
    again.data = in.data;
    EXPECT_EQ(suite->ParseTLFFromStream(doc, nullptr, nullptr, &again, again.Table()), nullptr);
}

TEST_F(TLFStreamParse, EventTablesOfAnotherSizeAreRefused) {
    // The size must match exactly: a larger table is refused just like a smaller one.
    for (uint64_t count : {0u, 1u, 28u, 30u, 236u}) {
        EventTable events = RecordingTable();
        events.count = count;
        fake::InStream in;
        in.data = kMarkup;
        Doc().record.line = 7;
        Doc().record.elementName = "stale";
        const TRSError* e = Parse(&events, in);
        ASSERT_NE(e, nullptr) << count;
        EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE}) << count;
        EXPECT_EQ(e->code, 3u) << count;
        EXPECT_EQ(e->severity, uint64_t{ORVALIS_SEVERITY_FATAL});
        EXPECT_EQ(e->line, 0);
        EXPECT_EQ(e->elementName, nullptr);
        EXPECT_STREQ(e->message, "Invalid initialization");
        EXPECT_EQ(in.n[2], 0) << "nothing is read";
        EXPECT_TRUE(recorder.events.empty()) << count;
    }
}

TEST_F(TLFStreamParse, MalformedMarkupIsReportedWithItsPosition) {
    const EventTable events = RecordingTable();
    fake::InStream in;
    in.data = "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\">\n<p><span>text</p></TextFlow>";
    const TRSError* e = Parse(&events, in);
    ASSERT_NE(e, nullptr);
    // The result points at the document's own record, so it has to be read while the document
    // lives and before another call changes it.
    EXPECT_EQ(e, vtrs::ToHost(&Doc().record));
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_XML_PARSER});
    EXPECT_EQ(e->code, 7u);  // "Mismatched tag encountered"
    EXPECT_EQ(e->line, 2);
    // The host hears of the same error twice: once through entry 1 during the parse, and once as
    // the returned record.
    EXPECT_EQ(recorder.severities, (std::vector<uint32_t>{3}));
    EXPECT_EQ(recorder.reportCodes, (std::vector<uint64_t>{7}));
}

TEST_F(TLFStreamParse, FailingStreamsAndNullDocuments) {
    const EventTable events = RecordingTable();
    fake::InStream failing;
    failing.data = kMarkup;
    // Function 2 of the fake stream is the read.
    failing.fail[2] = 5;
    const TRSError* e = Parse(&events, failing);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
    EXPECT_EQ(e->code, 2u);

    fake::InStream in;
    in.data = kMarkup;
    // A stream table of the wrong size gives code 2, not the 3 of a wrong event table, and is
    // refused before any read.
    e = Parse(&events, in, 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(in.n[2], 0);

    // Without a document there is no record to fill in it, yet the caller still gets one back.
    e = suite->ParseTLFFromStream(nullptr, &events, &recorder, &in, in.Table());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(in.n[2], 0);
}

}  // namespace
