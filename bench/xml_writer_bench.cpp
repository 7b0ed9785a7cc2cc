// The shared XML writer core against libxml2's xmlTextWriter, writing the
// same indented document into memory in the same binary: 2000 elements in
// three levels, each with two escaped text attributes (one needing escapes),
// two real attributes and, on the leaves, escaped character content. Numbers
// are formatted by the library's formatter for both sides, so the runs
// measure tags, attributes, escaping and indentation. Both sides write into
// a buffer reused from one document to the next, neither digests nor reads
// numbers back. The paired run takes turns between the two and prints the
// median ratio of their times with its spread and the target.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "paired_runs.h"
#include "frame/context/context.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/context/element_stack.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_context.h"

namespace {

struct Item {
    std::string name;
    std::string id;
    std::string label;
    double x;
    double y;
    std::string text;  // leaves only
};

struct Document {
    std::vector<Item> groups;
    std::vector<std::vector<Item>> leaves;
};

const Document& TheDocument() {
    static const Document document = [] {
        Document d;
        for (int g = 0; g < 100; ++g) {
            d.groups.push_back({"Group", "g" + std::to_string(g), "layer & <" + std::to_string(g) + ">",
                                g * 1.25, -g / 3.0, ""});
            std::vector<Item> leaves;
            for (int k = 0; k < 19; ++k) {
                leaves.push_back({"Rect", "r" + std::to_string(g * 100 + k), "plain label text",
                                  k * 0.1, 1000.0 + k, "some \"quoted\" text & more <here>"});
            }
            d.leaves.push_back(std::move(leaves));
        }
        return d;
    }();
    return document;
}

// A memory stream that keeps the bytes of one document.
class Sink : public vtrs::ITRSOutputStream {
public:
    uint64_t Write(const void* data, uint64_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return size;
    }
    uint64_t Tell() override { return bytes.size(); }
    uint64_t GetSize() override { return bytes.size(); }
    std::string bytes;
};

void WriteItem(orvl::OrvalisFXGWriterData& w, const Item& item) {
    orvl::OpenStartTag(w, item.name, true);
    orvl::WriteEscapedStringAttribute(w, "id", item.id.c_str(), nullptr);
    orvl::WriteEscapedStringAttribute(w, "label", item.label.c_str(), nullptr);
    orvl::WriteRealAttribute(w, "x", orvl::CKTReal(item.x), nullptr);
    orvl::WriteRealAttribute(w, "y", orvl::CKTReal(item.y), nullptr);
    orvl::PushOpenElement(w, orvl::ElementRecord{});
}

void EndItem(orvl::OrvalisFXGWriterData& w, const Item& item) {
    orvl::CloseElementTag(w, item.name, true);
    orvl::PopOpenElement(w);
}

// One document through the writer core into the reused sink.
std::size_t WriteWithOrvalis(Sink& sink) {
    const Document& d = TheDocument();
    sink.bytes.clear();
    orvl::OrvalisFXGWriterData w;
    w.BindOutput(&sink);
    const Item root{"Graphic", "root", "document", 0, 0, ""};
    WriteItem(w, root);
    for (std::size_t g = 0; g < d.groups.size(); ++g) {
        WriteItem(w, d.groups[g]);
        for (const Item& leaf : d.leaves[g]) {
            WriteItem(w, leaf);
            w.tlfMarkupMode = 1;
            orvl::WriteEscapedText(w, leaf.text.c_str());
            w.tlfMarkupMode = 0;
            EndItem(w, leaf);
        }
        EndItem(w, d.groups[g]);
    }
    EndItem(w, root);
    w.FlushOutput();
    benchmark::DoNotOptimize(sink.bytes.data());
    return sink.bytes.size();
}

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

void StartItem(xmlTextWriterPtr w, const Item& item, orvl::NumberBuffer& number) {
    xmlTextWriterStartElement(w, X(item.name.c_str()));
    xmlTextWriterWriteAttribute(w, X("id"), X(item.id.c_str()));
    xmlTextWriterWriteAttribute(w, X("label"), X(item.label.c_str()));
    xmlTextWriterWriteAttribute(w, X("x"), X(orvl::FormatDoubleText(number, item.x, 15).data()));
    xmlTextWriterWriteAttribute(w, X("y"), X(orvl::FormatDoubleText(number, item.y, 15).data()));
}

// The same document through xmlTextWriter into a reused memory buffer (the
// writer itself is made per document, as the writer core's context is).
std::size_t WriteWithLibXml2(xmlBufferPtr buffer) {
    const Document& d = TheDocument();
    orvl::NumberBuffer number;
    xmlBufferEmpty(buffer);
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterSetIndentString(w, X("  "));
    const Item root{"Graphic", "root", "document", 0, 0, ""};
    StartItem(w, root, number);
    for (std::size_t g = 0; g < d.groups.size(); ++g) {
        StartItem(w, d.groups[g], number);
        for (const Item& leaf : d.leaves[g]) {
            StartItem(w, leaf, number);
            xmlTextWriterWriteString(w, X(leaf.text.c_str()));
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndElement(w);
    xmlTextWriterFlush(w);
    xmlFreeTextWriter(w);
    benchmark::DoNotOptimize(xmlBufferContent(buffer));
    return static_cast<std::size_t>(xmlBufferLength(buffer));
}

// Ten documents per side per turn, the two sides in turns.
constexpr int kDocumentsPerTurn = 10;

void BM_Paired(benchmark::State& state) {
    Sink sink;
    xmlBufferPtr buffer = xmlBufferCreate();
    orvl::bench::RunPairs(state, "write 2000 elements / xmlTextWriter (time)", 15, 1.0 / 3.0,
                          [&] { for (int i = 0; i < kDocumentsPerTurn; ++i) WriteWithOrvalis(sink); },
                          [&] { for (int i = 0; i < kDocumentsPerTurn; ++i) WriteWithLibXml2(buffer); });
    xmlBufferFree(buffer);
}

void BM_Orvalis(benchmark::State& state) {
    Sink sink;
    std::size_t size = 0;
    for (auto _ : state) size = WriteWithOrvalis(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_LibXml2(benchmark::State& state) {
    xmlBufferPtr buffer = xmlBufferCreate();
    std::size_t size = 0;
    for (auto _ : state) size = WriteWithLibXml2(buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    xmlBufferFree(buffer);
}

BENCHMARK(BM_Paired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Orvalis);
BENCHMARK(BM_LibXml2);

}  // namespace

int main(int argc, char** argv) {
    const int status = orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const double ours = r.Rate("BM_Orvalis"), theirs = r.Rate("BM_LibXml2");
        if (ours > 0 && theirs > 0)
            std::printf("XML writer core %.1f MB/s, libxml2 xmlTextWriter %.1f MB/s, throughput ratio %.3f\n",
                        ours / 1e6, theirs / 1e6, ours / theirs);
    });
    orvl::bench::PrintPairedResults("core", "libxml2");
    for (const auto& p : orvl::bench::PairedResults()) {
        if (p.ratio > 0)
            std::printf("the writer core is %.2fx as fast (%.2fx-%.2fx over the turns), target at least %.1fx\n",
                        1 / p.ratio, 1 / p.high, 1 / p.low, 1 / p.target);
    }
    return status;
}
