// Entries 20 and 21: the references a document names, checked against the
// package, and the library's files checked against the references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <regex>

#include "document/dkm_file.h"
#include "document/document_support.h"
#include "document/reference_collection.h"
#include "support/test_input.h"

namespace {

using orvl::test::Core;
using orvl::test::ExpectRecord;
using orvl::test::Files;

// Has to stand above kDocument: both strings are built at run time in order of definition, and
// kDocument is concatenated from this one.
const std::string kNs = ORVALIS_NS_DKM;

// One callback as the host received it.
struct Call {
    // Number of the table slot that was called, counted from 1; it comes from the template
    // argument of Record, not from the library.
    int callback;
    // In both checks a is the row of the reference expression that matched. A library file without
    // a reference arrives with zeros in all three.
    uint32_t a, line, column;
    std::string text;
    bool operator==(const Call&) const = default;
};
// Lets gtest print whole calls when two lists differ, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << "cb" << c.callback << "(" << c.a << ", " << c.line << ", " << c.column << ", "
               << c.text << ")";
}

// Passed to the checks as the user pointer, which Record casts back; it has to outlive the check
// call.
struct Host {
    std::vector<Call> calls;
};

// Each N gives a separate function, so a recorded call tells which slot of the table the library
// chose.
template <int N>
uint32_t Record(void* user, uint32_t a, uint32_t line, uint32_t column, const char* text) {
    // A null text is stored as a visible marker because building a std::string from a null pointer
    // is undefined.
    static_cast<Host*>(user)->calls.push_back({N, a, line, column, text != nullptr ? text : "<null>"});
    return 7;  // the answer is not looked at
}

// A count followed directly by the function pointers. The count has to agree with the length of
// the array after it.
struct CallbackTable {
    uint64_t count = 3;
    void* functions[3] = {reinterpret_cast<void*>(&Record<1>), reinterpret_cast<void*>(&Record<2>),
                          reinterpret_cast<void*>(&Record<3>)};
};

// Each reference on its own line (line k + 1 for the k-th line below).
const std::string kDocument =
    "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2' postProcessorHRef='bin/post.dat'>\n"  // 1
    "<media>\n"                                                                               // 2
    "<DOMBitmapItem name='a' href='LIBRARY/a.png'>\n"                                         // 3
    "<bitmap><Bitmap href='bin/a.bin'/></bitmap></DOMBitmapItem>\n"                           // 4
    "<DOMSoundItem name='s' href='LIBRARY/gone.wav' soundDataHRef='bin/s.dat'"
    " deviceSoundHRef='LIBRARY/'/>\n"                                                         // 5
    "<DOMVideoItem name='v' href='../x.flv'/>\n"                                              // 6
    "<DOMVideoItem name='w' href='LIBRARY/../bin/a.bin' videoDataHRef='LIBRARY/a.png'/>\n"    // 7
    "<d:DOMBitmapItem xmlns:d='urn:other' href='LIBRARY/Symbol 1.xml'/>\n"                    // 8
    "</media>\n"
    "</DOMDocument>\n";

class ReferenceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ziptest::PinTimeZone();
        ASSERT_FALSE(dir_.Path().empty());
        ASSERT_EQ(Core().OpenDocumentOnFileSystem((dir_ / "doc.dkm").c_str(), 1, &doc_, nullptr,
                                                  nullptr, nullptr),
                  nullptr);
        // The folder number decides the path: files put with 0 are referenced as LIBRARY/...,
        // those put with 1 as bin/....
        Put("DOMDocument.xml", 5, kDocument);
        Put("a.png", 0, "png");
        Put("Symbol 1.xml", 0, "<DOMSymbolItem xmlns='" + kNs + "' name='Symbol 1'/>");
        Put("a.bin", 1, "bin");
        Put("post.dat", 1, "post");
    }
    // Runs before the members are destroyed, so the document is closed while its scratch directory
    // still exists.
    void TearDown() override { EXPECT_EQ(Core().CloseDocument(doc_), nullptr); }

    // Writes one package file through the library's own output stream. A failed ASSERT here
    // returns from Put alone; the calling test or SetUp goes on.
    void Put(const char* name, int32_t folder, const std::string& bytes) {
        OrvalisOutputStreamTable table{};
        // The count is set before the open, which gets the table by address; the functions called
        // below are taken from the same table afterwards.
        table.count = ORVALIS_OUTPUT_STREAM_FUNCTIONS;
        OrvalisOutputStreamTable* pointer = &table;
        void* handle = nullptr;
        ASSERT_EQ(Files().OpenEntryForWriting(doc_, name, &handle, &pointer, 1, 1, folder, nullptr, 0),
                  nullptr);
        uint64_t taken = 0;
        // The order is write, close, release: the handle is not used after its release.
        EXPECT_EQ(table.Write(handle, bytes.data(), bytes.size(), &taken), 0u);
        EXPECT_EQ(table.Close(handle), 0u);
        table.Release(handle);
    }
    void Dirty() {
        orvl::DocumentFromHandle(doc_)->record.line = 77;
        orvl::DocumentFromHandle(doc_)->record.elementName = "stale";
    }

    ziptest::ScratchDir dir_;
    OrvalisDKMFile* doc_ = nullptr;
    CallbackTable table_;
    Host host_;
};

TEST_F(ReferenceCheck, EachReferenceInTheOrderOfTheMatches) {
    ASSERT_EQ(Files().CheckLibraryReferencesA(doc_, &host_, nullptr, &table_), nullptr);
    const std::vector<Call> expected = {
        {1, 17, 1, 0, "bin/post.dat"},
        {1, 1, 3, 0, "LIBRARY/a.png"},
        {1, 19, 4, 8, "bin/a.bin"},
        {2, 2, 5, 0, "LIBRARY/gone.wav"},  // rows 2, 20, 21 of one element
        {2, 20, 5, 0, "bin/s.dat"},
        {3, 21, 5, 0, "LIBRARY/"},  // not longer than the folder
        {3, 4, 6, 0, "../x.flv"},
        {3, 4, 7, 0, "LIBRARY/../bin/a.bin"},  // a ".." segment
        {1, 22, 7, 0, "LIBRARY/a.png"},
    };
    EXPECT_EQ(host_.calls, expected);
}

TEST_F(ReferenceCheck, EachLibraryFileAgainstItsFirstReference) {
    ASSERT_EQ(Files().CheckLibraryReferencesB(doc_, &host_, nullptr, &table_), nullptr);
    // The container's order of the files under "LIBRARY/".
    const std::vector<Call> expected = {
        {1, 1, 3, 0, "LIBRARY/a.png"},
        {2, 0, 0, 0, "LIBRARY/Symbol 1.xml"},
    };
    EXPECT_EQ(host_.calls, expected);

    // A document without references: every file to callback 2, and no
    // callback from the reference check.
    host_.calls.clear();
    // The name selects the file whose references are read; null stands for DOMDocument.xml, as the
    // expected lines above show.
    ASSERT_EQ(Files().CheckLibraryReferencesA(doc_, &host_, "Symbol 1.xml", &table_), nullptr);
    EXPECT_TRUE(host_.calls.empty());
    ASSERT_EQ(Files().CheckLibraryReferencesB(doc_, &host_, "Symbol 1.xml", &table_), nullptr);
    // Fatal, because the two lines below index into the list.
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].callback, 2);
    EXPECT_EQ(host_.calls[1].callback, 2);
}

TEST_F(ReferenceCheck, NullFunctionsAreSkipped) {
    // Without slots 1 and 3, the nine calls of the full table shrink to the two of callback 2,
    // still in their order.
    table_.functions[0] = nullptr;
    table_.functions[2] = nullptr;
    ASSERT_EQ(Files().CheckLibraryReferencesA(doc_, &host_, nullptr, &table_), nullptr);
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].text, "LIBRARY/gone.wav");
    EXPECT_EQ(host_.calls[1].text, "bin/s.dat");
}

// No partial result passes for a check: a failed parse or a refused table
// is a record, and no callback is called.
TEST_F(ReferenceCheck, FailuresCallNoCallback) {
    // Both broken files hold a valid reference before the fault, so a check that reported as it
    // parsed would call back and fail the test.
    std::string deep = "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2'>\n<media>"
                       "<DOMBitmapItem name='a' href='LIBRARY/a.png'/>\n";
    for (int i = 0; i < 2100; ++i) deep += "<x>";
    Put("Deep.xml", 0, deep);
    Put("Bad.xml", 0, "<DOMDocument xmlns='" + kNs + "'><DOMBitmapItem href='LIBRARY/a.png'/>\n<");
    struct Case {
        const char* name;
        uint64_t domain, code;
        int64_t line;
    } cases[] = {{"Deep.xml", 0, 28, 3}, {"Bad.xml", 0, 5, 2}, {"Missing.xml", 3, 9, 0}};
    for (const Case& c : cases) {
        for (const bool library : {false, true}) {
            // Repeated before each call, as the previous failure has already overwritten the
            // planted values.
            Dirty();
            const TRSError* result =
                library ? Files().CheckLibraryReferencesB(doc_, &host_, c.name, &table_)
                        : Files().CheckLibraryReferencesA(doc_, &host_, c.name, &table_);
            ExpectRecord(result, c.domain, c.code, c.name);
            EXPECT_EQ(result->elementName, nullptr) << c.name;
            // Only parse errors have a position to compare; the line given for Missing.xml is not
            // looked at.
            if (c.domain == 0) {
                EXPECT_EQ(result->line, c.line) << c.name;
            }
        }
    }
    Dirty();
    const TRSError* refused = Files().CheckLibraryReferencesA(doc_, &host_, nullptr, nullptr);
    // The missing table has its own code for each check: 10 for the references, 11 for the library
    // files.
    ExpectRecord(refused, 3, 10);
    EXPECT_EQ(refused->elementName, nullptr);
    ExpectRecord(Files().CheckLibraryReferencesB(doc_, &host_, nullptr, nullptr), 3, 11);
    // One host served all the calls above, so this single test covers every failure.
    EXPECT_TRUE(host_.calls.empty());
}

// Each expression collects what xmllint selects for it, in document order,
// its names tested by local-name() and namespace-uri().
TEST(ReferenceExpressions, EachRowCollectsWhatXmllintSelects) {
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "no xmllint";
    // Each value carries the number of the row that must collect it, so h19 belongs to row 19 and
    // p17 to row 17. A trailing b marks a second match. The value "no" sits where no row may
    // match: a wrong parent or a foreign namespace.
    const std::string doc =
        "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2' postProcessorHRef='p17'>\n"
        "<media>\n"
        "<DOMBitmapItem name='a' href='h1'><bitmap><Bitmap href='h19'/></bitmap></DOMBitmapItem>\n"
        "<DOMSoundItem name='s' href='h2' soundDataHRef='h20' deviceSoundHRef='h21'/>\n"
        "<DOMVideoDeprecatedItem href='h3'/>\n"
        "<DOMVideoItem href='h4' videoDataHRef='h22'><VideoDataHRefs href='h23'/>"
        "<VideoDataHRefs href='h23b'/></DOMVideoItem>\n"
        "<DOMCompiledClipItem swfScmHRef='h6' livePreviewScmHRef='h7' livePreview11ScmHRef='h8'"
        " customUIScmHRef='h9'><customIcon><CustomIcon href='h10'/></customIcon>"
        "<Swc href='h11'/></DOMCompiledClipItem>\n"
        "<DOMComponentItem swfScmHRef='h12' livePreviewScmHRef='h13' livePreview11ScmHRef='h14'"
        " customUIScmHRef='h15'><customIcon><CustomIcon href='h16'/></customIcon>"
        "<Swc href='no'/></DOMComponentItem>\n"
        "<DOMBitmapItem href='h1b'><x><Bitmap href='no'/></x></DOMBitmapItem>\n"
        "<o:DOMBitmapItem xmlns:o='urn:o' href='no'/><DOMSoundItem xmlns='urn:o' href='no'/>\n"
        "</media>\n"
        "<symbols><Include href='h5'/><media><Include href='h5b'/></media></symbols>\n"
        "<swcCache><Swc href='h18'/></swcCache><d:swcCache xmlns:d='urn:o'><Swc href='no'/>"
        "</d:swcCache>\n"
        "<PrinterSettings modeData='h24' namesData='h25'/>\n"
        "<timelines><PrinterSettings modeData='no'/></timelines>\n"
        "</DOMDocument>\n";
    orvl::test::MemorySource source(doc);
    orvl::ParsingUserData context;
    vtrs::TRSError record;
    ASSERT_EQ(orvl::CollectReferences(source, context, record, 10), nullptr);
    orvl::test::TempFile file(doc);
    // xmllint's --xpath has no binding for the dkm prefix, so each dkm:Name step is rewritten into
    // a test of local name and namespace.
    const std::regex name("dkm:([A-Za-z0-9]+)");
    for (uint32_t row = 1; row <= orvl::kReferenceRows; ++row) {
        const std::string attribute = orvl::ReferenceAttribute(row);
        const std::string path =
            std::regex_replace(orvl::ReferenceExpression(row), name,
                               "*[local-name()='$1' and namespace-uri()='" + kNs + "']") +
            "/@" + attribute;
        std::string output;
        orvl::test::RunCommand(std::string(ORVALIS_XMLLINT) + " --xpath \"" + path + "\" " +
                                   orvl::test::Quoted(file.path()),
                               output);
        std::vector<std::string> selected;
        // xmllint prints a selected attribute as name="value"; the group takes the value alone.
        const std::regex value(attribute + "=\"([^\"]*)\"");
        for (std::sregex_iterator it(output.begin(), output.end(), value), end; it != end; ++it)
            selected.push_back((*it)[1]);
        std::vector<std::string> collected;
        // All rows were collected in one pass, so one row is filtered out here with its document
        // order kept.
        for (const orvl::ReferenceRecord& r : context.references)
            if (r.index == row) collected.push_back(r.value);
        EXPECT_EQ(collected, selected) << row << " " << path << "\n" << output;
        // Two empty lists would compare equal, so a row that matches nothing on either side has to
        // fail here.
        EXPECT_FALSE(collected.empty()) << row;
        for (const std::string& v : collected) EXPECT_NE(v, "no") << row;
    }
}

}  // namespace
