#include "tlf/tlf_writer_flat.h"

#include "frame/records/flat_records.h"

namespace orvl {
namespace {

const char* TextOr(const char* text, const char* fallback) {
    return text != nullptr ? text : fallback;
}

CTLFDoublePercentUnion NumberOrPercent(const TaggedReal* value, uint32_t percent) {
    return CTLFDoublePercentUnion(RealFromArgument(value), FlagFromArgument(percent));
}

}  // namespace

CKTReal RealFromArgument(const TaggedReal* real) {
    if (real == nullptr) throw TLFInvalidArgument();
    return RealFromTaggedReal(*real);
}

// The records are rebuilt by parameter name: the lambdas take exactly the
// public group macros' parameter lists.

CFXGGroupAttributes GroupFromArgs(const TLFGroupArgs& args) {
    return std::apply(
        [](ORVALIS_TLF_GROUP_PARAMS) {
            CFXGGroupAttributes r;
            r.rotation = RealFromArgument(rotation);
            r.scaleX = RealFromArgument(scaleX);
            r.scaleY = RealFromArgument(scaleY);
            r.x = RealFromArgument(x);
            r.y = RealFromArgument(y);
            r.blendMode = blendMode;
            r.alpha = RealFromArgument(alpha);
            r.id = TextOr(id, kUndefinedIdText);
            r.maskType = maskType;
            r.visible = FlagFromArgument(visible);
            r.luminosityInvert = FlagFromArgument(luminosityInvert);
            r.luminosityClip = FlagFromArgument(luminosityClip);
            return r;
        },
        args);
}

CTLFTextFlowAttrs ContainerFromArgs(const TLFContainerArgs& args) {
    return std::apply(
        [](ORVALIS_TLF_CONTAINER_PARAMS) {
            CTLFTextFlowAttrs r;
            r.blockProgression = blockProgression;
            r.paddingLeftKind = paddingLeftKind;
            r.paddingLeft = RealFromArgument(paddingLeft);
            r.paddingRightKind = paddingRightKind;
            r.paddingRight = RealFromArgument(paddingRight);
            r.paddingTopKind = paddingTopKind;
            r.paddingTop = RealFromArgument(paddingTop);
            r.paddingBottomKind = paddingBottomKind;
            r.paddingBottom = RealFromArgument(paddingBottom);
            r.lineBreak = lineBreak;
            r.columnGapKind = columnGapKind;
            r.columnGap = RealFromArgument(columnGap);
            r.columnCountKind = columnCountKind;
            r.columnCount = columnCount;
            r.columnWidthKind = columnWidthKind;
            r.columnWidth = RealFromArgument(columnWidth);
            r.firstBaselineOffsetKind = firstBaselineOffsetKind;
            r.firstBaselineOffset = RealFromArgument(firstBaselineOffset);
            r.verticalAlign = verticalAlign;
            return r;
        },
        args);
}

CTLFParagraphAttrs ParagraphFromArgs(const TLFParagraphArgs& args) {
    return std::apply(
        [](ORVALIS_TLF_PARAGRAPH_PARAMS) {
            CTLFParagraphAttrs r;
            r.textAlign = textAlign;
            r.textAlignLast = textAlignLast;
            r.textIndent = RealFromArgument(textIndent);
            r.paragraphStartIndent = RealFromArgument(paragraphStartIndent);
            r.paragraphEndIndent = RealFromArgument(paragraphEndIndent);
            r.paragraphSpaceBefore = RealFromArgument(paragraphSpaceBefore);
            r.paragraphSpaceAfter = RealFromArgument(paragraphSpaceAfter);
            r.direction = direction;
            r.justificationRule = justificationRule;
            r.justificationStyle = justificationStyle;
            r.textJustify = textJustify;
            r.leadingModel = leadingModel;
            r.tabStops = TextOr(tabStops, "");
            return r;
        },
        args);
}

CTLFTextLeafAttrs CharacterFromArgs(const TLFCharacterArgs& args) {
    return std::apply(
        [](ORVALIS_TLF_CHARACTER_PARAMS) {
            (void)reserved;
            CTLFTextLeafAttrs r;
            r.fontFamily = TextOr(fontFamily, "Arial");
            r.fontSize = RealFromArgument(fontSize);
            r.fontStyle = fontStyle;
            r.fontWeight = fontWeight;
            r.kerning = kerning;
            r.lineSpacing = NumberOrPercent(lineHeight, lineHeightIsPercent);
            r.textDecoration = textDecoration;
            r.lineThrough = FlagFromArgument(lineThrough);
            r.color = ColorFromChannels(colorRed, colorGreen, colorBlue);
            r.textAlpha = RealFromArgument(textAlpha);
            r.whiteSpaceCollapse = whiteSpaceCollapse != 0 ? whiteSpaceCollapse : 2;
            r.backgroundAlphaKind = backgroundAlphaKind;
            r.backgroundAlpha = RealFromArgument(backgroundAlpha);
            r.backgroundColorKind = backgroundColorKind;
            r.backgroundColor =
                ColorFromChannels(backgroundColorRed, backgroundColorGreen, backgroundColorBlue);
            bool percent = false;
            BaselineShiftFromKindWord(baselineShiftKind, r.baselineShiftKind, percent);
            r.baselineShift = CTLFDoublePercentUnion(RealFromArgument(baselineShift), percent);
            r.breakOpportunity = breakOpportunity;
            r.digitCase = digitCase;
            r.digitWidth = digitWidth;
            r.dominantBaseline = dominantBaseline;
            r.alignmentBaseline = alignmentBaseline;
            r.ligatureLevel = ligatureLevel;
            r.locale = TextOr(locale, "en");
            r.typographicCase = typographicCase;
            r.trackingLeft = NumberOrPercent(trackingLeft, trackingLeftIsPercent);
            r.trackingRight = NumberOrPercent(trackingRight, trackingRightIsPercent);
            r.textRotation = textRotation;
            return r;
        },
        args);
}

// ---- Records to flat groups ---------------------------------------------------

}  // namespace orvl
