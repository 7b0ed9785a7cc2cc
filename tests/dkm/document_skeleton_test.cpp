// DOMDocument in its three forms, DOMTimeline in its two, the version read
// from a document and the gates it opens, and a complete skeleton document
// written through the suite table and checked by xmllint.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "support/external_tools.h"

namespace {

using namespace dkmtest;

// DOMDocument writes these two declarations, in this order, ahead of its own attributes.
// Attributes() strips them, so the expected strings below start at the first real attribute.
const std::string kDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";

// The arguments of the DOMDocument start forms, at their defaults.
struct Document : orvltest::DOMDocumentArgs {
    // Form 1, 2 or 3 (entries 21, 201, 224).
    ::TRSError* Begin(OrvalisWriter* w, int form = 1) const {
        // Forms 2 and 3 pass the newer fields as well, and only form 3 passes filetypeGUID and
        // filetypeName, so setting those two has no effect on forms 1 and 2. A form number other
        // than 2 or 3 falls through to form 1.
        switch (form) {
            case 2:
                return Suite().BeginDOMDocument2(ORVL_DOM_DOCUMENT_ARGS(w),
                                                 ORVL_DOM_DOCUMENT_NEWER_ARGS);
            case 3:
                return Suite().BeginDOMDocument3(ORVL_DOM_DOCUMENT_ARGS(w),
                                                 ORVL_DOM_DOCUMENT_NEWER_ARGS, filetypeGUID,
                                                 filetypeName);
            default:
                return Suite().BeginDOMDocument(ORVL_DOM_DOCUMENT_ARGS(w));
        }
    }
};

// The document's start tag after its declarations.
std::string Attributes(const std::string& text) {
    const std::string head = "<DOMDocument" + kDeclarations;
    // A wrong head is reported without stopping, because a function that returns a value cannot
    // use the ASSERT macros. The caller then compares whatever is left.
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The min keeps substr from throwing std::out_of_range when the text is shorter than the head.
    // Empty output therefore gives an empty string and an ordinary test failure.
    return text.substr(std::min(head.size(), text.size()));
}

// Compares the doubles exactly, with no tolerance, so the literals in the tables must be the very
// values the writer works out.
bool SameVersion(const orvl::DKMDocumentVersion& a, const orvl::DKMDocumentVersion& b) {
    return a.number == b.number && a.major == b.major && a.minor == b.minor;
}

TEST(DOMDocument, AttributesDefaultsAndLimits) {
    struct Case {
        const char* what;
        void (*set)(Document&);
        Outcome outcome;
        const char* attributes;
    };
    // The expected strings follow the writer's fixed attribute order, not the order in which a
    // case sets its fields: the second case sets frameRate first, yet it is written after
    // backgroundAlpha and width. An argument left at its default is omitted, except dkmVersion.
    const Case cases[] = {
        {"every argument at its default", [](Document&) {}, {}, " dkmVersion=\"1.0\""},
        {"clamped reals",
         [](Document& d) {
             // 500 comes out as 120 and the width of 0.5 as 1, while the alpha of 0.5 is within
             // its range and stays. Clamping gives {3, 1}, and the start tag is still written in
             // full.
             d.frameRate = Real(500);
             d.width = Real(0.5);
             d.backgroundAlpha = Real(0.5);
         },
         {3, 1},
         " backgroundAlpha=\"0.5\" width=\"1\" frameRate=\"120\" dkmVersion=\"1.0\""},
        {"the first arguments in the order written",
         [](Document& d) {
             // One changed channel makes the whole colour appear. Red 0 beside the default green
             // and blue gives #00FFFF, and blue 0x10 beside the grid's defaults gives #949410.
             d.backgroundRed = 0;
             d.gridBlue = 0x10;
             d.guidesRed = 0x100;  // its low byte only
             // When a real carries text with valid tags, that text is written in place of the
             // number, so the attribute reads 300.0 with its trailing zero.
             d.height = Real(300, "300.0");
             d.currentTimeline = 2;
             d.creatorInfo = "me & you";
             d.majorVersion = 13;
             d.gridSnapAccuracy = 3;
             d.guidesSnapTo = 2;  // a flag32 is true only when it is 1
             // -7 lies below the lowest value allowed and is written as -1, which the outcome {3,
             // 1} reports.
             d.timelineHeight = -7;
         },
         {3, 1},
         " backgroundColor=\"#00FFFF\" gridColor=\"#949410\" guidesColor=\"#00FFFF\""
         " height=\"300.0\" currentTimeline=\"2\" dkmVersion=\"1.0\" creatorInfo=\"me &amp; you\""
         " majorVersion=\"13\" gridSnapAccuracy=\"Always snap\" guidesSnapTo=\"false\""
         " timelineHeight=\"-1\""},
        {"the later arguments",
         [](Document& d) {
             // Word arguments are indexes into a table of words: 0 gives inches here, 4 gives full
             // and 2 gives custom. 4 is also the last index previewMode takes, since
             // RequiredTextGuidAndWordIndex shows 5 refused.
             d.rulerUnitType = 0;
             d.previewMode = 4;
             d.languageStringReplaceMethod = 2;
             d.postProcessorGUID = "0123abcd-0123-4567-89AB-0123456789ab";
             d.playOptionsPlaySounds = 0;
             d.accName = "Stage";
             d.autoLabeling = 0;
         },
         {},
         " dkmVersion=\"1.0\" rulerUnitType=\"inches\" previewMode=\"full\""
         " languageStringReplaceMethod=\"custom\""
         " postProcessorGUID=\"0123abcd-0123-4567-89AB-0123456789ab\""
         " playOptionsPlaySounds=\"false\" accName=\"Stage\" autoLabeling=\"false\""},
    };
    for (const Case& c : cases) {
        // Each case needs its own writer, because a document begun while another is still open is
        // refused.
        Writer w(true);
        Document d;
        c.set(d);
        EXPECT_EQ(Of(d.Begin(w.handle())), c.outcome) << c.what;
        EXPECT_EQ(Attributes(w.text()), c.attributes) << c.what;
    }
}

TEST(DOMDocument, NewerFormsAddTheirAttributes) {
    Writer two(true);
    Document d;
    d.dkmVersion = "2.1";
    d.tabRulerVisible = 0;
    // 0 is under the minimum and is written as 1, which is where the {3, 1} of this start comes
    // from.
    d.autoSaveIntervalMinutes = 0;
    d.scaleContentWithStage = 1;
    d.filetypeName = "ignored by form 2";
    // accName belongs to the oldest form but is expected last, so the newer attributes are
    // inserted before it and not appended to the end.
    d.accName = "a";
    EXPECT_EQ(Of(d.Begin(two.handle(), 2)), (Outcome{3, 1}));
    EXPECT_EQ(Attributes(two.text()),
              " dkmVersion=\"2.1\" tabRulerVisible=\"false\" autoSaveIntervalMinutes=\"1\""
              " scaleContentWithStage=\"true\" accName=\"a\"");

    // The arguments of the first start carry over, so tabRulerVisible, scaleContentWithStage and
    // accName are expected again without being set here.
    Writer three(true);
    d.dkmVersion = "2.2";
    // 10 is the default interval, so the attribute disappears from the expected text and nothing
    // is clamped: the start returns null.
    d.autoSaveIntervalMinutes = 10;
    d.filetypeGUID = "g";
    d.filetypeName = "n<";
    EXPECT_EQ(d.Begin(three.handle(), 3), nullptr);
    EXPECT_EQ(Attributes(three.text()),
              " dkmVersion=\"2.2\" tabRulerVisible=\"false\" scaleContentWithStage=\"true\""
              " filetypeGUID=\"g\" filetypeName=\"n&lt;\" accName=\"a\"");
}

TEST(DOMDocument, VersionReadFromTheText) {
    struct Case {
        const char* text;
        orvl::DKMDocumentVersion version;
    };
    // The minor part is ten times the fraction with one decimal kept, so 2.25 gives 2.5. 2.15
    // gives 1.4 and not 1.5, because the nearest double is slightly below 2.15 and the digits are
    // cut, not rounded. Leading space and trailing letters are skipped, and text without a number
    // reads as zeros.
    const Case cases[] = {
        {"1.0", {1.0, 1.0, 0.0}},   {"2.1", {2.1, 2.0, 1.0}},      {"2.25", {2.25, 2.0, 2.5}},
        {"2.15", {2.15, 2.0, 1.4}}, {" 2.2beta", {2.2, 2.0, 2.0}}, {"3.0", {3.0, 3.0, 0.0}},
        {"abc", {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        Writer w(true);
        Document d;
        d.dkmVersion = c.text;
        EXPECT_EQ(d.Begin(w.handle()), nullptr) << c.text;
        const orvl::DKMDocumentVersion v = orvl::DocumentVersionOf(w.context);
        EXPECT_TRUE(SameVersion(v, c.version))
            << c.text << ": " << v.number << " " << v.major << " " << v.minor;
        // The attribute keeps the caller's text unchanged, letters and spaces included. The parsed
        // numbers serve the gates only.
        EXPECT_NE(w.text().find(std::string(" dkmVersion=\"") + c.text + "\""), std::string::npos);
    }
}

TEST(DOMDocument, VersionTestsOfTheNewerFormsAndTheGates) {
    struct Case {
        int form;
        const char* text;
        Outcome outcome;
    };
    // The gates look at major and minor separately and do not compare one number. 3.0 is refused
    // although it is greater than 2.1, because its minor is 0, and 1.9 is refused despite a minor
    // of 9. Form 2 needs a minor of 1 and form 3 a minor of 2.
    const Case cases[] = {
        {2, "2.0", {5, 2}}, {2, "2.1", {}}, {2, "2.2", {}},     {2, "3.0", {5, 2}},
        {3, "2.1", {5, 2}}, {3, "2.2", {}}, {3, "3.0", {5, 2}}, {2, "1.9", {5, 2}},
    };
    for (const Case& c : cases) {
        Writer w(true);
        Document d;
        d.dkmVersion = c.text;
        EXPECT_EQ(Of(d.Begin(w.handle(), c.form)), c.outcome) << c.form << " " << c.text;
        if (c.outcome.code != 0) {
            EXPECT_EQ(w.text(), "") << c.text;  // tested before anything is written
            EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(w.context), {})) << c.text;
        }
    }

    // The gated ends test the version the document set.
    const auto& s = Suite();
    Writer w(true);
    Document d;
    d.dkmVersion = "2.1";
    ASSERT_EQ(d.Begin(w.handle(), 2), nullptr);
    // The document was begun as 2.1, which satisfies form 2 but not the end of form 3, so the end
    // is refused even though an open document is there to close.
    EXPECT_EQ(Of(s.EndDOMDocument3(w.handle())), (Outcome{5, 2}));
    // A second writer keeps the refused end above from influencing this one.
    Writer w2(true);
    ASSERT_EQ(d.Begin(w2.handle(), 2), nullptr);
    EXPECT_EQ(s.EndDOMDocument2(w2.handle()), nullptr);
    // The document has no children, so its start tag is still open when the end arrives and is
    // finished as an empty element.
    EXPECT_EQ(Attributes(w2.text()), " dkmVersion=\"2.1\"/>");

    // Form 1 takes any text; a text without a number opens no gate.
    Writer any(true);
    // Such text reads as version 0.0, like "abc" in the test above. Form 1 has no gate and accepts
    // it, but the newer timeline and the newer document end are then refused.
    d.dkmVersion = "draft";
    ASSERT_EQ(d.Begin(any.handle()), nullptr);
    s.BeginElementById(any.handle(), orvl::DKMContainerId("timelines"));
    EXPECT_EQ(Of(s.BeginDOMTimeline2(any.handle(), "Scene 1", 0, nullptr, nullptr)),
              (Outcome{5, 2}));
    Writer ended(true);
    ASSERT_EQ(d.Begin(ended.handle()), nullptr);
    EXPECT_EQ(Of(s.EndDOMDocument2(ended.handle())), (Outcome{5, 2}));
    EXPECT_EQ(Attributes(ended.text()), " dkmVersion=\"draft\"");  // nothing closed
}

TEST(DOMDocument, RequiredTextGuidAndWordIndex) {
    struct Case {
        const char* what;
        void (*set)(Document&);
        Outcome outcome;
        const char* written;
    };
    // The expected text shows when each check runs. Missing text and a malformed GUID are found
    // before any output, while a bad word index is found only when its attribute is reached, after
    // the element name has been written.
    const Case cases[] = {
        {"no dkmVersion", [](Document& d) { d.dkmVersion = nullptr; }, {2, 3}, ""},
        {"an empty dkmVersion", [](Document& d) { d.dkmVersion = ""; }, {2, 3}, ""},
        {"a GUID of the wrong form",
         [](Document& d) {
             d.dkmVersion = "2.1";
             // The last group has eleven digits where the accepted form has twelve.
             d.postProcessorGUID = "0123abcd-0123-4567-89AB-0123456789a";
         },
         {9, 3},
         ""},
        {"a word index past its table",
         [](Document& d) { d.previewMode = 5; },
         {9, 3},
         "<DOMDocument"},
        {"a negative word index", [](Document& d) { d.tabOrderMode = -1; }, {9, 3}, "<DOMDocument"},
    };
    for (const Case& c : cases) {
        Writer w(true);
        Document d;
        c.set(d);
        EXPECT_EQ(Of(d.Begin(w.handle())), c.outcome) << c.what;
        // Only the beginning is compared, because a bad index stops the start tag partway through
        // its attributes.
        EXPECT_EQ(w.text().substr(0, std::string(c.written).size()), c.written) << c.what;
        // Every string begins with the empty string, so the comparison above proves nothing for
        // these cases and the whole text has to be tested.
        if (*c.written == '\0') {
            EXPECT_EQ(w.text(), "") << c.what;
        }
    }
    // The version is set before the GUID is checked.
    Writer w(true);
    // Compare a refused gate, which leaves the version at zeros. Here 2.2 is already stored when
    // the GUID fails, so a failed start does not imply that the version is unset.
    Document d;
    d.dkmVersion = "2.2";
    d.postProcessorGUID = "x";
    EXPECT_EQ(Of(d.Begin(w.handle())), (Outcome{9, 3}));
    EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(w.context), {2.2, 2.0, 2.0}));
}

TEST(DOMDocument, ADocumentBegunInsideAnOpenElementIsRefused) {
    const auto& s = Suite();
    // A writer whose first element is namespaced has its content check off:
    // the document would leave that element without its end tag.
    Writer item(false);
    ASSERT_EQ(s.BeginNamespacedElement(item.handle(), "wrapper", nullptr, nullptr, nullptr),
              nullptr);
    const std::string before = item.text();
    EXPECT_EQ(Of(Document{}.Begin(item.handle())), (Outcome{13, 2}));
    EXPECT_EQ(item.text(), before);
    // The wrapper is still the one open element, so the refused start neither pushed an entry nor
    // removed one.
    ASSERT_EQ(item.context.elementStack.size(), 1u);

    // With the content check on, the content model refuses it the same way.
    Writer root(true);
    ASSERT_EQ(Document{}.Begin(root.handle()), nullptr);
    s.BeginElementById(root.handle(), orvl::DKMContainerId("timelines"));
    EXPECT_EQ(Of(Document{}.Begin(root.handle())), (Outcome{13, 2}));

    // After its end, a new document begins and declares the namespaces again;
    // nothing but a document may follow the end.
    Writer again(true);
    ASSERT_EQ(Document{}.Begin(again.handle()), nullptr);
    ASSERT_EQ(s.EndDOMDocument(again.handle()), nullptr);
    EXPECT_EQ(Of(Layer{}.Begin(again.handle())), (Outcome{13, 2}));
    // The refused layer has already failed the previous writer, so the case of a second document
    // starts from a clean one.
    Writer next(true);
    ASSERT_EQ(Document{}.Begin(next.handle()), nullptr);
    ASSERT_EQ(s.EndDOMDocument(next.handle()), nullptr);
    ASSERT_EQ(Document{}.Begin(next.handle()), nullptr);
    ASSERT_EQ(s.EndDOMDocument(next.handle()), nullptr);
    const std::string once = "<DOMDocument" + kDeclarations + " dkmVersion=\"1.0\"/>";
    EXPECT_EQ(next.text(), once + "\r\n" + once);
}

TEST(DOMTimeline, NameGateAndAttributes) {
    const auto& s = Suite();
    auto inTimelines = [&](const char* version) {
        // The context holds pointers to the stream inside the same Writer, so a Writer must not
        // change its address. On the heap it stays put while the pointer is returned.
        auto w = std::make_unique<Writer>(true);
        Document d;
        d.dkmVersion = version;
        EXPECT_EQ(d.Begin(w->handle()), nullptr);
        s.BeginElementById(w->handle(), orvl::DKMContainerId("timelines"));
        // Drops the document and container text, leaving the container's start tag still open. The
        // next child begins its output by finishing that tag.
        w->Take();
        return w;
    };
    struct Case {
        const char* what;
        const char* version;
        std::function<::TRSError*(OrvalisWriter*)> call;
        Outcome outcome;
        const char* tag;
    };
    // The case without a name uses version 2.1, so the gate is open and the missing name is the
    // only cause of {2, 3}. Frame 0 and null text are omitted, and a name holding a double quote
    // is wrapped in single quotes instead of being escaped.
    const Case cases[] = {
        {"an empty name",
         "1.0",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline(w, "", 3, nullptr); },
         {2, 3},
         ""},
        {"no name",
         "2.1",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline2(w, nullptr, 0, nullptr, "b.xml"); },
         {2, 3},
         ""},
        {"only the name",
         "1.0",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline(w, "Scene 1", 0, nullptr); },
         {},
         "<DOMTimeline name=\"Scene 1\""},
        {"every attribute",
         "1.0",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline(w, "S\"1", 4, "<guides/>"); },
         {},
         "<DOMTimeline name='S\"1' currentFrame=\"4\" guides=\"&lt;guides/&gt;\""},
        {"the newer form before version 2.1",
         "1.0",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline2(w, "S", 0, nullptr, "b.xml"); },
         {5, 2},
         ""},
        {"the newer form",
         "2.1",
         [&](OrvalisWriter* w) { return s.BeginDOMTimeline2(w, "S", 0, nullptr, "b.xml"); },
         {},
         "<DOMTimeline name=\"S\" hrefDataBindingsFile=\"b.xml\""},
    };
    for (const Case& c : cases) {
        auto w = inTimelines(c.version);
        EXPECT_EQ(Of(c.call(w->handle())), c.outcome) << c.what;
        const std::string text = w->text();
        // Skips the end of the container's tag, the line break and the indentation that precede a
        // child. Output without any '<' counts as no tag.
        const auto at = text.find('<');
        EXPECT_EQ(at == std::string::npos ? "" : text.substr(at), c.tag) << c.what;
    }

    // The newer end tests the gate too; the older one only closes.
    auto old = inTimelines("1.0");
    s.BeginDOMTimeline(old->handle(), "S", 0, nullptr);
    EXPECT_EQ(Of(s.EndDOMTimeline2(old->handle())), (Outcome{5, 2}));
    auto older = inTimelines("1.0");
    s.BeginDOMTimeline(older->handle(), "S", 0, nullptr);
    EXPECT_EQ(s.EndDOMTimeline(older->handle()), nullptr);
    auto newer = inTimelines("2.1");
    s.BeginDOMTimeline2(newer->handle(), "S", 0, nullptr, nullptr);
    EXPECT_EQ(s.EndDOMTimeline2(newer->handle()), nullptr);
}

TEST(DOMFrame, TruthValuesComparedAsNumbers) {
    Writer w;
    orvl::BeginDKMElement(&w.context, orvl::DKMContainerId("frames"));
    w.Take();
    Frame f;
    // The value 2 is not the default 1, so the attribute is written, and as a nonzero number it
    // reads "true". The document's guidesSnapTo is another kind of flag: there 2 gives "false".
    f.motionTweenScale = 2;  // differs from the default 1 as a number
    EXPECT_EQ(f.Begin(w.handle()), nullptr);
    // The leading '>' closes the start tag of frames, which Take() left open. The index is written
    // even when it is 0.
    EXPECT_EQ(w.text(), ">\r\n  <DOMFrame index=\"0\" motionTweenScale=\"true\"");
}

// ---- The skeleton of a document -------------------------------------------------------

// Writes a document with every element of the skeleton, as a host does:
// each call through the constant table of suite 6, each expected to succeed.
std::string WriteSkeleton() {
    // Elements must close in the reverse of the order they open. Each call is checked at once, so
    // the first failure points at the step that caused it.
    const auto& s = Suite();
    Writer w(true);
    OrvalisWriter* h = w.handle();
    auto ok = [](const ::TRSError* e) { EXPECT_EQ(Of(e), Outcome{}); };
    auto open = [&](int32_t id) { ok(s.BeginElementById(h, id)); };
    auto close = [&](int32_t id) { ok(s.EndElementById(h, id)); };

    Document d;
    // 2.2 is the version that opens every gate used below: form 3 and its end need 2.2, and the
    // newer timeline calls need 2.1.
    d.dkmVersion = "2.2";
    d.width = Real(640);
    d.height = Real(480);
    d.filetypeName = "document";
    ok(d.Begin(h, 3));
    open(orvl::DKMContainerId("timelines"));
    ok(s.BeginDOMTimeline2(h, "Scene 1", 0, nullptr, nullptr));
    open(orvl::DKMContainerId("layers"));
    Layer layer;
    layer.name = "Layer 1";
    layer.red = 0x4F;
    layer.green = 0x80;
    layer.blue = 0xFF;
    ok(layer.Begin(h));
    open(orvl::DKMContainerId("frames"));
    Frame frame;
    frame.duration = 12;
    ok(frame.Begin(h));

    open(orvl::DKMContainerId("motionObjectXML"));
    ok(s.WriteRawText(h, "<AnimationCore Version=\"1\"><TimeMap strength=\"0\"/></AnimationCore>",
                      0));
    close(orvl::DKMContainerId("motionObjectXML"));

    open(orvl::DKMContainerId("elements"));
    ok(s.BeginDOMShape(h, "outline", 0, 0, 0, 0, nullptr, 0, 0, 0));
    open(orvl::DKMContainerId("edges"));
    ok(s.BeginEdge(h, 0, 1, 0, nullptr, nullptr));
    ok(s.EdgesMoveTo(h, 0, 0));
    ok(s.EdgesLineTo(h, 2560, 0, 1, 0));
    ok(s.EdgesCurveTo(h, 2560, 2560, 0, 2560, 0, 1));
    ok(s.EdgesLineTo(h, 0, 0, 1, 1));
    ok(s.CubicsMoveTo(h, 0, 0));
    // The last two arguments of the group are optional numbers passed by address. The group's end
    // passes null for its own pair, so both the present and the absent case are written.
    const int32_t anchor = 2560;
    ok(s.CubicsBeginGroup(h, 256, 0, 512, 256, 2560, 2560, &anchor, &anchor));
    ok(s.CubicsPoint(h, 1280, 1280, 1, 0));
    ok(s.CubicsEndGroup(h, nullptr, nullptr));
    ok(s.EndEdge(h));
    // This edge receives its geometry as finished text, while the one above is built call by call.
    // The two paths below differ in the same way.
    ok(s.BeginEdge(h, 1, 0, 1, "!0 0|#A.8 0", nullptr));
    ok(s.EndEdge(h));
    close(orvl::DKMContainerId("edges"));
    open(orvl::DKMContainerId("paths"));
    ok(s.BeginPath(h, nullptr, 1));
    ok(s.BeginPathData(h));
    // Only half carries text, so one path mixes a real written from its text with reals written
    // from their numbers.
    const TaggedReal zero = Real(0), ten = Real(10), half = Real(0.5, "0.50");
    ok(s.PathMoveTo(h, &zero, &zero, 0));
    ok(s.PathLineTo(h, &ten, &zero, 0, 0));
    ok(s.PathCubicCurveTo(h, &ten, &half, &half, &ten, &zero, &ten, 1, 0));
    ok(s.PathClosePath(h));
    ok(s.EndPathData(h));
    ok(s.EndPath(h));
    ok(s.BeginPath(h, "M0 0 l5 5", 0));
    ok(s.EndPath(h));
    close(orvl::DKMContainerId("paths"));
    ok(s.EndDOMShape(h));
    close(orvl::DKMContainerId("elements"));

    orvl::OVPrivAttrs attributes;
    attributes.Add("urn:example:notes", "n", "author", "A & B");
    ok(s.BeginNamespacedElement(h, "note", orvl::PrivAttrsHandle(&attributes), "n",
                                "urn:example:notes"));
    ok(s.WriteCharacters(h, "1 < 2", 0));
    ok(s.EndNamespacedElement(h, "note", "n", "urn:example:notes"));
    ok(s.BeginNamespacedElement(h, "code", nullptr, "n", "urn:example:notes"));
    // XML ends a CDATA section at the first "]]>", so this text cannot go into a single section
    // unchanged. The section would stop early and leave a "]]>" in plain character data, which XML
    // forbids.
    ok(s.WriteCDATA(h, "if (a < b && c) { x = \"]]>\"; }", 0));
    ok(s.EndNamespacedElement(h, "code", "n", "urn:example:notes"));

    ok(s.EndDOMFrame(h));
    close(orvl::DKMContainerId("frames"));
    ok(s.EndDOMLayer(h));
    close(orvl::DKMContainerId("layers"));
    ok(s.EndDOMTimeline2(h));
    close(orvl::DKMContainerId("timelines"));
    ok(s.EndDOMDocument3(h));
    // Every begin must have met its end. A call that succeeded but left an element open would show
    // here.
    EXPECT_TRUE(w.context.elementStack.empty());
    return w.text();
}

TEST(DKMDocumentSkeleton, MatchesTheGoldenDocument) {
    const std::string text = WriteSkeleton();
    // With the variable set, the golden file is replaced first and then compared with the same
    // text, so that run cannot detect a change. The temporary stream is closed at the end of the
    // statement, before the file is read back. Binary mode keeps the \r\n line ends intact on both
    // sides.
    if (std::getenv("ORVALIS_WRITE_GOLDEN") != nullptr)
        std::ofstream(ORVALIS_TEST_DATA "/dkm/document_skeleton.xml", std::ios::binary) << text;
    std::ifstream file(ORVALIS_TEST_DATA "/dkm/document_skeleton.xml", std::ios::binary);
    ASSERT_TRUE(file) << "missing golden document";
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(text, golden.str());
}

TEST(DKMDocumentSkeleton, XmllintAcceptsIt) {
    // Without the tool the test is skipped, not failed. The golden comparison does not depend on
    // it.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "no xmllint";
    const std::string text = WriteSkeleton();
    std::string report;
    EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
}

}  // namespace
