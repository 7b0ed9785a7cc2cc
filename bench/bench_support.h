// What the benchmarks share: the reporter and the run (rate_reporter.h),
// expat alone with empty handlers as the baseline of the readers, a document
// fed to a reader from memory, event-table entries that do nothing, and an
// output stream into memory for the writers.
#pragma once

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "memory_stream.h"
#include "rate_reporter.h"
#include "orvalis/orvalis.h"
#include "xml/xml_parser.h"

namespace orvl::bench {

// Parses a document with expat alone (namespace triplets, empty handlers) in
// pieces of `chunk` bytes; false when expat rejects it.
inline bool ParseWithExpatAlone(const std::string& doc, size_t chunk) {
    struct Empty {
        static void XMLCALL Start(void*, const XML_Char*, const XML_Char**) {}
        static void XMLCALL End(void*, const XML_Char*) {}
        static void XMLCALL Text(void*, const XML_Char*, int) {}
        static void XMLCALL Cdata(void*) {}
        static void XMLCALL Pi(void*, const XML_Char*, const XML_Char*) {}
        static void XMLCALL Comment(void*, const XML_Char*) {}
    };
    XML_Parser p = XML_ParserCreateNS(nullptr, '^');
    XML_SetReturnNSTriplet(p, XML_TRUE);
    XML_SetElementHandler(p, Empty::Start, Empty::End);
    XML_SetCharacterDataHandler(p, Empty::Text);
    XML_SetCdataSectionHandler(p, Empty::Cdata, Empty::Cdata);
    XML_SetProcessingInstructionHandler(p, Empty::Pi);
    XML_SetCommentHandler(p, Empty::Comment);
    bool ok = true;
    for (size_t at = 0; ok && at < doc.size(); at += chunk) {
        const size_t n = std::min(chunk, doc.size() - at);
        ok = XML_Parse(p, doc.data() + at, static_cast<int>(n), at + n == doc.size()) ==
             XML_STATUS_OK;
    }
    XML_ParserFree(p);
    return ok;
}

// The expat-alone baseline as a benchmark body: `doc` in pieces of `chunk`
// bytes each iteration, with the bytes processed.
inline void RunExpatAlone(benchmark::State& state, const std::string& doc, size_t chunk) {
    for (auto _ : state) {
        if (!ParseWithExpatAlone(doc, chunk)) state.SkipWithError("expat rejected the document");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The document in memory, handed to a reader in pieces as large as asked for.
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

// An event-table entry of type F that does nothing and asks to go on.
template <class F>
struct Nothing;
template <class... P>
struct Nothing<TRSError* (*)(P...)> {
    static TRSError* Call(P...) { return nullptr; }
};

}  // namespace orvl::bench
