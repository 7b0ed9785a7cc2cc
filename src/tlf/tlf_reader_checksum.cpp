#include "tlf/tlf_reader_checksum.h"

#include <cstring>

#include "frame/base/number_text.h"
#include "tlf/tlf_reader_internal.h"

namespace orvl {

namespace {

bool Differ(const CKTReal& a, const CKTReal& b) {
    // An undefined value differs from everything.
    return !(a.GetValue() == b.GetValue());
}

void Real(ChecksumStream& s, const char* name, const CKTReal& value, const CKTReal& reference) {
    if (!Differ(value, reference)) return;
    s.WriteString(name);
    s.WriteDouble(value.GetValue());
}

void Byte(ChecksumStream& s, const char* name, uint32_t value, uint32_t reference) {
    if (value == reference) return;
    s.WriteString(name);
    s.WriteByte(static_cast<uint8_t>(value));
}

// A kind and its real: written when the kinds differ or both hold numbers
// that differ; the kind as one byte unless it is 0, else the number.
void KindReal(ChecksumStream& s, const char* name, uint32_t kind, const CKTReal& value,
              uint32_t referenceKind, const CKTReal& reference) {
    if (kind == referenceKind && (kind != 0 || !Differ(value, reference))) return;
    s.WriteString(name);
    if (kind != 0) {
        s.WriteByte(static_cast<uint8_t>(kind));
    } else {
        s.WriteDouble(value.GetValue());
    }
}

void Text(ChecksumStream& s, const char* name, const char* value, const char* reference) {
    if (value == nullptr) return;
    if (std::strcmp(value, reference != nullptr ? reference : "") == 0) return;
    s.WriteString(name);
    s.WriteString(value);
}

void PercentAgainst(ChecksumStream& s, const char* name, const CTLFDoublePercentUnion& value,
                    const CTLFDoublePercentUnion& reference) {
    AddDoublePercentToChecksum(value, s, name, reference.value.GetValue(), reference.percent);
}

}  // namespace

void AddTLFContainerAttributesToChecksum(const CTLFTextFlowAttrs& r, ChecksumStream& s,
                                         const CTLFTextFlowAttrs& ref) {
    Byte(s, "blockProgression", r.blockProgression, ref.blockProgression);
    KindReal(s, "paddingLeft", r.paddingLeftKind, r.paddingLeft, ref.paddingLeftKind,
             ref.paddingLeft);
    KindReal(s, "paddingRight", r.paddingRightKind, r.paddingRight, ref.paddingRightKind,
             ref.paddingRight);
    KindReal(s, "paddingTop", r.paddingTopKind, r.paddingTop, ref.paddingTopKind, ref.paddingTop);
    KindReal(s, "paddingBottom", r.paddingBottomKind, r.paddingBottom, ref.paddingBottomKind,
             ref.paddingBottom);
    Byte(s, "lineBreak", r.lineBreak, ref.lineBreak);
    KindReal(s, "columnGap", r.columnGapKind, r.columnGap, ref.columnGapKind, ref.columnGap);
    if (r.columnCountKind != ref.columnCountKind ||
        (r.columnCountKind == 0 && r.columnCount != ref.columnCount)) {
        s.WriteString("columnCount");
        if (r.columnCountKind == 0) {
            s.WriteUInt32(r.columnCount);
        } else {
            s.WriteByte(static_cast<uint8_t>(r.columnCountKind));
        }
    }
    KindReal(s, "columnWidth", r.columnWidthKind, r.columnWidth, ref.columnWidthKind,
             ref.columnWidth);
    KindReal(s, "firstBaselineOffset", r.firstBaselineOffsetKind, r.firstBaselineOffset,
             ref.firstBaselineOffsetKind, ref.firstBaselineOffset);
    Byte(s, "verticalAlign", r.verticalAlign, ref.verticalAlign);
}

void AddTLFParagraphAttributesToChecksum(const CTLFParagraphAttrs& r, ChecksumStream& s,
                                         const CTLFParagraphAttrs& ref) {
    Byte(s, "textAlign", r.textAlign, ref.textAlign);
    Byte(s, "textAlignLast", r.textAlignLast, ref.textAlignLast);
    Real(s, "textIndent", r.textIndent, ref.textIndent);
    Real(s, "paragraphStartIndent", r.paragraphStartIndent, ref.paragraphStartIndent);
    Real(s, "paragraphEndIndent", r.paragraphEndIndent, ref.paragraphEndIndent);
    Real(s, "paragraphSpaceBefore", r.paragraphSpaceBefore, ref.paragraphSpaceBefore);
    Real(s, "paragraphSpaceAfter", r.paragraphSpaceAfter, ref.paragraphSpaceAfter);
    Byte(s, "direction", r.direction, ref.direction);
    Byte(s, "justificationRule", r.justificationRule, ref.justificationRule);
    Byte(s, "justificationStyle", r.justificationStyle, ref.justificationStyle);
    Byte(s, "textJustify", r.textJustify, ref.textJustify);
    Byte(s, "leadingModel", r.leadingModel, ref.leadingModel);
    Text(s, "tabStops", r.tabStops, ref.tabStops);
}

void AddTLFCharacterAttributesToChecksum(const CTLFTextLeafAttrs& r, ChecksumStream& s,
                                         const CTLFTextLeafAttrs& ref) {
    if (r.fontFamily != nullptr) {
        s.WriteString("fontFamily");
        s.WriteString(r.fontFamily);
    }
    Real(s, "fontSize", r.fontSize, ref.fontSize);
    Byte(s, "fontStyle", r.fontStyle, ref.fontStyle);
    Byte(s, "fontWeight", r.fontWeight, ref.fontWeight);
    Byte(s, "kerning", r.kerning, ref.kerning);
    Real(s, "lineHeight", r.lineHeight, ref.lineHeight);
    PercentAgainst(s, "lineSpacing", r.lineSpacing, ref.lineSpacing);
    Byte(s, "textDecoration", r.textDecoration, ref.textDecoration);
    if (r.lineThrough != ref.lineThrough) {
        s.WriteString("lineThrough");
        s.WriteBool(r.lineThrough);
    }
    AddColorToChecksum(r.color, s, ref.color, "color");
    Real(s, "textAlpha", r.textAlpha, ref.textAlpha);
    if (r.whiteSpaceCollapse != ref.whiteSpaceCollapse) {
        s.WriteString("whiteSpaceCollapse");
        s.WriteByte(static_cast<uint8_t>(r.whiteSpaceCollapse == 0 ? 2 : r.whiteSpaceCollapse));
    }
    KindReal(s, "backgroundAlpha", r.backgroundAlphaKind, r.backgroundAlpha,
             ref.backgroundAlphaKind, ref.backgroundAlpha);
    if (r.backgroundColorKind != ref.backgroundColorKind ||
        (r.backgroundColorKind == 0 && !(r.backgroundColor == ref.backgroundColor))) {
        if (r.backgroundColorKind == 0) {
            AddColorToChecksum(r.backgroundColor, s, ref.backgroundColor, "backgroundColor");
        } else {
            s.WriteString("backgroundColor");
            s.WriteByte(static_cast<uint8_t>(r.backgroundColorKind));
        }
    }
    if (r.baselineShiftKind != ref.baselineShiftKind) {
        if (r.baselineShiftKind == 0) {
            AddDoublePercentToChecksum(r.baselineShift, s, "baselineShift", kUndefinedReal, false);
        } else {
            s.WriteString("baselineShift");
            s.WriteByte(static_cast<uint8_t>(r.baselineShiftKind));
        }
    } else if (r.baselineShiftKind == 0) {
        PercentAgainst(s, "baselineShift", r.baselineShift, ref.baselineShift);
    }
    Byte(s, "breakOpportunity", r.breakOpportunity, ref.breakOpportunity);
    Byte(s, "digitCase", r.digitCase, ref.digitCase);
    Byte(s, "digitWidth", r.digitWidth, ref.digitWidth);
    Byte(s, "dominantBaseline", r.dominantBaseline, ref.dominantBaseline);
    Byte(s, "alignmentBaseline", r.alignmentBaseline, ref.alignmentBaseline);
    Byte(s, "ligatureLevel", r.ligatureLevel, ref.ligatureLevel);
    Text(s, "locale", r.locale, ref.locale);
    Byte(s, "typographicCase", r.typographicCase, ref.typographicCase);
    PercentAgainst(s, "trackingLeft", r.trackingLeft, ref.trackingLeft);
    PercentAgainst(s, "trackingRight", r.trackingRight, ref.trackingRight);
    Byte(s, "textRotation", r.textRotation, ref.textRotation);
}

void AddTLFElementToChecksum(int32_t id, const TLFWorkingRecords& w, ChecksumStream& s,
                             const CTLFTextFlowAttrs& inheritedContainer,
                             const CTLFParagraphAttrs& inheritedParagraph,
                             const CTLFTextLeafAttrs& inheritedLeaf) {
    using namespace tlf_reader;
    switch (id) {
        case kTextFlow:
            AddGroupAttributesToChecksum(*w.group, s);
            [[fallthrough]];
        case kDiv:
            AddTLFContainerAttributesToChecksum(*w.container, s, inheritedContainer);
            [[fallthrough]];
        case kP:
            AddTLFParagraphAttributesToChecksum(w.Paragraph(), s, inheritedParagraph);
            [[fallthrough]];
        case kSpan:
        case kA:
        case kTcy:
        case kTextLayoutFormat:
        case kImg:
            AddTLFCharacterAttributesToChecksum(w.Leaf(), s, inheritedLeaf);
            break;
        default:
            return;
    }
    if (id == kA) {
        s.WriteString("href");
        s.WriteString(w.href != nullptr ? w.href : "");
        if (w.target != nullptr && *w.target != '\0') {
            s.WriteString("target");
            s.WriteString(w.target);
        }
    } else if (id == kImg) {
        if (w.widthKind == 0) AddDoublePercentToChecksum(w.width, s, "width", 0.0, false);
        if (w.heightKind == 0) AddDoublePercentToChecksum(w.height, s, "height", 0.0, false);
        if (w.source != nullptr && *w.source != '\0') {
            s.WriteString("source");
            s.WriteString(w.source);
        }
    }
}

}  // namespace orvl
