// Name look-ups, UTF-8 decoding and the parser's qualified names.
#include "frame/base/number_text.h"

#include <cstring>

namespace orvl {

// Two linear name searches, a decoder that takes one UTF-8 character per call, and the splitting
// and rejoining of names whose parts are separated by '^'. SplitExpatName fills an ExpatName, and
// the comparisons and the two joining functions then only read it, so it has to run first. No
// function here keeps state between calls; results go to the return value, the output arguments or
// the record.
int32_t FindNameInRange(const char* name, const char* const* table, int32_t first, int32_t last) {
    if (name == nullptr || table == nullptr || first < 0 || first > last) return -1;
    for (int32_t i = first; i <= last; ++i) {
        const char* entry = table[i];
        // A null entry inside the range is passed over, not taken as the end of the table.
        if (entry == name || (entry != nullptr && std::strcmp(entry, name) == 0)) return i;
    }
    return -1;
}

bool FindInNameList(const char* const* list, const char* name, uint32_t& index) {
    if (list == nullptr || name == nullptr) return false;
    // The list has no length, so the closing null is the only stop; index is written only on a
    // match.
    for (uint32_t i = 0; list[i] != nullptr; ++i) {
        if (std::strcmp(list[i], name) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

std::size_t DecodeUTF8Char(const char* bytes, std::size_t available, uint32_t& codePoint) {
    if (bytes == nullptr || available == 0) {
        codePoint = 0;
        return 0;
    }
    const auto lead = static_cast<uint8_t>(bytes[0]);
    std::size_t length = 1;
    uint32_t value = lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    }
    // Tested before any following byte is read; returning 1 still lets a caller's loop advance
    // over a cut-off tail.
    if (length > available) {
        codePoint = lead;
        return 1;
    }
    // Each following byte adds its low six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
    codePoint = value;
    return length;
}

namespace {
inline bool SameText(const std::string& s, const char* text) {
    return text == nullptr ? s.empty() : s == text;
}
}  // namespace

bool ExpatName::LocalNameIs(const char* text) const noexcept { return SameText(localName_, text); }
bool ExpatName::UriIs(const char* text) const noexcept { return SameText(uri_, text); }

void SplitExpatName(ExpatName& record, const char* name) {
    // Clearing first keeps parts of an earlier name out of a reused record. It also means name
    // must not point into the record's own strings.
    record.name_.clear();
    record.uri_.clear();
    record.prefix_.clear();
    record.localName_.clear();
    record.hasLocalName_ = false;
    if (name == nullptr) return;
    record.name_ = name;
    const char* first = std::strchr(name, '^');
    if (first == nullptr) {
        record.localName_ = name;
    } else {
        record.uri_.assign(name, static_cast<std::size_t>(first - name));
        const char* local = first + 1;
        const char* second = std::strchr(local, '^');
        if (second == nullptr) {
            record.localName_ = local;
        } else {
            record.localName_.assign(local, static_cast<std::size_t>(second - local));
            // Everything after the second '^' goes here, further '^' included: "u^a^p" gives URI
            // "u", local name "a", prefix "p".
            record.prefix_ = second + 1;
        }
    }
    // Stays false for an empty local part, as in "u^".
    record.hasLocalName_ = !record.localName_.empty();
}

void ExpatQualifiedName(const ExpatName& record, std::string& out) {
    out.clear();
    if (!record.HasEmptyPrefix()) {
        out.append(record.Prefix(), record.PrefixLength());
        out.push_back(':');
    }
    out.append(record.LocalName());
}

void ExpatNameKey(const ExpatName& record, std::string& out) {
    out.assign(record.Uri());
    // Both colons are written even around empty parts, so a plain "a" gives "::a".
    out.push_back(':');
    out.append(record.Prefix(), record.PrefixLength());
    out.push_back(':');
    out.append(record.LocalName());
}

}  // namespace orvl
