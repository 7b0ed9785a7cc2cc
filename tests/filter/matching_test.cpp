// Matching: which events each expression's handler receives, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/uruz_filter.h"
#include "filter_support.h"

namespace {

using orvl::test::FeedDocument;
using orvl::test::Recorder;
using Log = std::vector<std::string>;

// Runs one expression alone in a fresh filter and returns what its handler logged. The tests of
// shared filters use this result as their reference. A refused expression is reported with EXPECT,
// because ASSERT cannot be used in a function that returns a value.
Log Select(const char* expression, const std::string& xml, uint32_t anyNamespace = 0) {
    URUZFilter filter(orvl::test::TestResolver, nullptr);
    filter.SetFilterOption(URUZFILTER_OPTION_ANY_NAMESPACE, anyNamespace);
    Log log;
    EXPECT_EQ(filter.AddExpression(expression, new Recorder(log, "")), URUZFILTER_OK) << expression;
    FeedDocument(filter, xml);
    return log;
}

// Under r stand a1, a2, a3, b2 and c2; a3 holds a4, b1 and a5, and b2 holds c1. The ids are
// unique, so a logged start names exactly one element.
const std::string kSelectionDocument =
    "<r id='r'>"
    "<a id='a1'/><a id='a2' x='1'/><a id='a3'><a id='a4' x='2'/><b id='b1'/><a id='a5'/></a>"
    "<b id='b2'><c id='c1'/></b><c id='c2'/>"
    "</r>";

// Predicates apply from left to right. In "//a[@x][2]" only elements with x are counted, and
// neither r nor a3 has two of them, so nothing matches. In "//a[1][@x]" the first a of each parent
// is taken and then tested: a1 fails and a4 passes. A "!=" needs the attribute to exist, so a1 is
// not selected by "//a[@x!='2']".
const struct {
    const char* expression;
    Log expected;
} kSelections[] = {
    {"//a[@x]", {"<a2", ">a", "<a4", ">a"}},
    {"//a[@x='2']", {"<a4", ">a"}},
    {"//a[@x!='2']", {"<a2", ">a"}},
    {"//a[2]", {"<a2", ">a", "<a5", ">a"}},  // second a under each parent
    {"//a[@x][2]", {}},                      // the others do not count
    {"//a[1][@x]", {"<a4", ">a"}},
    {"/r/a[3]/a", {"<a4", ">a", "<a5", ">a"}},
    {"/r/b/c", {"<c1", ">c"}},
    {"/a", {}},
    {"r/a", {}},  // relative paths never match
    {"//c", {"<c1", ">c", "<c2", ">c"}},
    {"//a/b", {"<b1", ">b"}},
    {"/r//c", {"<c1", ">c", "<c2", ">c"}},
    {"/r/*[@id='b2']", {"<b2", ">b"}},
    {"//b/following-sibling::c", {"<c2", ">c"}},
    {"//a/following-sibling::b", {"<b1", ">b", "<b2", ">b"}},
    {"/r/descendant::c", {"<c1", ">c", "<c2", ">c"}},
    {"//a/self::a[@x]", {"<a2", ">a", "<a4", ">a"}},
    {"//b/.", {"<b1", ">b", "<b2", ">b"}},
};

TEST(FilterMatching, ExpressionsSelectTheirElements) {
    for (const auto& c : kSelections)
        EXPECT_EQ(Select(c.expression, kSelectionDocument), c.expected) << c.expression;
}

// Each event reaches only the expressions whose steps can take it: with all
// of them in one filter, each still selects exactly what it selects alone.
TEST(FilterMatching, ExpressionsSharingAFilterSelectAsAlone) {
    URUZFilter filter(orvl::test::TestResolver, nullptr);
    // All recorders share one log, so each event is tagged with the index of its expression and
    // sorted back below.
    Log log;
    const size_t count = std::size(kSelections);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(filter.AddExpression(kSelections[i].expression,
                                       new Recorder(log, std::to_string(i) + ":")),
                  URUZFILTER_OK);
    }
    // The second pass would show depths or position counts left over from the first.
    for (int pass = 0; pass < 2; ++pass) {  // and again after a restart
        log.clear();
        FeedDocument(filter, kSelectionDocument);
        std::vector<Log> each(count);
        for (const std::string& event : log) {
            // The tag consists of digits and a colon, so the first colon in the event is the one
            // that ends the tag.
            const size_t colon = event.find(':');
            each[std::stoul(event.substr(0, colon))].push_back(event.substr(colon + 1));
        }
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(each[i], kSelections[i].expected) << kSelections[i].expression;
    }
}

// Also with more expressions than fit in one 64-bit set, and element ends
// deeper than 64 levels: a filter finds the expressions an element end
// reaches by their depths, and each expression still selects as alone.
TEST(FilterMatching, ManyExpressionsOverADeepDocumentSelectAsAlone) {
    std::vector<std::string> expressions;
    for (int i = 0; i < 70; ++i) {
        // b is the name that follows a in the cycle, so it is also the name of the child of any a
        // in the chain. For i = 4 the first shape gives "//e1/e2/f".
        const std::string a = std::to_string(i % 3), b = std::to_string((i + 1) % 3);
        switch (i % 4) {
            case 0: expressions.push_back("//e" + a + "/e" + b + "/f"); break;
            case 1: {
                // The id stays below 20 so that the element exists in the shallower document too.
                // For i = 17 this gives "//e2[@id='17']//f".
                const int id = i % 20;  // element id is e(id % 3)
                expressions.push_back("//e" + std::to_string(id % 3) + "[@id='" + std::to_string(id) + "']//f");
                break;
            }
            case 2: expressions.push_back("//e" + a + "/e" + b + "[1]"); break;
            default: expressions.push_back("/e0/e1/e2//e" + b + "/f"); break;
        }
    }
    // 20 levels stay below the 64 mark and 100 go past it.
    for (const int depth : {20, 100}) {
        std::string doc;
        for (int i = 0; i < depth; ++i) doc += "<e" + std::to_string(i % 3) + " id='" + std::to_string(i) + "'>";
        // Each element gets an f as its last child, after the nested element has closed. A depth
        // of 2 would give e0 holding e1 and f1 inside e1, then f0 beside e1. Events therefore keep
        // arriving while the depth falls.
        for (int i = depth - 1; i >= 0; --i)
            doc += "<f id='f" + std::to_string(i) + "'/></e" + std::to_string(i % 3) + ">";
        // 40 expressions fit in one 64-bit set and 70 need a second, so both cases are run at both
        // depths.
        for (const size_t count : {size_t{40}, expressions.size()}) {
            URUZFilter filter;
            Log log;
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(filter.AddExpression(expressions[i].c_str(),
                                               new Recorder(log, std::to_string(i) + ":")),
                          URUZFILTER_OK);
            }
            FeedDocument(filter, doc);
            std::vector<Log> each(count);
            for (const std::string& event : log) {
                const size_t colon = event.find(':');
                each[std::stoul(event.substr(0, colon))].push_back(event.substr(colon + 1));
            }
            for (size_t i = 0; i < count; ++i) {
                const Log alone = Select(expressions[i].c_str(), doc);
                // Without this check two empty logs would compare equal and an expression that
                // matches nothing would prove nothing.
                EXPECT_FALSE(alone.empty()) << expressions[i];
                EXPECT_EQ(each[i], alone) << depth << " " << count << " " << expressions[i];
            }
        }
    }
}

// A handler of starts alone beside full ones in one filter: it gets the
// starts a full handler of its expression gets, and the full ones are
// unchanged.
TEST(FilterMatching, StartOnlyHandlersGetTheStartsOfTheirMatches) {
    struct Starts final : URUZStartElementHandler {
        Log& log;
        std::string tag;
        Starts(Log& l, std::string t) : log(l), tag(std::move(t)) {}
        uint32_t startElement(const URUZName&, const URUZAttributes* attributes) override {
            const char* id = nullptr;
            // The id is used without a check, which holds because every element of the selection
            // document has one. Feeding another document here would need the same.
            attributes->getAttributeValue("id", nullptr, &id);
            log.push_back(tag + "<" + id);
            return 0;
        }
    };
    URUZFilter filter(orvl::test::TestResolver, nullptr);
    Log log;
    const size_t count = std::size(kSelections);
    for (size_t i = 0; i < count; ++i) {
        const std::string tag = std::to_string(i);
        ASSERT_EQ(filter.AddExpression(kSelections[i].expression, new Recorder(log, tag + "f:")), URUZFILTER_OK);
        ASSERT_EQ(filter.AddExpression(kSelections[i].expression, new Starts(log, tag + "s:")), URUZFILTER_OK);
    }
    FeedDocument(filter, kSelectionDocument);
    std::vector<Log> full(count), starts(count);
    for (const std::string& event : log) {
        // The letter stands just before the colon and the index before that: in "12f:<a2" the
        // colon is at 3, the letter at 2 and the index is "12".
        const size_t colon = event.find(':');
        const size_t i = std::stoul(event.substr(0, colon - 1));
        (event[colon - 1] == 'f' ? full : starts)[i].push_back(event.substr(colon + 1));
    }
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(full[i], kSelections[i].expected) << kSelections[i].expression;
        Log expected;
        for (const std::string& e : kSelections[i].expected)
            if (e[0] == '<') expected.push_back(e);
        EXPECT_EQ(starts[i], expected) << kSelections[i].expression;
    }
}

TEST(FilterMatching, AnElementNestedInAMatchEndsItsOwnMatchFirst) {
    EXPECT_EQ(Select("//a", "<a id='1'><a id='2'/></a>"), (Log{"<1", "<2", ">a", ">a"}));
}

// A name without a prefix means no namespace, so "//a" finds only the plain a unless the option is
// on. What counts is the namespace, not the way the document writes it: s has no prefix but
// inherits urn:p by default, so "//p:s" finds it and "//s" does not. A lone "*" accepts any
// namespace, while "p:*" accepts only urn:p.
TEST(FilterMatching, NamespacesAndTheAnyNamespaceOption) {
    const std::string doc =
        "<r xmlns:p='urn:p' xmlns:q='urn:q'><p:a id='pa'/><a id='a'/><q:a id='qa'/>"
        "<p:b id='pb'/><s xmlns='urn:p' id='s'/></r>";
    EXPECT_EQ(Select("//a", doc), (Log{"<a", ">a"}));
    EXPECT_EQ(Select("//a", doc, 1), (Log{"<pa", ">a", "<a", ">a", "<qa", ">a"}));
    EXPECT_EQ(Select("//p:a", doc), (Log{"<pa", ">a"}));
    EXPECT_EQ(Select("//p:*", doc), (Log{"<pa", ">a", "<pb", ">b", "<s", ">s"}));
    EXPECT_EQ(Select("/r/*", doc), (Log{"<pa", ">a", "<a", ">a", "<qa", ">a", "<pb", ">b", "<s", ">s"}));
    EXPECT_EQ(Select("//s", doc), Log{});
    EXPECT_EQ(Select("//p:s", doc), (Log{"<s", ">s"}));
}

TEST(FilterMatching, AttributePredicatesInANamespace) {
    const std::string doc = "<r xmlns:p='urn:p'><e id='1' p:x='v'/><e id='2' x='v'/></r>";
    EXPECT_EQ(Select("//e[@p:x]", doc), (Log{"<1", ">e"}));
    EXPECT_EQ(Select("//e[@x='v']", doc), (Log{"<2", ">e"}));
}

// The number after "@" is a position among the nodes the step accepts. The comment c1 is at 1 for
// "//comment()" but at 2 for "//a/node()", where the text "one" comes first. The text "two" is
// missing from the last result because it is a child of b, not of a.
TEST(FilterMatching, TextCommentsAndProcessingInstructions) {
    const std::string doc = "<r><a>one<!--c1--><?go x?><?stop?><b>two</b></a><!--c2--></r>";
    EXPECT_EQ(Select("//a/text()", doc), (Log{"t:one@1"}));
    EXPECT_EQ(Select("//text()", doc), (Log{"t:one@1", "t:two@1"}));
    EXPECT_EQ(Select("//comment()", doc), (Log{"c:c1@1", "c:c2@1"}));
    EXPECT_EQ(Select("/r/comment()", doc), (Log{"c:c2@1"}));
    EXPECT_EQ(Select("//processing-instruction('go')", doc), (Log{"pi:go"}));
    EXPECT_EQ(Select("//processing-instruction()", doc), (Log{"pi:go", "pi:stop"}));
    EXPECT_EQ(Select("//a/node()", doc), (Log{"t:one@1", "c:c1@2", "pi:go", "pi:stop", "<b", ">b"}));
}

// For one event the handlers run in the order their expressions were added, for ends as well as
// for starts. A non-zero answer from the first handler keeps the second from seeing even the same
// event.
TEST(FilterMatching, ExpressionsDeliverInOrderAndAStatusStopsThePass) {
    const std::string doc = "<r><a id='1'/><a id='2'/></r>";
    URUZFilter filter;
    Log log;
    ASSERT_EQ(filter.AddExpression("//a", new Recorder(log, "first")), URUZFILTER_OK);
    ASSERT_EQ(filter.AddExpression("//*", new Recorder(log, "second")), URUZFILTER_OK);
    EXPECT_EQ(FeedDocument(filter, doc), 0u);
    EXPECT_EQ(log, (Log{"second<r", "first<1", "second<1", "first>a", "second>a", "first<2", "second<2",
                        "first>a", "second>a", "second>r"}));

    URUZFilter stopping;
    log.clear();
    ASSERT_EQ(stopping.AddExpression("//a", new Recorder(log, "first", 100)), URUZFILTER_OK);
    ASSERT_EQ(stopping.AddExpression("//a", new Recorder(log, "second")), URUZFILTER_OK);
    EXPECT_EQ(FeedDocument(stopping, doc), 100u);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "first<1");
    // The rfind from position 0 tests whether the event starts with "second". Only that handler's
    // absence is required, since expat may still report the end of an empty element after the
    // stop.
    for (const std::string& event : log) EXPECT_EQ(event.rfind("second", 0), std::string::npos) << event;
}

// The expression being served is known while its handler runs.
class ExpressionProbe : public URUZFilterEventHandler {
public:
    ExpressionProbe(URUZFilter& filter, std::vector<std::string>& seen) : filter_(filter), seen_(seen) {}
    uint32_t startElement(const URUZName&, const URUZAttributes*) override {
        // The result is null outside a handler, and a string cannot be built from null, so this
        // relies on being called while an event is served.
        seen_.push_back(filter_.GetCurrentExpression());
        return 0;
    }

private:
    URUZFilter& filter_;
    std::vector<std::string>& seen_;
};

// "/r" is seen first although it was added second, because the order of events in the document
// comes before the order of expressions.
TEST(FilterMatching, CurrentExpressionAndRestart) {
    URUZFilter filter;
    std::vector<std::string> seen;
    ASSERT_EQ(filter.AddExpression("//a", new ExpressionProbe(filter, seen)), URUZFILTER_OK);
    ASSERT_EQ(filter.AddExpression("/r", new ExpressionProbe(filter, seen)), URUZFILTER_OK);
    EXPECT_EQ(filter.GetCurrentExpression(), nullptr);
    FeedDocument(filter, "<r><a/></r>");
    EXPECT_EQ(seen, (std::vector<std::string>{"/r", "//a"}));
    EXPECT_EQ(filter.GetCurrentExpression(), nullptr);
    // Start forgets a document left unfinished.
    seen.clear();
    // The document ends with three elements open. If their depth survived, the r of the next
    // document would not be at level 1 and "/r" would miss it.
    FeedDocument(filter, "<r><a><a>");
    FeedDocument(filter, "<r><a/></r>");
    EXPECT_EQ(seen, (std::vector<std::string>{"/r", "//a", "//a", "/r", "//a"}));
}

// Each of the 300 nested elements has two b children, so "b[2]" matches 300 times, a start and an
// end each, which makes 600. The b elements come before the nested a, so the position counts of
// all the outer levels are in use at once. Every a is also the first a of its parent, which gives
// 600 for "//a[1]".
TEST(FilterMatching, DeepDocumentsGrowTheStacks) {
    std::string doc;
    for (int i = 0; i < 300; ++i) doc += "<a><b/><b/>";
    for (int i = 0; i < 300; ++i) doc += "</a>";
    const Log log = Select("//a/b[2]", doc);
    EXPECT_EQ(log.size(), 600u);
    const Log deep = Select("//a[1]", doc);
    EXPECT_EQ(deep.size(), 600u);
}

// Covers the four written forms of a name. '^' separates namespace, local name and prefix, in that
// order, while ':' puts the prefix first and leaves the namespace empty.
TEST(FilterMatching, UtilNameParts) {
    const struct {
        const char* text;
        const char* local;
        const char* ns;
        const char* prefix;
    } cases[] = {
        {"urn:x^a^p", "a", "urn:x", "p"},
        {"urn:x^a", "a", "urn:x", ""},
        {"p:a", "a", "", "p"},
        {"a", "a", "", ""},
    };
    for (const auto& c : cases) {
        const URUZUtilName name(c.text);
        EXPECT_TRUE(name.isLocalName(c.local)) << c.text;
        EXPECT_TRUE(name.isNamespace(c.ns)) << c.text;
        EXPECT_EQ(name.hasNamespace(), c.ns[0] != '\0') << c.text;
        const char* prefix = nullptr;
        EXPECT_EQ(std::string(prefix, name.getPrefix(&prefix)), c.prefix) << c.text;
        EXPECT_TRUE(name.isQualifiedName(c.text));
        // Building the name from its parts must give back the same text, so "p" and "a" without a
        // namespace are joined with ':' and not with '^'.
        const URUZUtilName built(c.local, c.ns, c.prefix);
        EXPECT_STREQ(built.text(), c.text);
    }
    const URUZUtilName name("ab");
    // The whole length counts: neither a beginning of the name nor a longer text that starts with
    // it is equal.
    EXPECT_FALSE(name.isLocalName("a"));
    EXPECT_FALSE(name.isLocalName("abc"));
    // The count applies to the second text and the first must end there too: two characters of
    // "abc" equal "ab", but "abc" is longer than the two characters of "ab", and "a" is shorter.
    EXPECT_TRUE(URUZCountedEquals("ab", "abc", 2));
    EXPECT_FALSE(URUZCountedEquals("abc", "ab", 2));
    EXPECT_FALSE(URUZCountedEquals("a", "ab", 2));
}

}  // namespace
