// libFuzzer harness of the reader's XML parser on its own. The first input
// byte picks the chunk size, a lowered limit and an event after which a
// handler stops the parse; the rest is the document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/xml_parser.h"

namespace {

class Handler : public orvl::XmlHandler {
public:
    orvl::XmlParser* parser = nullptr;
    uint64_t stopAfter = 0;  // 0: never
    uint64_t events = 0;
    size_t bytes = 0;

    void StartElement(const char* name, const char** atts) override {
        bytes += std::char_traits<char>::length(name);
        for (; *atts != nullptr; atts += 2) bytes += std::char_traits<char>::length(atts[1]);
        Count();
    }
    void EndElement(const char*) override { Count(); }
    void CharacterData(std::string_view text) override {
        bytes += text.size();
        Count();
    }
    void ProcessingInstruction(const char*, const char*) override { Count(); }
    void Comment(const char*) override { Count(); }

private:
    void Count() {
        (void)parser->CurrentLine();
        (void)parser->CurrentColumn();
        if (++events == stopAfter) parser->Stop();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const char* doc = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    orvl::XmlLimits limits;
    if (mode & 0x10) {
        limits.elements = 64;
        limits.entityReferences = 8;
        limits.depth = 16;
    }
    Handler handler;
    orvl::XmlParser parser(handler, limits);
    handler.parser = &parser;
    handler.stopAfter = (mode & 0x20) ? (mode >> 6) + 1 : 0;

    static constexpr size_t kChunks[] = {1, 2, 7, 64, 16192, 16384, 3, 1024,
                                         5, 11, 4096, 13, 31, 257, 9, 100000};
    const size_t chunk = kChunks[mode & 0x0F];
    size_t at = 0;
    const orvl::XmlParseResult result =
        parser.ParseStream([&](char* buffer, size_t room) {
            const size_t n = std::min(room, length - at);
            std::copy_n(doc + at, n, buffer);
            at += n;
            return n;
        }, chunk);
    // A parse never ends in progress, and only success has code 0.
    if (result.outcome == orvl::XmlOutcome::kInProgress) __builtin_trap();
    if ((result.outcome == orvl::XmlOutcome::kSuccess) != (result.code == 0)) __builtin_trap();
    return 0;
}
