// The two byte-stream interfaces every reader and writer works through.
//
// Readers pull document text through an ITRSInputStream, writers push XML
// text through an ITRSOutputStream. The library's own streams (package
// entries) implement them directly; a host's stream reaches them through the
// adapters of host_streams.h. The library itself calls only Read, Write,
// Flush, the destructors and, in one place, an output stream's Close; the
// other operations are offered to whoever holds a stream and are passed on
// unchanged between host and stream.
#pragma once

#include <cstdint>

namespace vtrs {

class ITRSInputStream {
public:
    virtual ~ITRSInputStream() = default;
    // Number of bytes read so far.
    virtual uint64_t Tell() = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetRemaining() = 0;
    virtual bool IsEOF() { return false; }
    // Stores at most size bytes into buffer and returns how many it stored;
    // 0 at the end of the stream, never more than size.
    virtual uint64_t Read(void* buffer, uint64_t size) = 0;
    virtual void Close(uint32_t /*how*/) {}
    virtual uint64_t Skip(uint64_t /*count*/) { return 0; }
    virtual void Reset() {}
};

class ITRSOutputStream {
public:
    virtual ~ITRSOutputStream() = default;
    // Deletes the stream; no implementation replaces it.
    virtual void Release() { delete this; }
    // Takes the bytes and returns how many it took. A stream that takes fewer
    // than size has failed; callers treat that as error 2.
    virtual uint64_t Write(const void* data, uint64_t size) = 0;
    virtual void Flush() {}
    virtual uint64_t Tell() = 0;
    virtual uint64_t GetSize() = 0;
    virtual void Close() {}
};

}  // namespace vtrs
