// The document-information probe: the root's version and creator texts.
#include <gtest/gtest.h>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_info_probe.h"
#include "dkm_reader_fixture.h"

namespace {

using dkmreadtest::kNs;
using dkmreadtest::MemorySource;

// The error object is static because result may point to it after the return. Each call reuses the
// same object, so check one result before probing again.
orvl::DKMDocumentInfo Probe(const std::string& xml, vtrs::TRSError*& result) {
    MemorySource source(xml);
    orvl::DKMDocumentInfo info;
    static vtrs::TRSError out;
    result = orvl::ProbeDKMDocument(source, info, orvl::XmlLimits{}, out);
    return info;
}

TEST(DKMInfoProbe, RootAttributes) {
    struct Case {
        std::string xml;
        // The element need not be outermost: in the last row DOMDocument sits inside x, inherits
        // its namespace and is found.
        bool found;
        std::string version, creator, versionInfo;
        // Numbers never fail the probe. Text that is no number ('two') and a negative ('-1') both
        // give 0, and a value too large for 32 bits stops at the top, so 99999999999 gives
        // 4294967295.
        uint32_t major, minor, build;
    } cases[] = {
        // Every attribute counts, also after buildNumber; the rest is not read.
        {"<DOMDocument xmlns='" + kNs + "' buildNumber='402' dkmVersion='2.2' creatorInfo='c' "
         "majorVersion='2' minorVersion='-1' versionInfo='v' width='x'><broken",
         true, "2.2", "c", "v", 2, 0, 402},
        {"<DOMDocument xmlns='" + kNs + "' majorVersion='two' buildNumber='99999999999'/>", true,
         "", "", "", 0, 0, 4294967295u},
        // Not in the document's namespace: passed over, the whole entry read.
        {"<DOMDocument dkmVersion='2.2'/>", false, "", "", "", 0, 0, 0},
        {"<x xmlns='" + kNs + "'><DOMDocument dkmVersion='2.1'/></x>", true, "2.1", "", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        vtrs::TRSError* result = nullptr;
        const orvl::DKMDocumentInfo info = Probe(c.xml, result);
        // A null result is expected even for the row without a namespace: a missing root is told
        // by found alone, not by an error.
        EXPECT_EQ(result, nullptr) << c.xml;
        EXPECT_EQ(info.found, c.found) << c.xml;
        EXPECT_EQ(info.dkmVersion, c.version) << c.xml;
        EXPECT_EQ(info.creatorInfo, c.creator) << c.xml;
        EXPECT_EQ(info.versionInfo, c.versionInfo) << c.xml;
        EXPECT_EQ(info.majorVersion, c.major) << c.xml;
        EXPECT_EQ(info.minorVersion, c.minor) << c.xml;
        EXPECT_EQ(info.buildNumber, c.build) << c.xml;
    }
}

// No DOMDocument comes before the mismatched end tag, so the probe is still searching when it
// meets </x> with y open. After a found root, as in the first row above, broken markup goes
// unnoticed.
TEST(DKMInfoProbe, MalformedXmlBeforeTheRootIsAParseError) {
    vtrs::TRSError* result = nullptr;
    Probe("<x xmlns='" + kNs + "'><y></x>", result);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->domain, 0u);
    EXPECT_NE(result->code, 0u);
}

TEST(DKMInfoProbe, WriterOutput) {
    // The writer's own text of a document, made by copying one through the reader.
    dkmtest::Writer w(false);
    const std::string document = "<DOMDocument xmlns='" + kNs +
                                 "' dkmVersion='2.1' creatorInfo='me' platform='p' "
                                 "versionInfo='vi' majorVersion='2' minorVersion='4' "
                                 "buildNumber='402'/>";
    dkmreadtest::MemorySource source(document);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &dkmtest::Suite();
    settings.dkmHandle = w.handle();
    settings.contentCheck = false;
    vtrs::TRSError out;
    const vtrs::TRSError* copied = orvl::ParseDKM(source, settings, out);
    // The message reads through copied only when the assertion fails, which is when it is not
    // null. Stopping here also keeps the probe off a partly written text.
    ASSERT_EQ(copied, nullptr) << copied->domain << "/" << copied->code;
    vtrs::TRSError* result = nullptr;
    // Take gives the text written through w.handle(), so it must come after ParseDKM has returned.
    const orvl::DKMDocumentInfo info = Probe(w.Take(), result);
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.dkmVersion, "2.1");
    EXPECT_EQ(info.creatorInfo, "me");
    EXPECT_EQ(info.platform, "p");
    EXPECT_EQ(info.versionInfo, "vi");
    EXPECT_EQ(info.minorVersion, 4u);
    EXPECT_EQ(info.buildNumber, 402u);
}

}  // namespace
