// One JSX document written through suite 14 of the loaded library as a host
// does (Orvalis_GetAPI, a stream writer of the document-file suite), calling
// every entry of the suite at least once: accepted by xmllint, and its
// verbose path data (outside the guide layer) replayed by node as the calls
// that made it. The table is tapped so that the test knows which entries the
// document called.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/jsx_writer_suite.h"
#include "support/external_tools.h"
#include "support/host_library.h"
#include "support/jsx_start_args.h"

namespace {

using orvltest::Real;

// Writes one large JSX document through a copy of the suite's function table in which each entry
// first notes that it was called. The fixture opens a writer on an in-memory stream, and its
// helper methods each write one region of the document, leaving the enclosing containers to the
// caller. The test strings them together in document order, closes the writer and only then
// inspects the text. It checks that the XML is well formed, that no listed entry was left out, and
// that the path data runs as script. The call flags are global, because plain function pointers
// can't carry state.
constexpr int kEntries = ORVALIS_JSX_WRITER_SUITE_SIZE - 1;
// Indexed directly by entry number, hence one slot more than the highest number.
bool called[kEntries + 1];

// Entry K of a copy of the table: marks the call and forwards it.
template <int K, typename Fn>
struct Tap;
// The table holds plain function pointers, so a tap can't capture anything. The entry number as a
// template parameter gives each entry its own function and its own stored original, even where two
// entries share a signature. Only entries returning a record pointer match; another return type
// would not compile, as the general template has no body.
template <int K, typename... P>
struct Tap<K, TRSError* (*)(P...)> {
    static inline TRSError* (*original)(P...) = nullptr;
    // The mark is set before forwarding, so an entry counts as called even when it returns an
    // error. The OK macro catches that case.
    static TRSError* Call(P... args) {
        called[K] = true;
        return original(args...);
    }
};

// Works on a copy because the library's own table is const. For each row of the entry list the
// macro stores the real function in the tap and then puts the tap's function in the copy, so calls
// through the copy are counted and still reach the library.
OrvalisJSXWriterSuite Tapped(const OrvalisJSXWriterSuite& s) {
    OrvalisJSXWriterSuite t = s;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)      \
    static_assert(k <= kEntries);                           \
    Tap<k, decltype(t.name)>::original = s.name;            \
    t.name = &Tap<k, decltype(t.name)>::Call;
#include "orvalis/jsx_writer_suite.def"
    return t;
}

// The suite's entry numbers, from its list.
std::vector<int> EntryNumbers() {
    // Taken from the entry list instead of counting up to the highest number, so a gap in the
    // numbering is not reported as a missing call.
    std::vector<int> all;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) all.push_back(k);
#include "orvalis/jsx_writer_suite.def"
    return all;
}

// Turns a record into text, with an empty string for success, so a failed comparison prints the
// code and severity and not just an address.
std::string Failure(const TRSError* e) {
    if (e == nullptr) return "";
    return "code " + std::to_string(e->code) + " severity " + std::to_string(e->severity);
}
// The fatal assertion returns from the enclosing function. That function must therefore return
// void, and its caller has to test for fatal failures itself.
#define OK(call) ASSERT_EQ(Failure(call), "") << #call

// Containers (ids 1..64) and elements (256 + index) of the DKM vocabulary.
constexpr int32_t kAssetMap = 1, kBitmapData = 3, kCharacters = 4, kClassDefinitions = 5,
                  kColor = 6, kEdges = 9, kElements = 10, kFills = 14, kFilters = 15,
                  kFolders = 16, kFonts = 17, kFrames = 18, kIncludes = 19, kLayers = 20,
                  kMatrix = 21, kMedia = 22, kMembers = 23, kMorphHints = 24,
                  kMorphSegments = 25, kPersistentData = 29, kStrokes = 32, kSwatchLists = 35,
                  kSwcCache = 36, kSymbols = 37, kTasks = 38, kTextAttrs = 39, kTextRuns = 40,
                  kTimelines = 42, kTransformationPoint = 43, kTweens = 44, kExportAfter = 45,
                  kMarkup = 46, kMarkupElements = 47, kCustomIcon = 48, kChildNodes = 50,
                  kStates = 51, kPins = 52, kDataPoints = 54, kPublishHistory = 55,
                  kExternalZPD = 56, kPrivateData = 57, kTlfFonts = 58, kScript = 59,
                  kGradientMesh = 61, kPaintBrushDefinitions = 63, kTextFlow = 353,
                  kParagraph = 355, kSpan = 356;

// The fifteen values every library item starts with, the five of a media
// item, the twelve of a symbol and the twenty-one of a component, at their
// defaults.
#define ITEM(name) \
    name, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0
#define MEDIA nullptr, 0, 0, 0, 0
// The name zero is declared further down, which works because the macro is expanded only where it
// is used. The commas do no harm inside OK, since the parentheses of the call keep them in one
// macro argument.
#define SYMBOL 2, &zero, &zero, &zero, &zero, 0, 0, 0, 0, 0, 0, 0
#define COMPONENT                                                                            \
    1, nullptr, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,     \
        nullptr, nullptr, nullptr, 0, nullptr, 0, 0, 0, 0

// The entries take reals by address, so the common values live here once and are shared by the
// calls.
const TaggedReal zero = Real(0), one = Real(1), two = Real(2), five = Real(5), ten = Real(10),
                 twenty = Real(20), hundred = Real(100), half = Real(0.5), angle = Real(30);
// The identity matrix, sixteen values long.
const double kMatrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const char* const guid = "0123abcd-4567-89AB-cdef-0123456789ab";

// Holds one document and one open writer per test. The stream is a member so that it outlives the
// writer that writes to it.
class JSXDocumentHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
        files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
        const auto* jsx = lib.suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(jsx, nullptr);
        // From here on the test calls the suite through s, never through the library's own table,
        // or the calls would go uncounted.
        s = Tapped(*jsx);
        // The flags are global and would otherwise carry over from an earlier test. They are
        // cleared before the first call through the taps.
        std::memset(called, 0, sizeof called);
        ASSERT_EQ(files->CreateDKMFile(&doc), nullptr);
        ASSERT_EQ(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0), nullptr);
    }
    void TearDown() override {
        // The document has to go before Terminate shuts the library down. The writer is expected
        // to be closed by then, through Close.
        EXPECT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
        EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
    }
    // Closes first and reads afterwards, so the returned text is the finished output. The writer
    // handle is dead after this call, so nothing more can be written.
    std::string Close() {
        EXPECT_EQ(files->CloseDocumentWriter(doc, w), nullptr);
        return stream.data;
    }

    // Folders, fonts, media, symbols and swatches.
    void Library();
    // A frame with sound, scripts, an ease, motion, inverse kinematics,
    // instances, objects, text, paths and edges.
    void MotionFrame();
    // Needs an open elements container around it, as do Texts and PaintedShape; MotionFrame opens
    // it once for the three of them.
    void Instances();
    void Texts();
    void PaintedShape();
    // The shape, rectangle and path of the structure layers.
    void Shape();
    // The shift moves one coordinate value only, which makes the paths of the two structure layers
    // distinguishable in the output.
    void Path(double shift);
    // Project data, classes and private data.
    void Project();

    HostLibrary lib;
    const OrvalisDKMFileSuite* files = nullptr;
    OrvalisJSXWriterSuite s{};
    OrvalisDKMFile* doc = nullptr;
    OrvalisWriter* w = nullptr;
    fake::OutStream stream;
};

// Opens and closes one container per kind of library item, always with the same id on both ends.
// The item names matter: Instances refers to them again, for example "Symbol 1" and "Old video 1",
// so a rename has to be made in both places.
void JSXDocumentHostTest::Library() {
    OK(s.BeginElementById(w, kFolders));
    OK(s.BeginDOMFolderItem(w, "f", 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, 0, 0, 0, 0));
    OK(s.EndDOMFolderItem(w));
    OK(s.EndElementById(w, kFolders));

    const TaggedReal size = Real(12);
    OK(s.BeginElementById(w, kFonts));
    OK(s.BeginDOMFontItem(w, ITEM("Font 1"), "Arial", 1, 1, 0, 0, &size, 0, 0, 0, nullptr,
                          nullptr));
    OK(s.EndDOMFontItem(w));
    // The second form takes one more value at the end than the first and shares its End entry, so
    // there is no separate call to close it.
    OK(s.BeginDOMFontItem2(w, ITEM("Font 2"), "Arial", 2, 0, 0, 0, &size, 0, 0, 0, nullptr,
                           nullptr, 8));
    OK(s.EndDOMFontItem(w));
    OK(s.EndElementById(w, kFonts));

    OK(s.BeginElementById(w, kMedia));
    OK(s.BeginDOMBitmapItem(w, ITEM("Bitmap 1"), MEDIA, 1, 0, 80, 1, 0, 0, "b.png", nullptr, 0, 0,
                            0, 0, 0));
    // The bitmap's data sits in a container of its own inside the item and has to be closed before
    // the item ends.
    OK(s.BeginElementById(w, kBitmapData));
    OK(s.BeginBitmap(w, 8, 5, 2, 2, 0, 0, 0, 0, 0, 0, "b.dat"));
    OK(s.EndBitmap(w));
    OK(s.EndElementById(w, kBitmapData));
    OK(s.EndDOMBitmapItem(w));
    OK(s.BeginDOMSoundItem(w, ITEM("Sound 1"), MEDIA, "s.wav", nullptr, nullptr, 0, 0, -1, -1, 0,
                           0, 0, 0, 0, 0, 0));
    OK(s.EndDOMSoundItem(w));
    OK(s.BeginDOMVideoItem(w, ITEM("Video 1"), MEDIA, nullptr, nullptr, 0, &zero, &zero, 0, &one,
                           160, 120, &zero, 0, 0, nullptr, nullptr));
    OK(s.BeginEncoderSettings(w, 1, 1, 0, 1, 100, 24));
    OK(s.EndEncoderSettings(w));
    OK(s.BeginNodes(w, -1, 2, 0, 0));
    OK(s.EndNodes(w));
    OK(s.BeginVideoDataHRefs(w, "d"));
    OK(s.EndVideoDataHRefs(w));
    OK(s.EndDOMVideoItem(w));
    OK(s.BeginDOMVideoDeprecatedItem(w, ITEM("Old video 1"), MEDIA, "v.dat"));
    OK(s.EndDOMVideoDeprecatedItem(w));
    // A compiled clip carries both the media values and the component values, in this order,
    // before its own.
    OK(s.BeginDOMCompiledClipItem(w, ITEM("Clip 1"), MEDIA, COMPONENT, 0, 0, nullptr, nullptr, 0,
                                  0, 0, 0, 0, nullptr));
    OK(s.BeginElementById(w, kCustomIcon));
    OK(s.BeginCustomIcon(w, 4, 5, 2, 2, 0, 0, 0, 0, 3, 0, "i"));
    OK(s.EndCustomIcon(w));
    OK(s.EndElementById(w, kCustomIcon));
    OK(s.EndDOMCompiledClipItem(w));
    OK(s.EndElementById(w, kMedia));

    OK(s.BeginElementById(w, kSymbols));
    // Write entries produce a complete element in one call and have no matching End.
    OK(s.WriteInclude(w, "Symbol 1.xml", 0, 1, "id-1", 1700000000));
    // The symbol and component items stand here for their own library files.
    OK(s.BeginDOMSymbolItem(w, ITEM("Symbol 1"), SYMBOL, nullptr));
    OK(s.EndDOMSymbolItem(w));
    OK(s.BeginDOMComponentItem(w, ITEM("Component 1"), SYMBOL, COMPONENT, nullptr));
    OK(s.EndDOMComponentItem(w));
    OK(s.EndElementById(w, kSymbols));

    OK(s.BeginElementById(w, kSwatchLists));
    OK(s.BeginSolidSwatchItem(w, 1, 2, 3, &one, &zero, &zero, &five));
    OK(s.EndSolidSwatchItem(w));
    OK(s.WriteColorItem(w, 4, 5, 6, &half));
    OK(s.BeginLinearGradientSwatchItem(w, 0, 0));
    // Each gradient gets two entries, the first with 0 and the second with 1 as its leading real.
    // The same pattern returns in the filters and paints below.
    OK(s.WriteGradientEntry(w, &zero, 0, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 255, 255, 255, &one));
    OK(s.EndLinearGradientSwatchItem(w));
    OK(s.BeginRadialGradientSwatchItem(w, 0, 0, &zero));
    OK(s.WriteGradientEntry(w, &zero, 0, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 255, 0, 0, &one));
    OK(s.EndRadialGradientSwatchItem(w));
    OK(s.EndElementById(w, kSwatchLists));

    OK(s.BeginElementById(w, kPaintBrushDefinitions));
    OK(s.Beginpaintbrushdefinition(w, 1, "brush"));
    OK(s.Endpaintbrushdefinition(w));
    OK(s.EndElementById(w, kPaintBrushDefinitions));
}

// Fills the first layer's frame, which the test has already opened. The parts follow one another
// as siblings: sound, scripts, ease, morph shape and kinematics tree, and at the end the elements
// container with the visible objects.
void JSXDocumentHostTest::MotionFrame() {
    OK(s.BeginSoundEnvelope(w));
    OK(s.WriteSoundEnvelopePoint(w, 0, 32768, 32768));
    OK(s.EndSoundEnvelope(w));
    OK(s.BeginActionscript(w, nullptr, nullptr, nullptr));
    // Both script kinds put their text into the same container id, as CDATA. Only the element
    // around it differs.
    OK(s.BeginElementById(w, kScript));
    OK(s.WriteCDATA(w, "stop();", 0));
    OK(s.EndElementById(w, kScript));
    OK(s.EndActionscript(w));
    // The language given here is looked for in the finished text.
    OK(s.BeginFramescript(w, "javascript", nullptr, nullptr, nullptr));
    OK(s.BeginElementById(w, kScript));
    OK(s.WriteCDATA(w, "this.stop();", 0));
    OK(s.EndElementById(w, kScript));
    OK(s.EndFramescript(w));

    // An ease needs two points by its end.
    OK(s.BeginElementById(w, kTweens));
    OK(s.BeginCustomEase(w, 1));
    OK(s.WritePoint(w, &zero, &zero));
    OK(s.WritePoint(w, &one, &one));
    OK(s.EndCustomEase(w));
    OK(s.EndElementById(w, kTweens));

    OK(s.BeginMorphShape(w, 10, 1));
    // Segments and hints are two sibling containers inside the morph shape, and each must be
    // closed before the next is opened.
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
    // The child node opens while its parent is still open. Once this container is closed, the
    // states, pins and data points that follow belong to the root node again.
    OK(s.BeginElementById(w, kChildNodes));
    // Takes the same argument list as the root node, but with null for the second name and the
    // guid, and -1 where the root passes 1, so the other side of these values is exercised too.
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
    // The next and the contained contour both sit inside the first one and are closed before it.
    OK(s.BeginNextContour(w, 0, 1, 0, 0, 5, 5, 1, 0, 0));
    OK(s.EndNextContour(w));
    OK(s.BeginIKContainedContour(w, 0, 2, 1, 1, 2, 2, 0, 1, 1));
    OK(s.EndIKContainedContour(w));
    OK(s.EndIKContour(w));
    OK(s.EndIKTree(w));

    OK(s.BeginElementById(w, kElements));
    // A fatal failure in a helper ends only the helper. Without this wrapper the frame would go on
    // writing after a broken element and bury the first error under later ones.
    ASSERT_NO_FATAL_FAILURE(Instances());
    ASSERT_NO_FATAL_FAILURE(Texts());
    ASSERT_NO_FATAL_FAILURE(PaintedShape());
    // This path also carries a data attribute that the final search will find. It does not disturb
    // the replay, since the art layer's path comes later in the text.
    OK(s.BeginPath(w, nullptr, 1, "outline"));
    OK(s.BeginPathData(w));
    OK(s.PathMoveTo(w, &one, &two, 0));
    OK(s.PathLineTo(w, &twenty, &two, 0, 0));
    OK(s.PathQuadCurveTo(w, &twenty, &twenty, &one, &twenty, 1, 0));
    OK(s.PathCubicCurveTo(w, &one, &one, &two, &two, &twenty, &twenty, 1, 0));
    OK(s.PathClosePath(w, &one, &two));
    OK(s.EndPathData(w));
    OK(s.EndPath(w));
    OK(s.EndElementById(w, kElements));
}

// Places one instance of each kind on the stage, using the names Library gave to the items. The
// symbol instance carries the full set of children, while most of the others are opened and closed
// empty.
void JSXDocumentHostTest::Instances() {
    OK(s.BeginDOMSymbolInstance(w, "Symbol 1", 0, "sym", 2, 11, 0, kMatrix3D, &angle, &zero,
                                &zero, &zero, &zero, &zero, 1, 0, 0, 0, nullptr, nullptr, 0, 1,
                                1, "acc", nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, guid, 0, 3, 1));
    OK(s.BeginElementById(w, kMatrix));
    // An identity transform with 10 and 20 as its last two values.
    OK(s.WriteMatrix(w, &one, &zero, &zero, &one, &ten, &twenty));
    OK(s.EndElementById(w, kMatrix));
    OK(s.BeginElementById(w, kTransformationPoint));
    OK(s.WriteTransform(w, &zero, &two, &one, &two, &zero, &zero, &one));
    OK(s.EndElementById(w, kTransformationPoint));
    OK(s.BeginElementById(w, kColor));
    OK(s.WriteColor(w, 1, 2, 3, &zero, &zero, &one, &one, &one, &one, &zero, &zero, &zero,
                    &zero));
    OK(s.EndElementById(w, kColor));
    OK(s.BeginElementById(w, kFilters));
    // The plain filters are single Write calls. The two gradient filters need Begin and End,
    // because their colour entries are written in between.
    OK(s.WriteDropShadowFilter(w, &five, &five, 1, 0, &one, 1, 0, 0, 0, &one, &angle, &five, 0,
                               0));
    OK(s.WriteBlurFilter(w, &five, &five, 1, 1));
    OK(s.WriteBevelFilter(w, &five, &five, 1, 0, &one, 1, 0xFF, 0xFF, 0xFF, 0, 0, 0, &angle,
                          &five, &one, &one, 0));
    OK(s.WriteGlowFilter(w, &five, &five, 1, 0, &one, 1, 0xFF, 0, 0, &one, 0));
    OK(s.BeginGradientBevelFilter(w, &five, &five, 1, 0, &one, 1, &angle, &five, 0));
    OK(s.WriteGradientEntry(w, &zero, 0, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 255, 255, 255, &one));
    OK(s.EndGradientBevelFilter(w));
    OK(s.BeginGradientGlowFilter(w, &five, &five, 1, 0, &one, 1, &angle, &five, 2));
    OK(s.WriteGradientEntry(w, &zero, 0, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 255, 0, 0, &one));
    OK(s.EndGradientGlowFilter(w));
    OK(s.WriteAdjustColorFilter(w, &zero, &zero, &zero, &zero, 1));
    OK(s.EndElementById(w, kFilters));
    OK(s.WriteMatteColor(w, 0, 0, 0, &one));
    OK(s.EndDOMSymbolInstance(w));
    // Passes null where the symbol instance passes a 3D matrix, so both the given and the absent
    // matrix are covered.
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
    OK(s.BeginDOMVideoDeprecatedInstance(w, "Old video 1", nullptr, 0, 0, 0, 0, nullptr, 0));
    OK(s.EndDOMVideoDeprecatedInstance(w));
    OK(s.BeginDOMGradientMesh(w, "mesh", 0, 0, 0, 0, nullptr, 0, 0, 0, 100, 100));
    OK(s.BeginElementById(w, kGradientMesh));
    // The mesh body goes in as one ready-made element, unlike the text runs, which hand over plain
    // characters.
    OK(s.WriteRawText(w, "<mesh rows=\"2\"/>", 0));
    OK(s.EndElementById(w, kGradientMesh));
    OK(s.EndDOMGradientMesh(w));
    OK(s.BeginDOMThreeDObject(w, nullptr, 0, 0, 0, 0, guid, 0, 0, 0, 50, 50, 11, kMatrix3D,
                              &angle, &zero, &zero, &zero, &zero, &zero));
    OK(s.EndDOMThreeDObject(w));
    // Sounds and fonts have no children here, so their instances are single calls without an End.
    OK(s.WriteDOMSoundInstance(w, "Sound 1"));
    OK(s.WriteDOMFontInstance(w, "Font 1"));
}

// Static, dynamic and input text each come in two forms. The one ending in 2 takes an extra last
// value, and both share the same End entry, so every pair of forms must be closed with the
// unnumbered name.
void JSXDocumentHostTest::Texts() {
    const TaggedReal width = Real(120), height = Real(40), size = Real(24);
    OK(s.BeginDOMStaticText2(w, &width, &height, "static", 0, &zero, &zero, 0, 3, &zero, &zero,
                             nullptr, 0, 1, nullptr, nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, 0,
                             nullptr, 0, 1));
    OK(s.BeginElementById(w, kTextRuns));
    OK(s.BeginDOMTextRun(w));
    OK(s.BeginElementById(w, kCharacters));
    // The ampersand and the angle brackets are there on purpose: unless they are escaped on the
    // way out, the document is not well formed and the XML check fails.
    OK(s.WriteCharacters(w, "Hello & <goodbye>", 0));
    OK(s.EndElementById(w, kCharacters));
    OK(s.BeginElementById(w, kTextAttrs));
    OK(s.WriteDOMTextAttrs(w, 1, 1, 1, 1, 0, "Arial", nullptr, 255, 0, 0, &one, &zero, 0, &zero,
                           &zero, &two, &zero, &zero, &size, -1, nullptr, nullptr, 0, 0));
    OK(s.EndElementById(w, kTextAttrs));
    OK(s.EndDOMTextRun(w));
    OK(s.EndElementById(w, kTextRuns));
    OK(s.EndDOMStaticText(w));
    // Null replaces the width, the height and the name that the first static text supplied.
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
    // The same entry also opens plain elements when given an id of 256 or more: 353 is element
    // index 97, 355 is 99 and 356 is 100. They nest like containers and close in reverse order.
    OK(s.BeginElementById(w, kTextFlow));
    OK(s.BeginElementById(w, kParagraph));
    OK(s.BeginElementById(w, kSpan));
    OK(s.WriteCharacters(w, "TLF text", 0));
    OK(s.EndElementById(w, kSpan));
    OK(s.EndElementById(w, kParagraph));
    OK(s.EndElementById(w, kTextFlow));
    // Has to come right before the end of the markup container, since the test looks for the two
    // closing tags side by side.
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
}

// A shape with the other paints, every stroke kind, widths, a brush stroke
// and both edge forms; an oval with its wrapped solid paint.
void JSXDocumentHostTest::PaintedShape() {
    // Belongs to the motion frame only. Together with Shape it covers the paints, because the
    // linear gradient appears just there.
    OK(s.BeginDOMShape(w, "painted", 0, 0, 0, 0, nullptr, 0, 0, 0));
    OK(s.BeginElementById(w, kFills));
    OK(s.BeginPaint(w, 1));
    OK(s.BeginRadialGradientAsPaint(w, 0, 0, &half));
    OK(s.WriteGradientEntry(w, &zero, 0, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 0, 0, 255, &one));
    OK(s.EndRadialGradientAsPaint(w));
    OK(s.EndPaint(w));
    OK(s.BeginPaint(w, 2));
    OK(s.BeginBitmapFillAsPaint(w, "Bitmap 1", 1));
    OK(s.EndBitmapFillAsPaint(w));
    OK(s.EndPaint(w));
    OK(s.EndElementById(w, kFills));

    const TaggedReal miter = Real(3), dash = Real(6);
    OK(s.BeginElementById(w, kStrokes));
    // The strokes are numbered from 1 to 7, and each wraps exactly one style, which must be closed
    // before the stroke itself.
    OK(s.BeginStroke(w, 1));
    OK(s.BeginDashedStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, &dash, &dash));
    OK(s.EndDashedStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 2));
    OK(s.BeginDottedStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, &two));
    OK(s.EndDottedStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 3));
    OK(s.BeginHatchedStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, 0, 0, 0, 0, 0, 0));
    OK(s.EndHatchedStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 4));
    OK(s.BeginRaggedStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, 0, 0, 0));
    OK(s.EndRaggedStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 5));
    OK(s.BeginStippleStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, 0, 0, 0));
    OK(s.EndStippleStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 6));
    OK(s.BeginSolidStrokeAsStroke(w, &one, 0, 0, 0, 0, &miter, 0, 0));
    // A width is a child of the stroke style, so it is written before the style ends. The
    // document's version is raised for its sake.
    OK(s.BeginConstantWidth(w, &half, &half));
    OK(s.EndConstantWidth(w));
    OK(s.EndSolidStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.BeginStroke(w, 7));
    OK(s.BeginPaintBrushStroke(w, &one, 0, 0, 0, 0, &miter, 0, 1));
    // The variable width holds two markers, the first with 0 and the second with 1 as leading
    // real, each opened and closed on its own.
    OK(s.BeginVariablePointWidth(w));
    OK(s.BeginWidthMarker(w, &zero, &half, &half, 0));
    OK(s.EndWidthMarker(w));
    OK(s.BeginWidthMarker(w, &one, &one, &one, 0));
    OK(s.EndWidthMarker(w));
    OK(s.EndVariablePointWidth(w));
    OK(s.EndPaintBrushStroke(w));
    OK(s.EndStroke(w));
    OK(s.EndElementById(w, kStrokes));

    OK(s.BeginElementById(w, kEdges));
    OK(s.BeginEdge(w, 1, 0, 1, nullptr, nullptr));
    OK(s.EdgesMoveTo(w, 0, 0));
    OK(s.EdgesLineTo(w, 2560, 0, 0, 1));
    OK(s.EdgesCurveTo(w, 2560, 2560, 0, 2560, 0, 1));
    // The cubic form follows the line and curve form inside the same edge. The group's last pair,
    // (512, 512), is repeated by the point that follows.
    OK(s.CubicsMoveTo(w, 0, 0));
    const int32_t ax = 0, ay = 0;
    // The same two integers go by address to both the start and the end of the group, so they must
    // stay alive across it.
    OK(s.CubicsBeginGroup(w, 256, 0, 512, 256, 512, 512, &ax, &ay));
    OK(s.CubicsPoint(w, 512, 512, 1, 0));
    OK(s.CubicsEndGroup(w, &ax, &ay));
    OK(s.EndEdge(w));
    OK(s.EndElementById(w, kEdges));
    OK(s.EndDOMShape(w));

    const TaggedReal full = Real(360);
    OK(s.BeginDOMOvalObject(w, &ten, &twenty, &zero, &zero, nullptr, 0, 1, &zero, &full, &zero,
                            0, 0, 0, nullptr, 0));
    // No paint element is opened around this call: the oval and the rectangle take a solid colour
    // directly, while the stroke in Shape sets BeginPaint and EndPaint around it.
    OK(s.WriteSolidColorAsPaint(w, 0x1F, 0x10, 0xAB, &half));
    OK(s.EndDOMOvalObject(w));
}

// Written once for the guide layer and once for the art layer with identical values, so any
// difference between the two layers comes from the layer and not from the drawing.
void JSXDocumentHostTest::Shape() {
    OK(s.BeginDOMShape(w, "s", 0, 0, 0, 0, nullptr, 0, 0, 0));
    OK(s.BeginElementById(w, kFills));
    OK(s.BeginPaint(w, 1));
    OK(s.BeginLinearGradientAsPaint(w, 0, 1));
    OK(s.WriteGradientEntry(w, &zero, 255, 0, 0, &one));
    OK(s.WriteGradientEntry(w, &one, 0, 0, 255, &half));
    OK(s.EndLinearGradientAsPaint(w));
    OK(s.EndPaint(w));
    OK(s.EndElementById(w, kFills));
    OK(s.BeginElementById(w, kStrokes));
    OK(s.BeginStroke(w, 1));
    OK(s.BeginSolidStrokeAsStroke(w, &one, 0, 0, 0, 0, &ten, 0, 0));
    // The paint inside a stroke uses number 0, in contrast to the fills, which are numbered from
    // 1.
    OK(s.BeginPaint(w, 0));
    OK(s.WriteSolidColorAsPaint(w, 1, 2, 3, &one));
    OK(s.EndPaint(w));
    OK(s.EndSolidStrokeAsStroke(w));
    OK(s.EndStroke(w));
    OK(s.EndElementById(w, kStrokes));
    OK(s.BeginElementById(w, kEdges));
    OK(s.BeginEdge(w, 1, 0, 1, nullptr, nullptr));
    OK(s.EdgesMoveTo(w, 0, 256));
    OK(s.EdgesLineTo(w, 512, 256, 0, 1));
    OK(s.EndEdge(w));
    OK(s.EndElementById(w, kEdges));
    OK(s.EndDOMShape(w));
    OK(s.BeginDOMRectangleObject(w, &ten, &ten, &zero, &zero, nullptr, 0, 0, &zero, &zero, &zero,
                                 &zero, 0, 0, 0, nullptr, 0));
    OK(s.WriteSolidColorAsPaint(w, 9, 9, 9, &one));
    OK(s.EndDOMRectangleObject(w));
}

// The replayed path. With shift 0 it starts at (1, 2.5), draws a line to (-3, 40) and a curve
// through control point (1, 1) to (-3, -3). With shift 3 the start becomes (4, 2.5) and the
// control point (4, 4). Changing a value here means changing the expected call list at the end of
// the test.
void JSXDocumentHostTest::Path(double shift) {
    const TaggedReal a = Real(1 + shift), b = Real(2.5), c = Real(-3), d = Real(40);
    OK(s.BeginPath(w, nullptr, 1, nullptr));
    OK(s.BeginPathData(w));
    OK(s.PathMoveTo(w, &a, &b, 0));
    OK(s.PathLineTo(w, &c, &d, 0, 0));
    OK(s.PathQuadCurveTo(w, &a, &a, &c, &c, 0, 0));
    // Takes the point where the last curve ended, (-3, -3); the replay expects a closePath without
    // arguments all the same.
    OK(s.PathClosePath(w, &c, &c));
    OK(s.EndPathData(w));
    OK(s.EndPath(w));
}

// Writes the containers that follow the timelines, directly under the document, so the timelines
// container must be closed before this runs.
void JSXDocumentHostTest::Project() {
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
    // The End entry has no counterpart for the null in second place: it takes the name, the
    // namespace and the prefix. The order also differs from the FXG suite, where the namespace
    // comes first.
    OK(s.BeginNamespacedElement(w, "note", nullptr, "urn:example:notes", "n"));
    OK(s.EndNamespacedElement(w, "note", "urn:example:notes", "n"));
    OK(s.EndElementById(w, kPrivateData));
}

TEST_F(JSXDocumentHostTest, OneDocumentCallsEveryEntryAndIsWellFormed) {
    // Frame entries and properties.
    OK(s.OnError(w, 1, nullptr));
    OK(s.SetParser(w, nullptr));
    const uint32_t indent = 2, verbose = 1;
    OK(s.SetExportProperty(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &indent));
    uint32_t read = 0;
    // The result travels through a pointer to a pointer: slot already points at read, so the value
    // set just before lands there and must come back as 2.
    void* slot = &read;
    OK(s.GetExportProperty(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &slot));
    EXPECT_EQ(read, 2u);
    // Set before the document begins, so that it is in force for every path written later.
    OK(s.SetExportProperty(w, ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, &verbose));

    orvltest::JSXDocument d;
    d.dkmVersion = "2.6";  // widths and brushes need it
    OK(d.Begin(s, w));
    ASSERT_NO_FATAL_FAILURE(Library());
    OK(s.BeginElementById(w, kTimelines));
    OK(s.BeginDOMTimeline(w, "Scene 1", 0, nullptr, nullptr, 2));
    OK(s.BeginElementById(w, kLayers));
    {
        // The layer and frame helpers only open their elements. The matching ends are called on
        // the suite by the test itself.
        orvltest::JSXLayer layer;
        layer.name = "motion";
        OK(layer.Begin(s, w));
        OK(s.BeginElementById(w, kFrames));
        orvltest::JSXFrame f;
        OK(f.Begin(s, w));
        ASSERT_NO_FATAL_FAILURE(MotionFrame());
        OK(s.EndDOMFrame(w));
        OK(s.EndElementById(w, kFrames));
        OK(s.EndDOMLayer(w));
    }
    // A guide layer and an art layer with the same drawing: the guide
    // layer's path data is compact, the art layer's verbose.
    for (int32_t type : {3, 0}) {
        // The guide layer comes first and the art layer last. The search below keeps the last
        // match of each form, so this order decides which verbose path is replayed.
        orvltest::JSXLayer layer;
        layer.name = type == 3 ? "guide" : "art";
        layer.layerType = type;
        OK(layer.Begin(s, w));
        OK(s.BeginElementById(w, kFrames));
        orvltest::JSXFrame f;
        OK(f.Begin(s, w));
        OK(s.BeginElementById(w, kElements));
        // The group holds the shape only. The path follows as its sibling inside the same elements
        // container.
        OK(s.BeginDOMGroup(w, nullptr, 0, 0, 0, 0, nullptr, 0));
        OK(s.BeginElementById(w, kMembers));
        ASSERT_NO_FATAL_FAILURE(Shape());
        OK(s.EndElementById(w, kMembers));
        OK(s.EndDOMGroup(w));
        // The layer type doubles as the shift: 3 for the guide layer and 0 for the art layer.
        ASSERT_NO_FATAL_FAILURE(Path(type));
        OK(s.EndElementById(w, kElements));
        OK(s.EndDOMFrame(w));
        OK(s.EndElementById(w, kFrames));
        OK(s.EndDOMLayer(w));
    }
    OK(s.EndElementById(w, kLayers));
    OK(s.EndDOMTimeline(w));
    OK(s.EndElementById(w, kTimelines));
    ASSERT_NO_FATAL_FAILURE(Project());
    OK(s.EndDOMDocument(w));

    const std::string text = Close();
    // On a machine without xmllint this check is passed over and the remaining ones still run.
    if (orvl::test::HaveXmllint()) {
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
    }
    // Collects the numbers of untouched entries into one string, so a single failure names them
    // all. An entry added to the list fails here until some helper calls it.
    std::string missing;
    for (int k : EntryNumbers())
        if (!called[k]) missing += " " + std::to_string(k);
    EXPECT_EQ(missing, "") << "entries the document did not call";

    EXPECT_NE(text.find("<DOMSymbolInstance libraryItemName=\"Symbol 1\""), std::string::npos);
    // The depth is the 3 passed to the symbol instance; the component instance passes 7 instead,
    // so the match can't come from there.
    EXPECT_NE(text.find("keepOnStage=\"true\" depth=\"3\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Framescript language=\"javascript\">"), std::string::npos) << text;
    // The closing tags must touch, even though an indent of two spaces was set.
    EXPECT_NE(text.find("</tlfTextObject></markup>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Fill>"), std::string::npos);

    std::string verboseData, compact;
    const std::regex pathData("<Path [^>]*data=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pathData);
         it != std::sregex_iterator(); ++it) {
        // Verbose data is written as method calls and contains a parenthesis, while compact data
        // does not. Each new match replaces the earlier one of its form, which leaves the art
        // layer's path in verboseData.
        const std::string data = (*it)[1];
        (data.find('(') == std::string::npos ? compact : verboseData) = data;
    }
    EXPECT_FALSE(compact.empty()) << "the guide layer's path is compact: " << text;
    ASSERT_FALSE(verboseData.empty()) << text;
    // The skip comes last on purpose of order: the checks above have already run, and their
    // failures still count. Only the replay depends on node.
    if (!orvl::test::HaveNode()) GTEST_SKIP() << "no node";
    std::string out;
    // The data is a chain of calls without a receiver, so "r." is put in front. Each stub notes
    // its name and arguments and returns r again, which lets the chain continue to the next call.
    orvl::test::TempFile script(
        "const calls = [];\n"
        "const r = {};\n"
        "for (const n of ['moveTo', 'lineTo', 'curveTo', 'closePath'])\n"
        "  r[n] = (...a) => { calls.push(n + ':' + a.join(',')); return r; };\n"
        "r." + verboseData + ";\n"
        "process.stdout.write(calls.join(' '));\n",
        ".js");
    ASSERT_EQ(orvl::test::RunCommand(std::string(orvl::test::kNode) + " " +
                                         orvl::test::Quoted(script.path()),
                                     out),
              0)
        << out;
    // Traced for shift 0: the start at 1 and 2.5, the line to -3 and 40, the curve with control
    // point 1, 1 and end -3, -3, and a close with nothing after its colon because it has no
    // arguments.
    EXPECT_EQ(out, "moveTo:1,2.5 lineTo:-3,40 curveTo:1,1,-3,-3 closePath:");
}

}  // namespace
