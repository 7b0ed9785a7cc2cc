// Pieces of text that path data, edges strings and cubics strings are built
// from: the wrapped append of letters and separators, and number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dkm/writer/dkm_writer_context.h"
#include "frame/records/tagged_real.h"
#include "frame/xmlwriter/number_text.h"

namespace orvl {

// Appends text to a value being built, first appending the writer's line
// break when the value has grown by more than 247 - precision bytes since
// lineStart (an unsigned comparison: a precision above 247 never wraps),
// which then moves to the end.
inline void AppendWrappedValueText(const OrvalisDKMWriterData& writer, std::string& value,
                                   uint64_t& lineStart, std::string_view text) {
    const uint32_t limit = 247u - static_cast<uint32_t>(writer.precision);
    const uint64_t size = value.size();
    if (size >= lineStart && size - lineStart > limit) {
        value += writer.lineBreak;
        lineStart = value.size();
    }
    value += text;
}

// The text of a path number: the caller's own text when it is number text
// without control characters (so no outside text can reach the attribute
// value unchecked), else the value at the writer's precision in `buffer`.
inline std::string_view PathNumberText(const OrvalisDKMWriterData& writer, const TaggedReal& value,
                                       NumberBuffer& buffer) {
    const char* text = TaggedRealText(value);
    if (text != nullptr && IsNumberText(text, 0, false)) {
        bool plain = true;
        for (const char* p = text; *p != '\0' && plain; ++p)
            plain = static_cast<unsigned char>(*p) >= 0x20;
        if (plain) return text;
    }
    return FormatDoubleText(buffer, value.value, writer.precision);
}

}  // namespace orvl
