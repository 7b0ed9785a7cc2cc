// XML trees: the links and texts the loader builds, its limits and errors
// (checked against xmllint), the converters, and trees of package files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/document_support.h"
#include "frame/io/host_fakes.h"
#include "document/xml_tree.h"
#include "orvalis/xml_tree_suite.h"

namespace {

using orvl::test::Core;
using orvl::test::ExpectRecord;
using orvl::test::Files;

// Asks for the suite by its id, as a host would. The reference is to the library's table, so
// nothing has to be released.
const OrvalisXmlTreeSuite& Trees() {
    const void* table = nullptr;
    EXPECT_EQ(orvl::GetSuiteById(ORVALIS_SUITE_XML_TREE, &table), 0u);
    return *static_cast<const OrvalisXmlTreeSuite*>(table);
}

// A copy of one node that stays valid after its tree is released.
struct Node {
    std::string name, text;
    uint32_t depth;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// Called once for each attribute. It appends, so the order is kept and a Node used twice would
// gather both sets.
void Collect(void* context, const char* name, const char* value) {
    static_cast<Node*>(context)->attributes.emplace_back(name, value);
}

// Loads a document through core entry 23: the record, and the nodes.
const TRSError* Load(const std::string& xml, std::vector<Node>* nodes = nullptr,
                     OrvalisXmlTree** keep = nullptr) {
    // Lives no longer than this function, while a kept tree is used after it; the tree cannot
    // depend on the stream.
    fake::InStream stream;
    stream.data = xml;
    OrvalisXmlTree* tree = nullptr;
    const TRSError* e = Core().ReadXmlTree(&stream, stream.Table(), &tree);
    if (e != nullptr) {
        // A failed load must leave no tree behind, so there is nothing to release on this path.
        EXPECT_EQ(tree, nullptr);
        return e;
    }
    EXPECT_NE(tree, nullptr);
    uint32_t count = 0;
    EXPECT_EQ(Trees().GetXmlNodeCount(tree, &count), nullptr);
    for (uint32_t i = 0; nodes != nullptr && i < count; ++i) {
        Node node;
        const char* name = nullptr;
        const char* text = nullptr;
        // The node goes along as the context pointer and comes back to Collect, which fills its
        // attributes during the call.
        EXPECT_EQ(Trees().GetXmlNode(tree, i, &name, &text, &node.depth, &node, &Collect), nullptr);
        // Name and text are copied here because the tree that owns them may be released below.
        node.name = name;
        node.text = text;
        nodes->push_back(std::move(node));
    }
    // With keep the caller takes over the tree and has to release it.
    if (keep != nullptr) {
        *keep = tree;
    } else {
        EXPECT_EQ(Trees().ReleaseXmlTree(tree), nullptr);
    }
    return nullptr;
}

// The links are not visible through the suite: they are read from the tree.
std::string Nesting(const std::string& xml) {
    // Writes each node as name, depth and text, so <r><a/></r> becomes "r1[] a2[] "; the root has
    // depth 1.
    std::vector<Node> nodes;
    EXPECT_EQ(Load(xml, &nodes), nullptr);
    std::string out;
    for (const Node& n : nodes) out += n.name + std::to_string(n.depth) + "[" + n.text + "] ";
    return out;
}

TEST(XmlTree, NodesDepthsAndTexts) {
    EXPECT_EQ(Nesting("<r><a/><b/></r>"), "r1[] a2[] b2[] ");
    // Text after a child belongs to the enclosing element; blank pieces are
    // dropped only while the text is empty.
    EXPECT_EQ(Nesting("<r>x<c/>y</r>"), "r1[xy] c2[] ");
    // The blanks before <c> come while the text of r is empty and are dropped. Those around t are
    // part of a piece that is not blank, so they stay.
    EXPECT_EQ(Nesting("<r>\n  <c>  t </c>\n</r>"), "r1[] c2[  t ] ");
    // Here the text of r is already "x", so the blank after <c/> is appended.
    EXPECT_EQ(Nesting("<r>x<c/> </r>"), "r1[x ] c2[] ");
    EXPECT_EQ(Nesting("<r><![CDATA[<&>]]></r>"), "r1[<&>] ");
    // Local names only; namespaced attributes keep their parsed name.
    std::vector<Node> nodes;
    ASSERT_EQ(Load("<p:r xmlns:p='urn:x' p:k='1' plain='2'><p:c/></p:r>", &nodes), nullptr);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "r");
    EXPECT_EQ(nodes[1].name, "c");
    // The parsed name of a namespaced attribute is namespace, local name and prefix joined by "^".
    // The xmlns declaration itself is not listed as an attribute.
    const std::vector<std::pair<std::string, std::string>> attributes = {{"urn:x^k^p", "1"},
                                                                         {"plain", "2"}};
    EXPECT_EQ(nodes[0].attributes, attributes);
}

TEST(XmlTree, ParentAndNextLinks) {
    OrvalisXmlTree* handle = nullptr;
    ASSERT_EQ(Load("<r><a/><b/><c><y/></c><d><z/></d></r>", nullptr, &handle), nullptr);
    const auto& nodes = orvl::XmlTreeFromHandle(handle)->nodes;
    // Fatal, because the arrays below have exactly seven entries.
    ASSERT_EQ(nodes.size(), 7u);
    // r a b c y d z
    const int32_t parents[] = {-1, 0, 0, 0, 3, 0, 5};
    // next leads to the following node of the same depth, not just to a sibling: y (4) links to z
    // (6) although their parents are c and d. From c (3) it skips the child y and goes to d (5).
    const int32_t nexts[] = {-1, 2, 3, 5, 6, -1, -1};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].parent, parents[i]) << i;
        EXPECT_EQ(nodes[i].next, nexts[i]) << i;
    }
    EXPECT_EQ(Trees().ReleaseXmlTree(handle), nullptr);
}

// Each level is closed again, so the markup is well formed and depth alone can make it fail.
std::string Nested(int levels) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<e>";
    for (int i = 0; i < levels; ++i) xml += "</e>";
    return xml;
}

// Each reference expands to a single "v", so the length of the text shows how many were expanded.
std::string References(int count) {
    std::string xml = "<!DOCTYPE r [<!ENTITY e 'v'>]><r>";
    for (int i = 0; i < count; ++i) xml += "&e;";
    return xml + "</r>";
}

TEST(XmlTree, LimitsStopTheLoadAsAnError) {
    std::vector<Node> nodes;
    // The largest depth that loads is 2047, and the most entity references is 256; one more of
    // either is refused below with code 28.
    ASSERT_EQ(Load(Nested(2047), &nodes), nullptr);
    EXPECT_EQ(nodes.size(), 2047u);
    // Load appends to the list, so the nodes of the first document have to go before nodes[0] is
    // read.
    nodes.clear();
    ASSERT_EQ(Load(References(256), &nodes), nullptr);
    EXPECT_EQ(nodes[0].text, std::string(256, 'v'));
    for (const std::string& xml : {Nested(2048), References(257)}) {
        const TRSError* e = Load(xml);
        ExpectRecord(e, ORVALIS_DOMAIN_XML_PARSER, 28);
        EXPECT_GT(e->line, 0);
        EXPECT_STREQ(e->message, "User abort from limit handler");
    }
}

TEST(XmlTree, WhatXmllintRejectsFailsWithDomainZero) {
    // Good and bad documents are mixed; xmllint gives the expected verdict at run time, so none is
    // written down here.
    const char* documents[] = {
        "<r><a></r>", "<r a='1' a='2'/>", "", "<r>&undefined;</r>", "<r/><r/>",
        "<p:r/>", "<r>\x01</r>", "<r><a/></r>", "<?xml version='1.0'?><r>t</r>",
    };
    for (const char* xml : documents) {
        std::string report;
        // Without xmllint the documents are still loaded, but no verdict is compared.
        const bool accepted = !orvl::test::HaveXmllint() ||
                              orvl::test::XmllintAccepts(xml, report);
        const TRSError* e = Load(xml);
        if (accepted && orvl::test::HaveXmllint()) {
            EXPECT_EQ(e, nullptr) << xml;
        } else if (orvl::test::HaveXmllint()) {
            ASSERT_NE(e, nullptr) << xml;
            EXPECT_EQ(e->domain, 0u) << xml;
            EXPECT_NE(e->code, 0u) << xml;
            EXPECT_EQ(e->severity, 3u) << xml;
        }
    }
}

TEST(XmlTree, NodeQueriesAndConverters) {
    OrvalisXmlTree* tree = nullptr;
    ASSERT_EQ(Load("<r k='v'/>", nullptr, &tree), nullptr);
    // Filled with a value so that the nulls checked below must have been written by the call.
    const char* name = "x";
    const char* text = "x";
    uint32_t depth = 0;
    Node sink;
    // Index 1 is one past the single node. That counts as success with null name and text, not as
    // an error.
    EXPECT_EQ(Trees().GetXmlNode(tree, 1, &name, &text, &depth, &sink, &Collect), nullptr);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(text, nullptr);
    // A missing callback or output pointer gives code 4, a null tree code 2.
    ExpectRecord(Trees().GetXmlNode(tree, 0, &name, &text, &depth, &sink, nullptr), 4, 4);
    ExpectRecord(Trees().GetXmlNode(tree, 0, nullptr, &text, &depth, &sink, &Collect), 4, 4);
    ExpectRecord(Trees().GetXmlNode(nullptr, 0, &name, &text, &depth, &sink, &Collect), 4, 2);

    // Two flags are needed because "true" and "false" convert to a boolean but not to a number.
    struct Case {
        const char* text;
        bool boolOk;
        uint32_t boolean;
        bool numberOk;
        uint32_t integer;
        double real;
    };
    // The integer stops at a character that is no digit, so "2e3" gives 2 while the double gives
    // 2000. Values out of range are held at the limits: 99999999999 becomes 0x7FFFFFFF. -3 appears
    // as 0xFFFFFFFD in the unsigned result. "0.5" is false, in line with its integer 0.
    const Case cases[] = {
        {"1.5", true, 1, true, 1, 1.5},
        {"0.5", true, 0, true, 0, 0.5},
        {" -3 ", true, 1, true, 0xFFFFFFFDu, -3},
        {"2e3", true, 1, true, 2, 2000},
        {"99999999999", true, 1, true, 0x7FFFFFFFu, 99999999999.0},
        {"-99999999999", true, 1, true, 0x80000000u, -99999999999.0},
        {"true", true, 1, false, 0, 0},
        {"false", true, 0, false, 0, 0},
        {"yes", false, 0, false, 0, 0},
        {"1.2.3", false, 0, false, 0, 0},
        {"", false, 0, false, 0, 0},
        {"e5", false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No successful case expects 7, so a converter that wrote nothing would be noticed.
        uint32_t b = 7, i = 7;
        double d = 7;
        const TRSError* eb = Trees().GetXmlNodeBool(tree, c.text, &b);
        const TRSError* ei = Trees().GetXmlNodeInt(tree, c.text, &i);
        const TRSError* ed = Trees().GetXmlNodeDouble(tree, c.text, &d);
        if (c.boolOk) {
            EXPECT_EQ(eb, nullptr) << c.text;
            EXPECT_EQ(b, c.boolean) << c.text;
        } else {
            ExpectRecord(eb, 3, 15, c.text);
        }
        if (c.numberOk) {
            EXPECT_EQ(ei, nullptr) << c.text;
            EXPECT_EQ(i, c.integer) << c.text;
            EXPECT_EQ(ed, nullptr) << c.text;
            EXPECT_DOUBLE_EQ(d, c.real) << c.text;
        } else {
            ExpectRecord(ei, 3, 15, c.text);
            ExpectRecord(ed, 3, 15, c.text);
        }
    }
    // A tree is a reader context: the document suite releases it too.
    EXPECT_EQ(Files().ReleaseDKMFileObject(tree), nullptr);
}

TEST(XmlTree, SuiteTableAndEmptyTrees) {
    const OrvalisXmlTreeSuite& suite = Trees();
    EXPECT_EQ(suite.count, 8u);
    const auto* words = reinterpret_cast<const uint64_t*>(&suite);
    // Read as 64-bit words, the table is its count followed by the functions. The count includes
    // its own word, so 8 means seven functions in words 1 to 7.
    for (uint64_t k = 1; k < suite.count; ++k) EXPECT_NE(words[k], 0u) << k;
    OrvalisXmlTree* tree = nullptr;
    ASSERT_EQ(suite.CreateXmlTree(&tree), nullptr);
    uint32_t count = 9;
    EXPECT_EQ(suite.GetXmlNodeCount(tree, &count), nullptr);
    EXPECT_EQ(count, 0u);
    // A null tree is accepted here even with a null output pointer, unlike in GetXmlNode.
    EXPECT_EQ(suite.GetXmlNodeCount(nullptr, nullptr), nullptr);
    EXPECT_EQ(suite.ReleaseXmlTree(tree), nullptr);
    EXPECT_EQ(suite.ReleaseXmlTree(nullptr), nullptr);
    ExpectRecord(suite.ReleaseXmlTree(tree), 4, 2, "released before");
    // A stream that fails is the unknown-exception record.
    fake::InStream stream;
    // Makes the read of the stream fail.
    stream.fail[2] = 9;
    ExpectRecord(Core().ReadXmlTree(&stream, stream.Table(), &tree), 4, 2);
    // tree still held the released handle before the call, so the null shows that a failed load
    // clears the output.
    EXPECT_EQ(tree, nullptr);
}

TEST(XmlTree, TreesOfNamedPackageFiles) {
    ziptest::ScratchDir dir;
    const std::string path = dir / "t.dkm";
    OrvalisDKMFile* doc = nullptr;
    ASSERT_EQ(Core().OpenDocumentOnFileSystem(path.c_str(), 1, &doc, nullptr, nullptr, nullptr),
              nullptr);
    // Any non-null value will do: it is not dereferenced, and must be null after the failed call.
    OrvalisXmlTree* tree = reinterpret_cast<OrvalisXmlTree*>(&dir);
    ExpectRecord(Files().LoadEntryXmlTree(doc, 0, &tree), 3, 9, "missing");
    EXPECT_EQ(tree, nullptr);
    // Index 0 has a name but no file yet, while index 3 has no name at all; both give the same
    // code.
    ExpectRecord(Files().LoadEntryXmlTree(doc, 3, &tree), 3, 9, "no such named file");
    ExpectRecord(Files().LoadEntryXmlTree(doc, 0, nullptr), 4, 4);

    // File 0 is well formed, file 1 leaves its element open. Both texts are deduced as const
    // char*, so strlen gives their length.
    for (const auto& [index, xml] : {std::pair{0, "<meta><m k='1'/></meta>"}, std::pair{1, "<bad>"}}) {
        OrvalisOutputStreamTable table{};
        table.count = ORVALIS_OUTPUT_STREAM_FUNCTIONS;
        OrvalisOutputStreamTable* pointer = &table;
        void* handle = nullptr;
        ASSERT_EQ(Files().OpenEntryForWritingC(doc, index, &handle, &pointer, 1, nullptr), nullptr);
        uint64_t taken = 0;
        ASSERT_EQ(table.Write(handle, xml, std::strlen(xml), &taken), 0u);
        // The stream is released without a call to Close, and the load below still finds the
        // written bytes.
        table.Release(handle);
    }
    ASSERT_EQ(Files().LoadEntryXmlTree(doc, 0, &tree), nullptr);
    uint32_t count = 0;
    EXPECT_EQ(Trees().GetXmlNodeCount(tree, &count), nullptr);
    // The nodes are meta and its child m; the attribute is not a node.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Trees().ReleaseXmlTree(tree), nullptr);
    // An XML error is the document's record with the parser's position.
    const TRSError* e = Files().LoadEntryXmlTree(doc, 1, &tree);
    ExpectRecord(e, 0, 3);
    EXPECT_EQ(e->line, 1);
    EXPECT_EQ(tree, nullptr);
    // Closed before dir goes out of scope, while the package's directory still exists.
    EXPECT_EQ(Core().CloseDocument(doc), nullptr);
}

}  // namespace
