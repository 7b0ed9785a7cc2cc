// Writer contexts over a memory stream, for testing writers without a
// document or a host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/context/context.h"
#include "frame/io/streams.h"

namespace orvl::test {

// Keeps every byte written; counts the writes; can be told to take fewer
// bytes than offered.
class MemoryOutputStream : public vtrs::ITRSOutputStream {
public:
    uint64_t Write(const void* data, uint64_t size) override {
        ++writes;
        if (failWrites) return 0;
        bytes.append(static_cast<const char*>(data), size);
        return size;
    }
    uint64_t Tell() override { return bytes.size(); }
    uint64_t GetSize() override { return bytes.size(); }

    std::string bytes;
    uint64_t writes = 0;
    bool failWrites = false;
};

// A writer context of class Context bound to its own memory stream.
// Text() flushes the context's buffer and returns everything written.
template <class Context>
class MemoryWriter {
public:
    template <class... Args>
    explicit MemoryWriter(Args&&... args)
        : stream_(std::make_shared<MemoryOutputStream>()),
          context_(std::make_unique<Context>(std::forward<Args>(args)...)) {
        context_->BindOutput(stream_);
    }

    Context& operator*() { return *context_; }
    Context* operator->() { return context_.get(); }
    Context& context() { return *context_; }
    MemoryOutputStream& stream() { return *stream_; }

    const std::string& Text() {
        context_->FlushOutput();
        return stream_->bytes;
    }

private:
    std::shared_ptr<MemoryOutputStream> stream_;
    std::unique_ptr<Context> context_;
};

}  // namespace orvl::test
