// The readers of the six bitmap filters (one table, with the elements each
// row is refused on), ColorMatrixFilter and ColorTransform.
#include <cmath>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/xmlwriter/group_checksums.h"
#include "fxg/fxg_paint_readers.h"

namespace orvl::fxg_reader {

namespace {

// The filter elements, as mode bits of the rows that refuse them.
enum FilterBit : uint8_t {
    // Each filter has its own bit so that one row can refuse several at once. The six bits add up
    // to 63, the value of kAllFilters, which has to grow with any new filter.
    kBevel = 1,
    kBlur = 2,
    kDropShadow = 4,
    kGlow = 8,
    kGradientBevel = 16,
    kGradientGlow = 32,
    kAllFilters = 63,
};

// Gives 0 for an id that is not one of the six filters, which ReadFXGFilter takes as the sign to
// do nothing.
uint8_t FilterMode(uint32_t id) {
    switch (id) {
        case fxg::kBevelFilter: return kBevel;
        case fxg::kBlurFilter: return kBlur;
        case fxg::kDropShadowFilter: return kDropShadow;
        case fxg::kGlowFilter: return kGlow;
        case fxg::kGradientBevelFilter: return kGradientBevel;
        case fxg::kGradientGlowFilter: return kGradientGlow;
        default: return 0;
    }
}

// One set of values serves all six filters. The presets stand for absent attributes, and the
// defaults named in AddFilterToChecksum have to agree with them. Members that a filter has no use
// for are left out of its event.
struct FilterValues {
    CKTFilterCommon common;
    // Signed because the kInteger rule stores an int32_t; ReadFXGFilter copies it into the
    // unsigned common.quality after reading.
    int32_t quality = 1;
    CKTReal angle{45.0};
    CKTReal distance{4.0};
    CKTColor highlightColor{255, 255, 255};
    CKTReal highlightAlpha{1.0};
    CKTColor shadowColor;
    CKTReal shadowAlpha{1.0};
    CKTColor color;  // the glow colour on GlowFilter, else the drop-shadow colour
    CKTReal alpha{1.0};
    uint32_t type = 0;  // FilterTypeName
    bool inner = false;
    bool hideObject = false;
};

#define FL_AT(Type, member) ORVL_FXG_AT(FilterValues, Type, member)
using FilterRow = AttributeRow<FilterValues>;
// Refused (code 9) on the filters in `refusedOn`, and read all the same.
constexpr FilterRow On(FilterRow row, uint8_t refusedOn) {
    row.refusedIn = refusedOn;
    row.refused = Refused::kRead;
    return row;
}
// The mask drops the high bits that the complement sets, so AllBut(kBevel) is 62 and
// AllBut(kDropShadow | kGlow) is 51.
constexpr uint8_t AllBut(uint8_t filters) { return kAllFilters & ~filters; }
// The rows must stay in the order of FilterAttrName, which the static_assert below checks. The
// second argument of On lists the filters that refuse the attribute: kBlur | kGlow is 10, so angle
// is refused on a GlowFilter, whose bit is 8. The rows alpha and alphas share one member, as do
// color and colors, so the one stored last stands.
constexpr FilterRow kFilterRows[] = {
    {"blurX", Rule::kNumber, FL_AT(CKTReal, common.blurX)},
    {"blurY", Rule::kNumber, FL_AT(CKTReal, common.blurY)},
    {"quality", Rule::kInteger, FL_AT(int32_t, quality), nullptr, 1, 3},
    On({"angle", Rule::kNumberInRange, FL_AT(CKTReal, angle), nullptr, 0, 360}, kBlur | kGlow),
    On({"distance", Rule::kNumberInRange, FL_AT(CKTReal, distance), nullptr, -32, 32},
       kBlur | kGlow),
    On({"highlightAlpha", Rule::kNumberInRange, FL_AT(CKTReal, highlightAlpha), nullptr, 0, 1},
       AllBut(kBevel)),
    On({"highlightColor", Rule::kColor, FL_AT(CKTColor, highlightColor)}, AllBut(kBevel)),
    On({"knockout", Rule::kBool, FL_AT(bool, common.knockout)}, kBlur),
    On({"shadowAlpha", Rule::kNumberInRange, FL_AT(CKTReal, shadowAlpha), nullptr, 0, 1},
       AllBut(kBevel)),
    On({"shadowColor", Rule::kColor, FL_AT(CKTColor, shadowColor)}, AllBut(kBevel)),
    On({"strength", Rule::kNumberInRange, FL_AT(CKTReal, common.strength), nullptr, 0, 255},
       kBlur),
    On({"type", Rule::kEnum, FL_AT(uint32_t, type), &FilterTypeName},
       AllBut(kBevel | kGradientBevel)),
    {"ratio", Rule::kDropped, nullptr},
    On({"alpha", Rule::kNumberInRange, FL_AT(CKTReal, alpha), nullptr, 0, 1},
       AllBut(kDropShadow | kGlow)),
    On({"color", Rule::kColor, FL_AT(CKTColor, color)}, AllBut(kDropShadow | kGlow)),
    On({"inner", Rule::kBool, FL_AT(bool, inner)}, kBevel | kBlur | kGradientBevel),
    On({"hideObject", Rule::kBool, FL_AT(bool, hideObject)}, AllBut(kDropShadow)),
    {"ratios", Rule::kDropped, nullptr},
    On({"alphas", Rule::kNumberInRange, FL_AT(CKTReal, alpha), nullptr, 0, 1},
       AllBut(kDropShadow | kGlow)),
    On({"colors", Rule::kColor, FL_AT(CKTColor, color)}, AllBut(kDropShadow | kGlow)),
    {"isEnabled", Rule::kDropped, nullptr},
};
#undef FL_AT
static_assert(RowsFollowTable(kFilterRows, FilterAttrName));

// A false flag writes nothing, so leaving the attribute out and giving it as false produce the
// same checksum.
void AddNamedFlag(ChecksumStream& stream, const char* name, bool flag) {
    if (!flag) return;
    stream.WriteString(name);
    stream.WriteBool(true);
}
void AddType(ChecksumStream& stream, uint32_t type) {
    // Index 0 is the preset and is left out, like a false flag.
    if (type == 0) return;
    stream.WriteString("type");
    stream.WriteByte(static_cast<uint8_t>(type));
}

// Hashes the values under their attribute names, in an order that differs from filter to filter
// and is part of the result: inner comes last for a drop shadow but first for a gradient glow.
// Reordering the calls would change the checksum of unchanged documents.
void AddFilterToChecksum(ChecksumStream& s, uint8_t mode, const FilterValues& v) {
    // Blur returns early because it refuses knockout and strength, which belong to the common
    // values hashed for the other filters. Its quality is written only when it differs from the
    // preset 1.
    if (mode == kBlur) {
        AddNamedRealToChecksum(s, "blurX", v.common.blurX, 4.0);
        AddNamedRealToChecksum(s, "blurY", v.common.blurY, 4.0);
        if (v.common.quality != 1) {
            s.WriteString("quality");
            s.WriteUInt32(v.common.quality);
        }
        return;
    }
    AddFilterCommonToChecksum(v.common, s);
    switch (mode) {
        case kDropShadow:
            AddColorTextToChecksum(v.color, s, "color", "#000000");
            AddNamedRealToChecksum(s, "alpha", v.alpha, 1.0);
            AddNamedRealToChecksum(s, "angle", v.angle, 45.0);
            AddNamedRealToChecksum(s, "distance", v.distance, 4.0);
            AddNamedFlag(s, "hideObject", v.hideObject);
            AddNamedFlag(s, "inner", v.inner);
            break;
        case kBevel:
            AddColorTextToChecksum(v.highlightColor, s, "highlightColor", "#FFFFFF");
            AddColorTextToChecksum(v.shadowColor, s, "shadowColor", "#000000");
            AddNamedRealToChecksum(s, "angle", v.angle, 45.0);
            AddNamedRealToChecksum(s, "distance", v.distance, 4.0);
            AddNamedRealToChecksum(s, "highlightAlpha", v.highlightAlpha, 1.0);
            AddNamedRealToChecksum(s, "shadowAlpha", v.shadowAlpha, 1.0);
            AddType(s, v.type);
            break;
        case kGlow:
            // The default is red, matching the preset that ReadFXGFilter sets for this filter; the
            // drop shadow uses black for the same member.
            AddColorTextToChecksum(v.color, s, "color", "#FF0000");
            AddNamedRealToChecksum(s, "alpha", v.alpha, 1.0);
            AddNamedFlag(s, "inner", v.inner);
            break;
        case kGradientBevel:
            AddNamedRealToChecksum(s, "angle", v.angle, 45.0);
            AddNamedRealToChecksum(s, "distance", v.distance, 4.0);
            AddType(s, v.type);
            break;
        default:  // GradientGlowFilter
            AddNamedFlag(s, "inner", v.inner);
            AddNamedRealToChecksum(s, "angle", v.angle, 45.0);
            AddNamedRealToChecksum(s, "distance", v.distance, 4.0);
            break;
    }
}

// ---- ColorMatrixFilter --------------------------------------------------------------

struct ColorMatrixValues {
    const char* matrix = nullptr;
};
constexpr AttributeRow<ColorMatrixValues> kColorMatrixRows[] = {
    {"matrix", Rule::kText, ORVL_FXG_AT(ColorMatrixValues, const char*, matrix)},
};

// ---- ColorTransform -----------------------------------------------------------------

struct ColorTransformValues {
    // The order is alpha, red, blue, green, with blue ahead of green. The rows below, the checksum
    // loops and the event arguments all rely on it.
    CKTReal multipliers[4] = {CKTReal(1.0), CKTReal(1.0), CKTReal(1.0), CKTReal(1.0)};
    CKTReal offsets[4] = {CKTReal(0.0), CKTReal(0.0), CKTReal(0.0), CKTReal(0.0)};
};
#define CT_AT(member) ORVL_FXG_AT(ColorTransformValues, CKTReal, member)
using TransformRow = AttributeRow<ColorTransformValues>;
// Offsets are held to the range -255 to 255, while the multipliers use kNumber and have no range.
constexpr TransformRow Offset(const char* name, void* (*at)(ColorTransformValues&)) {
    return TransformRow{name, Rule::kNumberInRange, at, nullptr, -255, 255};
}
// ReadFXGColorTransform finds names by position: rows 0 to 3 have to be the multipliers and rows 4
// to 7 the offsets, each in the order of its array.
constexpr TransformRow kColorTransformRows[] = {
    {"alphaMultiplier", Rule::kNumber, CT_AT(multipliers[0])},
    {"redMultiplier", Rule::kNumber, CT_AT(multipliers[1])},
    {"blueMultiplier", Rule::kNumber, CT_AT(multipliers[2])},
    {"greenMultiplier", Rule::kNumber, CT_AT(multipliers[3])},
    Offset("alphaOffset", CT_AT(offsets[0])),
    Offset("redOffset", CT_AT(offsets[1])),
    Offset("blueOffset", CT_AT(offsets[2])),
    Offset("greenOffset", CT_AT(offsets[3])),
};
#undef CT_AT
static_assert(RowsFollowTable(kColorTransformRows, ColorTransformAttrName));

}  // namespace

::TRSError* ReadFXGFilter(OrvalisFXGReaderData& reader, const char* const* attributes) {
    const uint8_t mode = FilterMode(static_cast<uint32_t>(reader.currentElementId));
    if (mode == 0) return nullptr;
    FilterValues v;
    // Has to come before ReadAttributes, so that a given colour replaces the red and an absent one
    // leaves it.
    if (mode == kGlow) v.color = CKTColor(255, 0, 0);
    ElementPrivAttrs map;
    ReadAttributes<kFilterRows>(reader, attributes, v, mode, map);
    // The checksum and the events take the quality from common, so the copy has to precede both.
    // The cast can't meet a negative number: the row stores only 1 to 3, and a refused value
    // leaves the preset 1.
    v.common.quality = static_cast<uint32_t>(v.quality);
    if (reader.checksumStream.IsHashing()) AddFilterToChecksum(reader.checksumStream, mode, v);

    const CKTFilterCommon& c = v.common;
    // Converted once for all filters, though not every event takes each of them. They are locals
    // because the events receive their addresses.
    const TaggedReal blurX = TaggedRealFromReal(c.blurX);
    const TaggedReal blurY = TaggedRealFromReal(c.blurY);
    const TaggedReal strength = TaggedRealFromReal(c.strength);
    const TaggedReal angle = TaggedRealFromReal(v.angle);
    const TaggedReal distance = TaggedRealFromReal(v.distance);
    const TaggedReal alpha = TaggedRealFromReal(v.alpha);
    const uint32_t knockout = FlagArgument(c.knockout);
    const uint32_t inner = FlagArgument(v.inner);
    OrvalisPrivAttrs* priv = PrivArgument(map);
    switch (mode) {
        case kDropShadow:
            return Event<fxg::entry::WriteDropShadowFilter>(
                reader, &blurX, &blurY, c.quality, knockout, &strength, v.color.red,
                v.color.green, v.color.blue, &alpha, &angle, &distance,
                FlagArgument(v.hideObject), inner, priv);
        // The braces give the two extra alphas a scope of their own, which C++ requires for
        // initialized variables in a case that other labels follow.
        case kBevel: {
            const TaggedReal highlightAlpha = TaggedRealFromReal(v.highlightAlpha);
            const TaggedReal shadowAlpha = TaggedRealFromReal(v.shadowAlpha);
            return Event<fxg::entry::WriteBevelFilter>(
                reader, &blurX, &blurY, c.quality, knockout, &strength, v.highlightColor.red,
                v.highlightColor.green, v.highlightColor.blue, v.shadowColor.red,
                v.shadowColor.green, v.shadowColor.blue, &angle, &distance, &highlightAlpha,
                &shadowAlpha, v.type, priv);
        }
        case kGlow:
            return Event<fxg::entry::WriteGlowFilter>(reader, &blurX, &blurY, c.quality, knockout,
                                                      &strength, v.color.red, v.color.green,
                                                      v.color.blue, &alpha, inner, priv);
        case kBlur:
            // Knockout and strength are not passed on, so a value read from a refused attribute
            // has no effect on a blur.
            return Event<fxg::entry::WriteBlurFilter>(reader, &blurX, &blurY, c.quality, priv);
        // The gradient filters send Begin events, while the other four send a single Write event.
        case kGradientBevel:
            return Event<fxg::entry::BeginGradientBevelFilter>(
                reader, &blurX, &blurY, c.quality, knockout, &strength, &angle, &distance, v.type,
                priv);
        // Can only be the gradient glow here, since mode 0 has returned at the top.
        default:
            return Event<fxg::entry::BeginGradientGlowFilter>(reader, &blurX, &blurY, c.quality,
                                                              knockout, &strength, inner, &angle,
                                                              &distance, priv);
    }
}

::TRSError* ReadFXGColorMatrixFilter(OrvalisFXGReaderData& reader, const char* const* attributes) {
    ColorMatrixValues v;
    ElementPrivAttrs map;
    ReadAttributes<kColorMatrixRows>(reader, attributes, v, 0, map);
    COVColorMatrix matrix;
    // Without the attribute the matrix stays as its constructor made it, and that matrix is hashed
    // and sent like a given one.
    if (v.matrix != nullptr) ParseFXGNumberList(reader, "matrix", v.matrix, matrix.values);
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // The label and the matrix are hashed even when the attribute is absent, unlike a filter's
        // quality, flags and type, which are left out at their presets.
        stream.WriteString("matrix");
        AddColorMatrixToChecksum(matrix, stream);
    }
    return Event<fxg::entry::WriteColorMatrixFilter>(reader, static_cast<const double*>(matrix.values),
                                                     PrivArgument(map));
}

::TRSError* ReadFXGColorTransform(OrvalisFXGReaderData& reader, const char* const* attributes) {
    ColorTransformValues v;
    ElementPrivAttrs map;
    ReadAttributes<kColorTransformRows>(reader, attributes, v, 0, map);
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // Names come from the row table, so the attribute name and the value are tied together by
        // index alone.
        for (size_t i = 0; i < 4; ++i) {
            AddNamedRealToChecksum(stream, kColorTransformRows[i].name, v.multipliers[i], 1.0);
        }
        for (size_t i = 0; i < 4; ++i) {
            // The offset rows start at 4: with i = 2 the name is "blueOffset" and the value
            // offsets[2].
            AddNamedRealToChecksum(stream, kColorTransformRows[4 + i].name, v.offsets[i], 0.0);
        }
    }
    // Laid out like the rows, with multipliers in t[0] to t[3] and offsets in t[4] to t[7], so
    // that blue stays ahead of green up to the event. The array has to outlive the call, which
    // takes the addresses of its elements.
    TaggedReal t[8];
    for (size_t i = 0; i < 4; ++i) {
        t[i] = TaggedRealFromReal(v.multipliers[i]);
        t[4 + i] = TaggedRealFromReal(v.offsets[i]);
    }
    return Event<fxg::entry::WriteColorTransform>(reader, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5],
                                                  &t[6], &t[7], PrivArgument(map));
}

}  // namespace orvl::fxg_reader
