/*
 * Both checks walk the text through one strict decoder, which moves the index on only past a valid
 * sequence, so they stop at the first bad one and accept empty text. Escaping works on bytes and
 * checks nothing: malformed or forbidden characters pass through it unchanged.
 */
#include "package/pkg_text.h"

#include <cstdint>

namespace pkg {
namespace {

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool NextCodePoint(std::string_view text, size_t& i, uint32_t& cp) noexcept {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t extra;
    uint32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = lead & 0x07;
    } else {
        return false;
    }
    // The index is below the size here, so the subtraction cannot wrap. With two bytes left, a
    // three-byte lead has extra 2, and 2 <= 2 rejects it before a read past the end.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the minimum 0x80, and are refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept {
    uint32_t cp;
    for (size_t i = 0; i < text.size();) {
        if (!NextCodePoint(text, i, cp)) return false;
    }
    return true;
}

bool IsXmlText(std::string_view text) noexcept {
    uint32_t cp;
    for (size_t i = 0; i < text.size();) {
        if (!NextCodePoint(text, i, cp)) return false;
        if (cp < 0x20 ? (cp != 0x9 && cp != 0xA && cp != 0xD) : (cp == 0xFFFE || cp == 0xFFFF)) {
            return false;
        }
    }
    return true;
}

// The text must not view the output's own buffer, since an append may reallocate it.
void AppendXmlEscaped(std::string& out, std::string_view text) {
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity;
        switch (text[i]) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            case '\t': entity = "&#x9;"; break;
            case '\n': entity = "&#xA;"; break;
            case '\r': entity = "&#xD;"; break;
            default: continue;
        }
        // Copies the unescaped run before the entity: for "a<b" this adds "a" at i = 1, and the
        // final append adds "b".
        out.append(text.substr(plain, i - plain));
        out.append(entity);
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

}  // namespace pkg
