// Number and value text: the exact, locale-independent forms in which the
// library writes numbers, colours and flags, the readers that turn attribute
// text back into values, and the small text utilities readers and writers
// share (blank handling, syntax tests, command tables of path data).
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvl {

// ---- Reading numbers ------------------------------------------------------

// The number at the start of a NUL-terminated text, or 0. Leading bytes
// below 33 (as signed bytes: blanks, controls and 0x80..0xFF) are skipped;
// then an optional sign and the longest prefix digits[.digits][(E|e)[sign]digits].
// Whatever follows is ignored ("12px" reads as 12). The conversion is the
// library's own (mantissa times a power of ten), so the result can differ
// from a correctly rounded one in the last bit; every written number is
// re-read this way.
double ParseStrictNumber(const char* text);
// The same on the bytes text[0..length): nothing at or past length is read.
double ParseStrictNumber(const char* text, std::size_t length);

// Number syntax: digits, at most one '.', at most one 'E'/'e' (not first),
// a sign only first or directly after the 'E', not ending with the 'E' or its
// sign; a one-character text must be a digit. Leading and trailing TAB, LF,
// VT, FF, CR and space are ignored; an empty or blank text fails. With
// allowPercent a final '%' is dropped first. length 0 means up to the NUL.
bool IsNumberText(const char* text, std::size_t length, bool allowPercent);

// ---- Path and edge tokens -------------------------------------------------

// The first position in [pos, end) whose byte is not TAB, LF, CR or space
// (nor ',' when commasToo), or end.
std::size_t SkipBlanks(const char* text, std::size_t pos, std::size_t end, bool commasToo);

// Reads one number from path or edge text within [pos, end): skips blanks
// and commas, takes a token starting with a digit, sign or '.', moves pos
// past it and reads it. False when no token starts there or the token is not
// a number. pos ends past the token; with no token it ends after the blanks.
bool ParseDecimalToken(const char* text, std::size_t& pos, std::size_t end, double& value);

// Command letters of path data, edge strings and cubic strings: the letter's
// position in its table and its operand count; false when absent.
bool LookupPathCommand(char letter, uint32_t& index, uint32_t& operandCount);
bool LookupEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount);
bool LookupCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount);

}  // namespace orvl
