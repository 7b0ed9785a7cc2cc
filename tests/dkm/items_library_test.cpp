// Library items: the item, media, symbol and component groups and each
// item element's own attributes, their order, defaults, limits and checks.
#include "items_fixture.h"
#include "items_values.h"

namespace {

using namespace dkmtest;

// The id names the parent that the media rows run under. It is also compared with the top open
// element at the end of the media test, to show that the ends closed their items and left the
// container open.
constexpr uint32_t kMedia = Container("media");
constexpr uint32_t kSymbols = Container("symbols");

// Expected texts stop before the closing bracket when a row calls just Begin, because the start
// tag stays open until a child or an end arrives. A row wrapped in Whole runs the end too, and an
// item without children then finishes as "/>".
TEST(LibraryItemRows, ItemGroupOrderAndDefaults) {
    FolderItem all;
    // The positions follow the struct and not the output. "I-1" stands near the end here but is
    // written right after the name, and 7 (privateDataID) comes before 9 (sourceLastModified)
    // while the text has them the other way round. The distinct values make a swapped argument
    // visible. exportInFirstFrame is 0 because its default is true, so a 1 would leave no trace.
    all.item = {"f", 1, 1, 1, 0, "id", "base", "cls", "url", "glint", "href", "I-1", 7, 9, 1};
    all.isExpanded = 1;
    FolderItem bytes;  // linkage flags are true only when exactly 1
    // The value 2 has opposite effects on the two flags. exportForAS reads as false, which is its
    // default, so nothing is written; exportInFirstFrame also reads as false, but its default is
    // true, so "false" appears.
    bytes.item.exportForAS = 2;
    bytes.item.exportInFirstFrame = 2;
    FolderItem escaped;
    // The name holds both double quotes and angle brackets. The attribute is then delimited by
    // apostrophes and the double quotes stay as they are, while the brackets still become
    // entities.
    escaped.item.name = "a<\"b\">";
    // A row holds a label, the call, the expected text and, where the call should not succeed
    // cleanly, the expected outcome pair. The lambdas capture the items above by reference, so
    // these must stay alive until the table has run.
    RunCases({Container("folders")}, {
        {"defaults", [](OrvalisWriter* w) { return FolderItem{}.Begin(w); },
         "<DOMFolderItem name=\"item\""},
        {"every value",
         [&](OrvalisWriter* w) { return all.Begin(w); },
         "<DOMFolderItem name=\"f\" itemID=\"I-1\" linkageExportForAS=\"true\" "
         "linkageExportForRS=\"true\" linkageImportForRS=\"true\" "
         "linkageExportInFirstFrame=\"false\" linkageIdentifier=\"id\" linkageBaseClass=\"base\" "
         "linkageClassName=\"cls\" linkageURL=\"url\" sourceGlintFilepath=\"glint\" "
         "sourceLibraryItemHRef=\"href\" sourceLastModified=\"9\" sourceAutoUpdate=\"true\" "
         "privateDataID=\"7\" isExpanded=\"true\""},
        {"flag bytes of 2", [&](OrvalisWriter* w) { return bytes.Begin(w); },
         "<DOMFolderItem name=\"item\" linkageExportInFirstFrame=\"false\""},
        {"escaped name", [&](OrvalisWriter* w) { return escaped.Begin(w); },
         "<DOMFolderItem name='a&lt;\"b\"&gt;'"},
        {"closed", Whole([](OrvalisWriter* w) { return FolderItem{}.Begin(w); },
                         Suite().EndDOMFolderItem),
         "<DOMFolderItem name=\"item\"/>"},
        {"no name",
         [](OrvalisWriter* w) {
             FolderItem f;
             // The name is checked before the element is started: the expected text is empty and
             // not an opened tag.
             f.item.name = nullptr;
             return f.Begin(w);
         },
         "", {2, 3}},
        {"empty name",
         [](OrvalisWriter* w) {
             FolderItem f;
             // An empty string is refused just like null, with the same outcome and no output.
             f.item.name = "";
             return f.Begin(w);
         },
         "", {2, 3}},
    });
    // The debug property writes every default, and defaults are per value.
    RunCases({Container("folders")}, {
        {"defaults written", [](OrvalisWriter* w) { return FolderItem{}.Begin(w); },
         "<DOMFolderItem name=\"item\" linkageExportForAS=\"false\" linkageExportForRS=\"false\" "
         "linkageImportForRS=\"false\" linkageExportInFirstFrame=\"true\" "
         "sourceLastModified=\"0\" sourceAutoUpdate=\"false\" privateDataID=\"0\" "
         "isExpanded=\"false\""},
    }, [](Writer& w) { w.context.defaultsWritten = 1; });
}

// A component takes the item and symbol attributes first and its own afterwards, so a change to
// the symbol group shows up in both kinds of row here.
TEST(LibraryItemRows, SymbolsAndComponents) {
    SymbolItem grid;
    grid.item.itemID = "I-2";
    // Zero is a real choice here and comes out as "button"; it is not the default, which a plain
    // SymbolItem shows by writing no symbolType.
    grid.symbol.symbolType = 0;
    // The grid is set in the order left, top, right, bottom, but the tag has left, right, top,
    // bottom. Four different numbers keep the two orders apart.
    grid.symbol.left = Real(1);
    grid.symbol.top = Real(2);
    grid.symbol.right = Real(3);
    // The second argument is the text to write: the tag shows "4.0", whereas a Real built from the
    // number alone, such as 1, comes out as "1".
    grid.symbol.bottom = Real(4, "4.0");
    grid.symbol.lastModified = 5;
    grid.symbol.hasValidCenterPoint = 1;
    grid.symbol.lastUniqueIdentifier = 6;
    grid.symbol.isFlexComponent = 1;
    grid.symbol.isSpriteSubclass = 2;  // counts as false
    // Centre coordinates are fixed point with 256 units to one written unit: 256 becomes 1 and
    // -512 becomes -2. Both go into a single attribute.
    grid.symbol.centerX = 256;
    grid.symbol.centerY = -512;
    SymbolItem far;
    // One unit above the limit is enough to clamp, giving 115200. centerY keeps its default 0 and
    // is still written, because the point is one attribute holding the pair.
    far.symbol.centerX = kMaxFixed + 1;
    // This second value out of range gives -115200. Both clamps let the call carry on, so the tag
    // is complete although a warning comes back.
    far.symbol.left = Real(-200000);
    ComponentItem component;
    component.symbol.symbolType = 3;
    // The component default is true, so zero is the value that makes the attribute appear.
    component.component.displayAsComponent = 0;
    component.component.tooltip = "tip";
    component.component.customIconID = 4;
    component.component.descriptionType = 2;
    // Index 4 of this array reaches the tag as symbolDescription, after descriptionType.
    component.component.texts2[4] = "about";
    component.component.minimumPlayerVersion = 10;
    component.component.isNew = 1;
    // Components write both minimum versions even when they are 0, so this tail belongs to the
    // expected text of a component at defaults. The row with values spells the two out instead, as
    // its player version is 10.
    const std::string componentTail =
        " requiredMinimumPlayerVersion=\"0\" requiredMinimumASVersion=\"0\"";
    RunCases({kSymbols}, {
        {"symbol at defaults", [](OrvalisWriter* w) { return SymbolItem{}.Begin(w); },
         "<DOMSymbolItem name=\"item\""},
        {"symbol values, grid left right top bottom",
         [&](OrvalisWriter* w) { return grid.Begin(w); },
         "<DOMSymbolItem name=\"item\" itemID=\"I-2\" symbolType=\"button\" scaleGridLeft=\"1\" "
         "scaleGridRight=\"3\" scaleGridTop=\"2\" scaleGridBottom=\"4.0\" lastModified=\"5\" "
         "hasValidCenterPoint=\"true\" lastUniqueIdentifier=\"6\" isFlexComponent=\"true\" "
         "transformCenterPoint=\"1, -2\""},
        {"clamped grid and centre (first warning returned)",
         [&](OrvalisWriter* w) { return far.Begin(w); },
         "<DOMSymbolItem name=\"item\" scaleGridLeft=\"-115200\" "
         "transformCenterPoint=\"115200, 0\"", {3, 1}},
        {"newer entry with source item", [](OrvalisWriter* w) {
             // The newer entry takes the source item id as an extra argument. With null, as in the
             // row closed by the newer end, the attribute is left out.
             return SymbolItem{}.Begin2(w, "src-9");
         }, "<DOMSymbolItem name=\"item\" sourceItemID=\"src-9\""},
        {"symbol type without a word",
         [](OrvalisWriter* w) {
             SymbolItem s;
             // Symbol type 3 still has a word ("ik container") and 4 has none. The name is already
             // out when the lookup fails, so the text keeps the tag up to that point.
             s.symbol.symbolType = 4;
             return s.Begin(w);
         },
         "<DOMSymbolItem name=\"item\"", {9, 3}},
        {"symbol closed by the newer end",
         Whole([](OrvalisWriter* w) { return SymbolItem{}.Begin2(w, nullptr); },
               Suite().EndDOMSymbolItem2),
         "<DOMSymbolItem name=\"item\"/>"},
        {"component at defaults", [](OrvalisWriter* w) { return ComponentItem{}.Begin(w); },
         "<DOMComponentItem name=\"item\"" + componentTail},
        {"component: symbol, then component attributes",
         [&](OrvalisWriter* w) { return component.Begin2(w, "src"); },
         "<DOMComponentItem name=\"item\" symbolType=\"ik container\" sourceItemID=\"src\" "
         "displayAsComponent=\"false\" tooltip=\"tip\" customIconID=\"4\" "
         "descriptionType=\"text\" symbolDescription=\"about\" "
         "requiredMinimumPlayerVersion=\"10\" requiredMinimumASVersion=\"0\" "
         "parametersAreNew=\"true\""},
        {"older component entry writes no source item",
         Whole([](OrvalisWriter* w) { return ComponentItem{}.Begin(w); },
               Suite().EndDOMComponentItem),
         "<DOMComponentItem name=\"item\"" + componentTail + "/>"},
        {"a folder item under symbols", [](OrvalisWriter* w) {
             // The parent does not accept this element, so the call is refused before any output,
             // although the same item is fine under folders.
             return FolderItem{}.Begin(w);
         }, "", {13, 2}},
    });
}

TEST(LibraryItemRows, MediaItems) {
    BitmapItem bitmap;
    // The checksum uses all 32 bits and must be handled as unsigned: 0xFFFFFFFF has to read
    // 4294967295 and not -1. Platform 1 gives "macintosh".
    bitmap.media = {"C:\\a.png", 3, 1, 0xFFFFFFFF, 12};
    bitmap.allowSmoothing = 1;
    bitmap.useDeblocking = 2;  // false
    // The default is true, so it takes a zero to get this attribute written.
    bitmap.useImportedJPEGData = 0;
    bitmap.compressionType = 1;
    // Quality stops at 100, so 150 is written as 100 with a warning.
    bitmap.quality = 150;
    bitmap.href = "a.png";
    // Index 1 is the top edge and index 3 the bottom. One past the lower limit, -115201, comes out
    // as -115200; the left and right edges keep their defaults and are not written.
    bitmap.frame[1] = -115201;
    bitmap.frame[3] = 20;
    bitmap.isJPEG = 2;  // any nonzero value
    SoundItem sound;
    sound.href = "s.wav";
    // 15 is the last format with a word, and the row below shows 16 failing. The cache format is
    // written as a word too, while exportFormat stays a plain number.
    sound.format = 15;
    sound.exportFormat = 2;
    sound.cacheFormat = 4;
    sound.compressionFormat = 2;
    sound.originalCompressionFormat = 1;
    VideoItem video;
    video.videoType = 4;
    // A rate cannot go below zero, so -1 is written as "0" with a clamp warning and the attributes
    // after it still follow.
    video.fps = Real(-1);
    // Zero is not the default for the size, so both zeros must show up in the tag. Leaving them
    // out would make the size read as the default.
    video.width = 0;
    video.height = 0;
    video.channels = Real(2);
    ClipItem clip;
    clip.swcPath = "x.swc";
    // Index 2 is the right edge, and 200000 is cut to 115200. The negative player version below is
    // likewise raised to 0, and the call still returns a single warning.
    clip.movieRect[2] = 200000;
    clip.playerVersion = -3;
    clip.hashKey = "h";
    RunCases({kMedia}, {
        {"bitmap", [&](OrvalisWriter* w) { return bitmap.Begin(w); },
         "<DOMBitmapItem name=\"item\" sourceExternalFilepath=\"C:\\a.png\" "
         "sourceLastImported=\"3\" sourcePlatform=\"macintosh\" externalFileCRC32=\"4294967295\" "
         "externalFileSize=\"12\" allowSmoothing=\"true\" useImportedJPEGData=\"false\" "
         "compressionType=\"lossless\" quality=\"100\" href=\"a.png\" frameTop=\"-115200\" "
         "frameBottom=\"20\" isJPEG=\"true\"", {3, 1}},
        {"sound", [&](OrvalisWriter* w) { return sound.Begin(w); },
         "<DOMSoundItem name=\"item\" href=\"s.wav\" format=\"44kHz 16bit Stereo\" "
         "exportFormat=\"2\" cacheFormat=\"11kHz 8bit Mono\" compressionFormat=\"mp3\" "
         "originalCompressionFormat=\"raw\""},
        {"sound format past the words",
         [](OrvalisWriter* w) {
             SoundItem s;
             s.deviceSoundHRef = "d";
             s.format = 16;
             // The sample count is set to show that writing stops at the bad format:
             // deviceSoundHRef, which comes earlier, is in the text, and this value never gets
             // there.
             s.sampleCount = 5;
             return s.Begin(w);
         },
         "<DOMSoundItem name=\"item\" deviceSoundHRef=\"d\"", {9, 3}},
        {"negative platform",
         [](OrvalisWriter* w) {
             SoundItem s;
             // The platform is looked up in a list of words, and a negative index is refused in
             // the same way as one past the end.
             s.media.platform = -1;
             return s.Begin(w);
         },
         "<DOMSoundItem name=\"item\"", {9, 3}},
        {"video: zero size written, negative rate clamped",
         [&](OrvalisWriter* w) { return video.Begin(w); },
         "<DOMVideoItem name=\"item\" videoType=\"vp6 media\" fps=\"0\" channels=\"2\" width=\"0\" "
         "height=\"0\"", {3, 1}},
        {"video width below zero",
         [](OrvalisWriter* w) {
             VideoItem v;
             // A negative width is raised to 0. The result is written because 0 differs from the
             // default.
             v.width = -5;
             return v.Begin(w);
         },
         "<DOMVideoItem name=\"item\" width=\"0\"", {3, 1}},
        {"deprecated video",
         Whole([](OrvalisWriter* w) {
                   // This element has no helper struct, so the row calls the suite directly and
                   // lets the two macros spread the default item and media values over the
                   // argument list.
                   const ItemValues i;
                   const MediaValues m;
                   return Suite().BeginDOMVideoDeprecatedItem(w, ITEM_ARGS(i), MEDIA_ARGS(m),
                                                              "old.flv");
               },
               Suite().EndDOMVideoDeprecatedItem),
         "<DOMVideoDeprecatedItem name=\"item\" href=\"old.flv\"/>"},
        {"compiled clip: versions always written",
         [&](OrvalisWriter* w) { return clip.Begin(w); },
         "<DOMCompiledClipItem name=\"item\" requiredMinimumPlayerVersion=\"0\" "
         "requiredMinimumASVersion=\"0\" swcPath=\"x.swc\" movieRectRight=\"115200\" "
         "playerVersion=\"0\" actionscriptVersion=\"0\" hashKey=\"h\"", {3, 1}},
        {"media closed",
         Whole([](OrvalisWriter* w) { return SoundItem{}.Begin(w); }, Suite().EndDOMSoundItem),
         "<DOMSoundItem name=\"item\"/>"},
        {"wrong end", Whole([](OrvalisWriter* w) { return SoundItem{}.Begin(w); },
                            Suite().EndDOMBitmapItem),
         "<DOMSoundItem name=\"item\"", {12, 2}},
    });
    // The bitmap, video and clip ends close their own elements.
    Under w({kMedia});
    // The begin is asserted because the end on the next line needs this element on top; after a
    // failed begin its result would say nothing about the end itself.
    ASSERT_EQ(BitmapItem{}.Begin(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndDOMBitmapItem(w.handle()), nullptr);
    ASSERT_EQ(VideoItem{}.Begin(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndDOMVideoItem(w.handle()), nullptr);
    ASSERT_EQ(Of(ClipItem{}.Begin(w.handle())), Outcome{});
    EXPECT_EQ(Suite().EndDOMCompiledClipItem(w.handle()), nullptr);
    // With the container on top again, the three ends have each removed their own element. One
    // left open would be found here instead.
    EXPECT_EQ(orvl::TopOpenElement(w.context)->id, kMedia);
}

TEST(LibraryItemRows, Fonts) {
    FontItem font;
    // Zero is deliberate: the id is written even then, unlike many numbers that are dropped at
    // zero.
    font.id = 0;
    font.bold = 1;
    font.size = Real(10);
    font.embedRanges = "1|2";
    RunCases({Container("fonts")}, {
        {"newer entry; id always written",
         [&](OrvalisWriter* w) { return font.Begin2(w, 8); },
         "<DOMFontItem name=\"item\" font=\"Arial\" bold=\"true\" size=\"10\" id=\"0\" "
         "embedRanges=\"1|2\" bitmapSize=\"8\""},
        {"bitmapSize -1 is the default",
         [](OrvalisWriter* w) { return FontItem{}.Begin2(w, -1); },
         "<DOMFontItem name=\"item\" font=\"Arial\" id=\"0\""},
        {"older entry never writes bitmapSize",
         Whole([](OrvalisWriter* w) { return FontItem{}.Begin(w); }, Suite().EndDOMFontItem),
         "<DOMFontItem name=\"item\" font=\"Arial\" id=\"0\"/>"},
        {"font required",
         [](OrvalisWriter* w) {
             FontItem f;
             // The font name is as necessary as the item name. It too is checked before output
             // starts, so no part of the tag appears.
             f.font = "";
             return f.Begin(w);
         },
         "", {2, 3}},
        {"null size",
         [](OrvalisWriter* w) {
             const ItemValues i;
             // The size is passed by pointer and null is an error, not a request for the default.
             // It is noticed when its turn comes, so the item name and the font are already in the
             // text. The final -1 is the bitmapSize default.
             return Suite().BeginDOMFontItem2(w, ITEM_ARGS(i), "F", 1, 0, 0, 0, nullptr, 0, 0, 0,
                                              nullptr, nullptr, -1);
         },
         "<DOMFontItem name=\"item\" font=\"F\"", {11, 2}},
    });
}

TEST(LibraryItemRows, FailuresStick) {
    Under w({kMedia});
    SoundItem s;
    // A negative format has no word, which gives a failure and not just a warning. That is the
    // kind of result that has to stick.
    s.format = -1;
    EXPECT_EQ(Of(s.Begin(w.handle())), (Outcome{9, 3}));
    // Taking the text here clears what the failed call left behind, so the check on empty text
    // below covers the second call alone.
    w.Take();
    // This bitmap would be valid under media. It returns the code of the earlier sound failure and
    // writes nothing, because the writer refuses further work once a failure is recorded.
    EXPECT_EQ(Of(BitmapItem{}.Begin(w.handle())), (Outcome{9, 3}));
    EXPECT_EQ(w.text(), "");

    // A clamp is a warning: the writer goes on and the next call is clean.
    Under v({kMedia});
    VideoItem far;
    // The width is above the limit and gets clamped. The end that follows must return null, not
    // the old warning.
    far.width = 300000;
    EXPECT_EQ(Of(far.Begin(v.handle())), (Outcome{3, 1}));
    EXPECT_EQ(Suite().EndDOMVideoItem(v.handle()), nullptr);
}

}  // namespace
