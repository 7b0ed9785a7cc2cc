// A host output stream in memory, as a host hands one to the library: the
// stream handle and its function table (orvalis/host_io.h).
#pragma once

#include <cstdint>
#include <string>

#include "orvalis/host_io.h"

namespace orvl::test {

// Backs an output stream with a string: the table's static functions get the stream as an untyped
// handle, which must be a HostMemoryStream's address. Release and Close only count calls, so the
// object's lifetime stays with whoever created it.
struct HostMemoryStream {
    std::string bytes;
    bool failWrites = false;
    int writes = 0;
    int closes = 0;
    int releases = 0;

    static HostMemoryStream* From(void* s) { return static_cast<HostMemoryStream*>(s); }
    static void Release(void* s) { ++From(s)->releases; }
    static uint32_t Write(void* s, const void* data, uint64_t size, uint64_t* written) {
        HostMemoryStream* m = From(s);
        // Counted before the failure check, so refused writes count too.
        ++m->writes;
        if (m->failWrites) {
            *written = 0;
            return 1;
        }
        m->bytes.append(static_cast<const char*>(data), size);
        *written = size;
        return 0;
    }
    static uint32_t Flush(void*) { return 0; }
    static uint32_t Tell(void* s, uint64_t* position) {
        *position = From(s)->bytes.size();
        return 0;
    }
    // Writes only append, so position equals size: after 3 and 4 bytes both give 7.
    static uint32_t GetSize(void* s, uint64_t* size) { return Tell(s, size); }
    static uint32_t Close(void* s) {
        ++From(s)->closes;
        return 0;
    }

    static const OrvalisOutputStreamTable* Table() {
        // Filled by position; Flush and Close share a signature, so swapping them would still
        // compile.
        static const OrvalisOutputStreamTable table = {6,     &Release, &Write, &Flush,
                                                       &Tell, &GetSize, &Close};
        return &table;
    }
};

}  // namespace orvl::test
