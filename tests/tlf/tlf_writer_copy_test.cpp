// The TLF writer suite as the event table of the TLF reader: markup read
// and written again, the copy a reader makes of a writer's output.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orvalis/dkm_writer_suite.h"
#include "support/external_tools.h"
#include "support/test_input.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_writer_setup.h"

namespace orvl::test {
namespace {

// Reads the markup into a TLF writer on its own; `preserveSpace` sets the
// export property that keeps the writer from adding line breaks and
// indentation.
std::string Copy(const std::string& markup, bool preserveSpace = false) {
    StandaloneTLFWriter w;
    if (preserveSpace) {
        const uint8_t on = 1;
        const auto& dkm = *static_cast<const OrvalisDKMWriterSuite*>(GetDKMWriterSuite());
        EXPECT_EQ(dkm.SetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on),
                  nullptr);
    }
    MemorySource source(markup);
    vtrs::TRSError out;
    const vtrs::TRSError* e = ParseTLF(source, &TLFSuite(), w.handle(), out);
    EXPECT_EQ(e, nullptr) << "code " << out.code << " domain " << out.domain << " line "
                          << out.line << "\n"
                          << markup;
    return w.Text();
}

TEST(TLFWriterCopyTest, ReadingAWritersMarkupWritesItAgain) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    OVPrivAttrs ext;
    ASSERT_EQ(ext.Add("urn:ext", "ext", "note", "kept"), nullptr);
    CTLFParagraphAttrs centered;
    centered.textAlign = 3;
    CTLFTextLeafAttrs big;
    big.fontSize = CKTReal(20.0);
    big.lineSpacing = CTLFDoublePercentUnion(CKTReal(150.0), true);
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, centered, big, &ext), nullptr);
    ASSERT_EQ(tlf.Beginp(), nullptr);
    ASSERT_EQ(tlf.Beginspan(big), nullptr);
    ASSERT_EQ(tlf.Characters("a < b & c"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Beginspan(), nullptr);
    ASSERT_EQ(tlf.Raw("raw <markup> & more"), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkHoverFormat(w.handle()), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);
    const std::string original = w.Text();

    // Formats, private attributes and raw text come through. (The line
    // breaks the writer puts between a paragraph's children are text to the
    // reader, which gives them spans of their own.)
    const std::string copy = Copy(original);
    EXPECT_EQ(copy.substr(0, copy.find('\n')), original.substr(0, original.find('\n')));
    EXPECT_NE(copy.find("<span fontFamily=\"Arial\" fontSize=\"20\" lineHeight=\"150%\">a &lt; b "
                        "&amp; c</span>"),
              std::string::npos)
        << copy;
    EXPECT_NE(copy.find("<![CDATA[raw <markup> & more]]>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<linkHoverFormat>\r\n  <TextLayoutFormat fontFamily=\"Arial\" "
                        "fontSize=\"12\"/>\r\n</linkHoverFormat>"),
              std::string::npos)
        << copy;

    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(XmllintAccepts(copy, report)) << report << "\n" << copy;
}

// A document in the form the writer gives it when it adds no white space
// (every text in an explicit span, a font family on every format, no
// attribute that repeats an inherited value) reads into the same events it
// was written from, so its copy is the same document. It uses every TLF
// element and format, private attributes, CDATA and unknown elements.
TEST(TLFWriterCopyTest, CopyOfEveryElementAndFormatIsCanonicallyEqual) {
    const std::string original = ReadTestData("tlf/round_trip.xml");
    ASSERT_FALSE(original.empty());
    const std::string copy = Copy(original, true);
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string expected, actual, report;
    ASSERT_TRUE(XmllintCanonical(original, expected, report)) << report;
    ASSERT_TRUE(XmllintCanonical(copy, actual, report)) << report << "\n" << copy;
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace orvl::test
