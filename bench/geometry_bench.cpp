// Cubics converted into quadratic curve edges per second, next to the
// fontTools cu2qu module on the same cubics and tolerances (timed by a
// python run started from here; skipped when python3 with fontTools is
// missing).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frame/suites.h"
#include "geometry/curve_edges.h"
#include "orvalis/orvalis.h"

namespace {

using ZEKRA::Cubic;
using ZEKRA::Point;

// Cubics() holds exactly this many curves, the suite benchmark indexes them up to it, and both
// benchmarks multiply their iterations by it to count cubics.
constexpr int kCubics = 1000;
// The benchmark argument is an index into this array, so DenseRange(0, 2) has to follow its
// length. The values are also the keys of the rate tables and must stay identical doubles on each
// route. RecordingReporter reads a single digit as the index, which limits the array to ten
// entries.
constexpr double kTolerances[] = {0.1, 0.25, 1.0};

const std::vector<Cubic>& Cubics() {
    static const std::vector<Cubic> cubics = [] {
        std::mt19937_64 rng(20240611);
        std::uniform_real_distribution<double> pick(0, 1000);
        std::vector<Cubic> out(kCubics);
        for (Cubic& c : out)
            for (Point& p : c.p) p = {pick(rng), pick(rng)};
        return out;
    }();
    return cubics;
}

// Sums the end x values and counts the edges, so the converted edges feed a result that can be
// kept alive without storing them.
class CountingSink final : public ZEKRA::sEdgeListSink {
public:
    void AddLine(double, double, double x1, double) override { sum += x1, ++edges; }
    void AddQuad(double, double, double, double, double x1, double) override { sum += x1, ++edges; }
    double sum = 0;
    long edges = 0;
};

// Cubics per second by tolerance: the conversion alone, through the suite,
// and the reference.
std::map<double, double> g_convert, g_suite, g_reference;

// Console output as usual; keeps the finished rates of our benchmarks.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single runs, or the median of repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const auto rate = run.counters.find("items_per_second");
            const std::string& args = run.run_name.args;
            // The argument text is the tolerance index: "2" becomes 2 and selects 1.0. A run with
            // no argument or a longer one is passed over.
            if (rate == run.counters.end() || args.size() != 1) continue;
            const int index = args[0] - '0';
            if (index < 0 || index >= int(std::size(kTolerances))) continue;
            auto& table =
                run.run_name.function_name == "BM_EdgeListSuiteConversion" ? g_suite : g_convert;
            // A later run overwrites an earlier one, so with repetitions the median, reported
            // after the single runs, is the value that stays.
            table[kTolerances[index]] = rate->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void BM_ConvertCubicToCurveEdges(benchmark::State& state) {
    const double tol = kTolerances[state.range(0)];
    // Lives across all iterations, which is why edges is divided by iterations times kCubics
    // below.
    CountingSink sink;
    for (auto _ : state) {
        for (const Cubic& c : Cubics()) {
            // Both are set again for each cubic, so nothing the call might do to them can reach
            // the next one.
            double t = tol;
            uint32_t count = 24;
            ZEKRA::ConvertCubicToCurveEdges(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x,
                                            c.p[2].y, c.p[3].x, c.p[3].y, ZEKRA::CurveEdgeParams{},
                                            t, count, sink);
        }
        benchmark::DoNotOptimize(sink.sum);
    }
    state.SetItemsProcessed(state.iterations() * kCubics);
    // Cut to four characters: 0.1 is printed as 0.100000 and becomes 0.10.
    state.SetLabel("tolerance " + std::to_string(tol).substr(0, 4));
    state.counters["edges/cubic"] = double(sink.edges) / double(state.iterations() * kCubics);
}
BENCHMARK(BM_ConvertCubicToCurveEdges)->DenseRange(0, 2);

// The same through the suite entry a host calls: conversion into a list.
void BM_EdgeListSuiteConversion(benchmark::State& state) {
    const double tol = kTolerances[state.range(0)];
    const auto& suite = *static_cast<const OrvalisEdgeListSuite*>(orvl::GetEdgeListSuite());
    OrvalisEdgeList* list = nullptr;
    suite.CreateEdgeList(&list);
    std::vector<OrvalisEdgeRecord> records(kCubics);
    for (int i = 0; i < kCubics; ++i) {
        for (int k = 0; k < 4; ++k) {
            // Points lie as x, y pairs: point 2 goes to coord[4] and coord[5].
            records[i].coord[2 * k].value = Cubics()[i].p[k].x;
            records[i].coord[2 * k + 1].value = Cubics()[i].p[k].y;
        }
        records[i].isCubic = 1;
    }
    for (auto _ : state)
        for (const OrvalisEdgeRecord& r : records)
            benchmark::DoNotOptimize(suite.AddCubicAsCurveEdges(list, &r, &tol));
    // One list serves every iteration, so it can only be released once the loop has ended.
    suite.ReleaseEdgeList(list);
    state.SetItemsProcessed(state.iterations() * kCubics);
    state.SetLabel("tolerance " + std::to_string(tol).substr(0, 4));
}
BENCHMARK(BM_EdgeListSuiteConversion)->DenseRange(0, 2);

// Writes the shortest text that reads back as the same double, so tolerances survive the trip
// through the command line and still match as map keys. to_chars adds no terminating zero, hence
// the explicit end.
std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Takes the cubics file and then the tolerances as arguments, keeps the fastest of five passes for
// each tolerance and prints one line with the tolerance and its rate, the pair that TimeReference
// scans.
const char* kReferenceTiming = R"(
import sys, time
from fontTools.cu2qu import curve_to_quadratic
cubics = []
for line in open(sys.argv[1]):
    v = [float(t) for t in line.split()]
    cubics.append([(v[0], v[1]), (v[2], v[3]), (v[4], v[5]), (v[6], v[7])])
for tol in [float(t) for t in sys.argv[2:]]:
    best = None
    for _ in range(5):
        start = time.perf_counter()
        for c in cubics:
            curve_to_quadratic(c, tol)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None or elapsed < best else best
    print(tol, len(cubics) / best)
)";

// Runs the reference timing and records cubics per second by tolerance.
bool TimeReference() {
    const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string input = dir + "/orvalis_bench_cubics.txt";
    const std::string script = dir + "/orvalis_bench_cu2qu.py";
    if (FILE* f = std::fopen(input.c_str(), "w")) {
        for (const Cubic& c : Cubics()) {
            std::string line;
            for (const Point& p : c.p) line += Number(p.x) + " " + Number(p.y) + " ";
            std::fprintf(f, "%s\n", line.c_str());
        }
        std::fclose(f);
    }
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs(kReferenceTiming, f);
        std::fclose(f);
    }
    bool done = false;
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        std::string command = std::string(python) + " '" + script + "' '" + input + "'";
        for (double tol : kTolerances) command += " " + Number(tol);
        command += " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        // popen starts a shell, so a missing interpreter does not show here but in the exit status
        // that pclose returns.
        if (pipe == nullptr) continue;
        double tol = 0, rate = 0;
        while (std::fscanf(pipe, "%lf %lf", &tol, &rate) == 2) g_reference[tol] = rate;
        done = pclose(pipe) == 0 && !g_reference.empty();
        if (done) break;
        // Rates from a run that failed midway must not mix with those of the next interpreter.
        g_reference.clear();
    }
    std::remove(input.c_str());
    std::remove(script.c_str());
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A missing reference is no failure: the benchmark results are already printed and the exit
    // code stays 0.
    if (!TimeReference()) {
        std::printf("\ncu2qu reference: python3 with fontTools not available, not timed\n");
        return 0;
    }
    std::printf("\ncubics per second (ratio: through the suite / cu2qu)\n");
    std::printf("%-10s %16s %16s %16s %8s\n", "tolerance", "conversion", "suite entry", "cu2qu",
                "ratio");
    for (double tol : kTolerances) {
        // A rate that was not recorded, for instance because a filter left its benchmark out, is
        // created here as 0.
        const double convert = g_convert[tol], suite = g_suite[tol], ref = g_reference[tol];
        std::printf("%-10.2f %16.0f %16.0f %16.0f %8.1f\n", tol, convert, suite, ref,
                    ref > 0 ? suite / ref : 0.0);
    }
    return 0;
}
