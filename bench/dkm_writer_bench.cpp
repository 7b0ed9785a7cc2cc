// The DKM writer against libxml2's xmlTextWriter, in the same binary, on the
// same generated document: layers, each with a list of frames, four levels
// deep, with text, integer, enumeration, colour, flag and real attributes.
// Both write into a memory buffer reused from one document to the next,
// with two-space indentation; reals are formatted at
// 15 significant digits (the writer's default precision, "%.15g" for
// libxml2). The DKM side goes through the suite table for every element
// (its "layers" and "frames" containers through the writer core, as the
// by-id entries do). Elements per second, MB/s and the ratio are printed
// after the runs.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "paired_runs.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/orvalis.h"
#include "dkm/writer/dkm_writer_context.h"

namespace {

constexpr int kLayers = 64;
constexpr int kFramesPerLayer = 128;
constexpr int64_t kElements = 1 + kLayers * (2 + kFramesPerLayer);

struct LayerData {
    std::string name;
    uint16_t red, green, blue;
    int32_t parent;
    uint8_t locked;
    int32_t layerType;
    TaggedReal heightMultiplier;
};

struct FrameData {
    uint32_t index, duration, keyMode;
    std::string name;
    int32_t tweenType, soundZoomLevel;
    TaggedReal rotateTimes, acceleration;
};

TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

// Every value differs from its attribute's default, except where the
// layer's flags and enumerations alternate, so both writers write the same
// attributes.
struct Document {
    std::vector<LayerData> layers;
    std::vector<FrameData> frames;  // kFramesPerLayer per layer
    Document() {
        for (int i = 0; i < kLayers; ++i)
            layers.push_back({"Layer " + std::to_string(i), static_cast<uint16_t>(i * 3),
                              static_cast<uint16_t>(255 - i), static_cast<uint16_t>(i * 7 & 255), i,
                              static_cast<uint8_t>(i & 1), i % 4, Number(1.5 + 0.25 * i)});
        for (int k = 0; k < kFramesPerLayer; ++k)
            frames.push_back({static_cast<uint32_t>(k * 2), static_cast<uint32_t>(2 + k % 7),
                              static_cast<uint32_t>(1537 + k), "frame_" + std::to_string(k),
                              1 + k % 4, k % 5, Number(0.5 + k % 3),
                              Number(-49.875 + (k % 97) * 1.0625)});
    }
};

const Document& Doc() {
    static const Document doc;
    return doc;
}

// ---- DKM writer -----------------------------------------------------------------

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

const OrvalisDKMWriterSuite& DKMSuite() {
    static const OrvalisDKMWriterSuite* suite = [] {
        const void* table = nullptr;
        Orvalis_GetAPI(ORVALIS_SUITE_DKM_WRITER, &table);
        return static_cast<const OrvalisDKMWriterSuite*>(table);
    }();
    return *suite;
}

size_t WriteWithDKM(std::string& buffer) {
    const Document& doc = Doc();
    const OrvalisDKMWriterSuite& s = DKMSuite();
    MemoryStream out;
    out.text.swap(buffer);
    out.text.clear();
    orvl::OrvalisDKMWriterData writer(0);
    writer.BindHostOutput(&out, &kStreamTable, false);
    OrvalisWriter* w = orvl::DKMWriterHandle(&writer);
    constexpr int32_t layersId = orvl::DKMContainerId("layers");
    constexpr int32_t framesId = orvl::DKMContainerId("frames");
    const TaggedReal heightLiteral = Number(-1.0);

    orvl::BeginDKMElement(&writer, layersId);
    for (const LayerData& l : doc.layers) {
        s.BeginDOMLayer(w, l.name.c_str(), l.red, l.green, l.blue, l.parent, 0, l.layerType, 0, 1,
                        l.locked, 0, 0, &l.heightMultiplier, &heightLiteral, 1, nullptr, 0, 0, 0,
                        50);
        orvl::BeginDKMElement(&writer, framesId);
        for (const FrameData& f : doc.frames) {
            s.BeginDOMFrame(w, f.index, f.duration, f.name.c_str(), 0, 0, 0, nullptr, f.tweenType,
                            1, 1, &f.rotateTimes, 0, 0, 0, 0, 0, 0, 0, 1, 0, f.keyMode,
                            &f.acceleration, 0, nullptr, 0, 0, 1, 0, 1073741823, f.soundZoomLevel,
                            0, nullptr);
            s.EndDOMFrame(w);
        }
        orvl::EndDKMElement(&writer, framesId);
        s.EndDOMLayer(w);
    }
    orvl::EndDKMElement(&writer, layersId);
    writer.FlushOutput();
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

size_t WriteWithLibXml2(xmlBufferPtr buffer) {
    const Document& doc = Doc();
    xmlBufferEmpty(buffer);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartElement(tw, X("layers"));
    Attribute(tw, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    Attribute(tw, "xmlns", ORVALIS_NS_DKM);
    for (const LayerData& l : doc.layers) {
        xmlTextWriterStartElement(tw, X("DOMLayer"));
        Attribute(tw, "name", l.name.c_str());
        char color[8];
        std::snprintf(color, sizeof color, "#%02X%02X%02X", l.red & 255, l.green & 255,
                      l.blue & 255);
        Attribute(tw, "color", color);
        Integer(tw, "parentLayerIndex", l.parent);
        if (l.locked == 1) Attribute(tw, "locked", "true");
        Attribute(tw, "autoNamed", "false");
        if (l.layerType != 0) Attribute(tw, "layerType", orvl::DKMLayerTypeName(l.layerType));
        Real(tw, "heightMultiplier", l.heightMultiplier.value);
        xmlTextWriterStartElement(tw, X("frames"));
        for (const FrameData& f : doc.frames) {
            xmlTextWriterStartElement(tw, X("DOMFrame"));
            Integer(tw, "index", f.index);
            Integer(tw, "duration", f.duration);
            Attribute(tw, "name", f.name.c_str());
            Attribute(tw, "tweenType", orvl::DKMTweenTypeName(f.tweenType));
            Real(tw, "motionTweenRotateTimes", f.rotateTimes.value);
            Integer(tw, "keyMode", f.keyMode);
            Real(tw, "acceleration", f.acceleration.value);
            Integer(tw, "soundZoomLevel", f.soundZoomLevel);
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    xmlTextWriterFlush(tw);
    xmlFreeTextWriter(tw);
    benchmark::DoNotOptimize(xmlBufferContent(buffer));
    return static_cast<size_t>(xmlBufferLength(buffer));
}

// ---- Benchmarks -----------------------------------------------------------------

void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["elements_per_second"] =
        benchmark::Counter(double(kElements), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Document_DKMWriter(benchmark::State& state) {
    std::string buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteWithDKM(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, bytes);
}

void BM_Document_LibXml2(benchmark::State& state) {
    xmlBufferPtr buffer = xmlBufferCreate();
    size_t bytes = 0;
    for (auto _ : state) bytes = WriteWithLibXml2(buffer);
    Report(state, bytes);
    xmlBufferFree(buffer);
}

// Both sides in turns, each into its buffer reused from one document to the
// next.
void BM_Paired(benchmark::State& state) {
    std::string text;
    xmlBufferPtr buffer = xmlBufferCreate();
    orvl::bench::RunPairs(state, "write the document / xmlTextWriter (time)", 15, 0,
                          [&] { WriteWithDKM(text); }, [&] { WriteWithLibXml2(buffer); });
    xmlBufferFree(buffer);
}

BENCHMARK(BM_Paired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Document_DKMWriter);
BENCHMARK(BM_Document_LibXml2);


}  // namespace

int main(int argc, char** argv) {
    const int status = orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const char* names[] = {"BM_Document_DKMWriter", "BM_Document_LibXml2"};
        const double ours = r.Rate(names[0], "elements_per_second");
        const double theirs = r.Rate(names[1], "elements_per_second");
        if (ours <= 0 || theirs <= 0) return;
        for (const char* name : names)
            std::printf("%-22s %10.0f elements/s %8.1f MB/s\n", name,
                        r.Rate(name, "elements_per_second"), r.Rate(name) / 1e6);
        std::printf("ratio (elements/s, DKM writer / libxml2): %.2f\n", ours / theirs);
    });
    orvl::bench::PrintPairedResults("DKM", "libxml2");
    for (const auto& p : orvl::bench::PairedResults())
        if (p.ratio > 0)
            std::printf("the DKM writer is %.2fx as fast (%.2fx-%.2fx over the turns)\n", 1 / p.ratio,
                        1 / p.high, 1 / p.low);
    return status;
}
