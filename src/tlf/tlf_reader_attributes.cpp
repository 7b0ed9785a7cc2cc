#include "tlf/tlf_reader_attributes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "frame/records/attribute_group_fields.h"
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

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Row;

// Reads one value into a row's member: 0, or the code to report.
using ApplyFunction = uint32_t (*)(const Row&, const char*, TLFWorkingRecords&);

// One attribute an element may take: where its value goes and how it is read
// (the kinds of attribute_group.h, as one function per row that knows both
// when compiled), and its limits. A keyword of a kind that pairs a kind word
// with a value sets the value to `def` (unless the row has
// kAttrKeywordKeepsValue).
struct Row {
    const char* name;
    uint8_t group;
    AttrKind kind;
    uint16_t rules = 0;
    ApplyFunction apply = nullptr;
    const NameTable* words = nullptr;
    double min = -kInfinity;
    double max = kInfinity;
    double percentMin = -kInfinity;
    double percentMax = kInfinity;
    double def = 0.0;
    bool defPercent = false;
    uint32_t defColor = 0;

    bool Has(uint16_t rule) const { return (rules & rule) != 0; }
};

// ---- Rows of the attribute groups, from their field tables ----------------------

// The record of each group in the working records.
struct GroupRecord {
    static CFXGGroupAttributes& Get(TLFWorkingRecords& w) { return *w.group; }
};
struct ContainerRecord {
    static CTLFTextFlowAttrs& Get(TLFWorkingRecords& w) { return *w.container; }
};
struct ParagraphRecord {
    static CTLFParagraphAttrs& Get(TLFWorkingRecords& w) { return w.MutableParagraph(); }
};
struct CharacterRecord {
    static CTLFTextLeafAttrs& Get(TLFWorkingRecords& w) { return w.MutableLeaf(); }
};

struct InlineRecord {
    static TLFInlineValues& Get(TLFWorkingRecords& w) { return *w.inlineValues; }
};

// One body per kind, shared by the rows of that kind (out of line: each row's
// own function only finds where its value goes).
template <AttrKind K>
[[gnu::noinline]] uint32_t ApplyValue(const Row& row, const char* text, void* member,
                                      uint32_t* kindWord);

// The apply function of a row of kind K whose member (and kind word) lie in
// Record: the record is found only for a value there is to read.
template <class Record, AttrKind K, auto Member, auto KindMember>
uint32_t ApplyRow(const Row& row, const char* text, TLFWorkingRecords& w) {
    if constexpr (!kAttrHasMember<K>) {
        return kFXGReaderInvalidAttribute;
    } else {
        if (text == nullptr) return kFXGReaderInvalidValue;
        auto& record = Record::Get(w);
        void* member = &(record.*Member);
        uint32_t* kindWord = nullptr;
        if constexpr (kAttrHasKind<K>) kindWord = &(record.*KindMember);
        return ApplyValue<K>(row, text, member, kindWord);
    }
}

// Whether a row is an attribute the reader reads.
template <AttrKind K>
constexpr bool kParsed = K != AttrKind::DigestReal && K != AttrKind::Reserved;

template <const auto& Fields>
using FieldTuple = std::remove_cvref_t<decltype(Fields)>;

template <const auto& Fields>
constexpr std::size_t ParsedRows() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return ((kParsed<std::tuple_element_t<I, FieldTuple<Fields>>::kKind> ? 1 : 0) + ... + 0);
    }(std::make_index_sequence<std::tuple_size_v<FieldTuple<Fields>>>());
}

template <class Record, const auto& Fields, uint8_t Group>
constexpr auto GroupRows() {
    std::array<Row, ParsedRows<Fields>()> rows{};
    std::size_t at = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                constexpr const auto& f = std::get<I>(Fields);
                constexpr AttrKind K = std::tuple_element_t<I, FieldTuple<Fields>>::kKind;
                if constexpr (kParsed<K>) {
                    Row row{f.name, Group, K, f.rules};
                    if constexpr (kAttrHasKind<K>) {
                        row.apply = &ApplyRow<Record, K, f.member, f.kindMember>;
                    } else if constexpr (kAttrHasMember<K>) {
                        row.apply = &ApplyRow<Record, K, f.member, nullptr>;
                    } else {
                        row.apply = &ApplyRow<Record, K, nullptr, nullptr>;
                    }
                    row.words = f.words;
                    row.min = f.min;
                    row.max = f.max;
                    row.percentMin = f.percentMin;
                    row.percentMax = f.percentMax;
                    row.def = f.def;
                    row.defPercent = f.defPercent;
                    row.defColor = f.defColor;
                    rows[at++] = row;
                }
            }(),
            ...);
    }(std::make_index_sequence<std::tuple_size_v<FieldTuple<Fields>>>());
    return rows;
}

// ---- Link and image rows ------------------------------------------------------------

// The link and image values are set for `a` and `img`, the only elements
// with these groups.
template <AttrKind K, auto Member, auto KindMember = nullptr>
constexpr ApplyFunction kInlineApply = &ApplyRow<InlineRecord, K, Member, KindMember>;

constexpr Row kLinkImageRows[] = {
    // Link attributes (a).
    Row{"href", kLinkAttrs, AttrKind::Text, 0, kInlineApply<AttrKind::Text, &TLFInlineValues::href>},
    Row{"target", kLinkAttrs, AttrKind::Text, 0,
        kInlineApply<AttrKind::Text, &TLFInlineValues::target>},
    // Image attributes (img).
    Row{"width", kImageAttrs, AttrKind::KindPercent, 0,
        kInlineApply<AttrKind::KindPercent, &TLFInlineValues::width, &TLFInlineValues::widthKind>,
        &TLFNumberAutoValue},
    Row{"height", kImageAttrs, AttrKind::KindPercent, 0,
        kInlineApply<AttrKind::KindPercent, &TLFInlineValues::height, &TLFInlineValues::heightKind>,
        &TLFNumberAutoValue},
    Row{"source", kImageAttrs, AttrKind::Text, 0,
        kInlineApply<AttrKind::Text, &TLFInlineValues::source>},
};

template <std::size_t... N>
constexpr auto JoinRows(const std::array<Row, N>&... parts) {
    std::array<Row, (N + ...)> rows{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += N), ...);
    return rows;
}

// Every row, the groups in lookup order.
constexpr auto kRows = JoinRows(GroupRows<GroupRecord, kFXGGroupFields, kGroupAttrs>(),
                                GroupRows<ContainerRecord, kTLFContainerFields, kContainerAttrs>(),
                                GroupRows<ParagraphRecord, kTLFParagraphFields, kParagraphAttrs>(),
                                GroupRows<CharacterRecord, kTLFCharacterFields, kCharacterAttrs>(),
                                std::to_array(kLinkImageRows));

// The rows by name: an open-addressing table filled at compile time, hashed
// on a name's length and three of its letters (enough to spread the
// vocabulary; a probe compares whole names).
constexpr uint32_t NameHash(std::string_view name) {
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(name[i])); };
    const size_t n = name.size();
    return static_cast<uint32_t>(n) * 97u + at(0) * 31u + at(n / 2) * 7u + at(n - 1);
}

constexpr size_t kRowCount = kRows.size();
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

// Whether two NUL-terminated texts are the same, compared in place (keyword
// words are short: a call to strcmp costs more than the loop).
bool SameText(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return false;
        if (*a == '\0') return true;
    }
}

// The index of the text among the words from `first` on.
bool FindWord(const NameTable& words, const char* text, int32_t first, uint32_t& index) {
    for (int32_t i = first; i < words.count; ++i) {
        const char* word = words.names[i];
        if (word[0] == text[0] && SameText(word, text)) {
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

// Reads a value of kind K into its member (and kind word): 0, or the code to
// report.
template <AttrKind K>
[[gnu::noinline]] uint32_t ApplyValue(const Row& row, const char* text, void* member, uint32_t* kindWord) {
    double value = 0;
    bool percent = false;
    uint32_t index = 0;
    switch (K) {
        case AttrKind::Real:
            if (!ReadNumber(text, false, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *static_cast<CKTReal*>(member) = CKTReal(value, text);
            return 0;
        case AttrKind::Percent:
            if (!ReadNumber(text, true, value, percent)) return kInvalidValue;
            if (!(percent ? InRange(value, row.percentMin, row.percentMax)
                          : InRange(value, row.min, row.max)))
                return kInvalidValue;
            *static_cast<CTLFDoublePercentUnion*>(member) = CTLFDoublePercentUnion(value, percent);
            return 0;
        case AttrKind::Keyword:
            if (!FindWord(*row.words, text, 0, index)) return kInvalidValue;
            *static_cast<uint32_t*>(member) = index;
            return 0;
        case AttrKind::Bool:
            return ParseBool(text, *static_cast<bool*>(member)) ? 0 : kInvalidValue;
        case AttrKind::Text:
            *static_cast<const char**>(member) = text;
            return 0;
        case AttrKind::Identifier:
            if (!IsIdentifierText(text)) return kInvalidValue;
            *static_cast<const char**>(member) = text;
            return 0;
        case AttrKind::BlendMode:
            return ParseBlendMode(text, static_cast<uint32_t*>(member)) ? 0 : kInvalidValue;
        case AttrKind::KindReal:
            if (FindWord(*row.words, text, 1, index)) {
                *kindWord = index;
                if (!row.Has(kAttrKeywordKeepsValue))
                    *static_cast<CKTReal*>(member) = CKTReal(row.def);
                return 0;
            }
            if (!ReadNumber(text, false, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *kindWord = 0;
            *static_cast<CKTReal*>(member) = CKTReal(value, text);
            return 0;
        case AttrKind::KindCount: {
            if (FindWord(*row.words, text, 1, index)) {
                *kindWord = index;
                *static_cast<uint32_t*>(member) = static_cast<uint32_t>(row.def);
                return 0;
            }
            uint64_t count = 0;
            if (!ReadCount(text, count) || count > static_cast<uint64_t>(row.max))
                return kInvalidValue;
            *kindWord = 0;
            *static_cast<uint32_t*>(member) = static_cast<uint32_t>(count);
            return 0;
        }
        case AttrKind::KindColor: {
            if (FindWord(*row.words, text, 1, index)) {
                *kindWord = index;
                *static_cast<CKTColor*>(member) =
                    CKTColor(static_cast<uint8_t>((row.defColor >> 16) & 0xFF),
                             static_cast<uint8_t>((row.defColor >> 8) & 0xFF),
                             static_cast<uint8_t>(row.defColor & 0xFF));
                return 0;
            }
            CKTColor color;
            if (!ReadColor(text, color)) return kInvalidValue;
            *kindWord = 0;
            *static_cast<CKTColor*>(member) = color;
            return 0;
        }
        case AttrKind::Color:
            return ReadColor(text, *static_cast<CKTColor*>(member)) ? 0 : kInvalidColor;
        case AttrKind::KindPercent:
            if (FindWord(*row.words, text, 1, index)) {
                *kindWord = index;
                *static_cast<CTLFDoublePercentUnion*>(member) =
                    CTLFDoublePercentUnion(CKTReal(row.def), row.defPercent);
                return 0;
            }
            if (!ReadNumber(text, true, value, percent) || !InRange(value, row.min, row.max))
                return kInvalidValue;
            *kindWord = 0;
            *static_cast<CTLFDoublePercentUnion*>(member) = CTLFDoublePercentUnion(value, percent);
            return 0;
        case AttrKind::Refused:
        case AttrKind::DigestReal:
        case AttrKind::Reserved:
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

[[gnu::noinline]] CTLFTextLeafAttrs& TLFWorkingRecords::MakeOwnLeaf() {
    static const CTLFTextLeafAttrs defaults;
    if (leafStack_ != nullptr) {
        // Member by member: the texts stay the inherited entry's, which lies
        // below this one on the stack and so outlives it (the element takes
        // copies only of texts its attributes set).
        pushedLeaf_ = &leafStack_->PushFilled([this](CompTLFTextLeafAttrs& record) {
            CopyAttrMembers(kTLFCharacterFields, record, *inheritedOwned_, AttrRows::All);
        });
    }
    CTLFTextLeafAttrs& own = pushedLeaf_ != nullptr ? *pushedLeaf_ : ownLeafStorage_.Make(*leaf_);
    CopyAttrMembers(kTLFCharacterFields, own, defaults, AttrRows::NotInherited);
    ownLeaf_ = &own;
    leaf_ = &own;
    return own;
}

[[gnu::noinline]] CTLFParagraphAttrs& TLFWorkingRecords::MakeOwnParagraph() {
    pushedParagraph_ = &paragraphStack_->PushCopy(*inheritedParagraph_);
    ownParagraph_ = pushedParagraph_;
    paragraph_ = ownParagraph_;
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
                                  ? row->apply(*row, value, records)
                                  : HandleUnlistedAttribute(context, name, value, priv);
        if (code != 0) ReportTLFError(context, code, name, value, ORVALIS_DOMAIN_FXG_READER);
    }
}

}  // namespace orvl
