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

// Container attributes of TextFlow and div. The members, their defaults and
// their words are the rows of tlf_container_attrs.def (and so for the other
// records: tlf_paragraph_attrs.def, tlf_character_attrs.def).
class CTLFTextFlowAttrs {
public:
    CTLFTextFlowAttrs() = default;
    CTLFTextFlowAttrs(const CTLFTextFlowAttrs&) = default;
    CTLFTextFlowAttrs& operator=(const CTLFTextFlowAttrs&) = default;
    virtual ~CTLFTextFlowAttrs() = default;

#include "frame/records/attribute_list_members.h"
#include "frame/records/tlf_container_attrs.def"
};

// Paragraph attributes of TextFlow, div and p.
class CTLFParagraphAttrs {
public:
    CTLFParagraphAttrs() = default;
    CTLFParagraphAttrs(const CTLFParagraphAttrs&) = default;
    CTLFParagraphAttrs& operator=(const CTLFParagraphAttrs&) = default;
    virtual ~CTLFParagraphAttrs() = default;

#include "frame/records/attribute_list_members.h"
#include "frame/records/tlf_paragraph_attrs.def"
};

// Character attributes of TextFlow, div, p, span, a, tcy and the link formats.
class CTLFTextLeafAttrs {
public:
    CTLFTextLeafAttrs() = default;
    CTLFTextLeafAttrs(const CTLFTextLeafAttrs&) = default;
    CTLFTextLeafAttrs& operator=(const CTLFTextLeafAttrs&) = default;
    virtual ~CTLFTextLeafAttrs() = default;

#include "frame/records/attribute_list_members.h"
#include "frame/records/tlf_character_attrs.def"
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
// format stacks derive an element's record from its parent's - copies the
// members of the inherited rows of tlf_character_attrs.def; the others
// (lineSpacing and the background) keep their values: those never pass from
// an element to its children.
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

// Format-stack entries outlive the attribute texts their reals were read
// from: these keep every real's value and drop its text.
void DropRealTexts(CTLFTextFlowAttrs& record);
void DropRealTexts(CTLFParagraphAttrs& record);
void DropRealTexts(CTLFTextLeafAttrs& record);

// The baselineShift kind word of the TLF writer suite and event table: it
// also carries the value's percent flag, 0x3FFFFFFF meaning kind 0 (a
// number) with the flag set; any other word is the kind with the flag clear.
inline constexpr uint32_t kBaselineShiftPercentWord = 0x3FFFFFFFu;

inline uint32_t BaselineShiftKindWord(uint32_t kind, bool percent) {
    return (kind == 0 && percent) ? kBaselineShiftPercentWord : kind;
}

inline void BaselineShiftFromKindWord(uint32_t word, uint32_t& kind, bool& percent) {
    percent = (word == kBaselineShiftPercentWord);
    kind = percent ? 0 : word;
}

}  // namespace orvl
