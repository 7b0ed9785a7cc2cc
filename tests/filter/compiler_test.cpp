// The expression language: which expressions compile, to what steps, and the
// codes and positions of those refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/uruz_compiler.h"
#include "filter/uruz_filter.h"
#include "filter_support.h"

namespace {

// Runs the compiler with the test resolver and returns its code. The positions go through locals,
// so a caller that does not care about them can leave both pointers out. Some tests below pass the
// same vector again and expect to find only the steps of the latest expression in it.
uint32_t Compile(const char* expression, std::vector<URUZStep>& steps, uint32_t* start = nullptr,
                 int32_t* end = nullptr) {
    uint32_t s = 0;
    int32_t e = 0;
    const uint32_t code = URUZCompileSteps(expression, orvl::test::TestResolver, nullptr, steps, &s, &e);
    if (start != nullptr) *start = s;
    if (end != nullptr) *end = e;
    return code;
}

// The name hands out a pointer and a length, so the text is copied by count and no terminator is
// assumed after the local part. Namespace works the same way.
std::string Local(const URUZName& name) {
    const char* p = nullptr;
    const uint32_t n = name.getLocalName(&p);
    return std::string(p, n);
}
std::string Namespace(const URUZName& name) {
    const char* p = nullptr;
    const uint32_t n = name.getNamespace(&p);
    return std::string(p, n);
}

// The table separates two kinds of refusal. Well-formed XPath outside the supported subset, such
// as "//a/.." or "//a[count(b)]", answers NOT_SUPPORTED, while text that cannot be read at all,
// such as "//a[", answers SYNTAX_ERROR. An unknown function name counts as a syntax error, but a
// known one like count is merely unsupported. Prefixes have a code of their own: the test resolver
// knows "p" and "q", so "r" is unresolved.
TEST(FilterCompiler, CodesOfAcceptedAndRefusedExpressions) {
    const struct {
        const char* expression;
        uint32_t code;
    } cases[] = {
        {"//p:DOMBitmapItem[@href]", URUZFILTER_OK},
        {"/a/b", URUZFILTER_OK},
        {"a/b", URUZFILTER_OK},  // relative: compiles, never matches
        {"//a[2]", URUZFILTER_OK},
        {"//a[@x='1' and @y]", URUZFILTER_OK},
        {"//a[@x!=\"2\"]", URUZFILTER_OK},
        {"//p:*", URUZFILTER_OK},
        {"//a/following-sibling::b", URUZFILTER_OK},
        {"//a/self::a", URUZFILTER_OK},
        {"//a/.", URUZFILTER_OK},
        {"//a/text()", URUZFILTER_OK},
        {"//node()", URUZFILTER_OK},
        {"//processing-instruction('go')", URUZFILTER_OK},
        {"/r/descendant::a", URUZFILTER_OK},
        {"  //a  [ @x ]  ", URUZFILTER_OK},
        {"//a[2 and @x]", URUZFILTER_NOT_SUPPORTED},
        {"//a[@x='1' or @y]", URUZFILTER_NOT_SUPPORTED},  // no alternatives
        {"//a[@x or @y]", URUZFILTER_NOT_SUPPORTED},
        {"//a[@*]", URUZFILTER_NOT_SUPPORTED},  // would test nothing
        {"//a/text()/b", URUZFILTER_NOT_SUPPORTED},
        {"//a/..", URUZFILTER_NOT_SUPPORTED},
        {"child::a", URUZFILTER_NOT_SUPPORTED},
        {"//a/self::b", URUZFILTER_NOT_SUPPORTED},
        {"/.", URUZFILTER_NOT_SUPPORTED},
        {"//a/@x", URUZFILTER_NOT_SUPPORTED},
        {"//a/parent::b", URUZFILTER_NOT_SUPPORTED},
        {"//a[@x=1]", URUZFILTER_NOT_SUPPORTED},
        {"//a[b]", URUZFILTER_NOT_SUPPORTED},
        {"//a[$v]", URUZFILTER_NOT_SUPPORTED},
        {"//a[text()]", URUZFILTER_NOT_SUPPORTED},
        {"//a[count(b)]", URUZFILTER_NOT_SUPPORTED},
        {"count(a)", URUZFILTER_NOT_SUPPORTED},
        {"//a[1]/b[2]", URUZFILTER_OK},
        {"/", URUZFILTER_SYNTAX_ERROR},
        {"", URUZFILTER_SYNTAX_ERROR},
        {"//", URUZFILTER_SYNTAX_ERROR},
        {"//a[", URUZFILTER_SYNTAX_ERROR},
        {"//a[@x", URUZFILTER_SYNTAX_ERROR},
        {"//a['x", URUZFILTER_SYNTAX_ERROR},
        {"//a b", URUZFILTER_SYNTAX_ERROR},
        {"//a:b:c", URUZFILTER_SYNTAX_ERROR},
        {"//a)", URUZFILTER_SYNTAX_ERROR},
        {"//a!b", URUZFILTER_SYNTAX_ERROR},
        {"//a[unknown()]", URUZFILTER_SYNTAX_ERROR},
        {"//a[2147483647]", URUZFILTER_OK},
        {"//a[2147483648]", URUZFILTER_SYNTAX_ERROR},  // above 2^31-1
        {"//a[99999999999999999999]", URUZFILTER_SYNTAX_ERROR},
        {"//a[\xD9\xA2]", URUZFILTER_SYNTAX_ERROR},  // ARABIC-INDIC DIGIT TWO
        {"//a[count(", URUZFILTER_SYNTAX_ERROR},     // function token ends with the text
        {"count(", URUZFILTER_NOT_SUPPORTED},
        {"//processing-instruction(x)", URUZFILTER_SYNTAX_ERROR},
        {"//r:a", URUZFILTER_UNRESOLVED_PREFIX},
        {"//a[@r:x]", URUZFILTER_UNRESOLVED_PREFIX},
        {"//\xC3\xA9l\xC3\xA8ve", URUZFILTER_OK},  // letters beyond ASCII
        {"//\xE2\x82\xAC", URUZFILTER_SYNTAX_ERROR},  // a symbol is no name
    };
    for (const auto& c : cases) {
        std::vector<URUZStep> steps;
        EXPECT_EQ(Compile(c.expression, steps), c.code) << c.expression;
        if (c.code != URUZFILTER_OK) {
            // A refusal must leave no partial result, even when a good step comes before the
            // offending part, as in "//a/..".
            EXPECT_TRUE(steps.empty()) << c.expression;
        }
    }
}

// One location step compiles to two entries: the element step, which carries the resolved
// namespace and the predicates, and a closing terminal step that has no test of its own.
TEST(FilterCompiler, StepsOfAnAttributeTestInAResolvedNamespace) {
    std::vector<URUZStep> steps;
    ASSERT_EQ(Compile("//p:DOMBitmapItem[@href]", steps), URUZFILTER_OK);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].axis, URUZSTEP_DESCENDANT_OR_SELF_AXIS);
    EXPECT_EQ(steps[0].test, URUZSTEP_MATCH_ELEMENT);
    // Level -1 stands for no fixed depth, which is what a leading "//" gives.
    EXPECT_EQ(steps[0].level, -1);
    ASSERT_TRUE(steps[0].name);
    EXPECT_EQ(Local(*steps[0].name), "DOMBitmapItem");
    EXPECT_EQ(Namespace(*steps[0].name), "urn:p");
    ASSERT_EQ(steps[0].predicates.size(), 1u);
    EXPECT_EQ(steps[0].predicates[0].kind, URUZPRED_ATTRIBUTE);
    EXPECT_EQ(steps[0].predicates[0].compare, URUZPRED_COMPARE_EQ);
    EXPECT_EQ(Local(*steps[0].predicates[0].name), "href");
    // A bare [@href] is stored with the same EQ comparison as [@href='...']; the absent literal is
    // what marks it as a test for existence. Code that reads a predicate has to look at the
    // literal before comparing values.
    EXPECT_FALSE(steps[0].predicates[0].literal);
    EXPECT_EQ(steps[1].axis, URUZSTEP_TERMINAL);
    EXPECT_EQ(steps[1].test, URUZSTEP_UNKNOWN_TEST);
}

// Levels are depths where the path fixes them: "/a/b" gives 1 and 2. A "//" or descendant step
// gives -1, and the child step after it starts again from 0, so "//a/b" gives -1 and 0. The
// relative "a/b" starts at 0 instead of 1. A following-sibling step is numbered like a child step,
// and "/." adds no step at all.
TEST(FilterCompiler, LevelsAxesAndPredicates) {
    const struct {
        const char* expression;
        std::vector<int32_t> levels;
        std::vector<uint32_t> axes;
    } cases[] = {
        {"/a/b", {1, 2}, {URUZSTEP_CHILD_AXIS, URUZSTEP_CHILD_AXIS}},
        {"//a/b", {-1, 0}, {URUZSTEP_DESCENDANT_OR_SELF_AXIS, URUZSTEP_CHILD_AXIS}},
        {"a/b", {0, 1}, {URUZSTEP_CHILD_AXIS, URUZSTEP_CHILD_AXIS}},
        {"//a//b", {-1, -1}, {URUZSTEP_DESCENDANT_OR_SELF_AXIS, URUZSTEP_DESCENDANT_OR_SELF_AXIS}},
        {"/a/following-sibling::b", {1, 2}, {URUZSTEP_CHILD_AXIS, URUZSTEP_FOLLOWING_SIBLING_AXIS}},
        {"/a/descendant::b", {1, -1}, {URUZSTEP_CHILD_AXIS, URUZSTEP_DESCENDANT_AXIS}},
        {"//a/.", {-1}, {URUZSTEP_DESCENDANT_OR_SELF_AXIS}},
    };
    for (const auto& c : cases) {
        std::vector<URUZStep> steps;
        ASSERT_EQ(Compile(c.expression, steps), URUZFILTER_OK) << c.expression;
        // The extra entry is the terminal step. This is an ASSERT because the loop below indexes
        // steps by the expected count.
        ASSERT_EQ(steps.size(), c.levels.size() + 1) << c.expression;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(steps[i].level, c.levels[i]) << c.expression << " step " << i;
            EXPECT_EQ(steps[i].axis, c.axes[i]) << c.expression << " step " << i;
        }
    }

    // The vector is reused for the next three expressions, so each compile has to replace the
    // steps of the one before.
    std::vector<URUZStep> steps;
    ASSERT_EQ(Compile("//a[2]", steps), URUZFILTER_OK);
    ASSERT_EQ(steps[0].predicates.size(), 1u);
    EXPECT_EQ(steps[0].predicates[0].kind, URUZPRED_POSITION);
    EXPECT_EQ(steps[0].predicates[0].compare, URUZPRED_COMPARE_EQ);
    EXPECT_EQ(steps[0].predicates[0].number, 2u);

    // Predicates joined by "and" become separate entries on the same step, in the order written,
    // and the literals are stored without their quotes.
    ASSERT_EQ(Compile("//a[@x='1' and @y!='2']", steps), URUZFILTER_OK);
    ASSERT_EQ(steps[0].predicates.size(), 2u);
    EXPECT_EQ(*steps[0].predicates[0].literal, "1");
    EXPECT_EQ(steps[0].predicates[1].compare, URUZPRED_COMPARE_NEQ);
    EXPECT_EQ(*steps[0].predicates[1].literal, "2");

    ASSERT_EQ(Compile("//processing-instruction('go')", steps), URUZFILTER_OK);
    EXPECT_EQ(steps[0].test, URUZSTEP_MATCH_PROCESSING_INSTRUCTION_NODE);
    // The target in the parentheses is kept as the name of the step, in the place an element step
    // has its element name.
    ASSERT_TRUE(steps[0].name);
    EXPECT_STREQ(steps[0].name->text(), "go");
}

// Each text is read from offset 0, and "end" is the offset where the next read would begin.
// Leading blanks belong to the token, so "  //" ends at 4, but trailing ones do not, so "and "
// ends at 3. A keyword counts only as a whole word: "android" stays a name. A function token takes
// its parenthesis and one more character: "local-name()=" ends at 12 and "count(a" at 7.
TEST(FilterCompiler, LexerTokensAndNumbers) {
    const struct {
        const char* text;
        uint32_t kind;
        const char* value;
        uint32_t end;
    } cases[] = {
        {"  //", uruz_tDblSlash, "", 4},
        {"descendant-or-self::a", uruz_tDescOrSelfAxis, "", 20},
        {"and ", uruz_tAND, "", 3},
        {"android", uruz_tNCName, "android", 7},
        {"p:*", uruz_tQName, "p:*", 3},
        {"ab]", uruz_tNCName, "ab", 2},
        {"'lit'x", uruz_tLiteral, "lit", 5},
        {"local-name()=", uruz_tFuncName, "local-name", 12},
        {"count(a", uruz_tFuncName, "count", 7},
        {"12]", uruz_tNumber, "12", 2},
        {"12)", uruz_tIllegal, "", 3},
        {"!x", uruz_tIllegal, "", 1},
        {"processing-instruction(", uruz_tPINode, "", 23},
        {"", uruz_tLast, "", 0},
    };
    for (const auto& c : cases) {
        uint32_t next = 0;
        const URUZToken token = URUZLex(c.text, 0, next);
        EXPECT_EQ(token.kind, c.kind) << c.text << " gave " << URUZTokenName(token.kind);
        // An illegal token promises only its kind and its end, so its text is not compared.
        if (c.kind != uruz_tIllegal) {
            EXPECT_EQ(token.text, c.value) << c.text;
        }
        EXPECT_EQ(next, c.end) << c.text;
    }
    uint32_t next = 0;
    // 2147483647 is the largest number the lexer accepts; the compile table above refuses the one
    // after it.
    EXPECT_EQ(URUZLex("2147483647", 0, next).number, 2147483647);
    EXPECT_STREQ(URUZTokenName(uruz_tFnTrue), "uruz_tFnTrue");
    EXPECT_STREQ(URUZTokenName(uruz_tLast), "uruz_tLast");
}

// Start is the offset of the first offending character and end the offset just past the last. In
// "//a b" the second name is read together with the blank before it, so the range runs from 3 to
// 5, not from 4.
TEST(FilterCompiler, RefusedExpressionsReportTheOffendingToken) {
    const struct {
        const char* expression;
        uint32_t start;
        int32_t end;
    } cases[] = {
        {"//a b", 3, 5},          // the name after a name
        {"//a[2 and @x]", 5, 9},  // the "and" after the position, its space included
        {"//r:a", 2, 5},
    };
    for (const auto& c : cases) {
        std::vector<URUZStep> steps;
        uint32_t start = 0;
        int32_t end = 0;
        // The code is only required to be an error, since the table of codes above already fixes
        // which one.
        EXPECT_NE(Compile(c.expression, steps, &start, &end), URUZFILTER_OK);
        EXPECT_EQ(start, c.start) << c.expression;
        EXPECT_EQ(end, c.end) << c.expression;
    }
}

// Refused expressions must not be counted, whatever the reason, and the position of a failure can
// be read once: the second read gives 0 and -1. The handlers are passed with new and not deleted
// here, refused or not.
TEST(FilterCompiler, AddExpressionCodesAndLastErrorPositions) {
    URUZFilter filter(orvl::test::TestResolver, nullptr);
    std::vector<std::string> log;
    EXPECT_EQ(filter.AddExpression(nullptr, new orvl::test::Recorder(log, "")), URUZFILTER_BAD_ARGUMENT);
    // The cast names the kind of handler meant, which a bare nullptr would leave open, as the
    // filter also takes handlers for starts alone.
    EXPECT_EQ(filter.AddExpression("//a", static_cast<URUZFilterEventHandler*>(nullptr)),
              URUZFILTER_BAD_ARGUMENT);
    EXPECT_EQ(filter.AddExpression("//a b", new orvl::test::Recorder(log, "")), URUZFILTER_SYNTAX_ERROR);
    // Both values begin at 9, which is neither expected result, so a call that wrote nothing would
    // be noticed.
    uint32_t start = 9;
    int32_t end = 9;
    filter.GetLastCompileError(&start, &end);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 5);
    filter.GetLastCompileError(&start, &end);  // reset by the first read
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, -1);
    // Malformed UTF-8 inside a name: a lead byte followed by a byte that is no
    // continuation, and a lead byte cut off by the end of the text.
    EXPECT_EQ(filter.AddExpression("//a\xC3z", new orvl::test::Recorder(log, "")),
              URUZFILTER_COMPILE_EXCEPTION);
    EXPECT_EQ(filter.AddExpression("//\xF0\x9F", new orvl::test::Recorder(log, "")),
              URUZFILTER_COMPILE_EXCEPTION);
    EXPECT_EQ(filter.AddExpression("//r:a", new orvl::test::Recorder(log, "")), URUZFILTER_UNRESOLVED_PREFIX);
    EXPECT_EQ(filter.ExpressionCount(), 0u);
    // Equal expressions are not merged: twelve additions of "//a" give twelve entries, each with a
    // handler of its own.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(filter.AddExpression("//a", new orvl::test::Recorder(log, "")), URUZFILTER_OK);
    }
    EXPECT_EQ(filter.ExpressionCount(), 12u);

    URUZFilter unresolved;  // no resolver: every prefix fails
    EXPECT_EQ(unresolved.AddExpression("//p:a", new orvl::test::Recorder(log, "")),
              URUZFILTER_UNRESOLVED_PREFIX);
}

// The separator defaults to '^', the character FeedDocument gives expat for joining names, so the
// two agree without any setup.
TEST(FilterCompiler, Options) {
    URUZFilter filter;
    uint32_t value = 7;
    EXPECT_EQ(filter.GetFilterOption(URUZFILTER_OPTION_SEPARATOR, &value), URUZFILTER_OK);
    EXPECT_EQ(value, static_cast<uint32_t>('^'));
    // Each option gets a different value, so two options sharing one slot would still answer their
    // own write but a constant answer would fail. The largest sum, 0x7FFFFFFE + 40, still fits in
    // 32 bits.
    for (uint32_t option : {0u, 1u, 2u, 0x7FFFFFFEu}) {
        EXPECT_EQ(filter.SetFilterOption(option, 40 + option), URUZFILTER_OK);
        EXPECT_EQ(filter.GetFilterOption(option, &value), URUZFILTER_OK);
        EXPECT_EQ(value, 40 + option);
    }
    // These numbers lie just beyond the accepted ones, plus the largest possible. Reading must
    // refuse them as writing does.
    for (uint32_t option : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(filter.SetFilterOption(option, 1), URUZFILTER_BAD_ARGUMENT);
        EXPECT_EQ(filter.GetFilterOption(option, &value), URUZFILTER_BAD_ARGUMENT);
    }
    EXPECT_EQ(filter.GetFilterOption(0, nullptr), URUZFILTER_BAD_ARGUMENT);
}

}  // namespace
