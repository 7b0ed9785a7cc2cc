// The filter: options, expressions and their processors, and the pass of each
// event over the processors in the order their expressions were added.
#include "filter/uruz_filter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "filter/uruz_processor.h"

URUZFilter::URUZFilter() = default;

URUZFilter::URUZFilter(URUZPrefixResolver resolver, void* resolverUserData)
    : resolver_(resolver), resolverUserData_(resolverUserData) {}

URUZFilter::~URUZFilter() = default;

namespace {

uint32_t* OptionSlot(uint32_t option, uint32_t& separator, uint32_t& option1, uint32_t& anyNamespace,
                     uint32_t& reserved) {
    switch (option) {
        case URUZFILTER_OPTION_SEPARATOR: return &separator;
        case URUZFILTER_OPTION_1: return &option1;
        case URUZFILTER_OPTION_ANY_NAMESPACE: return &anyNamespace;
        case URUZFILTER_OPTION_RESERVED: return &reserved;
        default: return nullptr;
    }
}

}  // namespace

uint32_t URUZFilter::SetFilterOption(uint32_t option, uint32_t value) {
    uint32_t* slot = OptionSlot(option, separator_, option1_, anyNamespace_, optionReserved_);
    if (slot == nullptr) return URUZFILTER_BAD_ARGUMENT;
    *slot = value;
    return URUZFILTER_OK;
}

uint32_t URUZFilter::GetFilterOption(uint32_t option, uint32_t* value) const {
    auto& self = const_cast<URUZFilter&>(*this);
    const uint32_t* slot =
        OptionSlot(option, self.separator_, self.option1_, self.anyNamespace_, self.optionReserved_);
    if (slot == nullptr || value == nullptr) return URUZFILTER_BAD_ARGUMENT;
    *value = *slot;
    return URUZFILTER_OK;
}

uint32_t URUZFilter::AddExpression(const char* expression, URUZFilterEventHandler* handler) {
    return AddExpression(expression, std::unique_ptr<URUZFilterEventHandler>(handler));
}

uint32_t URUZFilter::AddExpression(const char* expression,
                                   std::unique_ptr<URUZFilterEventHandler> handler) {
    if (expression == nullptr || handler == nullptr) return URUZFILTER_BAD_ARGUMENT;
    std::unique_ptr<URUZFilterProcessor> processor;
    try {
        processor = std::make_unique<URUZFilterProcessor>(std::move(handler), resolver_,
                                                          resolverUserData_, anyNamespace_ == 1);
        const uint32_t status = processor->Compile(expression, &errorStart_, &errorEnd_);
        if (status != URUZFILTER_OK) return status;
    } catch (...) {
        return URUZFILTER_COMPILE_EXCEPTION;
    }
    try {
        if (processors_.size() == processors_.capacity()) {
            processors_.reserve(std::max<size_t>(processors_.capacity() * 3 / 2, 5));
        }
        processors_.push_back(std::move(processor));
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
    for (auto& processor : processors_) processor->Reset();
    return URUZFILTER_OK;
}

const char* URUZFilter::GetCurrentExpression() const {
    if (current_ < 0 || static_cast<size_t>(current_) >= processors_.size()) return nullptr;
    return processors_[static_cast<size_t>(current_)]->expression();
}

template <typename Event>
uint32_t URUZFilter::Pass(Event&& event) {
    // The index is cleared however the pass ends, a throwing handler included.
    struct Clear {
        int32_t& index;
        ~Clear() { index = -1; }
    } clear{current_};
    uint32_t status = 0;
    for (size_t i = 0; i < processors_.size(); ++i) {
        current_ = static_cast<int32_t>(i);
        status = event(*processors_[i]);
        if (status != 0) break;
    }
    return status;
}

uint32_t URUZFilter::startElement(const URUZName& name, const URUZAttributes* attributes) {
    const char* local = nullptr;
    (void)name.getLocalName(&local);
    return Pass([&](URUZFilterProcessor& p) { return p.startElement(name, attributes); });
}

uint32_t URUZFilter::endElement(const URUZName& name) {
    return Pass([&](URUZFilterProcessor& p) { return p.endElement(name); });
}

uint32_t URUZFilter::characters(const char* text, size_t length, uint32_t /*position*/) {
    return Pass([&](URUZFilterProcessor& p) { return p.characters(text, length, 0); });
}

uint32_t URUZFilter::processingInstruction(const char* target, const char* data, size_t length) {
    return Pass([&](URUZFilterProcessor& p) { return p.processingInstruction(target, data, length); });
}

uint32_t URUZFilter::comment(const char* text, size_t length, uint32_t /*position*/) {
    return Pass([&](URUZFilterProcessor& p) { return p.comment(text, length, 0); });
}
