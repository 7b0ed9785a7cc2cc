// Stream objects over a host stream description: a context word and a
// callback table in the layout of the input or output stream table
// (orvalis/host_io.h). Each object offers the stream interface and carries
// every call over to the matching callback with the context.
//
// The table's first min(count, 9) (input) or min(count, 6) (output)
// functions are copied; a null table or a shorter one leaves the rest absent,
// and an operation whose callback is absent does nothing and answers 0 or
// false. A callback's nonzero status throws orvl::error with that status; a
// Read that claims more bytes than asked, or a Write that takes a different
// number than offered, throws orvl::error 2.
//
// An object owns its host stream from construction on: destroying it calls
// the table's Release (an exception from it is dropped), whether or not the
// stream was closed.
#pragma once

#include <cstdint>

#include "frame/io/streams.h"
#include "orvalis/host_io.h"

namespace orvl {

class ZDKMClientInputStream : public vtrs::ITRSInputStream {
public:
    ZDKMClientInputStream(void* context, const OrvalisInputStreamTable* table);
    ZDKMClientInputStream(const ZDKMClientInputStream&) = delete;
    ZDKMClientInputStream& operator=(const ZDKMClientInputStream&) = delete;
    ~ZDKMClientInputStream() override;

    uint64_t Tell() override;
    uint64_t GetSize() override;
    uint64_t GetRemaining() override;
    bool IsEOF() override;  // true exactly when the host stores 1
    uint64_t Read(void* buffer, uint64_t size) override;
    void Close(uint32_t how) override;
    uint64_t Skip(uint64_t count) override;
    void Reset() override;

private:
    void* context_ = nullptr;
    OrvalisInputStreamTable host_{};
};

class ZDKMClientOutputStream : public vtrs::ITRSOutputStream {
public:
    ZDKMClientOutputStream(void* context, const OrvalisOutputStreamTable* table);
    ZDKMClientOutputStream(const ZDKMClientOutputStream&) = delete;
    ZDKMClientOutputStream& operator=(const ZDKMClientOutputStream&) = delete;
    ~ZDKMClientOutputStream() override;

    uint64_t Write(const void* data, uint64_t size) override;
    void Flush() override;
    uint64_t Tell() override;
    uint64_t GetSize() override;
    void Close() override;

private:
    void* context_ = nullptr;
    OrvalisOutputStreamTable host_{};
};

}  // namespace orvl
