// Lexer, tokenizer and compiler of path-filter expressions.
#include "filter/uruz_compiler.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "filter/xml_char_classes.h"

using orvl::filter::DecodeUtf8;

// The cases are generated from the token list in the .def file, so a token added there gets its
// name here without further work. Two entries with the same code would be duplicate case labels
// and not compile. An unknown code gives an empty string, not null.
const char* URUZTokenName(uint32_t kind) {
    switch (kind) {
#define URUZ_TOKEN(name, code) \
    case code: return #name;
#include "filter/uruz_tokens.def"
        default: return "";
    }
}

namespace {

// ---------------------------------------------------------------- lexer --

struct Word {
    const char* text;
    uint32_t kind;
};

// The lexer walks these tables from the front and takes the first text that matches. An entry
// whose text begins another entry's text must therefore come after the longer one in the axis and
// node tables, or the longer one is never reached.
constexpr Word kOperatorWords[] = {
#define URUZ_WORD_TOKEN(name, code, text) {text, name},
#include "filter/uruz_tokens.def"
};
constexpr Word kAxisWords[] = {
#define URUZ_AXIS_TOKEN(name, code, text) {text, name},
#include "filter/uruz_tokens.def"
};
constexpr Word kNodeWords[] = {
#define URUZ_NODE_TOKEN(name, code, text) {text, name},
#include "filter/uruz_tokens.def"
};
constexpr Word kFunctionWords[] = {
#define URUZ_FUNCTION_TOKEN(name, code, text) {text, name},
#include "filter/uruz_tokens.def"
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What ends a name or a number.
bool IsDelimiter(char c) {
    // The terminator is in the set so that the scanning loops stop at the end of the text. '(',
    // '*' and ':' are not, because the name loop in URUZLex gives them a meaning of their own.
    return c == '\0' || c == ' ' || c == '!' || c == '/' || c == '<' || c == '=' || c == '>' ||
           c == '[' || c == ']';
}

// Returns the matched length, so that a caller can test for a match and step past the word with
// one value. strncmp stops at a terminator, so a text shorter than the word is not read beyond its
// end.
size_t Prefix(const char* p, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(p, word, n) == 0 ? n : 0;
}

bool IsNameStart(uint32_t c) { return c == '_' || orvl::filter::IsXmlLetter(c); }
bool IsNameChar(uint32_t c) {
    return c == '.' || c == '-' || c == '_' || orvl::filter::IsXmlLetter(c) ||
           orvl::filter::IsXmlDigit(c) || orvl::filter::IsXmlCombiningChar(c) ||
           orvl::filter::IsXmlExtender(c);
}

// Compares whole names, case included. uruz_tIllegal stands for an unknown name, which
// URUZTokenize turns into its error 4.
uint32_t LookUpFunction(const std::string& name) {
    for (const Word& w : kFunctionWords) {
        if (name == w.text) return w.kind;
    }
    return uruz_tIllegal;
}

}  // namespace

// Reads one token from offset `at` and sets `next` to the offset just behind it. No state is kept
// between calls, so the grammar is left to the caller. The tests run in a fixed order: punctuation
// and literals, then reserved words, then numbers, then names. A name is thus what remains when
// nothing before it matched. At the end of the text the result is uruz_tLast with `next` on the
// terminator, so a further call gives the same answer.
URUZToken URUZLex(const char* text, uint32_t at, uint32_t& next) {
    URUZToken token;
    const char* p = text + at;
    while (IsSpace(*p)) ++p;
    // The offset counts from the start of the whole text, not from `p`, because the tokenizer
    // feeds it back as the next `at`.
    auto done = [&](uint32_t kind, const char* end) {
        token.kind = kind;
        next = static_cast<uint32_t>(end - text);
        return token;
    };
    const char c = *p;
    if (c == '\0') return done(uruz_tLast, p);
    switch (c) {
        // Looking at p[1] stays inside the text: p[0] is known not to be the terminator, so p[1]
        // is at worst the terminator itself.
        case '>': return p[1] == '=' ? done(uruz_tGE, p + 2) : done(uruz_tGT, p + 1);
        case '<': return p[1] == '=' ? done(uruz_tLE, p + 2) : done(uruz_tLT, p + 1);
        case '.': return p[1] == '.' ? done(uruz_tDblPeriod, p + 2) : done(uruz_tPeriod, p + 1);
        case '/': return p[1] == '/' ? done(uruz_tDblSlash, p + 2) : done(uruz_tSlash, p + 1);
        case '!': return p[1] == '=' ? done(uruz_tNEQ, p + 2) : done(uruz_tIllegal, p + 1);
        case '*': return done(uruz_tStar, p + 1);
        case '$': return done(uruz_tVarRef, p + 1);
        case '@': return done(uruz_tAtSign, p + 1);
        case '=': return done(uruz_tEquals, p + 1);
        case '[': return done(uruz_tLSquare, p + 1);
        case ']': return done(uruz_tRSquare, p + 1);
        case '(': return done(uruz_tLParen, p + 1);
        case ')': return done(uruz_tRParen, p + 1);
        case '+': return done(uruz_tPlus, p + 1);
        case '-': return done(uruz_tMinus, p + 1);
        case '|': return done(uruz_tVERT, p + 1);
        case '\'':
        case '"': {
            // The closing quote must be the same character as the opening one, so the other quote
            // may stand inside the literal. There is no escape. An unclosed literal is illegal up
            // to the end of the text.
            const char* close = std::strchr(p + 1, c);
            if (close == nullptr) return done(uruz_tIllegal, p + std::strlen(p));
            token.valueType = URUZVALUE_TEXT;
            token.text.assign(p + 1, close);
            return done(uruz_tLiteral, close + 1);
        }
        default: break;
    }
    // An operator word counts only when white space or the end of the text follows, so a longer
    // name that merely begins with the same letters goes on to the name code below.
    for (const Word& w : kOperatorWords) {
        const size_t n = Prefix(p, w.text);
        if (n != 0 && (p[n] == '\0' || IsSpace(p[n]))) return done(w.kind, p + n);
    }
    // No boundary is checked behind an axis or node word. The match ends exactly where the table
    // text ends, and whatever follows is left to the next call.
    for (const Word& w : kAxisWords) {
        if (const size_t n = Prefix(p, w.text)) return done(w.kind, p + n);
    }
    for (const Word& w : kNodeWords) {
        if (const size_t n = Prefix(p, w.text)) return done(w.kind, p + n);
    }

    uint32_t length = 0;
    const uint32_t first = DecodeUtf8(p, length);
    // The test covers digits of other scripts too, so that a number written with them is refused
    // as a whole by this branch.
    if (orvl::filter::IsXmlDigit(first)) {
        // ASCII digits only, and a value that fits a signed 32-bit number.
        int64_t value = 0;
        bool legal = true;
        const char* q = p;
        // A character that is no digit ends the token at once as illegal. A foreign digit or a
        // value out of range only clears `legal`, and the loop runs on so that the illegal token
        // spans the whole number.
        while (!IsDelimiter(*q)) {
            uint32_t n = 0;
            const uint32_t d = DecodeUtf8(q, n);
            if (d < '0' || d > '9') {
                if (!orvl::filter::IsXmlDigit(d)) return done(uruz_tIllegal, q + n);
                legal = false;
            } else if (legal) {
                value = value * 10 + (d - '0');
                // 2147483647 still passes and 2147483648 does not. Adding stops once `legal` is
                // false, so `value` never grows past 21474836479 and cannot overflow 64 bits.
                if (value > std::numeric_limits<int32_t>::max()) legal = false;
            }
            q += n;
        }
        if (!legal) return done(uruz_tIllegal, q);
        token.valueType = URUZVALUE_NUMBER;
        token.number = static_cast<int32_t>(value);
        token.text.assign(p, q);
        return done(uruz_tNumber, q);
    }
    // The illegal token covers just this one character, however many bytes it takes.
    if (!IsNameStart(first)) return done(uruz_tIllegal, p + length);

    uint32_t kind = uruz_tNCName;
    const char* q = p + length;
    // The kind starts as a plain name and becomes a qualified one at the first colon; a second
    // colon is illegal. A '*' ends the name and belongs to it: for ns:* the colon sets
    // uruz_tQName, the star is taken in, and the text is the full ns:*.
    while (!IsDelimiter(*q)) {
        if (*q == '(') {
            // A function call runs to its ')', or to the end of the text.
            token.valueType = URUZVALUE_TEXT;
            // Only the name in front of the '(' is kept as text. The arguments are skipped, so
            // later stages see which function was called but not with what.
            token.text.assign(p, q);
            const char* close = std::strchr(q, ')');
            return done(uruz_tFuncName, close != nullptr ? close + 1 : q + std::strlen(q));
        }
        if (*q == '*') {
            ++q;
            break;
        }
        if (*q == ':') {
            if (kind == uruz_tQName) return done(uruz_tIllegal, q + 1);
            kind = uruz_tQName;
            ++q;
            continue;
        }
        uint32_t n = 0;
        const uint32_t ch = DecodeUtf8(q, n);
        if (!IsNameChar(ch)) return done(uruz_tIllegal, q + n);
        q += n;
    }
    token.valueType = URUZVALUE_TEXT;
    token.text.assign(p, q);
    return done(kind, q);
}

// ------------------------------------------------------------ tokenizer --

namespace {

// Because a tag can be the current state's number, tags and states share one range of values, and
// the compiler's switch on tags depends on both.
constexpr int16_t kCurrent = -1;  // tag: the current state; next: unchanged
// State lists end with 255 and kind lists with 0, so neither value can be used as a real entry in
// its list.
constexpr uint8_t kEndOfList = 0xFF;

// An action says how the token is rewritten before it is stored. Apart from kSucceed and kPeriod,
// the actions then meet at the common end of the loop in URUZTokenize, which tags and appends the
// token.
enum Action : uint8_t {
    kAppend,
    kSucceed,
    kFunction,   // a known function name becomes its own kind (else error 4)
    kAttrAxis,   // '@' is stored as the attribute axis
    kPeriod,     // '.': the self axis and a '*'
    kParent,     // '..': stored as the parent axis
    kPITarget,   // "processing-instruction(" [literal] ')'
};

// A real token kind with this code could not be listed in a rule, since FindRule would let that
// entry match the axis tokens as well.
constexpr uint8_t kAnyAxis = 1;  // a pseudo kind: every axis token (49 to 61)

// One line of the grammar: in one of `states`, a token of one of `kinds` is stored with `tag` and
// moves the tokenizer to `next`. The arrays hold four states and fifteen kinds besides the end
// mark; a longer list, or a code that does not fit a byte, fails to compile.
struct Rule {
    uint8_t states[5];
    uint8_t kinds[16];
    int16_t tag;
    int16_t next;
    Action action;
};

#define STATES(...) {__VA_ARGS__, kEndOfList}
#define KINDS(...) {__VA_ARGS__, 0}

// For a/b[2] the rules give a tag 3, '/' tag 2, b tag 3, '[' tag 17, 2 tag 5 and ']' tag 16, after
// which the end of the text is accepted. The table takes more than the compiler supports: a
// function or '@' at the very start passes here with tag 0, and Compiler::Run then refuses it.
constexpr Rule kRules[] = {
    {STATES(uruz_sInit), KINDS(uruz_tNCName, uruz_tVarRef, uruz_tQName, uruz_tStar), 3, uruz_sNodeMatch, kAppend},
    {STATES(uruz_sInit), KINDS(uruz_tFuncName), 0, uruz_sNodeMatch, kFunction},
    {STATES(uruz_sInit), KINDS(uruz_tSlash, uruz_tDblSlash), 1, uruz_sStartAbsPath, kAppend},
    {STATES(uruz_sInit), KINDS(uruz_tAtSign, kAnyAxis), 0, kCurrent, kAttrAxis},

    {STATES(uruz_sStartAbsPath, uruz_sStartStep),
     KINDS(uruz_tNCName, uruz_tVarRef, uruz_tQName, uruz_tStar, uruz_tAnyNode, uruz_tTextNode, uruz_tCommentNode),
     3, uruz_sNodeMatch, kAppend},
    {STATES(uruz_sStartAbsPath, uruz_sStartStep), KINDS(uruz_tAtSign, kAnyAxis), kCurrent, kCurrent, kAttrAxis},
    {STATES(uruz_sStartAbsPath, uruz_sStartStep), KINDS(uruz_tPeriod), kCurrent, uruz_sNodeMatch, kPeriod},
    {STATES(uruz_sStartAbsPath, uruz_sStartStep), KINDS(uruz_tDblPeriod), 3, uruz_sNodeMatch, kParent},
    {STATES(uruz_sStartAbsPath, uruz_sStartStep), KINDS(uruz_tPINode), 3, uruz_sNodeMatch, kPITarget},

    {STATES(uruz_sNodeMatch, uruz_sEndsPred), KINDS(uruz_tNumber), kCurrent, kCurrent, kAppend},
    {STATES(uruz_sNodeMatch, uruz_sEndsPred), KINDS(uruz_tSlash, uruz_tDblSlash), 2, uruz_sStartStep, kAppend},
    {STATES(uruz_sNodeMatch, uruz_sEndsPred),
     KINDS(uruz_tEquals, uruz_tOR, uruz_tAND, uruz_tNEQ, uruz_tLT, uruz_tGT, uruz_tLE, uruz_tGE, uruz_tVERT),
     kCurrent, kCurrent, kAppend},
    {STATES(uruz_sNodeMatch, uruz_sEndsPred), KINDS(uruz_tLSquare), 17, uruz_sBeginsPred, kAppend},
    {STATES(uruz_sNodeMatch, uruz_sEndsPred, uruz_sFunc), KINDS(uruz_tLast), 0, kCurrent, kSucceed},

    {STATES(uruz_sFunc), KINDS(uruz_tSlash), 2, uruz_sStartStep, kAppend},

    {STATES(uruz_sStartOrdPred, uruz_sStartFuncPred, uruz_sEqualsLit, uruz_sNotEqualsLit),
     KINDS(uruz_tLiteral), 12, uruz_sEqualsLit, kAppend},
    {STATES(uruz_sStartOrdPred, uruz_sStartFuncPred, uruz_sEqualsLit, uruz_sNotEqualsLit),
     KINDS(uruz_tNumber), kCurrent, kCurrent, kAppend},
    {STATES(uruz_sStartOrdPred, uruz_sStartFuncPred, uruz_sEqualsLit, uruz_sNotEqualsLit),
     KINDS(uruz_tStar, uruz_tLParen, uruz_tRParen, uruz_tOR, uruz_tAND, uruz_tPlus, uruz_tMOD, uruz_tDIV,
           uruz_tMinus),
     kCurrent, uruz_sBeginsPred, kAppend},
    {STATES(uruz_sStartOrdPred, uruz_sStartFuncPred, uruz_sEqualsLit, uruz_sNotEqualsLit),
     KINDS(uruz_tEquals), kCurrent, uruz_sEqualsLit, kAppend},

    {STATES(uruz_sStartAttrPred, uruz_sStartVarPred), KINDS(uruz_tNCName, uruz_tQName, uruz_tStar), kCurrent,
     kCurrent, kAppend},
    {STATES(uruz_sStartAttrPred, uruz_sStartVarPred),
     KINDS(uruz_tEquals, uruz_tLParen, uruz_tRParen, uruz_tOR, uruz_tAND, uruz_tNEQ, uruz_tLT, uruz_tGT, uruz_tLE,
           uruz_tGE, uruz_tPlus, uruz_tMOD, uruz_tDIV, uruz_tMinus),
     kCurrent, uruz_sBeginsPred, kAppend},

    {STATES(uruz_sBeginsPred), KINDS(uruz_tNCName, uruz_tQName, uruz_tStar), 19, uruz_sStartPathPred, kAppend},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tLiteral), 12, uruz_sEqualsLit, kAppend},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tNumber), 5, uruz_sStartOrdPred, kAppend},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tFuncName), 5, uruz_sStartOrdPred, kFunction},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tVarRef), 18, uruz_sStartVarPred, kAppend},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tAtSign, uruz_tAttrAxis), 11, uruz_sStartAttrPred, kAttrAxis},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tLParen, uruz_tRParen), 17, kCurrent, kAppend},
    {STATES(uruz_sBeginsPred), KINDS(uruz_tTextNode, uruz_tCommentNode), 10, uruz_sStartFuncPred, kAppend},

    {STATES(uruz_sStartPathPred),
     KINDS(uruz_tNCName, uruz_tVarRef, uruz_tQName, uruz_tStar, uruz_tSlash, kAnyAxis), 19, kCurrent, kAppend},
    {STATES(uruz_sStartPathPred), KINDS(uruz_tAtSign), 19, kCurrent, kAttrAxis},

    // ']' closes a predicate from every predicate state.
    {STATES(uruz_sStartOrdPred, uruz_sStartFuncPred, uruz_sEqualsLit, uruz_sNotEqualsLit),
     KINDS(uruz_tRSquare), 16, uruz_sEndsPred, kAppend},
    {STATES(uruz_sStartAttrPred, uruz_sStartVarPred, uruz_sBeginsPred, uruz_sStartPathPred),
     KINDS(uruz_tRSquare), 16, uruz_sEndsPred, kAppend},
};

#undef STATES
#undef KINDS

// The internal code when no rule of a state takes the token.
uint32_t Refusal(uint32_t state) {
    // 3 means a step was expected, 7 that a predicate had just been opened, 1 covers the other
    // states. URUZCompileSteps reports them all as the same syntax error, so the difference
    // matters only to direct callers of URUZTokenize.
    switch (state) {
        case uruz_sInit:
        case uruz_sStartAbsPath:
        case uruz_sStartStep:
        case uruz_sFunc: return 3;
        case uruz_sBeginsPred: return 7;
        default: return 1;
    }
}

// Relies on the axis kinds having consecutive codes from the child axis to the preceding-sibling
// axis.
bool IsAxis(uint32_t kind) { return kind >= uruz_tChildAxis && kind <= uruz_tPrecedingSibsAxis; }

// Searches from the top, so the first rule that names both the state and the kind wins. Null means
// that the state does not allow the token.
const Rule* FindRule(uint32_t state, uint32_t kind) {
    for (const Rule& rule : kRules) {
        bool inState = false;
        for (uint8_t s : rule.states) {
            if (s == kEndOfList) break;
            if (s == state) inState = true;
        }
        if (!inState) continue;
        for (uint8_t k : rule.kinds) {
            if (k == 0) break;
            if (k == kind || (k == kAnyAxis && IsAxis(kind))) return &rule;
        }
    }
    return nullptr;
}

}  // namespace

// Runs the lexer under the rule table. Returns 0 with the tokens in text order, the end token left
// out, or an internal code with the range of the refused token. On failure `tokens` keeps what was
// accepted before, and on success the range is not written. The loop ends because the end token is
// either accepted or refused in every state.
uint32_t URUZTokenize(const char* expression, std::vector<URUZToken>& tokens, uint32_t* errorStart,
                      int32_t* errorEnd) {
    tokens.clear();
    uint32_t state = uruz_sInit;
    uint32_t at = 0;
    // `start` is the offset before leading white space is skipped, so ranges follow each other
    // without gaps. In "a  [1]" the '[' token runs from 1 to 4.
    auto lex = [&] {
        uint32_t next = 0;
        URUZToken token = URUZLex(expression, at, next);
        token.start = at;
        token.end = next;
        at = next;
        return token;
    };
    auto refuse = [&](uint32_t code, const URUZToken& token) {
        *errorStart = token.start;
        *errorEnd = static_cast<int32_t>(token.end);
        return code;
    };
    for (;;) {
        URUZToken token = lex();
        const Rule* rule = FindRule(state, token.kind);
        if (rule == nullptr) return refuse(Refusal(state), token);
        // Worked out before the state changes, so a kCurrent tag names the state in which the
        // token was found, not the one it leads to.
        const uint32_t tag = rule->tag == kCurrent ? state : static_cast<uint32_t>(rule->tag);
        switch (rule->action) {
            case kSucceed: return 0;
            case kFunction: {
                // The lexer gives one kind for all calls; it is replaced here by the kind of the
                // named function, and the name stays in the text.
                const uint32_t kind = LookUpFunction(token.text);
                if (kind == uruz_tIllegal) return refuse(4, token);
                token.kind = kind;
                break;
            }
            case kAttrAxis:
                // Only '@' is rewritten. An axis that was spelled out keeps its own kind, which
                // the compiler checks later.
                if (token.kind == uruz_tAtSign) token.kind = uruz_tAttrAxis;
                break;
            case kParent: token.kind = uruz_tParentAxis; break;
            // One '.' becomes two tokens with the same source range: the self axis, tagged with
            // the state, and a '*' with tag 3, which the compiler handles as a node test. Both are
            // stored here, so `continue` skips the common append below.
            case kPeriod: {
                URUZToken self = token;
                self.kind = uruz_tSelfAxis;
                self.tag = tag;
                tokens.push_back(std::move(self));
                token.kind = uruz_tStar;
                token.valueType = URUZVALUE_TEXT;
                token.text = "*";
                token.tag = 3;
                tokens.push_back(std::move(token));
                state = static_cast<uint32_t>(rule->next);
                continue;
            }
            case kPITarget: {
                // The optional literal and the ')' are read here, outside the rule table, and
                // folded into one token whose end moves to the ')'. The value type is set only
                // when a literal was given, and NodeTest uses it to tell a named target from none.
                // Anything else in place of the ')' is refused with its own range.
                URUZToken after = lex();
                if (after.kind == uruz_tLiteral) {
                    token.valueType = URUZVALUE_TEXT;
                    token.text = after.text;
                    after = lex();
                }
                if (after.kind != uruz_tRParen) return refuse(1, after);
                token.end = after.end;
                break;
            }
            case kAppend: break;
        }
        token.tag = tag;
        tokens.push_back(std::move(token));
        if (rule->next != kCurrent) state = static_cast<uint32_t>(rule->next);
    }
}

// ------------------------------------------------------------- compiler --

namespace {

// Thrown by Compiler and caught in URUZCompileSteps. `token` is an index into the token list, not
// an offset in the text.
struct CompileError {
    uint32_t code;
    size_t token;
};

// Turns tagged tokens into steps in one pass. The step being built stays in `current_` until the
// next one begins, because predicates and self tests may still change it. An object serves for one
// Run, as the axis and level are not reset, and it refers to the caller's token and step vectors,
// which must outlive it.
class Compiler {
public:
    Compiler(const std::vector<URUZToken>& tokens, URUZPrefixResolver resolver, void* userData,
             std::vector<URUZStep>& steps)
        : tokens_(tokens), resolver_(resolver), userData_(userData), steps_(steps) {}

    // For a/b[2] this gives a at level 0, b at level 1 with the position predicate 2, and the
    // terminal step. Attribute moves `i_` forward itself, so a pass of the loop may consume more
    // than one token.
    void Run() {
        for (i_ = 0; i_ < tokens_.size(); ++i_) {
            const URUZToken& t = tokens_[i_];
            switch (t.tag) {
                case 1:
                case 2: Separator(t); break;
                case 3: NodeTest(t); break;
                case 5: Position(t); break;
                case 11: Attribute(t); break;
                case 12:
                    // A literal that stands alone in a predicate. One that follows an attribute
                    // comparison does not arrive here, since Attribute has already stepped over
                    // it.
                    if (t.kind == uruz_tLiteral) {
                        URUZPredicate predicate;
                        predicate.kind = URUZPRED_LITERAL;
                        predicate.compare = URUZPRED_COMPARE_EQ;
                        predicate.literal = t.text;
                        Current().predicates.push_back(std::move(predicate));
                    } else if (t.kind == uruz_tOR) {
                        Fail(URUZFILTER_NOT_SUPPORTED);  // no alternatives inside a predicate
                    }
                    break;
                case 16: break;
                case 17:
                    // Parentheses in a predicate carry the same tag as '[', and grouping is not
                    // supported.
                    if (t.kind != uruz_tLSquare) Fail(URUZFILTER_NOT_SUPPORTED);
                    break;
                default: Fail(URUZFILTER_NOT_SUPPORTED);
            }
        }
        // The last step is still open at this point and has to go into the list before the
        // terminal one, which closes every successfully compiled list.
        Finish();
        URUZStep terminal;
        terminal.axis = URUZSTEP_TERMINAL;
        terminal.test = URUZSTEP_UNKNOWN_TEST;
        steps_.push_back(std::move(terminal));
    }

private:
    [[noreturn]] void Fail(uint32_t code, size_t token) { throw CompileError{code, token}; }
    [[noreturn]] void Fail(uint32_t code) { Fail(code, i_); }

    // Predicates and self tests need a step to attach to. With none open yet the expression is
    // refused, so the empty optional is not dereferenced.
    URUZStep& Current() {
        if (!current_) Fail(URUZFILTER_NOT_SUPPORTED);
        return *current_;
    }

    void Finish() {
        if (current_) steps_.push_back(std::move(*current_));
        // A moved-from optional still counts as holding a value, so without the reset the next
        // Finish would append the emptied step again.
        current_.reset();
    }

    // Closes the previous step and opens one with the axis and level that the last separator left
    // behind. Without a separator before it, the first step gets the child axis and level 0.
    void Begin(uint32_t test, std::optional<URUZUtilName> name) {
        Finish();
        URUZStep step;
        step.axis = axis_;
        step.test = test;
        step.name = std::move(name);
        step.level = level_;
        current_ = std::move(step);
    }

    // Gives back the name as it is when it has no prefix or already has a namespace. Otherwise the
    // resolver has to supply the namespace; a missing resolver, a null result and an empty
    // namespace all count as an unresolved prefix.
    URUZUtilName NameTest(const URUZToken& t) {
        URUZUtilName name(t.text.c_str());
        const char* prefix = nullptr;
        const uint32_t prefixLength = name.getPrefix(&prefix);
        if (prefixLength == 0 || name.hasNamespace()) return name;
        // The name hands out pointers with lengths, while the resolver takes terminated strings,
        // hence the copies.
        const std::string prefixText(prefix, prefixLength);
        const char* local = nullptr;
        const uint32_t localLength = name.getLocalName(&local);
        const std::string localText(local, localLength);
        const char* ns = nullptr;
        if (resolver_ != nullptr) resolver_(userData_, prefixText.c_str(), localText.c_str(), &ns);
        if (ns == nullptr || ns[0] == '\0') Fail(URUZFILTER_UNRESOLVED_PREFIX);
        return URUZUtilName(localText.c_str(), ns, prefixText.c_str());
    }

    // Produces no step; it sets the axis and level for the next node test. A leading '/' counts
    // too: in /a the step a has level 1, in plain a it has level 0.
    void Separator(const URUZToken& t) {
        switch (t.kind) {
            case uruz_tSlash:
                level_ += 1;
                axis_ = URUZSTEP_CHILD_AXIS;
                break;
            case uruz_tDblSlash:
            case uruz_tDescOrSelfAxis:
                // A descendant may lie at any depth, so -1 takes the place of a fixed level.
                level_ = -1;
                axis_ = URUZSTEP_DESCENDANT_OR_SELF_AXIS;
                break;
            // Changes the axis only, because a '/' in front of it has already counted the level.
            case uruz_tChildAxis: axis_ = URUZSTEP_CHILD_AXIS; break;
            case uruz_tFollowingSibsAxis: axis_ = URUZSTEP_FOLLOWING_SIBLING_AXIS; break;
            case uruz_tDescAxis:
                level_ = -1;
                axis_ = URUZSTEP_DESCENDANT_AXIS;
                break;
            // The unknown axis serves as a marker: NodeTest sees it and lets a name or '*' narrow
            // the current step instead of beginning a new one.
            case uruz_tSelfAxis: axis_ = URUZSTEP_UNKNOWN_AXIS; break;
            default: Fail(URUZFILTER_NOT_SUPPORTED);
        }
    }

    void NodeTest(const URUZToken& t) {
        switch (t.kind) {
            case uruz_tNCName:
            case uruz_tQName:
            case uruz_tStar:
                if (axis_ == URUZSTEP_UNKNOWN_AXIS) {
                    SelfTest(t);
                } else {
                    Begin(URUZSTEP_MATCH_ELEMENT, NameTest(t));
                }
                break;
            case uruz_tAnyNode: Begin(URUZSTEP_MATCH_ANY_NODE, std::nullopt); break;
            case uruz_tTextNode:
            case uruz_tCommentNode:
            case uruz_tPINode: {
                const uint32_t test = t.kind == uruz_tTextNode      ? URUZSTEP_MATCH_TEXT_NODE
                                      : t.kind == uruz_tCommentNode ? URUZSTEP_MATCH_COMMENT_NODE
                                                                    : URUZSTEP_MATCH_PROCESSING_INSTRUCTION_NODE;
                std::optional<URUZUtilName> target;
                if (t.kind == uruz_tPINode && t.valueType == URUZVALUE_TEXT) target.emplace(t.text.c_str());
                Begin(test, std::move(target));
                // Text, comment and processing-instruction tests must end the expression. The
                // error points at the token that follows, not at the test itself.
                if (i_ + 1 < tokens_.size()) Fail(URUZFILTER_NOT_SUPPORTED, i_ + 1);
                break;
            }
            default: Fail(URUZFILTER_NOT_SUPPORTED);
        }
    }

    // A name or '*' on the self axis narrows the current step.
    void SelfTest(const URUZToken& t) {
        URUZStep& step = Current();
        if (t.kind == uruz_tStar) {
            if (step.axis == URUZSTEP_ATTRIBUTE_AXIS) Fail(URUZFILTER_NOT_SUPPORTED);
            // A step that accepted any node is narrowed to elements of any name. One that already
            // tests for elements is left unchanged, as the '*' adds nothing to it.
            if (step.test == URUZSTEP_MATCH_ANY_NODE) {
                step.test = URUZSTEP_MATCH_ELEMENT;
                step.name.emplace("*");
            }
            return;
        }
        URUZUtilName name = NameTest(t);
        if (step.test != URUZSTEP_MATCH_ELEMENT || !step.name) Fail(URUZFILTER_NOT_SUPPORTED);
        const char* local = nullptr;
        const uint32_t localLength = step.name->getLocalName(&local);
        // A bare wildcard without a namespace gives way to the more specific name. If the step
        // already has a definite name, the new one has to agree with it, since one node cannot
        // carry two different names.
        if (!step.name->hasNamespace() && localLength == 1 && local[0] == '*') {
            step.name = std::move(name);
            return;
        }
        const char* newLocal = nullptr;
        const uint32_t newLocalLength = name.getLocalName(&newLocal);
        bool same = std::string_view(local, localLength) == std::string_view(newLocal, newLocalLength);
        if (same && step.name->hasNamespace()) {
            const char* ns = nullptr;
            const char* newNs = nullptr;
            const uint32_t nsLength = step.name->getNamespace(&ns);
            const uint32_t newNsLength = name.getNamespace(&newNs);
            same = std::string_view(ns, nsLength) == std::string_view(newNs, newNsLength);
        }
        if (!same) Fail(URUZFILTER_NOT_SUPPORTED);
    }

    void Position(const URUZToken& t) {
        // Functions inside a predicate share tag 5 with numbers and are refused here.
        if (t.kind != uruz_tNumber) Fail(URUZFILTER_NOT_SUPPORTED);
        // The number must be the whole predicate: [2] passes, while [2 + 3] fails at the '+'.
        if (i_ + 1 >= tokens_.size() || tokens_[i_ + 1].tag != 16) Fail(URUZFILTER_NOT_SUPPORTED, i_ + 1);
        URUZPredicate predicate;
        predicate.kind = URUZPRED_POSITION;
        predicate.compare = URUZPRED_COMPARE_EQ;
        // The cast keeps the value, since the lexer reads no sign as part of a number and limits
        // it to the signed range.
        predicate.number = static_cast<uint32_t>(t.number);
        Current().predicates.push_back(std::move(predicate));
    }

    // Accepts three forms: [@id], [@id='x'] and [@id!='x']. The '@' arrives first as a token of
    // its own and carries nothing; the work is done when the name follows. For [@id] the predicate
    // gets a name but no literal.
    void Attribute(const URUZToken& t) {
        if (t.kind == uruz_tAttrAxis) return;
        if (t.kind != uruz_tNCName && t.kind != uruz_tQName) Fail(URUZFILTER_NOT_SUPPORTED);  // '@*' included
        URUZStep& step = Current();
        URUZPredicate predicate;
        predicate.kind = URUZPRED_ATTRIBUTE;
        predicate.compare = URUZPRED_COMPARE_EQ;
        predicate.name = NameTest(t);
        const size_t after = i_ + 1;
        // For [@id='x'] with the name at index k, the '=' is at k + 1 and the literal at k + 2.
        // The comparison is read ahead here because the three tokens make a single predicate.
        if (after < tokens_.size() && tokens_[after].tag == 11 &&
            (tokens_[after].kind == uruz_tEquals || tokens_[after].kind == uruz_tNEQ)) {
            const size_t literal = after + 1;
            if (literal >= tokens_.size() || tokens_[literal].kind != uruz_tLiteral ||
                (tokens_[literal].tag != 12 && tokens_[literal].tag != 13)) {
                Fail(URUZFILTER_NOT_SUPPORTED, literal < tokens_.size() ? literal : after);
            }
            predicate.compare = tokens_[after].kind == uruz_tEquals ? URUZPRED_COMPARE_EQ : URUZPRED_COMPARE_NEQ;
            predicate.literal = tokens_[literal].text;
            // Leaves the index on the literal, so the loop in Run goes on with the ']' and does
            // not add the literal a second time as a predicate of its own.
            i_ = literal;
        } else if (after >= tokens_.size() || tokens_[after].tag != 16 || tokens_[after].kind != uruz_tRSquare) {
            Fail(URUZFILTER_NOT_SUPPORTED, after < tokens_.size() ? after : i_);
        }
        step.predicates.push_back(std::move(predicate));
    }

    const std::vector<URUZToken>& tokens_;
    URUZPrefixResolver resolver_;
    void* userData_;
    std::vector<URUZStep>& steps_;
    size_t i_ = 0;
    uint32_t axis_ = URUZSTEP_CHILD_AXIS;
    int32_t level_ = 0;
    // Empty until the first node test, and again after Finish.
    std::optional<URUZStep> current_;
};

}  // namespace

// Tokenizes the whole expression before compiling, so a syntax error is reported ahead of an
// unsupported construct that stands earlier in the text. On failure `steps` is empty; on success
// it ends with the terminal step and the range stays at 0 and -1.
uint32_t URUZCompileSteps(const char* expression, URUZPrefixResolver resolver, void* resolverUserData,
                          std::vector<URUZStep>& steps, uint32_t* errorStart, int32_t* errorEnd) {
    *errorStart = 0;
    *errorEnd = -1;
    steps.clear();
    std::vector<URUZToken> tokens;
    if (URUZTokenize(expression, tokens, errorStart, errorEnd) != 0) return URUZFILTER_SYNTAX_ERROR;
    try {
        Compiler(tokens, resolver, resolverUserData, steps).Run();
    } catch (const CompileError& e) {
        // Steps finished before the failure are dropped, so a caller does not get a list without
        // its terminal step.
        steps.clear();
        // Translates the token index into text offsets. An index behind the last token leaves the
        // range at 0 and -1.
        if (e.token < tokens.size()) {
            *errorStart = tokens[e.token].start;
            *errorEnd = static_cast<int32_t>(tokens[e.token].end);
        }
        return e.code;
    }
    return URUZFILTER_OK;
}
