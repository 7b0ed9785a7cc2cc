// Matching of one compiled expression: a small set of active states, each
// waiting at an expected depth for its step, instead of a tree.
#include "filter/uruz_processor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "filter/uruz_compiler.h"

namespace {

constexpr size_t kStateGrowth = 10;
constexpr size_t kOccurrenceGrowth = 10;
constexpr size_t kTerminalGrowth = 20;

// Steps on these two axes can be taken by the element that took the step before; StartElement
// follows such a chain in one go.
bool IsSelfChainAxis(uint32_t axis) {
    return axis == URUZSTEP_DESCENDANT_OR_SELF_AXIS || axis == URUZSTEP_UNKNOWN_AXIS;
}

bool Compare(uint32_t compare, uint32_t p, uint32_t n) {
    switch (compare) {
        case URUZPRED_COMPARE_NEQ: return p != n;
        case URUZPRED_COMPARE_EQ: return p == n;
        case URUZPRED_COMPARE_LT: return p < n;
        case URUZPRED_COMPARE_GT: return p > n;
        case URUZPRED_COMPARE_LE: return p <= n;
        case URUZPRED_COMPARE_GE: return p >= n;
        default: return false;
    }
}

// Runs a growth step, turning an allocation failure into the filter's text.
template <typename Growth>
void Grow(Growth&& grow, const char* failure) {
    try {
        grow();
    } catch (const std::bad_alloc&) {
        throw URUZError(failure);
    } catch (const std::length_error&) {
        throw URUZError(failure);
    }
}

std::string_view Counted(const char* text, uint32_t length) {
    return text != nullptr && length != 0 ? std::string_view(text, length) : std::string_view();
}

}  // namespace

// Ends are tracked for a handler that is not a URUZStartElementHandler. The cast reads handler_
// and not the parameter, which is already moved from by then.
URUZFilterProcessor::URUZFilterProcessor(std::unique_ptr<URUZFilterEventHandler> handler,
                                         URUZPrefixResolver resolver, void* resolverUserData,
                                         bool anyNamespace)
    : handler_(std::move(handler)),
      resolver_(resolver),
      resolverUserData_(resolverUserData),
      tracksEnds_(dynamic_cast<const URUZStartElementHandler*>(handler_.get()) == nullptr),
      anyNamespace_(anyNamespace) {}

// The forms are rebuilt even after a failure, since they point into the steps just replaced;
// states are seeded only on success. BindNames has to run before elements come in: an unbound form
// keeps the number -1, which equals the -1 of a name no step uses.
uint32_t URUZFilterProcessor::Compile(const char* expression, uint32_t* errorStart, int32_t* errorEnd) {
    expression_ = expression;
    steps_.clear();
    const uint32_t status =
        URUZCompileSteps(expression, resolver_, resolverUserData_, steps_, errorStart, errorEnd);
    CompileForms();
    if (status == URUZFILTER_OK) Reset();
    return status;
}

// The forms and name lists borrow their texts from steps_, so steps_ may not change without a new
// run of this method.
void URUZFilterProcessor::CompileForms() {
    compiled_.assign(steps_.size(), CompiledStep{});
    localNames_.clear();
    spaces_.clear();
    anyElement_ = false;
    countsPositions_ = false;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const URUZStep& step = steps_[i];
        CompiledStep& form = compiled_[i];
        form.axis = step.axis;
        form.test = step.test;
        form.level = step.level;
        if (step.axis != URUZSTEP_TERMINAL && step.test != URUZSTEP_MATCH_ELEMENT) countsPositions_ = true;
        for (const URUZPredicate& predicate : step.predicates) {
            if (predicate.kind == URUZPRED_POSITION) countsPositions_ = true;
            CompiledPredicate compiled;
            compiled.kind = predicate.kind;
            compiled.compare = predicate.compare;
            compiled.number = predicate.number;
            compiled.named = predicate.name.has_value();
            if (compiled.named) {
                predicate.name->getLocalName(&compiled.local);
                if (predicate.name->getNamespace(&compiled.space) == 0) compiled.space = nullptr;
            }
            if (predicate.literal) compiled.literal = predicate.literal->c_str();
            form.predicates.push_back(compiled);
        }
        if (step.test == URUZSTEP_MATCH_ANY_NODE) anyElement_ = true;
        // Steps that stop here keep kNever, so an element step without a name matches nothing.
        if (step.test != URUZSTEP_MATCH_ELEMENT || !step.name) continue;
        const char* text = nullptr;
        uint32_t length = step.name->getLocalName(&text);
        form.local = Counted(text, length);
        // The name * is a wildcard: alone it takes every element, with a namespace every element
        // of that namespace. It raises anyElement_ and stays out of localNames_, since no list of
        // names could cover it.
        const bool star = form.local == "*";
        if (step.name->hasNamespace()) {
            text = nullptr;
            length = step.name->getNamespace(&text);
            form.space = Counted(text, length);
            if (std::find(spaces_.begin(), spaces_.end(), form.space) == spaces_.end())
                spaces_.push_back(form.space);
            form.nameTest = star ? NameTest::kNamespaceAny : NameTest::kQualified;
        } else {
            form.nameTest = star ? NameTest::kAny : NameTest::kLocal;
        }
        if (star) {
            anyElement_ = true;
        } else if (std::find(localNames_.begin(), localNames_.end(), form.local) == localNames_.end()) {
            localNames_.push_back(form.local);
        }
    }
}

// With no steps the set stays empty. Otherwise the first step is the seed, and its level serves as
// the depth to wait at.
void URUZFilterProcessor::Reset() {
    states_.clear();
    states_.shrink_to_fit();
    terminalStack_.clear();
    terminalStack_.shrink_to_fit();
    maxExpected_ = kNoDepth;
    occupied_ = kNoDepth;
    if (!steps_.empty()) AddState(steps_[0].level, 0);
}

void URUZFilterProcessor::AddState(int32_t depth, uint32_t step) {
    Grow(
        [&] {
            if (states_.capacity() - states_.size() < 2) states_.reserve(states_.size() + kStateGrowth);
            State state;
            // A first step for any depth has level -1, which is no depth to wait at, so it waits
            // at depth 1 and Eligible lets it take deeper elements.
            state.expectedDepth = (step == 0 && steps_[0].level == -1) ? 1 : depth;
            state.step = step;
            if (depth == -1 && countsPositions_) state.occurrenceStack.assign(kOccurrenceGrowth, 0);
            state.selfChain = IsSelfChainAxis(steps_[step].axis);
            state.anyDepth = steps_[step].level == -1;
            maxExpected_ = std::max(maxExpected_, state.expectedDepth);
            states_.push_back(std::move(state));
        },
        "addStepToList unable to allocate list\n");
}

inline bool URUZFilterProcessor::Eligible(const State& state, int32_t depth) const {
    return state.expectedDepth == depth || (state.expectedDepth < depth && state.anyDepth);
}

// Names are compared by the numbers the filter gave them, not by text. A step without a namespace
// refuses an element that has one, unless anyNamespace_ is set.
inline bool URUZFilterProcessor::NameMatches(uint32_t step, const URUZElementKey& key) const {
    const CompiledStep& form = compiled_[step];
    switch (form.nameTest) {
        case NameTest::kAny: return true;
        case NameTest::kLocal: return (!key.hasNamespace || anyNamespace_) && form.localId == key.localId;
        case NameTest::kNamespaceAny: return key.hasNamespace && form.spaceId == key.spaceId;
        case NameTest::kQualified:
            return key.hasNamespace && form.localId == key.localId && form.spaceId == key.spaceId;
        case NameTest::kNever: break;
    }
    return false;
}

inline bool URUZFilterProcessor::NodeTestPasses(uint32_t step, const URUZElementKey& key) const {
    const uint32_t test = compiled_[step].test;
    if (test == URUZSTEP_MATCH_ANY_NODE) return true;
    return test == URUZSTEP_MATCH_ELEMENT && NameMatches(step, key);
}

// A descendant-or-self state counts each depth apart: expected at 1, an element at depth 3 uses
// the counter at index 2. States on other axes have one counter. The first count is 1, as a
// predicate such as [1] needs.
inline uint32_t URUZFilterProcessor::TakePosition(State& state, int32_t depth) {
    // Nothing reads the count.
    if (!countsPositions_) return 0;
    const int32_t offset = depth - state.expectedDepth;
    if (compiled_[state.step].axis == URUZSTEP_DESCENDANT_OR_SELF_AXIS && offset >= 0) {
        const size_t at = static_cast<size_t>(offset);
        if (at >= state.occurrenceStack.size()) {
            Grow(
                [&] {
                    size_t size = state.occurrenceStack.size() + kOccurrenceGrowth;
                    // One step of growth may not reach the index: with 10 counters and index 25, a
                    // size of 20 is too small and becomes 45.
                    if (size <= at) size += at;
                    state.occurrenceStack.resize(size, 0);
                },
                "Unable to allocate occurence stack\n");
        }
        occupied_ = std::max(occupied_, depth);
        return ++state.occurrenceStack[at];
    }
    return ++state.occurrences;
}
// Must get the same state and depth as the TakePosition it takes back, which also made sure that
// the counter exists. occupied_ stays raised; it is just an upper bound.
void URUZFilterProcessor::UndoPosition(State& state, int32_t depth) {
    if (!countsPositions_) return;
    const int32_t offset = depth - state.expectedDepth;
    if (compiled_[state.step].axis == URUZSTEP_DESCENDANT_OR_SELF_AXIS && offset >= 0) {
        --state.occurrenceStack[static_cast<size_t>(offset)];
    } else {
        --state.occurrences;
    }
}

// The order of the predicates decides what is counted. For x[@a][2], an x without a fails before
// positionMet is set, and StartElement takes its count back; the second x with a then has position
// 2. For x[2][@a] an x without a counts too, as the position is read first.
inline bool URUZFilterProcessor::PredicatesHold(const CompiledStep& step, uint32_t position,
                                                const URUZAttributes* attributes,
                                                bool& positionMet) const {
    for (const CompiledPredicate& predicate : step.predicates) {
        if (predicate.kind == URUZPRED_POSITION) {
            positionMet = true;
            if (!Compare(predicate.compare, position, predicate.number)) return false;
            continue;
        }
        // A predicate of another kind, or one on attributes when none are given, fails the step
        // rather than being passed over.
        if (predicate.kind != URUZPRED_ATTRIBUTE || attributes == nullptr || !predicate.named)
            return false;
        if (!attributes->hasAttribute(predicate.local, predicate.space)) return false;
        if (predicate.literal != nullptr) {
            const bool equal =
                attributes->hasAttributeValue(predicate.local, predicate.space, predicate.literal);
            if (equal != (predicate.compare == URUZPRED_COMPARE_EQ)) return false;
        }
    }
    return true;
}

// One element may complete the expression through several states, but the handler is called once,
// and the returned status is that call's, or 0 without a call. The step list has to end in a
// terminal step, because next is used as an index without a bound check.
uint32_t URUZFilterProcessor::StartElement(int32_t d, const URUZName& name, const URUZElementKey& key,
                                           const URUZAttributes* attributes) {
    const size_t present = states_.size();
    bool delivered = false;
    uint32_t status = 0;
    // States added in this loop wait for later nodes, so present keeps them from being tried on
    // this element. The state is reached by index throughout, as AddState may move the vector's
    // storage and a reference would dangle.
    for (size_t i = 0; i < present; ++i) {
        if (!Eligible(states_[i], d)) continue;
        const uint32_t stepIndex = states_[i].step;
        const CompiledStep& step = compiled_[stepIndex];
        if (!NodeTestPasses(stepIndex, key)) continue;
        const uint32_t position = TakePosition(states_[i], d);
        bool positionMet = false;
        if (!PredicatesHold(step, position, attributes, positionMet)) {
            if (!positionMet) UndoPosition(states_[i], d);
            continue;
        }
        uint32_t next = stepIndex + 1;
        bool matched = true;
        if (states_[i].selfChain) {
            // Steps on the descendant-or-self and self axes that follow may
            // be taken by this same element.
            while (next < compiled_.size() && IsSelfChainAxis(compiled_[next].axis)) {
                const CompiledStep& chained = compiled_[next];
                if (!NodeTestPasses(next, key)) {
                    // A self step whose node test this element fails can be taken by no other, so
                    // the match ends. A descendant-or-self step may still be taken further down
                    // and becomes the next state.
                    if (chained.axis == URUZSTEP_UNKNOWN_AXIS) matched = false;
                    break;
                }
                bool met = false;
                if (!PredicatesHold(chained, position, attributes, met)) break;
                ++next;
            }
        }
        if (!matched) continue;
        if (compiled_[next].axis == URUZSTEP_TERMINAL) {
            if (!delivered) {
                delivered = true;
                if (tracksEnds_) Grow(
                    [&] {
                        if (terminalStack_.capacity() - terminalStack_.size() <= 2) {
                            terminalStack_.reserve(terminalStack_.size() + kTerminalGrowth);
                        }
                        terminalStack_.push_back(d);
                    },
                    "Unable to allocate terminal stack\n");
                status = handler_->startElement(name, attributes);
            }
            continue;
        }
        // After a match at depth 3, a following-sibling step waits at 3 and a step on another axis
        // at 4.
        const int32_t expected = compiled_[next].axis == URUZSTEP_FOLLOWING_SIBLING_AXIS ? d : d + 1;
        // Keeps nested matches from piling up states. For two any-depth steps a and b, an a at
        // depth 1 adds b waiting at 2; an a nested at depth 2 needs no second one, since that b
        // also takes depth 3.
        const bool anyDepthBelow = d > states_[i].expectedDepth && compiled_[next].level == -1;
        bool exists = false;
        for (const State& other : states_) {
            if (other.step != next) continue;
            if (anyDepthBelow || other.expectedDepth == expected) {
                exists = true;
                break;
            }
        }
        if (!exists) AddState(expected, next);
    }
    return status;
}

uint32_t URUZFilterProcessor::EndElement(int32_t d, const URUZName& name) {
    uint32_t status = 0;
    if (!terminalStack_.empty() && terminalStack_.back() == d) {
        terminalStack_.pop_back();
        status = handler_->endElement(name);
    }
    // No state lies below the element and no count is kept: nothing changes.
    if (maxExpected_ <= d && !countsPositions_ && !states_.empty()) return status;
    // After an element at depth 2 ends, states waiting at 3 were for its children and go; those at
    // 2 stay for its siblings.
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [d](const State& s) { return s.expectedDepth > d; }),
                  states_.end());
    maxExpected_ = kNoDepth;
    for (State& state : states_) {
        maxExpected_ = std::max(maxExpected_, state.expectedDepth);
        if (state.occurrenceStack.empty()) continue;
        // The counts of the depths below the element start over; none is
        // kept above occupied_, so the clearing ends there.
        const int32_t offset = d - state.expectedDepth;
        // The count at d itself stays, since siblings may follow. For a state expected at 1, with
        // d 3 and occupied_ 4, from is 3 and to is 4, so only the counter of depth 4 is cleared.
        // The 64-bit sums cannot overflow when occupied_ is kNoDepth; to is then negative and
        // nothing is cleared.
        const int64_t from = offset < 0 ? 0 : int64_t{offset} + 1;
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(state.occurrenceStack.size()),
                                             int64_t{occupied_} - state.expectedDepth + 1);
        if (from < to) {
            std::fill(state.occurrenceStack.begin() + static_cast<std::ptrdiff_t>(from),
                      state.occurrenceStack.begin() + static_cast<std::ptrdiff_t>(to), 0u);
        }
    }
    occupied_ = std::min(occupied_, d);
    if (states_.empty() && !steps_.empty()) AddState(steps_[0].level, 0);
    return status;
}

// Serves the three non-element events. The first state that passes wins. A position once taken is
// kept even when a predicate then fails, so that the next node gets the following number; a
// predicate that is not on the position fails.
URUZFilterProcessor::State* URUZFilterProcessor::LeafState(int32_t depth, uint32_t test,
                                                           const char* target, uint32_t& position) {
    // The node lies one level below the element that encloses it.
    const int32_t d = depth + 1;
    for (State& state : states_) {
        if (!Eligible(state, d)) continue;
        const URUZStep& step = steps_[state.step];
        if (step.test != URUZSTEP_MATCH_ANY_NODE && step.test != test) continue;
        if (test == URUZSTEP_MATCH_PROCESSING_INSTRUCTION_NODE && step.test == test && step.name &&
            (target == nullptr || !step.name->isQualifiedName(target))) {
            continue;
        }
        position = TakePosition(state, d);
        bool holds = true;
        for (const URUZPredicate& predicate : step.predicates) {
            if (predicate.kind != URUZPRED_POSITION || !Compare(predicate.compare, position, predicate.number)) {
                holds = false;
                break;
            }
        }
        if (holds) return &state;
    }
    return nullptr;
}

// A step that takes text turns counting on in CompileForms, so the position handed on starts at 1.
uint32_t URUZFilterProcessor::Characters(int32_t depth, const char* text, size_t length) {
    uint32_t position = 0;
    if (LeafState(depth, URUZSTEP_MATCH_TEXT_NODE, nullptr, position) == nullptr) return 0;
    return handler_->characters(text, length, position);
}

uint32_t URUZFilterProcessor::ProcessingInstruction(int32_t depth, const char* target, const char* data,
                                                   size_t length) {
    uint32_t position = 0;
    if (LeafState(depth, URUZSTEP_MATCH_PROCESSING_INSTRUCTION_NODE, target, position) == nullptr) return 0;
    return handler_->processingInstruction(target, data, length);
}

uint32_t URUZFilterProcessor::Comment(int32_t depth, const char* text, size_t length) {
    uint32_t position = 0;
    if (LeafState(depth, URUZSTEP_MATCH_COMMENT_NODE, nullptr, position) == nullptr) return 0;
    return handler_->comment(text, length, position);
}
