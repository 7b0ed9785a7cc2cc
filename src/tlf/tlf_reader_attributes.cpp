#include "tlf/tlf_reader_attributes.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/context/element_stack.h"
#include "frame/xmlwriter/group_checksums.h"
#include "frame/base/number_text.h"
#include "tlf/tlf_reader.h"
#include "tlf/tlf_reader_internal.h"
#include "tlf/tlf_context.h"

namespace orvl {

namespace {

// Attribute groups, as bits.
enum Group : uint8_t {
    kGroupAttrs = 1,
    kContainerAttrs = 2,
    kParagraphAttrs = 4,
    kCharacterAttrs = 8,
    kLinkAttrs = 16,
    kImageAttrs = 32,
};

// The groups of each TLF element, by id.
constexpr uint8_t kElementGroups[15] = {
    0,
    kGroupAttrs | kContainerAttrs | kParagraphAttrs | kCharacterAttrs,  // TextFlow
    kContainerAttrs | kParagraphAttrs | kCharacterAttrs,                // div
    kParagraphAttrs | kCharacterAttrs,                                  // p
    kCharacterAttrs,                                                    // span
    kCharacterAttrs | kLinkAttrs,                                       // a
    kCharacterAttrs,                                                    // tcy
    kCharacterAttrs,                                                    // TextLayoutFormat
    0,
    0,
    0,
    0,
    0,                              // link formats, br, tab
    kCharacterAttrs | kImageAttrs,  // img
    0,
};

// How a value is read.
enum class Kind : uint8_t {
    kReal,         // number within [min, max]; keeps its text
    kPercentReal,  // number within [min, max], or percentage within [percentMin, percentMax]
    kKeyword,      // one of the words; the word's index
    kBool,         // "true" or "false"
    kText,         // any text
    kIdentifier,   // empty, or a letter then letters, digits or '_'
    kBlendMode,    // a blend-mode name
    kRefused,      // listed, but never accepted (code 9)
    kKindReal,     // a keyword (kind = its index from 1), or a number (kind 0) in range
    kKindCount,    // a keyword, or an integer (kind 0) of at most max
    kKindColor,    // a keyword (colour black), or a colour (kind 0)
    kColor,        // a colour; code 4 when it is none
    kKindPercent,  // a keyword (0, no percent), or a number or percentage (kind 0) in range
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kUnchanged = std::numeric_limits<double>::quiet_NaN();

struct Row {
    const char* name;
    uint8_t group;
    Kind kind;
    void* (*at)(TLFWorkingRecords&);          // the member the value goes to
    uint32_t* (*kindAt)(TLFWorkingRecords&);  // its kind word, for the combined kinds
    const NameTable* words = nullptr;
    double min = -kInfinity;
    double max = kInfinity;
    double percentMin = -kInfinity;
    double percentMax = kInfinity;
    double keywordValue = kUnchanged;  // the value a keyword sets
};

// Member accessors; the pointer type checks the member's type.
#define ORVL_AT(Type, member)            \
    +[](TLFWorkingRecords& w) -> void* { \
        Type* p = &w.member;             \
        return p;                        \
    }
#define ORVL_KIND(member) +[](TLFWorkingRecords& w) -> uint32_t* { return &w.member; }

constexpr Row Real(const char* n, uint8_t g, void* (*at)(TLFWorkingRecords&),
                   double lo = -kInfinity, double hi = kInfinity) {
    return Row{n, g, Kind::kReal, at, nullptr, nullptr, lo, hi};
}
constexpr Row PercentReal(const char* n, void* (*at)(TLFWorkingRecords&), double lo, double hi,
                          double percentLo, double percentHi) {
    return Row{n,  kCharacterAttrs, Kind::kPercentReal, at, nullptr, nullptr, lo,
               hi, percentLo,       percentHi};
}
constexpr Row Keyword(const char* n, uint8_t g, void* (*at)(TLFWorkingRecords&),
                      const NameTable& words) {
    return Row{n, g, Kind::kKeyword, at, nullptr, &words};
}
constexpr Row Simple(const char* n, uint8_t g, Kind kind, void* (*at)(TLFWorkingRecords&)) {
    return Row{n, g, kind, at, nullptr};
}
constexpr Row KindReal(const char* n, uint8_t g, void* (*at)(TLFWorkingRecords&),
                       uint32_t* (*kindAt)(TLFWorkingRecords&), const NameTable& words, double lo,
                       double hi, double keywordValue) {
    return Row{n,  g,  Kind::kKindReal, at,        kindAt,      &words,
               lo, hi, -kInfinity,      kInfinity, keywordValue};
}
constexpr Row Combined(const char* n, uint8_t g, Kind kind, void* (*at)(TLFWorkingRecords&),
                       uint32_t* (*kindAt)(TLFWorkingRecords&), const NameTable& words,
                       double lo = -kInfinity, double hi = kInfinity) {
    return Row{n, g, kind, at, kindAt, &words, lo, hi, lo, hi};
}

constexpr Row kRows[] = {
    // Group attributes (TextFlow).
    Real("rotation", kGroupAttrs, ORVL_AT(CKTReal, group->rotation)),
    Real("scaleX", kGroupAttrs, ORVL_AT(CKTReal, group->scaleX)),
    Real("scaleY", kGroupAttrs, ORVL_AT(CKTReal, group->scaleY)),
    Real("x", kGroupAttrs, ORVL_AT(CKTReal, group->x)),
    Real("y", kGroupAttrs, ORVL_AT(CKTReal, group->y)),
    Simple("blendMode", kGroupAttrs, Kind::kBlendMode, ORVL_AT(uint32_t, group->blendMode)),
    Real("alpha", kGroupAttrs, ORVL_AT(CKTReal, group->alpha), 0, 1),
    Simple("id", kGroupAttrs, Kind::kIdentifier, ORVL_AT(const char*, group->id)),
    Real("scaleGridLeft", kGroupAttrs, ORVL_AT(CKTReal, group->scaleGridLeft)),
    Real("scaleGridRight", kGroupAttrs, ORVL_AT(CKTReal, group->scaleGridRight)),
    Real("scaleGridTop", kGroupAttrs, ORVL_AT(CKTReal, group->scaleGridTop)),
    Real("scaleGridBottom", kGroupAttrs, ORVL_AT(CKTReal, group->scaleGridBottom)),
    Keyword("maskType", kGroupAttrs, ORVL_AT(uint32_t, group->maskType), FXGMaskTypeName),
    Simple("visible", kGroupAttrs, Kind::kBool, ORVL_AT(bool, group->visible)),
    Simple("luminosityInvert", kGroupAttrs, Kind::kBool, ORVL_AT(bool, group->luminosityInvert)),
    Simple("luminosityClip", kGroupAttrs, Kind::kBool, ORVL_AT(bool, group->luminosityClip)),
    Simple("viewHeight", kGroupAttrs, Kind::kRefused, nullptr),
    Simple("viewWidth", kGroupAttrs, Kind::kRefused, nullptr),
    Simple("includeIn", kGroupAttrs, Kind::kRefused, nullptr),
    Simple("excludeFrom", kGroupAttrs, Kind::kRefused, nullptr),

    // Container attributes (TextFlow, div).
    Keyword("blockProgression", kContainerAttrs, ORVL_AT(uint32_t, container->blockProgression),
            TLFBlockProgressionValue),
    KindReal("paddingLeft", kContainerAttrs, ORVL_AT(CKTReal, container->paddingLeft),
             ORVL_KIND(container->paddingLeftKind), TLFNumberInheritValue, 0, 1000, kUnchanged),
    KindReal("paddingRight", kContainerAttrs, ORVL_AT(CKTReal, container->paddingRight),
             ORVL_KIND(container->paddingRightKind), TLFNumberInheritValue, 0, 1000, kUnchanged),
    KindReal("paddingTop", kContainerAttrs, ORVL_AT(CKTReal, container->paddingTop),
             ORVL_KIND(container->paddingTopKind), TLFNumberInheritValue, 0, 1000, kUnchanged),
    KindReal("paddingBottom", kContainerAttrs, ORVL_AT(CKTReal, container->paddingBottom),
             ORVL_KIND(container->paddingBottomKind), TLFNumberInheritValue, 0, 1000, kUnchanged),
    Keyword("lineBreak", kContainerAttrs, ORVL_AT(uint32_t, container->lineBreak),
            TLFLineBreakValue),
    KindReal("columnGap", kContainerAttrs, ORVL_AT(CKTReal, container->columnGap),
             ORVL_KIND(container->columnGapKind), TLFNumberInheritValue, 0, 1000, 20.0),
    Combined("columnCount", kContainerAttrs, Kind::kKindCount,
             ORVL_AT(uint32_t, container->columnCount), ORVL_KIND(container->columnCountKind),
             TLFIntegerAutoInheritValue, 0, 50),
    KindReal("columnWidth", kContainerAttrs, ORVL_AT(CKTReal, container->columnWidth),
             ORVL_KIND(container->columnWidthKind), TLFNumberAutoInheritValue, 0, 8000, 0.0),
    KindReal(
        "firstBaselineOffset", kContainerAttrs, ORVL_AT(CKTReal, container->firstBaselineOffset),
        ORVL_KIND(container->firstBaselineOffsetKind), TLFFirstBaselineOffsetValue, 0, 1000, 0.0),
    Keyword("verticalAlign", kContainerAttrs, ORVL_AT(uint32_t, container->verticalAlign),
            TLFVerticalAlignValue),

    // Paragraph attributes (TextFlow, div, p).
    Keyword("textAlign", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().textAlign),
            TLFTextAlignValue),
    Keyword("textAlignLast", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().textAlignLast),
            TLFTextAlignValue),
    Real("textIndent", kParagraphAttrs, ORVL_AT(CKTReal, MutableParagraph().textIndent), -1000, 1000),
    Real("paragraphStartIndent", kParagraphAttrs, ORVL_AT(CKTReal, MutableParagraph().paragraphStartIndent),
         0, 1000),
    Real("paragraphEndIndent", kParagraphAttrs, ORVL_AT(CKTReal, MutableParagraph().paragraphEndIndent), 0,
         1000),
    Real("paragraphSpaceBefore", kParagraphAttrs, ORVL_AT(CKTReal, MutableParagraph().paragraphSpaceBefore),
         0, 1000),
    Real("paragraphSpaceAfter", kParagraphAttrs, ORVL_AT(CKTReal, MutableParagraph().paragraphSpaceAfter),
         0, 1000),
    Keyword("direction", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().direction),
            TLFDirectionValue),
    Keyword("justificationRule", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().justificationRule),
            TLFJustificationRuleValue),
    Keyword("justificationStyle", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().justificationStyle),
            TLFJustificationStyleValue),
    Keyword("textJustify", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().textJustify),
            TLFTextJustifyValue),
    Keyword("leadingModel", kParagraphAttrs, ORVL_AT(uint32_t, MutableParagraph().leadingModel),
            TLFLeadingModelValue),
    Simple("tabStops", kParagraphAttrs, Kind::kText, ORVL_AT(const char*, MutableParagraph().tabStops)),

    // Character attributes.
    Simple("fontFamily", kCharacterAttrs, Kind::kText,
           ORVL_AT(const char*, MutableLeaf().fontFamily)),
    Real("fontSize", kCharacterAttrs, ORVL_AT(CKTReal, MutableLeaf().fontSize), 1, 720),
    Keyword("fontStyle", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().fontStyle),
            TLFFontStyleValue),
    Keyword("fontWeight", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().fontWeight),
            TLFFontWeightValue),
    Keyword("kerning", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().kerning), TLFKerningValue),
    PercentReal("lineHeight", ORVL_AT(CTLFDoublePercentUnion, MutableLeaf().lineSpacing), -720, 720,
                -1000, 1000),
    Keyword("textDecoration", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().textDecoration),
            TLFTextDecorationValue),
    Simple("lineThrough", kCharacterAttrs, Kind::kBool, ORVL_AT(bool, MutableLeaf().lineThrough)),
    Simple("color", kCharacterAttrs, Kind::kColor, ORVL_AT(CKTColor, MutableLeaf().color)),
    Real("textAlpha", kCharacterAttrs, ORVL_AT(CKTReal, MutableLeaf().textAlpha), 0, 1),
    Keyword("whiteSpaceCollapse", kCharacterAttrs,
            ORVL_AT(uint32_t, MutableLeaf().whiteSpaceCollapse), TLFWhiteSpaceCollapseValue),
    KindReal("backgroundAlpha", kCharacterAttrs, ORVL_AT(CKTReal, MutableLeaf().backgroundAlpha),
             ORVL_KIND(MutableLeaf().backgroundAlphaKind), TLFNumberInheritValue, 0, 1, 1.0),
    Combined("backgroundColor", kCharacterAttrs, Kind::kKindColor,
             ORVL_AT(CKTColor, MutableLeaf().backgroundColor),
             ORVL_KIND(MutableLeaf().backgroundColorKind), TLFBackgroundColorValue),
    Combined("baselineShift", kCharacterAttrs, Kind::kKindPercent,
             ORVL_AT(CTLFDoublePercentUnion, MutableLeaf().baselineShift),
             ORVL_KIND(MutableLeaf().baselineShiftKind), TLFBaselineShiftValue, -1000, 1000),
    Keyword("breakOpportunity", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().breakOpportunity),
            TLFBreakOpportunityValue),
    Keyword("digitCase", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().digitCase),
            TLFDigitCaseValue),
    Keyword("digitWidth", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().digitWidth),
            TLFDigitWidthValue),
    Keyword("dominantBaseline", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().dominantBaseline),
            TLFDominantBaselineValue),
    Keyword("alignmentBaseline", kCharacterAttrs,
            ORVL_AT(uint32_t, MutableLeaf().alignmentBaseline), TLFAlignmentBaselineValue),
    Keyword("ligatureLevel", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().ligatureLevel),
            TLFLigatureLevelValue),
    Simple("locale", kCharacterAttrs, Kind::kText, ORVL_AT(const char*, MutableLeaf().locale)),
    Keyword("typographicCase", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().typographicCase),
            TLFTypographicCaseValue),
    PercentReal("trackingLeft", ORVL_AT(CTLFDoublePercentUnion, MutableLeaf().trackingLeft), -1000,
                1000, -1000, 1000),
    PercentReal("trackingRight", ORVL_AT(CTLFDoublePercentUnion, MutableLeaf().trackingRight),
                -1000, 1000, -1000, 1000),
    Keyword("textRotation", kCharacterAttrs, ORVL_AT(uint32_t, MutableLeaf().textRotation),
            TLFTextRotationValue),

    // Link attributes (a).
    Simple("href", kLinkAttrs, Kind::kText, ORVL_AT(const char*, href)),
    Simple("target", kLinkAttrs, Kind::kText, ORVL_AT(const char*, target)),

    // Image attributes (img).
    Combined("width", kImageAttrs, Kind::kKindPercent, ORVL_AT(CTLFDoublePercentUnion, width),
             ORVL_KIND(widthKind), TLFNumberAutoValue),
    Combined("height", kImageAttrs, Kind::kKindPercent, ORVL_AT(CTLFDoublePercentUnion, height),
             ORVL_KIND(heightKind), TLFNumberAutoValue),
    Simple("source", kImageAttrs, Kind::kText, ORVL_AT(const char*, source)),
};

#undef ORVL_AT
#undef ORVL_KIND

// The rows by name: an open-addressing table filled at compile time, hashed
// on a name's length and three of its letters (enough to spread the
// vocabulary; a probe compares whole names).
constexpr uint32_t NameHash(std::string_view name) {
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(name[i])); };
    const size_t n = name.size();
    return static_cast<uint32_t>(n) * 97u + at(0) * 31u + at(n / 2) * 7u + at(n - 1);
}

constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];
constexpr uint32_t kSlots = 256;
static_assert(kRowCount < kSlots / 2);

constexpr std::array<uint8_t, kRowCount> kRowLengths = [] {
    std::array<uint8_t, kRowCount> lengths{};
    for (size_t i = 0; i < kRowCount; ++i)
        lengths[i] = static_cast<uint8_t>(std::string_view(kRows[i].name).size());
    return lengths;
}();

constexpr std::array<int16_t, kSlots> kRowSlots = [] {
    std::array<int16_t, kSlots> slots{};
    for (auto& s : slots) s = -1;
    for (size_t i = 0; i < kRowCount; ++i) {
        uint32_t at = NameHash(kRows[i].name) % kSlots;
        while (slots[at] >= 0) at = (at + 1) % kSlots;
        slots[at] = static_cast<int16_t>(i);
    }
    return slots;
}();

const Row* FindRow(const char* name) {
    const std::string_view key(name);
    if (key.empty()) return nullptr;
    for (uint32_t at = NameHash(key) % kSlots;; at = (at + 1) % kSlots) {
        const int16_t row = kRowSlots[at];
        if (row < 0) return nullptr;
        if (kRowLengths[row] == key.size() &&
            SameName(std::string_view(kRows[row].name, key.size()), key))
            return &kRows[row];
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number (or, with allowPercent, a number followed by '%').
bool ReadNumber(const char* text, bool allowPercent, double& value, bool& percent) {
    if (ParsePlainNumber(text, allowPercent, value, percent)) return true;
    size_t n = std::strlen(text);
    if (n == 0 || !IsNumberText(text, n, allowPercent)) return false;
    percent = false;
    if (allowPercent) {
        while (n > 0 && IsBlank(text[n - 1])) --n;
        percent = n > 0 && text[n - 1] == '%';
    }
    value = ParseStrictNumber(text);
    return true;
}

bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The index of the text among the words from `first` on.
bool FindWord(const NameTable& words, const char* text, int32_t first, uint32_t& index) {
    for (int32_t i = first; i < words.count; ++i) {
        const char* word = words.names[i];
        if (word[0] == text[0] && std::strcmp(word, text) == 0) {
            index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

// Digits with an optional leading '+', surrounding blanks allowed.
bool ReadCount(const char* text, uint64_t& count) {
    if (!IsUnsignedIntegerText(text)) return false;
    std::string_view s(text);
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), count);
    if (ec == std::errc::result_out_of_range) {
        count = UINT64_MAX;
        return true;
    }
    return ec == std::errc() && end == s.data() + s.size();
}

bool ReadColor(const char* text, CKTColor& color) {
    uint16_t r = 0, g = 0, b = 0;
    if (!ParseColor(text, r, g, b, true)) return false;
    color = CKTColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return true;
}

constexpr uint32_t kInvalidValue = kFXGReaderInvalidValue;
constexpr uint32_t kInvalidColor = kFXGReaderInvalidColor;
constexpr uint32_t kInvalidAttribute = kFXGReaderInvalidAttribute;
constexpr uint32_t kInvalidNamespace = kFXGReaderInvalidNamespace;

// Reads one value into its member: 0, or the code to report.
uint32_t Apply(const Row& row, const char* text, TLFWorkingRecords& w) {
    if (row.kind == Kind::kRefused) return kInvalidAttribute;
    if (text == nullptr) return kInvalidValue;
    void* member = row.at(w);
    double value = 0;
    bool percent = false;
    uint32_t index = 0;
    switch (row.kind) {
        case Kind::kReal:
            if (!ReadNumber(text, false, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *static_cast<CKTReal*>(member) = CKTReal(value, text);
            return 0;
        case Kind::kPercentReal:
            if (!ReadNumber(text, true, value, percent)) return kInvalidValue;
            if (!(percent ? InRange(value, row.percentMin, row.percentMax)
                          : InRange(value, row.min, row.max)))
                return kInvalidValue;
            *static_cast<CTLFDoublePercentUnion*>(member) = CTLFDoublePercentUnion(value, percent);
            return 0;
        case Kind::kKeyword:
            if (!FindWord(*row.words, text, 0, index)) return kInvalidValue;
            *static_cast<uint32_t*>(member) = index;
            return 0;
        case Kind::kBool:
            return ParseBool(text, *static_cast<bool*>(member)) ? 0 : kInvalidValue;
        case Kind::kText:
            *static_cast<const char**>(member) = text;
            return 0;
        case Kind::kIdentifier:
            if (!IsIdentifierText(text)) return kInvalidValue;
            *static_cast<const char**>(member) = text;
            return 0;
        case Kind::kBlendMode:
            return ParseBlendMode(text, static_cast<uint32_t*>(member)) ? 0 : kInvalidValue;
        case Kind::kKindReal:
            if (FindWord(*row.words, text, 1, index)) {
                *row.kindAt(w) = index;
                if (!IsUndefinedReal(row.keywordValue))
                    *static_cast<CKTReal*>(member) = CKTReal(row.keywordValue);
                return 0;
            }
            if (!ReadNumber(text, false, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *row.kindAt(w) = 0;
            *static_cast<CKTReal*>(member) = CKTReal(value, text);
            return 0;
        case Kind::kKindCount: {
            if (FindWord(*row.words, text, 1, index)) {
                *row.kindAt(w) = index;
                *static_cast<uint32_t*>(member) = 0;
                return 0;
            }
            uint64_t count = 0;
            if (!ReadCount(text, count) || count > static_cast<uint64_t>(row.max))
                return kInvalidValue;
            *row.kindAt(w) = 0;
            *static_cast<uint32_t*>(member) = static_cast<uint32_t>(count);
            return 0;
        }
        case Kind::kKindColor: {
            if (FindWord(*row.words, text, 1, index)) {
                *row.kindAt(w) = index;
                *static_cast<CKTColor*>(member) = CKTColor();
                return 0;
            }
            CKTColor color;
            if (!ReadColor(text, color)) return kInvalidValue;
            *row.kindAt(w) = 0;
            *static_cast<CKTColor*>(member) = color;
            return 0;
        }
        case Kind::kColor:
            return ReadColor(text, *static_cast<CKTColor*>(member)) ? 0 : kInvalidColor;
        case Kind::kKindPercent:
            if (FindWord(*row.words, text, 1, index)) {
                *row.kindAt(w) = index;
                *static_cast<CTLFDoublePercentUnion*>(member) = CTLFDoublePercentUnion();
                return 0;
            }
            if (!ReadNumber(text, true, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *row.kindAt(w) = 0;
            *static_cast<CTLFDoublePercentUnion*>(member) = CTLFDoublePercentUnion(value, percent);
            return 0;
        case Kind::kRefused:
            break;
    }
    return kInvalidAttribute;
}

// Whether the attribute lies in a namespace of its own: it has a prefix and
// a URI other than the document's.
bool InOtherNamespace(const tlf_reader::NameParts& name, const std::string& documentUri) {
    return !name.prefix.empty() && name.uri != std::string_view(documentUri);
}

// Adds the attribute to the map; false when the map refuses it.
bool Keep(const tlf_reader::NameParts& name, const char* value, OVPrivAttrs& priv) {
    const std::string uri(name.uri);
    const std::string prefix(name.prefix);
    return priv.Add(uri.c_str(), prefix.c_str(), name.LocalName(), value) == nullptr;
}

}  // namespace

CTLFTextLeafAttrs& TLFWorkingRecords::MutableLeaf() {
    if (ownLeaf_ == nullptr) {
        static const CTLFTextLeafAttrs defaults;
        if (leafStack_ != nullptr) pushedLeaf_ = &leafStack_->PushCopy(*inheritedOwned_);
        CTLFTextLeafAttrs& own =
            pushedLeaf_ != nullptr ? *pushedLeaf_ : ownLeafStorage_.Make(*leaf_);
        own.lineSpacing = defaults.lineSpacing;
        own.backgroundAlphaKind = defaults.backgroundAlphaKind;
        own.backgroundAlpha = defaults.backgroundAlpha;
        own.backgroundColorKind = defaults.backgroundColorKind;
        own.backgroundColor = defaults.backgroundColor;
        ownLeaf_ = &own;
        leaf_ = &own;
    }
    return *ownLeaf_;
}

CTLFParagraphAttrs& TLFWorkingRecords::MutableParagraph() {
    if (ownParagraph_ == nullptr) {
        pushedParagraph_ = &paragraphStack_->PushCopy(*inheritedParagraph_);
        ownParagraph_ = pushedParagraph_;
        paragraph_ = ownParagraph_;
    }
    return *ownParagraph_;
}

uint32_t HandleUnlistedAttribute(const OrvalisTLFReaderData& context, const char* name,
                                 const char* value, OVPrivAttrs& priv) {
    TLFPrivAttrs map(priv);
    return HandleUnlistedAttribute(context, name, value, map);
}

uint32_t HandleUnlistedAttribute(const OrvalisTLFReaderData& context, const char* name,
                                 const char* value, TLFPrivAttrs& priv) {
    if (name == nullptr) return kInvalidAttribute;
    const tlf_reader::NameParts parts(name);
    if (parts.local.empty()) return kInvalidNamespace;
    const std::string& documentUri = CurrentNamespaceURI(context);
    const bool foreign = InOtherNamespace(parts, documentUri);
    if (foreign || IsDocumentNewer(context)) {
        if (!Keep(parts, value, priv.Map())) return kInvalidAttribute;
    }
    return foreign && !parts.uri.empty() ? 0 : kInvalidAttribute;
}

uint32_t CollectUnknownElementAttributes(const OrvalisTLFReaderData& context,
                                         const char** attributes, OVPrivAttrs& priv,
                                         bool /*strict*/) {
    if (attributes == nullptr || attributes[0] == nullptr) return kInvalidAttribute;
    const std::string& documentUri = CurrentNamespaceURI(context);
    const bool newer = IsDocumentNewer(context);
    bool unnamed = false;
    bool ownNamespace = false;
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        const tlf_reader::NameParts parts(a[0]);
        if (parts.local.empty()) {
            unnamed = true;
            continue;
        }
        const bool foreign = InOtherNamespace(parts, documentUri);
        if (!foreign && !newer) ownNamespace = true;
        if ((foreign || newer) && !Keep(parts, a[1], priv)) unnamed = true;
    }
    if (unnamed) return kInvalidNamespace;
    return ownNamespace ? kInvalidAttribute : 0;
}

void ParseTLFAttributes(OrvalisTLFReaderData& context, const char** attributes, int32_t id,
                        TLFWorkingRecords& records, TLFPrivAttrs& priv) {
    if (attributes == nullptr) return;
    const uint8_t groups = (id >= 1 && id <= 13) ? kElementGroups[id] : 0;
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        const char* name = a[0];
        const char* value = a[1];
        const Row* row = FindRow(name);
        const uint32_t code = (row != nullptr && (row->group & groups) != 0)
                                  ? Apply(*row, value, records)
                                  : HandleUnlistedAttribute(context, name, value, priv);
        if (code != 0) ReportTLFError(context, code, name, value, ORVALIS_DOMAIN_FXG_READER);
    }
}

}  // namespace orvl
