// The colour transform, swatch colour, adjust-colour filter, bitmap fill,
// custom ease and bitmap header readers.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"

namespace orvl {

namespace {

constexpr DKMNames kColor{DKMColorAttrName};
constexpr DKMNames kColorItem{DKMColorItemAttrName};
constexpr DKMNames kAdjust{DKMAdjustColorFilterAttrName};
constexpr DKMNames kBitmapFill{DKMBitmapFillAttrName};
constexpr DKMNames kEase{DKMCustomEaseAttrName};
constexpr DKMNames kBitmap{DKMBitmapAttrName};

constexpr double kStage = 115200.0;

// An absent multiplier is sent as 1.0, which leaves its channel unscaled; negative factors down to
// -1.0 are within bounds.
constexpr DKMReadRow Multiplier(const char* name, uint8_t arg) {
    return ReadReal(name, arg).Default(1.0).Bounds(-1.0, 1.0);
}
constexpr DKMReadRow Offset(const char* name, uint8_t arg) {
    return ReadReal(name, arg).Bounds(-255.0, 255.0);
}

// The second number of each row is the argument it fills. A colour takes three words, so tintColor
// fills 1 to 3 and brightness follows at 4. Blue stands before green in both runs (8 and 9, 12 and
// 13); renumbering them to the usual red, green, blue order would swap the two channels.
constexpr DKMReadRow kColorRows[] = {
    ReadColour(kColor("tintColor"), 1).DefaultColour("#000000"),
    ReadReal(kColor("brightness"), 4).Bounds(-1.0, 1.0),
    ReadReal(kColor("tintMultiplier"), 5).Bounds(0.0, 1.0),
    Multiplier(kColor("alphaMultiplier"), 6),
    Multiplier(kColor("redMultiplier"), 7),
    Multiplier(kColor("blueMultiplier"), 8),
    Multiplier(kColor("greenMultiplier"), 9),
    Offset(kColor("alphaOffset"), 10),
    Offset(kColor("redOffset"), 11),
    Offset(kColor("blueOffset"), 12),
    Offset(kColor("greenOffset"), 13),
};

// The colour fills arguments 1 to 3, so alpha is argument 4; without the attribute the colour is
// sent opaque.
constexpr DKMReadRow kColorItemRows[] = {
    ReadColour(kColorItem("color"), 1).DefaultColour("#000000"),
    ReadReal(kColorItem("alpha"), 4).Default(1.0).Bounds(0.0, 1.0),
};

// A value out of bounds is reported as invalid (18) and still sent.
constexpr auto kInvalidKept = DKMBound::kInvalidKept;
// A brightness of 150 is thus reported and still reaches the host. Hue has the wider range, 180 to
// either side.
constexpr DKMReadRow kAdjustRows[] = {
    ReadReal(kAdjust("brightness"), 1).Bounds(-100.0, 100.0, kInvalidKept),
    ReadReal(kAdjust("contrast"), 2).Bounds(-100.0, 100.0, kInvalidKept),
    ReadReal(kAdjust("saturation"), 3).Bounds(-100.0, 100.0, kInvalidKept),
    ReadReal(kAdjust("hue"), 4).Bounds(-180.0, 180.0, kInvalidKept),
    ReadBool(kAdjust("isEnabled"), 5).Default(true),
};

// An empty path is reported (18) and sends no fill.
constexpr DKMReadRow kBitmapFillRows[] = {
    ReadText(kBitmapFill("bitmapPath"), 1).Required().With(kDKMReadEmptyIsInvalid),
    ReadBool(kBitmapFill("bitmapIsClipped"), 2).Default(false),
};

// Only the first attribute is looked at; anything else is ignored.
constexpr DKMReadRow kEaseRows[] = {
    ReadKeyword(kEase("target"), 1, DKMCustomEaseTargetName)
        .Default(IndexOf(DKMCustomEaseTargetName, "all"))
        .With(kDKMReadOwnDefault),
};

// These rows serve both Bitmap and CustomIcon, so a change here reaches two entries. The default
// of colorDepth is the position of the keyword "8" in DKMColorDepthName, not the number 8. No row
// holds a colour, so the eleven rows fill arguments 1 to 11 one by one.
constexpr DKMReadRow kBitmapRows[] = {
    ReadInt(kBitmap("rowByteCount"), 1).Default(1).Min(0.0, DKMBound::kInvalid),
    ReadKeyword(kBitmap("colorDepth"), 2, DKMColorDepthName).Default(IndexOf(DKMColorDepthName, "8")),
    ReadUInt(kBitmap("width"), 3).Default(1),
    ReadUInt(kBitmap("height"), 4).Default(1),
    ReadInt(kBitmap("frameLeft"), 5).Default(0).Bounds(-kStage, kStage),
    ReadInt(kBitmap("frameTop"), 6).Default(0).Bounds(-kStage, kStage),
    ReadInt(kBitmap("frameRight"), 7).Default(0).Bounds(-kStage, kStage),
    ReadInt(kBitmap("frameBottom"), 8).Default(0).Bounds(-kStage, kStage),
    ReadBool(kBitmap("isTransparent"), 9).Default(false),
    ReadBool(kBitmap("isCompressed"), 10).Default(false),
    ReadText(kBitmap("href"), 11),
};

using Color = DKMReadElement<dkm::entry::WriteColor, kColorRows>;
using ColorItem = DKMReadElement<dkm::entry::WriteColorItem, kColorItemRows>;
using AdjustColorFilter = DKMReadElement<dkm::entry::WriteAdjustColorFilter, kAdjustRows>;
using BitmapFill = DKMReadElement<dkm::entry::BeginBitmapFill, kBitmapFillRows>;
using CustomEase =
    DKMReadElement<dkm::entry::BeginCustomEase, kEaseRows, DKMUnknownAttribute::kIgnore>;
using Bitmap = DKMReadElement<dkm::entry::BeginBitmap, kBitmapRows>;
using CustomIcon = DKMReadElement<dkm::entry::BeginCustomIcon, kBitmapRows>;

// Stops the build when the entry gains or loses a parameter that the rows do not follow; for Color
// the last argument is 13.
static_assert(DKMReadArgCount(kColorRows) == kDKMEntryArgCount<Color::kEntry>);
static_assert(DKMReadArgCount(kBitmapRows) == kDKMEntryArgCount<Bitmap::kEntry>);

}  // namespace

::TRSError* ReadColor(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // No row of this table is required, so an element without attributes is still sent, filled
    // with the defaults.
    return Color::Read(reader, attributes);
}

::TRSError* ReadColorItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // WriteColorItem writes the whole element in one call, which is why its handler row has no End
    // entry.
    return ColorItem::Read(reader, attributes);
}

::TRSError* ReadAdjustColorFilter(OrvalisDKMReaderData& reader, const char** attributes,
                                  uint32_t) {
    return AdjustColorFilter::Read(reader, attributes);
}

// Without any attribute: code 6 naming none. An empty path sends no
// BeginBitmapFill, so its end tag sends no EndBitmapFill either.
::TRSError* ReadBitmapFill(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Tested before the walk, so that an element with no attributes gets this one report and not
    // those of the rows.
    if (attributes == nullptr || attributes[0] == nullptr) {
        ReportDKMError(reader, kDKMReaderRequiredAttributeMissing, nullptr, "",
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
        return nullptr;
    }
    // Walk and Send are called apart, where Read would join them, because the path has to be
    // looked at between the two.
    DKMReadValues v;
    if (!BitmapFill::Walk(reader, attributes, v)) return nullptr;
    // Words are indexed by argument number, so words[1] is the bitmapPath row.
    const char* path = DKMArgAs<const char*>(v.words[1]);
    if (path == nullptr || *path == '\0') return nullptr;
    return BitmapFill::Send(reader, v);
}

// The point count the dispatcher checks is reset by the dispatcher.
::TRSError* ReadCustomEase(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Room for one name, its value and the null that ends the list. The walk therefore sees a
    // single pair: with foo="1" followed by a target attribute, foo is ignored without a report,
    // target is never seen, and the default "all" is sent. With no attributes the list is empty
    // and the same default applies.
    const char* first[3] = {nullptr, nullptr, nullptr};
    if (attributes != nullptr && attributes[0] != nullptr) {
        first[0] = attributes[0];
        first[1] = attributes[1];
    }
    return CustomEase::Read(reader, first);
}

::TRSError* ReadBitmap(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // One handler serves two elements that share their rows but not their Begin entry, so the id
    // decides; any id other than CustomIcon's goes to BeginBitmap.
    return id == DKMElementId("CustomIcon") ? CustomIcon::Read(reader, attributes)
                                            : Bitmap::Read(reader, attributes);
}

}  // namespace orvl
