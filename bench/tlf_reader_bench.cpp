// The stand-alone TLF reader into an event table of empty handlers against
// expat alone with empty handlers, on the same generated TLF document (about
// 64 MB), both fed in 16,192-byte pieces.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "bench_support.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_internal.h"

namespace {

const std::string& Document() {
    static const std::string doc = [] {
        std::string d =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<TextFlow xmlns=\"http://ns.orvalis.org/textLayout/2008\" "
            "fontFamily=\"Arial\" fontSize=\"12\" paddingLeft=\"4\">\n";
        const std::string record =
            "  <p textAlign=\"center\" lineHeight=\"120%\" paragraphSpaceAfter=\"6\">"
            "<span fontWeight=\"bold\" color=\"#336699\">Heading text</span></p>\n"
            "  <p><span>The quick brown fox jumps over the lazy dog, </span>"
            "<span fontStyle=\"italic\" textDecoration=\"underline\">again and again</span>"
            " and some bare text<br/>after a break.</p>\n"
            "  <div columnCount=\"2\"><p>Caf\xC3\xA9 &amp; more <a href=\"http://example.org/\""
            " target=\"_blank\">a link</a><tab/><tcy>12</tcy><img source=\"pic.png\""
            " width=\"20\" height=\"auto\"/></p></div>\n";
        while (d.size() < (size_t{64} << 20)) d += record;
        d += "</TextFlow>\n";
        return d;
    }();
    return doc;
}

constexpr size_t kChunk = orvl::XmlParser::kDefaultChunkSize;


void ExpatAlone(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        if (!orvl::bench::ParseWithExpatAlone(doc, kChunk))
            state.SkipWithError("expat rejected the document");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// An event table whose every entry returns at once.
template <class F>
struct Nothing;
template <class... P>
struct Nothing<TRSError* (*)(P...)> {
    static TRSError* Call(P...) { return nullptr; }
};

orvl::tlf_reader::TLFEventTable EmptyTable() {
    orvl::tlf_reader::TLFEventTable t{};
    t.count = orvl::tlf_reader::kTLFEventTableWords;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Nothing<decltype(orvl::tlf_reader::TLFEventTable::entry)>::Call;
    #include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    return t;
}

class MemorySource final : public orvl::XmlInputSource {
public:
    explicit MemorySource(const std::string& text) : text_(text) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, text_.size() - at_);
        std::copy_n(text_.data() + at_, n, buffer);
        at_ += n;
        return n;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

void TLFReader(benchmark::State& state) {
    const std::string& doc = Document();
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

BENCHMARK(ExpatAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(TLFReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints MB/s of both and how many times expat's time the reader takes.

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunBenchmarks(argc, argv, [](const orvl::bench::RateReporter& r) {
        const double expat = r.Rate("ExpatAlone"), reader = r.Rate("TLFReader");
        if (expat > 0 && reader > 0)
            std::printf(
                "expat alone: %.1f MB/s, TLF reader: %.1f MB/s, "
                "reader cost / expat cost: %.3f (target at most 1.5)\n",
                expat / 1e6, reader / 1e6, expat / reader);
    });
}
