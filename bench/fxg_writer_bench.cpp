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
//
// A second document adds paints, filters, bitmaps and rich text to every
// inner group: a filters property (drop shadow, blur), a rectangle with a
// linear gradient fill of two entries and a solid stroke, a bitmap image and
// a rich text element whose paragraph of two spans goes through the TLF
// writer suite on the same writer. Both documents are also timed in paired
// turns (paired_runs.h), whose median ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "libxml2_attributes.h"
#include "orvalis/tlf_writer_suite.h"
#include "paired_runs.h"
#include "tlf/tlf_writer_flat.h"
#include "orvalis/core_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/orvalis.h"

namespace {

using orvl::bench::MemoryStream;

// The loops below make 16 * 8 * 4 = 512 inner groups, and Shapes() builds one shape for each. The
// plain document then has 1 + 16 * (1 + 8 * (1 + 4 * 4)) = 2193 elements. Both writers loop over
// these same constants, so a change here keeps the two documents and the shape list in step.
constexpr int kOuter = 16, kMiddle = 8, kInner = 4;
// The kind of a command follows from its index modulo 8, so 48 gives six full rounds of the
// pattern and a path that ends in a close.
constexpr int kCommands = 48;
// Only printed beside the measured ratios: missing it changes neither the exit status nor the
// runs.
constexpr double kTarget = 3.0;
// Graphic, every group, and three shapes per inner group.
constexpr int64_t kElements = 1 + kOuter * (1 + kMiddle * (1 + kInner * (1 + 3)));
// With, per inner group, filters (3), the rectangle's paints (6), the bitmap
// and the rich text (1 + 1 + 1 + 2).
constexpr int64_t kPaintedElements = kElements + kOuter * kMiddle * kInner * (3 + 6 + 1 + 5);

TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

// The input of one inner group, shared by both writers. Any change to how one side uses a member
// has to be repeated on the other, or the two no longer write the same document.
struct Shape {
    TaggedReal x, y, width, height, rotation;
    // Filled with a fixed stride of six values per command, whatever its kind: a move or line
    // reads the first two, a quadratic curve four, a cubic all six and a close none. WriteWithFXG
    // and PathText both step by six to stay aligned.
    std::vector<TaggedReal> points;  // 2 per command, 6 for curves
};

// Built on the first call and kept for the whole process, so the benchmarks call it once before
// their timed work. The values depend on the index alone, which gives each run the same input.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> out;
        for (int i = 0; i < kOuter * kMiddle * kInner; ++i) {
            // Some values hit an attribute's default, which the libxml2 side then has to leave
            // out: x is 0 for shape 0, and rotation is 0 for shapes 0 and 360.
            Shape s{Number(i * 1.5), Number(i * 0.75 - 20), Number(10 + i % 17),
                    Number(5.25 + i % 11), Number(i % 360), {}};
            // The remainder is taken on integers before the division, so values are multiples of
            // 1/8 from -40.125 to 84.75. For shape 0, k = 1 gives 7 / 8.0 - 40.125 = -39.25.
            // Eighths are exact in binary, so their decimal text stays short on both sides.
            for (int k = 0; k < kCommands * 6; ++k)
                s.points.push_back(Number((i * 31 + k * 7) % 1000 / 8.0 - 40.125));
            out.push_back(std::move(s));
        }
        return out;
    }();
    return shapes;
}

// ---- FXG writer ------------------------------------------------------------------

template <typename Suite>
const Suite& SuiteOf(uint32_t id) {
    // The table comes back as an untyped pointer and the cast cannot check it: the id must be the
    // one that belongs to Suite, and the lookup must have filled the pointer before it is
    // dereferenced.
    const void* table = nullptr;
    Orvalis_GetAPI(id, &table);
    return *static_cast<const Suite*>(table);
}

// Neutral display attributes. The libxml2 side writes nothing for them, so a different value here
// would need a matching attribute there. They are kept as objects because the suite takes its
// reals by pointer.
struct Display {
    TaggedReal rotation = Number(0), scale = Number(1), x = Number(0), y = Number(0),
               alpha = Number(1);
};


// The painted document's additions to an inner group, through suites 3 and 10.
void WritePaintsWithFXG(OrvalisWriter* w, const Shape& sh) {
    // Static, because this runs once per inner group, 512 times per document: suite lookups and
    // the flattening of default text attributes happen on the first call only. The attribute
    // objects are declared before the flat forms built from them.
    static const auto& s = SuiteOf<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    static const auto& tlf = SuiteOf<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    static const orvl::CFXGGroupAttributes group;
    static const orvl::CTLFTextFlowAttrs flow;
    static const orvl::CTLFParagraphAttrs paragraph;
    static const orvl::CTLFTextLeafAttrs character;
    static const orvl::FlatTLFGroup g(group);
    static const orvl::FlatTLFContainer f(flow);
    static const orvl::FlatTLFParagraph p(paragraph);
    static const orvl::FlatTLFCharacter l(character);
    // NaN marks a real that is not set. The libxml2 counterpart has no attribute where it is
    // passed, as with the rectangle's corner radii and the gradient's position, whereas a zero
    // would be an actual value.
    const TaggedReal zero = Number(0), one = Number(1), half = Number(0.5), four = Number(4),
                     undefined = Number(__builtin_nan(""));
    Display d;
    // A property element is opened and closed with the same number, and what is written between
    // the two calls becomes its content. The numbers 3, 2, 7 and 9 used here match filters, fill,
    // stroke and content on the libxml2 side.
    s.BeginPropertyElement(w, 3, nullptr);
    // Of these arguments the libxml2 side writes only alpha (0.5) and the angle taken from the
    // shape's rotation. Changing another one may add an attribute here that the other side lacks.
    s.WriteDropShadowFilter(w, &four, &four, 1, 0, &one, 0, 0, 0, &half, &sh.rotation, &four, 0,
                            0, nullptr);
    s.WriteBlurFilter(w, &sh.width, &four, 2, nullptr);
    s.EndPropertyElement(w, 3);
    s.BeginRect(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr, 0, 1, 0, 0,
                &sh.width, &sh.height, &zero, &zero, &undefined, &undefined, &undefined,
                &undefined, &undefined, &undefined, &undefined, &undefined, nullptr);
    s.BeginPropertyElement(w, 2, nullptr);
    s.BeginLinearGradient(w, &undefined, &undefined, &undefined, &sh.rotation, 0, 0, nullptr);
    s.WriteGradientEntry(w, &zero, 0xFF, 0, 0, &one, nullptr);
    s.WriteGradientEntry(w, &one, 0, 0, 0xFF, &half, nullptr);
    s.EndLinearGradient(w);
    s.EndPropertyElement(w, 2);
    s.BeginPropertyElement(w, 7, nullptr);
    // The shape's height serves as the miter limit, so that this attribute is a varying real that
    // has to be formatted for each shape.
    s.WriteSolidColorStroke(w, &four, 1, 0, 0, 0, &sh.height, 0x33, 0x66, 0x99, &one, nullptr);
    s.EndPropertyElement(w, 7);
    s.EndRect(w);
    s.BeginBitmapImage(w, &d.rotation, &d.scale, &d.scale, &sh.x, &sh.y, 0, &d.alpha, nullptr, 0,
                       1, 0, 0, "@Embed('image.png')", &sh.width, &sh.height, 2, nullptr);
    s.EndBitmapImage(w);
    const TaggedReal width = Number(200), height = Number(0);
    // WithTLFGroups calls the lambda with the flat groups expanded into single arguments, which
    // land between the writer and the call's own last arguments. The rich text element takes all
    // four groups, the paragraph two and the span only the character group, in the order each
    // entry expects.
    orvl::WithTLFGroups(
        [&](auto... a) { return s.BeginRichText(w, a..., &width, &height, nullptr); }, g, f, p, l);
    s.BeginPropertyElement(w, 9, nullptr);
    orvl::WithTLFGroups([&](auto... a) { return tlf.Beginp(w, a..., nullptr, 0); }, p, l);
    // The ampersand and angle brackets make both writers escape text. The strings must stay equal
    // to those in WritePaintsWithLibXml2.
    for (const char* text : {"Painted text & more", " after <it>"}) {
        orvl::WithTLFGroups([&](auto... a) { return tlf.Beginspan(w, a..., nullptr, 0); }, l);
        tlf.WriteCharacters(w, text);
        tlf.Endspan(w, 0);
    }
    tlf.Endp(w, 0);
    s.EndPropertyElement(w, 9);
    s.EndRichText(w);
}

// Writes the whole document into the caller's buffer and returns its size in bytes. Elements nest
// strictly, so each Begin call has its End call at the same loop level.
size_t WriteWithFXG(std::string& buffer, bool painted = false) {
    static const auto& core = SuiteOf<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    static const auto& s = SuiteOf<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    MemoryStream out;
    // The caller's string is borrowed for the stream and handed back at the end, so repeated calls
    // can reuse the memory grown by the first one instead of growing a new string each time.
    out.text.swap(buffer);
    out.text.clear();
    OrvalisWriter* w = nullptr;
    // The writer sends its text to out through the stream table, so out has to live until the
    // writer is released.
    core.CreateFXGWriter(&w, &out, &orvl::bench::kMemoryStreamTable);
    const TaggedReal zero = Number(0), undefined = Number(__builtin_nan(""));
    const double version = 2.0;
    // The libxml2 root carries only version and the namespace, so the zeros and NaNs given here
    // must stay values for which no attribute is written.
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
            // The shape index runs on through the whole document and is not reset per group: a =
            // 1, b = 2, c = 3 uses shape 32 + 8 + 3 = 43. It ends at 512, the length of the list.
            for (int c = 0; c < kInner; ++c, ++shape) {
                const Shape& sh = Shapes()[shape];
                s.BeginGroup(w, &sh.rotation, &d.scale, &d.scale, &sh.x, &sh.y, 0, &d.alpha,
                             nullptr, 0, 1, 0, 0, grid, grid, grid, grid, nullptr);
                if (painted) WritePaintsWithFXG(w, sh);
                s.BeginRect(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr,
                            0, 1, 0, 0, &sh.width, &sh.height, &zero, &zero, &undefined,
                            &undefined, &undefined, &undefined, &undefined, &undefined,
                            &undefined, &undefined, nullptr);
                s.EndRect(w);
                // Height is passed where the width goes and width where the height goes. The
                // libxml2 side swaps them in the same way.
                s.BeginEllipse(w, &d.rotation, &d.scale, &d.scale, &sh.x, &sh.y, 0, &d.alpha,
                               nullptr, 0, 1, 0, 0, &sh.height, &sh.width, nullptr);
                s.EndEllipse(w);
                s.BeginPath(w, &d.rotation, &d.scale, &d.scale, &d.x, &d.y, 0, &d.alpha, nullptr,
                            0, 1, 0, 0, 1, nullptr, nullptr);
                s.BeginPathData(w);
                const TaggedReal* p = sh.points.data();
                // The pointer moves on by six after a close as well, although a close reads
                // nothing, which keeps command k at points[6 * k].
                for (int k = 0; k < kCommands; ++k, p += 6) {
                    // Eight commands in a row are move, line, line, cubic, line, quadratic, line,
                    // close. PathText repeats this choice by letter. The last argument is 1 where
                    // PathText uses a lower-case, relative letter and 0 where it uses an
                    // upper-case, absolute one.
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
    // Released before the text is measured and swapped back, since the writer refers to the stream
    // until then.
    core.ReleaseFXGWriter(&w);
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

// ---- libxml2 --------------------------------------------------------------------

using orvl::bench::AppendReal;
using orvl::bench::Attribute;
using orvl::bench::End;
using orvl::bench::Real;
using orvl::bench::Start;
using orvl::bench::X;

// The same data text the FXG writer makes (implicit repeats left out).
void PathText(std::string& out, const Shape& sh) {
    // Clearing rather than making a new string lets one string serve all 512 paths of a document.
    out.clear();
    const TaggedReal* p = sh.points.data();
    // Zero equals no command letter, so the first command always writes its own.
    char last = 0;
    for (int k = 0; k < kCommands; ++k, p += 6) {
        const int kind = k % 8;
        const char letter = kind == 0 ? 'M' : kind == 3 ? 'C' : kind == 5 ? 'q' : kind == 7 ? 'Z' : 'l';
        if (letter == 'Z') {
            out += 'Z';
            last = 'Z';
            continue;
        }
        // A repeated letter is replaced by a space that parts the numbers. Shape 0 starts
        // "M-40.125 -39.25l-34.875 -34 -29.625 -28.75C": the second line command adds no letter.
        if (letter == last) out += ' ';
        else out += letter;
        last = letter;
        const int count = letter == 'C' ? 6 : letter == 'q' ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            if (i != 0) out += ' ';
            AppendReal(out, p[i].value);
        }
    }
}


// The same additions as WritePaintsWithFXG, with the attributes the FXG
// writer writes (the TLF writer writes fontFamily on every rich text element).
void WritePaintsWithLibXml2(xmlTextWriterPtr tw, const Shape& sh) {
    Start(tw, "filters");
    Start(tw, "DropShadowFilter");
    Attribute(tw, "alpha", "0.5");
    // An angle of 45 is the default and is left out, which happens for shapes 45 and 405. An angle
    // of 0 is written, unlike the gradient's rotation below, whose default is 0.
    if (sh.rotation.value != 45) Real(tw, "angle", sh.rotation.value);
    End(tw);
    Start(tw, "BlurFilter");
    Real(tw, "blurX", sh.width.value);
    Attribute(tw, "quality", "2");
    End(tw);
    End(tw);
    Start(tw, "Rect");
    Real(tw, "width", sh.width.value);
    Real(tw, "height", sh.height.value);
    Start(tw, "fill");
    Start(tw, "LinearGradient");
    if (sh.rotation.value != 0) Real(tw, "rotation", sh.rotation.value);
    Start(tw, "GradientEntry");
    Attribute(tw, "ratio", "0");
    Attribute(tw, "color", "#FF0000");
    End(tw);
    Start(tw, "GradientEntry");
    Attribute(tw, "ratio", "1");
    Attribute(tw, "color", "#0000FF");
    Attribute(tw, "alpha", "0.5");
    End(tw);
    End(tw);
    End(tw);
    Start(tw, "stroke");
    Start(tw, "SolidColorStroke");
    Attribute(tw, "weight", "4");
    Real(tw, "miterLimit", sh.height.value);
    Attribute(tw, "color", "#336699");
    End(tw);
    End(tw);
    End(tw);
    Start(tw, "BitmapImage");
    if (sh.x.value != 0) Real(tw, "x", sh.x.value);
    if (sh.y.value != 0) Real(tw, "y", sh.y.value);
    Attribute(tw, "source", "@Embed('image.png')");
    Real(tw, "width", sh.width.value);
    Real(tw, "height", sh.height.value);
    End(tw);
    Start(tw, "RichText");
    Attribute(tw, "fontFamily", "Arial");
    Attribute(tw, "width", "200");
    Start(tw, "content");
    Start(tw, "p");
    Attribute(tw, "fontFamily", "Arial");
    for (const char* text : {"Painted text & more", " after <it>"}) {
        Start(tw, "span");
        Attribute(tw, "fontFamily", "Arial");
        xmlTextWriterWriteString(tw, X(text));
        End(tw);
    }
    End(tw);
    End(tw);
    End(tw);
}

size_t WriteWithLibXml2(bool painted = false) {
    // A new buffer of 1 MiB is made and freed on each call, so its allocation is part of the time
    // measured for this side.
    xmlBufferPtr buffer = xmlBufferCreateSize(1 << 20);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartDocument(tw, "1.0", "utf-8", nullptr);
    xmlTextWriterStartElement(tw, X("Graphic"));
    xmlTextWriterWriteAttribute(tw, X("version"), X("2.0"));
    xmlTextWriterWriteAttribute(tw, X("xmlns"), X(ORVALIS_NS_FXG));
    // Declared outside the loops so that PathText reuses its memory from path to path.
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
                if (painted) WritePaintsWithLibXml2(tw, sh);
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
    // The writer goes first because it may still hold text meant for the buffer. It does not own
    // the buffer, which stays valid for the length and is then freed separately.
    xmlFreeTextWriter(tw);
    const size_t size = static_cast<size_t>(xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return size;
}

// ---- Benchmarks -----------------------------------------------------------------

void Report(benchmark::State& state, size_t bytes, int64_t elements = kElements) {
    // The size is that of one document and is multiplied by the iterations, which holds because
    // each iteration writes the same bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    // This flag multiplies the count by the iterations and divides by the time, so the count
    // passed in is for one document: 2193 elements in 1 ms give 2.193 million per second.
    state.counters["elements_per_second"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Graphic_FXGWriter(benchmark::State& state) {
    Shapes();  // the shared input is made before the first run
    // Kept outside the timed loop so that the output memory is reused between iterations.
    std::string buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteWithFXG(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, bytes);
}

void BM_Graphic_LibXml2(benchmark::State& state) {
    Shapes();  // the shared input is made before the first run
    size_t bytes = 0;
    for (auto _ : state) bytes = WriteWithLibXml2();
    Report(state, bytes);
}

void BM_Painted_FXGWriter(benchmark::State& state) {
    Shapes();  // the shared input is made before the first run
    std::string buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteWithFXG(buffer, true);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, bytes, kPaintedElements);
}

void BM_Painted_LibXml2(benchmark::State& state) {
    Shapes();  // the shared input is made before the first run
    size_t bytes = 0;
    for (auto _ : state) bytes = WriteWithLibXml2(true);
    Report(state, bytes, kPaintedElements);
}

// Both sides in turns, each document; the shared input is made before the
// first turn.
void BM_Paired_Graphic(benchmark::State& state) {
    Shapes();
    std::string buffer;
    // The ratio is the first callback's time over the second's, so below 1 the FXG writer is
    // faster. The 0 sets no target here; main prints kTarget with the inverted ratio.
    orvl::bench::RunPairs(state, "shapes and paths / xmlTextWriter (time)", 15, 0,
                          [&] { WriteWithFXG(buffer); }, [&] { WriteWithLibXml2(); });
}
void BM_Paired_Painted(benchmark::State& state) {
    Shapes();
    std::string buffer;
    orvl::bench::RunPairs(state, "paints, filters, bitmaps, rich text / xmlTextWriter (time)", 15,
                          0, [&] { WriteWithFXG(buffer, true); }, [&] { WriteWithLibXml2(true); });
}

BENCHMARK(BM_Graphic_FXGWriter);
BENCHMARK(BM_Graphic_LibXml2);
BENCHMARK(BM_Painted_FXGWriter);
BENCHMARK(BM_Painted_LibXml2);
// RunPairs takes its own turns and is called once per benchmark, hence a single iteration and
// manual time.
BENCHMARK(BM_Paired_Graphic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Paired_Painted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const int status =
        orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
            const char* pairs[][2] = {{"BM_Graphic_FXGWriter", "BM_Graphic_LibXml2"},
                                      {"BM_Painted_FXGWriter", "BM_Painted_LibXml2"}};
            for (const auto& names : pairs) {
                const double ours = r.Rate(names[0], "elements_per_second");
                const double theirs = r.Rate(names[1], "elements_per_second");
                // Skips a pair without two positive rates, for which no ratio can be formed.
                if (ours <= 0 || theirs <= 0) continue;
                for (const char* name : names)
                    std::printf("%-22s %10.0f elements/s %8.1f MB/s\n", name,
                                r.Rate(name, "elements_per_second"), r.Rate(name) / 1e6);
                // Here higher is better: 6 million against 2 million elements per second prints
                // 3.00, just on target.
                std::printf("ratio (elements/s, FXG writer / libxml2): %.2f (target at least "
                            "%.1f)\n",
                            ours / theirs, kTarget);
            }
        });
    orvl::bench::PrintPairedResults("FXG", "libxml2");
    // Time ratios are turned into speed factors, which also swaps the bounds: a ratio of 0.25
    // within 0.2 to 0.5 prints as 4.00x (2.00x-5.00x). The check on the ratio keeps the division
    // away from zero.
    for (const auto& p : orvl::bench::PairedResults())
        if (p.ratio > 0)
            std::printf("%s: the FXG writer is %.2fx as fast (%.2fx-%.2fx over the turns; target "
                        "at least %.1fx)\n",
                        p.what.c_str(), 1 / p.ratio, 1 / p.high, 1 / p.low, kTarget);
    return status;
}
