// libFuzzer harness of the path-filter compiler: the input, up to its first
// NUL, is added as an expression (with a resolver that knows one prefix);
// when it compiles, a small fixed document is fed through the filter so that
// the compiled steps run too. Every answer must be one of the filter's codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filter/uruz_compiler.h"
#include "filter/uruz_filter.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Resolve(void*, const char* prefix, const char*, const char** ns) {
    if (std::strcmp(prefix, "p") == 0) *ns = "urn:p";
}

class Counter : public URUZFilterEventHandler {
public:
    explicit Counter(int& n) : n_(n) {}
    uint32_t startElement(const URUZName&, const URUZAttributes*) override { return ++n_, 0; }
    uint32_t endElement(const URUZName&) override { return --n_, 0; }

private:
    int& n_;
};

class Attributes : public URUZAttributes {
public:
    bool hasAttribute(const char* local, const char*) const override { return std::strcmp(local, "x") == 0; }
    bool hasAttributeValue(const char* local, const char*, const char* value) const override {
        return hasAttribute(local, nullptr) && std::strcmp(value, "1") == 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string expression(reinterpret_cast<const char*>(data),
                                 strnlen(reinterpret_cast<const char*>(data), size));
    std::vector<URUZToken> tokens;
    uint32_t start = 0;
    int32_t end = 0;
    try {
        const uint32_t code = URUZTokenize(expression.c_str(), tokens, &start, &end);
        Check(code == 0 || code == 1 || code == 3 || code == 4 || code == 7);
        if (code != 0) Check(end >= 0 && static_cast<size_t>(end) <= expression.size() && start <= uint32_t(end));
    } catch (const URUZError&) {
    }

    URUZFilter filter(Resolve, nullptr);
    int open = 0;
    const uint32_t status = filter.AddExpression(expression.c_str(), new Counter(open));
    Check(status <= URUZFILTER_UNRESOLVED_PREFIX && status != URUZFILTER_NO_MEMORY && status != 5);
    if (status != URUZFILTER_OK) {
        filter.GetLastCompileError(&start, &end);
        Check(end <= static_cast<int32_t>(expression.size()));
        return 0;
    }
    const URUZUtilName r("r"), a("a"), b("urn:p^b^p"), c("c");
    const Attributes attributes;
    filter.Start();
    filter.startElement(r, &attributes);
    for (int i = 0; i < 3; ++i) {
        filter.startElement(a, nullptr);
        filter.characters("t", 1);
        filter.startElement(b, &attributes);
        filter.comment("c", 1);
        filter.processingInstruction("go", "", 0);
        filter.endElement(b);
        filter.startElement(c, &attributes);
        filter.endElement(c);
        filter.endElement(a);
    }
    filter.endElement(r);
    filter.End();
    Check(open == 0);
    return 0;
}
