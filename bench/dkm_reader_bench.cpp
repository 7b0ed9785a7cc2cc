// The DKM reader against expat alone with empty handlers, on the same
// writer-made document (over 50 MB), both fed in pieces of 16,192 bytes.
// The reader delivers into a table whose every entry returns null at once.
// Paired rounds of both (paired_runs.h) give the median ratio of their
// times and its spread.
//
// For an instruction count (valgrind --tool=callgrind) of one side on a
// smaller document: ORVALIS_BENCH_MB sets the document's size in MB, and
// ORVALIS_BENCH_ONLY=reader or =expat reads it once with that side alone
// and runs no benchmark; compare the inclusive counts of ReadWithDKMReader
// and ParseWithExpatOnly.
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "paired_runs.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm/writer/dkm_writer_context.h"
#include "frame/suites.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/dkm_writer_suite.h"

namespace {

using orvl::bench::MemorySource;
using orvl::bench::Nothing;

// Times the DKM reader against bare expat on one large document held in memory. Document generates
// that text on first use by driving the DKM writer suite into a string, and later calls return the
// same string. ReadWithDKMReader and ParseWithExpatOnly each make one full pass over it, and the
// benchmarks, the paired run and the single-side mode in main all go through expat or the reader
// in this way. Generation happens before the timed loops, so its cost stays out of the figures.
constexpr size_t kPiece = orvl::XmlParser::kDefaultChunkSize;

// Unset, zero, negative or non-numeric text falls back to 50. The shift counts in units of 2^20
// bytes, so 4 gives 4,194,304 bytes, while the printouts divide by 1e6 and show slightly larger
// numbers.
size_t DocumentBytes() {
    const char* text = std::getenv("ORVALIS_BENCH_MB");
    const int mb = text != nullptr ? std::atoi(text) : 0;
    return (mb > 0 ? static_cast<size_t>(mb) : 50u) << 20;
}

// Collects the writer's output in a string. Writes append at the end and take all the bytes
// offered, so the position and the size are the same number.
class StringOutput final : public vtrs::ITRSOutputStream {
public:
    uint64_t Write(const void* data, uint64_t size) override {
        text.append(static_cast<const char*>(data), size);
        return size;
    }
    uint64_t Tell() override { return text.size(); }
    uint64_t GetSize() override { return text.size(); }
    std::string text;
};

// Timelines of layers of frames, each frame with a script in CDATA, embedded
// XML, and elements the reader parses attribute by attribute (a shape,
// colours, points, a morph shape, a symbol item, a symbol instance with its
// 3D matrix and colour, a text field with its attributes, an IK tree), an
// edge with long edges and cubics, a path, strokes and filters (their
// geometry replayed command by command), written through the DKM writer
// suite at version 2.2.
const std::string& Document() {
    // Built once, under the thread-safe initialization of a function static, and kept until exit;
    // references to it stay valid for all the benchmarks.
    static const std::string doc = [] {
        const auto& s = *static_cast<const OrvalisDKMWriterSuite*>(orvl::GetDKMWriterSuite());
        auto output = std::make_shared<StringOutput>();
        orvl::OrvalisDKMWriterData writer(0);
        writer.BindOutput(output);
        // No indentation: the writer's depth drifts under namespaced elements
        // that hold DOM elements, and the document would be mostly blanks.
        writer.indentUnit.clear();
        OrvalisWriter* h = orvl::DKMWriterHandle(&writer);
        const int32_t version = 22;
        // The version is passed by address as the integer 22 for 2.2, and is set before the first
        // element is begun.
        s.SetExportProperty(h, ORVALIS_DKM_PROPERTY_SET_VERSION, &version);
        const char* ns = ORVALIS_NS_DKM;
        // The empty xmlns takes motion and Keyframe out of any default namespace around them, as
        // embedded foreign XML would be.
        const std::string raw = "<motion duration=\"12\" xmlns=\"\"><Keyframe index=\"0\"/></motion>";
        // Where a text is given it spells the same number as the value, such as 12.25 and "12.25",
        // so the two must be changed together. The reals named zero, one and less carry no text.
        const auto real = [](double v, const char* text) {
            return TaggedReal{v, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, text};
        };
        const TaggedReal alpha = real(0.5, "0.5"), x = real(12.25, "12.25"), y = real(-3, "-3");
        const TaggedReal zero = real(0, nullptr), one = real(1, nullptr), less = real(-1, nullptr);
        const TaggedReal width = real(120, "120"), angle = real(15, "15");
        // These ids are computed from the container names at compile time. The bare numbers used
        // further down are ids of the same kind, with the name beside them.
        constexpr int32_t kColor = static_cast<int32_t>(orvl::DKMContainerId("color"));
        constexpr int32_t kTextRuns = static_cast<int32_t>(orvl::DKMContainerId("textRuns"));
        constexpr int32_t kTextAttrs = static_cast<int32_t>(orvl::DKMContainerId("textAttrs"));
        constexpr int32_t kStates = static_cast<int32_t>(orvl::DKMContainerId("states"));
        // The identity except for 10, 20 and 30 in entries 12 to 14.
        const double matrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
        const TaggedReal unit = real(1, "1"), three = real(3, "3"), five = real(5, "5");
        const TaggedReal pathX[] = {real(10, "10"), real(20.5, "20.5"), real(-7.25, "-7.25")};
        s.BeginElementById(h, 42);  // timelines
        const size_t documentBytes = DocumentBytes();
        // Bytes still held in the writer count too, since they have not reached the output yet.
        // The size is tested between whole timelines of 4 layers with 8 frames each, so the
        // document ends well formed and runs past the requested size by no more than about one
        // timeline.
        while (output->text.size() + writer.BufferedOutput().size() < documentBytes) {
            s.BeginDOMTimeline2(h, "Scene 1", 0, nullptr, "bindings.xml");
            s.BeginElementById(h, 20);  // layers
            for (int layer = 0; layer < 4; ++layer) {
                s.BeginDOMLayer(h, "Layer", 79, 79, 255, -1, 1, 0, 0, 1, 0, 0, 0, &one, &less, 1,
                                nullptr, 0, 0, 0, 50);
                s.BeginElementById(h, 18);  // frames
                for (int frame = 0; frame < 8; ++frame) {
                    s.BeginDOMFrame(h, static_cast<uint32_t>(frame), 1, nullptr, 0, 0, 0, nullptr, 0,
                                    1, 1, &zero, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1536, &zero, 0, nullptr,
                                    0, 0, 1, 0, 1073741823, -1, 0, nullptr);
                    s.BeginActionscript(h, nullptr, nullptr, "scripts/frame.as");
                    s.BeginElementById(h, 59);  // script
                    // 31 is the length of the script text in bytes and must follow any change to
                    // it.
                    s.WriteCDATA(h, "stop(); gotoAndPlay(frame + 1);", 31);
                    s.EndElementById(h, 59);
                    s.EndActionscript(h);
                    s.BeginElementById(h, 26);  // motionObjectXML
                    s.WriteRawText(h, raw.c_str(), static_cast<int32_t>(raw.size()));
                    s.EndElementById(h, 26);
                    // The shape, text, geometry, stroke and filter calls that follow all land
                    // inside this element. Its end call near the bottom of the frame repeats the
                    // name and namespace, so both calls have to be changed together.
                    s.BeginNamespacedElement(h, "drawing", nullptr, "", ns);
                    s.BeginDOMShape(h, "shape", 0, 1, 0, 0, nullptr, 7, 1, 0);
                    s.EndDOMShape(h);
                    s.WriteSolidColor(h, 255, 128, 0, &alpha, 3);
                    s.WritePoint(h, &x, &y);
                    s.WritePoint(h, &y, &x);
                    s.BeginMorphShape(h, 5, 1);
                    s.EndMorphShape(h);
                    // A library item, an instance with its 3D matrix and colour, a
                    // text field with its attributes and a bone.
                    s.BeginDOMSymbolItem2(h, "Symbol 1", 1, 0, 0, 1, "Sym", nullptr, nullptr,
                                          nullptr, nullptr, nullptr, "1-2", 0, 0, 0, 1, &zero,
                                          &zero, &zero, &zero, 12, 1, 3, 0, 0, 256, 512, nullptr);
                    s.EndDOMSymbolItem2(h);
                    s.BeginDOMSymbolInstance2(h, "Symbol 1", 0, "inst", 2, 11, 0, matrix3D, &angle,
                                              &zero, &zero, &zero, &zero, &zero, 1, 0, 0, 0,
                                              nullptr, nullptr, 1, 1, 1, nullptr, nullptr,
                                              nullptr, 0, 0, 0, 1, 0, 1, 0, nullptr, 0);
                    s.BeginElementById(h, kColor);
                    s.WriteColor(h, 0, 255, 0, &zero, &alpha, &one, &one, &one, &one, &zero, &zero,
                                 &zero, &zero);
                    s.EndElementById(h, kColor);
                    s.EndDOMSymbolInstance2(h);
                    s.BeginDOMStaticText2(h, &width, &width, "label", 0, &zero, &zero, 0, 3, &zero,
                                          &zero, nullptr, 0, 1, nullptr, nullptr, nullptr, 0, 0,
                                          0, 1, 0, 0, 0, 0, nullptr, 0, 1);
                    s.BeginElementById(h, kTextRuns);
                    s.BeginDOMTextRun(h);
                    s.BeginElementById(h, kTextAttrs);
                    s.WriteDOMTextAttrs(h, 1, 1, 1, 0, 0, "Sans", nullptr, 17, 34, 51, &one, &zero,
                                        0, &zero, &zero, &angle, &zero, &zero, &width, -1, nullptr,
                                        nullptr, 0, 0);
                    s.EndElementById(h, kTextAttrs);
                    s.EndDOMTextRun(h);
                    s.EndElementById(h, kTextRuns);
                    s.EndDOMStaticText(h);
                    s.BeginIKTree(h, "Armature", "arm", 1, 0, nullptr, nullptr, 0);
                    s.BeginIKNode(h, 0, "root", "bone", 2560, 5120, 2, 0, nullptr, nullptr,
                                  nullptr, &width, 1, 0, &zero, &zero, 0, 0, &zero, &zero, 0, 0,
                                  &zero, &zero, &zero, &zero, 0, 0, &width, 3, nullptr);
                    s.BeginElementById(h, kStates);
                    s.WriteIKState(h, 10, 20, 0, &one, &zero, &zero, &zero, &zero, &zero, 1);
                    s.EndElementById(h, kStates);
                    s.EndIKNode(h);
                    s.EndIKTree(h);
                    s.BeginEdge(h, 1, 0, 1, nullptr, nullptr);
                    s.EdgesMoveTo(h, 0, 0);
                    // Gives the reader numbers of varying length and sign: x climbs from 128 to
                    // 61952 in steps of 2688, while y cycles through -900, -388, 124, 636 and
                    // 1148. For i = 3 the line goes to 8192, 636.
                    for (int i = 0; i < 24; ++i) {
                        s.EdgesLineTo(h, i * 2688 + 128, (i % 5) * 512 - 900, i & 1, i % 3);
                    }
                    s.EdgesCurveTo(h, 2560, 2560, 0, 2560, 0, 1);
                    s.CubicsMoveTo(h, 0, 0);
                    s.CubicsBeginGroup(h, 256, 0, 512, 256, 2560, 2560, nullptr, nullptr);
                    // The points lie between the group's begin and end calls; x runs from 0 to
                    // 4480 and y falls from 1280 to 608.
                    for (int i = 0; i < 8; ++i) s.CubicsPoint(h, i * 640, 1280 - i * 96, 1, i & 1);
                    s.CubicsEndGroup(h, nullptr, nullptr);
                    s.EndEdge(h);
                    s.BeginPath(h, nullptr, 1);
                    s.BeginPathData(h);
                    s.PathMoveTo(h, &pathX[0], &pathX[1], 0);
                    // Neighbouring entries of pathX form the points (10, 20.5), (20.5, -7.25) and
                    // (-7.25, 10), repeated four times over the twelve lines.
                    for (int i = 0; i < 12; ++i) s.PathLineTo(h, &pathX[i % 3], &pathX[(i + 1) % 3], 0, i & 1);
                    s.PathCubicCurveTo(h, &unit, &three, &five, &unit, &three, &five, 1, 0);
                    s.PathClosePath(h);
                    s.EndPathData(h);
                    s.EndPath(h);
                    s.BeginSolidStroke(h, &three, 1, 0, 1, 2, &five, 0, 0);
                    s.EndSolidStroke(h);
                    s.BeginDashedStroke(h, &unit, 0, 1, 0, 1, &three, 1, &five, &three);
                    s.EndDashedStroke(h);
                    s.WriteDropShadowFilter(h, &five, &five, 2, 0, &unit, 1, 0, 0, 255, &alpha,
                                            &three, &five, 0, 1);
                    s.WriteBlurFilter(h, &three, &three, 3, 1);
                    s.EndNamespacedElement(h, "drawing", "", ns);
                    s.EndDOMFrame(h);
                }
                // The results of the suite calls above are not looked at, so a refusal is noticed
                // here, through the writer's record, once per layer. Aborting keeps a broken or
                // partial document from being measured.
                if (writer.record.severity >= 2) {
                    std::fprintf(stderr, "the writer refused the bench document: code %u\n",
                                 static_cast<unsigned>(writer.record.code));
                    std::abort();
                }
                s.EndElementById(h, 18);
                s.EndDOMLayer(h);
            }
            s.EndElementById(h, 20);
            s.EndDOMTimeline2(h);
        }
        s.EndElementById(h, 42);
        // Moves the bytes still buffered in the writer into the output before the string is copied
        // out. Without it the document would lack its tail, closing tags included, and the parsers
        // would reject it.
        writer.FlushOutput();
        return output->text;
    }();
    return doc;
}

// Fills the table by including the entry list with a macro that assigns one stub per entry. The
// stub takes its parameter types from the table's own member, so it follows a changed signature by
// itself; an entry that does not return a TRSError pointer fails to compile, because Nothing is
// defined for that form alone.
OrvalisDKMWriterSuite NullTable() {
    OrvalisDKMWriterSuite t{};
    t.count = ORVALIS_DKM_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(OrvalisDKMWriterSuite::entry)>::Call;
#include "orvalis/dkm_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

// Kept out of line so that a profile shows the pass under its own name. The source remembers its
// position, so each pass needs a new one. The settings hold a pointer to the table, which must
// outlive the call, and a null result means the document was accepted.
__attribute__((noinline)) bool ReadWithDKMReader(const std::string& doc, const OrvalisDKMWriterSuite& table) {
    MemorySource source(doc);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &table;
    settings.contentCheck = false;
    vtrs::TRSError out;
    return orvl::ParseDKM(source, settings, out) == nullptr;
}

// Out of line for the same reason. Expat parses straight from the string here, whereas the
// reader's side also pays for MemorySource copying each piece into its buffer.
__attribute__((noinline)) bool ParseWithExpatOnly(const std::string& doc) {
    return orvl::bench::ParseWithExpatAlone(doc, kPiece);
}

void ExpatAlone(benchmark::State& state) {
    orvl::bench::RunExpatAlone(state, Document(), kPiece);
}

void DKMReader(benchmark::State& state) {
    // The document and the table are made before the loop, so the first call's generation is not
    // timed.
    const std::string& doc = Document();
    const OrvalisDKMWriterSuite table = NullTable();
    for (auto _ : state) {
        if (!ReadWithDKMReader(doc, table)) state.SkipWithError("the reader rejected the document");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// One pass covers tens of megabytes, so the minimum time of two seconds makes room for several
// passes.
BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DKMReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reader and expat alone in turns on the document; the ratio is the
// reader's time over expat's.
void Paired(benchmark::State& state) {
    const std::string& doc = Document();
    const OrvalisDKMWriterSuite table = NullTable();
    // The 1.3 is in the terms of the ratio: against 100 ms for expat it corresponds to 130 ms for
    // the reader. The reader's lambda comes first, which makes its time the numerator.
    orvl::bench::RunPairs(
        state, "DKM reader / expat alone", 9, 1.3,
        [&] { benchmark::DoNotOptimize(ReadWithDKMReader(doc, table)); },
        [&] { benchmark::DoNotOptimize(ParseWithExpatOnly(doc)); });
}

// A single iteration is enough because the turns are repeated inside RunPairs, which also supplies
// the time to report.
BENCHMARK(Paired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The value "expat" selects expat and any other value the reader. The document is generated
    // before the chosen function is entered, so the inclusive count of that function leaves
    // generation out. The exit code is 1 when the document is rejected.
    if (const char* only = std::getenv("ORVALIS_BENCH_ONLY"); only != nullptr) {
        const std::string& doc = Document();
        const bool ok = std::string(only) == "expat" ? ParseWithExpatOnly(doc)
                                                      : ReadWithDKMReader(doc, NullTable());
        std::printf("%s: %.1f MB read%s\n", only, static_cast<double>(doc.size()) / 1e6,
                    ok ? "" : " (rejected)");
        return ok ? 0 : 1;
    }
    const int status = orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter&) {
        const std::string& doc = Document();
        size_t edges = 0, paths = 0;
        // Counts start tags that carry attributes: the trailing space keeps out longer element
        // names, and end tags begin with a slash. Searching again from at + 1 moves past the match
        // just found.
        for (size_t at = doc.find("<Edge "); at != std::string::npos; at = doc.find("<Edge ", at + 1))
            ++edges;
        for (size_t at = doc.find("<Path "); at != std::string::npos; at = doc.find("<Path ", at + 1))
            ++paths;
        std::printf("document: %.1f MB in pieces of %zu bytes, %zu edges, %zu paths\n",
                    static_cast<double>(doc.size()) / 1e6, kPiece, edges, paths);
    });
    // Has to come after RunBenchmarks, since the paired figures are gathered during the run. The
    // two labels follow the order of the lambdas in Paired.
    orvl::bench::PrintPairedResults("reader", "expat");
    return status;
}
