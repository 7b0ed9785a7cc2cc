// The DKM reader against expat alone with empty handlers, on the same
// writer-made document (over 50 MB), both fed in pieces of 16,192 bytes.
// The reader delivers into a table whose every entry returns null at once.
// After the Google Benchmark runs, interleaved rounds of both give the
// median ratio of their times and its spread.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm/writer/dkm_writer_context.h"
#include "frame/suites.h"
#include "orvalis/dkm_writer_suite.h"

namespace {

using orvl::bench::MemorySource;
using orvl::bench::Nothing;

constexpr size_t kPiece = orvl::XmlParser::kDefaultChunkSize;
constexpr size_t kDocumentBytes = 50u << 20;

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
// XML, and small elements the reader parses attribute by attribute (a
// shape, colours, points, a morph shape), an edge with long edges and
// cubics, a path, strokes and filters (their geometry replayed command by
// command), written through the DKM writer suite.
const std::string& Document() {
    static const std::string doc = [] {
        const auto& s = *static_cast<const OrvalisDKMWriterSuite*>(orvl::GetDKMWriterSuite());
        auto output = std::make_shared<StringOutput>();
        orvl::OrvalisDKMWriterData writer(0);
        writer.BindOutput(output);
        // No indentation: the writer's depth drifts under namespaced elements
        // that hold DOM elements, and the document would be mostly blanks.
        writer.indentUnit.clear();
        OrvalisWriter* h = orvl::DKMWriterHandle(&writer);
        const char* ns = ORVALIS_NS_DKM;
        const std::string raw = "<motion duration=\"12\" xmlns=\"\"><Keyframe index=\"0\"/></motion>";
        const auto real = [](double v, const char* text) {
            return TaggedReal{v, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, text};
        };
        const TaggedReal alpha = real(0.5, "0.5"), x = real(12.25, "12.25"), y = real(-3, "-3");
        const TaggedReal one = real(1, "1"), three = real(3, "3"), five = real(5, "5");
        const TaggedReal pathX[] = {real(10, "10"), real(20.5, "20.5"), real(-7.25, "-7.25")};
        s.BeginElementById(h, 42);  // timelines
        while (output->text.size() + writer.BufferedOutput().size() < kDocumentBytes) {
            s.BeginNamespacedElement(h, "DOMTimeline", nullptr, "", ns);
            s.BeginElementById(h, 20);  // layers
            for (int layer = 0; layer < 4; ++layer) {
                s.BeginNamespacedElement(h, "DOMLayer", nullptr, "", ns);
                s.BeginElementById(h, 18);  // frames
                for (int frame = 0; frame < 8; ++frame) {
                    s.BeginNamespacedElement(h, "DOMFrame", nullptr, "", ns);
                    s.BeginActionscript(h, nullptr, nullptr, "scripts/frame.as");
                    s.BeginElementById(h, 59);  // script
                    s.WriteCDATA(h, "stop(); gotoAndPlay(frame + 1);", 31);
                    s.EndElementById(h, 59);
                    s.EndActionscript(h);
                    s.BeginElementById(h, 26);  // motionObjectXML
                    s.WriteRawText(h, raw.c_str(), static_cast<int32_t>(raw.size()));
                    s.EndElementById(h, 26);
                    s.BeginNamespacedElement(h, "drawing", nullptr, "", ns);
                    s.BeginDOMShape(h, "shape", 0, 1, 0, 0, nullptr, 7, 1, 0);
                    s.EndDOMShape(h);
                    s.WriteSolidColor(h, 255, 128, 0, &alpha, 3);
                    s.WritePoint(h, &x, &y);
                    s.WritePoint(h, &y, &x);
                    s.BeginMorphShape(h, 5, 1);
                    s.EndMorphShape(h);
                    s.BeginEdge(h, 1, 0, 1, nullptr, nullptr);
                    s.EdgesMoveTo(h, 0, 0);
                    for (int i = 0; i < 24; ++i) {
                        s.EdgesLineTo(h, i * 2688 + 128, (i % 5) * 512 - 900, i & 1, i % 3);
                    }
                    s.EdgesCurveTo(h, 2560, 2560, 0, 2560, 0, 1);
                    s.CubicsMoveTo(h, 0, 0);
                    s.CubicsBeginGroup(h, 256, 0, 512, 256, 2560, 2560, nullptr, nullptr);
                    for (int i = 0; i < 8; ++i) s.CubicsPoint(h, i * 640, 1280 - i * 96, 1, i & 1);
                    s.CubicsEndGroup(h, nullptr, nullptr);
                    s.EndEdge(h);
                    s.BeginPath(h, nullptr, 1);
                    s.BeginPathData(h);
                    s.PathMoveTo(h, &pathX[0], &pathX[1], 0);
                    for (int i = 0; i < 12; ++i) s.PathLineTo(h, &pathX[i % 3], &pathX[(i + 1) % 3], 0, i & 1);
                    s.PathCubicCurveTo(h, &one, &three, &five, &one, &three, &five, 1, 0);
                    s.PathClosePath(h);
                    s.EndPathData(h);
                    s.EndPath(h);
                    s.BeginSolidStroke(h, &three, 1, 0, 1, 2, &five, 0, 0);
                    s.EndSolidStroke(h);
                    s.BeginDashedStroke(h, &one, 0, 1, 0, 1, &three, 1, &five, &three);
                    s.EndDashedStroke(h);
                    s.WriteDropShadowFilter(h, &five, &five, 2, 0, &one, 1, 0, 0, 255, &alpha,
                                            &three, &five, 0, 1);
                    s.WriteBlurFilter(h, &three, &three, 3, 1);
                    s.EndNamespacedElement(h, "drawing", "", ns);
                    s.EndNamespacedElement(h, "DOMFrame", "", ns);
                }
                s.EndElementById(h, 18);
                s.EndNamespacedElement(h, "DOMLayer", "", ns);
            }
            s.EndElementById(h, 20);
            s.EndNamespacedElement(h, "DOMTimeline", "", ns);
        }
        s.EndElementById(h, 42);
        writer.FlushOutput();
        return output->text;
    }();
    return doc;
}

OrvalisDKMWriterSuite NullTable() {
    OrvalisDKMWriterSuite t{};
    t.count = ORVALIS_DKM_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(OrvalisDKMWriterSuite::entry)>::Call;
#include "orvalis/dkm_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

bool ReadWithDKMReader(const std::string& doc, const OrvalisDKMWriterSuite& table) {
    MemorySource source(doc);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &table;
    settings.contentCheck = false;
    vtrs::TRSError out;
    return orvl::ParseDKM(source, settings, out) == nullptr;
}

void ExpatAlone(benchmark::State& state) {
    orvl::bench::RunExpatAlone(state, Document(), kPiece);
}

void DKMReader(benchmark::State& state) {
    const std::string& doc = Document();
    const OrvalisDKMWriterSuite table = NullTable();
    for (auto _ : state) {
        if (!ReadWithDKMReader(doc, table)) state.SkipWithError("the reader rejected the document");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DKMReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter&) {
        const std::string& doc = Document();
        const OrvalisDKMWriterSuite table = NullTable();
        constexpr int kRounds = 9;
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            const double expat = Seconds([&] { orvl::bench::ParseWithExpatAlone(doc, kPiece); });
            const double reader = Seconds([&] { ReadWithDKMReader(doc, table); });
            ratios.push_back(reader / expat);
        }
        std::sort(ratios.begin(), ratios.end());
        size_t edges = 0, paths = 0;
        for (size_t at = doc.find("<Edge "); at != std::string::npos; at = doc.find("<Edge ", at + 1))
            ++edges;
        for (size_t at = doc.find("<Path "); at != std::string::npos; at = doc.find("<Path ", at + 1))
            ++paths;
        std::printf("document: %zu edges, %zu paths\n", edges, paths);
        std::printf(
            "DKM reader, %.1f MB in pieces of %zu bytes: reader time / expat time, median %.3f "
            "(spread %.3f to %.3f over %d interleaved rounds; target at most 1.3)\n",
            static_cast<double>(doc.size()) / 1e6, kPiece, ratios[kRounds / 2], ratios.front(),
            ratios.back(), kRounds);
    });
}
