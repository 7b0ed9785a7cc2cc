// The expat wrapper shared by every reader.
#include "xml/xml_parser.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "frame/context.h"

namespace orvl {

namespace {

// expat's error numbers, in order, and the domain-0 code each becomes. The
// first 27 share their numbers; the library's 27 ("Unexpected DOCTYPE name")
// has no expat counterpart and is never produced.
constexpr std::array<uint8_t, 44> kExpatToDomainZero = {
    0,   // NONE
    1,   // NO_MEMORY
    2,   // SYNTAX
    3,   // NO_ELEMENTS
    4,   // INVALID_TOKEN
    5,   // UNCLOSED_TOKEN
    6,   // PARTIAL_CHAR
    7,   // TAG_MISMATCH
    8,   // DUPLICATE_ATTRIBUTE
    9,   // JUNK_AFTER_DOC_ELEMENT
    10,  // PARAM_ENTITY_REF
    11,  // UNDEFINED_ENTITY
    12,  // RECURSIVE_ENTITY_REF
    13,  // ASYNC_ENTITY
    14,  // BAD_CHAR_REF
    15,  // BINARY_ENTITY_REF
    16,  // ATTRIBUTE_EXTERNAL_ENTITY_REF
    17,  // MISPLACED_XML_PI
    18,  // UNKNOWN_ENCODING
    19,  // INCORRECT_ENCODING
    20,  // UNCLOSED_CDATA_SECTION
    21,  // EXTERNAL_ENTITY_HANDLING
    22,  // NOT_STANDALONE
    23,  // UNEXPECTED_STATE
    24,  // ENTITY_DECLARED_IN_PE
    25,  // FEATURE_REQUIRES_XML_DTD
    26,  // CANT_CHANGE_FEATURE_ONCE_PARSING
    29,  // UNBOUND_PREFIX
    29,  // UNDECLARING_PREFIX: a prefix bound to nothing
    10,  // INCOMPLETE_PE: a parameter entity that breaks the markup
    2,   // XML_DECL: malformed XML declaration
    2,   // TEXT_DECL: malformed text declaration
    2,   // PUBLICID: bad characters in a public id
    23,  // SUSPENDED
    23,  // NOT_SUSPENDED
    28,  // ABORTED: only ever the library's own stop
    23,  // FINISHED
    23,  // SUSPEND_PE
    30,  // RESERVED_PREFIX_XML
    30,  // RESERVED_PREFIX_XMLNS
    30,  // RESERVED_NAMESPACE_URI
    30,  // INVALID_ARGUMENT
    23,  // NO_BUFFER
    28,  // AMPLIFICATION_LIMIT_BREACH: expat's own entity-expansion budget
};
static_assert(XML_ERROR_CANT_CHANGE_FEATURE_ONCE_PARSING == 26);
static_assert(XML_ERROR_UNBOUND_PREFIX == 27);
static_assert(XML_ERROR_AMPLIFICATION_LIMIT_BREACH + 1 == kExpatToDomainZero.size());

constexpr size_t kMaxPiece = size_t{1} << 30;  // expat takes int lengths
constexpr uint64_t kSaturated = uint64_t{1} << 40;

uint32_t Saturate32(XML_Size value) {
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

bool IsPredefinedEntity(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Calls f for the name of every general-entity reference in a replacement
// text (character references and predefined entities excluded).
template <typename F>
void ForEachReference(std::string_view text, F&& f) {
    size_t at = 0;
    while ((at = text.find('&', at)) != std::string_view::npos) {
        const size_t end = text.find(';', at + 1);
        if (end == std::string_view::npos) return;
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (!name.empty() && name[0] != '#' && !IsPredefinedEntity(name)) f(name);
        at = end + 1;
    }
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

uint32_t XmlErrorCode(uint32_t expatCode) {
    return expatCode < kExpatToDomainZero.size() ? kExpatToDomainZero[expatCode]
                                                 : kXmlGenericError;
}

uint32_t RefuseBudgetExtension(void*, uint32_t) { return 0; }

// ------------------------------------------------------------ callbacks --

struct XmlParser::Callbacks {
    static XmlParser& Self(void* p) { return *static_cast<XmlParser*>(p); }

    // The reader context sees the start tag's attributes while it is reported.
    struct AttributesInScope {
        OrvalisUserData* context;
        const char* const* previous;
        AttributesInScope(OrvalisUserData* c, const char* const* atts)
            : context(c), previous(c != nullptr ? c->attributes : nullptr) {
            if (context != nullptr) context->attributes = atts;
        }
        ~AttributesInScope() {
            if (context != nullptr) context->attributes = previous;
        }
        AttributesInScope(const AttributesInScope&) = delete;
        AttributesInScope& operator=(const AttributesInScope&) = delete;
    };

    static void XMLCALL Start(void* p, const XML_Char* name, const XML_Char** atts) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            if (!s.Charge(kXmlBudgetElements, s.elements_, 1)) return;
            if (!s.Charge(kXmlBudgetDepth, s.depth_, 1)) return;
            if (s.hasInternalEntities_) {
                // Count the references in the tag's attribute values from
                // its raw text, which expat hands to the default handler.
                s.capturingTag_ = true;
                s.scan_ = Scan::kText;
                XML_DefaultCurrent(s.active_);
                s.capturingTag_ = false;
                if (s.stopped_) return;
            }
            AttributesInScope scope(s.userData_, atts);
            s.handler_.StartElement(name, atts);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL End(void* p, const XML_Char* name) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        if (s.depth_ > 0) --s.depth_;
        try {
            s.handler_.EndElement(name);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Characters(void* p, const XML_Char* text, int length) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            s.handler_.CharacterData(std::string_view(text, static_cast<size_t>(length)));
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL StartCdata(void* p) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            s.handler_.StartCdataSection();
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL EndCdata(void* p) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            s.handler_.EndCdataSection();
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Instruction(void* p, const XML_Char* target, const XML_Char* data) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            s.handler_.ProcessingInstruction(target, data);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL Comment(void* p, const XML_Char* text) {
        XmlParser& s = Self(p);
        if (s.stopped_) return;
        try {
            s.handler_.Comment(text);
        } catch (...) {
            s.CaptureException();
        }
    }

    // Everything expat has no other handler for: the raw start tags asked
    // for above and, inside elements, references to external entities
    // (which are never fetched but count as references).
    static void XMLCALL Default(void* p, const XML_Char* text, int length) {
        XmlParser& s = Self(p);
        if (s.stopped_ || length <= 0) return;
        const std::string_view piece(text, static_cast<size_t>(length));
        try {
            if (s.capturingTag_) {
                s.ScanReferences(piece);
            } else if (s.depth_ > 0 && (s.scan_ != Scan::kText || piece[0] == '&')) {
                s.ScanReferences(piece);
            }
        } catch (...) {
            s.CaptureException();
        }
    }

    // With internal-entity expansion off, expat reports each reference to a
    // declared internal entity in content here, before expanding anything.
    static void XMLCALL Skipped(void* p, const XML_Char* name, int isParameterEntity) {
        XmlParser& s = Self(p);
        if (s.stopped_ || isParameterEntity != 0) return;
        try {
            const auto it = s.entities_.find(std::string_view(name));
            if (it == s.entities_.end() || !it->second.internal) return;  // undeclared: skipped
            if (!s.Charge(kXmlBudgetEntityReferences, s.references_, 1)) return;
            s.Expand(it->first, it->second);
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL EntityDecl(void* p, const XML_Char* name, int isParameterEntity,
                                   const XML_Char* value, int valueLength, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
        XmlParser& s = Self(p);
        if (s.stopped_ || isParameterEntity != 0) return;
        try {
            // The first declaration of a name is the binding one.
            auto [it, added] = s.entities_.try_emplace(std::string(name));
            if (!added) return;
            if (value != nullptr) {
                it->second.value.assign(value, static_cast<size_t>(valueLength));
                it->second.internal = true;
                s.hasInternalEntities_ = true;
            }
        } catch (...) {
            s.CaptureException();
        }
    }

    static void XMLCALL StartNamespace(void* p, const XML_Char* prefix, const XML_Char* uri) {
        XmlParser& s = Self(p);
        try {
            s.bindings_.push_back({prefix != nullptr ? prefix : "", uri != nullptr ? uri : ""});
        } catch (...) {
            s.CaptureException();
        }
    }

    // expat ends the bindings of an element in the reverse order of their
    // starts, so the innermost binding is always the one that ends.
    static void XMLCALL EndNamespace(void* p, const XML_Char*) {
        XmlParser& s = Self(p);
        if (!s.bindings_.empty()) s.bindings_.pop_back();
    }

    static void Install(XML_Parser parser, XmlParser* self) {
        XML_SetUserData(parser, self);
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetElementHandler(parser, Start, End);
        XML_SetCharacterDataHandler(parser, Characters);
        XML_SetCdataSectionHandler(parser, StartCdata, EndCdata);
        XML_SetProcessingInstructionHandler(parser, Instruction);
        XML_SetCommentHandler(parser, Comment);
        // A default handler without expansion hands internal-entity
        // references to the skipped-entity handler instead of expanding
        // them, so that they can be counted first.
        XML_SetDefaultHandler(parser, Default);
        XML_SetSkippedEntityHandler(parser, Skipped);
        XML_SetEntityDeclHandler(parser, EntityDecl);
        XML_SetNamespaceDeclHandler(parser, StartNamespace, EndNamespace);
        // No external-entity handler: external entities and the external
        // DTD subset are never fetched.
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
    active_ = root_;
    if (root_ != nullptr) Callbacks::Install(root_, this);
}

XmlParser::~XmlParser() {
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
    if (stopped_) return;  // the first reason stays
    stopped_ = true;
    result_.outcome = outcome;
    result_.code = code;
    result_.expatCode = expatCode;
    result_.budgetKind = budgetKind;
    result_.line = CurrentLine();
    result_.column = CurrentColumn();
    if (active_ != nullptr) XML_StopParser(active_, XML_FALSE);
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

bool XmlParser::Charge(uint32_t kind, uint64_t& used, uint64_t amount) {
    uint64_t& limit = kind == kXmlBudgetElements ? elementLimit_
                      : kind == kXmlBudgetDepth  ? depthLimit_
                                                 : referenceLimit_;
    while (amount > limit || used > limit - amount) {
        const uint32_t more =
            limits_.extend != nullptr ? limits_.extend(limits_.extendArgument, kind) : 0;
        if (more == 0 || stopped_) {
            StopWith(XmlOutcome::kLimit, kXmlStopCode, 0, kind);
            return false;
        }
        limit = SaturatingAdd(std::max(limit, used), more);
    }
    used += amount;
    return true;
}

const XmlParser::Entity* XmlParser::FindEntity(std::string_view name) const {
    const auto it = entities_.find(name);
    return it != entities_.end() ? &it->second : nullptr;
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
                } else {
                    scanName_.assign(1, c);
                    scan_ = Scan::kName;
                    if (c == ';') {  // not a reference expat would accept
                        scan_ = Scan::kText;
                    }
                }
                break;
            case Scan::kCharRef:
                if (c == ';') scan_ = Scan::kText;
                break;
            case Scan::kName:
                if (c == ';') {
                    scan_ = Scan::kText;
                    CountReference(scanName_);
                    if (stopped_) return;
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
    uint64_t amount = 1;
    if (capturingTag_ && it->second.internal) {
        bool truncated = false;
        amount = AttributeTotal(it->second, 0, truncated);
    }
    Charge(kXmlBudgetEntityReferences, references_, amount);
}

// The references one use of an entity in an attribute value makes: itself
// and, recursively, those of its replacement text. Chains deeper than the
// nesting bound saturate; results cut short that way are not kept.
uint64_t XmlParser::AttributeTotal(Entity& entity, size_t nesting, bool& truncated) {
    if (entity.attributeTotal != 0) return entity.attributeTotal;
    if (nesting >= kMaxEntityNesting || entity.visiting) {
        truncated = true;
        return kSaturated;
    }
    entity.visiting = true;
    bool cut = false;
    uint64_t total = 1;
    ForEachReference(entity.value, [&](std::string_view name) {
        if (total >= kSaturated) return;
        const auto it = entities_.find(name);
        if (it == entities_.end()) return;
        const uint64_t inner =
            it->second.internal ? AttributeTotal(it->second, nesting + 1, cut) : 1;
        total = std::min(SaturatingAdd(total, inner), kSaturated);
    });
    entity.visiting = false;
    if (cut) {
        truncated = true;
    } else {
        entity.attributeTotal = total;
    }
    return total;
}

// expat's context text for a child parser: the namespace bindings in scope
// ("prefix=uri", "=uri" for the default namespace) and the entities being
// expanded (so that a recursive reference is refused), separated by '\f'.
std::string XmlParser::ExpansionContext(const std::string& name) const {
    std::string context;
    const auto separate = [&context] {
        if (!context.empty()) context.push_back('\f');
    };
    for (const Binding& b : bindings_) {
        separate();
        context += b.prefix;
        context.push_back('=');
        context += b.uri;
    }
    for (const std::string* open : openEntities_) {
        separate();
        context += *open;
    }
    separate();
    context += name;
    return context;
}

// Parses an internal entity's replacement text where its reference stood:
// in a child parser that shares the handlers, the DTD and the namespace
// scope, and reports its events as coming from the reference.
void XmlParser::Expand(const std::string& name, const Entity& entity) {
    if (openEntities_.size() >= kMaxEntityNesting) {
        StopWith(XmlOutcome::kLimit, kXmlStopCode, 0, kXmlBudgetEntityReferences);
        return;
    }
    std::unique_ptr<XML_ParserStruct, ParserFree> child(
        XML_ExternalEntityParserCreate(active_, ExpansionContext(name).c_str(), "UTF-8"));
    if (!child) {
        FailWithExpatCode(XML_ERROR_NO_MEMORY);
        return;
    }
    std::string_view text = entity.value;
    XML_Parser const parent = active_;
    openEntities_.push_back(&name);
    active_ = child.get();
    struct Restore {
        XmlParser& s;
        XML_Parser parent;
        ~Restore() {
            s.active_ = parent;
            s.openEntities_.pop_back();
        }
    } restore{*this, parent};

    // The child reads its text as an external entity would: a leading
    // byte-order mark would be dropped and a leading XML declaration taken
    // as a text declaration. In replacement text the first is a character
    // and the second is misplaced.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        Callbacks::Characters(this, text.data(), static_cast<int>(kBom.size()));
        text.remove_prefix(kBom.size());
        if (stopped_) {
            XML_StopParser(parent, XML_FALSE);
            return;
        }
    }
    if (text.size() > 5 && text.substr(0, 5) == "<?xml" &&
        (std::strchr(" \t\r\n?", text[5]) != nullptr)) {
        FailWithExpatCode(XML_ERROR_MISPLACED_XML_PI);
        XML_StopParser(parent, XML_FALSE);
        return;
    }

    const int status = FeedNative(child.get(), text.data(), text.size(), true);
    if (status != XML_STATUS_OK && !stopped_) {
        active_ = parent;  // the child is done; the stop must reach the parent
        FailWithExpatCode(XML_GetErrorCode(child.get()));
    }
    if (stopped_) XML_StopParser(parent, XML_FALSE);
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
        FailWithExpatCode(XML_GetErrorCode(root_));
        finished_ = true;
    } else if (final) {
        finished_ = true;
        result_.outcome = XmlOutcome::kSuccess;
        result_.line = CurrentLine();
        result_.column = CurrentColumn();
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
    for (;;) {
        if (root_ == nullptr || finished_ || stopped_) return Feed(nullptr, 0, true);
        void* buffer = XML_GetBuffer(root_, static_cast<int>(chunkSize));
        if (buffer == nullptr) return Conclude(XML_STATUS_ERROR, true);
        const size_t count = source.Read(static_cast<char*>(buffer), chunkSize);
        if (count > chunkSize) {
            StopWith(XmlOutcome::kInputError, kXmlGenericError, 0, 0);
            return Conclude(XML_STATUS_ERROR, true);
        }
        const XmlParseResult r = Conclude(
            XML_ParseBuffer(root_, static_cast<int>(count), count == 0 ? XML_TRUE : XML_FALSE),
            count == 0);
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
