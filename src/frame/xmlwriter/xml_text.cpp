#include "frame/xmlwriter/xml_text.h"

#include <array>
#include <cstring>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"

namespace orvl {

namespace {

// Byte classes of the escaping loops.
enum ByteClass : uint8_t {
    kPlain,  // copied
    kDrop,   // a control character XML forbids
    kTab,
    kLf,
    kCr,
    kQuot,
    kAmp,
    kApos,
    kLt,
    kGt,
    kHigh,  // the lead byte of a multi-byte character (or a bad byte)
};

enum class TableKind { kAttribute, kText, kTextEscaped, kCData };

constexpr std::array<uint8_t, 256> MakeTable(TableKind kind) {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = kDrop;
    t['\t'] = t['\n'] = t['\r'] = kPlain;
    for (int c = 0x80; c < 0x100; ++c) t[c] = kHigh;
    t['>'] = kGt;
    if (kind == TableKind::kCData) return t;
    t['&'] = kAmp;
    t['<'] = kLt;
    t['\r'] = kCr;
    if (kind != TableKind::kText) {
        t['\t'] = kTab;
        t['\n'] = kLf;
    }
    if (kind == TableKind::kAttribute) {
        t['"'] = kQuot;
        t['\''] = kApos;
    }
    return t;
}

constexpr auto kAttributeTable = MakeTable(TableKind::kAttribute);
constexpr auto kTextTable = MakeTable(TableKind::kText);
constexpr auto kTextEscapedTable = MakeTable(TableKind::kTextEscaped);
constexpr auto kCDataTable = MakeTable(TableKind::kCData);

// The length of the well-formed UTF-8 character at p (p[0] >= 0x80) within
// [p, end): 2 to 4; 0 when malformed; -1 when the end cuts it short.
int CharacterLength(const unsigned char* p, const unsigned char* end) {
    const unsigned lead = p[0];
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0xC2) return 0;  // a continuation byte, or an overlong two-byte form
    if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead < 0xF5) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (end - p <= k) return -1;
        const unsigned byte = p[k];
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// U+FFFE and U+FFFF, which XML forbids although they are well-formed UTF-8.
bool IsNonCharacter(const unsigned char* p, int length) {
    return length == 3 && p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF);
}

bool EndsWithBrackets(const std::string& out) {
    const auto n = out.size();
    return n >= 2 && out[n - 1] == ']' && out[n - 2] == ']';
}

}  // namespace

int WellFormedCharacterLength(const char* p, const char* end) {
    return CharacterLength(reinterpret_cast<const unsigned char*>(p),
                           reinterpret_cast<const unsigned char*>(end));
}

QuoteChoice ChooseQuotes(std::string_view text) {
    const bool apostrophe = text.find('\'') != std::string_view::npos;
    const bool quote = text.find('"') != std::string_view::npos;
    if (apostrophe && !quote) return QuoteChoice::kKeepApostrophes;
    if (quote && !apostrophe) return QuoteChoice::kKeepQuotes;
    return QuoteChoice::kEscapeBoth;
}

EscapeStatus AppendEscaped(std::string& out, std::string_view text, bool attributeMode,
                           bool escapeWhitespace, QuoteChoice quotes, std::string_view lineBreak) {
    const std::size_t start = out.size();
    const auto& table =
        attributeMode ? kAttributeTable : (escapeWhitespace ? kTextEscapedTable : kTextTable);
    const bool escapeCr = attributeMode || escapeWhitespace;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto* run = p;  // start of the bytes not yet copied
    auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    while (p < end) {
        const uint8_t cls = table[*p];
        if (cls == kPlain) {
            ++p;
            continue;
        }
        if (cls == kHigh) {
            const int length = CharacterLength(p, end);
            if (length <= 0) {
                out.resize(start);
                return length == 0 ? EscapeStatus::kInvalid : EscapeStatus::kTruncated;
            }
            if (IsNonCharacter(p, length)) {
                flush();
                p += length;
                run = p;
            } else {
                p += length;
            }
            continue;
        }
        flush();
        switch (cls) {
            case kDrop:
                break;
            case kTab:
                out += "&#x9;";
                break;
            case kLf:
                out += "&#xA;";
                break;
            case kCr:
                if (escapeCr) out += "&#xD;";
                else if (p + 1 == end || p[1] != '\n') out += lineBreak;
                break;
            case kQuot:
                out += quotes == QuoteChoice::kKeepQuotes ? "\"" : "&quot;";
                break;
            case kApos:
                out += quotes == QuoteChoice::kKeepApostrophes ? "'" : "&apos;";
                break;
            case kAmp:
                out += "&amp;";
                break;
            case kLt:
                out += "&lt;";
                break;
            case kGt:
                // Character content keeps '>' except where it could close
                // "]]>" (also across two texts written one after the other).
                if (attributeMode || out.size() == start || out.back() == ']') out += "&gt;";
                else out += '>';
                break;
            default:
                break;
        }
        ++p;
        run = p;
    }
    flush();
    return EscapeStatus::kOk;
}

vtrs::TRSError* RecordEscapeFailure(OrvalisUserData& context, EscapeStatus status) {
    if (status == EscapeStatus::kOk) return nullptr;
    const int32_t code =
        status == EscapeStatus::kInvalid ? kCodeInvalidCharacter : kCodeUnknownWriterError;
    return SetError(&context.record, code, ORVALIS_SEVERITY_FATAL);
}

void ThrowEscapeFailure(OrvalisUserData& context, EscapeStatus status) {
    if (status == EscapeStatus::kOk) return;
    RecordEscapeFailure(context, status);
    // The failing text was not written: the call ends here even when an
    // earlier warning of the same call keeps the record at warning severity.
    ThrowError(status == EscapeStatus::kInvalid ? kCodeInvalidCharacter : kCodeUnknownWriterError);
}

vtrs::TRSError* EscapeXmlText(OrvalisWriterUserData& writer, const char* text, std::string& out,
                              bool& useApostrophes, bool attributeMode) {
    if (text == nullptr) return nullptr;
    out.clear();
    useApostrophes = false;
    const std::string_view view(text);
    const QuoteChoice quotes = ChooseQuotes(view);
    const EscapeStatus status = AppendEscaped(out, view, attributeMode,
                                              !attributeMode && writer.textEscape != 0, quotes,
                                              writer.lineBreak);
    if (status != EscapeStatus::kOk) return RecordEscapeFailure(writer, status);
    useApostrophes = quotes == QuoteChoice::kKeepQuotes;
    return nullptr;
}

EscapeStatus BuildCDataSection(std::string& out, const char* text, std::size_t length) {
    const std::size_t start = out.size();
    out += "<![CDATA[";
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = text != nullptr ? p + length : p;
    const auto* run = p;
    auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    while (p < end) {
        const uint8_t cls = kCDataTable[*p];
        if (cls == kPlain) {
            ++p;
            continue;
        }
        if (cls == kHigh) {
            const int n = CharacterLength(p, end);
            if (n <= 0) {
                out.resize(start);
                return n == 0 ? EscapeStatus::kInvalid : EscapeStatus::kTruncated;
            }
            if (IsNonCharacter(p, n)) {
                flush();
                p += n;
                run = p;
            } else {
                p += n;
            }
            continue;
        }
        flush();
        if (cls == kGt) {
            if (EndsWithBrackets(out)) {
                // "]]>" inside the text: close the section, write the three
                // characters escaped, open a new section.
                out.resize(out.size() - 2);
                out += "]]>]]&gt;<![CDATA[";
            } else {
                out += '>';
            }
        }
        ++p;
        run = p;
    }
    flush();
    out += "]]>";
    return EscapeStatus::kOk;
}

void WriteCDataSection(OrvalisWriterUserData& writer, const char* text, std::size_t length) {
    const EscapeStatus status = BuildCDataSection(writer.OutputBuffer(), text, length);
    ThrowEscapeFailure(writer, status);
    writer.MaybeFlushOutput();
}

void WriteEscapedText(OrvalisWriterUserData& writer, const char* text) {
    if (text == nullptr) return;
    const std::string_view view(text);
    std::string& out = writer.OutputBuffer();
    const std::size_t before = out.size();
    if (writer.writerState == kStateStartTagOpen) out += '>';
    const EscapeStatus status = AppendEscaped(out, view, false, writer.textEscape != 0,
                                              QuoteChoice::kEscapeBoth, writer.lineBreak);
    if (status != EscapeStatus::kOk) {
        out.resize(before);
        ThrowEscapeFailure(writer, status);
    }
    writer.MaybeFlushOutput();
    FeedTextToChecksum(writer.checksumStream, text, view.size());
    if (writer.tlfMarkupMode == kInsideTLFMarkup) {
        writer.writerState = kStateNothingPending;
    } else if (const ElementRecord* top = TopOpenElement(writer);
               top != nullptr && top->id == kFXGNamespacedElementId) {
        writer.writerState = kStateAfterNamespacedText;
    }
}

void FeedTextToChecksum(OrvalisBinBufferedOStream& stream, const char* text, std::size_t length) {
    if (text == nullptr || !stream.IsHashing()) return;
    const char* p = text;
    const char* const end = text + length;
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
        const char* run = p;
        while (p < end && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
        if (p > run) stream.WriteBytes(run, static_cast<uint64_t>(p - run));
    }
}

int32_t AppendIndentation(const OrvalisWriterUserData& writer, std::string& text) {
    if (writer.preserveSpace) return 0;
    if (writer.depth > 0 && !writer.indentUnit.empty()) {
        text.append(static_cast<std::size_t>(writer.depth) * writer.indentUnit.size(), ' ');
    }
    return writer.depth;
}

std::string_view StartTagEnd(const OrvalisWriterUserData& writer, bool wantLineBreak) {
    if (writer.preserveSpace || !wantLineBreak) return ">";
    return writer.startTagEnd;
}

void WriteCString(OrvalisWriterUserData& writer, const char* text) {
    if (text != nullptr) writer.Write(std::string_view(text));
}

namespace {

void TakePendingText(OrvalisWriterUserData& writer, std::string& out) {
    out += writer.pendingText;
    writer.pendingText.clear();
}

}  // namespace

void OpenStartTag(OrvalisWriterUserData& writer, std::string_view name, bool indent) {
    std::string& out = writer.OutputBuffer();
    if (writer.writerState == kStateStartTagOpen) {
        out += StartTagEnd(writer, indent);
        if (writer.preserveSpace) TakePendingText(writer, out);
        if (indent) {
            ++writer.depth;
            AppendIndentation(writer, out);
        }
    } else if (writer.writerState == kStateAfterEndTag) {
        if (indent) {
            if (writer.preserveSpace) {
                out += writer.pendingText;
            } else {
                out += writer.lineBreak;
                AppendIndentation(writer, out);
            }
        }
        writer.pendingText.clear();
    }
    out += '<';
    out += name;
    writer.writerState = kStateStartTagOpen;
    writer.MaybeFlushOutput();
}

void CloseElementTag(OrvalisWriterUserData& writer, std::string_view name, bool indent) {
    std::string& out = writer.OutputBuffer();
    if (writer.writerState == kStateStartTagOpen) {
        out += "/>";
        if (writer.preserveSpace) TakePendingText(writer, out);
    } else {
        if (indent && writer.writerState == kStateAfterEndTag) {
            writer.DecrementDepth();
            if (writer.preserveSpace) TakePendingText(writer, out);
            else out += writer.lineBreak;
            AppendIndentation(writer, out);
        }
        out += "</";
        out += name;
        out += '>';
    }
    writer.writerState = kStateAfterEndTag;
    writer.MaybeFlushOutput();
}

void AppendWrappedText(std::string& value, uint64_t& lineStart, std::string_view text,
                       int32_t precision, std::string_view lineBreak) {
    const uint32_t limit = 247u - static_cast<uint32_t>(precision);
    const uint64_t size = value.size();
    if (size >= lineStart && size - lineStart > limit) {
        value += lineBreak;
        lineStart = value.size();
    }
    value += text;
}

void AppendPathText(OrvalisWriterUserData& writer, std::string_view text) {
    AppendWrappedText(writer.pathBuffer, writer.pathLineStart, text, writer.precision,
                      writer.lineBreak);
}

}  // namespace orvl
