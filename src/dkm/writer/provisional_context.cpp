// PROVISIONAL: see provisional_context.h.
#include "dkm/writer/provisional_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvl {

// Builds attributes, escapes XML text and keeps the open-element and namespace stacks for a writer
// context. An attribute value passes the default check, then escaping where the caller asks for
// it, then WriteAttribute, which either sends it to the output at once or adds it to the pending
// attributes. The string buffers of the context are reused between calls, so a view into them
// lasts only until the next call that fills them. Empty text never reaches the output stream.
void WriteOutput(OrvalisWriterUserData& writer, std::string_view text) {
    if (!text.empty()) writer.output.Write(text.data(), text.size());
}

// Returns the number of levels added, not of characters: depth 3 with a two-space unit appends six
// spaces and returns 3. With white space preserved nothing may be added, as it would become
// content.
int32_t AppendIndentation(OrvalisWriterUserData& writer, std::string& text) {
    if (writer.preserveSpace != 0) return 0;
    for (int32_t i = 0; i < writer.depth; ++i) text += writer.indentUnit;
    return writer.depth;
}

int32_t IndentWidthInEffect(const OrvalisWriterUserData& writer) {
    return writer.preserveSpace != 0 ? 0 : writer.indentWidth;
}

// Keeps indentWidth and indentUnit in step. A width of 40000 becomes 32767; a negative width is
// stored as given but yields an empty unit.
void SetIndentWidth(OrvalisWriterUserData& writer, int32_t value) {
    writer.indentWidth = std::min<int32_t>(value, 32767);
    writer.indentUnit.assign(writer.indentWidth > 0 ? static_cast<size_t>(writer.indentWidth) : 0,
                             ' ');
}

// The view points into a static literal, so it stays valid after the writer is gone.
std::string_view StartTagEnd(const OrvalisWriterUserData& writer, bool wantLineBreak) {
    static constexpr std::string_view kClose = ">\r\n";
    return (writer.preserveSpace != 0 || !wantLineBreak) ? kClose.substr(0, 1) : kClose;
}

// An unchecked downcast: the context handed to the stack functions must really be a writer
// context.
static OrvalisWriterUserData& Writer(OrvalisUserData& context) {
    return static_cast<OrvalisWriterUserData&>(context);
}

void PushOpenElement(OrvalisUserData& context, uint32_t id) {
    ElementRecord r;
    r.id = id;
    Writer(context).elementStack.push_back(r);
}

// Popping an empty stack does nothing.
void PopOpenElement(OrvalisUserData& context) {
    auto& stack = Writer(context).elementStack;
    if (!stack.empty()) stack.pop_back();
}

// The pointer goes into the vector, so the next push or pop can leave it dangling.
ElementRecord* TopOpenElement(OrvalisUserData& context) {
    auto& stack = Writer(context).elementStack;
    return stack.empty() ? nullptr : &stack.back();
}

void PopNamespaceScope(OrvalisUserData& context) {
    auto& scopes = Writer(context).namespaceScopes;
    if (!scopes.empty()) scopes.pop_back();
}

// Text must not point into out, which is cleared before the text is read. A null text returns with
// out and useApostrophes unchanged.
vtrs::TRSError* EscapeXmlText(OrvalisUserData& context, const char* text, std::string& out,
                              bool& useApostrophes, bool attributeMode) {
    if (text == nullptr) return nullptr;
    out.clear();
    useApostrophes = false;
    const bool hasQuote = std::strchr(text, '"') != nullptr;
    const bool hasApos = std::strchr(text, '\'') != nullptr;
    // A value with one kind of quote keeps it and is wrapped in the other: a"b stays as it is
    // between apostrophes. With both kinds, both are escaped and double quotes wrap the value.
    const bool keepApos = hasApos && !hasQuote;
    const bool keepQuote = hasQuote && !hasApos;
    useApostrophes = keepQuote;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
                // Character references keep these through attribute value normalization, which
                // would turn the raw characters into spaces.
                case '\t': out += "&#x9;"; break;
                case '\n': out += "&#xA;"; break;
                case '\r': out += "&#xD;"; break;
                case '"': out += (keepQuote || !attributeMode) ? "\"" : "&quot;"; break;
                case '\'': out += (keepApos || !attributeMode) ? "'" : "&apos;"; break;
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += attributeMode ? "&gt;" : ">"; break;
                default:
                    // Other control characters are dropped, since XML 1.0 does not allow them.
                    if (c >= 0x20) out += static_cast<char>(c);
            }
            ++p;
            continue;
        }
        int follow = c >= 0xC0 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF7 ? 3 : -1;
        if (follow < 0) return nullptr;
        for (int i = 1; i <= follow; ++i) {
            // Testing for the terminator first keeps the loop inside the text: E2 82 followed by
            // the end stops at i = 2 with code 11.
            if (p[i] == 0) {
                SetError(&context.record, 11, 3);
                return &context.record;
            }
            if (p[i] < 0x80 || p[i] > 0xBF) return nullptr;
        }
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(follow + 1));
        p += follow + 1;
    }
    return nullptr;
}

// The value may be a view of writer.escaped but not of writer.attribute, which is cleared before
// the value is copied.
static void WriteAttribute(OrvalisWriterUserData& writer, const char* name, std::string_view value,
                           char quote, bool toPending) {
    std::string& a = toPending ? writer.pendingAttributes : writer.attribute;
    if (!toPending) a.clear();
    a += ' ';
    a += name;
    a += '=';
    a += quote;
    a += value;
    a += quote;
    if (!toPending) WriteOutput(writer, a);
}

// A null default means the attribute is written whatever its value; a default byte other than 0
// counts as true.
void WriteBoolAttribute(OrvalisWriterUserData& writer, const char* name, bool value,
                        const uint8_t* defaultValue) {
    if (defaultValue != nullptr && (*defaultValue != 0) == value && writer.defaultsWritten == 0)
        return;
    WriteAttribute(writer, name, value ? "true" : "false", '"', false);
}

// The value is copied unescaped, and an empty one is still written, unlike in
// WriteEscapedStringAttribute.
void WriteStringAttribute(OrvalisWriterUserData& writer, const char* name, const char* value,
                          const char* defaultValue) {
    if (value == nullptr) return;
    if (defaultValue != nullptr && std::strcmp(value, defaultValue) == 0 &&
        writer.defaultsWritten == 0)
        return;
    WriteAttribute(writer, name, value, '"', false);
}

void WriteEscapedStringAttribute(OrvalisWriterUserData& writer, const char* name,
                                 const char* value, const char* defaultValue, bool toPending) {
    if (value == nullptr) return;
    // This comes before the defaultsWritten test, so an empty value without a non-empty default is
    // left out even when defaults are written.
    if (*value == '\0' && (defaultValue == nullptr || *defaultValue == '\0')) return;
    if (defaultValue != nullptr && std::strcmp(value, defaultValue) == 0 &&
        writer.defaultsWritten == 0)
        return;
    bool apostrophes = false;
    if (vtrs::TRSError* failed = EscapeXmlText(writer, value, writer.escaped, apostrophes, true))
        ThrowError(static_cast<uint32_t>(failed->code));
    WriteAttribute(writer, name, writer.escaped, apostrophes ? '\'' : '"', toPending);
}

// Compares whole parts with a tolerance of 1: 1.2 and 2.9 match (1 and 2), 1.9 and 3.0 do not (1
// and 3).
bool RealsNearlyEqual(double a, double b) {
    if (!std::isfinite(a)) return false;
    // Clamps before the cast, because converting an out-of-range double is undefined; the 64-bit
    // result keeps the subtraction from overflowing.
    auto trunc32 = [](double v) -> int64_t {
        if (std::isnan(v)) return 0;
        if (v >= 2147483647.0) return 2147483647;
        if (v <= -2147483648.0) return -2147483648LL;
        return static_cast<int64_t>(v);
    };
    const int64_t d = trunc32(a) - trunc32(b);
    return d >= -1 && d <= 1;
}

// Throws only if the record's severity, read back after SetError, is at least 2.
void CheckWriterCondition(bool condition, OrvalisUserData& context, uint32_t code) {
    if (condition) return;
    SetError(&context.record, static_cast<int32_t>(code), 3);
    if (context.record.severity >= 2) ThrowError(code);
}

// The mode is the index into the table, so the order is fixed: 0 is "auto", 11 "normal", 22
// "luminosity". From 23 on it returns false and leaves name alone.
bool BlendModeName(uint32_t mode, const char*& name) {
    static constexpr const char* kNames[] = {
        "auto",     "add",      "alpha",    "darken",     "difference", "erase",
        "hardlight", "invert",  "layer",    "lighten",    "multiply",   "normal",
        "subtract", "screen",   "overlay",  "colordodge", "colorburn",  "exclusion",
        "softlight", "hue",     "saturation", "color",    "luminosity"};
    if (mode >= std::size(kNames)) return false;
    name = kNames[mode];
    return true;
}

}  // namespace orvl
