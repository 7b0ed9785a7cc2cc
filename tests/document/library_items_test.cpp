// Library items of a mode-1 document: made, listed, copied, moved and
// deleted while the package's update runs, and the refusals.
#include <gtest/gtest.h>

#include "document/dkm_file.h"
#include "document/document_support.h"

namespace {

using orvl::IKTItem;
using orvl::ItemFromHandle;
using orvl::test::Core;
using orvl::test::ExpectRecord;
using orvl::test::Files;

// Every test starts from four files already written into a document whose update has not been
// committed, so the listings and changes work on the running update. TearDown commits unless the
// test has already closed the document and cleared doc_.
class LibraryItems : public ::testing::Test {
protected:
    void SetUp() override {
        ziptest::PinTimeZone();
        ASSERT_FALSE(dir_.Path().empty());
        ASSERT_EQ(Core().OpenDocumentOnFileSystem(path_.c_str(), 1, &doc_, nullptr, nullptr, nullptr), nullptr);
        for (const char* name : {"LIBRARY/a/x.xml", "LIBRARY/a/y.xml", "LIBRARY/top.xml", "bin/z.dat"})
            Write(name, std::string("content of ") + name);
    }
    void TearDown() override {
        if (doc_ != nullptr) {
            EXPECT_EQ(Core().CloseDocument(doc_), nullptr);
        }
    }
    // Goes to the container directly, past the suite under test, and takes a full path. The stream
    // is closed here so that it is not left open when a test commits.
    void Write(const char* path, const std::string& text) {
        auto entry = orvl::DocumentFromHandle(doc_)->container->OpenFile(path, false);
        auto stream = entry->OpenOutputStream(nullptr, true);
        stream->Write(text.data(), text.size());
        stream->stream()->Close();
    }
    // The files the listing gives for a folder, each released by the caller.
    std::vector<std::string> List(int32_t folder) {
        std::vector<std::string> names;
        OrvalisItem* item = nullptr;
        for (uint32_t more = 0;; more = 1) {
            EXPECT_EQ(Files().ListLibraryItems(doc_, more, &item, folder), nullptr);
            if (item == nullptr) break;
            names.push_back(ItemFromHandle(item)->GetName());
            EXPECT_FALSE(ItemFromHandle(item)->IsFolder());
            delete ItemFromHandle(item);
        }
        return names;
    }
    // A folder that is not there yet is made, as b is in the refusal test. Unlike a listed item,
    // this one belongs to the document and must not be deleted by the test.
    OrvalisItem* Folder(const char* name, int32_t folder = 0) {
        OrvalisItem* item = nullptr;
        EXPECT_EQ(Files().OpenFolderItem(doc_, name, &item, folder), nullptr);
        return item;
    }

    ziptest::ScratchDir dir_;
    // Initialised from dir_, so dir_ has to stay declared above it.
    std::string path_ = dir_ / "doc.dkm";
    OrvalisDKMFile* doc_ = nullptr;
};

TEST_F(LibraryItems, TheWalkSeesWhatTheRunningUpdateWrote) {
    // The index picks the folder: 0 is LIBRARY, 1 is bin, 3 is scripts, which is still empty, and
    // 6 is the whole package.
    EXPECT_EQ(List(0), (std::vector<std::string>{"LIBRARY/a/x.xml", "LIBRARY/a/y.xml", "LIBRARY/top.xml"}));
    EXPECT_EQ(List(1), (std::vector<std::string>{"bin/z.dat"}));
    EXPECT_EQ(List(6), (std::vector<std::string>{"mimetype", "LIBRARY/a/x.xml", "LIBRARY/a/y.xml",
                                                  "LIBRARY/top.xml", "bin/z.dat"}));
    EXPECT_TRUE(List(3).empty());

    OrvalisItem* a = Folder("a");
    OrvalisItem* copy = nullptr;
    // The 1 allows overwriting and the 0 places b in LIBRARY. The copied item is a folder, so it
    // has no size and reports -1.
    ASSERT_EQ(Files().CopyLibraryItem(doc_, a, "b", &copy, 1, 0), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(ItemFromHandle(copy)->GetName(), "LIBRARY/b/");
    EXPECT_TRUE(ItemFromHandle(copy)->IsFolder());
    EXPECT_EQ(ItemFromHandle(copy)->GetSize(), -1);
    // Index 2 is the reserved folder, so the copy ends up as reserved/c. With the original deleted
    // next, x.xml and y.xml survive there alone.
    ASSERT_EQ(Files().MoveLibraryItem(doc_, copy, "c", 2), nullptr);
    ASSERT_EQ(Files().DeleteLibraryItem(doc_, a), nullptr);
    EXPECT_EQ(List(5), (std::vector<std::string>{"mimetype", "LIBRARY/top.xml", "bin/z.dat",
                                                  "reserved/c/x.xml", "reserved/c/y.xml"}));

    ASSERT_EQ(Core().CloseDocument(doc_), nullptr);
    doc_ = nullptr;
    std::vector<orvl::test::ListedEntry> entries;
    std::string report;
    ASSERT_TRUE(orvl::test::PythonListing(path_, entries, report)) << report;
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // The committed package also has entries for folders, which the listing calls leave out.
    // Neither LIBRARY/a/ nor LIBRARY/b/ may be left among them.
    EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "LIBRARY/", "META-INF/", "publishtemplates/",
                                                "LIBRARY/top.xml", "bin/z.dat", "reserved/c/",
                                                "reserved/c/x.xml", "reserved/c/y.xml"}));
}

TEST_F(LibraryItems, CopiesAndMovesOntoIntoOrOverThemselvesAreRefused) {
    OrvalisItem* a = Folder("a");
    OrvalisItem* out = nullptr;
    // Same folder, inside it, over a folder that holds it, and the same
    // paths spelt differently.
    for (const char* name : {"a", "a/", "a/inner", "a//inner", "/a", "LIBRARY//a"}) {
        // The last name is a path from the top of the package and needs index 5; the others are
        // relative to LIBRARY.
        const int32_t folder = std::string_view(name).substr(0, 7) == "LIBRARY" ? 5 : 0;
        // Overwrite is allowed here, so the refusal cannot come from the destination already being
        // there.
        ExpectRecord(Files().CopyLibraryItem(doc_, a, name, &out, 1, folder), 2, 19, name);
        ExpectRecord(Files().MoveLibraryItem(doc_, a, name, folder), 2, 20, name);
    }
    // LIBRARY from the top, and the empty name in folder 0 below, both mean the folder that holds
    // a.
    ExpectRecord(Files().MoveLibraryItem(doc_, a, "LIBRARY", 5), 2, 20);
    ExpectRecord(Files().MoveLibraryItem(doc_, a, "", 0), 2, 20);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(List(0), (std::vector<std::string>{"LIBRARY/a/x.xml", "LIBRARY/a/y.xml", "LIBRARY/top.xml"}));
}

TEST_F(LibraryItems, RefusalsLeaveTheContainerAlone) {
    OrvalisItem* a = Folder("a");
    OrvalisItem* file = nullptr;
    ASSERT_EQ(Files().GetLibraryItem(doc_, "a/x.xml", &file, 0), nullptr);
    ASSERT_NE(file, nullptr);
    // The text is "content of " with 11 characters and the path with 15, which makes 26. Size,
    // checksum and time are all known before the commit.
    EXPECT_EQ(ItemFromHandle(file)->GetSize(), 26);
    uint32_t crc = 0, when = 0;
    EXPECT_TRUE(ItemFromHandle(file)->GetCRC32(&crc));
    EXPECT_NE(crc, 0u);
    EXPECT_TRUE(ItemFromHandle(file)->GetDosDateTime(&when));
    EXPECT_NE(when, 0u);

    OrvalisItem* out = nullptr;
    // File items, bad folder indexes, names that leave their folder.
    ExpectRecord(Files().DeleteLibraryItem(doc_, file), 2, 18);
    ExpectRecord(Files().MoveLibraryItem(doc_, file, "q", 0), 2, 20);
    ExpectRecord(Files().CopyLibraryItem(doc_, file, "q", &out, 1, 0), 2, 19);
    // The valid indexes run from 0 to 6, so -1 and 7 lie just outside at either end.
    for (const int32_t folder : {-1, 7, 1000}) {
        ExpectRecord(Files().OpenFolderItem(doc_, "q", &out, folder), 2, 17);
        ExpectRecord(Files().GetLibraryItem(doc_, "q", &out, folder), 3, 9);
        ExpectRecord(Files().ListLibraryItems(doc_, 0, &out, folder), 3, 9);
        ExpectRecord(Files().CopyLibraryItem(doc_, a, "q", &out, 1, folder), 2, 19);
        // This call returns a string, not an error record, so here null is the refusal.
        EXPECT_EQ(Files().GetItemPath(doc_, "q", folder), nullptr);
    }
    // Each name has a part that is a single or double dot. The last one would stay inside its
    // folder and is refused all the same.
    for (const char* name : {"../a", "a/../..", ".", "x/./y"}) {
        ExpectRecord(Files().OpenFolderItem(doc_, name, &out, 0), 2, 17, name);
        ExpectRecord(Files().GetLibraryItem(doc_, name, &out, 0), 3, 9, name);
        ExpectRecord(Files().MoveLibraryItem(doc_, a, name, 0), 2, 20, name);
    }
    // An existing destination without overwrite (a flag of 2 is not 1).
    OrvalisItem* b = Folder("b");
    // b exists by now, and the flag of 2 does not count as permission to overwrite it.
    ExpectRecord(Files().CopyLibraryItem(doc_, a, "b", &out, 2, 0), 2, 19);
    EXPECT_EQ(out, nullptr);
    // Items of another document, and handles that are no items.
    OrvalisDKMFile* other = nullptr;
    ASSERT_EQ(Core().OpenDocumentOnFileSystem((dir_ / "other.dkm").c_str(), 1, &other, nullptr, nullptr, nullptr),
              nullptr);
    // a was opened through doc_, so another document must not act on it.
    ExpectRecord(Files().DeleteLibraryItem(other, a), 2, 18);
    ASSERT_EQ(Core().CloseDocument(other), nullptr);
    // A live handle of the wrong kind has to be told apart from an item, and not just a null one.
    ExpectRecord(Files().DeleteLibraryItem(doc_, reinterpret_cast<OrvalisItem*>(doc_)), 2, 18);
    ExpectRecord(Files().DeleteLibraryItem(doc_, nullptr), 2, 18);

    // Nothing there: no item, and success.
    out = a;
    // out was set to a beforehand, so a null afterwards shows that the call cleared it.
    EXPECT_EQ(Files().GetLibraryItem(doc_, "none", &out, 0), nullptr);
    EXPECT_EQ(out, nullptr);
    // With the slash at its end the name finds the folder, though no file is in it.
    EXPECT_EQ(Files().GetLibraryItem(doc_, "b/", &out, 0), nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(ItemFromHandle(out)->IsFolder());
    // The path is put together without any such entry existing, and the space is not escaped.
    // Index 6 adds no folder in front.
    EXPECT_STREQ(Files().GetItemPath(doc_, "Symbol 1", 3), "scripts/Symbol 1");
    EXPECT_STREQ(Files().GetItemPath(doc_, "x", 6), "x");

    // Items the document owns are refused by the release entries.
    ExpectRecord(Core().ReleaseObject(b), 4, 2);
    ExpectRecord(Files().ReleaseDKMFileObject(b), 4, 2);
    // The three files from SetUp are still there; b does not count, since the listing gives files
    // alone.
    EXPECT_EQ(List(0).size(), 3u);
}

TEST_F(LibraryItems, ListedItemsOutliveTheirDocument) {
    OrvalisItem* item = nullptr;
    // A listed item belongs to the caller, so closing the document must neither free it nor take
    // away its name.
    ASSERT_EQ(Files().ListLibraryItems(doc_, 0, &item, 1), nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(Core().CloseDocument(doc_), nullptr);
    doc_ = nullptr;
    EXPECT_STREQ(ItemFromHandle(item)->GetName(), "bin/z.dat");
    // The release entry accepts this item, while it refuses one that the document owns.
    EXPECT_EQ(Files().ReleaseDKMFileObject(item), nullptr);
}

}  // namespace
