// A large document written through document-file entry 27 into a stored
// package entry (the package made, written and committed on local files),
// side by side with libxml2's xmlTextWriter writing the same elements and
// attributes to a file: the attributes entry 27 writes for these arguments
// (the non-default ones: keyMode, soundZoomLevel and autoNamed included), the
// numbers formatted by snprintf as a libxml2 host would. Both indent by two
// spaces; the line breaks differ (CR LF here, LF from xmlTextWriter). Each
// call of either side makes a new file. The two sides run in turns; the
// median time ratio (ours / libxml2) is printed with its spread.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/core_suite.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/orvalis.h"
#include "paired_runs.h"
#include "dkm/writer/dkm_writer_context.h"

namespace {

constexpr int kLayers = 100;
constexpr int kFramesPerLayer = 200;

TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

struct Frame {
    uint32_t index, duration;
    std::string name;
    TaggedReal acceleration;
    uint32_t keyMode = 1537;
    int32_t soundZoomLevel = 0;
};
struct Shape {
    std::vector<std::string> layerNames;
    std::vector<Frame> frames;
    Shape() {
        for (int i = 0; i < kLayers; ++i) layerNames.push_back("Layer " + std::to_string(i));
        for (int k = 0; k < kFramesPerLayer; ++k)
            frames.push_back({static_cast<uint32_t>(k * 3), static_cast<uint32_t>(3),
                              "label_" + std::to_string(k), Number(-40.5 + k % 81)});
    }
};
const Shape& Doc() {
    static const Shape shape;
    return shape;
}

template <typename Suite>
const Suite& Get(uint32_t id) {
    const void* table = nullptr;
    Orvalis_GetAPI(id, &table);
    return *static_cast<const Suite*>(table);
}

void WriteThroughEntry(const std::string& path) {
    const auto& core = Get<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto& files = Get<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const auto& s = Get<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    OrvalisDKMFile* doc = nullptr;
    core.OpenDocumentOnFileSystem(path.c_str(), 1, &doc, nullptr, nullptr, nullptr);
    OrvalisWriter* w = nullptr;
    files.OpenDocumentWriter(doc, "Symbol 1.xml", 1, 0, &w);
    constexpr int32_t layersId = orvl::DKMContainerId("layers");
    constexpr int32_t framesId = orvl::DKMContainerId("frames");
    const TaggedReal height = Number(1.0);
    const TaggedReal heightLiteral = Number(-1.0);
    const TaggedReal rotate = Number(0);
    s.BeginElementById(w, layersId);
    for (const std::string& name : Doc().layerNames) {
        s.BeginDOMLayer(w, name.c_str(), 79, 255, 79, -1, 0, 0, 0, 1, 0, 0, 0, &height,
                        &heightLiteral, 1, nullptr, 0, 0, 0, 50);
        s.BeginElementById(w, framesId);
        for (const Frame& f : Doc().frames) {
            s.BeginDOMFrame(w, f.index, f.duration, f.name.c_str(), 0, 0, 0, nullptr, 0, 1, 1,
                            &rotate, 0, 0, 0, 0, 0, 0, 0, 1, 0, f.keyMode, &f.acceleration, 0,
                            nullptr, 0, 0, 1, 0, 1073741823, f.soundZoomLevel, 0, nullptr);
            s.EndDOMFrame(w);
        }
        s.EndElementById(w, framesId);
        s.EndDOMLayer(w);
    }
    s.EndElementById(w, layersId);
    files.CloseDocumentWriter(doc, w);
    core.CloseDocument(doc);
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

void WriteWithLibXml2(const std::string& path) {
    xmlTextWriterPtr tw = xmlNewTextWriterFilename(path.c_str(), 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartElement(tw, X("layers"));
    xmlTextWriterWriteAttribute(tw, X("xmlns:xsi"), X("http://www.w3.org/2001/XMLSchema-instance"));
    xmlTextWriterWriteAttribute(tw, X("xmlns"), X(ORVALIS_NS_DKM));
    char text[32];
    for (const std::string& name : Doc().layerNames) {
        xmlTextWriterStartElement(tw, X("DOMLayer"));
        xmlTextWriterWriteAttribute(tw, X("name"), X(name.c_str()));
        xmlTextWriterWriteAttribute(tw, X("color"), X("#4FFF4F"));
        xmlTextWriterWriteAttribute(tw, X("autoNamed"), X("false"));
        xmlTextWriterStartElement(tw, X("frames"));
        for (const Frame& f : Doc().frames) {
            xmlTextWriterStartElement(tw, X("DOMFrame"));
            std::snprintf(text, sizeof text, "%u", f.index);
            xmlTextWriterWriteAttribute(tw, X("index"), X(text));
            std::snprintf(text, sizeof text, "%u", f.duration);
            xmlTextWriterWriteAttribute(tw, X("duration"), X(text));
            xmlTextWriterWriteAttribute(tw, X("name"), X(f.name.c_str()));
            std::snprintf(text, sizeof text, "%u", f.keyMode);
            xmlTextWriterWriteAttribute(tw, X("keyMode"), X(text));
            std::snprintf(text, sizeof text, "%.15g", f.acceleration.value);
            xmlTextWriterWriteAttribute(tw, X("acceleration"), X(text));
            std::snprintf(text, sizeof text, "%d", f.soundZoomLevel);
            xmlTextWriterWriteAttribute(tw, X("soundZoomLevel"), X(text));
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    xmlFreeTextWriter(tw);
}

// The package alone: made with its layout and committed, no document entry.
void PackageOnly(const std::string& path) {
    const auto& core = Get<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    OrvalisDKMFile* doc = nullptr;
    core.OpenDocumentOnFileSystem(path.c_str(), 1, &doc, nullptr, nullptr, nullptr);
    core.CloseDocument(doc);
}

// Each call writes a file of its own, made new: rewriting the file the
// previous call of the same side has just closed would have the file system
// wait for that file's write-back while truncating it, a cost of the loop
// (and of which side ran last), not of either writer. The files are removed
// once the rounds are done, outside the timing.
class FreshFiles {
public:
    FreshFiles(std::string stem, std::string suffix)
        : stem_(std::move(stem)), suffix_(std::move(suffix)) {}
    FreshFiles(const FreshFiles&) = delete;
    FreshFiles& operator=(const FreshFiles&) = delete;
    ~FreshFiles() {
        for (int k = 0; k < count_; ++k) std::remove(Path(k).c_str());
    }
    std::string Next() { return Path(count_++); }

private:
    std::string Path(int k) const { return stem_ + "-" + std::to_string(k) + suffix_; }
    std::string stem_, suffix_;
    int count_ = 0;
};

std::string BenchStem(const char* tag) {
    return "/tmp/orvalis-entry-bench-" + std::to_string(getpid()) + tag;
}

void BM_EntryWriter_vs_LibXml2File(benchmark::State& state) {
    Orvalis_Initialize(nullptr);
    {
        FreshFiles ours(BenchStem(""), ".dkm");
        FreshFiles theirs(BenchStem(""), ".xml");
        orvl::bench::RunPairs(state, "document through entry 27, stored / xmlTextWriter file", 15,
                              1.0 / 3.0, [&] { WriteThroughEntry(ours.Next()); },
                              [&] { WriteWithLibXml2(theirs.Next()); });
    }
    Orvalis_Terminate();
}
BENCHMARK(BM_EntryWriter_vs_LibXml2File)->UseManualTime()->Iterations(1);

// The same pair with each side rewriting one file over and over: what the
// truncation of a file still being written back adds (no target).
void BM_EntryWriter_vs_LibXml2File_Rewrite(benchmark::State& state) {
    Orvalis_Initialize(nullptr);
    const std::string ours = BenchStem("-r") + ".dkm";
    const std::string theirs = BenchStem("-r") + ".xml";
    orvl::bench::RunPairs(state, "the same, each side rewriting one file", 15, 0,
                          [&] { WriteThroughEntry(ours); }, [&] { WriteWithLibXml2(theirs); });
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    Orvalis_Terminate();
}
BENCHMARK(BM_EntryWriter_vs_LibXml2File_Rewrite)->UseManualTime()->Iterations(1);

// How much of the first pair is the package's own making and commit.
void BM_EmptyPackage_vs_LibXml2File(benchmark::State& state) {
    Orvalis_Initialize(nullptr);
    {
        FreshFiles ours(BenchStem("-e"), ".dkm");
        FreshFiles theirs(BenchStem("-e"), ".xml");
        orvl::bench::RunPairs(state, "empty package made and committed / xmlTextWriter file", 15, 0,
                              [&] { PackageOnly(ours.Next()); },
                              [&] { WriteWithLibXml2(theirs.Next()); });
    }
    Orvalis_Terminate();
}
BENCHMARK(BM_EmptyPackage_vs_LibXml2File)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    orvl::bench::PrintPairedResults("entry 27", "libxml2");
    return 0;
}
