// Tokens of path, edge and cubic data: blanks, numbers, command letters.
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"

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

// Command letters by byte: 1 + the letter's index in its table, 0 for none
// (data is read letter by letter).
using CommandSlots = std::array<uint8_t, 128>;
template <std::size_t N>
constexpr CommandSlots MakeCommandSlots(const CommandRow (&table)[N]) {
    CommandSlots slots{};
    for (std::size_t i = 0; i < N; ++i)
        slots[static_cast<unsigned char>(table[i].letter)] = static_cast<uint8_t>(i + 1);
    return slots;
}
constexpr CommandSlots kPathCommandSlots = MakeCommandSlots(kPathCommands);
constexpr CommandSlots kEdgesCommandSlots = MakeCommandSlots(kEdgesCommands);
constexpr CommandSlots kCubicsCommandSlots = MakeCommandSlots(kCubicsCommands);

template <std::size_t N>
bool LookupCommand(const CommandRow (&table)[N], const CommandSlots& slots, char letter,
                   uint32_t& index, uint32_t& operandCount) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte >= slots.size() || slots[byte] == 0) return false;
    index = slots[byte] - 1u;
    operandCount = table[index].operandCount;
    return true;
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
    if (!StartsDecimalToken(text[pos])) return false;
    if (ScanShortDecimal(text, start, end, pos, value)) return true;
    return ReadGeneralToken(text, start, pos, end, value);
}

bool LookupPathCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kPathCommands, kPathCommandSlots, letter, index, operandCount);
}

bool LookupEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kEdgesCommands, kEdgesCommandSlots, letter, index, operandCount);
}

bool LookupCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return LookupCommand(kCubicsCommands, kCubicsCommandSlots, letter, index, operandCount);
}

}  // namespace orvl
