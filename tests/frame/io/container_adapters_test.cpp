/*
 * Exercises the adapters that present a host's function tables as the library's container, entry
 * and stream interfaces, using a fake host that counts calls and can be told to fail. The
 * container adapter opens entries, entries open streams, and each comes back as a raw pointer the
 * caller must delete, which releases the host's object. Host failures normally return as statuses
 * with the out pointer cleared. Exceptions appear where a table is refused or lacks a function,
 * and where the holders turn a status into one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "frame/io/holders.h"
#include "frame/io/host_call.h"
#include "frame/io/host_container.h"
#include "frame/io/host_streams.h"
#include "host_fakes.h"

namespace {

using orvl::componentICustomContainer;
using orvl::componentICustomContainerEntry;
using orvl::ICustomContainerEntry;
using EntryPtr = std::unique_ptr<ICustomContainerEntry>;

// Turns a thrown orvl::error into its code so that it can be compared in one line. The result is 0
// when nothing was thrown; an exception of another type passes through and fails the test.
template <typename F>
uint32_t ErrorOf(F f) {
    try {
        f();
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

// One folder of kind 1, its path ending in a slash, and one file of kind 2 with four bytes of data
// and a pair of type and creator codes.
struct HostContainerTest : ::testing::Test {
    void SetUp() override {
        host.nodes["LIBRARY/"].kind = 1;
        host.nodes["LIBRARY/a.xml"] = {2, "<a/>", {0x54455854, 0x4F52564C}, false};
    }
    fake::Container host;
};

// Tables longer than the adapter knows are refused with error 6, while a shorter one is accepted:
// with a count of 3, GetPath and SaveAs still succeed and the functions beyond the table give
// error 8 when called.
TEST_F(HostContainerTest, TableCounts) {
    EXPECT_EQ(ErrorOf([&] { componentICustomContainer c(&host, host.Table(15)); }), 6u);
    // Slot 1 is the container's release function. A constructor that throws has not taken
    // ownership, so it must not release the object.
    EXPECT_EQ(host.n[1], 0);
    host.entryTableCount = 13;
    EXPECT_EQ(ErrorOf([&] { componentICustomContainerEntry e(&host, host.EntryTable()); }), 6u);

    componentICustomContainer c(&host, host.Table(3));
    const char* path = nullptr;
    EXPECT_EQ(c.GetPath(&path), 0u);
    EXPECT_STREQ(path, "host-container");
    EXPECT_EQ(c.SaveAs("elsewhere"), 0u);
    ICustomContainerEntry* e = nullptr;
    EXPECT_EQ(ErrorOf([&] { c.OpenFile("LIBRARY/a.xml", &e, true); }), 8u);
    EXPECT_EQ(ErrorOf([&] { c.CopyEntry("a/", "b/", false); }), 8u);
}

// Walks through the adapter's methods once and then compares the host's call counts, which shows
// that each method reaches its own slot. The inner block destroys the adapters before the counts
// are read.
TEST_F(HostContainerTest, SlotsPassStatusesAndClearOuts) {
    {
        componentICustomContainer c(&host, host.Table());
        // Out-values the caller leaves dirty reach the host cleared.
        const char* text = "dirty";
        uint32_t kind = 77;
        EXPECT_EQ(c.GetMimeType(&text), 0u);
        EXPECT_STREQ(text, "application/x-test");
        EXPECT_EQ(c.SetMimeType("text/plain"), 0u);
        EXPECT_EQ(host.mime, "text/plain");
        EXPECT_EQ(c.GetEntryType("LIBRARY/", &kind), 0u);
        EXPECT_EQ(kind, 1u);
        EXPECT_EQ(c.Close(), 0u);
        EXPECT_EQ(c.DeleteFolder("x/"), 0u);
        EXPECT_EQ(c.MoveEntry("x/", "y/"), 0u);
        EXPECT_EQ(c.CopyEntry("x/", "y/", true), 0u);

        // An invalid address that is never followed; it makes sure a failing OpenFile sets the
        // pointer to null and does not leave it alone.
        ICustomContainerEntry* raw = reinterpret_cast<ICustomContainerEntry*>(&kind);
        EXPECT_EQ(c.OpenFile("nowhere", &raw, true), 3u);  // the host's status
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(c.OpenFile("LIBRARY/a.xml", &raw, true), 0u);
        // Declared after c, so the entry is released before the container it came from.
        EntryPtr e(raw);

        uint32_t codes[2] = {5, 5};
        uint64_t size = 5;
        uint32_t crc = 5;
        kind = 5;
        text = "dirty";
        EXPECT_EQ(e->GetType(&kind), 0u);
        EXPECT_EQ(kind, 2u);
        EXPECT_EQ(e->GetPath(&text), 0u);
        EXPECT_STREQ(text, "LIBRARY/a.xml");
        EXPECT_EQ(e->GetSize(&size), 0u);
        EXPECT_EQ(size, 4u);
        // Set back to 5 so that the 7 expected next can't be a leftover of GetSize.
        size = 5;
        EXPECT_EQ(e->GetStoredSize(&size), 0u);
        EXPECT_EQ(size, 7u);
        EXPECT_EQ(e->GetMacTypeCreator(codes), 0u);  // host function 11
        EXPECT_EQ(codes[0], 0x54455854u);
        EXPECT_EQ(codes[1], 0x4F52564Cu);
        EXPECT_EQ(e->GetCRC32(&crc), 0u);  // host function 12
        EXPECT_EQ(crc, 0xC0FFEEu);
        EXPECT_EQ(e->SetCompression(1), 0u);
        EXPECT_TRUE(host.nodes["LIBRARY/a.xml"].compress);

        // Sets the status that entry function 4, Delete, answers with. The adapter must hand 41 on
        // unchanged, and the second call with 0 must really remove the node.
        host.entryCalls.fail[4] = 41;
        EXPECT_EQ(e->Delete(), 41u);
        host.entryCalls.fail[4] = 0;
        EXPECT_EQ(e->Delete(), 0u);
        EXPECT_EQ(host.nodes.count("LIBRARY/a.xml"), 0u);
    }
    EXPECT_EQ(host.dirtyOut, 0);
    EXPECT_EQ(host.entryCalls.dirtyOut, 0);
    EXPECT_EQ(host.n[1], 1);  // the adapter released the container
    EXPECT_EQ(host.entryReleases, 1);
    // The index is the number of the host function. Slot 9 is 2 because OpenFile was called twice,
    // once for the path that does not exist, and slot 1 holds the single release. The sixteenth
    // element has no initializer and is 0.
    const std::array<int, 16> expected = {0, 1, 0, 0, 1, 1, 1, 1, 0, 2, 0, 0, 1, 1, 1};
    EXPECT_EQ(host.n, expected);
}

// The end of the walk is success with a null entry, not an error status, so the loop has to test
// both.
TEST_F(HostContainerTest, WalkEndsWithNull) {
    componentICustomContainer c(&host, host.Table());
    std::vector<std::string> seen;
    ICustomContainerEntry* raw = nullptr;
    ASSERT_EQ(c.GetFirstEntry(&raw), 0u);
    while (raw != nullptr) {
        // Takes ownership at once: raw is overwritten by GetNextEntry below, and the old entry
        // would have no owner left.
        EntryPtr e(raw);
        const char* p = nullptr;
        e->GetPath(&p);
        // Copied into a string because the entry that supplied the pointer is destroyed at the end
        // of this round.
        seen.emplace_back(p);
        ASSERT_EQ(c.GetNextEntry(&raw), 0u);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LIBRARY/", "LIBRARY/a.xml"}));
    EXPECT_EQ(host.entryReleases, 2);
}

// When the host has already opened an object but its table is refused, the adapter must release
// that object itself, since the caller gets null and has nothing to delete. The call reports
// status 1 and does not throw.
TEST_F(HostContainerTest, EntriesAndStreamsThatCannotBeWrappedAreReleased) {
    componentICustomContainer c(&host, host.Table());
    ICustomContainerEntry* raw = nullptr;

    host.entryTableCount = 13;
    EXPECT_EQ(c.OpenFolder("LIBRARY/", &raw, true), 1u);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(c.GetFirstEntry(&raw), 1u);
    // One release for OpenFolder and one for GetFirstEntry.
    EXPECT_EQ(host.entryReleases, 2);
    // Back to a count the adapter accepts, so that the streams can be tried on a working entry.
    host.entryTableCount = 12;

    ASSERT_EQ(c.OpenFile("LIBRARY/a.xml", &raw, true), 0u);
    EntryPtr e(raw);
    vtrs::ITRSInputStream* in = nullptr;
    vtrs::ITRSOutputStream* out = nullptr;
    host.inStreamTableCount = 10;
    EXPECT_EQ(e->OpenInputStream(&in), 1u);
    host.outStreamTableCount = 7;
    EXPECT_EQ(e->OpenOutputStream(&out, nullptr, false), 1u);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host.streamReleases, 2);
}

TEST_F(HostContainerTest, EntryStreamsAreOwningAdapters) {
    componentICustomContainer c(&host, host.Table());
    ICustomContainerEntry* raw = nullptr;
    // The path is not in the fixture. With false as the last argument this succeeds, while true
    // made a missing path fail with status 3 above.
    ASSERT_EQ(c.OpenFile("LIBRARY/b.bin", &raw, false), 0u);
    EntryPtr e(raw);

    vtrs::ITRSOutputStream* out = nullptr;
    const uint32_t codes[2] = {1, 2};
    ASSERT_EQ(e->OpenOutputStream(&out, codes, true), 0u);
    EXPECT_EQ(out->Write("hello", 5), 5u);
    // Deleting the adapter releases the host's stream, as the count on the next line confirms.
    delete out;
    EXPECT_EQ(host.streamReleases, 1);
    const auto& node = host.nodes["LIBRARY/b.bin"];
    EXPECT_EQ(node.data, "hello");
    EXPECT_TRUE(node.compress);
    EXPECT_EQ(node.typeCreator[1], 2u);

    vtrs::ITRSInputStream* in = nullptr;
    ASSERT_EQ(e->OpenInputStream(&in), 0u);
    char buf[8];
    // A buffer of 8 with 5 bytes in the stream returns 5, so a short read is the normal end of
    // data.
    EXPECT_EQ(in->Read(buf, 8), 5u);
    delete in;
    EXPECT_EQ(host.streamReleases, 2);

    host.entryCalls.fail[9] = 6;
    // The pointer still has the address of the deleted adapter here, so the null check below
    // proves that the failing call cleared it.
    EXPECT_EQ(e->OpenInputStream(&in), 6u);
    EXPECT_EQ(in, nullptr);
}

// The holders over a host container: a failing status is status_error with
// the host's code, whatever its number.
TEST_F(HostContainerTest, HoldersThrowTheHostsStatus) {
    orvl::OrvalisCustomContainer holder(
        std::make_unique<componentICustomContainer>(&host, host.Table()));
    EXPECT_EQ(holder.GetEntryType("LIBRARY/a.xml"), 2u);
    auto entry = holder.OpenFile("LIBRARY/a.xml", true);
    EXPECT_STREQ(entry->GetPath(), "LIBRARY/a.xml");

    host.fail[6] = 3;
    EXPECT_THROW(holder.SetMimeType("x"), orvl::status_error);
    host.entryCalls.fail[5] = 25;
    EXPECT_EQ(ErrorOf([&] { holder.OpenFolder("NEW", false)->CreateFolder(); }), 25u);
    // Unlike the calls above, GetSize on a holder's entry returns the status, so its callers have
    // to check it.
    host.entryCalls.fail[6] = 29;
    uint64_t size = 0;
    EXPECT_EQ(entry->GetSize(&size), 29u);  // passed on without throwing

    // An output stream through the holder checks every write.
    auto out = holder.OpenFile("LIBRARY/c.bin", false)->OpenOutputStream(nullptr, false);
    out->Write("abc", 3);
    // Goes down from the holder's stream through the adapter to the fake behind it and makes that
    // report one byte less than it was given. A write of 3 is then acknowledged as 2, which the
    // holder must turn into error 2.
    static_cast<fake::OutStream*>(
        static_cast<orvl::PrivateOrvalisITRSOutputStream*>(out->stream())->handle())
        ->countDelta = -1;
    EXPECT_EQ(ErrorOf([&] { out->Write("abc", 3); }), 2u);
}

}  // namespace
