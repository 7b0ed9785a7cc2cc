/*
 * Parses number-or-percent texts and gives paragraph and character records their own copies of the
 * strings they point at. An owning record pairs inherited pointer members with string buffers.
 * Base copies and assignments bring over the source's pointers, so each copying path ends by
 * aiming them at the record's own buffers. After a record is changed in place, OwnTexts restores
 * that pairing.
 */
#include "frame/records/tlf_records.h"

#include <cstring>

#include "frame/base/number_text.h"
#include "frame/records/attribute_group_fields.h"

namespace orvl {

CTLFDoublePercentUnion::CTLFDoublePercentUnion(const char* text) {
    if (text == nullptr) return;
    const char* percentSign = std::strchr(text, '%');
    percent = (percentSign != nullptr);
    // The number ends at the first '%': "12.5%x" gives length 4 and 12.5 percent, while "%" gives
    // length 0.
    const std::size_t length =
        percent ? static_cast<std::size_t>(percentSign - text) : std::strlen(text);
    value = CKTReal(ParseLeadingDecimal(text, length));
}

// ---- CompTLFParagraphAttrs --------------------------------------------------

CompTLFParagraphAttrs::CompTLFParagraphAttrs() { tabStops = tabStopsText_.c_str(); }

CompTLFParagraphAttrs::CompTLFParagraphAttrs(const CTLFParagraphAttrs& from) { CopyFrom(from); }

// A memberwise copy would leave tabStops pointing into the other record's buffer, so the base
// starts from defaults and CopyFrom fills it.
CompTLFParagraphAttrs::CompTLFParagraphAttrs(const CompTLFParagraphAttrs& from)
    : CTLFParagraphAttrs() {
    CopyFrom(from);
}

CompTLFParagraphAttrs& CompTLFParagraphAttrs::operator=(const CTLFParagraphAttrs& from) {
    if (&from != this) CopyFrom(from);
    return *this;
}

CompTLFParagraphAttrs& CompTLFParagraphAttrs::operator=(const CompTLFParagraphAttrs& from) {
    if (&from == this) return *this;
    // This compares addresses, not characters: it asks whether the source still points at its own
    // buffer.
    if (from.tabStops == from.tabStopsText_.c_str()) {
        // The text is the other record's own: copied into this buffer.
        CTLFParagraphAttrs::operator=(from);
        tabStopsText_ = from.tabStopsText_;
        // Taken after the string assignment, which may reallocate the buffer.
        tabStops = tabStopsText_.c_str();
        return *this;
    }
    CopyFrom(from);
    return *this;
}

void CompTLFParagraphAttrs::CopyFrom(const CTLFParagraphAttrs& from) {
    // The source text may lie in this record's own buffer: copy it first.
    std::string text = from.tabStops != nullptr ? from.tabStops : "";
    // This overwrites tabStops with the source's pointer, so it has to be set again below. When
    // OwnTexts passes the record itself, the assignment changes nothing.
    CTLFParagraphAttrs::operator=(from);
    tabStopsText_ = std::move(text);
    tabStops = tabStopsText_.c_str();
}

void CompTLFParagraphAttrs::OwnTexts() {
    if (tabStops != tabStopsText_.c_str()) CopyFrom(*this);
}

// ---- CompTLFTextLeafAttrs ---------------------------------------------------

CompTLFTextLeafAttrs::CompTLFTextLeafAttrs() { OwnTexts(fontFamily, locale); }

CompTLFTextLeafAttrs::CompTLFTextLeafAttrs(const CTLFTextLeafAttrs& from)
    : CTLFTextLeafAttrs(from) {
    // No temporaries are needed: the source's texts cannot lie in buffers that are only now being
    // constructed.
    OwnTexts(from.fontFamily, from.locale);
}

CompTLFTextLeafAttrs::CompTLFTextLeafAttrs(const CompTLFTextLeafAttrs& from)
    : CTLFTextLeafAttrs(from) {
    // One foreign pointer is enough to send both texts through the C-string path, which also turns
    // null into "".
    if (from.fontFamily != from.fontFamilyText_.c_str() || from.locale != from.localeText_.c_str()) {
        OwnTexts(from.fontFamily, from.locale);
        return;
    }
    // The texts are the record's own: their lengths are known.
    fontFamilyText_ = from.fontFamilyText_;
    localeText_ = from.localeText_;
    fontFamily = fontFamilyText_.c_str();
    locale = localeText_.c_str();
}

CompTLFTextLeafAttrs& CompTLFTextLeafAttrs::operator=(const CompTLFTextLeafAttrs& from) {
    if (&from == this) return *this;
    if (from.fontFamily == from.fontFamilyText_.c_str() && from.locale == from.localeText_.c_str()) {
        // The texts are the other record's own: copied into these buffers.
        CTLFTextLeafAttrs::operator=(from);
        fontFamilyText_ = from.fontFamilyText_;
        localeText_ = from.localeText_;
        fontFamily = fontFamilyText_.c_str();
        locale = localeText_.c_str();
        return *this;
    }
    // A foreign pointer may lead into this record's own buffers, so both texts are saved before
    // anything is overwritten.
    const std::string family = from.fontFamily != nullptr ? from.fontFamily : "";
    const std::string localeText = from.locale != nullptr ? from.locale : "";
    CTLFTextLeafAttrs::operator=(from);
    OwnTexts(family.c_str(), localeText.c_str());
    return *this;
}

CompTLFTextLeafAttrs& CompTLFTextLeafAttrs::operator=(const CTLFTextLeafAttrs& from) {
    if (&from == this) return *this;
    // Copies of the texts first: they may lie in this record's own buffers.
    const std::string family = from.fontFamily != nullptr ? from.fontFamily : "";
    const std::string localeText = from.locale != nullptr ? from.locale : "";
    CopyAttrMembers(kTLFCharacterFields, *this, from, AttrRows::Inherited);
    // Runs last, so both pointers end at this record's buffers whatever the member copy left in
    // them.
    OwnTexts(family.c_str(), localeText.c_str());
    return *this;
}

void CompTLFTextLeafAttrs::OwnTexts() {
    if (fontFamily == fontFamilyText_.c_str() && locale == localeText_.c_str()) return;
    // Both texts are saved even if only one pointer moved: locale could point into the family
    // buffer, which is rewritten first.
    const std::string family = fontFamily != nullptr ? fontFamily : "";
    const std::string localeText = locale != nullptr ? locale : "";
    OwnTexts(family.c_str(), localeText.c_str());
}

// The caller must ensure that localeText does not lie in fontFamilyText_, which is assigned before
// localeText is read. Null becomes "", so neither member is null afterwards.
void CompTLFTextLeafAttrs::OwnTexts(const char* family, const char* localeText) {
    fontFamilyText_.assign(family != nullptr ? family : "");
    localeText_.assign(localeText != nullptr ? localeText : "");
    fontFamily = fontFamilyText_.c_str();
    locale = localeText_.c_str();
}

// ---- Real texts ---------------------------------------------------------------

void DropRealTexts(CTLFTextFlowAttrs& r) { DropAttrRealTexts(kTLFContainerFields, r); }
// The overload ties the record type to its field table; a real member needs a row there to have
// its text dropped.
void DropRealTexts(CTLFParagraphAttrs& r) { DropAttrRealTexts(kTLFParagraphFields, r); }
void DropRealTexts(CTLFTextLeafAttrs& r) { DropAttrRealTexts(kTLFCharacterFields, r); }

}  // namespace orvl
