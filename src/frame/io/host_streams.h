// Adapters that turn a host's stream callback table into the stream
// interfaces.
#pragma once

#include "frame/io/streams.h"
#include "orvalis/host_io.h"

namespace orvl {

// A host input stream as a vtrs::ITRSInputStream. Every operation calls the
// host function that serves it with the handle first and, where it has one,
// a result word cleared to 0 beforehand. An absent function is error 8, a
// host status s other than 0 is status_error s, and a Read that claims more
// bytes than asked is error 2.
class PrivateOrvalisITRSInputStream : public vtrs::ITRSInputStream {
public:
    // Unbound: owns nothing, every function absent.
    PrivateOrvalisITRSInputStream() = default;
    // Binds at once; a table that is too long throws error 6 and leaves the
    // handle to the caller.
    PrivateOrvalisITRSInputStream(void* handle, const OrvalisInputStreamTable* table, bool owns);
    PrivateOrvalisITRSInputStream(const PrivateOrvalisITRSInputStream&) = delete;
    PrivateOrvalisITRSInputStream& operator=(const PrivateOrvalisITRSInputStream&) = delete;
    // Releases the handle through host function 1 when the adapter owns it.
    ~PrivateOrvalisITRSInputStream() override;

    // Copies the table's functions (a null table has none), so the table need
    // not outlive the binding; the handle must. A table of more than 9
    // functions throws error 6 and leaves the adapter as it was. Binding again
    // replaces the handle and functions without releasing the old handle.
    void Bind(void* handle, const OrvalisInputStreamTable* table, bool owns);

    uint64_t Tell() override;
    uint64_t GetSize() override;
    uint64_t GetRemaining() override;
    bool IsEOF() override;  // true only when the host stores exactly 1
    uint64_t Read(void* buffer, uint64_t size) override;
    void Close(uint32_t how) override;
    uint64_t Skip(uint64_t count) override;
    void Reset() override;

    void* handle() const { return handle_; }
    bool owns() const { return owns_; }

private:
    bool owns_ = false;
    void* handle_ = nullptr;
    OrvalisInputStreamTable host_{};
};

// A host output stream as a vtrs::ITRSOutputStream, under the same rules; a
// Write that takes a different number of bytes than asked is error 2.
// Release (the interface's) deletes the adapter and so releases an owned
// handle.
class PrivateOrvalisITRSOutputStream : public vtrs::ITRSOutputStream {
public:
    PrivateOrvalisITRSOutputStream() = default;
    PrivateOrvalisITRSOutputStream(void* handle, const OrvalisOutputStreamTable* table, bool owns);
    PrivateOrvalisITRSOutputStream(const PrivateOrvalisITRSOutputStream&) = delete;
    PrivateOrvalisITRSOutputStream& operator=(const PrivateOrvalisITRSOutputStream&) = delete;
    ~PrivateOrvalisITRSOutputStream() override;

    // As the input form; more than 6 functions is error 6.
    void Bind(void* handle, const OrvalisOutputStreamTable* table, bool owns);

    uint64_t Write(const void* data, uint64_t size) override;
    void Flush() override;
    uint64_t Tell() override;
    uint64_t GetSize() override;
    void Close() override;

    void* handle() const { return handle_; }
    bool owns() const { return owns_; }

private:
    bool owns_ = false;
    void* handle_ = nullptr;
    OrvalisOutputStreamTable host_{};
};

}  // namespace orvl
