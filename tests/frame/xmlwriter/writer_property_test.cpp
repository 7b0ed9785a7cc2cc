// Random element trees with hostile attribute values and texts, written
// through a writer context: every document written without failure must be
// accepted by xmllint and read back by Python's XML parser to the values
// written (less the characters XML cannot carry, which the writer drops);
// every document whose input held malformed UTF-8 must fail with writer code
// 1 or 11 and leave valid UTF-8 behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/xmlwriter/attribute_writers.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/xmlwriter/xml_text.h"
#include "support/external_tools.h"
#include "support/memory_writer.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

using test::MemoryWriter;

// Generates random element trees, writes them through a writer context and checks the output with
// outside parsers. Generator builds a tree from a seed, WriteNode turns it into XML, and
// Expectation walks the same tree to predict the dump that the Python script kReader prints for
// the document. The prediction and the script must agree on line format, attribute order and the
// joining of text, so a change to one needs the same change in the other. Trees with malformed
// UTF-8 take another path: writing must fail, and the bytes left behind are only checked for being
// valid UTF-8.
enum class TextKind { kCharacters, kCData, kAttributeMode };

struct Text {
    TextKind kind;
    std::string bytes;
};

struct Attribute {
    std::string name;
    std::string value;  // escaped string, or the real's text
    bool isReal = false;
    // When this is false, value may still hold a number text, but it is neither passed to the
    // writer nor expected back.
    bool hasText = false;
    double number = 0;
};

// With kXmlnsNamespaceURI as uri the entry is a namespace declaration: local is then the prefix
// being declared and value the URI it is bound to.
struct Private {
    std::string uri, prefix, local, value;
};

struct Node {
    std::string name;
    std::vector<Attribute> attributes;
    std::vector<Private> privates;
    // isText tells which member counts: text for character data, node for a child element. A
    // single list keeps text and elements in document order, so mixed content can be compared.
    struct Child {
        bool isText;
        Text text;
        std::unique_ptr<Node> node;
    };
    std::vector<Child> children;
};

// ---- Generation -------------------------------------------------------------

class Generator {
public:
    // A seed repeats its tree with the same standard library. The distributions and std::shuffle
    // may be implemented differently elsewhere, so a failing seed need not give the same tree on
    // another platform.
    explicit Generator(uint32_t seed) : rng_(seed) {}

    std::unique_ptr<Node> Tree(bool malformed) {
        malformed_ = malformed;
        badPlaced_ = false;
        auto root = MakeNode(0);
        // The random draws may never have placed a malformed sequence. The root then gets one in
        // an extra attribute, whose name cannot clash with a0 to a9, so a malformed tree is
        // certain to contain one.
        if (malformed && !badPlaced_) {
            Attribute a;
            a.name = "bad";
            a.value = std::string("x") + Pick(kBad);
            root->attributes.push_back(a);
        }
        return root;
    }

private:
    static constexpr const char* kPieces[] = {
        "a", "Z", "0", " ", "  ", "\"", "'", "<", ">", "&", "&amp;", "\t", "\r", "\n", "\r\n",
        "]]>", "]]", "]", ">]]", "\x01", "\x1F", "\x0B", "\x7F", "\xC3\xA9", "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "<![CDATA[", "-->", "?>", "=",
    };
    static constexpr const char* kBad[] = {"\xC3", "\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80",
                                          "\xC0\xAF", "\xE2\x82"};
    // The literal with \x0B is split so that the digit 1 is not taken into the hexadecimal escape.
    static constexpr const char* kNumberTexts[] = {
        "1.5", " 2 ", "1e5", "-0", "+3.25E-2", "7", "1\"/><evil x=\"", "abc", "<", "&", "1 2",
        "\x0B" "1", "",
    };

    template <std::size_t N>
    const char* Pick(const char* const (&table)[N]) {
        // The distribution includes both of its ends, so the last index is N - 1.
        return table[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng_)];
    }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string Value() {
        std::string s;
        for (int n = Int(0, 8); n > 0; --n) s += Pick(kPieces);
        if (malformed_ && !badPlaced_ && Int(0, 6) == 0) {
            // The sequence goes after all pieces, so no later piece can complete it, and the t of
            // tail is no continuation byte. Once badPlaced_ is set, the tree gets no second one.
            s += Pick(kBad);
            if (Int(0, 1) == 0) s += "tail";
            badPlaced_ = true;
        }
        return s;
    }

    std::string Name() {
        static const char start[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        static const char rest[] = "abcxyzXYZ0123456789._-";
        // sizeof counts the closing NUL, so the last usable index is sizeof - 2. The names contain
        // no colon and therefore never look prefixed.
        std::string s(1, start[Int(0, sizeof start - 2)]);
        for (int n = Int(0, 5); n > 0; --n) s += rest[Int(0, sizeof rest - 2)];
        return s;
    }

    std::unique_ptr<Node> MakeNode(int depth) {
        auto node = std::make_unique<Node>();
        node->name = Name();
        // Names are drawn from a shuffled list because an element may not carry the same attribute
        // twice. At most five of the ten are used.
        std::vector<int> names{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(names.begin(), names.end(), rng_);
        for (int i = 0, n = Int(0, 5); i < n; ++i) {
            Attribute a;
            a.name = "a" + std::to_string(names[static_cast<std::size_t>(i)]);
            if (Int(0, 3) == 0) {
                a.isReal = true;
                // A multiple of 1/64 is exact in a double and short in decimal: 99999 / 64 is
                // 1562.484375. Fifteen digits therefore hold the number without rounding.
                a.number = Int(-100000, 100000) / 64.0;
                a.hasText = Int(0, 2) != 0;
                a.value = Pick(kNumberTexts);
            } else {
                a.value = Value();
            }
            node->attributes.push_back(std::move(a));
        }
        for (int p = 0; p < 3; ++p) {
            if (Int(0, 2) != 0) continue;
            const bool rebind = Int(0, 4) == 0;  // the same prefix, another namespace
            // The URI is chosen once per prefix and element. Two URIs for one prefix on the same
            // element would be a namespace conflict, which is not a failure this test accepts. The
            // rebinding URI contains & and apostrophes, so it needs escaping.
            const std::string uri = "urn:t:" + std::to_string(p) + (rebind ? ":alt?q=1&r='2'" : ":b");
            for (int l = 0, n = Int(1, 2); l < n; ++l) {
                node->privates.push_back(
                    {uri, "p" + std::to_string(p), "l" + std::to_string(l), Value()});
            }
        }
        // Declares d0, which is none of the prefixes p0 to p2 and has the same URI everywhere, so
        // it can never conflict.
        if (Int(0, 5) == 0) node->privates.push_back({kXmlnsNamespaceURI, "", "d0", "urn:d?a&b='c'"});
        // Depth 4 allows only text children, and at most two of them, so the recursion ends after
        // five levels of elements.
        for (int n = Int(0, depth < 4 ? 5 : 2); n > 0; --n) {
            Node::Child child;
            child.isText = depth >= 4 || Int(0, 1) == 0;
            if (child.isText) {
                child.text.kind = static_cast<TextKind>(Int(0, 2));
                child.text.bytes = Value();
            } else {
                child.node = MakeNode(depth + 1);
            }
            node->children.push_back(std::move(child));
        }
        return node;
    }

    std::mt19937 rng_;
    bool malformed_ = false;
    bool badPlaced_ = false;
};

// ---- Writing ----------------------------------------------------------------

class VectorSource : public PrivateAttributeSource {
public:
    explicit VectorSource(const std::vector<Private>& items) : items_(items) {}
    void Rewind() override { next_ = 0; }
    bool Next(PrivateAttribute& a) override {
        if (next_ >= items_.size()) return false;
        const Private& p = items_[next_++];
        a = {p.uri.c_str(), p.prefix.c_str(), p.local.c_str(), p.value.c_str()};
        return true;
    }

private:
    const std::vector<Private>& items_;
    std::size_t next_ = 0;
};

// Content written directly needs the > of a start tag that is still open. The writer state is not
// changed here, so the caller must set kStateNothingPending afterwards, or the next content would
// add a second >.
void CloseStartTagForContent(OrvalisWriterUserData& w) {
    if (w.writerState == kStateStartTagOpen) w.Write(">");
}

// Writes an element and, by recursion, its children. Attributes must come before any content,
// while the start tag is still open, and the record and namespace scope are popped after the end
// tag so that siblings do not see them. An error leaves through all levels without these pops; the
// test then gives up that writer.
void WriteNode(OrvalisFXGWriterData& w, const Node& node, bool indent) {
    OpenStartTag(w, node.name, indent);
    ElementRecord record;
    record.id = 23;
    PushOpenElement(w, std::move(record));
    for (const Attribute& a : node.attributes) {
        if (a.isReal) {
            // Without hasText the real gets a null text and has only its number.
            WriteRealAttribute(w, a.name.c_str(),
                               CKTReal(a.number, a.hasText ? a.value.c_str() : nullptr), nullptr);
        } else {
            WriteEscapedStringAttribute(w, a.name.c_str(), a.value.c_str(), nullptr);
        }
    }
    VectorSource source(node.privates);
    WriteNamespaceAttributes(w, &source, nullptr, false);
    for (const Node::Child& child : node.children) {
        if (!child.isText) {
            WriteNode(w, *child.node, indent);
            continue;
        }
        const std::string& bytes = child.text.bytes;
        switch (child.text.kind) {
            case TextKind::kCharacters:
                w.tlfMarkupMode = 1;
                WriteEscapedText(w, bytes.c_str());
                break;
            case TextKind::kCData:
                CloseStartTagForContent(w);
                // The bytes go in with their length and unescaped; splitting any ]]> in them is
                // left to WriteCDataSection, since the text must read back whole.
                WriteCDataSection(w, bytes.data(), bytes.size());
                w.writerState = kStateNothingPending;
                break;
            case TextKind::kAttributeMode: {
                std::string escaped;
                bool apostrophes = false;
                // EscapeXmlText returns its error instead of throwing, so it is turned into the
                // exception the test catches. Escaping comes before the tag is closed, so a
                // failure here writes nothing of this text.
                if (vtrs::TRSError* failed = EscapeXmlText(w, bytes.c_str(), escaped, apostrophes, true)) {
                    ThrowError(static_cast<uint32_t>(failed->code));
                }
                CloseStartTagForContent(w);
                w.Write(escaped);
                w.writerState = kStateNothingPending;
                break;
            }
        }
    }
    CloseElementTag(w, node.name, indent);
    PopOpenElement(w);
    PopNamespaceScope(w);
}

// ---- What a parser must read back ----------------------------------------------

bool IsForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// The text less the characters XML cannot carry.
std::string Filtered(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (IsForbiddenControl(c)) continue;
        // These three bytes are the UTF-8 form of U+FFFE and U+FFFF, which XML 1.0 excludes. The
        // length check keeps the look-ahead inside the string, and the loop's own step adds the
        // third byte to the two skipped here.
        if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(s[i + 2]) == 0xBE ||
             static_cast<unsigned char>(s[i + 2]) == 0xBF)) {
            i += 2;
            continue;
        }
        out += s[i];
    }
    return out;
}

// A parser's end-of-line handling: CR LF and a lone CR become LF.
std::string LineEnds(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            // Only the CR is skipped; the LF after it is copied on the next turn. So a, CR, LF, b,
            // CR, c becomes a, LF, b, LF, c.
            if (i + 1 < s.size() && s[i + 1] == '\n') continue;
            out += '\n';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string ExpectedText(const Text& t, uint32_t textEscape) {
    switch (t.kind) {
        case TextKind::kCharacters: {
            // With textEscape on, a CR must survive parsing, so only the forbidden characters are
            // missing from the expected text.
            if (textEscape != 0) return Filtered(t.bytes);
            // A CR before LF is dropped, any other CR becomes a line break,
            // which the parser reads as LF; then the forbidden characters go.
            std::string s;
            for (std::size_t i = 0; i < t.bytes.size(); ++i) {
                if (t.bytes[i] != '\r') s += t.bytes[i];
                else if (i + 1 >= t.bytes.size() || t.bytes[i + 1] != '\n') s += '\n';
            }
            // Filtering has to come second here. For CR, \x01, LF the CR is not directly before
            // the LF and becomes a line break of its own, so two LFs are expected; filtering first
            // would leave one.
            return Filtered(s);
        }
        case TextKind::kCData:
            // The order is reversed for CDATA: the writer drops the characters and the parser then
            // sees the line ends. CR, \x01, LF is written as CR LF and read as a single LF.
            return LineEnds(Filtered(t.bytes));
        case TextKind::kAttributeMode:
            // Line ends are not folded, because in attribute mode a CR is escaped and comes back
            // as a CR.
            return Filtered(t.bytes);
    }
    return {};
}

// Predicts the dump of a tree from what was put in, without looking at the writer's output. It
// repeats the writer's rules for dropped characters, number texts and namespace declarations, so a
// deliberate change to those rules has to be made here too.
class Expectation {
public:
    Expectation(uint32_t textEscape, bool withText) : textEscape_(textEscape), withText_(withText) {}

    std::string Of(const Node& root) {
        out_.clear();
        scopes_.clear();
        Visit(root);
        return out_;
    }

private:
    void Line(const std::string& line) { out_ += line + "\n"; }
    // Collects neighbouring texts into one T line, since a parser cannot tell where one ended and
    // the next began. Empty text gives no line. Without withText_ the text is still cleared, just
    // not printed.
    void FlushText() {
        if (withText_ && !text_.empty()) Line("T " + test::Hex(text_));
        text_.clear();
    }

    void Visit(const Node& node) {
        FlushText();
        Line("S " + node.name);
        // The map sorts the attributes, as the script does with its names. All names are ASCII, so
        // byte order and Python's order agree.
        std::map<std::string, std::string> attributes;
        for (const Attribute& a : node.attributes) {
            // Emptiness is judged before filtering: a value of just \x01 is still written, and is
            // expected back as an empty attribute.
            if (!a.isReal) {
                // An empty text without a default is not written.
                if (!a.value.empty()) attributes[a.name] = Filtered(a.value);
                continue;
            }
            NumberBuffer buffer;
            // The given text is expected only if it reads as a number and has no character below
            // 0x20. In all other cases the number itself is expected, formatted with 15 digits.
            const bool textCounts = a.hasText && !a.value.empty() &&
                                    IsNumberText(a.value.c_str(), 0, false) &&
                                    std::none_of(a.value.begin(), a.value.end(),
                                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; });
            attributes[a.name] =
                textCounts ? a.value : std::string(FormatDoubleText(buffer, a.number, 15));
        }
        std::map<std::string, std::string> declared;
        // Decides whether a prefix needs an xmlns attribute on this element. A prefix already
        // declared here is left alone; otherwise the nearest ancestor that binds it decides.
        auto declare = [&](const std::string& prefix, const std::string& uri) {
            if (declared.count(prefix) != 0) return;
            for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
                const auto found = scope->find(prefix);
                if (found != scope->end()) {
                    if (found->second == uri) return;
                    // A nearer binding to another URI hides those further out. If the root binds
                    // p0 to one URI and its child to a second, a grandchild using the first must
                    // declare it again, so the search stops here.
                    break;
                }
            }
            declared[prefix] = uri;
        };
        for (const Private& p : node.privates) {
            if (p.uri == kXmlnsNamespaceURI) {
                declare(p.local, p.value);
                continue;
            }
            declare(p.prefix, p.uri);
            // The script's second parser does not process namespaces, so names are expected with
            // their prefix as written and declarations appear as ordinary xmlns attributes.
            attributes[p.prefix + ":" + p.local] = Filtered(p.value);
        }
        for (const auto& [prefix, uri] : declared) attributes["xmlns:" + prefix] = uri;
        for (const auto& [name, value] : attributes) Line("A " + test::Hex(name) + " " + test::Hex(value));
        // Pushed even when empty, so that the pop at the end of Visit always matches.
        scopes_.push_back(declared);
        for (const Node::Child& child : node.children) {
            if (child.isText) text_ += ExpectedText(child.text, textEscape_);
            else Visit(*child.node);
        }
        FlushText();
        Line("E");
        scopes_.pop_back();
    }

    uint32_t textEscape_;
    bool withText_;
    std::string out_;
    std::string text_;
    std::vector<std::map<std::string, std::string>> scopes_;
};

// Reads each listed document ("mode path" per line) and prints, per
// document, "= index" and then its dump: S name, A name value (sorted), T
// text, E; values as UTF-8 in hexadecimal. Mode "utf8" only checks that the
// bytes are valid UTF-8; "attrs" leaves character data out.
constexpr const char kReader[] = R"PY(
import sys, xml.parsers.expat
for index, line in enumerate(open(sys.argv[1]).read().splitlines()):
    mode, path = line.split(' ', 1)
    data = open(path, 'rb').read()
    print('=', index)
    if mode == 'utf8':
        data.decode('utf-8')
        continue
    ns = xml.parsers.expat.ParserCreate(namespace_separator=' ')
    ns.Parse(data, True)
    out, text = [], []
    def flush():
        if text and mode == 'full':
            out.append('T ' + ''.join(text).encode('utf-8').hex())
        text.clear()
    def start(name, attrs):
        flush()
        out.append('S ' + name)
        for k in sorted(attrs):
            out.append('A ' + k.encode('utf-8').hex() + ' ' + attrs[k].encode('utf-8').hex())
    def end(name):
        flush()
        out.append('E')
    p = xml.parsers.expat.ParserCreate()
    p.StartElementHandler = start
    p.EndElementHandler = end
    p.CharacterDataHandler = text.append
    p.Parse(data, True)
    print('\n'.join(out))
)PY";

// The mode tells the script what to do: full compares everything, attrs leaves out text, and utf8
// only decodes the bytes and has no expected dump.
struct Document {
    std::string mode;
    std::string bytes;
    std::string expected;
    std::string label;
};

TEST(WriterProperty, RandomTreesAreWellFormedAndReadBackToTheirValues) {
    std::vector<Document> documents;
    int failures = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Seeds 7, 14 and so on up to 56 are malformed: 8 of 60, each written in two
        // configurations.
        const bool malformed = seed % 7 == 0;
        Generator generator(seed);
        const std::unique_ptr<Node> tree = generator.Tree(malformed);
        for (int config = 0; config < 2; ++config) {
            // With space preserved the text can be compared exactly. The other configuration may
            // add indentation to the text, so only elements and attributes are compared there.
            const bool preserve = config == 0;
            const uint32_t textEscape = seed % 3 == 0 ? 1 : 0;
            MemoryWriter<OrvalisFXGWriterData> writer;
            writer->preserveSpace = preserve ? 1 : 0;
            writer->textEscape = textEscape;
            writer->SetIndentWidth(static_cast<int32_t>(seed % 4));
            writer->checksumStream.SetHashMode(1);
            bool failed = false;
            try {
                WriteNode(*writer, *tree, true);
            } catch (const error& e) {
                failed = true;
                EXPECT_TRUE(e.code() == 1 || e.code() == 11) << "seed " << seed << " code " << e.code();
                EXPECT_TRUE(writer->record.code == 1 || writer->record.code == 11) << "seed " << seed;
            }
            // Checked both ways: a malformed tree must not pass, and a well-formed one must not
            // fail.
            EXPECT_EQ(failed, malformed) << "seed " << seed;
            Document d;
            // Taken after a failure as well: what was written up to the error must not end in a
            // broken UTF-8 sequence.
            d.bytes = writer.Text();
            d.label = "seed " + std::to_string(seed) + (preserve ? " preserve" : " indented");
            if (failed) {
                ++failures;
                d.mode = "utf8";
            } else {
                d.mode = preserve ? "full" : "attrs";
                d.expected = Expectation(textEscape, preserve).Of(*tree);
            }
            documents.push_back(std::move(d));
        }
    }
    EXPECT_GT(failures, 0);

    // Holds the temporary files until the test ends, since both xmllint and Python are given their
    // paths.
    std::vector<std::unique_ptr<test::TempFile>> files;
    std::string list;
    std::string lintArguments;
    for (const Document& d : documents) {
        files.push_back(std::make_unique<test::TempFile>(d.bytes));
        // The script splits at the first space only, so a path may itself contain spaces.
        list += d.mode + " " + files.back()->path() + "\n";
        // Documents cut off by a failure are not complete XML and would be rejected, so xmllint
        // does not get them.
        if (d.mode != "utf8") lintArguments += " " + test::Quoted(files.back()->path());
    }

    if (test::HaveXmllint()) {
        std::string report;
        // With --noout xmllint does not print the documents, so any output is a complaint. Only
        // its first 3000 characters are shown.
        EXPECT_EQ(test::RunCommand(std::string(ORVALIS_XMLLINT) + " --noout" + lintArguments, report), 0);
        EXPECT_EQ(report.substr(0, 3000), "");
    }
    // The skip leaves the test here, so without Python the failure checks and the xmllint run have
    // still been made.
    if (!test::HavePython()) GTEST_SKIP() << "no Python";
    std::string dump;
    ASSERT_EQ(test::RunPython(kReader, list, dump), 0) << dump.substr(0, 2000);
    std::istringstream lines(dump);
    std::vector<std::string> read(documents.size());
    std::string line;
    std::size_t current = 0;
    while (std::getline(lines, line)) {
        // Sorts the dump by document. Its other lines begin with S, A, T or E, so a line starting
        // with an equals sign can only be an index.
        if (line.rfind("= ", 0) == 0) {
            current = std::stoul(line.substr(2));
            continue;
        }
        if (!line.empty() && current < read.size()) read[current] += line + "\n";
    }
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].mode == "utf8") continue;
        EXPECT_EQ(read[i], documents[i].expected) << documents[i].label << "\n" << documents[i].bytes;
        // Stops at the first difference, since each mismatch prints a whole document.
        if (read[i] != documents[i].expected) break;
    }
}

}  // namespace
}  // namespace orvl
