// What the benchmarks share: a reporter that keeps each benchmark's counters
// for the ratios printed after the run, the run itself, expat alone with
// empty handlers as the baseline of the readers, a document fed to a reader
// from memory, event-table entries that do nothing, and an output stream
// into memory for the writers.
#pragma once

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "memory_stream.h"
#include "orvalis/orvalis.h"
#include "xml/xml_parser.h"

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

// The expat-alone baseline as a benchmark body: `doc` in pieces of `chunk`
// bytes each iteration, with the bytes processed.
inline void RunExpatAlone(benchmark::State& state, const std::string& doc, size_t chunk) {
    for (auto _ : state) {
        if (!ParseWithExpatAlone(doc, chunk)) state.SkipWithError("expat rejected the document");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The document in memory, handed to a reader in pieces as large as asked for.
class MemorySource final : public orvl::XmlInputSource {
public:
    explicit MemorySource(const std::string& text) : text_(text) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, text_.size() - at_);
        std::copy_n(text_.data() + at_, n, buffer);
        at_ += n;
        return n;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

// An event-table entry of type F that does nothing and asks to go on.
template <class F>
struct Nothing;
template <class... P>
struct Nothing<TRSError* (*)(P...)> {
    static TRSError* Call(P...) { return nullptr; }
};

// Bytes per second and elements per second of a writer benchmark that
// writes `elements` elements, `bytes` bytes, per iteration.
inline void ReportElements(benchmark::State& state, size_t bytes, int64_t elements) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["elements_per_second"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace orvl::bench
