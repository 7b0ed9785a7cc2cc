// The path-filter expression language: the lexer (one token from a
// position), the tokenizer (a state machine over the tokens that decides what
// may follow what and tags each token) and the compiler that turns the tagged
// tokens into location steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filter/uruz_filter.h"
#include "filter/uruz_steps.h"

enum URUZTokenKind : uint32_t {
#define URUZ_TOKEN(name, code) name = code,
#include "filter/uruz_tokens.def"
};

// The name of a token kind as diagnostics print it; "" for an unknown code.
const char* URUZTokenName(uint32_t kind);

enum URUZTokenizerState : uint32_t {
    uruz_sInit = 0,
    uruz_sStartAbsPath = 1,
    uruz_sStartStep = 2,
    uruz_sNodeMatch = 3,
    uruz_sFunc = 4,
    uruz_sStartOrdPred = 5,
    uruz_sStartFuncPred = 10,
    uruz_sStartAttrPred = 11,
    uruz_sEqualsLit = 12,
    uruz_sNotEqualsLit = 13,
    uruz_sEndsPred = 16,
    uruz_sBeginsPred = 17,
    uruz_sStartVarPred = 18,
    uruz_sStartPathPred = 19,
    uruz_sError = 255,
};

enum URUZValueType : uint32_t { URUZVALUE_NONE = 0, URUZVALUE_NUMBER = 1, URUZVALUE_TEXT = 2 };

struct URUZToken {
    uint32_t kind = uruz_tIllegal;
    uint32_t tag = 0;    // the tokenizer state recorded with the token
    uint32_t start = 0;  // byte offsets in the expression
    uint32_t end = 0;
    uint32_t valueType = URUZVALUE_NONE;
    std::string text;
    int32_t number = 0;
};

// One token of `text` (NUL-terminated) from byte offset `at`; `next` is the
// offset after it. Throws URUZError on malformed UTF-8.
URUZToken URUZLex(const char* text, uint32_t at, uint32_t& next);

// Tokenizes a whole expression. Answers 0 with the tagged tokens, or the
// tokenizer's internal code (1, 3, 4 or 7) with the offending token's offsets.
uint32_t URUZTokenize(const char* expression, std::vector<URUZToken>& tokens, uint32_t* errorStart,
                      int32_t* errorEnd);

// Compiles an expression into steps. Answers URUZFILTER_OK,
// URUZFILTER_SYNTAX_ERROR, URUZFILTER_NOT_SUPPORTED or
// URUZFILTER_UNRESOLVED_PREFIX; the error offsets start as 0 and -1.
uint32_t URUZCompileSteps(const char* expression, URUZPrefixResolver resolver, void* resolverUserData,
                          std::vector<URUZStep>& steps, uint32_t* errorStart, int32_t* errorEnd);
