// The readers of SolidColor, SolidColorStroke, the four gradients, their
// entries and Matrix.
#include <cmath>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/group_checksums.h"
#include "fxg/fxg_paint_readers.h"

namespace orvl::fxg_reader {

namespace {

// The stroke attributes as flat event arguments.
struct FlatStroke {
    // The two reals are converted once into members because With hands out their addresses. The
    // stroke itself is held by reference, so the COVStrokeAttr must outlive this object.
    explicit FlatStroke(const COVStrokeAttr& s)
        : stroke(s), weight(TaggedRealFromReal(s.weight)),
          miterLimit(TaggedRealFromReal(s.miterLimit)) {}
    // Calls f with the six stroke values in the order the stroke events take them: weight, scale
    // mode, caps, pixel hinting, joints, miter limit. Two of them are pointers into this object,
    // so f must use them before the FlatStroke is gone.
    template <class F>
    ::TRSError* With(F&& f) const {
        return f(&weight, stroke.scaleMode, stroke.caps, FlagArgument(stroke.pixelHinting),
                 stroke.joints, &miterLimit);
    }
    const COVStrokeAttr& stroke;
    TaggedReal weight;
    TaggedReal miterLimit;
};

// An alpha equal to 1.0 adds nothing to the digest, so an element with alpha="1" and one without
// the attribute digest alike. An alpha of 0.5 adds the name and the value.
void AddAlphaToChecksum(ChecksumStream& stream, const CKTReal& alpha) {
    AddNamedRealToChecksum(stream, "alpha", alpha, 1.0);
}

// ---- SolidColor ---------------------------------------------------------------------

struct SolidColorValues {
    CKTColor color;
    // Set before the attributes are read, so an element without alpha is sent as fully opaque.
    CKTReal alpha{1.0};
};
#define SC_AT(Type, member) ORVL_FXG_AT(SolidColorValues, Type, member)
// The two trailing numbers of a range row are its bounds, here 0 to 1 for alpha. A dropped
// attribute has no member to go to but keeps its row, because the rows must match the name table
// one for one.
constexpr AttributeRow<SolidColorValues> kSolidColorRows[] = {
    {"color", Rule::kColor, SC_AT(CKTColor, color)},
    {"alpha", Rule::kNumberInRange, SC_AT(CKTReal, alpha), nullptr, 0, 1},
    {"colorReferenceID", Rule::kDropped, nullptr},
};
#undef SC_AT
// Compares the count, the names and their order at compile time. A name added to the table without
// a row here, or two rows swapped, stops the build.
static_assert(RowsFollowTable(kSolidColorRows, SolidColorAttrName));

// ---- SolidColorStroke ---------------------------------------------------------------------

struct StrokeValues {
    COVStrokeAttr stroke;
    CKTColor color;
    CKTReal alpha{1.0};
};
#define ST_AT(Type, member) ORVL_FXG_AT(StrokeValues, Type, member)
using StrokeRow = AttributeRow<StrokeValues>;
// A row that names an attribute and stores nothing. Without these rows the stroke table would be
// shorter than StrokeAttrName and the check below would fail.
constexpr StrokeRow Dropped(const char* name) { return StrokeRow{name, Rule::kDropped, nullptr}; }
// The members reach into the nested COVStrokeAttr, so one read fills the stroke, the color and the
// alpha together. Enum rows carry the name table of their values; weight is bounded to 0 to 255
// and miterLimit to 1 to 255.
constexpr StrokeRow kStrokeRows[] = {
    {"color", Rule::kColor, ST_AT(CKTColor, color)},
    {"alpha", Rule::kNumberInRange, ST_AT(CKTReal, alpha), nullptr, 0, 1},
    {"scaleMode", Rule::kEnum, ST_AT(uint32_t, stroke.scaleMode), &FXGScaleModeName},
    {"caps", Rule::kEnum, ST_AT(uint32_t, stroke.caps), &FXGCapsName},
    {"weight", Rule::kNumberInRange, ST_AT(CKTReal, stroke.weight), nullptr, 0, 255},
    {"pixelHinting", Rule::kBool, ST_AT(bool, stroke.pixelHinting)},
    {"joints", Rule::kEnum, ST_AT(uint32_t, stroke.joints), &FXGJointsName},
    {"miterLimit", Rule::kNumberInRange, ST_AT(CKTReal, stroke.miterLimit), nullptr, 1, 255},
    // Shared with the document format's stroke styles.
    Dropped("dash1"), Dropped("dash2"), Dropped("dotSpace"), Dropped("pattern"),
    Dropped("waveHeight"), Dropped("waveLength"), Dropped("dotSize"), Dropped("variation"),
    Dropped("density"), Dropped("curve"), Dropped("hatchThickness"), Dropped("jiggle"),
    Dropped("length"), Dropped("rotate"), Dropped("space"), Dropped("solidStyle"),
    Dropped("sharpCorners"), Dropped("paintBrushDefinition"),
};
#undef ST_AT
static_assert(RowsFollowTable(kStrokeRows, StrokeAttrName));

// ---- Gradients --------------------------------------------------------------------------

// The gradient elements, as mode bits of the rows that refuse them.
enum GradientBit : uint8_t {
    // One bit for each element, so that a row can name several in one mask: kLinear is 1 | 4 = 5
    // and kFills is 1 | 2 = 3.
    kLinearFill = 1,
    kRadialFill = 2,
    kLinearStroke = 4,
    kRadialStroke = 8,
    kLinear = kLinearFill | kLinearStroke,
    kFills = kLinearFill | kRadialFill,
};

// Shared by fills and strokes. For a fill the stroke half may still be written by a refused
// attribute, but ReadFXGGradient neither digests nor sends it.
struct GradientValues {
    COVStrokeAttr stroke;
    COVGradient gradient;
};
#define GD_AT(Type, member) ORVL_FXG_AT(GradientValues, Type, member)
using GradientRow = AttributeRow<GradientValues>;
// An attribute of some gradients only: refused (code 9) on the others, and
// read all the same.
constexpr GradientRow Only(GradientRow row, uint8_t refusedOn) {
    // The mask holds the gradients that refuse the attribute, not those that take it. scaleY has
    // kLinear (5), so it is refused in modes 1 and 4 and accepted in modes 2 and 8.
    row.refusedIn = refusedOn;
    row.refused = Refused::kRead;
    return row;
}
// The masks follow what the events can carry: the linear events have no scaleY or focal point
// argument, and the fill events have no stroke arguments. A change to a mask needs a matching look
// at the switch in ReadFXGGradient.
constexpr GradientRow kGradientRows[] = {
    {"x", Rule::kNumber, GD_AT(CKTReal, gradient.x)},
    {"y", Rule::kNumber, GD_AT(CKTReal, gradient.y)},
    {"scaleX", Rule::kNumber, GD_AT(CKTReal, gradient.scaleX)},
    Only({"scaleY", Rule::kNumber, GD_AT(CKTReal, gradient.scaleY)}, kLinear),
    {"rotation", Rule::kNumber, GD_AT(CKTReal, gradient.rotation)},
    {"spreadMethod", Rule::kEnum, GD_AT(uint32_t, gradient.spreadMethod), &SpreadMethodName},
    {"interpolationMethod", Rule::kEnum, GD_AT(uint32_t, gradient.interpolationMethod),
     &InterpolationMethodName},
    Only({"focalPointRatio", Rule::kNumberInRange, GD_AT(CKTReal, gradient.focalPointRatio),
          nullptr, -1, 1},
         kLinear),
    Only({"scaleMode", Rule::kEnum, GD_AT(uint32_t, stroke.scaleMode), &FXGScaleModeName}, kFills),
    Only({"caps", Rule::kEnum, GD_AT(uint32_t, stroke.caps), &FXGCapsName}, kFills),
    Only({"weight", Rule::kNumberInRange, GD_AT(CKTReal, stroke.weight), nullptr, 0, 255}, kFills),
    Only({"pixelHinting", Rule::kBool, GD_AT(bool, stroke.pixelHinting)}, kFills),
    Only({"joints", Rule::kEnum, GD_AT(uint32_t, stroke.joints), &FXGJointsName}, kFills),
    Only({"miterLimit", Rule::kNumberInRange, GD_AT(CKTReal, stroke.miterLimit), nullptr, 1, 255},
         kFills),
    {"colorReferenceID", Rule::kDropped, nullptr},
};
#undef GD_AT
static_assert(RowsFollowTable(kGradientRows, GradientAttrName));

// Yields exactly one bit for a gradient and 0 for other ids; ReadFXGGradient takes 0 as a sign to
// do nothing.
uint8_t GradientMode(uint32_t id) {
    switch (id) {
        case fxg::kLinearGradient: return kLinearFill;
        case fxg::kRadialGradient: return kRadialFill;
        case fxg::kLinearGradientStroke: return kLinearStroke;
        case fxg::kRadialGradientStroke: return kRadialStroke;
        default: return 0;
    }
}

// ---- GradientEntry ------------------------------------------------------------------------

struct EntryValues {
    CKTColor color;
    CKTReal alpha{1.0};
    // This default is not sent: ReadFXGGradientEntry returns before its event when no ratio was
    // accepted.
    CKTReal ratio{0.0};
};
#define GE_AT(Type, member) ORVL_FXG_AT(EntryValues, Type, member)
// The index of "ratio" in kEntryRows. ReadFXGGradientEntry tests bit 2 of the accepted mask (value
// 4) through it, so it must change if the row moves; the name check below does not cover it.
constexpr size_t kRatioRow = 2;
constexpr AttributeRow<EntryValues> kEntryRows[] = {
    {"color", Rule::kColor, GE_AT(CKTColor, color)},
    {"alpha", Rule::kNumberInRange, GE_AT(CKTReal, alpha), nullptr, 0, 1},
    {"ratio", Rule::kNumberInRange, GE_AT(CKTReal, ratio), nullptr, 0, 1},
};
#undef GE_AT
static_assert(RowsFollowTable(kEntryRows, GradientEntryAttrName));

// ---- Matrix -------------------------------------------------------------------------------

#define MX_AT(member) ORVL_FXG_AT(CKTMatrix, CKTReal, member)
// The rows write straight into a CKTMatrix, so an attribute that is left out keeps the value a new
// CKTMatrix starts with.
constexpr AttributeRow<CKTMatrix> kMatrixRows[] = {
    {"a", Rule::kNumber, MX_AT(a)},   {"b", Rule::kNumber, MX_AT(b)},
    {"c", Rule::kNumber, MX_AT(c)},   {"d", Rule::kNumber, MX_AT(d)},
    {"tx", Rule::kNumber, MX_AT(tx)}, {"ty", Rule::kNumber, MX_AT(ty)},
};
#undef MX_AT
static_assert(RowsFollowTable(kMatrixRows, MatrixAttrName));

}  // namespace

::TRSError* ReadFXGSolidColor(OrvalisFXGReaderData& reader, const char* const* attributes) {
    SolidColorValues v;
    ElementPrivAttrs map;
    // Attributes come first, since both the digest and the event below work from v. The mode is 0
    // because no row of this table is refused for particular elements.
    ReadAttributes<kSolidColorRows>(reader, attributes, v, 0, map);
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        AddColorTextToChecksum(v.color, stream, "color", "#000000");
        AddAlphaToChecksum(stream, v.alpha);
    }
    // The event takes the alpha by address, so it needs a local that lives through the call.
    const TaggedReal alpha = TaggedRealFromReal(v.alpha);
    return Event<fxg::entry::WriteSolidColor>(reader, v.color.red, v.color.green, v.color.blue,
                                              &alpha, PrivArgument(map));
}

::TRSError* ReadFXGSolidColorStroke(OrvalisFXGReaderData& reader, const char* const* attributes) {
    StrokeValues v;
    ElementPrivAttrs map;
    ReadAttributes<kStrokeRows>(reader, attributes, v, 0, map);
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        AddStrokeToChecksum(v.stroke, stream);
        AddColorTextToChecksum(v.color, stream, "color", "#000000");
        AddAlphaToChecksum(stream, v.alpha);
    }
    const TaggedReal alpha = TaggedRealFromReal(v.alpha);
    // The pack s... puts the six stroke values ahead of the color. The temporary FlatStroke lives
    // to the end of the full expression, so its pointers stay valid until the event has returned.
    return FlatStroke(v.stroke).With([&](auto... s) {
        return Event<fxg::entry::WriteSolidColorStroke>(reader, s..., v.color.red, v.color.green,
                                                        v.color.blue, &alpha, PrivArgument(map));
    });
}

::TRSError* ReadFXGGradient(OrvalisFXGReaderData& reader, const char* const* attributes) {
    // The four gradients share this reader, and the element id that StartElement set before the
    // call tells them apart.
    const auto id = static_cast<uint32_t>(reader.currentElementId);
    const uint8_t mode = GradientMode(id);
    // Leaves before any attribute is read, so another element is neither digested nor reported
    // here.
    if (mode == 0) return nullptr;
    GradientValues v;
    ElementPrivAttrs map;
    // The mode goes to the interpreter so that the rows built with Only can be refused for this
    // gradient.
    ReadAttributes<kGradientRows>(reader, attributes, v, mode, map);
    // A stroke is a mode without a fill bit: 4 & 3 and 8 & 3 are 0, while 1 & 3 and 2 & 3 are not.
    const bool stroke = (mode & kFills) == 0;
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // The stroke goes into the stream ahead of the gradient. The digest depends on this order,
        // so swapping the two would change the digests of gradient strokes.
        if (stroke) AddStrokeToChecksum(v.stroke, stream);
        AddGradientToChecksum(v.gradient, stream);
    }
    const COVGradient& g = v.gradient;
    const TaggedReal x = TaggedRealFromReal(g.x);
    const TaggedReal y = TaggedRealFromReal(g.y);
    const TaggedReal scaleX = TaggedRealFromReal(g.scaleX);
    const TaggedReal scaleY = TaggedRealFromReal(g.scaleY);
    const TaggedReal rotation = TaggedRealFromReal(g.rotation);
    const TaggedReal focal = TaggedRealFromReal(g.focalPointRatio);
    OrvalisPrivAttrs* priv = PrivArgument(map);
    switch (mode) {
        // The linear events leave out scaleY and the focal point, although both were converted
        // above.
        case kLinearFill:
            return Event<fxg::entry::BeginLinearGradient>(reader, &x, &y, &scaleX, &rotation,
                                                          g.spreadMethod, g.interpolationMethod,
                                                          priv);
        case kRadialFill:
            return Event<fxg::entry::BeginRadialGradient>(reader, &x, &y, &scaleX, &scaleY,
                                                          &rotation, g.spreadMethod,
                                                          g.interpolationMethod, &focal, priv);
        case kLinearStroke:
            return FlatStroke(v.stroke).With([&](auto... s) {
                return Event<fxg::entry::BeginLinearGradientStroke>(
                    reader, s..., &x, &y, &scaleX, &rotation, g.spreadMethod,
                    g.interpolationMethod, priv);
            });
        // Stands for kRadialStroke: mode 0 has already returned and the other three modes have
        // their own cases.
        default:
            return FlatStroke(v.stroke).With([&](auto... s) {
                return Event<fxg::entry::BeginRadialGradientStroke>(
                    reader, s..., &x, &y, &scaleX, &scaleY, &rotation, g.spreadMethod,
                    g.interpolationMethod, &focal, priv);
            });
    }
}

::TRSError* ReadFXGGradientEntry(OrvalisFXGReaderData& reader, const char* const* attributes) {
    EntryValues v;
    ElementPrivAttrs map;
    const uint64_t accepted =
        ReadAttributes<kEntryRows>(reader, attributes, v, 0, map);
    // The result of ReadAttributes has one bit for each row, so a clear bit 2 means that no ratio
    // was accepted. The entry is then reported and left out of both the digest and the events.
    if ((accepted & (uint64_t{1} << kRatioRow)) == 0) {
        ReportFXGError(reader, kFXGReaderRequiredAttributeMissing, "ratio", nullptr, kDomain);
        return nullptr;
    }
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // Written without comparing it to a default, unlike alpha: ratio is required, so an
        // explicit 0 also belongs in the digest.
        AddNamedRealToChecksum(stream, "ratio", v.ratio.GetValue());
        AddColorTextToChecksum(v.color, stream, "color", "#000000");
        AddAlphaToChecksum(stream, v.alpha);
    }
    const TaggedReal ratio = TaggedRealFromReal(v.ratio);
    const TaggedReal alpha = TaggedRealFromReal(v.alpha);
    return Event<fxg::entry::WriteGradientEntry>(reader, &ratio, v.color.red, v.color.green,
                                                 v.color.blue, &alpha, PrivArgument(map));
}

::TRSError* ReadFXGMatrix(OrvalisFXGReaderData& reader, const char* const* attributes) {
    // The attribute names are those of the Matrix element, so a call for another element must not
    // read them.
    if (reader.currentElementId != static_cast<int32_t>(fxg::kMatrix)) return nullptr;
    CKTMatrix m;
    ElementPrivAttrs map;
    ReadAttributes<kMatrixRows>(reader, attributes, m, 0, map);
    // Digested as a whole from the values read, before the six members are converted for the
    // event.
    if (reader.checksumStream.IsHashing()) AddMatrixToChecksum(m, reader.checksumStream);
    const TaggedReal a = TaggedRealFromReal(m.a);
    const TaggedReal b = TaggedRealFromReal(m.b);
    const TaggedReal c = TaggedRealFromReal(m.c);
    const TaggedReal d = TaggedRealFromReal(m.d);
    const TaggedReal tx = TaggedRealFromReal(m.tx);
    const TaggedReal ty = TaggedRealFromReal(m.ty);
    return Event<fxg::entry::WriteMatrix>(reader, &a, &b, &c, &d, &tx, &ty, PrivArgument(map));
}

}  // namespace orvl::fxg_reader
