// The attribute walk of the DKM reader's rows, the value kinds, the 3D
// matrix and the version test of the entries.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "dkm/geometry_scan.h"
#include "dkm/reader/dkm_read_rows.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"
#include "frame/records/tagged_real.h"
#include "frame/vocabulary/dkm_coordinates.h"
#include "frame/xmlwriter/group_checksums.h"

namespace orvl {

using namespace dkm_reader;

namespace {

constexpr int64_t kSaturation = int64_t{1} << 40;  // far beyond every 32-bit type
constexpr double kPointLimit = 115200.0;

bool IsLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

TaggedReal Tagged(double value, const char* text) {
    return TaggedRealFromReal(CKTReal(value, text));
}

void Report(OrvalisDKMReaderData& reader, uint32_t code, const char* name, const char* value) {
    ReportDKMError(reader, code, name, value, ORVALIS_DOMAIN_DKM_READER, nullptr);
}

// "#" and exactly six hexadecimal digits, as ParseColor reads them; false
// (nothing set) for any other text. Nothing past the NUL is read.
bool HashColour(const char* text, uint16_t& red, uint16_t& green, uint16_t& blue) {
    if (text[0] != '#') return false;
    uint32_t value = 0;
    for (int i = 1; i <= 6; ++i) {
        const int d = dkm_coordinates::HexDigit(text[i]);
        if (d < 0) return false;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    if (text[7] != '\0') return false;
    red = static_cast<uint16_t>(value >> 16);
    green = static_cast<uint16_t>((value >> 8) & 0xFF);
    blue = static_cast<uint16_t>(value & 0xFF);
    return true;
}

// Whether a value lies outside the row's bounds.
bool OutOfBounds(const DKMReadRow& r, double value) {
    return ((r.flags & kDKMReadHasMin) != 0 && value < r.min) ||
           ((r.flags & kDKMReadHasMax) != 0 && value > r.max);
}

// The bound's report; true when the value is kept.
bool ReportBound(OrvalisDKMReaderData& reader, const DKMReadRow& r, const char* name,
                 const char* value) {
    const bool invalid = r.bound == DKMBound::kInvalid || r.bound == DKMBound::kInvalidKept;
    Report(reader, invalid ? kDKMReaderInvalidValue : kDKMReaderOutOfRange, name, value);
    return r.bound == DKMBound::kKept || r.bound == DKMBound::kInvalidKept;
}

void SetDefault(const DKMReadRow& r, DKMReadValues& v) {
    uint64_t* w = v.words;
    if (dkm_read::SetValueDefault(r, w)) return;
    switch (r.kind) {
        case DKMReadKind::Real:
            v.reals[r.arg] = Tagged(r.def, nullptr);
            w[r.arg] = DKMArgWord(static_cast<const TaggedReal*>(&v.reals[r.arg]));
            break;
        case DKMReadKind::Guid:
        case DKMReadKind::Text:
        case DKMReadKind::Copied:
            w[r.arg] = DKMArgWord(r.defText);
            break;
        default:
            break;
    }
}

// A 32-bit integer of a row's kind; false when the text fails its syntax.
template <typename T>
bool ConvertInteger(OrvalisDKMReaderData& reader, const DKMReadRow& r, const char* name,
                    const char* text, uint64_t& word) {
    int64_t value = 0;
    // The short form passes either syntax and is its own value.
    if (!ScanShortInteger(text, std::is_signed_v<T>, value)) {
        if constexpr (std::is_signed_v<T>) {
            if (r.kind == DKMReadKind::Integer && !IsNumberText(text, 0, false)) return false;
        } else {
            if (!IsUnsignedIntegerText(text)) return false;
        }
        value = LeadingDecimal(text);
    }
    constexpr int64_t lo = std::numeric_limits<T>::min();
    constexpr int64_t hi = std::numeric_limits<T>::max();
    if (value < lo || value > hi) {
        // Beyond the type: saturated and kept.
        value = value < lo ? lo : hi;
        Report(reader, kDKMReaderOutOfRange, name, text);
    } else if (OutOfBounds(r, static_cast<double>(value)) && !ReportBound(reader, r, name, text)) {
        return true;  // the default stays
    }
    word = DKMArgWord(static_cast<T>(value));
    return true;
}

// One attribute by its row.
void ReadValue(OrvalisDKMReaderData& reader, const DKMReadRow& r, const char* name,
               const char* text, DKMReadValues& v, bool namelessColour) {
    uint64_t* w = v.words;
    bool ok = true;
    switch (r.kind) {
        case DKMReadKind::Real: {
            // The short form in one pass; the number check and the general
            // reader for the rest.
            double value = 0.0;
            if (!geometry_scan::ShortDecimalText(text, value)) {
                if (!IsNumberText(text, 0, false)) {
                    ok = false;
                    break;
                }
                value = ParseStrictNumber(text);
            }
            if (OutOfBounds(r, value) && !ReportBound(reader, r, name, text)) break;
            v.reals[r.arg] = Tagged(value, text);
            w[r.arg] = DKMArgWord(static_cast<const TaggedReal*>(&v.reals[r.arg]));
            break;
        }
        case DKMReadKind::Integer:
        case DKMReadKind::Lenient:
            ok = ConvertInteger<int32_t>(reader, r, name, text, w[r.arg]);
            break;
        case DKMReadKind::Unsigned:
            ok = ConvertInteger<uint32_t>(reader, r, name, text, w[r.arg]);
            break;
        case DKMReadKind::Boolean: {
            // ParseBool's two words, compared inline.
            const auto is = [&](const char* word) {
                size_t i = 0;
                for (; word[i] != '\0'; ++i)
                    if (text[i] != word[i]) return false;
                return text[i] == '\0';
            };
            if (is("true")) {
                w[r.arg] = 1;
            } else if (is("false")) {
                w[r.arg] = 0;
            } else {
                ok = false;
            }
            break;
        }
        case DKMReadKind::Colour: {
            uint16_t red = 0, green = 0, blue = 0;
            if (HashColour(text, red, green, blue)) {
                // the common "#RRGGBB" in one pass
            } else if (!ParseColor(text, red, green, blue, false)) {
                if ((r.flags & kDKMReadFailedColourIsBlack) != 0) {
                    for (int i = 0; i < 3; ++i) w[r.arg + i] = 0;
                }
                if (namelessColour) {
                    Report(reader, kDKMReaderInvalidColor, nullptr, nullptr);
                } else {
                    Report(reader, kDKMReaderInvalidColor, name, text);
                }
                return;
            }
            w[r.arg] = red;
            w[r.arg + 1] = green;
            w[r.arg + 2] = blue;
            break;
        }
        case DKMReadKind::Keyword: {
            // The first word equal to the text (FindInNameList's search),
            // the first bytes compared before the rest.
            ok = false;
            for (int32_t i = 0; i < r.words->count; ++i) {
                const char* word = r.words->names[i];
                if (word[0] == text[0] && std::strcmp(word, text) == 0) {
                    w[r.arg] = DKMArgWord(i);
                    ok = true;
                    break;
                }
            }
            break;
        }
        case DKMReadKind::Guid:
            ok = IsGuidText(text);
            if (ok) w[r.arg] = DKMArgWord(text);
            break;
        case DKMReadKind::Point: {
            int32_t x = 0, y = 0;
            ok = ParseDKMPoint(text, x, y);
            if (!ok) break;
            const auto whole = [](int32_t c) { return (static_cast<int64_t>(c) + 128) >> 8; };
            if (whole(x) < -kPointLimit || whole(x) > kPointLimit || whole(y) < -kPointLimit ||
                whole(y) > kPointLimit) {
                Report(reader, kDKMReaderOutOfRange, name, text);
            }
            w[r.arg] = DKMArgWord(x);
            w[r.arg + 1] = DKMArgWord(y);
            break;
        }
        case DKMReadKind::BlendMode: {
            uint32_t mode = 0;
            ok = ParseBlendMode(text, &mode);
            if (ok) w[r.arg] = mode;
            break;
        }
        case DKMReadKind::Text:
            if ((r.flags & kDKMReadEmptyIsInvalid) != 0 && *text == '\0') ok = false;
            w[r.arg] = DKMArgWord(text);
            break;
        case DKMReadKind::Copied: {
            // A repeated attribute reuses its copy.
            std::string* copy = nullptr;
            for (uint8_t i = 0; i < v.copies; ++i) {
                if (reader.dkm.copyArgs[i] == r.arg) copy = &reader.dkm.copies[i];
            }
            if (copy == nullptr) {
                if (v.copies >= std::size(reader.dkm.copies)) ThrowError(kDKMReaderOutOfMemory);
                reader.dkm.copyArgs[v.copies] = r.arg;
                copy = &reader.dkm.copies[v.copies++];
            }
            copy->assign(text);
            w[r.arg] = DKMArgWord(copy->c_str());
            break;
        }
        case DKMReadKind::Matrix3D:
            ParseMatrix3D(reader, text, v.matrix);
            w[r.arg] = DKMArgWord(static_cast<const double*>(v.matrix));
            break;
        case DKMReadKind::Refused:
            ok = false;
            break;
    }
    if (!ok) Report(reader, kDKMReaderInvalidValue, name, text);
}

// The position of an attribute name's row (kNoRow for none): exact,
// case-sensitive, on the whole name.
// With an index the name's key picks its slots; without one the search
// starts at row `from` and wraps around (the names of a list are unique):
// writers put attributes in the list's order, so the row after the last one
// found is most often the next one.
constexpr size_t kNoRow = static_cast<size_t>(-1);
size_t FindRow(const DKMReadTable& table, const char* name, size_t from) {
    const std::span<const DKMReadRow> rows = table.rows;
    const size_t size = std::strlen(name);
    const size_t count = rows.size();
    if (const DKMReadIndex* index = table.index; index != nullptr) {
        const uint32_t key = DKMNameKey(name, size);
        if (key == 0) return kNoRow;
        const uint32_t* keys = index->keys.data();
        const uint8_t* slots = index->slots.data();
        const uint32_t mask = static_cast<uint32_t>(index->slots.size()) - 1;
        // The slots hold fewer rows than half their number: a free one ends
        // every probe.
        for (uint32_t at = DKMNameSlot(key, index->slotBits);; at = (at + 1) & mask) {
            const uint8_t slot = slots[at];
            if (slot == 0) return kNoRow;
            const size_t i = slot - 1u;
            if (keys[i] == key &&
                SameName(std::string_view(rows[i].name, size), std::string_view(name, size)))
                return i;
        }
    }
    const auto matches = [&](const DKMReadRow& r) {
        return r.nameSize == size && r.name != nullptr && r.name[0] == name[0] &&
               SameName(std::string_view(r.name, r.nameSize), std::string_view(name, size));
    };
    for (size_t i = from; i < count; ++i)
        if (matches(rows[i])) return i;
    for (size_t i = 0; i < from && i < count; ++i)
        if (matches(rows[i])) return i;
    return kNoRow;
}

// Every row's default: the index's words at once (pointers and values
// alike), or row by row.
void SetDefaults(const DKMReadTable& table, DKMReadValues& v) {
    const DKMReadIndex* index = table.index;
    if (index == nullptr || index->defaultWords.empty()) {
        for (const DKMReadRow& r : table.rows) SetDefault(r, v);
        return;
    }
    // Most images are a few words: copied inline, the longer ones at once.
    const std::size_t count = index->defaultWords.size();
    if (count <= 16) {
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(&v.words[i], &index->defaultWords[i], sizeof(uint64_t));
    } else {
        std::memcpy(v.words, index->defaultWords.data(), index->defaultWords.size_bytes());
    }
}

template <uint32_t... K>
constexpr std::array<DKMGate, sizeof...(K) + 1> WriterGates(std::integer_sequence<uint32_t, K...>) {
    return {DKMGate::None, DKMWriterGate<K + 1>()...};
}
constexpr auto kWriterGates = WriterGates(std::make_integer_sequence<uint32_t, kDKMEntryCount>());

static_assert(kWriterGates[dkm::entry::BeginDOMDocument] == DKMGate::None &&
              kWriterGates[dkm::entry::BeginDOMDocument2] == DKMGate::V2_1 &&
              kWriterGates[dkm::entry::BeginDOMDocument3] == DKMGate::V2_2 &&
              kWriterGates[dkm::entry::EndDOMDocument2] == DKMGate::V2_1 &&
              kWriterGates[dkm::entry::WriteMatteColor] == DKMGate::V2_1 &&
              kWriterGates[dkm::entry::BeginConstantWidth] == DKMGate::V2_2);

}  // namespace

int64_t LeadingDecimal(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (IsLeadingBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value < kSaturation) value = value * 10 + (*p - '0');
    }
    if (value > kSaturation) value = kSaturation;
    return negative ? -value : value;
}

int32_t LeadingDecimal32(const char* text, bool& beyond) {
    const int64_t value = LeadingDecimal(text);
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    beyond = value < lo || value > hi;
    return static_cast<int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

void ParseMatrix3D(OrvalisDKMReaderData& reader, const char* text, double* matrix) {
    static const char* const kName = "matrix3D";
    for (int i = 0; i < 16; ++i) matrix[i] = kUndefinedReal;
    if (text == nullptr) return;
    const char* const end = text + std::strlen(text);
    const char* at = text;
    for (int slot = 0; slot < 16; ++slot) {
        // The token runs to the next space or the end. A short decimal that
        // ends there is read in the same pass.
        const char* past = nullptr;
        ShortDecimalParts parts;
        if (at < end && geometry_scan::ClassOf(*at) == geometry_scan::kNumberByte &&
            geometry_scan::ShortDecimal<true>(at, end, past, parts) &&
            (past == end || *past == ' ')) {
            matrix[slot] = parts.Value();
        } else {
            const void* space = std::memchr(at, ' ', static_cast<size_t>(end - at));
            past = space != nullptr ? static_cast<const char*>(space) : end;
            // A token of length 0 is not a number (IsNumberText reads 0 as
            // "to the NUL", so it is tested here).
            const auto length = static_cast<size_t>(past - at);
            if (length > 0 && IsNumberText(at, length, false)) {
                matrix[slot] = ParseStrictNumber(at, length);
            } else {
                Report(reader, kDKMReaderInvalidValue, kName, text);
            }
        }
        if (past == end) {
            if (slot < 15) Report(reader, kDKMReaderInvalidValue, kName, text);
            return;
        }
        at = past + 1;
    }
}

bool ReadDKMAttributes(OrvalisDKMReaderData& reader, const DKMReadTable& table,
                       const char** attributes, DKMReadValues& v) {
    v.words[0] = 0;
    v.copies = 0;
    SetDefaults(table, v);

    // Required attributes met, by row position (at most 64 per table).
    uint64_t met = 0;
    size_t next = 0;
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const char* name = pair[0];
        const char* text = pair[1] != nullptr ? pair[1] : "";
        const size_t position = FindRow(table, name, next);
        if (position == kNoRow) {
            if (table.unknown == DKMUnknownAttribute::kReport) {
                Report(reader, kDKMReaderInvalidAttribute, name, text);
            } else if (table.unknown == DKMUnknownAttribute::kNameless) {
                Report(reader, kDKMReaderInvalidAttribute, nullptr, nullptr);
            }
            continue;
        }
        const DKMReadRow* r = &table.rows[position];
        next = position + 1;
        if ((r->flags & (kDKMReadCountsWhenValid | kDKMReadRequired)) != 0) {
            const uint64_t bit = position < 64 ? uint64_t{1} << position : 0;
            // Counted only when the value passes its syntax.
            if ((r->flags & kDKMReadCountsWhenValid) == 0 || IsNumberText(text, 0, false)) {
                met |= bit;
            }
        }
        ReadValue(reader, *r, name, text, v, table.namelessColour);
    }

    // The report names the last missing one in row order (rows follow the
    // element's attribute table).
    const uint64_t missing = table.required & ~met;
    if (missing == 0) return true;
    const DKMReadRow& r = table.rows[63 - static_cast<size_t>(std::countl_zero(missing))];
    ReportDKMError(reader, kDKMReaderRequiredAttributeMissing,
                   table.namelessRequired ? nullptr : r.name, "", ORVALIS_DOMAIN_DKM_READER,
                   nullptr);
    return false;
}

bool DKMEntryGatePasses(const OrvalisDKMReaderData& reader, uint32_t entry) {
    if (entry >= kWriterGates.size()) return true;
    return PassesGate(reader.dkm.version, kWriterGates[entry]);
}

}  // namespace orvl
