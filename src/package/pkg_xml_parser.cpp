/*
 * Runs one parse of an input stream, pulling chunks from it and passing each event through an
 * adapter to the package's handler. The adapter and the parser refer to each other, so the adapter
 * is built first and attached before parsing starts. Names are copied into buffers that later
 * events reuse, so a handler must copy any name it wants to keep.
 */
#include "package/pkg_xml_parser.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "xml/xml_parser.h"

namespace pkg {
namespace {

// "uri^local^prefix" becomes "local".
std::string_view LocalName(const char* name) {
    // A name without a separator is returned whole, and "uri^local" gives "local".
    const char* sep = std::strchr(name, '^');
    if (sep == nullptr) return name;
    const char* local = sep + 1;
    const char* end = std::strchr(local, '^');
    return end != nullptr ? std::string_view(local, static_cast<size_t>(end - local))
                          : std::string_view(local);
}

// Forwards the library parser's events to a package event handler with local
// names; an answer other than 0 stops the parse.
class Forwarder : public orvl::XmlHandler {
public:
    explicit Forwarder(IXMLParser_EventHandler& handler) : handler_(handler) {}
    void Attach(orvl::XmlParser& parser) { parser_ = &parser; }

    void StartElement(const char* name, const char** attributes) override {
        names_.clear();
        // All names are stored before any pointer to them is taken: growth of the vector may move
        // the strings and leave earlier c_str() pointers dangling.
        for (const char** a = attributes; *a != nullptr; a += 2) names_.emplace_back(LocalName(*a));
        pairs_.clear();
        for (size_t k = 0; k < names_.size(); ++k) {
            pairs_.push_back(names_[k].c_str());
            pairs_.push_back(attributes[2 * k + 1]);
        }
        pairs_.push_back(nullptr);
        Answer(handler_.StartElement(Local(name), pairs_.data()));
    }
    void EndElement(const char* name) override { Answer(handler_.EndElement(Local(name))); }
    void CharacterData(std::string_view text) override {
        Answer(handler_.Characters(text.data(), static_cast<uint32_t>(text.size())));
    }
    void ProcessingInstruction(const char* target, const char* data) override {
        Answer(handler_.ProcessingInstruction(target, data));
    }
    void Comment(const char* text) override { Answer(handler_.Comment(text)); }

private:
    const char* Local(const char* name) {
        // The view may end at a '^' rather than at a terminator, so the handler gets a terminated
        // copy, valid until the next call.
        name_.assign(LocalName(name));
        return name_.c_str();
    }
    void Answer(int answer) {
        if (answer != 0) parser_->Stop();
    }

    IXMLParser_EventHandler& handler_;
    orvl::XmlParser* parser_ = nullptr;
    std::string name_;
    std::vector<std::string> names_;
    std::vector<const char*> pairs_;
};

}  // namespace

IXMLParser_EventHandler::~IXMLParser_EventHandler() = default;
IXMLParser::~IXMLParser() = default;
ExpatPkgXMLParser::~ExpatPkgXMLParser() = default;

bool ExpatPkgXMLParser::Parse() {
    if (handler_ == nullptr || input_ == nullptr) return false;
    Forwarder forwarder(*handler_);
    orvl::XmlParser parser(forwarder);
    if (!parser.Created()) throw std::bad_alloc();
    forwarder.Attach(parser);
    bool inputFailed = false;
    const orvl::XmlParseResult result = parser.ParseStream(
        [&](char* buffer, size_t size) -> size_t {
            // Once the stream has gone bad it is not read again.
            if (inputFailed) return 0;
            input_->read(buffer, static_cast<std::streamsize>(size));
            // Only badbit counts as a failure, because a short last read sets eofbit and failbit
            // in normal use. The flag also makes the result false when the bytes read before the
            // failure form a complete document.
            if (input_->bad()) inputFailed = true;
            return static_cast<size_t>(input_->gcount());
        },
        orvl::XmlParser::kLargeChunkSize);
    return result.ok() && !inputFailed;
}

}  // namespace pkg
