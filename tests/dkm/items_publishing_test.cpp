// Support elements: includes, tasks, persistent data, printer settings,
// encoder settings, data references, SWC descriptions, custom icons and
// bitmap data, publish history, private data items and TLF fonts.
#include "dkm/writer/dkm_attribute_writers.h"
#include "items_fixture.h"
#include "items_values.h"

namespace {

using namespace dkmtest;

// The initial values match the writer's own defaults, which is why an unchanged Printer gives an
// empty PrinterSettings element. A test can then set one field and expect just that attribute.
// Changing a value here without changing the writer would break the defaults row.
struct Printer {
    // The order is left, top, right, bottom, both in the argument list and in the tag.
    int32_t margins[4] = {360, 360, 360, 360};
    int32_t storyBoardMargin = 180;
    // Centring is on by default and disablePostscript is off, so a 0 shows up for the first two
    // and a nonzero value for the third.
    uint32_t centerHorizontal = 1, centerVertical = 1, disablePostscript = 0;
    TaggedReal scale = Real(100);
    int32_t layout = 0, framesToPrint = 0;
    uint32_t labelPages = 0;
    int32_t frameCountAcrossPage = 3, platform = 0;
    // Null text leaves its attribute out, which keeps these two away from the defaults row.
    const char* modeData = nullptr;
    const char* namesData = nullptr;
    ::TRSError* Write(OrvalisWriter* w) const {
        // The scale goes in by address and the other numbers by value. The member outlives the
        // call, so the pointer stays valid while the element is written.
        return Suite().WritePrinterSettings(w, margins[0], margins[1], margins[2], margins[3],
                                            storyBoardMargin, centerHorizontal, centerVertical,
                                            disablePostscript, &scale, layout, framesToPrint,
                                            labelPages, frameCountAcrossPage, platform, modeData,
                                            namesData);
    }
};

// One set of values serves two elements, since both entries take the same arguments in the same
// order. As with Printer, the initial values are the writer's defaults and yield an empty element.
struct BitmapData {
    uint32_t rowByteCount = 1;
    int32_t colorDepth = 3;  // "8"
    uint32_t width = 1, height = 1;
    // The order is left, top, right, bottom: index 0 reaches frameLeft and index 2 reaches
    // frameRight. Zero is the default for the edges and is left out.
    int32_t frame[4] = {};
    uint32_t isTransparent = 0, isCompressed = 0;
    const char* href = nullptr;
    ::TRSError* Bitmap(OrvalisWriter* w) const {
        return Suite().BeginBitmap(w, rowByteCount, colorDepth, width, height, frame[0], frame[1],
                                   frame[2], frame[3], isTransparent, isCompressed, href);
    }
    ::TRSError* CustomIcon(OrvalisWriter* w) const {
        return Suite().BeginCustomIcon(w, rowByteCount, colorDepth, width, height, frame[0],
                                       frame[1], frame[2], frame[3], isTransparent, isCompressed,
                                       href);
    }
};

// Three small elements differ in how they treat missing values: an include can drop even its href,
// and a PD entry leaves out its type when that is the default.
TEST(SupportRows, IncludesTasksAndPersistentData) {
    // The arguments after the href are icon, load flag, item id and modification time. The
    // defaults are icon 2 and load flag 1. Icon 0 is a real value and is written, while a negative
    // icon is left out; a null or empty item id is dropped as well.
    RunCases({Container("symbols")}, {
        {"older include writes only href",
         [](OrvalisWriter* w) { return Suite().WriteInclude(w, "LIBRARY/a.xml"); },
         "<Include href=\"LIBRARY/a.xml\"/>"},
        {"include at defaults",
         [](OrvalisWriter* w) { return Suite().WriteInclude2(w, "a.xml", 2, 1, nullptr, 0); },
         "<Include href=\"a.xml\"/>"},
        {"negative icon never written",
         [](OrvalisWriter* w) { return Suite().WriteInclude2(w, "a.xml", -1, 0, "I", 9); },
         "<Include href=\"a.xml\" loadImmediate=\"false\" itemID=\"I\" lastModified=\"9\"/>"},
        {"icon 0", [](OrvalisWriter* w) { return Suite().WriteInclude2(w, nullptr, 0, 1, "", 0); },
         "<Include itemIcon=\"0\"/>"},
    });
    // Writing defaults brings out icon 2 and the load flag, but a modification time of 0 still
    // stands for no value and stays away.
    RunCases({Container("symbols")}, {
        {"debug: lastModified 0 still left out",
         [](OrvalisWriter* w) { return Suite().WriteInclude2(w, "a.xml", 2, 1, nullptr, 0); },
         "<Include href=\"a.xml\" itemIcon=\"2\" loadImmediate=\"true\"/>"},
    }, [](Writer& w) { w.context.defaultsWritten = 1; });
    RunCases({Container("tasks")}, {
        {"task", [](OrvalisWriter* w) { return Suite().WriteTask(w, "do it", "a < b"); },
         "<Task description=\"do it\" script=\"a &lt; b\"/>"},
    });
    // The type is an index into a list of words: 0 is "s" and is omitted as the default, 5 is "B"
    // and is the last. For 6 or -1 the key is already written, and the value is never reached
    // because the lookup fails before it.
    RunCases({Container("persistentData")}, {
        {"type s is the default", [](OrvalisWriter* w) { return Suite().WritePD(w, "k", 0, "v"); },
         "<PD n=\"k\" v=\"v\"/>"},
        {"type B", [](OrvalisWriter* w) { return Suite().WritePD(w, "k", 5, "1"); },
         "<PD n=\"k\" t=\"B\" v=\"1\"/>"},
        {"type past the words", [](OrvalisWriter* w) { return Suite().WritePD(w, "k", 6, "1"); },
         "<PD n=\"k\"", {9, 3}},
        {"negative type", [](OrvalisWriter* w) { return Suite().WritePD(w, "k", -1, "1"); },
         "<PD n=\"k\"", {9, 3}},
    });
}

TEST(SupportRows, PrinterSettings) {
    Printer narrow;
    // A margin cannot be smaller than 239, so each 100 is raised to that. All four are set to show
    // that the limit applies on every side.
    for (int32_t& m : narrow.margins) m = 100;
    // The scale has a lower limit of 1, so 0.5 is written as "1".
    narrow.scale = Real(0.5);
    Printer set;
    // The storyboard margin has an upper limit of 57600, and this value is cut down to it.
    set.storyBoardMargin = 60000;
    // Any nonzero value counts as true here, unlike the linkage flags of library items. The 2 is
    // also written out, although the default is true as well, because it is not equal to the
    // default value 1.
    set.centerHorizontal = 2;
    set.centerVertical = 0;
    set.disablePostscript = 3;
    // 4 is the last layout with a word. The next number, 5, is used further down for the failing
    // row.
    set.layout = 4;
    set.framesToPrint = 1;
    set.labelPages = 1;
    // At least one frame has to fit across the page, so 0 becomes 1. This is the second clamp in
    // the same call, after the storyboard margin.
    set.frameCountAcrossPage = 0;
    set.platform = 1;
    set.modeData = "m";
    set.namesData = "n";
    Printer badLayout;
    // This value is there to show the order: the scale is written before the layout is looked up,
    // so it remains in the text when layout 5 fails.
    badLayout.scale = Real(50);
    badLayout.layout = 5;
    RunCases({Element("DOMDocument")}, {
        {"defaults", [](OrvalisWriter* w) { return Printer{}.Write(w); }, "<PrinterSettings/>"},
        {"margins and scale clamped", [&](OrvalisWriter* w) { return narrow.Write(w); },
         "<PrinterSettings pageMarginLeft=\"239\" pageMarginTop=\"239\" pageMarginRight=\"239\" "
         "pageMarginBottom=\"239\" scale=\"1\"/>", {3, 1}},
        {"every value", [&](OrvalisWriter* w) { return set.Write(w); },
         "<PrinterSettings storyBoardMargin=\"57600\" centerHorizontal=\"true\" "
         "centerVertical=\"false\" disablePostscript=\"true\" layout=\"storyboard - blank\" "
         "framesToPrint=\"all frames\" labelPages=\"true\" frameCountAcrossPage=\"1\" "
         "platform=\"macintosh\" modeData=\"m\" namesData=\"n\"/>", {3, 1}},
        {"layout past the words", [&](OrvalisWriter* w) { return badLayout.Write(w); },
         "<PrinterSettings scale=\"50\"", {9, 3}},
        {"null scale is a bad parameter",
         [](OrvalisWriter* w) {
             // The arguments before the scale are at their defaults and write nothing, so the text
             // ends right after the element name. The outcome is the bad parameter pair {9, 3},
             // whereas a null font size gives {11, 2}.
             return Suite().WritePrinterSettings(w, 360, 360, 360, 360, 180, 1, 1, 0, nullptr, 0,
                                                 0, 0, 3, 0, nullptr, nullptr);
         },
         "<PrinterSettings", {9, 3}},
    });
}

TEST(SupportRows, VideoAndClipSupport) {
    // The arguments are importAudio, syncVideo, dropRatio, quality, scale and keyframes. The first
    // two are numbers limited to 0 and 1, not true and false words: in the clamped row 2 becomes 1
    // and -1 becomes 0, while the other four values are in range and pass unchanged.
    RunCases({Element("DOMVideoItem")}, {
        {"encoder settings at defaults",
         Whole([](OrvalisWriter* w) { return Suite().BeginEncoderSettings(w, 1, 1, 0, 1, 100, 24); },
               Suite().EndEncoderSettings),
         "<EncoderSettings/>"},
        {"encoder settings clamped",
         [](OrvalisWriter* w) { return Suite().BeginEncoderSettings(w, 2, -1, 3, 0, 50, 12); },
         "<EncoderSettings importAudio=\"1\" syncVideo=\"0\" dropRatio=\"3\" quality=\"0\" "
         "scale=\"50\" keyframes=\"12\"", {3, 1}},
        {"only one encoder settings",
         [](OrvalisWriter* w) {
             // The first element must be closed before the second begin, so that the refusal comes
             // from the limit of one per video item and not from nesting. The text keeps the
             // first, complete element.
             Suite().BeginEncoderSettings(w, 1, 1, 0, 1, 100, 24);
             Suite().EndEncoderSettings(w);
             return Suite().BeginEncoderSettings(w, 1, 1, 0, 1, 100, 24);
         },
         "<EncoderSettings/>", {13, 2}},
        {"data references",
         Whole([](OrvalisWriter* w) { return Suite().BeginVideoDataHRefs(w, "bin/v.dat"); },
               Suite().EndVideoDataHRefs),
         "<VideoDataHRefs href=\"bin/v.dat\"/>"},
    });
    RunCases({Container("swcCache")}, {
        {"swc", Whole([](OrvalisWriter* w) { return Suite().BeginSwc(w, "k1", "x.swc"); },
                      Suite().EndSwc),
         "<Swc hashKey=\"k1\" href=\"x.swc\"/>"},
    });
    RunCases({Container("classDefinitions")}, {
        {"class definition",
         Whole([](OrvalisWriter* w) { return Suite().BeginClassDefinition(w, "mx.Button"); },
               Suite().EndClassDefinition),
         "<ClassDefinition value=\"mx.Button\"/>"},
    });
    RunCases({Container("assetMap")}, {
        {"asset map item",
         Whole([](OrvalisWriter* w) { return Suite().BeginAssetMapItem(w, "key"); },
               Suite().EndAssetMapItem),
         "<AssetMapItem key=\"key\"/>"},
        {"class item inside an asset map item",
         [](OrvalisWriter* w) {
             // A null key is left out, so the parent has no attributes. Its start tag is completed
             // only when the child arrives, which is where the closing bracket, the line break and
             // the deeper indent in the expected text come from.
             Suite().BeginAssetMapItem(w, nullptr);
             return Suite().BeginSwcItem(w, "a", nullptr, 0, 0, nullptr, nullptr);
         },
         "<AssetMapItem>\r\n    <SwcItem name=\"a\""},
    });
}

TEST(SupportRows, BitmapDataAndCustomIcons) {
    // Both tables below use this value, one for Bitmap and one for CustomIcon, and expect the same
    // attribute text from each apart from the element name.
    BitmapData full;
    full.rowByteCount = 40;
    // The depth is an index and not a number of bits: 5 selects the word "32" and 3, the default,
    // the word "8".
    full.colorDepth = 5;
    full.width = 10;
    full.height = 20;
    // The left edge is clamped to -115200. The top stays at 0 and is therefore missing between the
    // left and right edges in the text.
    full.frame[0] = -200000;
    full.frame[2] = 200;
    // Any nonzero value counts as true for this flag, so 7 is written as "true".
    full.isTransparent = 7;
    full.isCompressed = 1;
    full.href = "bin/1.dat";
    BitmapData badDepth;
    // The width is changed so that it would be written if the call got that far. The depth comes
    // first and 6 has no word, so the text ends before any width.
    badDepth.width = 2;
    badDepth.colorDepth = 6;
    RunCases({Container("bitmap")}, {
        {"defaults", Whole([](OrvalisWriter* w) { return BitmapData{}.Bitmap(w); },
                           Suite().EndBitmap),
         "<Bitmap/>"},
        {"every value", [&](OrvalisWriter* w) { return full.Bitmap(w); },
         "<Bitmap rowByteCount=\"40\" colorDepth=\"32\" width=\"10\" height=\"20\" "
         "frameLeft=\"-115200\" frameRight=\"200\" isTransparent=\"true\" isCompressed=\"true\" "
         "href=\"bin/1.dat\"", {3, 1}},
        {"colour depth past the words", [&](OrvalisWriter* w) { return badDepth.Bitmap(w); },
         "<Bitmap", {9, 3}},
        {"only one bitmap",
         [](OrvalisWriter* w) {
             // The first bitmap is opened and closed so that the third call meets a container that
             // already has one. It is refused without output, and the finished element remains.
             BitmapData{}.Bitmap(w);
             Suite().EndBitmap(w);
             return BitmapData{}.Bitmap(w);
         },
         "<Bitmap/>", {13, 2}},
    });
    RunCases({Container("customIcon")}, {
        {"custom icon, same attributes", [&](OrvalisWriter* w) { return full.CustomIcon(w); },
         "<CustomIcon rowByteCount=\"40\" colorDepth=\"32\" width=\"10\" height=\"20\" "
         "frameLeft=\"-115200\" frameRight=\"200\" isTransparent=\"true\" isCompressed=\"true\" "
         "href=\"bin/1.dat\"", {3, 1}},
        {"custom icon closed",
         Whole([](OrvalisWriter* w) { return BitmapData{}.CustomIcon(w); },
               Suite().EndCustomIcon),
         "<CustomIcon/>"},
    });
}

TEST(SupportRows, DocumentDataAndFonts) {
    // Size and time are left out at 0. The debug flag is true at exactly 1, so the 2 in the second
    // row counts as false and disappears.
    RunCases({Container("publishHistory")}, {
        {"publish item", [](OrvalisWriter* w) { return Suite().WritePublishItem(w, 1024, 77, 1); },
         "<PublishItem publishSize=\"1024\" publishTime=\"77\" publishDebug=\"true\"/>"},
        {"publish item at defaults",
         [](OrvalisWriter* w) { return Suite().WritePublishItem(w, 0, 0, 2); }, "<PublishItem/>"},
    });
    RunCases({Container("externalZPD")}, {
        {"private data item with its external reference",
         [](OrvalisWriter* w) {
             // Only the last result is returned, yet a failure in one of the earlier calls would
             // not be lost: it stays in the writer, and the later calls give it back.
             Suite().BeginPrivateDataItem(w, "owner", 3);
             Suite().BeginExternal(w, "ext.dat");
             Suite().EndExternal(w);
             return Suite().EndPrivateDataItem(w);
         },
         "<PrivateDataItem owner=\"owner\" ref=\"3\">\r\n    <External href=\"ext.dat\"/>\r\n"
         "  </PrivateDataItem>"},
        {"external requires its href",
         [](OrvalisWriter* w) {
             Suite().BeginPrivateDataItem(w, nullptr, 0);
             // The href is checked before the parent's start tag is completed. The expected text
             // is therefore "<PrivateDataItem" without a bracket, and no trace of the child.
             return Suite().BeginExternal(w, "");
         },
         "<PrivateDataItem", {2, 3}},
    });
    // The last two arguments are flags that count as true at exactly 1: the 1 gives bold="true"
    // and the 2 writes nothing.
    RunCases({Container("tlfFonts")}, {
        {"TLF font", [](OrvalisWriter* w) { return Suite().WriteTLFFont(w, "Arial", "ArialMT", 1, 2); },
         "<TLFFont platformName=\"Arial\" psName=\"ArialMT\" bold=\"true\"/>"},
    });
}

TEST(SupportRows, PublishItemRunsTheReducedFrame) {
    // A warning left by an earlier call stays in the record and is not
    // returned as the publish item's own result.
    Under w({Container("publishHistory")});
    // The warning is put into the record by hand, so it is there before the publish item runs and
    // cannot come from that call.
    orvl::RecordClampWarning(w.context);
    // Null is the point of the test. Returning whatever the record holds would hand the caller a
    // warning that belongs to an earlier call.
    EXPECT_EQ(Suite().WritePublishItem(w.handle(), 1, 2, 0), nullptr);
    // A successful call must not clear the record either, so the old warning can still be read
    // afterwards.
    EXPECT_EQ(Of(w.record()), (Outcome{3, 1}));
    EXPECT_EQ(FromTag(w.text()), "<PublishItem publishSize=\"1\" publishTime=\"2\"/>");

    // After a failure of error class the writer refuses the publish item too.
    Under f({Container("publishHistory")});
    // This element does not belong under publishHistory and serves to put a failure into the
    // writer. It leaves no text, so the empty text checked below covers both calls.
    EXPECT_EQ(Of(Suite().WriteDOMSoundInstance(f.handle(), "s")), (Outcome{5, 2}));
    EXPECT_EQ(Of(Suite().WritePublishItem(f.handle(), 1, 2, 0)), (Outcome{5, 2}));
    EXPECT_EQ(f.text(), "");

    // Its own failure is recorded with its code.
    Under g({Container("symbols")});
    // The parent is the wrong one here, and a fresh writer is used so that the code can only come
    // from this call.
    EXPECT_EQ(Of(Suite().WritePublishItem(g.handle(), 1, 2, 0)), (Outcome{13, 2}));
}

}  // namespace
