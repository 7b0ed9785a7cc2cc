// What the benchmarks share: a reporter that keeps each benchmark's counters
// for the ratios printed after the run, the run itself, and expat alone with
// empty handlers as the baseline of the readers.
#pragma once

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvl::bench {

// Prints the usual table and keeps every counter of each benchmark: the
// median when repetitions are asked for, else the single run.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (!median && medians_.count(name) != 0) continue;
            if (median) medians_.insert(name);
            for (const auto& [counter, value] : run.counters) rates_[name][counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The counter of a benchmark ("Name", or "Name/argument"), 0 when it did
    // not run.
    double Rate(const std::string& name, const std::string& counter = "bytes_per_second") const {
        const auto run = rates_.find(name);
        if (run == rates_.end()) return 0;
        const auto it = run->second.find(counter);
        return it != run->second.end() ? it->second : 0;
    }

private:
    std::map<std::string, std::map<std::string, double>> rates_;
    std::set<std::string> medians_;
};

// Runs the benchmarks the command line selects, then hands the rates to
// `summary` for the ratios.
template <typename Summary>
int RunBenchmarks(int argc, char** argv, Summary&& summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

// Parses a document with expat alone (namespace triplets, empty handlers) in
// pieces of `chunk` bytes; false when expat rejects it.
inline bool ParseWithExpatAlone(const std::string& doc, size_t chunk) {
    struct Empty {
        static void XMLCALL Start(void*, const XML_Char*, const XML_Char**) {}
        static void XMLCALL End(void*, const XML_Char*) {}
        static void XMLCALL Text(void*, const XML_Char*, int) {}
        static void XMLCALL Cdata(void*) {}
        static void XMLCALL Pi(void*, const XML_Char*, const XML_Char*) {}
        static void XMLCALL Comment(void*, const XML_Char*) {}
    };
    XML_Parser p = XML_ParserCreateNS(nullptr, '^');
    XML_SetReturnNSTriplet(p, XML_TRUE);
    XML_SetElementHandler(p, Empty::Start, Empty::End);
    XML_SetCharacterDataHandler(p, Empty::Text);
    XML_SetCdataSectionHandler(p, Empty::Cdata, Empty::Cdata);
    XML_SetProcessingInstructionHandler(p, Empty::Pi);
    XML_SetCommentHandler(p, Empty::Comment);
    bool ok = true;
    for (size_t at = 0; ok && at < doc.size(); at += chunk) {
        const size_t n = std::min(chunk, doc.size() - at);
        ok = XML_Parse(p, doc.data() + at, static_cast<int>(n), at + n == doc.size()) ==
             XML_STATUS_OK;
    }
    XML_ParserFree(p);
    return ok;
}

}  // namespace orvl::bench
