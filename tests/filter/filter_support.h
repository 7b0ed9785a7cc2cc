// Feeding the path filter from a small XML text (expat with namespace
// triplets joined by '^', as the library's parses deliver names) and
// recording what each expression's handler receives.
#pragma once

#include <expat.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filter/uruz_filter.h"

namespace orvl::test {

// Attributes as expat hands them: name (namespace '^' local ['^' prefix], or
// local) and value pairs.
class PairAttributes : public URUZAttributes {
public:
    // The array alternates names and values and ends with a null name, hence the step of two; a
    // null array means no attributes. Values are copied into strings, so the pointers handed out
    // later belong to this object and not to expat.
    explicit PairAttributes(const char** pairs) {
        for (size_t i = 0; pairs != nullptr && pairs[i] != nullptr; i += 2) {
            items_.emplace_back(URUZUtilName(pairs[i]), pairs[i + 1]);
        }
    }
    // A null value tells Find to accept any value, so this asks only whether the attribute exists.
    bool hasAttribute(const char* local, const char* ns) const override {
        return Find(local, ns, nullptr) != nullptr;
    }
    bool hasAttributeValue(const char* local, const char* ns, const char* value) const override {
        return Find(local, ns, value) != nullptr;
    }
    // Answers 1 and sets the pointer when the attribute exists; otherwise answers 0 and leaves the
    // caller's pointer as it was. The pointer is good only while this object lives, which in
    // FeedDocument means for the length of one startElement call.
    uint32_t getAttributeValue(const char* local, const char* ns, const char** value) const override {
        const std::string* found = nullptr;
        for (const auto& item : items_) {
            if (Matches(item.first, local, ns)) found = &item.second;
        }
        if (found == nullptr) return 0;
        *value = found->c_str();
        return 1;
    }

private:
    // A null namespace matches only attributes that have none. With p:x='v' in the document, a
    // lookup of "x" without a namespace therefore finds nothing, although the local names are
    // equal.
    static bool Matches(const URUZUtilName& name, const char* local, const char* ns) {
        if (ns == nullptr) return !name.hasNamespace() && name.isLocalName(local);
        return name.isNamespace(ns) && name.isLocalName(local);
    }
    const std::string* Find(const char* local, const char* ns, const char* value) const {
        for (const auto& item : items_) {
            if (Matches(item.first, local, ns) && (value == nullptr || item.second == value)) {
                return &item.second;
            }
        }
        return nullptr;
    }
    std::vector<std::pair<URUZUtilName, std::string>> items_;
};

// Records events as texts: "<label" and ">label" for element start and end
// (the label is the element's "id" attribute, else its local name), "t:text@p",
// "c:text@p", "pi:target".
class Recorder : public URUZFilterEventHandler {
public:
    // The log is held by reference, so several recorders can write to one log in the order they
    // are called. The answer is returned from startElement only; the other events return 0.
    Recorder(std::vector<std::string>& log, std::string tag, uint32_t answer = 0)
        : log_(log), tag_(std::move(tag)), answer_(answer) {}
    uint32_t startElement(const URUZName& name, const URUZAttributes* attributes) override {
        const char* id = nullptr;
        if (attributes != nullptr && attributes->getAttributeValue("id", nullptr, &id) == 1) {
            log_.push_back(tag_ + "<" + id);
        } else {
            log_.push_back(tag_ + "<" + Local(name));
        }
        return answer_;
    }
    // An element end carries no attributes, so the label here is the local name even where the
    // start was logged by id: <a id='a2'/> gives "<a2" and then ">a".
    uint32_t endElement(const URUZName& name) override {
        log_.push_back(tag_ + ">" + Local(name));
        return 0;
    }
    // The text comes with a length and no promise of a terminator, so it is copied by count.
    uint32_t characters(const char* text, size_t length, uint32_t position) override {
        log_.push_back(tag_ + "t:" + std::string(text, length) + "@" + std::to_string(position));
        return 0;
    }
    uint32_t comment(const char* text, size_t length, uint32_t position) override {
        log_.push_back(tag_ + "c:" + std::string(text, length) + "@" + std::to_string(position));
        return 0;
    }
    uint32_t processingInstruction(const char* target, const char*, size_t) override {
        log_.push_back(tag_ + "pi:" + target);
        return 0;
    }

private:
    static std::string Local(const URUZName& name) {
        const char* local = nullptr;
        const uint32_t n = name.getLocalName(&local);
        return std::string(local, n);
    }
    std::vector<std::string>& log_;
    std::string tag_;
    uint32_t answer_;
};

// Feeds a whole document to the filter (after Start); answers the first
// non-zero status of an event, or 0.
inline uint32_t FeedDocument(URUZFilter& filter, const std::string& xml) {
    struct Feed {
        URUZFilter* filter;
        uint32_t status = 0;
        XML_Parser parser;
        // Keeps the first non-zero status and stops the parse for good. Expat may still deliver an
        // event or so after the stop, and the check on status keeps those from replacing the first
        // answer.
        void Note(uint32_t s) {
            if (s != 0 && status == 0) {
                status = s;
                XML_StopParser(parser, XML_FALSE);
            }
        }
    } feed{&filter, 0, XML_ParserCreateNS(nullptr, '^')};
    // Makes expat append the prefix, so a prefixed name arrives as namespace^local^prefix; without
    // it the prefix would be lost.
    XML_SetReturnNSTriplet(feed.parser, 1);
    XML_SetUserData(feed.parser, &feed);
    // Expat takes plain C function pointers, so the lambdas capture nothing and reach the filter
    // through the user data pointer.
    XML_SetElementHandler(
        feed.parser,
        [](void* u, const char* name, const char** atts) {
            auto* f = static_cast<Feed*>(u);
            const URUZUtilName n(name);
            // The wrappers exist only for this call, so a handler must copy what it wants to keep.
            const PairAttributes a(atts);
            f->Note(f->filter->startElement(n, &a));
        },
        [](void* u, const char* name) {
            auto* f = static_cast<Feed*>(u);
            f->Note(f->filter->endElement(URUZUtilName(name)));
        });
    XML_SetCharacterDataHandler(feed.parser, [](void* u, const char* s, int len) {
        auto* f = static_cast<Feed*>(u);
        f->Note(f->filter->characters(s, static_cast<size_t>(len)));
    });
    XML_SetCommentHandler(feed.parser, [](void* u, const char* s) {
        auto* f = static_cast<Feed*>(u);
        f->Note(f->filter->comment(s, std::strlen(s)));
    });
    XML_SetProcessingInstructionHandler(feed.parser, [](void* u, const char* target, const char* data) {
        auto* f = static_cast<Feed*>(u);
        f->Note(f->filter->processingInstruction(target, data, std::strlen(data)));
    });
    // Start comes before the first event and End after the last, also when the parse stopped
    // early. The result of XML_Parse is not looked at: a broken document simply delivers the
    // events before its error, which the restart test relies on.
    filter.Start();
    XML_Parse(feed.parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    XML_ParserFree(feed.parser);
    filter.End();
    return feed.status;
}

// The "p" prefix resolves to "urn:p", "q" to "urn:q".
inline void TestResolver(void*, const char* prefix, const char*, const char** ns) {
    if (std::strcmp(prefix, "p") == 0) *ns = "urn:p";
    if (std::strcmp(prefix, "q") == 0) *ns = "urn:q";
}

}  // namespace orvl::test
