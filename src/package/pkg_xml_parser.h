// The XML parser a package may be given to read its package-properties file,
// and the parser the library offers for it (the library's one XML parser).
#pragma once

#include <cstdint>
#include <istream>

namespace pkg {

// Events of one parse. Each answers 0 to go on or -1 to stop the parse.
// Element names are local names (without namespace); attributes are a
// null-terminated array of name/value pairs.
class IXMLParser_EventHandler {
public:
    virtual ~IXMLParser_EventHandler();
    virtual int StartElement(const char* name, const char** attributes) = 0;
    virtual int EndElement(const char* name) = 0;
    // Character data; one run of text may arrive in several events.
    virtual int Characters(const char* text, uint32_t length) = 0;
    virtual int ProcessingInstruction(const char* target, const char* data) = 0;
    virtual int Comment(const char* text) = 0;
};

class IXMLParser {
public:
    virtual ~IXMLParser();
    virtual void SetEventHandler(IXMLParser_EventHandler* handler) = 0;
    virtual void SetInputStream(std::istream* input) = 0;
    // Parses the whole input. True when the document was well-formed and no
    // handler stopped it. An exception thrown by a handler ends the parse and
    // passes to the caller; so does a failure of the input stream when its
    // exception mask includes badbit (otherwise the parse answers false).
    virtual bool Parse() = 0;
};

// An IXMLParser over the library's XML parser (namespace processing on, the
// parse limits of every parse; names reach the
// handler without their namespace).
class ExpatPkgXMLParser : public IXMLParser {
public:
    ~ExpatPkgXMLParser() override;
    void SetEventHandler(IXMLParser_EventHandler* handler) override { handler_ = handler; }
    void SetInputStream(std::istream* input) override { input_ = input; }
    bool Parse() override;

private:
    IXMLParser_EventHandler* handler_ = nullptr;
    std::istream* input_ = nullptr;
};

}  // namespace pkg
