// Rows of the library items: folders, fonts, sounds, bitmaps, videos,
// compiled clips, symbols and components. Every item begins with the item
// group; media items add the media group, symbols and components the symbol
// group, compiled clips and components the component group. Each Begin entry
// requires the item name before anything is written; each End entry only
// closes its element.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_items {

// The lookups such as kItem("name") run while compiling, since the row tables they fill are
// constexpr. Their result goes into the const char* name of a row, so the rows carry the
// vocabulary's names and this header spells them only as lookup keys.
inline constexpr DKMNames kItem{DKMItemAttrName};
inline constexpr DKMNames kMedia{DKMMediaItemAttrName};
inline constexpr DKMNames kSymbol{DKMItemPropsAttrName};
inline constexpr DKMNames kComponent{DKMComponentPropsAttrName};
inline constexpr DKMNames kFolder{DKMFolderItemAttrName};
inline constexpr DKMNames kBitmap{DKMBitmapItemAttrName};
inline constexpr DKMNames kSound{DKMSoundItemAttrName};
inline constexpr DKMNames kVideo{DKMVideoItemAttrName};
inline constexpr DKMNames kClip{DKMCompiledClipItemAttrName};
inline constexpr DKMNames kFont{DKMFontItemAttrName};

// The instance and publishing namespaces hold their own constant with this name and value. A
// change here therefore moves the bounds of the item rows alone.
inline constexpr double kMaxCoordinate = 115200.0;
// Twice kMaxCoordinate: the distance from -115200 to 115200 is 230400. It bounds sizes such as the
// video's width and height, which start at 0, where coordinates run to both sides of it.
inline constexpr double kMaxExtent = 230400.0;

// The linkage flags cross as bytes in the folder item, as 32-bit words in
// every other item.
template <bool Flag8Linkage>
constexpr DKMRow LinkageFlag(const char* name, uint8_t arg) {
    // The template argument picks the row kind at compile time, so one row table serves both
    // layouts. The kind must match the width the entry really passes. sourceAutoUpdate does not go
    // through this helper and stays a 32-bit flag in the folder item too.
    return Flag8Linkage ? Flag8(name, arg) : Flag32(name, arg);
}

// Item group: 1 name, 2 linkageExportForAS, 3 linkageExportForRS,
// 4 linkageImportForRS, 5 linkageExportInFirstFrame, 6 linkageIdentifier,
// 7 linkageBaseClass, 8 linkageClassName, 9 linkageURL,
// 10 sourceGlintFilepath, 11 sourceLibraryItemHRef, 12 itemID,
// 13 privateDataID, 14 sourceLastModified, 15 sourceAutoUpdate.
template <bool Flag8Linkage>
inline constexpr DKMRow kItemRows[] = {
    Text(kItem("name"), 1),
    Text(kItem("itemID"), 12),
    LinkageFlag<Flag8Linkage>(kItem("linkageExportForAS"), 2).Default(false),
    LinkageFlag<Flag8Linkage>(kItem("linkageExportForRS"), 3).Default(false),
    LinkageFlag<Flag8Linkage>(kItem("linkageImportForRS"), 4).Default(false),
    LinkageFlag<Flag8Linkage>(kItem("linkageExportInFirstFrame"), 5).Default(true),
    Text(kItem("linkageIdentifier"), 6),
    Text(kItem("linkageBaseClass"), 7),
    Text(kItem("linkageClassName"), 8),
    Text(kItem("linkageURL"), 9),
    Text(kItem("sourceGlintFilepath"), 10),
    Text(kItem("sourceLibraryItemHRef"), 11),
    UInt(kItem("sourceLastModified"), 14).Default(0),
    Flag32(kItem("sourceAutoUpdate"), 15).Default(false),
    UInt(kItem("privateDataID"), 13).Default(0),
};

// Media group: 1 sourceExternalFilepath, 2 sourceLastImported,
// 3 sourcePlatform, 4 externalFileCRC32, 5 externalFileSize.
inline constexpr DKMRow kMediaRows[] = {
    Text(kMedia("sourceExternalFilepath"), 1),
    UInt(kMedia("sourceLastImported"), 2).Default(0),
    Enum(kMedia("sourcePlatform"), 3, DKMPlatformName).Default(0),
    UInt(kMedia("externalFileCRC32"), 4).Default(0),
    UInt(kMedia("externalFileSize"), 5).Default(0),
};

// Symbol group: 1 symbolType, 2 scaleGridLeft, 3 scaleGridTop,
// 4 scaleGridRight, 5 scaleGridBottom, 6 lastModified,
// 7 hasValidCenterPoint, 8 lastUniqueIdentifier, 9 isFlexComponent,
// 10 isSpriteSubclass, 11-12 transformCenterPoint, 13 sourceItemID (absent
// in the older entries). The scale grid is written left, right, top, bottom.
inline constexpr DKMRow kSymbolRows[] = {
    Enum(kSymbol("symbolType"), 1, DKMSymbolTypeName)
        .Default(IndexOf(DKMSymbolTypeName, "movie clip")),
    Real(kSymbol("scaleGridLeft"), 2).Default(0.0).Limits(-kMaxCoordinate, kMaxCoordinate),
    Real(kSymbol("scaleGridRight"), 4).Default(0.0).Limits(-kMaxCoordinate, kMaxCoordinate),
    Real(kSymbol("scaleGridTop"), 3).Default(0.0).Limits(-kMaxCoordinate, kMaxCoordinate),
    Real(kSymbol("scaleGridBottom"), 5).Default(0.0).Limits(-kMaxCoordinate, kMaxCoordinate),
    UInt(kSymbol("lastModified"), 6).Default(0),
    Flag32(kSymbol("hasValidCenterPoint"), 7).Default(false),
    UInt(kSymbol("lastUniqueIdentifier"), 8).Default(0),
    Flag32(kSymbol("isFlexComponent"), 9).Default(false),
    Flag32(kSymbol("isSpriteSubclass"), 10).Default(false),
    Point(kSymbol("transformCenterPoint"), 11),
    Text(kSymbol("sourceItemID"), 13),
};

// Component group: the 21 values in the order of their attributes.
inline constexpr DKMRow kComponentRows[] = {
    Flag32(kComponent("displayAsComponent"), 1).Default(true),
    Text(kComponent("tooltip"), 2),
    Int(kComponent("customIconID"), 3).Default(-1),
    Enum(kComponent("descriptionType"), 4, DKMDescriptionTypeName).Default(0),
    Text(kComponent("actionscriptClass"), 5),
    Text(kComponent("swfScmHRef"), 6),
    Text(kComponent("swfScmSourceFilename"), 7),
    Text(kComponent("livePreviewScmHRef"), 8),
    Text(kComponent("livePreviewScmSourceFilename"), 9),
    Flag32(kComponent("persistLivePreview11"), 10).Default(false),
    Text(kComponent("livePreview11ScmHRef"), 11),
    Text(kComponent("livePreview11ScmSourceFilename"), 12),
    Text(kComponent("customUIScmHRef"), 13),
    Text(kComponent("customUIScmSourceFilename"), 14),
    Text(kComponent("symbolDescription"), 15),
    Int(kComponent("editFrameIndex"), 16).Default(0),
    Text(kComponent("requiredMinimumPlayerVersionName"), 17),
    UInt(kComponent("requiredMinimumPlayerVersion"), 18),
    UInt(kComponent("requiredMinimumASVersion"), 19),
    Flag32(kComponent("parametersAreLocked"), 20).Default(false),
    Flag32(kComponent("parametersAreNew"), 21).Default(false),
};

}  // namespace dkm_items

// The item groups let a failure pass to the entry frame.
inline constexpr DKMGroup kDKMItemGroup{dkm_items::kItemRows<false>, false};
// Same rows, names, order and defaults as kDKMItemGroup; only the four linkage flags are read as
// bytes. A row added to kItemRows appears in both groups, so both entry layouts must then supply
// the new value.
inline constexpr DKMGroup kDKMFolderItemGroup{dkm_items::kItemRows<true>, false};
inline constexpr DKMGroup kDKMMediaItemGroup{dkm_items::kMediaRows, false};
// The default of symbolType is the position of "movie clip" in the name table, found by IndexOf,
// so reordering that table does not change which word is the default.
inline constexpr DKMGroup kDKMSymbolPropsGroup{dkm_items::kSymbolRows, false};
inline constexpr DKMGroup kDKMComponentPropsGroup{dkm_items::kComponentRows, false};

namespace dkm_items {

// GroupRun gives the entry argument where the group's values start and how many there are. The
// rows keep their own numbers from 1, so with a start of 1 the two numberings agree: itemID is
// value 12 and entry argument 12, although it is written second.
inline constexpr DKMGroupCall kItem1To15 = GroupRun(kDKMItemGroup, 1, 15);
inline constexpr DKMGroupCall kFolderItem1To15 = GroupRun(kDKMFolderItemGroup, 1, 15);
// Here the numberings part: media value n is entry argument n + 15. externalFileSize, value 5, is
// read from argument 20, so the item types that use this group begin their own values at 21.
inline constexpr DKMGroupCall kMedia16To20 = GroupRun(kDKMMediaItemGroup, 16, 5);
// Symbol values 16 to 27, and the source item id of the newer entries.
inline constexpr DKMGroupCall kSymbolOlder = GroupArgs(kDKMSymbolPropsGroup, 16, 17, 18, 19, 20,
                                                       21, 22, 23, 24, 25, 26, 27, 0);
// The position in the argument list is the group's value number, and the number standing there is
// the entry argument. scaleGridRight is value 4 and so reads argument 19. The grid, written left,
// right, top, bottom, takes arguments 17, 19, 18, 20. Only the thirteenth place varies: 28 in the
// symbol item, 49 in the component item, and 0 in kSymbolOlder, whose entries have no such
// argument.
template <uint8_t SourceItemId>
inline constexpr DKMGroupCall kSymbolNewer = GroupArgs(
    kDKMSymbolPropsGroup, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, SourceItemId);
// Covers 21 consecutive arguments: from 21 it takes 21 to 41 in the compiled clip, and from 28 it
// takes 28 to 48 in the components. A value added to the group lengthens the run and shifts what
// follows it, such as playerVersion at 42.
template <uint8_t First>
inline constexpr DKMGroupCall kComponentFrom = GroupRun(kDKMComponentPropsGroup, First, 21);

// The Begin and End rows of an item use the same constant, so the element that is opened and the
// one that is closed cannot drift apart. The older and newer symbol and component entries share
// theirs as well, because they write the same element.
inline constexpr uint32_t kFolderId = DKMElementId("DOMFolderItem");
inline constexpr uint32_t kFontId = DKMElementId("DOMFontItem");
inline constexpr uint32_t kSoundId = DKMElementId("DOMSoundItem");
inline constexpr uint32_t kBitmapId = DKMElementId("DOMBitmapItem");
inline constexpr uint32_t kVideoId = DKMElementId("DOMVideoItem");
inline constexpr uint32_t kClipId = DKMElementId("DOMCompiledClipItem");
inline constexpr uint32_t kSymbolId = DKMElementId("DOMSymbolItem");
inline constexpr uint32_t kComponentId = DKMElementId("DOMComponentItem");
inline constexpr uint32_t kVideoDeprecatedId = DKMElementId("DOMVideoDeprecatedItem");

// The name is required; then the element begins and the item group follows.
#define ORVL_DKM_ITEM_START(id) RequireText(1), Open(id), Group(dkm_items::kItem1To15)
// The macros exist because they expand to several rows inside a longer list. They are used outside
// dkm_items, which is why the names in them are fully qualified. RequireText must stay ahead of
// Open, so that a call without a name is turned down before the element has begun.
#define ORVL_DKM_MEDIA_START(id) ORVL_DKM_ITEM_START(id), Group(dkm_items::kMedia16To20)

}  // namespace dkm_items

// A folder has no media group, so its own value follows the item group directly as argument 16.
// Like the linkage flags of this entry, isExpanded crosses as a byte.
ORVL_DKM_ROWS(BeginDOMFolderItem,
    RequireText(1), Open(dkm_items::kFolderId), Group(dkm_items::kFolderItem1To15),
    Flag8(dkm_items::kFolder("isExpanded"), 16).Default(false));
ORVL_DKM_ROWS(EndDOMFolderItem, Close(dkm_items::kFolderId));

// Takes 27 arguments: 15 item values and 12 symbol values. The thirteenth symbol row,
// sourceItemID, is mapped to 0 here and has no argument behind it.
ORVL_DKM_ROWS(BeginDOMSymbolItem,
    ORVL_DKM_ITEM_START(dkm_items::kSymbolId), Group(dkm_items::kSymbolOlder));
// Differs from the older entry only in argument 28, the sourceItemID. Unlike the newer instance
// entries, it carries no version gate, and neither does its End entry.
ORVL_DKM_ROWS(BeginDOMSymbolItem2,
    ORVL_DKM_ITEM_START(dkm_items::kSymbolId), Group(dkm_items::kSymbolNewer<28>));
ORVL_DKM_ROWS(EndDOMSymbolItem, Close(dkm_items::kSymbolId));
ORVL_DKM_ROWS(EndDOMSymbolItem2, Close(dkm_items::kSymbolId));

// The component's values follow the twelve symbol values, so the arguments run 1 to 15, 16 to 27
// and 28 to 48.
ORVL_DKM_ROWS(BeginDOMComponentItem,
    ORVL_DKM_ITEM_START(dkm_items::kComponentId), Group(dkm_items::kSymbolOlder),
    Group(dkm_items::kComponentFrom<28>));
// The source item id was put at the end, as argument 49, so 1 to 48 mean the same as in the older
// entry. It is still written with the symbol group, before the component attributes.
ORVL_DKM_ROWS(BeginDOMComponentItem2,
    ORVL_DKM_ITEM_START(dkm_items::kComponentId), Group(dkm_items::kSymbolNewer<49>),
    Group(dkm_items::kComponentFrom<28>));
ORVL_DKM_ROWS(EndDOMComponentItem, Close(dkm_items::kComponentId));
ORVL_DKM_ROWS(EndDOMComponentItem2, Close(dkm_items::kComponentId));

// The attribute order is not the argument order: after allowSmoothing (21) come 24, 22, 25, 26 and
// only then quality (23). Sorting the rows by number would change the written attributes. Quality
// is held to 0 to 100, so 120 becomes 100. Both compression attributes index the same name table.
ORVL_DKM_ROWS(BeginDOMBitmapItem,
    ORVL_DKM_MEDIA_START(dkm_items::kBitmapId),
    Flag32(dkm_items::kBitmap("allowSmoothing"), 21).Default(false),
    Flag32(dkm_items::kBitmap("useImportedJPEGData"), 24).Default(true),
    Flag32(dkm_items::kBitmap("useDeblocking"), 22).Default(false),
    Enum(dkm_items::kBitmap("compressionType"), 25, DKMBitmapCompressionTypeName).Default(0),
    Enum(dkm_items::kBitmap("originalCompressionType"), 26, DKMBitmapCompressionTypeName)
        .Default(0),
    Int(dkm_items::kBitmap("quality"), 23).Default(80).Limits(0, 100),
    Text(dkm_items::kBitmap("href"), 27),
    Text(dkm_items::kBitmap("bitmapDataHRef"), 28),
    Int(dkm_items::kBitmap("frameLeft"), 29).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kBitmap("frameTop"), 30).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kBitmap("frameRight"), 31).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kBitmap("frameBottom"), 32).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Bool32(dkm_items::kBitmap("isJPEG"), 33).Default(false));
ORVL_DKM_ROWS(EndDOMBitmapItem, Close(dkm_items::kBitmapId));

// format and cacheFormat share one name table, but compressionFormat and originalCompressionFormat
// have a table each, so the same index need not give the same word in those two. exportFormat and
// exportBits default to -1, which keeps 0 apart from the default.
ORVL_DKM_ROWS(BeginDOMSoundItem,
    ORVL_DKM_MEDIA_START(dkm_items::kSoundId),
    Text(dkm_items::kSound("href"), 21),
    Text(dkm_items::kSound("soundDataHRef"), 22),
    Text(dkm_items::kSound("deviceSoundHRef"), 23),
    Enum(dkm_items::kSound("format"), 24, DKMSoundFormatName).Default(0),
    Int(dkm_items::kSound("sampleCount"), 25).Default(0),
    Int(dkm_items::kSound("exportFormat"), 26).Default(-1),
    Int(dkm_items::kSound("exportBits"), 27).Default(-1),
    Int(dkm_items::kSound("dataLength"), 28).Default(0),
    Flag32(dkm_items::kSound("exportNative"), 29).Default(false),
    Enum(dkm_items::kSound("cacheFormat"), 30, DKMSoundFormatName).Default(0),
    Int(dkm_items::kSound("cachedSampleCount"), 31).Default(0),
    Flag32(dkm_items::kSound("use8kSampleRate"), 32).Default(false),
    Enum(dkm_items::kSound("compressionFormat"), 33, DKMSoundCompressionFormatName).Default(0),
    Enum(dkm_items::kSound("originalCompressionFormat"), 34,
         DKMSoundOriginalCompressionFormatName)
        .Default(0));
ORVL_DKM_ROWS(EndDOMSoundItem, Close(dkm_items::kSoundId));

// The frame rate, data rate and channel count have a floor of 0 and no ceiling, while width and
// height are held between 0 and kMaxExtent. The length has a default but no bounds. The channel
// count is a real number here, not an integer.
ORVL_DKM_ROWS(BeginDOMVideoItem,
    ORVL_DKM_MEDIA_START(dkm_items::kVideoId),
    Text(dkm_items::kVideo("href"), 21),
    Text(dkm_items::kVideo("videoDataHRef"), 22),
    Enum(dkm_items::kVideo("videoType"), 23, DKMVideoTypeName).Default(0),
    Real(dkm_items::kVideo("fps"), 24).Default(0.0).Min(0.0),
    Real(dkm_items::kVideo("rate"), 25).Default(0.0).Min(0.0),
    Int(dkm_items::kVideo("bits"), 26).Default(0),
    Real(dkm_items::kVideo("channels"), 27).Default(1.0).Min(0.0),
    Int(dkm_items::kVideo("width"), 28).Default(160).Limits(0, dkm_items::kMaxExtent),
    Int(dkm_items::kVideo("height"), 29).Default(120).Limits(0, dkm_items::kMaxExtent),
    Real(dkm_items::kVideo("length"), 30).Default(0.0),
    Flag32(dkm_items::kVideo("isSpecial"), 31).Default(false),
    Flag32(dkm_items::kVideo("hasBundledDeviceVideo"), 32).Default(false),
    Text(dkm_items::kVideo("bundledSourceFilepath"), 33),
    Text(dkm_items::kVideo("bundledVideoData"), 34));
ORVL_DKM_ROWS(EndDOMVideoItem, Close(dkm_items::kVideoId));

// Reuses the video item's name table but writes only the href beyond the item and media groups, so
// it takes 21 arguments.
ORVL_DKM_ROWS(BeginDOMVideoDeprecatedItem,
    ORVL_DKM_MEDIA_START(dkm_items::kVideoDeprecatedId),
    Text(dkm_items::kVideo("href"), 21));
ORVL_DKM_ROWS(EndDOMVideoDeprecatedItem, Close(dkm_items::kVideoDeprecatedId));

// The only item here with both the media and the component group, so the component values start at
// 21 instead of 28. The versions, arguments 42 and 43, directly follow that run but are written
// after the movie rectangle (46 to 49). They have a floor of 0 and no default, unlike the
// rectangle sides and the save flag.
ORVL_DKM_ROWS(BeginDOMCompiledClipItem,
    ORVL_DKM_MEDIA_START(dkm_items::kClipId), Group(dkm_items::kComponentFrom<21>),
    Text(dkm_items::kClip("swcPath"), 44),
    Text(dkm_items::kClip("rootSymbolLinkageID"), 45),
    Int(dkm_items::kClip("movieRectLeft"), 46).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kClip("movieRectTop"), 47).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kClip("movieRectRight"), 48).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kClip("movieRectBottom"), 49).Default(0)
        .Limits(-dkm_items::kMaxCoordinate, dkm_items::kMaxCoordinate),
    Int(dkm_items::kClip("playerVersion"), 42).Min(0),
    Int(dkm_items::kClip("actionscriptVersion"), 43).Min(0),
    Flag32(dkm_items::kClip("save"), 50).Default(false),
    Text(dkm_items::kClip("hashKey"), 51));
ORVL_DKM_ROWS(EndDOMCompiledClipItem, Close(dkm_items::kClipId));

// The older font entry calls this one with bitmapSize -1 (dkm_entry_frame.h).
ORVL_DKM_ROWS(BeginDOMFontItem2,
    RequireText(1), RequireText(16), Open(dkm_items::kFontId), Group(dkm_items::kItem1To15),
    Text(dkm_items::kFont("font"), 16),
    Flag32(dkm_items::kFont("bold"), 18).Default(false),
    Flag32(dkm_items::kFont("italic"), 19).Default(false),
    Flag32(dkm_items::kFont("bitmap"), 20).Default(false),
    Real(dkm_items::kFont("size"), 21).Default(12.0),
    UInt(dkm_items::kFont("id"), 17),
    UInt(dkm_items::kFont("sourceLastImported"), 22).Default(0),
    Flag32(dkm_items::kFont("includeFontVariants"), 23).Default(false),
    Flag32(dkm_items::kFont("isDefineFont4"), 24).Default(false),
    Text(dkm_items::kFont("embeddedCharacters"), 25),
    Text(dkm_items::kFont("embedRanges"), 26),
    Int(dkm_items::kFont("bitmapSize"), 27).Default(-1));
ORVL_DKM_ROWS(EndDOMFontItem, Close(dkm_items::kFontId));

#undef ORVL_DKM_ITEM_START
#undef ORVL_DKM_MEDIA_START

}  // namespace orvl
