// TLF text formats: container (text flow), paragraph and character records,
// the number-or-percent value they use, and the owning copies that the TLF
// reader's and writer's format stacks hold. Indexes (u32) point into the TLF
// word tables named beside them; a "kind" is 0 when the paired member holds
// a number, else the index of a keyword in the named table.
#pragma once

#include <cstdint>
#include <string>

#include "frame/records/attribute_records.h"

namespace orvl {

// A number or a percentage.
class CTLFDoublePercentUnion {
public:
    CTLFDoublePercentUnion() = default;
    CTLFDoublePercentUnion(const CKTReal& value_, bool percent_) : value(value_), percent(percent_) {}
    // From attribute text: percent when the text holds a '%'; the value is the
    // decimal number at the start of the text (before the first '%'), 0 when
    // there is none, without text. "120%" gives 120 percent.
    explicit CTLFDoublePercentUnion(const char* text);
    CTLFDoublePercentUnion(const CTLFDoublePercentUnion&) = default;
    CTLFDoublePercentUnion& operator=(const CTLFDoublePercentUnion&) = default;
    virtual ~CTLFDoublePercentUnion() = default;

    CKTReal value{0.0};
    bool percent = false;
};

// Container attributes of TextFlow and div.
class CTLFTextFlowAttrs {
public:
    CTLFTextFlowAttrs() = default;
    CTLFTextFlowAttrs(const CTLFTextFlowAttrs&) = default;
    CTLFTextFlowAttrs& operator=(const CTLFTextFlowAttrs&) = default;
    virtual ~CTLFTextFlowAttrs() = default;

    uint32_t blockProgression = 0;  // TLFBlockProgressionValue "tb"
    uint32_t paddingLeftKind = 0;   // TLFNumberInheritValue
    CKTReal paddingLeft{0.0};
    uint32_t paddingRightKind = 0;  // TLFNumberInheritValue
    CKTReal paddingRight{0.0};
    uint32_t paddingTopKind = 0;    // TLFNumberInheritValue
    CKTReal paddingTop{0.0};
    uint32_t paddingBottomKind = 0;  // TLFNumberInheritValue
    CKTReal paddingBottom{0.0};
    uint32_t lineBreak = 0;       // TLFLineBreakValue "toFit"
    uint32_t columnGapKind = 0;   // TLFNumberInheritValue
    CKTReal columnGap{20.0};
    uint32_t columnCountKind = 1;  // TLFIntegerAutoInheritValue "auto"
    uint32_t columnCount = 0;
    uint32_t columnWidthKind = 1;  // TLFNumberAutoInheritValue "auto"
    CKTReal columnWidth{0.0};
    uint32_t firstBaselineOffsetKind = 1;  // TLFFirstBaselineOffsetValue "auto"
    CKTReal firstBaselineOffset{0.0};
    uint32_t verticalAlign = 0;  // TLFVerticalAlignValue "top"
};

// Paragraph attributes of TextFlow, div and p.
class CTLFParagraphAttrs {
public:
    CTLFParagraphAttrs() = default;
    CTLFParagraphAttrs(const CTLFParagraphAttrs&) = default;
    CTLFParagraphAttrs& operator=(const CTLFParagraphAttrs&) = default;
    virtual ~CTLFParagraphAttrs() = default;

    uint32_t textAlign = 0;      // TLFTextAlignValue "start"
    uint32_t textAlignLast = 0;  // TLFTextAlignValue "start"
    CKTReal textIndent{0.0};
    CKTReal paragraphStartIndent{0.0};
    CKTReal paragraphEndIndent{0.0};
    CKTReal paragraphSpaceBefore{0.0};
    CKTReal paragraphSpaceAfter{0.0};
    uint32_t direction = 0;           // TLFDirectionValue "ltr"
    uint32_t justificationRule = 0;   // TLFJustificationRuleValue "auto"
    uint32_t justificationStyle = 0;  // TLFJustificationStyleValue "auto"
    uint32_t textJustify = 0;         // TLFTextJustifyValue "interWord"
    uint32_t leadingModel = 0;        // TLFLeadingModelValue "auto"
    const char* tabStops = "";
};

// Character attributes of TextFlow, div, p, span, a, tcy and the link formats.
class CTLFTextLeafAttrs {
public:
    CTLFTextLeafAttrs() = default;
    CTLFTextLeafAttrs(const CTLFTextLeafAttrs&) = default;
    CTLFTextLeafAttrs& operator=(const CTLFTextLeafAttrs&) = default;
    virtual ~CTLFTextLeafAttrs() = default;

    const char* fontFamily = "Arial";
    CKTReal fontSize{12.0};
    uint32_t fontStyle = 0;   // TLFFontStyleValue "normal"
    uint32_t fontWeight = 0;  // TLFFontWeightValue "normal"
    uint32_t kerning = 2;     // TLFKerningValue "auto"
    CKTReal lineHeight{0.0};  // read only by the checksum; nothing sets it
    CTLFDoublePercentUnion lineSpacing{CKTReal(120.0), true};  // the "lineHeight" attribute
    uint32_t textDecoration = 0;  // TLFTextDecorationValue "none"
    bool lineThrough = false;
    CKTColor color;
    CKTReal textAlpha{1.0};
    uint32_t whiteSpaceCollapse = 2;   // TLFWhiteSpaceCollapseValue "collapse"
    uint32_t backgroundAlphaKind = 0;  // TLFNumberInheritValue
    CKTReal backgroundAlpha{1.0};
    uint32_t backgroundColorKind = 1;  // TLFBackgroundColorValue: 0 colour, 1 "transparent", 2 "inherit"
    CKTColor backgroundColor;
    uint32_t baselineShiftKind = 0;  // TLFBaselineShiftValue
    CTLFDoublePercentUnion baselineShift;
    uint32_t breakOpportunity = 0;   // TLFBreakOpportunityValue "auto"
    uint32_t digitCase = 0;          // TLFDigitCaseValue "default"
    uint32_t digitWidth = 0;         // TLFDigitWidthValue "default"
    uint32_t dominantBaseline = 0;   // TLFDominantBaselineValue "auto"
    uint32_t alignmentBaseline = 0;  // TLFAlignmentBaselineValue "useDominantBaseline"
    uint32_t ligatureLevel = 1;      // TLFLigatureLevelValue "common"
    const char* locale = "en";
    uint32_t typographicCase = 0;  // TLFTypographicCaseValue "default"
    CTLFDoublePercentUnion trackingLeft;
    CTLFDoublePercentUnion trackingRight;
    uint32_t textRotation = 0;  // TLFTextRotationValue "auto"
};

// A paragraph record that owns its tabStops text, so that it stays valid
// after the text it was built from is gone. An absent text gives an empty
// buffer; tabStops always points at the record's own buffer.
class CompTLFParagraphAttrs : public CTLFParagraphAttrs {
public:
    CompTLFParagraphAttrs();
    CompTLFParagraphAttrs(const CTLFParagraphAttrs& from);  // NOLINT: stacks push plain records
    CompTLFParagraphAttrs(const CompTLFParagraphAttrs& from);
    CompTLFParagraphAttrs& operator=(const CTLFParagraphAttrs& from);
    CompTLFParagraphAttrs& operator=(const CompTLFParagraphAttrs& from);

    // Takes a copy of the text tabStops points at now (a record changed in
    // place may point it elsewhere).
    void OwnTexts();

private:
    void CopyFrom(const CTLFParagraphAttrs& from);
    std::string tabStopsText_;
};

// A character record that owns its fontFamily and locale texts.
//
// Construction (from a plain or an owning record) and assignment from an
// owning record copy every member. Assignment from a plain record - how the
// format stacks derive an element's record from its parent's - copies every
// member except lineSpacing, backgroundAlphaKind, backgroundAlpha,
// backgroundColorKind and backgroundColor, which keep their values: those
// never pass from an element to its children.
class CompTLFTextLeafAttrs : public CTLFTextLeafAttrs {
public:
    CompTLFTextLeafAttrs();
    CompTLFTextLeafAttrs(const CTLFTextLeafAttrs& from);  // NOLINT: stacks push plain records
    CompTLFTextLeafAttrs(const CompTLFTextLeafAttrs& from);
    CompTLFTextLeafAttrs& operator=(const CTLFTextLeafAttrs& from);
    CompTLFTextLeafAttrs& operator=(const CompTLFTextLeafAttrs& from);

    // Takes copies of the texts fontFamily and locale point at now (a record
    // changed in place may point them elsewhere).
    void OwnTexts();

private:
    void OwnTexts(const char* family, const char* localeText);
    std::string fontFamilyText_;
    std::string localeText_;
};

// The baselineShift kind word of the TLF writer suite and event table: it
// also carries the value's percent flag, 0x3FFFFFFF meaning kind 0 (a
// number) with the flag set; any other word is the kind with the flag clear.
// Format-stack entries outlive the attribute texts their reals were read
// from: these keep every real's value and drop its text.
void DropRealTexts(CTLFTextFlowAttrs& record);
void DropRealTexts(CTLFParagraphAttrs& record);
void DropRealTexts(CTLFTextLeafAttrs& record);

inline constexpr uint32_t kBaselineShiftPercentWord = 0x3FFFFFFFu;

inline uint32_t BaselineShiftKindWord(uint32_t kind, bool percent) {
    return (kind == 0 && percent) ? kBaselineShiftPercentWord : kind;
}

inline void BaselineShiftFromKindWord(uint32_t word, uint32_t& kind, bool& percent) {
    percent = (word == kBaselineShiftPercentWord);
    kind = percent ? 0 : word;
}

}  // namespace orvl
