// Text checks and XML escaping used by the package library.
#pragma once

#include <string>
#include <string_view>

namespace pkg {

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text) noexcept;
// UTF-8 made only of characters XML 1.0 allows (tab, LF, CR and U+0020 up,
// without U+FFFE and U+FFFF).
bool IsXmlText(std::string_view text) noexcept;
// Appends the text XML-escaped: '&', '<', '>' and '"' as entities, and tab,
// LF and CR as character references, so that attribute values and element
// content read back unchanged.
void AppendXmlEscaped(std::string& out, std::string_view text);

}  // namespace pkg
