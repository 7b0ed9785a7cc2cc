// Tokens of path, edge and cubic data: blanks, numbers, command letters.
#include "frame/base/number_text.h"

#include <array>

namespace orvl {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct CommandRow {
    char letter;
    uint8_t operandCount;
};

constexpr CommandRow kPathCommands[] = {
    {'M', 2}, {'m', 2}, {'L', 2}, {'l', 2}, {'H', 1}, {'h', 1}, {'V', 1}, {'v', 1}, {'Q', 4},
    {'q', 4}, {'T', 2}, {'t', 2}, {'C', 6}, {'c', 6}, {'S', 4}, {'s', 4}, {'Z', 0}, {'z', 0}};
constexpr CommandRow kEdgesCommands[] = {
    {'!', 2}, {'S', 1}, {'/', 2}, {'|', 2}, {']', 4}, {'[', 4}};
constexpr CommandRow kCubicsCommands[] = {
    {'!', 2}, {'(', 6}, {')', 0}, {'Q', 2}, {'q', 2}, {'P', 2}, {'p', 2}};

// Path command letters by byte: 1 + the letter's index in kPathCommands, 0
// for none (path data is read letter by letter).
constexpr std::array<uint8_t, 128> MakePathCommandSlots() {
    std::array<uint8_t, 128> slots{};
    for (std::size_t i = 0; i < std::size(kPathCommands); ++i)
        slots[static_cast<unsigned char>(kPathCommands[i].letter)] = static_cast<uint8_t>(i + 1);
    return slots;
}
constexpr std::array<uint8_t, 128> kPathCommandSlots = MakePathCommandSlots();

template <std::size_t N>
bool LookupCommand(const CommandRow (&table)[N], char letter, uint32_t& index,
                   uint32_t& operandCount) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].letter == letter) {
            index = static_cast<uint32_t>(i);
            operandCount = table[i].operandCount;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The token from `start` on as the general scan reads it: digits, one '.',
// one 'E'/'e' and one sign after it, past a leading digit, sign or '.'.
bool ReadGeneralToken(const char* text, std::size_t start, std::size_t& pos, std::size_t end,
                      double& value) {
    const char lead = text[start];
    bool seenPoint = (lead == '.');
    bool seenExponent = false;
    bool seenExponentSign = false;
    // The digits as one integer while there are at most 15 of them.
    uint64_t digits = IsDigit(lead) ? static_cast<uint64_t>(lead - '0') : 0;
    uint32_t count = IsDigit(lead) ? 1 : 0;
    uint32_t fraction = 0;
    for (pos = start + 1; pos < end; ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            ++count;
            if (seenPoint) ++fraction;
            continue;
        }
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if ((c == 'E' || c == 'e') && !seenExponent) {
            seenExponent = true;
        } else if ((c == '+' || c == '-') && seenExponent && !seenExponentSign) {
            seenExponentSign = true;
        } else {
            break;
        }
    }
    const std::size_t length = pos - start;
    // The short form, [sign] digits [. digits], is a number by construction.
    if (!seenExponent && count > 0 && count <= 15) {
        value = ShortDecimalValue(digits, fraction, lead == '-');
        return true;
    }
    if (!IsNumberText(text + start, length, false)) return false;
    value = ParseStrictNumber(text + start, length);
    return true;
}

}  // namespace

bool ParseDecimalToken(const char* text, std::size_t& pos, std::size_t end, double& value) {
    pos = SkipBlanks(text, pos, end, true);
    if (pos >= end) return false;
    const std::size_t start = pos;
    const char lead = text[pos];
    if (!IsDigit(lead) && lead != '+' && lead != '-' && lead != '.') return false;
    // The common short form in one pass: [sign] digits [. digits] not
    // followed by an exponent; anything else is read by the general scan.
    std::size_t at = start + (lead == '+' || lead == '-' ? 1 : 0);
    const std::size_t integerStart = at;
    uint64_t digits = 0;
    while (at < end && IsDigit(text[at])) {
        digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
        ++at;
    }
    std::size_t count = at - integerStart;
    std::size_t fraction = 0;
    if (at < end && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        while (at < end && IsDigit(text[at])) {
            digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
            ++at;
        }
        fraction = at - fractionStart;
        count += fraction;
    }
    const bool exponent = at < end && (text[at] == 'E' || text[at] == 'e');
    if (!exponent && count > 0 && count <= 15) {
        pos = at;
        value = ShortDecimalValue(digits, static_cast<uint32_t>(fraction), lead == '-');
        return true;
    }
    return ReadGeneralToken(text, start, pos, end, value);
}

bool LookupPathCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte >= kPathCommandSlots.size() || kPathCommandSlots[byte] == 0) return false;
    index = kPathCommandSlots[byte] - 1u;
    operandCount = kPathCommands[index].operandCount;
    return true;
}

bool LookupEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kEdgesCommands, letter, index, operandCount);
}

bool LookupCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kCubicsCommands, letter, index, operandCount);
}

}  // namespace orvl
