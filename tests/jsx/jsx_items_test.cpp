// The JSX library items and their data elements through suite 14.
#include <string>

#include "jsx/jsx_fixture.h"

namespace jsxtest {
namespace {

class JSXItemTest : public JSXTest {
protected:
    // Marks the root as begun, so the tests can write an item as the outermost element with no
    // document around it.
    JSXItemTest() { writer.context.rootBegun = 1; }
};

TEST_F(JSXItemTest, FolderItemsNeedANameAndCountLinkageBytes) {
    // An outcome is the error code, then its severity. The empty name gives code 2 at severity 3,
    // and the text is still empty afterwards, so the name is checked before any part of the start
    // tag goes out.
    EXPECT_EQ(Of(jsx.BeginDOMFolderItem(w(), "", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, 0, 0, 0, 0)),
              (Outcome{2, 3}));
    EXPECT_EQ(writer.text(), "");
    // The refused call leaves its failure in the first writer's record, which would make later
    // calls refuse too, so the accepted folder gets a writer of its own.
    dkmtest::Writer f;
    f.context.rootBegun = 1;
    // Null pointers and the empty string in the seventh pointer slot add no attribute. The final 1
    // is what appears as isExpanded.
    ASSERT_EQ(jsx.BeginDOMFolderItem(f.handle(), "lib", 0, 0, 0, 1, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, "", 0, 0, 0, 1),
              nullptr);
    ASSERT_EQ(jsx.EndDOMFolderItem(f.handle()), nullptr);
    EXPECT_EQ(f.text(), "<DOMFolderItem name=\"lib\" isExpanded=\"true\"/>");
}

TEST_F(JSXItemTest, BitmapItemsClampQualityAndReadFlagsByKind) {
    // linkageExportForAS 2 is false (only 1 is true); isJPEG 2 is true (any non-zero).
    EXPECT_EQ(Of(jsx.BeginDOMBitmapItem(w(), "b", 2, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, 0, 0, 0, nullptr, 0, 1, 0, 0,
                                        0, 0, 150, 1, 1, 0, "h", nullptr, 0, 0, 200000, 0, 2)),
              (Outcome{3, 1}));
    ASSERT_EQ(jsx.EndDOMBitmapItem(w()), nullptr);
    EXPECT_EQ(writer.text(),
              "<DOMBitmapItem name=\"b\" sourcePlatform=\"macintosh\" compressionType=\"lossless\" "
              "quality=\"100\" href=\"h\" frameRight=\"115200\" isJPEG=\"true\"/>");
}

TEST_F(JSXItemTest, OlderFontItemLeavesBitmapSizeOut) {
    // A size of 12 is left out of the text, while 30 is written as size="30".
    const TaggedReal size = Real(12), big = Real(30);
    ASSERT_EQ(jsx.BeginDOMFontItem(w(), "f", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, 0, 0, 0, "Arial", 3, 1, 0, 0, &size,
                                   0, 0, 0, nullptr, nullptr),
              nullptr);
    ASSERT_EQ(jsx.EndDOMFontItem(w()), nullptr);
    EXPECT_EQ(writer.Take(), "<DOMFontItem name=\"f\" font=\"Arial\" bold=\"true\" id=\"3\"/>");
    ASSERT_EQ(jsx.BeginDOMFontItem2(w(), "f", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, 0, 0, 0, "Arial", 3, 0, 0, 0, &big,
                                    0, 0, 0, nullptr, nullptr, 8),
              nullptr);
    // Both font entries open the same element, so the one end entry closes either.
    ASSERT_EQ(jsx.EndDOMFontItem(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "\r\n<DOMFontItem name=\"f\" font=\"Arial\" size=\"30\" id=\"3\" bitmapSize=\"8\"/>");
    // An empty font name is refused with the same outcome as an empty item name. It comes last
    // because the failure would block further calls on this writer.
    EXPECT_EQ(Of(jsx.BeginDOMFontItem2(w(), "f", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, 0, 0, 0, "", 3, 0, 0, 0, &big,
                                       0, 0, 0, nullptr, nullptr, 8)),
              (Outcome{2, 3}));
}

TEST_F(JSXItemTest, VideoItemsAndTheirDataElements) {
    const TaggedReal zero = Real(0), one = Real(1);
    // The width limit is twice that of the bitmap frame: 300000 becomes 230400.
    EXPECT_EQ(Of(jsx.BeginDOMVideoItem(w(), "v", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0,
                                       nullptr, nullptr, 4, &zero, &zero, 0, &one, 300000, 120,
                                       &zero, 0, 0, nullptr, nullptr)),
              (Outcome{3, 1}));
    // The warning is reported although importAudio is the one attribute that reaches the text.
    EXPECT_EQ(Of(jsx.BeginEncoderSettings(w(), 2, 1, 0, 1, 100, 24)), (Outcome{3, 1}));
    ASSERT_EQ(jsx.EndEncoderSettings(w()), nullptr);
    // An index of -1 is written as it stands; the two zeros are what gets left out.
    ASSERT_EQ(jsx.BeginNodes(w(), -1, 2, 0, 0), nullptr);
    ASSERT_EQ(jsx.EndNodes(w()), nullptr);
    ASSERT_EQ(jsx.BeginVideoDataHRefs(w(), "d"), nullptr);
    ASSERT_EQ(jsx.EndVideoDataHRefs(w()), nullptr);
    ASSERT_EQ(jsx.EndDOMVideoItem(w()), nullptr);
    // The first child closes the item's start tag, which is why the item needs a separate end tag
    // while its childless children end in "/>".
    EXPECT_EQ(writer.text(),
              "<DOMVideoItem name=\"v\" videoType=\"vp6 media\" width=\"230400\">\r\n"
              "  <EncoderSettings importAudio=\"1\"/>\r\n  <Nodes index=\"-1\" size=\"2\"/>\r\n"
              "  <VideoDataHRefs href=\"d\"/>\r\n</DOMVideoItem>");
}

TEST_F(JSXItemTest, BitmapDataAndCustomIconsCatchAllIsNine) {
    // Colour depth is passed as a code, and 5 is written as "32". The transparency flag is true
    // for 3, so it is not limited to 1.
    ASSERT_EQ(jsx.BeginCustomIcon(w(), 4, 5, 2, 2, 0, 0, 0, 0, 3, 0, "i"), nullptr);
    ASSERT_EQ(jsx.EndCustomIcon(w()), nullptr);
    EXPECT_EQ(writer.Take(),
              "<CustomIcon rowByteCount=\"4\" colorDepth=\"32\" width=\"2\" height=\"2\" "
              "isTransparent=\"true\" href=\"i\"/>");
    // Depth code 9 has no text to write, and that is a failure of severity 3, not a clamp with a
    // warning.
    EXPECT_EQ(Of(jsx.BeginBitmap(w(), 1, 9, 1, 1, 0, 0, 0, 0, 0, 0, nullptr)), (Outcome{9, 3}));
}

}  // namespace
}  // namespace jsxtest
