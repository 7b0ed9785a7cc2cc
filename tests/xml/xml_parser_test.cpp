/*
 * Runs documents held in memory through XmlParser and checks the events, outcome, code and
 * position that come back. Recorder turns handler calls into lines of text; ParseWhole fills one
 * through XmlParser and NativeEvents fills another straight from expat, so the two lists can be
 * compared directly. A Recorder that should note positions or stop the parse needs its parser
 * pointer set before parsing, because its handlers call back into the parser. Limits on depth,
 * elements and entity references are tried on both sides of the boundary.
 */
#include <gtest/gtest.h>

#include <expat.h>
#include <sys/resource.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frame/context/context.h"
#include "frame/error.h"
#include "frame/suites.h"
#include "orvalis/core_suite.h"
#include "xml/xml_parser.h"

namespace {

using orvl::XmlOutcome;
using orvl::XmlParser;
using orvl::XmlParseResult;

// Records events as text lines; adjacent character data is joined so that
// documents split at different places compare equal.
class Recorder : public orvl::XmlHandler {
public:
    std::vector<std::string> events;
    // While this is null, as in NativeEvents, positions stays empty and stopAt has no effect.
    XmlParser* parser = nullptr;
    std::string stopAt;  // an element name whose start stops the parse
    std::vector<std::pair<uint32_t, uint32_t>> positions;

    void StartElement(const char* name, const char** atts) override {
        std::string e = std::string("S ") + name;
        // expat passes attributes as name and value pointers in turn, ended by a null pointer,
        // hence the step of two.
        for (; *atts != nullptr; atts += 2) e += std::string(" [") + atts[0] + "=" + atts[1] + "]";
        Add(e);
        if (parser != nullptr) positions.emplace_back(parser->CurrentLine(), parser->CurrentColumn());
        // The start is recorded before the stop, so the stopping element is itself the last event
        // in the list.
        if (parser != nullptr && stopAt == name) parser->Stop();
    }
    void EndElement(const char* name) override { Add(std::string("E ") + name); }
    void CharacterData(std::string_view text) override {
        // rfind with position 0 tests for the prefix "T ". Text is joined only if no other event
        // came between, so "a" and "b" in a row give "T ab", while a start tag or a CDATA mark
        // makes the next text begin a new line.
        if (!events.empty() && events.back().rfind("T ", 0) == 0) {
            events.back() += text;
        } else {
            Add("T " + std::string(text));
        }
    }
    void StartCdataSection() override { Add("CS"); }
    void EndCdataSection() override { Add("CE"); }
    void ProcessingInstruction(const char* target, const char* data) override {
        Add(std::string("PI ") + target + " " + data);
    }
    void Comment(const char* text) override { Add(std::string("C ") + text); }

    void Add(std::string e) { events.push_back(std::move(e)); }
    // Counts by prefix and not by whole name: "S b" would also match an element called "bc". The
    // comparison yields 0 or 1, which is added up.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

struct Parsed {
    std::vector<std::string> events;
    XmlParseResult result;
};

// The default limits and chunk size apply unless a test passes its own. Positions are not
// returned, so tests that need them build a Recorder and a parser themselves.
Parsed ParseWhole(const std::string& doc, const orvl::XmlLimits& limits = {},
                  size_t chunk = XmlParser::kDefaultChunkSize) {
    Recorder r;
    XmlParser p(r, limits);
    r.parser = &p;
    Parsed out;
    out.result = p.ParseMemory(doc.data(), doc.size(), chunk);
    out.events = r.events;
    return out;
}

// The same events straight from expat, internal entities expanded by expat.
std::vector<std::string> NativeEvents(const std::string& doc, XML_Error* error) {
    // expat takes plain C function pointers, so the callbacks are static and find their Recorder
    // through the user data pointer.
    struct Native {
        static void Start(void* u, const char* n, const char** a) {
            Recorder& r = *static_cast<Recorder*>(u);
            r.StartElement(n, a);
        }
        static void End(void* u, const char* n) { static_cast<Recorder*>(u)->EndElement(n); }
        static void Text(void* u, const char* s, int len) {
            // expat does not end the text with a null character, so the length has to be passed
            // on.
            static_cast<Recorder*>(u)->CharacterData(std::string_view(s, len));
        }
        static void Cs(void* u) { static_cast<Recorder*>(u)->StartCdataSection(); }
        static void Ce(void* u) { static_cast<Recorder*>(u)->EndCdataSection(); }
        static void Pi(void* u, const char* t, const char* d) {
            static_cast<Recorder*>(u)->ProcessingInstruction(t, d);
        }
        static void Comment(void* u, const char* t) { static_cast<Recorder*>(u)->Comment(t); }
    };
    Recorder r;
    // The separator and the triplet mode below have to match the names XmlParser reports: the
    // element root with prefix p bound to urn:p becomes urn:p^root^p. With other settings no two
    // lists of namespaced names would compare equal.
    XML_Parser p = XML_ParserCreateNS(nullptr, '^');
    XML_SetReturnNSTriplet(p, 1);
    XML_SetUserData(p, &r);
    // No default handler is installed among these, since expat stops expanding internal entities
    // once one is set.
    XML_SetElementHandler(p, Native::Start, Native::End);
    XML_SetCharacterDataHandler(p, Native::Text);
    XML_SetCdataSectionHandler(p, Native::Cs, Native::Ce);
    XML_SetProcessingInstructionHandler(p, Native::Pi);
    XML_SetCommentHandler(p, Native::Comment);
    *error = XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK
                 ? XML_ERROR_NONE
                 : XML_GetErrorCode(p);
    XML_ParserFree(p);
    return r.events;
}

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

std::string EntityDoc(const std::string& decls, const std::string& body) {
    return "<!DOCTYPE r [" + decls + "]>\n<r>" + body + "</r>";
}

// ------------------------------------------------------------------------

TEST(XmlParser, EventsAndTriplets) {
    const std::string doc =
        "<?xml version=\"1.0\"?>\n"
        "<p:root xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:a=\"1\" b=\"2\">"
        "<child>t&amp;x<![CDATA[<raw>]]></child>"
        "<?target some data?><!--note--><plain xmlns=\"\"/>"
        "</p:root>";
    const Parsed got = ParseWhole(doc);
    EXPECT_EQ(got.result.outcome, XmlOutcome::kSuccess);
    EXPECT_TRUE(got.result.ok());
    // A name with a prefix has three parts, one under a default namespace has two, and one without
    // a namespace stands alone. Attribute b stays bare because a default namespace does not apply
    // to attributes, and plain does because xmlns="" switches the default off.
    const std::vector<std::string> expected = {
        "S urn:p^root^p [urn:p^a^p=1] [b=2]",
        "S urn:d^child",
        "T t&x",
        "CS",
        "T <raw>",
        "CE",
        "E urn:d^child",
        "PI target some data",
        "C note",
        "S plain",
        "E plain",
        "E urn:p^root^p",
    };
    EXPECT_EQ(got.events, expected);
}

TEST(XmlParser, ChunkBoundariesDoNotChangeTheEvents) {
    // The first document has UTF-8 characters of two and three bytes, so one-byte pieces cut
    // through them. In the second, the text behind the i element comes out as "sideFGy" and the
    // attribute of z as "GFG", however the input is split.
    const std::vector<std::string> docs = {
        "<a xmlns:q='urn:q'><q:b x='\xC3\xA9t\xC3\xA9'>caf\xC3\xA9 \xE2\x82\xAC</q:b>"
        "<![CDATA[ c ]]><!-- c --><?pi d?></a>",
        EntityDoc("<!ENTITY e '<i>in</i>side'><!ENTITY f 'F&g;'><!ENTITY g 'G'>",
                  "x&e;&f;y<z v='&g;&f;'/>"),
    };
    for (const std::string& doc : docs) {
        SCOPED_TRACE(doc);
        const Parsed whole = ParseWhole(doc);
        ASSERT_TRUE(whole.result.ok()) << whole.result.code;

        Recorder r;
        XmlParser p(r);
        XmlParseResult result;
        // The pieces are all fed as not final; the empty one after the loop carries no data and
        // just announces the end. Its result is the one that counts, since the document is
        // incomplete until then.
        for (size_t i = 0; i < doc.size(); ++i) result = p.Feed(&doc[i], 1, false);
        result = p.Feed(nullptr, 0, true);
        EXPECT_EQ(result.outcome, XmlOutcome::kSuccess);
        EXPECT_EQ(r.events, whole.events);

        for (size_t chunk : {size_t{1}, size_t{3}, size_t{16192}}) {
            Recorder rs;
            XmlParser ps(rs);
            size_t at = 0;
            const XmlParseResult rr = ps.ParseStream(
                [&](char* buffer, size_t size) {
                    // No more than size bytes may be copied. Once the document is used up n is 0,
                    // and returning 0 ends the stream.
                    const size_t n = std::min(size, doc.size() - at);
                    std::copy_n(doc.data() + at, n, buffer);
                    at += n;
                    return n;
                },
                chunk);
            EXPECT_EQ(rr.outcome, XmlOutcome::kSuccess);
            EXPECT_EQ(rs.events, whole.events) << chunk;
        }
    }
}

TEST(XmlParser, StreamIsReadInChunksOfTheDocumentedSize) {
    const std::string doc = "<a>" + Repeat("<b>text</b>", 5000) + "</a>";
    Recorder r;
    XmlParser p(r);
    std::vector<size_t> asked;
    size_t at = 0;
    const XmlParseResult result = p.ParseStream([&](char* buffer, size_t size) {
        asked.push_back(size);
        const size_t n = std::min(size, doc.size() - at);
        std::copy_n(doc.data() + at, n, buffer);
        at += n;
        return n;
    });
    EXPECT_TRUE(result.ok());
    // The document has 55007 bytes: 3 full chunks of 16192, one of 6431 and a fifth call that
    // returns 0, so 55007 / 16192 + 2 = 5. The formula needs a document that does not end exactly
    // on a chunk boundary.
    ASSERT_EQ(asked.size(), doc.size() / 16192 + 2);  // full chunks, the rest, the final 0
    for (size_t s : asked) EXPECT_EQ(s, 16192u);
    EXPECT_EQ(r.Count("S b"), 5000u);
}

TEST(XmlParser, MalformedInputGivesTheDomainZeroCodeAndPosition) {
    struct Case {
        const char* doc;
        uint32_t code;
        uint32_t line, column;
    };
    // Lines count from 1 and columns from 0. In the second row the position is that of the c in
    // the end tag, column 7, and not of its "<"; for the open CDATA section it is the end of the
    // input, column 17.
    const Case cases[] = {
        {"", 3, 1, 0},
        {"<a>\n  <b></c>", 7, 2, 7},
        {"<a/>\n<b/>", 9, 2, 0},
        {"<a x='1'\n x='2'/>", 8, 2, 1},
        {"<a>\n <p:b/></a>", 29, 2, 1},
        {"<a xmlns:p=''/>", 29, 1, 0},
        {"<a xmlns:xml='urn:x'/>", 30, 1, 0},
        {"<a>&nothing;</a>", 11, 1, 3},
        {"<a>&#0;</a>", 14, 1, 3},
        {"<a><![CDATA[x</a>", 20, 1, 17},
        {"<?xml version='1.0' encoding='bogus'?><a/>", 18, 1, 30},
        {"<a>\n\n  <b", 5, 3, 2},
        {"<a>\xFF</a>", 4, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        const Parsed got = ParseWhole(c.doc);
        EXPECT_EQ(got.result.outcome, XmlOutcome::kParseError);
        EXPECT_EQ(got.result.code, c.code);
        // The raw expat number is kept beside the mapped code, so a parse error must set both.
        EXPECT_NE(got.result.expatCode, 0u);
        EXPECT_EQ(got.result.line, c.line);
        EXPECT_EQ(got.result.column, c.column);
        EXPECT_STRNE(GetErrorMessage(0, got.result.code), "");
    }
}

TEST(XmlParser, ErrorTableCoversEveryExpatCode) {
    // The first 26 numbers pass through unchanged. Later ones are folded together, such as an
    // abort and an amplification breach, which both give 28.
    for (uint32_t e = 1; e <= 26; ++e) EXPECT_EQ(orvl::XmlErrorCode(e), e);
    EXPECT_EQ(orvl::XmlErrorCode(XML_ERROR_NONE), 0u);
    EXPECT_EQ(orvl::XmlErrorCode(XML_ERROR_UNBOUND_PREFIX), 29u);
    EXPECT_EQ(orvl::XmlErrorCode(XML_ERROR_ABORTED), 28u);
    EXPECT_EQ(orvl::XmlErrorCode(XML_ERROR_AMPLIFICATION_LIMIT_BREACH), 28u);
    // Numbers past the last known one fall back to 30, so an expat with more errors still gives a
    // defined code.
    EXPECT_EQ(orvl::XmlErrorCode(XML_ERROR_AMPLIFICATION_LIMIT_BREACH + 1), 30u);
    EXPECT_EQ(orvl::XmlErrorCode(0xFFFFFFFFu), 30u);
    // Walks the whole range so that a number without a mapping is noticed: the results stay
    // between 1 and 30, and 27 is not among them.
    for (uint32_t e = 1; e <= XML_ERROR_AMPLIFICATION_LIMIT_BREACH; ++e) {
        const uint32_t code = orvl::XmlErrorCode(e);
        EXPECT_TRUE(code >= 1 && code <= 30 && code != 27) << e;
    }
}

// ------------------------------------------------------------ limits --

TEST(XmlParser, NestingDeeperThan2047Stops) {
    const auto nested = [](size_t depth) {
        return Repeat("<a>", depth) + Repeat("</a>", depth);
    };
    const Parsed ok = ParseWhole(nested(2047));
    EXPECT_EQ(ok.result.outcome, XmlOutcome::kSuccess);

    const Parsed deep = ParseWhole(nested(2048));
    EXPECT_EQ(deep.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(deep.result.code, 28u);
    EXPECT_FALSE(deep.result.ok());
    EXPECT_EQ(deep.result.budgetKind, orvl::kXmlBudgetDepth);
    EXPECT_EQ(deep.events.size(), 2047u);  // the 2048th start is never delivered
    EXPECT_EQ(deep.result.line, 1u);
    // Each of the 2047 accepted tags is 3 characters long, so the refused one starts at column
    // 6141.
    EXPECT_EQ(deep.result.column, 2047u * 3);
}

// A source that hands out one byte per read is gathered into pieces of at
// least half a chunk before expat sees them (expat rescans an unfinished
// token on every call), and gives the same events.
TEST(XmlParser, OneByteReadsAreGatheredIntoPieces) {
    // The value is far longer than a chunk, so the tag of c stays unfinished over many pieces.
    const std::string big(200000, 'v');
    const std::string doc = "<a>" + Repeat("<b/>", 3000) + "<c x='" + big + "'/></a>";
    struct FirstEvent : Recorder {
        const size_t* delivered = nullptr;
        size_t atFirstB = 0;
        void StartElement(const char* name, const char** attributes) override {
            // Notes how many bytes had been read when the first b was reported. 0 can stand for
            // "not seen yet", because a b cannot arrive before some input was read.
            if (atFirstB == 0 && std::string(name) == "b") atFirstB = *delivered;
            Recorder::StartElement(name, attributes);
        }
    } r;
    size_t at = 0;
    r.delivered = &at;
    XmlParser p(r);
    const XmlParseResult result = p.ParseStream([&](char* buffer, size_t size) {
        if (size == 0 || at == doc.size()) return size_t{0};
        buffer[0] = doc[at++];
        return size_t{1};
    });
    ASSERT_TRUE(result.ok()) << result.code;
    // Passing the bytes on singly would report the first b after about 7 of them, the length of
    // "<a><b/>". Gathering holds it back until at least 8096 have been read.
    EXPECT_GE(r.atFirstB, XmlParser::kDefaultChunkSize / 2);
    EXPECT_EQ(r.Count("S b"), 3000u);
    EXPECT_EQ(r.Count("S c"), 1u);
}

TEST(XmlParser, EndlessNestingFromAStreamStopsEarly) {
    Recorder r;
    XmlParser p(r);
    size_t bytes = 0;
    const XmlParseResult result = p.ParseStream([&](char* buffer, size_t size) {
        // Fills the buffer with whole tags only: 16192 bytes hold 5397 of them, or 16191 bytes.
        // The source does not return 0 for such a buffer, so the parse ends only if the depth
        // limit works.
        for (size_t i = 0; i + 3 <= size; i += 3) std::copy_n("<a>", 3, buffer + i);
        bytes += size / 3 * 3;
        return size / 3 * 3;
    });
    EXPECT_EQ(result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(result.budgetKind, orvl::kXmlBudgetDepth);
    EXPECT_LE(bytes, 16192u);  // the limit is hit inside the first chunk
}

TEST(XmlParser, ElementCountLimit) {
    orvl::XmlLimits limits;
    // The root counts too: a limit of 10 lets r and nine e elements through, and the 21 used below
    // is just enough for r and its 20 children.
    limits.elements = 10;
    const std::string doc = "<r>" + Repeat("<e/>", 20) + "</r>";
    const Parsed got = ParseWhole(doc, limits);
    EXPECT_EQ(got.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(got.result.code, 28u);
    EXPECT_EQ(got.result.budgetKind, orvl::kXmlBudgetElements);
    size_t starts = 0;
    for (const auto& e : got.events) starts += e[0] == 'S';
    EXPECT_EQ(starts, 10u);
    EXPECT_EQ(got.events.back(), "E e");  // nothing of the 11th element

    limits.elements = 21;
    EXPECT_EQ(ParseWhole(doc, limits).result.outcome, XmlOutcome::kSuccess);
}

TEST(XmlParser, BudgetCallbackMayExtendALimit) {
    struct Asks {
        std::vector<uint32_t> kinds;
        uint32_t grant = 5;
    } asks;
    orvl::XmlLimits limits;
    limits.elements = 10;
    limits.extendArgument = &asks;
    // The state travels through extendArgument because a lambda converts to a function pointer
    // only if it captures nothing.
    limits.extend = [](void* arg, uint32_t kind) -> uint32_t {
        auto* a = static_cast<Asks*>(arg);
        a->kinds.push_back(kind);
        // Returns 5 the first time and leaves 0 behind, so the second request is refused. The
        // limit grows from 10 to 15 and the parse ends at the 16th element, which explains the two
        // requests and the 15 starts checked below.
        return std::exchange(a->grant, 0);  // once
    };
    const Parsed got = ParseWhole("<r>" + Repeat("<e/>", 20) + "</r>", limits);
    EXPECT_EQ(got.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(asks.kinds, (std::vector<uint32_t>{0, 0}));
    size_t starts = 0;
    for (const auto& e : got.events) starts += e[0] == 'S';
    EXPECT_EQ(starts, 15u);
    // A grant of 0 means no extension, so this function leaves the limit as it is.
    EXPECT_EQ(orvl::RefuseBudgetExtension(nullptr, 1), 0u);
}

TEST(XmlParser, EntityReferencesInContentAreLimitedTo256) {
    const std::string decl = "<!ENTITY e '<i>x</i>'>";
    const Parsed ok = ParseWhole(EntityDoc(decl, Repeat("&e;", 256)));
    EXPECT_EQ(ok.result.outcome, XmlOutcome::kSuccess);
    EXPECT_EQ(std::count(ok.events.begin(), ok.events.end(), "S i"), 256);

    // The references are counted a piece ahead of the events; where the
    // pieces end makes no difference.
    const std::string doc = EntityDoc(decl, Repeat("&e;", 257) + "<after/>");
    // Chunks of 1 and 5 bytes cut through the 3-byte references, so the count may not depend on
    // seeing a reference whole in one piece.
    for (size_t chunk : {size_t{1}, size_t{5}, XmlParser::kDefaultChunkSize}) {
        const Parsed over = ParseWhole(doc, {}, chunk);
        EXPECT_EQ(over.result.outcome, XmlOutcome::kLimit);
        EXPECT_EQ(over.result.code, 28u);
        EXPECT_EQ(over.result.budgetKind, orvl::kXmlBudgetEntityReferences);
        EXPECT_EQ(std::count(over.events.begin(), over.events.end(), "S i"), 256);
        // The 257th reference delivers nothing, and neither does the after element behind it.
        EXPECT_EQ(over.events.back(), "E i");
        EXPECT_EQ(over.result.line, 2u);  // at the 257th reference
        // Three characters for the r tag and three for each of the 256 accepted references make
        // column 771.
        EXPECT_EQ(over.result.column, 3u + 256 * 3);
    }

    // Character references and the predefined entities do not count.
    const Parsed plain = ParseWhole(EntityDoc(decl, Repeat("&amp;&#65;&lt;", 1000)));
    // 3000 references pass here, far above 256, because none of them names a declared entity.
    EXPECT_EQ(plain.result.outcome, XmlOutcome::kSuccess);
}

TEST(XmlParser, EntityReferencesInAttributesCountBeforeTheTagIsDelivered) {
    const std::string decls = "<!ENTITY e 'v'><!ENTITY two '&e;&e;'>";
    // 2 + 254 = 256 references: fine.
    const Parsed ok = ParseWhole(EntityDoc(decls, "<x a='&two;" + Repeat("&e;", 253) + "'/>"));
    // The reference to two counts three times, for itself and for the two references in it, so 253
    // more make exactly 256.
    EXPECT_EQ(ok.result.outcome, XmlOutcome::kSuccess) << ok.result.code;
    // A nested reference counts as well: 3 + 254 = 257.
    const Parsed over =
        ParseWhole(EntityDoc(decls, "<ok/><x a='&two;" + Repeat("&e;", 254) + "'/>"));
    EXPECT_EQ(over.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(over.result.budgetKind, orvl::kXmlBudgetEntityReferences);
    // The x is missing because a start event arrives with its attribute values already expanded;
    // the limit has to act before that, while the ok element ahead of it is still delivered.
    EXPECT_EQ(over.events, (std::vector<std::string>{"S r", "S ok", "E ok"}));

    // The same in a UTF-16 document, whose raw tags expat converts in pieces.
    const std::string narrow =
        EntityDoc("<!ENTITY long" + Repeat("n", 600) + " 'v'>",
                  "<x a='" + Repeat("&long" + Repeat("n", 600) + ";", 257) + "'/>");
    // The byte order mark of little-endian UTF-16; the loop then puts a zero byte behind each
    // ASCII character. A reference has 606 characters here, so the tag with 257 of them takes over
    // 300000 bytes.
    std::string wide = "\xFF\xFE";
    for (char c : narrow) wide += std::string{c, '\0'};
    const Parsed utf16 = ParseWhole(wide);
    EXPECT_EQ(utf16.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(utf16.events, (std::vector<std::string>{"S r"}));
}

TEST(XmlParser, ExternalEntitiesAreNeverFetchedButCount) {
    const std::string decl = "<!ENTITY ext SYSTEM 'file:///etc/passwd'>";
    const Parsed one = ParseWhole(EntityDoc(decl, "a&ext;b"));
    EXPECT_EQ(one.result.outcome, XmlOutcome::kSuccess);
    // The skipped reference leaves no event, so the texts on both sides of it join into "T ab".
    EXPECT_EQ(one.events, (std::vector<std::string>{"S r", "T ab", "E r"}));

    // References that are not followed still use up the budget, so 257 of them are one too many.
    const Parsed over = ParseWhole(EntityDoc(decl, Repeat("&ext;", 257)));
    EXPECT_EQ(over.result.outcome, XmlOutcome::kLimit);

    const Parsed dtd = ParseWhole("<!DOCTYPE r SYSTEM 'file:///etc/passwd'><r/>");
    EXPECT_EQ(dtd.result.outcome, XmlOutcome::kSuccess);
    EXPECT_EQ(dtd.events, (std::vector<std::string>{"S r", "E r"}));
}

long PeakKilobytes() {
    // ru_maxrss is a high-water mark, in kilobytes on Linux. It does not fall again, so the
    // difference of two readings shows growth only beyond what the process had already reached.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(XmlParser, ExponentialEntitiesStopInBoundedMemory) {
    std::string decls = "<!ENTITY l0 'lol'>";
    for (int i = 1; i <= 9; ++i) {
        // Each entity holds ten references to the one before it, so l9 stands for 10 to the power
        // of 9 copies of "lol".
        decls += "<!ENTITY l" + std::to_string(i) + " '" +
                 Repeat("&l" + std::to_string(i - 1) + ";", 10) + "'>";
    }
    const long before = PeakKilobytes();
    const Parsed content = ParseWhole(EntityDoc(decls, "&l9;"));
    EXPECT_EQ(content.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(content.result.budgetKind, orvl::kXmlBudgetEntityReferences);
    // In an attribute the whole expansion would take place before the start event of x, so the
    // parse must end with just the r reported.
    const Parsed attribute = ParseWhole(EntityDoc(decls, "<x a='&l9;'/>"));
    EXPECT_EQ(attribute.result.outcome, XmlOutcome::kLimit);
    EXPECT_EQ(attribute.result.code, 28u);
    EXPECT_EQ(attribute.events, (std::vector<std::string>{"S r"}));
    EXPECT_LT(PeakKilobytes() - before, 200 * 1024);  // the full expansion is 3 GB
}

// A chain of entities, each referring to the previous one; e0 is plain text.
std::string EntityChain(size_t length) {
    // Declares e0 up to e(length - 1), so EntityChain(65) ends with e64 and has 64 entities that
    // refer to another one.
    std::string decls = "<!ENTITY e0 'x'>";
    for (size_t i = 1; i < length; ++i) {
        decls += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i - 1) + ";'>";
    }
    return decls;
}

TEST(XmlParser, DeepEntityChainsStopAtTheirDeclaration) {
    // 64 entities that refer to others (e1 to e64) are accepted...
    const Parsed ok = ParseWhole(EntityDoc(EntityChain(65), "&e64;"));
    EXPECT_EQ(ok.result.outcome, XmlOutcome::kSuccess);
    EXPECT_EQ(ok.events, (std::vector<std::string>{"S r", "T x", "E r"}));

    // ...one more stops the parse at its declaration, before expat could
    // recurse through the chain (a deep one overflows its stack), whether
    // the chain is used in content, in an attribute or in an attribute default.
    const std::string chain = EntityChain(200000);
    const std::string docs[] = {
        EntityDoc(EntityChain(66), "&e65;"),
        EntityDoc(chain, "<x a='&e199999;'/>"),
        "<!DOCTYPE r [" + chain + "<!ATTLIST r a CDATA '&e199999;'>]><r/>",
    };
    for (const std::string& doc : docs) {
        const Parsed got = ParseWhole(doc);
        EXPECT_EQ(got.result.outcome, XmlOutcome::kLimit);
        EXPECT_EQ(got.result.code, 28u);
        EXPECT_EQ(got.result.budgetKind, orvl::kXmlBudgetEntityReferences);
        // The parse ends inside the DTD, before the root begins, so there is no event yet. The
        // line is 1 because the declarations contain no line break.
        EXPECT_TRUE(got.events.empty());
        EXPECT_EQ(got.result.line, 1u);
    }
}

TEST(XmlParser, EntityExpansionMatchesExpat) {
    // Valid and broken documents are mixed, and expat itself decides which is which. The last two
    // entries show that a prefix in replacement text is resolved where the reference stands: u is
    // unbound in the first and bound by the r in the second.
    const std::vector<std::string> docs = {
        EntityDoc("<!ENTITY e '<p:i xmlns:p=\"urn:p\" p:k=\"1\">in&f;</p:i>'><!ENTITY f ' F '>",
                  "a&e;b&f;<y v='&f;'/>"),
        "<!DOCTYPE d:r [<!ENTITY e '<d:x>&amp;<q:y/></d:x>'>]>"
        "<d:r xmlns:d='urn:d' xmlns='urn:default' xmlns:q='urn:q'>&e;<n xmlns=''>&e;</n></d:r>",
        EntityDoc("<!ENTITY e '<![CDATA[<c>]]><?pi x?><!--c-->'>", "&e;"),
        EntityDoc("<!ENTITY e '&#38;#60;b/>'>", "&e;"),  // markup made of character references
        EntityDoc("<!ENTITY e '\xEF\xBB\xBF" "bom'>", "&e;"),
        EntityDoc("<!ENTITY e 'x&f;'><!ENTITY f 'y&e;'>", "&e;"),  // recursion
        EntityDoc("<!ENTITY e '<i>'>", "&e;</i>"),                 // unbalanced
        EntityDoc("<!ENTITY e '</r>'>", "&e;"),
        EntityDoc("<!ENTITY e '<?xml version=\"1.0\"?>x'>", "&e;"),
        EntityDoc("<!ENTITY e '&undefined;'>", "&e;"),
        EntityDoc("<!ENTITY e '<u:x/>'>", "&e;"),  // prefix unbound at the reference
        "<!DOCTYPE r [<!ENTITY e '<u:x/>'>]><r xmlns:u='urn:u'>&e;</r>",
    };
    for (const std::string& doc : docs) {
        SCOPED_TRACE(doc);
        XML_Error native = XML_ERROR_NONE;
        const std::vector<std::string> expected = NativeEvents(doc, &native);
        const Parsed got = ParseWhole(doc);
        if (native == XML_ERROR_NONE) {
            EXPECT_EQ(got.result.outcome, XmlOutcome::kSuccess);
            EXPECT_EQ(got.events, expected);
        } else {
            EXPECT_EQ(got.result.outcome, XmlOutcome::kParseError);
            // The raw expat number is compared, since different ones can share a mapped code.
            EXPECT_EQ(got.result.expatCode, static_cast<uint32_t>(native));
            // Events up to the error agree too.
            ASSERT_LE(got.events.size(), expected.size());
            // This form of equal reads as many expected events as got has, so the sizes must be
            // checked first. A shorter list is accepted, as long as it is a prefix of what expat
            // reported.
            EXPECT_TRUE(std::equal(got.events.begin(), got.events.end(), expected.begin()));
        }
    }
}

// ------------------------------------------------------------- stops --

TEST(XmlParser, HandlerStopEndsTheParseAtOnce) {
    Recorder r;
    XmlParser p(r);
    r.parser = &p;
    r.stopAt = "b";
    const std::string doc = "<a>\n <b/><c/></a>";
    const XmlParseResult result = p.ParseMemory(doc.data(), doc.size());
    EXPECT_EQ(result.outcome, XmlOutcome::kStopped);
    // Stop without an argument gives code 28, the same as a limit, so the outcome is what tells
    // the two apart.
    EXPECT_EQ(result.code, 28u);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.stoppedByLibrary());
    EXPECT_EQ(result.line, 2u);
    EXPECT_EQ(result.column, 1u);
    // expat would still report the end of the empty element; the wrapper does not.
    EXPECT_EQ(r.events, (std::vector<std::string>{"S a", "T \n ", "S b"}));
    // Later pieces change nothing.
    EXPECT_EQ(p.Feed("<x/>", 4, true).outcome, XmlOutcome::kStopped);
    EXPECT_EQ(r.events.size(), 3u);
}

TEST(XmlParser, StopWithALibraryCodeAndFromInsideAnEntity) {
    struct Stopper : Recorder {
        uint32_t code = 0;
        void CharacterData(std::string_view text) override {
            Recorder::CharacterData(text);
            // The text is recorded before the stop, so it is the last event. parser is used
            // without a null test and therefore has to be set before the parse.
            if (text == "stop") parser->Stop(code);
        }
    } r;
    r.code = 12;
    XmlParser p(r);
    r.parser = &p;
    const std::string doc = EntityDoc("<!ENTITY e '<i>stop</i>'>", "&e;<after/>");
    const XmlParseResult result = p.ParseMemory(doc.data(), doc.size());
    EXPECT_EQ(result.outcome, XmlOutcome::kStopped);
    EXPECT_EQ(result.code, 12u);
    // A stop asked for by a handler is no expat error, so this stays 0 while code holds the 12
    // passed to Stop.
    EXPECT_EQ(result.expatCode, 0u);
    // Neither the end of i nor the after element arrives, so the stop also takes effect in the
    // middle of replacement text.
    EXPECT_EQ(r.events, (std::vector<std::string>{"S r", "S i", "T stop"}));
}

TEST(XmlParser, HandlerExceptionStopsAndIsRethrown) {
    struct Thrower : Recorder {
        void StartElement(const char* name, const char** atts) override {
            Recorder::StartElement(name, atts);
            // expat is C code, through which a C++ exception must not unwind, so the exception has
            // to reach the caller from ParseMemory instead.
            if (std::string_view(name) == "b") throw std::runtime_error("handler");
        }
    } r;
    XmlParser p(r);
    const std::string doc = "<a><b/><c/></a>";
    EXPECT_THROW(p.ParseMemory(doc.data(), doc.size()), std::runtime_error);
    EXPECT_EQ(r.events, (std::vector<std::string>{"S a", "S b"}));
    // The result can still be read after the throw and counts as a stop, not as a parse error.
    EXPECT_EQ(p.Result().outcome, XmlOutcome::kStopped);
    EXPECT_FALSE(p.Result().ok());
}

TEST(XmlParser, InputSourceThatOverfillsIsAnError) {
    Recorder r;
    XmlParser p(r);
    // The source claims one byte more than the buffer holds. Trusting that count would mean
    // reading past the end of the buffer, so it is refused as an input error.
    const XmlParseResult result =
        p.ParseStream([](char*, size_t size) { return size + 1; });
    EXPECT_EQ(result.outcome, XmlOutcome::kInputError);
    EXPECT_EQ(result.code, 30u);
}

// ----------------------------------------------------------- position --

TEST(XmlParser, PositionDuringEvents) {
    Recorder r;
    XmlParser p(r);
    r.parser = &p;
    const std::string doc =
        EntityDoc("<!ENTITY e '<i/>\n<i/>'>", "\n  <b/><b/>\n\t<c>&e;</c>");
    ASSERT_TRUE(p.ParseMemory(doc.data(), doc.size()).ok());
    // Line 2 is inside the DTD. Events of replacement text report the
    // position of the reference.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {3, 0}, {4, 2}, {4, 6}, {5, 1}, {5, 4}, {5, 4}};
    EXPECT_EQ(r.positions, expected);
}

TEST(XmlParser, CoreSuiteEntriesReadTheHandle) {
    const void* table = nullptr;
    ASSERT_EQ(orvl::GetSuiteById(1, &table), 0u);
    const auto* core = static_cast<const OrvalisCoreSuite*>(table);

    struct Probe : orvl::XmlHandler {
        const OrvalisCoreSuite* core = nullptr;
        XmlParser* parser = nullptr;
        std::vector<uint32_t> seen;
        void StartElement(const char*, const char**) override {
            // The 9s are neither 0 nor 1, so a call that leaves its output untouched shows up in
            // the recorded values.
            uint32_t line = 0, column = 0, present = 9, absent = 9;
            core->GetParserPosition(parser->HostHandle(), &line, &column);
            // The attribute is looked up by its triplet name, with namespace, local name and
            // prefix, just as the start event reports it.
            core->IsAttributePresent(parser->HostHandle(), "urn:n^k^n", &present);
            core->IsAttributePresent(parser->HostHandle(), "K", &absent);
            seen.insert(seen.end(), {line, column, present, absent});
        }
    } probe;
    probe.core = core;
    orvl::OrvalisUserData context;
    XmlParser p(probe);
    probe.parser = &p;
    p.SetUserData(&context);
    EXPECT_EQ(p.UserData(), &context);
    const std::string doc = "<a xmlns:n='urn:n'>\n <b n:k='1'/></a>";
    ASSERT_TRUE(p.ParseMemory(doc.data(), doc.size()).ok());
    EXPECT_EQ(probe.seen, (std::vector<uint32_t>{1, 0, 0, 0, 2, 1, 1, 0}));
    EXPECT_EQ(context.attributes, nullptr);  // only while a start tag is reported
}

}  // namespace
