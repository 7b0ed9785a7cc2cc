// The reader's XML parser against expat alone, both with empty handlers, on
// the same generated document (about 64 MB), fed in 16,192-byte pieces.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "bench_support.h"
#include "xml/xml_parser.h"

namespace {

// The text is built on the first call and kept, so both benchmarks parse the same bytes; each asks
// for it before its timed loop starts.
const std::string& Document() {
    static const std::string doc = [] {
        std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<DOMDocument xmlns=\"urn:example:dkm\" xmlns:x=\"urn:example:x\" "
                        "width=\"550\" height=\"400\">\n";
        const std::string record =
            "  <DOMLayer name=\"Layer 1\" color=\"#4FFF4F\" x:current=\"true\">\n"
            "    <frames><DOMFrame index=\"0\" duration=\"12\" keyMode=\"9728\">\n"
            "      <elements><DOMShape><fills><FillStyle index=\"1\">"
            "<SolidColor color=\"#FF0000\" alpha=\"0.5\"/></FillStyle></fills>\n"
            "      <edges><Edge fillStyle1=\"1\" edges=\"!0 0|200 0|200 200|0 200|0 0\"/>"
            "</edges></DOMShape></elements>\n"
            "      <script><![CDATA[stop(); if (a < b) go();]]></script>\n"
            "      <!-- frame text --><text>Caf\xC3\xA9 &amp; more text here</text>\n"
            "    </DOMFrame></frames>\n"
            "  </DOMLayer>\n";
        while (d.size() < (size_t{64} << 20)) d += record;
        // The loop stops at the first record that reaches 64 << 20 = 67,108,864 bytes, so the size
        // overshoots by less than one record. Without this closing tag the document would not be
        // well-formed.
        d += "</DOMDocument>\n";
        return d;
    }();
    return doc;
}

constexpr size_t kChunk = orvl::XmlParser::kDefaultChunkSize;


void ExpatAlone(benchmark::State& state) {
    orvl::bench::RunExpatAlone(state, Document(), kChunk);
}

// A new parser is made for each pass, so its setup and teardown count in the measured time, while
// the handler is shared by all passes.
void Wrapper(benchmark::State& state) {
    const std::string& doc = Document();
    orvl::XmlHandler handler;  // every event a no-op
    for (auto _ : state) {
        orvl::XmlParser p(handler);
        if (!p.ParseMemory(doc.data(), doc.size(), kChunk).ok()) {
            state.SkipWithError("the wrapper rejected the document");
        }
    }
    // This total yields the bytes_per_second counter that Rate reads by default.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The reporter's key leaves out the minimum time, so main finds these runs under their bare
// function names.
BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Wrapper)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints MB/s of both and the wrapper's throughput relative to expat's.

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const double expat = r.Rate("ExpatAlone"), wrapper = r.Rate("Wrapper");
        // A rate is 0 when the command line filters that benchmark out, and then no ratio is
        // printed. The ratio compares throughput: 400 against 500 MB/s gives 0.800, a wrapper
        // taking 1.25 times as long.
        if (expat > 0 && wrapper > 0)
            std::printf("expat alone: %.1f MB/s, wrapper: %.1f MB/s, ratio wrapper/expat: %.3f\n",
                        expat / 1e6, wrapper / 1e6, wrapper / expat);
    });
}
