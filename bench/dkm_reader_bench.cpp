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
// XML, and elements the reader parses attribute by attribute (a shape,
// colours, points, a morph shape, a symbol item, a symbol instance with its
// 3D matrix and colour, a text field with its attributes, an IK tree),
// written through the DKM writer suite at version 2.2.
const std::string& Document() {
    static const std::string doc = [] {
        const auto& s = *static_cast<const OrvalisDKMWriterSuite*>(orvl::GetDKMWriterSuite());
        auto output = std::make_shared<StringOutput>();
        orvl::OrvalisDKMWriterData writer(0);
        writer.BindOutput(output);
        OrvalisWriter* h = orvl::DKMWriterHandle(&writer);
        const int32_t version = 22;
        s.SetExportProperty(h, ORVALIS_DKM_PROPERTY_SET_VERSION, &version);
        const char* ns = ORVALIS_NS_DKM;
        const std::string raw = "<motion duration=\"12\" xmlns=\"\"><Keyframe index=\"0\"/></motion>";
        const auto real = [](double v, const char* text) {
            return TaggedReal{v, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, text};
        };
        const TaggedReal alpha = real(0.5, "0.5"), x = real(12.25, "12.25"), y = real(-3, "-3");
        const TaggedReal zero = real(0, nullptr), one = real(1, nullptr), less = real(-1, nullptr);
        const TaggedReal width = real(120, "120"), angle = real(15, "15");
        const double matrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
        s.BeginElementById(h, 42);  // timelines
        while (output->text.size() + writer.BufferedOutput().size() < kDocumentBytes) {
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
                    s.WriteColor(h, 0, 255, 0, &zero, &alpha, &one, &one, &one, &one, &zero, &zero,
                                 &zero, &zero);
                    s.EndDOMSymbolInstance2(h);
                    s.BeginDOMStaticText2(h, &width, &width, "label", 0, &zero, &zero, 0, 3, &zero,
                                          &zero, nullptr, 0, 1, nullptr, nullptr, nullptr, 0, 0,
                                          0, 1, 0, 0, 0, 0, nullptr, 0, 1);
                    s.WriteDOMTextAttrs(h, 1, 1, 1, 0, 0, "Sans", nullptr, 17, 34, 51, &one, &zero,
                                        0, &zero, &zero, &angle, &zero, &zero, &width, -1, nullptr,
                                        nullptr, 0, 0);
                    s.EndDOMStaticText(h);
                    s.BeginIKTree(h, "Armature", "arm", 1, 0, nullptr, nullptr, 0);
                    s.BeginIKNode(h, 0, "root", "bone", 2560, 5120, 2, 0, nullptr, nullptr,
                                  nullptr, &width, 1, 0, &zero, &zero, 0, 0, &zero, &zero, 0, 0,
                                  &zero, &zero, &zero, &zero, 0, 0, &width, 3, nullptr);
                    s.WriteIKState(h, 10, 20, 0, &one, &zero, &zero, &zero, &zero, &zero, 1);
                    s.EndIKNode(h);
                    s.EndIKTree(h);
                    s.EndNamespacedElement(h, "drawing", "", ns);
                    s.EndDOMFrame(h);
                }
                s.EndElementById(h, 18);
                s.EndDOMLayer(h);
            }
            s.EndElementById(h, 20);
            s.EndDOMTimeline2(h);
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
        std::printf(
            "DKM reader, %.1f MB in pieces of %zu bytes: reader time / expat time, median %.3f "
            "(spread %.3f to %.3f over %d interleaved rounds; target at most 1.3)\n",
            static_cast<double>(doc.size()) / 1e6, kPiece, ratios[kRounds / 2], ratios.front(),
            ratios.back(), kRounds);
    });
}
