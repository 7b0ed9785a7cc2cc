// The FXG reader into an event table of empty entries against expat alone
// with empty handlers, on the same generated FXG document of about 50 MB
// (nested groups with display attributes, paths whose data are more than
// half of the bytes, rectangles with bitmap fills, ellipses, lines, bitmap
// images, a library of definitions and their placed instances, filters,
// transforms, fills, strokes and gradients, some rich text, unknown
// elements, and a Private section of foreign elements with text), both fed
// in 16,384-byte pieces. The paired runs take turns between the two and
// print the median ratio of their times with its spread and the target.
// ORVALIS_BENCH_MB, when set, replaces the document's size in MB (a profile
// under callgrind wants a small one; ORVALIS_BENCH_ROUNDS=1 then runs each
// side once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "paired_runs.h"
#include "fxg/fxg_reader.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"

namespace {

using orvl::bench::MemorySource;
using orvl::bench::Nothing;

// Filters, a transform with its matrix and colour transform, and fills and
// strokes with gradients (inside an unknown element, which takes any paint).
std::string Paints(const std::string& n) {
    return "    <Group><filters><DropShadowFilter blurX=\"6\" distance=\"3\" color=\"#102030\" "
           "alpha=\"0.6\"/><GlowFilter color=\"#FF8000\" strength=\"2\"/><BlurFilter "
           "quality=\"2\"/></filters>\n"
           "      <transform><Transform><matrix><Matrix a=\"1.5\" tx=\"" + n + "\" ty=\"-4\"/>"
           "</matrix><colorTransform><ColorTransform alphaMultiplier=\"0.5\" redOffset=\"20\"/>"
           "</colorTransform></Transform></transform></Group>\n"
           "    <Layer name=\"paint\"><fill><LinearGradient x=\"1\" rotation=\"90\" "
           "spreadMethod=\"reflect\"><GradientEntry ratio=\"0\" color=\"#FF0000\"/>"
           "<GradientEntry ratio=\"1\" color=\"#0000FF\" alpha=\"0.5\"/></LinearGradient></fill>"
           "<stroke><SolidColorStroke weight=\"2\" caps=\"square\" color=\"#333333\"/></stroke>"
           "</Layer><Layer><fill><SolidColor color=\"#" + std::string(6, n[0]) + "\" alpha=\"0.8\"/></fill></Layer>\n";
}

// A small share of rich text.
std::string RichText() {
    return "    <RichText fontSize=\"14\" textAlign=\"center\" width=\"200\" x=\"4\"><content>Some "
           "text <span fontWeight=\"bold\">in bold</span></content></RichText>\n";
}

// Path data of outline-like curves and lines, about 330 bytes.
std::string PathData(size_t i) {
    const std::string a = std::to_string(i % 89), b = std::to_string(i % 53);
    return "M " + a + ".5 " + b + ".25 L 120.75 40.5 C 130.125 45.5 140.25 60.75 150 80 "
           "C 160.5 100.25 155.75 120 140 130.5 Q 120.25 140.75 100 135 L 80.5 120.25 "
           "C 60 110.5 45.75 90 50.25 70.125 S 70.5 45 " + a + ".5 " + b + ".25 Z "
           "m 10 10 l 20 0 l 0 20 l -20 0 z M 200.5 10.25 h 30 v 30 h -30 Z "
           "M 0.5 0.5 c 1.25 2.5 3.75 5 7.5 10 s 2.5 5 5 10 t 4 4 q 2 2 4 4 z";
}

std::string Record(size_t i) {
    const std::string n = std::to_string(i % 97);
    return "  <Group x=\"" + n + ".5\" y=\"-" + n + "\" rotation=\"15\" alpha=\"0.75\" id=\"g" + n +
           "\" blendMode=\"multiply\">\n"
           "    <Group scaleX=\"2\" scaleY=\"0.5\" visible=\"true\"><Group/><Group x=\"1\"/></Group>\n"
           "    <Sym" + std::to_string(i % 8) + " x=\"10\" y=\"20\" alpha=\"0.5\"/>\n"
           "    <Layer name=\"background\" order=\"" + n + "\"><Group maskType=\"alpha\"/></Layer>\n"
           "    <Path winding=\"nonZero\" x=\"" + n + "\" data=\"" + PathData(i) + "\"><stroke/></Path>\n"
           "    <Path alpha=\"0.5\" data=\"" + PathData(i + 7) + "\"/>\n"
           "    <Rect width=\"100\" height=\"50\" radiusX=\"4\" radiusY=\"4\" x=\"" + n + "\">"
           "<fill><BitmapFill source=\"@Embed('textures/t" + n + ".png')\" x=\"0\" "
           "fillMode=\"repeat\"/></fill></Rect>\n"
           "    <Ellipse width=\"20.5\" height=\"20.5\" x=\"5\" y=\"5\"/>"
           "<Line xFrom=\"0\" yFrom=\"0\" xTo=\"10.25\" yTo=\"20.5\"/>\n"
           "    <BitmapImage source=\"@Embed('images/p" + n + ".png')\" width=\"64\" "
           "height=\"64\" fillMode=\"clip\"/>\n"
           + Paints(n) + (i % 16 == 0 ? RichText() : std::string()) +
           "  </Group>\n";
}

std::string PrivateSection(size_t count) {
    std::string out = "  <Private>\n";
    for (size_t i = 0; i < count; ++i) {
        out += "    <d:item d:key=\"k" + std::to_string(i) +
               "\" d:kind=\"note\">some text for this item &amp; more<d:sub/></d:item>\n";
    }
    return out + "  </Private>\n";
}

const std::string& Document() {
    static std::string d;
    if (d.empty()) {
        d = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Graphic xmlns=\"http://ns.orvalis.org/fxg/2008\" xmlns:d=\"urn:data\" "
            "version=\"2.0\" viewWidth=\"800\" viewHeight=\"600\">\n  <Library>\n";
        for (int s = 0; s < 8; ++s) {
            d += "    <Definition name=\"Sym" + std::to_string(s) +
                 "\"><Group x=\"0\"><Group/></Group></Definition>\n";
        }
        d += "  </Library>\n";
        size_t mb = 50;
        if (const char* text = std::getenv("ORVALIS_BENCH_MB"); text != nullptr && std::atoi(text) > 0) {
            mb = static_cast<size_t>(std::atoi(text));
        }
        const size_t kTarget = mb << 20;
        for (size_t i = 0; d.size() < kTarget * 9 / 10; ++i) d += Record(i);
        d += PrivateSection((kTarget - d.size()) / 90);
        d += "</Graphic>\n";
    }
    return d;
}

constexpr size_t kChunk = orvl::XmlParser::kLargeChunkSize;

template <class Table>
Table EmptyTable(uint64_t count);

template <>
OrvalisFXGWriterSuite EmptyTable(uint64_t count) {
    OrvalisFXGWriterSuite t{};
    t.count = count;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(OrvalisFXGWriterSuite::entry)>::Call;
#include "orvalis/fxg_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

template <>
OrvalisTLFWriterSuite EmptyTable(uint64_t count) {
    OrvalisTLFWriterSuite t{};
    t.count = count;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(OrvalisTLFWriterSuite::entry)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

void ExpatAlone(benchmark::State& state) {
    orvl::bench::RunExpatAlone(state, Document(), kChunk);
}

void ReadIntoEmptyTables(benchmark::State& state, const std::string& doc,
                         const OrvalisFXGWriterSuite& fxg, const OrvalisTLFWriterSuite& tlf) {
    MemorySource source(doc);
    if (orvl::ReadFXG(&fxg, nullptr, &tlf, nullptr, source, 0) != nullptr) {
        state.SkipWithError("the FXG reader stopped");
    }
}

void FXGReader(benchmark::State& state) {
    const std::string& doc = Document();
    const auto fxg = EmptyTable<OrvalisFXGWriterSuite>(ORVALIS_FXG_WRITER_SUITE_WORDS);
    const auto tlf = EmptyTable<OrvalisTLFWriterSuite>(ORVALIS_TLF_WRITER_SUITE_WORDS);
    for (auto _ : state) ReadIntoEmptyTables(state, doc, fxg, tlf);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The reader and expat alone in turns on the document; the ratio is the
// reader's time over expat's.
void Paired(benchmark::State& state) {
    const std::string& doc = Document();
    const auto fxg = EmptyTable<OrvalisFXGWriterSuite>(ORVALIS_FXG_WRITER_SUITE_WORDS);
    const auto tlf = EmptyTable<OrvalisTLFWriterSuite>(ORVALIS_TLF_WRITER_SUITE_WORDS);
    orvl::bench::RunPairs(
        state, "FXG reader / expat alone", 9, 1.3, [&] { ReadIntoEmptyTables(state, doc, fxg, tlf); },
        [&] { benchmark::DoNotOptimize(orvl::bench::ParseWithExpatAlone(doc, kChunk)); });
}

BENCHMARK(Paired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FXGReader)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    const int status = orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const double expat = r.Rate("ExpatAlone");
        const double reader = r.Rate("FXGReader");
        if (expat > 0 && reader > 0)
            std::printf("%.1f MB document: expat alone %.1f MB/s, FXG reader %.1f MB/s, "
                        "reader cost / expat cost %.3f (target at most 1.3)\n",
                        static_cast<double>(Document().size()) / 1e6, expat / 1e6, reader / 1e6,
                        expat / reader);
    });
    orvl::bench::PrintPairedResults("reader", "expat");
    return status;
}
