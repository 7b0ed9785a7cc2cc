// Tokens of path, edge and cubic data: blanks, numbers, command letters.
#include "frame/base/number_text.h"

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

bool ParseDecimalToken(const char* text, std::size_t& pos, std::size_t end, double& value) {
    pos = SkipBlanks(text, pos, end, true);
    if (pos >= end) return false;
    const std::size_t start = pos;
    const char lead = text[pos];
    if (!IsDigit(lead) && lead != '+' && lead != '-' && lead != '.') return false;
    bool seenPoint = (lead == '.');
    bool seenExponent = false;
    bool seenExponentSign = false;
    // The digits as one integer while there are at most 15 of them.
    uint64_t digits = IsDigit(lead) ? static_cast<uint64_t>(lead - '0') : 0;
    uint32_t count = IsDigit(lead) ? 1 : 0;
    uint32_t fraction = 0;
    for (++pos; pos < end; ++pos) {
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

bool LookupPathCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kPathCommands, letter, index, operandCount);
}

bool LookupEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kEdgesCommands, letter, index, operandCount);
}

bool LookupCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kCubicsCommands, letter, index, operandCount);
}

}  // namespace orvl
