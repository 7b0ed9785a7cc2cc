// One compiled expression of a URUZFilter with the handler it feeds: the
// steps, and the active match states that follow a document in one pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter/uruz_filter.h"
#include "filter/uruz_steps.h"

class URUZFilterProcessor : public URUZFilterEventHandler {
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

    uint32_t startElement(const URUZName& name, const URUZAttributes* attributes) override;
    uint32_t endElement(const URUZName& name) override;
    uint32_t characters(const char* text, size_t length, uint32_t position) override;
    uint32_t processingInstruction(const char* target, const char* data, size_t length) override;
    uint32_t comment(const char* text, size_t length, uint32_t position) override;

private:
    struct State {
        int32_t expectedDepth = 0;
        uint32_t step = 0;
        uint32_t occurrences = 0;
        bool selfChain = false;
        std::vector<uint32_t> occurrenceStack;  // per depth below the state
    };

    void AddState(int32_t depth, uint32_t step);
    bool Eligible(const State& state, int32_t depth) const;
    bool NameMatches(const URUZStep& step, const URUZName& name) const;
    bool NodeTestPasses(const URUZStep& step, const URUZName& name) const;
    uint32_t TakePosition(State& state, int32_t depth);
    void UndoPosition(State& state, int32_t depth);
    bool PredicatesHold(const URUZStep& step, uint32_t position, const URUZAttributes* attributes,
                        bool& positionMet) const;
    // The state for a non-element event at the current depth, its position
    // taken; null when none passes.
    State* LeafState(uint32_t test, const char* target, uint32_t& position);

    std::string expression_;
    std::unique_ptr<URUZFilterEventHandler> handler_;
    URUZPrefixResolver resolver_;
    void* resolverUserData_;
    std::vector<URUZStep> steps_;
    int32_t depth_ = 0;
    std::vector<int32_t> terminalStack_;
    std::vector<State> states_;
    bool anyNamespace_;

};
