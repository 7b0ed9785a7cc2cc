// Side-by-side timing for the comparison benchmarks: A and B run in turns
// (A then B, then B then A, ...) for a number of rounds, each round gives
// one ratio A/B, and the median ratio is reported with its spread (the
// lowest and highest ratio of the rounds) and the target beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvl::bench {

struct PairedResult {
    std::string what;
    double medianA = 0;  // seconds
    double medianB = 0;
    double ratio = 0;  // median of the rounds' A/B
    double low = 0;
    double high = 0;
    double target = 0;  // 0: no target
};

inline std::vector<PairedResult>& PairedResults() {
    static std::vector<PairedResult> results;
    return results;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F>
double SecondsOf(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `rounds` pairs of a and b inside one benchmark iteration, keeps the
// result for the summary and reports it as counters.
// ORVALIS_BENCH_ROUNDS, when set, replaces every round count (a profile
// wants one).
template <typename A, typename B>
void RunPairs(benchmark::State& state, const std::string& what, int rounds, double target, A&& a, B&& b) {
    if (const char* text = std::getenv("ORVALIS_BENCH_ROUNDS"); text != nullptr && std::atoi(text) > 0) {
        rounds = std::atoi(text);
    }
    for (auto _ : state) {
        std::vector<double> ta, tb, ratios;
        for (int r = 0; r < rounds; ++r) {
            double sa = 0, sb = 0;
            if (r % 2 == 0) {
                sa = SecondsOf(a);
                sb = SecondsOf(b);
            } else {
                sb = SecondsOf(b);
                sa = SecondsOf(a);
            }
            ta.push_back(sa);
            tb.push_back(sb);
            ratios.push_back(sa / sb);
        }
        PairedResult result;
        result.what = what;
        result.medianA = Median(ta);
        result.medianB = Median(tb);
        result.ratio = Median(ratios);
        result.low = *std::min_element(ratios.begin(), ratios.end());
        result.high = *std::max_element(ratios.begin(), ratios.end());
        result.target = target;
        state.SetIterationTime(result.medianA);
        state.counters["ratio"] = result.ratio;
        state.counters["low"] = result.low;
        state.counters["high"] = result.high;
        if (target > 0) state.counters["target"] = target;
        PairedResults().push_back(result);
    }
}

// The summary table: median milliseconds of each side, the median ratio with
// its spread over the rounds, and the target.
inline void PrintPairedResults(const char* nameA, const char* nameB) {
    std::printf("\n%-52s %10s %10s %7s %15s %7s\n", "step", nameA, nameB, "ratio", "spread", "target");
    for (const PairedResult& r : PairedResults()) {
        char target[16] = "-";
        if (r.target > 0) std::snprintf(target, sizeof target, "%.2f", r.target);
        std::printf("%-52s %8.2fms %8.2fms %7.3f %7.3f-%-7.3f %7s%s\n", r.what.c_str(), r.medianA * 1e3,
                    r.medianB * 1e3, r.ratio, r.low, r.high, target,
                    r.target > 0 ? (r.ratio <= r.target ? "  met" : "  NOT met") : "");
    }
}

}  // namespace orvl::bench
