// Library items: the item, media, symbol and component groups and each
// item element's own attributes, their order, defaults, limits and checks.
#include "items_fixture.h"

namespace {

using namespace dkmtest;

// The fifteen item values, at their defaults (the name given).
struct ItemValues {
    const char* name = "item";
    uint32_t exportForAS = 0, exportForRS = 0, importForRS = 0, exportInFirstFrame = 1;
    const char* identifier = nullptr;
    const char* baseClass = nullptr;
    const char* className = nullptr;
    const char* url = nullptr;
    const char* glint = nullptr;
    const char* libraryHRef = nullptr;
    const char* itemID = nullptr;
    uint32_t privateDataID = 0, sourceLastModified = 0, sourceAutoUpdate = 0;
};
#define ITEM_ARGS(i)                                                                         \
    (i).name, (i).exportForAS, (i).exportForRS, (i).importForRS, (i).exportInFirstFrame,     \
        (i).identifier, (i).baseClass, (i).className, (i).url, (i).glint, (i).libraryHRef,   \
        (i).itemID, (i).privateDataID, (i).sourceLastModified, (i).sourceAutoUpdate

struct MediaValues {
    const char* externalFilepath = nullptr;
    uint32_t lastImported = 0;
    int32_t platform = 0;
    uint32_t crc32 = 0, size = 0;
};
#define MEDIA_ARGS(m) (m).externalFilepath, (m).lastImported, (m).platform, (m).crc32, (m).size

struct SymbolValues {
    int32_t symbolType = 2;
    TaggedReal left = Real(0), top = Real(0), right = Real(0), bottom = Real(0);
    uint32_t lastModified = 0, hasValidCenterPoint = 0, lastUniqueIdentifier = 0;
    uint32_t isFlexComponent = 0, isSpriteSubclass = 0;
    int32_t centerX = 0, centerY = 0;
};
#define SYMBOL_ARGS(s)                                                                       \
    (s).symbolType, &(s).left, &(s).top, &(s).right, &(s).bottom, (s).lastModified,          \
        (s).hasValidCenterPoint, (s).lastUniqueIdentifier, (s).isFlexComponent,              \
        (s).isSpriteSubclass, (s).centerX, (s).centerY

struct ComponentValues {
    uint32_t displayAsComponent = 1;
    const char* tooltip = nullptr;
    int32_t customIconID = -1, descriptionType = 0;
    const char* texts1[5] = {};  // actionscriptClass .. livePreviewScmSourceFilename
    uint32_t persistLivePreview11 = 0;
    const char* texts2[5] = {};  // livePreview11ScmHRef .. symbolDescription
    int32_t editFrameIndex = 0;
    const char* playerVersionName = nullptr;
    uint32_t minimumPlayerVersion = 0, minimumASVersion = 0, locked = 0, isNew = 0;
};
#define COMPONENT_ARGS(c)                                                                    \
    (c).displayAsComponent, (c).tooltip, (c).customIconID, (c).descriptionType,              \
        (c).texts1[0], (c).texts1[1], (c).texts1[2], (c).texts1[3], (c).texts1[4],           \
        (c).persistLivePreview11, (c).texts2[0], (c).texts2[1], (c).texts2[2],               \
        (c).texts2[3], (c).texts2[4], (c).editFrameIndex, (c).playerVersionName,             \
        (c).minimumPlayerVersion, (c).minimumASVersion, (c).locked, (c).isNew

struct FolderItem {
    ItemValues item;
    uint8_t isExpanded = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        const ItemValues& i = item;
        return Suite().BeginDOMFolderItem(
            w, i.name, static_cast<uint8_t>(i.exportForAS), static_cast<uint8_t>(i.exportForRS),
            static_cast<uint8_t>(i.importForRS), static_cast<uint8_t>(i.exportInFirstFrame),
            i.identifier, i.baseClass, i.className, i.url, i.glint, i.libraryHRef, i.itemID,
            i.privateDataID, i.sourceLastModified, i.sourceAutoUpdate, isExpanded);
    }
};

struct SymbolItem {
    ItemValues item;
    SymbolValues symbol;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMSymbolItem(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol));
    }
    ::TRSError* Begin2(OrvalisWriter* w, const char* sourceItemID) const {
        return Suite().BeginDOMSymbolItem2(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol), sourceItemID);
    }
};

struct ComponentItem {
    ItemValues item;
    SymbolValues symbol;
    ComponentValues component;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMComponentItem(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol),
                                             COMPONENT_ARGS(component));
    }
    ::TRSError* Begin2(OrvalisWriter* w, const char* sourceItemID) const {
        return Suite().BeginDOMComponentItem2(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol),
                                              COMPONENT_ARGS(component), sourceItemID);
    }
};

struct BitmapItem {
    ItemValues item;
    MediaValues media;
    uint32_t allowSmoothing = 0, useDeblocking = 0;
    int32_t quality = 80;
    uint32_t useImportedJPEGData = 1;
    int32_t compressionType = 0, originalCompressionType = 0;
    const char* href = nullptr;
    const char* bitmapDataHRef = nullptr;
    int32_t frame[4] = {};
    uint32_t isJPEG = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMBitmapItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), allowSmoothing,
                                          useDeblocking, quality, useImportedJPEGData,
                                          compressionType, originalCompressionType, href,
                                          bitmapDataHRef, frame[0], frame[1], frame[2], frame[3],
                                          isJPEG);
    }
};

struct SoundItem {
    ItemValues item;
    MediaValues media;
    const char* href = nullptr;
    const char* soundDataHRef = nullptr;
    const char* deviceSoundHRef = nullptr;
    int32_t format = 0, sampleCount = 0, exportFormat = -1, exportBits = -1, dataLength = 0;
    uint32_t exportNative = 0;
    int32_t cacheFormat = 0, cachedSampleCount = 0;
    uint32_t use8kSampleRate = 0;
    int32_t compressionFormat = 0, originalCompressionFormat = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMSoundItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), href,
                                         soundDataHRef, deviceSoundHRef, format, sampleCount,
                                         exportFormat, exportBits, dataLength, exportNative,
                                         cacheFormat, cachedSampleCount, use8kSampleRate,
                                         compressionFormat, originalCompressionFormat);
    }
};

struct VideoItem {
    ItemValues item;
    MediaValues media;
    const char* href = nullptr;
    const char* videoDataHRef = nullptr;
    int32_t videoType = 0;
    TaggedReal fps = Real(0), rate = Real(0);
    int32_t bits = 0;
    TaggedReal channels = Real(1);
    int32_t width = 160, height = 120;
    TaggedReal length = Real(0);
    uint32_t isSpecial = 0, hasBundledDeviceVideo = 0;
    const char* bundledSourceFilepath = nullptr;
    const char* bundledVideoData = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMVideoItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), href,
                                         videoDataHRef, videoType, &fps, &rate, bits, &channels,
                                         width, height, &length, isSpecial, hasBundledDeviceVideo,
                                         bundledSourceFilepath, bundledVideoData);
    }
};

struct ClipItem {
    ItemValues item;
    MediaValues media;
    ComponentValues component;
    int32_t playerVersion = 0, actionscriptVersion = 0;
    const char* swcPath = nullptr;
    const char* rootSymbolLinkageID = nullptr;
    int32_t movieRect[4] = {};
    uint32_t save = 0;
    const char* hashKey = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMCompiledClipItem(w, ITEM_ARGS(item), MEDIA_ARGS(media),
                                                COMPONENT_ARGS(component), playerVersion,
                                                actionscriptVersion, swcPath, rootSymbolLinkageID,
                                                movieRect[0], movieRect[1], movieRect[2],
                                                movieRect[3], save, hashKey);
    }
};

struct FontItem {
    ItemValues item;
    const char* font = "Arial";
    uint32_t id = 0, bold = 0, italic = 0, bitmap = 0;
    TaggedReal size = Real(12);
    uint32_t sourceLastImported = 0, includeFontVariants = 0, isDefineFont4 = 0;
    const char* embeddedCharacters = nullptr;
    const char* embedRanges = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMFontItem(w, ITEM_ARGS(item), font, id, bold, italic, bitmap, &size,
                                        sourceLastImported, includeFontVariants, isDefineFont4,
                                        embeddedCharacters, embedRanges);
    }
    ::TRSError* Begin2(OrvalisWriter* w, int32_t bitmapSize) const {
        return Suite().BeginDOMFontItem2(w, ITEM_ARGS(item), font, id, bold, italic, bitmap,
                                         &size, sourceLastImported, includeFontVariants,
                                         isDefineFont4, embeddedCharacters, embedRanges,
                                         bitmapSize);
    }
};

constexpr uint32_t kMedia = Container("media");
constexpr uint32_t kSymbols = Container("symbols");

// Closes the item just begun and keeps the whole element.
template <class Begin, class End>
auto Whole(Begin begin, End end) {
    return [=](OrvalisWriter* w) {
        ::TRSError* e = begin(w);
        return e != nullptr ? e : end(w);
    };
}

TEST(LibraryItemRows, ItemGroupOrderAndDefaults) {
    FolderItem all;
    all.item = {"f", 1, 1, 1, 0, "id", "base", "cls", "url", "glint", "href", "I-1", 7, 9, 1};
    all.isExpanded = 1;
    FolderItem bytes;  // linkage flags are true only when exactly 1
    bytes.item.exportForAS = 2;
    bytes.item.exportInFirstFrame = 2;
    FolderItem escaped;
    escaped.item.name = "a<\"b\">";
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
             f.item.name = nullptr;
             return f.Begin(w);
         },
         "", {2, 3}},
        {"empty name",
         [](OrvalisWriter* w) {
             FolderItem f;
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

TEST(LibraryItemRows, SymbolsAndComponents) {
    SymbolItem grid;
    grid.item.itemID = "I-2";
    grid.symbol.symbolType = 0;
    grid.symbol.left = Real(1);
    grid.symbol.top = Real(2);
    grid.symbol.right = Real(3);
    grid.symbol.bottom = Real(4, "4.0");
    grid.symbol.lastModified = 5;
    grid.symbol.hasValidCenterPoint = 1;
    grid.symbol.lastUniqueIdentifier = 6;
    grid.symbol.isFlexComponent = 1;
    grid.symbol.isSpriteSubclass = 2;  // counts as false
    grid.symbol.centerX = 256;
    grid.symbol.centerY = -512;
    SymbolItem far;
    far.symbol.centerX = kMaxFixed + 1;
    far.symbol.left = Real(-200000);
    ComponentItem component;
    component.symbol.symbolType = 3;
    component.component.displayAsComponent = 0;
    component.component.tooltip = "tip";
    component.component.customIconID = 4;
    component.component.descriptionType = 2;
    component.component.texts2[4] = "about";
    component.component.minimumPlayerVersion = 10;
    component.component.isNew = 1;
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
             return SymbolItem{}.Begin2(w, "src-9");
         }, "<DOMSymbolItem name=\"item\" sourceItemID=\"src-9\""},
        {"symbol type without a word",
         [](OrvalisWriter* w) {
             SymbolItem s;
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
             return FolderItem{}.Begin(w);
         }, "", {13, 2}},
    });
}

TEST(LibraryItemRows, MediaItems) {
    BitmapItem bitmap;
    bitmap.media = {"C:\\a.png", 3, 1, 0xFFFFFFFF, 12};
    bitmap.allowSmoothing = 1;
    bitmap.useDeblocking = 2;  // false
    bitmap.useImportedJPEGData = 0;
    bitmap.compressionType = 1;
    bitmap.quality = 150;
    bitmap.href = "a.png";
    bitmap.frame[1] = -115201;
    bitmap.frame[3] = 20;
    bitmap.isJPEG = 2;  // any nonzero value
    SoundItem sound;
    sound.href = "s.wav";
    sound.format = 15;
    sound.exportFormat = 2;
    sound.cacheFormat = 4;
    sound.compressionFormat = 2;
    sound.originalCompressionFormat = 1;
    VideoItem video;
    video.videoType = 4;
    video.fps = Real(-1);
    video.width = 0;
    video.height = 0;
    video.channels = Real(2);
    ClipItem clip;
    clip.swcPath = "x.swc";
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
             s.sampleCount = 5;
             return s.Begin(w);
         },
         "<DOMSoundItem name=\"item\" deviceSoundHRef=\"d\"", {9, 3}},
        {"negative platform",
         [](OrvalisWriter* w) {
             SoundItem s;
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
             v.width = -5;
             return v.Begin(w);
         },
         "<DOMVideoItem name=\"item\" width=\"0\"", {3, 1}},
        {"deprecated video",
         Whole([](OrvalisWriter* w) {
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
    ASSERT_EQ(BitmapItem{}.Begin(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndDOMBitmapItem(w.handle()), nullptr);
    ASSERT_EQ(VideoItem{}.Begin(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndDOMVideoItem(w.handle()), nullptr);
    ASSERT_EQ(Of(ClipItem{}.Begin(w.handle())), Outcome{});
    EXPECT_EQ(Suite().EndDOMCompiledClipItem(w.handle()), nullptr);
    EXPECT_EQ(orvl::TopOpenElement(w.context)->id, kMedia);
}

TEST(LibraryItemRows, Fonts) {
    FontItem font;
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
             f.font = "";
             return f.Begin(w);
         },
         "", {2, 3}},
        {"null size",
         [](OrvalisWriter* w) {
             const ItemValues i;
             return Suite().BeginDOMFontItem2(w, ITEM_ARGS(i), "F", 1, 0, 0, 0, nullptr, 0, 0, 0,
                                              nullptr, nullptr, -1);
         },
         "<DOMFontItem name=\"item\" font=\"F\"", {11, 2}},
    });
}

TEST(LibraryItemRows, FailuresStick) {
    Under w({kMedia});
    SoundItem s;
    s.format = -1;
    EXPECT_EQ(Of(s.Begin(w.handle())), (Outcome{9, 3}));
    w.Take();
    EXPECT_EQ(Of(BitmapItem{}.Begin(w.handle())), (Outcome{9, 3}));
    EXPECT_EQ(w.text(), "");

    // A clamp is a warning: the writer goes on and the next call is clean.
    Under v({kMedia});
    VideoItem far;
    far.width = 300000;
    EXPECT_EQ(Of(far.Begin(v.handle())), (Outcome{3, 1}));
    EXPECT_EQ(Suite().EndDOMVideoItem(v.handle()), nullptr);
}

}  // namespace
