// Writers on document entries, entry streams handed to the host, moving an
// entry by copying, and what the zip tools and xmllint make of the results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/document_support.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"

namespace {

using orvl::test::Core;
using orvl::test::ExpectRecord;
using orvl::test::Files;

// Asks the library for the suite by its id on every call, as a host would, and views the untyped
// table it gets back as the type that belongs to that id. The id and the type have to be changed
// together, since the cast checks nothing.
const OrvalisDKMWriterSuite& Dkm() {
    const void* table = nullptr;
    orvl::GetSuiteById(ORVALIS_SUITE_DKM_WRITER, &table);
    return *static_cast<const OrvalisDKMWriterSuite*>(table);
}
const OrvalisTLFWriterSuite& Tlf() {
    const void* table = nullptr;
    orvl::GetSuiteById(ORVALIS_SUITE_TLF_WRITER, &table);
    return *static_cast<const OrvalisTLFWriterSuite*>(table);
}

// The ids are computed at compile time from the element names. timelines goes through the
// container lookup, the other three through the element lookup.
constexpr int32_t kDOMDocument = orvl::DKMElementId("DOMDocument");
constexpr int32_t kTimelines = orvl::DKMContainerId("timelines");
constexpr int32_t kDOMTimeline = orvl::DKMElementId("DOMTimeline");
constexpr int32_t kDOMSymbolItem = orvl::DKMElementId("DOMSymbolItem");

// A host's view of an exported stream: its handle and the table the library
// filled.
struct HostOut {
    // The count must be set before the table is handed over: it tells the library how many words
    // it may fill.
    HostOut() { table.count = ORVALIS_OUTPUT_STREAM_FUNCTIONS; }
    OrvalisOutputStreamTable table{};
    // Points into this same object, so a copied HostOut would still hand out the first one's
    // table.
    OrvalisOutputStreamTable* pointer = &table;
    void* handle = nullptr;
    // Passes on the stream's status, where 0 is success, and drops the number of bytes taken.
    // Whether everything arrived is shown by reading the entry back.
    uint32_t Write(const std::string& bytes) {
        uint64_t taken = 0;
        return table.Write(handle, bytes.data(), bytes.size(), &taken);
    }
    uint32_t Close() { return table.Close(handle); }
    // Clears the handle, so a second call does nothing. Several tests release without calling
    // Close first and still expect the whole entry.
    void Release() {
        if (handle != nullptr) table.Release(handle);
        handle = nullptr;
    }
};
struct HostIn {
    HostIn() { table.count = ORVALIS_INPUT_STREAM_FUNCTIONS; }
    OrvalisInputStreamTable table{};
    OrvalisInputStreamTable* pointer = &table;
    void* handle = nullptr;
    // Appends to out without clearing it. The end of the stream is a successful read of zero
    // bytes, so 70000 bytes take at least 70 full reads and one empty one; a nonzero status ends
    // the loop at once and goes to the caller.
    uint32_t ReadAll(std::string& out) {
        char buffer[1000];
        for (;;) {
            uint64_t got = 0;
            if (uint32_t status = table.Read(handle, buffer, sizeof buffer, &got)) return status;
            if (got == 0) return 0;
            out.append(buffer, got);
        }
    }
    void Release() {
        if (handle != nullptr) table.Release(handle);
        handle = nullptr;
    }
};

class EntryStreams : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so it has to cope with a
    // doc_ that was not opened.
    void SetUp() override {
        ziptest::PinTimeZone();
        ASSERT_FALSE(dir_.Path().empty());
        path_ = dir_ / "doc.dkm";
        ASSERT_EQ(Core().OpenDocumentOnFileSystem(path_.c_str(), 1, &doc_, nullptr, nullptr, nullptr),
                  nullptr);
    }
    // A test that has closed or released the document itself sets doc_ to null, which keeps the
    // handle from being closed a second time here.
    void TearDown() override {
        if (doc_ != nullptr) {
            EXPECT_EQ(Core().CloseDocument(doc_), nullptr);
        }
    }
    // Commits the package to disk. Unzipped and ExpectToolsAccept read the file at path_, so they
    // belong after this call. If the close fails, ASSERT leaves this helper with doc_ still set
    // and TearDown tries again.
    void Close() {
        ASSERT_EQ(Core().CloseDocument(doc_), nullptr);
        doc_ = nullptr;
    }
    // The entry's bytes as Info-ZIP gives them back.
    std::string Unzipped(const std::string& entry) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed command the caller still gets whatever was printed, and its own comparison then
        // fails too.
        std::string out;
        EXPECT_EQ(orvl::test::RunCommand("unzip -p " + orvl::test::Quoted(path_) + " " +
                                             orvl::test::Quoted(entry),
                                         out),
                  0);
        return out;
    }
    // Two independent readers have to accept the package, Python's and Info-ZIP's. The listed
    // entries are not looked at here; a test that cares about them makes its own listing.
    void ExpectToolsAccept() {
        std::string report;
        std::vector<orvl::test::ListedEntry> entries;
        EXPECT_TRUE(orvl::test::PythonListing(path_, entries, report)) << report;
        EXPECT_TRUE(orvl::test::UnzipAccepts(path_, report)) << report;
    }
    // Writes a small root document through a writer.
    static void WriteRoot(OrvalisWriter* w) {
        ASSERT_EQ(Dkm().BeginElementById(w, kDOMDocument), nullptr);
        ASSERT_EQ(Dkm().BeginElementById(w, kTimelines), nullptr);
        ASSERT_EQ(Dkm().BeginElementById(w, kDOMTimeline), nullptr);
        ASSERT_EQ(Dkm().EndElementById(w, kDOMTimeline), nullptr);
        ASSERT_EQ(Dkm().EndElementById(w, kTimelines), nullptr);
        ASSERT_EQ(Dkm().EndElementById(w, kDOMDocument), nullptr);
    }

    ziptest::ScratchDir dir_;
    std::string path_;
    OrvalisDKMFile* doc_ = nullptr;
};

TEST_F(EntryStreams, WritersOnEntriesGiveWellFormedEntriesThatToolsAccept) {
    OrvalisWriter* root = nullptr;
    // A null name stands for the root document, which is read back below as DOMDocument.xml at the
    // top of the package. The two flags after the name are overwrite and compress.
    ASSERT_EQ(Files().OpenDocumentWriter(doc_, nullptr, 1, 1, &root), nullptr);
    WriteRoot(root);
    ASSERT_EQ(Files().CloseDocumentWriter(doc_, root), nullptr);

    // Entry 4 on a library item, stored.
    OrvalisWriter* item = nullptr;
    // A plain name lands in the LIBRARY folder, and its space is kept as it is in the entry name.
    ASSERT_EQ(Files().OpenDocumentWriterB(doc_, "Symbol 1.xml", 1, 0, &item), nullptr);
    ASSERT_EQ(Dkm().BeginElementById(item, kDOMSymbolItem), nullptr);
    ASSERT_EQ(Dkm().EndElementById(item, kDOMSymbolItem), nullptr);
    ASSERT_EQ(Files().CloseDocumentWriterB(doc_, item), nullptr);
    Close();

    ExpectToolsAccept();
    const std::string document = Unzipped("DOMDocument.xml");
    EXPECT_NE(document.find("<DOMDocument xmlns"), std::string::npos) << document;
    EXPECT_NE(document.find("DOMTimeline"), std::string::npos);
    const std::string symbol = Unzipped("LIBRARY/Symbol 1.xml");
    EXPECT_NE(symbol.find("<DOMSymbolItem"), std::string::npos) << symbol;
    std::string report;
    // Where xmllint is not installed this step is skipped, and the text searches above are what
    // remains.
    if (orvl::test::HaveXmllint()) {
        EXPECT_TRUE(orvl::test::XmllintAccepts(document, report)) << report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(symbol, report)) << report;
    }
    const std::string listing = ziptest::PythonListing(dir_.Path(), path_);
    EXPECT_NE(listing.find("LIBRARY/Symbol 1.xml"), std::string::npos) << listing;
}

TEST_F(EntryStreams, OutputSeveralTimesTheWritersBufferReachesTheEntryWholeAndInOrder) {
    // About 1.3 MB in small steps: many buffer hand-overs, each cutting
    // somewhere inside an element.
    constexpr int kCount = 40000;
    auto name = [](int k) { return "timeline " + std::to_string(k); };
    // Runs once stored and once deflated, giving big0.xml and big1.xml in the same package. Each
    // writer is closed before the next one is opened.
    for (const uint32_t compress : {0u, 1u}) {
        const std::string entry = "big" + std::to_string(compress) + ".xml";
        OrvalisWriter* w = nullptr;
        ASSERT_EQ(Files().OpenDocumentWriter(doc_, entry.c_str(), 1, compress, &w), nullptr);
        ASSERT_EQ(Dkm().BeginElementById(w, kTimelines), nullptr);
        for (int k = 0; k < kCount; ++k) {
            ASSERT_EQ(Dkm().BeginDOMTimeline(w, name(k).c_str(), 0, nullptr), nullptr);
            ASSERT_EQ(Dkm().EndDOMTimeline(w), nullptr);
        }
        ASSERT_EQ(Dkm().EndElementById(w, kTimelines), nullptr);
        ASSERT_EQ(Files().CloseDocumentWriter(doc_, w), nullptr);
    }
    Close();
    ExpectToolsAccept();
    for (const char* entry : {"LIBRARY/big0.xml", "LIBRARY/big1.xml"}) {
        const std::string text = Unzipped(entry);
        // rfind with position 0 looks at the very start and nowhere else, so this is a starts-with
        // test that does not scan the whole text.
        ASSERT_EQ(text.rfind("<timelines xmlns:xsi=", 0), 0u) << entry;
        // The rest of the opening tag is not spelt out, so the walk starts at its closing bracket.
        std::size_t end = text.find('>');  // of the last tag checked
        for (int k = 0; k < kCount; ++k) {
            const std::string tag = "\r\n  <DOMTimeline name=\"" + name(k) + "\"/>";
            // Compares in place, from the character after the last tag checked. From k = 10000 on
            // a tag is 40 bytes long, line break and indent included, so end moves on by 40 each
            // time. A lost, doubled or swapped piece stops the test at the first k it touches,
            // where EXPECT could report thousands of failures.
            ASSERT_EQ(text.compare(end + 1, tag.size(), tag), 0) << entry << " " << k;
            end += tag.size();
        }
        // After the last timeline there may be just the closing tag, with nothing behind it.
        EXPECT_EQ(text.substr(end + 1), "\r\n</timelines>") << entry;
    }
}

TEST_F(EntryStreams, WriterVariantsCheckTheContentAsAsked) {
    // The root document is checked: a timeline cannot be its root.
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(Files().OpenDocumentWriterB(doc_, "DOMDocument.xml", 1, 1, &w), nullptr);
    EXPECT_NE(Dkm().BeginElementById(w, kDOMTimeline), nullptr);
    // The result is not checked here. The close ends this writer before the next one opens the
    // same entry with overwrite set.
    Files().CloseDocumentWriterB(doc_, w);
    // Entry 32 never checks, and TLF elements in an entry-27 writer are DKM
    // elements.
    ASSERT_EQ(Files().OpenDocumentWriterC(doc_, nullptr, 1, 1, &w), nullptr);
    EXPECT_EQ(Dkm().BeginElementById(w, kDOMTimeline), nullptr);
    EXPECT_EQ(Dkm().EndElementById(w, kDOMTimeline), nullptr);
    EXPECT_EQ(Files().CloseDocumentWriterC(doc_, w), nullptr);
    ASSERT_EQ(Files().OpenDocumentWriter(doc_, "text.xml", 1, 1, &w), nullptr);
    EXPECT_EQ(Tlf().Writebr(w, nullptr), nullptr);
    EXPECT_EQ(Files().CloseDocumentWriter(doc_, w), nullptr);
    Close();
    // The timeline that was refused as a root above is now in the root document, so it came from
    // the unchecked writer, which replaced the entry.
    EXPECT_NE(Unzipped("DOMDocument.xml").find("<DOMTimeline"), std::string::npos);
    EXPECT_NE(Unzipped("LIBRARY/text.xml").find("<br"), std::string::npos)
        << Unzipped("LIBRARY/text.xml");
}

TEST_F(EntryStreams, OverwriteFalseLeavesAnExistingEntry) {
    HostOut out;
    // After the table pointer come overwrite, compress and the folder index. Index 0 puts the
    // entry in LIBRARY, index 1 in bin.
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "a.xml", &out.handle, &out.pointer, 1, 0, 0,
                                          nullptr, 0),
              nullptr);
    ASSERT_EQ(out.Write("first"), 0u);
    ASSERT_EQ(out.Close(), 0u);
    out.Release();
    OrvalisWriter* w = nullptr;
    ExpectRecord(Files().OpenDocumentWriter(doc_, "a.xml", 0, 1, &w), 2, 10);
    ExpectRecord(Files().OpenDocumentWriter(doc_, "a.xml", 2, 1, &w), 2, 10, "a flag of 2 is not 1");
    HostOut again;
    ExpectRecord(Files().OpenEntryForWriting(doc_, "a.xml", &again.handle, &again.pointer, 0, 0,
                                             0, nullptr, 0),
                 2, 10);
    // A refused open leaves the host with nothing to release or close.
    EXPECT_EQ(again.handle, nullptr);
    EXPECT_EQ(w, nullptr);
    // Names that would leave their folder are refused.
    ExpectRecord(Files().OpenDocumentWriter(doc_, "../x.xml", 1, 1, &w), 2, 15);
    // The same kind of bad name gives record 2, 15 from the writer call but 2, 10 from the stream
    // call, which is also its answer for an entry that may not be overwritten.
    ExpectRecord(Files().OpenEntryForWriting(doc_, "../x", &again.handle, &again.pointer, 1, 0, 0,
                                             nullptr, 0),
                 2, 10);
    Close();
    EXPECT_EQ(Unzipped("LIBRARY/a.xml"), "first");
}

TEST_F(EntryStreams, ExportedStreamsCarryMethodDateAndBytes) {
    // 2021-06-15 10:20:30 in MS-DOS form.
    const uint32_t date = (2021 - 1980) << 9 | 6 << 5 | 15;
    // Hour, minute and seconds in steps of two: 10, 20 and 15 give 21135. An odd second could not
    // be represented, so the example uses an even one.
    const uint32_t time = 10 << 11 | 20 << 5 | 30 / 2;
    // The date goes in the high half and the time in the low half, the form in which the open
    // calls take it.
    const uint32_t dosDateTime = date << 16 | time;
    const std::string bytes(70000, 'x');

    // stored and named are open at the same time on different entries and written in turn, so this
    // also shows that neither stream disturbs the other.
    HostOut stored, deflated, named;
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "s.bin", &stored.handle, &stored.pointer, 1, 0, 1,
                                          &dosDateTime, 1),
              nullptr);
    // This call takes a file number in place of a name and folder. Number 2 is read back below as
    // PublishSettings.xml, and it has no compress argument although the entry turns out deflated.
    ASSERT_EQ(Files().OpenEntryForWritingC(doc_, 2, &named.handle, &named.pointer, 1, &dosDateTime),
              nullptr);
    ASSERT_EQ(stored.Write(bytes), 0u);
    ASSERT_EQ(named.Write("<settings/>"), 0u);
    // There is no Close before this, so Release has to finish the entry by itself.
    stored.Release();
    named.Release();
    // No date is passed, so the listing check for d.bin below looks for the method alone.
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "d.bin", &deflated.handle, &deflated.pointer, 1, 1,
                                          1, nullptr, 0),
              nullptr);
    ASSERT_EQ(deflated.Write(bytes), 0u);
    deflated.Release();

    // Reading back through entries 13 and 18; a missing named file is a null
    // handle.
    HostIn in, missing;
    ASSERT_EQ(Files().OpenEntryForReadingC(doc_, 1, &missing.handle, &missing.pointer), nullptr);
    EXPECT_EQ(missing.handle, nullptr);
    Close();
    ExpectToolsAccept();
    EXPECT_EQ(Unzipped("bin/s.bin"), bytes);
    EXPECT_EQ(Unzipped("bin/d.bin"), bytes);
    EXPECT_EQ(Unzipped("PublishSettings.xml"), "<settings/>");
    const std::string listing = ziptest::PythonListing(dir_.Path(), path_);
    // This becomes |21199|21135| and the listing puts the compression method right after it, 0 for
    // stored and 8 for deflated.
    const std::string dateTime = "|" + std::to_string(date) + "|" + std::to_string(time) + "|";
    // Cuts out the listing from the entry's name to the end of its line. For an entry that is not
    // there it gives an empty string, so the search in it fails and the whole listing is printed.
    auto line = [&](const std::string& name) {
        const size_t at = listing.find(name + "|");
        return at == std::string::npos ? std::string() : listing.substr(at, listing.find('\n', at) - at);
    };
    EXPECT_NE(line("bin/s.bin").find(dateTime + "0"), std::string::npos) << listing;
    EXPECT_NE(line("PublishSettings.xml").find(dateTime + "8"), std::string::npos) << listing;
    EXPECT_NE(line("bin/d.bin").find("|8"), std::string::npos) << listing;

    // The fixture's document is already closed, so TearDown does not know this one and the test
    // has to close it itself.
    OrvalisDKMFile* reader = nullptr;
    ASSERT_EQ(Core().OpenDocumentOnFileSystem(path_.c_str(), 0, &reader, nullptr, nullptr, nullptr),
              nullptr);
    std::string text;
    ASSERT_EQ(Files().OpenEntryForReading(reader, "s.bin", &in.handle, &in.pointer, 1), nullptr);
    ASSERT_EQ(in.ReadAll(text), 0u);
    EXPECT_EQ(text, bytes);
    in.Release();
    ASSERT_EQ(Files().OpenEntryForReadingC(reader, 2, &in.handle, &in.pointer), nullptr);
    // ReadAll appends, so without this the 70000 bytes of s.bin would still stand in front of the
    // settings.
    text.clear();
    ASSERT_EQ(in.ReadAll(text), 0u);
    EXPECT_EQ(text, "<settings/>");
    // The stream outlives its document; once the document is closed its
    // calls fail.
    ASSERT_EQ(Core().CloseDocument(reader), nullptr);
    char c;
    uint64_t got = 0;
    EXPECT_NE(in.table.Read(in.handle, &c, 1, &got), 0u);
    // The handle is still the host's to release, even though its document is gone and its reads
    // fail.
    in.Release();
}

TEST_F(EntryStreams, CallerTablesAreFilledUpToTheirCount) {
    HostOut out;
    // Count 3 gets exactly three words; the rest stays.
    out.table = OrvalisOutputStreamTable{};
    // HostOut's constructor had set the full count. The table was zeroed as a whole first, so a
    // word the library did not fill can be recognised as null.
    out.table.count = 3;
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "t.bin", &out.handle, &out.pointer, 1, 0, 1,
                                          nullptr, 0),
              nullptr);
    EXPECT_EQ(out.table.count, 3u);
    EXPECT_NE(out.table.Release, nullptr);
    EXPECT_NE(out.table.Flush, nullptr);
    EXPECT_EQ(out.table.Tell, nullptr);
    // This works with the short table because Release is among the words a count of 3 covers.
    out.Release();
    // A table longer than its kind, a null table, a null handle: refused.
    HostIn in;
    in.table.count = 10;
    // t.bin has been written by now, so these refusals cannot come from a missing entry.
    ExpectRecord(Files().OpenEntryForReading(doc_, "t.bin", &in.handle, &in.pointer, 1), 3, 9);
    EXPECT_EQ(in.handle, nullptr);
    ExpectRecord(Files().OpenEntryForReading(doc_, "t.bin", &in.handle, nullptr, 1), 3, 9);
    // Taken back down, so that the next call is refused for its null handle and not for the count.
    in.table.count = 9;
    ExpectRecord(Files().OpenEntryForReading(doc_, "t.bin", nullptr, &in.pointer, 1), 3, 9);
    // The numbers 1 and 2 are accepted in the test above; 3 is refused.
    ExpectRecord(Files().OpenEntryForReadingC(doc_, 3, &in.handle, &in.pointer), 3, 9);
    OrvalisWriter* w = nullptr;
    ExpectRecord(Files().OpenDocumentWriter(doc_, nullptr, 1, 1, nullptr), 2, 15);
    EXPECT_EQ(w, nullptr);
}

TEST_F(EntryStreams, ACommitWithAStreamOpenFailsAndKeepsTheUpdate) {
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(Files().OpenDocumentWriter(doc_, nullptr, 1, 1, &w), nullptr);
    WriteRoot(w);
    // Closing or saving now would commit a cut entry.
    ExpectRecord(Core().CloseDocument(doc_), 3, 5);
    ExpectRecord(Core().SaveDocument(doc_, (dir_ / "copy.dkm").c_str(), nullptr, nullptr), 3, 4);
    // The document is still open and the writer goes on.
    ASSERT_EQ(Files().CloseDocumentWriter(doc_, w), nullptr);
    Close();
    ExpectToolsAccept();
    // The closing tag is the last thing written, so finding it shows that the tail was not lost to
    // the failed commits.
    EXPECT_NE(Unzipped("DOMDocument.xml").find("</DOMDocument>"), std::string::npos);
}

TEST_F(EntryStreams, AWriterOutlivesItsReleasedDocument) {
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(Files().OpenDocumentWriter(doc_, nullptr, 1, 1, &w), nullptr);
    // Released with the writer open: the commit fails, the document goes,
    // the writer still holds what it writes to.
    ExpectRecord(Files().ReleaseDKMFileObject(doc_), 3, 5);
    doc_ = nullptr;
    WriteRoot(w);
    OrvalisDKMFile* other = nullptr;
    // Closing a writer takes a document, and the writer's own is gone, so one opened without a
    // path is passed in its place.
    ASSERT_EQ(Core().OpenDocumentOnFileSystem(nullptr, 0, &other, nullptr, nullptr, nullptr), nullptr);
    // No package is unzipped afterwards, since the commit has already failed. What counts is that
    // the writer can be used and closed.
    EXPECT_EQ(Files().CloseDocumentWriter(other, w), nullptr);
    EXPECT_EQ(Core().CloseDocument(other), nullptr);
}

TEST_F(EntryStreams, MoveByCopyKeepsBytesAndRefusesItsOwnSource) {
    HostOut out;
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "m.bin", &out.handle, &out.pointer, 1, 1, 1,
                                          nullptr, 0),
              nullptr);
    const std::string bytes(40000, 'm');
    ASSERT_EQ(out.Write(bytes), 0u);
    out.Release();
    // These names are full paths from the top of the package, unlike m.bin with folder index 1 in
    // the open call above.
    ExpectRecord(Files().MoveDocumentEntry(doc_, "bin/m.bin", "bin/m.bin"), 2, 16);
    ExpectRecord(Files().MoveDocumentEntry(doc_, "bin/m.bin", "bin//m.bin"), 2, 16,
                 "the same entry as the container reports it");
    // A source that does not exist gives the same record as a move onto itself.
    ExpectRecord(Files().MoveDocumentEntry(doc_, "bin/none", "bin/x"), 2, 16);
    ASSERT_EQ(Files().MoveDocumentEntry(doc_, "bin/m.bin", "bin/n.bin"), nullptr);
    Close();
    ExpectToolsAccept();
    EXPECT_EQ(Unzipped("bin/n.bin"), bytes);
    const std::string listing = ziptest::PythonListing(dir_.Path(), path_);
    // The copy alone would pass the check on n.bin; this one shows that the source was removed as
    // well.
    EXPECT_EQ(listing.find("bin/m.bin"), std::string::npos) << listing;
}

TEST_F(EntryStreams, ItemsReadAndWriteTheirEntries) {
    HostOut out;
    ASSERT_EQ(Files().OpenEntryForWriting(doc_, "i.bin", &out.handle, &out.pointer, 1, 0, 1,
                                          nullptr, 0),
              nullptr);
    ASSERT_EQ(out.Write("old"), 0u);
    out.Release();
    OrvalisItem* item = nullptr;
    ASSERT_EQ(Files().GetLibraryItem(doc_, "i.bin", &item, 1), nullptr);
    ASSERT_NE(item, nullptr);
    HostOut again;
    // The item takes the place of the name and folder index. Overwrite is 1, because the entry
    // already holds the old bytes.
    ASSERT_EQ(Files().OpenEntryForWritingB(doc_, item, &again.handle, &again.pointer, 1, nullptr, 0),
              nullptr);
    ASSERT_EQ(again.Write("new bytes"), 0u);
    again.Release();
    HostIn in;
    // Read back in the same open document, before any commit, so the stream has to see what the
    // running update wrote.
    ASSERT_EQ(Files().OpenEntryForReadingB(doc_, item, &in.handle, &in.pointer), nullptr);
    std::string text;
    EXPECT_EQ(in.ReadAll(text), 0u);
    EXPECT_EQ(text, "new bytes");
    in.Release();
    OrvalisItem* folder = nullptr;
    ASSERT_EQ(Files().OpenFolderItem(doc_, "f", &folder, 0), nullptr);
    // A folder has no bytes of its own, so its item is refused for reading and for writing alike.
    ExpectRecord(Files().OpenEntryForReadingB(doc_, folder, &in.handle, &in.pointer), 2, 10);
    ExpectRecord(Files().OpenEntryForWritingB(doc_, folder, &in.handle, &again.pointer, 1, nullptr, 0),
                 2, 10);
}

}  // namespace
