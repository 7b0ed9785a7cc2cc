// Suite 4: its table, the frame every entry shares, documents without a
// container, writers on a host stream and their release.
#include <gtest/gtest.h>

#include <string>

#include "document/dkm_file.h"
#include "document/failing_allocation.h"
#include "frame/context/context.h"
#include "frame/io/host_fakes.h"
#include "frame/suites.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_writer_core.h"
#include "dkm/writer/dkm_writer_context.h"

namespace {

using orvl::DKMFile;
using orvl::test::AllocationFailed;
using orvl::test::FailAllocation;
using orvl::DocumentFromHandle;

// The lookup yields an untyped pointer, so the id and the type in the cast must change together.
// EXPECT is used because ASSERT can't stand in a function that returns a value.
const OrvalisDKMFileSuite& Suite() {
    const void* table = nullptr;
    EXPECT_EQ(orvl::GetSuiteById(ORVALIS_SUITE_DKM_FILE, &table), 0u);
    return *static_cast<const OrvalisDKMFileSuite*>(table);
}

// The ASSERT keeps the lines below from reading through null, but it leaves only this helper and
// not the test. Callers pass the entry number or the case as what, which tells the many similar
// calls apart in a failure message.
void ExpectRecord(const TRSError* e, uint64_t domain, uint64_t code, const char* what = "") {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->domain, domain) << what;
    EXPECT_EQ(e->code, code) << what;
    EXPECT_EQ(e->severity, uint64_t{ORVALIS_SEVERITY_FATAL}) << what;
}

void ExpectUnknown(const TRSError* e, const char* what) {
    ExpectRecord(e, ORVALIS_DOMAIN_INTERFACE, 2, what);
}

// Each test gets a document of its own, made by CreateDKMFile and therefore without a container.
// TearDown also checks that its release returns no record, so a test must not release doc itself.
class DocumentFileSuite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(suite.CreateDKMFile(&doc), nullptr); }
    void TearDown() override { EXPECT_EQ(suite.ReleaseDKMFileObject(doc), nullptr); }

    DKMFile& Doc() { return *DocumentFromHandle(doc); }
    // For handles of live DKM writers only: with a context of another type the pointer cast gives
    // null, and there is nothing to refer to.
    orvl::OrvalisDKMWriterData& Context(OrvalisWriter* w) {
        return *dynamic_cast<orvl::OrvalisDKMWriterData*>(orvl::ContextFromWriterHandle(w));
    }
    // Leaves something in the record that clearing must remove.
    void Dirty() {
        Doc().record.line = 77;
        Doc().record.elementName = "stale";
    }

    // A handle that is not a writer: what a failed creation must overwrite.
    OrvalisWriter* WriterHandleForCheck() { return reinterpret_cast<OrvalisWriter*>(&sentinel); }

    const OrvalisDKMFileSuite& suite = Suite();
    OrvalisDKMFile* doc = nullptr;
    int sentinel = 0;
};

TEST_F(DocumentFileSuite, TableAndEntriesThatNeedAContainer) {
    // The table is read as 64-bit words. With a count of 34 the loop looks at words 1 to 33, so an
    // entry left null is reported by its index.
    EXPECT_EQ(suite.count, 34u);
    const auto* words = reinterpret_cast<const uint64_t*>(&suite);
    for (uint64_t k = 1; k < suite.count; ++k) EXPECT_NE(words[k], 0u) << k;
    EXPECT_EQ(suite.ReservedDKMFile17(nullptr), nullptr);
    EXPECT_EQ(suite.ReservedDKMFile17(doc), nullptr);

    // A document made by entry 2 has no container: those entries refuse.
    OrvalisWriter* w = nullptr;
    OrvalisItem* item = nullptr;
    void* handle = nullptr;
    // Both tables start zeroed and the out-pointers null, so the checks at the end of the test
    // show that no refused entry filled in a result.
    OrvalisInputStreamTable in{};
    OrvalisInputStreamTable* inp = &in;
    OrvalisOutputStreamTable out{};
    OrvalisOutputStreamTable* outp = &out;
    OrvalisXmlTree* tree = nullptr;
    const char* texts[4] = {};
    uint32_t numbers[3] = {};
    const uint64_t events[1] = {1};
    // The pairs follow the kind of work: entries that parse, list or read give 3 and 9, opening a
    // document writer gives 2 and 15, opening an entry for writing 2 and 10, and the entries that
    // change items have codes of their own from 16 to 20.
    ExpectRecord(suite.ParseDocument(doc, events, nullptr, nullptr), 3, 9, "3");
    ExpectRecord(suite.OpenDocumentWriterB(doc, nullptr, 1, 1, &w), 2, 15, "4");
    ExpectRecord(suite.MoveDocumentEntry(doc, "a", "b"), 2, 16, "6");
    // The item entries refuse with their own records (all the document's
    // one record, so each is looked at before the next call).
    ExpectRecord(suite.OpenFolderItem(doc, "a", &item, 0), 2, 17, "7");
    ExpectRecord(suite.DeleteLibraryItem(doc, item), 2, 18, "8");
    ExpectRecord(suite.MoveLibraryItem(doc, item, "b", 0), 2, 20, "9");
    ExpectRecord(suite.CopyLibraryItem(doc, item, "b", &item, 1, 0), 2, 19, "10");
    ExpectRecord(suite.ListLibraryItems(doc, 0, &item, 0), 3, 9, "11");
    ExpectRecord(suite.GetLibraryItem(doc, "a", &item, 0), 3, 9, "12");
    EXPECT_EQ(item, nullptr);
    ExpectRecord(suite.OpenEntryForReading(doc, "a", &handle, &inp, 0), 3, 9, "13");
    ExpectRecord(suite.OpenEntryForReadingB(doc, item, &handle, &inp), 3, 9, "14");
    ExpectRecord(suite.OpenEntryForWriting(doc, "a", &handle, &outp, 1, 1, 0, nullptr, 0), 2, 10, "15");
    ExpectRecord(suite.OpenEntryForWritingB(doc, item, &handle, &outp, 1, nullptr, 0), 2, 10, "16");
    ExpectRecord(suite.OpenEntryForReadingC(doc, 0, &handle, &inp), 3, 9, "18");
    ExpectRecord(suite.OpenEntryForWritingC(doc, 0, &handle, &outp, 1, nullptr), 2, 10, "19");
    const uint64_t callbacks[4] = {3, 0, 0, 0};
    ExpectRecord(suite.CheckLibraryReferencesA(doc, nullptr, nullptr, callbacks), 3, 9, "20");
    ExpectRecord(suite.CheckLibraryReferencesB(doc, nullptr, nullptr, callbacks), 3, 9, "21");
    // This entry and the two name entries below work on the string alone, so they succeed without
    // a container: "a" becomes "LIBRARY/a".
    EXPECT_STREQ(suite.GetItemPath(doc, "a", 0), "LIBRARY/a");
    ExpectRecord(suite.ParseDocumentEx(doc, nullptr, &texts[0], &texts[1], &texts[2], &texts[3],
                                       &numbers[0], &numbers[1], &numbers[2]),
                 3, 9, "23");
    EXPECT_STREQ(suite.EscapeItemNameEntry(doc, "a"), "a");
    EXPECT_STREQ(suite.MakeScriptIdentifierEntry(doc, "a"), "a");
    ExpectRecord(suite.ParseDocumentB(doc, events, nullptr, nullptr, nullptr, nullptr), 3, 9, "26");
    ExpectRecord(suite.OpenDocumentWriter(doc, nullptr, 1, 1, &w), 2, 15, "27");
    ExpectRecord(suite.LoadEntryXmlTree(doc, 0, &tree), 3, 9, "31");
    ExpectRecord(suite.OpenDocumentWriterC(doc, nullptr, 1, 1, &w), 2, 15, "32");
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(in.count, 0u);
    EXPECT_EQ(out.count, 0u);
}

TEST_F(DocumentFileSuite, NullDocumentIsRefused) {
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    ExpectUnknown(suite.CreateStreamDocumentWriter(nullptr, &w, &stream, stream.Table(), 0), "30");
    EXPECT_EQ(w, nullptr);
    // A null writer alone is accepted when the document is valid, so it is the null document that
    // causes these three refusals.
    ExpectUnknown(suite.CloseDocumentWriter(nullptr, nullptr), "28");
    ExpectUnknown(suite.CloseDocumentWriterB(nullptr, nullptr), "5");
    ExpectUnknown(suite.CloseDocumentWriterC(nullptr, nullptr), "33");
    // Slot 2 of the fake counts writes: the refusal came before anything reached the host's
    // stream.
    EXPECT_EQ(stream.n[2], 0);
}

TEST(DocumentFileObjects, CreateAndReleaseDocuments) {
    const OrvalisDKMFileSuite& suite = Suite();
    EXPECT_EQ(suite.ReleaseDKMFileObject(nullptr), nullptr);
    ExpectUnknown(suite.CreateDKMFile(nullptr), "null out-pointer");

    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(suite.CreateDKMFile(&doc), nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(orvl::IsLiveDocument(doc));
    EXPECT_FALSE(DocumentFromHandle(doc)->HasContainer());
    EXPECT_EQ(DocumentFromHandle(doc)->record.code, 0u);
    EXPECT_EQ(suite.ReleaseDKMFileObject(doc), nullptr);
    // The handle is used here only to ask whether it is still registered; after the release
    // nothing may be read through it.
    EXPECT_FALSE(orvl::IsLiveDocument(doc));
}

TEST(DocumentFileObjects, FailedCreationReturnsARecordAndNoDocument) {
    const OrvalisDKMFileSuite& suite = Suite();
    // Every allocation the creation makes, failing in turn.
    for (long n = 0;; ++n) {
        // Any non-null value will do. It is never followed, and it makes the null check after a
        // failure prove that the creation overwrote the pointer.
        OrvalisDKMFile* doc = reinterpret_cast<OrvalisDKMFile*>(&n);
        FailAllocation(n);
        const TRSError* e = suite.CreateDKMFile(&doc);
        // Fetched right after the call and before the assertions, which may allocate memory
        // themselves. When no failure was hit, n has passed the last allocation of the creation
        // and the loop can end.
        const bool failed = AllocationFailed();
        if (!failed) {
            EXPECT_EQ(e, nullptr);
            ASSERT_NE(doc, nullptr);
            // At least one round must have failed before the first success; otherwise the loop
            // would end at n = 0 without having tested a failure.
            EXPECT_GE(n, 1) << "the document and its registration both allocate";
            EXPECT_EQ(suite.ReleaseDKMFileObject(doc), nullptr);
            break;
        }
        // There is no document to hold the record in this case, yet the caller still gets one with
        // domain and code filled in.
        ExpectRecord(e, ORVALIS_DOMAIN_DKM_READER, 3, "allocation failure");
        EXPECT_EQ(doc, nullptr) << n;
    }
}

TEST_F(DocumentFileSuite, StreamWriterIsATLFWriterOnItsOwn) {
    fake::OutStream stream;
    // The flag: only 1 writes defaults.
    for (uint32_t flag : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        OrvalisWriter* w = nullptr;
        ASSERT_EQ(suite.CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), flag), nullptr);
        ASSERT_NE(w, nullptr);
        orvl::OrvalisDKMWriterData& c = Context(w);
        // The flag is compared with 1 and not tested for non-zero: 2 and 0xFFFFFFFF count as off,
        // just like 0.
        EXPECT_EQ(c.defaultsWritten, flag == 1 ? 1u : 0u) << flag;
        EXPECT_EQ(c.contentCheck, 0);
        // Already 1 although no DOMDocument was begun, and content checks are off, so this writer
        // can take elements without a document around them.
        EXPECT_EQ(c.rootBegun, 1);
        EXPECT_EQ(c.uriList.back(), orvl::kDKMNamespaceURI);
        EXPECT_EQ(c.supportedMajor, 2.0);
        EXPECT_EQ(c.supportedMinor, 4.0);
        EXPECT_EQ(c.tlf.baseId, 1u);
        // The callbacks are the TLF functions and not BeginDKMElement and EndDKMElement, so
        // elements begun through them go by the TLF writer's rules.
        EXPECT_EQ(c.tlf.startElement, &orvl::BeginTLFElement);
        EXPECT_EQ(c.tlf.endElement, &orvl::EndTLFElement);
        EXPECT_EQ(c.hostOutput.handle(), &stream);
        // The writer only borrows the stream. The count of zero releases after the loop shows the
        // same from the host's side, over four writers created and closed.
        EXPECT_FALSE(c.hostOutput.owns());
        EXPECT_EQ(suite.CloseDocumentWriter(doc, w), nullptr);
    }
    // The host's stream is never released by the library.
    EXPECT_EQ(stream.n[1], 0);
}

TEST_F(DocumentFileSuite, StreamWriterFailuresLeaveNoWriter) {
    fake::OutStream stream;
    OrvalisWriter* w = WriterHandleForCheck();
    Dirty();
    ExpectRecord(suite.CreateStreamDocumentWriter(doc, &w, nullptr, stream.Table(), 0),
                 ORVALIS_DOMAIN_WRITER, 15, "null stream");
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(Doc().record.line, 0);
    EXPECT_EQ(Doc().record.elementName, nullptr);
    EXPECT_STREQ(Doc().record.message, "Unable to create a root writer");

    w = WriterHandleForCheck();
    // A table of 7 functions is refused at creation, while tables of 6 and even of 1 are accepted
    // in the closing test further down.
    ExpectRecord(suite.CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(7), 0),
                 ORVALIS_DOMAIN_WRITER, 15, "table of 7 functions");
    EXPECT_EQ(w, nullptr);
    // With a valid document, a null out-pointer gives the writer record 15, unlike CreateDKMFile,
    // which answers with the interface record.
    ExpectRecord(suite.CreateStreamDocumentWriter(doc, nullptr, &stream, stream.Table(), 0),
                 ORVALIS_DOMAIN_WRITER, 15, "null out-pointer");

    // Every allocation of the creation, failing in turn.
    for (long n = 0;; ++n) {
        w = WriterHandleForCheck();
        FailAllocation(n);
        const TRSError* e = suite.CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0);
        const bool failed = AllocationFailed();
        if (!failed) {
            ASSERT_EQ(e, nullptr);
            EXPECT_EQ(suite.CloseDocumentWriter(doc, w), nullptr);
            break;
        }
        ExpectRecord(e, ORVALIS_DOMAIN_WRITER, 15, "allocation failure");
        EXPECT_EQ(w, nullptr) << n;
    }
    // Covers the refusals, the failed allocations and also the last round, which created and
    // closed a writer. As that writer held no text, closing it called no host function either.
    EXPECT_EQ(stream.n, (std::array<int, 16>{}));
}

TEST_F(DocumentFileSuite, ReleasingAWriterHandsOverItsTextAndReportsAFailingStream) {
    EXPECT_EQ(suite.CloseDocumentWriter(doc, nullptr), nullptr);
    EXPECT_EQ(suite.CloseDocumentWriterB(doc, nullptr), nullptr);
    EXPECT_EQ(suite.CloseDocumentWriterC(doc, nullptr), nullptr);

    using Close = TRSError* (*)(OrvalisDKMFile*, OrvalisWriter*);
    const Close closers[] = {suite.CloseDocumentWriter, suite.CloseDocumentWriterB,
                             suite.CloseDocumentWriterC};
    for (Close close : closers) {
        fake::OutStream stream;
        OrvalisWriter* w = nullptr;
        ASSERT_EQ(suite.CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
        // Text stays in the writer until it is closed: the stream is still empty after this call
        // and holds "<a/>" after close. A failing stream is therefore noticed only at close.
        Context(w).Write("<a/>");
        EXPECT_EQ(stream.data, "");
        EXPECT_EQ(close(doc, w), nullptr);
        EXPECT_EQ(stream.data, "<a/>");

        // A host status, a short write, a table without Write.
        for (int kind = 0; kind < 3; ++kind) {
            fake::OutStream failing;
            // Three ways to fail with one result: the write returns status 5, it reports one byte
            // too few (3 of the 4 in "<a/>"), or the table has a single function and so no Write.
            // Creation succeeds in all three.
            if (kind == 0) failing.fail[2] = 5;
            if (kind == 1) failing.countDelta = -1;
            ASSERT_EQ(suite.CreateStreamDocumentWriter(doc, &w, &failing,
                                                       failing.Table(kind == 2 ? 1 : 6), 0),
                      nullptr);
            Context(w).Write("<a/>");
            // Placed after the creation and just before close, so it must be close that clears
            // these fields.
            Dirty();
            // The writer is gone even though close reports a failure: w is not closed again, and
            // the next round overwrites it.
            ExpectRecord(close(doc, w), ORVALIS_DOMAIN_WRITER, 37, "failing stream");
            EXPECT_EQ(Doc().record.line, 0);
            EXPECT_EQ(Doc().record.elementName, nullptr);
            EXPECT_STREQ(Doc().record.message, "Unable to close output file stream.");
            EXPECT_EQ(failing.n[1], 0);
        }
    }
}

TEST_F(DocumentFileSuite, EntryOneReleasesWritersToo) {
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(suite.CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
    Context(w).Write("<a/>");
    // One entry releases documents and writers alike, so it has to tell from the handle which it
    // was given. For a writer it hands over the text just as the Close entries do.
    EXPECT_EQ(suite.ReleaseDKMFileObject(w), nullptr);
    EXPECT_EQ(stream.data, "<a/>");

    fake::OutStream failing;
    failing.fail[2] = 1;
    ASSERT_EQ(suite.CreateStreamDocumentWriter(doc, &w, &failing, failing.Table(), 0), nullptr);
    Context(w).Write("<a/>");
    // The call receives only the writer and no document, so the record it returns is kept
    // somewhere other than in doc.
    ExpectRecord(suite.ReleaseDKMFileObject(w), ORVALIS_DOMAIN_WRITER, 37, "failing stream");
    // The document's record is not involved.
    EXPECT_EQ(Doc().record.code, 0u);
}

}  // namespace
