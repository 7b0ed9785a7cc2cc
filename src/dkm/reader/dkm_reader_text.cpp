// The DKM reader's end-element, text and CDATA callbacks and the raw
// pass-through of embedded XML.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_reader.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "frame/xmlwriter/xml_text.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_reader.h"

namespace orvl {

using namespace dkm_reader;

namespace {

// The hashed id of the one ease whose points EndBegunElement counts.
constexpr uint32_t kCustomEase = DKMElementId("CustomEase");
// Both counters compared with this are signed, hence the casts there. One gradient entry or one
// ease point is reported, two pass.
constexpr uint32_t kMinimumChildren = 2;

// Filters and plain gradients share one entry counter and one flag, so the end of any of the four
// checks the count and clears insideGradientFilter.
bool ClosesGradient(uint32_t id) {
    return id == DKMElementId("GradientGlowFilter") || id == DKMElementId("GradientBevelFilter") ||
           id == DKMElementId("LinearGradient") || id == DKMElementId("RadialGradient");
}

bool TLFFlag(const OrvalisDKMReaderData& reader, TLFStateFlag flag) {
    return GetTLFStateFlag(reader.tlf, flag);
}

// A CR that expat delivers came from a character reference: it is given
// back as one.
constexpr std::string_view kRawLineBreak = "&#xD;";

void AppendQualifiedName(std::string& out, std::string_view prefix, std::string_view local) {
    if (!prefix.empty()) out.append(prefix).append(1, ':');
    out.append(local);
}

// A throw leaves the text appended so far in out. The senders of raw text restart rawXmlText from
// empty, so the remains do not reach the next tag.
void AppendEscapedOrThrow(std::string& out, std::string_view text, bool attributeMode,
                          QuoteChoice quotes) {
    if (AppendEscaped(out, text, attributeMode, false, quotes, kRawLineBreak) != EscapeStatus::kOk) {
        ThrowError(kDKMReaderInvalidColor);  // code 7: a value that cannot be escaped
    }
}

// Splits an attribute name that expat delivers as "uri^local^prefix", "uri^local" or "local".
// "urn:a^width^p" gives the URI "urn:a", the local name "width" and the prefix "p"; a missing part
// stays empty. The views point into the given string and must not outlive it.
struct AttributeName {
    std::string_view uri, local, prefix;
    explicit AttributeName(const char* name) {
        const char* first = std::strchr(name, '^');
        if (first == nullptr) {
            local = name;
            return;
        }
        uri = std::string_view(name, static_cast<size_t>(first - name));
        const char* second = std::strchr(first + 1, '^');
        if (second == nullptr) {
            local = first + 1;
        } else {
            local = std::string_view(first + 1, static_cast<size_t>(second - first - 1));
            prefix = second + 1;
        }
    }
};

// Reuses rawXmlText as its buffer. The full form "</p:b>" fits every raw element, because
// SendRawStartTag ends its tag with ">" and never with "/>".
void SendRawEndTag(OrvalisDKMReaderData& reader, const ElementName& name) {
    std::string& out = reader.dkm.rawXmlText;
    out.assign("</");
    AppendQualifiedName(out, name.prefix, name.local);
    out.append(1, '>');
    ReportResult(reader, SendText<dkm::entry::WriteRawText>(reader, out.data(), out.size()));
}

// The end tag of an element handed to the TLF reader.
::TRSError* EndTLFElement(OrvalisDKMReaderData& reader, uint32_t id) {
    // TLF ids are offset by kTLFBase in the reader's id space; the TLF reader takes the number
    // without the offset.
    const int32_t tlfId = static_cast<int32_t>(id - kTLFBase);
    if (tlfId <= kTLFNumberTcy) {
        // Collected text must go out before the span around it is closed, or it would land behind
        // that span.
        if (TextContentState(reader) == kInsideTLFMarkup && FlushTLFCharacterData(reader) != nullptr) {
            ThrowError(kDKMReaderUnknownReaderError);
        }
        // Only a span that is both open and implicit is closed here; an explicit one waits for its
        // own end tag.
        const bool span = TLFFlag(reader, kTLFSpanOpen) && TLFFlag(reader, kTLFSpanImplicit);
        // The end of a text flow or div closes an implicit paragraph as well as its span. Other
        // ends close the span alone, and a span's end closes nothing extra, since TLFEndElement
        // handles it below.
        if (tlfId == kTLFNumberTextFlow || tlfId == kTLFNumberDiv) {
            ClosePendingParagraphAndSpan(
                reader,
                TLFFlag(reader, kTLFParagraphOpen) && TLFFlag(reader, kTLFParagraphImplicit), span);
        } else if (tlfId != kTLFNumberSpan) {
            ClosePendingParagraphAndSpan(reader, false, span);
        }
    }
    reader.tlfElementId = tlfId;
    return TLFEndElement(reader, tlfId);
}

// An end tag's name, split when first needed (raw text, unknown elements,
// namespaced ends, reports): most end tags need only their open tag's id.
class EndTagName {
public:
    // Keeps the pointer, not a copy: the parser's string has to live as long as this object, which
    // is one EndElement call.
    EndTagName(OrvalisDKMReaderData& reader, const char* qualifiedName)
        : reader_(reader), qualifiedName_(qualifiedName) {}
    // The first use parses the name and later uses return the same stored object, so references to
    // it hold until the EndTagName is destroyed.
    const ElementName& operator*() {
        if (!name_) name_.emplace(reader_, qualifiedName_);
        return *name_;
    }
    const ElementName* operator->() { return &**this; }

private:
    OrvalisDKMReaderData& reader_;
    const char* qualifiedName_;
    std::optional<ElementName> name_;
};

// The End of an element begun by its handler or as a namespaced element;
// gradients and eases with too few children are reported and still closed.
::TRSError* EndBegunElement(OrvalisDKMReaderData& reader, uint32_t id, EndTagName& name,
                            DKMStartPath path) {
    DKMReaderState& d = reader.dkm;
    if (id == kCustomEase && d.pointCount < static_cast<int32_t>(kMinimumChildren)) {
        ReportDKMError(reader, kDKMReaderRequiredChildMissing, nullptr, nullptr,
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
    } else if (ClosesGradient(id)) {
        if (d.gradientEntryCount < static_cast<int32_t>(kMinimumChildren)) {
            ReportDKMError(reader, kDKMReaderRequiredChildMissing, nullptr, nullptr,
                           ORVALIS_DOMAIN_DKM_READER, nullptr);
        }
        // Cleared even when the count was too low, so that the next element does not start inside
        // a gradient that has ended.
        d.insideGradientFilter = false;
    }
    // A namespaced element has no row of its own; its end is identified by local name, prefix and
    // URI, in that argument order.
    if (path == DKMStartPath::kNamespaced) {
        return CallDKMEvent<dkm::entry::EndNamespacedElement>(d.sink, d.handle, name->localText,
                                                              name->prefixText, name->uriText);
    }
    const DKMElementRow& row = DKMElementRowById(id);
    return CallDKMHandleOnlyEntry(reader, DKMEndEntry(reader, row));
}

// Raw XML is answered first. Otherwise the open tag is popped, pending text flushed, the tag
// checked against the innermost record, the matching End sent and the record popped. The open tag
// goes before any check can throw, so a rejected element does not stay on openTags.
void EndElement(OrvalisDKMReaderData& reader, const char* qualifiedName) {
    DKMReaderState& d = reader.dkm;
    EndTagName name(reader, qualifiedName);

    if (d.rawXmlMode) {
        // Inside <markup><b></b></markup>, "</b>" arrives with rawDepth 1, lowers it to 0 and is
        // passed on as text. "</markup>" then arrives with rawDepth 0, leaves raw mode and goes on
        // as an ordinary end tag.
        if (d.rawDepth > 0) {
            --d.rawDepth;
            SendRawEndTag(reader, *name);
            return;
        }
        d.rawXmlMode = false;  // the raw-XML container's own end tag
    }
    if (d.openTags.empty()) return;
    // Copied, because pop_back destroys the entry.
    const DKMOpenTag tag = d.openTags.back();
    d.openTags.pop_back();
    const uint32_t id = tag.id;

    // Whatever happens below, a tlfTextObject that suspended the pass-through
    // of "markup" resumes it.
    struct Resume {
        // The destructor runs on return and on a throw alike, after the text object's flush and
        // End have gone out with raw mode off. The depth restarts at 0 because the next end tag at
        // that level is the container's own.
        DKMReaderState& d;
        bool on;
        ~Resume() {
            if (on) {
                d.rawXmlMode = true;
                d.rawDepth = 0;
            }
        }
    } resume{d, tag.suspendedRaw};

    // Undone before the checks below, so a refused or mismatched element also gives back the
    // namespace it pushed.
    if (tag.pushedNamespace) PopNamespaceURI(reader);
    // Text has to reach the sink before its element's End. Inside TLF markup EndTLFElement does
    // this itself, through the TLF flush.
    if (!reader.pendingCharacterData.empty() && TextContentState(reader) != kInsideTLFMarkup) {
        ReportResult(reader, FlushText(reader));
    }
    d.currentElementId = static_cast<int32_t>(id);

    if (tag.path == DKMStartPath::kRefused) ThrowError(kDKMReaderMismatchedTag);
    const ElementRecord* top = TopOpenElement(reader);
    // The id alone cannot tell unknown elements apart, since they all share kUnknownElement; for
    // them the names are compared too.
    if (!tag.pushedRecord || top == nullptr || top->id != id ||
        (id == kUnknownElement && top->name != name->Key(reader))) {
        ThrowError(kDKMReaderMismatchedTag);
    }

    ::TRSError* result = nullptr;
    switch (tag.path) {
        case DKMStartPath::kContainer:
            result = CallDKMEvent<dkm::entry::EndElementById>(d.sink, d.handle,
                                                              static_cast<int32_t>(id));
            break;
        case DKMStartPath::kTLF:
            result = EndTLFElement(reader, id);
            break;
        // Elements begun by a handler and namespaced ones; EndBegunElement tells them apart by the
        // path.
        default:
            result = EndBegunElement(reader, id, name, tag.path);
            break;
    }
    // A document whose End the host refused still counts as begun.
    if (id == kDocument && HostSucceeded(result)) reader.rootBegun = 0;
    if (result != nullptr) ReportHostResult(reader, result, name->Key(reader).c_str(), false);
    // Popped last, so that the calls above still find this element as the innermost one.
    PopRecord(reader);
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Indentation between tags is most of the text a document holds: it is
// checked sixteen bytes at a time, a short piece (a line break) inline.
bool IsLongBlank(std::string_view text);
inline bool IsBlank(std::string_view text) {
    // An empty text counts as blank.
    if (text.size() <= 2) {
        for (const char c : text)
            if (!IsBlankByte(c)) return false;
        return true;
    }
    return IsLongBlank(text);
}

bool IsLongBlank(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'),
                  lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // The load is unaligned because the text may start at any address. Each blank byte sets one
    // mask bit, so sixteen blanks give 0xFFFF. A run of 37 bytes takes two rounds here and leaves
    // 5 for the loop below, which does all the work without SSE2.
    for (; n >= 16; p += 16, n -= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i blank =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, tab)),
                         _mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)));
        if (_mm_movemask_epi8(blank) != 0xFFFF) return false;
    }
#endif
    for (; n > 0; ++p, --n)
        if (!IsBlankByte(*p)) return false;
    return true;
}

// Layout between tags (a line break, a few blanks) where text is no
// content: nothing to do, without the general path.
inline bool IsIgnoredLayout(const OrvalisDKMReaderData& reader, const char* text, size_t length) {
    // False means "take the general path", not "this is content": CharacterData decides about
    // these cases itself.
    if (reader.dkm.rawXmlMode || text == nullptr || length > 2 || reader.elementStack.empty())
        return false;
    const uint32_t top = reader.elementStack.back().id;
    // Here even a single blank is content and must be collected.
    if (TextContentState(reader) == kInsideTLFMarkup || top == kCharacters || top == kScript)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!IsBlankByte(text[i])) return false;
    return true;
}

__attribute__((noinline)) void CharacterData(OrvalisDKMReaderData& reader, const char* text,
                                             size_t length) {
    // A null text counts as empty, whatever length comes with it.
    const std::string_view piece(text != nullptr ? text : "", text != nullptr ? length : 0);
    if (reader.dkm.rawXmlMode) {
        // Held back until the section ends, so that FlushText can send it as one CDATA section
        // instead of escaped text.
        if (reader.inCData != 0) {
            reader.pendingCharacterData.append(piece);
            return;
        }
        // With a TLF table the text objects directly in "markup" are read as
        // elements, and blanks at the container's own level are the layout
        // between elements, as everywhere outside raw XML: a writer behind
        // the table makes its own (sent on, each copy would add one).
        if (reader.dkm.rawDepth == 0 && reader.dkm.rawContainerId == kMarkup &&
            reader.tlfEventTable != nullptr && IsBlank(piece)) {
            return;
        }
        std::string& out = reader.dkm.rawXmlText;
        out.clear();
        // Expat has already resolved the references: "&lt;" arrives as "<" and must be escaped
        // again to stay text in the output.
        if (AppendEscaped(out, piece, false, false, QuoteChoice::kEscapeBoth, kRawLineBreak) !=
            EscapeStatus::kOk) {
            ThrowError(kDKMReaderInvalidColor);
        }
        ReportResult(reader, SendText<dkm::entry::WriteRawText>(reader, out.data(), out.size()));
        return;
    }
    if (reader.elementStack.empty()) return;
    const uint32_t top = reader.elementStack.back().id;
    if (TextContentState(reader) == kInsideTLFMarkup || top == kCharacters || top == kScript) {
        // Expat may deliver one text in several pieces, "AT&amp;T" for example as "AT", "&" and
        // "T". They are joined here until an end tag or a CDATA boundary flushes them.
        reader.pendingCharacterData.append(piece);
        return;
    }
    // Text where no content is allowed is reported and dropped; blanks are dropped silently.
    if (!IsBlank(piece)) {
        ReportDKMError(reader, kDKMReaderWrongChild, nullptr, nullptr, ORVALIS_DOMAIN_DKM_READER,
                       nullptr);
    }
}

// The flush at a CDATA boundary.
void FlushAtCdataBoundary(OrvalisDKMReaderData& reader) {
    if (TextContentState(reader) == kInsideTLFMarkup) {
        if (FlushTLFCharacterData(reader) != nullptr) ThrowError(kDKMReaderUnknownReaderError);
    } else {
        ReportResult(reader, FlushText(reader));
    }
}

}  // namespace

namespace dkm_reader {

// A null name leaves the record's name empty. That is enough for known elements, as EndElement
// compares names only for unknown ones.
void PushHashedRecord(OrvalisDKMReaderData& reader, uint32_t id, const std::string* name) {
    ElementRecord record;
    record.id = id;
    if (name != nullptr) record.name = *name;
    PushOpenElement(reader, std::move(record));
}

::TRSError* FlushText(OrvalisDKMReaderData& reader) {
    std::string& text = reader.pendingCharacterData;
    if (text.empty()) return nullptr;
    ::TRSError* result =
        reader.inCData != 0
            ? SendText<dkm::entry::WriteCDATA>(reader, text.data(), text.size())
            : SendText<dkm::entry::WriteCharacters>(reader, text.data(), text.size());
    // Cleared whatever the result, so a failed text is not sent again at the next flush.
    text.clear();
    return result;
}

namespace {

// The declarations of the prefixes a raw start tag uses: the element's and
// its attributes', each with the first URI seen for it, in prefix order.
void AppendPrefixBindings(std::string& out, const ElementName& name, const char** attributes) {
    // The views borrow from the element name and the attribute array, which outlive this call.
    struct Binding {
        std::string_view prefix, uri;
    };
    std::vector<Binding> bindings;
    auto collect = [&](std::string_view prefix, std::string_view uri) {
        // SendRawStartTag declares the default namespace itself.
        if (prefix.empty()) return;
        for (const Binding& b : bindings)
            if (b.prefix == prefix) return;
        bindings.push_back({prefix, uri});
    };
    collect(name.prefix, name.uri);
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const AttributeName attribute(pair[0]);
        collect(attribute.prefix, attribute.uri);
    }
    std::sort(bindings.begin(), bindings.end(),
              [](const Binding& a, const Binding& b) { return a.prefix < b.prefix; });
    for (const Binding& b : bindings) {
        // Namespaces in XML 1.0 does not allow a prefix to be bound to an empty URI.
        if (b.uri.empty()) continue;
        out.append(" xmlns:").append(b.prefix).append("=\"");
        AppendEscapedOrThrow(out, b.uri, true, QuoteChoice::kEscapeBoth);
        out.append(1, '"');
    }
}

}  // namespace

// Rebuilds the tag from names whose prefixes expat has already resolved, so each tag declares
// again the prefixes it uses. The attributes are name and value pairs ended by a null name.
void SendRawStartTag(OrvalisDKMReaderData& reader, const ElementName& name,
                     const char** attributes) {
    std::string& out = reader.dkm.rawXmlText;
    out.assign(1, '<');
    AppendQualifiedName(out, name.prefix, name.local);
    bool prefixed = !name.prefix.empty();
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const AttributeName attribute(pair[0]);
        prefixed = prefixed || !attribute.prefix.empty();
        const std::string_view value = pair[1] != nullptr ? pair[1] : "";
        // Chosen for each value; the escaping and the delimiter must use the same choice, or a
        // quote in the value could end it early.
        const QuoteChoice quotes = ChooseQuotes(value);
        const char delimiter = QuoteDelimiter(quotes);
        out.append(1, ' ');
        AppendQualifiedName(out, attribute.prefix, attribute.local);
        out.append(1, '=').append(1, delimiter);
        AppendEscapedOrThrow(out, value, true, quotes);
        out.append(1, delimiter);
    }
    if (name.prefix.empty() && !IsDKMNamespace(name.uri)) {
        out.append(" xmlns=\"");
        AppendEscapedOrThrow(out, name.uri, true, QuoteChoice::kEscapeBoth);
        out.append(1, '"');
    }
    if (prefixed) AppendPrefixBindings(out, name, attributes);
    out.append(1, '>');
    ReportResult(reader, SendText<dkm::entry::WriteRawText>(reader, out.data(), out.size()));
}

}  // namespace dkm_reader

// A text longer than maxPiece is cut before a character. With maxPiece 4 and "abcé", five bytes,
// text[4] is the second byte of "é", so the piece shrinks to 3. maxPiece must be at least 1, as 0
// would return 0 with text left.
size_t NextTextPiece(const char* text, size_t size, size_t maxPiece) {
    if (size <= maxPiece) return size;
    size_t piece = maxPiece;
    // Back off over UTF-8 continuation bytes so the next piece starts a
    // character; a text of nothing but continuation bytes is cut anyway.
    for (size_t back = 0; back < 3 && piece > 1; ++back) {
        if ((static_cast<unsigned char>(text[piece]) & 0xC0) != 0x80) break;
        --piece;
    }
    if ((static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80) piece = maxPiece;
    return piece;
}

// Exceptions end here and become reports, since they must not unwind through expat's C frames. The
// other handlers that can throw do the same.
void DKMReader_EndElementHandler(OrvalisDKMReaderData& reader, const char* name) {
    try {
        EndElement(reader, name);
    } catch (...) {
        ReportCaught(reader);
    }
}

void DKMReader_CharacterDataHandler(OrvalisDKMReaderData& reader, const char* text,
                                    size_t length) {
    if (IsIgnoredLayout(reader, text, length)) return;
    try {
        CharacterData(reader, text, length);
    } catch (...) {
        ReportCaught(reader);
    }
}

void DKMReader_StartCdataSectionHandler(OrvalisDKMReaderData& reader) {
    try {
        // Flushed while inCData is still 0, so text before the section goes out as characters:
        // "a<![CDATA[b]]>" sends "a" that way.
        FlushAtCdataBoundary(reader);
        reader.inCData = 1;
    } catch (...) {
        ReportCaught(reader);
    }
}

void DKMReader_EndCdataSectionHandler(OrvalisDKMReaderData& reader) {
    try {
        // Flushed before inCData is reset, because FlushText reads it to send the collected text
        // as CDATA.
        FlushAtCdataBoundary(reader);
        reader.inCData = 0;
    } catch (...) {
        ReportCaught(reader);
    }
}

// Processing instructions are dropped, also those within embedded raw XML.
void DKMReader_ProcessingInstructionHandler(OrvalisDKMReaderData&, const char*, const char*) {}

// Comments are dropped without a flush, so "a<!--x-->b" in a script is collected as "ab".
void DKMReader_CommentHandler(OrvalisDKMReaderData&, const char*) {}

}  // namespace orvl
