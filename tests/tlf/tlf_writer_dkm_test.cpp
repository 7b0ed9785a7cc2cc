// TLF markup inside a DKM text object: the TLF writer suite on a DKM writer
// context, whose element callbacks are the DKM element begin and end with
// base 353, so that the DKM content model checks the TLF elements.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/external_tools.h"
#include "tlf/tlf_dkm_text_writer.h"
#include "tlf/tlf_writer_setup.h"

namespace orvl::test {
namespace {

::TRSError* BeginStaticText(OrvalisWriter* w) {
    // The suite takes reals by address, so they need named locals that live until the call
    // returns; one zero serves several parameters.
    const TaggedReal width = dkmtest::Real(120), height = dkmtest::Real(30),
                     zero = dkmtest::Real(0);
    return dkmtest::Suite().BeginDOMStaticText2(w, &width, &height, nullptr, 0, &zero, &zero, 0,
                                                3, &zero, &zero, nullptr, 0, 1, nullptr, nullptr,
                                                nullptr, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, 0, 0);
}

::TRSError* WriteTextAttrs(OrvalisWriter* w) {
    // The size of 18 differs from the 14 used for the TLF text, so the two formats can be told
    // apart in the output.
    const TaggedReal one = dkmtest::Real(1), zero = dkmtest::Real(0), two = dkmtest::Real(2),
                     size = dkmtest::Real(18);
    return dkmtest::Suite().WriteDOMTextAttrs(w, 1, 1, 1, 1, 0, "Serif", nullptr, 0, 0, 255,
                                              &one, &zero, 0, &zero, &zero, &two, &zero, &zero,
                                              &size, -1, nullptr, nullptr, 0, 0);
}

// A frame's elements: a static text with one run, and a text-layout object
// whose markup is written through the TLF writer suite.
TEST(TLFWriterInDKMTest, TextElementsMakeWellFormedXml) {
    // Both suites write through the same handle into one context, so their begin and end calls
    // must nest as a single sequence: a DKM element can be closed only after the TLF elements
    // inside it.
    DKMTextWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(w.Open("elements"), nullptr);
    ASSERT_EQ(BeginStaticText(w.handle()), nullptr);
    ASSERT_EQ(w.Open("textRuns"), nullptr);
    ASSERT_EQ(dkmtest::Suite().BeginDOMTextRun(w.handle()), nullptr);
    ASSERT_EQ(w.Open("characters"), nullptr);
    ASSERT_EQ(dkmtest::Suite().WriteCharacters(w.handle(), "Static & <text>", 0), nullptr);
    ASSERT_EQ(w.Close("characters"), nullptr);
    ASSERT_EQ(w.Open("textAttrs"), nullptr);
    ASSERT_EQ(WriteTextAttrs(w.handle()), nullptr);
    ASSERT_EQ(w.Close("textAttrs"), nullptr);
    ASSERT_EQ(dkmtest::Suite().EndDOMTextRun(w.handle()), nullptr);
    ASSERT_EQ(w.Close("textRuns"), nullptr);
    ASSERT_EQ(dkmtest::Suite().EndDOMStaticText(w.handle()), nullptr);

    ASSERT_EQ(BeginTLFText(w.handle()), nullptr);
    ASSERT_EQ(w.Open("markup"), nullptr);
    // The flag is on only while the markup element is open; the check after its Close expects 0
    // again.
    EXPECT_EQ(w.context.rawXml, 1);
    ASSERT_EQ(BeginTextObject(w.handle()), nullptr);

    CTLFTextLeafAttrs chars;
    chars.fontSize = CKTReal(14.0);
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, chars), nullptr);
    ASSERT_EQ(tlf.Beginp(), nullptr);
    ASSERT_EQ(tlf.Beginspan(chars), nullptr);
    ASSERT_EQ(tlf.Characters("x < y & \"z\""), nullptr);
    ASSERT_EQ(tlf.Endspan(), nullptr);
    // The break stands directly in the paragraph, which is allowed here just as it is for a writer
    // on its own.
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Begina("http://example.org/", nullptr, chars), nullptr);
    // Text goes straight into the link, with no span begun between them.
    ASSERT_EQ(tlf.Characters("link"), nullptr);
    ASSERT_EQ(tlf.Enda(), nullptr);
    const TaggedReal size = dkmtest::Real(16);
    ASSERT_EQ(tlf.Image(0, &size, 0, 0, &size, 0, "a.png", chars), nullptr);
    ASSERT_EQ(tlf.Endp(), nullptr);
    // The hover format comes after the paragraph has ended, as a child of the flow. It carries its
    // values in a TextLayoutFormat element, which would be refused inside a paragraph.
    ASSERT_EQ(TLFSuite().BeginlinkHoverFormat(w.handle(), nullptr), nullptr);
    ASSERT_EQ(tlf.TextLayoutFormat(), nullptr);
    ASSERT_EQ(TLFSuite().EndlinkHoverFormat(w.handle()), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);

    // The text object was begun before the flow, so it can end only now that the flow is closed.
    ASSERT_EQ(dkmtest::Suite().EndtlfTextObject(w.handle()), nullptr);
    ASSERT_EQ(w.Close("markup"), nullptr);
    EXPECT_EQ(w.context.rawXml, 0);
    ASSERT_EQ(w.Open("markupElements"), nullptr);
    ASSERT_EQ(dkmtest::Suite().BeginMarkupElement(w.handle(), kTextGuid, 0, 0), nullptr);
    ASSERT_EQ(dkmtest::Suite().EndMarkupElement(w.handle()), nullptr);
    ASSERT_EQ(w.Close("markupElements"), nullptr);
    ASSERT_EQ(dkmtest::Suite().EndDOMTLFText(w.handle()), nullptr);
    ASSERT_EQ(w.Close("elements"), nullptr);

    const std::string text = w.text();
    // The TLF elements are the DKM writer's, at their DKM ids, indented as
    // ordinary elements inside the text object.
    EXPECT_NE(text.find("<tlfTextObject type=\"Paragraph\">\r\n"
                        "        <TextFlow fontFamily=\"Arial\" fontSize=\"14\" xmlns=\"" ORVALIS_NS_TLF
                        "\">"),
              std::string::npos)
        << text;
    // In element text the less-than sign and the ampersand are escaped, while the double quotes
    // are written as they are.
    EXPECT_NE(text.find("<span fontFamily=\"Arial\" fontSize=\"14\">x &lt; y &amp; \"z\"</span>"),
              std::string::npos)
        << text;
    // An empty stack shows that each element begun through either suite was also ended.
    EXPECT_TRUE(w.context.elementStack.empty());

    // The skip comes after the string checks, so these still run on a machine without the tool.
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(XmllintAccepts(text, report)) << report << "\n" << text;
}

TEST(TLFWriterInDKMTest, DKMContentModelChecksTheTLFElements) {
    DKMTextWriter w;
    TLFCalls tlf(w.handle());
    // The enclosing DKM elements have to be opened first, since the DKM content model judges each
    // TLF element by the parent on the shared stack.
    ASSERT_EQ(w.Open("elements"), nullptr);
    ASSERT_EQ(BeginTLFText(w.handle()), nullptr);
    ASSERT_EQ(w.Open("markup"), nullptr);
    ASSERT_EQ(BeginTextObject(w.handle()), nullptr);
    ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
    // The flow sits at the base id itself, 353, and the paragraph two above it, at 355. Seeing
    // these ids on the stack proves that the DKM callbacks opened the elements, not those of a
    // standalone TLF writer.
    EXPECT_EQ(TopOpenElement(w.context)->id, 353u);
    ASSERT_EQ(tlf.Beginp(), nullptr);
    EXPECT_EQ(TopOpenElement(w.context)->id, 355u);
    const ::TRSError* e = tlf.Begindiv();  // a div in a p
    ASSERT_NE(e, nullptr);
    // The same code a standalone TLF writer gives for a div in a paragraph, so callers need not
    // tell the two contexts apart.
    EXPECT_EQ(e->code, 13u);
    // The failure came from a TLF call, yet the DKM suite returns the same record, because the
    // sticky error belongs to the context that both suites share.
    EXPECT_EQ(dkmtest::Suite().EndtlfTextObject(w.handle()), e);  // the failure sticks
}

}  // namespace
}  // namespace orvl::test
