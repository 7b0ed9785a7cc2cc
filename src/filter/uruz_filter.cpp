// The filter: options, expressions and their processors, and the pass of each
// event over the processors in the order their expressions were added.
#include "filter/uruz_filter.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <new>
#include <utility>

#include "filter/uruz_processor.h"

// Element events are routed rather than offered to every processor: a start looks its local name
// up in a hash table for the processors whose steps name it or take any name, and an end goes to
// those whose reach lies above the current depth. Text, comments and processing instructions go to
// all. Pass runs each of these deliveries and keeps current_, the skews and the reaches in step
// when a handler stops the event or throws. Adding an expression builds a new table before it
// changes the old one. Start has to run before a further document so that depths count from zero
// again.
URUZFilter::URUZFilter() = default;

URUZFilter::URUZFilter(URUZPrefixResolver resolver, void* resolverUserData)
    : resolver_(resolver), resolverUserData_(resolverUserData) {}

URUZFilter::~URUZFilter() = default;

// The stored value of an option; null for an id outside the list.
template <typename Filter>
auto* URUZFilter::OptionSlot(Filter& filter, uint32_t option) {
    switch (option) {
        case URUZFILTER_OPTION_SEPARATOR: return &filter.separator_;
        case URUZFILTER_OPTION_1: return &filter.option1_;
        case URUZFILTER_OPTION_ANY_NAMESPACE: return &filter.anyNamespace_;
        case URUZFILTER_OPTION_RESERVED: return &filter.optionReserved_;
        // The cast gives this branch the same pointer type as the others, const or not, which the
        // deduced return type requires.
        default: return static_cast<decltype(&filter.separator_)>(nullptr);
    }
}

uint32_t URUZFilter::SetFilterOption(uint32_t option, uint32_t value) {
    uint32_t* slot = OptionSlot(*this, option);
    if (slot == nullptr) return URUZFILTER_BAD_ARGUMENT;
    *slot = value;
    return URUZFILTER_OK;
}

uint32_t URUZFilter::GetFilterOption(uint32_t option, uint32_t* value) const {
    const uint32_t* slot = OptionSlot(*this, option);
    if (slot == nullptr || value == nullptr) return URUZFILTER_BAD_ARGUMENT;
    *value = *slot;
    return URUZFILTER_OK;
}

uint32_t URUZFilter::AddExpression(const char* expression, URUZFilterEventHandler* handler) {
    // Ownership is taken before anything is checked, so a refusal in the other overload still
    // destroys the handler.
    return AddExpression(expression, std::unique_ptr<URUZFilterEventHandler>(handler));
}

uint32_t URUZFilter::AddExpression(const char* expression,
                                   std::unique_ptr<URUZFilterEventHandler> handler) {
    if (expression == nullptr || handler == nullptr) return URUZFILTER_BAD_ARGUMENT;
    std::unique_ptr<URUZFilterProcessor> processor;
    try {
        // The option is read now, so changing it later leaves this processor as it was; a value
        // other than 1, such as 2, counts as off.
        processor = std::make_unique<URUZFilterProcessor>(std::move(handler), resolver_,
                                                          resolverUserData_, anyNamespace_ == 1);
        const uint32_t status = processor->Compile(expression, &errorStart_, &errorEnd_);
        // Returning here destroys the processor and with it the handler; the list and the dispatch
        // table are still untouched.
        if (status != URUZFILTER_OK) return status;
    } catch (...) {
        // An allocation failure thrown while compiling also ends here, not in the bad_alloc branch
        // below.
        return URUZFILTER_COMPILE_EXCEPTION;
    }
    try {
        // Growth is by half with a floor of 5, so exact reservations give capacities 5, 7, 10, 15.
        if (processors_.size() == processors_.capacity()) {
            processors_.reserve(std::max<size_t>(processors_.capacity() * 3 / 2, 5));
        }
        const size_t count = processors_.size() + 1;
        // Everything that can run out of memory happens before the members change, so the
        // push_backs further down have room and a failure leaves the filter as it was. Reserving
        // ending_ also lets an element end fill it without allocating.
        reach_.reserve(count);
        skew_.reserve(count);
        ending_.reserve(count);
        std::vector<const URUZFilterProcessor*> all;
        all.reserve(count);
        for (const auto& p : processors_) all.push_back(p.get());
        all.push_back(processor.get());
        Dispatch dispatch = MakeDispatch(all);
        // Nothing below throws.
        dispatch_ = std::move(dispatch);
        // The ids are indexes into dispatch_.named and dispatch_.spaces, the same ones
        // startElement puts in its key, so dispatch_ must already be the new table when names are
        // bound.
        const auto idOf = [&](std::string_view text, bool space) {
            int32_t id = -1;
            if (space) {
                id = SpaceId(text);
            } else {
                ProcessorsNamed(text, id);
            }
            return id;
        };
        for (const auto& p : processors_) p->BindNames(idOf);
        processor->BindNames(idOf);
        // Added during a document, it starts at depth 0.
        skew_.push_back(-depth_);
        // The reach of 0 agrees with the bit set in bucket 0 below; UpdateReach then moves both to
        // the real value, which it can only do once the processor is in the list.
        reach_.push_back(0);
        if (processors_.size() < kBucketedProcessors)
            reachBuckets_[0] |= uint64_t{1} << processors_.size();
        processors_.push_back(std::move(processor));
        UpdateReach(processors_.size() - 1);
    } catch (const std::bad_alloc&) {
        return URUZFILTER_NO_MEMORY;
    } catch (const std::length_error&) {
        return URUZFILTER_NO_MEMORY;
    }
    return URUZFILTER_OK;
}

uint32_t URUZFilter::GetLastCompileError(uint32_t* start, int32_t* end) {
    if (start != nullptr) *start = errorStart_;
    if (end != nullptr) *end = errorEnd_;
    errorStart_ = 0;
    errorEnd_ = -1;
    return URUZFILTER_OK;
}

uint32_t URUZFilter::Start() {
    // Resetting comes first because UpdateReach reads Watch() from each processor.
    for (auto& processor : processors_) processor->Reset();
    depth_ = 0;
    // UpdateReach can only raise this bound, so it is lowered before the loop rebuilds it.
    maxReach_ = 0;
    for (size_t i = 0; i < processors_.size(); ++i) {
        skew_[i] = 0;
        UpdateReach(i);
    }
    return URUZFILTER_OK;
}

inline void URUZFilter::UpdateReach(size_t i) {
    // A processor's own depth is depth_ + skew_[i], so Watch() lies above it exactly when this
    // difference lies above depth_. With Watch() 3 and skew -2 the reach is 5, so ends at filter
    // depths up to 4 concern it.
    const int32_t reach = processors_[i]->Watch() - skew_[i];
    if (reach != reach_[i]) {
        // Beyond 64 processors the buckets are no longer kept up, and EndReaching scans reach_
        // instead.
        if (processors_.size() <= kBucketedProcessors) {
            const size_t from = ReachBucket(reach_[i]), to = ReachBucket(reach);
            if (from != to) {
                const uint64_t bit = uint64_t{1} << i;
                reachBuckets_[from] &= ~bit;
                reachBuckets_[to] |= bit;
            }
        }
        reach_[i] = reach;
    }
    maxReach_ = std::max(maxReach_, reach);
}

const char* URUZFilter::GetCurrentExpression() const {
    if (current_ < 0 || static_cast<size_t>(current_) >= processors_.size()) return nullptr;
    return processors_[static_cast<size_t>(current_)]->expression();
}

namespace {

// The length and three letters spread element names well enough; a probe
// compares whole names.
uint32_t NameHash(std::string_view text) {
    const size_t n = text.size();
    // An empty name has no last letter to read.
    if (n == 0) return 0;
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(text[i])); };
    // Names can share a hash: "state" and "skate" agree in length and in first, middle and last
    // letter. That is why a probe ends with a full comparison.
    const uint32_t mixed = static_cast<uint32_t>(n) ^ (at(0) << 6) ^ (at(n / 2) << 13) ^ (at(n - 1) << 20);
    return (mixed * 2654435761u) >> 7;
}

}  // namespace

URUZFilter::Dispatch URUZFilter::MakeDispatch(const std::vector<const URUZFilterProcessor*>& processors) {
    Dispatch d;
    for (uint32_t i = 0; i < processors.size(); ++i) {
        d.all.push_back(i);
        if (processors[i]->AnyElement()) d.anyName.push_back(i);
    }
    for (uint32_t i = 0; i < processors.size(); ++i) {
        for (const std::string_view local : processors[i]->MatchesNamed()) {
            auto entry = std::find_if(d.named.begin(), d.named.end(),
                                      [&](const NamedProcessors& n) { return n.local == local; });
            if (entry == d.named.end()) {
                d.named.push_back(NamedProcessors{std::string(local), {}});
                entry = d.named.end() - 1;
            }
            // Since i ascends, the lists come out sorted, as the set_union below requires.
            entry->processors.push_back(i);
        }
        for (const std::string_view space : processors[i]->NamespacesNamed()) {
            if (std::find(d.spaces.begin(), d.spaces.end(), space) == d.spaces.end())
                d.spaces.emplace_back(space);
        }
    }
    for (NamedProcessors& entry : d.named) {
        std::vector<uint32_t> merged;
        merged.reserve(entry.processors.size() + d.anyName.size());
        // With {0, 3} naming the element and {1, 3} taking any name, the result is {0, 1, 3}:
        // expression order is kept and processor 3 is not run twice.
        std::set_union(entry.processors.begin(), entry.processors.end(), d.anyName.begin(),
                       d.anyName.end(), std::back_inserter(merged));
        entry.processors = std::move(merged);
    }
    // The size stays a power of two so that a mask can replace the modulo; 5 names need 20 slots
    // and get 32. The free slots also guarantee that a probe for an unknown name ends.
    size_t size = 16;
    while (size < 4 * d.named.size()) size *= 2;
    d.slots.assign(size, Dispatch::Slot{});
    for (size_t n = 0; n < d.named.size(); ++n) {
        const uint32_t hash = NameHash(d.named[n].local);
        size_t at = hash & (size - 1);
        while (d.slots[at].named >= 0) at = (at + 1) & (size - 1);
        d.slots[at] = Dispatch::Slot{static_cast<int32_t>(n), hash};
    }
    return d;
}

inline const std::vector<uint32_t>& URUZFilter::ProcessorsNamed(std::string_view local, int32_t& id) const {
    id = -1;
    const size_t mask = dispatch_.slots.size() - 1;
    // Before the first expression there are no slots and the mask above has wrapped round, so it
    // must not be used.
    if (dispatch_.slots.empty()) return dispatch_.anyName;
    const uint32_t hash = NameHash(local);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Dispatch::Slot& slot = dispatch_.slots[at];
        if (slot.named < 0) return dispatch_.anyName;
        if (slot.hash != hash) continue;
        const int32_t n = slot.named;
        const NamedProcessors& entry = dispatch_.named[static_cast<size_t>(n)];
        if (entry.local == local) {
            id = n;
            return entry.processors;
        }
    }
}

inline int32_t URUZFilter::SpaceId(std::string_view space) const {
    for (size_t i = 0; i < dispatch_.spaces.size(); ++i) {
        if (dispatch_.spaces[i] == space) return static_cast<int32_t>(i);
    }
    // No step names this namespace.
    return -1;
}

template <typename Event>
uint32_t URUZFilter::Pass(const std::vector<uint32_t>& listed, int32_t step, Event&& event) {
    // The index is cleared however the pass ends, a throwing handler included.
    struct Clear {
        int32_t& index;
        ~Clear() { index = -1; }
    } clear{current_};
    // The processors after the one that stopped the pass (or raised) miss
    // the event: their depth stays where it was.
    const auto missFrom = [&](size_t i) {
        // Watch() may have changed before the handler stopped or threw, so the reach is refreshed
        // on this path too.
        UpdateReach(i);
        if (step != 0) {
            for (size_t j = i + 1; j < processors_.size(); ++j) {
                // If a start brings depth_ to 4 and processor 1 stops it, processor 2 goes from
                // skew 0 to -1 and stays at depth 3. This covers all later processors, listed or
                // not.
                skew_[j] -= step;
                UpdateReach(j);
            }
        }
    };
    for (const uint32_t i : listed) {
        current_ = static_cast<int32_t>(i);
        uint32_t status = 0;
        try {
            // The processor gets its own depth, which differs from depth_ if it was added in
            // mid-document or missed events.
            status = event(*processors_[i], depth_ + skew_[i]);
        } catch (...) {
            missFrom(i);
            throw;
        }
        UpdateReach(i);
        if (status != 0) {
            missFrom(i);
            return status;
        }
    }
    return 0;
}

uint32_t URUZFilter::startElement(const URUZName& name, const URUZAttributes* attributes) {
    URUZElementKey key(name);
    const std::vector<uint32_t>& listed = ProcessorsNamed(key.local, key.localId);
    // This comes before the early return because the matching end lowers depth_ whether or not a
    // processor saw the start.
    ++depth_;
    // Most elements are named by no step.
    if (listed.empty()) return 0;
    if (key.hasNamespace) key.spaceId = SpaceId(key.space);
    return Pass(listed, 1, [&](URUZFilterProcessor& p, int32_t depth) {
        return p.StartElement(depth, name, key, attributes);
    });
}

uint32_t URUZFilter::EndReaching(const URUZName& name) {
    // Only the processors whose states or open matches reach this depth.
    ending_.clear();
    const int32_t* reach = reach_.data();
    // A negative depth_, from more ends than starts, cannot index a bucket and takes the scan
    // below.
    if (processors_.size() <= kBucketedProcessors && depth_ >= 0) {
        // Every processor it reaches lies in a bucket from depth_ + 1 (or
        // the last) up to that of maxReach_; the others lie at depth_ or
        // below, so maxReach_ becomes the highest of the few buckets below
        // that are not empty, or a bound under them.
        const int32_t last = kReachBuckets - 1;
        uint64_t mask = 0;
        for (int32_t b = std::min(depth_ + 1, last), top = std::min(maxReach_, last); b <= top; ++b)
            mask |= reachBuckets_[static_cast<size_t>(b)];
        // Taking the lowest set bit first lists the processors in expression order.
        for (; mask != 0; mask &= mask - 1) {
            const uint32_t i = static_cast<uint32_t>(std::countr_zero(mask));
            // The last bucket holds every reach from 63 up, so the exact value decides: at depth
            // 70, reaches 65 and 80 share it and only 80 qualifies.
            if (reach[i] > depth_) ending_.push_back(i);
        }
        int32_t rest = depth_;
        if (depth_ < last) {
            // At depth 10 this looks at buckets 10 down to 7; if they are empty, 6 bounds the
            // rest. A bound that is too high costs an extra call of EndReaching, while one too low
            // would lose an end.
            rest = std::max(depth_ - 4, 0);
            for (int32_t b = depth_; b > rest; --b) {
                if (reachBuckets_[static_cast<size_t>(b)] != 0) {
                    rest = b;
                    break;
                }
            }
        }
        // This must precede Pass, whose UpdateReach calls raise the bound again for the processors
        // being ended.
        maxReach_ = rest;
    } else {
        int32_t rest = 0;  // the largest reach of the others
        for (uint32_t i = 0, n = static_cast<uint32_t>(processors_.size()); i < n; ++i) {
            if (reach[i] > depth_) {
                ending_.push_back(i);
            } else {
                rest = std::max(rest, reach[i]);
            }
        }
        maxReach_ = rest;
    }
    // depth_ still counts the ending element here. A processor that misses the end gains 1 in
    // skew, which the decrement after the pass cancels: depth 4 with skew 0 becomes 3 with skew 1.
    const uint32_t status = Pass(ending_, -1, [&](URUZFilterProcessor& p, int32_t depth) {
        return p.EndElement(depth, name);
    });
    --depth_;
    return status;
}

uint32_t URUZFilter::characters(const char* text, size_t length, uint32_t /*position*/) {
    // Step 0 leaves the skews alone when a handler stops the pass, since text does not change the
    // depth.
    return Pass(dispatch_.all, 0, [&](URUZFilterProcessor& p, int32_t depth) {
        return p.Characters(depth, text, length);
    });
}

uint32_t URUZFilter::processingInstruction(const char* target, const char* data, size_t length) {
    return Pass(dispatch_.all, 0, [&](URUZFilterProcessor& p, int32_t depth) {
        return p.ProcessingInstruction(depth, target, data, length);
    });
}

uint32_t URUZFilter::comment(const char* text, size_t length, uint32_t /*position*/) {
    return Pass(dispatch_.all, 0, [&](URUZFilterProcessor& p, int32_t depth) {
        return p.Comment(depth, text, length);
    });
}
