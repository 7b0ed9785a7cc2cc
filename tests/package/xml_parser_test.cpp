/*
 * Feeds small documents to the Expat-based parser and records the events it delivers as short
 * strings, so that order and content can be compared at once. The recorder can also refuse an
 * element or throw, which shows how a handler ends a parse.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/pkg_xml_parser.h"

namespace {

struct Recorder : pkg::IXMLParser_EventHandler {
    std::vector<std::string> events;
    std::string stopAt;
    int StartElement(const char* name, const char** attributes) override {
        std::string e = std::string("<") + name;
        // Attributes come as name and value pointers in turn, ended by a null name.
        for (const char** a = attributes; *a != nullptr; a += 2) e += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(e);
        // A result other than 0 asks the parser to stop; the event is recorded first, so it is the
        // last one seen.
        if (stopAt == name) return -1;
        if (std::string(name) == "boom") throw std::runtime_error("boom");
        return 0;
    }
    int EndElement(const char* name) override {
        events.push_back(std::string("/") + name);
        return 0;
    }
    int Characters(const char* text, uint32_t length) override {
        events.push_back("'" + std::string(text, length));
        return 0;
    }
    int ProcessingInstruction(const char* target, const char*) override {
        events.push_back(std::string("?") + target);
        return 0;
    }
    int Comment(const char* text) override {
        events.push_back(std::string("!") + text);
        return 0;
    }
};

bool Parse(Recorder& r, const std::string& text) {
    std::istringstream in(text);
    pkg::ExpatPkgXMLParser parser;
    parser.SetEventHandler(&r);
    parser.SetInputStream(&in);
    return parser.Parse();
}

TEST(ExpatPkgXMLParser, DeliversLocalNamesAndEveryEvent) {
    Recorder r;
    EXPECT_TRUE(Parse(r, "<?xml version=\"1.0\"?><r xmlns=\"urn:x\" xmlns:p=\"urn:p\" p:a=\"1\" b=\"2\">"
                         "t<?pi d?><!--c--><p:e/></r>"));
    // Prefixes are gone from p:a and p:e, and the xmlns declarations do not appear as attributes.
    const std::vector<std::string> expected = {"<r a=1 b=2", "'t", "?pi", "!c", "<e", "/e", "/r"};
    EXPECT_EQ(r.events, expected);
}

TEST(ExpatPkgXMLParser, StopsOnRefusalBadTextAndExceptions) {
    Recorder stop;
    stop.stopAt = "a";
    EXPECT_FALSE(Parse(stop, "<r><a/><b/></r>"));
    EXPECT_EQ(stop.events.back(), "<a");

    Recorder bad;
    EXPECT_FALSE(Parse(bad, "<r><a></r>"));

    Recorder thrower;
    // The handler's exception must come out of Parse itself, with no event delivered after it.
    EXPECT_THROW(Parse(thrower, "<r><boom/><after/></r>"), std::runtime_error);
    EXPECT_EQ(thrower.events.back(), "<boom");

    pkg::ExpatPkgXMLParser unbound;
    // With neither stream nor handler set, Parse reports failure.
    EXPECT_FALSE(unbound.Parse());
}

}  // namespace
