#include "frame/xmlwriter/attribute_writers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "frame/records/attribute_group_fields.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/context/element_stack.h"
#include "frame/xmlwriter/group_checksums.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/base/number_text.h"
#include "frame/xmlwriter/xml_text.h"

namespace orvl {

namespace {

bool TextsEqual(const char* a, const char* b) {
    if (a == b) return a != nullptr;
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Left out: equal to the default and defaults are not written.
bool Suppressed(const OrvalisWriterUserData& writer, bool equalsDefault) {
    return equalsDefault && writer.defaultsWritten == 0;
}

std::string& Target(OrvalisWriterUserData& writer, bool toPending) {
    return toPending ? writer.pendingAttributes : writer.OutputBuffer();
}

void Done(OrvalisWriterUserData& writer, bool toPending) {
    if (!toPending) writer.MaybeFlushOutput();
}

// ' ' name '=' delimiter, in one append for the usual short names.
void AppendStart(std::string& out, std::string_view name, char delimiter) {
    char text[64];
    if (name.size() + 3 > sizeof text) {
        out += ' ';
        out += name;
        out += '=';
        out += delimiter;
        return;
    }
    text[0] = ' ';
    std::memcpy(text + 1, name.data(), name.size());
    text[name.size() + 1] = '=';
    text[name.size() + 2] = delimiter;
    out.append(text, name.size() + 3);
}

// name="value" with the value as it is.
void Emit(OrvalisWriterUserData& writer, std::string_view name, std::string_view value,
          bool toPending = false) {
    std::string& out = Target(writer, toPending);
    AppendStart(out, name, '"');
    out += value;
    out += '"';
    Done(writer, toPending);
}

// name=value escaped in attribute mode and delimited as the value asks,
// appended to out; on failure nothing is appended and the failure is
// recorded and thrown.
void AppendEscapedPair(OrvalisWriterUserData& writer, std::string& out, std::string_view name,
                       std::string_view value) {
    const EscapeStatus status = AppendEscapedAttribute(out, name, value, writer.lineBreak);
    if (status != EscapeStatus::kOk) ThrowEscapeFailure(writer, status);
}

void EmitEscaped(OrvalisWriterUserData& writer, std::string_view name, std::string_view value,
                 bool toPending) {
    AppendEscapedPair(writer, Target(writer, toPending), name, value);
    Done(writer, toPending);
}

void WarnOutOfRange(OrvalisWriterUserData& writer, double value, const double* maximum,
                    const double* minimum) {
    if ((minimum != nullptr && value < *minimum) || (maximum != nullptr && value > *maximum)) {
        RecordWriterWarning(writer, kCodeOutOfRange);
    }
}

// Whether a real with the given text equals the default: exactly, or, when
// the two are nearly equal, as text at the writer's precision.
bool RealEqualsDefault(OrvalisWriterUserData& writer, double value, std::string_view text,
                       const double* defaultValue) {
    if (defaultValue == nullptr) return false;
    if (value == *defaultValue) return true;
    if (!RealsNearlyEqual(*defaultValue, value)) return false;
    NumberBuffer defaultText;
    return FormatDoubleText(defaultText, *defaultValue, writer.precision) == text;
}

// The caller's text of a real when it may be written as it is, else null.
const char* GivenNumberText(const CKTReal& value);

// Whether v, and so the text made from it at the writer's precision read
// back, lies inside the bounds. That text is v rounded to p significant
// digits, at most |v| * 10^(1-p) / 2 away, and reads back within half an
// ulp of it; twice |v| * 10^(1-p) covers both, an absolute term the
// subnormals.
// Precisions past 17 are not taken here (the caller reads the text).
bool ClearsBounds(const OrvalisWriterUserData& writer, double v, const double* maximum,
                  const double* minimum) {
    static constexpr double kRelativeMargin[] = {0,     1e0,   1e-1,  1e-2,  1e-3,  1e-4,
                                                 1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
                                                 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};
    const int32_t p = EffectiveNumberPrecision(writer.precision);
    if (p < 1 || p >= static_cast<int32_t>(std::size(kRelativeMargin))) return false;
    const double margin = 2 * std::fabs(v) * kRelativeMargin[p] + 1e-300;
    return (minimum == nullptr || v - margin >= *minimum) &&
           (maximum == nullptr || v + margin <= *maximum);
}

// The real part of the real and number-or-percent writers. Returns false
// when nothing was written.
bool WriteRealValue(OrvalisWriterUserData& writer, std::string_view name, const CKTReal& value,
                    bool percent, bool compareDefault, const double* defaultValue,
                    const double* maximum, const double* minimum, bool& equalsDefault,
                    double& readBack) {
    const double v = value.GetValue();
    if (std::isnan(v)) return false;
    if (std::isinf(v)) {
        if (maximum != nullptr) RecordWriterWarning(writer, kCodeOutOfRange);
        return false;
    }
    // A value exactly at its default needs no text when defaults are left out.
    if (compareDefault && defaultValue != nullptr && v == *defaultValue) {
        equalsDefault = true;
        if (Suppressed(writer, true)) return false;
    }
    const char* given = GivenNumberText(value);
    const std::string_view text =
        given != nullptr ? std::string_view(given)
                         : FormatDoubleText(writer.numbers, v, writer.precision);
    equalsDefault = compareDefault && RealEqualsDefault(writer, v, text, defaultValue);
    if (Suppressed(writer, equalsDefault)) return false;
    // The value as a reader gets it back: tested against the bounds and fed
    // to the digests, so read only when either is asked for. A text made
    // here from v lies within RoundingMargin of v, so it needs no reading
    // for bounds that v clears by more.
    const bool hashing = writer.checksumStream.IsHashing();
    if (maximum != nullptr || minimum != nullptr || hashing) {
        if (hashing || given != nullptr || !ClearsBounds(writer, v, maximum, minimum)) {
            readBack = ParseStrictNumber(text.data(), text.size());
            WarnOutOfRange(writer, readBack, maximum, minimum);
        }
    }
    std::string& out = writer.OutputBuffer();
    char pair[96];
    if (name.size() + text.size() + 5 <= sizeof pair) {
        // ' ' name '="' text ['%'] '"' in one append.
        std::size_t n = 0;
        pair[n++] = ' ';
        std::memcpy(pair + n, name.data(), name.size());
        n += name.size();
        pair[n++] = '=';
        pair[n++] = '"';
        std::memcpy(pair + n, text.data(), text.size());
        n += text.size();
        if (percent) pair[n++] = '%';
        pair[n++] = '"';
        out.append(pair, n);
    } else {
        AppendStart(out, name, '"');
        out += text;
        if (percent) out += '%';
        out += '"';
    }
    writer.MaybeFlushOutput();
    return true;
}

}  // namespace

bool RealsNearlyEqual(double a, double b) {
    if (!std::isfinite(a) || std::isnan(b)) return false;
    auto truncate = [](double x) -> int64_t {
        if (x >= 2147483647.0) return 2147483647;
        if (x <= -2147483648.0) return -2147483648LL;
        return static_cast<int64_t>(x);  // toward zero
    };
    const int64_t difference = truncate(a) - truncate(b);
    return difference >= -1 && difference <= 1;
}

namespace {

// Number text that may go into an attribute as it is: the number-text test
// lets surrounding TAB, LF, VT, FF and CR through, which would be forbidden
// (VT, FF) or turned into spaces by a reader (TAB, LF, CR).
bool IsWritableNumberText(const char* text) {
    if (!IsNumberText(text, 0, false)) return false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) < 0x20) return false;
    }
    return true;
}

}  // namespace

namespace {

const char* GivenNumberText(const CKTReal& value) {
    const char* text = value.GetText();
    return text != nullptr && IsWritableNumberText(text) ? text : nullptr;
}

}  // namespace

std::string_view RealValueText(OrvalisWriterUserData& writer, const CKTReal& value) {
    if (const char* text = GivenNumberText(value)) return text;
    return FormatDoubleText(writer.numbers, value.GetValue(), writer.precision);
}

void AppendRealValueText(OrvalisWriterUserData& writer, std::string& out, double value,
                         const char* ownText) {
    if (ownText != nullptr && *ownText != '\0' && IsWritableNumberText(ownText)) {
        out += ownText;
        return;
    }
    AppendDoubleText(out, value, writer.precision);
}

void WriteBoolAttribute(OrvalisWriterUserData& writer, const char* name, uint8_t value,
                        const uint8_t* defaultValue) {
    const bool v = value != 0;
    const bool equalsDefault = defaultValue != nullptr && v == (*defaultValue != 0);
    if (Suppressed(writer, equalsDefault)) return;
    Emit(writer, name, v ? "true" : "false");
    if (!equalsDefault) writer.checksumStream.WriteNamedBool(name, v);
}

void WriteIntegerAttribute(OrvalisWriterUserData& writer, const char* name, const int32_t* value,
                           const int32_t* defaultValue, const int32_t* maximum,
                           const int32_t* minimum) {
    if (value == nullptr) return;
    const bool equalsDefault = defaultValue != nullptr && *value == *defaultValue;
    if (Suppressed(writer, equalsDefault)) return;
    if ((minimum != nullptr && *value < *minimum) || (maximum != nullptr && *value > *maximum)) {
        RecordWriterWarning(writer, kCodeOutOfRange);
    }
    Emit(writer, name, FormatInt32(writer.numbers, *value));
    if (!equalsDefault && writer.checksumStream.IsHashing()) {
        writer.checksumStream.WriteString(name);
        writer.checksumStream.WriteInt32(*value);
    }
}

void WriteRealAttribute(OrvalisWriterUserData& writer, const char* name, const CKTReal& value,
                        const double* defaultValue, const double* maximum,
                        const double* minimum) {
    bool equalsDefault = false;
    double readBack = 0.0;
    if (!WriteRealValue(writer, name, value, false, true, defaultValue, maximum, minimum,
                        equalsDefault, readBack)) {
        return;
    }
    if (!equalsDefault) writer.checksumStream.WriteNamedDouble(name, readBack);
}

void WriteNumberOrPercentAttribute(OrvalisWriterUserData& writer, const char* name,
                                   const CTLFDoublePercentUnion& value,
                                   const CTLFDoublePercentUnion* defaultValue,
                                   const double* maximum, const double* minimum) {
    const bool compare = defaultValue != nullptr && defaultValue->percent == value.percent;
    const double defaultNumber = compare ? defaultValue->value.GetValue() : 0.0;
    bool equalsDefault = false;
    double readBack = 0.0;
    if (!WriteRealValue(writer, name, value.value, value.percent, compare,
                        compare ? &defaultNumber : nullptr, maximum, minimum, equalsDefault,
                        readBack)) {
        return;
    }
    if (!equalsDefault && writer.checksumStream.IsHashing()) {
        writer.checksumStream.WriteNamedDouble(name, readBack);
        writer.checksumStream.WriteBool(value.percent);
    }
}

void WriteRealListAttribute(OrvalisWriterUserData& writer, const char* name, const double* values,
                            uint32_t count, bool commaSeparated) {
    if (count != 0 && values == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return;
    }
    std::string& out = writer.OutputBuffer();
    AppendStart(out, name, '"');
    for (uint32_t i = 0; i < count; ++i) {
        if (i != 0) out += commaSeparated ? ',' : ' ';
        AppendDoubleText(out, values[i], writer.precision);
    }
    out += '"';
    writer.MaybeFlushOutput();
    if (writer.checksumStream.IsHashing()) {
        writer.checksumStream.WriteString(name);
        for (uint32_t i = 0; i < count; ++i) writer.checksumStream.WriteDouble(values[i]);
    }
}

void WriteColorAttribute(OrvalisWriterUserData& writer, const char* name, uint16_t red,
                         uint16_t green, uint16_t blue, const char* defaultText, bool toPending) {
    char text[8];
    FormatColorHex(text, red, green, blue);
    const bool equalsDefault = TextsEqual(text, defaultText);
    if (Suppressed(writer, equalsDefault)) return;
    Emit(writer, name, text, toPending);
    if (!equalsDefault && writer.checksumStream.IsHashing()) {
        writer.checksumStream.WriteString(name);
        writer.checksumStream.WriteByte(static_cast<uint8_t>(red));
        writer.checksumStream.WriteByte(static_cast<uint8_t>(green));
        writer.checksumStream.WriteByte(static_cast<uint8_t>(blue));
    }
}

void WriteKeywordAttribute(OrvalisWriterUserData& writer, const char* name, const char* word,
                           uint32_t index, const char* defaultWord, bool toPending) {
    if (word == nullptr) return;
    const bool equalsDefault = TextsEqual(word, defaultWord);
    if (Suppressed(writer, equalsDefault)) return;
    Emit(writer, name, word, toPending);
    if (!equalsDefault && !toPending) {
        writer.checksumStream.WriteNamedByte(name, static_cast<uint8_t>(index));
    }
}

void WriteStringAttribute(OrvalisWriterUserData& writer, const char* name, const char* text,
                          const char* defaultText, bool toPending) {
    if (text == nullptr) return;
    if (Suppressed(writer, TextsEqual(text, defaultText))) return;
    Emit(writer, name, text, toPending);
}

namespace {

void EscapedString(OrvalisWriterUserData& writer, std::string_view name, const char* text,
                   const char* defaultText, bool toPending, bool feed) {
    if (text == nullptr) return;
    if (*text == '\0' && (defaultText == nullptr || *defaultText == '\0')) return;
    const bool equalsDefault = TextsEqual(text, defaultText);
    if (Suppressed(writer, equalsDefault)) return;
    EmitEscaped(writer, name, text, toPending);
    if (feed && !equalsDefault && !toPending && writer.checksumStream.IsHashing()) {
        const std::string nameText(name);
        writer.checksumStream.WriteNamedString(nameText.c_str(), text);
    }
}

}  // namespace

void WriteEscapedStringAttribute(OrvalisWriterUserData& writer, std::string_view name,
                                 const char* text, const char* defaultText, bool toPending) {
    EscapedString(writer, name, text, defaultText, toPending, true);
}

void AppendEscapedAttribute(OrvalisWriterUserData& writer, std::string_view name,
                            const char* text, const char* defaultText, bool toPending) {
    EscapedString(writer, name, text, defaultText, toPending, false);
}

void WriteFormattedAttribute(OrvalisWriterUserData& writer, const char* name, const double* value) {
    if (value == nullptr) return;
    Emit(writer, name, FormatDoubleShowPoint(writer.numbers, *value));
    writer.checksumStream.WriteNamedDouble(name, *value);
}

void WriteBlendModeAttribute(OrvalisWriterUserData& writer, uint32_t mode, uint32_t defaultMode) {
    if (writer.blendModeDefaults == 0 && mode == defaultMode) return;
    const char* word = BlendModeWord(mode);
    if (word == nullptr) {
        RecordWriterWarning(writer, kCodeInvalidValue);
        word = "";
    }
    WriteKeywordAttribute(writer, "blendMode", word, mode, nullptr);
}

// ---- Groups -----------------------------------------------------------------

namespace {

void Real(OrvalisWriterUserData& w, const char* name, const CKTReal& value, double defaultValue,
          double minimum, double maximum) {
    WriteRealAttribute(w, name, value, &defaultValue, &maximum, &minimum);
}

void Flag(OrvalisWriterUserData& w, const char* name, bool value, bool defaultValue) {
    const uint8_t d = defaultValue ? 1 : 0;
    WriteBoolAttribute(w, name, value ? 1 : 0, &d);
}

// The word of `value` in the table, against the word of the default.
void Keyword(OrvalisWriterUserData& w, const char* name, const NameTable& table, uint32_t value,
             uint32_t defaultValue) {
    WriteKeywordAttribute(w, name, table(static_cast<int32_t>(value)), value,
                          table(static_cast<int32_t>(defaultValue)));
}

// A number or a keyword: kind 0 writes the number (against the default's
// number when the default is a number too), any other kind the keyword of the
// kind-word table (against the default's keyword when it is one).
void NumberOrKeyword(OrvalisWriterUserData& w, const char* name, const NameTable& kinds,
                     uint32_t kind, const CKTReal& value, uint32_t defaultKind,
                     const CKTReal& defaultValue, double minimum, double maximum) {
    if (kind != 0) {
        WriteKeywordAttribute(w, name, kinds(static_cast<int32_t>(kind)), kind,
                              defaultKind != 0 ? kinds(static_cast<int32_t>(defaultKind)) : nullptr);
        return;
    }
    const double d = defaultValue.GetValue();
    WriteRealAttribute(w, name, value, defaultKind == 0 ? &d : nullptr, &maximum, &minimum);
}

void Percent(OrvalisWriterUserData& w, const char* name, const CTLFDoublePercentUnion& value,
             const CTLFDoublePercentUnion* defaultValue, double minimum, double maximum) {
    WriteNumberOrPercentAttribute(w, name, value, defaultValue, &maximum, &minimum);
}

void Colour(OrvalisWriterUserData& w, const char* name, const CKTColor& value,
            const CKTColor& defaultValue) {
    char defaultText[8];
    FormatColorHex(defaultText, defaultValue.red, defaultValue.green, defaultValue.blue);
    WriteColorAttribute(w, name, value.red, value.green, value.blue, defaultText);
}

// One row of a field table: the record's value against the defaults
// record's, by the row's kind and rules. Fields at their defaults are left
// out here, before any text is made, when defaults are not written (the
// writers below would leave them out too).
template <class Field, class R>
void WriteField(OrvalisWriterUserData& w, const Field& f, const R& r, const R& d) {
    constexpr AttrKind K = Field::kKind;
    const bool defaultsLeftOut = w.defaultsWritten == 0;
    if constexpr (K == AttrKind::Real) {
        const double* minimum = f.HasMin() ? &f.min : nullptr;
        const double* maximum = f.HasMax() ? &f.max : nullptr;
        const double defaultValue = (d.*f.member).GetValue();
        if (defaultsLeftOut && (r.*f.member).GetValue() == defaultValue) return;
        WriteRealAttribute(w, f.name, r.*f.member, &defaultValue, maximum, minimum);
    } else if constexpr (K == AttrKind::Keyword) {
        if (f.Has(kAttrZeroIsDefault) && r.*f.member == 0) return;
        // (A value outside the table still reaches the lookup, which refuses it.)
        if (defaultsLeftOut && r.*f.member == d.*f.member &&
            r.*f.member < static_cast<uint32_t>(f.words->count))
            return;
        Keyword(w, f.name, *f.words, r.*f.member, d.*f.member);
    } else if constexpr (K == AttrKind::Bool) {
        if (defaultsLeftOut && static_cast<bool>(r.*f.member) == static_cast<bool>(d.*f.member))
            return;
        Flag(w, f.name, r.*f.member, d.*f.member);
    } else if constexpr (K == AttrKind::Text || K == AttrKind::Identifier) {
        WriteEscapedStringAttribute(w, f.name, r.*f.member,
                                    f.Has(kAttrAlwaysWritten) ? nullptr : d.*f.member);
    } else if constexpr (K == AttrKind::Color) {
        const CKTColor& value = r.*f.member;
        const CKTColor& defaultValue = d.*f.member;
        if (defaultsLeftOut && value.red == defaultValue.red &&
            value.green == defaultValue.green && value.blue == defaultValue.blue)
            return;
        Colour(w, f.name, value, defaultValue);
    } else if constexpr (K == AttrKind::Percent) {
        const CTLFDoublePercentUnion& value = r.*f.member;
        const CTLFDoublePercentUnion& defaultValue = d.*f.member;
        if (defaultsLeftOut && value.percent == defaultValue.percent &&
            value.value.GetValue() == defaultValue.value.GetValue())
            return;
        if (value.percent) {
            Percent(w, f.name, value, &(d.*f.member), f.percentMin, f.percentMax);
        } else {
            Percent(w, f.name, value, &(d.*f.member), f.min, f.max);
        }
    } else if constexpr (K == AttrKind::BlendMode) {
        WriteBlendModeAttribute(w, r.*f.member, d.*f.member);
    } else if constexpr (K == AttrKind::KindReal) {
        NumberOrKeyword(w, f.name, *f.words, r.*f.kindMember, r.*f.member, d.*f.kindMember,
                        d.*f.member, f.min, f.max);
    } else if constexpr (kAttrHasKind<K>) {
        // Kind 0: the value (a count against the default's only when that is
        // a count too; a colour against the default's colour whatever its
        // kind); else the keyword.
        const uint32_t kind = r.*f.kindMember;
        const uint32_t defaultKind = d.*f.kindMember;
        if (kind != 0) {
            WriteKeywordAttribute(
                w, f.name, (*f.words)(static_cast<int32_t>(kind)), kind,
                defaultKind != 0 ? (*f.words)(static_cast<int32_t>(defaultKind)) : nullptr);
        } else if constexpr (K == AttrKind::KindCount) {
            const auto count = static_cast<int32_t>(r.*f.member);
            const auto defaultCount = static_cast<int32_t>(d.*f.member);
            const auto low = static_cast<int32_t>(f.min);
            const auto high = static_cast<int32_t>(f.max);
            WriteIntegerAttribute(w, f.name, &count, defaultKind == 0 ? &defaultCount : nullptr,
                                  &high, &low);
        } else if constexpr (K == AttrKind::KindColor) {
            Colour(w, f.name, r.*f.member, d.*f.member);
        } else {
            Percent(w, f.name, r.*f.member, defaultKind == 0 ? &(d.*f.member) : nullptr, f.min,
                    f.max);
        }
    }
}

// A group's rows in order, each against the defaults record's value. Rows
// with a rule of `skipped` are left out. An identifier that is not
// identifier text is warning 7, before anything is written.
template <class Fields, class R>
void WriteAttributeGroup(OrvalisWriterUserData& w, const Fields& fields, const R& r, const R& d,
                         uint16_t skipped = 0) {
    ForEachField(fields, [&](const auto& f) {
        if constexpr (std::remove_cvref_t<decltype(f)>::kKind == AttrKind::Identifier) {
            if (!IsIdentifierText(r.*f.member)) RecordWriterWarning(w, kCodeInvalidValue);
        }
    });
    ForEachField(fields, [&](const auto& f) {
        if (skipped == 0 || !f.Has(skipped)) WriteField(w, f, r, d);
    });
}

}  // namespace

void WriteGroupAttributes(OrvalisWriterUserData& writer, const CFXGGroupAttributes& group,
                          bool withoutTransform) {
    static const CFXGGroupAttributes defaults;
    WriteAttributeGroup(writer, kFXGGroupFields, group, defaults,
                        withoutTransform ? kAttrTransform : 0);
}

void WriteGradientAttributes(OrvalisWriterUserData& writer, const COVGradient& gradient) {
    WriteRealAttribute(writer, "x", gradient.x, nullptr);
    WriteRealAttribute(writer, "y", gradient.y, nullptr);
    WriteRealAttribute(writer, "scaleX", gradient.scaleX, nullptr);
    WriteRealAttribute(writer, "scaleY", gradient.scaleY, nullptr);
    Real(writer, "rotation", gradient.rotation, 0.0, 0.0, 360.0);
    Keyword(writer, "spreadMethod", SpreadMethodName, gradient.spreadMethod, 0);
    Keyword(writer, "interpolationMethod", InterpolationMethodName, gradient.interpolationMethod, 0);
    Real(writer, "focalPointRatio", gradient.focalPointRatio, 0.0, -1.0, 1.0);
}

void WriteStrokeAttributes(OrvalisWriterUserData& writer, const COVStrokeAttr& stroke) {
    Real(writer, "weight", stroke.weight, 1.0, 0.0, 255.0);
    Keyword(writer, "scaleMode", FXGScaleModeName, stroke.scaleMode, 1);
    Keyword(writer, "caps", FXGCapsName, stroke.caps, 0);
    Flag(writer, "pixelHinting", stroke.pixelHinting, false);
    Keyword(writer, "joints", FXGJointsName, stroke.joints, 0);
    Real(writer, "miterLimit", stroke.miterLimit, 3.0, 1.0, 255.0);
}

void WriteTLFContainerAttributes(OrvalisWriterUserData& w, const CTLFTextFlowAttrs& r,
                                 const CTLFTextFlowAttrs& d) {
    WriteAttributeGroup(w, kTLFContainerFields, r, d);
}

void WriteTLFParagraphAttributes(OrvalisWriterUserData& w, const CTLFParagraphAttrs& r,
                                 const CTLFParagraphAttrs& d) {
    WriteAttributeGroup(w, kTLFParagraphFields, r, d);
}

void WriteTLFCharacterAttributes(OrvalisWriterUserData& w, const CTLFTextLeafAttrs& r,
                                 const CTLFTextLeafAttrs& d) {
    WriteAttributeGroup(w, kTLFCharacterFields, r, d);
}

// ---- Private attributes ------------------------------------------------------

namespace {

bool InRanges(uint32_t c, const uint32_t (*ranges)[2], std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (c >= ranges[i][0] && c <= ranges[i][1]) return true;
    }
    return false;
}

// Name start characters and the further name characters of XML 1.0, beyond
// ASCII.
constexpr uint32_t kNameStartRanges[][2] = {
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},  {0x37F, 0x1FFF},
    {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
    {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr uint32_t kNameRanges[][2] = {{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

// One character of well-formed UTF-8 (length 0 when malformed).
uint32_t DecodeCharacter(const unsigned char* p, const unsigned char* end, int& length) {
    length = WellFormedCharacterLength(reinterpret_cast<const char*>(p),
                                       reinterpret_cast<const char*>(end));
    if (length <= 0) {
        length = 0;
        return 0;
    }
    uint32_t c = 0;
    DecodeUTF8Char(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length), c);
    return c;
}

}  // namespace

bool IsNCName(std::string_view text) {
    if (text.empty()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    bool first = true;
    while (p < end) {
        uint32_t c = *p;
        int length = 1;
        if (c >= 0x80) {
            c = DecodeCharacter(p, end, length);
            if (length == 0) return false;
        }
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                           (c >= 0x80 && InRanges(c, kNameStartRanges, std::size(kNameStartRanges)));
        const bool further = start || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                             (c >= 0x80 && InRanges(c, kNameRanges, std::size(kNameRanges)));
        if (first ? !start : !further) return false;
        first = false;
        p += length;
    }
    return true;
}

namespace {

std::string_view Text(const char* text) { return text != nullptr ? text : ""; }

// A binding namespaces allow: prefix "xmlns" never, prefix "xml" and the
// XML namespace only with each other, the xmlns namespace never bound.
bool BindingAllowed(std::string_view prefix, std::string_view uri) {
    if (prefix == "xmlns" || uri == kXmlnsNamespaceURI) return false;
    return (prefix == "xml") == (uri == kXmlNamespaceURI);
}

}  // namespace

namespace {

// Warning 25 once for FXG content after it began inside Private.
void WarnFXGInsidePrivate(OrvalisWriterUserData& writer) {
    // The flag first: it is rarely set, the namespace test compares texts.
    uint8_t* flag = writer.fxgInsidePrivateFlag;
    if (flag != nullptr && *flag != 0 && CurrentNamespaceURI(writer) == kFXGNamespaceURI) {
        *flag = 0;
        RecordWriterWarning(writer, kCodeFXGInsidePrivate);
    }
}

}  // namespace

void WriteNamespaceAttributes(OrvalisWriterUserData& writer, PrivateAttributeSource* attributes,
                              const NamespaceScope* initial, bool toPending) {
    if (attributes == nullptr && initial == nullptr) {
        // Nothing to write or declare (most elements): an empty scope.
        if (toPending) writer.pendingAttributes.clear();
        PushNamespaceScope(writer, NamespaceScope{});
        Done(writer, toPending);
        WarnFXGInsidePrivate(writer);
        return;
    }
    NamespaceScope declarations;
    if (initial != nullptr) declarations = *initial;
    if (toPending) writer.pendingAttributes.clear();
    // The text of this call is built apart, so that a refusal leaves nothing
    // of it behind.
    std::string text;
    auto refuse = [&](int32_t code) {
        CheckWriterCondition(false, writer, code);
        ThrowError(static_cast<uint32_t>(code));
    };
    bool skipped = false;
    std::string qualified;
    if (attributes != nullptr) {
        attributes->Rewind();
        PrivateAttribute a;
        while (attributes->Next(a)) {
            const std::string_view uri = Text(a.namespaceUri);
            const std::string_view prefix = Text(a.prefix);
            const std::string_view local = Text(a.localName);
            const std::string_view value = Text(a.value);
            if (uri == kXmlnsNamespaceURI) {
                // A declaration of the local name as prefix; nothing is written
                // for the attribute itself.
                if (!IsNCName(local) || !BindingAllowed(local, value)) refuse(kCodeInvalidNamespace);
                DeclareNamespacePrefix(writer, declarations, local, value);
                continue;
            }
            if (prefix.empty()) {
                if (writer.privateElementState != kPrivateOpen &&
                    writer.tlfMarkupMode != kInsideTLFMarkup) {
                    skipped = true;
                    continue;
                }
                if (!IsNCName(local)) refuse(kCodeInvalidAttribute);
                if (!uri.empty()) {
                    if (!BindingAllowed(prefix, uri)) refuse(kCodeInvalidNamespace);
                    DeclareNamespacePrefix(writer, declarations, "", uri);
                }
                AppendEscapedPair(writer, text, local, value);
                continue;
            }
            if (!IsNCName(prefix) || !BindingAllowed(prefix, uri)) refuse(kCodeInvalidNamespace);
            if (!IsNCName(local)) refuse(kCodeInvalidAttribute);
            DeclareNamespacePrefix(writer, declarations, prefix, uri);
            qualified.assign(prefix);
            qualified += ':';
            qualified += local;
            AppendEscapedPair(writer, text, qualified, value);
        }
    }
    for (const auto& [prefix, uri] : declarations) {
        if (uri.empty()) continue;
        qualified.assign("xmlns");
        if (!prefix.empty()) {
            qualified += ':';
            qualified += prefix;
        }
        AppendEscapedPair(writer, text, qualified, uri);
    }
    PushNamespaceScope(writer, std::move(declarations));
    Target(writer, toPending) += text;
    Done(writer, toPending);
    if (skipped) RecordWriterWarning(writer, kCodeInvalidValue);
    WarnFXGInsidePrivate(writer);
}

uint32_t PropertyKindToFXGElement(uint32_t kind) {
    switch (kind) {
        case 1: case 2: case 3: case 4: case 5: case 7: case 8:
            return kind;
        case 9:
            return 42;  // content
        case 10:
            return 43;  // states
        case 11: case 12: case 13:
            return kind + 43;  // linkNormalFormat, linkHoverFormat, linkActiveFormat
        default:
            return 61;
    }
}

}  // namespace orvl
