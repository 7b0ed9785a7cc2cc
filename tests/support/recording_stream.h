// A binary buffered output stream that keeps every byte it is given, for
// checking the exact bytes that code feeds to a checksum.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/io/bin_buffered_output_stream.h"

namespace orvl::test {

class RecordingStream final : public vtrs::ITRSBinBufferedOutputStream {
public:
    uint64_t FlushBuffer(uint64_t) override { return 0; }
    uint64_t WriteByte(uint8_t value) override {
        bytes += static_cast<char>(value);
        return 1;
    }
    uint64_t WriteBytes(const void* data, uint64_t length) override {
        if (data == nullptr) return 0;
        bytes.append(static_cast<const char*>(data), length);
        return length;
    }
    uint64_t WriteString(const char* text) override {
        return text != nullptr ? WriteBytes(text, std::strlen(text)) : 0;
    }
    const uint8_t* Finish() override { return nullptr; }
    uint64_t GetResultSize() override { return 0; }

    std::string bytes;
};

}  // namespace orvl::test
