// The one XML parser every reader of the library uses: expat with namespace
// triplets joined by '^', parsing in chunks, line and column, stopping from a
// handler with a library code, and three parse limits counted here (elements,
// general-entity references, nesting depth).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/error_codes.h"
#include "frame/parser_handle.h"
#include "orvalis/core_suite.h"

// expat's parser handle, without including expat.h here.
struct XML_ParserStruct;

namespace orvl {

class OrvalisUserData;

// ---------------------------------------------------------------- codes --

// The wrapper reports the domain-0 codes of frame/errors/xml_parser_codes.def:
// kXmlOutOfMemory, kXmlStopCode (stopped by the library or a limit) and
// kXmlGenericError (an expat code with no counterpart) of its own.

// The domain-0 code of an expat error number (XML_Error): 1 to 26 keep their
// numbers, later expat codes map onto 28 to 30.
uint32_t XmlErrorCode(uint32_t expatCode);

// --------------------------------------------------------------- limits --

// Budget kinds handed to a budget callback.
enum XmlBudgetKind : uint32_t {
    kXmlBudgetElements = 0,          // element starts
    kXmlBudgetEntityReferences = 1,  // references to declared general entities
    kXmlBudgetDepth = 2,             // nesting depth (the root element is depth 1)
};

// Asked when a budget runs out: the answer is how many more units may be used
// from then on; 0 stops the parse with code 28.
using XmlBudgetCallback = uint32_t (*)(void* argument, uint32_t kind);

// The budget callback that never extends a budget.
uint32_t RefuseBudgetExtension(void* argument, uint32_t kind);

struct XmlLimits {
    uint64_t elements = 2147483647;
    uint64_t entityReferences = 256;
    uint64_t depth = 2047;
    XmlBudgetCallback extend = RefuseBudgetExtension;
    void* extendArgument = nullptr;
};

// ------------------------------------------------------------- handlers --

// The events of a parse. Names are expat triplets: namespace URI, local name
// and prefix joined by '^' (URI and prefix only when the name has them).
// Attributes are a null-terminated array of name/value pairs in the same
// form. Texts are UTF-8 and valid only during the call.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void StartElement(const char* /*name*/, const char** /*attributes*/) {}
    virtual void EndElement(const char* /*name*/) {}
    virtual void CharacterData(std::string_view /*text*/) {}
    virtual void StartCdataSection() {}
    virtual void EndCdataSection() {}
    virtual void ProcessingInstruction(const char* /*target*/, const char* /*data*/) {}
    virtual void Comment(const char* /*text*/) {}
};

// A pull source of document bytes: Read fills up to size bytes and returns
// how many it stored, 0 at the end. Failures are thrown and leave the parse.
class XmlInputSource {
public:
    virtual ~XmlInputSource() = default;
    virtual size_t Read(char* buffer, size_t size) = 0;
};

// ---------------------------------------------------------------- result --

enum class XmlOutcome : uint8_t {
    kInProgress,  // more input is expected
    kSuccess,     // the whole document was parsed
    kParseError,  // expat rejected the document
    kStopped,     // a handler (or the library) stopped the parse
    kLimit,       // a parse limit ran out
    kInputError,  // the input source returned more bytes than it was asked for
};

struct XmlParseResult {
    XmlOutcome outcome = XmlOutcome::kInProgress;
    uint32_t code = 0;       // domain-0 code; 0 only while in progress or on success
    uint32_t expatCode = 0;  // expat's own error number for a parse error, else 0
    uint32_t budgetKind = 0; // the exhausted budget for kLimit
    uint32_t line = 0;       // where the parse ended (from 1)
    uint32_t column = 0;     // (from 0)

    bool ok() const { return code == 0; }
    bool stoppedByLibrary() const {
        return outcome == XmlOutcome::kStopped || outcome == XmlOutcome::kLimit;
    }
};

// ---------------------------------------------------------------- parser --

// One parser serves one document. Events go to the handler; the user data is
// the reader context that the core suite's parser entries look at. While a
// start tag is reported, the user data's attribute list points at the tag's
// attributes.
//
// External entities and external DTD subsets are never fetched. expat
// expands internal entities itself; their references are counted by a
// second, non-expanding expat parser that reads each piece just ahead of the
// first one (kept only for documents that declare general entities), so a
// reference over the budget stops the parse before any event of its
// expansion is delivered. expat's amplification guard bounds the work of an
// expansion that is cut off this way.
class XmlParser final : public ParserHandle {
public:
    // The chunk size of the DKM and TLF readers and of the memory feed.
    static constexpr size_t kDefaultChunkSize = 16192;
    // The chunk size of the FXG reader and the XML-tree loader.
    static constexpr size_t kLargeChunkSize = 16384;
    // More internal general entities whose text refers to other entities
    // than this stop the parse like an exhausted reference budget: it bounds
    // how deeply expat recurses when it expands them.
    static constexpr size_t kMaxCompositeEntities = 64;

    explicit XmlParser(XmlHandler& handler, const XmlLimits& limits = {});
    ~XmlParser() override;
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // False when expat could not create its parser; every parse call then
    // fails with code 1.
    bool Created() const { return root_ != nullptr; }

    void SetUserData(OrvalisUserData* context) {
        userData_ = context;
        attributesSlot_ = context != nullptr ? &ReportedAttributes(*context) : nullptr;
    }
    OrvalisUserData* UserData() const override { return userData_; }

    // The handle a reader hands to its event table.
    OrvalisParser* HostHandle() {
        return reinterpret_cast<OrvalisParser*>(static_cast<ParserHandle*>(this));
    }

    // Pushes one piece of the document; the last piece carries final. An
    // exception thrown by a handler stops the parse and is rethrown here.
    XmlParseResult Feed(const char* data, size_t size, bool final);
    // The whole document from memory, in chunks of the given size.
    XmlParseResult ParseMemory(const char* data, size_t size,
                               size_t chunkSize = kDefaultChunkSize);
    // Reads the source chunk by chunk until it returns 0 or the parse ends.
    XmlParseResult ParseStream(XmlInputSource& source, size_t chunkSize = kDefaultChunkSize);
    XmlParseResult ParseStream(const std::function<size_t(char*, size_t)>& read,
                               size_t chunkSize = kDefaultChunkSize);

    // Stops the parse with a domain-0 code (28 when 0 is given). Called from a
    // handler, no further event follows the current one.
    void Stop(uint32_t code = kXmlStopCode);
    bool Stopped() const { return stopped_; }

    // Position of the event being reported (of the entity reference while an
    // entity's replacement text is reported).
    uint32_t CurrentLine() const override;
    uint32_t CurrentColumn() const override;

    // The result so far, the final one once the parse has ended.
    const XmlParseResult& Result() const { return result_; }

    uint64_t ElementCount() const { return elements_; }
    uint64_t Depth() const { return depth_; }
    // References counted so far (the counting runs one piece ahead).
    uint64_t EntityReferenceCount() const { return references_; }

private:
    struct Callbacks;
    struct Scout;
    struct Entity {
        std::string value;  // replacement text of an internal entity
        bool internal = false;
        bool visiting = false;
        uint64_t total = 0;  // references one use makes, itself included; 0 unknown
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    // A stop that the counting parser found ahead of the reporting one: it
    // takes effect at the first event that reaches past the byte offset.
    struct Pending {
        bool set = false;
        bool atTag = false;  // a start tag whose attributes hold the references
        int64_t past = 0;
        XmlParseResult result;
    };
    enum class Scan : uint8_t { kText, kAmpersand, kCharRef, kName };

    XmlParseResult Conclude(int status, bool final);
    static int FeedNative(XML_ParserStruct* parser, const char* data, size_t size, bool final);
    void FeedScout(const char* data, size_t size, bool final);
    void RetireScout();
    bool Extend(uint32_t kind, uint64_t used, uint64_t amount);
    bool ChargeReal(uint32_t kind, uint64_t& used);
    void ChargeReferences(uint64_t amount, bool atTag);
    void SetPending(XmlOutcome outcome, uint32_t code, uint32_t expatCode, uint32_t kind,
                    int64_t past, bool atTag);
    bool ReachedPending();
    void StopWith(XmlOutcome outcome, uint32_t code, uint32_t expatCode, uint32_t budgetKind);
    void StopWith(const XmlParseResult& result);
    void FailWithExpatCode(uint32_t expatCode);
    void CaptureException();
    void ScanReferences(std::string_view text);
    void CountReference(std::string_view name);
    uint64_t ReferenceTotal(Entity& entity);

    XmlHandler& handler_;
    XmlLimits limits_;
    XML_ParserStruct* root_ = nullptr;   // expands entities and reports events
    XML_ParserStruct* scout_ = nullptr;  // counts references, one piece ahead
    OrvalisUserData* userData_ = nullptr;
    const char* const** attributesSlot_ = nullptr;  // the user data's attribute slot

    uint64_t elements_ = 0, depth_ = 0, references_ = 0;
    uint64_t elementLimit_, depthLimit_, referenceLimit_;

    bool stopped_ = false;
    bool finished_ = false;
    XmlParseResult result_;
    Pending pending_;
    std::exception_ptr exception_;

    // What the counting parser has learnt.
    std::unordered_map<std::string, Entity, NameHash, NameEqual> entities_;
    bool hasInternalEntities_ = false;
    size_t compositeEntities_ = 0;
    bool scoutSawRoot_ = false;
    uint64_t scoutDepth_ = 0;
    bool capturingTag_ = false;
    Scan scan_ = Scan::kText;
    std::string scanName_;
};

}  // namespace orvl
