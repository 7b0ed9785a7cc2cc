// Qualified-name views: the counted comparison and the name over its own text.
#include <cstring>

#include "filter/uruz_filter.h"

// A name of this base class reports no parts: each of its getters gives a null text and length 0.
// A null text pointer means that the caller wants just the length.
uint32_t URUZName::getLocalName(const char** text) const {
    if (text != nullptr) *text = nullptr;
    return 0;
}
uint32_t URUZName::getNamespace(const char** text) const {
    if (text != nullptr) *text = nullptr;
    return 0;
}
uint32_t URUZName::getPrefix(const char** text) const {
    if (text != nullptr) *text = nullptr;
    return 0;
}

URUZNameParts URUZName::getParts() const {
    URUZNameParts parts;
    parts.hasNamespace = hasNamespace();
    parts.localLength = getLocalName(&parts.local);
    parts.spaceLength = getNamespace(&parts.space);
    return parts;
}

// The counted text needs no NUL after it, since text[length] tells whether the other text ends
// there too. With counted "abc" and length 2, "ab" is equal, while "abc" fails because text[2] is
// 'c'.
bool URUZCountedEquals(const char* text, const char* counted, size_t length) {
    if (text == nullptr) return false;
    if (counted == nullptr) return length == 0 && text[0] == '\0';
    return std::strncmp(text, counted, length) == 0 && text[length] == '\0' &&
           std::memchr(counted, '\0', length) == nullptr;
}

URUZUtilName::URUZUtilName(const char* text) : whole_(text != nullptr ? text : "") { Parse(); }

// Joins the parts into one text and lets Parse split it again. Local name a with namespace urn:x
// and prefix p gives urn:x^a^p, and without the namespace p:a. A lone local name that holds a
// colon is split there as well.
URUZUtilName::URUZUtilName(const char* localName, const char* namespaceUri, const char* prefix) {
    const std::string local = localName != nullptr ? localName : "";
    const bool hasNs = namespaceUri != nullptr && namespaceUri[0] != '\0';
    const bool hasPrefix = prefix != nullptr && prefix[0] != '\0';
    if (hasNs) {
        whole_ = std::string(namespaceUri) + '^' + local;
        if (hasPrefix) whole_ += std::string("^") + prefix;
    } else if (hasPrefix) {
        whole_ = std::string(prefix) + ':' + local;
    } else {
        whole_ = local;
    }
    Parse();
}

URUZUtilName::URUZUtilName(const URUZUtilName& other) = default;
URUZUtilName& URUZUtilName::operator=(const URUZUtilName& other) = default;

void URUZUtilName::Parse() {
    // The parts sit in one buffer as NUL-terminated texts, kept by offset so
    // that copies of the name stay valid.
    buffer_.assign(whole_);
    buffer_.push_back('\0');
    // A part that is not found keeps the offset of the closing NUL, so it reads as an empty text.
    localOffset_ = namespaceOffset_ = prefixOffset_ = whole_.size();
    localLength_ = namespaceLength_ = prefixLength_ = 0;
    // The caret is looked for before the colon, as a namespace such as urn:x holds colons itself.
    // In urn:x^a^p the carets at 5 and 7 put the local name at offset 6 and the prefix at offset
    // 8.
    const size_t caret = whole_.find('^');
    if (caret != std::string::npos) {
        buffer_[caret] = '\0';
        namespaceOffset_ = 0;
        namespaceLength_ = static_cast<uint32_t>(caret);
        localOffset_ = caret + 1;
        const size_t second = whole_.find('^', caret + 1);
        if (second != std::string::npos) {
            buffer_[second] = '\0';
            localLength_ = static_cast<uint32_t>(second - localOffset_);
            prefixOffset_ = second + 1;
            prefixLength_ = static_cast<uint32_t>(whole_.size() - prefixOffset_);
        } else {
            localLength_ = static_cast<uint32_t>(whole_.size() - localOffset_);
        }
        return;
    }
    const size_t colon = whole_.find(':');
    if (colon != std::string::npos) {
        buffer_[colon] = '\0';
        prefixOffset_ = 0;
        prefixLength_ = static_cast<uint32_t>(colon);
        localOffset_ = colon + 1;
        localLength_ = static_cast<uint32_t>(whole_.size() - localOffset_);
        return;
    }
    localOffset_ = 0;
    localLength_ = static_cast<uint32_t>(whole_.size());
}

bool URUZUtilName::hasNamespace() const { return namespaceLength_ != 0; }

bool URUZUtilName::isLocalName(const char* text) const {
    return URUZCountedEquals(text, buffer_.data() + localOffset_, localLength_);
}
bool URUZUtilName::isNamespace(const char* text) const {
    return URUZCountedEquals(text, buffer_.data() + namespaceOffset_, namespaceLength_);
}
// Compares with the joined text, separators included; buffer_ has NULs in their place.
bool URUZUtilName::isQualifiedName(const char* text) const {
    return text != nullptr && whole_ == text;
}
// The text handed out belongs to buffer_, so it lasts only until this name is assigned to or
// destroyed.
uint32_t URUZUtilName::getLocalName(const char** text) const {
    if (text != nullptr) *text = buffer_.data() + localOffset_;
    return localLength_;
}
uint32_t URUZUtilName::getNamespace(const char** text) const {
    if (text != nullptr) *text = buffer_.data() + namespaceOffset_;
    return namespaceLength_;
}
uint32_t URUZUtilName::getPrefix(const char** text) const {
    if (text != nullptr) *text = buffer_.data() + prefixOffset_;
    return prefixLength_;
}
