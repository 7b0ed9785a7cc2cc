// Each expression selects the elements, in document order, that xmllint's
// XPath selects for the same path written with local-name() and
// namespace-uri() tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/uruz_filter.h"
#include "filter_support.h"
#include "support/external_tools.h"

namespace {

// The ids rise from 0 to 18 in the order of the start tags, so a list of ids shows both which
// elements were selected and in what order. Names a, b and c occur with and without the p prefix,
// which makes a test that ignored the namespace select too much.
const char kDocument[] =
    "<r id='0' xmlns:p='urn:p'>"
    "<p:a id='1' href='h1'><p:b id='2'/><p:a id='3' href='h3'><p:b id='4' x='1'/></p:a></p:a>"
    "<a id='5'><b id='6'/><b id='7' x='2'/><c id='8'><b id='9'/></c></a>"
    "<p:c id='10'><p:b id='11' x='1'/><p:b id='12'/><p:b id='13' x='3'/></p:c>"
    "<a id='14' href='h14'/><a id='15'><a id='16'><b id='17'/><b id='18'/></a></a>"
    "</r>";

// Runs the expression over kDocument and reads the selection back from the log the Recorder fills.
// The expectation on AddExpression is not fatal, so a rejected expression is reported with its
// text and the run goes on to the comparison.
std::vector<std::string> FilterIds(const char* expression) {
    URUZFilter filter(orvl::test::TestResolver, nullptr);
    std::vector<std::string> log;
    EXPECT_EQ(filter.AddExpression(expression, new orvl::test::Recorder(log, "")), URUZFILTER_OK)
        << expression;
    orvl::test::FeedDocument(filter, kDocument);
    std::vector<std::string> ids;
    for (const std::string& event : log) {
        // An event counts as a selection when it begins with '<'; the rest of it is taken as the
        // id, so "<14" yields "14".
        if (event[0] == '<') ids.push_back(event.substr(1));
    }
    return ids;
}

// Asks for the id attributes of the selected elements by adding "/@id" to the path, then cuts the
// values out of the printed text. Output without any id gives an empty list.
std::vector<std::string> XmllintIds(const orvl::test::TempFile& file, const std::string& xpath) {
    std::string output;
    orvl::test::RunCommand(std::string(ORVALIS_XMLLINT) + " --xpath \"" + xpath + "/@id\" " +
                               orvl::test::Quoted(file.path()),
                           output);
    std::vector<std::string> ids;
    for (size_t at = output.find("id=\""); at != std::string::npos; at = output.find("id=\"", at)) {
        // Skips the four characters of id=" so that at stands on the value. The next search starts
        // from there and cannot find the same attribute again.
        at += 4;
        const size_t end = output.find('"', at);
        ids.push_back(output.substr(at, end - at));
    }
    return ids;
}

// The literals inside use single quotes because XmllintIds puts the whole path between double
// quotes on the command line.
#define NAME(local, ns) "*[local-name()='" local "' and namespace-uri()='" ns "']"

TEST(FilterXPathAgreement, SelectionsEqualXmllints) {
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "xmllint not found";
    const orvl::test::TempFile file(kDocument);
    // A position counts among the children of one parent: //b[2] selects 7 and 18, not the second
    // b of the document. Predicates apply from left to right, so //p:b[@x][2] selects 13, the
    // second p:b with an x under its parent although it is the third p:b there. A p:b without x
    // fails @x!='1' as well, which leaves just 13.
    const struct {
        const char* expression;
        const char* xpath;
    } cases[] = {
        {"//p:a[@href]", "//" NAME("a", "urn:p") "[@href]"},
        {"//a[@href]", "//" NAME("a", "") "[@href]"},
        {"//p:a/p:b", "//" NAME("a", "urn:p") "/" NAME("b", "urn:p")},
        {"//b", "//" NAME("b", "")},
        {"//b[2]", "//" NAME("b", "") "[2]"},
        {"//p:b[@x='1']", "//" NAME("b", "urn:p") "[@x='1']"},
        {"//p:b[@x!='1']", "//" NAME("b", "urn:p") "[@x!='1']"},
        {"//p:b[@x][2]", "//" NAME("b", "urn:p") "[@x][2]"},
        {"//p:c/p:b[3]", "//" NAME("c", "urn:p") "/" NAME("b", "urn:p") "[3]"},
        {"/r/a", "/" NAME("r", "") "/" NAME("a", "")},
        {"/r/a/b", "/" NAME("r", "") "/" NAME("a", "") "/" NAME("b", "")},
        {"//a//b", "//" NAME("a", "") "//" NAME("b", "")},
        {"//p:*", "//*[namespace-uri()='urn:p']"},
        {"/r/*[2]", "/" NAME("r", "") "/*[2]"},
        {"//b/following-sibling::b", "//" NAME("b", "") "/following-sibling::" NAME("b", "")},
        {"//a[@href='h14']", "//" NAME("a", "") "[@href='h14']"},
        {"/r/a/descendant::b", "/" NAME("r", "") "/" NAME("a", "") "/descendant::" NAME("b", "")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterIds(c.expression), XmllintIds(file, c.xpath)) << c.expression << "  vs  " << c.xpath;
    }
}

}  // namespace
