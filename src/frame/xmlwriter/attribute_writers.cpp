#include "frame/xmlwriter/attribute_writers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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

void AppendStart(std::string& out, std::string_view name, char delimiter) {
    out += ' ';
    out += name;
    out += '=';
    out += delimiter;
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
    const std::size_t before = out.size();
    const QuoteChoice quotes = ChooseQuotes(value);
    const char delimiter = QuoteDelimiter(quotes);
    AppendStart(out, name, delimiter);
    const EscapeStatus status = AppendEscaped(out, value, true, false, quotes, writer.lineBreak);
    if (status != EscapeStatus::kOk) {
        out.resize(before);
        ThrowEscapeFailure(writer, status);
    }
    out += delimiter;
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

// The real part of the real and number-or-percent writers. Returns false
// when nothing was written.
bool WriteRealValue(OrvalisWriterUserData& writer, const char* name, const CKTReal& value,
                    bool percent, bool compareDefault, const double* defaultValue,
                    const double* maximum, const double* minimum, bool& equalsDefault,
                    double& readBack) {
    const double v = value.GetValue();
    if (std::isnan(v)) return false;
    if (std::isinf(v)) {
        if (maximum != nullptr) RecordWriterWarning(writer, kCodeOutOfRange);
        return false;
    }
    const std::string_view text = RealValueText(writer, value);
    equalsDefault = compareDefault && RealEqualsDefault(writer, v, text, defaultValue);
    if (Suppressed(writer, equalsDefault)) return false;
    readBack = ParseStrictNumber(text.data(), text.size());
    WarnOutOfRange(writer, readBack, maximum, minimum);
    std::string& out = writer.OutputBuffer();
    AppendStart(out, name, '"');
    out += text;
    if (percent) out += '%';
    out += '"';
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

std::string_view RealValueText(OrvalisWriterUserData& writer, const CKTReal& value) {
    const char* text = value.GetText();
    if (text != nullptr && IsWritableNumberText(text)) return text;
    return FormatDoubleText(writer.numbers, value.GetValue(), writer.precision);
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

void WriteEscapedStringAttribute(OrvalisWriterUserData& writer, const char* name,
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

void Real(OrvalisWriterUserData& w, const char* name, const CKTReal& value, double defaultValue) {
    WriteRealAttribute(w, name, value, &defaultValue);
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

}  // namespace

void WriteGroupAttributes(OrvalisWriterUserData& writer, const CFXGGroupAttributes& group,
                          bool withoutTransform) {
    static const CFXGGroupAttributes d;
    if (!IsIdentifierText(group.id)) RecordWriterWarning(writer, kCodeInvalidValue);
    if (!withoutTransform) {
        Real(writer, "rotation", group.rotation, d.rotation.GetValue());
        Real(writer, "scaleX", group.scaleX, d.scaleX.GetValue());
        Real(writer, "scaleY", group.scaleY, d.scaleY.GetValue());
        Real(writer, "x", group.x, d.x.GetValue());
        Real(writer, "y", group.y, d.y.GetValue());
        WriteBlendModeAttribute(writer, group.blendMode, d.blendMode);
        Real(writer, "alpha", group.alpha, d.alpha.GetValue(), 0.0, 1.0);
        WriteEscapedStringAttribute(writer, "id", group.id, d.id);
        Keyword(writer, "maskType", FXGMaskTypeName, group.maskType, d.maskType);
        Flag(writer, "visible", group.visible, d.visible);
        Flag(writer, "luminosityInvert", group.luminosityInvert, d.luminosityInvert);
        Flag(writer, "luminosityClip", group.luminosityClip, d.luminosityClip);
    }
    Real(writer, "scaleGridLeft", group.scaleGridLeft, d.scaleGridLeft.GetValue());
    Real(writer, "scaleGridRight", group.scaleGridRight, d.scaleGridRight.GetValue());
    Real(writer, "scaleGridTop", group.scaleGridTop, d.scaleGridTop.GetValue());
    Real(writer, "scaleGridBottom", group.scaleGridBottom, d.scaleGridBottom.GetValue());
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
    Keyword(w, "blockProgression", TLFBlockProgressionValue, r.blockProgression, d.blockProgression);
    NumberOrKeyword(w, "paddingLeft", TLFNumberInheritValue, r.paddingLeftKind, r.paddingLeft,
                    d.paddingLeftKind, d.paddingLeft, 0, 1000);
    NumberOrKeyword(w, "paddingRight", TLFNumberInheritValue, r.paddingRightKind, r.paddingRight,
                    d.paddingRightKind, d.paddingRight, 0, 1000);
    NumberOrKeyword(w, "paddingTop", TLFNumberInheritValue, r.paddingTopKind, r.paddingTop,
                    d.paddingTopKind, d.paddingTop, 0, 1000);
    NumberOrKeyword(w, "paddingBottom", TLFNumberInheritValue, r.paddingBottomKind,
                    r.paddingBottom, d.paddingBottomKind, d.paddingBottom, 0, 1000);
    Keyword(w, "lineBreak", TLFLineBreakValue, r.lineBreak, d.lineBreak);
    NumberOrKeyword(w, "columnGap", TLFNumberInheritValue, r.columnGapKind, r.columnGap,
                    d.columnGapKind, d.columnGap, 0, 1000);
    if (r.columnCountKind != 0) {
        WriteKeywordAttribute(
            w, "columnCount", TLFIntegerAutoInheritValue(static_cast<int32_t>(r.columnCountKind)),
            r.columnCountKind,
            d.columnCountKind != 0
                ? TLFIntegerAutoInheritValue(static_cast<int32_t>(d.columnCountKind))
                : nullptr);
    } else {
        const auto count = static_cast<int32_t>(r.columnCount);
        const auto defaultCount = static_cast<int32_t>(d.columnCount);
        const int32_t minimum = 0;
        const int32_t maximum = 50;
        WriteIntegerAttribute(w, "columnCount", &count,
                              d.columnCountKind == 0 ? &defaultCount : nullptr, &maximum, &minimum);
    }
    NumberOrKeyword(w, "columnWidth", TLFNumberAutoInheritValue, r.columnWidthKind, r.columnWidth,
                    d.columnWidthKind, d.columnWidth, 0, 8000);
    NumberOrKeyword(w, "firstBaselineOffset", TLFFirstBaselineOffsetValue,
                    r.firstBaselineOffsetKind, r.firstBaselineOffset, d.firstBaselineOffsetKind,
                    d.firstBaselineOffset, 0, 1000);
    Keyword(w, "verticalAlign", TLFVerticalAlignValue, r.verticalAlign, d.verticalAlign);
}

void WriteTLFParagraphAttributes(OrvalisWriterUserData& w, const CTLFParagraphAttrs& r,
                                 const CTLFParagraphAttrs& d) {
    Keyword(w, "textAlign", TLFTextAlignValue, r.textAlign, d.textAlign);
    Keyword(w, "textAlignLast", TLFTextAlignValue, r.textAlignLast, d.textAlignLast);
    Real(w, "textIndent", r.textIndent, d.textIndent.GetValue(), -1000, 1000);
    Real(w, "paragraphStartIndent", r.paragraphStartIndent, d.paragraphStartIndent.GetValue(), 0,
         1000);
    Real(w, "paragraphEndIndent", r.paragraphEndIndent, d.paragraphEndIndent.GetValue(), 0, 1000);
    Real(w, "paragraphSpaceBefore", r.paragraphSpaceBefore, d.paragraphSpaceBefore.GetValue(), 0,
         1000);
    Real(w, "paragraphSpaceAfter", r.paragraphSpaceAfter, d.paragraphSpaceAfter.GetValue(), 0,
         1000);
    Keyword(w, "direction", TLFDirectionValue, r.direction, d.direction);
    Keyword(w, "justificationRule", TLFJustificationRuleValue, r.justificationRule,
            d.justificationRule);
    Keyword(w, "justificationStyle", TLFJustificationStyleValue, r.justificationStyle,
            d.justificationStyle);
    Keyword(w, "textJustify", TLFTextJustifyValue, r.textJustify, d.textJustify);
    Keyword(w, "leadingModel", TLFLeadingModelValue, r.leadingModel, d.leadingModel);
    WriteEscapedStringAttribute(w, "tabStops", r.tabStops, d.tabStops);
}

void WriteTLFCharacterAttributes(OrvalisWriterUserData& w, const CTLFTextLeafAttrs& r,
                                 const CTLFTextLeafAttrs& d) {
    WriteEscapedStringAttribute(w, "fontFamily", r.fontFamily, nullptr);
    Real(w, "fontSize", r.fontSize, d.fontSize.GetValue(), 1, 720);
    Keyword(w, "fontStyle", TLFFontStyleValue, r.fontStyle, d.fontStyle);
    Keyword(w, "fontWeight", TLFFontWeightValue, r.fontWeight, d.fontWeight);
    Keyword(w, "kerning", TLFKerningValue, r.kerning, d.kerning);
    const double lineLimit = r.lineSpacing.percent ? 1000 : 720;
    Percent(w, "lineHeight", r.lineSpacing, &d.lineSpacing, -lineLimit, lineLimit);
    Keyword(w, "textDecoration", TLFTextDecorationValue, r.textDecoration, d.textDecoration);
    Flag(w, "lineThrough", r.lineThrough, d.lineThrough);
    Colour(w, "color", r.color, d.color);
    Real(w, "textAlpha", r.textAlpha, d.textAlpha.GetValue(), 0, 1);
    if (r.whiteSpaceCollapse != 0) {
        Keyword(w, "whiteSpaceCollapse", TLFWhiteSpaceCollapseValue, r.whiteSpaceCollapse,
                d.whiteSpaceCollapse);
    }
    NumberOrKeyword(w, "backgroundAlpha", TLFNumberInheritValue, r.backgroundAlphaKind,
                    r.backgroundAlpha, d.backgroundAlphaKind, d.backgroundAlpha, 0, 1);
    if (r.backgroundColorKind == 0) {
        Colour(w, "backgroundColor", r.backgroundColor, d.backgroundColor);
    } else {
        WriteKeywordAttribute(
            w, "backgroundColor",
            TLFBackgroundColorValue(static_cast<int32_t>(r.backgroundColorKind)),
            r.backgroundColorKind,
            d.backgroundColorKind != 0
                ? TLFBackgroundColorValue(static_cast<int32_t>(d.backgroundColorKind))
                : nullptr);
    }
    if (r.baselineShiftKind != 0) {
        WriteKeywordAttribute(
            w, "baselineShift", TLFBaselineShiftValue(static_cast<int32_t>(r.baselineShiftKind)),
            r.baselineShiftKind,
            d.baselineShiftKind != 0
                ? TLFBaselineShiftValue(static_cast<int32_t>(d.baselineShiftKind))
                : nullptr);
    } else {
        Percent(w, "baselineShift", r.baselineShift,
                d.baselineShiftKind == 0 ? &d.baselineShift : nullptr, -1000, 1000);
    }
    Keyword(w, "breakOpportunity", TLFBreakOpportunityValue, r.breakOpportunity,
            d.breakOpportunity);
    Keyword(w, "digitCase", TLFDigitCaseValue, r.digitCase, d.digitCase);
    Keyword(w, "digitWidth", TLFDigitWidthValue, r.digitWidth, d.digitWidth);
    Keyword(w, "dominantBaseline", TLFDominantBaselineValue, r.dominantBaseline,
            d.dominantBaseline);
    Keyword(w, "alignmentBaseline", TLFAlignmentBaselineValue, r.alignmentBaseline,
            d.alignmentBaseline);
    Keyword(w, "ligatureLevel", TLFLigatureLevelValue, r.ligatureLevel, d.ligatureLevel);
    WriteEscapedStringAttribute(w, "locale", r.locale, d.locale);
    Keyword(w, "typographicCase", TLFTypographicCaseValue, r.typographicCase, d.typographicCase);
    Percent(w, "trackingLeft", r.trackingLeft, &d.trackingLeft, -1000, 1000);
    Percent(w, "trackingRight", r.trackingRight, &d.trackingRight, -1000, 1000);
    Keyword(w, "textRotation", TLFTextRotationValue, r.textRotation, d.textRotation);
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

void WriteNamespaceAttributes(OrvalisWriterUserData& writer, PrivateAttributeSource* attributes,
                              const NamespaceScope* initial, bool toPending) {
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
    if (CurrentNamespaceURI(writer) == kFXGNamespaceURI) {
        if (uint8_t* flag = writer.fxgInsidePrivateFlag; flag != nullptr && *flag != 0) {
            *flag = 0;
            RecordWriterWarning(writer, kCodeFXGInsidePrivate);
        }
    }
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
