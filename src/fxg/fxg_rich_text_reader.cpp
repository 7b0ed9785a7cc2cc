// The RichText reader: the group, TLF container, paragraph and character
// attributes and the size of a RichText start tag, one event with all of
// them, and the formats its TLF content inherits pushed onto the TLF stacks.
//
// The rows come from the attribute lists of the groups (the same lists the
// TLF reader's rows come from). RichText reads them by the FXG rules: a
// value out of bounds is reported and kept; and, where its rules narrow a
// row, by the adjustments below (the paddings, columnGap and backgroundAlpha
// take no keyword, lineBreak no "inherit", backgroundColor only
// "transparent"; columnCount takes a number's leading integer part).
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "frame/base/number_text.h"
#include "frame/records/attribute_group_fields.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/group_checksums.h"
#include "fxg/fxg_paint_readers.h"
#include "tlf/tlf_reader_checksum.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::fxg_reader {

namespace {

// Turns a RichText start tag into checksum input, inherited formats for its text content and a
// single event to the host. A table of rows, joined at compile time from the group, container,
// paragraph, character and shape lists, ties each attribute name to a kind of value, its bounds
// and the member that receives it. ReadFXGRichText looks up each attribute with FindRichRow, and
// ApplyRichRow parses the text and stores it in one RichTextValues; names without a row go to the
// private-attribute map. When the tag has been read, the same values feed the checksum, then the
// TLF stacks, then the event, so the stacks are filled even if the event returns an error.
struct RichTextValues {
    CFXGGroupAttributes group;
    CTLFTextFlowAttrs flow;
    CTLFParagraphAttrs paragraph;
    CTLFTextLeafAttrs leaf;
    CKTReal width{0.0};
    CKTReal height{0.0};
};

// One attribute's reading rule. The defaults describe a refused name: kind Refused, no member, and
// the empty keyword range [0, -1], which lets FindWord return without touching the null words
// pointer.
struct RichRow {
    const char* name = nullptr;
    AttrKind kind = AttrKind::Refused;
    void* (*at)(RichTextValues&) = nullptr;
    uint32_t* (*kindAt)(RichTextValues&) = nullptr;
    const NameTable* words = nullptr;
    int32_t firstWord = 0;  // the keywords taken: words [firstWord, lastWord]
    int32_t lastWord = -1;
    double lo = -HUGE_VAL;
    double hi = HUGE_VAL;
    double percentLo = -HUGE_VAL;
    double percentHi = HUGE_VAL;
    double def = 0.0;
    bool defPercent = false;
    uint32_t defColor = 0;
    bool dropText = false;  // the real goes without its text
};

// Instantiated once per field, so a row can hold a plain function pointer in a constant table
// although the record exists only at run time. The result has lost its type: ApplyRichRow casts it
// back by the row's kind, so kind and member type must agree.
template <auto Record, const auto& Fields, std::size_t I>
void* MemberAt(RichTextValues& v) {
    return &((v.*Record).*std::get<I>(Fields).member);
}
// The companion of a member that takes a number, colour or keyword. It holds 0 when the member
// carries a value of its own and the keyword's index otherwise.
template <auto Record, const auto& Fields, std::size_t I>
uint32_t* KindAt(RichTextValues& v) {
    return &((v.*Record).*std::get<I>(Fields).kindMember);
}

template <const auto& Fields>
using FieldTuple = std::remove_cvref_t<decltype(Fields)>;

// Decides which fields become rows. ReadRowCount and ListRows must both use this test: if ListRows
// skipped more fields than were counted, the array would end in rows with a null name, which
// FindRichRow reads without a check.
template <AttrKind K>
constexpr bool kRead = K != AttrKind::DigestReal && K != AttrKind::Reserved;

template <const auto& Fields>
constexpr std::size_t ReadRowCount() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        // Adds one for each field that is read; a list of five fields with one Reserved gives 4.
        // The trailing 0 keeps the sum valid for an empty list.
        return ((kRead<std::tuple_element_t<I, FieldTuple<Fields>>::kKind> ? 1 : 0) + ... + 0);
    }(std::make_index_sequence<std::tuple_size_v<FieldTuple<Fields>>>());
}

constexpr bool Named(const char* name, std::initializer_list<std::string_view> names) {
    // string_view compares the characters, not the pointers, and works during constant evaluation,
    // where strcmp cannot be relied on.
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// Where RichText's rules narrow a row of the lists.
constexpr void Adjust(RichRow& row) {
    if (Named(row.name, {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom",
                         "columnGap", "backgroundAlpha"})) {
        // Rows with a kind member start at word 1, so ending at 0 leaves an empty range. A keyword
        // then falls through to the number parser and is reported as a bad value.
        row.lastWord = 0;  // no keyword
    } else if (Named(row.name, {"lineBreak"})) {
        row.lastWord = 1;  // "toFit", "explicit"
    } else if (Named(row.name, {"backgroundColor"})) {
        // With a first word of 1 the range is [1, 1], a single keyword; any other text has to
        // parse as a colour.
        row.lastWord = 1;  // "transparent"
    } else if (Named(row.name, {"columnWidth", "firstBaselineOffset"})) {
        // ReadReal acts on this after the number has been parsed and tested, so only the stored
        // text is lost.
        row.dropText = true;
    }
}

template <auto Record, const auto& Fields>
constexpr auto ListRows() {
    std::array<RichRow, ReadRowCount<Fields>()> rows{};
    std::size_t at = 0;
    // The comma fold visits the fields in list order and advances the shared position only for
    // fields that are read. Each field gets its own lambda call so that its kind can be a constant
    // for the if constexpr tests.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                constexpr const auto& f = std::get<I>(Fields);
                constexpr AttrKind K = std::tuple_element_t<I, FieldTuple<Fields>>::kKind;
                if constexpr (kRead<K>) {
                    RichRow row;
                    row.name = f.name;
                    row.kind = K;
                    if constexpr (kAttrHasMember<K>) row.at = &MemberAt<Record, Fields, I>;
                    if constexpr (kAttrHasKind<K>) row.kindAt = &KindAt<Record, Fields, I>;
                    // (Rows with words are known by their kind: the sanitizers'
                    // builds do not compare a table's address with null here.)
                    if constexpr (K == AttrKind::Keyword || kAttrHasKind<K>) {
                        row.words = f.words;
                        // Word 0 is left out for rows with a kind member because index 0 there
                        // means that a plain value was given; a keyword stored as 0 could not be
                        // told from a number.
                        row.firstWord = kAttrHasKind<K> ? 1 : 0;
                        row.lastWord = f.words->count - 1;
                    }
                    row.lo = f.min;
                    row.hi = f.max;
                    row.percentLo = f.percentMin;
                    row.percentHi = f.percentMax;
                    row.def = f.def;
                    row.defPercent = f.defPercent;
                    row.defColor = f.defColor;
                    // Has to come after the word range is set from the list, or the narrowed range
                    // would be overwritten.
                    Adjust(row);
                    rows[at++] = row;
                }
            }(),
            ...);
    }(std::make_index_sequence<std::tuple_size_v<FieldTuple<Fields>>>());
    return rows;
}

// The shape table: width and height are sizes; its other names are refused.
constexpr auto ShapeRows() {
    std::array<RichRow, FXGShapeAttrName.count> rows{};
    for (int32_t i = 0; i < FXGShapeAttrName.count; ++i) {
        RichRow& row = rows[static_cast<std::size_t>(i)];
        // Names other than width and height keep the default kind Refused. Having a row at all
        // matters: they are reported here and never reach ReadFXGUnknownAttribute, which could put
        // them into the private map.
        row.name = FXGShapeAttrName.names[i];
        if (std::string_view(row.name) == "width") {
            row.kind = AttrKind::Real;
            row.at = +[](RichTextValues& v) -> void* { return &v.width; };
            // Only the lower bound is set. A width of -5 is reported but still stored as -5.
            row.lo = 0;
        } else if (std::string_view(row.name) == "height") {
            row.kind = AttrKind::Real;
            row.at = +[](RichTextValues& v) -> void* { return &v.height; };
            row.lo = 0;
        }
    }
    return rows;
}

template <std::size_t... N>
constexpr auto JoinRows(const std::array<RichRow, N>&... parts) {
    // Duplicate names are kept, not merged. With parts of 3 and 2 rows, the second part is copied
    // from position 3, so the order of the arguments is the lookup priority.
    std::array<RichRow, (N + ...)> rows{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += N), ...);
    return rows;
}

// In lookup order: the first row of a name decides.
constexpr auto kRichTextRows =
    JoinRows(ListRows<&RichTextValues::group, kFXGGroupFields>(),
             ListRows<&RichTextValues::flow, kTLFContainerFields>(),
             ListRows<&RichTextValues::paragraph, kTLFParagraphFields>(),
             ListRows<&RichTextValues::leaf, kTLFCharacterFields>(), ShapeRows());

// A linear, case-sensitive search; the first-byte test avoids most strcmp calls. A shape name that
// an earlier list also holds gets the earlier row, even where the shape row would refuse it.
const RichRow* FindRichRow(const char* name) {
    for (const RichRow& row : kRichTextRows) {
        if (row.name[0] == name[0] && std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

// Both ends of the range are included, and the index counts from the start of the word table, not
// from firstWord. On failure the index is left alone.
bool FindWord(const RichRow& row, const char* text, uint32_t& index) {
    for (int32_t i = row.firstWord; i <= row.lastWord; ++i) {
        const char* word = row.words->names[i];
        if (word[0] == text[0] && std::strcmp(word, text) == 0) {
            index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

// A number, '%' allowed.
bool ReadPercent(const char* text, CTLFDoublePercentUnion& out) {
    double value = 0;
    bool percent = false;
    // Plain numbers take the short path and keep their text. Other text must pass IsNumberText
    // before the union parses it, and refused text leaves the output unchanged.
    if (ParsePlainNumber(text, true, value, percent)) {
        out = CTLFDoublePercentUnion(CKTReal(value, text), percent);
        return true;
    }
    if (!IsNumberText(text, 0, true)) return false;
    out = CTLFDoublePercentUnion(text);
    return true;
}

CKTColor ColorOf(uint32_t rgb) {
    // The packed value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699
    // gives 51, 102, 153. Higher bits are ignored.
    return CKTColor(static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                    static_cast<uint8_t>(rgb & 0xFF));
}

bool ReadTLFColor(const char* text, CKTColor& color) {
    uint16_t r = 0, g = 0, b = 0;
    const bool ok = ParseColor(text, r, g, b, true);
    // The member is written even when the text is refused, from whatever ParseColor left in
    // components that start at zero. Callers therefore cannot count on the previous colour after a
    // failure.
    color = CKTColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return ok;
}

void Report(OrvalisFXGReaderData& reader, uint32_t code, const char* name, const char* value) {
    ReportFXGError(reader, code, name, value, kDomain);
}

// A number into a real, kept when out of [lo, hi] (and reported).
bool ReadReal(OrvalisFXGReaderData& reader, const RichRow& row, const char* name,
              const char* value, CKTReal& real) {
    // ApplyRule does the reporting, so callers must not report again. A number out of range still
    // counts as read, and false means that no number was stored.
    if (!ApplyRule(reader, name, value, Rule::kNumberInRange, &real, nullptr, row.lo, row.hi,
                   kFXGReaderInvalidValue)) {
        return false;
    }
    if (row.dropText) real = CKTReal(real.GetValue());
    return true;
}

void ApplyRichRow(OrvalisFXGReaderData& reader, const RichRow& row, const char* name,
                  const char* value, RichTextValues& v) {
    // Null for refused rows, whose case never uses it.
    void* target = row.at != nullptr ? row.at(v) : nullptr;
    uint32_t index = 0;
    switch (row.kind) {
        case AttrKind::Real:
            ReadReal(reader, row, name, value, *static_cast<CKTReal*>(target));
            return;
        case AttrKind::Keyword:
            if (FindWord(row, value, index)) {
                *static_cast<uint32_t*>(target) = index;
            } else {
                Report(reader, kFXGReaderInvalidValue, name, value);
            }
            return;
        case AttrKind::Bool:
            // The zero bounds and fail code are placeholders in this and the next calls; these
            // rules take no range or fail code from the row.
            ApplyRule(reader, name, value, Rule::kBool, target, nullptr, 0, 0, 0);
            return;
        case AttrKind::Text:
            ApplyRule(reader, name, value, Rule::kText, target, nullptr, 0, 0, 0);
            return;
        case AttrKind::Identifier:
            ApplyRule(reader, name, value, Rule::kIdentifier, target, nullptr, 0, 0, 0);
            return;
        case AttrKind::BlendMode:
            ApplyRule(reader, name, value, Rule::kBlendMode, target, nullptr, 0, 0, 0);
            return;
        case AttrKind::Color:
            if (!ReadTLFColor(value, *static_cast<CKTColor*>(target))) {
                Report(reader, kFXGReaderInvalidColor, name, value);
            }
            return;
        case AttrKind::Percent: {
            auto& member = *static_cast<CTLFDoublePercentUnion*>(target);
            if (!ReadPercent(value, member)) {
                Report(reader, kFXGReaderInvalidValue, name, value);
                return;
            }
            const double x = member.value.GetValue();
            // Percentages and plain numbers have separate bounds. The value is already stored, so
            // a failed test only adds a report, and a NaN fails because both comparisons must
            // hold.
            const bool in = member.percent ? (x >= row.percentLo && x <= row.percentHi)
                                           : (x >= row.lo && x <= row.hi);
            if (!in) Report(reader, kFXGReaderInvalidValue, name, value);
            return;
        }
        case AttrKind::KindReal:
            // Keywords are tried before numbers. A keyword also resets the real to the row's
            // default, so a number from an earlier attribute of the same name does not linger; the
            // kind goes to 0 only once a number was accepted.
            if (FindWord(row, value, index)) {
                *row.kindAt(v) = index;
                *static_cast<CKTReal*>(target) = CKTReal(row.def);
            } else if (ReadReal(reader, row, name, value, *static_cast<CKTReal*>(target))) {
                *row.kindAt(v) = 0;
            }
            return;
        case AttrKind::KindCount: {
            auto& count = *static_cast<uint32_t*>(target);
            if (FindWord(row, value, index)) {
                *row.kindAt(v) = index;
                count = static_cast<uint32_t>(row.def);
                return;
            }
            // The leading integer part, saturated at 32 bits; kept when out of bounds.
            int32_t whole = 0;
            // Infinite bounds keep ApplyRule from judging the range, because a count out of bounds
            // must be kept. For "3.7" the result is 3.
            if (!ApplyRule(reader, name, value, Rule::kInteger, &whole, nullptr, -HUGE_VAL,
                           HUGE_VAL, kFXGReaderInvalidValue)) {
                return;
            }
            *row.kindAt(v) = 0;
            count = static_cast<uint32_t>(whole);
            // Tests the signed value, since the stored count is unsigned: -2 is stored as
            // 4294967294 and would pass as a large count.
            if (whole < row.lo || whole > row.hi) Report(reader, kFXGReaderInvalidValue, name, value);
            return;
        }
        case AttrKind::KindColor: {
            auto& color = *static_cast<CKTColor*>(target);
            // The keyword test has to come first because ReadTLFColor overwrites the colour even
            // for text it refuses.
            if (FindWord(row, value, index)) {
                *row.kindAt(v) = index;
                color = ColorOf(row.defColor);
            } else if (ReadTLFColor(value, color)) {
                *row.kindAt(v) = 0;
            } else {
                // Reported as an invalid value, whereas plain Color rows use the invalid-colour
                // code. The kind keeps its earlier setting.
                Report(reader, kFXGReaderInvalidValue, name, value);
            }
            return;
        }
        case AttrKind::KindPercent: {
            auto& member = *static_cast<CTLFDoublePercentUnion*>(target);
            if (FindWord(row, value, index)) {
                *row.kindAt(v) = index;
                member = CTLFDoublePercentUnion(CKTReal(row.def), row.defPercent);
                return;
            }
            if (!ReadPercent(value, member)) {
                Report(reader, kFXGReaderInvalidValue, name, value);
                return;
            }
            *row.kindAt(v) = 0;
            const double x = member.value.GetValue();
            // Percentages and plain numbers share one pair of bounds in this case, unlike the
            // Percent case above.
            if (!(x >= row.lo && x <= row.hi)) Report(reader, kFXGReaderInvalidValue, name, value);
            return;
        }
        // Only Refused occurs in the table, since kRead keeps the other two out. The cases above
        // all return, so the report after the switch is reached only from here.
        case AttrKind::Refused:
        case AttrKind::DigestReal:
        case AttrKind::Reserved:
            break;
    }
    Report(reader, kFXGReaderInvalidAttribute, name, value);
}

}  // namespace

::TRSError* ReadFXGRichText(OrvalisFXGReaderData& reader, const char* const* attributes) {
    // Attributes that are absent keep the records' defaults, and an element with no attributes
    // still goes through the checksum, the stacks and the event.
    RichTextValues v;
    ElementPrivAttrs map;
    if (attributes != nullptr) {
        for (const char* const* pair = attributes; pair[0] != nullptr; pair += 2) {
            const RichRow* row = FindRichRow(pair[0]);
            if (row == nullptr) {
                const uint32_t code = ReadFXGUnknownAttribute(reader, pair, map);
                if (code != 0) Report(reader, code, pair[0], pair[1]);
                continue;
            }
            ApplyRichRow(reader, *row, pair[0], pair[1], v);
        }
    }

    auto& stream = reader.checksumStream;
    if (stream.IsHashing()) {
        // The order of these calls is the order in which the values enter the checksum, so moving
        // one changes the result. Each group is passed with a default record to compare against.
        AddGroupAttributesToChecksum(v.group, stream);
        AddTLFContainerAttributesToChecksum(v.flow, stream, CTLFTextFlowAttrs());
        AddTLFParagraphAttributesToChecksum(v.paragraph, stream, CTLFParagraphAttrs());
        AddTLFCharacterAttributesToChecksum(v.leaf, stream, CTLFTextLeafAttrs());
        AddNamedRealToChecksum(stream, "width", v.width, 0.0);
        AddNamedRealToChecksum(stream, "height", v.height, 0.0);
    }

    // The formats of the content, whatever the event's result. The stacks
    // outlive the start tag: their reals keep no text.
    OrvalisTLFData& tlf = reader.tlf;
    // The texts are dropped from the pushed copies only; v keeps its own, which the event below
    // still needs. Each of the three stacks gains exactly one entry per call.
    DropAttrRealTexts(kTLFCharacterFields, tlf.characterStack.PushCopy(v.leaf));
    DropAttrRealTexts(kTLFParagraphFields, tlf.paragraphStack.PushCopy(v.paragraph));
    // Content inherits just the block progression and the first baseline offset with its kind. The
    // other container attributes belong to this element, so the pushed entry holds defaults for
    // them.
    CTLFTextFlowAttrs& flow = tlf.textFlowStack.PushCopy(CTLFTextFlowAttrs());
    flow.blockProgression = v.flow.blockProgression;
    flow.firstBaselineOffsetKind = v.flow.firstBaselineOffsetKind;
    flow.firstBaselineOffset = CKTReal(v.flow.firstBaselineOffset.GetValue());

    // These views, the two sizes and the private map are locals passed to the event by address, so
    // they must stay in scope until the call has returned.
    const FlatTLFGroup group(v.group);
    const FlatTLFContainer container(v.flow);
    const FlatTLFParagraph paragraph(v.paragraph);
    const FlatTLFCharacter character(v.leaf);
    const TaggedReal width = TaggedRealFromReal(v.width);
    const TaggedReal height = TaggedRealFromReal(v.height);
    OrvalisPrivAttrs* priv = PrivArgument(map);
    return WithTLFGroups(
        [&](auto... a) {
            // WithTLFGroups expands the four groups into the leading arguments, so their order
            // below, followed by width, height and private attributes, must match the event's
            // parameters. The result is null if the host left the entry empty.
            return Event<fxg::entry::BeginRichText>(reader, a..., &width, &height, priv);
        },
        group, container, paragraph, character);
}

}  // namespace orvl::fxg_reader
