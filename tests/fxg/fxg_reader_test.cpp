// The FXG reader: driver, limits, reports, dispatch and the readers of
// Graphic, Group, PlaceObject, Definition and VariantContent, each read into
// a recording event table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fxg/fxg_content_model.h"
#include "fxg/fxg_test_support.h"

namespace orvl::test {
namespace {

using Names = std::vector<std::string>;

// ---- Driver ----------------------------------------------------------------------------

TEST(FXGDriver, RefusesTablesItCannotCallBeforeAnyHostCall) {
    // The count must match exactly: a table with more entries is refused just like one with fewer.
    for (uint64_t count : {71u, 73u}) {
        FXGRead r;
        r.fxg.SetCount(count);
        ASSERT_NE(r.Read(Doc("")), nullptr) << count;
        EXPECT_EQ(r.result->domain, 4u);
        EXPECT_EQ(r.result->code, 3u);
        EXPECT_EQ(r.result->severity, 3u);
        EXPECT_STREQ(r.result->message, "Invalid initialization");
        // The raw list is checked instead of Names(), so that even a SetParser call would be
        // noticed.
        EXPECT_TRUE(r.fxg.calls.empty());
    }
    FXGRead shortTLF;
    // A bad TLF table also keeps the FXG host from being called: both tables are checked before
    // either is used.
    shortTLF.tlf.SetCount(28);
    ASSERT_NE(shortTLF.Read(Doc("")), nullptr);
    EXPECT_EQ(shortTLF.result->code, 3u);
    EXPECT_TRUE(shortTLF.fxg.calls.empty());

    // No FXG table at all; no TLF table is accepted.
    const std::string empty = Doc("");
    MemorySource source(empty);
    TLFRecorder tlf;
    // The error is returned although there is no host it could be reported to.
    vtrs::TRSError* none = ReadFXG(nullptr, nullptr, tlf.Table(), nullptr, source, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->code, 3u);
    FXGRecorder fxg;
    MemorySource again(empty);
    // Without a TLF table the FXG events still go out in full.
    EXPECT_EQ(ReadFXG(fxg.Table(), fxg.Handle(), nullptr, nullptr, again, 0), nullptr);
    EXPECT_EQ(fxg.Names(), (Names{"BeginGraphic", "EndGraphic"}));
}

TEST(FXGDriver, HandsTheParserToBothTablesFirst) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("")), nullptr);
    ASSERT_FALSE(r.fxg.calls.empty());
    // The raw list is needed here: Names() leaves SetParser and OnError out, which is why the
    // other tests can list document events alone.
    EXPECT_EQ(r.fxg.calls[0].name, "SetParser");
    ASSERT_FALSE(r.tlf.calls.empty());
    EXPECT_EQ(r.tlf.calls[0].name, "SetParser");
    // Both hosts must receive the same parser.
    EXPECT_EQ(r.fxg.calls[0].Get("parser").pointer, r.tlf.calls[0].Get("parser").pointer);
}

// An error of the XML parser has domain 0. It goes to OnError first and is then returned, with the
// same code and line, so a host may rely on either.
TEST(FXGDriver, ParserErrorsReachOnErrorAndTheResult) {
    FXGRead r;
    ASSERT_NE(r.Read(""), nullptr);
    EXPECT_EQ(r.result->domain, 0u);
    EXPECT_EQ(r.result->code, 3u);
    EXPECT_STREQ(r.result->message, "No element found");
    EXPECT_EQ(r.result->severity, 3u);
    const RecordedCall& report = r.fxg.First("OnError");
    EXPECT_EQ(report.Int("severity"), 3u);
    EXPECT_EQ(report.Get("report").record.code, 3u);
    EXPECT_EQ(report.Get("report").record.line, r.result->line);

    FXGRead broken;
    // Doc closes Graphic while Group is still open, which the parser refuses as mismatched tags.
    ASSERT_NE(broken.Read(Doc("<Group>")), nullptr);
    EXPECT_EQ(broken.result->domain, 0u);
    EXPECT_GE(broken.result->line, 1);
}

// Builds the given number of Groups inside each other. The Graphic that Doc puts around them adds
// one more level.
std::string Nested(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<Group>";
    for (int i = 0; i < depth; ++i) body += "</Group>";
    return Doc(body);
}

// 2046 Groups and the Graphic make depth 2047, which is still read. One Group more is stopped
// before its own Begin call, so the host sees 2046 Groups in both reads, but in the second one
// just a single report of code 28.
TEST(FXGDriver, DepthLimitStopsBeforeTheElementThatCrossesIt) {
    FXGRead deepest;
    EXPECT_EQ(deepest.Read(Nested(2046)), nullptr);  // with Graphic: depth 2047
    EXPECT_EQ(deepest.fxg.Calls("BeginGroup").size(), 2046u);
    EXPECT_EQ(deepest.fxg.Calls("EndGraphic").size(), 1u);

    FXGRead over;
    ASSERT_NE(over.Read(Nested(2047)), nullptr);
    EXPECT_EQ(over.result->domain, 0u);
    EXPECT_EQ(over.result->code, 28u);
    EXPECT_EQ(over.fxg.Calls("BeginGroup").size(), 2046u);
    EXPECT_EQ(over.fxg.Codes(), (std::vector<uint64_t>{28}));
}

// The limit counts references, not characters: 256 are read and the 257th ends the read with code
// 28.
TEST(FXGDriver, EntityReferenceLimit) {
    auto document = [](int references) {
        std::string refs;
        for (int i = 0; i < references; ++i) refs += "&e;";
        return "<!DOCTYPE Graphic [<!ENTITY e \"x\">]>" +
               Doc("<Private><f:data>" + refs + "</f:data></Private>");
    };
    FXGRead within;
    EXPECT_EQ(within.Read(document(256)), nullptr);
    // The replacement texts of all 256 references arrive joined in one call. The same buffering
    // explains why the read that fails below has sent no characters at all.
    EXPECT_EQ(within.fxg.First("WriteCharacters").Text("text"), std::string(256, 'x'));

    FXGRead over;
    ASSERT_NE(over.Read(document(257)), nullptr);
    EXPECT_EQ(over.result->code, 28u);
    EXPECT_TRUE(over.fxg.Calls("WriteCharacters").empty());
}

// There are two ways to stop: the report is fatal by itself, or it is a warning and the host
// answers OnError with a record.
TEST(FXGDriver, AStoppingReportIsTheResult) {
    // A fatal report: Graphic without its version.
    FXGRead fatal;
    ASSERT_NE(fatal.Read("<Graphic xmlns=\"" ORVALIS_NS_FXG "\"><Group/></Graphic>"), nullptr);
    EXPECT_EQ(fatal.result->domain, 1u);
    EXPECT_EQ(fatal.result->code, 3u);
    EXPECT_STREQ(fatal.result->attributeName, "version");
    // The required attribute is checked before BeginGraphic is sent, so the host sees neither a
    // Begin nor an End.
    EXPECT_EQ(fatal.fxg.Names(), Names{});

    // A warning that the host answers with a stop.
    FXGRead stopped;
    vtrs::TRSError stop;
    // The lambda returns the address of the local record, so that record has to outlive the read.
    stopped.fxg.answer = [&](const RecordedCall& c) {
        return c.name == "OnError" ? vtrs::ToHost(&stop) : nullptr;
    };
    ASSERT_NE(stopped.Read(Doc("stray text<Group/>")), nullptr);
    // The result is the report that was stopped, still with severity 1, and not the record the
    // host returned.
    EXPECT_EQ(stopped.result->code, 25u);
    EXPECT_EQ(stopped.result->severity, 1u);
    // After a stop no End calls are sent: BeginGraphic stays without its EndGraphic, and a host
    // must be ready to clean up by itself.
    EXPECT_EQ(stopped.fxg.Names(), Names{"BeginGraphic"});
}

// Whitespace between elements is ignored. The letters a and b give a report each, because the
// processing instruction and the comment between them split the text in two.
TEST(FXGDriver, TextOutsidePropertiesAndPrivateElements) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc(" \r\n\t<Group/>a<?pi x?><!-- c -->b")), nullptr);
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{25, 25}));
    EXPECT_EQ(r.fxg.Names(), (Names{"BeginGraphic", "BeginGroup", "EndGroup", "EndGraphic"}));
}

// Text is sent whenever something else interrupts it, so that the order of the document is kept:
// a, then the CDATA content through its own entry, then c, then the child element, then d.
TEST(FXGDriver, TextAndCdataInsideAPrivateElementKeepTheirPlaces) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Private><f:p>a<![CDATA[b]]>c<f:q/>d</f:p></Private>")), nullptr);
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginPrivate", "BeginNamespacedElement", "WriteCharacters",
                     "WriteRawText", "WriteCharacters", "BeginNamespacedElement",
                     "EndNamespacedElement", "WriteCharacters", "EndNamespacedElement",
                     "EndPrivate", "EndGraphic"}));
    std::vector<std::string> texts;
    for (const auto& c : r.fxg.calls)
        if (c.name == "WriteCharacters" || c.name == "WriteRawText") texts.push_back(c.Text("text"));
    EXPECT_EQ(texts, (Names{"a", "b", "c", "d"}));
    // The name reaches the host in three parts, with the prefix as it was written in the document.
    const RecordedCall& begin = r.fxg.First("BeginNamespacedElement");
    EXPECT_EQ(begin.Text("namespaceUri"), "urn:foreign");
    EXPECT_EQ(begin.Text("prefix"), "f");
    EXPECT_EQ(begin.Text("localName"), "p");
}

// ---- Reports ----------------------------------------------------------------------------

TEST(FXGReports, HostRecordsKeepTheirDomainSeverityAndText) {
    struct Case {
        uint64_t severity, reported;
    };
    // Severities 1 and 2 are reported as they are. A record with severity 0 is treated as fatal
    // and reported as 3, so a host that leaves the field at 0 stops the read.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{0, 3}, Case{3, 3}}) {
        FXGRead r;
        vtrs::TRSError hostRecord;
        // The record gets no text here, so the message checked below must have been looked up from
        // its domain and code.
        hostRecord.domain = 2;
        hostRecord.code = 13;
        hostRecord.severity = c.severity;
        r.fxg.answer = [&](const RecordedCall& call) {
            return call.name == "BeginGroup" ? vtrs::ToHost(&hostRecord) : nullptr;
        };
        r.Read(Doc("<Group/>"));
        const RecordedCall& report = r.fxg.First("OnError");
        const RecordedArg& rec = report.Get("report");
        EXPECT_EQ(rec.record.domain, 2u);
        EXPECT_EQ(rec.record.code, 13u);
        EXPECT_EQ(rec.record.severity, c.reported);
        EXPECT_EQ(rec.message, "Wrong child element");
        EXPECT_EQ(rec.element, "Group");
        // For an element the attribute field holds the qualified name: the namespace, two colons
        // and the local name.
        EXPECT_EQ(rec.attribute, ORVALIS_NS_FXG "::Group");
        // The element is pushed as usual: its end goes out unless the report stopped.
        EXPECT_EQ(r.fxg.Calls("EndGroup").size(), c.reported == 3 ? 0u : 1u);
    }
}

// A foreign element has no FXG name, so its report uses a fixed text as the element and puts
// namespace, prefix and local name into the attribute field.
TEST(FXGReports, ElementNamesAndPrivateAttributes) {
    FXGRead r;
    r.Read(Doc("<f:x/><Library f:a=\"1\" b=\"2\"/>"));
    ASSERT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{8, 9}));
    const auto reports = r.fxg.Calls("OnError");
    EXPECT_EQ(reports[0]->Get("report").element, "Invalid FXG tag");
    EXPECT_EQ(reports[0]->Get("report").attribute, "urn:foreign:f:x");
    EXPECT_EQ(reports[1]->Get("report").element, "Library");
    EXPECT_EQ(reports[1]->Get("report").attribute, "private attributes");
    // Private attributes are passed on even though Library draws a report. The key joins namespace
    // and local name with a caret, and the value carries the prefix: f:a="1" becomes "f=1".
    const auto& priv = r.fxg.First("BeginLibrary").Get("priv").priv;
    EXPECT_EQ(priv, (std::map<std::string, std::string>{{"urn:foreign^a", "f=1"}}));
}

TEST(FXGReports, NumberListsAndEmbedSources) {
    // The parsing function is called directly, so the reader needs no more than the event table
    // and handle through which it reports.
    OrvalisFXGReaderData reader;
    FXGRecorder fxg;
    reader.fxgEventTable = fxg.Table();
    reader.fxgEventHandle = fxg.Handle();
    double values[20] = {};
    // Three numbers for twenty places: the three are stored, the rest stay at 0, and the single
    // report quotes the whole list.
    ParseFXGNumberList(reader, "matrix", "1,2,3", values);
    EXPECT_EQ((std::vector<double>(values, values + 4)), (std::vector<double>{1, 2, 3, 0}));
    ASSERT_EQ(fxg.Codes(), (std::vector<uint64_t>{12}));
    EXPECT_EQ(fxg.calls[0].Get("report").value, "1,2,3");

    fxg.calls.clear();
    std::string many;
    // Twenty-five numbers are more than fit. The first twenty are stored and the others ignored
    // without a report.
    for (int i = 1; i <= 25; ++i) many += std::to_string(i) + (i < 25 ? "," : "");
    ParseFXGNumberList(reader, "matrix", many.c_str(), values);
    EXPECT_EQ(values[19], 20);
    EXPECT_TRUE(fxg.calls.empty());

    values[1] = 7;
    // substr(4) removes "1,2,", so the list reads 0, x, 3 and so on up to 25. It is long enough,
    // which leaves x as the one cause of the report.
    ParseFXGNumberList(reader, "matrix", ("0,x," + many.substr(4)).c_str(), values);
    // The place of the unreadable number keeps its old value instead of becoming 0, and the
    // numbers after it still go to their own places.
    EXPECT_EQ(values[1], 7);
    ASSERT_EQ(fxg.Codes(), (std::vector<uint64_t>{12}));
    // The report quotes the list from the bad entry onwards, not from its start as for a list that
    // is too short.
    EXPECT_EQ(fxg.calls[0].Get("report").value.substr(0, 4), "x,3,");

    std::string out;
    const char embed[] = "  @Embed(\"a.png\")  ";
    // The length leaves out the final NUL. Outer blanks are removed, and double quotation marks
    // become single ones only inside @Embed( ); a plain quoted name keeps its own.
    ParseEmbedSource(embed, sizeof embed - 1, out);
    EXPECT_EQ(out, "@Embed('a.png')");
    const char plain[] = " \"a.png\" ";
    ParseEmbedSource(plain, sizeof plain - 1, out);
    EXPECT_EQ(out, "\"a.png\"");
    // Text of blanks alone gives an empty string and also replaces the earlier result.
    ParseEmbedSource("   ", 3, out);
    EXPECT_EQ(out, "");
}

// ---- Content model ----------------------------------------------------------------------

TEST(FXGContentModel, ReaderAndWriterCodes) {
    // The same position is judged with separate codes for reading and writing; 0 means the element
    // is accepted. The ids are listed from the outermost open element inwards, and rooted is kept
    // apart from them because an element can be open without a Graphic.
    struct Case {
        std::vector<uint32_t> open;  // element ids opened first, Graphic first when rooted
        bool rooted;
        uint32_t id;
        uint32_t reader, writer;
    };
    const Case cases[] = {
        {{}, false, 22, 0, 0},               // Graphic as the root
        {{22}, true, 22, 8, 34},             // Graphic again
        {{23}, false, 23, 2, 33},            // no Graphic yet
        {{22, 34}, true, 2, 0, 0},           // fill under Rect
        {{22, 23}, true, 3, 0, 0},           // filters under a Group in Graphic
        {{22, 25, 16, 23}, true, 3, 11, 13}, // filters under a Group in a Definition
        {{}, false, 23, 11, 13},             // a Group as the root
        {{22}, true, 47, 11, 13},            // VariantContent is always refused here
        {{22, 39}, true, 47, 11, 13},
        {{22, 39}, true, 35, 0, 0},          // anything under an unknown element ...
        {{22}, true, 61, 0, 0},              // ... and ids past the vocabulary
    };
    // Both modes run through the same rows, so a position that is accepted for one is accepted for
    // the other and only the codes differ.
    for (bool reader : {true, false}) {
        for (const Case& c : cases) {
            // A new context for each row, because accepting an element leaves marks that would
            // change the next answer.
            OrvalisFXGReaderData context;
            for (uint32_t id : c.open) context.elementStack.emplace_back().id = id;
            context.rootBegun = c.rooted;
            EXPECT_EQ(CheckFXGContentModel(c.id, context, reader), reader ? c.reader : c.writer)
                << c.id << " reader " << reader;
        }
        // Second property of a kind, and a second single child.
        OrvalisFXGReaderData context;
        // Here one context is kept on purpose: the answers depend on what was accepted before.
        context.rootBegun = 1;
        context.elementStack.emplace_back().id = 22;
        context.elementStack.emplace_back().id = 34;
        EXPECT_EQ(CheckFXGContentModel(2, context, reader), 0u);
        // The same call as one line above now fails, because the first one marked this property as
        // present.
        EXPECT_EQ(CheckFXGContentModel(2, context, reader), reader ? 26u : 31u);
        // Opening the property makes it the parent of the next checks. It takes one child: 35 is
        // accepted, and 27 after it is refused although nothing has been closed or changed in
        // between.
        context.elementStack.emplace_back().id = 2;
        EXPECT_EQ(CheckFXGContentModel(35, context, reader), 0u);
        EXPECT_EQ(CheckFXGContentModel(27, context, reader), reader ? 19u : 32u);
        // Four checks were made and two of them accepted. The value must still be 2 after the
        // check inside Private below, which shows that accepted private content leaves no trace.
        EXPECT_EQ(context.elementCounter, 2u);
        // Inside Private everything goes and nothing is marked.
        context.privateElementState = kPrivateOpen;
        EXPECT_EQ(CheckFXGContentModel(27, context, reader), 0u);
        EXPECT_EQ(context.elementCounter, 2u);
    }
}

// ---- Dispatch -----------------------------------------------------------------------------

TEST(FXGDispatch, LibraryDefinitionsAndPlacedObjects) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Library><Definition name=\"A\"><Group x=\"5\" id=\"g-1\"/></Definition>"
                         "</Library><A x=\"3\" scaleGridLeft=\"2\"/>")),
              nullptr);
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginLibrary", "BeginDefinition", "BeginGroup", "EndGroup",
                     "EndDefinition", "EndLibrary", "BeginPlaceObject", "EndPlaceObject",
                     "EndGraphic"}));
    // x and id are not for a Group inside a Definition (id is sent all the
    // same); scaleGridLeft is not for a PlaceObject.
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{9, 9, 9}));
    const RecordedCall& group = r.fxg.First("BeginGroup");
    // The refused x is not passed on, so the host gets the default 0 and not 5.
    EXPECT_EQ(group.Real("x"), 0);
    EXPECT_EQ(group.Text("id"), "g-1");
    EXPECT_EQ(r.fxg.First("BeginDefinition").Text("name"), "A");
    const RecordedCall& placed = r.fxg.First("BeginPlaceObject");
    EXPECT_EQ(placed.Text("name"), "A");
    EXPECT_EQ(placed.Real("x"), 3);
    // Numbers are sent with their source text, so a host can write back what the document said.
    EXPECT_EQ(placed.Get("x").text, "3");
    EXPECT_EQ(r.fxg.First("EndPlaceObject").Text("name"), "A");
}

// A refused element gives one report and takes its content with it. In the first row Foo inside
// the second Graphic would have been reported as unknown if it had been read. Code 16 is
// different: the mask after Private is reported but still sent, whereas the second Private is
// dropped with code 15.
TEST(FXGDispatch, RefusedElementsAreSkippedWithTheirSubtrees) {
    struct Case {
        const char* body;
        std::vector<uint64_t> codes;
        Names names;  // between BeginGraphic and EndGraphic
    };
    const Case cases[] = {
        {"<Group><Graphic version=\"2\"><Foo/><Group/></Graphic></Group>",
         {8},
         {"BeginGroup", "EndGroup"}},
        {"<Group/><Library><Definition name=\"A\"/></Library>", {11}, {"BeginGroup", "EndGroup"}},
        {"<Definition name=\"A\"><Group/></Definition>", {11}, {}},
        {"<Private/><mask/><Private><f:x/></Private>",
         {16, 15},
         {"BeginPrivate", "EndPrivate", "BeginPropertyElement", "EndPropertyElement"}},
        {"<Library><Definition name=\"A\"><Group/><Group><Foo/></Group></Definition></Library>",
         {19},
         {"BeginLibrary", "BeginDefinition", "BeginGroup", "EndGroup", "EndDefinition",
          "EndLibrary"}},
    };
    for (const Case& c : cases) {
        FXGRead r;
        EXPECT_EQ(r.Read(Doc(c.body)), nullptr) << c.body;
        EXPECT_EQ(r.fxg.Codes(), c.codes) << c.body;
        // Code 11, 15 or 19 does not end the document, so the Graphic around the refused parts
        // must still be closed.
        Names expected{"BeginGraphic"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        expected.push_back("EndGraphic");
        EXPECT_EQ(r.fxg.Names(), expected) << c.body;
    }
}

// An unknown FXG element is sent with its name, and its content is read without further position
// reports, which is why CDATASection adds no code. A foreign element is reported but not sent, and
// the Group inside it arrives as if it stood directly in Graphic.
TEST(FXGDispatch, UnknownAndForeignElements) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Foo a=\"1\"><CDATASection/></Foo><f:bar><Group/></f:bar>")), nullptr);
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{8, 9, 8}));
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginUnknownElement", "BeginUnknownElement",
                     "EndUnknownElement", "EndUnknownElement", "BeginGroup", "EndGroup",
                     "EndGraphic"}));
    EXPECT_EQ(r.fxg.First("BeginUnknownElement").Text("name"), "Foo");
    // End calls come from the inside out, so the first one belongs to the child.
    EXPECT_EQ(r.fxg.Calls("EndUnknownElement")[0]->Text("name"), "CDATASection");

    // In a document newer than the library, unknown elements pass quietly.
    FXGRead newer;
    std::string doc = Doc("<Foo/>");
    // 13 is the length of version="2.0" with both quotation marks.
    doc.replace(doc.find("version=\"2.0\""), 13, "version=\"2.9\"");
    newer.Read(doc);
    // Code 21 comes from the version; Foo adds no 8 of its own.
    EXPECT_EQ(newer.fxg.Codes(), (std::vector<uint64_t>{21}));
}

TEST(FXGDispatch, PrivateAndTheMaskThatMayFollowIt) {
    // Inside Private even FXG elements, a nested Private included, go out as namespaced elements.
    // After its end normal reading resumes: the mask is reported for its place but sent, and its
    // Group and the one behind it are read as Groups.
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Private z:k=\"v\"><Group/><Private/></Private><mask><Group/></mask>"
                         "<Group/>")),
              nullptr);
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{16}));
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginPrivate", "BeginNamespacedElement",
                     "EndNamespacedElement", "BeginNamespacedElement", "EndNamespacedElement",
                     "EndPrivate", "BeginPropertyElement", "BeginGroup", "EndGroup",
                     "EndPropertyElement", "BeginGroup", "EndGroup", "EndGraphic"}));
    const auto inner = r.fxg.Calls("EndNamespacedElement");
    EXPECT_EQ(inner[0]->Text("namespaceUri"), ORVALIS_NS_FXG);
    EXPECT_EQ(inner[0]->Text("localName"), "Group");
    EXPECT_EQ(inner[1]->Text("localName"), "Private");
    // The attribute with the foreign prefix travels with the call and raises no report.
    EXPECT_EQ(r.fxg.First("BeginPrivate").Get("priv").priv.size(), 1u);

    // A mask first in Graphic does not count against Library.
    FXGRead masked;
    EXPECT_EQ(masked.Read(Doc("<mask><Group/></mask><Library/>")), nullptr);
    EXPECT_TRUE(masked.fxg.Codes().empty());
    EXPECT_EQ(masked.fxg.Calls("BeginLibrary").size(), 1u);
}

// Wraps the content in a VariantContent that names urn:v as its namespace and v as its prefix.
// Elements with that prefix are then candidates for being read as FXG.
std::string VariantDoc(const std::string& inner) {
    return Doc("<Private><z:VariantContent opdNS=\"urn:v\" opdPRE=\"v\" xmlns:v=\"urn:v\">" +
               inner + "</z:VariantContent></Private>");
}

// The declared namespace switches meaning inside the element: v:Group is read as a Group with its
// x, while a Group in the usual FXG namespace is passed on as private content, and so is f:y.
TEST(FXGDispatch, VariantContentReadsItsOwnNamespaceAsFXG) {
    FXGRead r;
    EXPECT_EQ(r.Read(VariantDoc("<v:Group x=\"1\"><v:Foo/></v:Group><Group/><f:y/>")), nullptr);
    // v:Foo is a private element, but not directly in Private or VariantContent.
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{11}));
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginPrivate", "BeginVariantContent", "BeginGroup",
                     "BeginNamespacedElement", "EndNamespacedElement", "EndGroup",
                     "BeginNamespacedElement", "EndNamespacedElement", "BeginNamespacedElement",
                     "EndNamespacedElement", "EndVariantContent", "EndPrivate", "EndGraphic"}));
    EXPECT_EQ(r.fxg.First("BeginGroup").Real("x"), 1);
    EXPECT_EQ(r.fxg.First("BeginVariantContent").Text("namespaceUri"), "urn:v");
    EXPECT_EQ(r.fxg.First("EndVariantContent").Text("prefix"), "v");
    // Only the declared namespace reads as FXG inside it.
    EXPECT_EQ(r.fxg.Calls("BeginNamespacedElement")[1]->Text("namespaceUri"), ORVALIS_NS_FXG);
}

// A host can decline the content. That answer is no error and raises no report, but the namespace
// is then not treated as FXG, so v:Group arrives as a namespaced element, and no EndVariantContent
// follows.
TEST(FXGDispatch, DeclinedAndNestedVariantContent) {
    FXGRead declined;
    declined.fxg.answer = [](const RecordedCall& c) -> ::TRSError* {
        return c.name == "BeginVariantContent" ? ORVALIS_FXG_DECLINED : nullptr;
    };
    EXPECT_EQ(declined.Read(VariantDoc("<v:Group/>")), nullptr);
    EXPECT_TRUE(declined.fxg.Codes().empty());
    EXPECT_EQ(declined.fxg.Names(),
              (Names{"BeginGraphic", "BeginPrivate", "BeginVariantContent",
                     "BeginNamespacedElement", "EndNamespacedElement", "EndPrivate",
                     "EndGraphic"}));

    FXGRead nested;
    // A second declaration inside the first is refused: the host sees one Begin and one End for
    // the outer element, and the Group within the inner one is not read as FXG but reported.
    EXPECT_EQ(nested.Read(VariantDoc("<z:VariantContent><v:Group/></z:VariantContent>")), nullptr);
    EXPECT_EQ(nested.fxg.Codes(), (std::vector<uint64_t>{8, 11}));
    EXPECT_EQ(nested.fxg.Calls("BeginVariantContent").size(), 1u);
    EXPECT_TRUE(nested.fxg.Calls("BeginGroup").empty());
    EXPECT_EQ(nested.fxg.Calls("EndVariantContent").size(), 1u);

    // Without its attributes the declaration holds empty texts.
    FXGRead bare;
    EXPECT_EQ(bare.Read(Doc("<Private><z:VariantContent><Group/></z:VariantContent></Private>")),
              nullptr);
    // At the start the missing attributes are sent as null, at the end as empty strings, so a host
    // has to cope with both.
    EXPECT_TRUE(bare.fxg.First("BeginVariantContent").IsNull("namespaceUri"));
    EXPECT_EQ(bare.fxg.First("EndVariantContent").Text("namespaceUri"), "");
}

// Text layout elements take the other table. div and span have a Begin and an End call, br a
// single Write call, and the FXG host sees only the element around them.
TEST(FXGDispatch, TLFElementsGoToTheTLFTableAndEndThere) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Foo><div><br/></div><span/></Foo>")), nullptr);
    EXPECT_EQ(r.tlf.Names(), (Names{"Begindiv", "Writebr", "Enddiv", "Beginspan", "Endspan"}));
    EXPECT_EQ(r.fxg.Names(),
              (Names{"BeginGraphic", "BeginUnknownElement", "EndUnknownElement", "EndGraphic"}));
}

// ---- Graphic, Group, Definition ---------------------------------------------------------------

TEST(FXGReaders, GraphicVersions) {
    // The version text, the number the host must receive and the expected codes. These versions
    // are all read to the end, including those that are newer or older than supported.
    struct Case {
        const char* text;
        double sent;
        std::vector<uint64_t> codes;
    };
    // 2.4 reads as minor 3.9 and so is not newer than the library.
    const Case cases[] = {
        {"2.0", 2.0, {}},   {"2.5", 2.5, {21}},   {"3", 3, {20}},      {"0.9", 0.9, {22}},
        {"2.4", 2.4, {}},   {"2.45", 2.45, {21}}, {"2.019", 2.01, {}},
    };
    auto withVersion = [](const char* text) {
        std::string doc = Doc("");
        doc.replace(doc.find("version=\"2.0\""), 13, std::string("version=\"") + text + "\"");
        return doc;
    };
    for (const Case& c : cases) {
        FXGRead r;
        EXPECT_EQ(r.Read(withVersion(c.text)), nullptr) << c.text;
        EXPECT_EQ(r.fxg.Codes(), c.codes) << c.text;
        const RecordedCall& graphic = r.fxg.First("BeginGraphic");
        // The number is calculated from its parts, so the comparison allows for rounding in the
        // last binary digits.
        EXPECT_DOUBLE_EQ(graphic.Real("version"), c.sent) << c.text;
        EXPECT_EQ(graphic.Get("version").text, c.text);
    }
    FXGRead bad;
    EXPECT_NE(bad.Read(withVersion("two")), nullptr);
    // The value is first reported as unreadable and then the attribute counts as missing, which is
    // fatal, so BeginGraphic is not sent.
    EXPECT_EQ(bad.fxg.Codes(), (std::vector<uint64_t>{12, 3}));
    EXPECT_TRUE(bad.fxg.Calls("BeginGraphic").empty());
}

// An absent size and an unreadable number differ: viewHeight arrives as NaN, while
// scaleGridTop="x" is reported and arrives as 0. The x attribute is not for a Graphic and gives
// code 9.
TEST(FXGReaders, GraphicAttributes) {
    FXGRead r;
    r.Read("<Graphic xmlns=\"" ORVALIS_NS_FXG "\" version=\"2\" viewWidth=\"10\" maskType=\"alpha\" "
           "luminosityClip=\"true\" scaleGridTop=\"x\" x=\"1\"/>");
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{12, 9}));
    const RecordedCall& g = r.fxg.First("BeginGraphic");
    EXPECT_EQ(g.Real("viewWidth"), 10);
    EXPECT_TRUE(std::isnan(g.Real("viewHeight")));
    EXPECT_EQ(g.Int("maskType"), 1u);
    EXPECT_EQ(g.Int("luminosityClip"), 1u);
    EXPECT_EQ(g.Int("luminosityInvert"), 0u);
    EXPECT_EQ(g.Real("scaleGridTop"), 0);
    // Without private attributes the pointer itself is null, not an empty map, so a host must test
    // it before use.
    EXPECT_TRUE(g.IsNull("priv"));
}

// The first Group sends an alpha that is out of range as it stands, the second falls back to 1
// because "x" is no number. The unreadable rotation becomes 0 in the same way.
TEST(FXGReaders, GroupValues) {
    FXGRead r;
    r.Read(Doc("<Group alpha=\"1.5\" blendMode=\"multiply\" visible=\"false\" viewWidth=\"3\" "
               "includeIn=\"s\" f:k=\"v\" rotation=\"r\"/><Group alpha=\"x\" id=\"a-b\"/>"));
    EXPECT_EQ(r.fxg.Codes(), (std::vector<uint64_t>{12, 9, 12, 12, 12}));
    const auto groups = r.fxg.Calls("BeginGroup");
    // Guards the indexed access below; a report that stopped the read would leave fewer Groups.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Real("alpha"), 1.5);
    EXPECT_EQ(groups[0]->Int("blendMode"), 10u);
    EXPECT_EQ(groups[0]->Int("visible"), 0u);
    EXPECT_EQ(groups[0]->Real("rotation"), 0);
    EXPECT_EQ(groups[0]->Get("priv").priv.size(), 1u);
    EXPECT_EQ(groups[1]->Real("alpha"), 1);
    EXPECT_EQ(groups[1]->Text("id"), "a-b");
    // When the default replaces an unreadable value its text is not sent either, so the host does
    // not see "x" beside a 1.
    EXPECT_EQ(groups[1]->Get("alpha").hasText, false);
}

TEST(FXGReaders, DefinitionNames) {
    // A name may start with an underscore and go on with digits and underscores, since the same
    // name later serves as a tag.
    for (const char* name : {"_a", "a1_B"}) {
        FXGRead r;
        std::string doc = Doc(std::string("<Library><Definition name=\"") + name +
                              "\"><Group/></Definition></Library>");
        EXPECT_EQ(r.Read(doc), nullptr) << name;
        EXPECT_EQ(r.fxg.First("BeginDefinition").Text("name"), name);
    }
    // A leading digit, a hyphen and an empty name are refused. The result is the one for a missing
    // name, code 3 on the attribute, and not a mere warning as for other bad values: without a
    // name the Definition could not be placed.
    for (const char* name : {"1a", "a-b", ""}) {
        FXGRead r;
        std::string doc = Doc(std::string("<Library><Definition name=\"") + name +
                              "\"><Group/></Definition></Library>");
        ASSERT_NE(r.Read(doc), nullptr) << name;
        EXPECT_EQ(r.result->code, 3u);
        EXPECT_STREQ(r.result->attributeName, "name");
        // The check comes before the Begin call, so the host does not learn of a Definition
        // without a usable name.
        EXPECT_TRUE(r.fxg.Calls("BeginDefinition").empty());
    }
}

}  // namespace
}  // namespace orvl::test
