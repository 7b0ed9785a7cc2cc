// TLF text runs: pending character data, white-space collapsing, implicit
// paragraphs and spans.
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frame/xmlwriter/xml_text.h"
#include "tlf/tlf_reader.h"
#include "tlf/tlf_reader_internal.h"
#include "tlf/tlf_context.h"

namespace orvl {

using namespace tlf_reader;

namespace {

constexpr uint32_t kUnableToOutputText = kFXGReaderUnableToOutputText;
constexpr uint32_t kCdataCollapsed = kFXGReaderCdataCollapsed;
constexpr uint32_t kCollapse = kWhiteSpaceCollapse;  // whiteSpaceCollapse "collapse"

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsBlankText(const std::string& text) {
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

// Bytes of room kept past the pending text, so that its last block can be
// scanned in place.
constexpr size_t kScanBlock = kTLFTextScanRoom;

// The offset of the first byte from `at` on that collapsing changes (a TAB,
// CR or LF, or a space after a space), or `size`; `blank` is cleared when a
// byte other than those four comes before it. Runs of text hold few such
// bytes, so whole blocks of them are passed over at once. `readable` bytes
// from `data` on may be read (at least `size`); bytes past `size` count for
// nothing.
size_t FirstChange(const char* data, size_t size, size_t readable, size_t at, bool& blank) {
#if defined(__SSE2__)
    // Bytes below 0x20 stop the scan: in XML text only TAB, LF and CR can be
    // among them, and the bytewise rewrite copes with any other.
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    unsigned spaceBefore = at > 0 && data[at - 1] == ' ' ? 1u : 0u;
    const auto spacesOf = [&](const char* p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, space)));
    };
    const auto controlsOf = [&](const char* p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, lastControl), x)));
    };
    // The offset of the first change among the n (16 or 32) bytes from `at`
    // on, or n when there is none; bit i of the masks stands for byte at + i.
    const auto scan = [&](size_t n) -> size_t {
        uint32_t spaces = spacesOf(data + at);
        uint32_t controls = controlsOf(data + at);
        if (n == 32) {
            spaces |= spacesOf(data + at + 16) << 16;
            controls |= controlsOf(data + at + 16) << 16;
        }
        const uint32_t stop = controls | (spaces & ((spaces << 1) | spaceBefore));
        if (stop != 0) {
            const uint32_t before = (uint32_t{1} << __builtin_ctz(stop)) - 1;
            if ((~(spaces | controls) & before) != 0) blank = false;
            return static_cast<size_t>(__builtin_ctz(stop));
        }
        if (spaces != (n == 32 ? 0xFFFFFFFFu : 0xFFFFu)) blank = false;
        spaceBefore = spaces >> (n - 1);
        return n;
    };
    // Two blocks at a time while the text lasts, then one.
    for (; at + 32 <= size; at += 32) {
        if (const size_t found = scan(32); found < 32) return at + found;
    }
    if (at + 16 <= size) {
        if (const size_t found = scan(16); found < 16) return at + found;
        at += 16;
    }
    if (at < size) {
        // The last bytes: read in place when the buffer has room for a whole
        // block, else from a copy padded with a letter; bytes past the text
        // are masked off.
        const size_t left = size - at;
        alignas(16) char tail[kScanBlock];
        const char* block = data + at;
        if (readable - at < kScanBlock) {
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, data + at, left);
            block = tail;
        }
        const unsigned valid = (1u << left) - 1;
        const unsigned spaces = spacesOf(block) & valid;
        const unsigned controls = controlsOf(block) & valid;
        const unsigned stop = controls | (spaces & ((spaces << 1) | spaceBefore));
        const unsigned upTo = stop != 0 ? (1u << __builtin_ctz(stop)) - 1 : valid;
        if ((~(spaces | controls) & upTo) != 0) blank = false;
        return stop != 0 ? at + static_cast<size_t>(__builtin_ctz(stop)) : size;
    }
    return size;
#else
    (void)readable;
    for (; at < size; ++at) {
        const char c = data[at];
        if (c == ' ') {
            if (at > 0 && data[at - 1] == ' ') return at;
        } else if (IsBlank(c)) {
            return at;
        } else {
            blank = false;
        }
    }
    return size;
#endif
}

// Every TAB, CR and LF becomes a space and every run of spaces one space
// (TrimText's double-space rule), in one pass. True when the text is blank.
bool CollapseBlanks(std::string& text) {
    char* const data = text.data();
    const size_t size = text.size();
    // Up to the first byte that changes, nothing is rewritten.
    bool blank = true;
    size_t i = FirstChange(data, size, text.capacity() + 1, 0, blank);
    if (i == size) return blank;
    size_t out = i;
    bool afterSpace = out > 0 && data[out - 1] == ' ';
    for (; i < size; ++i) {
        const char c = data[i];
        if (IsBlank(c)) {
            if (afterSpace) continue;
            afterSpace = true;
            data[out++] = ' ';
        } else {
            afterSpace = false;
            blank = false;
            data[out++] = c;
        }
    }
    text.resize(out);
    return blank;
}

void FlushOrThrow(OrvalisTLFReaderData& context) {
    if (FlushTLFCharacterData(context) != nullptr) ThrowError(kUnableToOutputText);
}

}  // namespace

void TrimText(std::string& text, uint32_t flags) {
    if ((flags & kTrimDoubleSpaces) != 0) {
        size_t out = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' && out > 0 && text[out - 1] == ' ') continue;
            text[out++] = text[i];
        }
        text.resize(out);
    }
    if ((flags & kTrimTrailingSpaces) != 0) {
        const size_t end = text.find_last_not_of(' ');
        text.resize(end == std::string::npos ? 0 : end + 1);
    }
    if ((flags & kTrimLeadingSpaces) != 0) {
        const size_t first = text.find_first_not_of(' ');
        text.erase(0, first == std::string::npos ? text.size() : first);
    }
}

::TRSError* OpenImplicitParagraphAndSpan(OrvalisTLFReaderData& context, bool openParagraph,
                                         bool openSpan) {
    if (TextContentState(context) != kInsideTLFMarkup || context.tlfEventTable == nullptr) return nullptr;
    if (!openParagraph && !openSpan) return nullptr;
    const OrvalisTLFData& tlf = context.tlf;
    // The innermost formats are finished entries: their kept flat forms.
    const auto& leaf = InnermostFlatLeaf(context);
    ::TRSError* paragraphResult = nullptr;
    if (openParagraph && TLFInlineDepth(tlf) == 0) {
        const auto& paragraph = InnermostFlatParagraph(context);
        paragraphResult = CallEventAfter<&TLFEventTable::Beginp>(context, paragraph, leaf)(
            static_cast<OrvalisPrivAttrs*>(nullptr), uint32_t{1});
        if (paragraphResult == nullptr) {
            SetFlag(context, kParagraphOpen, true);
            SetFlag(context, kParagraphImplicit, true);
        }
    }
    if (!openSpan) return paragraphResult;
    ::TRSError* spanResult = CallEventAfter<&TLFEventTable::Beginspan>(context, leaf)(
        static_cast<OrvalisPrivAttrs*>(nullptr), uint32_t{1});
    if (spanResult == nullptr) {
        SetFlag(context, kSpanOpen, true);
        SetFlag(context, kSpanImplicit, true);
    }
    return spanResult;
}

::TRSError* CloseImplicitParagraphAndSpan(OrvalisTLFReaderData& context, bool closeParagraph,
                                          bool closeSpan) {
    ::TRSError* result = nullptr;
    if (closeSpan) {
        result = CallEvent<&TLFEventTable::Endspan>(context, uint32_t{1});
        SetFlag(context, kSpanOpen, false);
        SetFlag(context, kSpanImplicit, false);
    }
    if (closeParagraph && TLFInlineDepth(context.tlf) == 0) {
        result = CallEvent<&TLFEventTable::Endp>(context, uint32_t{1});
        SetFlag(context, kParagraphOpen, false);
        SetFlag(context, kParagraphImplicit, false);
    }
    return result;
}

::TRSError* FlushPendingTLFText(OrvalisTLFReaderData& context) {
    std::string& text = context.pendingCharacterData;
    if (text.empty() || context.elementStack.empty()) return nullptr;

    const bool paragraphOpen = Flag(context, kParagraphOpen);
    const bool spanOpen = Flag(context, kSpanOpen);
    // Blank text where it would only be dropped (most text between tags):
    // collapsing keeps it blank, and outside CDATA changes nothing else.
    const bool dropsBlank = !(paragraphOpen && spanOpen) &&
                            (!paragraphOpen || Flag(context, kParagraphImplicit)) &&
                            (!spanOpen || Flag(context, kSpanImplicit));
    if (dropsBlank && context.inCData == 0 && IsBlankText(text)) {
        text.clear();
        return nullptr;
    }

    bool blank = true;
    if (context.tlf.characterStack.back().whiteSpaceCollapse == kCollapse) {
        const size_t before = text.size();
        blank = CollapseBlanks(text);
        if (context.inCData != 0 && text.size() != before) {
            ReportTLFError(context, kCdataCollapsed, nullptr, nullptr, ORVALIS_DOMAIN_FXG_READER);
        }
    } else {
        blank = IsBlankText(text);
    }

    ::TRSError* result = nullptr;
    if (!(paragraphOpen && spanOpen)) {
        if (blank && dropsBlank) {
            text.clear();
            return nullptr;
        }
        if (TextContentState(context) == kInsideTLFMarkup) {
            result = OpenImplicitParagraphAndSpan(context, !paragraphOpen, !spanOpen);
        }
    }
    if (!text.empty()) {
        const bool hashing = context.checksumStream.IsHashing() && !blank;
        if (context.inCData != 0) {
            if (hashing) context.checksumStream.WriteBytes(text.data(), text.size());
            result = CallEvent<&TLFEventTable::WriteRawText>(context, text.c_str());
        } else {
            if (hashing) FeedTextToChecksum(context.checksumStream, text.data(), text.size());
            result = CallEvent<&TLFEventTable::WriteCharacters>(context, text.c_str());
        }
        text.clear();
    }
    return result;
}

namespace tlf_reader {

FlatFormatBlocks& MakeFlatFormatBlocks(OrvalisTLFReaderData& context) {
    context.flatBlocks = {new FlatFormatBlocks, [](FlatFormatBlocks* blocks) { delete blocks; }};
    return *context.flatBlocks;
}

}  // namespace tlf_reader

void AppendTLFCharacterData(OrvalisTLFReaderData& context, const char* text, size_t length) {
    try {
        if (!context.elementStack.empty() && text != nullptr) {
            std::string& pending = context.pendingCharacterData;
            const size_t needed = pending.size() + length + kScanBlock;
            if (pending.capacity() < needed) pending.reserve(needed);
            pending.append(text, length);
        }
    } catch (...) {
        ReportCaught(context, nullptr);
    }
}

void TLFReader_StartCdataSectionHandler(OrvalisTLFReaderData& context) {
    try {
        const uint32_t top =
            context.elementStack.empty() ? kNoElementId : context.elementStack.back().id;
        if (!context.pendingCharacterData.empty() &&
            (top == static_cast<uint32_t>(kTextFlow) || top == static_cast<uint32_t>(kP) ||
             top == static_cast<uint32_t>(kSpan))) {
            FlushOrThrow(context);
        }
        context.inCData = 1;
    } catch (...) {
        ReportCaught(context, nullptr);
    }
}

void TLFReader_EndCdataSectionHandler(OrvalisTLFReaderData& context) {
    try {
        if (!context.pendingCharacterData.empty()) FlushOrThrow(context);
        context.inCData = 0;
    } catch (...) {
        ReportCaught(context, nullptr);
    }
}

}  // namespace orvl
