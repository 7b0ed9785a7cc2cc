// Whole DKM documents written through the writer handler: the document
// skeleton with paths, edges and character data, the drawing elements,
// library items and instances, and the text elements, each accepted by
// xmllint.
#include <gtest/gtest.h>

#include <string>

#include "dkm_handler_support.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "support/external_tools.h"

namespace orvl::client_tests {
namespace {

using namespace dkm_test;

// Asserts that an operation answered null.
std::string Describe(const TRSError* e) {
    if (e == nullptr) return "null";
    // Each text of the record may be null, and adding a null pointer to a std::string is
    // undefined, so every pointer is swapped for an empty text first. A record with code 5,
    // message "m" and no names gives "code 5 m" followed by two spaces.
    return "code " + std::to_string(e->code) + " " + (e->message ? e->message : "") + " " +
           (e->elementName ? e->elementName : "") + " " + (e->attributeName ? e->attributeName : "");
}
// The call is evaluated once and its answer kept, because the failure message needs the answer
// again and a second call would write a second time. ASSERT_EQ returns from the enclosing
// function, so the macro fits only functions returning void, and that return leaves just the
// helper, not the test that called it. The do/while makes the whole a single statement. Commas
// between the operation's arguments are shielded by the operation's own parentheses.
#define OK(call)                                  \
    do {                                          \
        const TRSError* answer_ = (call);         \
        ASSERT_EQ(answer_, nullptr) << #call << ": " << Describe(answer_); \
    } while (false)

// Ties a handler to a library writer on a memory stream for the length of one test. The test
// writes through h(), Open and Close, and ends with Text(), which closes the writer, so nothing
// may be written after it.
class Document {
public:
    // The checks here are EXPECT because ASSERT contains a return that a constructor does not
    // allow. The suite is loaded before the first operation goes through the handler, and the
    // version property is set before any element is written, since newer elements depend on it.
    Document() : handler_(writer_.handle(), false) {
        EXPECT_EQ(handler_.LoadDKMWriterSuite(), 0u);
        int32_t version = 22;
        EXPECT_EQ(handler_.SetExportProperty(ORVALIS_DKM_PROPERTY_SET_VERSION, &version), nullptr);
    }
    ZDKMWriterHandler& h() { return handler_; }
    // Containers nest like the elements around them: each Open needs a Close with the same id, in
    // reverse order. A failed ASSERT here returns from Open alone; the failure is recorded but the
    // caller runs on, unless it sits inside ASSERT_NO_FATAL_FAILURE.
    void Open(uint32_t container) { ASSERT_EQ(handler_.BeginElementById(container), nullptr); }
    void Close(uint32_t container) { ASSERT_EQ(handler_.EndElementById(container), nullptr); }
    // Closing happens on the first call; later calls give the same text. The reference points into
    // the writer's stream, so it is valid as long as the Document lives.
    const std::string& Text() { return writer_.Close(); }

private:
    // Must stay declared before handler_: members are built in this order and handler_ takes its
    // handle from writer_. Destruction runs the other way, so the handler goes before the writer
    // is released.
    MemoryWriter writer_;
    ZDKMWriterHandler handler_;
};

// Closes the document and checks it in two steps: the listed elements must occur in the text, then
// xmllint must accept the whole. Call it after the root element has ended, and as the last step of
// a test.
void ExpectAccepted(Document& d, std::initializer_list<const char*> elements) {
    const std::string& text = d.Text();
    // The name is searched with its opening bracket and without a closing one, so that attributes
    // may follow it. EXPECT lets the loop go on and report every missing name in one run.
    for (const char* name : elements)
        EXPECT_NE(text.find(std::string("<") + name), std::string::npos) << name << "\n" << text;
    // The skip comes after the element search, so that part still counts on a machine without
    // xmllint. GTEST_SKIP returns from this helper, not from the test.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report;
    EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
}

// kHalf carries its own text beside the value while the others are plain numbers, so both forms of
// a real pass through the writer.
const CKTReal kZero(0.0), kOne(1.0), kHalf(0.5, "0.5"), kFive(5.0), kTen(10.0);

// Writes into the open "elements" container of a frame: one shape with fills, strokes and edges,
// then an oval, a rectangle and a mesh beside it. It returns void because OK needs that.
void Shapes(Document& d) {
    IDKMHandler& h = d.h();
    CDKElementAttrs element;
    // The ampersand and angle brackets must be escaped in an attribute; written raw, the ampersand
    // and the opening bracket would make xmllint reject the document. The same record names the
    // oval, the rectangle and the mesh further down.
    element.name = "shape & <co>";
    OK(h.BeginDOMShape(element, true, false));
    d.Open(DKMContainerId("fills"));
    OK(h.BeginFillStyle(1));
    OK(h.WriteSolidColor(CKTColor(255, 0, 0), kHalf, 0));
    OK(h.EndFillStyle());
    OK(h.BeginFillStyle(2));
    // A gradient stays open while its matrix and entries are written. The matrix needs a container
    // of its own, whereas the entries go straight into the gradient, here at 0 and at 1.
    OK(h.BeginLinearGradient(CKTGradient(1, 0, kZero), 0));
    d.Open(DKMContainerId("matrix"));
    OK(h.WriteMatrix(CKTMatrix(kOne, kZero, kZero, kOne, kTen, kFive)));
    d.Close(DKMContainerId("matrix"));
    OK(h.WriteGradientEntry(kZero, CKTColor(0, 0, 255), kOne));
    OK(h.WriteGradientEntry(kOne, CKTColor(0, 255, 0), kHalf));
    OK(h.EndLinearGradient());
    OK(h.EndFillStyle());
    OK(h.BeginFillStyle(3));
    OK(h.BeginRadialGradient(CKTGradient(0, 1, kHalf), 0));
    OK(h.WriteGradientEntry(kZero, CKTColor(1, 2, 3), kOne));
    OK(h.WriteGradientEntry(kOne, CKTColor(3, 2, 1), kHalf));
    OK(h.EndRadialGradient());
    OK(h.EndFillStyle());
    OK(h.BeginFillStyle(4));
    OK(h.BeginBitmapFill("bitmap.png", true));
    OK(h.EndBitmapFill());
    OK(h.EndFillStyle());
    d.Close(DKMContainerId("fills"));
    d.Open(DKMContainerId("strokes"));
    // One default record serves the seven stroke kinds, so they differ just by the arguments of
    // their own Begin operations.
    const CDKMStrokeAttr stroke;
    OK(h.BeginStrokeStyle(1));
    OK(h.BeginSolidStroke(stroke, 0));
    // The paint of a solid stroke is a fill nested in its own container, written with the same
    // WriteSolidColor as a fill style. The width follows after that container is closed: constant
    // for this stroke, a pair of markers for the dashed one.
    d.Open(DKMContainerId("fill"));
    OK(h.WriteSolidColor(CKTColor(0, 0, 0), kOne, 0));
    d.Close(DKMContainerId("fill"));
    OK(h.WriteConstantWidth(kHalf, kOne));
    OK(h.EndSolidStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(2));
    OK(h.BeginDashedStroke(stroke, kFive, kTen));
    OK(h.BeginVariablePointWidth());
    OK(h.WriteWidthMarker(kZero, kHalf, kHalf, 0));
    OK(h.WriteWidthMarker(kOne, kOne, kZero, 1));
    OK(h.EndVariablePointWidth());
    OK(h.EndDashedStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(3));
    OK(h.BeginDottedStroke(stroke, kFive));
    OK(h.EndDottedStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(4));
    OK(h.BeginHatchedStroke(stroke, DKMHatchBlock{1, 1, 1, 1, 1, 1}));
    OK(h.EndHatchedStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(5));
    OK(h.BeginRaggedStroke(stroke, 1, 1, 1));
    OK(h.EndRaggedStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(6));
    OK(h.BeginStippleStroke(stroke, 1, 1, 1));
    OK(h.EndStippleStroke());
    OK(h.EndStrokeStyle());
    OK(h.BeginStrokeStyle(7));
    OK(h.BeginPaintBrushStroke(stroke, 1));
    OK(h.EndPaintBrushStroke());
    OK(h.EndStrokeStyle());
    d.Close(DKMContainerId("strokes"));
    d.Open(DKMContainerId("edges"));
    // This edge passes null as its fourth argument and gets its geometry from the move, line,
    // curve and cubic calls below. The second edge does the reverse: it passes a ready string and
    // makes no drawing calls.
    OK(h.BeginEdge(1, 0, 1, nullptr, nullptr));
    const int32_t x0 = 0, y0 = 0, x1 = 2560, y1 = 1280, cx = 128, cy = -64;
    OK(h.EdgesMoveTo(x0, y0));
    OK(h.EdgesLineTo(x1, y0, false, true, false, false));
    OK(h.EdgesCurveTo(cx, cy, x1, y1, false, false, true, false));
    OK(h.CubicsMoveTo(x0, y0));
    // The anchor is passed by address, so it needs variables rather than literals. The same pair
    // goes to the begin and the end of the group.
    int32_t anchorX = 10, anchorY = 20;
    OK(h.CubicsBeginGroup(x0, y0, cx, cy, x1, y1, &anchorX, &anchorY));
    OK(h.CubicsPoint(x1, y0, true, false));
    OK(h.CubicsEndGroup(&anchorX, &anchorY));
    OK(h.EndEdge());
    OK(h.BeginEdge(0, 1, 0, "!0 0|200 0", nullptr));
    OK(h.EndEdge());
    d.Close(DKMContainerId("edges"));
    OK(h.EndDOMShape());

    OK(h.BeginDOMOvalObject(kTen, kFive, kZero, kZero, element, true, kZero, kZero, kZero));
    OK(h.EndDOMOvalObject());
    OK(h.BeginDOMRectangleObject(kTen, kFive, kZero, kZero, element, false, kOne, kOne, kOne, kOne));
    OK(h.EndDOMRectangleObject());
    OK(h.BeginDOMGradientMesh(element, 0, 0, 10, 10));
    OK(h.EndDOMGradientMesh());
}

void Instances(Document& d) {
    IDKMHandler& h = d.h();
    const CDKElementAttrs element;
    const CDKAccessAttribGroup access;
    CKTMatrix3D matrix;
    // Builds an identity matrix: in a four by four layout the diagonal lies at indices 0, 5, 10
    // and 15, which are the multiples of 5.
    for (int k = 0; k < CKTMatrix3D::kValueCount; ++k) matrix.values[k] = k % 5 == 0 ? 1.0 : 0.0;
    OK(h.BeginDOMSymbolInstance2("Symbol 1", access, element, 0, 0, &matrix, kZero, kZero, kZero,
                                 kZero, kZero, kZero, 0, 0, false, false, nullptr, nullptr, true,
                                 false, true));
    // While the instance is open its parts follow one another, each in its own container: matrix,
    // transformation point, colour and filters. The matte colour is written directly into the
    // instance, without a container.
    d.Open(DKMContainerId("matrix"));
    OK(h.WriteMatrix(CKTMatrix()));
    d.Close(DKMContainerId("matrix"));
    d.Open(DKMContainerId("transformationPoint"));
    OK(h.WritePoint(kFive, kTen));
    d.Close(DKMContainerId("transformationPoint"));
    d.Open(DKMContainerId("color"));
    OK(h.WriteColor(CKTColor(1, 2, 3), kHalf, kOne, kOne, kOne, kOne, kOne, kZero, kZero, kZero,
                    kZero));
    d.Close(DKMContainerId("color"));
    d.Open(DKMContainerId("filters"));
    const CDKMFilterCommon filter;
    OK(h.WriteAdjustColorFilter(kZero, kZero, kZero, kZero, true));
    OK(h.WriteBlurFilter(filter));
    OK(h.WriteBevelFilter(filter, CKTColor(255, 255, 255), CKTColor(0, 0, 0), kFive, kFive, kOne,
                          kOne, 1));
    OK(h.WriteDropShadowFilter(filter, CKTColor(0, 0, 0), kHalf, kFive, kFive, false, false));
    OK(h.WriteGlowFilter(filter, CKTColor(255, 0, 0), kOne, false));
    // The gradient filters are Begin and End pairs because their entries nest inside them, through
    // the same WriteGradientEntry as the fills. The filters above are complete in a single Write
    // call.
    OK(h.BeginGradientBevelFilter(filter, CDKGradientFilterExtras()));
    OK(h.WriteGradientEntry(kZero, CKTColor(0, 0, 0), kOne));
    OK(h.WriteGradientEntry(kOne, CKTColor(255, 0, 0), kHalf));
    OK(h.EndGradientBevelFilter());
    OK(h.BeginGradientGlowFilter(filter, CDKGradientFilterExtras()));
    OK(h.WriteGradientEntry(kZero, CKTColor(0, 0, 0), kOne));
    OK(h.WriteGradientEntry(kOne, CKTColor(0, 255, 0), kHalf));
    OK(h.EndGradientGlowFilter());
    d.Close(DKMContainerId("filters"));
    OK(h.WriteMatteColor(CKTColor(0, 0, 0), kHalf));
    OK(h.EndDOMSymbolInstance2());
    OK(h.BeginDOMBitmapInstance("bitmap.png", element));
    OK(h.EndDOMBitmapInstance());
    OK(h.BeginDOMCompiledClipInstance("clip", access, element, 1, 0, true));
    OK(h.EndDOMCompiledClipInstance());
    OK(h.BeginDOMVideoInstance("video", element, true, 0, 0, 100, 100));
    OK(h.EndDOMVideoInstance());
    OK(h.BeginDOMThreeDObject(element, 0, 0, 10, 10, 0, nullptr, kZero, kZero, kZero, kZero, kZero,
                              kZero));
    OK(h.EndDOMThreeDObject());
    OK(h.WriteDOMSoundInstance("sound.wav"));
    OK(h.WriteDOMFontInstance("Font 1"));
    // A group holds further elements in its "members" container, so a shape can be nested here
    // just as it is placed directly in a frame.
    OK(h.BeginDOMGroup(element));
    d.Open(DKMContainerId("members"));
    OK(h.BeginDOMShape(element, false, false));
    OK(h.EndDOMShape());
    d.Close(DKMContainerId("members"));
    OK(h.EndDOMGroup());
}

void Texts(Document& d) {
    IDKMHandler& h = d.h();
    CDKMDOMTextAbstract field;
    field.width = CKTReal(100.0);
    field.height = CKTReal(20.0);
    const CDKAccessAttribGroup access;
    // The static, input and dynamic texts begin with the numbered operation but end with the one
    // without a number. The TLF text below keeps its number at both ends.
    OK(h.BeginDOMStaticText2(field, access, 0, true));
    d.Open(DKMContainerId("textRuns"));
    OK(h.BeginDOMTextRun());
    d.Open(DKMContainerId("characters"));
    // Character data holding markup signs: the "<" and "&" have to come out escaped, or the
    // document is no longer well formed.
    OK(h.WriteCharacters("a < b & c", -1));
    d.Close(DKMContainerId("characters"));
    d.Open(DKMContainerId("textAttrs"));
    OK(h.WriteDOMTextAttrs(true, 0, true, false, 0, "Arial", nullptr, CKTColor(0, 0, 0), kOne, kZero,
                           false, kZero, kZero, kZero, kZero, kZero, CKTReal(12.0), 0, nullptr,
                           nullptr, false, false));
    d.Close(DKMContainerId("textAttrs"));
    OK(h.EndDOMTextRun());
    d.Close(DKMContainerId("textRuns"));
    OK(h.EndDOMStaticText());
    OK(h.BeginDOMInputText2(field, access, 10, false, true, "v", false, 0));
    OK(h.EndDOMInputText());
    OK(h.BeginDOMDynamicText2(field, access, true, false, false, nullptr, true, 0));
    OK(h.EndDOMDynamicText());
    const CDKElementAttrs element;
    OK(h.BeginDOMTLFText2(element, 0, 0, 100, 20, 0, nullptr, kZero, kZero, kZero, kZero, kZero,
                          kZero, nullptr, nullptr, false, false));
    d.Open(DKMContainerId("markup"));
    // The text is markup in itself. It is a complete, self-closing element that declares its own
    // namespace, so it leaves the surrounding document well formed when it is inserted as it
    // stands.
    OK(h.WriteRawText("<TextFlow xmlns=\"http://ns.adobe.com/textLayout/2008\"/>", -1));
    d.Close(DKMContainerId("markup"));
    d.Open(DKMContainerId("markupElements"));
    OK(h.BeginMarkupElement(nullptr, 1, 0));
    OK(h.EndMarkupElement());
    d.Close(DKMContainerId("markupElements"));
    d.Open(DKMContainerId("tlfFonts"));
    OK(h.WriteTLFFont("Arial", "ArialMT", false, true));
    d.Close(DKMContainerId("tlfFonts"));
    OK(h.EndDOMTLFText2());
}

TEST(DKMWriterHandlerDocuments, ADrawingDocument) {
    // Comes before the Document, whose constructor already calls the library's suites to create
    // the file and the writer.
    client_test::BindLibrary();
    Document d;
    IDKMHandler& h = d.h();
    CDKDocumentAttributes3 attributes("2.2");
    attributes.width = CKTReal(640.0, "640");
    OK(h.BeginDOMDocument3(attributes, CDKAccessAttribGroup()));
    d.Open(DKMContainerId("timelines"));
    OK(h.BeginDOMTimeline2("Scene 1", 0, nullptr, nullptr));
    d.Open(DKMContainerId("layers"));
    OK(h.BeginDOMLayer("Layer 1", CKTColor(0x4F, 0x80, 0xFF), -1, false, 0, 0, true, false, false,
                       true, kOne, kOne, true, nullptr, false, false, false, 100));
    d.Open(DKMContainerId("frames"));
    OK(h.BeginDOMFrame(CDKFrameAttributes()));
    d.Open(DKMContainerId("elements"));
    // A failed OK inside a helper returns from that helper alone. Without this wrapper the test
    // would go on writing into a shape or container left half open, and later failures would hide
    // the first one.
    ASSERT_NO_FATAL_FAILURE(Shapes(d));
    ASSERT_NO_FATAL_FAILURE(Instances(d));
    ASSERT_NO_FATAL_FAILURE(Texts(d));
    OK(h.BeginDOMShape(CDKElementAttrs(), false, false));
    // This shape takes its geometry from paths instead of edges, with real coordinates where the
    // edges take integers. The drawing commands need both the path and its path data open, hence
    // the two Begin calls before the first move.
    d.Open(DKMContainerId("paths"));
    OK(h.BeginPath(nullptr, 0));
    OK(h.BeginPathData());
    OK(h.PathMoveTo(kZero, kZero, false));
    OK(h.PathLineTo(kTen, kZero, 0, false));
    OK(h.PathQuadCurveTo(kTen, kTen, kZero, kTen, true, false));
    OK(h.PathCubicCurveTo(kOne, kOne, kFive, kFive, kTen, kTen, true, true));
    OK(h.PathClosePath());
    OK(h.EndPathData());
    OK(h.EndPath());
    d.Close(DKMContainerId("paths"));
    OK(h.EndDOMShape());
    d.Close(DKMContainerId("elements"));
    OK(h.EndDOMFrame());
    d.Close(DKMContainerId("frames"));
    OK(h.EndDOMLayer());
    d.Close(DKMContainerId("layers"));
    OK(h.EndDOMTimeline2());
    d.Close(DKMContainerId("timelines"));
    // The swatches sit three containers deep, beside the timelines rather than inside them, so the
    // timelines are closed first. The three are closed again from the inside out.
    d.Open(DKMContainerId("swatchLists"));
    d.Open(DKMContainerId("swatchList"));
    d.Open(DKMContainerId("swatches"));
    OK(h.BeginSolidSwatchItem(CKTColor(255, 128, 0), kOne, kFive, kFive, kFive, 1, "orange"));
    OK(h.EndSolidSwatchItem());
    OK(h.BeginLinearGradientSwatchItem(1, 0, 2, "linear"));
    OK(h.EndLinearGradientSwatchItem());
    OK(h.BeginRadialGradientSwatchItem(0, 1, kHalf, 3, "radial"));
    OK(h.EndRadialGradientSwatchItem());
    d.Close(DKMContainerId("swatches"));
    d.Close(DKMContainerId("swatchList"));
    d.Close(DKMContainerId("swatchLists"));
    d.Open(DKMContainerId("paintbrushdefinitions"));
    OK(h.Writepaintbrushdefinition(1, "shape=round"));
    d.Close(DKMContainerId("paintbrushdefinitions"));
    OK(h.EndDOMDocument3());
    ExpectAccepted(d, {"DOMDocument", "DOMShape", "Edge", "LinearGradient", "HatchedStroke",
                       "PaintBrushStroke", "ConstantWidth", "WidthMarker", "DOMSymbolInstance",
                       "BevelFilter", "DOMStaticText", "DOMTextRun", "DOMTLFText", "TLFFont",
                       "Path", "SolidSwatchItem", "paintbrushdefinition"});
}

TEST(DKMWriterHandlerDocuments, LibraryItemsAndPublishing) {
    client_test::BindLibrary();
    Document d;
    IDKMHandler& h = d.h();
    OK(h.BeginDOMDocument2(CDKDocumentAttributes2("2.1"), CDKAccessAttribGroup()));
    d.Open(DKMContainerId("folders"));
    // The same item record describes the folder and, further down, the font, which adds its own
    // arguments to it.
    CDKMDOMItem folder("Folder 1", false, false, false, false, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, 0, 0, false);
    OK(h.BeginDOMFolderItem(folder, true));
    OK(h.EndDOMFolderItem());
    d.Close(DKMContainerId("folders"));
    d.Open(DKMContainerId("fonts"));
    OK(h.BeginDOMFontItem2(folder, "Arial", 1, true, false, false, CKTReal(12.0), 0, false, false,
                           nullptr, nullptr, -1));
    OK(h.EndDOMFontItem());
    d.Close(DKMContainerId("fonts"));
    d.Open(DKMContainerId("media"));
    // Shared by the bitmap, sound, video and compiled clip items, so the four carry the same name
    // and differ in the arguments of their own operations.
    const CDKMDOMMediaItem media("bitmap.png");
    OK(h.BeginDOMBitmapItem(media, true, false, 80, false, 0, 0, "bitmap.png", "M 1.dat", 0, 0,
                            100, 100, false));
    OK(h.EndDOMBitmapItem());
    OK(h.BeginDOMSoundItem(media, "s.wav", "M 2.dat", nullptr, 0, 100, 0, 0, 10, false, 0, 0,
                           false, 0, 0));
    OK(h.EndDOMSoundItem());
    OK(h.BeginDOMVideoItem(media, "v.flv", "M 3.dat", 0, CKTReal(24.0), kOne, 8, kOne, 320, 240,
                           kTen, false, false, nullptr, nullptr));
    OK(h.WriteVideoDataHRefs("M 3.dat"));
    OK(h.EndDOMVideoItem());
    OK(h.BeginDOMCompiledClipItem(media, CDKItemPropsAtts(10, 3), 10, 3, nullptr, nullptr, 0, 0, 0,
                                  0, false, nullptr));
    // The clip item stays open around two siblings: the Swc with its class definitions, and the
    // SwcItem with its asset map, includes and export-after lists. Each list is a container that
    // must be closed before the next one opens.
    OK(h.BeginSwc("key", "lib.swc"));
    d.Open(DKMContainerId("classDefinitions"));
    OK(h.WriteClassDefinition("mx.A"));
    d.Close(DKMContainerId("classDefinitions"));
    OK(h.EndSwc());
    OK(h.BeginSwcItem("a", nullptr, 1, true, nullptr, nullptr));
    d.Open(DKMContainerId("assetMap"));
    OK(h.BeginAssetMapItem("k"));
    OK(h.EndAssetMapItem());
    d.Close(DKMContainerId("assetMap"));
    d.Open(DKMContainerId("includesList"));
    OK(h.BeginIncludesItem("inc", nullptr, 0, false, nullptr, nullptr));
    OK(h.EndIncludesItem());
    d.Close(DKMContainerId("includesList"));
    d.Open(DKMContainerId("exportAfterList"));
    OK(h.BeginExportAfterItem("after", nullptr, 0, false, nullptr, nullptr));
    OK(h.EndExportAfterItem());
    d.Close(DKMContainerId("exportAfterList"));
    OK(h.EndSwcItem());
    OK(h.EndDOMCompiledClipItem());
    d.Close(DKMContainerId("media"));
    d.Open(DKMContainerId("symbols"));
    OK(h.WriteInclude2("Symbol 1.xml", 0, true, nullptr, 0));
    d.Close(DKMContainerId("symbols"));
    d.Open(DKMContainerId("publishHistory"));
    OK(h.WritePublishItem(100, 200, false));
    d.Close(DKMContainerId("publishHistory"));
    // Written directly under the document, without a container. The "&" in one of its texts must
    // be escaped for xmllint to accept the result.
    OK(h.WritePrinterSettings(360, 400, 360, 360, 180, false, true, false, CKTReal(50.0), 1, 1, false, 3, 1,
                              "m&d", nullptr));
    d.Open(DKMContainerId("externalZPD"));
    OK(h.BeginPrivateDataItem("owner", 1));
    OK(h.WriteExternal("ext.dat"));
    OK(h.EndPrivateDataItem());
    d.Close(DKMContainerId("externalZPD"));
    OK(h.EndDOMDocument2());
    ExpectAccepted(d, {"DOMDocument", "DOMFolderItem", "DOMFontItem", "DOMBitmapItem",
                       "DOMSoundItem", "DOMVideoItem", "VideoDataHRefs", "DOMCompiledClipItem",
                       "Include", "PublishItem", "PrivateDataItem", "External", "Swc", "ClassDefinition", "SwcItem", "AssetMapItem",
                       "IncludesItem", "ExportAfterItem", "PrinterSettings"});
}

TEST(DKMWriterHandlerDocuments, ASymbolWithScriptsEasesMorphsAndIK) {
    client_test::BindLibrary();
    Document d;
    IDKMHandler& h = d.h();
    CDKMDOMItem item;
    item.name = "Symbol 1";
    // The root here is a symbol item instead of a document. Its timeline stands in the singular
    // "timeline" container and uses the unnumbered timeline operations, which take one argument
    // fewer than the numbered form in the drawing test.
    OK(h.BeginDOMSymbolItem2(item, 0, kZero, kZero, kZero, kZero, 0, true, 1, false, false,
                             DKMPointBlock{256, 512}, nullptr));
    d.Open(DKMContainerId("timeline"));
    OK(h.BeginDOMTimeline("Symbol 1", 0, nullptr));
    d.Open(DKMContainerId("layers"));
    OK(h.BeginDOMLayer("Layer 1", CKTColor(0, 0, 0), -1, false, 0, 0, true, false, false, true, kOne,
                       kOne, true, nullptr, false, false, false, 100));
    d.Open(DKMContainerId("frames"));
    OK(h.BeginDOMFrame(CDKFrameAttributes()));
    OK(h.BeginActionscript("1", nullptr, nullptr));
    d.Open(DKMContainerId("script"));
    // The text contains the mark that ends a CDATA section. Written unsplit, the section would
    // close at that point, and the real end mark would then stand in plain character data, where
    // XML forbids it.
    OK(h.WriteCDATA("stop(); // ]]> inside", -1));
    d.Close(DKMContainerId("script"));
    OK(h.EndActionscript());
    OK(h.BeginFramescript("AS3", nullptr, nullptr, "f.as"));
    OK(h.EndFramescript());
    OK(h.BeginSoundEnvelope());
    CDKSoundEnvelopePointAttrs point;
    // One record is refilled for eight points, so fields not set here keep their defaults. Round
    // 3, for example, writes mark44 as 3000 and level1 as 3, while level0 stays at 32768.
    for (uint32_t i = 0; i < 8; ++i) {
        point.mark44 = i * 1000;
        point.level0 = 32768;
        point.level1 = i;
        OK(h.WriteSoundEnvelopePoint(point));
    }
    OK(h.EndSoundEnvelope());
    OK(h.BeginMorphShape(10, 1));
    d.Open(DKMContainerId("morphSegments"));
    OK(h.BeginMorphSegment({256, 256}, {512, 512}, 0, 1, 2, 3));
    OK(h.WriteMorphCurves({1, 2}, {3, 4}, {5, 6}, {7, 8}, true));
    OK(h.EndMorphSegment());
    d.Close(DKMContainerId("morphSegments"));
    d.Open(DKMContainerId("morphHintsList"));
    OK(h.WriteMorphHint({0, 0}, {256, 256}, 1));
    d.Close(DKMContainerId("morphHintsList"));
    OK(h.EndMorphShape());
    d.Open(DKMContainerId("tweens"));
    // The ease takes its points through WritePoint, the operation that also writes an instance's
    // transformation point, here from 0, 0 to 1, 1.
    OK(h.BeginCustomEase(5));
    OK(h.WritePoint(kZero, kZero));
    OK(h.WritePoint(kOne, kOne));
    OK(h.EndCustomEase());
    d.Close(DKMContainerId("tweens"));
    CDKIKTree tree;
    tree.name = "Armature";
    tree.exportType = 1;
    tree.connectionIndices = "0";
    tree.physicsEnabled = true;
    OK(h.BeginIKTree(tree));
    CDKIKNode node;
    node.name = "root";
    node.location.x = 2560;
    OK(h.BeginIKNode(node));
    d.Open(DKMContainerId("childNodes"));
    CDKIKNode child;
    // Angle brackets in a bone name, to be escaped like those in the shape's name.
    child.boneName = "b<1>";
    OK(h.BeginChildNode(child));
    d.Open(DKMContainerId("states"));
    OK(h.WriteState(CDKIKState()));
    d.Close(DKMContainerId("states"));
    OK(h.EndChildNode());
    d.Close(DKMContainerId("childNodes"));
    d.Open(DKMContainerId("pins"));
    OK(h.WritePin({256, 0}));
    d.Close(DKMContainerId("pins"));
    OK(h.EndIKNode());
    // The root node has ended, so these states belong to the tree and are written with
    // WriteIKState. The "states" container inside the child node has the same id but takes
    // WriteState.
    d.Open(DKMContainerId("states"));
    CDKIKState pose;
    pose.duration = 5;
    OK(h.WriteIKState(pose));
    d.Close(DKMContainerId("states"));
    CDKIKContour contour;
    contour.interior = true;
    contour.rectRight = 10;
    contour.rectBottom = 10;
    OK(h.BeginIKContour(contour));
    // Resets the record, so that the interior flag and the rectangle of the outer contour do not
    // carry over into the next one. The contained contour below changes just the orientation, from
    // 1 to 2.
    contour = CDKIKContour();
    contour.orientation = 1;
    OK(h.BeginNextContour(contour));
    d.Open(DKMContainerId("dataPoints"));
    OK(h.WriteDataPoint({0, 256}));
    d.Close(DKMContainerId("dataPoints"));
    OK(h.EndNextContour());
    contour.orientation = 2;
    // Both inner contours are written while the outer one is open, but they are siblings: the next
    // contour ends before the contained one begins.
    OK(h.BeginIKContainedContour(contour));
    OK(h.EndIKContainedContour());
    OK(h.EndIKContour());
    OK(h.EndIKTree());
    OK(h.EndDOMFrame());
    d.Close(DKMContainerId("frames"));
    OK(h.EndDOMLayer());
    d.Close(DKMContainerId("layers"));
    OK(h.EndDOMTimeline());
    d.Close(DKMContainerId("timeline"));
    OK(h.EndDOMSymbolItem2());
    ExpectAccepted(d, {"DOMSymbolItem", "Actionscript", "CustomEase", "MorphShape",
                       "MorphSegment", "MorphCurves", "MorphHint", "IKTree", "IKNode", "ChildNode",
                       "IKState", "IKContour", "NextContour", "IKContainedContour", "Pin",
                       "DataPoint", "SoundEnvelope", "Framescript"});
}

}  // namespace
}  // namespace orvl::client_tests
