// Rows of the support elements around library items and the document:
// includes, tasks, persistent data, printer settings, video encoder settings
// and data references, SWC descriptions, custom icons and bitmap data,
// publish history, private data items and TLF fonts. The class items
// (SwcItem, IncludesItem, ExportAfterItem) are in rows_class_items.h.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_publishing {

// One name table for each element with attributes, except that CustomIcon and Bitmap both draw on
// kBitmap. The namespace keeps that name apart from the kBitmap of the library items, which looks
// up a different table.
inline constexpr DKMNames kInclude{DKMIncludeAttrName};
inline constexpr DKMNames kTask{DKMTaskAttrName};
inline constexpr DKMNames kPD{DKMPDAttrName};
inline constexpr DKMNames kPrinter{DKMPrinterSettingsAttrName};
inline constexpr DKMNames kEncoder{DKMEncoderSettingsAttrName};
inline constexpr DKMNames kVideoDataHRefs{DKMVideoDataHRefsAttrName};
inline constexpr DKMNames kSwc{DKMSwcAttrName};
inline constexpr DKMNames kClassDefinition{DKMClassDefinitionAttrName};
inline constexpr DKMNames kAssetMapItem{DKMAssetMapItemAttrName};
inline constexpr DKMNames kBitmap{DKMBitmapAttrName};
inline constexpr DKMNames kPublishItem{DKMPublishItemAttrName};
inline constexpr DKMNames kPrivateDataItem{DKMPrivateDataItemAttrName};
inline constexpr DKMNames kExternal{DKMExternalAttrName};
inline constexpr DKMNames kTLFFont{DKMTLFFontAttrName};

// The Write entries open and close with the same constant in one list; Begin and End pairs share
// it across two entries, and whatever is written between the two calls falls inside the element.
inline constexpr uint32_t kIncludeId = DKMElementId("Include");
inline constexpr uint32_t kTaskId = DKMElementId("Task");
inline constexpr uint32_t kPDId = DKMElementId("PD");
inline constexpr uint32_t kPrinterSettingsId = DKMElementId("PrinterSettings");
inline constexpr uint32_t kEncoderSettingsId = DKMElementId("EncoderSettings");
inline constexpr uint32_t kVideoDataHRefsId = DKMElementId("VideoDataHRefs");
inline constexpr uint32_t kSwcId = DKMElementId("Swc");
inline constexpr uint32_t kClassDefinitionId = DKMElementId("ClassDefinition");
inline constexpr uint32_t kAssetMapItemId = DKMElementId("AssetMapItem");
inline constexpr uint32_t kCustomIconId = DKMElementId("CustomIcon");
inline constexpr uint32_t kBitmapId = DKMElementId("Bitmap");
inline constexpr uint32_t kPublishItemId = DKMElementId("PublishItem");
inline constexpr uint32_t kPrivateDataItemId = DKMElementId("PrivateDataItem");
inline constexpr uint32_t kExternalId = DKMElementId("External");
inline constexpr uint32_t kTLFFontId = DKMElementId("TLFFont");

inline constexpr double kMaxCoordinate = 115200.0;
// The page margin's floor is above zero, so a margin of 0 cannot be written as such. The default
// of 360 lies inside the range and must stay there if either bound moves.
inline constexpr double kMinPageMargin = 239.0;
inline constexpr double kMaxPageMargin = 230400.0;

// One place for the four page margins, so they keep the same default and range: 100 is raised to
// 239 and 300000 is lowered to 230400. storyBoardMargin has its own default and limits and does
// not use this.
constexpr DKMRow PageMargin(const char* name, uint8_t arg) {
    return Int(name, arg).Default(360).Limits(kMinPageMargin, kMaxPageMargin);
}
// Bounds one side of a bitmap frame by itself, with the same range on both sides of zero: -200000
// becomes -115200. The order of opposite sides, such as left and right, plays no part in it.
constexpr DKMRow FrameSide(const char* name, uint8_t arg) {
    return Int(name, arg).Default(0).Limits(-kMaxCoordinate, kMaxCoordinate);
}

// Bitmap data of a custom icon or a bitmap item: 1 rowByteCount,
// 2 colorDepth, 3 width, 4 height, 5-8 frame, 9 isTransparent,
// 10 isCompressed, 11 href.
inline constexpr DKMRow kBitmapDataRows[] = {
    UInt(kBitmap("rowByteCount"), 1).Default(1),
    Enum(kBitmap("colorDepth"), 2, DKMColorDepthName).Default(IndexOf(DKMColorDepthName, "8")),
    UInt(kBitmap("width"), 3).Default(1),
    UInt(kBitmap("height"), 4).Default(1),
    FrameSide(kBitmap("frameLeft"), 5),
    FrameSide(kBitmap("frameTop"), 6),
    FrameSide(kBitmap("frameRight"), 7),
    FrameSide(kBitmap("frameBottom"), 8),
    Bool32(kBitmap("isTransparent"), 9).Default(false),
    Bool32(kBitmap("isCompressed"), 10).Default(false),
    Text(kBitmap("href"), 11),
};

}  // namespace dkm_publishing

// The default colour depth is the position of the word "8" in the name table, not the number 8.
// The argument that is passed must likewise be an index into that table.
inline constexpr DKMGroup kDKMBitmapDataGroup{dkm_publishing::kBitmapDataRows, false};

namespace dkm_publishing {
// The run starts at 1, so row numbers and entry arguments agree. Both BeginCustomIcon and
// BeginBitmap use it, and a change to one of the eleven rows alters both elements.
inline constexpr DKMGroupCall kBitmapData = GroupRun(kDKMBitmapDataGroup, 1, 11);
}  // namespace dkm_publishing

// Opens and closes the element in one call, so nothing can be nested in it and there is no End
// entry to call.
ORVL_DKM_ROWS(WriteInclude,
    Open(dkm_publishing::kIncludeId), Text(dkm_publishing::kInclude("href"), 1),
    Close(dkm_publishing::kIncludeId));

// A negative item icon is never written, and a zero lastModified not even
// when defaults are written.
ORVL_DKM_ROWS(WriteInclude2,
    Open(dkm_publishing::kIncludeId),
    Text(dkm_publishing::kInclude("href"), 1),
    Int(dkm_publishing::kInclude("itemIcon"), 2).Default(2).With(kDKMSkipNegative),
    Flag32(dkm_publishing::kInclude("loadImmediate"), 3).Default(true),
    Text(dkm_publishing::kInclude("itemID"), 4),
    UInt(dkm_publishing::kInclude("lastModified"), 5).Default(0).With(kDKMAlwaysSuppress),
    Close(dkm_publishing::kIncludeId));

ORVL_DKM_ROWS(WriteTask,
    Open(dkm_publishing::kTaskId),
    Text(dkm_publishing::kTask("description"), 1),
    Text(dkm_publishing::kTask("script"), 2),
    Close(dkm_publishing::kTaskId));

// The second value uses EscapedEnum where the other word values in this header use Enum. The two
// row kinds are not interchangeable, so keep it when editing the list.
ORVL_DKM_ROWS(WritePD,
    Open(dkm_publishing::kPDId),
    Text(dkm_publishing::kPD("n"), 1),
    EscapedEnum(dkm_publishing::kPD("t"), 2, DKMPDTypeName).Default(0),
    Text(dkm_publishing::kPD("v"), 3),
    Close(dkm_publishing::kPDId));

// Arguments and attributes share one order, 1 to 16. The three Truth32 rows for centring and
// PostScript, and labelPages, take numeric truths, so 2 counts as true. The scale is held to 1 to
// 10000 around a default of 100, and frameCountAcrossPage to 1 to 128, so 0 becomes 1 and 200
// becomes 128.
ORVL_DKM_ROWS(WritePrinterSettings,
    Open(dkm_publishing::kPrinterSettingsId),
    dkm_publishing::PageMargin(dkm_publishing::kPrinter("pageMarginLeft"), 1),
    dkm_publishing::PageMargin(dkm_publishing::kPrinter("pageMarginTop"), 2),
    dkm_publishing::PageMargin(dkm_publishing::kPrinter("pageMarginRight"), 3),
    dkm_publishing::PageMargin(dkm_publishing::kPrinter("pageMarginBottom"), 4),
    Int(dkm_publishing::kPrinter("storyBoardMargin"), 5).Default(180).Limits(0, 57600),
    Truth32(dkm_publishing::kPrinter("centerHorizontal"), 6).Default(1),
    Truth32(dkm_publishing::kPrinter("centerVertical"), 7).Default(1),
    Truth32(dkm_publishing::kPrinter("disablePostscript"), 8).Default(0),
    Real(dkm_publishing::kPrinter("scale"), 9).Default(100.0).Limits(1.0, 10000.0),
    Enum(dkm_publishing::kPrinter("layout"), 10, DKMPrintLayoutName).Default(0),
    Enum(dkm_publishing::kPrinter("framesToPrint"), 11, DKMFramesToPrintName).Default(0),
    Truth32(dkm_publishing::kPrinter("labelPages"), 12).Default(0),
    Int(dkm_publishing::kPrinter("frameCountAcrossPage"), 13).Default(3).Limits(1, 128),
    Enum(dkm_publishing::kPrinter("platform"), 14, DKMPlatformName).Default(0),
    Text(dkm_publishing::kPrinter("modeData"), 15),
    Text(dkm_publishing::kPrinter("namesData"), 16),
    Close(dkm_publishing::kPrinterSettingsId));

// importAudio and syncVideo are integers limited to 0 and 1, not flags, so 5 is written as 1 and
// -3 as 0. The four unsigned values have defaults but no limits. The element stays open until
// EndEncoderSettings.
ORVL_DKM_ROWS(BeginEncoderSettings,
    Open(dkm_publishing::kEncoderSettingsId),
    Int(dkm_publishing::kEncoder("importAudio"), 1).Default(1).Limits(0, 1),
    Int(dkm_publishing::kEncoder("syncVideo"), 2).Default(1).Limits(0, 1),
    UInt(dkm_publishing::kEncoder("dropRatio"), 3).Default(0),
    UInt(dkm_publishing::kEncoder("quality"), 4).Default(1),
    UInt(dkm_publishing::kEncoder("scale"), 5).Default(100),
    UInt(dkm_publishing::kEncoder("keyframes"), 6).Default(24));
ORVL_DKM_ROWS(EndEncoderSettings, Close(dkm_publishing::kEncoderSettingsId));

ORVL_DKM_ROWS(BeginVideoDataHRefs,
    Open(dkm_publishing::kVideoDataHRefsId), Text(dkm_publishing::kVideoDataHRefs("href"), 1));
ORVL_DKM_ROWS(EndVideoDataHRefs, Close(dkm_publishing::kVideoDataHRefsId));

// The hash key comes before the href both in the arguments and in the element. The element is left
// open for its content, and EndSwc must follow.
ORVL_DKM_ROWS(BeginSwc,
    Open(dkm_publishing::kSwcId),
    Text(dkm_publishing::kSwc("hashKey"), 1),
    Text(dkm_publishing::kSwc("href"), 2));
ORVL_DKM_ROWS(EndSwc, Close(dkm_publishing::kSwcId));

ORVL_DKM_ROWS(BeginClassDefinition,
    Open(dkm_publishing::kClassDefinitionId),
    Text(dkm_publishing::kClassDefinition("value"), 1));
ORVL_DKM_ROWS(EndClassDefinition, Close(dkm_publishing::kClassDefinitionId));

ORVL_DKM_ROWS(BeginAssetMapItem,
    Open(dkm_publishing::kAssetMapItemId), Text(dkm_publishing::kAssetMapItem("key"), 1));
ORVL_DKM_ROWS(EndAssetMapItem, Close(dkm_publishing::kAssetMapItemId));

// A custom icon has the same attributes as a bitmap, and only the element id differs. It takes the
// eleven bitmap data values and nothing else.
ORVL_DKM_ROWS(BeginCustomIcon,
    Open(dkm_publishing::kCustomIconId), Group(dkm_publishing::kBitmapData));
ORVL_DKM_ROWS(EndCustomIcon, Close(dkm_publishing::kCustomIconId));

ORVL_DKM_ROWS(BeginBitmap, Open(dkm_publishing::kBitmapId), Group(dkm_publishing::kBitmapData));
ORVL_DKM_ROWS(EndBitmap, Close(dkm_publishing::kBitmapId));

ORVL_DKM_ROWS(WritePublishItem,
    Open(dkm_publishing::kPublishItemId),
    UInt(dkm_publishing::kPublishItem("publishSize"), 1).Default(0),
    UInt(dkm_publishing::kPublishItem("publishTime"), 2).Default(0),
    Flag32(dkm_publishing::kPublishItem("publishDebug"), 3).Default(false),
    Close(dkm_publishing::kPublishItemId));

// Here the owner is not required, unlike the href of BeginExternal, so no check precedes the Open.
// A ref of 0 is the default.
ORVL_DKM_ROWS(BeginPrivateDataItem,
    Open(dkm_publishing::kPrivateDataItemId),
    Text(dkm_publishing::kPrivateDataItem("owner"), 1),
    UInt(dkm_publishing::kPrivateDataItem("ref"), 2).Default(0));
ORVL_DKM_ROWS(EndPrivateDataItem, Close(dkm_publishing::kPrivateDataItemId));

// The one entry in this header with a required value. The check stands before Open, so a call
// without an href is turned down while nothing has been written and no element is waiting for its
// End.
ORVL_DKM_ROWS(BeginExternal,
    RequireText(1), Open(dkm_publishing::kExternalId),
    Text(dkm_publishing::kExternal("href"), 1));
ORVL_DKM_ROWS(EndExternal, Close(dkm_publishing::kExternalId));

// A complete element in one call. Both style flags are 32-bit and default to false, as in the
// library's font item, but the names come from a table of their own.
ORVL_DKM_ROWS(WriteTLFFont,
    Open(dkm_publishing::kTLFFontId),
    Text(dkm_publishing::kTLFFont("platformName"), 1),
    Text(dkm_publishing::kTLFFont("psName"), 2),
    Flag32(dkm_publishing::kTLFFont("bold"), 3).Default(false),
    Flag32(dkm_publishing::kTLFFont("italic"), 4).Default(false),
    Close(dkm_publishing::kTLFFontId));

}  // namespace orvl
