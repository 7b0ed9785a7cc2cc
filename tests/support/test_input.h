// Parser input for tests: a document held in memory, and the fixtures under
// tests/data (ORVALIS_TEST_DATA).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "xml/xml_parser.h"

namespace orvl::test {

// The document in memory, handed out in pieces as large as asked for.
class MemorySource final : public XmlInputSource {
public:
    explicit MemorySource(std::string_view text) : text_(text) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, text_.size() - at_);
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// A fixture's contents by its path below tests/data; empty when it is missing.
inline std::string ReadTestData(std::string_view relativePath) {
    std::ifstream file(std::string(ORVALIS_TEST_DATA) + "/" + std::string(relativePath),
                       std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace orvl::test
