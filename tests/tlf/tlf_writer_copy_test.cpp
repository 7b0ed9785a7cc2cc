// The TLF writer suite as the event table of the TLF reader: markup read
// and written again, the copy a reader makes of a writer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "support/external_tools.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_writer_setup.h"

namespace orvl::test {
namespace {

class TextSource : public XmlInputSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, text_.size() - position_);
        std::memcpy(buffer, text_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Reads the markup into a TLF writer on its own.
std::string Copy(const std::string& markup) {
    StandaloneTLFWriter w;
    TextSource source(markup);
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

}  // namespace
}  // namespace orvl::test
