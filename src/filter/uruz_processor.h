// One compiled expression of a URUZFilter with the handler it feeds: the
// steps, and the active match states that follow a document in one pass.
// The filter drives it with the depth of each event; the processor keeps no
// depth of its own, so the filter may leave it out of events that cannot
// change it (see MatchesNamed, AnyElement and Watch).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filter/uruz_filter.h"
#include "filter/uruz_steps.h"

// An element name read once for every processor of a filter: its local name
// and namespace as counted texts.
struct URUZElementKey {
    std::string_view local;
    std::string_view space;
    bool hasNamespace = false;
    // The filter's numbers of the local name and namespace among those its
    // steps name (see URUZFilterProcessor::BindNames); -1 for one no step
    // names. Equal numbers are equal texts.
    int32_t localId = -1;
    int32_t spaceId = -1;

    explicit URUZElementKey(const URUZName& name) {
        const URUZNameParts parts = name.getParts();
        hasNamespace = parts.hasNamespace;
        if (parts.local != nullptr && parts.localLength != 0)
            local = std::string_view(parts.local, parts.localLength);
        if (parts.space != nullptr && parts.spaceLength != 0)
            space = std::string_view(parts.space, parts.spaceLength);
    }
};

class URUZFilterProcessor {
public:
    URUZFilterProcessor(std::unique_ptr<URUZFilterEventHandler> handler, URUZPrefixResolver resolver,
                        void* resolverUserData, bool anyNamespace);

    // Compiles the expression into this processor's steps (see uruz_compiler.h).
    uint32_t Compile(const char* expression, uint32_t* errorStart, int32_t* errorEnd);

    // Forgets every state and starts over before a document.
    void Reset();

    const char* expression() const { return expression_.c_str(); }
    const std::vector<URUZStep>& steps() const { return steps_; }
    bool anyNamespace() const { return anyNamespace_; }

    // The local names its element steps test; an element of another local
    // name starts nothing here unless AnyElement().
    const std::vector<std::string_view>& MatchesNamed() const { return localNames_; }
    // The namespaces its element steps test.
    const std::vector<std::string_view>& NamespacesNamed() const { return spaces_; }
    // Gives each element step the filter's numbers of its local name and
    // namespace (idOf(text, false) for a local name, idOf(text, true) for a
    // namespace; each text one of MatchesNamed or NamespacesNamed). The keys
    // handed to StartElement carry numbers of the same table.
    template <typename IdOf>
    void BindNames(IdOf&& idOf) {
        for (CompiledStep& form : compiled_) {
            if (form.nameTest == NameTest::kLocal || form.nameTest == NameTest::kQualified)
                form.localId = idOf(form.local, false);
            if (form.nameTest == NameTest::kNamespaceAny || form.nameTest == NameTest::kQualified)
                form.spaceId = idOf(form.space, true);
        }
    }
    // Whether a step may take an element of any local name (node(), *, p:*).
    bool AnyElement() const { return anyElement_; }
    // An element end at a depth not below this changes nothing here.
    int32_t Watch() const {
        const int32_t terminal = terminalStack_.empty() ? kNoDepth : terminalStack_.back() + 1;
        return std::max(std::max(maxExpected_, occupied_), terminal);
    }
    // No depth: below every depth an event can have.
    static constexpr int32_t kNoDepth = INT32_MIN / 2;

    // The events at `depth`: the element's own depth for its start and end,
    // the depth of the enclosing element for the others.
    uint32_t StartElement(int32_t depth, const URUZName& name, const URUZElementKey& key,
                          const URUZAttributes* attributes);
    uint32_t EndElement(int32_t depth, const URUZName& name);
    uint32_t Characters(int32_t depth, const char* text, size_t length);
    uint32_t ProcessingInstruction(int32_t depth, const char* target, const char* data, size_t length);
    uint32_t Comment(int32_t depth, const char* text, size_t length);

private:
    struct State {
        int32_t expectedDepth = 0;
        uint32_t step = 0;
        uint32_t occurrences = 0;
        bool selfChain = false;
        bool anyDepth = false;  // its step takes any depth below the expected one
        std::vector<uint32_t> occurrenceStack;  // per depth below the state
    };

    // A step as its matching reads it, taken from the step once at compile
    // time: axis, test and level, the element name test, and each
    // predicate with its attribute name and literal as texts.
    enum class NameTest : uint8_t { kNever, kAny, kLocal, kNamespaceAny, kQualified };
    struct CompiledPredicate {
        uint32_t kind = URUZPRED_UNKNOWN_TEST;
        uint32_t compare = URUZPRED_UNKNOWN_COMPARE;
        uint32_t number = 0;
        bool named = false;
        const char* local = nullptr;
        const char* space = nullptr;    // null: an attribute without namespace
        const char* literal = nullptr;  // null: no value test
    };
    struct CompiledStep {
        uint32_t axis = URUZSTEP_CHILD_AXIS;
        uint32_t test = URUZSTEP_MATCH_ELEMENT;
        int32_t level = 0;
        NameTest nameTest = NameTest::kNever;
        std::string_view local;
        std::string_view space;
        int32_t localId = -1;
        int32_t spaceId = -1;
        std::vector<CompiledPredicate> predicates;
    };

    void CompileForms();
    void AddState(int32_t depth, uint32_t step);
    bool Eligible(const State& state, int32_t depth) const;
    bool NameMatches(uint32_t step, const URUZElementKey& key) const;
    bool NodeTestPasses(uint32_t step, const URUZElementKey& key) const;
    uint32_t TakePosition(State& state, int32_t depth);
    void UndoPosition(State& state, int32_t depth);
    bool PredicatesHold(const CompiledStep& step, uint32_t position, const URUZAttributes* attributes,
                        bool& positionMet) const;
    // The state for a non-element event at `depth`, its position taken; null
    // when none passes.
    State* LeafState(int32_t depth, uint32_t test, const char* target, uint32_t& position);

    std::string expression_;
    std::unique_ptr<URUZFilterEventHandler> handler_;
    URUZPrefixResolver resolver_;
    void* resolverUserData_;
    std::vector<URUZStep> steps_;
    std::vector<CompiledStep> compiled_;  // per step
    std::vector<std::string_view> localNames_;
    std::vector<std::string_view> spaces_;
    bool anyElement_ = false;
    // Whether a match position can be read: a position predicate, or a step
    // that takes nodes other than elements (their handlers get positions).
    // Without one, no occurrence is counted.
    bool countsPositions_ = true;
    // Whether the handler takes element ends (the terminal stack is kept
    // for them).
    bool tracksEnds_ = true;
    std::vector<int32_t> terminalStack_;
    std::vector<State> states_;
    // Bounds for Watch: no state expects a depth above maxExpected_, and no
    // occurrence count is kept for a depth above occupied_.
    int32_t maxExpected_ = 0;
    int32_t occupied_ = 0;
    bool anyNamespace_;
};
