// The attribute-table interpreter and the readers of Graphic, Group and
// PlaceObject, Definition and VariantContent.
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "frame/base/number_text.h"
#include "frame/context/element_stack.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/group_checksums.h"
#include "fxg/fxg_reader_internal.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::fxg_reader {

// ---- Rules ----------------------------------------------------------------------

namespace {

// Accepts an ASCII letter or '_' followed by letters, digits or '_': "_a1" passes, while "1a",
// "a-b", null and empty text fail.
bool IsSymbolName(const char* text) {
    static constexpr std::string_view kFirst =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    if (text == nullptr || *text == '\0' || kFirst.find(*text) == std::string_view::npos) {
        return false;
    }
    for (const char* c = text + 1; *c != '\0'; ++c) {
        if (kFirst.find(*c) == std::string_view::npos && (*c < '0' || *c > '9')) return false;
    }
    return true;
}

// A number text (IsNumberText without percent) and its value; the common
// short forms in one pass.
bool ReadNumber(const char* text, double& value) {
    // Two quicker parsers get the first try. Text that both decline must pass IsNumberText before
    // ParseStrictNumber supplies the value. On a false return the caller must not use value.
    if (ScanShortDecimalText(text, value)) return true;
    bool percent = false;
    if (ParsePlainNumber(text, false, value, percent)) return true;
    if (!IsNumberText(text, 0, false)) return false;
    value = ParseStrictNumber(text);
    return true;
}

// The leading integer part of a number text, saturated at 32 bits.
int32_t LeadingInteger(const char* text) {
    // Cuts toward zero, so "2.9" gives 2 and "-2.9" gives -2.
    const double value = std::trunc(ParseStrictNumber(text));
    // The negated test also catches NaN, which fails every comparison; it becomes the minimum here
    // and so never reaches the cast, where it would be undefined behaviour.
    if (!(value >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

// Converts one attribute value by its rule and stores it through target. Since target is untyped,
// a row must pair its rule with a member of the type that the case casts to, such as int32_t for
// kInteger or uint32_t for kEnum; a mismatch compiles and corrupts memory. words is used by kEnum
// alone and failCode by kInteger alone. True means that the attribute counts as accepted, false
// that it does not.
bool ApplyRule(OrvalisFXGReaderData& reader, const char* name, const char* value, Rule rule,
               void* target, const NameTable* words, double lo, double hi, uint32_t failCode) {
    auto fail = [&](uint32_t code) {
        ReportFXGError(reader, code, name, value, kDomain);
        return false;
    };
    switch (rule) {
        case Rule::kNumber:
        case Rule::kNumberInRange: {
            double v = 0;
            if (!ReadNumber(value, v)) return fail(kFXGReaderInvalidValue);
            // The raw text goes along with the number. StoreNumber deals with the range, and the
            // attribute counts as accepted whatever it decides.
            StoreNumber(reader, name, value, v, target, rule == Rule::kNumberInRange, lo, hi);
            return true;
        }
        case Rule::kPercent:
            if (!IsNumberText(value, 0, true)) return fail(kFXGReaderInvalidValue);
            *static_cast<CTLFDoublePercentUnion*>(target) = CTLFDoublePercentUnion(value);
            return true;
        case Rule::kInteger: {
            // Fractions pass the text check and are cut before the range test. With bounds 1 to 3,
            // "2.9" stores 2 and "3.9" stores 3, while "0.5" becomes 0 and fails. A huge number
            // saturates first and then fails the upper bound. A failure leaves the target as it
            // was.
            if (!IsNumberText(value, 0, false)) return fail(failCode);
            const int32_t v = LeadingInteger(value);
            if (v < lo || v > hi) return fail(failCode);
            *static_cast<int32_t*>(target) = v;
            return true;
        }
        case Rule::kBool:
            if (!ParseBool(value, *static_cast<bool*>(target))) return fail(kFXGReaderInvalidValue);
            return true;
        case Rule::kEnum: {
            uint32_t index = 0;
            // What gets stored is the word's position in the name list, not its text.
            if (!FindInNameList(words->names, value, index)) return fail(kFXGReaderInvalidValue);
            *static_cast<uint32_t*>(target) = index;
            return true;
        }
        case Rule::kColor: {
            auto& color = *static_cast<CKTColor*>(target);
            if (!ParseColor(value, color.red, color.green, color.blue, false)) {
                // A refused colour ends as black and not as the member's preset, so a bad
                // highlightColor on a bevel replaces the preset white.
                color.red = color.green = color.blue = 0;
                return fail(kFXGReaderInvalidColor);
            }
            return true;
        }
        // Stores before checking and returns true even after the report, so a malformed identifier
        // is flagged but kept. kCheckedIdentifier below stores nothing in that case.
        case Rule::kIdentifier:
            *static_cast<const char**>(target) = value;
            if (!IsIdentifierText(value)) fail(kFXGReaderInvalidValue);
            return true;
        case Rule::kBlendMode:
            if (!ParseBlendMode(value, static_cast<uint32_t*>(target))) {
                return fail(kFXGReaderInvalidValue);
            }
            return true;
        case Rule::kCheckedIdentifier:
            if (!IsIdentifierText(value)) return fail(kFXGReaderInvalidValue);
            *static_cast<const char**>(target) = value;
            return true;
        case Rule::kEmbedSource:
            if (!IsEmbedSource(value)) return fail(kFXGReaderBadEmbed);
            *static_cast<const char**>(target) = value;
            return true;
        // As in the other text rules, the pointer itself is stored and not a copy, so the value
        // can be used only while the attribute array is alive.
        case Rule::kText:
            *static_cast<const char**>(target) = value;
            return true;
        case Rule::kSymbolName:
            // Fails without a report. The target keeps its null, which ReadFXGDefinition then
            // reports as a missing name.
            if (!IsSymbolName(value)) return false;
            *static_cast<const char**>(target) = value;
            return true;
        // Counts as accepted with nothing stored, which is why rows with this rule may have no
        // target accessor.
        case Rule::kDropped:
            return true;
    }
    return false;
}

// ---- Graphic ----------------------------------------------------------------------

namespace {

// The presets stand for absent attributes. The view sizes start as the undefined value so that the
// checksum can tell a missing size from a given one.
struct GraphicValues {
    CFXGGroupAttributes group;
    CKTReal version{1.0};
    CKTReal viewHeight{kUndefinedReal};
    CKTReal viewWidth{kUndefinedReal};
};

#define G_AT(Type, member) ORVL_FXG_AT(GraphicValues, Type, member)
using GraphicRow = AttributeRow<GraphicValues>;
// Serves both as an index into kGraphicRows and as the bit number in the accepted mask, so it has
// to follow the row when the table changes; the static_assert below stops the build if it doesn't.
constexpr size_t kVersionRow = 6;
constexpr GraphicRow kGraphicRows[] = {
    {"scaleGridLeft", Rule::kNumber, G_AT(CKTReal, group.scaleGridLeft)},
    {"scaleGridRight", Rule::kNumber, G_AT(CKTReal, group.scaleGridRight)},
    {"scaleGridTop", Rule::kNumber, G_AT(CKTReal, group.scaleGridTop)},
    {"scaleGridBottom", Rule::kNumber, G_AT(CKTReal, group.scaleGridBottom)},
    {"viewHeight", Rule::kNumber, G_AT(CKTReal, viewHeight)},
    {"viewWidth", Rule::kNumber, G_AT(CKTReal, viewWidth)},
    {"version", Rule::kNumber, G_AT(CKTReal, version)},
    {"maskType", Rule::kEnum, G_AT(uint32_t, group.maskType), &FXGMaskTypeName},
    {"luminosityInvert", Rule::kBool, G_AT(bool, group.luminosityInvert)},
    {"luminosityClip", Rule::kBool, G_AT(bool, group.luminosityClip)},
};
#undef G_AT
static_assert(std::string_view(kGraphicRows[kVersionRow].name) == "version");

// The document's version from the attribute's value: cut to hundredths, its
// major and minor parts, and the comparison with the library's.
void TakeVersion(OrvalisFXGReaderData& reader, CKTReal& version) {
    // Hundredths are kept and the rest is cut off, not rounded: 2.259 becomes 2.25.
    const double v = std::floor(version.GetValue() * 100) / 100;
    reader.documentVersion = v;
    reader.documentMajor = std::trunc(v);
    // The minor part is counted in tenths and may keep one decimal: 1.5 gives major 1 and minor 5,
    // and 2.25 gives major 2 and minor 2.5. The supported minor must be on the same scale for the
    // comparison below.
    reader.documentMinor = std::floor((v - reader.documentMajor) * 100) / 10;
    // The cut value replaces the parsed one, while the original text stays with it for error
    // reports.
    version = CKTReal(v, version.GetText());
    uint32_t code = 0;
    // The minor parts are compared only when the majors are equal. With 2 and 4 supported, 3.0 is
    // a newer major and 2.5 a newer minor, 1.5 passes although its minor is above 4, and 0.5 is
    // invalid. The code is only reported, so reading goes on whenever ReportFXGError returns.
    if (reader.documentMajor > reader.supportedMajor) {
        code = kFXGReaderMajorVersionNewer;
    } else if (reader.documentMajor == reader.supportedMajor &&
               reader.documentMinor > reader.supportedMinor) {
        code = kFXGReaderMinorVersionNewer;
    } else if (reader.documentMajor < 1) {
        code = kFXGReaderInvalidVersion;
    }
    if (code != 0) ReportFXGError(reader, code, "version", version.GetText(), kDomain);
}

}  // namespace

::TRSError* ReadFXGGraphic(OrvalisFXGReaderData& reader, const char* const* attributes) {
    GraphicValues v;
    ElementPrivAttrs map;
    const uint64_t accepted =
        ReadAttributes<kGraphicRows>(reader, attributes, v, 0, map);
    // Without the version's bit the preset 1.0 is not used: the method reports the attribute as
    // missing and returns null before any BeginGraphic event.
    if ((accepted & (uint64_t{1} << kVersionRow)) == 0) {
        ReportFXGError(reader, kFXGReaderRequiredAttributeMissing, "version", nullptr, kDomain);
        return nullptr;
    }
    // Has to run before the checksum and the event, since both use the cut version that it writes
    // back.
    TakeVersion(reader, v.version);
    auto& stream = reader.checksumStream;
    // The order of these writes is part of the checksum, so moving one changes the result for the
    // same document. A view size is hashed only when it was given.
    if (stream.IsHashing()) {
        AddGroupAttributesToChecksum(v.group, stream);
        stream.WriteNamedDouble("version", v.version.GetValue());
        if (!IsUndefinedReal(v.viewHeight.GetValue())) {
            stream.WriteNamedDouble("viewHeight", v.viewHeight.GetValue());
        }
        if (!IsUndefinedReal(v.viewWidth.GetValue())) {
            stream.WriteNamedDouble("viewWidth", v.viewWidth.GetValue());
        }
    }
    // The event takes addresses, so the converted values are kept in locals that live until it
    // returns.
    const TaggedReal left = TaggedRealFromReal(v.group.scaleGridLeft);
    const TaggedReal right = TaggedRealFromReal(v.group.scaleGridRight);
    const TaggedReal top = TaggedRealFromReal(v.group.scaleGridTop);
    const TaggedReal bottom = TaggedRealFromReal(v.group.scaleGridBottom);
    // The version goes as a whole TaggedReal, read through its leading double.
    const TaggedReal version = TaggedRealFromReal(v.version);
    // An absent size is still passed, as the undefined value, although the checksum leaves it out.
    const TaggedReal height = TaggedRealFromReal(v.viewHeight);
    const TaggedReal width = TaggedRealFromReal(v.viewWidth);
    return Event<fxg::entry::BeginGraphic>(
        reader, &left, &right, &top, &bottom, &version.value, &height, &width, v.group.maskType,
        FlagArgument(v.group.luminosityInvert), FlagArgument(v.group.luminosityClip),
        PrivArgument(map));
}

// ---- Group and PlaceObject ----------------------------------------------------------

namespace {

#define GR_AT(Type, member) ORVL_FXG_AT(CFXGGroupAttributes, Type, member)
using GroupRow = AttributeRow<CFXGGroupAttributes>;
// Builds a row that is refused on an element directly inside a Definition, where its value is
// skipped as well. Unless bounds are given, they are infinite and limit nothing.
constexpr GroupRow DisplayRow(const char* name, Rule rule, void* (*at)(CFXGGroupAttributes&),
                              const NameTable* words = nullptr, double lo = -HUGE_VAL,
                              double hi = HUGE_VAL) {
    return GroupRow{name, rule, at, words, lo, hi, kModeDefinition, Refused::kSkip};
}
// The rows differ in what follows a refusal. Inside a Definition the display attributes are
// skipped, but an id still has its text stored. The scale grid is refused on PlaceObject and read
// all the same. viewHeight and viewWidth carry kModeAlways and not one of the two bits that
// ReadFXGGroup sets.
constexpr GroupRow kGroupRows[] = {
    DisplayRow("rotation", Rule::kNumber, GR_AT(CKTReal, rotation)),
    DisplayRow("scaleX", Rule::kNumber, GR_AT(CKTReal, scaleX)),
    DisplayRow("scaleY", Rule::kNumber, GR_AT(CKTReal, scaleY)),
    DisplayRow("x", Rule::kNumber, GR_AT(CKTReal, x)),
    DisplayRow("y", Rule::kNumber, GR_AT(CKTReal, y)),
    DisplayRow("blendMode", Rule::kBlendMode, GR_AT(uint32_t, blendMode)),
    DisplayRow("alpha", Rule::kNumberInRange, GR_AT(CKTReal, alpha), nullptr, 0, 1),
    {"id", Rule::kIdentifier, GR_AT(const char*, id), nullptr, -HUGE_VAL, HUGE_VAL,
     kModeDefinition, Refused::kStoreText},
    {"scaleGridLeft", Rule::kNumber, GR_AT(CKTReal, scaleGridLeft), nullptr, -HUGE_VAL, HUGE_VAL,
     kModePlaceObject, Refused::kRead},
    {"scaleGridRight", Rule::kNumber, GR_AT(CKTReal, scaleGridRight), nullptr, -HUGE_VAL,
     HUGE_VAL, kModePlaceObject, Refused::kRead},
    {"scaleGridTop", Rule::kNumber, GR_AT(CKTReal, scaleGridTop), nullptr, -HUGE_VAL, HUGE_VAL,
     kModePlaceObject, Refused::kRead},
    {"scaleGridBottom", Rule::kNumber, GR_AT(CKTReal, scaleGridBottom), nullptr, -HUGE_VAL,
     HUGE_VAL, kModePlaceObject, Refused::kRead},
    DisplayRow("maskType", Rule::kEnum, GR_AT(uint32_t, maskType), &FXGMaskTypeName),
    DisplayRow("visible", Rule::kBool, GR_AT(bool, visible)),
    DisplayRow("luminosityInvert", Rule::kBool, GR_AT(bool, luminosityInvert)),
    DisplayRow("luminosityClip", Rule::kBool, GR_AT(bool, luminosityClip)),
    {"viewHeight", Rule::kDropped, nullptr, nullptr, -HUGE_VAL, HUGE_VAL, kModeAlways},
    {"viewWidth", Rule::kDropped, nullptr, nullptr, -HUGE_VAL, HUGE_VAL, kModeAlways},
    DisplayRow("includeIn", Rule::kDropped, nullptr),
    DisplayRow("excludeFrom", Rule::kDropped, nullptr),
};
#undef GR_AT

}  // namespace

::TRSError* ReadFXGGroup(OrvalisFXGReaderData& reader, const char* const* attributes,
                         const char* name) {
    uint8_t mode = 0;
    // The element being started has not been pushed yet, so the top of the stack is its parent.
    const ElementRecord* parent = TopOpenElement(reader);
    if (parent != nullptr && parent->id == fxg::kDefinition) {
        // A Definition takes one child through this reader, Group and PlaceObject counted
        // together. A second one throws, where the other errors in this method are reported. The
        // count goes up before the attributes are read, so a child that fails later has used the
        // place too.
        if (reader.fxg.definitionGroupCount != 0) ThrowError(kFXGReaderPropertyChildCount);
        ++reader.fxg.definitionGroupCount;
        mode |= kModeDefinition;
    }
    const auto id = static_cast<uint32_t>(reader.currentElementId);
    if (id == fxg::kPlaceObject) mode |= kModePlaceObject;

    CFXGGroupAttributes group;
    ElementPrivAttrs map;
    ReadAttributes<kGroupRows>(reader, attributes, group, mode, map);
    auto& stream = reader.checksumStream;
    // Built after ReadAttributes because it takes its values from the filled group. With then
    // spreads them as the leading arguments of the event, in the order both events share.
    const FlatTLFGroup flat(group);
    if (id == fxg::kGroup) {
        if (stream.IsHashing()) AddGroupAttributesToChecksum(group, stream);
        const TaggedReal left = TaggedRealFromReal(group.scaleGridLeft);
        const TaggedReal right = TaggedRealFromReal(group.scaleGridRight);
        const TaggedReal top = TaggedRealFromReal(group.scaleGridTop);
        const TaggedReal bottom = TaggedRealFromReal(group.scaleGridBottom);
        return flat.With([&](auto... a) {
            return Event<fxg::entry::BeginGroup>(reader, a..., &left, &right, &top, &bottom,
                                                 PrivArgument(map));
        });
    }
    if (id == fxg::kPlaceObject) {
        // The definition name comes from the caller, not from the attribute table. It is checked
        // after the attributes are read, so their errors are reported first, and no event is sent
        // without it.
        if (name == nullptr) {
            ReportFXGError(reader, kFXGReaderRequiredAttributeMissing, "defName", nullptr,
                           kDomain);
            return nullptr;
        }
        if (stream.IsHashing()) {
            // The name is hashed ahead of the attributes and without a label, whereas
            // ReadFXGDefinition writes "name" before its value.
            stream.WriteString(name);
            AddGroupAttributesToChecksum(group, stream);
        }
        return flat.With([&](auto... a) {
            return Event<fxg::entry::BeginPlaceObject>(reader, name, a..., PrivArgument(map));
        });
    }
    // Reached for an id that is neither Group nor PlaceObject; its attributes have been read by
    // then, but no event is sent.
    ReportFXGError(reader, kFXGReaderInvalidElement, nullptr, nullptr, kDomain);
    return nullptr;
}

// ---- Definition --------------------------------------------------------------------

namespace {

struct DefinitionValues {
    const char* name = nullptr;
};
constexpr AttributeRow<DefinitionValues> kDefinitionRows[] = {
    {"name", Rule::kSymbolName, ORVL_FXG_AT(DefinitionValues, const char*, name)},
};

}  // namespace

::TRSError* ReadFXGDefinition(OrvalisFXGReaderData& reader, const char* const* attributes) {
    DefinitionValues v;
    ElementPrivAttrs map;
    ReadAttributes<kDefinitionRows>(reader, attributes, v, 0, map);
    // Covers a refused name as well as an absent one: "1a" fails kSymbolName, leaves the null in
    // place and is reported here as missing.
    if (v.name == nullptr) {
        ReportFXGError(reader, kFXGReaderRequiredAttributeMissing, "name", nullptr, kDomain);
        return nullptr;
    }
    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        stream.WriteString("name");
        stream.WriteString(v.name);
    }
    // The name is listed before the event, so lookups find it whatever the event returns.
    AddDefinitionName(reader.fxg, v.name);
    // Starts the child count of ReadFXGGroup afresh; otherwise the child of a second Definition
    // would be taken for an extra one.
    reader.fxg.definitionGroupCount = 0;
    return Event<fxg::entry::BeginDefinition>(reader, v.name, PrivArgument(map));
}

// ---- VariantContent ----------------------------------------------------------------

namespace {

struct VariantValues {
    const char* uri = nullptr;
    const char* prefix = nullptr;
};
constexpr AttributeRow<VariantValues> kVariantRows[] = {
    {"opdNS", Rule::kText, ORVL_FXG_AT(VariantValues, const char*, uri)},
    {"opdPRE", Rule::kText, ORVL_FXG_AT(VariantValues, const char*, prefix)},
};

}  // namespace

::TRSError* ReadFXGVariantContent(OrvalisFXGReaderData& reader, const char* const* attributes,
                                  bool& declined) {
    VariantValues v;
    ElementPrivAttrs map;
    ReadAttributes<kVariantRows>(reader, attributes, v, 0, map);
    ::TRSError* result =
        Event<fxg::entry::BeginVariantContent>(reader, v.uri, v.prefix, PrivArgument(map));
    // The declined mark is a special return value and not an error record, so it is turned into a
    // flag and a null result. Returning before the pushes matters because a declined element gets
    // no end event.
    declined = result == ORVALIS_FXG_DECLINED;
    if (declined) return nullptr;
    // An absent attribute pushes an empty string, so both namespace stacks grow by one entry
    // whatever was given. An error record from the event does not prevent the pushes, since only
    // the declined mark returns early.
    PushNamespaceURI(reader, v.uri != nullptr ? v.uri : "");
    PushNamespacePrefix(reader, v.prefix != nullptr ? v.prefix : "");
    reader.insideVariantContent = 1;
    return result;
}

}  // namespace orvl::fxg_reader
