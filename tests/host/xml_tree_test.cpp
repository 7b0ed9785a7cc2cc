// Suite 13 and core entry 23 as a host sees them through Orvalis_GetAPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "orvalis/core_suite.h"
#include "orvalis/xml_tree_suite.h"
#include "support/host_library.h"

namespace {

// Attribute callback for GetXmlNode. The context is the vector given in the same call, and each
// attribute is appended as "name=value" in the order it is reported. Building a std::string copies
// both texts, so the list does not depend on how long the callback's pointers stay valid.
void Collect(void* context, const char* name, const char* value) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "=" + value);
}

TEST(HostXmlTree, LoadQueryAndRelease) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto* trees = lib.suite<OrvalisXmlTreeSuite>(ORVALIS_SUITE_XML_TREE);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->count, uint64_t{ORVALIS_XML_TREE_SUITE_WORDS});

    fake::InStream stream;
    stream.data = "<settings version='2'><item name='a'>on</item></settings>";
    OrvalisXmlTree* tree = nullptr;
    ASSERT_EQ(core->ReadXmlTree(&stream, stream.Table(), &tree), nullptr);
    EXPECT_EQ(stream.n[1], 0) << "the host's stream stays the host's";
    uint32_t count = 0;
    EXPECT_EQ(trees->GetXmlNodeCount(tree, &count), nullptr);
    // The two nodes are settings and item; the text "on" belongs to item and is not counted as a
    // node.
    EXPECT_EQ(count, 2u);
    const char* name = nullptr;
    const char* text = nullptr;
    uint32_t depth = 0;
    std::vector<std::string> attributes;
    ASSERT_EQ(trees->GetXmlNode(tree, 1, &name, &text, &depth, &attributes, &Collect), nullptr);
    EXPECT_STREQ(name, "item");
    EXPECT_STREQ(text, "on");
    // Node 1 is the item, one level below the root element, and its depth is 2.
    EXPECT_EQ(depth, 2u);
    EXPECT_EQ(attributes, std::vector<std::string>{"name=a"});
    uint32_t flag = 0;
    EXPECT_EQ(trees->GetXmlNodeBool(tree, "true", &flag), nullptr);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(trees->ReleaseXmlTree(tree), nullptr);

    // A refused document: the record carries the parser's position.
    fake::InStream bad;
    bad.data = "<a>\n<b></a>";
    const TRSError* e = core->ReadXmlTree(&bad, bad.Table(), &tree);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 0u);
    EXPECT_EQ(e->line, 2);
    EXPECT_EQ(e->severity, 3u);
    // The variable still held the released tree before this call, so a refusal has to overwrite it
    // with null; otherwise the host would keep a dangling pointer.
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
}

}  // namespace
