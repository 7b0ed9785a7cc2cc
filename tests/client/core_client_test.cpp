// COrvalis: the version gate and the loader on replaceable suites, saving
// and closing by mode, opening on file systems and containers, the FXG
// writer pair in both release orders, the version and parser queries, XML
// trees, and FXG read through the handler bridges into the writer pair,
// byte for byte as the library's own tables write it.
#include <gtest/gtest.h>

#include <string>

#include "client/core_client.h"
#include "client/dkm_file_client.h"
#include "client/fxg_handler.h"
#include "client/tlf_handler.h"
#include "client/xml_tree_client.h"
#include "client_test_streams.h"
#include "document_clients_support.h"
#include "frame/io/container.h"
#include "frame/io/file_system.h"
#include "frame/io/library_tables.h"
#include "frame/records/tagged_real.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"
#include "support/external_tools.h"

namespace client_test {
namespace {

using orvl::CDKMFile;
using orvl::COrvalis;
using orvl::CKTXmlTree;
using orvl::ZFXGWriterHandler;
using orvl::ZTLFWriterHandler;

// A failed ASSERT leaves this helper only: the calling test is marked as failed but runs on.
// Severity 3 is part of what each caller expects.
void ExpectRecord(const TRSError* e, uint64_t domain, uint64_t code) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, domain);
    EXPECT_EQ(e->code, code);
    EXPECT_EQ(e->severity, 3u);
}

::TRSError* FailureRecord() {
    // Static, so its address stays the same. Tests compare the pointer itself to see that the
    // client passes a library record on instead of making a new one; domain 2 with code 37 tells
    // it apart by value as well.
    static ::TRSError record = {nullptr, 2, 37, 0, 0, 3,
                                nullptr, nullptr, nullptr, nullptr, 0, 0, 0};
    return &record;
}

const std::string kFXGSource = R"(<Graphic version="2.0" xmlns="http://ns.orvalis.org/fxg/2008"/>)";

// A package made anew in mode 1 and closed, so that it can be opened again.
std::string MakePackage(const TempFolder& folder, const char* name) {
    const std::string path = folder.path + "/" + name;
    CDKMFile* file = nullptr;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value; hence the null test before the close.
    EXPECT_EQ(COrvalis::OpenDocument(path.c_str(), 1, file, nullptr, nullptr, 0), nullptr);
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
        EXPECT_EQ(COrvalis::SaveAndCloseDocument(file, nullptr, nullptr, nullptr), nullptr);
    }
    return path;
}

using CoreClient = DocumentClientTest;

TEST_F(CoreClient, VersionGateRefusesOlderLibraries) {
    // Word 5 is one below the lowest accepted value, 0x02040192, while word 6 is just high enough.
    // The first round of refusals therefore comes from word 5 alone.
    uint32_t record[8] = {8, 0, 0, 0, 0, 0x02040192u - 1, 0x02030025u, 0};
    // The binding keeps a pointer to this array, so the later changes to record take effect
    // without setting it again.
    FakeBuildRecord() = record;
    StringOutput out;
    ZFXGWriterHandler* fxg = nullptr;
    ZTLFWriterHandler* tlf = nullptr;
    CDKMFile* file = nullptr;
    CKTXmlTree* tree = nullptr;
    StringInput in(kFXGSource);
    orvl::CKTReal version;
    // The lambdas capture by reference, so the outs can be looked at once all six calls are done.
    const std::vector<std::pair<const char*, std::function<TRSError*()>>> gated = {
        {"CreateFXGWriterHandlers",
         [&] { return COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0); }},
        {"ReadFXG", [&] { return COrvalis::ReadFXG(nullptr, nullptr, &in, 0); }},
        {"ReadXmlTree", [&] { return COrvalis::ReadXmlTree(&in, tree, 0); }},
        {"ReadFXGVersion", [&] { return COrvalis::ReadFXGVersion(&in, version); }},
        {"OpenDocument",
         [&] { return COrvalis::OpenDocument(nullptr, 0, file, nullptr, nullptr, 0); }},
        {"OpenDocumentOnContainer",
         [&] { return COrvalis::OpenDocumentOnContainer("x", 0, file, nullptr, nullptr, 0); }},
    };
    for (const auto& [name, call] : gated) {
        // A 2/9 record is made between the calls, so that the 4/6 seen next is this call's own
        // answer and not one left from the previous pass.
        COrvalis::InvalidParametersError();
        const TRSError* e = call();
        ExpectRecord(e, 4, 6);
        // A null message is turned into an empty string first, as a std::string must not be built
        // from null.
        EXPECT_EQ(e->message != nullptr ? std::string(e->message) : "",
                  "Old DLL with New Client Not Supported") << name;
    }
    // The gate comes before any work, so the outs keep the null they started with.
    EXPECT_EQ(fxg, nullptr);
    EXPECT_EQ(file, nullptr);

    // An older document part fails only the two openings.
    record[5] = 0x02040192u;
    // Word 5 now passes and word 6 is 0x02030024, one too low. Only the two calls that open
    // documents look at word 6.
    record[6] = 0x02030025u - 1;
    ExpectRecord(COrvalis::OpenDocument(nullptr, 0, file, nullptr, nullptr, 0), 4, 6);
    ExpectRecord(COrvalis::OpenDocumentOnContainer("x", 0, file, nullptr, nullptr, 0), 4, 6);
    // The same stream was given to three refused calls above. Reading the version from it now
    // works only because none of them took a byte: StringInput has no way back to its start.
    EXPECT_EQ(COrvalis::ReadFXGVersion(&in, version), nullptr);
    EXPECT_EQ(version.GetValue(), 2.0);
    EXPECT_EQ(version.GetText(), nullptr);
}

TEST_F(CoreClient, ALoadFailureNamesTheOperationsDomainAndIsTriedAgain) {
    // The refusal only matters while the core suite has not been loaded, because the client keeps
    // its copy for the whole process. That is why the first answer decides whether the test can go
    // on.
    RefusedSuites() = {ORVALIS_SUITE_CORE};
    bool present = true;
    const TRSError* first = COrvalis::IsAttributePresent(nullptr, "a", present);
    if (first == nullptr) GTEST_SKIP() << "the core suite copy was loaded earlier in this process";
    // The code for a suite that cannot be loaded is 1 throughout; the domain tells which kind of
    // operation asked: 1 for the parser queries, 2 for saving, 3 for opening.
    ExpectRecord(first, 1, 1);
    // It started as true, so the failing call did store false.
    EXPECT_FALSE(present);
    ExpectRecord(COrvalis::SaveAndCloseDocument(nullptr, nullptr, nullptr, nullptr), 2, 1);
    CDKMFile* file = nullptr;
    ExpectRecord(COrvalis::OpenDocument(nullptr, 0, file, nullptr, nullptr, 0), 3, 1);
    const char* text = nullptr;
    // A null handler is answered without an error even while the suite is refused, unlike the
    // calls around it.
    EXPECT_EQ(COrvalis::MangleFXGName(static_cast<ZFXGWriterHandler*>(nullptr), "n", text, false),
              nullptr);
    ExpectRecord(COrvalis::GetParsedElementChecksum(nullptr, text), 1, 1);
    RefusedSuites().clear();
    // The same call now succeeds with nothing else done in between: a failed load is not
    // remembered.
    EXPECT_EQ(COrvalis::IsAttributePresent(nullptr, "a", present), nullptr);
}

TEST_F(CoreClient, SavingAndClosingByMode) {
    TempFolder folder;
    const std::string path = MakePackage(folder, "saved.dkm");
    const std::string copy = folder.path + "/copy.dkm";
    // Counts run on through the process, and MakePackage has already closed one document, so the
    // checks below compare against this starting value.
    const int closes = Calls<&OrvalisCoreSuite::CloseDocument>();

    // Mode 3: a failed save, and no path, leave the document open.
    CDKMFile* file = nullptr;
    ASSERT_EQ(COrvalis::OpenDocument(path.c_str(), 3, file, nullptr, nullptr, 0), nullptr);
    // Only the save is replaced. The client must hand its record back unchanged and must not go on
    // to the close, or the caller would lose a document that was never written.
    Replace<&OrvalisCoreSuite::SaveDocument>(
        [](OrvalisDKMFile*, const char*, const char*, const char*) { return FailureRecord(); });
    EXPECT_EQ(COrvalis::SaveAndCloseDocument(file, copy.c_str(), nullptr, nullptr),
              FailureRecord());
    // With no path in mode 3 the two forms differ only in their code: 9 for this one, 2 for the B
    // form.
    ExpectRecord(COrvalis::SaveAndCloseDocument(file, nullptr, nullptr, nullptr), 2, 9);
    ExpectRecord(COrvalis::SaveAndCloseDocumentB(file, nullptr, nullptr, nullptr), 2, 2);
    EXPECT_EQ(Calls<&OrvalisCoreSuite::CloseDocument>(), closes);
    // The object can still be used after three failed attempts, so none of them freed it.
    EXPECT_EQ(file->OpenMode(), 3u);
    // Puts the real save back. The call counts are not reset, which is why the next check can
    // still be written as closes + 1.
    ResetDocumentClients();
    EXPECT_EQ(COrvalis::SaveAndCloseDocument(file, copy.c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(Calls<&OrvalisCoreSuite::CloseDocument>(), closes + 1);

    // Another mode with a path closes all the same and says so.
    for (auto save : {&COrvalis::SaveAndCloseDocument, &COrvalis::SaveAndCloseDocumentB}) {
        // Mode 0 does not save, so the given path cannot be honoured. The document is closed even
        // so and the caller gets 2/9; two passes take the count from closes + 1 to closes + 3.
        ASSERT_EQ(COrvalis::OpenDocument(copy.c_str(), 0, file, nullptr, nullptr, 0), nullptr);
        ExpectRecord(save(file, path.c_str(), nullptr, nullptr), 2, 9);
    }
    EXPECT_EQ(Calls<&OrvalisCoreSuite::CloseDocument>(), closes + 3);
    ExpectRecord(COrvalis::SaveAndCloseDocument(nullptr, nullptr, nullptr, nullptr), 2, 9);
}

// Its methods are never reached, since the entry that would call them is replaced. The test needs
// only an object whose address it can recognise.
class FileSystem : public vtrs::ITRSFileSystem {
public:
    vtrs::ITRSFile* OpenFile(uint64_t, uint64_t) override { return nullptr; }
    vtrs::ITRSFile* CreateTempFile() override { return nullptr; }
    vtrs::ITRSFile* OpenFileAlt(const char*, uint32_t) override { return nullptr; }
    bool DeleteFile(const char*) override { return false; }
};

TEST_F(CoreClient, OpeningCarriesTheHandOverWordAndLeavesTheOutWithoutADocument) {
    CDKMFile* file = nullptr;
    // A null path in mode 0 opens a document without a package. The last argument is the hand-over
    // word, which the new object must take with it.
    ASSERT_EQ(COrvalis::OpenDocument(nullptr, 0, file, nullptr, nullptr, 0x5A5A), nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetHandOverWord(), 0x5A5Au);
    // The slot is empty again after the opening; a word left there would be picked up by the next
    // object made.
    EXPECT_EQ(CDKMFile::HandOverSlot(), 0u);
    EXPECT_EQ(file->OpenMode(), 0u);
    EXPECT_EQ(COrvalis::SaveAndCloseDocument(file, nullptr, nullptr, nullptr), nullptr);

    // A host file system goes with the client's file-system table; none
    // with none.
    void* handle = nullptr;
    const OrvalisFileSystemTable* table = nullptr;
    // This replacement succeeds without giving a document, and it notes which handle and table
    // reached it.
    Replace<&OrvalisCoreSuite::OpenDocumentOnFileSystem>(
        [&](const char*, uint32_t, OrvalisDKMFile**, void* h, const char*,
            const OrvalisFileSystemTable* t) -> TRSError* {
            handle = h;
            table = t;
            return nullptr;
        });
    // An address that is never followed. Unlike null, it can tell an out left alone from one that
    // was cleared.
    auto* sentinel = reinterpret_cast<CDKMFile*>(0x10);
    file = sentinel;
    EXPECT_EQ(COrvalis::OpenDocument("any", 1, file, nullptr, nullptr, 7), nullptr);
    EXPECT_EQ(file, sentinel);
    // Without a file system both stay null: the client does not send its table on its own.
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(table, nullptr);
    FileSystem fileSystem;
    EXPECT_EQ(COrvalis::OpenDocument("any", 1, file, &fileSystem, nullptr, 7), nullptr);
    // The handle travels as void*, so it has to be compared as the interface pointer, which is the
    // address the table's functions will cast back.
    EXPECT_EQ(handle, static_cast<vtrs::ITRSFileSystem*>(&fileSystem));
    EXPECT_EQ(table, orvl::GetFileSystemSuite());
}

// Each operation answers 1, and only the destruction is recorded. The counter is a reference to
// the factory's, so it can still be read after the container is gone.
class Container : public orvl::ICustomContainer {
public:
    explicit Container(int& destroyed) : destroyed_(destroyed) {}
    ~Container() override { ++destroyed_; }
    uint32_t GetPath(const char**) override { return 1; }
    uint32_t SaveAs(const char*) override { return 1; }
    uint32_t Close() override { return 1; }
    uint32_t GetMimeType(const char**) override { return 1; }
    uint32_t SetMimeType(const char*) override { return 1; }
    uint32_t GetEntryType(const char*, uint32_t*) override { return 1; }
    uint32_t OpenFolder(const char*, orvl::ICustomContainerEntry**, bool) override { return 1; }
    uint32_t OpenFile(const char*, orvl::ICustomContainerEntry**, bool) override { return 1; }
    uint32_t GetFirstEntry(orvl::ICustomContainerEntry**) override { return 1; }
    uint32_t GetNextEntry(orvl::ICustomContainerEntry**) override { return 1; }

private:
    int& destroyed_;
};

// The arguments are noted before the refusal is decided, so a refused call can be checked for what
// it was given. The factory keeps made but does not own it.
class Factory : public orvl::ICustomContainerFactory {
public:
    uint32_t CreateContainer(const char* path, uint32_t mode, orvl::ICustomContainer** out,
                             const void* word) override {
        lastPath = path;
        lastMode = mode;
        // The hand-over word arrives in the form of a pointer and is turned back into a number,
        // never followed.
        lastWord = reinterpret_cast<uint64_t>(word);
        if (refuse) return 1;
        *out = made = new Container(destroyed);
        return 0;
    }
    bool refuse = false;
    std::string lastPath;
    uint32_t lastMode = 0;
    uint64_t lastWord = 0;
    Container* made = nullptr;
    int destroyed = 0;
};

TEST_F(CoreClient, OpeningOnAContainer) {
    CDKMFile* file = nullptr;
    const TRSError* e = COrvalis::OpenDocumentOnContainer("a.dkm", 1, file, nullptr, nullptr, 0);
    // Without a factory the opening stops with 4/4.
    ExpectRecord(e, 4, 4);
    EXPECT_EQ(e->line, 0);

    Factory factory;
    factory.refuse = true;
    // A factory that refuses gives 3/2, and it was still handed the path and the word.
    ExpectRecord(COrvalis::OpenDocumentOnContainer("a.dkm", 1, file, &factory, nullptr, 9), 3, 2);
    EXPECT_EQ(factory.lastPath, "a.dkm");
    EXPECT_EQ(factory.lastWord, 9u);

    // The library refuses the container (the fake knows nothing): it is
    // destroyed, and the library's record comes back.
    factory.refuse = false;
    e = COrvalis::OpenDocumentOnContainer("a.dkm", 1, file, &factory, nullptr, 9);
    ASSERT_NE(e, nullptr);
    // The client had taken charge of the container and must destroy it when the library says no,
    // as nobody else would. Exactly one destruction is expected.
    EXPECT_EQ(factory.destroyed, 1);
    EXPECT_EQ(file, nullptr);

    // Accepted: the document owns the container.
    OrvalisDKMFile* fake = reinterpret_cast<OrvalisDKMFile*>(0x40);
    void* handed = nullptr;
    // The replacement accepts the container and keeps its address, so the test can check that the
    // library got the very object the factory made.
    Replace<&OrvalisCoreSuite::OpenDocumentOnContainer>(
        [&](void* container, const OrvalisContainerTable* table, uint32_t, OrvalisDKMFile** out,
            const char*) -> TRSError* {
            EXPECT_NE(table, nullptr);
            handed = container;
            *out = fake;
            return nullptr;
        });
    ASSERT_EQ(COrvalis::OpenDocumentOnContainer("b.dkm", 3, file, &factory, nullptr, 4), nullptr);
    ASSERT_NE(file, nullptr);
    // The handle 0x40 is only stored and compared here; no call follows it.
    EXPECT_EQ(file->Handle(), fake);
    EXPECT_EQ(file->OpenMode(), 3u);
    EXPECT_EQ(file->GetHandOverWord(), 4u);
    EXPECT_EQ(handed, static_cast<orvl::ICustomContainer*>(factory.made));
    // Still the 1 from the refused container: the accepted one must not be destroyed by the
    // client.
    EXPECT_EQ(factory.destroyed, 1);
    // The replaced entry did not really take over the container, so the test frees it along with
    // the document object.
    delete file;
    delete factory.made;
}

enum class First { kFXG, kTLF };

TEST_F(CoreClient, TheFXGPairClosesItsWriterWithTheSecondRelease) {
    for (First first : {First::kFXG, First::kTLF}) {
        SCOPED_TRACE(first == First::kFXG ? "FXG first" : "TLF first");
        StringOutput out;
        ZFXGWriterHandler* fxg = nullptr;
        ZTLFWriterHandler* tlf = nullptr;
        // One writer, two handlers. Either may be released first, so the close must wait for the
        // second release: closing earlier would leave the other handler with a dead writer.
        ASSERT_EQ(COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0x77), nullptr);
        ASSERT_NE(fxg, nullptr);
        ASSERT_NE(tlf, nullptr);
        // As made, the FXG handler is marked to keep the writer and the TLF handler to close it.
        // That suits the order FXG then TLF; in the other order the first release must leave the
        // close to the FXG handler.
        EXPECT_TRUE(fxg->KeepWriter());
        EXPECT_FALSE(tlf->KeepWriter());
        EXPECT_EQ(fxg->WriterContext(), tlf->WriterContext());
        EXPECT_EQ(fxg->GetHandOverWord(), 0x77u);
        EXPECT_EQ(tlf->GetHandOverWord(), 0x77u);
        // Taken anew in each pass, because the counts go on from one order to the next.
        const int a = Calls<&OrvalisCoreSuite::ReleaseFXGWriter>();
        const int b = Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>();
        if (first == First::kFXG) {
            EXPECT_EQ(COrvalis::ReleaseFXGWriterHandler(fxg), 0u);
            // The first release frees its handler and leaves the writer open.
            EXPECT_EQ(Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>(), b);
            EXPECT_EQ(COrvalis::ReleaseTLFWriterHandler(tlf), 0u);
        } else {
            EXPECT_EQ(COrvalis::ReleaseTLFWriterHandler(tlf), 0u);
            EXPECT_EQ(Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>(), b);
            EXPECT_EQ(COrvalis::ReleaseFXGWriterHandler(fxg), 0u);
        }
        EXPECT_EQ(Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>(), b + 1);
        // The close goes through the B entry; the plain one is not used for a pair.
        EXPECT_EQ(Calls<&OrvalisCoreSuite::ReleaseFXGWriter>(), a);
        EXPECT_EQ(fxg, nullptr);
        EXPECT_EQ(tlf, nullptr);
    }
    ZFXGWriterHandler* none = nullptr;
    // Releasing a null handler succeeds and does nothing.
    EXPECT_EQ(COrvalis::ReleaseFXGWriterHandler(none), 0u);
}

TEST_F(CoreClient, AFailedCloseIsReportedAndTheHandlerFreed) {
    StringOutput out;
    ZFXGWriterHandler* fxg = nullptr;
    ZTLFWriterHandler* tlf = nullptr;
    ASSERT_EQ(COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0), nullptr);
    // The real entry is called first, so the writer is truly closed and nothing leaks; only the
    // answer is turned into a failure.
    Replace<&OrvalisCoreSuite::ReleaseFXGWriterB>([](OrvalisWriter* const* writer) {
        Entry<&OrvalisCoreSuite::ReleaseFXGWriterB>::Forward(writer);
        return FailureRecord();
    });
    // The first release does not close the writer, so it cannot meet the failure; the second one
    // does.
    EXPECT_EQ(COrvalis::ReleaseTLFWriterHandler(tlf), 0u);
    EXPECT_NE(COrvalis::ReleaseFXGWriterHandler(fxg), 0u);
    // The handler is gone although the close failed, so the caller has nothing to release again.
    EXPECT_EQ(fxg, nullptr);
    // The release returns just a number, so the details, here 2/37 from the library's record, are
    // read from LastError.
    const TRSError* e = COrvalis::LastError();
    EXPECT_EQ(e->domain, 2u);
    EXPECT_EQ(e->code, 37u);
    EXPECT_EQ(e->severity, 3u);
}

TEST_F(CoreClient, NoPairWithoutAWriterOrItsSuites) {
    StringOutput out;
    // Addresses never followed, used to show that a failed creation leaves both of the caller's
    // pointers as they were.
    auto* const fxgSentinel = reinterpret_cast<ZFXGWriterHandler*>(0x20);
    auto* const tlfSentinel = reinterpret_cast<ZTLFWriterHandler*>(0x30);
    ZFXGWriterHandler* fxg = fxgSentinel;
    ZTLFWriterHandler* tlf = tlfSentinel;

    Replace<&OrvalisCoreSuite::CreateFXGWriter>(
        [](OrvalisWriter**, void*, const OrvalisOutputStreamTable*) { return FailureRecord(); });
    EXPECT_EQ(COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0), FailureRecord());
    // Success without a writer: the library gave no record to pass on, so the client answers with
    // its own, 4/3.
    Replace<&OrvalisCoreSuite::CreateFXGWriter>(
        [](OrvalisWriter**, void*, const OrvalisOutputStreamTable*) -> TRSError* {
            return nullptr;
        });
    ExpectRecord(COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0), 4, 3);
    EXPECT_EQ(fxg, fxgSentinel);
    EXPECT_EQ(tlf, tlfSentinel);
    ResetDocumentClients();
    BindDocumentClients();

    // The TLF writer suite refused: the FXG handler and the writer go again.
    RefusedSuites() = {ORVALIS_SUITE_TLF_WRITER};
    const int closes = Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>();
    const TRSError* e = COrvalis::CreateFXGWriterHandlers(&out, fxg, tlf, 0);
    // If the suite copy was loaded by an earlier test, the refusal has no effect and a pair was
    // made; it has to be released before the test is skipped.
    if (e == nullptr) {
        COrvalis::ReleaseFXGWriterHandler(fxg);
        COrvalis::ReleaseTLFWriterHandler(tlf);
        GTEST_SKIP() << "the TLF writer suite copy was loaded earlier in this process";
    }
    ExpectRecord(e, 4, 3);
    EXPECT_EQ(fxg, fxgSentinel);
    EXPECT_EQ(tlf, tlfSentinel);
    // The writer opened for the pair was closed once, so a half-made pair does not leave it
    // behind.
    EXPECT_EQ(Calls<&OrvalisCoreSuite::ReleaseFXGWriterB>(), closes + 1);
}

TEST_F(CoreClient, VersionAndParserQueries) {
    // Word 5 holds the version: of 0x82040192 the top bit is the flag, the rest of that byte major
    // 2, the next byte minor 4 and the low half build 0x192.
    const uint32_t record[8] = {8, 0, 0, 0, 0, 0x82040192u, 0x02030025u, 0};
    FakeBuildRecord() = record;
    orvl::COrvalisVersionInfo info;
    ASSERT_EQ(COrvalis::GetVersion(info), 0u);
    EXPECT_EQ(info.flag, 1u);
    EXPECT_EQ(info.major, 2u);
    EXPECT_EQ(info.minor, 4u);
    EXPECT_EQ(info.build, 0x192u);
    EXPECT_STREQ(info.text, "fake");
    // The address of the record is handed out and not a copy, so it is good only as long as the
    // record itself.
    EXPECT_EQ(info.versionRecord, record);
    EXPECT_TRUE(COrvalis::IsInitialized());

    // The replacement writes the column, leaves the line alone and fails. The line coming out as 0
    // and not 7 shows that the client starts from zeros and stores both words even on failure.
    Replace<&OrvalisCoreSuite::GetParserPosition>(
        [](OrvalisParser*, uint32_t*, uint32_t* column) {
            *column = 12;
            return FailureRecord();
        });
    uint32_t line = 7, column = 7;
    EXPECT_EQ(COrvalis::GetParserPosition(nullptr, line, column), FailureRecord());
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(column, 12u);

    // A value that is neither 0 nor 1. A plain test for non-zero would take it as present.
    Replace<&OrvalisCoreSuite::IsAttributePresent>([](OrvalisParser*, const char*, uint32_t* p) {
        *p = 2;
        return static_cast<TRSError*>(nullptr);
    });
    bool present = true;
    EXPECT_EQ(COrvalis::IsAttributePresent(nullptr, "a", present), nullptr);
    EXPECT_FALSE(present) << "only 1 is true";

    ExpectRecord(COrvalis::InvalidParametersError(), 2, 9);
}

TEST_F(CoreClient, XmlTreesKeepTheFirstValueOfAName) {
    // Nodes are numbered in document order: root is 0, count is 1 and flag is 2, which makes the
    // three expected below.
    StringInput in("<root a=\"1\"><count>42</count><flag>true</flag></root>");
    CKTXmlTree* tree = nullptr;
    ASSERT_EQ(COrvalis::ReadXmlTree(&in, tree, 0x33), nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetHandOverWord(), 0x33u);
    uint32_t count = 0;
    ASSERT_EQ(tree->GetNodeCount(count), nullptr);
    ASSERT_EQ(count, 3u);
    const char* name = nullptr;
    const char* text = nullptr;
    uint32_t depth = 9;
    orvl::CKTAttributeMap attributes;
    ASSERT_EQ(tree->GetNode(1, name, text, depth, &attributes), nullptr);
    EXPECT_STREQ(name, "count");
    EXPECT_STREQ(text, "42");
    EXPECT_EQ(depth, 2u) << "the root is at depth 1";
    EXPECT_TRUE(attributes.empty());
    uint32_t number = 5;
    // The conversions work on a text the caller passes, not on a node number, so literals serve
    // just as well further down.
    EXPECT_EQ(tree->GetNodeInt(text, number), nullptr);
    EXPECT_EQ(number, 42u);
    // A text that is no number gives an error and also clears the out, so the earlier 42 is lost.
    EXPECT_NE(tree->GetNodeInt("x", number), nullptr);
    EXPECT_EQ(number, 0u) << "stored whatever the answer";
    bool flag = false;
    EXPECT_EQ(tree->GetNodeBool("true", flag), nullptr);
    EXPECT_TRUE(flag);
    double real = 0;
    EXPECT_EQ(tree->GetNodeDouble("2.5", &real), nullptr);
    EXPECT_EQ(real, 2.5);

    // Attributes come one at a time through the callback, with the caller's map as its context.
    // The name k is sent twice with different values to show which of them is kept.
    Replace<&OrvalisXmlTreeSuite::GetXmlNode>(
        [](OrvalisXmlTree*, uint32_t, const char** n, const char** t, uint32_t* d, void* context,
           OrvalisXmlAttributeCallback add) -> TRSError* {
            *n = "node";
            *t = "";
            *d = 4;
            for (auto [key, value] : {std::pair{"k", "first"}, {"k", "second"}, {"ab", "x"},
                                      {"a", "y"}, {"\xC3\xA9", "z"}})
                add(context, key, value);
            return nullptr;
        });
    attributes.clear();
    ASSERT_EQ(tree->GetNode(0, name, text, depth, &attributes), nullptr);
    EXPECT_EQ(depth, 4u);
    // The second value of k is dropped. The order is by bytes: a, then ab, then k.
    const orvl::CKTAttributeMap expected = {
        {"a", "y"}, {"ab", "x"}, {"k", "first"}, {"\xC3\xA9", "z"}};
    EXPECT_EQ(attributes, expected);
    // As a signed char 0xC3 is -61 and would sort before the letters; compared unsigned it is 195
    // and comes last.
    EXPECT_EQ(attributes.rbegin()->first, "\xC3\xA9") << "bytes compare unsigned";
    const int releases = Calls<&OrvalisXmlTreeSuite::ReleaseXmlTree>();
    // The tree object owns the library's tree, so deleting it must release that tree exactly once.
    delete tree;
    EXPECT_EQ(Calls<&OrvalisXmlTreeSuite::ReleaseXmlTree>(), releases + 1);
}

// FXG read through the bridges into the writer pair, and through the
// library's own writer suites used as event tables, gives the same bytes.
TEST_F(CoreClient, FXGThroughTheHandlersIsWrittenAsTheLibrarysTablesWriteIt) {
    const std::string source = ReadTestFile("fxg/every_element.fxg");
    // ReadTestFile gives an empty string for a missing file, which must stop the test here and not
    // be parsed.
    ASSERT_FALSE(source.empty());

    StringOutput viaHandlers;
    {
        ZFXGWriterHandler* fxg = nullptr;
        ZTLFWriterHandler* tlf = nullptr;
        ASSERT_EQ(COrvalis::CreateFXGWriterHandlers(&viaHandlers, fxg, tlf, 0), nullptr);
        StringInput in(source);
        // The library parses the source and calls the bridges, the bridges call the two handlers,
        // and the handlers write through the shared writer into the stream.
        EXPECT_EQ(COrvalis::ReadFXG(fxg, tlf, &in, 0), nullptr);
        // Both releases come before the result is compared, because the second one closes the
        // writer.
        EXPECT_EQ(COrvalis::ReleaseFXGWriterHandler(fxg), 0u);
        EXPECT_EQ(COrvalis::ReleaseTLFWriterHandler(tlf), 0u);
    }

    StringOutput viaTables;
    {
        // These are the library's own tables, without the client's copies or handlers in between,
        // so the second result does not depend on the code under test.
        const auto* core = Library().suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
        const auto* fxgSuite = Library().suite<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
        const auto* tlfSuite = Library().suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
        OrvalisWriter* writer = nullptr;
        // The client's stream table serves here as a host's own.
        ASSERT_EQ(core->CreateFXGWriter(&writer, orvl::ToHandle(&viaTables),
                                        orvl::GetOutputStreamSuite()),
                  nullptr);
        StringInput in(source);
        // The same writer is the context for both sets of events, just as the two handlers share
        // one writer context.
        EXPECT_EQ(core->ReadFXG(fxgSuite, writer, tlfSuite, writer, orvl::ToHandle(&in),
                                orvl::GetInputStreamSuite(), 0),
                  nullptr);
        EXPECT_EQ(core->ReleaseFXGWriter(&writer), nullptr);
    }
    // Two empty results would also be equal, so some real output is asked for first.
    ASSERT_GT(viaTables.text.size(), 100u);
    EXPECT_EQ(viaHandlers.text, viaTables.text);
    // The comparison is already done at this point; without the tool only the check for
    // well-formed XML is left out.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(orvl::test::XmllintAccepts(viaHandlers.text, report)) << report;
}

}  // namespace
}  // namespace client_test
