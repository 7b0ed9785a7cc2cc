// The reader's XML parser against expat alone, both with empty handlers, on
// the same generated document (about 64 MB), fed in 16,192-byte pieces.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "xml/xml_parser.h"

namespace {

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
        d += "</DOMDocument>\n";
        return d;
    }();
    return doc;
}

constexpr size_t kChunk = orvl::XmlParser::kDefaultChunkSize;

struct Empty {
    static void XMLCALL Start(void*, const XML_Char*, const XML_Char**) {}
    static void XMLCALL End(void*, const XML_Char*) {}
    static void XMLCALL Text(void*, const XML_Char*, int) {}
    static void XMLCALL Cdata(void*) {}
    static void XMLCALL Pi(void*, const XML_Char*, const XML_Char*) {}
    static void XMLCALL Comment(void*, const XML_Char*) {}
};

void ExpatAlone(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        XML_Parser p = XML_ParserCreateNS(nullptr, '^');
        XML_SetReturnNSTriplet(p, XML_TRUE);
        XML_SetElementHandler(p, Empty::Start, Empty::End);
        XML_SetCharacterDataHandler(p, Empty::Text);
        XML_SetCdataSectionHandler(p, Empty::Cdata, Empty::Cdata);
        XML_SetProcessingInstructionHandler(p, Empty::Pi);
        XML_SetCommentHandler(p, Empty::Comment);
        bool ok = true;
        for (size_t at = 0; ok && at < doc.size(); at += kChunk) {
            const size_t n = std::min(kChunk, doc.size() - at);
            ok = XML_Parse(p, doc.data() + at, static_cast<int>(n), at + n == doc.size()) ==
                 XML_STATUS_OK;
        }
        if (!ok) state.SkipWithError("expat rejected the document");
        XML_ParserFree(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void Wrapper(benchmark::State& state) {
    const std::string& doc = Document();
    orvl::XmlHandler handler;  // every event a no-op
    for (auto _ : state) {
        orvl::XmlParser p(handler);
        if (!p.ParseMemory(doc.data(), doc.size(), kChunk).ok()) {
            state.SkipWithError("the wrapper rejected the document");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Wrapper)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints MB/s of both and the wrapper's throughput relative to expat's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median when repetitions are asked for, else the single run.
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it == run.counters.end()) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string& name = run.run_name.function_name;
            if (median || !medians_.count(name)) rates_[name] = it->second;
            if (median) medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double expat = rates_["ExpatAlone"];
        const double wrapper = rates_["Wrapper"];
        if (expat > 0 && wrapper > 0) {
            std::printf("expat alone: %.1f MB/s, wrapper: %.1f MB/s, ratio wrapper/expat: %.3f\n",
                        expat / 1e6, wrapper / 1e6, wrapper / expat);
        }
    }

private:
    std::map<std::string, double> rates_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
