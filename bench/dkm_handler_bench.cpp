// The DKM writer handler against libxml2's xmlTextWriter, in one binary, on
// the DKM writer benchmark's document: 64 layers of 128 frames each, with
// text, integer, enumeration, colour, flag and real attributes. The handler
// side is a host's: the client layer bound to the shared library's exports,
// a writer on a memory stream made by the document-file suite, and one
// handler operation per element with the records built beforehand (the
// "layers" and "frames" containers by id). libxml2 writes the same
// elements and attributes with two-space indentation, reals at 15
// significant digits. Repetitions are interleaved; the median ratio of the
// repetitions and their spread are printed beside the target.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/client_api.h"
#include "client/dkm_handler.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/orvalis.h"

namespace {

constexpr int kLayers = 64;
constexpr int kFramesPerLayer = 128;
constexpr int64_t kElements = 1 + kLayers * (2 + kFramesPerLayer);
constexpr double kTargetRatio = 3.0;

struct Layer {
    std::string name;
    orvl::CKTColor color;
    int32_t parent;
    bool locked;
    uint32_t layerType;
    orvl::CKTReal heightMultiplier;
};

// The values of the DKM writer benchmark, as records.
struct Document {
    std::vector<Layer> layers;
    std::vector<std::string> frameNames;
    std::vector<orvl::CDKFrameAttributes> frames;  // kFramesPerLayer, the same in every layer
    Document() {
        for (int i = 0; i < kLayers; ++i)
            layers.push_back({"Layer " + std::to_string(i),
                              orvl::CKTColor(static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i * 7 & 255)),
                              i, (i & 1) != 0, static_cast<uint32_t>(i % 4),
                              orvl::CKTReal(1.5 + 0.25 * i)});
        for (int k = 0; k < kFramesPerLayer; ++k) frameNames.push_back("frame_" + std::to_string(k));
        for (int k = 0; k < kFramesPerLayer; ++k) {
            orvl::CDKFrameAttributes f;
            f.index = static_cast<uint32_t>(k * 2);
            f.duration = static_cast<uint32_t>(2 + k % 7);
            f.name = frameNames[k].c_str();
            f.tweenInstanceName = nullptr;
            f.tweenType = static_cast<uint32_t>(1 + k % 4);
            f.motionTweenRotateTimes = orvl::CKTReal(0.5 + k % 3);
            f.keyMode = static_cast<uint32_t>(1537 + k);
            f.acceleration = orvl::CKTReal(-49.875 + (k % 97) * 1.0625);
            f.soundName = nullptr;
            f.outPoint44 = 1073741823;
            f.soundZoomLevel = k % 5;
            f.poseLocations = nullptr;
            frames.push_back(f);
        }
    }
};

const Document& Doc() {
    static const Document doc;
    return doc;
}

// ---- The writer handler ----------------------------------------------------------

struct MemoryStream {
    std::string text;
    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* written) {
        static_cast<MemoryStream*>(h)->text.append(static_cast<const char*>(data), size);
        *written = size;
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* position) {
        *position = static_cast<MemoryStream*>(h)->text.size();
        return 0;
    }
    static uint32_t Ok(void*) { return 0; }
    static void Release(void*) {}
};

const OrvalisOutputStreamTable kStreamTable = {ORVALIS_OUTPUT_STREAM_FUNCTIONS,
                                               &MemoryStream::Release,
                                               &MemoryStream::Write,
                                               &MemoryStream::Ok,
                                               &MemoryStream::Tell,
                                               &MemoryStream::Tell,
                                               &MemoryStream::Ok};

const OrvalisDKMFileSuite& Files() {
    static const OrvalisDKMFileSuite* suite = [] {
        orvl::ClientExports exports;
        exports.getAPI = &Orvalis_GetAPI;
        exports.getVersion = &Orvalis_GetVersion;
        exports.isInitialized = &Orvalis_IsInitialized;
        orvl::BindClientExports(exports);
        const void* table = nullptr;
        Orvalis_GetAPI(ORVALIS_SUITE_DKM_FILE, &table);
        return static_cast<const OrvalisDKMFileSuite*>(table);
    }();
    return *suite;
}

OrvalisDKMFile* DocumentFile() {
    static OrvalisDKMFile* file = [] {
        OrvalisDKMFile* f = nullptr;
        Files().CreateDKMFile(&f);
        return f;
    }();
    return file;
}

size_t WriteWithHandler(std::string& buffer) {
    const Document& doc = Doc();
    MemoryStream out;
    out.text.swap(buffer);
    out.text.clear();
    OrvalisWriter* writer = nullptr;
    if (Files().CreateStreamDocumentWriter(DocumentFile(), &writer, &out, &kStreamTable, 0) != nullptr)
        return 0;
    {
        orvl::ZDKMWriterHandler handler(writer, false);
        if (handler.LoadDKMWriterSuite() != 0) return 0;
        constexpr uint32_t layersId = orvl::DKMContainerId("layers");
        constexpr uint32_t framesId = orvl::DKMContainerId("frames");
        const orvl::CKTReal heightLiteral(-1.0);
        handler.BeginElementById(layersId);
        for (const Layer& l : doc.layers) {
            handler.BeginDOMLayer(l.name.c_str(), l.color, l.parent, false, l.layerType, 0, true,
                                  l.locked, false, false, l.heightMultiplier, heightLiteral, true,
                                  nullptr, false, false, false, 50);
            handler.BeginElementById(framesId);
            for (const orvl::CDKFrameAttributes& f : doc.frames) {
                handler.BeginDOMFrame(f);
                handler.EndDOMFrame();
            }
            handler.EndElementById(framesId);
            handler.EndDOMLayer();
        }
        handler.EndElementById(layersId);
    }
    Files().CloseDocumentWriter(DocumentFile(), writer);
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

// ---- libxml2 --------------------------------------------------------------------

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

void Attribute(xmlTextWriterPtr tw, const char* name, const char* value) {
    xmlTextWriterWriteAttribute(tw, X(name), X(value));
}
void Real(xmlTextWriterPtr tw, const char* name, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    Attribute(tw, name, text);
}
void Integer(xmlTextWriterPtr tw, const char* name, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    Attribute(tw, name, text);
}

size_t WriteWithLibXml2() {
    const Document& doc = Doc();
    xmlBufferPtr buffer = xmlBufferCreateSize(1 << 20);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartElement(tw, X("layers"));
    Attribute(tw, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    Attribute(tw, "xmlns", ORVALIS_NS_DKM);
    for (const Layer& l : doc.layers) {
        xmlTextWriterStartElement(tw, X("DOMLayer"));
        Attribute(tw, "name", l.name.c_str());
        char color[8];
        std::snprintf(color, sizeof color, "#%02X%02X%02X", l.color.red & 255, l.color.green & 255,
                      l.color.blue & 255);
        Attribute(tw, "color", color);
        Integer(tw, "parentLayerIndex", l.parent);
        if (l.locked) Attribute(tw, "locked", "true");
        Attribute(tw, "autoNamed", "false");
        if (l.layerType != 0) Attribute(tw, "layerType", orvl::DKMLayerTypeName(l.layerType));
        Real(tw, "heightMultiplier", l.heightMultiplier.GetValue());
        xmlTextWriterStartElement(tw, X("frames"));
        for (const orvl::CDKFrameAttributes& f : doc.frames) {
            xmlTextWriterStartElement(tw, X("DOMFrame"));
            Integer(tw, "index", f.index);
            Integer(tw, "duration", f.duration);
            Attribute(tw, "name", f.name);
            Attribute(tw, "tweenType", orvl::DKMTweenTypeName(f.tweenType));
            Real(tw, "motionTweenRotateTimes", f.motionTweenRotateTimes.GetValue());
            Integer(tw, "keyMode", f.keyMode);
            Real(tw, "acceleration", f.acceleration.GetValue());
            Integer(tw, "soundZoomLevel", f.soundZoomLevel);
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    xmlTextWriterFlush(tw);
    xmlFreeTextWriter(tw);
    const size_t size = static_cast<size_t>(xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return size;
}

// ---- Benchmarks -----------------------------------------------------------------

void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["elements_per_second"] =
        benchmark::Counter(double(kElements), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Document_DKMWriterHandler(benchmark::State& state) {
    std::string buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteWithHandler(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (bytes == 0) state.SkipWithError("the handler wrote nothing");
    Report(state, bytes);
}

void BM_Document_LibXml2(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) bytes = WriteWithLibXml2();
    Report(state, bytes);
}

constexpr int kRepetitions = 9;
BENCHMARK(BM_Document_DKMWriterHandler)->Repetitions(kRepetitions)->ReportAggregatesOnly(false);
BENCHMARK(BM_Document_LibXml2)->Repetitions(kRepetitions)->ReportAggregatesOnly(false);

// Keeps each repetition's elements per second, by benchmark.
class RepetitionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const auto it = run.counters.find("elements_per_second");
            if (it != run.counters.end())
                rates_[run.run_name.function_name].push_back(it->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::vector<double>& Rates(const std::string& name) { return rates_[name]; }

private:
    std::map<std::string, std::vector<double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    // Repetitions interleave unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
        }))
        args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<double>& ours = reporter.Rates("BM_Document_DKMWriterHandler");
    const std::vector<double>& theirs = reporter.Rates("BM_Document_LibXml2");
    const size_t n = std::min(ours.size(), theirs.size());
    if (n > 0) {
        std::vector<double> ratios;
        for (size_t k = 0; k < n; ++k) ratios.push_back(ours[k] / theirs[k]);
        std::sort(ratios.begin(), ratios.end());
        const double median =
            n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2.0;
        std::printf("ratio (elements/s, DKM writer handler / libxml2), %zu repetitions: median %.2f "
                    "(%.2f .. %.2f), target at least %.1f: %s\n",
                    n, median, ratios.front(), ratios.back(), kTargetRatio,
                    median >= kTargetRatio ? "met" : "missed");
    }
    benchmark::Shutdown();
    return 0;
}
