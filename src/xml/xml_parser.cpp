// The expat wrapper shared by every reader.
#include "xml/xml_parser.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>


namespace orvl {

namespace {

// expat's error numbers, in order, and the domain-0 code each becomes. The
// first 27 share their numbers; the library's 27 ("Unexpected DOCTYPE name")
// has no expat counterpart and is never produced.
constexpr std::array<uint8_t, 44> kExpatToDomainZero = {
    kXmlNone,                    // NONE
    kXmlOutOfMemory,             // NO_MEMORY
    kXmlSyntax,                  // SYNTAX
    kXmlNoElements,              // NO_ELEMENTS
    kXmlInvalidToken,            // INVALID_TOKEN
    kXmlUnclosedToken,           // UNCLOSED_TOKEN
    kXmlPartialCharacter,        // PARTIAL_CHAR
    kXmlTagMismatch,             // TAG_MISMATCH
    kXmlDuplicateAttribute,      // DUPLICATE_ATTRIBUTE
    kXmlJunkAfterDocument,       // JUNK_AFTER_DOC_ELEMENT
    kXmlParameterEntityReference, // PARAM_ENTITY_REF
    kXmlUndefinedEntity,         // UNDEFINED_ENTITY
    kXmlRecursiveEntityReference, // RECURSIVE_ENTITY_REF
    kXmlAsyncEntity,             // ASYNC_ENTITY
    kXmlBadCharacterReference,   // BAD_CHAR_REF
    kXmlBinaryEntityReference,   // BINARY_ENTITY_REF
    kXmlAttributeExternalEntityReference, // ATTRIBUTE_EXTERNAL_ENTITY_REF
    kXmlMisplacedXmlDeclaration, // MISPLACED_XML_PI
    kXmlUnknownEncoding,         // UNKNOWN_ENCODING
    kXmlIncorrectEncoding,       // INCORRECT_ENCODING
    kXmlUnclosedCdataSection,    // UNCLOSED_CDATA_SECTION
    kXmlExternalEntityHandling,  // EXTERNAL_ENTITY_HANDLING
    kXmlNotStandalone,           // NOT_STANDALONE
    kXmlUnexpectedState,         // UNEXPECTED_STATE
    kXmlEntityDeclaredInParameterEntity, // ENTITY_DECLARED_IN_PE
    kXmlFeatureRequiresDtd,      // FEATURE_REQUIRES_XML_DTD
    kXmlFeatureFixedOnceParsing, // CANT_CHANGE_FEATURE_ONCE_PARSING
    kXmlUnboundPrefix,           // UNBOUND_PREFIX
    kXmlUnboundPrefix,           // UNDECLARING_PREFIX: a prefix bound to nothing
    kXmlParameterEntityReference, // INCOMPLETE_PE: a parameter entity that breaks the markup
    kXmlSyntax,                  // XML_DECL: malformed XML declaration
    kXmlSyntax,                  // TEXT_DECL: malformed text declaration
    kXmlSyntax,                  // PUBLICID: bad characters in a public id
    kXmlUnexpectedState,         // SUSPENDED
    kXmlUnexpectedState,         // NOT_SUSPENDED
    kXmlStopCode,                // ABORTED: only ever the library's own stop
    kXmlUnexpectedState,         // FINISHED
    kXmlUnexpectedState,         // SUSPEND_PE
    kXmlGenericError,            // RESERVED_PREFIX_XML
    kXmlGenericError,            // RESERVED_PREFIX_XMLNS
    kXmlGenericError,            // RESERVED_NAMESPACE_URI
    kXmlGenericError,            // INVALID_ARGUMENT
    kXmlUnexpectedState,         // NO_BUFFER
    kXmlStopCode,                // AMPLIFICATION_LIMIT_BREACH: expat's own entity-expansion budget
};
static_assert(XML_ERROR_CANT_CHANGE_FEATURE_ONCE_PARSING == 26);
static_assert(XML_ERROR_UNBOUND_PREFIX == 27);
static_assert(XML_ERROR_AMPLIFICATION_LIMIT_BREACH + 1 == kExpatToDomainZero.size());

constexpr size_t kMaxPiece = size_t{1} << 30;  // expat takes int lengths
constexpr uint64_t kSaturated = uint64_t{1} << 40;

uint32_t Saturate32(XML_Size value) {
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

bool IsPredefinedEntity(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Calls f for the name of every general-entity reference that expanding a
// replacement text makes: character references, predefined entities and
// the insides of comments, CDATA sections and processing instructions left
// out. f returns false to end the walk.
template <typename F>
void ForEachReference(std::string_view text, F&& f) {
    static constexpr std::pair<std::string_view, std::string_view> kOpaque[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    size_t at = 0;
    while (at < text.size()) {
        at = text.find_first_of("&<", at);
        if (at == std::string_view::npos) return;
        if (text[at] == '<') {
            size_t next = at + 1;
            for (const auto& [open, close] : kOpaque) {
                if (text.substr(at, open.size()) == open) {
                    const size_t end = text.find(close, at + open.size());
                    if (end == std::string_view::npos) return;
                    next = end + close.size();
                    break;
                }
            }
            at = next;
            continue;
        }
        const size_t end = text.find(';', at + 1);
        if (end == std::string_view::npos) return;
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (!name.empty() && name[0] != '#' && !IsPredefinedEntity(name) && !f(name)) return;
        at = end + 1;
    }
}

bool HasReference(std::string_view text) {
    bool found = false;
    ForEachReference(text, [&](std::string_view) { return !(found = true); });
    return found;
}

}  // namespace

uint32_t XmlErrorCode(uint32_t expatCode) {
    return expatCode < kExpatToDomainZero.size() ? kExpatToDomainZero[expatCode]
                                                 : uint32_t{kXmlGenericError};
}

uint32_t RefuseBudgetExtension(void*, uint32_t) { return 0; }

// ------------------------------------------------- the reporting parser --

struct XmlParser::Callbacks {
    static XmlParser& Self(void* p) { return *static_cast<XmlParser*>(p); }

    // The reader context sees the start tag's attributes while it is reported.
    struct AttributesInScope {
        const char* const** slot;
        const char* const* previous;
        AttributesInScope(const char* const** s, const char* const* atts)
            : slot(s), previous(s != nullptr ? *s : nullptr) {
            if (slot != nullptr) *slot = atts;
        }
        ~AttributesInScope() {
            if (slot != nullptr) *slot = previous;
        }
        AttributesInScope(const AttributesInScope&) = delete;
        AttributesInScope& operator=(const AttributesInScope&) = delete;
    };

    // True when the event may be delivered.
    static bool Deliver(XmlParser& s) {
        return !s.stopped_ && !(s.pending_.set && s.ReachedPending());
    }

    static void XMLCALL Start(void* p, const XML_Char* name, const XML_Char** atts) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            // The element and the depth are counted before the references of
            // the tag's attributes; the references of an expansion that never
            // should have happened come first.
            if (s.pending_.set && !s.pending_.atTag && s.ReachedPending()) return;
            // Within the limits, counting is all there is to do.
            if (s.elements_ < s.elementLimit_) ++s.elements_;
            else if (!s.ChargeReal(kXmlBudgetElements, s.elements_)) return;
            if (s.depth_ < s.depthLimit_) ++s.depth_;
            else if (!s.ChargeReal(kXmlBudgetDepth, s.depth_)) return;
            if (s.pending_.set && s.ReachedPending()) return;
            AttributesInScope scope(s.attributesSlot_, atts);
            s.handler_.StartElement(name, atts);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL End(void* p, const XML_Char* name) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        if (s.depth_ > 0) --s.depth_;
        try {
            s.handler_.EndElement(name);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Characters(void* p, const XML_Char* text, int length) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        try {
            s.handler_.CharacterData(std::string_view(text, static_cast<size_t>(length)));
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL StartCdata(void* p) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        try {
            s.handler_.StartCdataSection();
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL EndCdata(void* p) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        try {
            s.handler_.EndCdataSection();
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Instruction(void* p, const XML_Char* target, const XML_Char* data) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        try {
            s.handler_.ProcessingInstruction(target, data);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Comment(void* p, const XML_Char* text) {
        XmlParser& s = Self(p);
        if (!Deliver(s)) return;
        try {
            s.handler_.Comment(text);
        } catch (...) {
            s.CaptureException();
        }
    }

    // Lets a stop found at an entity declaration take effect before expat
    // reads any further markup.
    static void XMLCALL Declaration(void* p, const XML_Char*, int, const XML_Char*, int,
                                    const XML_Char*, const XML_Char*, const XML_Char*,
                                    const XML_Char*) {
        XmlParser& s = Self(p);
        if (!s.stopped_) s.ReachedPending();
    }

    static void Install(XML_Parser parser, XmlParser* self) {
        XML_SetUserData(parser, self);
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetElementHandler(parser, Start, End);
        XML_SetCharacterDataHandler(parser, Characters);
        XML_SetCdataSectionHandler(parser, StartCdata, EndCdata);
        XML_SetProcessingInstructionHandler(parser, Instruction);
        XML_SetCommentHandler(parser, Comment);
        XML_SetEntityDeclHandler(parser, Declaration);
        // No external-entity handler: external entities and the external
        // DTD subset are never fetched.
    }
};

// --------------------------------------------------- the counting parser --

// Reads the same bytes without expanding entities: every reference to an
// internal entity in content reaches the skipped-entity handler, and the raw
// start tags (whose attribute values expat has already expanded in the
// reporting parser) are rescanned for references.
struct XmlParser::Scout {
    static XmlParser& Self(void* p) { return *static_cast<XmlParser*>(p); }

    static void XMLCALL Start(void* p, const XML_Char*, const XML_Char**) {
        XmlParser& s = Self(p);
        ++s.scoutDepth_;
        if (!s.scoutSawRoot_) {
            s.scoutSawRoot_ = true;
            if (s.entities_.empty()) {  // nothing to count in this document
                s.RetireScout();
                return;
            }
        }
        if (s.hasInternalEntities_) {
            s.capturingTag_ = true;
            s.scan_ = Scan::kText;
            XML_DefaultCurrent(s.scout_);  // the raw tag, to Default below
            s.capturingTag_ = false;
        }
    }

    static void XMLCALL End(void* p, const XML_Char*) {
        XmlParser& s = Self(p);
        if (s.scoutDepth_ > 0) --s.scoutDepth_;
    }

    static void XMLCALL Text(void*, const XML_Char*, int) {}
    static void XMLCALL Section(void*) {}
    static void XMLCALL Instruction(void*, const XML_Char*, const XML_Char*) {}
    static void XMLCALL Comment(void*, const XML_Char*) {}

    // The raw start tags asked for above and, inside elements, references to
    // external entities (never fetched, but they count).
    static void XMLCALL Default(void* p, const XML_Char* text, int length) {
        XmlParser& s = Self(p);
        if (length <= 0 || s.scout_ == nullptr) return;
        const std::string_view piece(text, static_cast<size_t>(length));
        if (s.capturingTag_ ||
            (s.scoutDepth_ > 0 && (s.scan_ != Scan::kText || piece[0] == '&'))) {
            s.ScanReferences(piece);
        }
    }

    static void XMLCALL Skipped(void* p, const XML_Char* name, int isParameterEntity) {
        XmlParser& s = Self(p);
        if (isParameterEntity != 0) return;
        const auto it = s.entities_.find(std::string_view(name));
        if (it == s.entities_.end() || !it->second.internal) return;  // undeclared: skipped
        s.ChargeReferences(s.ReferenceTotal(it->second), false);
    }

    static void XMLCALL Declaration(void* p, const XML_Char* name, int isParameterEntity,
                                    const XML_Char* value, int valueLength, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        XmlParser& s = Self(p);
        if (isParameterEntity != 0) return;
        // The first declaration of a name is the binding one.
        auto [it, added] = s.entities_.try_emplace(std::string(name));
        if (!added || value == nullptr) return;
        it->second.value.assign(value, static_cast<size_t>(valueLength));
        it->second.internal = true;
        s.hasInternalEntities_ = true;
        if (HasReference(it->second.value) &&
            ++s.compositeEntities_ > kMaxCompositeEntities) {
            // The reporting parser stops at this same declaration.
            s.SetPending(XmlOutcome::kLimit, kXmlStopCode, 0, kXmlBudgetEntityReferences,
                         XML_GetCurrentByteIndex(s.scout_) - 1, false);
        }
    }

    static void Install(XML_Parser parser, XmlParser* self) {
        XML_SetUserData(parser, self);
        XML_SetElementHandler(parser, Start, End);
        XML_SetCharacterDataHandler(parser, Text);
        XML_SetCdataSectionHandler(parser, Section, Section);
        XML_SetProcessingInstructionHandler(parser, Instruction);
        XML_SetCommentHandler(parser, Comment);
        // A default handler without expansion hands each internal-entity
        // reference to the skipped-entity handler instead of expanding it.
        XML_SetDefaultHandler(parser, Default);
        XML_SetSkippedEntityHandler(parser, Skipped);
        XML_SetEntityDeclHandler(parser, Declaration);
    }
};

// --------------------------------------------------------------- parser --

XmlParser::XmlParser(XmlHandler& handler, const XmlLimits& limits)
    : handler_(handler),
      limits_(limits),
      elementLimit_(limits.elements),
      depthLimit_(limits.depth),
      referenceLimit_(limits.entityReferences) {
    root_ = XML_ParserCreateNS(nullptr, '^');
    if (root_ == nullptr) return;
    Callbacks::Install(root_, this);
    // Without its counting parser a document could not be parsed with its
    // limits: then nothing is parsed.
    scout_ = XML_ParserCreate(nullptr);
    if (scout_ == nullptr) {
        XML_ParserFree(root_);
        root_ = nullptr;
        return;
    }
    Scout::Install(scout_, this);
}

XmlParser::~XmlParser() {
    if (scout_ != nullptr) XML_ParserFree(scout_);
    if (root_ != nullptr) XML_ParserFree(root_);
}

uint32_t XmlParser::CurrentLine() const {
    return root_ != nullptr ? Saturate32(XML_GetCurrentLineNumber(root_)) : 0;
}

uint32_t XmlParser::CurrentColumn() const {
    return root_ != nullptr ? Saturate32(XML_GetCurrentColumnNumber(root_)) : 0;
}

void XmlParser::StopWith(XmlOutcome outcome, uint32_t code, uint32_t expatCode,
                         uint32_t budgetKind) {
    XmlParseResult r;
    r.outcome = outcome;
    r.code = code;
    r.expatCode = expatCode;
    r.budgetKind = budgetKind;
    r.line = CurrentLine();
    r.column = CurrentColumn();
    StopWith(r);
}

void XmlParser::StopWith(const XmlParseResult& result) {
    if (stopped_) return;  // the first reason stays
    stopped_ = true;
    result_ = result;
    if (root_ != nullptr) XML_StopParser(root_, XML_FALSE);
}

void XmlParser::Stop(uint32_t code) {
    StopWith(XmlOutcome::kStopped, code != 0 ? code : kXmlStopCode, 0, 0);
}

void XmlParser::FailWithExpatCode(uint32_t expatCode) {
    if (expatCode == XML_ERROR_AMPLIFICATION_LIMIT_BREACH) {
        StopWith(XmlOutcome::kLimit, kXmlStopCode, 0, kXmlBudgetEntityReferences);
    } else {
        StopWith(XmlOutcome::kParseError, XmlErrorCode(expatCode), expatCode, 0);
    }
}

void XmlParser::CaptureException() {
    if (!exception_) exception_ = std::current_exception();
    StopWith(XmlOutcome::kStopped, kXmlStopCode, 0, 0);
}

// Whether a budget of the given kind can take amount more units after used,
// asking the budget callback for more while it runs short.
bool XmlParser::Extend(uint32_t kind, uint64_t used, uint64_t amount) {
    uint64_t& limit = kind == kXmlBudgetElements ? elementLimit_
                      : kind == kXmlBudgetDepth  ? depthLimit_
                                                 : referenceLimit_;
    while (amount > limit || used > limit - amount) {
        const uint32_t more =
            limits_.extend != nullptr ? limits_.extend(limits_.extendArgument, kind) : 0;
        if (more == 0) return false;
        const uint64_t base = std::max(limit, used);
        limit = base > UINT64_MAX - more ? UINT64_MAX : base + more;
    }
    return true;
}

bool XmlParser::ChargeReal(uint32_t kind, uint64_t& used) {
    if (!Extend(kind, used, 1)) {
        StopWith(XmlOutcome::kLimit, kXmlStopCode, 0, kind);
        return false;
    }
    ++used;
    return true;
}

void XmlParser::ChargeReferences(uint64_t amount, bool atTag) {
    if (pending_.set) return;
    if (!Extend(kXmlBudgetEntityReferences, references_, amount)) {
        SetPending(XmlOutcome::kLimit, kXmlStopCode, 0, kXmlBudgetEntityReferences,
                   XML_GetCurrentByteIndex(scout_), atTag);
        return;
    }
    references_ += amount;
}

void XmlParser::SetPending(XmlOutcome outcome, uint32_t code, uint32_t expatCode,
                           uint32_t kind, int64_t past, bool atTag) {
    if (!pending_.set) {
        pending_.set = true;
        pending_.atTag = atTag;
        pending_.past = past;
        pending_.result.outcome = outcome;
        pending_.result.code = code;
        pending_.result.expatCode = expatCode;
        pending_.result.budgetKind = kind;
        pending_.result.line = Saturate32(XML_GetCurrentLineNumber(scout_));
        pending_.result.column = Saturate32(XML_GetCurrentColumnNumber(scout_));
    }
    RetireScout();
}

// Applies the pending stop once the reporting parser reaches it.
bool XmlParser::ReachedPending() {
    if (!pending_.set) return false;
    const int64_t end =
        XML_GetCurrentByteIndex(root_) + std::max(XML_GetCurrentByteCount(root_), 0);
    if (end <= pending_.past) return false;
    StopWith(pending_.result);
    return true;
}

void XmlParser::RetireScout() {
    if (scout_ != nullptr) XML_StopParser(scout_, XML_FALSE);
    // Freed once its parse call has returned (FeedScout).
}

void XmlParser::FeedScout(const char* data, size_t size, bool final) {
    if (scout_ == nullptr) return;
    const int status = FeedNative(scout_, data, size, final);
    const XML_Error error = XML_GetErrorCode(scout_);
    if (status != XML_STATUS_OK && error != XML_ERROR_ABORTED) {
        // The reporting parser meets the same fault at the same place or
        // earlier; if not, it must not read past it uncounted.
        SetPending(XmlOutcome::kParseError, XmlErrorCode(error), error, 0,
                   XML_GetCurrentByteIndex(scout_), false);
    }
    if (status != XML_STATUS_OK || final) {
        XML_ParserFree(scout_);
        scout_ = nullptr;
    }
}

// A tiny state machine over raw markup, fed in pieces: finds "&name;" and
// skips "&#...;".
void XmlParser::ScanReferences(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (scan_) {
            case Scan::kText: {
                const size_t amp = text.find('&', i);
                if (amp == std::string_view::npos) return;
                i = amp;
                scan_ = Scan::kAmpersand;
                break;
            }
            case Scan::kAmpersand:
                if (c == '#') {
                    scan_ = Scan::kCharRef;
                } else if (c == ';') {
                    scan_ = Scan::kText;
                } else {
                    scanName_.assign(1, c);
                    scan_ = Scan::kName;
                }
                break;
            case Scan::kCharRef:
                if (c == ';') scan_ = Scan::kText;
                break;
            case Scan::kName:
                if (c == ';') {
                    scan_ = Scan::kText;
                    CountReference(scanName_);
                    if (pending_.set) return;
                } else {
                    scanName_.push_back(c);
                }
                break;
        }
    }
}

void XmlParser::CountReference(std::string_view name) {
    if (IsPredefinedEntity(name)) return;
    const auto it = entities_.find(name);
    if (it == entities_.end()) return;  // undeclared: expat has decided already
    ChargeReferences(it->second.internal ? ReferenceTotal(it->second) : 1, capturingTag_);
}

// The references one use of an entity makes: itself and, recursively, those
// of its replacement text. A reference back into an entity being expanded is
// counted once (expat refuses it when it gets there). The recursion is as
// deep as the chain of composite entities, which is bounded.
uint64_t XmlParser::ReferenceTotal(Entity& entity) {
    if (entity.total != 0) return entity.total;
    if (entity.visiting) return 1;
    entity.visiting = true;
    uint64_t total = 1;
    ForEachReference(entity.value, [&](std::string_view name) {
        const auto it = entities_.find(name);
        if (it != entities_.end()) {
            total += it->second.internal ? ReferenceTotal(it->second) : 1;
        }
        total = std::min(total, kSaturated);
        return total < kSaturated;
    });
    entity.visiting = false;
    entity.total = total;
    return total;
}

int XmlParser::FeedNative(XML_ParserStruct* parser, const char* data, size_t size,
                          bool final) {
    if (size == 0) return XML_Parse(parser, "", 0, final ? XML_TRUE : XML_FALSE);
    while (size > 0) {
        const size_t piece = std::min(size, kMaxPiece);
        const bool last = piece == size;
        const int status = XML_Parse(parser, data, static_cast<int>(piece),
                                     final && last ? XML_TRUE : XML_FALSE);
        if (status != XML_STATUS_OK) return status;
        data += piece;
        size -= piece;
    }
    return XML_STATUS_OK;
}

XmlParseResult XmlParser::Conclude(int status, bool final) {
    if (stopped_) {
        finished_ = true;
    } else if (status != XML_STATUS_OK) {
        // A stop found ahead that lies before the fault comes first.
        if (pending_.set && pending_.past < XML_GetCurrentByteIndex(root_)) {
            StopWith(pending_.result);
        } else {
            FailWithExpatCode(XML_GetErrorCode(root_));
        }
        finished_ = true;
    } else if (final) {
        finished_ = true;
        if (pending_.set) {
            StopWith(pending_.result);  // never a success past an uncounted stop
        } else {
            result_.outcome = XmlOutcome::kSuccess;
            result_.line = CurrentLine();
            result_.column = CurrentColumn();
        }
    }
    if (exception_) {
        std::exception_ptr e = exception_;
        exception_ = nullptr;
        std::rethrow_exception(e);
    }
    return result_;
}

XmlParseResult XmlParser::Feed(const char* data, size_t size, bool final) {
    if (root_ == nullptr) {
        result_.outcome = XmlOutcome::kParseError;
        result_.code = kXmlOutOfMemory;
        return result_;
    }
    if (finished_) return result_;
    if (stopped_) return Conclude(XML_STATUS_OK, final);  // stopped between pieces
    FeedScout(data, size, final);
    return Conclude(FeedNative(root_, data, size, final), final);
}

XmlParseResult XmlParser::ParseMemory(const char* data, size_t size, size_t chunkSize) {
    if (chunkSize == 0) chunkSize = kDefaultChunkSize;
    do {
        const size_t piece = std::min(size, chunkSize);
        const XmlParseResult r = Feed(data, piece, piece == size);
        if (finished_ || root_ == nullptr) return r;
        data += piece;
        size -= piece;
    } while (size > 0);
    return result_;
}

XmlParseResult XmlParser::ParseStream(XmlInputSource& source, size_t chunkSize) {
    if (chunkSize == 0 || chunkSize > kMaxPiece) chunkSize = kDefaultChunkSize;
    // Each read asks for a chunk. A source that returns less is read again
    // until at least half a chunk is there: expat scans an unfinished token
    // again on every call, so feeding it tiny pieces would make a long token
    // cost the square of its length.
    const size_t enough = std::max<size_t>(chunkSize / 2, 1);
    const size_t room = chunkSize + enough;
    for (;;) {
        if (root_ == nullptr || finished_ || stopped_) return Feed(nullptr, 0, true);
        char* buffer = static_cast<char*>(XML_GetBuffer(root_, static_cast<int>(room)));
        if (buffer == nullptr) return Conclude(XML_STATUS_ERROR, true);
        size_t count = 0;
        bool final = false;
        while (count < enough) {
            const size_t n = source.Read(buffer + count, chunkSize);
            if (n > chunkSize) {
                StopWith(XmlOutcome::kInputError, kXmlGenericError, 0, 0);
                return Conclude(XML_STATUS_ERROR, true);
            }
            if (n == 0) {
                final = true;
                break;
            }
            count += n;
        }
        FeedScout(buffer, count, final);
        const XmlParseResult r = Conclude(XML_ParseBuffer(root_, static_cast<int>(count), final), final);
        if (finished_) return r;
    }
}

XmlParseResult XmlParser::ParseStream(const std::function<size_t(char*, size_t)>& read,
                                      size_t chunkSize) {
    struct FunctionSource final : XmlInputSource {
        const std::function<size_t(char*, size_t)>& f;
        explicit FunctionSource(const std::function<size_t(char*, size_t)>& fn) : f(fn) {}
        size_t Read(char* buffer, size_t size) override { return f(buffer, size); }
    } source(read);
    return ParseStream(source, chunkSize);
}

}  // namespace orvl
