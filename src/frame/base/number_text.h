// Number and value text: the exact, locale-independent forms in which the
// library writes numbers, colours and flags, the readers that turn attribute
// text back into values, and the small text utilities readers and writers
// share (blank handling, syntax tests, name look-ups, command tables of path
// data, UTF-8 decoding, the parser's qualified names).
//
// Output. A formatter writes either into a NumberBuffer (a fixed buffer that
// a writer context keeps and reuses, or a local one) and returns a view of
// the text there, or appends to a std::string. Neither allocates per number
// (the string grows amortised). No formatter keeps any state between calls:
// each call's text depends on its arguments only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/base/fixed_point.h"

namespace orvl {

// ---- Output buffer ----------------------------------------------------------

// Room for the longest text of any formatter here: a double in general
// notation at the largest effective precision (every double is exact within
// 767 significant digits) with sign, point, leading zeros and exponent.
inline constexpr std::size_t kNumberTextCapacity = 832;

// The number text buffer of a writer: formatters replace its contents; the
// text stays valid (NUL-terminated) until the next formatter writes into it.
class NumberBuffer {
public:
    NumberBuffer() { text_[0] = '\0'; }
    NumberBuffer(const NumberBuffer&) = delete;
    NumberBuffer& operator=(const NumberBuffer&) = delete;

    const char* c_str() const noexcept { return text_; }
    std::size_t size() const noexcept { return size_; }
    std::string_view view() const noexcept { return {text_, size_}; }

    // For the formatters: the start of the buffer, and the end of a text
    // written there (at most kNumberTextCapacity - 1 bytes).
    char* data() noexcept { return text_; }
    std::string_view Finish(char* end) noexcept {
        size_ = static_cast<std::size_t>(end - text_);
        *end = '\0';
        return view();
    }

private:
    char text_[kNumberTextCapacity];
    std::size_t size_ = 0;
};

// ---- Formatting -------------------------------------------------------------

// The precision a writer asks for, as significant digits: 0 means 15; a
// negative value means 6 (the default of general notation); values past the
// point where every double is exact are reduced without changing any text.
int32_t EffectiveNumberPrecision(int32_t precision) noexcept;

// General notation with `precision` significant digits: fixed notation when
// the decimal exponent X satisfies -4 <= X < precision, else one digit, the
// further digits, 'e', a sign and at least three exponent digits (1e+020,
// 1e-005); trailing fraction zeros and a trailing point are removed; -0.0
// gives "-0". NaN and infinities give "nan", "inf" (writers never ask).
std::string_view FormatDoubleText(NumberBuffer& out, double value, int32_t precision);
void AppendDoubleText(std::string& out, double value, int32_t precision);

// Plain decimal digits, '-' for negative values, no grouping.
std::string_view FormatInt32(NumberBuffer& out, int32_t value);
std::string_view FormatUInt32(NumberBuffer& out, uint32_t value);
void AppendInt32(std::string& out, int32_t value);
void AppendUInt32(std::string& out, uint32_t value);

// Fixed notation with exactly one decimal (1.5, -0.0, 100.0).
std::string_view FormatDoubleFixed1(NumberBuffer& out, double value);
void AppendDoubleFixed1(std::string& out, double value);

// General notation with 2 significant digits keeping trailing zeros and the
// point: 2 gives 2.0, 0.5 gives 0.50, 10 gives 10., 100 gives 1.0e+002.
std::string_view FormatDoubleShowPoint(NumberBuffer& out, double value);

// "#" and two upper-case hexadecimal digits of the low 8 bits of each
// channel, NUL-terminated (8 bytes).
void FormatColorHex(char (&out)[8], uint16_t red, uint16_t green, uint16_t blue);

// Two upper-case hexadecimal digits per byte, NUL-terminated; out holds
// 2 * count + 1 bytes. Returns 2 * count.
std::size_t BytesToHex(const uint8_t* bytes, std::size_t count, char* out);

// 24.8 fixed point: the shorter of the trimmed decimal form (1.5, -0.25) and
// the hexadecimal form ("#", the whole part in upper-case hexadecimal, ".",
// one or two fraction digits: #64.4, #FFFFFF.FF for -1/256), the decimal one
// on equal length; -2^31 gives the hexadecimal form (its decimal form is
// outside the readable range). The text is NUL-terminated; out holds
// kFixedCoordinateTextCapacity bytes. Returns the length.
inline constexpr std::size_t kFixedCoordinateTextCapacity = 24;
std::size_t FormatFixedCoordinate(FixedCoordinate value, char* out);
void AppendFixedCoordinate(std::string& out, FixedCoordinate value);

// The x text, ", ", the y text; out holds kFixedPointTextCapacity bytes.
inline constexpr std::size_t kFixedPointTextCapacity = 2 * kFixedCoordinateTextCapacity + 2;
std::size_t FormatFixedPoint(const FixedPoint& point, char* out);

// ---- Reading numbers and values --------------------------------------------

// The number at the start of a NUL-terminated text, or 0. Leading bytes
// below 33 (as signed bytes: blanks, controls and 0x80..0xFF) are skipped;
// then an optional sign and the longest prefix digits[.digits][(E|e)[sign]digits]
// must begin with a digit, '.', 'E' or 'e'. Whatever follows is ignored
// ("12px" reads as 12). The conversion is the library's own (mantissa times
// a power of ten), so the result can differ from a correctly rounded one in
// the last bit; every written number is re-read this way.
double ParseStrictNumber(const char* text);
// The same on the bytes text[0..length): nothing at or past length is read.
double ParseStrictNumber(const char* text, std::size_t length);
// The common short form in one pass: a NUL-terminated text of an optional
// '-' and at most 15 digits with an optional fraction ("12", "-0.5") and,
// with allowPercent, an optional final '%'. Gives the value
// ParseStrictNumber gives and whether there was a '%'; false (nothing set)
// for any other text.
bool ParsePlainNumber(const char* text, bool allowPercent, double& value, bool& percent);
// The nearest doubles to 10^-k for k = 0..16: the scale of the common case.
inline constexpr double kNegativePowersOfTen[] = {
    1.0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
    1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};

// The value ParseStrictNumber gives a decimal of at most 15 digits without
// an exponent: the digits read as one integer, fractionDigits (at most 15)
// of them after the point.
inline double ShortDecimalValue(uint64_t digits, uint32_t fractionDigits, bool negative) {
    const double mantissa = static_cast<double>(digits);
    const double value = fractionDigits > 0 && mantissa != 0.0
                             ? mantissa * kNegativePowersOfTen[fractionDigits]
                             : mantissa;
    return negative ? -value : value;
}

// The correctly rounded decimal number at the start of a text: leading TAB,
// LF, VT, FF, CR and space skipped, an optional sign, then the longest
// decimal number (also "inf" and "nan"); 0 when there is none. Out-of-range
// values give infinity or zero with their sign. Used where a value is read
// as a general decimal conversion rather than by the strict reader.
double ParseLeadingDecimal(const char* text, std::size_t length);

// "true" gives true, "false" false, exactly; anything else (or null) returns
// false and leaves the flag alone.
bool ParseBool(const char* text, bool& flag);
bool ParseBool(const char* text, uint8_t& flag);

// A colour: "#" and exactly six hexadecimal digits; with allowHexPrefix "0x"
// and at most six hexadecimal digits; else decimal digits only (the empty
// text gives black; the value saturates at 2147483647). The value gives
// red = bits 23..16, green = 15..8, blue = 7..0. The outputs are set to 0
// first; false for null or any other form.
bool ParseColor(const char* text, uint16_t& red, uint16_t& green, uint16_t& blue,
                bool allowHexPrefix);

// ---- Syntax tests -----------------------------------------------------------

// Number syntax: digits, at most one '.', at most one 'E'/'e' (not first),
// a sign only first or directly after the 'E', not ending with the 'E' or its
// sign; a one-character text must be a digit. Leading and trailing TAB, LF,
// VT, FF, CR and space are ignored; an empty or blank text fails. With
// allowPercent a final '%' is dropped first. length 0 means up to the NUL.
bool IsNumberText(const char* text, std::size_t length, bool allowPercent);
// Digits only, one '+' allowed first; a one-character text must be a digit;
// surrounding white space is ignored, an empty or blank text fails.
bool IsUnsignedIntegerText(const char* text);
// The first count bytes are all TAB, LF, CR or space; a count below 1 gives true.
bool IsBlankText(const char* text, int32_t count);
// None or empty gives true; else a letter followed by letters, digits or '_'.
bool IsIdentifierText(const char* text);
// None or empty gives true; else 36 characters, '-' at 8, 13, 18 and 23 and
// hexadecimal digits of either case everywhere else.
bool IsGuidText(const char* text);

// Replaces every TAB, LF and CR by a space in place; true when the whole
// text is blank (also when it is empty or null).
bool NormalizeBlanks(char* text);

inline bool IsNonFinite(double value) noexcept { return !std::isfinite(value); }
// The library's undefined real is a NaN; every NaN reads as undefined.
inline bool IsUndefinedReal(double value) noexcept { return std::isnan(value); }

// ---- Name look-ups ----------------------------------------------------------

// The index of name among table[first..last] (same pointer or equal text),
// or -1; -1 also when first > last, first < 0 or name is null. The caller
// vouches that the range lies inside the table.
int32_t FindNameInRange(const char* name, const char* const* table, int32_t first, int32_t last);
// Searches a null-ended list; true with the index when found, false for a
// missing list or name.
bool FindInNameList(const char* const* list, const char* name, uint32_t& index);

// ---- Path and edge tokens ---------------------------------------------------

// The first position in [pos, end) whose byte is not TAB, LF, CR or space
// (nor ',' when commasToo), or end.
inline std::size_t SkipBlanks(const char* text, std::size_t pos, std::size_t end,
                              bool commasToo) {
    while (pos < end) {
        const char c = text[pos];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ' && !(commasToo && c == ',')) break;
        ++pos;
    }
    return pos;
}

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

// ---- UTF-8 ------------------------------------------------------------------

// Decodes one character from bytes[0..available): a lead byte 110xxxxx starts
// 2 bytes, 1110xxxx 3, 11110xxx 4; any other byte is one character of its own
// value. Following bytes are not validated. A sequence that would run past
// `available` is not read: its lead byte counts as one character of its own
// value. Returns the byte count (0 only when available is 0).
std::size_t DecodeUTF8Char(const char* bytes, std::size_t available, uint32_t& codePoint);

// ---- Qualified names from the XML parser -----------------------------------

// The parser delivers a qualified name as URI '^' local name '^' prefix (the
// parts after the first one present only when there is a namespace).
class ExpatName {
public:
    const char* LocalName() const noexcept { return localName_.c_str(); }
    const char* Uri() const noexcept { return uri_.c_str(); }
    const char* Prefix() const noexcept { return prefix_.c_str(); }
    const char* WholeName() const noexcept { return name_.c_str(); }
    std::size_t PrefixLength() const noexcept { return prefix_.size(); }
    bool HasEmptyPrefix() const noexcept { return prefix_.empty(); }
    bool HasEmptyUri() const noexcept { return uri_.empty(); }
    bool HasLocalName() const noexcept { return hasLocalName_; }
    // Comparisons with a text; null compares as the empty text.
    bool LocalNameIs(const char* text) const noexcept;
    bool UriIs(const char* text) const noexcept;

private:
    friend void SplitExpatName(ExpatName& record, const char* name);
    bool hasLocalName_ = false;
    std::string name_;
    std::string uri_;
    std::string prefix_;
    std::string localName_;
};

// Fills the record: the whole name; with no '^' the local name is the whole
// name; with one, URI and local name; with two, URI, local name and prefix.
// A null name leaves the record empty.
void SplitExpatName(ExpatName& record, const char* name);
// prefix ":" local name, or the local name alone when the prefix is empty.
void ExpatQualifiedName(const ExpatName& record, std::string& out);
// URI ":" prefix ":" local name.
void ExpatNameKey(const ExpatName& record, std::string& out);

}  // namespace orvl
