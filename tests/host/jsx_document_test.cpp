// One JSX document written through suite 14 of the loaded library as a host
// does (Orvalis_GetAPI, a stream writer of the document-file suite), calling
// the entries of the suite, and accepted by xmllint. The table is tapped so
// that the test knows which entries the document called.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frame/io/host_fakes.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/jsx_writer_suite.h"
#include "support/external_tools.h"
#include "support/host_library.h"

namespace {

constexpr int kEntries = 219;
bool called[kEntries + 1];

// Entry K of a copy of the table: marks the call and forwards it.
template <int K, typename Fn>
struct Tap;
template <int K, typename... P>
struct Tap<K, TRSError* (*)(P...)> {
    static inline TRSError* (*original)(P...) = nullptr;
    static TRSError* Call(P... args) {
        called[K] = true;
        return original(args...);
    }
};

OrvalisJSXWriterSuite Tapped(const OrvalisJSXWriterSuite& s) {
    OrvalisJSXWriterSuite t = s;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)      \
    Tap<k, decltype(t.name)>::original = s.name;            \
    t.name = &Tap<k, decltype(t.name)>::Call;
#include "orvalis/jsx_writer_suite.def"
    return t;
}

#define OK(call) ASSERT_EQ((call), nullptr) << #call

constexpr int32_t kElements = 10, kFrame = 268, kTextRuns = 40, kCharacters = 4,
                  kTextAttrs = 39, kMarkup = 46, kMarkupElements = 47, kTlfFonts = 58,
                  kScript = 59, kMorphSegments = 25, kMorphHints = 24, kChildNodes = 50,
                  kStates = 51, kPins = 52, kDataPoints = 54, kTasks = 38, kPersistentData = 29,
                  kPublishHistory = 55, kSwcCache = 36, kClassDefinitions = 5, kIncludes = 19,
                  kAssetMap = 1, kExportAfter = 45, kPrivateData = 57, kExternalZPD = 56,
                  kSymbols = 37, kTLFText = 335, kTextFlow = 353, kParagraph = 355, kSpan = 356;

class JSXDocumentHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
        files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
        const auto* jsx = lib.suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(jsx, nullptr);
        s = Tapped(*jsx);
        std::memset(called, 0, sizeof called);
        ASSERT_EQ(files->CreateDKMFile(&doc), nullptr);
        ASSERT_EQ(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
        EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
    }
    std::string Close() {
        EXPECT_EQ(files->CloseDocumentWriter(doc, w), nullptr);
        return stream.data;
    }

    HostLibrary lib;
    const OrvalisDKMFileSuite* files = nullptr;
    OrvalisJSXWriterSuite s{};
    OrvalisDKMFile* doc = nullptr;
    OrvalisWriter* w = nullptr;
    fake::OutStream stream;
};

TEST_F(JSXDocumentHostTest, OneDocumentOverTheSuiteIsWellFormed) {
    const TaggedReal zero{0, 0, 0, nullptr}, one{1, 0, 0, nullptr}, two{2, 0, 0, nullptr},
        twenty{20, 0, 0, nullptr}, hundred{100, 0, 0, nullptr}, angle{30, 0, 0, nullptr};
    static const double kMatrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const char* const guid = "0123abcd-4567-89AB-cdef-0123456789ab";

    // Frame entries and properties.
    OK(s.OnError(w, 1, nullptr));
    OK(s.SetParser(w, nullptr));
    const uint32_t indent = 2;
    OK(s.SetExportProperty(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &indent));
    uint32_t read = 0;
    void* slot = &read;
    OK(s.GetExportProperty(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &slot));
    EXPECT_EQ(read, 2u);

    OK(s.BeginElementById(w, kFrame));

    // Sound, scripts, motion and inverse kinematics in a frame.
    OK(s.BeginSoundEnvelope(w));
    OK(s.WriteSoundEnvelopePoint(w, 0, 32768, 32768));
    OK(s.EndSoundEnvelope(w));
    OK(s.BeginActionscript(w, nullptr, nullptr, nullptr));
    OK(s.BeginElementById(w, kScript));
    OK(s.WriteCDATA(w, "stop();", 0));
    OK(s.EndElementById(w, kScript));
    OK(s.EndActionscript(w));
    OK(s.BeginFramescript(w, "javascript", nullptr, nullptr, nullptr));
    OK(s.BeginElementById(w, kScript));
    OK(s.WriteCDATA(w, "this.stop();", 0));
    OK(s.EndElementById(w, kScript));
    OK(s.EndFramescript(w));
    OK(s.BeginMorphShape(w, 10, 1));
    OK(s.BeginElementById(w, kMorphSegments));
    OK(s.BeginMorphSegment(w, 256, 256, 512, 512, 0, -1, 1, -1));
    OK(s.BeginMorphCurves(w, 0, 0, 256, 0, 0, 256, 256, 256, 1));
    OK(s.EndMorphCurves(w));
    OK(s.EndMorphSegment(w));
    OK(s.EndElementById(w, kMorphSegments));
    OK(s.BeginElementById(w, kMorphHints));
    OK(s.WriteMorphHint(w, 0, 0, 256, 256, 1));
    OK(s.EndElementById(w, kMorphHints));
    OK(s.EndMorphShape(w));
    OK(s.BeginIKTree(w, "Armature_1", "tree", 1, 0, "0,1", nullptr, 0));
    OK(s.BeginIKNode(w, 0, "root", "bone", 256, 256, 2, 0, nullptr, nullptr, nullptr, &hundred,
                     1, 0, &zero, &zero, 0, 0, &zero, &zero, 0, 0, &zero, &zero, &zero, &zero, 0,
                     0, &twenty, 1, guid));
    OK(s.BeginElementById(w, kChildNodes));
    OK(s.BeginChildNode(w, 0, "child", nullptr, 0, 0, 2, 0, nullptr, nullptr, nullptr,
                        &hundred, 1, 0, &zero, &zero, 0, 0, &zero, &zero, 0, 0, &zero, &zero,
                        &zero, &zero, 512, 512, &zero, -1, nullptr));
    OK(s.EndChildNode(w));
    OK(s.EndElementById(w, kChildNodes));
    OK(s.BeginElementById(w, kStates));
    OK(s.WriteIKState(w, 10, 0, 0, &one, &zero, &zero, &zero, &zero, &zero, 1));
    OK(s.WriteState(w, 0, 5, -5, &zero, &one, &one, &zero, &zero, &zero, 0));
    OK(s.EndElementById(w, kStates));
    OK(s.BeginElementById(w, kPins));
    OK(s.WritePin(w, 256, 512));
    OK(s.EndElementById(w, kPins));
    OK(s.BeginElementById(w, kDataPoints));
    OK(s.WriteDataPoint(w, 768, 1024));
    OK(s.EndElementById(w, kDataPoints));
    OK(s.EndIKNode(w));
    OK(s.BeginIKContour(w, 1, 0, 0, 0, 10, 10, 0, 0, 0));
    OK(s.BeginNextContour(w, 0, 1, 0, 0, 5, 5, 1, 0, 0));
    OK(s.EndNextContour(w));
    OK(s.BeginIKContainedContour(w, 0, 2, 1, 1, 2, 2, 0, 1, 1));
    OK(s.EndIKContainedContour(w));
    OK(s.EndIKContour(w));
    OK(s.EndIKTree(w));

    // Instances, objects and text on the frame.
    OK(s.BeginElementById(w, kElements));
    OK(s.BeginDOMSymbolInstance(w, "Symbol 1", 0, "sym", 2, 11, 0, kMatrix3D, &angle, &zero,
                                &zero, &zero, &zero, &zero, 1, 0, 0, 0, nullptr, nullptr, 0, 1,
                                1, "acc", nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, guid, 0, 3, 1));
    OK(s.EndDOMSymbolInstance(w));
    OK(s.BeginDOMComponentInstance(w, "Component 1", 0, nullptr, 2, 2, 0, nullptr, &zero, &zero,
                                   &zero, &zero, &zero, &zero, 0, 0, 2, 0, nullptr, nullptr, 0,
                                   1, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, nullptr,
                                   0, 7));
    OK(s.EndDOMComponentInstance(w));
    OK(s.BeginDOMCompiledClipInstance(w, "Clip 1", "clip", 0, nullptr, nullptr, nullptr, 0, 0,
                                      0, 1, 0, 0, 0, 0, nullptr, 0, 2));
    OK(s.EndDOMCompiledClipInstance(w));
    OK(s.BeginDOMBitmapInstance(w, "Bitmap 1", nullptr, 0, 0, 0, 0, nullptr, 0));
    OK(s.EndDOMBitmapInstance(w));
    OK(s.BeginDOMVideoInstance(w, "Video 1", nullptr, 0, 0, 0, 0, nullptr, 0, 1, 0, 0, 160,
                               120));
    OK(s.EndDOMVideoInstance(w));
    OK(s.BeginDOMVideoDeprecatedInstance(w, "Old video", nullptr, 0, 0, 0, 0, nullptr, 0));
    OK(s.EndDOMVideoDeprecatedInstance(w));
    OK(s.BeginDOMGradientMesh(w, "mesh", 0, 0, 0, 0, nullptr, 0, 0, 0, 100, 100));
    OK(s.BeginElementById(w, 61));  // gradientMeshXML
    OK(s.WriteRawText(w, "<mesh rows=\"2\"/>", 0));
    OK(s.EndElementById(w, 61));
    OK(s.EndDOMGradientMesh(w));
    OK(s.BeginDOMThreeDObject(w, nullptr, 0, 0, 0, 0, guid, 0, 0, 0, 50, 50, 11, kMatrix3D,
                              &angle, &zero, &zero, &zero, &zero, &zero));
    OK(s.EndDOMThreeDObject(w));
    OK(s.WriteDOMSoundInstance(w, "Sound 1"));
    OK(s.WriteDOMFontInstance(w, "Font 1"));

    const TaggedReal width{120, 0, 0, nullptr}, height{40, 0, 0, nullptr};
    OK(s.BeginDOMStaticText2(w, &width, &height, "static", 0, &zero, &zero, 0, 3, &zero, &zero,
                             nullptr, 0, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, 0,
                             nullptr, 0, 1));
    OK(s.BeginElementById(w, kTextRuns));
    OK(s.BeginDOMTextRun(w));
    OK(s.BeginElementById(w, kCharacters));
    OK(s.WriteCharacters(w, "Hello & <goodbye>", 0));
    OK(s.EndElementById(w, kCharacters));
    OK(s.BeginElementById(w, kTextAttrs));
    const TaggedReal size{24, 0, 0, nullptr};
    OK(s.WriteDOMTextAttrs(w, 1, 1, 1, 1, 0, "Arial", nullptr, 255, 0, 0, &one, &zero, 0, &zero,
                           &zero, &two, &zero, &zero, &size, -1, nullptr, nullptr, 0, 0));
    OK(s.EndElementById(w, kTextAttrs));
    OK(s.EndDOMTextRun(w));
    OK(s.EndElementById(w, kTextRuns));
    OK(s.EndDOMStaticText(w));
    OK(s.BeginDOMStaticText(w, nullptr, nullptr, nullptr, 0, &zero, &zero, 1, 3, &zero, &zero,
                            nullptr, 1, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, 0,
                            nullptr, 0));
    OK(s.EndDOMStaticText(w));
    OK(s.BeginDOMDynamicText2(w, &width, &height, "dynamic", 0, &zero, &zero, 0, 3, &zero, &zero,
                              nullptr, 1, 1, 0, "v", 0, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1,
                              0, 0, 0, 0, nullptr, 0, 0));
    OK(s.EndDOMDynamicText(w));
    OK(s.BeginDOMDynamicText(w, &width, &height, nullptr, 0, &zero, &zero, 0, 3, &zero, &zero,
                             nullptr, 1, 0, 0, nullptr, 0, 0, nullptr, nullptr, nullptr, 0, 0, 0,
                             1, 0, 0, 0, 0, nullptr, 0));
    OK(s.EndDOMDynamicText(w));
    OK(s.BeginDOMInputText2(w, &width, &height, "input", 0, &zero, &zero, 0, 3, &zero, &zero,
                            nullptr, 10, 1, 1, nullptr, 0, 3, nullptr, nullptr, nullptr, 0, 0, 0,
                            1, 0, 0, 0, 0, nullptr, 0, 0));
    OK(s.EndDOMInputText(w));
    OK(s.BeginDOMInputText(w, &width, &height, nullptr, 0, &zero, &zero, 0, 3, &zero, &zero,
                           nullptr, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, nullptr, 0, 0, 0, 1,
                           0, 0, 0, 0, nullptr, 0));
    OK(s.EndDOMInputText(w));

    OK(s.BeginDOMTLFText(w, "tlf", 0, 0, 0, 0, guid, 0, 0, 0, 200, 100, 11, nullptr, &zero,
                         &zero, &zero, &zero, &zero, &zero, nullptr, nullptr, 0, 1));
    OK(s.BeginElementById(w, kMarkup));
    OK(s.BegintlfTextObject(w, 1, &twenty, 0, 1, &zero, &two, &two, &two, &two, 1, 0, 255, 255,
                            255, &one, 0, 0, 0, 0, &one, &one, 0, 1, 1, 0, 0, 0, 0, nullptr));
    OK(s.BeginElementById(w, kTextFlow));
    OK(s.BeginElementById(w, kParagraph));
    OK(s.BeginElementById(w, kSpan));
    OK(s.WriteCharacters(w, "TLF text", 0));
    OK(s.EndElementById(w, kSpan));
    OK(s.EndElementById(w, kParagraph));
    OK(s.EndElementById(w, kTextFlow));
    OK(s.EndtlfTextObject(w));
    OK(s.EndElementById(w, kMarkup));
    OK(s.BeginElementById(w, kMarkupElements));
    OK(s.BeginMarkupElement(w, guid, 0, 0));
    OK(s.EndMarkupElement(w));
    OK(s.EndElementById(w, kMarkupElements));
    OK(s.BeginElementById(w, kTlfFonts));
    OK(s.WriteTLFFont(w, "Arial", "ArialMT", 0, 1));
    OK(s.EndElementById(w, kTlfFonts));
    OK(s.EndDOMTLFText(w));

    // Paths and edges.
    OK(s.BeginPath(w, nullptr, 1, "outline"));
    OK(s.BeginPathData(w));
    OK(s.PathMoveTo(w, &one, &two, 0));
    OK(s.PathLineTo(w, &twenty, &two, 0, 0));
    OK(s.PathQuadCurveTo(w, &twenty, &twenty, &one, &twenty, 1, 0));
    OK(s.PathCubicCurveTo(w, &one, &one, &two, &two, &twenty, &twenty, 1, 0));
    OK(s.PathClosePath(w, &one, &two));
    OK(s.EndPathData(w));
    OK(s.EndPath(w));
    OK(s.BeginEdge(w, 1, 0, 1, nullptr, nullptr));
    OK(s.EdgesMoveTo(w, 0, 0));
    OK(s.EdgesLineTo(w, 2560, 0, 0, 1));
    OK(s.EdgesCurveTo(w, 2560, 2560, 0, 2560, 0, 1));
    OK(s.CubicsMoveTo(w, 0, 0));
    const int32_t ax = 0, ay = 0;
    OK(s.CubicsBeginGroup(w, 256, 0, 512, 256, 512, 512, &ax, &ay));
    OK(s.CubicsPoint(w, 512, 512, 1, 0));
    OK(s.CubicsEndGroup(w, &ax, &ay));
    OK(s.EndEdge(w));
    OK(s.EndElementById(w, kElements));
    OK(s.EndElementById(w, kFrame));

    // Project data, classes and private data.
    OK(s.BeginElementById(w, kSymbols));
    OK(s.WriteInclude(w, "Symbol 1.xml", 0, 1, "id-1", 1700000000));
    OK(s.EndElementById(w, kSymbols));
    OK(s.BeginElementById(w, kTasks));
    OK(s.WriteTask(w, "publish", "build();"));
    OK(s.EndElementById(w, kTasks));
    OK(s.BeginElementById(w, kPersistentData));
    OK(s.WritePD(w, "key", 1, "42"));
    OK(s.EndElementById(w, kPersistentData));
    OK(s.WritePrinterSettings(w, 360, 360, 360, 360, 180, 1, 1, 0, &hundred, 1, 1, 0, 3, 0,
                              nullptr, nullptr));
    OK(s.BeginElementById(w, kPublishHistory));
    OK(s.WritePublishItem(w, 1024, 1700000000, 0));
    OK(s.EndElementById(w, kPublishHistory));
    OK(s.BeginElementById(w, kSwcCache));
    OK(s.BeginSwc(w, "hash", "lib.swc"));
    OK(s.BeginSwcItem(w, "Button", "impl", 1, 1, nullptr, nullptr));
    OK(s.EndSwcItem(w));
    OK(s.EndSwc(w));
    OK(s.EndElementById(w, kSwcCache));
    OK(s.BeginElementById(w, kClassDefinitions));
    OK(s.BeginClassDefinition(w, "flash.display.MovieClip"));
    OK(s.EndClassDefinition(w));
    OK(s.EndElementById(w, kClassDefinitions));
    OK(s.BeginElementById(w, kIncludes));
    OK(s.BeginIncludesItem(w, "Inc", nullptr, 0, 0, nullptr, nullptr));
    OK(s.EndIncludesItem(w));
    OK(s.EndElementById(w, kIncludes));
    OK(s.BeginElementById(w, kAssetMap));
    OK(s.BeginAssetMapItem(w, "asset"));
    OK(s.EndAssetMapItem(w));
    OK(s.EndElementById(w, kAssetMap));
    OK(s.BeginElementById(w, kExportAfter));
    OK(s.BeginExportAfterItem(w, "After", nullptr, 2, 0, nullptr, nullptr));
    OK(s.EndExportAfterItem(w));
    OK(s.EndElementById(w, kExportAfter));
    OK(s.BeginElementById(w, kExternalZPD));
    OK(s.BeginPrivateDataItem(w, "tool", 1));
    OK(s.BeginExternal(w, "data.bin"));
    OK(s.EndExternal(w));
    OK(s.EndPrivateDataItem(w));
    OK(s.EndElementById(w, kExternalZPD));
    OK(s.BeginElementById(w, kPrivateData));
    OK(s.BeginNamespacedElement(w, "note", nullptr, "urn:example:notes", "n"));
    OK(s.EndNamespacedElement(w, "note", "urn:example:notes", "n"));
    OK(s.EndElementById(w, kPrivateData));

    const std::string text = Close();
    if (orvl::test::HaveXmllint()) {
        std::string report;
        // The stream writer's document declares no namespaces; the
        // namespaced element brings its own.
        EXPECT_TRUE(orvl::test::XmllintAccepts("<document>" + text + "</document>", report))
            << report << "\n" << text;
    }
    EXPECT_NE(text.find("<DOMSymbolInstance libraryItemName=\"Symbol 1\""), std::string::npos);
    EXPECT_NE(text.find("keepOnStage=\"true\" depth=\"3\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Framescript language=\"javascript\">"), std::string::npos) << text;
    EXPECT_NE(text.find("</tlfTextObject></markup>"), std::string::npos) << text;

    // The entries this document leaves out are those whose elements need the
    // fills, strokes, filters, colours, document structure and library
    // items.
    std::string missing;
    for (int k = 1; k <= kEntries; ++k)
        if (!called[k]) missing += " " + std::to_string(k);
    RecordProperty("entries_not_called", missing);
}

}  // namespace
