// Number text against the standard conversions: formatting against
// std::to_chars and snprintf, parsing against std::from_chars and strtod.
// Prints ns per value for each and the ratio of ours to each competitor.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frame/base/number_text.h"
#include "paired_runs.h"

namespace {

// Each pass of a benchmark loop handles this many values. Finish multiplies by it and
// SummaryReporter divides by it, so a loop over another number of values would show a wrong ns per
// value.
constexpr std::size_t kValueCount = 4096;

// Set 0: values as documents mostly hold them, short decimals (coordinates
// with a few decimals, small integers). Set 1: full-precision values
// (results of arithmetic, random mantissas over a wide exponent range).
const std::vector<double>& Values(int64_t set) {
    // Both sets are built together on the first call and then shared, so the competitors see
    // identical values. The fixed seeds give the same sequence in each run. set is used as an
    // index and must be 0 or 1.
    static const std::vector<double> sets[2] = {[] {
        std::mt19937_64 random(42);
        std::vector<double> v;
        // Odd indexes give decimals from -1000.00 to 999.99, even ones whole numbers from 0 to
        // 999. The remainder is made signed before 100000 is taken off, as an unsigned subtraction
        // would wrap: 25 becomes -99975, then -999.75.
        for (std::size_t i = 0; i < kValueCount; ++i)
            v.push_back(i % 2 ? static_cast<double>(static_cast<int64_t>(random() % 200000) - 100000) / 100.0
                              : static_cast<double>(random() % 1000));
        return v;
    }(), [] {
        std::mt19937_64 random(43);
        std::vector<double> v;
        // The shift by 11 leaves 53 random bits, which a double holds exactly. ldexp then scales
        // them by a power of two from 2^-70 to 2^29, so the values stay below 2^82.
        for (std::size_t i = 0; i < kValueCount; ++i)
            v.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 100) - 70));
        return v;
    }()};
    return sets[set];
}

const std::vector<std::string>& Texts(int64_t set) {
    // The parsers share these strings, made by our own formatter with 15 digits. The parse
    // benchmarks measure time and don't compare the parsed numbers.
    static const std::vector<std::string> texts[2] = {[] {
        std::vector<std::string> t;
        orvl::NumberBuffer buffer;
        for (double v : Values(0)) t.emplace_back(orvl::FormatDoubleText(buffer, v, 15));
        return t;
    }(), [] {
        std::vector<std::string> t;
        orvl::NumberBuffer buffer;
        for (double v : Values(1)) t.emplace_back(orvl::FormatDoubleText(buffer, v, 15));
        return t;
    }()};
    return texts[set];
}

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kValueCount));
}

void Format_Orvalis(benchmark::State& state) {
    orvl::NumberBuffer buffer;
    for (auto _ : state)
        for (double v : Values(state.range(0))) benchmark::DoNotOptimize(orvl::FormatDoubleText(buffer, v, 15).size());
    Finish(state);
}

void Format_ToChars(benchmark::State& state) {
    // With 15 significant digits the longest text has a form like -1.23456789012345e-308, 22
    // characters, so it fits easily.
    char buffer[64];
    for (auto _ : state)
        for (double v : Values(state.range(0)))
            benchmark::DoNotOptimize(std::to_chars(buffer, buffer + 64, v, std::chars_format::general, 15).ptr);
    Finish(state);
}

void Format_Snprintf(benchmark::State& state) {
    char buffer[64];
    for (auto _ : state)
        for (double v : Values(state.range(0))) benchmark::DoNotOptimize(std::snprintf(buffer, 64, "%.15g", v));
    Finish(state);
}

void FormatInt_Orvalis(benchmark::State& state) {
    orvl::NumberBuffer buffer;
    for (auto _ : state)
        for (double v : Values(state.range(0))) benchmark::DoNotOptimize(orvl::FormatInt32(buffer, static_cast<int32_t>(v)).size());
    Finish(state);
}

void FormatInt_ToChars(benchmark::State& state) {
    // The longest int32_t text is -2147483648, 11 characters.
    char buffer[16];
    for (auto _ : state)
        for (double v : Values(state.range(0))) benchmark::DoNotOptimize(std::to_chars(buffer, buffer + 16, static_cast<int32_t>(v)).ptr);
    Finish(state);
}

void FormatInt_Snprintf(benchmark::State& state) {
    char buffer[16];
    for (auto _ : state)
        for (double v : Values(state.range(0))) benchmark::DoNotOptimize(std::snprintf(buffer, 16, "%d", static_cast<int32_t>(v)));
    Finish(state);
}

void Parse_Orvalis(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& t : Texts(state.range(0))) benchmark::DoNotOptimize(orvl::ParseStrictNumber(t.c_str()));
    Finish(state);
}

void Parse_FromChars(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& t : Texts(state.range(0))) {
            // from_chars returns the end position and stores the number in v, so both are passed
            // to DoNotOptimize; the pointer alone wouldn't mark the parsed value as used.
            double v;
            benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), v).ptr);
            benchmark::DoNotOptimize(v);
        }
    Finish(state);
}

void Parse_Strtod(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& t : Texts(state.range(0))) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    Finish(state);
}

// The same text from both sides: ours, or to_chars' with its exponent
// widened to three digits as ours writes it ("1e+20" -> "1e+020").
std::string WidenedExponent(std::string t) {
    // The e and its sign come before the exponent digits. For 1e+20, e is 1 and 5 - 1 - 2 = 2
    // digits follow, so one zero goes in at position 3. Text without an exponent, or with three
    // digits already, comes back unchanged.
    const size_t e = t.find('e');
    if (e != std::string::npos && t.size() - e - 2 < 3) t.insert(e + 2, 3 - (t.size() - e - 2), '0');
    return t;
}

struct TextComparison {
    int same = 0;
    int exponentOnly = 0;  // the same once the exponent has three digits
    int other = 0;
};

// Untimed; main calls it after the benchmarks. Each value lands in one of the three counts, which
// together make kValueCount. The exact match is tested first, so exponentOnly holds just the
// widened cases.
TextComparison CompareTexts(int64_t set) {
    TextComparison c;
    orvl::NumberBuffer buffer;
    char text[64];
    for (double v : Values(set)) {
        const std::string ours(orvl::FormatDoubleText(buffer, v, 15));
        const std::string theirs(text, std::to_chars(text, text + 64, v, std::chars_format::general, 15).ptr);
        if (ours == theirs) {
            ++c.same;
        } else if (ours == WidenedExponent(theirs)) {
            ++c.exponentOnly;
        } else {
            ++c.other;
        }
    }
    return c;
}

// Both formatters in turns over several rounds (ns per value of each round
// over all values, repeated 20 times to be measurable).
void Paired_Format(benchmark::State& state) {
    const int64_t set = state.range(0);
    orvl::NumberBuffer buffer;
    char text[64];
    auto ours = [&] {
        // One timing covers 20 x 4096 = 81,920 conversions. Both sides need the same repeat count,
        // or the ratio would be skewed.
        for (int r = 0; r < 20; ++r)
            for (double v : Values(set)) benchmark::DoNotOptimize(orvl::FormatDoubleText(buffer, v, 15).size());
    };
    auto theirs = [&] {
        for (int r = 0; r < 20; ++r)
            for (double v : Values(set))
                benchmark::DoNotOptimize(std::to_chars(text, text + 64, v, std::chars_format::general, 15).ptr);
    };
    orvl::bench::RunPairs(state, set == 0 ? "format short decimals / to_chars" : "format full precision / to_chars",
                          21, set == 0 ? 0 : 1.2, ours, theirs);
}
// RunPairs does its rounds inside one iteration and reports the time itself, hence manual time. A
// second iteration would repeat the rounds and add another row to the paired table.
BENCHMARK(Paired_Format)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1);

// The Arg becomes part of the name, as in Format_Orvalis/0, and main looks the results up under
// these names; a renamed benchmark drops out of the summary.
BENCHMARK(Format_Orvalis)->Arg(0)->Arg(1);
BENCHMARK(Format_ToChars)->Arg(0)->Arg(1);
BENCHMARK(Format_Snprintf)->Arg(0)->Arg(1);
BENCHMARK(FormatInt_Orvalis)->Arg(0)->Arg(1);
BENCHMARK(FormatInt_ToChars)->Arg(0)->Arg(1);
BENCHMARK(FormatInt_Snprintf)->Arg(0)->Arg(1);
BENCHMARK(Parse_Orvalis)->Arg(0)->Arg(1);
BENCHMARK(Parse_FromChars)->Arg(0)->Arg(1);
BENCHMARK(Parse_Strtod)->Arg(0)->Arg(1);

// Keeps ns per value of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates, such as the mean of repeated runs, are passed over, and a run without
            // iterations would divide by zero.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double seconds = run.real_accumulated_time;
            // The time covers the whole run: 0.1024 s for 1000 iterations of 4096 values gives 25
            // ns. With repetitions, the last run of a name replaces the earlier ones.
            nsPerValue[run.benchmark_name()] =
                seconds * 1e9 / (static_cast<double>(run.iterations) * kValueCount);
        }
    }
    std::map<std::string, double> nsPerValue;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ns = reporter.nsPerValue;
    auto line = [&](const char* group, const std::string& ours, const std::string& first,
                    const std::string& second) {
        // A filter on the command line can leave benchmarks out. Without our own figure the line
        // is dropped; a missing competitor just loses its column.
        if (!ns.count(ours)) return;
        std::printf("%-10s ours %7.2f ns/value", group, ns.at(ours));
        for (const std::string& other : {first, second})
            if (ns.count(other))
                std::printf("  | %s %7.2f ns/value, ratio %.2f", other.c_str(), ns.at(other),
                            ns.at(ours) / ns.at(other));
        std::printf("\n");
    };
    std::printf("\nns per value and ratio ours / competitor (below 1: ours is faster);\n"
                "set 0: short decimals, set 1: full-precision values\n");
    for (const char* set : {"/0", "/1"}) {
        auto name = [&](const char* base) { return std::string(base) + set; };
        line(("double" + std::string(set)).c_str(), name("Format_Orvalis"), name("Format_ToChars"), name("Format_Snprintf"));
        line(("int32" + std::string(set)).c_str(), name("FormatInt_Orvalis"), name("FormatInt_ToChars"), name("FormatInt_Snprintf"));
        line(("parse" + std::string(set)).c_str(), name("Parse_Orvalis"), name("Parse_FromChars"), name("Parse_Strtod"));
    }
    orvl::bench::PrintPairedResults("ours", "to_chars");
    for (int64_t set : {0, 1}) {
        const TextComparison c = CompareTexts(set);
        std::printf("set %d texts: %d the same as to_chars', %d differ only in the exponent (ours has at least "
                    "three digits: 1e+020 where to_chars writes 1e+20), %d differ otherwise\n",
                    static_cast<int>(set), c.same, c.exponentOnly, c.other);
    }
    benchmark::Shutdown();
    return 0;
}
