// Host streams in memory as the stream interfaces, for the client tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/io/streams.h"

namespace client_test {

// Everything written lands at the end of text and nothing moves a position, so Tell and GetSize
// both answer with its length.
class StringOutput : public vtrs::ITRSOutputStream {
public:
    uint64_t Write(const void* data, uint64_t size) override {
        text.append(static_cast<const char*>(data), size);
        return size;
    }
    uint64_t Tell() override { return text.size(); }
    uint64_t GetSize() override { return text.size(); }
    std::string text;
};

// Read is the one method that moves at, and it never passes the end, so at <= text.size() holds
// and GetRemaining cannot wrap below zero.
class StringInput : public vtrs::ITRSInputStream {
public:
    explicit StringInput(std::string bytes) : text(std::move(bytes)) {}
    uint64_t Tell() override { return at; }
    uint64_t GetSize() override { return text.size(); }
    uint64_t GetRemaining() override { return text.size() - at; }
    bool IsEOF() override { return at == text.size(); }
    uint64_t Read(void* buffer, uint64_t size) override {
        // With 10 bytes held and at = 8, a request for 5 gives 2, and the next request gives 0.
        const uint64_t n = std::min<uint64_t>(size, text.size() - at);
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return n;
    }
    std::string text;
    uint64_t at = 0;
};

// A fixture below tests/data; empty when it is missing.
inline std::string ReadTestFile(const std::string& relativePath) {
    // Binary mode keeps line ends as stored.
    std::ifstream file(std::string(ORVALIS_TEST_DATA) + "/" + relativePath, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace client_test
