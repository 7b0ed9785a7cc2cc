/*
 * Finds the file references in a document's XML and checks them against the container, in both
 * directions. A streaming parse feeds element names and attributes to a path filter, whose
 * handlers append each matched value and its position to the ReferenceList in the parsing context.
 * One check then asks for each reference whether its file exists, and the other asks for each
 * library file whether a reference names it. Both finish the parse and all container lookups
 * before they call the caller's functions. The context must outlive the filter and its handlers,
 * which hold references to it.
 */
#include "document/reference_collection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "document/document_container.h"
#include "document/entry_parse.h"
#include "document/library_items.h"
#include "frame/io/container.h"
#include "frame/vocabulary/namespaces.h"
#include "orvalis/kt_item.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

using vtrs::TRSError;

namespace {

// A path expression that selects elements, and the attribute whose value is taken from them. Both
// point to string literals, so handlers may keep the pointers.
struct ReferenceRow {
    const char* expression;
    const char* attribute;
};

// Row k is handler k; row 0 stays empty.
constexpr ReferenceRow kReferenceTable[kReferenceRows + 1] = {
    {nullptr, nullptr},
    {"//dkm:DOMBitmapItem[@href]", "href"},
    {"//dkm:DOMSoundItem[@href]", "href"},
    {"//dkm:DOMVideoDeprecatedItem[@href]", "href"},
    {"//dkm:DOMVideoItem[@href]", "href"},
    {"//dkm:Include[@href]", "href"},
    {"//dkm:DOMCompiledClipItem[@swfScmHRef]", "swfScmHRef"},
    {"//dkm:DOMCompiledClipItem[@livePreviewScmHRef]", "livePreviewScmHRef"},
    {"//dkm:DOMCompiledClipItem[@livePreview11ScmHRef]", "livePreview11ScmHRef"},
    {"//dkm:DOMCompiledClipItem[@customUIScmHRef]", "customUIScmHRef"},
    {"//dkm:DOMCompiledClipItem/dkm:customIcon/dkm:CustomIcon[@href]", "href"},
    {"//dkm:DOMCompiledClipItem/dkm:Swc[@href]", "href"},
    {"//dkm:DOMComponentItem[@swfScmHRef]", "swfScmHRef"},
    {"//dkm:DOMComponentItem[@livePreviewScmHRef]", "livePreviewScmHRef"},
    {"//dkm:DOMComponentItem[@livePreview11ScmHRef]", "livePreview11ScmHRef"},
    {"//dkm:DOMComponentItem[@customUIScmHRef]", "customUIScmHRef"},
    {"//dkm:DOMComponentItem/dkm:customIcon/dkm:CustomIcon[@href]", "href"},
    {"//dkm:DOMDocument[@postProcessorHRef]", "postProcessorHRef"},
    {"//dkm:DOMDocument/dkm:swcCache/dkm:Swc[@href]", "href"},
    {"//dkm:DOMBitmapItem/dkm:bitmap/dkm:Bitmap[@href]", "href"},
    {"//dkm:DOMSoundItem[@soundDataHRef]", "soundDataHRef"},
    {"//dkm:DOMSoundItem[@deviceSoundHRef]", "deviceSoundHRef"},
    {"//dkm:DOMVideoItem[@videoDataHRef]", "videoDataHRef"},
    {"//dkm:DOMVideoItem/dkm:VideoDataHRefs[@href]", "href"},
    {"//dkm:DOMDocument/dkm:PrinterSettings[@modeData]", "modeData"},
    {"//dkm:DOMDocument/dkm:PrinterSettings[@namesData]", "namesData"},
};

// The prefix "dkm" (the whole text) is the DKM namespace; no other prefix
// has one.
void ResolveDKMPrefix(void*, const char* prefix, const char*, const char** namespaceUri) {
    if (namespaceUri == nullptr) return;
    *namespaceUri = prefix != nullptr && std::strcmp(prefix, "dkm") == 0 ? kDKMNamespaceURI : nullptr;
}

// A part of a name: start and length.
struct Part {
    // A part borrows from the name it was cut from and is not NUL-terminated, so it must be used
    // with its length. A missing part keeps null and 0.
    const char* text = nullptr;
    uint32_t length = 0;
};

// The parts of a name as the parser delivers it: namespace '^' local
// ['^' prefix]; without '^', prefix ':' local; otherwise the local name.
struct NameParts {
    Part local, space, prefix;
    // Splits "uri^item^p" into space "uri", local "item" and prefix "p", "uri^item" into the first
    // two, and "p:item" into prefix and local. A null name counts as empty text.
    explicit NameParts(const char* text) {
        if (text == nullptr) text = "";
        const auto part = [](const char* from, const char* to) {
            return Part{from, static_cast<uint32_t>(to - from)};
        };
        // strchrnul returns the terminator when there is no '^', so the result can be read without
        // a null check and also marks the end of the name.
        const char* caret = strchrnul(text, '^');
        if (*caret == '^') {
            space = part(text, caret);
            const char* second = strchrnul(caret + 1, '^');
            local = part(caret + 1, second);
            if (*second == '^') prefix = part(second + 1, second + 1 + std::strlen(second + 1));
            return;
        }
        // Reached only without a '^', so caret is the end of the text and bounds the search. The
        // first colon splits: "dkm:href" gives a prefix of 3 bytes and a local name of 4.
        const void* colon = std::memchr(text, ':', static_cast<size_t>(caret - text));
        if (colon != nullptr) {
            prefix = part(text, static_cast<const char*>(colon));
            local = part(static_cast<const char*>(colon) + 1, caret);
            return;
        }
        local = part(text, caret);
    }
};

// A null text matches nothing, not even an empty part.
bool Equals(const Part& part, const char* text) {
    return text != nullptr && URUZCountedEquals(text, part.text, part.length);
}

// A name as the parser delivers it, viewed without a copy; split into its
// parts on first use (most element ends need no part).
class FilterExpatName final : public URUZName {
public:
    // Keeps the pointer, not the text, so the view must not outlive the name the parser passed in.
    explicit FilterExpatName(const char* text) : whole_(text) {}
    bool hasNamespace() const override { return Parts().space.length != 0; }
    bool isLocalName(const char* text) const override { return Equals(Parts().local, text); }
    bool isNamespace(const char* text) const override { return Equals(Parts().space, text); }
    // Compares the whole delivered text, separators included, and so needs no split.
    bool isQualifiedName(const char* text) const override {
        return text != nullptr && whole_ != nullptr && std::strcmp(text, whole_) == 0;
    }
    uint32_t getLocalName(const char** text) const override { return Get(Parts().local, text); }
    uint32_t getNamespace(const char** text) const override { return Get(Parts().space, text); }
    uint32_t getPrefix(const char** text) const override { return Get(Parts().prefix, text); }
    // Local name and namespace as NameParts splits them, without the prefix.
    URUZNameParts getParts() const override {
        // Splits afresh and leaves parts_ unfilled. The rules are those of NameParts, so a change
        // to the separators must be made in both places.
        URUZNameParts out;
        const auto set = [](const char*& text, uint32_t& length, const char* from, const char* to) {
            // An empty range leaves the field as URUZNameParts initialises it, rather than
            // pointing at zero bytes of text.
            if (to == from) return;
            text = from;
            length = static_cast<uint32_t>(to - from);
        };
        const char* text = whole_ != nullptr ? whole_ : "";
        const char* caret = strchrnul(text, '^');
        if (*caret == '^') {
            set(out.space, out.spaceLength, text, caret);
            set(out.local, out.localLength, caret + 1, strchrnul(caret + 1, '^'));
        } else {
            const void* colon = std::memchr(text, ':', static_cast<size_t>(caret - text));
            const char* local = colon != nullptr ? static_cast<const char*>(colon) + 1 : text;
            set(out.local, out.localLength, local, caret);
        }
        out.hasNamespace = out.spaceLength != 0;
        return out;
    }

private:
    // An absent part sets the caller's pointer to null and returns 0. A caller that wants just the
    // length may pass null.
    static uint32_t Get(const Part& part, const char** text) {
        if (text != nullptr) *text = part.length != 0 ? part.text : nullptr;
        return part.length;
    }
    const NameParts& Parts() const {
        // The first request for a part fills the cache, and the later ones read it. It is mutable
        // because the query methods are const.
        if (!parts_) parts_.emplace(whole_);
        return *parts_;
    }
    const char* whole_;
    mutable std::optional<NameParts> parts_;
};

// The parser's attribute array (name, value pairs up to a null name).
class FilterExpatAttributes final : public URUZAttributes {
public:
    // Borrows the parser's array, so this view is usable only while that array lives. A null array
    // acts as an empty one.
    explicit FilterExpatAttributes(const char** pairs) : pairs_(pairs) {}
    bool hasAttribute(const char* localName, const char* namespaceUri) const override {
        return Find(localName, namespaceUri, nullptr) != nullptr;
    }
    bool hasAttributeValue(const char* localName, const char* namespaceUri,
                           const char* value) const override {
        // A null value is answered here, because Find would take it to mean that no value is
        // required.
        return value != nullptr && Find(localName, namespaceUri, value) != nullptr;
    }
    // The parser refuses a start tag with two attributes of the same name
    // (or namespace and local name), so the first match is the last.
    uint32_t getAttributeValue(const char* localName, const char* namespaceUri,
                               const char** value) const override {
        const char* found = Find(localName, namespaceUri, nullptr);
        // On a miss the caller's pointer stays as it was, so it should be read only after a result
        // of 1.
        if (found == nullptr) return 0;
        if (value != nullptr) *value = found;
        return 1;
    }

private:
    // Without a namespace the whole delivered name must equal the local name, so "href" does not
    // match "uri^href". With one, the name is split and both parts must agree.
    static bool Matches(const char* name, const char* localName, const char* namespaceUri) {
        if (localName == nullptr) return false;
        // Most names differ in their first byte.
        if (namespaceUri == nullptr) return name[0] == localName[0] && std::strcmp(name, localName) == 0;
        const NameParts parts(name);
        return Equals(parts.space, namespaceUri) && Equals(parts.local, localName);
    }
    // The first matching attribute (with the given value, when one is given).
    const char* Find(const char* localName, const char* namespaceUri, const char* value) const {
        // Each step passes a name and its value, and the array ends at a null name.
        for (const char** pair = pairs_; pair != nullptr && pair[0] != nullptr; pair += 2) {
            if (!Matches(pair[0], localName, namespaceUri)) continue;
            if (value == nullptr || std::strcmp(pair[1], value) == 0) return pair[1];
        }
        return nullptr;
    }
    const char** pairs_;
};

// The context holds the parser untyped, and CollectMatches resets it to null after the parse, so
// callers test the result.
XmlParser* ParserOf(ParsingUserData& context) { return static_cast<XmlParser*>(context.parser); }

// The handler of one row: the row's attribute of each matching element,
// with the start tag's position.
class BasicHREFFilter final : public URUZStartElementHandler {
public:
    // Expects a row from 1 to kReferenceRows. Row 0 would give a null attribute, which
    // FilterExpatAttributes matches to nothing.
    BasicHREFFilter(ParsingUserData& context, uint32_t index)
        : context_(context), index_(index), attribute_(ReferenceAttribute(index)) {}
    // The null namespace selects an attribute written without one. No exception leaves this
    // method: a failure, such as memory running out in Add, becomes the context's flag, which
    // CollectMatches reads after the parse.
    uint32_t startElement(const URUZName&, const URUZAttributes* attributes) override {
        try {
            const char* value = nullptr;
            if (attributes == nullptr ||
                attributes->getAttributeValue(attribute_, nullptr, &value) == 0) {
                return 0;
            }
            XmlParser* parser = ParserOf(context_);
            // Without a parser the position is reported as 0, 0 and the match is still kept.
            const uint32_t line = parser != nullptr ? parser->CurrentLine() : 0;
            const uint32_t column = parser != nullptr ? parser->CurrentColumn() : 0;
            // Add copies the value, so the match does not depend on the parser's text after this
            // call.
            context_.matches.Add(index_, line, column, value);
            return 0;
        } catch (...) {
            context_.failed = true;
            return 100;
        }
    }

private:
    ParsingUserData& context_;
    uint32_t index_;
    const char* attribute_;
};

// The parse callbacks: elements go to the filter; a failure stops the parse.
void DKMFilter_StartElementHandler(ParsingUserData& context, const char* name,
                                   const char** attributes) {
    // Exceptions end here rather than unwinding through the parser that made the call. The flag
    // tells CollectMatches that the resulting stop came from a callback and not from the document.
    try {
        const FilterExpatName view(name);
        const FilterExpatAttributes attributeView(attributes);
        context.filter->startElement(view, &attributeView);
    } catch (...) {
        context.failed = true;
        if (XmlParser* parser = ParserOf(context)) parser->Stop(kXmlStopCode);
    }
}
void DKMFilter_EndElementHandler(ParsingUserData& context, const char* name) {
    try {
        // The temporary view lives until endElement returns, and its name is split only if the
        // filter asks for a part.
        context.filter->endElement(FilterExpatName(name));
    } catch (...) {
        context.failed = true;
        if (XmlParser* parser = ParserOf(context)) parser->Stop(kXmlStopCode);
    }
}

using FilterEvents = XmlReaderEvents<ParsingUserData, &DKMFilter_StartElementHandler,
                                     &DKMFilter_EndElementHandler, nullptr>;

// The three functions of a reference callback table (its count word is not
// read); the answers are ignored.
using ReferenceCallback = uint32_t (*)(void* userContext, uint32_t a, uint32_t line,
                                       uint32_t column, const char* text);
struct ReferenceCallbacks {
    ReferenceCallback slot[3] = {nullptr, nullptr, nullptr};
    void* user = nullptr;
    // The index must be 0, 1 or 2, as it is not checked. An empty slot is skipped, so a caller may
    // leave out functions it does not need.
    void Call(size_t which, uint32_t a, uint32_t line, uint32_t column, const char* text) const {
        if (slot[which] != nullptr) slot[which](user, a, line, column, text);
    }
};

// Reads the table's three function words into the document and the call.
ReferenceCallbacks StoreCallbacks(DKMFile& document, void* userContext, const void* table) {
    ReferenceCallbacks callbacks;
    callbacks.user = userContext;
    // Steps over the 8-byte count word. With 8-byte pointers the three functions are then read at
    // offsets 8, 16 and 24.
    const auto* words = static_cast<const char*>(table) + sizeof(uint64_t);
    for (size_t i = 0; i < 3; ++i) {
        // Copying bytes moves each pointer without assuming the table's alignment or casting
        // between data and function pointers.
        std::memcpy(&callbacks.slot[i], words + i * sizeof(void*), sizeof(void*));
        std::memcpy(&document.referenceCallbacks[i], &callbacks.slot[i], sizeof(void*));
    }
    return callbacks;
}

// Whether the value starts with the prefix and goes on past it (a constant
// prefix is compared in one step).
template <size_t N>
bool StartsBeyond(std::string_view value, const char (&prefix)[N]) {
    // N includes the literal's NUL: for "LIBRARY/" it is 9, so 8 bytes are compared and the value
    // needs at least 9. The bare folder name therefore fails. The size test must come first to
    // keep memcmp inside the value.
    return value.size() > N - 1 && std::memcmp(value.data(), prefix, N - 1) == 0;
}

// Runs a check: a null table or any failure before the callbacks gives the
// check's record; a parse record is returned as it is.
template <typename Body>
TRSError* RunCheck(DKMFile& document, uint32_t code, const void* table, Body body) {
    try {
        // The table is tested before the body runs, because StoreCallbacks reads it without a
        // check of its own.
        if (table == nullptr) return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, code);
        return body();
    } catch (TRSError* record) {
        // A record can arrive as a return value or as a thrown pointer, and both pass through
        // unchanged. Other exceptions are replaced by the check's own record.
        return record;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, code);
    }
}

}  // namespace

void ReferenceList::Grow(size_t more) {
    // Keeps used_ plus more at or below half of SIZE_MAX, so the sum below cannot wrap.
    if (more > SIZE_MAX / 2 - used_) throw std::length_error("reference values");
    // Doubling keeps repeated appends cheap, and the other two terms cover a long value and the
    // first allocation. With 4096 bytes of capacity, 4000 used and 200 more wanted, the new size
    // is 8192.
    const size_t capacity = std::max({capacity_ * 2, used_ + more, size_t{4096}});
    // The new block is filled before the old one is released, so a failed allocation leaves the
    // list as it was.
    std::unique_ptr<char[]> text(new char[capacity]);
    if (used_ != 0) std::memcpy(text.get(), text_.get(), used_);
    text_ = std::move(text);
    capacity_ = capacity;
}

// Stores each value with its NUL in one shared buffer and records an offset, not a pointer,
// because Grow moves the text. Pointers and views into the list therefore hold only until the next
// growth.
void ReferenceList::Add(uint32_t index, uint32_t line, uint32_t column, const char* value) {
    const size_t length = std::strlen(value);
    if (length > UINT32_MAX) throw std::length_error("reference value");
    // The value needs length + 1 bytes, so equality must grow too: 10 free bytes cannot hold 10
    // characters and the NUL.
    if (capacity_ - used_ <= length) Grow(length + 1);  // with its NUL
    Match match;
    match.index = index;
    match.line = line;
    match.column = column;
    match.length = static_cast<uint32_t>(length);
    match.offset = used_;
    // This may throw, so it comes before used_ advances; a failure then leaves neither a match nor
    // claimed text.
    matches_.push_back(match);
    std::memcpy(text_.get() + used_, value, length + 1);
    used_ += length + 1;
}

// Keeps the buffer and its capacity for the next parse, whose values overwrite the old text.
void ReferenceList::Clear() {
    used_ = 0;
    matches_.clear();
}

const char* ReferenceExpression(uint32_t row) {
    // Rows count from 1 to kReferenceRows inclusive; 0 and anything above give null.
    return row >= 1 && row <= kReferenceRows ? kReferenceTable[row].expression : nullptr;
}
const char* ReferenceAttribute(uint32_t row) {
    return row >= 1 && row <= kReferenceRows ? kReferenceTable[row].attribute : nullptr;
}

namespace {

// Parses a source into the context's matches (see CollectReferences).
TRSError* CollectMatches(XmlInputSource& source, ParsingUserData& context, TRSError& record,
                         uint32_t failureCode) {
    const auto fail = [&] { return FatalRecord(record, ORVALIS_DOMAIN_DKM_READER, failureCode); };
    // The filter is local, while the context and the handlers refer to each other's data, so the
    // context's pointer to it must be cleared before this function returns.
    URUZFilter filter(&ResolveDKMPrefix, &context);
    // Must be the character that NameParts and getParts split at, or namespaces and local names
    // would not be found.
    if (filter.SetFilterOption(URUZFILTER_OPTION_SEPARATOR, '^') != URUZFILTER_OK) return fail();
    for (uint32_t row = 1; row <= kReferenceRows; ++row) {
        // The filter takes ownership of each handler. An expression it refuses ends the
        // collection, so a parse does not run with part of the table.
        if (filter.AddExpression(ReferenceExpression(row),
                                 std::make_unique<BasicHREFFilter>(context, row)) != URUZFILTER_OK) {
            return fail();
        }
    }
    // A context may be used again, so the sink, handle, failure flag and matches of an earlier run
    // are reset before the parse starts.
    context.dkm.sink = nullptr;
    context.dkm.handle = nullptr;
    context.filter = &filter;
    context.failed = false;
    context.matches.Clear();
    filter.Start();
    FilterEvents events(context);
    TRSError* result = RunXmlParse(
        context, events, source, XmlLimits{}, XmlParser::kDefaultChunkSize, NoParserHandout,
        [&](const XmlParseResult* end) -> TRSError* {
            // A null result is reported as a failure to create the parser, with that code instead
            // of the caller's.
            if (end == nullptr)
                return FatalRecord(record, ORVALIS_DOMAIN_DKM_READER, kDKMReaderCreateParser);
            if (end->ok()) return nullptr;
            // The callbacks' own stop: the collection is cut short.
            if (end->outcome == XmlOutcome::kStopped && context.failed) return fail();
            // Other unsuccessful ends, such as malformed XML, are described by the parse result
            // itself and do not take failureCode.
            return ParseEndRecord(record, *end);
        });
    filter.End();
    // Both pointers would otherwise remain in the context after the objects they refer to have
    // gone.
    context.filter = nullptr;
    context.parser = nullptr;
    // A handler's failure sets the flag and returns a code that the start callback does not read,
    // so the parse can still end well. The flag is checked again here so that an incomplete list
    // is not reported as success.
    if (result == nullptr && context.failed) return fail();
    return result;
}

}  // namespace

// Turns the matches into records that own their strings. This also happens after a failed parse,
// so references found before the error are delivered along with the error record.
TRSError* CollectReferences(XmlInputSource& source, ParsingUserData& context, TRSError& record,
                            uint32_t failureCode) {
    TRSError* result = CollectMatches(source, context, record, failureCode);
    const ReferenceList& matches = context.matches;
    context.references.clear();
    context.references.reserve(matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
        const ReferenceList::Match& m = matches[i];
        context.references.push_back(
            ReferenceRecord{m.index, m.line, m.column, std::string(matches.Value(i))});
    }
    return result;
}

// Leaves the matches in the context as offsets into its text, without the string copies
// CollectReferences makes. A failure is written into the document's own record.
TRSError* CollectHRefs(DKMFile& document, ParsingUserData& context, const char* name,
                       uint32_t failureCode) {
    return ParseDocumentEntry(document, name, [&](XmlInputSource& source) {
        return CollectMatches(source, context, document.record, failureCode);
    });
}

// Sorts each reference into a slot: 0 when it lies under "LIBRARY/" or "bin/" and is a file, 1
// when it lies there but is not a file, 2 for everything else. So "bin/a.dat" goes to 0 or 1,
// while "media/a.dat" and "LIBRARY/../a" go to 2 without a container lookup.
TRSError* CheckLibraryReferences(DKMFile& document, void* userContext, const char* name,
                                 const void* table) {
    return RunCheck(document, kDKMReaderCheckReferences, table, [&]() -> TRSError* {
        // Runs before the parse, so the document holds the new callbacks even when the check then
        // fails.
        const ReferenceCallbacks callbacks = StoreCallbacks(document, userContext, table);
        ParsingUserData context;
        if (TRSError* failed = CollectHRefs(document, context, name, kDKMReaderCheckReferences))
            return failed;
        OrvalisCustomContainer& container =
            document.RequireContainer(ORVALIS_DOMAIN_DKM_READER, kDKMReaderCheckReferences);
        // Every answer is known before the first callback.
        const ReferenceList& matches = context.matches;
        // Starts every reference in slot 2; the loop below changes just those whose path qualifies
        // for a lookup.
        std::vector<uint8_t> which(matches.size(), 2);
        for (size_t i = 0; i < which.size(); ++i) {
            const std::string_view v = matches.Value(i);
            if ((StartsBeyond(v, "LIBRARY/") || StartsBeyond(v, "bin/")) && !HasDotSegment(v))
                which[i] = container.GetEntryType(matches.CValue(i)) == kEntryFile ? 0 : 1;
        }
        // Calls follow the order of the matches, and repeated values are reported each time. A
        // callback that changes the container cannot alter the answers still to come.
        for (size_t i = 0; i < which.size(); ++i) {
            const ReferenceList::Match& m = matches[i];
            callbacks.Call(which[i], m.index, m.line, m.column, matches.CValue(i));
        }
        return nullptr;
    });
}

// Works from the files: each one in the library walk gets one call, to slot 0 with its first
// reference or to slot 1 with its name when nothing refers to it. A reference without a file
// causes no call here.
TRSError* CheckLibraryFiles(DKMFile& document, void* userContext, const char* name,
                            const void* table) {
    return RunCheck(document, kDKMReaderCheckLibrary, table, [&]() -> TRSError* {
        const ReferenceCallbacks callbacks = StoreCallbacks(document, userContext, table);
        ParsingUserData context;
        if (TRSError* failed = CollectHRefs(document, context, name, kDKMReaderCheckLibrary))
            return failed;
        // Each value's first match.
        const ReferenceList& matches = context.matches;
        // The keys are views into the matches' text, so nothing may be added to the list while
        // this map is in use.
        std::unordered_map<std::string_view, size_t> first;
        first.reserve(matches.size());
        // emplace does not replace an existing key: if matches 2 and 5 hold the same value, 2
        // stays.
        for (size_t i = 0; i < matches.size(); ++i) first.emplace(matches.Value(i), i);
        // The whole walk before the first callback.
        std::vector<std::string> names;
        // 0 starts the walk and 1 continues it. The position belongs to the container, so another
        // walk begun in between would disturb this one.
        for (uint32_t more = 0;; more = 1) {
            OrvalisItem* handle = nullptr;
            // Folder 0 is "LIBRARY/". A failed walk returns its own record, before any callback
            // has run.
            if (TRSError* failed = ListFolderItems(document, more, &handle, 0)) return failed;
            if (handle == nullptr) break;
            // ListFolderItems hands out items that the document does not own, so each must be
            // deleted here.
            std::unique_ptr<IKTItem> item(ItemFromHandle(handle));
            const char* file = item->GetName();
            // Copies the name, because the item is destroyed at the end of this pass. A null name
            // becomes empty text and keeps its place in the list.
            names.emplace_back(file != nullptr ? file : "");
        }
        constexpr size_t kNone = SIZE_MAX;
        std::vector<size_t> found(names.size(), kNone);
        for (size_t i = 0; i < names.size(); ++i) {
            // Names are compared byte for byte with the reference values, with no decoding or case
            // folding.
            const auto at = first.find(std::string_view(names[i]));
            if (at != first.end()) found[i] = at->second;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            if (found[i] != kNone) {
                const ReferenceList::Match& m = matches[found[i]];
                // The second argument is a plain 1 for a referenced file and 0 below, not the
                // table row that CheckLibraryReferences passes in that place.
                callbacks.Call(0, 1, m.line, m.column, matches.CValue(found[i]));
            } else {
                // There is no reference to point to, so line and column are 0 and the text is the
                // file's own name.
                callbacks.Call(1, 0, 0, 0, names[i].c_str());
            }
        }
        return nullptr;
    });
}

}  // namespace orvl
