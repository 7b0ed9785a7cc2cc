// The FXG version probe through core suite entry 21 of the loaded library,
// and the element checksums of paths and bitmap sources read through entry 3
// and asked for through entry 11, as a host does.
#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "orvalis/core_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "support/host_library.h"

namespace {

// Checks the version probe on its own, then compares element checksums gathered during full reads.
// For the second part, Checksums wraps a fragment in a Graphic element and reads it with a Host as
// the writer handle; SetParser stores the parser, and each path or bitmap begin uses it to ask for
// a checksum. The results come back in document order, so a test can compare elements by index.
class HostFXGVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), 0u);
        core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override { lib.Terminate(); }

    HostLibrary lib;
    const OrvalisCoreSuite* core = nullptr;
};

TEST_F(HostFXGVersionTest, ProbesTheVersionAndLeavesItAloneOnFailure) {
    fake::InStream in;
    // The element left open after the root's start tag does no harm: the probe has its answer
    // before that matters.
    in.data = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" version=\"2.05\"><unclosed>";
    double version = -1;
    EXPECT_EQ(core->ReadFXGVersion(&in, in.Table(), &version), nullptr);
    // A written 2.05 is expected back as 2.04. The nearest double to 2.05 lies slightly below it,
    // so cutting to two decimals, unlike rounding, gives 2.04.
    EXPECT_DOUBLE_EQ(version, 2.04);

    fake::InStream none;
    none.data = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\">\n<Group/></Graphic>";
    // A value that no document here contains, so any write by a failing probe would show.
    version = 7;
    const TRSError* missing = core->ReadFXGVersion(&none, none.Table(), &version);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->domain, 0u);
    EXPECT_EQ(missing->code, 3u);
    EXPECT_EQ(missing->severity, 3u);
    EXPECT_STREQ(missing->message, "No element found");
    EXPECT_EQ(missing->line, 2);
    EXPECT_EQ(version, 7);

    // The stream's own failures: the core suite's unknown-exception record.
    fake::InStream failing;
    failing.data = in.data;
    failing.fail[2] = 5;
    const TRSError* read = core->ReadFXGVersion(&failing, failing.Table(), &version);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->domain, 4u);
    EXPECT_EQ(read->code, 2u);
    const TRSError* tooLong = core->ReadFXGVersion(&in, in.Table(10), &version);
    ASSERT_NE(tooLong, nullptr);
    EXPECT_EQ(tooLong->code, 2u);
    // Still 7 after three failures: the missing version, the failing stream and the table that was
    // too long.
    EXPECT_EQ(version, 7);
}

// A host that asks for the element checksum at every path and bitmap begin.
struct Host {
    const OrvalisCoreSuite* core = nullptr;
    OrvalisParser* parser = nullptr;
    // One entry for each path or bitmap begin, empty where the request was refused.
    std::vector<std::string> checksums;
    std::vector<uint64_t> codes;
};

Host& Of(OrvalisWriter* handle) { return *reinterpret_cast<Host*>(handle); }

void TakeChecksum(OrvalisWriter* h) {
    Host& host = Of(h);
    const char* text = nullptr;
    if (host.core->GetParsedElementChecksum(host.parser, &text) == nullptr) {
        host.checksums.emplace_back(text);
    } else {
        // An empty entry keeps the indexes in step with the elements.
        host.checksums.emplace_back();
    }
}

TRSError* OnError(OrvalisWriter* h, uint32_t, const TRSError* report) {
    Of(h).codes.push_back(report->code);
    return nullptr;
}
TRSError* SetParser(OrvalisWriter* h, OrvalisParser* parser) {
    // Needed before the first path or bitmap begin, since TakeChecksum passes this parser on.
    Of(h).parser = parser;
    return nullptr;
}
TRSError* BeginPath(OrvalisWriter* h, ORVALIS_FXG_GROUP_PARAMS, uint32_t, const char*,
                    OrvalisPrivAttrs*) {
    (void)rotation, (void)scaleX, (void)scaleY, (void)x, (void)y, (void)blendMode, (void)alpha,
        (void)id, (void)maskType, (void)visible, (void)luminosityInvert, (void)luminosityClip;
    TakeChecksum(h);
    return nullptr;
}
TRSError* BeginBitmapImage(OrvalisWriter* h, ORVALIS_FXG_GROUP_PARAMS, const char*,
                           const TaggedReal*, const TaggedReal*, uint32_t, OrvalisPrivAttrs*) {
    (void)rotation, (void)scaleX, (void)scaleY, (void)x, (void)y, (void)blendMode, (void)alpha,
        (void)id, (void)maskType, (void)visible, (void)luminosityInvert, (void)luminosityClip;
    TakeChecksum(h);
    return nullptr;
}

std::vector<std::string> Checksums(const OrvalisCoreSuite* core, const std::string& body,
                                   std::vector<uint64_t>* codes = nullptr) {
    // Entries not set below stay null, those for the Graphic itself and for the ends of elements
    // included, and the read is still expected to succeed.
    OrvalisFXGWriterSuite table{};
    table.count = ORVALIS_FXG_WRITER_SUITE_WORDS;
    table.OnError = &OnError;
    table.SetParser = &SetParser;
    table.BeginPath = &BeginPath;
    table.BeginBitmapImage = &BeginBitmapImage;
    // A new Host and stream for each call keep the results of one fragment out of the next.
    Host host;
    host.core = core;
    fake::InStream in;
    in.data = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" version=\"2.0\">" + body + "</Graphic>";
    // The final 1 turns the checksum mode on; without it the requests would be refused and the
    // entries left empty.
    EXPECT_EQ(core->ReadFXG(&table, &host, nullptr, nullptr, &in, in.Table(), 1), nullptr);
    if (codes != nullptr) *codes = host.codes;
    return host.checksums;
}

TEST_F(HostFXGVersionTest, PathsAndSourcesChecksumByWhatTheyMean) {
    // The same segments spelt differently; then other segments.
    const auto paths = Checksums(core, "<Path data=\"M 0 0 L 10 10 L 20 0 Z\"/>"
                                       "<Path data=\"M0,0L10,10,20,0z\"/>"
                                       "<Path data=\"M 0 0 L 10 10 L 20 1 Z\"/>");
    ASSERT_EQ(paths.size(), 3u);
    // Also rules out empty entries, two of which would pass the equality check below.
    EXPECT_EQ(paths[0].size(), 32u);
    // In the second spelling the pair 20,0 follows L without a new letter and counts as another
    // line, so both give the same three points and a close.
    EXPECT_EQ(paths[0], paths[1]);
    // Only the y of the last point differs, 1 instead of 0.
    EXPECT_NE(paths[0], paths[2]);

    // Quotes of either kind make one source.
    const auto sources = Checksums(core, "<BitmapImage source=\"@Embed('a.png')\"/>"
                                         "<BitmapImage source='@Embed(\"a.png\")'/>"
                                         "<BitmapImage source=\"@Embed('b.png')\"/>");
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].size(), 32u);
    // The second source swaps the quotes, so its attribute value holds double ones inside; the
    // checksum must not depend on that.
    EXPECT_EQ(sources[0], sources[1]);
    EXPECT_NE(sources[0], sources[2]);
}

}  // namespace
