// Entry names from item names, and script identifiers from names.
#include <string>

#include "document/identifier_tables.h"
#include "document/library_items.h"

namespace orvl {
namespace {

// One row of the escape table: a single byte and the text EscapeName writes in its place.
// Multi-byte characters do not reach this table.
struct Replacement {
    char character;
    std::string_view text;
};

// The one-byte characters an entry name does not keep as they are.
constexpr Replacement kReplacements[] = {
    {'/', "-"},    {'<', "%3C"},  {'>', "%3E"},  {'&', "%26"},  {'"', "%22"},  {':', "%3A"},
    {' ', "%20"},  {'\t', "%09"}, {'\v', "%0B"}, {'\n', "%0A"}, {'\r', "%0D"},
};

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An ASCII letter, then only ASCII letters, digits and '_'.
bool IsNarrowIdentifier(std::string_view name) {
    if (name.empty() || !IsAsciiLetter(static_cast<unsigned char>(name[0]))) return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Reads a bitmap of 64-bit words, low bit first: code point 65 is bit 1 of word 1. The range check
// comes first because it bounds the word index at 1023.
bool TestBit(const uint64_t* table, uint32_t codePoint) {
    if (codePoint > 0xFFFF) return false;
    return (table[codePoint / 64] >> (codePoint % 64) & 1) != 0;
}

bool IsAscii(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

// Collects the lead byte's payload bits, then six bits from each continuation byte: E2 82 AC gives
// 2, then 0x82, then 0x20AC with length 3. Callers must handle length 0 themselves, since it does
// not move them forward.
DecodedChar DecodeUtf8(std::string_view text, size_t i) {
    constexpr DecodedChar kBad{0, 0};
    if (i >= text.size()) return kBad;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    uint32_t codePoint = 0;
    // The bounds of the second byte exclude overlong forms, surrogates and
    // code points above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kBad;  // a stray continuation byte, C0, C1 or F5 to FF
    }
    // The subtraction cannot wrap, because i is already known to be below the size.
    if (text.size() - i < length) return kBad;  // cut short
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        // The narrowed bounds apply to the second byte alone: E0 80 80 fails because 80 is below
        // A0, while later bytes need only be continuation bytes.
        if (!IsContinuation(c) || (k == 1 && (c < low || c > high))) return kBad;
        codePoint = codePoint << 6 | (c & 0x3F);
    }
    return {codePoint, length};
}

bool IsIdentifierStart(uint32_t codePoint) { return TestBit(kIdentifierStart, codePoint); }
bool IsIdentifierPart(uint32_t codePoint) { return TestBit(kIdentifierPart, codePoint); }

// Different names can share an escaped form: "a/b" and "a-b" both give "a-b", and since '%' is
// kept, "a b" and "a%20b" both give "a%20b". EscapeItemName separates them with a counter.
std::optional<std::string> EscapeName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Names of a folder itself and of its parent would address other
    // entries: they are written escaped.
    if (name == ".") return std::string("%2E");
    if (name == "..") return std::string("%2E%2E");
    // A shortcut: such a name holds no character from the table, so the loop would return it
    // unchanged.
    if (IsNarrowIdentifier(name)) return std::string(name);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const DecodedChar d = DecodeUtf8(name, i);
        // One bad sequence refuses the whole name. A length of 0 must leave here, as it would keep
        // the loop at the same position.
        if (d.length == 0 || d.codePoint > 0xFFFF) return std::nullopt;
        if (d.length > 1) {
            out.append(name.substr(i, d.length));
        } else {
            std::string_view replacement = name.substr(i, 1);
            for (const Replacement& r : kReplacements) {
                if (r.character == name[i]) {
                    replacement = r.text;
                    break;
                }
            }
            out.append(replacement);
        }
        i += d.length;
    }
    return out;
}

// Replaces refused characters instead of dropping them, so each character or stray byte leaves one
// character in the result before a suffix is added. Kept characters are copied with their original
// bytes.
std::string ScriptIdentifier(std::string_view name, const Hash_Table& keywords,
                             const Hash_Table& functions) {
    std::string out;
    out.reserve(name.size());
    bool first = true;
    // Clearing the flag in the loop header also covers the continue below, so a bad first byte
    // uses up the start position.
    for (size_t i = 0; i < name.size(); first = false) {
        const DecodedChar d = DecodeUtf8(name, i);
        if (d.length == 0) {
            // One underscore for every byte that is not part of a character.
            out += '_';
            ++i;
            continue;
        }
        // A character that may continue but not start an identifier becomes '_' in first place.
        // Code points above U+FFFF fail both tests and give one '_' for their four bytes.
        const bool keep = first ? IsIdentifierStart(d.codePoint) : IsIdentifierPart(d.codePoint);
        if (keep) {
            out.append(name.substr(i, d.length));
        } else {
            out += '_';
        }
        i += d.length;
    }
    // Tests the original name, not the result, so a name with non-ASCII characters skips both
    // tables even when its result is all ASCII. The lookups use the result, which grows by '_'
    // until it is absent.
    if (IsAscii(name)) {
        if (keywords.Lookup(out.c_str()) != kHashAbsent) {
            while (keywords.Lookup(out.c_str()) != kHashAbsent) out += '_';
        } else {
            while (functions.Lookup(out.c_str()) != kHashAbsent) out += '_';
        }
    }
    return out;
}

// Each call reserves its result, so the same name gives a new one every time: "a", then "a1", then
// "a2". The returned pointer refers to the document's text and holds until that text is next
// changed.
const char* EscapeItemName(DKMFile& document, const char* name) {
    if (name == nullptr) return nullptr;
    const std::optional<std::string> base = EscapeName(name);
    if (!base) return nullptr;
    std::string candidate = *base;
    // The counter is appended to the base, not to the last candidate, so "a1" is followed by "a2"
    // and not "a12".
    for (uint64_t counter = 1; document.generatedNames.count(candidate) != 0; ++counter)
        candidate = *base + std::to_string(counter);
    // Inserted before the move below, which leaves the candidate without a usable value.
    document.generatedNames.insert(candidate);
    document.escapedText = std::move(candidate);
    return document.escapedText.c_str();
}

const char* MakeScriptIdentifier(DKMFile& document, const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    document.identifierText =
        ScriptIdentifier(name, document.scriptKeywords, document.scriptFunctions);
    return document.identifierText.c_str();
}

}  // namespace orvl
