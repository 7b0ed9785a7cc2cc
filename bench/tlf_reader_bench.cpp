// The stand-alone TLF reader into an event table of empty handlers against
// expat alone with empty handlers, on the same generated TLF documents (about
// 64 MB each: running prose in paragraphs and spans, and markup with little
// text and every kind of element), both fed in 16,192-byte pieces. The
// paired runs take turns between the two and print the median ratio of their
// times with its spread and the target.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "bench_support.h"
#include "paired_runs.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_internal.h"

namespace {

using orvl::bench::MemorySource;
using orvl::bench::Nothing;

// Running text of `length` bytes or a little more, from a fixed word list.
std::string Prose(size_t length, size_t& seed) {
    static const char* const kWords[] = {
        "the", "layout", "of", "a", "text", "flow", "follows", "its", "container", "and",
        "every", "paragraph", "keeps", "spacing", "between", "lines", "while", "columns",
        "balance", "their", "height", "so", "that", "readers", "see", "an", "even", "page",
        "Caf\xC3\xA9", "&amp;", "m\xC3\xBCnchen", "with", "figures", "like", "12.5", "percent"};
    std::string out;
    while (out.size() < length) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        if (!out.empty()) out += ' ';
        out += kWords[(seed >> 33) % std::size(kWords)];
    }
    return out;
}

// Text flows as an authoring tool writes them: paragraphs of running text in
// spans, now and then a span of other formatting or a link.
std::string ProseRecord(size_t& seed) {
    return "  <p><span>" + Prose(300, seed) + "</span></p>\n" +
           "  <p textIndent=\"12\"><span>" + Prose(250, seed) +
           " </span><span fontWeight=\"bold\">" + Prose(20, seed) + "</span><span> " +
           Prose(200, seed) + "</span></p>\n" + "  <p><span>" + Prose(150, seed) +
           " </span><a href=\"http://example.org/page\"><span>" + Prose(15, seed) +
           "</span></a><span> " + Prose(180, seed) + "</span></p>\n" +
           "  <p><span fontStyle=\"italic\" color=\"#336699\">" + Prose(200, seed) +
           "</span></p>\n";
}

// Markup with little text: short runs, many formats, every kind of element.
std::string MarkupRecord(size_t&) {
    return "  <p textAlign=\"center\" lineHeight=\"120%\" paragraphSpaceAfter=\"6\">"
           "<span fontWeight=\"bold\" color=\"#336699\">Heading text</span></p>\n"
           "  <p><span>The quick brown fox jumps over the lazy dog, </span>"
           "<span fontStyle=\"italic\" textDecoration=\"underline\">again and again</span>"
           " and some bare text<br/>after a break.</p>\n"
           "  <div columnCount=\"2\"><p>Caf\xC3\xA9 &amp; more <a href=\"http://example.org/\""
           " target=\"_blank\">a link</a><tab/><tcy>12</tcy><img source=\"pic.png\""
           " width=\"20\" height=\"auto\"/></p></div>\n";
}

// The generated documents, about 64 MB each (ORVALIS_BENCH_MB, when set,
// gives another size: a profile wants a small one): 0 prose, 1 markup.
const std::string& Document(int64_t kind) {
    static std::map<int64_t, std::string> made;
    std::string& d = made[kind];
    if (d.empty()) {
        size_t mb = 64;
        if (const char* text = std::getenv("ORVALIS_BENCH_MB"); text != nullptr && std::atoi(text) > 0) {
            mb = static_cast<size_t>(std::atoi(text));
        }
        d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<TextFlow xmlns=\"http://ns.orvalis.org/textLayout/2008\" "
            "fontFamily=\"Arial\" fontSize=\"12\" paddingLeft=\"4\">\n";
        size_t seed = 1;
        while (d.size() < (mb << 20)) d += kind == 0 ? ProseRecord(seed) : MarkupRecord(seed);
        d += "</TextFlow>\n";
    }
    return d;
}

constexpr size_t kChunk = orvl::XmlParser::kDefaultChunkSize;


void ExpatAlone(benchmark::State& state) {
    orvl::bench::RunExpatAlone(state, Document(state.range(0)), kChunk);
}

// An event table whose every entry returns at once.
orvl::tlf_reader::TLFEventTable EmptyTable() {
    orvl::tlf_reader::TLFEventTable t{};
    t.count = orvl::tlf_reader::kTLFEventTableWords;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(orvl::tlf_reader::TLFEventTable::entry)>::Call;
    #include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

void TLFReader(benchmark::State& state) {
    const std::string& doc = Document(state.range(0));
    const auto table = EmptyTable();
    for (auto _ : state) {
        MemorySource source(doc);
        vtrs::TRSError out;
        if (orvl::ParseTLF(source, &table, nullptr, out) != nullptr) {
            state.SkipWithError("the TLF reader rejected the document");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The reader and expat alone in turns on one document; the ratio is the
// reader's time over expat's.
void Paired(benchmark::State& state) {
    const std::string& doc = Document(state.range(0));
    const auto table = EmptyTable();
    orvl::bench::RunPairs(
        state, state.range(0) == 0 ? "prose, reader / expat alone" : "markup, reader / expat alone", 7,
        1.3,
        [&] {
            MemorySource source(doc);
            vtrs::TRSError out;
            benchmark::DoNotOptimize(orvl::ParseTLF(source, &table, nullptr, out));
        },
        [&] { benchmark::DoNotOptimize(orvl::bench::ParseWithExpatAlone(doc, kChunk)); });
}

// Argument 0: prose, 1: markup.
BENCHMARK(Paired)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ExpatAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(TLFReader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints MB/s of both and how many times expat's time the reader takes.

}  // namespace

int main(int argc, char** argv) {
    const int status = orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        for (const char* kind : {"0", "1"}) {
            const double expat = r.Rate(std::string("ExpatAlone/") + kind);
            const double reader = r.Rate(std::string("TLFReader/") + kind);
            if (expat > 0 && reader > 0)
                std::printf(
                    "%s: expat alone %.1f MB/s, TLF reader %.1f MB/s, "
                    "reader cost / expat cost %.3f (target at most 1.3)\n",
                    kind[0] == '0' ? "prose " : "markup", expat / 1e6, reader / 1e6,
                    expat / reader);
        }
    });
    orvl::bench::PrintPairedResults("reader", "expat");
    return status;
}
