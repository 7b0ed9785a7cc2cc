// XML text output shared by the four writers: indentation, start-tag ends,
// escaping of attribute values and character content, CDATA sections, the
// feeding of text to element digests and the wrapping of long path data.
//
// All text is UTF-8 and is never converted. Whatever a writer returns
// success for is well-formed XML 1.0:
// - characters XML forbids (C0 controls other than TAB, LF and CR, U+FFFE,
//   U+FFFF) are dropped, in CDATA sections too;
// - malformed UTF-8 (a bad lead or continuation byte, an overlong form, a
//   surrogate, a code point past U+10FFFF) fails with writer code 1
//   "Invalid XML character found", a character cut short by the end of the
//   text with code 11; in both cases nothing of the failing text is written;
// - in character content "]]>" never appears unescaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/context/context.h"

namespace orvl {

// ---- Escaping -------------------------------------------------------------

enum class EscapeStatus : uint8_t {
    kOk,
    kInvalid,    // malformed UTF-8: writer code 1
    kTruncated,  // the last character is cut short: writer code 11
};

// How quotation marks of an attribute value are treated: a value holding
// only one kind of mark keeps it and is delimited by the other kind.
enum class QuoteChoice : uint8_t {
    kEscapeBoth,       // both kinds or neither: "&quot;", "&apos;", delimited by '"'
    kKeepApostrophes,  // only apostrophes: kept, delimited by '"'
    kKeepQuotes,       // only quotation marks: kept, delimited by '\''
};
QuoteChoice ChooseQuotes(std::string_view text);
inline char QuoteDelimiter(QuoteChoice choice) {
    return choice == QuoteChoice::kKeepQuotes ? '\'' : '"';
}

// Appends the escaped text to out. Attribute mode escapes TAB, LF, CR, '&',
// '<', '>' and the quotation marks the choice says; text mode escapes '&'
// and '<', '>' after "]]" (and at the start of the text), TAB, LF and CR only
// with escapeWhitespace, drops a CR before LF and turns a lone CR into
// lineBreak. On failure out is left as it was.
EscapeStatus AppendEscaped(std::string& out, std::string_view text, bool attributeMode,
                           bool escapeWhitespace, QuoteChoice quotes, std::string_view lineBreak);

// ' ' name '=' and the value escaped in attribute mode between the
// delimiters its quotation marks ask for (see ChooseQuotes), appended to out
// in one step; on failure out is left as it was.
EscapeStatus AppendEscapedAttribute(std::string& out, std::string_view name, std::string_view value,
                                    std::string_view lineBreak);

// The length (2 to 4) of the well-formed UTF-8 character at p, a byte of
// 0x80 or more, within [p, end): 0 when malformed, -1 when end cuts it short.
int WellFormedCharacterLength(const char* p, const char* end);

// Records a failed escape in the context's record (SetError, severity 3) and
// returns the record; null for kOk.
vtrs::TRSError* RecordEscapeFailure(OrvalisUserData& context, EscapeStatus status);
// The same, then throws orvl::error with the code when the record then holds
// an error. Nothing for kOk.
void ThrowEscapeFailure(OrvalisUserData& context, EscapeStatus status);

// Escapes a NUL-terminated text into out (cleared first; a null text leaves
// it untouched). Attribute mode ignores the text-escape setting; text mode
// reads it from the writer. useApostrophes is cleared, then set when the
// value is to be delimited by apostrophes. Returns null, or the context's
// record holding the failure.
vtrs::TRSError* EscapeXmlText(OrvalisWriterUserData& writer, const char* text, std::string& out,
                              bool& useApostrophes, bool attributeMode);

// "<![CDATA[" text "]]>", each "]]>" inside the text written as "]]>]]&gt;"
// and a new "<![CDATA[". The text is taken by length; forbidden characters
// (NUL included) are dropped. Appends to out; on failure out is unchanged.
EscapeStatus BuildCDataSection(std::string& out, const char* text, std::size_t length);
// Builds the section into the writer's output; a failure is recorded and
// thrown, and nothing is written.
void WriteCDataSection(OrvalisWriterUserData& writer, const char* text, std::size_t length);

// Character content of the FXG and TLF writers: the text escaped in text
// mode, preceded by ">" when a start tag is open; then fed to the checksum
// stream without blanks. In TLF markup the writer state becomes 0, after text
// inside an FXG namespaced element (innermost id 41) 3. A null text does
// nothing; a failure is recorded and thrown, and nothing is written.
void WriteEscapedText(OrvalisWriterUserData& writer, const char* text);

// Writes the text with every TAB, LF, CR and space removed into the checksum
// stream when it is hashing; nothing for a null text.
void FeedTextToChecksum(OrvalisBinBufferedOStream& stream, const char* text, std::size_t length);

// ---- Layout -----------------------------------------------------------------

// Appends the indent unit depth times and returns the depth; nothing (0)
// under preserve-space.
int32_t AppendIndentation(const OrvalisWriterUserData& writer, std::string& text);
// ">" when preserve-space is on or no line break is wanted, else ">" + line break.
std::string_view StartTagEnd(const OrvalisWriterUserData& writer, bool wantLineBreak);
// The bytes of a NUL-terminated text (nothing for null).
void WriteCString(OrvalisWriterUserData& writer, const char* text);

// The layout the element writers share. OpenStartTag writes what goes before
// a start tag by the writer state (state 1: the parent's start-tag end, and
// with `indent` one more level and the indentation; state 2: with `indent` a
// line break and the indentation; state 0 or 3: nothing), the pending blank
// text under preserve-space, then "<" and the name, and sets state 1.
// CloseElementTag ends the innermost element: "/>" when its start tag is
// still open, else (with `indent` after an end tag one level less, a line
// break and the indentation) "</" name ">"; it sets state 2. Neither touches
// the element stack.
void OpenStartTag(OrvalisWriterUserData& writer, std::string_view name, bool indent);
void CloseElementTag(OrvalisWriterUserData& writer, std::string_view name, bool indent);

// ---- Long attribute values ----------------------------------------------------

// Appends text to a value being built, first appending the line break when
// the value has grown by more than 247 - precision bytes (unsigned: a
// precision above 247 never wraps) since lineStart, which then moves to the
// end. Path data, edges and cubics strings each keep their own lineStart.
// (Inline: path data calls it before every command and number.)
inline void AppendWrappedText(std::string& value, uint64_t& lineStart, std::string_view text,
                              int32_t precision, std::string_view lineBreak) {
    const uint32_t limit = 247u - static_cast<uint32_t>(precision);
    const uint64_t size = value.size();
    if (size >= lineStart && size - lineStart > limit) [[unlikely]] {
        value += lineBreak;
        lineStart = value.size();
    }
    value += text;
}
// The path buffer's form, with the writer's stored precision.
inline void AppendPathText(OrvalisWriterUserData& writer, std::string_view text) {
    AppendWrappedText(writer.pathBuffer, writer.pathLineStart, text, writer.precision,
                      writer.lineBreak);
}

}  // namespace orvl
