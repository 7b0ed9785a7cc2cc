// The readers of the shapes (Rect, Ellipse, Line, Path with its path data)
// and of the bitmaps (BitmapImage, BitmapFill).
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/group_checksums.h"
#include "frame/xmlwriter/path_data.h"
#include "fxg/fxg_reader_internal.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::fxg_reader {

namespace {

// Turns the attributes of Rect, Ellipse, Line, Path, BitmapImage and BitmapFill start tags into
// host events. Constant row tables tell ReadAttributes which member of a values record an
// attribute fills and which rule checks it. A reader then hashes that record if the reader's
// checksumStream is hashing, converts the numbers to tagged reals and sends a Begin event, whose
// answer it returns. A Path with data also sends path events after its Begin event. The defaults
// in the records and the skip tests of the checksum helpers must agree, or an omitted attribute
// would change the checksum.
constexpr double kInf = HUGE_VAL;

// The display rows every shape and the bitmap image share, over a record
// whose member `group` is the group attributes.
#define ORVL_FXG_DISPLAY_ROWS(V, idRule)                                                      \
    {"rotation", Rule::kNumber, ORVL_FXG_AT(V, CKTReal, group.rotation)},                     \
    {"scaleX", Rule::kNumber, ORVL_FXG_AT(V, CKTReal, group.scaleX)},                         \
    {"scaleY", Rule::kNumber, ORVL_FXG_AT(V, CKTReal, group.scaleY)},                         \
    {"x", Rule::kNumber, ORVL_FXG_AT(V, CKTReal, group.x)},                                   \
    {"y", Rule::kNumber, ORVL_FXG_AT(V, CKTReal, group.y)},                                   \
    {"blendMode", Rule::kBlendMode, ORVL_FXG_AT(V, uint32_t, group.blendMode)},               \
    {"alpha", Rule::kNumberInRange, ORVL_FXG_AT(V, CKTReal, group.alpha), nullptr, 0, 1},     \
    {"id", idRule, ORVL_FXG_AT(V, const char*, group.id)},                                    \
    {"maskType", Rule::kEnum, ORVL_FXG_AT(V, uint32_t, group.maskType), &FXGMaskTypeName},    \
    {"visible", Rule::kBool, ORVL_FXG_AT(V, bool, group.visible)},                            \
    {"luminosityInvert", Rule::kBool, ORVL_FXG_AT(V, bool, group.luminosityInvert)},          \
    {"luminosityClip", Rule::kBool, ORVL_FXG_AT(V, bool, group.luminosityClip)}

// ---- Shapes -------------------------------------------------------------------------

struct ShapeValues {
    CFXGGroupAttributes group;
    CKTReal width{0.0}, height{0.0};
    // Zero by default, while the corners below start undefined. A corner radius of 0 can therefore
    // be told from an absent one, but a radiusX of 0 cannot.
    CKTReal radiusX{0.0}, radiusY{0.0};
    // The corners in the order of the event and the checksum.
    CKTReal corners[8] = {kUndefinedReal, kUndefinedReal, kUndefinedReal, kUndefinedReal,
                          kUndefinedReal, kUndefinedReal, kUndefinedReal, kUndefinedReal};
    CKTReal line[4] = {0.0, 0.0, 0.0, 0.0};  // xFrom, yFrom, xTo, yTo
    const char* data = nullptr;
    uint32_t winding = 0;  // evenOdd
};

using ShapeRow = AttributeRow<ShapeValues>;

// A geometry row: a number that the named shapes do not take (code 9, then
// read all the same).
constexpr ShapeRow Geometry(const char* name, void* (*at)(ShapeValues&), uint8_t notOn,
                            Rule rule = Rule::kNumber, double lo = -kInf) {
    // The upper limit is fixed at kInf, so a row can only raise the lower one. Width and height
    // pass 0 and so accept 0 up to infinity.
    return ShapeRow{name, rule, at, nullptr, lo, kInf, notOn, Refused::kRead};
}

// These masks list the shapes that refuse an attribute, not those that take it. Sizes belong to
// Rect and Ellipse, radii to Rect alone, end points to Line alone.
constexpr uint8_t kNotOnLineOrPath = kModeLine | kModePath;
constexpr uint8_t kNotOnRadii = kModeEllipse | kModeLine | kModePath;
constexpr uint8_t kNotOnEnds = kModeEllipse | kModePath | kModeRect;

#define S_AT(Type, member) ORVL_FXG_AT(ShapeValues, Type, member)
// One table serves all four shapes, and the mode that ReadFXGShape passes decides which rows are
// refused. The data row names no refusing shape, but a value stored there for another shape is
// neither hashed nor sent.
constexpr ShapeRow kShapeRows[] = {
    ORVL_FXG_DISPLAY_ROWS(ShapeValues, Rule::kIdentifier),
    // A negative size is reported and kept.
    Geometry("width", S_AT(CKTReal, width), kNotOnLineOrPath, Rule::kNumberInRange, 0),
    Geometry("height", S_AT(CKTReal, height), kNotOnLineOrPath, Rule::kNumberInRange, 0),
    Geometry("radiusX", S_AT(CKTReal, radiusX), kNotOnRadii),
    Geometry("radiusY", S_AT(CKTReal, radiusY), kNotOnRadii),
    Geometry("topLeftRadiusX", S_AT(CKTReal, corners[0]), kNotOnRadii),
    Geometry("topLeftRadiusY", S_AT(CKTReal, corners[1]), kNotOnRadii),
    Geometry("topRightRadiusX", S_AT(CKTReal, corners[2]), kNotOnRadii),
    Geometry("topRightRadiusY", S_AT(CKTReal, corners[3]), kNotOnRadii),
    Geometry("bottomRightRadiusX", S_AT(CKTReal, corners[4]), kNotOnRadii),
    Geometry("bottomRightRadiusY", S_AT(CKTReal, corners[5]), kNotOnRadii),
    Geometry("bottomLeftRadiusX", S_AT(CKTReal, corners[6]), kNotOnRadii),
    Geometry("bottomLeftRadiusY", S_AT(CKTReal, corners[7]), kNotOnRadii),
    Geometry("xFrom", S_AT(CKTReal, line[0]), kNotOnEnds),
    Geometry("yFrom", S_AT(CKTReal, line[1]), kNotOnEnds),
    Geometry("xTo", S_AT(CKTReal, line[2]), kNotOnEnds),
    Geometry("yTo", S_AT(CKTReal, line[3]), kNotOnEnds),
    {"data", Rule::kText, S_AT(const char*, data)},
    {"winding", Rule::kEnum, S_AT(uint32_t, winding), &FXGWindingName, -kInf, kInf,
     kModeRect | kModeEllipse | kModeLine, Refused::kRead},
    {"includeIn", Rule::kDropped, nullptr},
    {"excludeFrom", Rule::kDropped, nullptr},
};
#undef S_AT

// The names of the corner and end-point values, for the checksum.
constexpr const char* kCornerNames[8] = {
    "topLeftRadiusX",     "topLeftRadiusY",     "topRightRadiusX",   "topRightRadiusY",
    "bottomRightRadiusX", "bottomRightRadiusY", "bottomLeftRadiusX", "bottomLeftRadiusY"};
// Runs parallel to ShapeValues::line, as kCornerNames does to corners. AddShapeToChecksum pairs
// them by index, so the orders must change together.
constexpr const char* kLineNames[4] = {"xFrom", "yFrom", "xTo", "yTo"};

// Gives the mode bit that the notOn masks are tested against. 0 means the id is not one of the
// four shapes, and ReadFXGShape then stops before reading attributes.
uint8_t ShapeMode(uint32_t id) {
    switch (id) {
        case fxg::kRect: return kModeRect;
        case fxg::kEllipse: return kModeEllipse;
        case fxg::kLine: return kModeLine;
        case fxg::kPath: return kModePath;
        default: return 0;
    }
}

// For members whose default is 0: an explicit 0 hashes the same as an absent attribute.
void AddNonZero(OrvalisBinBufferedOStream& stream, const char* name, const CKTReal& value) {
    if (value.GetValue() != 0) stream.WriteNamedDouble(name, value.GetValue());
}

// For members whose default is kUndefinedReal: an explicit 0 is written to the checksum and only
// an absent value is left out.
void AddDefined(OrvalisBinBufferedOStream& stream, const char* name, const CKTReal& value) {
    if (!IsUndefinedReal(value.GetValue())) stream.WriteNamedDouble(name, value.GetValue());
}

// Reports a fault in a Path's data.
void ReportBadPathData(OrvalisFXGReaderData& reader, const char* data) {
    ReportFXGError(reader, kFXGReaderInvalidValue, "data", data, kDomain);
}

// Hashes the group attributes first, then only the members that belong to the shape. Names, order
// and skip tests all shape the digest, so changing one changes the checksum of the same document.
void AddShapeToChecksum(OrvalisFXGReaderData& reader, uint32_t id, const ShapeValues& v,
                        size_t dataLength) {
    auto& stream = reader.checksumStream;
    AddGroupAttributesToChecksum(v.group, stream);
    switch (id) {
        case fxg::kRect:
            AddNonZero(stream, "width", v.width);
            AddNonZero(stream, "height", v.height);
            AddNonZero(stream, "radiusX", v.radiusX);
            AddNonZero(stream, "radiusY", v.radiusY);
            for (size_t i = 0; i < 8; ++i) AddDefined(stream, kCornerNames[i], v.corners[i]);
            break;
        case fxg::kEllipse:
            AddNonZero(stream, "width", v.width);
            AddNonZero(stream, "height", v.height);
            break;
        case fxg::kLine:
            for (size_t i = 0; i < 4; ++i) AddNonZero(stream, kLineNames[i], v.line[i]);
            break;
        case fxg::kPath:
            // Winding 0 is the record's default and is left out, like the zero sizes above.
            if (v.winding != 0) stream.WriteNamedByte("winding", static_cast<uint8_t>(v.winding));
            if (dataLength != 0) {
                stream.WriteString("data");
                // The data is hashed as the segments the parser hands to this handler, not as raw
                // text. This parse is separate from the one in SendPathData, so each reports a
                // parse failure by itself.
                PathDataChecksumHandler segments(&stream);
                if (ParsePathData(v.data, dataLength, &segments, nullptr) != 0) {
                    ReportBadPathData(reader, v.data);
                }
            }
            break;
        default: break;
    }
}

// A Path's data as path events. The first non-null answer of a segment is
// reported and ends the segments; the end of the path data still goes out.
void SendPathData(OrvalisFXGReaderData& reader, const char* data, size_t length,
                  const NameParts& name) {
    // A non-null answer to the begin event is reported and skips the parse, but the end event
    // below is still sent, so the host sees the pair closed.
    if (::TRSError* begun = Event<fxg::entry::BeginPathData>(reader)) {
        ReportHostAnswer(reader, begun, name);
    } else {
        ::TRSError* answer = nullptr;
        // Two results come back: the host's answer through the pointer and the parser's own
        // verdict as the return value. They are checked separately, so both can be reported.
        const int32_t parsed =
            ParsePathData(data, length, reader.fxgEventHandle, reader.fxgEventTable, &answer);
        if (answer != nullptr) ReportHostAnswer(reader, answer, name);
        if (parsed != 0) ReportBadPathData(reader, data);
    }
    if (::TRSError* ended = Event<fxg::entry::EndPathData>(reader)) {
        ReportHostAnswer(reader, ended, name);
    }
}

// ---- Bitmaps --------------------------------------------------------------------------

struct BitmapImageValues {
    CFXGGroupAttributes group;
    // Undefined by default, unlike the sizes of a shape, so a width of 0 enters the checksum and
    // an absent one does not.
    CKTReal width{kUndefinedReal}, height{kUndefinedReal};
    const char* source = nullptr;
    uint32_t fillMode = 2;  // scale
};

#define BI_AT(Type, member) ORVL_FXG_AT(BitmapImageValues, Type, member)
// Shares the display rows with the shapes, but checks the id with kCheckedIdentifier where the
// shapes use kIdentifier.
constexpr AttributeRow<BitmapImageValues> kBitmapImageRows[] = {
    ORVL_FXG_DISPLAY_ROWS(BitmapImageValues, Rule::kCheckedIdentifier),
    {"width", Rule::kNumberInRange, BI_AT(CKTReal, width), nullptr, 0, kInf},
    {"height", Rule::kNumberInRange, BI_AT(CKTReal, height), nullptr, 0, kInf},
    {"source", Rule::kEmbedSource, BI_AT(const char*, source)},
    {"fillMode", Rule::kEnum, BI_AT(uint32_t, fillMode), &FXGFillModeName},
    // Named but not taken.
    {"includeIn", Rule::kDropped, nullptr, nullptr, -kInf, kInf, kModeAlways},
    {"excludeFrom", Rule::kDropped, nullptr, nullptr, -kInf, kInf, kModeAlways},
};
#undef BI_AT

struct BitmapFillValues {
    // A fill has no group attributes, so it carries its own placement. Position and scale start
    // undefined and are hashed with AddDefined, while rotation starts at 0 and is hashed with
    // AddNonZero.
    CKTReal x{kUndefinedReal}, y{kUndefinedReal};
    uint32_t fillMode = 2;
    CKTReal rotation{0.0};
    CKTReal scaleX{kUndefinedReal}, scaleY{kUndefinedReal};
    const char* source = nullptr;
};

#define BF_AT(Type, member) ORVL_FXG_AT(BitmapFillValues, Type, member)
constexpr AttributeRow<BitmapFillValues> kBitmapFillRows[] = {
    {"x", Rule::kNumber, BF_AT(CKTReal, x)},
    {"y", Rule::kNumber, BF_AT(CKTReal, y)},
    {"fillMode", Rule::kEnum, BF_AT(uint32_t, fillMode), &FXGFillModeName},
    {"rotation", Rule::kNumber, BF_AT(CKTReal, rotation)},
    {"scaleX", Rule::kNumber, BF_AT(CKTReal, scaleX)},
    {"scaleY", Rule::kNumber, BF_AT(CKTReal, scaleY)},
    {"source", Rule::kEmbedSource, BF_AT(const char*, source)},
};
#undef BF_AT

#undef ORVL_FXG_DISPLAY_ROWS

// A required source that did not pass: code 3, and no event.
bool HasSource(OrvalisFXGReaderData& reader, const char* source) {
    // Both bitmap readers ask this before they hash or send anything, so an element without a
    // usable source adds none of its attributes to the checksum.
    if (source != nullptr) return true;
    ReportFXGError(reader, kFXGReaderRequiredAttributeMissing, "source", nullptr, kDomain);
    return false;
}

// "source" and the source in its normalised form.
void AddSourceToChecksum(OrvalisBinBufferedOStream& stream, const char* source) {
    std::string normalised;
    // The strlen needs a non-null source, which HasSource has established for both callers.
    ParseEmbedSource(source, std::strlen(source), normalised);
    stream.WriteNamedString("source", normalised.c_str());
}

void AddFillModeToChecksum(OrvalisBinBufferedOStream& stream, uint32_t fillMode) {
    // 2 is the default in both bitmap records, so writing the default out in the document leaves
    // the checksum as it was. A new default has to be changed here too.
    if (fillMode != 2) stream.WriteNamedByte("fillMode", static_cast<uint8_t>(fillMode));
}

}  // namespace

void ReportHostAnswer(OrvalisFXGReaderData& reader, const ::TRSError* answer,
                      const NameParts& name) {
    const std::string key = name.Key();
    ReportFXGHostRecord(reader, answer, key.c_str());
}

// Tests only the outer form: the opener, matching quotes and the closing parenthesis. The text
// between the quotes is not examined, so even an empty pair passes, and white space outside the
// quotes fails.
bool IsEmbedSource(const char* text) {
    static constexpr std::string_view kOpen = "@Embed(";
    if (text == nullptr) return false;
    const std::string_view s(text);
    // The opener, two quote characters and ")".
    if (s.size() < kOpen.size() + 3 || s.substr(0, kOpen.size()) != kOpen) return false;
    const char quote = s[kOpen.size()];
    if (quote != '\'' && quote != '"') return false;
    // The size test above keeps the two quotes apart. The opener has 7 characters, so at least 10
    // are needed; with 9, a single quote character would sit at index 7 and also at size - 2, and
    // match itself.
    return s[s.size() - 2] == quote && s.back() == ')';
}

::TRSError* ReadFXGShape(OrvalisFXGReaderData& reader, const char* const* attributes,
                         const NameParts& name) {
    // Reads any of the four shapes, chosen by currentElementId, which must be set before the call.
    // An id that is no shape returns null with no event.
    const auto id = static_cast<uint32_t>(reader.currentElementId);
    const uint8_t mode = ShapeMode(id);
    if (mode == 0) return nullptr;
    ShapeValues v;
    ElementPrivAttrs map;
    ReadAttributes<kShapeRows>(reader, attributes, v, mode, map);
    // Length 0 stands for both absent and empty data, which are treated alike from here on.
    const size_t dataLength = v.data != nullptr ? std::strlen(v.data) : 0;
    // Hashing comes before the event, so the checksum covers the attributes whatever the host
    // answers.
    if (reader.checksumStream.IsHashing()) AddShapeToChecksum(reader, id, v, dataLength);

    const FlatTLFGroup group(v.group);
    OrvalisPrivAttrs* priv = PrivArgument(map);
    switch (id) {
        case fxg::kRect: {
            // The event takes the numbers by address, and these locals end with the case, so the
            // pointers hold only during the call.
            const TaggedReal width = TaggedRealFromReal(v.width);
            const TaggedReal height = TaggedRealFromReal(v.height);
            const TaggedReal rx = TaggedRealFromReal(v.radiusX);
            const TaggedReal ry = TaggedRealFromReal(v.radiusY);
            TaggedReal c[8];
            for (size_t i = 0; i < 8; ++i) c[i] = TaggedRealFromReal(v.corners[i]);
            // With supplies the group attributes as the leading arguments a..., ahead of the
            // shape's own.
            return group.With([&](auto... a) {
                return Event<fxg::entry::BeginRect>(reader, a..., &width, &height, &rx, &ry, &c[0],
                                                    &c[1], &c[2], &c[3], &c[4], &c[5], &c[6],
                                                    &c[7], priv);
            });
        }
        case fxg::kEllipse: {
            const TaggedReal width = TaggedRealFromReal(v.width);
            const TaggedReal height = TaggedRealFromReal(v.height);
            return group.With([&](auto... a) {
                return Event<fxg::entry::BeginEllipse>(reader, a..., &width, &height, priv);
            });
        }
        case fxg::kLine: {
            TaggedReal e[4];
            for (size_t i = 0; i < 4; ++i) e[i] = TaggedRealFromReal(v.line[i]);
            return group.With([&](auto... a) {
                return Event<fxg::entry::BeginLine>(reader, a..., &e[0], &e[1], &e[2], &e[3],
                                                    priv);
            });
        }
        // Only Path gets past the switch: the other three shapes return from their cases, and mode
        // 0 has returned earlier.
        default: break;
    }
    // Empty data goes to the host as null, and no path events follow it.
    const char* data = dataLength != 0 ? v.data : nullptr;
    ::TRSError* begun = group.With([&](auto... a) {
        return Event<fxg::entry::BeginPath>(reader, a..., v.winding, data, priv);
    });
    // Segments are sent only if BeginPath gave no answer. Answers to the path events are reported
    // inside SendPathData, so the caller sees only the answer to BeginPath.
    if (begun == nullptr && data != nullptr) SendPathData(reader, data, dataLength, name);
    return begun;
}

::TRSError* ReadFXGBitmapImage(OrvalisFXGReaderData& reader, const char* const* attributes) {
    BitmapImageValues v;
    ElementPrivAttrs map;
    ReadAttributes<kBitmapImageRows>(reader, attributes, v, 0, map);
    // The null returned here looks like an event without an answer; the missing source shows only
    // in the report made by HasSource.
    if (!HasSource(reader, v.source)) return nullptr;
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        AddGroupAttributesToChecksum(v.group, stream);
        AddSourceToChecksum(stream, v.source);
        AddDefined(stream, "width", v.width);
        AddDefined(stream, "height", v.height);
        AddFillModeToChecksum(stream, v.fillMode);
    }
    const TaggedReal width = TaggedRealFromReal(v.width);
    const TaggedReal height = TaggedRealFromReal(v.height);
    // The temporary group lives until the end of the full expression, so it outlasts the event
    // made inside With.
    return FlatTLFGroup(v.group).With([&](auto... a) {
        return Event<fxg::entry::BeginBitmapImage>(reader, a..., v.source, &width, &height,
                                                   v.fillMode, PrivArgument(map));
    });
}

::TRSError* ReadFXGBitmapFill(OrvalisFXGReaderData& reader, const char* const* attributes) {
    BitmapFillValues v;
    ElementPrivAttrs map;
    ReadAttributes<kBitmapFillRows>(reader, attributes, v, 0, map);
    if (!HasSource(reader, v.source)) return nullptr;
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // The source is hashed first and without a skip test, since it is known to be present. The
        // members after it are left out when they hold their defaults.
        AddSourceToChecksum(stream, v.source);
        AddDefined(stream, "x", v.x);
        AddDefined(stream, "y", v.y);
        AddFillModeToChecksum(stream, v.fillMode);
        AddNonZero(stream, "rotation", v.rotation);
        AddDefined(stream, "scaleX", v.scaleX);
        AddDefined(stream, "scaleY", v.scaleY);
    }
    const TaggedReal x = TaggedRealFromReal(v.x);
    const TaggedReal y = TaggedRealFromReal(v.y);
    const TaggedReal rotation = TaggedRealFromReal(v.rotation);
    const TaggedReal scaleX = TaggedRealFromReal(v.scaleX);
    const TaggedReal scaleY = TaggedRealFromReal(v.scaleY);
    return Event<fxg::entry::BeginBitmapFill>(reader, v.source, &x, &y, v.fillMode, &rotation,
                                              &scaleX, &scaleY, PrivArgument(map));
}

}  // namespace orvl::fxg_reader
