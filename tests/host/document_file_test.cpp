// Suite 4 as a host sees it through Orvalis_GetAPI of the loaded library:
// documents without a container, writers on the host's own output stream
// driven through the DKM writer suite, and their release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "support/external_tools.h"
#include "support/host_library.h"

namespace {

// ASSERT_EQ returns from the function it stands in, so the macro fits only functions returning
// void, and a failure inside a helper does not stop the test that called it. The tests check
// HasFatalFailure after such helpers. The text of the call is printed on failure.
#define OK(call) ASSERT_EQ((call), nullptr) << #call

// Gives each test an initialised library, suites 4 and 6, and one document without a container.
class HostDocumentFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
        files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
        dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(dkm, nullptr);
        OK(files->CreateDKMFile(&doc));
        ASSERT_NE(doc, nullptr);
    }
    // The document goes back to the library before Terminate shuts it down.
    void TearDown() override {
        EXPECT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
        EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
    }

    static void ExpectXml(const std::string& text) {
        // Without xmllint the check is skipped silently, so a pass on such a machine says nothing
        // about well-formed output.
        if (!orvl::test::HaveXmllint()) return;
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
    }

    HostLibrary lib;
    const OrvalisDKMFileSuite* files = nullptr;
    const OrvalisDKMWriterSuite* dkm = nullptr;
    OrvalisDKMFile* doc = nullptr;
};

TEST_F(HostDocumentFile, TableAndDocumentsWithoutAContainer) {
    EXPECT_EQ(files->count, uint64_t{ORVALIS_DKM_FILE_SUITE_WORDS});
    EXPECT_EQ(files->count, 34u);
    const auto* words = reinterpret_cast<const uint64_t*>(files);
    // Word 0 is the count itself, which the count includes. The entries are therefore words 1 to
    // 33, and none may be null.
    for (uint64_t k = 1; k < files->count; ++k) EXPECT_NE(words[k], 0u) << k;
    // Asking again must give the same table, not another copy of it.
    EXPECT_EQ(lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE), files);
    EXPECT_EQ(files->ReservedDKMFile17(doc), nullptr);
    EXPECT_EQ(files->ReleaseDKMFileObject(nullptr), nullptr);

    // No container: a writer on a document entry is refused.
    OrvalisWriter* w = nullptr;
    const TRSError* e = files->OpenDocumentWriter(doc, nullptr, 1, 1, &w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_WRITER});
    EXPECT_EQ(e->code, 15u);
    // The refused call leaves the caller's writer pointer null.
    EXPECT_EQ(w, nullptr);
    // Item paths and names need no container.
    EXPECT_STREQ(files->GetItemPath(doc, "Symbol 1", 0), "LIBRARY/Symbol 1");
}

TEST_F(HostDocumentFile, WriterOnTheHostsStream) {
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0));
    ASSERT_NE(w, nullptr);
    // Numbers are passed by address, so a value needs a named variable that lives through the
    // call.
    const TaggedReal one{1, 0, 0, nullptr};
    OK(dkm->BeginDOMLayer(w, "Layer 1", 0x4F, 0xFF, 0x4F, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1,
                          nullptr, 0, 0, 0, 100));
    OK(dkm->EndDOMLayer(w));
    EXPECT_EQ(stream.data, "") << "output is buffered until the writer is released";
    // Closing the writer is what sends the buffered text to the stream; the checks on the content
    // have to come after it.
    OK(files->CloseDocumentWriter(doc, w));
    EXPECT_NE(stream.data.find("<DOMLayer xmlns:xsi="), std::string::npos) << stream.data;
    EXPECT_NE(stream.data.find("xmlns=\"" ORVALIS_NS_DKM "\""), std::string::npos);
    // Slot 1 of the fake's call counts belongs to Release. The host made the stream and stays its
    // owner.
    EXPECT_EQ(stream.n[1], 0) << "the host's stream is not released by the library";
    ExpectXml(stream.data);
}

// Container ids of the DKM vocabulary (BeginElementById).
enum : int32_t {
    kCharacters = 4,
    kEdges = 9,
    kElements = 10,
    kFill = 13,
    kFills = 14,
    kFrames = 18,
    kLayers = 20,
    kMatrix = 21,
    kStrokes = 32,
    kSymbols = 37,
    kTextAttrs = 39,
    kTextRuns = 40,
    kTimeline = 41,
    kTimelines = 42,
};

// Sets the value and leaves the other fields zero or null. The result has to be stored in a
// variable before its address can be passed to an entry.
TaggedReal Real(double value) { return TaggedReal{value, 0, 0, nullptr}; }

// A complete document: a scene with a layer and a frame holding a shape with
// fills, strokes and an edge, and a symbol instance.
void WriteDocument(const OrvalisDKMWriterSuite& s, OrvalisWriter* w) {
    // The named values exist because the entries take pointers; one variable may serve several
    // parameters of a call.
    const TaggedReal zero = Real(0), one = Real(1), two = Real(2), three = Real(3),
                     width = Real(320), height = Real(240), rate = Real(24), grid = Real(10),
                     angle = Real(55), vx = Real(160), vy = Real(120), minus = Real(-1);
    OK(s.BeginDOMDocument(w, 0xFF, 0xFF, 0xFF, &one, &width, &height, &rate, 0, "", "2.0",
                          "host test", nullptr, nullptr, 0, 0, 0, &grid, &grid, 0x94, 0x94, 0x94,
                          1, 0, 0x58, 0xFF, 0xFF, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, &zero, 0, &zero,
                          0, &zero, 1, 2, 1, 1, 0, -1, -1, 0, nullptr, 1, &angle, &vx, &vy, 0,
                          nullptr, nullptr, nullptr, 0, 5, 3, 0, 0, -1, nullptr, nullptr, nullptr,
                          nullptr, 1, 0, 0, 1, 1, nullptr, nullptr, 1, 0, 1, 1, 1, 1, 1, 1,
                          nullptr, nullptr, nullptr, 0, 0, 0, 1, 0));
    // Container elements are opened and closed by the same id. The calls must nest like the tags
    // they produce, so an End refers to the element opened last.
    OK(s.BeginElementById(w, kSymbols));
    // The ampersand is deliberate: names and text in this document contain characters that XML has
    // to escape.
    OK(s.WriteInclude(w, "Star & Moon.xml"));
    OK(s.EndElementById(w, kSymbols));
    OK(s.BeginElementById(w, kTimelines));
    OK(s.BeginDOMTimeline(w, "Scene <1>", 0, nullptr));
    OK(s.BeginElementById(w, kLayers));
    OK(s.BeginDOMLayer(w, "Layer 1", 0x4F, 0x80, 0xFF, -1, 1, 0, 0, 1, 0, 0, 1, &one, &minus, 1,
                       nullptr, 0, 0, 0, 50));
    OK(s.BeginElementById(w, kFrames));
    OK(s.BeginDOMFrame(w, 0, 24, nullptr, 0, 0, 0, nullptr, 0, 1, 1, &zero, 0, 0, 0, 0, 0, 0, 0,
                       1, 0, 1536, &zero, 0, nullptr, 0, 0, 1, 0, 1073741823, -1, 0, nullptr));
    OK(s.BeginElementById(w, kElements));

    OK(s.BeginDOMShape(w, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0));
    OK(s.BeginElementById(w, kFills));
    OK(s.BeginFillStyle(w, 1));
    OK(s.WriteSolidColor(w, 0xFF, 0x99, 0x00, &one, 0));
    OK(s.EndFillStyle(w));
    OK(s.EndElementById(w, kFills));
    OK(s.BeginElementById(w, kStrokes));
    OK(s.BeginStrokeStyle(w, 1));
    OK(s.BeginSolidStroke(w, &two, 1, 0, 0, 0, &three, 0, 0));
    OK(s.BeginElementById(w, kFill));
    OK(s.WriteSolidColor(w, 0, 0, 0, &one, 0));
    OK(s.EndElementById(w, kFill));
    OK(s.EndSolidStroke(w));
    OK(s.EndStrokeStyle(w));
    OK(s.EndElementById(w, kStrokes));
    OK(s.BeginElementById(w, kEdges));
    OK(s.BeginEdge(w, 0, 1, 1, nullptr, nullptr));
    OK(s.EdgesMoveTo(w, 0, 0));
    // Edge coordinates carry eight fractional bits, so 2000 << 8 stands for 2000 in the output.
    // The four steps give "!0 0", "|2000 0", "[1000 3000 0 2000" and "|0 0", the string the test
    // looks for.
    OK(s.EdgesLineTo(w, 2000 << 8, 0, 0, 0));
    // The first pair is the control point and the second is the end point of the curve.
    OK(s.EdgesCurveTo(w, 1000 << 8, 3000 << 8, 0, 2000 << 8, 0, 0));
    // Returns to the starting point, which closes the outline.
    OK(s.EdgesLineTo(w, 0, 0, 0, 0));
    OK(s.EndEdge(w));
    OK(s.EndElementById(w, kEdges));
    OK(s.EndDOMShape(w));

    OK(s.BeginDOMSymbolInstance(w, "Star & Moon", 0, nullptr, 2, 11, 0, nullptr, &zero, &zero,
                                &zero, &zero, &zero, &zero, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, nullptr, 0));
    OK(s.BeginElementById(w, kMatrix));
    const TaggedReal x = Real(150), y = Real(40);
    // An identity matrix with an offset: 1, 0, 0, 1 and then the translation 150, 40.
    OK(s.WriteMatrix(w, &one, &zero, &zero, &one, &x, &y));
    OK(s.EndElementById(w, kMatrix));
    OK(s.EndDOMSymbolInstance(w));

    const TaggedReal textWidth = Real(200), textHeight = Real(30), size = Real(18);
    OK(s.BeginDOMStaticText(w, &textWidth, &textHeight, "caption", 0, &zero, &zero, 0, 3, &zero,
                            &zero, nullptr, 0, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0,
                            0, nullptr, 0));
    OK(s.BeginElementById(w, kTextRuns));
    OK(s.BeginDOMTextRun(w));
    OK(s.BeginElementById(w, kCharacters));
    // With -1 as the last argument the whole string is written, and the writer escapes the
    // ampersand and the angle brackets.
    OK(s.WriteCharacters(w, "Shapes & <symbols>", -1));
    OK(s.EndElementById(w, kCharacters));
    OK(s.BeginElementById(w, kTextAttrs));
    OK(s.WriteDOMTextAttrs(w, 1, 1, 1, 1, 0, "Serif", nullptr, 0x33, 0x33, 0x33, &one, &zero, 0,
                           &zero, &zero, &two, &zero, &zero, &size, -1, nullptr, nullptr, 0, 0));
    OK(s.EndElementById(w, kTextAttrs));
    OK(s.EndDOMTextRun(w));
    OK(s.EndElementById(w, kTextRuns));
    OK(s.EndDOMStaticText(w));

    // From here the open elements are closed from the inside out: elements, frame, layer, timeline
    // and finally the document.
    OK(s.EndElementById(w, kElements));
    OK(s.EndDOMFrame(w));
    OK(s.EndElementById(w, kFrames));
    OK(s.EndDOMLayer(w));
    OK(s.EndElementById(w, kLayers));
    OK(s.EndDOMTimeline(w));
    OK(s.EndElementById(w, kTimelines));
    OK(s.EndDOMDocument(w));
}

TEST_F(HostDocumentFile, ACompleteDocumentOnTheHostsStream) {
    // Both forms of the defaults flag.
    for (uint32_t writeDefaults : {0u, 1u}) {
        fake::OutStream stream;
        OrvalisWriter* w = nullptr;
        OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), writeDefaults));
        WriteDocument(*dkm, w);
        // A failed OK in WriteDocument ends only that function, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
        OK(files->CloseDocumentWriter(doc, w));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        ASSERT_EQ(stream.data.rfind("<DOMDocument xmlns:xsi=", 0), 0u) << stream.data;
        EXPECT_NE(stream.data.find("edges=\"!0 0|2000 0[1000 3000 0 2000|0 0\""),
                  std::string::npos)
            << stream.data;
        EXPECT_NE(stream.data.find("libraryItemName=\"Star &amp; Moon\""), std::string::npos);
        EXPECT_NE(stream.data.find("<characters>Shapes &amp; &lt;symbols&gt;</characters>"),
                  std::string::npos)
            << stream.data;
        // Attributes at their defaults appear only with the flag.
        EXPECT_EQ(stream.data.find("frameRate=\"24\"") != std::string::npos, writeDefaults == 1)
            << stream.data;
        ExpectXml(stream.data);
    }
}

// ---- TLF markup on the host's streams ------------------------------------------------

const TaggedReal kR0{0, 0, 0, nullptr}, kR1{1, 0, 0, nullptr}, kR14{14, 0, 0, nullptr},
    kR20{20, 0, 0, nullptr}, kR120{120, 0, 0, nullptr};

// The format groups at the defaults of their records.
#define GROUP &kR0, &kR1, &kR1, &kR0, &kR0, 0, &kR1, nullptr, 0, 1, 0, 0
// Each of these macros expands to a run of arguments, so a call that looks short passes dozens of
// them. The order must follow the parameters of the entries; a value added in the middle would
// shift those behind it.
#define CONTAINER 0, 0, &kR0, 0, &kR0, 0, &kR0, 0, &kR0, 0, 0, &kR20, 1, 0, 1, &kR0, 1, &kR0, 0
#define PARAGRAPH 0, 0, &kR0, &kR0, &kR0, &kR0, &kR0, 0, 0, 0, 0, 0, nullptr
// Font family, size and weight vary between the calls, and the other character attributes stay
// fixed.
#define CHARACTERS(family, size, weight)                                                    \
    nullptr, family, size, 0, weight, 2, &kR120, 1, 0, 0, 0, 0, 0, &kR1, 2, 0, &kR1, 1, 0, 0, \
        0, 0, &kR0, 0, 0, 0, 0, 0, 1, nullptr, 0, &kR0, 0, &kR0, 0, 0

// Writes one paragraph holding a span, a line break and a link. The span's text and the link's
// address contain characters that need escaping, which the reading test uses to check both
// directions.
void WriteTextFlow(const OrvalisTLFWriterSuite& t, OrvalisWriter* w) {
    OK(t.BeginTextFlow(w, GROUP, CONTAINER, PARAGRAPH, CHARACTERS(nullptr, &kR14, 0), nullptr));
    OK(t.Beginp(w, PARAGRAPH, CHARACTERS(nullptr, &kR14, 0), nullptr, 0));
    OK(t.Beginspan(w, CHARACTERS("Georgia", &kR20, 1), nullptr, 0));
    // Comes back from the reader with the bracketed word and the ampersand unescaped.
    OK(t.WriteCharacters(w, "read back <by> & written"));
    OK(t.Endspan(w, 0));
    OK(t.Writebr(w, nullptr));
    // The ampersand between the query parameters has to appear as &amp; in the href attribute.
    OK(t.Begina(w, CHARACTERS(nullptr, &kR14, 0), "http://example.org/?a=1&b=2", nullptr,
                nullptr));
    OK(t.WriteCharacters(w, "link"));
    OK(t.Enda(w));
    OK(t.Endp(w, 0));
    OK(t.EndTextFlow(w));
}

// Keeps the entry numbers of the events it receives and the text of the
// explicit character events.
struct Recorder {
    // Numbers from the suite's entry list, in the order the calls arrive.
    std::vector<int> events;
    std::string text;
};

// The primary template is only declared, so an entry whose type does not fit the specialisation
// below fails to compile.
template <int K, typename Fn>
struct Slot;
// Takes the handle type and the parameter types out of the entry's function pointer type. Call
// thus gets exactly the signature of its slot, and no entry needs a hand-written function.
template <int K, typename H, typename... A>
struct Slot<K, ::TRSError* (*)(H, A...)> {
    static ::TRSError* Call(H handle, A... args) {
        // The entries declare their own handle type, but the parser passes back the pointer the
        // test gave it. The cast is valid only if that pointer was a Recorder.
        auto* r = static_cast<Recorder*>(static_cast<void*>(handle));
        r->events.push_back(K);
        // The branch must be decided at compile time: for other entries the arguments do not match
        // Text and the call would not compile.
        if constexpr (K == 25) Text(*r, args...);
        return nullptr;
    }
    static void Text(Recorder& r, const char* text) { r.text += text; }
};

OrvalisTLFWriterSuite RecordingTable() {
    OrvalisTLFWriterSuite t{};
    // The reader checks this number and refuses a table with another one.
    t.count = ORVALIS_TLF_WRITER_SUITE_WORDS;
// The definition file invokes the macro for its entries. The number k and the name fill the slot,
// while ret and params are not needed because decltype reads the type from the table.
#define ORVALIS_ENTRY(k, ret, name, params) t.name = &Slot<k, decltype(t.name)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

TEST_F(HostDocumentFile, TLFMarkupWrittenAndReadBackOnTheHostsStreams) {
    const auto* tlf = lib.suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(tlf, nullptr);
    // Keeps the text of the run with the flag set, for the check after the loop.
    std::string withDefaults;
    for (uint32_t writeDefaults : {0u, 1u}) {
        fake::OutStream out;
        OrvalisWriter* w = nullptr;
        OK(files->CreateStreamDocumentWriter(doc, &w, &out, out.Table(), writeDefaults));
        WriteTextFlow(*tlf, w);
        if (HasFatalFailure()) return;
        // Closes through the B form of the entry, which must deliver the buffered text as the
        // plain form does.
        OK(files->CloseDocumentWriterB(doc, w));
        ASSERT_EQ(out.data.rfind("<TextFlow ", 0), 0u) << out.data;
        EXPECT_NE(out.data.find("xmlns=\"" ORVALIS_NS_TLF "\""), std::string::npos);
        EXPECT_NE(out.data.find("href=\"http://example.org/?a=1&amp;b=2\""), std::string::npos);
        ExpectXml(out.data);
        if (writeDefaults == 1) withDefaults = out.data;

        // Read back through the reader into the host's event table.
        Recorder recorder;
        const OrvalisTLFWriterSuite events = RecordingTable();
        fake::InStream in;
        // What the writer produced becomes the reader's input, so a mistake in either direction
        // shows up below.
        in.data = out.data;
        OK(files->ParseTLFFromStream(doc, &events, &recorder, &in, in.Table()));
        // Stops the test before the fixed positions are read from a list that is too short.
        ASSERT_GE(recorder.events.size(), 4u);
        EXPECT_EQ(recorder.events[0], 2) << "the parser first";
        EXPECT_EQ(recorder.events[1], 3) << "then the TextFlow";
        EXPECT_EQ(recorder.events.back(), 4);
        // Asks only that these events occur; their order and number are not compared.
        for (int k : {7, 9, 22, 11, 12, 10, 8})
            EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), k),
                      recorder.events.end())
                << k;
        EXPECT_NE(recorder.text.find("read back <by> & written"), std::string::npos)
            << recorder.text;
        EXPECT_NE(recorder.text.find("link"), std::string::npos);
        // The line breaks between the blocks are no text; inside the
        // paragraph the writer adds none.
        EXPECT_EQ(recorder.text, "read back <by> & writtenlink");
    }
    // The flag writes attributes at their defaults too.
    EXPECT_NE(withDefaults.find("kerning=\"auto\""), std::string::npos) << withDefaults;
}

TEST_F(HostDocumentFile, TLFEventTablesOfAnotherSizeAndFailingStreams) {
    fake::InStream in;
    in.data = "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\"><p>text</p></TextFlow>";
    Recorder recorder;
    // Values to either side of the right count, so a longer table is refused as well as a shorter
    // one.
    for (uint64_t count : {28u, 30u}) {
        OrvalisTLFWriterSuite events = RecordingTable();
        events.count = count;
        const TRSError* e = files->ParseTLFFromStream(doc, &events, &recorder, &in, in.Table());
        ASSERT_NE(e, nullptr) << count;
        EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
        EXPECT_EQ(e->code, 3u);
        EXPECT_STREQ(e->message, "Invalid initialization");
    }
    // Slot 2 of the input stream's counts is the read function. The table must be rejected before
    // the stream is touched.
    EXPECT_EQ(in.n[2], 0) << "nothing was read";
    EXPECT_TRUE(recorder.events.empty());

    const OrvalisTLFWriterSuite events = RecordingTable();
    // Makes the fake's read function return status 9. With a valid table this failure gives code
    // 2, not the code 3 of a wrong table.
    in.fail[2] = 9;
    const TRSError* e = files->ParseTLFFromStream(doc, &events, &recorder, &in, in.Table());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
    EXPECT_EQ(e->code, 2u);

    in.fail[2] = 0;
    // The paragraph is closed by the wrong end tag, so the stream reads well and the error comes
    // from the XML parser.
    in.data = "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\"><p>text</TextFlow>";
    e = files->ParseTLFFromStream(doc, &events, &recorder, &in, in.Table());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_XML_PARSER});
    EXPECT_EQ(e->code, 7u);
    // Entry 1 is OnError. The recorder is not cleared between the attempts, so only the last event
    // is looked at.
    EXPECT_EQ(recorder.events.back(), 1) << "the report reached OnError";
}

TEST_F(HostDocumentFile, FailuresOfTheHostsStream) {
    OrvalisWriter* w = nullptr;
    const TRSError* e = files->CreateStreamDocumentWriter(doc, &w, nullptr, nullptr, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_WRITER});
    EXPECT_EQ(e->code, 15u);
    EXPECT_STREQ(e->message, "Unable to create a root writer");
    // On failure the writer pointer stays as it was, null.
    EXPECT_EQ(w, nullptr);

    // A stream that fails when the writer hands it its text.
    fake::OutStream stream;
    // Makes the fake's write function return status 3.
    stream.fail[2] = 3;
    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 1));
    // No element was written, so there is nothing to send and the failing stream is never asked.
    e = files->CloseDocumentWriterC(doc, w);
    EXPECT_EQ(e, nullptr) << "nothing was buffered";

    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 1));
    const TaggedReal one{1, 0, 0, nullptr};
    // Succeeds although the stream is set to fail, because the text only goes into the writer's
    // buffer.
    OK(dkm->BeginDOMLayer(w, "Layer 1", 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1, nullptr,
                          0, 0, 0, 100));
    OK(dkm->EndDOMLayer(w));
    // The stream's failure can surface no earlier than this call, so a host that ignores the
    // result of closing would miss lost output.
    e = files->CloseDocumentWriterB(doc, w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_WRITER});
    EXPECT_EQ(e->code, 37u);
    EXPECT_EQ(e->severity, uint64_t{ORVALIS_SEVERITY_FATAL});
    // One write in total: none from the empty writer above, and no second attempt after the
    // failure.
    EXPECT_EQ(stream.n[2], 1);
}

// A host table in the DKM writer suite's layout that keeps the entry number
// of every call.
struct EntryLog {
    // Numbers of the entries called, in order; the arguments are dropped.
    std::vector<uint32_t> entries;
};
// Works like Slot above, but for the DKM writer suite and with unsigned entry numbers, and it
// keeps no text.
template <uint32_t K, typename Fn>
struct LogSlot;
template <uint32_t K, typename H, typename... A>
struct LogSlot<K, TRSError* (*)(H, A...)> {
    static TRSError* Call(H handle, A...) {
        // The handle is the pointer given to ParseDocument, which must be an EntryLog.
        static_cast<EntryLog*>(static_cast<void*>(handle))->entries.push_back(K);
        return nullptr;
    }
};
OrvalisDKMWriterSuite LoggingTable() {
    OrvalisDKMWriterSuite t{};
    // Has to be the full size of the suite, as the library gives for its own table.
    t.count = ORVALIS_DKM_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, name, params) t.name = &LogSlot<k, decltype(t.name)>::Call;
#include "orvalis/dkm_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

// A scratch folder for packages, removed with its files.
struct PackageFolder {
    PackageFolder() {
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/orvalis-host-XXXXXX";
        // If no folder could be made the path stays empty, which the test asserts against before
        // it builds file names.
        if (mkdtemp(name) != nullptr) path = name;
    }
    // Runs on an early return from a failed assertion too, so packages do not pile up. An empty
    // path is skipped because there is nothing to remove.
    ~PackageFolder() {
        std::string ignored;
        if (!path.empty()) orvl::test::RunCommand("rm -rf " + orvl::test::Quoted(path), ignored);
    }
    std::string path;
};

// An entry's bytes read through entry 13.
std::string EntryBytes(const OrvalisDKMFileSuite& files, OrvalisDKMFile* doc, const char* name) {
    // The caller provides the table and states its size, and the library fills in the functions.
    // The handle comes back separately and is passed to each of them.
    OrvalisInputStreamTable table{};
    table.count = ORVALIS_INPUT_STREAM_FUNCTIONS;
    OrvalisInputStreamTable* pointer = &table;
    void* handle = nullptr;
    std::string out;
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void. The
    // null check below takes over the early exit.
    EXPECT_EQ(files.OpenEntryForReading(doc, name, &handle, &pointer, 5), nullptr);
    if (handle == nullptr) return out;
    char buffer[4096];
    // Starts at 1 to enter the loop and ends when a read delivers 0 bytes. An entry of 5000 bytes
    // could arrive as 4096, 904 and 0.
    for (uint64_t got = 1; got != 0;) {
        EXPECT_EQ(table.Read(handle, buffer, sizeof buffer, &got), 0u);
        out.append(buffer, got);
    }
    // The stream belongs to the caller and has to be released here.
    table.Release(handle);
    return out;
}

// A document of the elements the reader delivers to their own entries: the
// root and its symbol includes.
void WriteIncludes(const OrvalisDKMWriterSuite& s, OrvalisWriter* w) {
    const TaggedReal zero = Real(0), one = Real(1), width = Real(320), height = Real(240),
                     rate = Real(24), grid = Real(10), angle = Real(55), vx = Real(160),
                     vy = Real(120);
    // The creator, the version text and the number 3 are read back from the root element at the
    // end of the test, so changes here must be matched there.
    OK(s.BeginDOMDocument(w, 0xFF, 0xFF, 0xFF, &one, &width, &height, &rate, 0, "", "2.0",
                          "host & test", nullptr, "v <1>", 3, 0, 0, &grid, &grid, 0x94, 0x94,
                          0x94, 1, 0, 0x58, 0xFF, 0xFF, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, &zero, 0,
                          &zero, 0, &zero, 1, 2, 1, 1, 0, -1, -1, 0, nullptr, 1, &angle, &vx, &vy,
                          0, nullptr, nullptr, nullptr, 0, 5, 3, 0, 0, -1, nullptr, nullptr,
                          nullptr, nullptr, 1, 0, 0, 1, 1, nullptr, nullptr, 1, 0, 1, 1, 1, 1, 1,
                          1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0));
    OK(s.BeginElementById(w, kSymbols));
    OK(s.WriteInclude(w, "Star & Moon.xml"));
    OK(s.WriteInclude(w, "Folder/Other.xml"));
    OK(s.EndElementById(w, kSymbols));
    OK(s.EndDOMDocument(w));
}

// A document written through suites 1, 4 and 6 into a package reads back by
// entry 3 into a host table, copies by entry 3 through the writer suite into
// a second package byte for byte, and its root's attributes come out of
// entry 23 as xmllint reads them.
TEST_F(HostDocumentFile, APackagedDocumentReadsBackCopiesAndProbes) {
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    ASSERT_NE(core, nullptr);
    PackageFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string first = folder.path + "/first.dkm", second = folder.path + "/second.dkm";

    OrvalisDKMFile* written = nullptr;
    // Mode 1 creates the package for writing, and mode 0 below opens it for reading.
    OK(core->OpenDocumentOnFileSystem(first.c_str(), 1, &written, nullptr, nullptr, nullptr));
    OrvalisWriter* w = nullptr;
    OK(files->OpenDocumentWriter(written, nullptr, 1, 1, &w));
    WriteIncludes(*dkm, w);
    if (HasFatalFailure()) return;
    // The writer is closed first, so that its buffered text gets into the package before the
    // document is closed.
    OK(files->CloseDocumentWriter(written, w));
    OK(core->CloseDocument(written));

    OrvalisDKMFile* read = nullptr;
    OK(core->OpenDocumentOnFileSystem(first.c_str(), 0, &read, nullptr, nullptr, nullptr));
    // The writer was opened without a name, and its output is found under this entry.
    const std::string bytes = EntryBytes(*files, read, "DOMDocument.xml");
    ASSERT_EQ(bytes.rfind("<DOMDocument xmlns:xsi=", 0), 0u) << bytes;

    // Into the host's own table: the parser first, then the document's
    // elements in order, every Begin closed.
    const OrvalisDKMWriterSuite logging = LoggingTable();
    EntryLog log;
    OK(files->ParseDocument(read, &logging, nullptr, reinterpret_cast<void*>(&log)));
    ASSERT_GE(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0], 2u);   // SetParser
    EXPECT_EQ(log.entries[1], 21u);  // BeginDOMDocument
    // Entry 1 is the error report, which must not occur for a document that reads cleanly.
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), 1u), 0) << "no report";
    const auto count = [&](uint32_t entry) {
        return std::count(log.entries.begin(), log.entries.end(), entry);
    };
    // Compares the totals only; it would not notice a wrong nesting.
    EXPECT_EQ(count(3), count(4)) << "BeginElementById and EndElementById pair up";

    // Through the writer suite into a second package.
    OrvalisDKMFile* copy = nullptr;
    OK(core->OpenDocumentOnFileSystem(second.c_str(), 1, &copy, nullptr, nullptr, nullptr));
    OK(files->OpenDocumentWriter(copy, nullptr, 1, 1, &w));
    // The library's own writer table serves as the event table and the writer as its handle, so
    // each parsed event directly becomes a call that writes it again.
    OK(files->ParseDocument(read, dkm, nullptr, w));
    // The copy must be closed and opened anew for reading before its bytes can be compared.
    OK(files->CloseDocumentWriter(copy, w));
    OK(core->CloseDocument(copy));
    OK(core->OpenDocumentOnFileSystem(second.c_str(), 0, &copy, nullptr, nullptr, nullptr));
    // The copy gains an empty line before a container's end tag (the line
    // break in front of it reaches the writer as text); apart from those
    // lines it is the original byte for byte.
    const auto withoutEmptyLines = [](std::string text) {
        // Removes one line break from a double one and searches again from the start, so a run of
        // three also shrinks to one. It ends because each pass shortens the text by two
        // characters.
        for (size_t at; (at = text.find("\r\n\r\n")) != std::string::npos;) text.erase(at, 2);
        return text;
    };
    // The original is not filtered, so it must not contain an empty line itself.
    EXPECT_EQ(withoutEmptyLines(EntryBytes(*files, copy, "DOMDocument.xml")), bytes);
    OK(core->CloseDocument(copy));

    // The root's information.
    const char* texts[4] = {};
    // Starts with a value the document does not contain, so a number that was never written cannot
    // pass for the 3 expected below.
    uint32_t numbers[3] = {9, 9, 9};
    OK(files->ParseDocumentEx(read, nullptr, &texts[0], &texts[1], &texts[2], &texts[3],
                              &numbers[0], &numbers[1], &numbers[2]));
    EXPECT_STREQ(texts[0], "2.0");
    EXPECT_STREQ(texts[1], "host & test");
    EXPECT_STREQ(texts[3], "v <1>");
    EXPECT_EQ(numbers[0], 3u);
    // Compares the library's answers with those of an independent XML reader, where it is
    // installed.
    if (orvl::test::HaveXmllint()) {
        orvl::test::TempFile file(bytes);
        // The order must match the order of the text parameters in the call above.
        const char* names[] = {"dkmVersion", "creatorInfo", "platform", "versionInfo"};
        for (size_t i = 0; i < 4; ++i) {
            std::string value;
            // An attribute that is not there gives an empty string in XPath. The library has to
            // answer such an attribute with an empty string too, since a null pointer fails the
            // assertion below.
            ASSERT_EQ(orvl::test::RunCommand(std::string(ORVALIS_XMLLINT) +
                                                 " --xpath 'string(/*/@" + names[i] + ")' " +
                                                 orvl::test::Quoted(file.path()),
                                             value),
                      0);
            // xmllint ends the value with a line break.
            ASSERT_NE(texts[i], nullptr) << names[i];
            EXPECT_EQ(std::string(texts[i]) + "\n", value) << names[i];
        }
    }
    // Closed last, so the texts are compared while their document is still open.
    OK(core->CloseDocument(read));
}

}  // namespace
