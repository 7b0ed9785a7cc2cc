// The JSX writer core through suite 14: framing of the document, element
// start and end, the Paint wrapper, elements by id, text, CDATA, raw text,
// namespaced elements and the entry frames.
#include <string>

#include "jsx/jsx_writer_core.h"
#include "jsx/jsx_writer_state.h"
#include "jsx/jsx_fixture.h"

namespace jsxtest {
namespace {

constexpr int32_t kElements = 10, kShape = 270, kRectangle = 272, kPaint = 310, kPrivateData = 57;
// Goes in as the type of a typed start and comes out as type="SolidColor"; the element itself is
// chosen by the id next to it.
constexpr uint32_t kSolidColor = 301;

TEST_F(JSXTest, FirstElementDeclaresTheNamespacesOnlyOnce) {
    ASSERT_EQ(jsx.BeginElementById(w(), kElements), nullptr);
    // The nested shape must carry no declaration, since the ones on the first element already
    // cover it.
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kElements), nullptr);
    EXPECT_EQ(writer.text(),
              "<elements xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_JSX
              "\">\r\n  <DOMShape/>\r\n</elements>");
    ExpectXml(writer.text());
}

TEST_F(JSXTest, SuppressionPropertyAndStreamWritersDeclareNothing) {
    ASSERT_EQ(Set(ORVALIS_JSX_PROPERTY_SUPPRESS_NAMESPACE_DECLS, 1), nullptr);
    // Starts at a value other than 0 or 1, so reading 1 afterwards shows that the call really
    // stored something. The getter takes the address of a pointer to the destination, hence the
    // extra slot variable.
    uint32_t read = 7;
    void* slot = &read;
    ASSERT_EQ(jsx.GetExportProperty(w(), ORVALIS_JSX_PROPERTY_SUPPRESS_NAMESPACE_DECLS, &slot),
              nullptr);
    EXPECT_EQ(read, 1u);
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    EXPECT_EQ(writer.Take(), "<DOMShape/>");

    // This writer does not have the property set, so the missing declarations can only be due to
    // rootBegun.
    dkmtest::Writer declared;
    declared.context.rootBegun = 1;  // as the document-file suite's stream writer makes it
    ASSERT_EQ(jsx.BeginElementById(declared.handle(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(declared.handle(), kShape), nullptr);
    EXPECT_EQ(declared.text(), "<DOMShape/>");
}

TEST_F(JSXTest, PaintInARectangleIsWrappedInFillButNotInAShape) {
    // Marks the root as begun so that no namespace declaration gets into the texts compared below.
    writer.context.rootBegun = 1;
    auto& c = writer.context;
    ASSERT_EQ(jsx.BeginElementById(w(), kRectangle), nullptr);
    // The typed start is what opens the Fill when the parent is a rectangle. The one end call for
    // the Paint then has to close both elements, and the next end closes the rectangle.
    orvl::WriteJSXTypedStart(c, kSolidColor, kPaint);
    ASSERT_EQ(jsx.EndElementById(w(), kPaint), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kRectangle), nullptr);
    EXPECT_EQ(writer.Take(),
              "<DOMRectangleObject>\r\n  <Fill>\r\n    <Paint type=\"SolidColor\"/>\r\n  "
              "</Fill>\r\n</DOMRectangleObject>");

    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    orvl::WriteJSXTypedStart(c, kSolidColor, kPaint);
    ASSERT_EQ(jsx.EndElementById(w(), kPaint), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    // Take empties the text but not the layout state: the writer still knows that an element came
    // before, so this one starts with a line break.
    EXPECT_EQ(writer.Take(), "\r\n<DOMShape>\r\n  <Paint type=\"SolidColor\"/>\r\n</DOMShape>");

    // A Paint started by id under a rectangle opened no Fill: its end writes none.
    ASSERT_EQ(jsx.BeginElementById(w(), kRectangle), nullptr);
    ASSERT_EQ(jsx.BeginElementById(w(), kPaint), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kPaint), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kRectangle), nullptr);
    const std::string text = writer.Take();
    EXPECT_EQ(text.find("Fill"), std::string::npos) << text;
}

struct IdCase {
    int32_t id;
    bool end;
    Outcome want;
};

TEST_F(JSXTest, ElementIdsOutsideTheTablesAreRefused) {
    // Ids of 0 or below give {5, 2} and 380 gives {6, 2}, while 65, 256 and 379 are below 380 and
    // still give {9, 3}. The huge id gives {5, 2} for an end. The last row uses a valid id, but
    // nothing is open to be ended, so it gets {12, 2}.
    const IdCase cases[] = {
        {0, false, {5, 2}},   {-3, false, {5, 2}}, {380, false, {6, 2}}, {65, false, {9, 3}},
        {256, false, {9, 3}}, {379, false, {9, 3}}, {0, true, {5, 2}},   {1073741824, true, {5, 2}},
        {380, true, {6, 2}},  {kShape, true, {12, 2}},
    };
    for (const IdCase& c : cases) {
        // A new writer for each row is needed because a failure sticks: with a shared one, the
        // first refusal would answer all the rows after it.
        dkmtest::Writer fresh;
        const ::TRSError* e = c.end ? jsx.EndElementById(fresh.handle(), c.id)
                                    : jsx.BeginElementById(fresh.handle(), c.id);
        EXPECT_EQ(Of(e), c.want) << c.id << (c.end ? " end" : " start");
        EXPECT_EQ(fresh.text(), "") << c.id;
    }
}

TEST_F(JSXTest, AFailureIsStickyAndAWarningIsClearedByTheNextEntry) {
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    // Only the warning {7, 1} comes back for 2, and the stored setting stays 0.
    const uint32_t two = 2;
    EXPECT_EQ(Of(jsx.SetExportProperty(w(), ORVALIS_DKM_PROPERTY_TEXT_ESCAPE, &two)),
              (Outcome{7, 1}));
    EXPECT_EQ(writer.context.textEscape, 0u);
    EXPECT_EQ(jsx.EndElementById(w(), kShape), nullptr) << "the warning does not stop the next entry";

    // The shape is already closed, so this second end finds nothing to match and fails for good.
    const ::TRSError* failed = jsx.EndElementById(w(), kShape);
    EXPECT_EQ(Of(failed), (Outcome{12, 2}));
    const std::string before = writer.text();
    // The pointers themselves are compared: later calls hand back the very error that was stored
    // and write nothing.
    EXPECT_EQ(jsx.BeginElementById(w(), kShape), failed);
    EXPECT_EQ(jsx.WriteRawText(w(), "x", 0), failed);
    EXPECT_EQ(writer.text(), before);
}

TEST_F(JSXTest, CharacterDataCdataAndRawText) {
    writer.context.rootBegun = 1;
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    EXPECT_EQ(jsx.WriteRawText(w(), "", 5), nullptr);
    EXPECT_EQ(writer.text(), "<DOMShape") << "an empty raw text does not even close the start tag";
    EXPECT_EQ(jsx.WriteCDATA(w(), nullptr, 0), nullptr);
    EXPECT_EQ(jsx.WriteCharacters(w(), "a<b&c\t", 0), nullptr);
    // A CDATA section cannot contain its own terminator, so the text is split: x in one section,
    // the terminator as escaped characters outside, then y in a second section.
    EXPECT_EQ(jsx.WriteCDATA(w(), "x]]>y", 0), nullptr);
    // The length counts bytes: 6 covers <raw/> and cuts off the tail.
    EXPECT_EQ(jsx.WriteRawText(w(), "<raw/>tail", 6), nullptr);
    // 0xC3 opens a two-byte UTF-8 sequence and the bracket cannot continue it. The text is refused
    // as a whole, so not even the valid "bad " is written.
    EXPECT_EQ(Of(jsx.WriteCharacters(w(), "bad \xC3(", 0)), (Outcome{1, 2}));
    EXPECT_EQ(writer.Take(), "<DOMShape>a&lt;b&amp;c\t<![CDATA[x]]>]]&gt;<![CDATA[y]]><raw/>");
}

TEST_F(JSXTest, RawContainersEndWithoutALineBreak) {
    writer.context.rootBegun = 1;
    ASSERT_EQ(jsx.BeginElementById(w(), kPrivateData), nullptr);
    ASSERT_EQ(jsx.WriteRawText(w(), "<a/>", 0), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kPrivateData), nullptr);
    // The sibling starts on a new line again, which shows that the raw state ended together with
    // its container.
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    EXPECT_EQ(writer.text(), "<privateData><a/></privateData>\r\n<DOMShape/>");
}

TEST_F(JSXTest, NamespacedElementsKeepTheirBindings) {
    ASSERT_EQ(jsx.BeginElementById(w(), kElements), nullptr);
    ASSERT_EQ(jsx.BeginNamespacedElement(w(), "a", nullptr, "urn:one", "p"), nullptr);
    // Binds the prefix p again to another namespace inside the first binding. Once b is closed, p
    // has to mean urn:one again, which the element d checks.
    ASSERT_EQ(jsx.BeginNamespacedElement(w(), "b", nullptr, "urn:two", "p"), nullptr);
    ASSERT_EQ(jsx.BeginNamespacedElement(w(), "c", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Of(jsx.EndNamespacedElement(w(), "c", nullptr, "q")), (Outcome{12, 2}));
    // The wrong prefix left a sticky failure but closed nothing. Clearing the record lets the test
    // go on and end c properly.
    writer.context.record.ClearError();
    ASSERT_EQ(jsx.EndNamespacedElement(w(), "c", nullptr, nullptr), nullptr);
    ASSERT_EQ(jsx.EndNamespacedElement(w(), "b", "urn:two", "p"), nullptr);
    ASSERT_EQ(jsx.BeginNamespacedElement(w(), "d", nullptr, "urn:one", "p"), nullptr);
    ASSERT_EQ(jsx.EndNamespacedElement(w(), "d", "urn:one", "p"), nullptr);
    ASSERT_EQ(jsx.EndNamespacedElement(w(), "a", "urn:one", "p"), nullptr);
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kElements), nullptr);
    // Comes last because this failure would block every later call; the finished document is not
    // changed by it.
    EXPECT_EQ(Of(jsx.BeginNamespacedElement(w(), "", nullptr, nullptr, nullptr)), (Outcome{9, 3}));
    const std::string text = writer.text();
    ExpectXml(text);
    if (!orvl::test::HavePython()) return;
    std::string out;
    // ElementTree replaces prefixes with the namespace they stand for, so the comparison checks
    // what each element is bound to. The element c must come out with no namespace even though the
    // root declares a default one.
    ASSERT_EQ(orvl::test::RunPython(
                  "import sys, xml.etree.ElementTree as T\n"
                  "r = T.parse(sys.argv[1]).getroot()\n"
                  "print(' '.join(e.tag for e in r.iter()), end='')\n",
                  text, out),
              0)
        << out;
    EXPECT_EQ(out, "{" ORVALIS_NS_JSX "}elements {urn:one}a {urn:two}b c {urn:one}d {" ORVALIS_NS_JSX
                   "}DOMShape");
}

TEST_F(JSXTest, OnErrorAndSetParserDoNothing) {
    TRSError report{};
    EXPECT_EQ(jsx.OnError(nullptr, 3, &report), nullptr);
    EXPECT_EQ(jsx.SetParser(w(), nullptr), nullptr);
    // A null writer is refused by an ordinary entry, unlike OnError, which accepts it.
    EXPECT_EQ(Of(jsx.BeginElementById(nullptr, kShape)), (Outcome{9, 3}));
}

}  // namespace
}  // namespace jsxtest
