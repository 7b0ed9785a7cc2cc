// DeleteFolder, MoveEntry and CopyEntry as the container interface itself
// implements them, over a library-side memory container, and the holders'
// path rules.
#include <gtest/gtest.h>

#include "frame/io/holders.h"
#include "frame/io/host_call.h"
#include "mem_container.h"

namespace {

using Tree = std::map<std::string, std::string>;

// AB/ begins with the same letter as A/, so an operation on A/ that matched names without the
// slash would touch it too. A/sub/ gives a nested level and EMPTY/ a folder with nothing to copy.
struct BaseTest : ::testing::Test {
    void SetUp() override {
        c.AddFolder("A/");
        c.AddFile("A/one.xml", "<one/>", 0x54455854, 0x4F52564C);
        c.AddFolder("A/sub/");
        c.AddFile("A/sub/two.bin", std::string(40000, 'x'));  // more than one copy piece
        c.AddFolder("AB/");
        c.AddFile("AB/other.xml", "<other/>");
        c.AddFolder("EMPTY/");
    }
    mem::Container c;
};

// The destination is given as "B" and created as "B/". Comparing the whole tree with the old one
// plus four nodes shows that the source is untouched and nothing else appeared.
TEST_F(BaseTest, CopyCreatesTheDestinationAndKeepsTheSource) {
    // Set on the source so that the uncompressed copy below is a result of copying and not just
    // the default.
    c.nodes["A/one.xml"].compress = true;
    const Tree before = c.Snapshot();
    ASSERT_EQ(c.CopyEntry("A/", "B", false), 0u);
    Tree expected = before;
    expected["B/"] = "<dir>";
    expected["B/one.xml"] = "<one/>";
    expected["B/sub/"] = "<dir>";
    expected["B/sub/two.bin"] = std::string(40000, 'x');
    EXPECT_EQ(c.Snapshot(), expected);
    // Type and creator codes go along; the copies are stored uncompressed.
    EXPECT_TRUE(c.nodes["B/one.xml"].hasCodes);
    EXPECT_EQ(c.nodes["B/one.xml"].typeCreator[0], 0x54455854u);
    EXPECT_EQ(c.nodes["B/one.xml"].typeCreator[1], 0x4F52564Cu);
    EXPECT_FALSE(c.nodes["B/one.xml"].compress);
    EXPECT_FALSE(c.nodes["B/sub/two.bin"].hasCodes);
}

// With no contents to copy, the destination folder itself is the one visible result. The move also
// accepts both names without a slash and removes the empty source.
TEST_F(BaseTest, EmptySourceStillCreatesTheDestination) {
    ASSERT_EQ(c.CopyEntry("EMPTY/", "NEW/", false), 0u);
    EXPECT_EQ(c.nodes.count("NEW/"), 1u);
    ASSERT_EQ(c.MoveEntry("EMPTY", "MOVED"), 0u);
    EXPECT_EQ(c.nodes.count("MOVED/"), 1u);
    EXPECT_EQ(c.nodes.count("EMPTY/"), 0u);
}

// Replacing is not merging: B/old.xml must be gone, and so must everything under A/.
TEST_F(BaseTest, MoveReplacesAnExistingFolder) {
    c.AddFolder("B/");
    c.AddFile("B/old.xml", "old");
    ASSERT_EQ(c.MoveEntry("A/", "B/"), 0u);
    const Tree expected = {
        {"AB/", "<dir>"},    {"AB/other.xml", "<other/>"},
        {"B/", "<dir>"},     {"B/one.xml", "<one/>"},
        {"B/sub/", "<dir>"}, {"B/sub/two.bin", std::string(40000, 'x')},
        {"EMPTY/", "<dir>"},
    };
    EXPECT_EQ(c.Snapshot(), expected);
}

TEST_F(BaseTest, RefusalsChangeNothing) {
    struct Case {
        const char* source;
        const char* destination;
        bool overwrite;
        uint32_t status;
    };
    // Copying A/ to A/sub/copy would add to the folder being walked, and copying A/sub/ over A/
    // would first remove the folder that holds the source. Both have to be refused before anything
    // is deleted. Leaving out the trailing slash must not get a path past these checks.
    const Case cases[] = {
        {"A/", "EMPTY/", false, 1},       // an existing folder without overwrite
        {"A/", "AB/other.xml", true, 2},  // onto a file
        {"MISSING/", "C/", true, 3},      // no source
        // Onto itself, into itself, over a folder that holds it.
        {"A/", "A/", true, 1},
        {"A", "A/", true, 1},
        {"A/", "A/sub/copy", true, 1},
        {"A/sub/", "A/", true, 1},
        {"A/sub", "A", true, 1},
        {"", "A/", true, 3},  // "" is "/", which names no folder
    };
    // Taken once and compared after every case, so a refusal that altered the tree is reported for
    // the pair that caused it.
    const Tree before = c.Snapshot();
    for (const Case& k : cases) {
        EXPECT_EQ(c.CopyEntry(k.source, k.destination, k.overwrite), k.status)
            << k.source << " -> " << k.destination;
        // A move always overwrites, so only the other refusals apply to it.
        if (k.overwrite) {
            EXPECT_EQ(c.MoveEntry(k.source, k.destination), k.status)
                << k.source << " -> " << k.destination;
        }
        EXPECT_EQ(c.Snapshot(), before) << k.source << " -> " << k.destination;
    }
}

// "A" has to be treated as "A/". Matched as a bare prefix it would also take in AB/other.xml,
// which would land in CB/other.xml on copying and vanish on deleting.
TEST_F(BaseTest, FolderPrefixesIncludeTheirSlash) {
    ASSERT_EQ(c.CopyEntry("A", "C", false), 0u);
    EXPECT_EQ(c.nodes.count("C/one.xml"), 1u);
    EXPECT_EQ(c.nodes.count("C/other.xml"), 0u);
    EXPECT_EQ(c.nodes.count("CB/other.xml"), 0u);
    ASSERT_EQ(c.DeleteFolder("A"), 0u);
    EXPECT_EQ(c.nodes.count("A/one.xml"), 0u);
    EXPECT_EQ(c.nodes.count("A/"), 0u);
    EXPECT_EQ(c.nodes.count("AB/other.xml"), 1u);
    EXPECT_EQ(c.nodes.count("AB/"), 1u);
}

// The source may be deleted just after the whole copy has succeeded. Here the second file cannot
// be opened at the destination, so the move returns 1 with the source complete; what was already
// written under B/ is not checked.
TEST_F(BaseTest, MoveThatFailsPartWayLeavesTheSource) {
    const Tree before = c.Snapshot();
    c.failOpenFile.insert("B/sub/two.bin");
    EXPECT_EQ(c.MoveEntry("A/", "B/"), 1u);
    // Looking up a missing path yields an empty string. No value in the old tree is empty, since
    // folders are stored as "<dir>", so a lost node fails the comparison.
    for (const auto& [path, data] : before) EXPECT_EQ(c.Snapshot()[path], data) << path;
}

// The copy has to compare the count of each write with what it passed in. Without that the move
// would report success and then delete the one complete version of the file.
TEST_F(BaseTest, ShortWriteFailsTheCopy) {
    c.writesBeforeShort = 1;  // the second piece of the big file comes up short
    EXPECT_EQ(c.MoveEntry("A/", "B/"), 2u);
    EXPECT_EQ(c.nodes["A/sub/two.bin"].data.size(), 40000u);  // source kept
    // Switches the short writes off, and the copy that follows confirms that the container works
    // again.
    c.writesBeforeShort = -1;
    ASSERT_EQ(c.CopyEntry("AB/", "D/", false), 0u);
    // A source stream that claims more than it was asked for fails as well.
    c.readOverclaim = 20000;
    // Passing the claimed count on to the write would send bytes that the read never filled in.
    // The move fails with 2 and keeps its source.
    EXPECT_EQ(c.MoveEntry("AB/", "E/"), 2u);
    EXPECT_EQ(c.nodes["AB/other.xml"].data, "<other/>");
}

TEST_F(BaseTest, DeleteFolderAndWalkFailures) {
    ASSERT_EQ(c.DeleteFolder("A/"), 0u);
    const Tree expected = {{"AB/", "<dir>"}, {"AB/other.xml", "<other/>"}, {"EMPTY/", "<dir>"}};
    EXPECT_EQ(c.Snapshot(), expected);
    // The second deletion finds nothing and answers 3, so deleting is not silently repeatable.
    EXPECT_EQ(c.DeleteFolder("A/"), 3u);  // no such folder

    // An error from walking the entries comes back with its own number, 4, from both operations;
    // it must not be mistaken for the end of the walk.
    c.walkFailure = 4;
    EXPECT_EQ(c.DeleteFolder("AB/"), 4u);
    EXPECT_EQ(c.CopyEntry("AB/", "Z/", false), 4u);
}

TEST(EntryDefaults, TypeCreatorAndChecksumAreAbsent) {
    // Overrides everything except GetMacTypeCreator and GetCRC32, so that the base class's own
    // versions of these two are called. A container entry without such data can leave them out and
    // callers get status 6 or 8.
    struct Bare : orvl::ICustomContainerEntry {
        uint32_t GetType(uint32_t*) override { return 0; }
        uint32_t GetPath(const char**) override { return 0; }
        uint32_t Delete() override { return 0; }
        uint32_t CreateFolder() override { return 0; }
        uint32_t GetSize(uint64_t*) override { return 0; }
        uint32_t GetStoredSize(uint64_t*) override { return 0; }
        uint32_t SetCompression(uint32_t) override { return 0; }
        uint32_t OpenInputStream(vtrs::ITRSInputStream**) override { return 0; }
        uint32_t OpenOutputStream(vtrs::ITRSOutputStream**, const uint32_t*, bool) override {
            return 0;
        }
    } bare;
    uint32_t codes[2];
    EXPECT_EQ(bare.GetMacTypeCreator(codes), 6u);
    EXPECT_EQ(bare.GetCRC32(codes), 8u);
}

// The position in the array is the code. Number 6 already has the text "Unknown error", and a
// number far outside the table such as 1000 gets the same text.
TEST(CcException, Texts) {
    const char* const expected[] = {
        "No error",
        "Unspecified failure",
        "Operation attempted on wrong element type",
        "Entry could not be found in container",
        "File size unknown",
        "File stream already open",
        "Unknown error",
    };
    for (uint32_t code = 0; code < 7; ++code)
        EXPECT_STREQ(orvl::ccException(code).what(), expected[code]) << code;
    const orvl::ccException copy(orvl::ccException(4));
    EXPECT_EQ(copy.code(), 4u);
    EXPECT_STREQ(orvl::ccException(1000).what(), "Unknown error");
}

struct HolderTest : ::testing::Test {
    // The holder owns the container through the unique_ptr; raw stays valid
    // as long as the holder.
    HolderTest() : raw(new mem::Container), holder(std::unique_ptr<orvl::ICustomContainer>(raw)) {
        raw->AddFolder("LIBRARY/");
        // Stored without a slash on purpose: a one-character folder path is passed on as it is, so
        // "L/" would not be found under this name.
        raw->AddFolder("L");
        raw->AddFile("LIBRARY/item.xml", "<item/>");
        raw->AddFile("L/x", "x");
    }
    // Must stay declared before holder. Members are initialized in the order of declaration, and
    // holder is built from raw.
    mem::Container* raw;
    orvl::OrvalisCustomContainer holder;
};

TEST_F(HolderTest, FolderPathsGetTheirSlash) {
    EXPECT_STREQ(holder.OpenFolder("LIBRARY", true)->GetPath(), "LIBRARY/");
    EXPECT_STREQ(holder.OpenFolder("LIBRARY/", true)->GetPath(), "LIBRARY/");
    EXPECT_STREQ(holder.OpenFolder("L", true)->GetPath(), "L");  // one character stays
    EXPECT_EQ(holder.OpenFile("LIBRARY/item.xml", true)->GetType(), 2u);
    EXPECT_THROW(holder.OpenFile("LIBRARY", true), orvl::status_error);
}

// Takes the holder through a normal sequence: walk, write, read back, copy, move, delete. Along
// the way it separates the calls that throw on failure from those that hand the status back.
TEST_F(HolderTest, WalkStreamsAndFailures) {
    std::vector<std::string> seen;
    // A null entry ends the loop, and asking again afterwards still gives null. The count of 4 is
    // the two folders and two files of the fixture.
    for (auto e = holder.GetFirstEntry(); e; e = holder.GetNextEntry())
        seen.emplace_back(e->GetPath());
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(holder.GetNextEntry(), nullptr);

    auto file = holder.OpenFile("LIBRARY/new.xml", false);
    {
        // The block ends the output stream's life before the same entry is opened for reading.
        auto out = file->OpenOutputStream(nullptr, false);
        out->Write("<new/>", 6);
        out->Flush();
    }
    auto in = file->OpenInputStream();
    char buf[16];
    EXPECT_EQ(in->Read(buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), "<new/>");

    uint64_t size = 0;
    EXPECT_EQ(file->GetSize(&size), 0u);
    EXPECT_EQ(size, 6u);
    uint32_t crc = 0;
    EXPECT_EQ(file->GetCRC32(&crc), 8u);  // status passed on, no exception
    EXPECT_THROW(holder.OpenFolder("LIBRARY", true)->OpenInputStream(), orvl::status_error);
    // The destination lies inside the source, so the container's refusal arrives here as an
    // exception.
    EXPECT_THROW(holder.CopyEntry("LIBRARY/", "LIBRARY/sub/", true), orvl::status_error);

    holder.CopyEntry("LIBRARY", "COPY", false);
    EXPECT_EQ(holder.GetEntryType("COPY/item.xml"), 2u);
    holder.MoveEntry("COPY", "MOVED");
    holder.DeleteFolder("MOVED");
    // A path that no longer exists has type 0 and raises no exception, which makes this call
    // usable as a test for existence.
    EXPECT_EQ(holder.GetEntryType("MOVED/"), 0u);
    holder.SetMimeType("application/x-test");
    holder.SaveAs("copy.pkg");
    holder.Close();
    EXPECT_EQ(raw->closes, 1);

    // A short write through the holder is error 2.
    raw->writesBeforeShort = 0;
    // The entry is a temporary that is destroyed at the end of this statement, so the stream has
    // to work without it. With writesBeforeShort at 0 the first write already comes up short.
    auto out = holder.OpenFile("LIBRARY/short.xml", false)->OpenOutputStream(nullptr, false);
    try {
        out->Write("abc", 3);
        ADD_FAILURE() << "no exception";
    } catch (const orvl::error& e) {
        EXPECT_EQ(e.code(), 2u);
    }
}

// After Detach the holder's destructor leaves the container alone and the caller owns it again.
// The second holder then takes the same pointer without detaching and deletes it, which takes the
// counter from 0 to 1.
TEST(Holder, DetachedContainerIsNotDeleted) {
    int destroyed = 0;
    auto* c = new mem::Container;
    // The counter lives in the test, so it can be read after the container has been destroyed.
    c->destroyed = &destroyed;
    {
        orvl::OrvalisCustomContainer holder{std::unique_ptr<orvl::ICustomContainer>(c)};
        holder.Detach();
    }
    EXPECT_EQ(destroyed, 0);
    { orvl::OrvalisCustomContainer holder{std::unique_ptr<orvl::ICustomContainer>(c)}; }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
