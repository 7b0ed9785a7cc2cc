// Every package this library writes passes unzip -t and Python's testzip(),
// and both tools read every entry back byte for byte: new packages, packages
// updated in place several times, saved in place and saved as, small and
// multi-megabyte entries, and Zip64 end records forced by the entry count.
#include <gtest/gtest.h>

#include "package/pkg_local_file_system.h"
#include "zip3_support.h"
#include "zip_test_support.h"

namespace {

using ziptest3::Contents;
using ziptest3::ReadAll;
using ziptest3::WriteEntry;

// Each archive is judged twice: outside tools check the file, then the library reads it back. A
// mistake shared by writer and reader could pass the second check but not the first.
class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        ziptest::PinTimeZone();
        ASSERT_FALSE(dir_.Path().empty());
    }
    void ExpectTools(const std::string& archive, const Contents& expected, bool extract = true) {
        std::string report;
        EXPECT_TRUE(ziptest3::ToolsAccept(archive, expected, dir_.Path(), report, extract)) << report;
    }
    // Reopens the file and compares what this library reads with expected.
    void ExpectContents(const std::string& archive, const Contents& expected) {
        auto package = ziptest3::OpenPath(archive, pkg::kPkgModeIn);
        EXPECT_EQ(ReadAll(*package), expected);
        package->Close();
    }

    ziptest::ScratchDir dir_;
};

TEST_F(Interop, NewPackagesWithSmallLargeStoredAndEmptyEntries) {
    const std::string path = dir_ / "new.zip";
    // The map is both the list of what to write and the answer every reader must give. The value
    // "<dir>" marks a directory entry, which has no bytes of its own.
    Contents expected = {
        {"mimetype", "application/vnd.zunda.dkm"},
        {"DOMDocument.xml", ziptest3::Markup(20000, 1)},
        {"LIBRARY/", "<dir>"},
        {"LIBRARY/Symbol 1.xml", ziptest3::Markup(3000, 2)},
        {"bin/big.dat", ziptest3::Pseudorandom(3 << 20, 3, 64)},
        {"bin/stored.bin", ziptest3::Pseudorandom(2 << 20, 4)},
        {"empty.txt", ""},
    };
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, expected["mimetype"], true, nullptr, nullptr,
                                                    nullptr);
    std::shared_ptr<pkg::IPkgDirectory> library;
    package->OpenDirectory(library, "LIBRARY/", false);
    library->Create();
    for (const auto& [name, content] : expected) {
        // These two exist already: CreatePackage was given the media type and Create made the
        // directory. Writing them here would turn "<dir>" into file content.
        if (name == "mimetype" || content == "<dir>") continue;
        WriteEntry(*package, name, content, name == "bin/stored.bin" ? pkg::kPkgStored : pkg::kPkgDeflated,
                   name == "DOMDocument.xml" ? 7 : 65536);
    }
    package->EndUpdate();
    package->Close();
    ExpectTools(path, expected);
    ExpectContents(path, expected);
}

TEST_F(Interop, PackagesUpdatedInPlaceSavedAndSavedAs) {
    const std::string path = dir_ / "doc.zip";
    Contents expected = {{"mimetype", "application/x-test"}};
    {
        std::shared_ptr<pkg::IPackage> package;
        pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, expected["mimetype"], true, nullptr,
                                                        nullptr, nullptr);
        for (int i = 0; i < 5; ++i) {
            const std::string name = "LIBRARY/item " + std::to_string(i) + ".xml";
            // Sizes run from 500 to 1700 in steps of 300 and the seeds differ too, so content that
            // ends up under the wrong name is noticed.
            expected[name] = ziptest3::Markup(500 + 300 * i, 10 + i);
            WriteEntry(*package, name, expected[name]);
        }
        package->EndUpdate();
        package->Close();
    }
    // Taken before the updates start, as the baseline for the growth check after the loop.
    const size_t firstLength = ziptest3::FileBytes(path).size();
    // Three in-place updates: replace, add (one large), delete; an entry
    // written while another streams goes through its spool file.
    for (int round = 0; round < 3; ++round) {
        // Each round reopens the file, so it starts from what the previous round left on disk and
        // not from state in memory.
        auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn | pkg::kPkgModeOut);
        package->BeginUpdate();
        const std::string replaced = "LIBRARY/item " + std::to_string(round) + ".xml";
        expected[replaced] = ziptest3::Markup(4000, 100 + round);
        WriteEntry(*package, replaced, expected[replaced]);
        const std::string added = "bin/round " + std::to_string(round) + ".dat";
        // Round 1 adds 2 MiB, the other rounds 1000 bytes, so both a large and a small entry are
        // streamed while another is written.
        expected[added] = ziptest3::Pseudorandom(round == 1 ? (2 << 20) : 1000, 200 + round, 32);
        {
            std::shared_ptr<pkg::IPkgFile> a;
            package->OpenFile(a, added, false);
            std::shared_ptr<pkg::IPkgStream> first;
            a->OpenStream(first, pkg::kPkgModeCreate, false);
            // Half goes in now and the rest after the other entry is complete, so the two entries
            // overlap in time. The second length is the size minus this half, not half again, so
            // that an odd size would lose no byte.
            first->DirectWrite(expected[added].data(), expected[added].size() / 2);
            const std::string other = "spooled " + std::to_string(round) + ".txt";
            expected[other] = ziptest3::Markup(700, 300 + round);
            WriteEntry(*package, other, expected[other]);
            first->DirectWrite(expected[added].data() + expected[added].size() / 2,
                               expected[added].size() - expected[added].size() / 2);
            first->Close();
        }
        std::shared_ptr<pkg::IPkgFile> gone;
        // Items 4, 3 and 2 go in turn. In round 2 this is the item replaced a few steps earlier,
        // so a single update both rewrites and deletes it; items 0 and 1 outlive the loop.
        const std::string deleted = "LIBRARY/item " + std::to_string(4 - round) + ".xml";
        package->OpenFile(gone, deleted, true);
        gone->Delete();
        expected.erase(deleted);
        package->EndUpdate();
        package->Close();
        ExpectTools(path, expected);
        ExpectContents(path, expected);
    }
    EXPECT_GT(ziptest3::FileBytes(path).size(), firstLength);

    // Changes made outside an update, committed by Save.
    {
        auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn | pkg::kPkgModeOut);
        expected["LIBRARY/item 0.xml"] = "changed outside an update";
        // Item 0 was rewritten in round 0 and not deleted since, so this replaces an existing
        // entry, while saved.txt below is a new one.
        WriteEntry(*package, "LIBRARY/item 0.xml", expected["LIBRARY/item 0.xml"]);
        expected["saved.txt"] = ziptest3::Markup(900, 7);
        WriteEntry(*package, "saved.txt", expected["saved.txt"]);
        package->Save();
        package->Close();
    }
    ExpectTools(path, expected);
    ExpectContents(path, expected);

    // Saved as: a compact copy; the original stays as it was, and the package
    // goes on reading from the copy.
    const std::string before = ziptest3::FileBytes(path);
    const std::string copy = dir_ / "copy.zip";
    {
        auto package = ziptest3::OpenPath(path, pkg::kPkgModeIn);
        package->SaveAs(copy, pkg::kPkgModeCreate);
        EXPECT_EQ(ziptest3::ReadEntry(*package, "saved.txt"), expected["saved.txt"]);
        std::string now;
        package->GetPath(now);
        EXPECT_EQ(now, copy);
        package->Close();
    }
    EXPECT_EQ(ziptest3::FileBytes(path), before);
    // The original still carries the space of replaced and deleted entries, so a copy with the
    // same entries must come out strictly shorter.
    EXPECT_LT(ziptest3::FileBytes(copy).size(), before.size());
    ExpectTools(copy, expected);
    ExpectContents(copy, expected);
}

TEST_F(Interop, Zip64EndRecordsForcedByTheEntryCount) {
    const std::string path = dir_ / "many.zip";
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, "application/x-many", true, nullptr, nullptr,
                                                    nullptr);
    Contents expected = {{"mimetype", "application/x-many"}};
    // Indices 1 to 65536 plus mimetype make 65537 entries, more than the 65535 that the 16-bit
    // count of the plain end record can hold. Only the 65 multiples of 1000 are deflated; the
    // others store their own number as text, which keeps the archive small.
    for (int i = 1; i < 65537; ++i) {
        const std::string name = "e" + std::to_string(i);
        const std::string content = i % 1000 == 0 ? ziptest3::Markup(2000, i) : std::to_string(i);
        WriteEntry(*package, name, content, i % 1000 == 0 ? pkg::kPkgDeflated : pkg::kPkgStored);
        expected[name] = content;
    }
    package->EndUpdate();
    package->Close();
    const std::string bytes = ziptest3::FileBytes(path);
    // The Zip64 end record and its locator come before the end record.
    EXPECT_NE(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);
    // An end record without a comment is 22 bytes long, so its signature must sit exactly here; an
    // archive comment would shift it and fail this check.
    EXPECT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\x05\x06", 4));
    ExpectTools(path, expected, false);
    ExpectContents(path, expected);
}

}  // namespace
