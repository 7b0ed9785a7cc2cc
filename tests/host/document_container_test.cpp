// Documents on a container the host keeps, reached only through
// Orvalis_GetAPI: the calls the library makes of the host's container while
// it opens, lays out, saves and closes a document, and its library items.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvalis/core_suite.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/host_io.h"
#include "orvalis/kt_item.h"
#include "support/host_library.h"

namespace {

// An in-memory container that records every call it receives.
struct Recorder {
    std::map<std::string, std::string> files;
    // LIBRARY/ exists from the start, so the layout test sees it asked about but not created.
    std::vector<std::string> folders = {"LIBRARY/"};
    std::vector<std::string> calls;
    // Set by the container's Release. Release is not written to calls, so the tests look at this
    // flag instead.
    bool released = false;
    // Position in files of the next entry Walk hands out; GetFirstEntry sets it back to zero.
    size_t walk = 0;
    std::string mimeType;

    bool HasFolder(const std::string& p) const {
        for (const auto& f : folders)
            if (f == p) return true;
        return false;
    }
};

// The object behind an entry handle, allocated by Open or Walk and deleted by the entry table's
// Release. It keeps its own copy of the path because GetPath returns a pointer into it, which
// stays valid until that Release. The kind is 1 for a folder and 2 for a file, the same codes
// GetEntryType answers.
struct Entry {
    Recorder* r;
    std::string path;
    uint32_t kind;
};

// The object behind an output stream handle. Bytes gather in data and reach the recorder's files
// when the stream is released, so a file that shows up there also proves that the library released
// its stream.
struct Out {
    Recorder* r;
    std::string path;
    std::string data;
};

// Handles cross the interface as void pointers: the container's functions receive a Recorder and
// cast with R, the entry's functions receive an Entry and cast with E. Mixing the two up would
// compile and misread memory.
Recorder* R(void* c) { return static_cast<Recorder*>(c); }
Entry* E(void* e) { return static_cast<Entry*>(e); }

OrvalisOutputStreamTable MakeOutTable() {
    OrvalisOutputStreamTable t{};
    // The count is the number of function pointers set below, without the count word itself; the
    // entry and container tables follow the same rule with 12 and 14.
    t.count = 6;
    // Stores the text under its path, replacing an earlier file of that name, and then frees the
    // stream.
    t.Release = [](void* s) {
        auto* o = static_cast<Out*>(s);
        o->r->files[o->path] = o->data;
        delete o;
    };
    t.Write = [](void* s, const void* d, uint64_t n, uint64_t* w) -> uint32_t {
        static_cast<Out*>(s)->data.append(static_cast<const char*>(d), n);
        *w = n;
        return 0;
    };
    t.Flush = [](void*) -> uint32_t { return 0; };
    // The comma expression assigns the out parameter first and then yields status 0. The position
    // and the size are not tracked, so both are reported as zero.
    t.Tell = [](void*, uint64_t* p) -> uint32_t { return *p = 0, 0u; };
    t.GetSize = [](void*, uint64_t* p) -> uint32_t { return *p = 0, 0u; };
    t.Close = [](void*) -> uint32_t { return 0; };
    return t;
}
const OrvalisOutputStreamTable kOut = MakeOutTable();

OrvalisContainerEntryTable MakeEntryTable() {
    OrvalisContainerEntryTable t{};
    t.count = 12;
    t.Release = [](void* e) { delete E(e); };
    t.GetType = [](void* e, uint32_t* k) -> uint32_t { return *k = E(e)->kind, 0u; };
    t.GetPath = [](void* e, const char** p) -> uint32_t { return *p = E(e)->path.c_str(), 0u; };
    t.Delete = [](void* e) -> uint32_t {
        E(e)->r->calls.push_back("Delete " + E(e)->path);
        // Erasing by key returns the number of elements removed, so deleting a path that is not
        // there gives the failure status 1.
        return E(e)->r->files.erase(E(e)->path) == 1 ? 0u : 1u;
    };
    t.CreateFolder = [](void* e) -> uint32_t {
        E(e)->r->calls.push_back("CreateFolder " + E(e)->path);
        // From here on HasFolder finds the path, and GetEntryType answers 1 for it.
        E(e)->r->folders.push_back(E(e)->path);
        return 0;
    };
    t.GetSize = [](void* e, uint64_t* s) -> uint32_t { return *s = E(e)->r->files[E(e)->path].size(), 0u; };
    t.GetStoredSize = [](void*, uint64_t* s) -> uint32_t { return *s = 1, 0u; };
    t.SetCompression = [](void* e, uint32_t m) -> uint32_t {
        E(e)->r->calls.push_back("SetCompression " + std::to_string(m));
        return 0;
    };
    // Status 1 is a failure: this container cannot be read back through its entries.
    t.OpenInputStream = [](void*, void**, const OrvalisInputStreamTable**) -> uint32_t { return 1; };
    t.OpenOutputStream = [](void* e, void** s, const OrvalisOutputStreamTable** st, const uint32_t* tc,
                            bool compress) -> uint32_t {
        // Logs whether a type and creator pointer came along and whether compression was asked
        // for. A plain uncompressed open reads "OpenOutputStream 0".
        E(e)->r->calls.push_back(std::string("OpenOutputStream ") + (tc ? "dated " : "") +
                                 (compress ? "1" : "0"));
        *s = new Out{E(e)->r, E(e)->path, {}};
        *st = &kOut;
        return 0;
    };
    // Fills two words. The first is the value the item test expects back from GetDosDateTime.
    t.GetMacTypeCreator = [](void*, uint32_t* w) -> uint32_t { return w[0] = 0x5A215000, w[1] = 0, 0u; };
    t.GetCRC32 = [](void*, uint32_t* c) -> uint32_t { return *c = 0x1234, 0u; };
    return t;
}
const OrvalisContainerEntryTable kEntry = MakeEntryTable();

// Shared by OpenFolder and OpenFile. It makes an entry whether or not the path exists and adds
// nothing to files or folders; a folder comes into being through CreateFolder, a file through its
// output stream.
uint32_t Open(void* c, const char* p, void** e, const OrvalisContainerEntryTable** t, uint32_t kind,
              const char* what) {
    R(c)->calls.push_back(std::string(what) + " " + p);
    *e = new Entry{R(c), p, kind};
    *t = &kEntry;
    return 0;
}

// Hands out the files in the map's key order, and no folders. With "LIBRARY/s.xml" and "doc.proxy"
// stored, the first call gives "LIBRARY/s.xml" because capitals sort before small letters, the
// second gives "doc.proxy", and the third gives a null entry.
uint32_t Walk(void* c, void** e, const OrvalisContainerEntryTable** t) {
    Recorder& r = *R(c);
    auto it = r.files.begin();
    // Map iterators can only be stepped, so the position is counted from the beginning. The
    // minimum keeps the step within the map if files were removed since the last call.
    std::advance(it, static_cast<std::ptrdiff_t>(std::min(r.walk, r.files.size())));
    // The end of the walk is a null entry with status 0, not an error.
    if (it == r.files.end()) {
        *e = nullptr;
        return 0;
    }
    ++r.walk;
    *e = new Entry{&r, it->first, 2};
    *t = &kEntry;
    return 0;
}

OrvalisContainerTable MakeContainerTable() {
    OrvalisContainerTable t{};
    t.count = 14;
    // Only marks the recorder, which lives on the test's stack and must not be deleted.
    t.Release = [](void* c) { R(c)->released = true; };
    t.GetPath = [](void*, const char** p) -> uint32_t { return *p = "host", 0u; };
    t.SaveAs = [](void* c, const char* p) -> uint32_t {
        R(c)->calls.push_back(std::string("SaveAs ") + p);
        return 0;
    };
    t.Close = [](void* c) -> uint32_t {
        R(c)->calls.push_back("Close");
        return 0;
    };
    t.GetMimeType = [](void* c, const char** m) -> uint32_t { return *m = R(c)->mimeType.c_str(), 0u; };
    t.SetMimeType = [](void* c, const char* m) -> uint32_t {
        R(c)->calls.push_back(std::string("SetMimeType ") + m);
        R(c)->mimeType = m;
        return 0;
    };
    t.GetEntryType = [](void* c, const char* p, uint32_t* k) -> uint32_t {
        // The log shows which paths the library asks about. The answer is 1 for a folder, 2 for a
        // file and 0 for neither, with folders looked up first.
        R(c)->calls.push_back(std::string("GetEntryType ") + p);
        *k = R(c)->HasFolder(p) ? 1 : R(c)->files.count(p) ? 2 : 0;
        return 0;
    };
    t.OpenFolder = [](void* c, const char* p, void** e, const OrvalisContainerEntryTable** et, bool) {
        return Open(c, p, e, et, 1, "OpenFolder");
    };
    t.OpenFile = [](void* c, const char* p, void** e, const OrvalisContainerEntryTable** et, bool) {
        return Open(c, p, e, et, 2, "OpenFile");
    };
    t.GetFirstEntry = [](void* c, void** e, const OrvalisContainerEntryTable** et) {
        R(c)->walk = 0;
        return Walk(c, e, et);
    };
    t.GetNextEntry = Walk;
    // DeleteFolder, MoveEntry and CopyEntry are recorded and answered with success, but leave
    // files and folders as they were. Tests can therefore judge them by the log alone.
    t.DeleteFolder = [](void* c, const char* p) -> uint32_t {
        R(c)->calls.push_back(std::string("DeleteFolder ") + p);
        return 0;
    };
    t.MoveEntry = [](void* c, const char* a, const char* b) -> uint32_t {
        R(c)->calls.push_back(std::string("MoveEntry ") + a + " " + b);
        return 0;
    };
    t.CopyEntry = [](void* c, const char* a, const char* b, bool o) -> uint32_t {
        R(c)->calls.push_back(std::string("CopyEntry ") + a + " " + b + (o ? " 1" : " 0"));
        return 0;
    };
    return t;
}
const OrvalisContainerTable kContainer = MakeContainerTable();

// Loads and initialises the library for each test and fetches the two suites. GoogleTest runs
// TearDown even when an assertion in SetUp fails, so Terminate is called in that case too.
class HostDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
        core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
        files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
        ASSERT_NE(core, nullptr);
        ASSERT_NE(files, nullptr);
    }
    void TearDown() override { lib.Terminate(); }

    HostLibrary lib;
    const OrvalisCoreSuite* core = nullptr;
    const OrvalisDKMFileSuite* files = nullptr;
};

TEST_F(HostDocuments, ModeOneLaysOutTheHostsContainer) {
    Recorder r;
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(core->OpenDocumentOnContainer(&r, &kContainer, 1, &doc, "doc.proxy"), nullptr);
    // The order is part of the expectation: the MIME type, then the proxy file, then the folders.
    // LIBRARY/ is already there, so asking about it is enough, while the other two are opened and
    // created.
    EXPECT_EQ(r.calls, (std::vector<std::string>{
                           "SetMimeType application/vnd.zunda.dkm", "OpenFile doc.proxy", "SetCompression 0",
                           "OpenOutputStream 0", "GetEntryType LIBRARY/", "GetEntryType META-INF/",
                           "OpenFolder META-INF/", "CreateFolder META-INF/", "GetEntryType publishtemplates/",
                           "OpenFolder publishtemplates/", "CreateFolder publishtemplates/"}));
    EXPECT_EQ(r.files["doc.proxy"], "PROXY-KR5");

    // Items: made, listed with the host's answers, copied and moved by the
    // host's own operations.
    r.calls.clear();
    // Placed straight into the map, without a call, so that the listing has a file to find.
    r.files["LIBRARY/s.xml"] = "abc";
    OrvalisItem* folder = nullptr;
    ASSERT_EQ(files->OpenFolderItem(doc, "a", &folder, 0), nullptr);
    OrvalisItem* listed = nullptr;
    ASSERT_EQ(files->ListLibraryItems(doc, 0, &listed, 0), nullptr);
    ASSERT_NE(listed, nullptr);
    orvl::IKTItem* item = orvl::ItemFromHandle(listed);
    EXPECT_STREQ(item->GetName(), "LIBRARY/s.xml");
    // The size is that of "abc", asked from the host's entry.
    EXPECT_EQ(item->GetSize(), 3);
    uint32_t when = 0, crc = 0;
    EXPECT_TRUE(item->GetDosDateTime(&when));
    EXPECT_EQ(when, 0x5A215000u);
    EXPECT_TRUE(item->GetCRC32(&crc));
    EXPECT_EQ(crc, 0x1234u);
    EXPECT_EQ(core->ReleaseObject(listed), nullptr);
    OrvalisItem* copy = nullptr;
    ASSERT_EQ(files->CopyLibraryItem(doc, folder, "b", &copy, 1, 0), nullptr);
    ASSERT_EQ(files->MoveLibraryItem(doc, copy, "c", 0), nullptr);
    // A folder cannot move into itself. The refusal comes before the host hears of it, as the call
    // list below shows nothing for this attempt.
    EXPECT_NE(files->MoveLibraryItem(doc, folder, "a/in", 0), nullptr);
    ASSERT_EQ(files->DeleteLibraryItem(doc, folder), nullptr);
    // The target of a copy or a move is looked up with GetEntryType before the operation. Walking
    // the entries leaves no trace here, because those functions do not record.
    EXPECT_EQ(r.calls, (std::vector<std::string>{
                           "OpenFolder LIBRARY/a/", "CreateFolder LIBRARY/a/", "GetEntryType LIBRARY/b/",
                           "CopyEntry LIBRARY/a/ LIBRARY/b/ 1", "OpenFolder LIBRARY/b/",
                           "GetEntryType LIBRARY/c/", "MoveEntry LIBRARY/b/ LIBRARY/c/",
                           "DeleteFolder LIBRARY/a/"}));

    // Saving hands the host the path; closing closes, then releases.
    r.calls.clear();
    ASSERT_EQ(core->SaveDocument(doc, "/elsewhere", "new", "doc.proxy"), nullptr);
    // The proxy file is rewritten under its new name and the old one disappears, with the same
    // content.
    EXPECT_EQ(r.files.count("doc.proxy"), 0u);
    EXPECT_EQ(r.files["new"], "PROXY-KR5");
    // Only the last call is compared, which requires SaveAs to come after the changes to the
    // entries.
    EXPECT_EQ(r.calls.back(), "SaveAs /elsewhere");
    r.calls.clear();
    EXPECT_FALSE(r.released);
    ASSERT_EQ(core->CloseDocument(doc), nullptr);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Close"}));
    EXPECT_TRUE(r.released);
}

TEST_F(HostDocuments, OtherModesAndAFailedOpenLeaveTheContainerWithTheHost) {
    Recorder r;
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(core->OpenDocumentOnContainer(&r, &kContainer, 0, &doc, "p"), nullptr);
    // Mode 0 opens without a single recorded call, yet closing the document still releases the
    // container.
    EXPECT_TRUE(r.calls.empty());
    ASSERT_EQ(core->CloseDocument(doc), nullptr);
    EXPECT_TRUE(r.released);

    Recorder three;
    ASSERT_EQ(core->OpenDocumentOnContainer(&three, &kContainer, 3, &doc, "p"), nullptr);
    // Mode 3 sets the MIME type as mode 1 does, but writes no proxy file.
    EXPECT_EQ(three.files.count("p"), 0u);
    EXPECT_EQ(three.calls.front(), "SetMimeType application/vnd.zunda.dkm");
    ASSERT_EQ(core->CloseDocument(doc), nullptr);

    // A table longer than the library's, a proxy name leaving its folder:
    // refused, and the host keeps its container.
    Recorder kept;
    // The copy keeps valid function pointers, so the count of 15 instead of 14 is the one thing to
    // object to.
    OrvalisContainerTable longer = kContainer;
    longer.count = 15;
    // All four opens run while the list is built, before the loop looks at the first record.
    for (const TRSError* e : {core->OpenDocumentOnContainer(&kept, &longer, 1, &doc, nullptr),
                              core->OpenDocumentOnContainer(&kept, &kContainer, 1, &doc, "../p"),
                              core->OpenDocumentOnContainer(nullptr, &kContainer, 1, &doc, nullptr),
                              core->OpenDocumentOnContainer(&kept, nullptr, 1, &doc, nullptr)}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->domain, 3u);
        EXPECT_EQ(e->code, 2u);
        EXPECT_EQ(e->severity, 3u);
        EXPECT_STREQ(e->message, "Unable to open DKM file");
    }
    // A refused open must neither call the container nor release it; otherwise the host would lose
    // an object it still owns.
    EXPECT_TRUE(kept.calls.empty());
    EXPECT_FALSE(kept.released);
}

}  // namespace
