// Handles as a host may misuse them: every suite refuses a released, a
// doubly released or a foreign handle with its own record and never reads
// it; a writer closed with elements still open reports that its output was
// cut, and is released all the same.
#include <gtest/gtest.h>

#include <string>

#include "frame/io/host_fakes.h"
#include "orvalis/jsx_writer_suite.h"
#include "support/host_library.h"

namespace {

// Feeds dead and foreign handles to the suites of the loaded library and compares the error
// records that come back. Each test makes a real object, releases it and keeps the old pointer,
// then offers that pointer, and in several tests a block of zero bytes as well, to the entries
// that take such a handle. The record depends on the entry: edge lists answer with code 4 of their
// own domain, the writer suites with code 9 of the writer domain, and the core, attribute,
// checksum and document entries mostly with code 2 of the interface domain. The helper compares
// every field the tests rely on.
void ExpectRecord(const TRSError* e, uint64_t domain, uint64_t code, const char* message, const char* what) {
    // A fatal assertion here leaves only this helper. It prevents reading through a null record,
    // but the calling test carries on with its next line.
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->domain, domain) << what;
    EXPECT_EQ(e->code, code) << what;
    EXPECT_EQ(e->severity, 3u) << what;
    ASSERT_NE(e->message, nullptr) << what;
    EXPECT_STREQ(e->message, message) << what;
}

// Brackets each test with Initialize and Terminate. Terminate has to succeed even after a test
// full of refused calls, so a refusal may not leave the library in a broken state.
class HostHandles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
    }
    void TearDown() override { EXPECT_EQ(lib.Terminate(), ORVALIS_OK); }

    HostLibrary lib;
    // Something that is no handle of the library's.
    alignas(16) unsigned char foreign[512] = {};
};

TEST_F(HostHandles, EdgeLists) {
    const auto* s = lib.suite<OrvalisEdgeListSuite>(ORVALIS_SUITE_EDGE_LIST);
    ASSERT_NE(s, nullptr);
    OrvalisEdgeList* list = nullptr;
    ASSERT_EQ(s->CreateEdgeList(&list), nullptr);
    ASSERT_EQ(s->ParsePathData(list, "M 0 0 L 10 10"), nullptr);
    // The handle is passed by value, so the variable keeps its old address after the release. That
    // stale pointer is the first bad handle of the loop below.
    ASSERT_EQ(s->ReleaseEdgeList(list), nullptr);
    uint32_t count = 0;
    // The block is aligned and large enough to pass for an object, so the refusal can't rest on a
    // null or misaligned pointer.
    auto* fake = reinterpret_cast<OrvalisEdgeList*>(foreign);
    for (OrvalisEdgeList* bad : {list, fake}) {
        ExpectRecord(s->GetEdgeCount(bad, &count), ORVALIS_DOMAIN_EDGE_LIST, 4, "Invalid param", "count");
        ExpectRecord(s->ParsePathData(bad, "M 1 1"), ORVALIS_DOMAIN_EDGE_LIST, 4, "Invalid param", "parse");
        // For the stale list this is the second release; it has to be answered with a record like
        // the other entries.
        ExpectRecord(s->ReleaseEdgeList(bad), ORVALIS_DOMAIN_EDGE_LIST, 4, "Invalid param", "release");
    }
}

TEST_F(HostHandles, PrivateAttributeMapsAndChecksums) {
    const auto* attrs = lib.suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS);
    const auto* sums = lib.suite<OrvalisPrivChecksumSuite>(ORVALIS_SUITE_PRIV_CHECKSUM);
    ASSERT_NE(attrs, nullptr);
    ASSERT_NE(sums, nullptr);
    OrvalisPrivAttrs* map = nullptr;
    ASSERT_EQ(attrs->CreatePrivAttrs(&map), nullptr);
    ASSERT_EQ(attrs->AddPrivAttr(map, "urn:x", "x", "a", "1"), nullptr);
    OrvalisPrivChecksum* sum = nullptr;
    ASSERT_EQ(sums->CreatePrivChecksum(&sum, "urn:x"), nullptr);
    ASSERT_EQ(sums->AddPrivAttrsToChecksum(sum, map), nullptr);
    // The map goes before the checksum that took its attributes, and the checksum must still
    // release without error.
    ASSERT_EQ(attrs->ReleasePrivAttrs(map), nullptr);
    ASSERT_EQ(sums->ReleasePrivChecksum(sum), nullptr);

    const char* value = nullptr;
    uint32_t found = 7;
    for (OrvalisPrivAttrs* bad : {map, reinterpret_cast<OrvalisPrivAttrs*>(foreign)}) {
        ExpectRecord(attrs->ReleasePrivAttrs(bad), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "release");
        ExpectRecord(attrs->AddPrivAttr(bad, "urn:x", "x", "b", "2"), ORVALIS_DOMAIN_INTERFACE, 2,
                     "Unknown exception", "add");
        ExpectRecord(attrs->FindPrivAttr(bad, "urn:x", "a", nullptr, &value, &found), ORVALIS_DOMAIN_INTERFACE, 2,
                     "Unknown exception", "find");
        // Rewinding gives no result to compare here. The call only has to return without touching
        // the bad handle.
        attrs->RewindPrivAttrs(bad);
    }
    for (OrvalisPrivChecksum* bad : {sum, reinterpret_cast<OrvalisPrivChecksum*>(foreign)}) {
        ExpectRecord(sums->ReleasePrivChecksum(bad), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "release");
        // The two text getters return strings instead of records, so null is their refusal.
        EXPECT_EQ(sums->GetPrivChecksumText(bad), nullptr);
        EXPECT_EQ(sums->GetPrivChecksumNamespace(bad), nullptr);
    }
    // A live checksum refuses a released map.
    ASSERT_EQ(sums->CreatePrivChecksum(&sum, nullptr), nullptr);
    // Here the receiver is valid and only the argument is stale, so the entry has to check both
    // handles. The checksum itself survives the refusal and is released normally afterwards.
    ExpectRecord(sums->AddPrivAttrsToChecksum(sum, map), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "add");
    ASSERT_EQ(sums->ReleasePrivChecksum(sum), nullptr);
}

TEST_F(HostHandles, DocumentsAndWriters) {
    const auto* files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const auto* dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    const auto* tlf = lib.suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(files, nullptr);
    ASSERT_NE(dkm, nullptr);
    ASSERT_NE(tlf, nullptr);
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(files->CreateDKMFile(&doc), nullptr);
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
    // Closing also releases the writer, which makes w the stale handle for the loop below, while
    // the document stays open.
    ASSERT_EQ(files->CloseDocumentWriter(doc, w), nullptr);

    auto* fakeWriter = reinterpret_cast<OrvalisWriter*>(foreign);
    for (OrvalisWriter* bad : {w, fakeWriter}) {
        ExpectRecord(dkm->PathClosePath(bad), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "DKM entry");
        ExpectRecord(tlf->EndTextFlow(bad), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "TLF entry");
        const char* digest = nullptr;
        ExpectRecord(core->GetElementChecksum(bad, &digest), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception",
                     "core entry");
        // The document is still live at this point, so the refusal concerns the writer alone and
        // comes from the writer domain.
        ExpectRecord(files->CloseDocumentWriter(doc, bad), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)",
                     "close");
        // This entry releases documents and writers alike, so its refusal is the general interface
        // record and not the writer's.
        ExpectRecord(files->ReleaseDKMFileObject(bad), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "entry 1");
    }

    ASSERT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
    auto* fakeDoc = reinterpret_cast<OrvalisDKMFile*>(foreign);
    for (OrvalisDKMFile* bad : {doc, fakeDoc}) {
        ExpectRecord(files->ReleaseDKMFileObject(bad), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "release");
        ExpectRecord(files->CreateStreamDocumentWriter(bad, &w, &stream, stream.Table(), 0),
                     ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception", "writer on a released document");
        // With a bad document the answer is the interface record, whereas a bad writer on a live
        // document gave code 9 of the writer domain.
        ExpectRecord(files->CloseDocumentWriter(bad, nullptr), ORVALIS_DOMAIN_INTERFACE, 2, "Unknown exception",
                     "close on a released document");
    }
}

// Entries remember the writer they found last. A release forgets it: a
// handle used just before its release is refused at once, by every writer
// suite, and a writer made next (perhaps at the same address) is its own.
TEST_F(HostHandles, AWriterUsedJustBeforeItsReleaseIsRefused) {
    const auto* files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const auto* dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    const auto* tlf = lib.suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(files, nullptr);
    ASSERT_NE(dkm, nullptr);
    ASSERT_NE(tlf, nullptr);
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(files->CreateDKMFile(&doc), nullptr);
    // Keeps the address of the refusal record. The later comparisons are by pointer, so they rely
    // on each refusal by EndTextFlow returning the same record.
    const TRSError* refused = tlf->EndTextFlow(reinterpret_cast<OrvalisWriter*>(foreign));
    // Several rounds give a new writer the chance to land at the address of a released one. A
    // leftover refusal for that address would then show up as a failure.
    for (int round = 0; round < 3; ++round) {
        fake::OutStream stream;
        OrvalisWriter* w = nullptr;
        ASSERT_EQ(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
        // Found: the answer is the writer's own record, not the refusal.
        EXPECT_NE(tlf->EndTextFlow(w), refused) << "round " << round;
        EXPECT_NE(dkm->PathClosePath(w), refused) << "round " << round;
        // (The failed calls above may be reported again; the writer goes.)
        files->ReleaseDKMFileObject(w);
        // Both suites used this writer right before its release, so a remembered lookup in either
        // of them would wrongly accept it here.
        EXPECT_EQ(tlf->EndTextFlow(w), refused) << "round " << round;
        ExpectRecord(dkm->PathClosePath(w), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)",
                     "DKM entry after the release");
    }
    ASSERT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
}

// A live writer of one vocabulary is no handle of another's: the DKM and
// JSX entries refuse an FXG writer and write nothing into its output.
TEST_F(HostHandles, AWriterOfAnotherVocabularyIsRefused) {
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto* dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    const auto* jsx = lib.suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(dkm, nullptr);
    ASSERT_NE(jsx, nullptr);
    fake::OutStream stream;
    OrvalisWriter* fxg = nullptr;
    ASSERT_EQ(core->CreateFXGWriter(&fxg, &stream, stream.Table()), nullptr);
    const TaggedReal one{1, 0, 0, nullptr};
    for (int round = 0; round < 2; ++round) {  // the second after a remembered lookup
        // The same argument values are accepted from a DKM writer in the next test, so only the
        // kind of writer can cause the refusal.
        ExpectRecord(dkm->BeginDOMLayer(fxg, "Layer 1", 0x4F, 0xFF, 0x4F, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1,
                                        nullptr, 0, 0, 0, 100),
                     ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "DKM begin");
        ExpectRecord(dkm->EndDOMLayer(fxg), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "DKM end");
        ExpectRecord(jsx->BeginDOMLayer(fxg, "Layer 1", 0x4F, 0xFF, 0x4F, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1,
                                        nullptr, 0, 0, 0, 100),
                     ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "JSX begin");
        ExpectRecord(jsx->EndDOMLayer(fxg), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)", "JSX end");
    }
    // No element was opened, as the refused calls left nothing behind, so this release reports no
    // cut output.
    EXPECT_EQ(core->ReleaseFXGWriter(&fxg), nullptr);
    EXPECT_EQ(stream.data.find("Layer"), std::string::npos) << stream.data;
}

// Closing a writer inside an element cuts its output: the close says so,
// and the writer is gone all the same.
TEST_F(HostHandles, ClosingAWriterWithOpenElementsReportsTheCut) {
    const auto* files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const auto* dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    ASSERT_NE(files, nullptr);
    ASSERT_NE(dkm, nullptr);
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(files->CreateDKMFile(&doc), nullptr);
    const TaggedReal one{1, 0, 0, nullptr};
    // Round 0 closes the writer through its document and round 1 releases it as an object; both
    // must give the same record.
    for (int through = 0; through < 2; ++through) {
        fake::OutStream stream;
        OrvalisWriter* w = nullptr;
        ASSERT_EQ(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
        ASSERT_EQ(dkm->BeginDOMLayer(w, "Layer 1", 0x4F, 0xFF, 0x4F, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1,
                                     nullptr, 0, 0, 0, 100),
                  nullptr);
        const TRSError* e = through == 0 ? files->CloseDocumentWriter(doc, w) : files->ReleaseDKMFileObject(w);
        ExpectRecord(e, ORVALIS_DOMAIN_WRITER, 12, "Mismatched tag encountered", "close inside an element");
        EXPECT_NE(stream.data.find("<DOMLayer"), std::string::npos) << "what was written reaches the stream";
        // Code 9 instead of a second code 12 shows that the writer went away although its close
        // failed. A host must not retry the close.
        ExpectRecord(files->CloseDocumentWriter(doc, w), ORVALIS_DOMAIN_WRITER, 9, "Invalid parameter(s)",
                     "the writer was released");
    }
    ASSERT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
}

}  // namespace
