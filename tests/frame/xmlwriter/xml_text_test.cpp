// Escaping, CDATA sections, character content, indentation and tag layout.
#include <gtest/gtest.h>

#include <string>

#include "frame/context/element_stack.h"
#include "frame/xmlwriter/xml_text.h"
#include "support/memory_writer.h"
#include "dkm/writer/dkm_writer_context.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

using test::MemoryWriter;

// One row of the table. The last member is the value the call must leave in its flag: true means
// the caller has to delimit the attribute with apostrophes, because quotation marks were kept in
// the text.
struct EscapeCase {
    const char* input;
    bool attributeMode;
    uint32_t textEscape;
    const char* expected;
    bool apostrophes;
};

// A lone kind of quote is kept and the other kind delimits, so only a mixture such as a"b'c needs
// entities. In character content with textEscape 0, CR LF is written as LF and a lone CR as CR LF;
// with textEscape 1, tabs and line breaks become character references. Attribute values use
// references for the tab and CR rows whatever textEscape holds.
TEST(EscapeXmlText, AttributeValuesAndCharacterContent) {
    const EscapeCase cases[] = {
        {"\"hi\"", true, 0, "\"hi\"", true},        // only quotation marks: kept, apostrophes delimit
        {"it's", true, 0, "it's", false},           // only an apostrophe: kept
        {"a\"b'c", true, 0, "a&quot;b&apos;c", false},
        {"1<2&3>2", true, 0, "1&lt;2&amp;3&gt;2", false},
        {"1<2&3>2", false, 0, "1&lt;2&amp;3>2", false},
        {"a\tb", true, 0, "a&#x9;b", false},
        {"a\tb", true, 1, "a&#x9;b", false},
        {"a\tb\nc", false, 0, "a\tb\nc", false},
        {"a\tb\nc", false, 1, "a&#x9;b&#xA;c", false},
        {"x\r\ny", false, 0, "x\ny", false},
        {"x\ry", false, 0, "x\r\ny", false},
        {"x\r\ny", false, 1, "x&#xD;&#xA;y", false},
        {"x\ry", false, 1, "x&#xD;y", false},
        {"x\ry", true, 0, "x&#xD;y", false},
        {"a\x01z\x1F", true, 0, "az", false},
        {"a\x01z", false, 0, "az", false},
        {"\"q\"", false, 0, "\"q\"", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true, 0, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", false},
        {"a\xEF\xBF\xBE\xEF\xBF\xBFz", false, 0, "az", false},  // U+FFFE, U+FFFF dropped
        {"a]]>b", false, 0, "a]]&gt;b", false},
        {"a]\x01]>b", false, 0, "a]]&gt;b", false},
        {">x", false, 0, "&gt;x", false},  // may follow "]]" of an earlier text
        {"", true, 0, "", false},
    };
    for (const auto& c : cases) {
        OrvalisFXGWriterData writer;
        writer.textEscape = c.textEscape;
        // The old content shows that the call replaces the output instead of appending: the row
        // with empty input must end with an empty string.
        std::string out = "old";
        // Starting from the opposite of the expected value proves that the call sets the flag
        // itself, for false as well as for true.
        bool apostrophes = !c.apostrophes;
        EXPECT_EQ(EscapeXmlText(writer, c.input, out, apostrophes, c.attributeMode), nullptr);
        EXPECT_EQ(out, c.expected) << c.input;
        EXPECT_EQ(apostrophes, c.apostrophes) << c.input;
    }
}

// Null is not the same as empty text: "" clears the output, while null returns without an error
// and leaves "old" in place.
TEST(EscapeXmlText, NullTextLeavesTheOutputAlone) {
    OrvalisFXGWriterData writer;
    std::string out = "old";
    bool apostrophes = true;
    EXPECT_EQ(EscapeXmlText(writer, nullptr, out, apostrophes, true), nullptr);
    EXPECT_EQ(out, "old");
}

// Code 1 means a byte that cannot be right where it stands, code 11 a sequence that was right so
// far when the input ended. So C3 followed by z gives 1, but E2 82 at the end gives 11.
TEST(EscapeXmlText, MalformedUTF8FailsAndWritesNothing) {
    struct Case {
        const char* input;
        uint64_t code;
    };
    const Case cases[] = {
        {"ab\x80z", 1},               // a continuation byte where a character starts
        {"ab\xC3z", 1},               // a lead byte without its continuation
        {"\xC0\xAF", 1},              // overlong
        {"\xE0\x80\xAF", 1},          // overlong
        {"\xED\xA0\x80", 1},          // a surrogate
        {"\xF4\x90\x80\x80", 1},      // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 1},  // no such lead byte
        {"\xFF", 1},
        {"ab\xE2\x82", 11},  // the last character cut short
        {"\xF0\x9F\x98", 11},
    };
    for (const auto& c : cases) {
        for (bool attributeMode : {true, false}) {
            OrvalisFXGWriterData writer;
            std::string out = "old";
            bool apostrophes = false;
            vtrs::TRSError* record = EscapeXmlText(writer, c.input, out, apostrophes, attributeMode);
            // The address is compared, not just the content: the returned record lives inside the
            // writer, so it must not be used once the writer is gone.
            ASSERT_EQ(record, &writer.record) << c.input;
            EXPECT_EQ(record->code, c.code) << c.input;
            EXPECT_EQ(record->domain, 2u);
            EXPECT_GE(record->severity, 2u);
            // A failure empties the output, so neither "old" nor the valid "ab" before the bad
            // byte is left for a caller to write by mistake.
            EXPECT_EQ(out, "");
        }
    }
}

// A terminator cannot stand inside a section, so the section is closed before it, the three
// characters go out as ]]&gt; and a new section is opened. With "]]]>" the first bracket stays in
// the first section and the last three characters form the terminator.
TEST(CDataSection, SplitsEveryTerminatorAndDropsForbiddenCharacters) {
    struct Case {
        // A std::string with an explicit length is needed because two inputs contain a NUL.
        // Dropping the NUL from "]]\0>" brings a terminator together, so the split has to look at
        // the characters that remain.
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        {"a]]>b", "<![CDATA[a]]>]]&gt;<![CDATA[b]]>"},
        {"]]>", "<![CDATA[]]>]]&gt;<![CDATA[]]>"},
        {"]]]>", "<![CDATA[]]]>]]&gt;<![CDATA[]]>"},
        {"]]>]]>", "<![CDATA[]]>]]&gt;<![CDATA[]]>]]&gt;<![CDATA[]]>"},
        {"", "<![CDATA[]]>"},
        {std::string("a\0b<&\x01", 6), "<![CDATA[ab<&]]>"},
        {std::string("]]\0>", 4), "<![CDATA[]]>]]&gt;<![CDATA[]]>"},
        {"x\xEF\xBF\xBFy\r\n", "<![CDATA[xy\r\n]]>"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(BuildCDataSection(out, c.input.data(), c.input.size()), EscapeStatus::kOk);
        EXPECT_EQ(out, c.expected);
    }
    // Unlike EscapeXmlText, a failing BuildCDataSection leaves the earlier content of the output
    // as it was.
    std::string out = "keep";
    EXPECT_EQ(BuildCDataSection(out, "a\x80", 2), EscapeStatus::kInvalid);
    EXPECT_EQ(BuildCDataSection(out, "a\xC3", 2), EscapeStatus::kTruncated);
    EXPECT_EQ(out, "keep");

    MemoryWriter<OrvalisDKMWriterData> writer(1);
    WriteCDataSection(*writer, "ok", 2);
    // The writing variant throws instead of returning a status. The output still ends with the
    // section for "ok", so not even the opening of the failed section was written.
    EXPECT_THROW(WriteCDataSection(*writer, "\xFF", 1), error);
    EXPECT_EQ(writer->record.code, 1u);
    EXPECT_EQ(writer.Text(), "<![CDATA[ok]]>");
}

// The first text has to supply the missing ">" of the start tag, and no line break may follow it
// although the tag was opened with line breaks on, because that break would become part of the
// text.
TEST(WriteEscapedText, ClosesAnOpenStartTagAndFeedsTheDigestWithoutBlanks) {
    MemoryWriter<OrvalisFXGWriterData> writer;
    writer->checksumStream.SetHashMode(1);
    OpenStartTag(*writer, "p", true);
    ElementRecord p;
    p.id = 49;
    PushOpenElement(*writer, std::move(p));
    writer->tlfMarkupMode = 1;
    WriteEscapedText(*writer, " a b\t<\r\n");
    EXPECT_EQ(writer->writerState, kStateNothingPending);
    // Null text adds nothing to the output.
    WriteEscapedText(*writer, nullptr);
    PopOpenElement(*writer);
    EXPECT_EQ(writer.Text(), "<p> a b\t&lt;\n");

    // The expected digest covers three characters. Spaces, the tab and the line break are left
    // out, and "<" is hashed as the character itself, not as the &lt; that reaches the output.
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteString("ab<");
    std::string expected;
    FormatDigestHex(md5.Finish(), kMD5DigestSize, expected);
    std::string digest;
    FormatDigestHex(writer->lastDigest.data(), kMD5DigestSize, digest);
    EXPECT_EQ(digest, expected);
}

// Same call as in the test above, but the state afterwards depends on the innermost open element:
// this id gives the namespaced state, where the other gave kStateNothingPending.
TEST(WriteEscapedText, AfterTextInANamespacedElementTheStateIs3) {
    MemoryWriter<OrvalisFXGWriterData> writer;
    ElementRecord record;
    record.id = kFXGNamespacedElementId;
    PushOpenElement(*writer, std::move(record));
    writer->writerState = kStateAfterEndTag;
    WriteEscapedText(*writer, "t");
    EXPECT_EQ(writer->writerState, kStateAfterNamespacedText);
}

// Escaping has to succeed before anything is written. Otherwise the ">" that closes the tag or the
// valid "ok" would already be out when the exception leaves the call, and the state would no
// longer match the output.
TEST(WriteEscapedText, AFailureWritesNothingAndEndsTheCall) {
    MemoryWriter<OrvalisFXGWriterData> writer;
    OpenStartTag(*writer, "p", false);
    EXPECT_THROW(WriteEscapedText(*writer, "ok\xC3"), error);
    EXPECT_EQ(writer->record.code, 11u);
    EXPECT_EQ(writer->writerState, kStateStartTagOpen);
    EXPECT_EQ(writer.Text(), "<p");
}

TEST(Indentation, WidthIsCappedAndNegativeMeansNone) {
    OrvalisFXGWriterData writer;
    EXPECT_EQ(writer.indentUnit, "  ");
    writer.SetIndentWidth(40000);
    EXPECT_EQ(writer.indentWidth, 32767);
    EXPECT_EQ(writer.indentUnit.size(), 32767u);
    writer.SetIndentWidth(-3);
    // The negative width is stored as given; only the unit string made from it is empty.
    EXPECT_EQ(writer.indentWidth, -3);
    EXPECT_EQ(writer.indentUnit, "");
    writer.SetIndentWidth(3);
    writer.depth = 2;
    std::string text = "x";
    // The result is the number of units added, not of characters: depth 2 with width 3 adds six
    // spaces and returns 2.
    EXPECT_EQ(AppendIndentation(writer, text), 2);
    EXPECT_EQ(text, "x      ");
    // preserveSpace overrides the indentation without changing the stored width, so clearing it
    // brings the line breaks back with no new call to SetIndentWidth.
    writer.preserveSpace = 1;
    EXPECT_EQ(AppendIndentation(writer, text), 0);
    EXPECT_EQ(writer.IndentWidthInEffect(), 0);
    EXPECT_EQ(StartTagEnd(writer, true), ">");
    writer.preserveSpace = 0;
    EXPECT_EQ(StartTagEnd(writer, true), ">\r\n");
    EXPECT_EQ(StartTagEnd(writer, false), ">");
}

// a > (b, c > d), e: the layout of nested elements.
void WriteSampleTree(OrvalisWriterUserData& w) {
    // Calls must nest like the elements. b, d and e are closed right after they are opened, a and
    // c after they have held a child, so both ways of closing occur.
    OpenStartTag(w, "a", true);
    OpenStartTag(w, "b", true);
    CloseElementTag(w, "b", true);
    OpenStartTag(w, "c", true);
    OpenStartTag(w, "d", true);
    CloseElementTag(w, "d", true);
    CloseElementTag(w, "c", true);
    OpenStartTag(w, "e", true);
    CloseElementTag(w, "e", true);
    CloseElementTag(w, "a", true);
}

// An element whose start tag is still open when it is closed ends in "/>". By the time c is
// closed, d has already forced its ">" out, so c gets an end tag on a line of its own, indented
// like its start tag.
TEST(Layout, NestedElementsAreIndentedAndEmptyOnesClosedWithSlash) {
    MemoryWriter<OrvalisDKMWriterData> writer(1);
    WriteSampleTree(*writer);
    EXPECT_EQ(writer.Text(),
              "<a>\r\n  <b/>\r\n  <c>\r\n    <d/>\r\n  </c>\r\n  <e/>\r\n</a>");
    // Openings and closings must balance, or later elements would start at the wrong indentation.
    EXPECT_EQ(writer->depth, 0);
}

TEST(Layout, PreserveSpaceAddsNoLineBreakOrIndentationAndKeepsPendingText) {
    MemoryWriter<OrvalisDKMWriterData> writer(1);
    writer->preserveSpace = 1;
    OpenStartTag(*writer, "a", true);
    // The pending text is written ahead of the next tag, here between ">" of a and "<b". With
    // spaces preserved it is the sole whitespace in the output.
    writer->pendingText = " ";
    OpenStartTag(*writer, "b", true);
    CloseElementTag(*writer, "b", true);
    writer->pendingText = "\n";
    CloseElementTag(*writer, "a", true);
    EXPECT_EQ(writer.Text(), "<a> <b/>\n</a>");
}

// The last argument works per call: b gets a break and one unit of 100 spaces before its start
// tag, while c and the end tag of b stay on the same line.
TEST(Layout, WideIndentsAndTagsWithoutLineBreaks) {
    MemoryWriter<OrvalisDKMWriterData> writer(1);
    writer->SetIndentWidth(100);
    OpenStartTag(*writer, "a", true);
    OpenStartTag(*writer, "b", true);
    OpenStartTag(*writer, "c", false);  // no line break before or after
    CloseElementTag(*writer, "c", false);
    CloseElementTag(*writer, "b", false);
    CloseElementTag(*writer, "a", true);
    const std::string indent(100, ' ');
    EXPECT_EQ(writer.Text(), "<a>\r\n" + indent + "<b><c/></b>\r\n</a>");
}

TEST(AttributeText, NameAndValueMayComeFromTheOutputItself) {
    // Longer than a string keeps in place and at full capacity: the append
    // moves the storage the name and value are read from.
    const std::string text = "a value longer than sixteen";
    std::string out = text;
    out.shrink_to_fit();
    // The name is the view's first character, "a", and the value the whole old text; both must be
    // read correctly even after the string has grown.
    AppendAttributeText(out, std::string_view(out).substr(0, 1), std::string_view(out));
    EXPECT_EQ(out, text + " a=\"" + text + "\"");
    std::string escaped = text;
    escaped.shrink_to_fit();
    // Characters 2 to 6 are "value", which becomes the attribute name.
    EXPECT_EQ(AppendEscapedAttribute(escaped, std::string_view(escaped).substr(2, 5),
                                     std::string_view(escaped), "\r\n"),
              EscapeStatus::kOk);
    EXPECT_EQ(escaped, text + " value=\"" + text + "\"");
}

// The length is tested before the new text is added. At 232 nothing happens and L makes it 233;
// now M finds more than 232, so the break goes to positions 233 and 234 and the new line starts at
// 235.
TEST(PathText, WrapsOnceALineExceedsTheLimit) {
    OrvalisDKMWriterData writer(1);
    writer.pathBuffer.assign(232, 'x');
    AppendPathText(writer, "L");
    EXPECT_EQ(writer.pathBuffer.find('\r'), std::string::npos);  // exactly 232: not more
    AppendPathText(writer, "M");
    EXPECT_EQ(writer.pathBuffer.substr(233, 3), "\r\nM");
    EXPECT_EQ(writer.pathLineStart, 235u);

    std::string value(248, 'x');
    uint64_t lineStart = 0;
    // 248 characters exceed the limit of 247, so the two characters of the break follow and the
    // line start moves to 250.
    AppendWrappedText(value, lineStart, "y", 0, "\r\n");  // precision 0: limit 247
    EXPECT_EQ(lineStart, 250u);
    std::string unwrapped(5000, 'x');
    lineStart = 0;
    // A precision above 247 turns wrapping off even for 5000 characters, which the unchanged line
    // start shows.
    AppendWrappedText(unwrapped, lineStart, "y", 300, "\r\n");  // above 247: never
    EXPECT_EQ(lineStart, 0u);
}

}  // namespace
}  // namespace orvl
