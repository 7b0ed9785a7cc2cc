// Entry streams and updates of zip packages: opening modes, reading in
// pieces, empty entries, seeking (the spool for compressed data, refusals
// outside the entry), entries the reader cannot decode, the records an
// update leaves, abort, and relative references.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iomanip>
#include <locale>
#include <sstream>

#include "package/zip/zip_package.h"
#include "zip3_support.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"
#include "zip_test_support.h"

namespace {

using ziptest::BuildArchive;
using ziptest3::CodeOf;

// Each test works on its own p.zip in its own scratch directory. Archives are built in memory,
// written to that file and then used through the package interfaces, so a test can compare what a
// stream delivers with what the file holds before and after. The numbers compared with CodeOf are
// package error codes, and 0 means the call returned.
class Streams : public ::testing::Test {
protected:
    void SetUp() override { ziptest::PinTimeZone(); }

    // A package file holding the entries, opened for reading and writing.
    std::shared_ptr<pkg::IPackage> Open(const std::vector<ziptest::TestEntry>& entries) {
        // The file must exist before it is opened. Both modes are asked for so that a test can
        // read entries and start an update on the same package.
        ziptest::WriteBytes(path_, BuildArchive(entries).bytes);
        return ziptest3::OpenPath(path_, pkg::kPkgModeIn | pkg::kPkgModeOut);
    }
    // Passing false to OpenFile lets the name be one the package does not hold yet, which the
    // writing tests need. The file handle is dropped on return, so the stream has to stay usable
    // without it.
    std::shared_ptr<pkg::IPkgStream> Stream(pkg::IPackage& package, const char* name, uint32_t mode,
                                            bool raw = false) {
        std::shared_ptr<pkg::IPkgFile> file;
        package.OpenFile(file, name, false);
        std::shared_ptr<pkg::IPkgStream> stream;
        file->OpenStream(stream, mode, raw);
        return stream;
    }

    // Declared before path_, whose initializer uses it; members are initialized in declaration
    // order.
    ziptest::ScratchDir dir_;
    std::string path_ = dir_ / "p.zip";
};

TEST_F(Streams, OpeningModesAndPieces) {
    // "ten" is stored, because the deflate flag of a test entry defaults to false, while
    // "deflated" sets it.
    auto package = Open({{"ten", "0123456789"}, {"deflated", ziptest3::Markup(30000, 1), true}});
    std::shared_ptr<pkg::IPkgFile> file;
    package->OpenFile(file, "ten", true);
    std::shared_ptr<pkg::IPkgStream> stream;
    // A mode of 0 gives 22 and reading combined with writing gives 19. Neither refusal may spoil
    // the file object, which opens a valid stream right after.
    EXPECT_EQ(CodeOf([&] { file->OpenStream(stream, 0, false); }), 22u);
    EXPECT_EQ(CodeOf([&] { file->OpenStream(stream, pkg::kPkgModeIn | pkg::kPkgModeOut, false); }), 19u);
    file->OpenStream(stream, pkg::kPkgModeIn, false);
    char buf[4];
    std::vector<std::streamsize> pieces;
    // Ten bytes through a buffer of four arrive as 4, 4 and 2; the next call gives 0 and ends the
    // loop. A short count marks the tail of the entry, not an error.
    for (std::streamsize n; (n = stream->rdbuf()->sgetn(buf, 4)) > 0;) pieces.push_back(n);
    EXPECT_EQ(pieces, (std::vector<std::streamsize>{4, 4, 2}));
    stream->Close();
    // Closing again must not throw, and the closed stream then reports bad().
    stream->Close();
    EXPECT_TRUE(stream->bad());
    // Single characters through the get buffer, and bulk reads after them.
    auto in = Stream(*package, "deflated", pkg::kPkgModeIn);
    // Three characters come from this stream and the rest from a second one that ReadEntry opens
    // while this one is still open. The two must keep separate positions, or the joined text would
    // not match.
    std::string text(3, '\0');
    text[0] = static_cast<char>(in->get());
    in->read(&text[1], 2);
    text += ziptest3::ReadEntry(*package, "deflated").substr(3);
    EXPECT_EQ(text, ziptest3::Markup(30000, 1));
}

TEST_F(Streams, EmptyEntriesAndMixedWritesGiveExactRecords) {
    auto package = Open({{"old", "x"}});
    package->BeginUpdate();
    {
        // A stream closed without a write must still leave an entry. It is checked below for
        // method 0 and for both sizes 0.
        auto empty = Stream(*package, "empty", pkg::kPkgModeCreate);
        empty->Close();
    }
    {
        auto six = Stream(*package, "six", pkg::kPkgModeCreate);
        // A bulk write followed by a single character must keep its order and be counted together,
        // giving the six bytes "123456".
        six->rdbuf()->sputn("12345", 5);
        six->rdbuf()->sputc('6');
        six->Close();
    }
    // A second writer of one entry while the first is open is refused.
    auto first = Stream(*package, "twice", pkg::kPkgModeCreate);
    std::shared_ptr<pkg::IPkgFile> twice;
    package->OpenFile(twice, "twice", false);
    std::shared_ptr<pkg::IPkgStream> second;
    // The refusal must leave the first writer working: it still writes and closes normally below.
    EXPECT_EQ(CodeOf([&] { twice->OpenStream(second, pkg::kPkgModeCreate, false); }), 23u);
    first->DirectWrite("first", 5);
    first->Close();
    // With the first stream closed, writing the entry again in the same update replaces its
    // content and must not add a second record.
    ziptest3::WriteEntry(*package, "twice", "second write");
    // Header properties are fixed once an output stream was opened.
    EXPECT_EQ(CodeOf([&] { twice->SetProperty(1, "0000"); }), 23u);
    package->EndUpdate();
    package->Close();

    package = ziptest3::OpenPath(path_, pkg::kPkgModeIn);
    // Equal first and last positions mean the name is listed at most once. Reading the entry below
    // rules out that it is missing altogether.
    EXPECT_EQ(ziptest::Listing(*package).find("twice"), ziptest::Listing(*package).rfind("twice"));
    std::shared_ptr<pkg::IPkgFile> empty;
    package->OpenFile(empty, "empty", true);
    EXPECT_EQ(empty->GetCompressionMethod(), 0u);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_EQ(empty->GetCompressedSize(), 0u);
    EXPECT_EQ(ziptest3::ReadEntry(*package, "six"), "123456");
    EXPECT_EQ(ziptest3::ReadEntry(*package, "twice"), "second write");
    EXPECT_EQ(ziptest3::ReadEntry(*package, "old"), "x");
    std::string report;
    EXPECT_TRUE(ziptest3::ToolsAccept(path_,
                                      {{"old", "x"}, {"empty", ""}, {"six", "123456"}, {"twice", "second write"}},
                                      dir_.Path(), report))
        << report;
}

TEST_F(Streams, SeekingStaysInsideTheEntry) {
    const std::string text = ziptest3::Markup(20000, 3);
    auto package = Open({{"stored", text}, {"deflated", text, true}});
    // Both entries hold the same text, so one set of expectations covers a stored entry and a
    // compressed one.
    for (const char* name : {"stored", "deflated"}) {
        auto in = Stream(*package, name, pkg::kPkgModeIn);
        auto* buffer = in->rdbuf();
        // Moving by 0 from the current position asks where the stream is without moving it.
        EXPECT_EQ(buffer->pubseekoff(0, std::ios_base::cur), 0);
        EXPECT_EQ(buffer->pubseekoff(100, std::ios_base::beg), 100);
        char piece[10];
        EXPECT_EQ(buffer->sgetn(piece, 10), 10);
        EXPECT_EQ(std::string(piece, 10), text.substr(100, 10));
        // Counted from the end, -10 in 20000 bytes is position 19990, and the ten bytes read next
        // reach exactly the end.
        EXPECT_EQ(buffer->pubseekoff(-10, std::ios_base::end), static_cast<std::streamoff>(text.size() - 10));
        EXPECT_EQ(buffer->sgetn(piece, 10), 10);
        EXPECT_EQ(std::string(piece, 10), text.substr(text.size() - 10));
        // Targets one past the end and one before the start are refused with an exception, not
        // with the -1 of a standard buffer. The buffer must survive both, since the seek back to 0
        // afterwards has to succeed.
        EXPECT_EQ(CodeOf([&] { buffer->pubseekoff(1, std::ios_base::end); }), 22u) << name;
        EXPECT_EQ(CodeOf([&] { buffer->pubseekoff(-1, std::ios_base::beg); }), 22u) << name;
        EXPECT_EQ(buffer->pubseekpos(0), 0);
        EXPECT_EQ(buffer->sgetn(piece, 10), 10);
        EXPECT_EQ(std::string(piece, 10), text.substr(0, 10));
    }
    // Output streams into the update target only append.
    package->BeginUpdate();
    auto out = Stream(*package, "new", pkg::kPkgModeCreate);
    out->DirectWrite("abc", 3);
    EXPECT_EQ(CodeOf([&] { out->rdbuf()->pubseekoff(0, std::ios_base::beg); }), 23u);
    out->Close();
    package->AbortUpdate();
}

TEST_F(Streams, EntriesThatCannotBeDecodedAreRefused) {
    ziptest::BuiltArchive archive = BuildArchive({{"a", "alpha"}, {"b", "beta", true}});
    // The first central header belongs to "a", so the patches below damage that entry alone and
    // "b" serves as the control.
    const size_t cd = static_cast<size_t>(archive.cdOffset);
    struct Case {
        const char* what;
        size_t at;  // offset in the first central header
        uint64_t value;
        size_t width;
        uint32_t code;
    };
    // Offset 8 holds the flags, where bit 0 marks encryption, offset 10 the compression method and
    // offset 16 the CRC-32. The first two cases are refused as unsupported with 19, the checksum
    // mismatch with 31.
    const Case cases[] = {
        {"method 12", 10, 12, 2, 19},
        {"encrypted", 8, 1, 2, 19},
        {"wrong CRC-32", 16, 0x12345678, 4, 31},
    };
    for (const Case& c : cases) {
        std::string bytes = archive.bytes;
        // The bytes go in little-endian order: 0x12345678 at offset 16 becomes 78 56 34 12. The
        // local header keeps its original values.
        ziptest::PutLE(bytes, cd + c.at, c.value, c.width);
        ziptest::WriteBytes(path_, bytes);
        // Opening is not wrapped in CodeOf, so it has to succeed for a damaged record; the refusal
        // comes when the entry is read.
        auto package = ziptest3::OpenPath(path_, pkg::kPkgModeIn);
        EXPECT_EQ(CodeOf([&] { ziptest3::ReadEntry(*package, "a"); }), c.code) << c.what;
        EXPECT_EQ(ziptest3::ReadEntry(*package, "b"), "beta");
        // Raw copies pass the bytes on unread.
        auto raw = Stream(*package, "a", pkg::kPkgModeIn, true);
        char piece[16];
        // The buffer has room for 16 bytes, but the stored data of "alpha" is 5 bytes long and the
        // raw stream must stop there.
        EXPECT_EQ(raw->rdbuf()->sgetn(piece, sizeof piece), 5);
    }
}

TEST_F(Streams, UpdatesThatWriteNothingOrAbortLeaveTheFileAsItWas) {
    auto package = Open({{"a", "alpha"}, {"b", ziptest3::Markup(5000, 4), true}});
    // This copy is compared after the package is closed, so it covers both the empty update and
    // the aborted one.
    const std::string before = ziptest3::FileBytes(path_);
    package->BeginUpdate();
    package->EndUpdate();
    package->BeginUpdate();
    // One new entry and one replacement are written before the abort, so both an addition and an
    // overwrite have to be undone.
    ziptest3::WriteEntry(*package, "c", ziptest3::Markup(50000, 5));
    ziptest3::WriteEntry(*package, "a", "replaced");
    package->AbortUpdate();
    EXPECT_EQ(ziptest3::ReadEntry(*package, "a"), "alpha");
    // Type 0 means the package has no such entry.
    EXPECT_EQ(package->GetEntryType("c"), 0u);
    package->Close();
    EXPECT_EQ(ziptest3::FileBytes(path_), before);
}

TEST_F(Streams, RelativeReferences) {
    auto package = Open({{"LIBRARY/a.xml", "x"}});
    std::shared_ptr<pkg::IPkgFile> file;
    package->OpenFile(file, "LIBRARY/a.xml", true);
    // A plain name is joined to the folder of the file, and a fragment is appended to the file's
    // own path. References starting with a slash, two slashes or a scheme come back unchanged.
    // "../up.xml" climbs out of LIBRARY and gives "up.xml" without a leading slash.
    const std::pair<const char*, const char*> cases[] = {
        {"b.png", "LIBRARY/b.png"}, {"#frag", "LIBRARY/a.xml#frag"}, {"/bin/x", "/bin/x"},
        {"file:x", "file:x"},       {"//host/x", "//host/x"},        {"../up.xml", "up.xml"},
    };
    for (const auto& [reference, resolved] : cases) {
        std::string out;
        file->ResolveRelativePath(out, reference);
        EXPECT_EQ(out, resolved) << reference;
    }
}

// Small entries are deflated whole at closing and their local headers
// written once; larger ones and those that deflate to more than a piece get
// theirs completed afterwards. Either way each local header carries the
// CRC-32 and sizes of its central record.
TEST_F(Streams, LocalHeadersCarryTheRecordedSizes) {
    // The markup lengths step over 4096 by one byte on either side. The pseudorandom contents use
    // all byte values and hardly shrink, so their deflated size stays near the input size.
    const std::vector<std::string> contents = {
        "x", ziptest3::Markup(4095, 1), ziptest3::Markup(4096, 2), ziptest3::Markup(4097, 3),
        ziptest3::Markup(30000, 4), ziptest3::Pseudorandom(4096, 5), ziptest3::Pseudorandom(3000, 6)};
    {
        // The inner block releases the package before the file is read back as bytes.
        auto package = Open({{"old", "x"}});
        package->BeginUpdate();
        for (size_t i = 0; i < contents.size(); ++i) {
            // Pieces of 1000 bytes make the larger contents arrive in several writes: 4097 bytes
            // come as four full pieces and one of 97.
            ziptest3::WriteEntry(*package, "e" + std::to_string(i), contents[i], pkg::kPkgDeflated, 1000);
        }
        package->EndUpdate();
        package->Close();
    }
    const std::string bytes = ziptest3::FileBytes(path_);
    // Reads n little-endian bytes, at most 4, from the highest down: the bytes 34 12 with n = 2
    // give 0x12, then 0x1234.
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(k)]);
        return v;
    };
    // Searching from the back finds the end record even if the same four bytes occur in entry data
    // before it.
    const size_t end = bytes.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    // The end record holds the offset of the central directory at 16.
    size_t at = le(end + 16, 4);
    size_t checked = 0;
    // The walk stops at the first signature that is not a central header, which is where the
    // directory ends.
    while (bytes.compare(at, 4, "PK\x01\x02") == 0) {
        // A central record points to its local header at 42. The CRC-32, compressed size and size
        // sit at 16, 20 and 24 here, and two bytes lower, at 14, 18 and 22, in the local header.
        const size_t local = le(at + 42, 4);
        ASSERT_EQ(bytes.compare(local, 4, "PK\x03\x04"), 0);
        EXPECT_EQ(le(local + 14, 4), le(at + 16, 4)) << "CRC-32 of record " << checked;
        EXPECT_EQ(le(local + 18, 4), le(at + 20, 4)) << "compressed size of record " << checked;
        EXPECT_EQ(le(local + 22, 4), le(at + 24, 4)) << "size of record " << checked;
        // A record is 46 fixed bytes plus the lengths of name, extra field and comment. For "e0"
        // without the last two that makes 48.
        at += 46 + le(at + 28, 2) + le(at + 30, 2) + le(at + 32, 2);
        ++checked;
    }
    // Seven contents and "old" make 8. Without this count a walk that stopped at once would pass.
    EXPECT_EQ(checked, contents.size() + 1);
    auto package = ziptest3::OpenPath(path_, pkg::kPkgModeIn);
    for (size_t i = 0; i < contents.size(); ++i) {
        EXPECT_EQ(ziptest3::ReadEntry(*package, "e" + std::to_string(i)), contents[i]) << i;
    }
}

// An update stays open while any entry's output stream is: one straight
// into the target or one spooled beside it. A deleted entry's does not count.
TEST_F(Streams, UpdateEndsOnlyWhenNoOutputIsOpen) {
    auto package = Open({{"old", "x"}});
    package->BeginUpdate();
    auto straight = Stream(*package, "a", pkg::kPkgModeCreate);
    auto spooled = Stream(*package, "b", pkg::kPkgModeCreate);
    auto gone = Stream(*package, "c", pkg::kPkgModeCreate);
    std::shared_ptr<pkg::IPkgFile> c;
    package->OpenFile(c, "c", true);
    // The entry is deleted while its stream is open. That stream stays open until after EndUpdate,
    // which shows it does not hold the update back.
    c->Delete();
    EXPECT_EQ(CodeOf([&] { package->EndUpdate(); }), 24u);
    straight->DirectWrite("aa", 2);
    straight->Close();
    // A refused EndUpdate must leave the update open: "b" is still written and closed after this
    // second refusal.
    EXPECT_EQ(CodeOf([&] { package->EndUpdate(); }), 24u);
    spooled->DirectWrite("bb", 2);
    spooled->Close();
    package->EndUpdate();
    // Closing the deleted entry's stream must not throw, even though the update has already ended.
    gone->Close();
    EXPECT_EQ(ziptest3::ReadEntry(*package, "a"), "aa");
    EXPECT_EQ(ziptest3::ReadEntry(*package, "b"), "bb");
}

// Each stream starts with the state of a new standard stream, whatever the
// streams before it were left with (their objects may be reused).
TEST_F(Streams, EveryStreamStartsFresh) {
    auto package = Open({{"ten", "0123456789"}});
    // xalloc gives an index not handed out before, so the two words under it must start as 0 and
    // null.
    const int word = std::ios_base::xalloc();
    const std::locale fresh = std::fstream().getloc();
    // The exception mask is the one value that differs from a plain standard stream: badbit is set
    // here, where a standard stream starts with none.
    auto expectFresh = [&](pkg::IPkgStream& s) {
        EXPECT_TRUE(s.good());
        EXPECT_EQ(s.exceptions(), std::ios_base::badbit);
        EXPECT_EQ(s.flags(), std::ios_base::skipws | std::ios_base::dec);
        EXPECT_EQ(s.width(), 0);
        EXPECT_EQ(s.precision(), 6);
        EXPECT_EQ(s.fill(), ' ');
        EXPECT_EQ(s.tie(), nullptr);
        EXPECT_EQ(s.gcount(), 0);
        EXPECT_EQ(s.iword(word), 0);
        EXPECT_EQ(s.pword(word), nullptr);
        EXPECT_TRUE(s.getloc() == fresh);
    };
    std::ostringstream other;
    long value = 0;
    // Format state changed, state changed after closing, words and a
    // callback registered, another locale: none of it carries over.
    const std::vector<std::function<void(pkg::IPkgStream&)>> uses = {
        [&](pkg::IPkgStream& s) {
            // In hexadecimal the entry's digits read as 0x123456789. That takes 33 bits, so the
            // test needs a long of 64 bits.
            s >> std::hex >> std::setprecision(2) >> std::setfill('*');
            s.width(3);
            s.tie(&other);
            s >> value;
            s.Close();
            // These changes come after Close, so resetting the state at closing would not be
            // enough; the next stream has to start clean despite them.
            s.exceptions(std::ios_base::failbit);
            s.rdbuf(other.rdbuf());
        },
        [&](pkg::IPkgStream& s) { s.iword(word) = 7; },
        [&](pkg::IPkgStream& s) { s.pword(word) = &value; },
        [&](pkg::IPkgStream& s) { s.register_callback([](std::ios_base::event, std::ios_base&, int) {}, 0); },
        [&](pkg::IPkgStream& s) { s.imbue(std::locale(std::locale::classic(), new std::numpunct<char>())); },
    };
    // The used stream is released at the end of the inner block, before the next one is opened, so
    // its object is free to be reused. Four of the five uses leave it without calling Close.
    for (const auto& use : uses) {
        {
            auto used = Stream(*package, "ten", pkg::kPkgModeIn);
            expectFresh(*used);
            use(*used);
        }
        auto next = Stream(*package, "ten", pkg::kPkgModeIn);
        expectFresh(*next);
        // Reading a string obeys the field width, so a leftover width of 3 would cut the text to
        // "012".
        std::string text;
        *next >> text;
        EXPECT_EQ(text, "0123456789");
        next->Close();
    }
    // Shows that the first use really read in hexadecimal and so did change the format state.
    EXPECT_EQ(value, 0x123456789);
}

}  // namespace
