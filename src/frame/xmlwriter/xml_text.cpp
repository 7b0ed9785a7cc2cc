/*
 * Turns text into XML output: escaped attribute values and character content, CDATA sections, and
 * the start and end tags with line breaks and indentation between them. One table per output form
 * classes each byte; a block scan skips plain bytes, and the escaping loops copy runs, replace or
 * drop single bytes and check UTF-8 as they go. A failed text is cut back out of the buffer before
 * the failure is returned, recorded or thrown. The tag functions and the text writer share
 * writerState, depth and pendingText, which carry from call to call what the last call left open.
 */
#include "frame/xmlwriter/xml_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"

namespace orvl {

namespace {

// Byte classes of the escaping loops.
enum ByteClass : uint8_t {
    // Has to stay the zero value: MakeTable starts from a zeroed array, so a byte it does not
    // assign is plain.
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

// kText lets TAB and LF through and normalizes CR, while kTextEscaped writes all three as
// character references.
enum class TableKind { kAttribute, kText, kTextEscaped, kCData };

// Later assignments override earlier ones, so the order counts: the whole control range is dropped
// first, then TAB, LF and CR are taken back out, then the stricter kinds reclass them. CDATA
// returns early because '&' and '<' are literal there; '>' is classed before that, since it can
// complete "]]>".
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

template <TableKind kKind>
constexpr const std::array<uint8_t, 256>& TableOf() {
    if constexpr (kKind == TableKind::kAttribute) return kAttributeTable;
    else if constexpr (kKind == TableKind::kText) return kTextTable;
    else if constexpr (kKind == TableKind::kTextEscaped) return kTextEscapedTable;
    else return kCDataTable;
}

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
    // The length test comes before each read, so nothing at or past end is touched. E2 82 at the
    // end of the text gives -1 (k = 2, two bytes left), while E2 41 gives 0 at k = 1 because 41
    // cannot continue a character. Only the second byte has the narrowed range: E0 80 80 fails
    // since 80 is below A0.
    for (int k = 1; k < length; ++k) {
        if (end - p <= k) return -1;
        const unsigned byte = p[k];
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// U+FFFE and U+FFFF, which XML forbids although they are well-formed UTF-8.
bool IsNonCharacter(const unsigned char* p, int length) {
    // The length is tested first, so p[1] and p[2] are read only when CharacterLength has
    // confirmed three bytes.
    return length == 3 && p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF);
}

// The first byte at or after p that its table does not class as plain
// (or a few bytes before the end): 16 bytes at a time where SSE2 is there,
// each tested for a control or non-ASCII byte (below 0x20 as a signed byte)
// and for the ASCII bytes the table escapes. Plain bytes the block test
// stops at (TAB and LF in text) are stepped over by the caller's loop.
template <TableKind kKind>
const unsigned char* SkipPlainBytes(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x20);
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i quot = _mm_set1_epi8('"');
    const __m128i apos = _mm_set1_epi8('\'');
    // A full block must remain, so the unaligned load never reads past end. The last 0 to 15 bytes
    // go to the caller's loop one at a time.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmplt_epi8(v, low), _mm_cmpeq_epi8(v, gt));
        if constexpr (kKind != TableKind::kCData) {
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)));
        }
        if constexpr (kKind == TableKind::kAttribute) {
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, quot), _mm_cmpeq_epi8(v, apos)));
        }
        const int mask = _mm_movemask_epi8(hit);
        // Bit k of the mask stands for byte k of the block, so the lowest set bit is the first
        // hit: a mask of 0x0030 returns p + 4.
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    (void)end;
    // Without SSE2 p comes back unmoved, and the caller classes each byte through its table; the
    // output is the same either way.
    return p;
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

// Picks the quote character that can stay literal. For a value such as say "hi" the quotes stay
// and apostrophes must delimit it; with both kinds present both are escaped. With neither the
// result is also kEscapeBoth, which then has nothing to escape.
QuoteChoice ChooseQuotes(std::string_view text) {
    const bool apostrophe = text.find('\'') != std::string_view::npos;
    const bool quote = text.find('"') != std::string_view::npos;
    if (apostrophe && !quote) return QuoteChoice::kKeepApostrophes;
    if (quote && !apostrophe) return QuoteChoice::kKeepQuotes;
    return QuoteChoice::kEscapeBoth;
}

namespace {

// A short text built on the stack and appended to a string in one step: the
// escaping loop writes short values here instead of appending every run and
// entity to the output buffer. The caller makes sure it cannot overflow.
class ShortText {
public:
    static constexpr std::size_t kCapacity = 512;
    std::size_t size() const { return size_; }
    // Needs at least one byte in the buffer; the '>' rule tests the size before it calls this.
    char back() const { return data_[size_ - 1]; }
    // Meant for shrinking back to an earlier size: growing would expose bytes that were never
    // written.
    void resize(std::size_t n) { size_ = n; }
    void append(const char* p, std::size_t n) {
        if (n == 0) return;  // p may be null then
        std::memcpy(data_ + size_, p, n);
        size_ += n;
    }
    void operator+=(char c) { data_[size_++] = c; }
    void operator+=(std::string_view text) { append(text.data(), text.size()); }
    // Takes string literals without their terminating NUL, so "&lt;" adds four bytes.
    template <std::size_t N>
    void operator+=(const char (&text)[N]) { append(text, N - 1); }
    std::string_view view() const { return {data_, size_}; }

private:
    char data_[kCapacity];
    std::size_t size_ = 0;
};

// The longest a byte of input grows to: "&quot;", or a line break for a CR.
std::size_t EscapedBound(std::size_t length, std::string_view lineBreak) {
    return length * std::max<std::size_t>(6, lineBreak.size());
}

// Between steps the bytes from run to p are checked but not yet copied, and everything before run
// is already in out or was dropped. A branch that replaces or drops input must therefore flush
// first and then move run past that input. Out is std::string or ShortText, which offer the same
// few operations.
template <TableKind kKind, class Out>
EscapeStatus AppendEscapedAs(Out& out, std::string_view text, QuoteChoice quotes,
                             std::string_view lineBreak) {
    constexpr bool attributeMode = kKind == TableKind::kAttribute;
    constexpr bool escapeCr = kKind != TableKind::kText;
    const auto& table = TableOf<kKind>();
    const std::size_t start = out.size();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto* run = p;  // start of the bytes not yet copied
    auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    while (p < end) {
        p = SkipPlainBytes<kKind>(p, end);
        // The block scan can end exactly at end, where reading *p would be out of range.
        if (p == end) break;
        const uint8_t cls = table[*p];
        // The byte stays inside the pending run, so it is copied with its neighbours at the next
        // flush.
        if (cls == kPlain) {
            ++p;
            continue;
        }
        if (cls == kHigh) {
            const int length = CharacterLength(p, end);
            if (length <= 0) {
                // Also removes runs and entities already appended from this text, so a bad byte
                // late in the text leaves no partial output.
                out.resize(start);
                return length == 0 ? EscapeStatus::kInvalid : EscapeStatus::kTruncated;
            }
            // These two characters are dropped without an error: the run before them is written
            // and the next one starts behind them. Other multi-byte characters just extend the
            // run.
            if (IsNonCharacter(p, length)) {
                flush();
                p += length;
                run = p;
            } else {
                p += length;
            }
            continue;
        }
        // The pending run has to be in out before the switch, both to keep the byte order and
        // because the '>' case looks at the last byte written.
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
                // In plain text mode a CR before an LF writes nothing and the LF is then copied as
                // a plain byte, so a CR LF pair becomes one LF. A CR on its own, or at the end of
                // the text, becomes lineBreak.
                if (escapeCr) out += "&#xD;";
                else if (p + 1 == end || p[1] != '\n') out += lineBreak;
                break;
            case kQuot:
                // The two literals differ in length, so the conditional yields a const char* and
                // ShortText takes it through its string_view overload, not the array one.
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
            // In content "a>b" is kept as it is, while "]>" becomes "]&gt;". A '>' that comes
            // first is escaped because the bytes before it belong to an earlier write; that same
            // size test keeps back() from being called on an empty buffer.
            case kGt:
                // Character content keeps '>' except where it could close
                // "]]>" (also across two texts written one after the other).
                if (attributeMode || out.size() == start || out.back() == ']') out += "&gt;";
                else out += '>';
                break;
            default:
                break;
        }
        // A dropped control character arrives here with nothing appended, so moving run past it is
        // what removes it.
        ++p;
        run = p;
    }
    flush();
    return EscapeStatus::kOk;
}

}  // namespace

namespace {

// Chooses the table once per text, so the loop itself has no mode tests at run time. attributeMode
// takes precedence over escapeWhitespace.
template <class Out>
EscapeStatus AppendEscapedTo(Out& out, std::string_view text, bool attributeMode,
                             bool escapeWhitespace, QuoteChoice quotes, std::string_view lineBreak) {
    if (attributeMode) return AppendEscapedAs<TableKind::kAttribute>(out, text, quotes, lineBreak);
    if (escapeWhitespace) return AppendEscapedAs<TableKind::kTextEscaped>(out, text, quotes, lineBreak);
    return AppendEscapedAs<TableKind::kText>(out, text, quotes, lineBreak);
}

}  // namespace

// Either path leaves out unchanged on failure: the short one appends only a finished text, the
// long one cuts out back to its old size. text must not view bytes of out, which may be
// reallocated while it grows.
EscapeStatus AppendEscaped(std::string& out, std::string_view text, bool attributeMode,
                           bool escapeWhitespace, QuoteChoice quotes, std::string_view lineBreak) {
    // With a line break of at most six bytes, 85 bytes of text are bounded by 511 and go through
    // the stack buffer; 86 give 517 and are written straight into out.
    if (EscapedBound(text.size(), lineBreak) + 1 > ShortText::kCapacity) {
        return AppendEscapedTo(out, text, attributeMode, escapeWhitespace, quotes, lineBreak);
    }
    // (The '>' rule looks back only at bytes of this text.)
    ShortText escaped;
    const EscapeStatus status =
        AppendEscapedTo(escaped, text, attributeMode, escapeWhitespace, quotes, lineBreak);
    if (status == EscapeStatus::kOk) out.append(escaped.view());
    return status;
}

// Appends a blank, the name, '=' and the delimited value, or nothing on failure. The name is
// copied unescaped, so it must already be a valid attribute name.
EscapeStatus AppendEscapedAttribute(std::string& out, std::string_view name, std::string_view value,
                                    std::string_view lineBreak) {
    // The delimiter and the escaping have to come from the same choice; otherwise a quote left
    // literal could end the value early.
    const QuoteChoice quotes = ChooseQuotes(value);
    const char delimiter = QuoteDelimiter(quotes);
    // The 4 covers the blank, the '=' and the two delimiters.
    if (name.size() + EscapedBound(value.size(), lineBreak) + 4 > ShortText::kCapacity) {
        const std::size_t before = out.size();
        out += ' ';
        out += name;
        out += '=';
        out += delimiter;
        const EscapeStatus status = AppendEscapedAs<TableKind::kAttribute>(out, value, quotes, lineBreak);
        if (status != EscapeStatus::kOk) {
            // The escaping loop has cut back only to the opening delimiter; this also removes the
            // blank, the name and the '='.
            out.resize(before);
            return status;
        }
        out += delimiter;
        return status;
    }
    ShortText text;
    text += ' ';
    text += name;
    text += '=';
    text += delimiter;
    const EscapeStatus status = AppendEscapedAs<TableKind::kAttribute>(text, value, quotes, lineBreak);
    if (status != EscapeStatus::kOk) return status;
    text += delimiter;
    out.append(text.view());
    return status;
}

// Invalid bytes and a character cut short by the end of the text get different codes; both are
// recorded as fatal.
vtrs::TRSError* RecordEscapeFailure(OrvalisUserData& context, EscapeStatus status) {
    if (status == EscapeStatus::kOk) return nullptr;
    const int32_t code =
        status == EscapeStatus::kInvalid ? kCodeInvalidCharacter : kCodeUnknownWriterError;
    return SetError(&context.record, code, ORVALIS_SEVERITY_FATAL);
}

// Returns only for kOk, so the lines after a call to it run only for text that was written.
void ThrowEscapeFailure(OrvalisUserData& context, EscapeStatus status) {
    if (status == EscapeStatus::kOk) return;
    RecordEscapeFailure(context, status);
    // The failing text was not written: the call ends here even when an
    // earlier warning of the same call keeps the record at warning severity.
    ThrowError(status == EscapeStatus::kInvalid ? kCodeInvalidCharacter : kCodeUnknownWriterError);
}

// A null text leaves out and useApostrophes as they were, while an empty one clears out. After a
// failure out is empty and useApostrophes is false.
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
    // When only quotes occur in the text they were left literal, so the caller has to delimit the
    // value with apostrophes.
    useApostrophes = quotes == QuoteChoice::kKeepQuotes;
    return nullptr;
}

EscapeStatus BuildCDataSection(std::string& out, const char* text, std::size_t length) {
    // Taken before the opening marker, so a failure removes the marker as well.
    const std::size_t start = out.size();
    out += "<![CDATA[";
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // A null text counts as empty whatever its length says, and gives an empty section.
    const auto* const end = text != nullptr ? p + length : p;
    const auto* run = p;
    auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    while (p < end) {
        p = SkipPlainBytes<TableKind::kCData>(p, end);
        if (p == end) break;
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
        // Apart from '>' only dropped control characters get here; they are skipped below without
        // output.
        if (cls == kGt) {
            // The test looks at the output, not the input, so two brackets joined by dropping a
            // control character between them are found too. Bytes from before this section cannot
            // match, because the opening marker ends in '['. For a]]>b the result is
            // <![CDATA[a]]>]]&gt;<![CDATA[b]]>.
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

// Builds directly in the output buffer. It neither completes an open start tag nor changes
// writerState, so both are left to the caller.
void WriteCDataSection(OrvalisWriterUserData& writer, const char* text, std::size_t length) {
    const EscapeStatus status = BuildCDataSection(writer.OutputBuffer(), text, length);
    ThrowEscapeFailure(writer, status);
    writer.MaybeFlushOutput();
}

// A null text does nothing at all, but an empty one still completes an open start tag with '>'.
void WriteEscapedText(OrvalisWriterUserData& writer, const char* text) {
    if (text == nullptr) return;
    const std::string_view view(text);
    std::string& out = writer.OutputBuffer();
    // Taken before the '>' is added, so after a failure the start tag is still open, as
    // writerState says.
    const std::size_t before = out.size();
    if (writer.writerState == kStateStartTagOpen) out += '>';
    const EscapeStatus status = AppendEscaped(out, view, false, writer.textEscape != 0,
                                              QuoteChoice::kEscapeBoth, writer.lineBreak);
    if (status != EscapeStatus::kOk) {
        out.resize(before);
        ThrowEscapeFailure(writer, status);
    }
    writer.MaybeFlushOutput();
    // The checksum gets the caller's text, not the escaped form, and only once the text has been
    // accepted.
    FeedTextToChecksum(writer.checksumStream, text, view.size());
    // In both states set here the next OpenStartTag adds no line break or indentation, and
    // CloseElementTag puts the end tag right behind the text, so no whitespace is added to mixed
    // content.
    if (writer.tlfMarkupMode == kInsideTLFMarkup) {
        writer.writerState = kStateNothingPending;
    } else if (const ElementRecord* top = TopOpenElement(writer);
               top != nullptr && top->id == kFXGNamespacedElementId) {
        writer.writerState = kStateAfterNamespacedText;
    }
}

// Feeds only the runs between blanks, TABs, LFs and CRs, with nothing in their place. "a  b" is
// fed as "a" and then "b", so texts that differ just in such whitespace give the same bytes.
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

// Writes blanks whatever characters indentUnit holds; only its size counts, so depth 3 with a unit
// of two gives six. Returns the depth, or 0 when whitespace is preserved.
int32_t AppendIndentation(const OrvalisWriterUserData& writer, std::string& text) {
    if (writer.preserveSpace) return 0;
    // The depth test also keeps a negative depth from turning into a huge count in the cast.
    if (writer.depth > 0 && !writer.indentUnit.empty()) {
        text.append(static_cast<std::size_t>(writer.depth) * writer.indentUnit.size(), ' ');
    }
    return writer.depth;
}

// The line break before a first child comes from startTagEnd, since OpenStartTag adds none of its
// own in that case.
std::string_view StartTagEnd(const OrvalisWriterUserData& writer, bool wantLineBreak) {
    if (writer.preserveSpace || !wantLineBreak) return ">";
    return writer.startTagEnd;
}

void WriteCString(OrvalisWriterUserData& writer, const char* text) {
    if (text != nullptr) writer.Write(std::string_view(text));
}

namespace {

// Clearing makes sure the kept whitespace is written once, not again at the next tag.
void TakePendingText(OrvalisWriterUserData& writer, std::string& out) {
    out += writer.pendingText;
    writer.pendingText.clear();
}

}  // namespace

// Leaves the new tag open without its '>', so attributes can still be appended; the next child,
// text or close completes it.
void OpenStartTag(OrvalisWriterUserData& writer, std::string_view name, bool indent) {
    std::string& out = writer.OutputBuffer();
    if (writer.writerState == kStateStartTagOpen) {
        out += StartTagEnd(writer, indent);
        if (writer.preserveSpace) TakePendingText(writer, out);
        if (indent) {
            // Depth rises only for a first child, while the parent's tag is still open. For
            // <a><b/><c/></a> starting at depth 0, b raises it to 1, c finds the state after an
            // end tag and stays at 1, and closing a takes it back to 0. Both calls for an element
            // therefore need matching indent values.
            ++writer.depth;
            AppendIndentation(writer, out);
        }
    } else if (writer.writerState == kStateAfterEndTag) {
        if (indent) {
            if (writer.preserveSpace) {
                // With whitespace preserved, the kept text stands in for the generated line break
                // and indentation.
                out += writer.pendingText;
            } else {
                out += writer.lineBreak;
                AppendIndentation(writer, out);
            }
        }
        // Cleared even when it was not written, so whitespace from here cannot turn up at a later
        // tag.
        writer.pendingText.clear();
    }
    out += '<';
    out += name;
    writer.writerState = kStateStartTagOpen;
    writer.MaybeFlushOutput();
}

void CloseElementTag(OrvalisWriterUserData& writer, std::string_view name, bool indent) {
    std::string& out = writer.OutputBuffer();
    // A start tag that is still open means no content was written, so the element closes as "/>";
    // depth was not raised for it and stays as it is.
    if (writer.writerState == kStateStartTagOpen) {
        out += "/>";
        if (writer.preserveSpace) TakePendingText(writer, out);
    } else {
        // The state after an end tag means the last content was a child element, so the end tag
        // goes on its own line, one level back. After text it follows directly.
        if (indent && writer.writerState == kStateAfterEndTag) {
            // Has to come before the indentation, so that the end tag lines up with its own start
            // tag and not with the children.
            writer.DecrementDepth();
            if (writer.preserveSpace) TakePendingText(writer, out);
            else out += writer.lineBreak;
            AppendIndentation(writer, out);
        }
        out += "</";
        out += name;
        out += '>';
    }
    // Set for both forms, so a following sibling starts on a new line and the parent's close knows
    // that it had a child.
    writer.writerState = kStateAfterEndTag;
    writer.MaybeFlushOutput();
}

}  // namespace orvl
