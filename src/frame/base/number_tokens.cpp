// Tokens of path, edge and cubic data: blanks, numbers, command letters.
#include "frame/base/number_text.h"
#include "frame/base/command_letters.h"
#include "frame/base/short_decimal.h"

namespace orvl {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    return FindPathCommand(letter, index, operandCount);
}

bool LookupEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return FindEdgesCommand(letter, index, operandCount);
}

bool LookupCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    return FindCubicsCommand(letter, index, operandCount);
}

}  // namespace orvl
