// Document-file entry 20 over a large stored entry of a package on local
// files (its references collected by the path filter and checked against
// the package), side by side with expat alone with empty handlers on the
// same bytes in memory. The two sides run in turns; the median time ratio
// (entry 20 / expat) is printed with its spread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "orvalis/core_suite.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/orvalis.h"
#include "paired_runs.h"

namespace {

constexpr int kItems = 20000;

// A media list of bitmap and sound items, each with its references and
// further attributes, and a timeline of frames that match nothing.
std::string Document() {
    std::string doc = "<DOMDocument xmlns=\"" ORVALIS_NS_DKM "\" dkmVersion=\"2.2\">\n<media>\n";
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        if (i % 2 == 0) {
            doc += "<DOMBitmapItem name=\"b" + n + "\" itemID=\"" + n + "-0001\" href=\"LIBRARY/b" + n +
                   ".png\" quality=\"50\" allowSmoothing=\"true\">\n<bitmap><Bitmap href=\"bin/b" + n +
                   ".dat\"/></bitmap></DOMBitmapItem>\n";
        } else {
            doc += "<DOMSoundItem name=\"s" + n + "\" href=\"LIBRARY/s" + n +
                   ".wav\" soundDataHRef=\"bin/s" + n + ".dat\" format=\"44kHz 16bit Stereo\"/>\n";
        }
    }
    doc += "</media>\n<timelines><DOMTimeline name=\"Scene 1\"><layers><DOMLayer name=\"L\"><frames>\n";
    for (int i = 0; i < kItems; ++i)
        doc += "<DOMFrame index=\"" + std::to_string(i) + "\" duration=\"1\"><elements/></DOMFrame>\n";
    doc += "</frames></DOMLayer></layers></DOMTimeline></timelines>\n</DOMDocument>\n";
    return doc;
}

template <typename Suite>
const Suite& Get(uint32_t id) {
    const void* table = nullptr;
    Orvalis_GetAPI(id, &table);
    return *static_cast<const Suite*>(table);
}

uint32_t Count(void* user, uint32_t, uint32_t, uint32_t, const char*) {
    ++*static_cast<uint64_t*>(user);
    return 0;
}

struct Callbacks {
    uint64_t count = 3;
    void* functions[3] = {reinterpret_cast<void*>(&Count), reinterpret_cast<void*>(&Count),
                          reinterpret_cast<void*>(&Count)};
};

void BM_ReferenceCheck_vs_ExpatAlone(benchmark::State& state) {
    Orvalis_Initialize(nullptr);
    const auto& core = Get<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto& files = Get<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const std::string path = "/tmp/orvalis-reference-bench-" + std::to_string(getpid()) + ".dkm";
    const std::string doc = Document();

    // The package with the document as a stored entry.
    OrvalisDKMFile* file = nullptr;
    core.OpenDocumentOnFileSystem(path.c_str(), 1, &file, nullptr, nullptr, nullptr);
    OrvalisOutputStreamTable table{};
    table.count = ORVALIS_OUTPUT_STREAM_FUNCTIONS;
    OrvalisOutputStreamTable* pointer = &table;
    void* handle = nullptr;
    files.OpenEntryForWriting(file, "DOMDocument.xml", &handle, &pointer, 1, 0, 5, nullptr, 0);
    uint64_t taken = 0;
    table.Write(handle, doc.data(), doc.size(), &taken);
    table.Close(handle);
    table.Release(handle);
    core.CloseDocument(file);
    core.OpenDocumentOnFileSystem(path.c_str(), 0, &file, nullptr, nullptr, nullptr);

    Callbacks callbacks;
    uint64_t calls = 0;
    bool failed = false;
    orvl::bench::RunPairs(
        state, "entry 20 over a stored entry / expat alone", 15, 1.3,
        [&] {
            calls = 0;
            failed |= files.CheckLibraryReferencesA(file, &calls, nullptr, &callbacks) != nullptr;
        },
        [&] { failed |= !orvl::bench::ParseWithExpatAlone(doc, 16192); });
    if (failed || calls != 2 * static_cast<uint64_t>(kItems))
        state.SkipWithError("the check or expat failed");
    core.CloseDocument(file);
    std::remove(path.c_str());
    Orvalis_Terminate();
}
BENCHMARK(BM_ReferenceCheck_vs_ExpatAlone)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    orvl::bench::PrintPairedResults("entry 20", "expat");
    return 0;
}
