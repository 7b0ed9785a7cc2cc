// A DKM writer context over a memory stream, and the suite it is driven by.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dkm/writer/dkm_writer_context.h"
#include "frame/suites.h"
#include "orvalis/dkm_writer_suite.h"
#include "support/dom_start_args.h"

namespace dkmtest {

// A host output stream that keeps what it is given; a nonzero failStatus
// makes every write fail with that status.
struct MemoryStream {
    std::string text;
    uint32_t failStatus = 0;

    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* written) {
        auto* s = static_cast<MemoryStream*>(h);
        if (s->failStatus != 0) return s->failStatus;
        s->text.append(static_cast<const char*>(data), size);
        *written = size;
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* position) {
        *position = static_cast<MemoryStream*>(h)->text.size();
        return 0;
    }
    static uint32_t Ok(void*) { return 0; }
    static void Release(void*) {}

    const OrvalisOutputStreamTable* Table() {
        table = {ORVALIS_OUTPUT_STREAM_FUNCTIONS, &Release, &Write, &Ok, &Tell, &Tell, &Ok};
        return &table;
    }
    OrvalisOutputStreamTable table{};
};

inline const OrvalisDKMWriterSuite& Suite() {
    return *static_cast<const OrvalisDKMWriterSuite*>(orvl::GetDKMWriterSuite());
}

// A writer for a document entry: with the content check on (the root
// document) or off (a library item).
class Writer {
public:
    explicit Writer(bool contentCheck = false) : context(contentCheck ? 1 : 0) {
        context.BindHostOutput(&stream, stream.Table(), false);
    }
    OrvalisWriter* handle() { return orvl::DKMWriterHandle(&context); }
    // What the writer wrote so far (its buffered output handed to the stream).
    const std::string& text() {
        context.FlushOutput();
        return stream.text;
    }
    std::string Take() {
        context.FlushOutput();
        std::string t = std::move(stream.text);
        stream.text.clear();
        return t;
    }
    vtrs::TRSError& record() { return context.record; }

    MemoryStream stream;
    orvl::OrvalisDKMWriterData context;
};

inline TaggedReal Real(double value, const char* text = nullptr) {
    TaggedReal r{value, 0, 0, text};
    if (text != nullptr) {
        r.tag1 = ORVALIS_TAGGED_REAL_TAG1;
        r.tag2 = ORVALIS_TAGGED_REAL_TAG2;
    }
    return r;
}

// Code and severity of a returned record (0, 0 for null).
struct Outcome {
    uint64_t code = 0;
    uint64_t severity = 0;
    bool operator==(const Outcome&) const = default;
};
inline Outcome Of(const ::TRSError* e) {
    return e == nullptr ? Outcome{} : Outcome{e->code, e->severity};
}
inline Outcome Of(const vtrs::TRSError& e) { return Outcome{e.code, e.severity}; }
inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{code " << o.code << ", severity " << o.severity << "}";
}

}  // namespace dkmtest

namespace dkmtest {

// The arguments of BeginDOMLayer, at their defaults.
struct Layer : orvltest::DOMLayerArgs {
    ::TRSError* Begin(OrvalisWriter* w) const { return Suite().BeginDOMLayer(ORVL_DOM_LAYER_ARGS(w)); }
};

// The arguments of BeginDOMFrame, at their defaults.
struct Frame : orvltest::DOMFrameArgs {
    ::TRSError* Begin(OrvalisWriter* w) const { return Suite().BeginDOMFrame(ORVL_DOM_FRAME_ARGS(w)); }
};

}  // namespace dkmtest
