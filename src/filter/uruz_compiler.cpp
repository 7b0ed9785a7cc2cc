// Lexer, tokenizer and compiler of path-filter expressions.
#include "filter/uruz_compiler.h"

const char* URUZTokenName(uint32_t kind) {
    switch (kind) {
#define URUZ_TOKEN(name, code) \
    case code: return #name;
#include "filter/uruz_tokens.def"
        default: return "";
    }
}

uint32_t URUZCompileSteps(const char* /*expression*/, URUZPrefixResolver /*resolver*/,
                          void* /*resolverUserData*/, std::vector<URUZStep>& steps,
                          uint32_t* errorStart, int32_t* errorEnd) {
    *errorStart = 0;
    *errorEnd = -1;
    steps.clear();
    return URUZFILTER_NOT_SUPPORTED;
}
