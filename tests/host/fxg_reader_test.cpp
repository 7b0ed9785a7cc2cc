// Reading an FXG document through core suite entry 3 of the loaded library,
// as a host does: its own stream and event tables, the checksum mode read
// back through entry 11 while an element is reported.
#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "orvalis/core_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "support/host_library.h"

namespace {

// Plays the host for ReadFXG: a Host goes in as the writer handle, and the library hands it back
// to each callback, which records what it was told. SetParser has to come before BeginGroup,
// because the checksum is asked for with the parser kept here. Table builds the event table, the
// fixture supplies a small document, and the tests compare the recorded events, codes and checksum
// with what ReadFXG returns.
struct Host {
    const OrvalisCoreSuite* core = nullptr;
    OrvalisParser* parser = nullptr;
    std::vector<std::string> events;
    std::vector<uint64_t> codes;
    std::string checksum;          // of the Group, as entry 11 gave it
    uint64_t checksumCode = 0;     // or the code it answered
};

// Holds only for handles that began as a Host pointer, which is what the tests pass beside the
// table.
Host& Of(OrvalisWriter* handle) { return *reinterpret_cast<Host*>(handle); }

// Returning null says that the callback itself did not fail; ReadFXG still returns the parse error
// to its caller.
TRSError* OnError(OrvalisWriter* h, uint32_t, const TRSError* report) {
    Of(h).codes.push_back(report->code);
    return nullptr;
}
TRSError* SetParser(OrvalisWriter* h, OrvalisParser* parser) {
    Of(h).parser = parser;
    return nullptr;
}
TRSError* BeginGraphic(OrvalisWriter* h, const TaggedReal*, const TaggedReal*, const TaggedReal*,
                       const TaggedReal*, const double* version, const TaggedReal*,
                       const TaggedReal*, uint32_t, uint32_t, uint32_t, OrvalisPrivAttrs*) {
    // The version is read without a null check, so documents used here need that attribute;
    // to_string writes 2.0 as 2.000000.
    Of(h).events.push_back("BeginGraphic " + std::to_string(*version));
    return nullptr;
}
TRSError* EndGraphic(OrvalisWriter* h) {
    Of(h).events.push_back("EndGraphic");
    return nullptr;
}
TRSError* BeginGroup(OrvalisWriter* h, ORVALIS_FXG_GROUP_PARAMS, const TaggedReal*,
                     const TaggedReal*, const TaggedReal*, const TaggedReal*, OrvalisPrivAttrs*) {
    (void)rotation, (void)scaleX, (void)scaleY, (void)y, (void)blendMode, (void)alpha, (void)id,
        (void)maskType, (void)visible, (void)luminosityInvert, (void)luminosityClip;
    Host& host = Of(h);
    host.events.push_back("BeginGroup " + std::to_string(x->value));
    const char* text = nullptr;
    // Asked from inside the callback, while the Group is still the element being reported.
    const TRSError* e = host.core->GetParsedElementChecksum(host.parser, &text);
    if (e != nullptr) {
        host.checksumCode = e->code;
    } else {
        // Copied into a string, so the later check does not depend on how long the library keeps
        // its text.
        host.checksum = text;
    }
    return nullptr;
}
TRSError* EndGroup(OrvalisWriter* h) {
    Of(h).events.push_back("EndGroup");
    return nullptr;
}

OrvalisFXGWriterSuite Table(uint64_t count) {
    // Value initialization leaves the entries not set below null, so a document with other
    // elements needs its callbacks added here.
    OrvalisFXGWriterSuite t{};
    t.count = count;
    t.OnError = &OnError;
    t.SetParser = &SetParser;
    t.BeginGraphic = &BeginGraphic;
    t.EndGraphic = &EndGraphic;
    t.BeginGroup = &BeginGroup;
    t.EndGroup = &EndGroup;
    return t;
}

class HostFXGReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), 0u);
        core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
        ASSERT_NE(core, nullptr);
        host.core = core;
        in.data = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" version=\"2.0\"><Group x=\"4\"/></Graphic>";
    }
    // GoogleTest calls this even after a fatal failure in SetUp.
    void TearDown() override { lib.Terminate(); }

    HostLibrary lib;
    const OrvalisCoreSuite* core = nullptr;
    Host host;
    fake::InStream in;
};

TEST_F(HostFXGReaderTest, ReadsIntoTheHostsTableWithChecksumsWhenAsked) {
    const OrvalisFXGWriterSuite table = Table(ORVALIS_FXG_WRITER_SUITE_WORDS);
    EXPECT_EQ(core->ReadFXG(&table, &host, nullptr, nullptr, &in, in.Table(), 1), nullptr);
    EXPECT_EQ(host.events, (std::vector<std::string>{"BeginGraphic 2.000000", "BeginGroup 4.000000",
                                                     "EndGroup", "EndGraphic"}));
    // The callback stored a text of 32 characters; a refused request would have left the string
    // empty.
    EXPECT_EQ(host.checksum.size(), 32u);
    EXPECT_TRUE(host.codes.empty());

    // Without the checksum mode there is no element checksum.
    Host plain;
    plain.core = core;
    fake::InStream again;
    again.data = in.data;
    EXPECT_EQ(core->ReadFXG(&table, &plain, nullptr, nullptr, &again, again.Table(), 0), nullptr);
    EXPECT_TRUE(plain.checksum.empty());
    // The refusal comes from entry 11 alone: BeginGroup notes the code and returns null, so the
    // read above still succeeds.
    EXPECT_EQ(plain.checksumCode, 28u);
}

TEST_F(HostFXGReaderTest, RefusalsAndFailures) {
    // One word more than the library's own count is enough for a refusal.
    const OrvalisFXGWriterSuite longer = Table(ORVALIS_FXG_WRITER_SUITE_WORDS + 1);
    const TRSError* refused = core->ReadFXG(&longer, &host, nullptr, nullptr, &in, in.Table(), 0);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->domain, 4u);
    EXPECT_EQ(refused->code, 3u);
    EXPECT_EQ(refused->severity, 3u);
    // The table was turned down before any of its event callbacks ran.
    EXPECT_TRUE(host.events.empty());

    // A stream table longer than its kind, and a failing read: the core
    // suite's unknown-exception record.
    const OrvalisFXGWriterSuite table = Table(ORVALIS_FXG_WRITER_SUITE_WORDS);
    const TRSError* tooLong = core->ReadFXG(&table, &host, nullptr, nullptr, &in, in.Table(10), 0);
    ASSERT_NE(tooLong, nullptr);
    EXPECT_EQ(tooLong->domain, 4u);
    EXPECT_EQ(tooLong->code, 2u);
    // The failure stays set on this stream, which is why the malformed document below has its own.
    // The 5 does not come back to the caller, who sees code 2.
    in.fail[2] = 5;
    const TRSError* failing = core->ReadFXG(&table, &host, nullptr, nullptr, &in, in.Table(), 0);
    ASSERT_NE(failing, nullptr);
    EXPECT_EQ(failing->code, 2u);

    // Malformed XML: reported and returned with its position.
    fake::InStream bad;
    bad.data = "<Graphic";
    const TRSError* parse = core->ReadFXG(&table, &host, nullptr, nullptr, &bad, bad.Table(), 0);
    ASSERT_NE(parse, nullptr);
    EXPECT_EQ(parse->domain, 0u);
    EXPECT_EQ(parse->line, 1);
    // The fixture's host served all four reads, so a single code here also proves that the refused
    // tables and the failing stream never reached OnError.
    EXPECT_EQ(host.codes, (std::vector<uint64_t>{parse->code}));
}

}  // namespace
