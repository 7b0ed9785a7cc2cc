// The library item readers: folders, bitmaps, sounds, videos, fonts,
// symbols, components and compiled clips. Every item begins with the item
// run and requires its name; a missing required attribute is reported by
// the last one missing in table order (so a font names id before font
// before name).
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_read_groups.h"

namespace orvl {

namespace {

using namespace dkm_read_groups;

// Maps library item attributes to the arguments of their begin events through constant row tables.
// A table starts with the shared item run at 1 to 15, may add the media, symbol or component run
// at the next free arguments, and ends with the item's own values. The ReadDOM functions hand the
// attribute pairs to a DKMReadElement binding of table and entry; fonts, symbols and components
// have two entries and go through ReadDKMOlderOrNewer. Row order matters as well as argument
// numbers, because it decides which missing required attribute is reported.
constexpr DKMNames kFolder{DKMFolderItemAttrName};
constexpr DKMNames kBitmap{DKMBitmapItemAttrName};
constexpr DKMNames kSound{DKMSoundItemAttrName};
constexpr DKMNames kVideo{DKMVideoItemAttrName};
constexpr DKMNames kFont{DKMFontItemAttrName};
constexpr DKMNames kSymbol{DKMSymbolItemAttrName};
constexpr DKMNames kClip{DKMCompiledClipItemAttrName};

// Upper limit of a video item's width and height. The bound keeps the value: a width of 300000 is
// reported with code 21 and still sent.
constexpr double kExtent = 230400.0;

// WithRow is given a function to apply to the named row, hence these free wrappers: a row goes in
// and a changed copy comes out.
constexpr DKMReadRow Required(DKMReadRow r) { return r.Required(); }
// Builds a fresh row from the name and argument alone, so the old kind, default and bounds are
// gone. A refused row writes no default word, so its argument must lie beyond those the chosen
// entry takes.
constexpr DKMReadRow Refused(DKMReadRow r) { return ReadRefused(r.name, r.arg); }

// Arguments 1-15; the name is required.
constexpr auto kItemRun = WithRow(kItemRows, "name", &Required);
// Arguments 16-20.
constexpr auto kMediaRun = PlaceRun(kMediaRows, 16);

// isExpanded takes 16, directly after the item run, because a folder has no media run.
constexpr DKMReadRow kFolderOwnRows[] = {ReadBool(kFolder("isExpanded"), 16).Default(false)};
constexpr auto kFolderRows = JoinReadRows(kItemRun, kFolderOwnRows);

// An absent quality is sent as 80, while a quality of 150 is reported with code 21 and sent as
// 150. The two href texts default to an empty string, unlike those of a sound, which default to
// null.
constexpr DKMReadRow kBitmapOwnRows[] = {
    ReadBool(kBitmap("allowSmoothing"), 21).Default(false),
    ReadBool(kBitmap("useDeblocking"), 22).Default(false),
    ReadInt(kBitmap("quality"), 23).Default(80).Bounds(0.0, 100.0),
    ReadBool(kBitmap("useImportedJPEGData"), 24).Default(true),
    ReadKeyword(kBitmap("compressionType"), 25, DKMBitmapCompressionTypeName).Default(0),
    ReadKeyword(kBitmap("originalCompressionType"), 26, DKMBitmapCompressionTypeName).Default(0),
    ReadText(kBitmap("href"), 27).Default(""),
    ReadText(kBitmap("bitmapDataHRef"), 28).Default(""),
    ReadInt(kBitmap("frameLeft"), 29).Default(0),
    ReadInt(kBitmap("frameTop"), 30).Default(0),
    ReadInt(kBitmap("frameRight"), 31).Default(0),
    ReadInt(kBitmap("frameBottom"), 32).Default(0),
    ReadBool(kBitmap("isJPEG"), 33).Default(false),
};
constexpr auto kBitmapRows = JoinReadRows(kItemRun, kMediaRun, kBitmapOwnRows);

// format and cacheFormat index one word table, but the two compression keywords each index their
// own, so equal numbers there need not mean the same word.
constexpr DKMReadRow kSoundOwnRows[] = {
    ReadText(kSound("href"), 21),
    ReadText(kSound("soundDataHRef"), 22),
    ReadText(kSound("deviceSoundHRef"), 23),
    ReadKeyword(kSound("format"), 24, DKMSoundFormatName).Default(0),
    ReadInt(kSound("sampleCount"), 25).Default(0),
    ReadInt(kSound("exportFormat"), 26).Default(-1),
    ReadInt(kSound("exportBits"), 27).Default(-1),
    ReadInt(kSound("dataLength"), 28).Default(0),
    ReadBool(kSound("exportNative"), 29).Default(false),
    ReadKeyword(kSound("cacheFormat"), 30, DKMSoundFormatName).Default(0),
    ReadInt(kSound("cachedSampleCount"), 31).Default(0),
    ReadBool(kSound("use8kSampleRate"), 32).Default(false),
    ReadKeyword(kSound("compressionFormat"), 33, DKMSoundCompressionFormatName).Default(0),
    ReadKeyword(kSound("originalCompressionFormat"), 34, DKMSoundOriginalCompressionFormatName)
        .Default(0),
};
constexpr auto kSoundRows = JoinReadRows(kItemRun, kMediaRun, kSoundOwnRows);

// The deprecated video item reads the same table; its entry takes the two
// runs and href (argument 21) alone.
constexpr DKMReadRow kVideoOwnRows[] = {
    ReadText(kVideo("href"), 21),
    ReadText(kVideo("videoDataHRef"), 22),
    ReadKeyword(kVideo("videoType"), 23, DKMVideoTypeName).Default(0),
    ReadReal(kVideo("fps"), 24).Min(0.0),
    ReadReal(kVideo("rate"), 25).Min(0.0),
    ReadInt(kVideo("bits"), 26).Default(0),
    ReadReal(kVideo("channels"), 27).Default(1.0).Min(0.0),
    ReadInt(kVideo("width"), 28).Default(160).Bounds(0.0, kExtent),
    ReadInt(kVideo("height"), 29).Default(120).Bounds(0.0, kExtent),
    ReadReal(kVideo("length"), 30),
    ReadBool(kVideo("isSpecial"), 31).Default(false),
    ReadBool(kVideo("hasBundledDeviceVideo"), 32).Default(false),
    ReadText(kVideo("bundledSourceFilepath"), 33),
    ReadText(kVideo("bundledVideoData"), 34),
};
// With the deprecated entry, arguments 22 to 34 are still parsed and checked, so a negative fps
// draws code 21 there too.
constexpr auto kVideoRows = JoinReadRows(kItemRun, kMediaRun, kVideoOwnRows);

// Font and id are required; bitmapSize goes to the newer entry alone, and
// with the older one it is refused (18) unparsed.
constexpr DKMReadRow kFontOwnRows[] = {
    ReadText(kFont("font"), 16).Default("").Required().With(kDKMReadEmptyIsInvalid),
    ReadBool(kFont("bold"), 18).Default(false),
    ReadBool(kFont("italic"), 19).Default(false),
    ReadBool(kFont("bitmap"), 20).Default(false),
    ReadReal(kFont("size"), 21).Default(12.0),
    ReadUInt(kFont("id"), 17).Required(),
    ReadUInt(kFont("sourceLastImported"), 22).Default(0),
    ReadBool(kFont("includeFontVariants"), 23).Default(false),
    ReadBool(kFont("isDefineFont4"), 24).Default(false),
    ReadText(kFont("embeddedCharacters"), 25),
    ReadText(kFont("embedRanges"), 26),
    ReadInt(kFont("bitmapSize"), 27).Default(-1),
};
// A value lands by its row's argument number, not by its position: id goes to 17 although its row
// follows size, which fills 21.
constexpr auto kFontRows = JoinReadRows(kItemRun, kFontOwnRows);
// Keeping the name bitmapSize in the table as a refused row gives the attribute code 18 instead of
// the code 15 of an unknown one.
constexpr auto kOlderFontRows = WithRow(kFontRows, "bitmapSize", &Refused);

// Symbol values 16-27 and sourceItemID 28 (the older entry stops at 27).
constexpr DKMReadRow kSourceItemRow[] = {ReadText(kSymbol("sourceItemID"), 28)};
// Both symbol entries use this table. With the older one sourceItemID is parsed and dropped
// without a report, unlike a font's bitmapSize.
constexpr auto kSymbolRows = JoinReadRows(kItemRun, PlaceRun(kSymbolPropsRows, 16), kSourceItemRow);

// Component: symbol values 16-27, component values 28-48, sourceItemID 49
// (the older entry stops at 48).
constexpr DKMReadRow kComponentSourceItemRow[] = {ReadText(kSymbol("sourceItemID"), 49)};
// The trailing underscore keeps this table apart from the shared kComponentRows run it places; the
// same name would hide that run inside its own initialiser. Placed at 28, the run's 21 arguments
// end at 28 + 21 - 1 = 48.
constexpr auto kComponentRows_ = JoinReadRows(kItemRun, PlaceRun(kSymbolPropsRows, 16),
                                              PlaceRun(kComponentRows, 28),
                                              kComponentSourceItemRow);

// Compiled clip: media 16-20, component 21-41, then its own values; a
// negative player or script version is kept (21).
constexpr DKMReadRow kClipOwnRows[] = {
    ReadText(kClip("swcPath"), 44),
    ReadText(kClip("rootSymbolLinkageID"), 45),
    ReadInt(kClip("movieRectLeft"), 46).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kClip("movieRectTop"), 47).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kClip("movieRectRight"), 48).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kClip("movieRectBottom"), 49).Default(0).Bounds(-kStageLimit, kStageLimit),
    ReadInt(kClip("playerVersion"), 42).Min(0.0).Required(),
    ReadInt(kClip("actionscriptVersion"), 43).Min(0.0).Required(),
    ReadBool(kClip("save"), 50).Default(false),
    ReadText(kClip("hashKey"), 51),
};
// With no symbol values before it, the component run starts at 21 and ends at 41. The two version
// rows stand after the rectangle's, so when every required attribute is missing,
// actionscriptVersion is the one reported. A playerVersion of -1 is reported, yet it meets the
// requirement and is sent.
constexpr auto kClipRows =
    JoinReadRows(kItemRun, kMediaRun, PlaceRun(kComponentRows, 21), kClipOwnRows);

using FolderItem = DKMReadElement<dkm::entry::BeginDOMFolderItem, kFolderRows>;
using BitmapItem = DKMReadElement<dkm::entry::BeginDOMBitmapItem, kBitmapRows>;
using SoundItem = DKMReadElement<dkm::entry::BeginDOMSoundItem, kSoundRows>;
using VideoItem = DKMReadElement<dkm::entry::BeginDOMVideoItem, kVideoRows>;
using VideoDeprecatedItem = DKMReadElement<dkm::entry::BeginDOMVideoDeprecatedItem, kVideoRows>;
using FontItem = DKMReadElement<dkm::entry::BeginDOMFontItem, kOlderFontRows,
                                DKMUnknownAttribute::kReport, false, false,
                                dkm::entry::BeginDOMFontItem2>;
using FontItem2 = DKMReadElement<dkm::entry::BeginDOMFontItem2, kFontRows>;
using SymbolItem = DKMReadElement<dkm::entry::BeginDOMSymbolItem, kSymbolRows>;
using SymbolItem2 = DKMReadElement<dkm::entry::BeginDOMSymbolItem2, kSymbolRows>;
using ComponentItem = DKMReadElement<dkm::entry::BeginDOMComponentItem, kComponentRows_>;
using ComponentItem2 = DKMReadElement<dkm::entry::BeginDOMComponentItem2, kComponentRows_>;
using ClipItem = DKMReadElement<dkm::entry::BeginDOMCompiledClipItem, kClipRows>;

// Ties the highest argument of the table to the entry's parameter count, here 16. A mismatch would
// otherwise show only at run time, as an argument no row sets or a value that is never sent.
static_assert(DKMReadArgCount(kFolderRows) == kDKMEntryArgCount<FolderItem::kEntry>);
static_assert(DKMReadArgCount(kBitmapRows) == kDKMEntryArgCount<BitmapItem::kEntry>);
static_assert(DKMReadArgCount(kSoundRows) == kDKMEntryArgCount<SoundItem::kEntry>);
static_assert(DKMReadArgCount(kVideoRows) == kDKMEntryArgCount<VideoItem::kEntry>);
// Where an item has two entries the newer one is compared, since its arguments reach the end of
// the table: 27 for fonts, 28 for symbols and 49 for components.
static_assert(DKMReadArgCount(kFontRows) == kDKMEntryArgCount<FontItem2::kEntry>);
static_assert(DKMReadArgCount(kSymbolRows) == kDKMEntryArgCount<SymbolItem2::kEntry>);
static_assert(DKMReadArgCount(kComponentRows_) == kDKMEntryArgCount<ComponentItem2::kEntry>);
static_assert(DKMReadArgCount(kClipRows) == kDKMEntryArgCount<ClipItem::kEntry>);

}  // namespace

::TRSError* ReadDOMFolderItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return FolderItem::Read(reader, attributes);
}

::TRSError* ReadDOMBitmapItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return BitmapItem::Read(reader, attributes);
}

::TRSError* ReadDOMSoundItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return SoundItem::Read(reader, attributes);
}

::TRSError* ReadDOMVideoItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // The id changes the entry, not the table, so an attribute draws the same reports under either
    // element name.
    return id == DKMElementId("DOMVideoDeprecatedItem")
               ? VideoDeprecatedItem::Read(reader, attributes)
               : VideoItem::Read(reader, attributes);
}

::TRSError* ReadDOMFontItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The two bindings differ in table as well as in entry: the older refuses bitmapSize, the
    // newer sends it as argument 27, or -1 when it is absent.
    return ReadDKMOlderOrNewer<FontItem, FontItem2>(reader, attributes);
}

::TRSError* ReadDOMSymbolItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return ReadDKMOlderOrNewer<SymbolItem, SymbolItem2>(reader, attributes);
}

::TRSError* ReadDOMComponentItem(OrvalisDKMReaderData& reader, const char** attributes,
                                 uint32_t) {
    // Both bindings read through one table, so the choice of entry settles only whether
    // sourceItemID, argument 49, is sent.
    return ReadDKMOlderOrNewer<ComponentItem, ComponentItem2>(reader, attributes);
}

::TRSError* ReadDOMCompiledClipItem(OrvalisDKMReaderData& reader, const char** attributes,
                                    uint32_t) {
    return ClipItem::Read(reader, attributes);
}

}  // namespace orvl
