// CDKMFile: the mode check, the writer handlers and their releases (both
// orders of a pair), the document information, entry streams, the
// reference callbacks and the packed date and time; and a document written
// through the writer handlers, saved and closed through COrvalis, that the
// zip and XML tools accept and that reads back through the bridges byte for
// byte as through the library's own tables.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/client_streams.h"
#include "client/core_client.h"
#include "client/dkm_file_client.h"
#include "client/dkm_handler.h"
#include "client/jsx_handler.h"
#include "client/tlf_handler.h"
#include "client/xml_tree_client.h"
#include "client_test_streams.h"
#include "document_clients_support.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"
#include "support/external_tools.h"

namespace client_test {
namespace {

using orvl::CDKMFile;
using orvl::COrvalis;
using orvl::ZDKMClientInputStream;
using orvl::ZDKMClientOutputStream;
using orvl::ZDKMWriterHandler;
using orvl::ZTLFWriterHandler;
using Files = OrvalisDKMFileSuite;

// Entry names are looked up within a folder given by number. The helpers below use the root folder
// unless told otherwise, while documents written under a name are found in folder 0.
constexpr int32_t kLibraryFolder = 0;
constexpr int32_t kRootFolder = 5;

::TRSError* FailureRecord() {
    // One static record, so that tests can compare addresses and see the library's own record come
    // back, not a copy.
    static ::TRSError record = {nullptr, 3, 7, 0, 0, 3,
                                nullptr, nullptr, nullptr, nullptr, 0, 0, 0};
    return &record;
}

void ExpectRecord(const TRSError* e, uint64_t domain, uint64_t code) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, domain);
    EXPECT_EQ(e->code, code);
    EXPECT_EQ(e->severity, 3u);
}

// An empty path is passed as null, which in mode 0 opens a document without a package. EXPECT is
// used because the function returns a value, so callers check the pointer themselves.
CDKMFile* Open(const std::string& path, uint32_t mode, uint64_t handOver = 0) {
    CDKMFile* file = nullptr;
    EXPECT_EQ(COrvalis::OpenDocument(path.empty() ? nullptr : path.c_str(), mode, file, nullptr,
                                     nullptr, handOver),
              nullptr)
        << path;
    return file;
}

void Close(CDKMFile* file) {
    // Null is let through, so a test can call this whether or not its opening worked.
    if (file != nullptr) {
        EXPECT_EQ(COrvalis::SaveAndCloseDocument(file, nullptr, nullptr, nullptr), nullptr);
    }
}

void WriteEntry(CDKMFile& file, const char* name, const std::string& bytes) {
    ZDKMClientOutputStream* stream = nullptr;
    // An ASSERT here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE when they cannot go on without the entry.
    ASSERT_EQ(file.OpenEntryForWriting(name, stream, 0, 1, 1, kRootFolder, nullptr, false),
              nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Write(bytes.data(), bytes.size()), bytes.size());
    // The entry is closed first and the stream object freed after it; both come before the
    // document is closed.
    stream->Close();
    delete stream;
}

std::string ReadEntry(CDKMFile& file, const char* name, int32_t folder = kRootFolder) {
    ZDKMClientInputStream* stream = nullptr;
    const TRSError* e = file.OpenEntryForReading(name, stream, folder);
    // A null record means success, so the message must test it before reading domain and code.
    EXPECT_EQ(e, nullptr) << name << " " << (e ? e->domain : 0) << "/" << (e ? e->code : 0);
    // A failed opening gives an empty string; callers that compare two entries therefore check a
    // size as well.
    if (stream == nullptr) return {};
    std::string bytes;
    char buffer[4096];
    // A read may give less than a full buffer, and only 0 ends the loop: an entry of 10000 bytes
    // comes as 4096, 4096, 1808 and then 0.
    for (uint64_t n; (n = stream->Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    delete stream;
    return bytes;
}

using DKMFileClient = DocumentClientTest;

TEST_F(DKMFileClient, ADocumentWithoutAPackageRefusesEveryWritingOperation) {
    CDKMFile* file = Open("", 0);
    ASSERT_NE(file, nullptr);
    ZDKMWriterHandler* dkm = nullptr;
    ZTLFWriterHandler* tlf = nullptr;
    orvl::ZJSXWriterHandler* jsx = nullptr;
    ZDKMClientOutputStream* out = nullptr;
    OrvalisItem* item = nullptr;
    // Each row pairs a client call with the counter of the suite entry it would use, so one loop
    // can show for every operation whether the library was reached.
    struct Row {
        const char* name;
        std::function<TRSError*()> call;
        std::function<int()> calls;
    };
    // Every operation in this table changes the package, so the mode check must turn it away. Null
    // items and names are good enough as arguments because the check comes first.
    const std::vector<Row> refused = {
        {"OpenJSXWriterHandler", [&] { return file->OpenJSXWriterHandler(jsx, true, "a.xml", 0); },
         Calls<&Files::OpenDocumentWriterC>},
        {"OpenDKMWriterHandler", [&] { return file->OpenDKMWriterHandler(dkm, true, "a.xml", 0); },
         Calls<&Files::OpenDocumentWriterB>},
        {"OpenDKMAndTLFWriterHandlers",
         [&] { return file->OpenDKMAndTLFWriterHandlers(dkm, tlf, true, "a.xml", 0); },
         Calls<&Files::OpenDocumentWriter>},
        {"OpenFolderItem", [&] { return file->OpenFolderItem("f", &item, 0); },
         Calls<&Files::OpenFolderItem>},
        {"DeleteLibraryItem", [&] { return file->DeleteLibraryItem(nullptr); },
         Calls<&Files::DeleteLibraryItem>},
        {"MoveLibraryItem", [&] { return file->MoveLibraryItem(nullptr, "n", 0); },
         Calls<&Files::MoveLibraryItem>},
        {"CopyLibraryItem", [&] { return file->CopyLibraryItem(nullptr, "n", &item, 1, 0); },
         Calls<&Files::CopyLibraryItem>},
        {"OpenEntryForWritingB",
         [&] { return file->OpenEntryForWritingB(nullptr, out, 0, nullptr, false); },
         Calls<&Files::OpenEntryForWritingB>},
        {"OpenEntryForWriting",
         [&] { return file->OpenEntryForWriting("e", out, 0, 1, 0, kRootFolder, nullptr, false); },
         Calls<&Files::OpenEntryForWriting>},
        {"OpenEntryForWritingC", [&] { return file->OpenEntryForWritingC(0, out, 0, nullptr); },
         Calls<&Files::OpenEntryForWritingC>},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        const int before = row.calls();
        const TRSError* e = row.call();
        // The record is the client's own, made without asking the library.
        ExpectRecord(e, 4, 10);
        EXPECT_TRUE(e->message == nullptr || *e->message == '\0') << "code 10 has no text";
        EXPECT_EQ(row.calls(), before) << "the suite is not called";
    }
    // The refused operations leave the outs as they were.
    EXPECT_EQ(dkm, nullptr);
    EXPECT_EQ(out, nullptr);

    // The others reach the suite whatever the mode.
    ZDKMClientInputStream* in = nullptr;
    orvl::DKMDocumentInfo info;
    StringOutput stream;
    // Reading and listing need no writable package, nor does a TLF writer on a stream of the host.
    // These calls go on to the suite in any mode.
    const std::vector<Row> passed = {
        {"ListLibraryItems", [&] { return file->ListLibraryItems(0, &item, 0); },
         Calls<&Files::ListLibraryItems>},
        {"GetLibraryItem", [&] { return file->GetLibraryItem("x", &item, 0); },
         Calls<&Files::GetLibraryItem>},
        {"OpenEntryForReading", [&] { return file->OpenEntryForReading("x", in, kRootFolder); },
         Calls<&Files::OpenEntryForReading>},
        {"GetDocumentInfo", [&] { return file->GetDocumentInfo(info, nullptr); },
         Calls<&Files::ParseDocumentEx>},
        {"OpenStreamTLFWriterHandler",
         [&] { return file->OpenStreamTLFWriterHandler(&stream, tlf, false); },
         Calls<&Files::CreateStreamDocumentWriter>},
    };
    for (const Row& row : passed) {
        SCOPED_TRACE(row.name);
        const int before = row.calls();
        // The answer is ignored, since some of these may well fail on a document without content;
        // only the one extra call to the suite matters.
        row.call();
        EXPECT_EQ(row.calls(), before + 1);
    }
    // The last row may have made a handler, and it has to be released while its document is still
    // open.
    if (tlf != nullptr) {
        EXPECT_EQ(file->ReleaseTLFWriterHandler(tlf), nullptr);
    }
    Close(file);
}

enum class First { kDKM, kTLF };

TEST_F(DKMFileClient, ThePairClosesItsWriterWithTheSecondRelease) {
    TempFolder folder;
    for (First first : {First::kDKM, First::kTLF}) {
        SCOPED_TRACE(first == First::kDKM ? "DKM first" : "TLF first");
        // Each order gets a package of its own, so the second pass does not depend on what the
        // first one wrote.
        CDKMFile* file = Open(folder.path + (first == First::kDKM ? "/a.dkm" : "/b.dkm"), 1, 0x99);
        ASSERT_NE(file, nullptr);
        ZDKMWriterHandler* dkm = nullptr;
        ZTLFWriterHandler* tlf = nullptr;
        // The call takes no hand-over word: both handlers get 0x99 from the document they were
        // opened on.
        ASSERT_EQ(file->OpenDKMAndTLFWriterHandlers(dkm, tlf, true, "pair.xml", 1), nullptr);
        ASSERT_NE(dkm, nullptr);
        ASSERT_NE(tlf, nullptr);
        // The DKM handler starts out keeping the writer and the TLF handler closing it. When TLF
        // is released first, the duty to close must pass to the DKM handler.
        EXPECT_TRUE(dkm->KeepWriter());
        EXPECT_FALSE(tlf->KeepWriter());
        EXPECT_EQ(dkm->WriterContext(), tlf->WriterContext());
        EXPECT_EQ(dkm->GetHandOverWord(), 0x99u);
        EXPECT_EQ(tlf->GetHandOverWord(), 0x99u);
        // Counted anew in each pass, for the plain close that a pair uses and the B close that
        // belongs to a single DKM handler.
        const int plain = Calls<&Files::CloseDocumentWriter>();
        const int b = Calls<&Files::CloseDocumentWriterB>();
        if (first == First::kDKM) {
            EXPECT_EQ(file->ReleaseDKMWriterHandler(dkm), nullptr);
            // One handler may still write, so the writer must be open after the first release.
            EXPECT_EQ(Calls<&Files::CloseDocumentWriter>(), plain);
            EXPECT_EQ(file->ReleaseTLFWriterHandler(tlf), nullptr);
        } else {
            EXPECT_EQ(file->ReleaseTLFWriterHandler(tlf), nullptr);
            EXPECT_EQ(Calls<&Files::CloseDocumentWriter>(), plain);
            EXPECT_EQ(file->ReleaseDKMWriterHandler(dkm), nullptr);
        }
        EXPECT_EQ(Calls<&Files::CloseDocumentWriter>(), plain + 1);
        // The writer must be closed by the entry that matches the way it was opened, so the B
        // count does not move.
        EXPECT_EQ(Calls<&Files::CloseDocumentWriterB>(), b);
        EXPECT_EQ(dkm, nullptr);
        EXPECT_EQ(tlf, nullptr);
        Close(file);
    }
}

// A single handler of each kind: its release closes the writer through the
// kind's entry; a failing close leaves the handler and the caller's pointer.
template <class H, auto OpenOp, auto ReleaseOp, auto CloseEntry>
void ReleaseWithAFailingClose(const std::string& path) {
    // The template takes the member functions and the suite entry as arguments, so the same steps
    // run for each kind of handler with its own close.
    CDKMFile* file = Open(path, 1);
    ASSERT_NE(file, nullptr);
    H* handler = nullptr;
    ASSERT_EQ((file->*OpenOp)(handler, true, "one.xml", 1), nullptr);
    ASSERT_NE(handler, nullptr);
    // A single handler has no partner to wait for, so its first successful release closes the
    // writer.
    EXPECT_FALSE(handler->KeepWriter());
    // Kept aside to show that the failed release did not replace or clear the caller's pointer.
    H* const held = handler;
    // This replacement does not call the real entry, so the writer stays open and the second
    // release has something to close.
    Replace<CloseEntry>([](OrvalisDKMFile*, OrvalisWriter*) { return FailureRecord(); });
    EXPECT_EQ((file->*ReleaseOp)(handler), FailureRecord());
    EXPECT_EQ(handler, held);
    // The real close is back, so the same handler can be released again.
    ResetDocumentClients();
    // Taken after the failed attempt, so that only the release that works is counted.
    const int closes = Calls<CloseEntry>();
    EXPECT_EQ((file->*ReleaseOp)(handler), nullptr);
    EXPECT_EQ(Calls<CloseEntry>(), closes + 1);
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ((file->*ReleaseOp)(handler), nullptr) << "a null handler";
    Close(file);
}

TEST_F(DKMFileClient, AReleaseWhoseCloseFailsLeavesTheHandler) {
    TempFolder folder;
    // A single DKM handler closes through the B entry and a JSX handler through the C entry. Each
    // run makes its own package.
    ReleaseWithAFailingClose<ZDKMWriterHandler, &CDKMFile::OpenDKMWriterHandler,
                             &CDKMFile::ReleaseDKMWriterHandler, &Files::CloseDocumentWriterB>(
        folder.path + "/dkm.dkm");
    ReleaseWithAFailingClose<orvl::ZJSXWriterHandler, &CDKMFile::OpenJSXWriterHandler,
                             &CDKMFile::ReleaseJSXWriterHandler, &Files::CloseDocumentWriterC>(
        folder.path + "/jsx.dkm");
}

TEST_F(DKMFileClient, AHandlerWithoutItsWriterSuiteIsNotMadeAndItsWriterIsClosed) {
    TempFolder folder;
    CDKMFile* file = Open(folder.path + "/a.dkm", 1);
    ASSERT_NE(file, nullptr);
    // Without the suite's functions a DKM handler could not write, so it must not be made.
    RefusedSuites() = {ORVALIS_SUITE_DKM_WRITER};
    ZDKMWriterHandler* dkm = nullptr;
    ZTLFWriterHandler* tlf = nullptr;
    const int closes = Calls<&Files::CloseDocumentWriter>();
    const TRSError* e = file->OpenDKMAndTLFWriterHandlers(dkm, tlf, true, "pair.xml", 1);
    // The suite copy stays loaded for the whole process. If an earlier test loaded it, the pair
    // does come into being here, and it and the document are released before skipping.
    if (e == nullptr) {
        file->ReleaseDKMWriterHandler(dkm);
        file->ReleaseTLFWriterHandler(tlf);
        Close(file);
        GTEST_SKIP() << "the DKM writer suite copy was loaded earlier in this process";
    }
    ExpectRecord(e, 4, 3);
    EXPECT_EQ(dkm, nullptr);
    EXPECT_EQ(tlf, nullptr);
    // The writer had been opened before the handler failed, and the client closes it with the
    // entry that belongs to a pair.
    EXPECT_EQ(Calls<&Files::CloseDocumentWriter>(), closes + 1);
    Close(file);
}

TEST_F(DKMFileClient, DocumentInformationAndEntryStreams) {
    CDKMFile* file = Open("", 0);
    ASSERT_NE(file, nullptr);
    orvl::DKMDocumentInfo info;
    // Set beforehand to see whether a failed query writes into the caller's structure.
    info.majorVersion = 42;
    // The library stores some values and then fails. Neither "9.9" nor 9 may reach info, so the
    // client has to collect them aside and copy them only on success.
    Replace<&Files::ParseDocumentEx>(
        [](OrvalisDKMFile*, const char*, const char** version, const char**, const char**,
           const char**, uint32_t* major, uint32_t*, uint32_t*) {
            *version = "9.9";
            *major = 9;
            return FailureRecord();
        });
    EXPECT_EQ(file->GetDocumentInfo(info, nullptr), FailureRecord());
    EXPECT_EQ(info.majorVersion, 42u);
    EXPECT_EQ(info.dkmVersion, nullptr);

    // This time it succeeds but leaves three of the outs alone. They must come out as null or 0,
    // not as whatever was in memory.
    Replace<&Files::ParseDocumentEx>(
        [](OrvalisDKMFile*, const char*, const char** version, const char**, const char**,
           const char** versionInfo, uint32_t* major, uint32_t*, uint32_t* build) -> TRSError* {
            *version = "2.2";
            *versionInfo = "v";
            *major = 3;
            *build = 7;
            return nullptr;
        });
    ASSERT_EQ(file->GetDocumentInfo(info, nullptr), nullptr);
    EXPECT_STREQ(info.dkmVersion, "2.2");
    EXPECT_EQ(info.creatorInfo, nullptr);
    EXPECT_STREQ(info.versionInfo, "v");
    // The 42 from before is replaced, as a successful query fills the whole structure.
    EXPECT_EQ(info.majorVersion, 3u);
    EXPECT_EQ(info.minorVersion, 0u);
    EXPECT_EQ(info.buildNumber, 7u);

    // A refused stream leaves the out as it was; a made one carries the
    // entry's functions, and releasing it releases the entry stream.
    auto* const sentinel = reinterpret_cast<ZDKMClientInputStream*>(0x50);
    ZDKMClientInputStream* in = sentinel;
    Replace<&Files::OpenEntryForReadingC>(
        [](OrvalisDKMFile*, int32_t, void**, OrvalisInputStreamTable* const*) {
            return FailureRecord();
        });
    EXPECT_EQ(file->OpenEntryForReadingC(1, in), FailureRecord());
    EXPECT_EQ(in, sentinel);
    // The lambdas stored in the table become plain function pointers and cannot capture, so what
    // they change must be static.
    static int released = 0;
    static uint64_t tableCount = 0;
    // The client brings the table and the entry fills it in: it sets the context and the
    // functions. Release adds 1 only when it is called with that same context, 0x60.
    Replace<&Files::OpenEntryForReadingC>(
        [](OrvalisDKMFile*, int32_t, void** context, OrvalisInputStreamTable* const* table)
            -> TRSError* {
            tableCount = (*table)->count;
            *context = reinterpret_cast<void*>(0x60);
            (*table)->Release = [](void* c) { released += c == reinterpret_cast<void*>(0x60); };
            (*table)->GetSize = [](void*, uint64_t* size) -> uint32_t {
                *size = 17;
                return 0;
            };
            return nullptr;
        });
    ASSERT_EQ(file->OpenEntryForReadingC(1, in), nullptr);
    // The client wrote this count before the call, so the entry can tell how large the table is.
    EXPECT_EQ(tableCount, 9u);
    ASSERT_NE(in, sentinel);
    // The answer comes from the function stored above, which shows that the object calls through
    // its table.
    EXPECT_EQ(in->GetSize(), 17u);
    delete in;
    EXPECT_EQ(released, 1);
    Close(file);
}

TEST_F(DKMFileClient, EntriesWrittenAndReadThroughStreamObjects) {
    TempFolder folder;
    const std::string path = folder.path + "/entries.dkm";
    const std::string settings = "<settings mode=\"2\"><item>7</item></settings>";
    // The C forms find an entry by number instead of by name, so writing and reading must use the
    // same one.
    constexpr int32_t kMobileSettings = 1;
    CDKMFile* file = Open(path, 1);
    ASSERT_NE(file, nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteEntry(*file, "notes.txt", "hello, entries"));
    ZDKMClientOutputStream* out = nullptr;
    uint32_t when = 0;
    // The packed word is handed over by address as the entry's time; it has to live until the
    // opening returns.
    ASSERT_EQ(CDKMFile::PackDosDateTime(when, 2024, 5, 6, 7, 8, 10), 0);
    ASSERT_EQ(file->OpenEntryForWritingC(kMobileSettings, out, 1, &when), nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Write(settings.data(), settings.size()), settings.size());
    out->Close();
    delete out;
    Close(file);

    // Opened again in mode 0, so the entries are read from the saved package and not from anything
    // the first object still held.
    file = Open(path, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadEntry(*file, "notes.txt"), "hello, entries");
    ZDKMClientInputStream* in = nullptr;
    ASSERT_EQ(file->OpenEntryForReadingC(kMobileSettings, in), nullptr);
    ASSERT_NE(in, nullptr);
    // Eight bytes more than were written, so extra bytes at the end would be noticed. The string
    // is then cut to the number of bytes read.
    std::string back(settings.size() + 8, '\0');
    back.resize(in->Read(back.data(), back.size()));
    EXPECT_EQ(back, settings);
    delete in;
    orvl::CKTXmlTree* tree = nullptr;
    // The same entry read as a tree: settings and the item inside it make two nodes.
    ASSERT_EQ(file->LoadEntryXmlTree(kMobileSettings, tree), nullptr);
    ASSERT_NE(tree, nullptr);
    uint32_t count = 0;
    EXPECT_EQ(tree->GetNodeCount(count), nullptr);
    EXPECT_EQ(count, 2u);
    delete tree;
    Close(file);
}

// One method for each way a host can answer: true, false and an exception.
class References : public orvl::ILibraryReferenceCallback {
public:
    bool Found(uint32_t row, uint32_t, uint32_t, const char* value) override {
        seen += "found " + std::to_string(row) + " " + value + ";";
        return true;
    }
    bool NotFound(uint32_t, uint32_t, uint32_t, const char*) override { return false; }
    bool Other(uint32_t, uint32_t, uint32_t, const char*) override {
        throw std::runtime_error("host failure");
    }
    std::string seen;
};

TEST_F(DKMFileClient, ReferenceCallbacksAnswerZeroSevenOrFive) {
    // The table is shared and holds no object; the callback object comes as the first argument of
    // each call.
    const orvl::LibraryReferenceTable& table = orvl::LibraryCallbackTable();
    EXPECT_EQ(table.count, 3u);
    References references;
    // True becomes 0, so the library goes on; false becomes 7, and an exception is caught and
    // becomes 5, as it must not pass through the library's code.
    EXPECT_EQ(table.callbacks[0](&references, 4, 1, 2, "LIBRARY/a.xml"), 0u);
    EXPECT_EQ(table.callbacks[1](&references, 4, 1, 2, "LIBRARY/b.xml"), 7u);
    EXPECT_EQ(table.callbacks[2](&references, 4, 1, 2, "c"), 5u);
    EXPECT_EQ(references.seen, "found 4 LIBRARY/a.xml;");

    CDKMFile* file = Open("", 0);
    ASSERT_NE(file, nullptr);
    const void* passedTable = nullptr;
    void* passedObject = nullptr;
    // The replacement notes which object and which table arrive, without running a real check.
    Replace<&Files::CheckLibraryReferencesB>(
        [&](OrvalisDKMFile*, void* object, const char* name, const void* callbacks) -> TRSError* {
            EXPECT_STREQ(name, "DOMDocument.xml");
            passedObject = object;
            passedTable = callbacks;
            return nullptr;
        });
    EXPECT_EQ(file->CheckLibraryReferencesB(&references, "DOMDocument.xml"), nullptr);
    // Compared by address: the client passes the shared table itself.
    EXPECT_EQ(passedTable, &table);
    EXPECT_EQ(passedObject, static_cast<orvl::ILibraryReferenceCallback*>(&references));
    Close(file);
}

TEST(DKMFileDosDateTime, PackAndUnpack) {
    struct Case {
        // In the order year, month, day, hour, minute, second, as the pack function takes them.
        uint16_t fields[6];
        int32_t result;
    };
    // Each refused row is one step outside a single limit, with the other fields good. The years
    // run from 1980 to 2107 because the year is kept as an offset in 7 bits: 2107 - 1980 = 127.
    const Case cases[] = {
        {{2107, 12, 31, 23, 59, 59}, 0}, {{1980, 1, 1, 0, 0, 0}, 0},
        {{2024, 2, 31, 12, 30, 1}, 0},  // the day is not compared with its month
        {{2108, 1, 1, 0, 0, 0}, -1},     {{1979, 12, 31, 0, 0, 0}, -1},
        {{2000, 0, 1, 0, 0, 0}, -1},     {{2000, 13, 1, 0, 0, 0}, -1},
        {{2000, 1, 0, 0, 0, 0}, -1},     {{2000, 1, 32, 0, 0, 0}, -1},
        {{2000, 1, 1, 24, 0, 0}, -1},    {{2000, 1, 1, 0, 60, 0}, -1},
        {{2000, 1, 1, 0, 0, 60}, -1},
    };
    for (const Case& c : cases) {
        const uint16_t* f = c.fields;
        SCOPED_TRACE(std::to_string(f[0]) + "-" + std::to_string(f[1]) + "-" +
                     std::to_string(f[2]));
        // A value to recognise: a refused date must leave the word untouched.
        uint32_t packed = 0xDEADu;
        EXPECT_EQ(CDKMFile::PackDosDateTime(packed, f[0], f[1], f[2], f[3], f[4], f[5]), c.result);
        if (c.result != 0) {
            EXPECT_EQ(packed, 0xDEADu);
            continue;
        }
        uint16_t back[6] = {};
        ASSERT_EQ(CDKMFile::UnpackDosDateTime(packed, back[0], back[1], back[2], back[3], back[4],
                                              back[5]),
                  0);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(back[k], f[k]);
        // Seconds are stored halved, so odd ones lose one: 59 is kept as 29 and comes back as 58.
        EXPECT_EQ(back[5], f[5] / 2 * 2);
    }
    uint32_t packed = 0;
    ASSERT_EQ(CDKMFile::PackDosDateTime(packed, 2107, 12, 31, 23, 59, 59), 0);
    // The fields from the top: 7 bits of year, 4 of month, 5 of day, 5 of hour, 6 of minute and 5
    // of half seconds. The latest date that can be packed shows each of them near its limit.
    EXPECT_EQ(packed >> 25, 127u);
    EXPECT_EQ((packed >> 21) & 15, 12u);
    EXPECT_EQ((packed >> 16) & 31, 31u);
    EXPECT_EQ((packed >> 11) & 31, 23u);
    EXPECT_EQ((packed >> 5) & 63, 59u);
    EXPECT_EQ(packed & 31, 29u);

    uint16_t v[6] = {1, 1, 1, 1, 1, 1};
    // Month 0; then hour 24, minute 60 and 60 seconds in otherwise good words.
    const uint32_t day = (1u << 21) | (1u << 16);
    // The bit fields can hold more than a clock allows: 5 bits reach hour 31, and a half-second
    // count of 30 would mean 60 seconds. Unpacking has to check values, not just mask them.
    for (uint32_t word : {0u, day | (24u << 11), day | (60u << 5), day | 30u}) {
        EXPECT_EQ(CDKMFile::UnpackDosDateTime(word, v[0], v[1], v[2], v[3], v[4], v[5]), -1);
        // All six outs keep their 1, so the word is checked as a whole before the first field is
        // stored.
        for (uint16_t value : v) EXPECT_EQ(value, 1u) << "nothing stored";
    }
}

// The document round trip through the writer handlers and the bridges.
TEST_F(DKMFileClient, ADocumentThroughTheHandlersReadsBackAsThroughTheLibrarysTables) {
    const std::string skeleton = ReadTestFile("dkm/document_skeleton.xml");
    ASSERT_FALSE(skeleton.empty());
    TempFolder folder;
    const std::string scratchPath = folder.path + "/scratch.dkm";
    const std::string firstPath = folder.path + "/first.dkm";
    const std::string secondPath = folder.path + "/second.dkm";

    // The scratch document only supplies the source: the skeleton is stored as its main entry,
    // saved, and then opened again for reading.
    CDKMFile* scratch = Open(scratchPath, 1);
    ASSERT_NE(scratch, nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteEntry(*scratch, "DOMDocument.xml", skeleton));
    Close(scratch);
    scratch = Open(scratchPath, 0);
    ASSERT_NE(scratch, nullptr);

    // Written through the DKM and TLF writer handlers of a pair.
    CDKMFile* first = Open(firstPath, 1);
    ASSERT_NE(first, nullptr);
    ZDKMWriterHandler* dkm = nullptr;
    ZTLFWriterHandler* tlf = nullptr;
    // With no name given, the writer writes the main document, which is read below as
    // DOMDocument.xml from the root folder.
    ASSERT_EQ(first->OpenDKMAndTLFWriterHandlers(dkm, tlf, true, nullptr, 1), nullptr);
    // Parsing one document drives the handlers of another: events leave scratch through the
    // bridges and are written into first. Both documents must be open for this.
    EXPECT_EQ(scratch->ParseDocumentB(dkm, tlf, nullptr), nullptr);
    // Here the TLF handler goes first and further down the DKM handler does, so both orders are
    // used with real content.
    EXPECT_EQ(first->ReleaseTLFWriterHandler(tlf), nullptr);
    EXPECT_EQ(first->ReleaseDKMWriterHandler(dkm), nullptr);
    // The package must be saved and closed before outside tools can look at the file.
    Close(first);
    Close(scratch);

    std::string output;
    // A missing tool leaves its check out without skipping the test, since the comparisons below
    // do not need it.
    if (orvl::test::RunCommand("command -v unzip", output) == 0) {
        EXPECT_EQ(orvl::test::RunCommand("unzip -t " + orvl::test::Quoted(firstPath), output), 0)
            << output;
    }
    // testzip gives None when all the checksums match; the comparison is then False, which exits
    // with 0. A damaged entry exits with 1.
    if (orvl::test::HavePython()) {
        const std::string check =
            " -c 'import sys, zipfile; "
            "sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' ";
        EXPECT_EQ(orvl::test::RunCommand(
                      std::string(ORVALIS_PYTHON) + check + orvl::test::Quoted(firstPath), output),
                  0)
            << output;
    }

    CDKMFile* read = Open(firstPath, 0);
    ASSERT_NE(read, nullptr);
    const std::string written = ReadEntry(*read, "DOMDocument.xml");
    // rfind with position 0 can match only at the very start, so nothing may stand before the root
    // element.
    ASSERT_EQ(written.rfind("<DOMDocument", 0), 0u) << written;
    if (orvl::test::HaveXmllint()) {
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(written, report)) << report;
    }

    // Read back into writer handlers over a second document, and into the
    // library's writer suites used as event tables.
    const auto& files = *Library().suite<Files>(ORVALIS_SUITE_DKM_FILE);
    const auto* dkmSuite = Library().suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    const auto* tlfSuite = Library().suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    CDKMFile* second = Open(secondPath, 1);
    ASSERT_NE(second, nullptr);
    ZDKMWriterHandler* single = nullptr;
    // Four documents go into the second package: one by a single handler and one by a pair, and
    // each of them again through the tables.
    ASSERT_EQ(second->OpenDKMWriterHandler(single, true, "viaHandler.xml", 1), nullptr);
    EXPECT_EQ(read->ParseDocument(single, nullptr), nullptr);
    EXPECT_EQ(second->ReleaseDKMWriterHandler(single), nullptr);
    ASSERT_EQ(second->OpenDKMAndTLFWriterHandlers(dkm, tlf, true, "pairHandler.xml", 1), nullptr);
    EXPECT_EQ(read->ParseDocumentB(dkm, tlf, nullptr), nullptr);
    EXPECT_EQ(second->ReleaseDKMWriterHandler(dkm), nullptr);
    EXPECT_EQ(second->ReleaseTLFWriterHandler(tlf), nullptr);

    OrvalisWriter* writer = nullptr;
    // Name aside, the arguments match the handler's opening, so that a difference in the output
    // can only come from the way the events travelled.
    ASSERT_EQ(files.OpenDocumentWriterB(second->Handle(), "viaTable.xml", 1, 1, &writer), nullptr);
    // The writer itself is the context here, because the writer suite is used directly as the
    // table of events.
    EXPECT_EQ(files.ParseDocument(read->Handle(), dkmSuite, nullptr, writer), nullptr);
    EXPECT_EQ(files.CloseDocumentWriterB(second->Handle(), writer), nullptr);
    ASSERT_EQ(files.OpenDocumentWriter(second->Handle(), "pairTable.xml", 1, 1, &writer), nullptr);
    // The writer is given twice, once for the DKM events and once for the TLF events, as with a
    // pair of handlers.
    EXPECT_EQ(files.ParseDocumentB(read->Handle(), dkmSuite, tlfSuite, nullptr, writer, writer),
              nullptr);
    // A writer opened for both kinds of events is closed by the plain entry, one for DKM alone by
    // the B entry. The releases of the handlers follow the same rule.
    EXPECT_EQ(files.CloseDocumentWriter(second->Handle(), writer), nullptr);
    // Closing saves the package; the four entries can be read back only after that.
    Close(second);
    Close(read);

    std::string listing;
    // The listing is shown only when a check below fails, so the result of the command does not
    // matter.
    orvl::test::RunCommand("unzip -l " + orvl::test::Quoted(secondPath), listing);
    second = Open(secondPath, 0);
    ASSERT_NE(second, nullptr);
    SCOPED_TRACE(listing);
    // Named writers write into the library folder.
    const std::string viaHandler = ReadEntry(*second, "viaHandler.xml", kLibraryFolder);
    const std::string pairHandler = ReadEntry(*second, "pairHandler.xml", kLibraryFolder);
    // ReadEntry gives an empty string on failure, and two of those would be equal; the size rules
    // that out.
    ASSERT_GT(viaHandler.size(), 100u);
    EXPECT_EQ(viaHandler, ReadEntry(*second, "viaTable.xml", kLibraryFolder));
    EXPECT_EQ(pairHandler, ReadEntry(*second, "pairTable.xml", kLibraryFolder));
    Close(second);
}

}  // namespace
}  // namespace client_test
