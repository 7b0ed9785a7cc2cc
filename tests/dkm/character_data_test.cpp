// Containers and elements by id, character content, CDATA, raw XML and
// namespaced elements of the DKM writer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dkm_writer_fixture.h"
#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"
#include "support/external_tools.h"

namespace {

using namespace dkmtest;

constexpr int32_t kCharacters = orvl::DKMContainerId("characters");
constexpr int32_t kScript = orvl::DKMContainerId("script");
constexpr int32_t kMarkup = orvl::DKMContainerId("markup");
constexpr int32_t kPrivateData = orvl::DKMContainerId("privateData");
constexpr int32_t kThreeDScene = orvl::DKMContainerId("threeDSceneXML");
constexpr int32_t kGradientMesh = orvl::DKMContainerId("gradientMeshXML");
constexpr int32_t kPersistentData = orvl::DKMContainerId("persistentData");

// A container opened as the first element carries both declarations in this order, so tests that
// do not take the start tag away must expect them.
const std::string kDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";

// A library-item writer whose first element is the container `id`, opened
// by id; its start tag (with the DKM declarations) is taken away.
struct InContainer : Writer {
    explicit InContainer(int32_t id) {
        // The container is opened through the same suite the tests call, so its id must be one
        // that passes without a version being set.
        EXPECT_EQ(Suite().BeginElementById(handle(), id), nullptr);
        Take();
    }
};

TEST(DKMElementById, RawXmlStandsUnchangedBetweenTheTags) {
    Writer w;
    const auto& s = Suite();
    EXPECT_EQ(s.BeginElementById(w.handle(), kMarkup), nullptr);
    // Length 0 means the text runs to its terminating null.
    EXPECT_EQ(s.WriteRawText(w.handle(), "<TextFlow a='1'>x &amp; y</TextFlow>", 0), nullptr);
    // The first 5 bytes are exactly "<br/>", so "tail" is not written.
    EXPECT_EQ(s.WriteRawText(w.handle(), "<br/>tail", 5), nullptr);  // by length
    EXPECT_EQ(s.WriteRawText(w.handle(), "", 0), nullptr);
    // A null text is accepted and writes nothing, even with a length that claims 3 bytes.
    EXPECT_EQ(s.WriteRawText(w.handle(), nullptr, 3), nullptr);
    EXPECT_EQ(s.EndElementById(w.handle(), kMarkup), nullptr);
    EXPECT_EQ(w.text(),
              "<markup" + kDeclarations + "><TextFlow a='1'>x &amp; y</TextFlow><br/></markup>");

    // Closed, the container takes no more raw text.
    EXPECT_EQ(Of(s.WriteRawText(w.handle(), "<x/>", 0)), (Outcome{13, 2}));
}

// Ids below 1, or from 1073741824 (2 to the power 30) up, are refused with code 5. An id inside
// that range that names no element, such as 381 or 1073741823, gets code 6. Code 5 also covers an
// element whose version has not been reached, for the end as well as the begin, and code 12 an end
// without its open element.
TEST(DKMElementById, IdsAndGates) {
    struct Case {
        const char* what;
        bool end;
        int32_t id;
        Outcome outcome;
    };
    const Case cases[] = {
        {"begin 0", false, 0, {5, 2}},
        {"begin -1", false, -1, {5, 2}},
        {"begin 381", false, 381, {6, 2}},
        {"end 0", true, 0, {5, 2}},
        {"end 1073741824", true, 1073741824, {5, 2}},
        {"end 1073741823", true, 1073741823, {6, 2}},
        {"end of an element that is not open", true, kScript, {12, 2}},
        {"threeDSceneXML before version 2.1", false, kThreeDScene, {5, 2}},
        {"end of gradientMeshXML before version 2.1", true, kGradientMesh, {5, 2}},
    };
    for (const Case& c : cases) {
        Writer w;
        // Begin and end share one signature, so a row only picks which suite entry to call.
        const auto call = c.end ? Suite().EndElementById : Suite().BeginElementById;
        EXPECT_EQ(Of(call(w.handle(), c.id)), c.outcome) << c.what;
        // A refused call leaves no partial tag behind.
        EXPECT_EQ(w.text(), "") << c.what;
    }

    Writer w;
    const int32_t v21 = 21;
    // The version is passed by address, 21 standing for 2.1, and has to be set before the element
    // is opened, because the begin call is what checks it.
    Suite().SetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_SET_VERSION, &v21);
    EXPECT_EQ(Suite().BeginElementById(w.handle(), kThreeDScene), nullptr);
    EXPECT_EQ(Suite().WriteRawText(w.handle(), "<scene/>", 0), nullptr);
    EXPECT_EQ(Suite().EndElementById(w.handle(), kThreeDScene), nullptr);
    EXPECT_EQ(w.text(), "<threeDSceneXML" + kDeclarations + "><scene/></threeDSceneXML>");
}

TEST(DKMCharacters, EscapedRightBetweenTheTags) {
    struct Case {
        int32_t holder;
        const char* text;
        int32_t length;
        const char* written;
    };
    // Both kinds of quote are escaped when a text contains both; with double quotes alone they
    // stay as they are. Line breaks and tabs become character references, which keeps a parser
    // from normalizing them, and the control character 01 is dropped. That literal is split in two
    // because the hex escape would otherwise take in the following "b" as a digit.
    const Case cases[] = {
        {kCharacters, "a<b&c>d\ne\tf\rg", 0, "a&lt;b&amp;c&gt;d&#xA;e&#x9;f&#xD;g"},
        {kCharacters, "say \"hi\" it's", 0, "say &quot;hi&quot; it&apos;s"},
        {kCharacters, "only \"quotes\"", 0, "only \"quotes\""},
        {kScript, "if (a < b) x();", 0, "if (a &lt; b) x();"},
        {kScript, "abcdef", 3, "abc"},
        {kCharacters,
         "a\x01"
         "b",
         0, "ab"},
        {kCharacters, "\xC3\xA9t\xC3\xA9", 0, "\xC3\xA9t\xC3\xA9"},
        {kCharacters, "", 0, ""},
    };
    for (const Case& c : cases) {
        InContainer w(c.holder);
        EXPECT_EQ(Suite().WriteCharacters(w.handle(), c.text, c.length), nullptr) << c.text;
        EXPECT_EQ(Suite().EndElementById(w.handle(), c.holder), nullptr);
        const std::string name = orvl::DKMElementNameById(static_cast<uint32_t>(c.holder));
        // The leading ">" belongs to the container's start tag, which stays open until content
        // arrives. Even the empty text closes it, so that row ends with a separate end tag and not
        // with "/>".
        EXPECT_EQ(w.text(), std::string(">") + c.written + "</" + name + ">") << c.text;
    }

    // A null text writes nothing, not even the end of the start tag.
    InContainer n(kCharacters);
    EXPECT_EQ(Suite().WriteCharacters(n.handle(), nullptr, 0), nullptr);
    EXPECT_EQ(Suite().EndElementById(n.handle(), kCharacters), nullptr);
    EXPECT_EQ(n.text(), "/>");
}

TEST(DKMCharacters, RefusedOutsideTextHoldersAndForBadText) {
    const auto& s = Suite();
    // The two kinds of content exclude each other: a markup container takes raw XML but no
    // characters, and a characters container the reverse. A writer without an open element refuses
    // characters with the same code 13.
    InContainer markup(kMarkup);
    EXPECT_EQ(Of(s.WriteCharacters(markup.handle(), "x", 0)), (Outcome{13, 2}));
    InContainer characters(kCharacters);
    EXPECT_EQ(Of(s.WriteRawText(characters.handle(), "<x/>", 0)), (Outcome{13, 2}));
    Writer empty;
    EXPECT_EQ(Of(s.WriteCharacters(empty.handle(), "x", 0)), (Outcome{13, 2}));

    // The last character cut short: code 11 recorded by the escaping, the
    // entry's own failure only counted; nothing of the text is written.
    InContainer cut(kCharacters);
    // C3 starts a two-byte UTF-8 sequence whose second byte is absent.
    const ::TRSError* e = s.WriteCharacters(cut.handle(), "ab\xC3", 0);
    EXPECT_EQ(Of(e), (Outcome{11, 2}));
    ASSERT_NE(e, nullptr);
    // Two problems are counted, but the record keeps the code of the first.
    EXPECT_EQ(e->column, 2u);
    // Not even the ">" of the start tag is written, so the text must be checked before any output
    // is made.
    EXPECT_EQ(cut.text(), "");
    // Malformed UTF-8 is refused the same way, with code 1.
    InContainer bad(kCharacters);
    // The byte FF cannot occur in UTF-8 at all, which sets this apart from a sequence that merely
    // ends too early.
    EXPECT_EQ(Of(s.WriteCharacters(bad.handle(), "a\xFF", 0)), (Outcome{1, 2}));
    EXPECT_EQ(bad.text(), "");
}

TEST(DKMCData, SectionsInAnyElement) {
    const auto& s = Suite();
    InContainer w(kPersistentData);
    // "]]>" would end the section early. The text is therefore split around it: a section with
    // "a", then "]]&gt;" as ordinary escaped content, then a section with "b".
    EXPECT_EQ(s.WriteCDATA(w.handle(), "a]]>b", 0), nullptr);
    // Length 4 takes "x<y]" and cuts off the rest, so no split is needed. The kept bracket stands
    // directly before the closing mark, giving three in a row.
    EXPECT_EQ(s.WriteCDATA(w.handle(), "x<y]]>", 4), nullptr);
    EXPECT_EQ(s.EndElementById(w.handle(), kPersistentData), nullptr);
    EXPECT_EQ(w.text(), "><![CDATA[a]]>]]&gt;<![CDATA[b]]><![CDATA[x<y]]]>\r\n</persistentData>");

    // A null text closes the start tag: the element ends with an end tag.
    InContainer n(kPersistentData);
    EXPECT_EQ(s.WriteCDATA(n.handle(), nullptr, 0), nullptr);
    EXPECT_EQ(s.EndElementById(n.handle(), kPersistentData), nullptr);
    EXPECT_EQ(n.text(), ">\r\n</persistentData>");
}

// ---- Namespaced elements ------------------------------------------------------------

constexpr const char* kUri = "http://example.org/ns";

struct Attributes {
    // The map lives inside this struct, and handle() only points at it, so the struct has to
    // outlive the calls that use the handle.
    orvl::OVPrivAttrs map;
    Attributes& Add(const char* uri, const char* prefix, const char* local, const char* value) {
        EXPECT_EQ(map.Add(uri, prefix, local, value), nullptr) << local;
        // Returning the object itself lets a test chain several attributes in one statement.
        return *this;
    }
    OrvalisPrivAttrs* handle() { return orvl::PrivAttrsHandle(&map); }
};

TEST(DKMNamespacedElement, DeclarationsNestingAndText) {
    const auto& s = Suite();
    InContainer w(kPrivateData);
    Attributes a;
    // An attribute in the xmlns namespace is a declaration: q is written as xmlns:q after the
    // ordinary attributes, together with the xmlns:p that the element's own prefix needs.
    a.Add(kUri, "p", "size", "1 < 2")
        .Add(orvl::kXmlnsNamespaceURI, "xmlns", "q", "urn:q")
        .Add("", "", "plain", "it's");
    EXPECT_EQ(s.BeginNamespacedElement(w.handle(), "data", a.handle(), "p", kUri), nullptr);
    // The prefix p is already bound to this URI by the enclosing element, so item is written
    // without a declaration of its own.
    EXPECT_EQ(s.BeginNamespacedElement(w.handle(), "item", nullptr, "p", kUri), nullptr);
    // Text keeps an element on one line: no line break or indentation is put around it, since that
    // would change the content a parser reads.
    EXPECT_EQ(s.WriteCharacters(w.handle(), "x&y", 0), nullptr);
    EXPECT_EQ(s.EndNamespacedElement(w.handle(), "item", "p", kUri), nullptr);
    EXPECT_EQ(s.BeginNamespacedElement(w.handle(), "empty", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(s.EndNamespacedElement(w.handle(), "empty", nullptr, nullptr), nullptr);
    EXPECT_EQ(s.EndNamespacedElement(w.handle(), "data", "p", kUri), nullptr);
    EXPECT_EQ(w.text(),
              ">\r\n"
              "  <p:data p:size=\"1 &lt; 2\" plain=\"it's\" xmlns:p=\"http://example.org/ns\" "
              "xmlns:q=\"urn:q\">\r\n"
              "    <p:item>x&amp;y</p:item>\r\n"
              // Under the container's default namespace, xmlns="" keeps an
              // element without a namespace out of it.
              "    <empty xmlns=\"\"/>\r\n"
              "</p:data>\r\n");
}

// The depth a namespaced element's first child raised is its own again after
// its end: each later sibling stands where the first did.
TEST(DKMNamespacedElement, ElementsInsideLeaveTheDepthAsItWas) {
    const auto& s = Suite();
    InContainer w(kPersistentData);
    // Both rounds make the same calls, so their output must be identical. A depth left too high by
    // the first round would indent the second one further. The second also declares p again,
    // because the binding ended with the first element.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.BeginNamespacedElement(w.handle(), "ext", nullptr, "p", kUri), nullptr);
        EXPECT_EQ(s.BeginElementById(w.handle(), kPersistentData), nullptr);
        EXPECT_EQ(s.EndElementById(w.handle(), kPersistentData), nullptr);
        EXPECT_EQ(s.EndNamespacedElement(w.handle(), "ext", "p", kUri), nullptr);
    }
    // The entry written last shows the depth once more: it is indented by two spaces, as a direct
    // child of the container. Type 1 is written as "i".
    EXPECT_EQ(s.WritePD(w.handle(), "k", 1, "2"), nullptr);
    EXPECT_EQ(s.EndElementById(w.handle(), kPersistentData), nullptr);
    const std::string ext = "<p:ext xmlns:p=\"http://example.org/ns\">\r\n    <persistentData/></p:ext>\r\n";
    EXPECT_EQ(w.text(), ">\r\n  " + ext + "  " + ext + "\r\n  <PD n=\"k\" t=\"i\" v=\"2\"/>\r\n</persistentData>");
}

TEST(DKMNamespacedElement, AnEndMatchesOnlyItsOwnElement) {
    struct Case {
        const char* what;
        const char* local;
        const char* prefix;
        const char* uri;
        Outcome outcome;
    };
    // The open element has prefix "c" and URI "ab". The second row, URI "a" with prefix "bc",
    // joins to the same "abc", so a comparison of joined strings would wrongly accept it; the
    // parts have to be compared one by one. A null or empty local name is refused with code 9
    // before any matching is reported.
    const Case cases[] = {
        {"another prefix", "d", "x", "ab", {12, 2}},
        {"the same joined text", "d", "bc", "a", {12, 2}},
        {"another URI", "d", "c", "abc", {12, 2}},
        {"a null local name", nullptr, "c", "ab", {9, 3}},
        {"an empty local name", "", "c", "ab", {9, 3}},
        {"its own", "d", "c", "ab", {}},
    };
    for (const Case& c : cases) {
        InContainer w(kPrivateData);
        // Without this element open, the rows expecting code 12 would pass for the wrong reason,
        // so a failure here stops the test.
        ASSERT_EQ(Suite().BeginNamespacedElement(w.handle(), "d", nullptr, "c", "ab"), nullptr);
        EXPECT_EQ(Of(Suite().EndNamespacedElement(w.handle(), c.local, c.prefix, c.uri)), c.outcome)
            << c.what;
    }
    // Nor does an element end match it.
    InContainer w(kPrivateData);
    // The namespaced element has the same local name as the container around it. Ending by id must
    // look at the innermost open element and its kind, not only at the name, or it would close the
    // wrong one.
    Suite().BeginNamespacedElement(w.handle(), "privateData", nullptr, nullptr, nullptr);
    EXPECT_EQ(Of(Suite().EndElementById(w.handle(), kPrivateData)), (Outcome{12, 2}));
}

TEST(DKMNamespacedElement, NamesAndBindingsThatAreRefused) {
    struct Case {
        const char* what;
        const char* local;
        const char* prefix;
        const char* uri;
        const char* attrPrefix;  // with attrUri and attrLocal, one attribute when set
        const char* attrUri;
        const char* attrLocal;
        Outcome outcome;
    };
    // Code 9 is for the element's local name, code 8 for prefixes and bindings, and code 6 for an
    // attribute's local name. A colon is refused in a local name because it separates prefix from
    // name. In the row with two URIs, the element binds p to one and its attribute binds p to
    // another, which a single start tag cannot declare.
    const Case cases[] = {
        {"a local name that is not a name",
         "a<b",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {9, 3}},
        {"a local name with a colon", "a:b", nullptr, nullptr, nullptr, nullptr, nullptr, {9, 3}},
        {"a prefix that is not a name", "a", "p q", kUri, nullptr, nullptr, nullptr, {8, 2}},
        {"a prefix without a namespace", "a", "p", nullptr, nullptr, nullptr, nullptr, {8, 2}},
        {"the xmlns prefix", "a", "xmlns", kUri, nullptr, nullptr, nullptr, {8, 2}},
        {"the xml prefix elsewhere", "a", "xml", kUri, nullptr, nullptr, nullptr, {8, 2}},
        {"one prefix, two URIs", "a", "p", kUri, "p", "urn:other", "b", {8, 2}},
        {"an attribute prefix that is not a name", "a", nullptr, nullptr, "1p", kUri, "b", {8, 2}},
        {"an attribute name that is not a name", "a", nullptr, nullptr, "p", kUri, "b\"c", {6, 2}},
        {"a declaration of xmlns",
         "a",
         nullptr,
         nullptr,
         "xmlns",
         orvl::kXmlnsNamespaceURI,
         "xmlns",
         {8, 2}},
    };
    for (const Case& c : cases) {
        InContainer w(kPrivateData);
        orvl::OVPrivAttrs map;
        // Rows without an attribute still pass a handle, to an empty map, where other tests pass
        // null.
        if (c.attrLocal != nullptr) map.Add(c.attrUri, c.attrPrefix, c.attrLocal, "v");
        EXPECT_EQ(Of(Suite().BeginNamespacedElement(w.handle(), c.local,
                                                    orvl::PrivAttrsHandle(&map), c.prefix, c.uri)),
                  c.outcome)
            << c.what;
        // The refusal comes before any output: the container's start tag is not closed either.
        EXPECT_EQ(w.text(), "") << c.what;
        // Attributes already collected for the refused element must be gone too, or they could end
        // up on a later one.
        EXPECT_TRUE(w.context.pendingAttributes.empty()) << c.what;
    }

    // The xml prefix with its own namespace needs no declaration.
    InContainer w(kPrivateData);
    Attributes a;
    a.Add(orvl::kXmlNamespaceURI, "xml", "lang", "en");
    EXPECT_EQ(Suite().BeginNamespacedElement(w.handle(), "a", a.handle(), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(Suite().EndNamespacedElement(w.handle(), "a", nullptr, nullptr), nullptr);
    // The expected text carries the xml declaration all the same. XML permits it, provided the
    // prefix is bound to exactly this URI.
    EXPECT_EQ(w.text(),
              ">\r\n  <a xml:lang=\"en\" xmlns=\"\" "
              "xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"/>\r\n");
}

TEST(DKMNamespacedElement, AnUnprefixedAttributeBesideADefaultNamespace) {
    InContainer w(kPrivateData);
    Attributes a;
    // In XML a default namespace does not apply to attributes, so an unprefixed one can stand
    // beside it and stays without a namespace.
    a.Add("", "", "id", "7");
    EXPECT_EQ(Suite().BeginNamespacedElement(w.handle(), "x", a.handle(), nullptr, kUri), nullptr);
    EXPECT_EQ(Suite().EndNamespacedElement(w.handle(), "x", nullptr, kUri), nullptr);
    EXPECT_EQ(w.text(), ">\r\n  <x id=\"7\" xmlns=\"http://example.org/ns\"/>\r\n");
}

// What a namespace-aware parser reads: each element's namespace stays the
// one it was written for. An end drops only the bindings its own start
// declared, and an element without a namespace under a default one leaves
// it with xmlns="".
int32_t ContainerByName(std::string_view name) {
    // The index in the name table is the container's id. An unknown name gives -1, which the begin
    // and end calls would refuse, so a misspelt row shows up as a failure.
    for (int32_t i = 0; i < orvl::DKMContainerName.count; ++i)
        if (name == orvl::DKMContainerName.names[i]) return i;
    return -1;
}

// Each case is checked twice: the written text must contain a given start tag, and Python's parser
// must report the intended namespace for every element.
TEST(DKMNamespacedElement, ReadBackEveryElementKeepsItsNamespace) {
    // '<' begins a namespaced element (local name, prefix, URI), '>' ends
    // it; '[' opens a container by its name, ']' closes it.
    struct Op {
        char kind;
        const char* local;
        const char* prefix = nullptr;
        const char* uri = nullptr;
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        std::string tags;   // of every element in document order, "{URI}local" or "local"
        std::string tag;    // a start tag as written
    };
    // ElementTree spells a qualified name as the URI in braces followed by the local name, so the
    // expected tags use the same form.
    const std::string dkm = "{" ORVALIS_NS_DKM "}";
    // The shared beginning binds p to urn:u1 on a and rebinds it to urn:u2 on b inside it, so what
    // p means depends on which of the two is still open.
    const std::vector<Op> ab = {{'[', "privateData"}, {'<', "a", "p", "urn:u1"},
                                {'<', "b", "p", "urn:u2"}};
    // Appends a case's own steps to a copy of the shared beginning.
    auto with = [&ab](std::initializer_list<Op> ops) {
        std::vector<Op> all = ab;
        all.insert(all.end(), ops);
        return all;
    };
    const std::string abTags = dkm + "privateData {urn:u1}a {urn:u2}b ";
    // In the first case, closing frames must not take b's binding with it. If it did, p would seem
    // to mean urn:u1 again, c would be written as "<p:c/>", and a parser would read it in urn:u2.
    // Once b itself has ended, the same "<p:c/>" is right, because a's binding is in force again.
    const Case cases[] = {
        {"a container closed inside an element that declared a binding",
         with({{'[', "frames"}, {']', "frames"}, {'<', "c", "p", "urn:u1"}}),
         abTags + dkm + "frames {urn:u1}c", "<p:c xmlns:p=\"urn:u1\"/>"},
        {"an element that declared nothing",
         with({{'<', "x", "p", "urn:u2"}, {'>', "x", "p", "urn:u2"}, {'<', "c", "p", "urn:u1"}}),
         abTags + "{urn:u2}x {urn:u1}c", "<p:c xmlns:p=\"urn:u1\"/>"},
        {"an element with another prefix",
         with({{'<', "x", "q", "urn:q"}, {'>', "x", "q", "urn:q"}, {'<', "d", "p", "urn:u2"}}),
         abTags + "{urn:q}x {urn:u2}d", "<p:d/>"},
        {"after the inner binding ends",
         with({{'>', "b", "p", "urn:u2"}, {'<', "c", "p", "urn:u1"}}),
         abTags + "{urn:u1}c", "<p:c/>"},
        {"no namespace under the document's default",
         {{'[', "privateData"}, {'<', "DOMShape"}, {'<', "inner"}},
         dkm + "privateData DOMShape inner", "<DOMShape xmlns=\"\">"},
        {"no namespace under a default of another vocabulary",
         {{'[', "privateData"}, {'<', "x", nullptr, "urn:x"}, {'<', "y"}},
         dkm + "privateData {urn:x}x y", "<y xmlns=\"\"/>"},
        {"the document's namespace needs no declaration",
         {{'[', "privateData"}, {'<', "DOMShape", nullptr, ORVALIS_NS_DKM}},
         dkm + "privateData " + dkm + "DOMShape", "<DOMShape/>"},
        {"no default namespace at all", {{'<', "wrapper"}, {'<', "inner"}}, "wrapper inner",
         "<inner/>"},
    };
    std::vector<std::string> documents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer w;
        const auto& s = Suite();
        // Holds pointers into the case's steps, which do not change while it is in use. Each entry
        // keeps the names its end call will need.
        std::vector<const Op*> open;
        for (const Op& op : c.ops) {
            if (op.kind == '<') {
                open.push_back(&op);
                EXPECT_EQ(s.BeginNamespacedElement(w.handle(), op.local, nullptr, op.prefix, op.uri),
                          nullptr);
            } else if (op.kind == '[') {
                open.push_back(&op);
                EXPECT_EQ(s.BeginElementById(w.handle(), ContainerByName(op.local)), nullptr);
            } else {
                // An end step is expected to close the innermost open element, so the last entry
                // is dropped without comparing names.
                open.pop_back();
                if (op.kind == '>')
                    EXPECT_EQ(s.EndNamespacedElement(w.handle(), op.local, op.prefix, op.uri), nullptr);
                else
                    EXPECT_EQ(s.EndElementById(w.handle(), ContainerByName(op.local)), nullptr);
            }
        }
        // The elements still open end in turn.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            const Op& op = **it;
            if (op.kind == '<')
                EXPECT_EQ(s.EndNamespacedElement(w.handle(), op.local, op.prefix, op.uri), nullptr);
            else
                EXPECT_EQ(s.EndElementById(w.handle(), ContainerByName(op.local)), nullptr);
        }
        // Every end has to remove the scope its start added; one left over would affect elements
        // written later.
        EXPECT_TRUE(w.context.namespaceScopes.empty());
        // A parser cannot tell a needless declaration from none, so the presence or absence of
        // xmlns is checked in the written text.
        EXPECT_NE(w.text().find(c.tag), std::string::npos) << w.text();
        documents.push_back(w.text());
    }
    // Skipping only here keeps the checks above in force on machines without Python.
    if (!orvl::test::HavePython()) GTEST_SKIP() << "python3 not available";
    std::string input, output;
    // The separator 1E is not a character XML 1.0 allows, so it cannot occur inside a document.
    // One follows every document, and the script drops the empty piece after the last.
    for (const std::string& d : documents) (input += d) += '\x1e';
    // The script prints one line per document, with the tags in document order. Malformed output
    // makes the parser raise, which gives a nonzero exit status and shows the message.
    ASSERT_EQ(orvl::test::RunPython(
                  "import sys, xml.etree.ElementTree as ET\n"
                  "for data in open(sys.argv[1], 'rb').read().split(b'\\x1e')[:-1]:\n"
                  "    print(' '.join(e.tag for e in ET.fromstring(data).iter()))\n",
                  input, output),
              0)
        << output;
    // One line per case in the same order as the documents, each ending in the line break that
    // print adds.
    std::string expected;
    for (const Case& c : cases) expected += c.tags + "\n";
    EXPECT_EQ(output, expected);
}

TEST(DKMFixedEntries, OnErrorAndSetParserDoNothingAfterAFailure) {
    Writer w;
    // Puts a failure on record first, so that a change made by either of the next two calls would
    // be visible.
    EXPECT_EQ(Of(Suite().BeginElementById(w.handle(), 0)), (Outcome{5, 2}));
    EXPECT_EQ(Suite().OnError(w.handle(), 3, nullptr), nullptr);
    EXPECT_EQ(Suite().SetParser(w.handle(), nullptr), nullptr);
    // The record still holds the first failure: the 3 given to OnError has not replaced it.
    EXPECT_EQ(Of(w.record()), (Outcome{5, 2}));
}

}  // namespace
