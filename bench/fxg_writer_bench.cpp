// The FXG writer against libxml2's xmlTextWriter, in the same binary, on the
// same generated document: groups nested three deep, each holding a
// rectangle, an ellipse and a path of 48 commands (moves, lines, curves,
// closes). Both write into memory with two-space indentation and reals at
// 15 significant digits ("%.15g" for libxml2, which gets the same path data
// text built number by number). The FXG side goes through suite 3 and the
// core suite for every call, as a host does. Elements per second, MB/s and
// the median ratio beside its target are printed after the runs; run with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true for
// interleaved repetitions.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "orvalis/core_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/orvalis.h"

namespace {

constexpr int kOuter = 16, kMiddle = 8, kInner = 4;
constexpr int kCommands = 48;
constexpr double kTarget = 3.0;
// Graphic, every group, and three shapes per inner group.
constexpr int64_t kElements = 1 + kOuter * (1 + kMiddle * (1 + kInner * (1 + 3)));

TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

struct Shape {
    TaggedReal x, y, width, height, rotation;
    std::vector<TaggedReal> points;  // 2 per command, 6 for curves
};

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> out;
        for (int i = 0; i < kOuter * kMiddle * kInner; ++i) {
            Shape s{Number(i * 1.5), Number(i * 0.75 - 20), Number(10 + i % 17),
                    Number(5.25 + i % 11), Number(i % 360), {}};
            for (int k = 0; k < kCommands * 6; ++k)
                s.points.push_back(Number((i * 31 + k * 7) % 1000 / 8.0 - 40.125));
            out.push_back(std::move(s));
        }
        return out;
    }();
    return shapes;
}

// ---- FXG writer ------------------------------------------------------------------

struct MemoryStream {
    std::string text;
    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* written) {
        static_cast<MemoryStream*>(h)->text.append(static_cast<const char*>(data), size);
        *written = size;
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* position) {
        *position = static_cast<MemoryStream*>(h)->text.size();
        return 0;
    }
    static uint32_t Ok(void*) { return 0; }
    static void Release(void*) {}
};

const OrvalisOutputStreamTable kStreamTable = {
    ORVALIS_OUTPUT_STREAM_FUNCTIONS, &MemoryStream::Release, &MemoryStream::Write,
    &MemoryStream::Ok, &MemoryStream::Tell, &MemoryStream::Tell, &MemoryStream::Ok};

template <typename Suite>
const Suite& SuiteOf(uint32_t id) {
    const void* table = nullptr;
    Orvalis_GetAPI(id, &table);
    return *static_cast<const Suite*>(table);
}

struct Display {
    TaggedReal rotation = Number(0), scale = Number(1), x = Number(0), y = Number(0),
               alpha = Number(1);
};

size_t WriteWithFXG(std::string& buffer) {
    static const auto& core = SuiteOf<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    static const auto& s = SuiteOf<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    MemoryStream out;
    out.text.swap(buffer);
    out.text.clear();
    OrvalisWriter* w = nullptr;
    core.CreateFXGWriter(&w, &out, &kStreamTable);
    const TaggedReal zero = Number(0), undefined = Number(__builtin_nan(""));
    const double version = 2.0;
    s.BeginGraphic(w, &zero, &zero, &zero, &zero, &version, &undefined, &undefined, 0, 0, 0,
                   nullptr);
    Display d;
    const TaggedReal* grid = &zero;
    int shape = 0;
    for (int a = 0; a < kOuter; ++a) {
        s.BeginGroup(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr, 0, 1, 0,
                     0, grid, grid, grid, grid, nullptr);
        for (int b = 0; b < kMiddle; ++b) {
            s.BeginGroup(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr, 0,
                         1, 0, 0, grid, grid, grid, grid, nullptr);
            for (int c = 0; c < kInner; ++c, ++shape) {
                const Shape& sh = Shapes()[shape];
                s.BeginGroup(w, &sh.rotation, &d.scale, &d.scale, &sh.x, &sh.y, 0, &d.alpha,
                             nullptr, 0, 1, 0, 0, grid, grid, grid, grid, nullptr);
                s.BeginRect(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr,
                            0, 1, 0, 0, &sh.width, &sh.height, &zero, &zero, &undefined,
                            &undefined, &undefined, &undefined, &undefined, &undefined,
                            &undefined, &undefined, nullptr);
                s.EndRect(w);
                s.BeginEllipse(w, &d.rotation, &d.scale, &d.scale, &sh.x, &sh.y, 0, &d.alpha,
                               nullptr, 0, 1, 0, 0, &sh.height, &sh.width, nullptr);
                s.EndEllipse(w);
                s.BeginPath(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr,
                            0, 1, 0, 0, 1, nullptr, nullptr);
                s.BeginPathData(w);
                const TaggedReal* p = sh.points.data();
                for (int k = 0; k < kCommands; ++k, p += 6) {
                    switch (k % 8) {
                        case 0: s.PathMoveTo(w, &p[0], &p[1], 0); break;
                        case 3: s.PathCubicCurveTo(w, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], 1, 0); break;
                        case 5: s.PathQuadCurveTo(w, &p[0], &p[1], &p[2], &p[3], 1, 1); break;
                        case 7: s.PathClosePath(w); break;
                        default: s.PathLineTo(w, &p[0], &p[1], 0, 1); break;
                    }
                }
                s.EndPathData(w);
                s.EndPath(w);
                s.EndGroup(w);
            }
            s.EndGroup(w);
        }
        s.EndGroup(w);
    }
    s.EndGraphic(w);
    core.ReleaseFXGWriter(&w);
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

// ---- libxml2 --------------------------------------------------------------------

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

void AppendNumber(std::string& out, double v) {
    char text[32];
    out.append(text, static_cast<size_t>(std::snprintf(text, sizeof text, "%.15g", v)));
}
void Real(xmlTextWriterPtr tw, const char* name, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    xmlTextWriterWriteAttribute(tw, X(name), X(text));
}

// The same data text the FXG writer makes (implicit repeats left out).
void PathText(std::string& out, const Shape& sh) {
    out.clear();
    const TaggedReal* p = sh.points.data();
    char last = 0;
    for (int k = 0; k < kCommands; ++k, p += 6) {
        const int kind = k % 8;
        const char letter = kind == 0 ? 'M' : kind == 3 ? 'C' : kind == 5 ? 'q' : kind == 7 ? 'Z' : 'l';
        if (letter == 'Z') {
            out += 'Z';
            last = 'Z';
            continue;
        }
        if (letter == last) out += ' ';
        else out += letter;
        last = letter;
        const int count = letter == 'C' ? 6 : letter == 'q' ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            if (i != 0) out += ' ';
            AppendNumber(out, p[i].value);
        }
    }
}

size_t WriteWithLibXml2() {
    xmlBufferPtr buffer = xmlBufferCreateSize(1 << 20);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartDocument(tw, "1.0", "utf-8", nullptr);
    xmlTextWriterStartElement(tw, X("Graphic"));
    xmlTextWriterWriteAttribute(tw, X("version"), X("2.0"));
    xmlTextWriterWriteAttribute(tw, X("xmlns"), X(ORVALIS_NS_FXG));
    std::string data;
    int shape = 0;
    for (int a = 0; a < kOuter; ++a) {
        xmlTextWriterStartElement(tw, X("Group"));
        for (int b = 0; b < kMiddle; ++b) {
            xmlTextWriterStartElement(tw, X("Group"));
            for (int c = 0; c < kInner; ++c, ++shape) {
                const Shape& sh = Shapes()[shape];
                xmlTextWriterStartElement(tw, X("Group"));
                if (sh.rotation.value != 0) Real(tw, "rotation", sh.rotation.value);
                if (sh.x.value != 0) Real(tw, "x", sh.x.value);
                if (sh.y.value != 0) Real(tw, "y", sh.y.value);
                xmlTextWriterStartElement(tw, X("Rect"));
                Real(tw, "width", sh.width.value);
                Real(tw, "height", sh.height.value);
                xmlTextWriterEndElement(tw);
                xmlTextWriterStartElement(tw, X("Ellipse"));
                if (sh.x.value != 0) Real(tw, "x", sh.x.value);
                if (sh.y.value != 0) Real(tw, "y", sh.y.value);
                Real(tw, "width", sh.height.value);
                Real(tw, "height", sh.width.value);
                xmlTextWriterEndElement(tw);
                xmlTextWriterStartElement(tw, X("Path"));
                xmlTextWriterWriteAttribute(tw, X("winding"), X("nonZero"));
                PathText(data, sh);
                xmlTextWriterWriteAttribute(tw, X("data"), X(data.c_str()));
                xmlTextWriterEndElement(tw);
                xmlTextWriterEndElement(tw);
            }
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    xmlTextWriterEndDocument(tw);
    xmlFreeTextWriter(tw);
    const size_t size = static_cast<size_t>(xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return size;
}

// ---- Benchmarks -----------------------------------------------------------------

void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["elements_per_second"] =
        benchmark::Counter(double(kElements), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Graphic_FXGWriter(benchmark::State& state) {
    std::string buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteWithFXG(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, bytes);
}

void BM_Graphic_LibXml2(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) bytes = WriteWithLibXml2();
    Report(state, bytes);
}

BENCHMARK(BM_Graphic_FXGWriter);
BENCHMARK(BM_Graphic_LibXml2);

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const char* names[] = {"BM_Graphic_FXGWriter", "BM_Graphic_LibXml2"};
        const double ours = r.Rate(names[0], "elements_per_second");
        const double theirs = r.Rate(names[1], "elements_per_second");
        if (ours <= 0 || theirs <= 0) return;
        for (const char* name : names)
            std::printf("%-22s %10.0f elements/s %8.1f MB/s\n", name,
                        r.Rate(name, "elements_per_second"), r.Rate(name) / 1e6);
        std::printf("ratio (elements/s, FXG writer / libxml2): %.2f (target at least %.1f)\n",
                    ours / theirs, kTarget);
    });
}
