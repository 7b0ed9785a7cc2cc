// Entry streams: standard input/output streams over the data of a file entry.
#pragma once

#include <cstdint>
#include <istream>

namespace pkg {

class IPkgFile;

class IPkgStream : public std::iostream {
public:
    explicit IPkgStream(std::streambuf* buffer) : std::iostream(buffer) {}
    // Finishes the data (compression, records) and leaves the stream in the
    // bad state; a second Close does nothing.
    virtual void Close() = 0;
    // The file entry the stream belongs to (not owned).
    virtual IPkgFile* GetFile() = 0;
    // True when DirectWrite reaches the entry's write path, which reports
    // failures by throwing instead of setting the stream state.
    virtual bool SupportsDirectWrite() = 0;
    virtual void DirectWrite(const void* data, uint64_t length) = 0;
};

class BasePkgStream : public IPkgStream {
public:
    using IPkgStream::IPkgStream;
    bool SupportsDirectWrite() override { return false; }
    void DirectWrite(const void*, uint64_t) override {}
};

}  // namespace pkg
