// What every reader's parse driver shares: a reader's callbacks as the
// parser's event handler, a host input stream as its source, the run of one
// parse through the XML wrapper under its limits, and the records a driver
// hands back when the parse does not end well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "frame/context/context.h"
#include "frame/error.h"
#include "frame/io/streams.h"
#include "xml/xml_parser.h"

namespace orvl {

// The parser's events, handed to a reader's callbacks: functions taking the
// reader context first, in the order start element, end element, character
// data, CDATA start, CDATA end, processing instruction, comment. A nullptr
// argument passes that event over. The callbacks are template arguments, so
// each event is one direct call.
template <class Context, auto kStart, auto kEnd, auto kCharacters, auto kCdataStart = nullptr,
          auto kCdataEnd = nullptr, auto kInstruction = nullptr, auto kComment = nullptr>
class XmlReaderEvents final : public XmlHandler {
    template <auto kCallback>
    static constexpr bool kHas = !std::is_null_pointer_v<decltype(kCallback)>;

public:
    explicit XmlReaderEvents(Context& context) : context_(context) {}
    void StartElement(const char* name, const char** attributes) override {
        if constexpr (kHas<kStart>) kStart(context_, name, attributes);
    }
    void EndElement(const char* name) override {
        if constexpr (kHas<kEnd>) kEnd(context_, name);
    }
    void CharacterData(std::string_view text) override {
        if constexpr (kHas<kCharacters>) kCharacters(context_, text.data(), text.size());
    }
    void StartCdataSection() override {
        if constexpr (kHas<kCdataStart>) kCdataStart(context_);
    }
    void EndCdataSection() override {
        if constexpr (kHas<kCdataEnd>) kCdataEnd(context_);
    }
    void ProcessingInstruction(const char* target, const char* data) override {
        if constexpr (kHas<kInstruction>) kInstruction(context_, target, data);
    }
    void Comment(const char* text) override {
        if constexpr (kHas<kComment>) kComment(context_, text);
    }

private:
    Context& context_;
};

// A host input stream as the parser's source.
class StreamSource final : public XmlInputSource {
public:
    explicit StreamSource(vtrs::ITRSInputStream& stream) : stream_(stream) {}
    size_t Read(char* buffer, size_t size) override {
        return static_cast<size_t>(stream_.Read(buffer, size));
    }

private:
    vtrs::ITRSInputStream& stream_;
};

// Clears `out` to a fatal record of the domain's code with its message.
vtrs::TRSError* FatalRecord(vtrs::TRSError& out, uint32_t domain, uint32_t code);

// A fatal domain-0 record of `code` where the parse ended.
vtrs::TRSError* ParseEndRecord(vtrs::TRSError& out, const XmlParseResult& result, uint32_t code);
inline vtrs::TRSError* ParseEndRecord(vtrs::TRSError& out, const XmlParseResult& result) {
    return ParseEndRecord(out, result, result.code);
}

// The diagnostic that stopped a parse, as a driver hands it back: without
// its attribute texts, which live in the reader context.
vtrs::TRSError* StoppedRecordOf(vtrs::TRSError& out, const vtrs::TRSError& record);

// Runs one parse of `source` into a reader context: a parser on `events`
// under the limits, the context as its user data and in its parser slot,
// `begin(parser)` before the first byte, the source read in pieces of
// `chunkSize` bytes. `finish` gets the result while the parser still lives
// (so a host told of the end may still ask the parser), or null when no
// parser could be made and nothing was read; its answer is returned.
template <class Begin, class Finish>
decltype(auto) RunXmlParse(OrvalisReaderUserData& context, XmlHandler& events,
                           XmlInputSource& source, const XmlLimits& limits, size_t chunkSize,
                           Begin&& begin, Finish&& finish) {
    XmlParser parser(events, limits);
    if (!parser.Created()) return finish(static_cast<const XmlParseResult*>(nullptr));
    parser.SetUserData(&context);
    context.parser = &parser;
    begin(parser);
    const XmlParseResult result = parser.ParseStream(source, chunkSize);
    return finish(&result);
}

// Nothing handed out before the first byte.
inline void NoParserHandout(XmlParser&) {}

}  // namespace orvl
