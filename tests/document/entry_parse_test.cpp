// Entries 3, 26 and 23: document entries read into host event tables and
// probed for their root's information, in packages of this library and of
// other tools, and the records of everything that stops them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dkm/reader/dkm_reader_driver.h"
#include "document/dkm_file.h"
#include "document/document_support.h"
#include "support/recording_events.h"
#include "support/test_input.h"

namespace {

using orvl::test::Core;
using orvl::test::EventRecorder;
using orvl::test::ExpectRecord;
using orvl::test::Files;
using Lines = std::vector<std::string>;

// Puts entries into a package, parses them through the document entries, and compares the events
// with those the same bytes give when parsed from memory. FromMemory is the reference and Parse
// the path under test; both hand their recorder to Take, and ExpectSame compares the two outcomes.
// The fixture starts with a writable package, which Put fills and Reopen turns into a read-only
// one where a test wants that. For failures, Dirty first spoils the document's record, so that a
// field left uncleared shows up in the result.
const std::string kNs = ORVALIS_NS_DKM;
// kTextItem is built from both namespace strings during start-up, so they must stay above it:
// objects in one file are initialised in the order they are defined.
const std::string kTlfNs = ORVALIS_NS_TLF;

// The writer suite has the layout of an event table. Passed as the receiver of a parse, with an
// open writer as the handle, it writes the events out again, which is how the tests copy a
// document.
const OrvalisDKMWriterSuite& Dkm() {
    const void* table = nullptr;
    orvl::GetSuiteById(ORVALIS_SUITE_DKM_WRITER, &table);
    return *static_cast<const OrvalisDKMWriterSuite*>(table);
}

// A library item holding TLF markup inside its raw "markup" container.
const std::string kTextItem = "<DOMTLFText xmlns='" + kNs +
                              "'><markup><x/><tlfTextObject><TextFlow xmlns='" + kTlfNs +
                              "'><p>hi <span>there</span></p></TextFlow></tlfTextObject></markup>"
                              "<persistentData/></DOMTLFText>";

// What a recording table received.
struct Received {
    std::vector<std::string> lines;
    std::vector<uint64_t> reports;
    // Expected to be empty for the parse under test, whatever the reference holds.
    std::vector<std::string> unbalanced;
    // Borrowed and not freed here. The tests only ask whether it is null.
    const TRSError* result = nullptr;
};

// Copies what the recorder holds, so the outcome outlives the recorder local to the caller.
Received Take(const EventRecorder& r, const TRSError* result) {
    return {r.Lines(), r.ReportCodes(), r.unbalanced, result};
}

// The events the bytes give when read from memory.
Received FromMemory(const std::string& bytes, bool withTLF, bool contentCheck) {
    // Static, so that a result pointing at it is still valid after the return. The next call uses
    // the same record again.
    static vtrs::TRSError out;
    EventRecorder r;
    orvl::test::MemorySource source(bytes);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = r.DKMTable();
    settings.dkmHandle = r.DKMHandle();
    // Without a TLF table the parse gives no TLF events, which matches entry 3; with one it
    // matches entry 26.
    if (withTLF) {
        settings.tlfEvents = r.TLFTable();
        settings.tlfHandle = r.TLFHandle();
    }
    // The caller passes true where the entry under test is read by a null name, false where it is
    // named.
    settings.contentCheck = contentCheck;
    const TRSError* result = vtrs::ToHost(orvl::ParseDKM(source, settings, out));
    return Take(r, result);
}

// Keeps one open document for the length of a test. SetUp opens it, Reopen swaps it for a new one,
// and TearDown closes whichever is current, so a test must not close it by itself.
class EntryParse : public ::testing::Test {
protected:
    void SetUp() override {
        ziptest::PinTimeZone();
        ASSERT_FALSE(dir_.Path().empty());
        path_ = dir_ / "doc.dkm";
        // Mode 1, so that Put can write entries straight away.
        doc_ = Open(path_, 1);
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp failed, and then there may be no document to close.
        if (doc_ != nullptr) {
            EXPECT_EQ(Core().CloseDocument(doc_), nullptr);
        }
    }
    static OrvalisDKMFile* Open(const std::string& path, uint32_t mode) {
        OrvalisDKMFile* doc = nullptr;
        EXPECT_EQ(Core().OpenDocumentOnFileSystem(path.c_str(), mode, &doc, nullptr, nullptr, nullptr),
                  nullptr);
        return doc;
    }
    // Reopens the package for reading.
    void Reopen() {
        // Closing commits what mode 1 wrote, so it has to come before the open for reading. The
        // old handle and whatever it owned are gone after this.
        ASSERT_EQ(Core().CloseDocument(doc_), nullptr);
        doc_ = Open(path_, 0);
        ASSERT_NE(doc_, nullptr);
    }
    // Writes bytes into an entry (folder 5 is the package root).
    void Put(const char* name, int32_t folder, const std::string& bytes, uint32_t compress = 1) {
        OrvalisOutputStreamTable table{};
        // The caller states how many function slots the table has before the call. The entry fills
        // them through the pointer, so Write, Close and Release can be used only after it
        // succeeded.
        table.count = ORVALIS_OUTPUT_STREAM_FUNCTIONS;
        OrvalisOutputStreamTable* pointer = &table;
        void* handle = nullptr;
        ASSERT_EQ(Files().OpenEntryForWriting(doc_, name, &handle, &pointer, 1, compress, folder,
                                              nullptr, 0),
                  nullptr);
        uint64_t taken = 0;
        EXPECT_EQ(table.Write(handle, bytes.data(), bytes.size(), &taken), 0u);
        // Close finishes the entry and reports whether that worked. Release comes last, since the
        // handle is still needed for Close.
        EXPECT_EQ(table.Close(handle), 0u);
        table.Release(handle);
    }
    // An entry's bytes through entry 13.
    static std::string Bytes(OrvalisDKMFile* doc, const char* name, int32_t folder) {
        OrvalisInputStreamTable table{};
        table.count = ORVALIS_INPUT_STREAM_FUNCTIONS;
        OrvalisInputStreamTable* pointer = &table;
        void* handle = nullptr;
        std::string out;
        EXPECT_EQ(Files().OpenEntryForReading(doc, name, &handle, &pointer, folder), nullptr);
        // A failed open has already been reported above. The table holds no functions to call
        // then, so the result is an empty string.
        if (handle == nullptr) return out;
        char buffer[4096];
        // The start value 1 only lets the loop begin; a read of zero bytes ends it. A 5000-byte
        // entry therefore takes at least three reads, the last one empty.
        for (uint64_t got = 1; got != 0;) {
            EXPECT_EQ(table.Read(handle, buffer, sizeof buffer, &got), 0u);
            out.append(buffer, got);
        }
        table.Release(handle);
        return out;
    }
    static Received Parse(OrvalisDKMFile* doc, const char* name, bool withTLF) {
        EventRecorder r;
        // Entry 26 takes both tables before the name and both handles after it; entry 3 has one of
        // each.
        const TRSError* result =
            withTLF ? Files().ParseDocumentB(doc, r.DKMTable(), r.TLFTable(), name, r.DKMHandle(),
                                             r.TLFHandle())
                    : Files().ParseDocument(doc, r.DKMTable(), name, r.DKMHandle());
        return Take(r, result);
    }
    // The object behind the handle, for reaching the record and the probe texts that the suites do
    // not hand out directly.
    orvl::DKMFile& Doc() { return *orvl::DocumentFromHandle(doc_); }
    void Dirty() {
        Doc().record.line = 77;
        Doc().record.elementName = "stale";
        Doc().record.attributeValue = "stale";
    }

    ziptest::ScratchDir dir_;
    std::string path_;
    // Null before SetUp has opened it, and after an open that failed.
    OrvalisDKMFile* doc_ = nullptr;
};

// Results are compared only as null or not, and reports only by code. Tests that care about the
// record's fields check them separately.
void ExpectSame(const Received& got, const Received& expected, const std::string& what) {
    EXPECT_EQ(got.lines, expected.lines) << what;
    EXPECT_EQ(got.reports, expected.reports) << what;
    EXPECT_TRUE(got.unbalanced.empty()) << what;
    EXPECT_EQ(got.result == nullptr, expected.result == nullptr) << what;
}

// A document copied through the writer suite into a package, read back by
// entries 3 and 26, gives the events its bytes give from memory; copied by
// entry 3 into a second package's writer it comes out byte for byte.
TEST_F(EntryParse, EntriesGiveTheEventsOfTheirBytesAndCopyUnchanged) {
    const std::string skeleton = orvl::test::ReadTestData("dkm/document_skeleton.xml");
    ASSERT_FALSE(skeleton.empty());
    {
        OrvalisWriter* w = nullptr;
        // The null name stands for the root document, which is read back below as
        // "DOMDocument.xml" from the package root.
        ASSERT_EQ(Files().OpenDocumentWriter(doc_, nullptr, 1, 1, &w), nullptr);
        static vtrs::TRSError out;
        orvl::test::MemorySource source(skeleton);
        orvl::DKMParseSettings settings;
        settings.dkmEvents = &Dkm();
        settings.dkmHandle = w;
        // The parser drives the writer directly: the skeleton's events become the entry's markup.
        ASSERT_EQ(orvl::ParseDKM(source, settings, out), nullptr);
        ASSERT_EQ(Files().CloseDocumentWriter(doc_, w), nullptr);
    }
    Put("Text 1.xml", 0, kTextItem, 0);
    Reopen();

    // The reference is what the writer produced, not the skeleton, because those are the bytes the
    // entry holds and the two may be formatted differently.
    const std::string root = Bytes(doc_, "DOMDocument.xml", 5);
    ASSERT_NE(root.find("DOMTimeline"), std::string::npos) << root;
    const Received rootRead = Parse(doc_, nullptr, false);
    EXPECT_EQ(rootRead.result, nullptr);
    // Guards the comparison below, which two empty event lists would pass as well.
    EXPECT_GT(rootRead.lines.size(), 20u);
    ExpectSame(rootRead, FromMemory(root, false, true), "root");
    ExpectSame(Parse(doc_, nullptr, true), FromMemory(root, true, true), "root, 26");
    for (const bool tlf : {false, true}) {
        const Received text = Parse(doc_, "Text 1.xml", tlf);
        ExpectSame(text, FromMemory(kTextItem, tlf, false), tlf ? "item, 26" : "item");
        bool sawTLF = false;
        // TLF events are recorded with a "T:" prefix. They must appear through entry 26 and be
        // absent through entry 3, where the same markup stays raw content.
        for (const std::string& line : text.lines) sawTLF |= line.starts_with("T:");
        EXPECT_EQ(sawTLF, tlf);
    }

    // The copy, by entry 3 into the writer suite.
    const std::string copyPath = dir_ / "copy.dkm";
    OrvalisDKMFile* copy = Open(copyPath, 1);
    ASSERT_NE(copy, nullptr);
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(Files().OpenDocumentWriter(copy, nullptr, 1, 1, &w), nullptr);
    // Events from the first package go straight into the second package's writer, with no recorder
    // between them.
    EXPECT_EQ(Files().ParseDocument(doc_, &Dkm(), nullptr, w), nullptr);
    ASSERT_EQ(Files().CloseDocumentWriter(copy, w), nullptr);
    ASSERT_EQ(Core().CloseDocument(copy), nullptr);
    copy = Open(copyPath, 0);
    // Byte equality can be asked for because the source was itself written by this writer, so
    // writing its events once more must change nothing.
    EXPECT_EQ(Bytes(copy, "DOMDocument.xml", 5), root);
    EXPECT_EQ(Core().CloseDocument(copy), nullptr);
}

// Packages made by Info-ZIP zip (stored and deflated) and by Python's
// zipfile read as the package's own.
TEST_F(EntryParse, PackagesOfOtherToolsReadLikeTheirBytes) {
    if (!orvl::test::HavePython()) GTEST_SKIP() << "no Python";
    const std::string skeleton = orvl::test::ReadTestData("dkm/document_skeleton.xml");
    const std::string tree = dir_ / "tree";
    std::string output;
    ASSERT_EQ(orvl::test::RunCommand("mkdir -p " + tree + "/LIBRARY && cd " + tree +
                                         " && printf 'application/vnd.zunda.dkm' > mimetype",
                                     output),
              0)
        << output;
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before a tool packs it.
    std::ofstream(tree + "/DOMDocument.xml", std::ios::binary) << skeleton;
    std::ofstream(tree + "/LIBRARY/Text 1.xml", std::ios::binary) << kTextItem;
    const std::string script = dir_ / "make.py";
    std::ofstream(script) << "import sys, zipfile, os\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    for n in ['mimetype', 'DOMDocument.xml', 'LIBRARY/Text 1.xml']:\n"
                             "        z.write(os.path.join(sys.argv[2], n), n, zipfile.ZIP_DEFLATED)\n";
    // The first command stores the entries, the second deflates them at level 9, and Python
    // deflates them too, "mimetype" included.
    const std::string makers[] = {
        "cd " + tree + " && zip -q -X -0 -r " + (dir_ / "a.zip") + " mimetype DOMDocument.xml LIBRARY",
        "cd " + tree + " && zip -q -X -9 -r " + (dir_ / "b.zip") + " mimetype DOMDocument.xml LIBRARY",
        std::string(ORVALIS_PYTHON) + " " + script + " " + (dir_ / "c.zip") + " " + tree,
    };
    // One reference serves all archives, since packing does not change the bytes. The root is read
    // by a null name and so with the content check, the item without it.
    const Received root = FromMemory(skeleton, true, true);
    const Received text = FromMemory(kTextItem, true, false);
    // A reference that stopped early could match an archive that fails in the same way.
    ASSERT_EQ(root.result, nullptr);
    for (size_t m = 0; m < std::size(makers); ++m) {
        ASSERT_EQ(orvl::test::RunCommand(makers[m], output), 0) << makers[m] << output;
        // Builds the name from the index: 0 gives "a.zip", 2 gives "c.zip". The commands must keep
        // that order.
        OrvalisDKMFile* doc = Open(dir_ / std::string(1, static_cast<char>('a' + m)) + ".zip", 0);
        ASSERT_NE(doc, nullptr) << m;
        ExpectSame(Parse(doc, nullptr, true), root, makers[m]);
        // The name comes without a folder and is found below "LIBRARY/", where the tools packed
        // it.
        ExpectSame(Parse(doc, "Text 1.xml", true), text, makers[m]);
        EXPECT_EQ(Core().CloseDocument(doc), nullptr);
    }
}

TEST_F(EntryParse, TablesAreCheckedBeforeTheEntryIsOpened) {
    Put("DOMDocument.xml", 5, "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2'/>");
    // A DKM table may have fewer than 236 words, and 237 is refused; a TLF table must have exactly
    // 29, as 28 and 30 both fail. Without TLF the second number has no effect.
    struct Case {
        uint64_t dkmWords, tlfWords;
        bool withTLF, accepted;
    } cases[] = {
        {237, 29, false, false}, {236, 29, true, true}, {236, 30, true, false},
        {236, 28, true, false},  {3, 29, false, true},  {1, 29, true, true},
    };
    for (const Case& c : cases) {
        EventRecorder r;
        r.SetDKMCount(c.dkmWords);
        r.SetTLFCount(c.tlfWords);
        Dirty();
        const TRSError* result =
            c.withTLF ? Files().ParseDocumentB(doc_, r.DKMTable(), r.TLFTable(), nullptr,
                                               r.DKMHandle(), r.TLFHandle())
                      : Files().ParseDocument(doc_, r.DKMTable(), nullptr, r.DKMHandle());
        const std::string what = std::to_string(c.dkmWords) + "/" + std::to_string(c.tlfWords);
        if (c.accepted) {
            EXPECT_EQ(result, nullptr) << what;
            // Only the slots the table holds are called.
            for (const auto& e : r.events) EXPECT_LT(e.entry, c.dkmWords) << what << " " << e.name;
        } else {
            ExpectRecord(result, ORVALIS_DOMAIN_INTERFACE, 3, what.c_str());
            EXPECT_EQ(result->line, 0) << what;
            EXPECT_EQ(result->elementName, nullptr) << what;
            // No event may have reached the host, so the check comes before reading starts.
            EXPECT_TRUE(r.events.empty()) << what;
        }
    }
    EventRecorder r;
    // A missing table gives the same record as one with a wrong count.
    ExpectRecord(Files().ParseDocument(doc_, nullptr, nullptr, r.DKMHandle()),
                 ORVALIS_DOMAIN_INTERFACE, 3, "no table");
}

TEST_F(EntryParse, EntriesThatCannotBeOpenedAreRecords) {
    EventRecorder r;
    // A name that does not exist and names with a "." or ".." segment end in the same record.
    for (const char* name : {"Missing.xml", "../DOMDocument.xml", "a/./b.xml"}) {
        Dirty();
        const TRSError* result = Files().ParseDocument(doc_, r.DKMTable(), name, r.DKMHandle());
        ExpectRecord(result, ORVALIS_DOMAIN_DKM_READER, 9, name);
        EXPECT_EQ(result->elementName, nullptr) << name;
    }
    // The recorder served the whole loop, so this covers the three names together.
    EXPECT_TRUE(r.events.empty());
    const char* text = nullptr;
    ExpectRecord(Files().ParseDocumentEx(doc_, "Missing.xml", &text, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr),
                 ORVALIS_DOMAIN_DKM_READER, 9);
    // A probe that cannot open its entry must leave the caller's pointers alone.
    EXPECT_EQ(text, nullptr);
    // A null document is refused by the interface domain, while an entry that cannot be opened
    // belongs to the reader's.
    ExpectRecord(Files().ParseDocument(nullptr, r.DKMTable(), nullptr, r.DKMHandle()),
                 ORVALIS_DOMAIN_INTERFACE, 2);
}

// Only a null name checks the root document's content: the name
// "DOMDocument.xml" given explicitly reads the same entry unchecked.
TEST_F(EntryParse, ContentCheckOnlyForANullName) {
    const std::string timeline = "<DOMTimeline xmlns='" + kNs + "' name='t'/>";
    // Well-formed markup whose root is not the document element, so only the content check finds
    // something to report. The package is still in mode 1: an entry can be parsed once it has been
    // put.
    Put("DOMDocument.xml", 5, timeline);
    const Received checked = Parse(doc_, nullptr, false);
    const Received unchecked = Parse(doc_, "DOMDocument.xml", false);
    ExpectSame(checked, FromMemory(timeline, false, true), "null name");
    ExpectSame(unchecked, FromMemory(timeline, false, false), "explicit name");
    // The two lists differ and the unchecked one is empty, so the checked read must have reported
    // something.
    EXPECT_NE(checked.reports, unchecked.reports);
    EXPECT_TRUE(unchecked.reports.empty());
}

// Malformed XML and a parse limit end the parse with a domain-0 record
// (cleared first, severity 3, its own text), also handed to OnError; a
// reader diagnostic that stops the parse is returned as OnError received it.
TEST_F(EntryParse, StopsAreRecordsWithTheirPosition) {
    std::string deep = "<DOMDocument xmlns='" + kNs + "' xmlns:n='urn:n' dkmVersion='2.2'>\n";
    for (int i = 0; i < 2100; ++i) deep += "<n:a>";
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t domain, code;
        int64_t line;
    } cases[] = {
        {"Bad.xml", "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2'>\n<timelines></x>", 0, 7, 2},
        {"Deep.xml", deep, 0, 28, 2},
        {"Empty.xml", "", 0, 3, 1},
        // DOMDocument without its required version: a fatal report.
        {"NoVersion.xml", "<DOMDocument xmlns='" + kNs + "'\n width='10'/>", 3, 6, 1},
    };
    for (const Case& c : cases) Put(c.name, 0, c.bytes);
    for (const Case& c : cases) {
        EventRecorder r;
        Dirty();
        const TRSError* result = Files().ParseDocument(doc_, r.DKMTable(), c.name, r.DKMHandle());
        ExpectRecord(result, c.domain, c.code, c.name);
        EXPECT_EQ(result->line, c.line) << c.name;
        EXPECT_STRNE(result->message, "") << c.name;
        EXPECT_EQ(result->attributeValue, nullptr) << c.name;
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(r.reports.empty()) << c.name;
        // The last report is the one that stopped the parse. It must agree with the returned
        // record in code, line and severity.
        EXPECT_EQ(r.reports.back().code, c.code) << c.name;
        EXPECT_EQ(r.reports.back().line, c.line) << c.name;
        EXPECT_EQ(r.reports.back().severity, 3u) << c.name;
        // For the XML domain the message is the library's own text for the code and no element is
        // named. A reader record may name one, so nothing is asked of it here.
        if (c.domain == 0) {
            EXPECT_EQ(std::string(result->message), GetErrorMessage(0, static_cast<uint32_t>(c.code))) << c.name;
            EXPECT_EQ(result->elementName, nullptr) << c.name;
        }
    }
}

TEST_F(EntryParse, ProbeReadsTheRootStartTagOnly) {
    // The markup after the root's start tag is broken, so the probe can succeed only by stopping
    // at that tag.
    Put("DOMDocument.xml", 5,
        "<DOMDocument xmlns='" + kNs +
            "' dkmVersion='2.4' creatorInfo='A &amp; B' platform='Linux' versionInfo='v 1'"
            " majorVersion='12' minorVersion='-1' buildNumber='x'><timelines></broken>");
    Put("Other.xml", 0, "<DOMSymbolItem xmlns='" + kNs + "' name='s'>\n</DOMSymbolItem>\n");
    Put("Plain.xml", 0, "<DOMDocument dkmVersion='2.4'/>");
    // Ends inside an attribute value, so the start tag is never complete.
    Put("Bad.xml", 0, "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.4");

    const char* texts[4] = {};
    // Seven is neither of the values expected below, so a 0 shows that the probe wrote it and did
    // not just leave the number alone.
    uint32_t numbers[3] = {7, 7, 7};
    auto probe = [&](const char* name) {
        return Files().ParseDocumentEx(doc_, name, &texts[0], &texts[1], &texts[2], &texts[3],
                                       &numbers[0], &numbers[1], &numbers[2]);
    };
    Dirty();
    ASSERT_EQ(probe(nullptr), nullptr);
    EXPECT_STREQ(texts[0], "2.4");
    // Attribute values arrive with their entities resolved.
    EXPECT_STREQ(texts[1], "A & B");
    EXPECT_STREQ(texts[2], "Linux");
    EXPECT_STREQ(texts[3], "v 1");
    EXPECT_EQ(numbers[0], 12u);
    EXPECT_EQ(numbers[1], 0u);  // negative: not taken
    EXPECT_EQ(numbers[2], 0u);  // not a number
    // The texts are the document's until its next probe.
    EXPECT_EQ(texts[1], Doc().documentInfo[1].c_str());
    EventRecorder r;
    // Unlike the probe, a full parse of the same entry meets the broken end tag and fails. The
    // texts of the earlier probe must survive it.
    EXPECT_NE(Files().ParseDocument(doc_, r.DKMTable(), nullptr, r.DKMHandle()), nullptr);
    EXPECT_STREQ(texts[1], "A & B");

    // Read to the end without a root DOMDocument in the DKM namespace: no
    // element found, where the entry ended; the outs are left alone.
    const char* kept = texts[0];
    for (const char* name : {"Other.xml", "Plain.xml"}) {
        Dirty();
        const TRSError* result = probe(name);
        ExpectRecord(result, ORVALIS_DOMAIN_XML_PARSER, 3, name);
        // The name's first letter picks the expected line: 3 for "Other.xml", 1 for "Plain.xml".
        EXPECT_EQ(result->line, name[0] == 'O' ? 3 : 1) << name;
        EXPECT_EQ(result->elementName, nullptr) << name;
        EXPECT_EQ(result->attributeValue, nullptr) << name;
        EXPECT_STREQ(result->message, "No element found");
        // Compares the pointer, which shows that the failed probe did not write the out at all.
        EXPECT_EQ(texts[0], kept);
    }
    const TRSError* bad = probe("Bad.xml");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->domain, uint64_t{ORVALIS_DOMAIN_XML_PARSER});
    // Code 28 is what the deeply nested entry stops with. A start tag that is cut off must be told
    // apart from that.
    EXPECT_NE(bad->code, 28u);

    // Every out may be null.
    EXPECT_EQ(Files().ParseDocumentEx(doc_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr),
              nullptr);
}

}  // namespace
