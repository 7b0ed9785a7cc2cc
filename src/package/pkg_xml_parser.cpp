#include "package/pkg_xml_parser.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pkg {
namespace {

constexpr char kNamespaceSeparator = '^';
constexpr std::streamsize kChunkSize = 16384;

// State shared with the expat callbacks. A handler's -1 or exception stops
// the parser; the exception is rethrown once expat has returned.
struct ParseState {
    XML_Parser parser;
    IXMLParser_EventHandler* handler;
    std::exception_ptr failure;
    bool stopped = false;
    std::string name;
};

// "uri^local" becomes "local".
const char* LocalName(ParseState& s, const XML_Char* name) {
    const char* sep = std::strchr(name, kNamespaceSeparator);
    if (sep == nullptr) return name;
    const char* local = sep + 1;
    const char* end = std::strchr(local, kNamespaceSeparator);
    s.name.assign(local, end != nullptr ? static_cast<size_t>(end - local) : std::strlen(local));
    return s.name.c_str();
}

template <typename F>
void Deliver(void* userData, F&& event) {
    auto& s = *static_cast<ParseState*>(userData);
    if (s.stopped) return;
    int answer = -1;
    try {
        answer = event(s);
    } catch (...) {
        s.failure = std::current_exception();
    }
    if (answer != 0) {
        s.stopped = true;
        XML_StopParser(s.parser, XML_FALSE);
    }
}

void OnStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    Deliver(userData, [&](ParseState& s) {
        std::vector<std::string> names;
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) names.emplace_back(LocalName(s, *a));
        std::vector<const char*> pairs;
        for (size_t k = 0; k < names.size(); ++k) {
            pairs.push_back(names[k].c_str());
            pairs.push_back(attributes[2 * k + 1]);
        }
        pairs.push_back(nullptr);
        return s.handler->StartElement(LocalName(s, name), pairs.data());
    });
}

void OnEnd(void* userData, const XML_Char* name) {
    Deliver(userData, [&](ParseState& s) { return s.handler->EndElement(LocalName(s, name)); });
}

void OnCharacters(void* userData, const XML_Char* text, int length) {
    Deliver(userData, [&](ParseState& s) {
        return s.handler->Characters(text, static_cast<uint32_t>(length));
    });
}

void OnProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
    Deliver(userData, [&](ParseState& s) { return s.handler->ProcessingInstruction(target, data); });
}

void OnComment(void* userData, const XML_Char* text) {
    Deliver(userData, [&](ParseState& s) { return s.handler->Comment(text); });
}

}  // namespace

IXMLParser_EventHandler::~IXMLParser_EventHandler() = default;
IXMLParser::~IXMLParser() = default;
ExpatPkgXMLParser::~ExpatPkgXMLParser() = default;

bool ExpatPkgXMLParser::Parse() {
    if (handler_ == nullptr || input_ == nullptr) return false;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owner(
        XML_ParserCreateNS(nullptr, kNamespaceSeparator), &XML_ParserFree);
    XML_Parser parser = owner.get();
    if (parser == nullptr) throw std::bad_alloc();
    ParseState state{parser, handler_, nullptr, false, {}};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnCharacters);
    XML_SetProcessingInstructionHandler(parser, OnProcessingInstruction);
    XML_SetCommentHandler(parser, OnComment);

    bool ok = true;
    std::vector<char> chunk(kChunkSize);
    for (bool last = false; ok && !last;) {
        input_->read(chunk.data(), kChunkSize);
        const std::streamsize n = input_->gcount();
        last = n < kChunkSize;
        if (input_->bad()) ok = false;
        else ok = XML_Parse(parser, chunk.data(), static_cast<int>(n), last) == XML_STATUS_OK;
    }
    if (state.failure) std::rethrow_exception(state.failure);
    return ok && !state.stopped;
}

}  // namespace pkg
