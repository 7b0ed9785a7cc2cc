// The XML 1.0 character classes the path-filter lexer reads (range tables in
// xml_char_classes.def) and the UTF-8 decoder it uses.
#pragma once

#include <cstdint>

namespace orvl::filter {

bool IsXmlBaseChar(uint32_t c);
bool IsXmlIdeographic(uint32_t c);
bool IsXmlCombiningChar(uint32_t c);
bool IsXmlDigit(uint32_t c);
bool IsXmlExtender(uint32_t c);
inline bool IsXmlLetter(uint32_t c) { return IsXmlBaseChar(c) || IsXmlIdeographic(c); }

// Decodes one character of a NUL-terminated text at `text` (sequences of 1 to
// 6 bytes; a lead byte that starts none is one character of its own value);
// answers the code point and sets `length`. A continuation byte without its
// top bit (the text's NUL included) throws URUZError.
uint32_t DecodeUtf8(const char* text, uint32_t& length);

}  // namespace orvl::filter
