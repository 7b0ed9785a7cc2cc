/*
 * Exercises the property manager of an in-memory package on two stores: header texts under keys 0,
 * 1 and 2, and stored properties such as 2000, 2001 and 2002, which live in one XML entry. Stored
 * properties need a package built with a parser and, in the usual case, an open update; ending the
 * update writes the entry, aborting it drops the pending values. To test reading, the tests plant
 * XML text in a package's contents and let a look-up or an explicit load parse it. The later tests
 * turn to the header table, whose rows answer until a set value or a stamp takes over.
 */
#include <gtest/gtest.h>

#include <string>

#include "memory_package.h"
#include "package/pkg_properties.h"
#include "package/pkg_xml_parser.h"

namespace {

using pkg::PkgPropertyMgr;
using pkgtest::MemoryPackage;

// Key of the properties file in MemoryPackage's contents map. Tests plant text here before the
// first look-up, or read it after an update has ended.
const std::string kEntry = "META-INF/pkgproperties.xml";

// Turns a thrown PackageException into its code, with 0 standing for a normal return. Any other
// exception type passes through and fails the test.
template <typename F>
uint32_t CodeOf(F&& f) {
    try {
        f();
    } catch (const pkg::PackageException& e) {
        return e.GetCode();
    }
    return 0;
}

// Reads one stored property without asking for its flag. An absent property gives an empty string,
// so this helper cannot tell it from one stored as empty.
std::string Stored(PkgPropertyMgr& m, const std::string& path, int32_t key) {
    std::string out;
    m.GetStoredProperty(out, path, key, nullptr);
    return out;
}

TEST(PackageProperties, HeaderPropertiesFollowTheKeyAndPathRules) {
    MemoryPackage package;
    PkgPropertyMgr& m = package.GetPropertyManager();
    // Both outputs start with values that must not survive: a look-up that finds nothing has to
    // clear the text and the flag, not leave them alone.
    std::string out = "x";
    uint8_t flag = 9;
    m.GetProperty(out, "a.xml", 0, &flag);
    EXPECT_EQ(out, "");
    EXPECT_EQ(flag, 0);
    m.SetProperty("a.xml", 1, "0060", 3);
    m.GetProperty(out, "a.xml", 1, &flag);
    EXPECT_EQ(out, "0060");
    EXPECT_EQ(flag, 3);
    // The root path "/" takes key 1000 but refuses keys 0 and 2, which belong to entries.
    m.SetProperty("/", 1000, "comment", 0);
    EXPECT_EQ(CodeOf([&] { m.SetProperty("/", 0, "x", 0); }), 22u);
    EXPECT_EQ(CodeOf([&] { m.GetProperty(out, "/", 2, nullptr); }), 22u);
    // The refused keys sit around the header range 0 to 2: one below it, one above it, and 2000,
    // which has to go through SetStoredProperty.
    EXPECT_EQ(CodeOf([&] { m.SetProperty("a.xml", -1, "x", 0); }), 22u);
    EXPECT_EQ(CodeOf([&] { m.SetProperty("a.xml", 3, "x", 0); }), 22u);
    EXPECT_EQ(CodeOf([&] { m.SetProperty("a.xml", 2000, "x", 0); }), 22u);
}

TEST(PackageProperties, WithoutAParserStoredPropertiesAreRefusedAndNothingIsWritten) {
    MemoryPackage package;
    PkgPropertyMgr& m = package.GetPropertyManager();
    package.BeginUpdate();
    // The update is open here, so code 23 comes from the absent parser and not from the update
    // rule, which answers with 28.
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("a.xml", 2000, "d", false); }), 23u);
    EXPECT_EQ(CodeOf([&] { Stored(m, "a.xml", 2000); }), 23u);
    m.WritePackageProperties();
    package.EndUpdate();
    // Neither the explicit write nor the end of the update may create an entry when there is no
    // parser.
    EXPECT_EQ(package.writes, 0);
    EXPECT_TRUE(package.contents.empty());
}

TEST(PackageProperties, StoredPropertiesNeedAnUpdateAStoredKeyAndAnEntryPath) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    PkgPropertyMgr& m = package.GetPropertyManager();
    // Code 28 means that no update is open. The grammar test below passes true as the last
    // argument and sets a value outside an update.
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("a.xml", 2000, "d", false); }), 28u);
    package.BeginUpdate();
    // 1999 is one below the first stored key. The root path is refused for stored keys when
    // setting and also when reading.
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("a.xml", 1999, "d", false); }), 22u);
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("/", 2000, "d", false); }), 22u);
    EXPECT_EQ(CodeOf([&] { Stored(m, "/", 2001); }), 22u);
    // Text that XML cannot hold is refused.
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("a.xml", 2000, "a\x01z", false); }), 22u);
    // The byte FF cannot occur in UTF-8, so the path is refused just as the value with a control
    // character is.
    EXPECT_EQ(CodeOf([&] { m.SetStoredProperty("a\xFF", 2000, "d", false); }), 22u);
    m.SetStoredProperty("a.xml", 2002, "OWNR", false);
    // A pending value answers look-ups before it has been written; after the abort the same
    // look-up gives an empty text.
    EXPECT_EQ(Stored(m, "a.xml", 2002), "OWNR");
    package.AbortUpdate();
    EXPECT_EQ(Stored(m, "a.xml", 2002), "");
}

TEST(PackageProperties, OneEntryWithADateIsWrittenLineByLine) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    PkgPropertyMgr& m = package.GetPropertyManager();
    package.BeginUpdate();
    m.SetStoredProperty("LIBRARY/a.xml", 2000, "2024-05-01", false);
    package.EndUpdate();
    // The whole text is compared, so element order, line breaks and the empty package element are
    // part of the expected format. Key 2000 is written under the name datetime.
    EXPECT_EQ(package.contents[kEntry],
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<pkgProperties xmlns=\"http://ns.orvalis.org/tdc/1.0/\">\n"
              "<package/>\n"
              "<entries>\n"
              "<entry path=\"LIBRARY/a.xml\">\n"
              "<prop key=\"datetime\">2024-05-01</prop>\n"
              "</entry>\n"
              "</entries>\n"
              "</pkgProperties>\n");
}

TEST(PackageProperties, EscapedPathsAndValuesReadBackWhole) {
    pkg::ExpatPkgXMLParser parser;
    // A parser turns a literal tab in an attribute into a space and a literal carriage return and
    // line feed in text into a single line feed. The path and value come back whole only if the
    // writer escapes these as well as the markup characters.
    const std::string path = "odd \"&<>'\tname.xml";
    const std::string value = "a&b<c>\"d\"\r\n\tend";
    std::string file;
    {
        // The block ends the writing package's life, so the file text is all that passes to the
        // second package.
        MemoryPackage package(&parser);
        package.BeginUpdate();
        package.GetPropertyManager().SetStoredProperty(path, 2001, value, false);
        package.GetPropertyManager().SetStoredProperty("b", 2000, "1", false);
        package.GetPropertyManager().SetStoredProperty("b", 2002, "2", false);
        package.EndUpdate();
        file = package.contents[kEntry];
    }
    // This package gets the text but no explicit Load: the first look-up has to parse it, which
    // IsLoaded confirms at the end.
    MemoryPackage reread(&parser);
    reread.contents[kEntry] = file;
    PkgPropertyMgr& m = reread.GetPropertyManager();
    EXPECT_EQ(Stored(m, path, 2001), value);
    EXPECT_EQ(Stored(m, "b", 2000), "1");
    EXPECT_EQ(Stored(m, "b", 2002), "2");
    EXPECT_TRUE(m.IsLoaded());
}

TEST(PackageProperties, ACommitWithoutPropertyChangesLeavesTheFileAlone) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    package.contents[kEntry] =
        "<pkgProperties><package/><entries><entry path=\"x\"><prop key=\"mac_type\">T</prop></entry>"
        "</entries></pkgProperties>";
    package.BeginUpdate();
    package.EndUpdate();
    // An update that touches no property must not rewrite the file, even though the file holds
    // properties.
    EXPECT_EQ(package.writes, 0);
    ASSERT_EQ(package.contents.count(kEntry), 1u);
    // A change rewrites it with the properties read from it.
    package.BeginUpdate();
    package.GetPropertyManager().SetStoredProperty("y", 2000, "D", false);
    package.EndUpdate();
    // One change leads to one write. The second package then finds both x from the old file and y
    // from the update, so the file's content was merged in before writing.
    EXPECT_EQ(package.writes, 1);
    MemoryPackage reread(&parser);
    reread.contents[kEntry] = package.contents[kEntry];
    EXPECT_EQ(Stored(reread.GetPropertyManager(), "x", 2001), "T");
    EXPECT_EQ(Stored(reread.GetPropertyManager(), "y", 2000), "D");
}

TEST(PackageProperties, ACommitWithNoStoredPropertiesLeftRemovesTheFile) {
    pkg::ExpatPkgXMLParser parser;
    // The planted file holds no properties, the only stored value set here is aborted, and a
    // header text does not count as stored. Writing therefore finds nothing to keep and removes
    // the entry.
    MemoryPackage package(&parser);
    package.contents[kEntry] = "<pkgProperties><package/><entries/></pkgProperties>";
    package.contents["other"] = "";
    package.BeginUpdate();
    package.GetPropertyManager().SetProperty("other", 0, "2158", 0);  // header only
    package.GetPropertyManager().SetStoredProperty("other", 2000, "D", false);
    package.AbortUpdate();
    package.BeginUpdate();
    std::string out;
    package.GetPropertyManager().GetStoredProperty(out, "other", 2000, nullptr);
    EXPECT_EQ(out, "");
    package.GetPropertyManager().WritePackageProperties();
    EXPECT_EQ(package.contents.count(kEntry), 0u);
    // Removing the entry is not counted as a write.
    EXPECT_EQ(package.writes, 0);
}

TEST(PackageProperties, FilesAreReadByTheirGrammar) {
    struct Case {
        const char* text;
        bool loaded;
        const char* value;  // of entry "e", key 2000, afterwards
    };
    // Unknown elements and unknown prop keys are skipped without failing the load: in the fourth
    // case the key "other" is passed over and the next prop still gives "w". A foreign root is
    // accepted as long as no known element such as entry appears below it.
    const Case cases[] = {
        {"<other><x>text</x></other>", true, "old"},
        {"<other><entry path=\"e\"><prop key=\"datetime\">v</prop></entry></other>", false, "old"},
        {"<pkgProperties><entries><entry path=\"e\"><prop key=\"datetime\">v</prop></entry></entries>"
         "<!--c--><?pi?></pkgProperties>",
         true, "v"},
        {"<pkgProperties><entries><entry path=\"e\"><prop key=\"other\">v</prop>"
         "<prop key=\"datetime\">w</prop><x>skipped<y/></x></entry></entries></pkgProperties>",
         true, "w"},
        // Values arriving in several pieces stay whole.
        {"<pkgProperties><entries><entry path=\"e\"><prop key=\"datetime\">a&amp;b&#x41;<![CDATA[c]]>"
         "</prop></entry></entries></pkgProperties>",
         true, "a&bAc"},
        // Broken rules restore the properties as they were.
        {"<r><pkgProperties><entries><entry path=\"e\"><prop key=\"datetime\">v</prop></entry></entries>"
         "</pkgProperties></r>",
         false, "old"},
        {"<pkgProperties><entries><entry path=\"e\"><prop key=\"datetime\">v</prop></entry></entries>"
         "<entries/></pkgProperties>",
         false, "old"},
        {"<pkgProperties><entries><prop key=\"datetime\">v</prop></entries></pkgProperties>", false, "old"},
        {"<pkgProperties><entries><entry><prop key=\"datetime\">v</prop></entry></entries></pkgProperties>",
         false, "old"},
        {"<pkgProperties><entries><entry path=\"e\"><prop>v</prop></entry></entries></pkgProperties>", false,
         "old"},
        {"<pkgProperties><package/><package/></pkgProperties>", false, "old"},
        {"<pkgProperties><entries><entry path=\"e\"><prop key=\"datetime\">v</prop></entry></entries>", false,
         "old"},
    };
    pkg::ExpatPkgXMLParser parser;
    for (const Case& c : cases) {
        MemoryPackage package(&parser);
        package.contents[kEntry] = c.text;
        PkgPropertyMgr& m = package.GetPropertyManager();
        // The baseline value shows whether a failed load is undone. In the case with a second
        // entries element, "v" has been parsed before the rule breaks, yet "old" must answer
        // afterwards.
        m.SetStoredProperty("e", 2000, "old", true);
        // A file that breaks the grammar does not make Load throw; the failure shows in IsLoaded.
        m.Load();
        EXPECT_EQ(m.IsLoaded(), c.loaded) << c.text;
        EXPECT_EQ(Stored(m, "e", 2000), c.value) << c.text;
    }
}

TEST(PackageProperties, APackageLevelPropertyInTheFileFailsTheLoadingCall) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    package.contents[kEntry] =
        "<pkgProperties><entries><entry path=\"e\"><prop key=\"mac_type\">T</prop></entry></entries>"
        "<package><prop key=\"datetime\">v</prop></package></pkgProperties>";
    PkgPropertyMgr& m = package.GetPropertyManager();
    std::string out;
    // Unlike a grammar error, a package-level property under a known key reaches the caller as
    // code 22, even though the look-up asked for an entry's property.
    EXPECT_EQ(CodeOf([&] { m.GetStoredProperty(out, "e", 2001, nullptr); }), 22u);
    EXPECT_FALSE(m.IsLoaded());
    // The entry was parsed before the package element failed, and its value stays in the map. It
    // is read through Properties because another look-up could start a new load.
    EXPECT_EQ(m.Properties().at("e").at(2001).text, "T");
    // A package-level property under an unknown key is ignored.
    package.contents[kEntry] = "<pkgProperties><package><prop key=\"x\">v</prop></package></pkgProperties>";
    // The failed attempt left the manager unloaded, so the replaced text is parsed now.
    m.Load();
    EXPECT_TRUE(m.IsLoaded());
}

TEST(PackageProperties, AnAbortedUpdateForgetsWhatItLoaded) {
    pkg::ExpatPkgXMLParser parser;
    MemoryPackage package(&parser);
    package.contents[kEntry] =
        "<pkgProperties><entries><entry path=\"x\"><prop key=\"mac_type\">T</prop></entry>"
        "</entries></pkgProperties>";
    PkgPropertyMgr& m = package.GetPropertyManager();
    package.BeginUpdate();
    // This look-up loads the file inside the update. If the abort dropped x but kept the loaded
    // state, the next update would write y alone and x would be lost from the file.
    EXPECT_EQ(Stored(m, "x", 2001), "T");
    package.AbortUpdate();
    package.BeginUpdate();
    m.SetStoredProperty("y", 2000, "D", false);
    package.EndUpdate();
    MemoryPackage reread(&parser);
    reread.contents[kEntry] = package.contents[kEntry];
    EXPECT_EQ(Stored(reread.GetPropertyManager(), "x", 2001), "T");
}

}  // namespace

// The header texts of an opened archive answer for every path until a value
// of the path changes; the change keeps the path's other texts, and an
// aborted update returns to the archive's texts.
TEST(PackageProperties, OpenedHeaderTextsAnswerUntilAPathIsChanged) {
    MemoryPackage package;
    PkgPropertyMgr& m = package.GetPropertyManager();
    auto date = [](int i) { return "D" + std::to_string(i); };
    constexpr int kPaths = 300;  // enough rows to share index slots
    // Odd rows carry a third text and even rows an empty one, so a row mixed up with its neighbour
    // shows under key 2.
    for (int i = 0; i < kPaths; ++i) {
        m.HeaderTable().Add("dir/e" + std::to_string(i), date(i), "T", i % 2 ? "0102030405060708" : "");
    }
    auto get = [&](const std::string& path, int32_t key) {
        std::string out = "x";
        m.GetProperty(out, path, key, nullptr);
        return out;
    };
    for (int i = 0; i < kPaths; ++i) {
        const std::string path = "dir/e" + std::to_string(i);
        ASSERT_EQ(get(path, 0), date(i)) << path;
        EXPECT_EQ(get(path, 2), i % 2 ? "0102030405060708" : "") << path;
    }
    // Two near misses: a prefix shared by all the rows, and the number just past the last row,
    // 299.
    EXPECT_EQ(get("dir/e", 0), "");
    EXPECT_EQ(get("dir/e300", 1), "");

    m.BeginUpdate();
    // Setting one key must carry over the row's other two texts, so D7 and the third text still
    // answer beside the new "0060".
    m.SetProperty("dir/e7", 1, "0060", 0);
    EXPECT_EQ(get("dir/e7", 0), "D7");
    EXPECT_EQ(get("dir/e7", 1), "0060");
    EXPECT_EQ(get("dir/e7", 2), "0102030405060708");
    std::string_view texts[3];
    // Reading all three texts at once must also prefer the changed value to the table's row.
    m.GetHeaderTexts("dir/e7", texts);
    EXPECT_EQ(texts[0], "D7");
    EXPECT_EQ(texts[1], "0060");
    m.AbortUpdate();
    EXPECT_EQ(get("dir/e7", 1), "T");

    // A value set to nothing stays nothing; it does not fall back.
    m.SetProperty("dir/e9", 2, "", 0);
    // Row 9 is odd, so the table holds a third text for it; the empty answer shows that the set
    // value wins.
    EXPECT_EQ(get("dir/e9", 2), "");
    EXPECT_EQ(get("dir/e9", 0), "D9");
    // A path added again takes its new texts.
    m.HeaderTable().Add("dir/e4", "N", "T", "");
    // No value was set for this path by SetProperty, so the table still answers for it and the
    // later row replaces the earlier one.
    EXPECT_EQ(get("dir/e4", 0), "N");
}

// A path with no date and time is stamped once; the stamp answers later
// look-ups and goes with an aborted update.
TEST(PackageProperties, StampsOfAnAbortedUpdateGoWithIt) {
    MemoryPackage package;
    PkgPropertyMgr& m = package.GetPropertyManager();
    int stamps = 0;
    // Counts its calls, so the test can tell a fresh stamp from a reused one.
    auto stamp = [&] {
        ++stamps;
        return std::pair(std::string("5821"), std::string("0060"));
    };
    std::string_view texts[3];
    m.HeaderTable().Add("kept", "1111", "2222", "");
    // The result is false when the path already has its texts and true when a stamp was made.
    EXPECT_FALSE(m.GetOrStampHeaderTexts("kept", texts, stamp));
    EXPECT_EQ(texts[0], "1111");
    m.SetProperty("half", 0, "3333", 0);  // a date without a time is stamped whole
    EXPECT_TRUE(m.GetOrStampHeaderTexts("half", texts, stamp));
    EXPECT_EQ(texts[0], "5821");

    m.BeginUpdate();
    EXPECT_TRUE(m.GetOrStampHeaderTexts("new", texts, stamp));
    EXPECT_EQ(texts[0], "5821");
    EXPECT_EQ(texts[1], "0060");
    EXPECT_FALSE(m.GetOrStampHeaderTexts("new", texts, stamp));
    // One call was for "half" and one for "new"; the second look-up of "new" reused its stamp.
    EXPECT_EQ(stamps, 2);
    std::string out;
    m.GetProperty(out, "new", 1, nullptr);
    EXPECT_EQ(out, "0060");
    m.AbortUpdate();
    m.GetProperty(out, "new", 1, nullptr);
    EXPECT_EQ(out, "");
    m.GetProperty(out, "kept", 1, nullptr);
    EXPECT_EQ(out, "2222");
    // "half" was stamped before BeginUpdate, so the abort keeps it, while the stamp of "new" made
    // inside the update is gone.
    m.GetProperty(out, "half", 0, nullptr);
    EXPECT_EQ(out, "5821");
}

// Rows added between look-ups, as writing many entries adds their stamps,
// are found through every growth of the index, and a path added again
// answers with its latest texts.
TEST(PackageProperties, RowsAddedBetweenLookUpsAreFound) {
    pkg::PkgHeaderTable table;
    constexpr int kPaths = 5000;  // several doublings of the index
    std::string_view texts[3];
    auto path = [](int i) { return "LIBRARY/Symbol " + std::to_string(i) + ".xml"; };
    for (int i = 0; i < kPaths; ++i) {
        // Looking up before adding makes the index answer at every size on its way up, including
        // right after it has grown.
        ASSERT_FALSE(table.Find(path(i), texts)) << i;
        table.Add(path(i), std::to_string(i), "T", "");
        // Round 14, for example, adds path 7 a second time, and round 7 adds path 3 again.
        if (i % 7 == 0) table.Add(path(i / 2), "again", "T", "");
    }
    for (int i = 0; i < kPaths; ++i) {
        ASSERT_TRUE(table.Find(path(i), texts)) << i;
        // Path i is added again in the round j = 2i or 2i + 1 that is a
        // multiple of 7, after its own.
        const bool again = (2 * i % 7 == 0 && 2 * i < kPaths) || ((2 * i + 1) % 7 == 0 && 2 * i + 1 < kPaths);
        // For i = 3, 2i + 1 is 7, so "again" is expected; for i = 4, neither 8 nor 9 is a multiple
        // of 7, so its own number is.
        EXPECT_EQ(texts[0], again ? "again" : std::to_string(i)) << i;
    }
    EXPECT_FALSE(table.Find(path(kPaths), texts));
}
