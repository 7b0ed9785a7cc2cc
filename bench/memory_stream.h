// An output stream into memory for the writer benchmarks: it appends to a
// string, which the benchmarks reuse from one document to the next.
#pragma once

#include <cstdint>
#include <string>

#include "orvalis/orvalis.h"

namespace orvl::bench {

// An output stream that appends to a string.
struct MemoryStream {
    std::string text;
    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* written) {
        static_cast<MemoryStream*>(h)->text.append(static_cast<const char*>(data), size);
        *written = size;
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* position) {
        *position = static_cast<MemoryStream*>(h)->text.size();
        return 0;
    }
    static uint32_t Ok(void*) { return 0; }
    static void Release(void*) {}
};

inline const OrvalisOutputStreamTable kMemoryStreamTable = {
    ORVALIS_OUTPUT_STREAM_FUNCTIONS, &MemoryStream::Release, &MemoryStream::Write,
    &MemoryStream::Ok, &MemoryStream::Tell, &MemoryStream::Tell, &MemoryStream::Ok};

}  // namespace orvl::bench
