// A zip package seen as a container: the factory's modes, the walk, entry
// kinds, the MS-DOS date and time in the type-creator slot, streams, save-as
// in both modes, and failures that must reach the caller.
#include <gtest/gtest.h>

#include "frame/error.h"
#include "package/container_adapters.h"
#include "package/zip/zip_container_factory.h"
#include "zip3_memory_fs.h"
#include "zip3_support.h"
#include "zip_test_support.h"

namespace {

using orvl::ICustomContainer;
using orvl::ICustomContainerEntry;

using ContainerPtr = std::unique_ptr<ICustomContainer>;
using EntryPtr = std::unique_ptr<ICustomContainerEntry>;

// The upper half is the date and the lower half the time. 0x5A2B splits into 45 years after 1980,
// month 1 and day 11; 0x6C3D into hour 13, minute 33 and 29 two-second steps, which is 58 seconds.
constexpr uint32_t kDateTime = 0x5A2B6C3Du;  // 2025-01-11 13:33:58

// Returns a container the caller owns. The factory is local and gone on return, so the container
// has to work without it. The tests use mode 1 to create a package and modes 0 and 3 to open an
// existing one.
ContainerPtr Make(const std::string& path, uint32_t mode, const orvl::PrivateOrvalisITRSFileSystem* fs = nullptr) {
    orvl::TDC_ContainerFactory factory(fs);
    ICustomContainer* raw = nullptr;
    EXPECT_EQ(factory.CreateContainer(path.c_str(), mode, &raw, nullptr), 0u);
    return ContainerPtr(raw);
}

// With mustExist false, the entry may name a path the package does not hold yet, which is how new
// files are begun. The caller owns the entry.
EntryPtr File(ICustomContainer& c, const char* path, bool mustExist = false) {
    ICustomContainerEntry* raw = nullptr;
    EXPECT_EQ(c.OpenFile(path, &raw, mustExist), 0u) << path;
    return EntryPtr(raw);
}

// The stream is closed explicitly before it is destroyed. A failed assertion here leaves only this
// helper, not the calling test.
void Write(ICustomContainerEntry& e, const std::string& text, const uint32_t* dateTime = nullptr) {
    vtrs::ITRSOutputStream* raw = nullptr;
    ASSERT_EQ(e.OpenOutputStream(&raw, dateTime, true), 0u);
    std::unique_ptr<vtrs::ITRSOutputStream> out(raw);
    EXPECT_EQ(out->Write(text.data(), text.size()), text.size());
    out->Close();
}

std::string Read(ICustomContainerEntry& e) {
    vtrs::ITRSInputStream* raw = nullptr;
    EXPECT_EQ(e.OpenInputStream(&raw), 0u);
    std::unique_ptr<vtrs::ITRSInputStream> in(raw);
    if (!in) return {};
    std::string text;
    char buf[1000];
    // A read of zero bytes returns 0 and must not use up any data, since the loop below still
    // expects the full text.
    EXPECT_EQ(in->Read(buf, 0), 0u);
    while (const uint64_t n = in->Read(buf, sizeof buf)) text.append(buf, n);
    return text;
}

// Gives each test its own scratch directory and a fixed time zone, so dates do not depend on the
// machine.
class Container : public ::testing::Test {
protected:
    void SetUp() override { ziptest::PinTimeZone(); }
    ziptest::ScratchDir dir_;
};

TEST_F(Container, CreatedPackagesWalkAndCarryTheirDates) {
    const std::string path = dir_ / "doc.zip";
    ContainerPtr c = Make(path, 1);
    EXPECT_EQ(c->SetMimeType("application/vnd.zunda.dkm"), 0u);
    ICustomContainerEntry* raw = nullptr;
    ASSERT_EQ(c->OpenFolder("LIBRARY", &raw, false), 0u);
    EntryPtr folder(raw);
    EXPECT_EQ(folder->CreateFolder(), 0u);
    EXPECT_EQ(folder->CreateFolder(), 0u);  // an existing folder counts as made
    // The preset value shows that a refused GetSize on a folder leaves the output untouched.
    uint64_t size = 77;
    EXPECT_EQ(folder->GetSize(&size), 2u);
    EXPECT_EQ(size, 77u);
    EntryPtr doc = File(*c, "DOMDocument.xml");
    // A file entry cannot be made into a folder; status 2 marks a call that does not suit the
    // entry's kind, as with GetSize on the folder.
    EXPECT_EQ(doc->CreateFolder(), 2u);
    Write(*doc, ziptest3::Markup(5000, 1), &kDateTime);
    // Both slots start at 1, so the call has to write the second one as 0 as well as the date into
    // the first.
    uint32_t typeCreator[2] = {1, 1};
    EXPECT_EQ(doc->GetMacTypeCreator(typeCreator), 0u);
    EXPECT_EQ(typeCreator[0], kDateTime);
    EXPECT_EQ(typeCreator[1], 0u);
    // The header properties are fixed once a stream has been opened.
    vtrs::ITRSOutputStream* again = nullptr;
    EXPECT_EQ(doc->OpenOutputStream(&again, &kDateTime, false), 1u);
    EXPECT_EQ(folder->GetMacTypeCreator(typeCreator), 2u);
    doc.reset();
    folder.reset();
    EXPECT_EQ(c->Close(), 0u);
    c.reset();

    std::string report;
    const ziptest3::Contents expected = {{"mimetype", "application/vnd.zunda.dkm"},
                                         {"LIBRARY/", "<dir>"},
                                         {"DOMDocument.xml", ziptest3::Markup(5000, 1)}};
    EXPECT_TRUE(ziptest3::ToolsAccept(path, expected, dir_.Path(), report)) << report;

    // Mode 3 reads: the walk gives one folder and two files, then null.
    c = Make(path, 3);
    // A pointer that is not null shows that GetNextEntry, called before the walk has begun, stores
    // null itself while still returning 0.
    ICustomContainerEntry* none = reinterpret_cast<ICustomContainerEntry*>(1);
    EXPECT_EQ(c->GetNextEntry(&none), 0u);
    EXPECT_EQ(none, nullptr);
    std::map<std::string, uint32_t> kinds;
    ICustomContainerEntry* e = nullptr;
    // A null entry ends the walk, not a status. Every entry handed out belongs to the caller, and
    // held frees it at the end of its round.
    for (uint32_t s = c->GetFirstEntry(&e); e != nullptr; s = c->GetNextEntry(&e)) {
        EXPECT_EQ(s, 0u);
        EntryPtr held(e);
        const char* p = nullptr;
        uint32_t kind = 0;
        held->GetPath(&p);
        held->GetType(&kind);
        kinds[p] = kind;
    }
    // Kind 1 is a folder and kind 2 a file; the walk also reports the mimetype entry.
    EXPECT_EQ(kinds, (std::map<std::string, uint32_t>{{"mimetype", 2}, {"LIBRARY/", 1}, {"DOMDocument.xml", 2}}));
    uint32_t kind = 9;
    EXPECT_EQ(c->GetEntryType("LIBRARY/", &kind), 0u);
    EXPECT_EQ(kind, 1u);
    // A path that does not exist is not an error: the status is 0 and the kind is 0.
    EXPECT_EQ(c->GetEntryType("nothing", &kind), 0u);
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(Read(*File(*c, "DOMDocument.xml", true)), ziptest3::Markup(5000, 1));
    EXPECT_EQ(File(*c, "DOMDocument.xml", true)->GetMacTypeCreator(typeCreator), 0u);
    EXPECT_EQ(typeCreator[0], kDateTime);
    EXPECT_EQ(c->Close(), 0u);
}

TEST_F(Container, SaveAsInBothModesAndReadingAfterwards) {
    const std::string path = dir_ / "a.zip";
    const std::string copy1 = dir_ / "b.zip";
    const std::string copy0 = dir_ / "c.zip";
    {
        ContainerPtr c = Make(path, 1);
        c->SetMimeType("application/x-test");
        Write(*File(*c, "first.xml"), "first");
        // In mode 1, saving moves the container to the new file. "second.xml" is written after
        // this call, so it ends up in b.zip, and a.zip keeps what it held at the save.
        EXPECT_EQ(c->SaveAs(copy1.c_str()), 0u);
        EXPECT_EQ(Read(*File(*c, "first.xml", true)), "first");
        Write(*File(*c, "second.xml"), "second");
        // Onto its own file: refused, and the file is left alone.
        const std::string before = ziptest3::FileBytes(copy1);
        EXPECT_EQ(c->SaveAs(copy1.c_str()), 1u);
        EXPECT_EQ(ziptest3::FileBytes(copy1), before);
        EXPECT_EQ(c->Close(), 0u);
    }
    std::string report;
    // The original has only the first file and the mimetype.
    EXPECT_TRUE(ziptest3::ToolsAccept(path, {{"mimetype", "application/x-test"}, {"first.xml", "first"}},
                                      dir_.Path(), report))
        << report;
    const ziptest3::Contents both = {
        {"mimetype", "application/x-test"}, {"first.xml", "first"}, {"second.xml", "second"}};
    EXPECT_TRUE(ziptest3::ToolsAccept(copy1, both, dir_.Path(), report)) << report;

    ContainerPtr c = Make(copy1, 0);
    // The same call on a package opened in mode 0: the container must still read its entries
    // afterwards, and the copy must hold both files.
    EXPECT_EQ(c->SaveAs(copy0.c_str()), 0u);
    EXPECT_EQ(Read(*File(*c, "second.xml", true)), "second");
    EXPECT_EQ(c->Close(), 0u);
    EXPECT_TRUE(ziptest3::ToolsAccept(copy0, both, dir_.Path(), report)) << report;
}

TEST_F(Container, CopiesCarryTheDateAndTime) {
    const std::string path = dir_ / "copy.zip";
    {
        ContainerPtr c = Make(path, 1);
        ICustomContainerEntry* raw = nullptr;
        ASSERT_EQ(c->OpenFolder("src/", &raw, false), 0u);
        EntryPtr(raw)->CreateFolder();
        Write(*File(*c, "src/a.xml"), "alpha", &kDateTime);
        EXPECT_EQ(c->Close(), 0u);
    }
    // The walk of the copy sees what is committed or waits outside an update.
    const std::string saved = dir_ / "saved.zip";
    {
        ContainerPtr c = Make(path, 3);
        // Copying the folder path takes the file below it along, so src/a.xml becomes dst/a.xml.
        EXPECT_EQ(c->CopyEntry("src/", "dst/", false), 0u);
        uint32_t typeCreator[2] = {};
        // The copy shows its source's date before anything has been saved.
        EXPECT_EQ(File(*c, "dst/a.xml")->GetMacTypeCreator(typeCreator), 0u);
        EXPECT_EQ(typeCreator[0], kDateTime);
        EXPECT_EQ(c->SaveAs(saved.c_str()), 0u);
        EXPECT_EQ(c->Close(), 0u);
    }
    // Opening the saved file anew checks that content and date were really written, not just kept
    // by the container that made the copy.
    ContainerPtr c = Make(saved, 0);
    EXPECT_EQ(Read(*File(*c, "dst/a.xml", true)), "alpha");
    uint32_t typeCreator[2] = {};
    EXPECT_EQ(File(*c, "dst/a.xml", true)->GetMacTypeCreator(typeCreator), 0u);
    EXPECT_EQ(typeCreator[0], kDateTime);
}

TEST_F(Container, DamagedEntriesAndFailedWritesReachTheCaller) {
    // A deflated entry with one byte of its data changed.
    const std::string path = dir_ / "damaged.zip";
    {
        ContainerPtr c = Make(path, 1);
        EntryPtr e = File(*c, "text.xml");
        e->SetCompression(1);
        Write(*e, ziptest3::Markup(20000, 5));
        e.reset();
        EXPECT_EQ(c->Close(), 0u);
    }
    std::string bytes = ziptest3::FileBytes(path);
    // Flipping one bit keeps the file's length, so the archive's offsets still hold and the entry
    // opens; the damage comes to light when its data is read.
    bytes[100] ^= 0x20;
    ziptest::WriteBytes(path, bytes);
    ContainerPtr c = Make(path, 0);
    vtrs::ITRSInputStream* raw = nullptr;
    ASSERT_EQ(File(*c, "text.xml", true)->OpenInputStream(&raw), 0u);
    std::unique_ptr<vtrs::ITRSInputStream> in(raw);
    std::string buf(1 << 16, '\0');
    // The loop reads to the end, so the test passes only if a read throws. An entry that merely
    // ended early would return 0 and fail it.
    EXPECT_THROW(
        {
            while (in->Read(buf.data(), buf.size()) != 0) {
            }
        },
        orvl::error);
    in.reset();
    c.reset();

    // A write of the package file fails in the middle of an entry: the write
    // reports it and the commit refuses the broken update.
    ziptest3::MemoryHostFs host;
    c = Make("pkg.zip", 1, &host.Adapter());
    // The failing operation is counted from those already made, so the work of creating the
    // package does not shift it.
    host.plan.failAt = host.plan.ops + 3;
    vtrs::ITRSOutputStream* out = nullptr;
    ASSERT_EQ(File(*c, "big.bin")->OpenOutputStream(&out, nullptr, false), 0u);
    // Pseudorandom data hardly compresses, and 100000 bytes are enough for the failure to surface
    // during Write itself.
    const std::string data = ziptest3::Pseudorandom(100000, 9);
    EXPECT_THROW(out->Write(data.data(), data.size()), orvl::error);
    // The stream is held by a raw pointer here, so it is given back by hand before the container
    // is closed.
    out->Release();
    // The failure was already reported by the write, but Close must still return 1 and not pass
    // the broken update off as a success.
    EXPECT_EQ(c->Close(), 1u);
}

}  // namespace
