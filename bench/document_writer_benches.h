// The three benchmarks of a writer against libxml2's xmlTextWriter on one
// document: each side alone and both in turns, each side into its buffer
// reused from one document to the next; then the rates, the elements-per-
// second ratio and the paired figures (median and spread over the turns)
// are printed, with the target when there is one.
#pragma once

#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "rate_reporter.h"
#include "paired_runs.h"

namespace orvl::bench {

struct DocumentWriterBench {
    const char* tag;    // benchmark names: BM_Document_<tag>, BM_Document_LibXml2, BM_Paired
    const char* label;  // the writer's name in the printout
    const char* column; // its column in the paired table
    const char* paired; // what a turn does
    int64_t elements;   // elements per document
    double target;      // at least this many times as fast; 0 for none
};

// `ours(std::string&)` and `theirs(xmlBufferPtr)` write the document and
// answer its size in bytes (0 for a failure).
template <class Ours, class Theirs>
int RunDocumentWriterBenches(int argc, char** argv, const DocumentWriterBench& b, Ours ours,
                             Theirs theirs) {
    const std::string oursName = std::string("BM_Document_") + b.tag;
    benchmark::RegisterBenchmark("BM_Paired", [=](benchmark::State& state) {
        std::string text;
        xmlBufferPtr buffer = xmlBufferCreate();
        RunPairs(state, b.paired, 15, b.target > 0 ? 1 / b.target : 0, [&] { ours(text); },
                 [&] { theirs(buffer); });
        xmlBufferFree(buffer);
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark(oursName.c_str(), [=](benchmark::State& state) {
        std::string buffer;
        size_t bytes = 0;
        for (auto _ : state) {
            bytes = ours(buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
        if (bytes == 0) state.SkipWithError("the writer wrote nothing");
        ReportElements(state, bytes, b.elements);
    });
    benchmark::RegisterBenchmark("BM_Document_LibXml2", [=](benchmark::State& state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        size_t bytes = 0;
        for (auto _ : state) {
            bytes = theirs(buffer);
            benchmark::DoNotOptimize(xmlBufferContent(buffer));
        }
        ReportElements(state, bytes, b.elements);
        xmlBufferFree(buffer);
    });

    const int status = RunBenchmarks(argc, argv, [&](const RateReporter& r) {
        const std::string names[] = {oursName, "BM_Document_LibXml2"};
        const double rateOurs = r.Rate(names[0], "elements_per_second");
        const double rateTheirs = r.Rate(names[1], "elements_per_second");
        if (rateOurs <= 0 || rateTheirs <= 0) return;
        for (const std::string& name : names)
            std::printf("%-28s %10.0f elements/s %8.1f MB/s\n", name.c_str(),
                        r.Rate(name, "elements_per_second"), r.Rate(name) / 1e6);
        std::printf("ratio (elements/s, %s / libxml2): %.2f\n", b.label, rateOurs / rateTheirs);
    });
    PrintPairedResults(b.column, "libxml2");
    for (const auto& p : PairedResults()) {
        if (p.ratio <= 0) continue;
        std::printf("the %s is %.2fx as fast (%.2fx-%.2fx over the turns)", b.label, 1 / p.ratio,
                    1 / p.high, 1 / p.low);
        if (b.target > 0)
            std::printf(", target at least %.1fx: %s", b.target,
                        1 / p.ratio >= b.target ? "met" : "not met");
        std::printf("\n");
    }
    return status;
}

}  // namespace orvl::bench
