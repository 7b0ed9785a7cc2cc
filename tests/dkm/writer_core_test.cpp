// Element begin and end of the DKM writer: content checks, namespace
// declarations, indentation, pending path data, TLF elements.
#include <gtest/gtest.h>

#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "dkm/writer/dkm_writer_context.h"
#include "fxg/fxg_context.h"

namespace {

using namespace dkmtest;
using orvl::BeginDKMElement;
using orvl::DKMContainerId;
using orvl::DKMElementId;
using orvl::EndDKMElement;

// Given as a number, unlike the ids below; the root test shows that beginning 257 writes
// <DOMDocument.
constexpr int32_t kDocument = 257;
constexpr int32_t kTimelines = DKMContainerId("timelines");
constexpr int32_t kLayers = DKMContainerId("layers");
constexpr int32_t kFrames = DKMContainerId("frames");
constexpr int32_t kSymbols = DKMContainerId("symbols");
constexpr int32_t kSymbolItem = DKMElementId("DOMSymbolItem");
constexpr int32_t kPath = DKMElementId("Path");
constexpr int32_t kFill = DKMContainerId("fill");
// Both declarations go right after the name of a top-level element, so expected texts are built as
// "<name" + kDeclarations + the rest. Nested elements carry neither.
const std::string kDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";

// Returns the code of a thrown orvl::error, or 0 when op returns normally, so an operation that
// should be refused but goes through shows up as 0 against 13u or 12u. An exception of another
// type is not caught and fails the test.
uint32_t CodeOf(void (*op)(orvl::OrvalisDKMWriterData*, int32_t), Writer& w, int32_t id) {
    try {
        op(&w.context, id);
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

// Two layers' worth of structure: layers > DOMLayer > frames > 2 x DOMFrame.
void WriteLayerWithTwoFrames(Writer& w) {
    // Containers are opened by direct calls, DOMLayer and DOMFrame through the suite, so both
    // routes must share one element stack. A failed ASSERT leaves only this helper; the calling
    // test goes on and compares a partial text.
    BeginDKMElement(&w.context, kLayers);
    ASSERT_EQ(Layer{}.Begin(w.handle()), nullptr);
    BeginDKMElement(&w.context, kFrames);
    Frame f;
    ASSERT_EQ(f.Begin(w.handle()), nullptr);
    ASSERT_EQ(Suite().EndDOMFrame(w.handle()), nullptr);
    f.index = 1;
    ASSERT_EQ(f.Begin(w.handle()), nullptr);
    ASSERT_EQ(Suite().EndDOMFrame(w.handle()), nullptr);
    EndDKMElement(&w.context, kFrames);
    ASSERT_EQ(Suite().EndDOMLayer(w.handle()), nullptr);
    EndDKMElement(&w.context, kLayers);
}

TEST(DKMElementBegin, RootDocumentBeginsWithDOMDocumentOnly) {
    Writer w(true);
    EXPECT_EQ(Of(Layer{}.Begin(w.handle())), (Outcome{13, 2}));
    EXPECT_EQ(w.text(), "");

    Writer root(true);
    BeginDKMElement(&root.context, kDocument);
    // No ">" yet: the start tag stays open after Begin, so attributes can still be added and an
    // element without content can end in "/>".
    EXPECT_EQ(root.text(), "<DOMDocument" + kDeclarations);
    BeginDKMElement(&root.context, kTimelines);
    EndDKMElement(&root.context, kTimelines);
    EXPECT_EQ(CodeOf(&BeginDKMElement, root, kDocument), 13u);  // not inside a begun document
    EndDKMElement(&root.context, kDocument);
    root.context.rootBegun = 0;  // as the end of a DOMDocument does
    EXPECT_EQ(CodeOf(&BeginDKMElement, root, kTimelines), 13u);
    // The next expectation holds only the second start tag, so Take drops the text written so far.
    // The line break before that tag comes from the writer's state, since the text itself is empty
    // again by then.
    root.Take();
    BeginDKMElement(&root.context, kDocument);
    EXPECT_EQ(root.text(), "\r\n<DOMDocument" + kDeclarations);
}

TEST(DKMElementBegin, ItemDocumentTakesAnyFirstElementThenChecks) {
    Writer w(false);
    BeginDKMElement(&w.context, kSymbolItem);
    EXPECT_EQ(w.text(), "<DOMSymbolItem" + kDeclarations);
    EXPECT_EQ(CodeOf(&BeginDKMElement, w, kFrames), 13u);  // not a child of DOMSymbolItem
    EndDKMElement(&w.context, kSymbolItem);
    EXPECT_EQ(CodeOf(&BeginDKMElement, w, kSymbolItem), 13u);  // a second top-level element
    // A different id is refused as well, so the check concerns a second top-level element as such
    // and not the repeated DOMSymbolItem.
    EXPECT_EQ(CodeOf(&BeginDKMElement, w, kSymbols), 13u);
}

TEST(DKMElementBegin, IdsOutsideTheVocabulary) {
    // Two kinds of refusal: ids outside 1 to 380 (0, -1, 381) give 6, while 65, 255, 256 and 380
    // lie within that range and give 9.
    struct Case {
        int32_t id;
        uint32_t code;
    } const cases[] = {{0, 6}, {-1, 6}, {381, 6}, {65, 9}, {255, 9}, {256, 9}, {380, 9}};
    for (const Case& c : cases) {
        Writer w(false);
        EXPECT_EQ(CodeOf(&BeginDKMElement, w, c.id), c.code) << c.id;
        EXPECT_EQ(w.text(), "") << c.id;
        // The refused Begin has opened nothing, so ending an id within the range fails with 12, as
        // with any element that isn't innermost. The range check comes first, which is why 0, -1
        // and 381 still give 6.
        EXPECT_EQ(CodeOf(&EndDKMElement, w, c.id), c.code == 6 ? 6u : 12u) << c.id;
    }
}

TEST(DKMElementLayout, NestedElementsAreIndentedAndEmptyOnesClose) {
    Writer w(false);
    WriteLayerWithTwoFrames(w);
    // Two spaces per open ancestor: layers has none, DOMLayer 2, frames 4, DOMFrame 6. The frames
    // get no content, so their start tags end in "/>"; the others get an end tag on its own line
    // at the indentation of their start tag.
    EXPECT_EQ(w.text(), "<layers" + kDeclarations +
                            ">\r\n"
                            "  <DOMLayer color=\"#000000\">\r\n"
                            "    <frames>\r\n"
                            "      <DOMFrame index=\"0\"/>\r\n"
                            "      <DOMFrame index=\"1\"/>\r\n"
                            "    </frames>\r\n"
                            "  </DOMLayer>\r\n"
                            "</layers>");
    EXPECT_EQ(w.context.depth, 0);
}

TEST(DKMElementLayout, PreserveSpaceAddsNoLineBreaksAndKeepsHeldText) {
    Writer w(false);
    w.context.preserveSpace = 1;
    WriteLayerWithTwoFrames(w);
    EXPECT_EQ(w.text(), "<layers" + kDeclarations +
                            "><DOMLayer color=\"#000000\"><frames><DOMFrame index=\"0\"/>"
                            "<DOMFrame index=\"1\"/></frames></DOMLayer></layers>");

    Writer held(false);
    held.context.preserveSpace = 1;
    BeginDKMElement(&held.context, kLayers);
    // Held text comes out with the next Begin or End. This space follows the ">" that closes the
    // layers start tag and precedes <DOMLayer.
    held.context.pendingText = " ";
    BeginDKMElement(&held.context, DKMElementId("DOMLayer"));
    // Held while DOMLayer is open but empty, the tab doesn't count as content: the element still
    // closes as "/>" and the tab follows it.
    held.context.pendingText = "\t";
    EndDKMElement(&held.context, DKMElementId("DOMLayer"));
    held.context.pendingText = "\n";
    EndDKMElement(&held.context, kLayers);
    EXPECT_EQ(held.text(), "<layers" + kDeclarations + "> <DOMLayer/>\t\n</layers>");
}

TEST(DKMElementEnd, OnlyTheInnermostElementCloses) {
    Writer w(false);
    BeginDKMElement(&w.context, kLayers);
    BeginDKMElement(&w.context, DKMElementId("DOMLayer"));
    // A refused End must write nothing and leave the stack alone; the two proper Ends below
    // succeed only if DOMLayer is still innermost.
    const std::string before = w.text();
    EXPECT_EQ(CodeOf(&EndDKMElement, w, kLayers), 12u);
    EXPECT_EQ(w.text(), before);
    EndDKMElement(&w.context, DKMElementId("DOMLayer"));
    EndDKMElement(&w.context, kLayers);
    EXPECT_EQ(CodeOf(&EndDKMElement, w, kLayers), 12u);  // nothing open
}

TEST(DKMElementBegin, PendingPathDataGoesIntoThePathStartTag) {
    Writer w(false);
    BeginDKMElement(&w.context, kPath);
    w.context.pathBuffer = "M0 0L10 0";
    // Set by hand so that the reset to 0 can be seen. Beginning fill turns the buffer into the
    // data attribute while the Path start tag is still open; once ">" were written, it would be
    // too late.
    w.context.pathState = 1;
    BeginDKMElement(&w.context, kFill);
    EXPECT_EQ(w.context.pathState, 0u);
    EXPECT_EQ(w.context.lastPathCommand, orvl::kNoPathCommand);
    EndDKMElement(&w.context, kFill);
    EndDKMElement(&w.context, kPath);
    EXPECT_EQ(w.text(), "<Path" + kDeclarations + " data=\"M0 0L10 0\">\r\n  <fill/>\r\n</Path>");

    Writer empty(false);
    BeginDKMElement(&empty.context, kPath);
    empty.context.pathBuffer = "M1 1";
    // Without a child it is End that writes the buffered data, and the element still closes as
    // "/>".
    EndDKMElement(&empty.context, kPath);
    EXPECT_EQ(empty.text(), "<Path" + kDeclarations + " data=\"M1 1\"/>");
}

TEST(DKMElementLayout, TLFElementsFollowTheWhiteSpaceMode) {
    constexpr int32_t kTextFlow = 353, kP = 355, kSpan = 356, kBr = 363;
    for (const uint32_t mode : {1u, 2u}) {
        Writer w(false);
        w.context.tlf.whiteSpaceMode = mode;
        BeginDKMElement(&w.context, kTextFlow);
        BeginDKMElement(&w.context, kP);
        BeginDKMElement(&w.context, kSpan);
        EndDKMElement(&w.context, kSpan);
        BeginDKMElement(&w.context, kBr);
        EndDKMElement(&w.context, kBr);
        EndDKMElement(&w.context, kP);
        EndDKMElement(&w.context, kTextFlow);
        // Mode 2 puts p and the span line on lines of their own, indented by depth; mode 1 breaks
        // the line only before </TextFlow>. Neither mode puts anything between <span/> and <br/>.
        const std::string expected =
            mode == 2 ? "<TextFlow" + kDeclarations +
                            ">\r\n  <p>\r\n    <span/><br/>\r\n  </p>\r\n</TextFlow>"
                      : "<TextFlow" + kDeclarations + "><p><span/><br/></p>\r\n</TextFlow>";
        EXPECT_EQ(w.text(), expected) << mode;
    }
}

}  // namespace

namespace {

TEST(DKMElementBegin, AreTheTLFCallbacksOfADKMWriter) {
    Writer w(false);
    // These assignments compile only while both functions match the callback type, so a changed
    // signature breaks the build here.
    orvl::OrvalisTLFData::ElementCallback start = &orvl::BeginDKMElement;
    orvl::OrvalisTLFData::ElementCallback end = &orvl::EndDKMElement;
    w.context.tlf.startElement = start;
    w.context.tlf.endElement = end;
    w.context.tlf.startElement(&w.context, 353);
    w.context.tlf.endElement(&w.context, 353);
    EXPECT_EQ(w.text(), "<TextFlow" + kDeclarations + "/>");

    orvl::OrvalisFXGWriterData other;
    try {
        // The callback takes a general context, so it has to check the kind at run time: an FXG
        // context is refused with 9. A plain return reaches ADD_FAILURE.
        start(&other, 353);
        ADD_FAILURE();
    } catch (const orvl::error& e) {
        EXPECT_EQ(e.code(), 9u);
    }
    start(nullptr, 353);  // nothing
}

}  // namespace
