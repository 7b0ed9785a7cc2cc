// A reporter that keeps each benchmark's counters for the ratios printed
// after the run, the run itself, and the rates of a writer benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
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

// Bytes per second and elements per second of a writer benchmark that
// writes `elements` elements, `bytes` bytes, per iteration.
inline void ReportElements(benchmark::State& state, size_t bytes, int64_t elements) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["elements_per_second"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace orvl::bench
