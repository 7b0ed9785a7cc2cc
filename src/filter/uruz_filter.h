// A streaming XML path filter. The caller feeds it the events of one document
// (element start with name and attributes, element end, text, processing
// instructions, comments); every expression added to the filter is compiled
// once into location steps held by its own processor, and every event that
// falls under an expression goes to the handler added with it. Names and
// attributes reach the filter through the views URUZName and URUZAttributes,
// so any parser can feed it; the filter itself needs no document and no
// parser.
//
// The expression language is a subset of XPath 1.0 location paths: absolute
// paths of child ('/'), descendant-or-self ('//') and the explicit forward
// axes, name tests (NCName, prefix:name, prefix:*, *), node(), text(),
// comment(), processing-instruction('target'), and predicates that test a
// position ([2]) or attributes ([@a], [@a='v'], [@a!='v'], joined by "and").
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// ------------------------------------------------------------- statuses --

// What the filter's operations answer.
enum URUZFilterStatus : uint32_t {
    URUZFILTER_OK = 0,
    URUZFILTER_SYNTAX_ERROR = 1,        // the expression does not parse
    URUZFILTER_NOT_SUPPORTED = 2,       // a construct the filter does not match
    URUZFILTER_COMPILE_EXCEPTION = 3,   // an exception while compiling (malformed UTF-8)
    URUZFILTER_NO_MEMORY = 4,           // the processor array cannot grow
    URUZFILTER_BAD_ARGUMENT = 5,        // null argument or unknown option id
    URUZFILTER_UNRESOLVED_PREFIX = 6,   // a prefix the resolver does not know
};

// Option ids of SetFilterOption / GetFilterOption. Only
// URUZFILTER_OPTION_ANY_NAMESPACE changes behaviour: set to 1 before an
// expression is added, the expression's unprefixed steps also match elements
// in a namespace. The others are stored and reported.
enum URUZFilterOption : uint32_t {
    URUZFILTER_OPTION_SEPARATOR = 0,  // name separator, initially '^'
    URUZFILTER_OPTION_1 = 1,
    URUZFILTER_OPTION_ANY_NAMESPACE = 2,
    URUZFILTER_OPTION_RESERVED = 0x7FFFFFFE,
};

// The failure the filter raises out of an event or a compilation: an
// allocation that failed or malformed UTF-8. what() is the text.
class URUZError : public std::runtime_error {
public:
    explicit URUZError(const char* text) : std::runtime_error(text) {}
};

// ----------------------------------------------------------------- views --

// The local name and namespace of a name, read at once (see
// URUZName::getParts).
struct URUZNameParts {
    const char* local = nullptr;
    uint32_t localLength = 0;
    const char* space = nullptr;
    uint32_t spaceLength = 0;
    bool hasNamespace = false;
};

// A view of a qualified name: namespace, local name and prefix. The base
// class answers false and 0.
class URUZName {
public:
    virtual ~URUZName() = default;
    // True when the name has a non-empty namespace.
    virtual bool hasNamespace() const { return false; }
    // Whether the local name / namespace equals the NUL-terminated text.
    virtual bool isLocalName(const char* /*text*/) const { return false; }
    virtual bool isNamespace(const char* /*text*/) const { return false; }
    // Whether the whole name text equals the NUL-terminated text.
    virtual bool isQualifiedName(const char* /*text*/) const { return false; }
    // The part (not NUL-terminated in general) and its length; 0 when absent.
    virtual uint32_t getLocalName(const char** text) const;
    virtual uint32_t getNamespace(const char** text) const;
    virtual uint32_t getPrefix(const char** text) const;
    // hasNamespace(), getLocalName() and getNamespace() in one call (the
    // filter reads them of every element start); the base class asks the
    // three.
    virtual URUZNameParts getParts() const;
};

// Whether a NUL-terminated text equals the counted text (length and bytes).
bool URUZCountedEquals(const char* text, const char* counted, size_t length);

// A name over its own copy of a text. From a text: with '^' the part before
// the first '^' is the namespace, the rest the local name, and a second '^'
// starts the prefix; otherwise the part before the first ':' is the prefix
// and the rest the local name; otherwise the whole text is the local name.
// From parts: namespace '^' local ['^' prefix], or prefix ':' local, or local.
class URUZUtilName : public URUZName {
public:
    explicit URUZUtilName(const char* text);
    URUZUtilName(const char* localName, const char* namespaceUri, const char* prefix);
    URUZUtilName(const URUZUtilName& other);
    URUZUtilName& operator=(const URUZUtilName& other);

    bool hasNamespace() const override;
    bool isLocalName(const char* text) const override;
    bool isNamespace(const char* text) const override;
    bool isQualifiedName(const char* text) const override;
    uint32_t getLocalName(const char** text) const override;
    uint32_t getNamespace(const char** text) const override;
    uint32_t getPrefix(const char** text) const override;

    // The whole text.
    const char* text() const { return whole_.c_str(); }

private:
    void Parse();

    std::string whole_;
    std::string buffer_;  // the parts, each NUL-terminated
    size_t localOffset_ = 0;
    uint32_t localLength_ = 0;
    size_t namespaceOffset_ = 0;
    uint32_t namespaceLength_ = 0;
    size_t prefixOffset_ = 0;
    uint32_t prefixLength_ = 0;
};

// A view of an element's attributes. A namespace of null asks for an
// attribute without namespace. The base class finds nothing.
class URUZAttributes {
public:
    virtual ~URUZAttributes() = default;
    virtual bool hasAttribute(const char* /*localName*/, const char* /*namespaceUri*/) const {
        return false;
    }
    virtual bool hasAttributeValue(const char* /*localName*/, const char* /*namespaceUri*/,
                                   const char* /*value*/) const {
        return false;
    }
    // Stores the value of the last matching attribute; 1 when one was found.
    virtual uint32_t getAttributeValue(const char* /*localName*/, const char* /*namespaceUri*/,
                                       const char** /*value*/) const {
        return 0;
    }
};

// -------------------------------------------------------------- handlers --

// The event interface of the filter, of each processor and of the caller's
// handlers. Each operation answers a status; 0 goes on. The base class
// answers 0 to every event. `position` is the match position a processor
// hands its handler; the filter itself ignores the value it is given.
class URUZFilterEventHandler {
public:
    virtual ~URUZFilterEventHandler() = default;
    virtual uint32_t startElement(const URUZName& /*name*/, const URUZAttributes* /*attributes*/) {
        return 0;
    }
    virtual uint32_t endElement(const URUZName& /*name*/) { return 0; }
    virtual uint32_t characters(const char* /*text*/, size_t /*length*/, uint32_t /*position*/) {
        return 0;
    }
    virtual uint32_t processingInstruction(const char* /*target*/, const char* /*data*/,
                                           size_t /*length*/) {
        return 0;
    }
    virtual uint32_t comment(const char* /*text*/, size_t /*length*/, uint32_t /*position*/) {
        return 0;
    }
};

// A handler of element starts alone: its element end answers 0 and cannot
// be overridden, so the filter never calls it and keeps no record of where
// the elements it matched end.
class URUZStartElementHandler : public URUZFilterEventHandler {
public:
    uint32_t endElement(const URUZName& /*name*/) final { return 0; }
};

// Answers the namespace of a prefix used in an expression by storing it in
// *namespaceUri (left null for none). The text needs to live only until the
// call returns. Called with the resolver's user data, the prefix and the local
// name of the step.
using URUZPrefixResolver = void (*)(void* userData, const char* prefix, const char* localName,
                                    const char** namespaceUri);

class URUZFilterProcessor;

// ---------------------------------------------------------------- filter --

class URUZFilter final : public URUZFilterEventHandler {
public:
    URUZFilter();
    URUZFilter(URUZPrefixResolver resolver, void* resolverUserData);
    ~URUZFilter() override;
    URUZFilter(const URUZFilter&) = delete;
    URUZFilter& operator=(const URUZFilter&) = delete;

    // Options 0, 1, 2 and 0x7FFFFFFE; any other id, or a null out-pointer,
    // answers URUZFILTER_BAD_ARGUMENT.
    uint32_t SetFilterOption(uint32_t option, uint32_t value);
    uint32_t GetFilterOption(uint32_t option, uint32_t* value) const;

    // Compiles the expression into a new processor bound to the handler. The
    // filter takes the handler in every case: it is destroyed with its
    // processor, or at once when the expression is refused or null. Answers a
    // URUZFilterStatus; on a compile failure GetLastCompileError gives the
    // offending token's byte offsets.
    uint32_t AddExpression(const char* expression, URUZFilterEventHandler* handler);
    uint32_t AddExpression(const char* expression, std::unique_ptr<URUZFilterEventHandler> handler);

    // The positions of the last failed compilation (0 and -1 when none);
    // resets them to 0 and -1.
    uint32_t GetLastCompileError(uint32_t* start, int32_t* end);

    // Start (and Reset, the same) resets every processor before a document;
    // End does nothing.
    uint32_t Start();
    uint32_t Reset() { return Start(); }
    uint32_t End() { return 0; }

    // The expression of the processor whose handler is being called; null
    // outside an event.
    const char* GetCurrentExpression() const;

    size_t ExpressionCount() const { return processors_.size(); }

    // Each event goes to the processors in the order of their expressions;
    // the first non-zero status stops the pass and is answered. These may
    // throw URUZError (allocation failure, malformed UTF-8).
    uint32_t startElement(const URUZName& name, const URUZAttributes* attributes) override;
    // An element end that reaches no processor only leaves its depth.
    uint32_t endElement(const URUZName& name) override {
        if (maxReach_ <= depth_) {
            --depth_;
            return 0;
        }
        return EndReaching(name);
    }
    uint32_t characters(const char* text, size_t length, uint32_t position = 0) override;
    uint32_t processingInstruction(const char* target, const char* data, size_t length) override;
    uint32_t comment(const char* text, size_t length, uint32_t position = 0) override;

private:
    // The processors whose steps name a local name, found by the name's
    // bytes; an element of a name no step names goes only to the processors
    // whose steps take any name.
    struct NamedProcessors {
        std::string local;
        std::vector<uint32_t> processors;  // in expression order, with the any-name ones
    };
    struct Dispatch {
        std::vector<NamedProcessors> named;
        // Open addressing over `named` (at most a quarter full), each slot
        // with its name's hash so that most probes compare no text.
        struct Slot {
            int32_t named = -1;  // -1 free
            uint32_t hash = 0;
        };
        std::vector<Slot> slots;
        std::vector<uint32_t> anyName;  // the processors that take any name
        std::vector<uint32_t> all;      // every processor
        std::vector<std::string> spaces;  // the namespaces the steps name
    };

    // Runs `event` on processors[i] for each listed i in order, with the depth
    // that processor is at; the first non-zero status stops the pass, and
    // the processors after the one that stopped it miss the event (`step`
    // is +1 for a start they miss, -1 for an end).
    template <typename Event>
    uint32_t Pass(const std::vector<uint32_t>& listed, int32_t step, Event&& event);
    template <typename Filter>
    static auto* OptionSlot(Filter& filter, uint32_t option);
    uint32_t EndReaching(const URUZName& name);
    void UpdateReach(size_t i);
    static Dispatch MakeDispatch(const std::vector<const URUZFilterProcessor*>& processors);
    const std::vector<uint32_t>& ProcessorsNamed(std::string_view local, int32_t& id) const;
    int32_t SpaceId(std::string_view space) const;

    URUZPrefixResolver resolver_ = nullptr;
    void* resolverUserData_ = nullptr;
    uint32_t errorStart_ = 0;
    int32_t errorEnd_ = -1;
    uint32_t separator_ = '^';
    uint32_t optionReserved_ = 0;
    uint32_t option1_ = 0;
    uint32_t anyNamespace_ = 0;
    int32_t current_ = -1;
    std::vector<std::unique_ptr<URUZFilterProcessor>> processors_;

    Dispatch dispatch_;
    std::vector<uint32_t> ending_;  // the processors an element end reaches
    // Per processor: how far its depth lies from the filter's (events it
    // missed after a stop), and the filter depth from which its Watch()
    // lies above its own depth (an element end at a filter depth below
    // reaches it). maxReach_ bounds every reach.
    std::vector<int32_t> skew_;
    std::vector<int32_t> reach_;
    int32_t maxReach_ = 0;
    // With at most 64 processors, the processors by reach: bit i of
    // reachBuckets_[b] is set when processor i's reach, held between 0 and
    // the last bucket, is b. An element end then finds the processors it
    // reaches without a look at the others.
    static constexpr int32_t kReachBuckets = 64;
    static constexpr size_t kBucketedProcessors = 64;
    static size_t ReachBucket(int32_t reach) {
        return static_cast<size_t>(std::clamp(reach, 0, kReachBuckets - 1));
    }
    std::array<uint64_t, kReachBuckets> reachBuckets_{};
    int32_t depth_ = 0;
};
