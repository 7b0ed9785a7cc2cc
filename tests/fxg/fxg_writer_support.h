// FXG writers on a host memory stream, and the arguments the entries take.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/records/tagged_real.h"
#include "frame/suites.h"
#include "frame/fxg_core_entry_bodies.h"
#include "fxg/fxg_writer_core.h"
#include "orvalis/fxg_writer_suite.h"
#include "support/host_memory_stream.h"

namespace orvl::test {

// Without text the tags stay clear and the number is formatted from the value. With text the tags
// mark it as present and the writer uses it as it stands: Real(4, "4.50") comes out as 4.50, not
// 4.
inline TaggedReal Real(double value, const char* text = nullptr) {
    TaggedReal r{};
    r.value = value;
    if (text != nullptr) {
        r.tag1 = kTaggedRealTag1;
        r.tag2 = kTaggedRealTag2;
        r.text = text;
    }
    return r;
}

// The twelve display arguments at their defaults.
struct Display {
    // Display values left at these defaults are omitted from the output, so a Group built from an
    // untouched record is written as a bare tag.
    TaggedReal rotation = Real(0), scaleX = Real(1), scaleY = Real(1), x = Real(0), y = Real(0);
    uint32_t blendMode = 0;
    TaggedReal alpha = Real(1);
    const char* id = nullptr;
    uint32_t maskType = 0, visible = 1, luminosityInvert = 0, luminosityClip = 0;
};
// Expands to the arguments in the order the entries take them, reals by address and the rest by
// value. The record is named once per argument, so pass a plain variable and not an expression
// with side effects.
#define FXG_DISPLAY(d)                                                                       \
    &(d).rotation, &(d).scaleX, &(d).scaleY, &(d).x, &(d).y, (d).blendMode, &(d).alpha, (d).id, \
        (d).maskType, (d).visible, (d).luminosityInvert, (d).luminosityClip

struct FXGDoc {
    HostMemoryStream stream;
    OrvalisWriter* handle = nullptr;
    const OrvalisFXGWriterSuite& s = *static_cast<const OrvalisFXGWriterSuite*>(GetFXGWriterSuite());
    // Zero is passed where zero is the default, undefined where a real counts as not given.
    // Neither leaves an attribute in the output.
    TaggedReal zero = Real(0), undefined = Real(kUndefinedReal);
    Display d;

    FXGDoc() { EXPECT_EQ(CreateFXGWriterOnStream(&handle, &stream, HostMemoryStream::Table()), nullptr); }
    // Releasing writes out what is still buffered. The destructor body runs before the members are
    // destroyed, so the stream is still alive at that point.
    ~FXGDoc() { ReleaseFXGWriterHandle(&handle); }
    // A copy would release the same handle a second time, and its writer would still write to the
    // first object's stream.
    FXGDoc(const FXGDoc&) = delete;
    FXGDoc& operator=(const FXGDoc&) = delete;

    OrvalisFXGWriterData& w() { return *FXGWriterFromHandle(handle); }
    // Everything written so far, the declaration left out.
    std::string Text() {
        w().FlushOutput();
        const std::string::size_type end = stream.bytes.find("?>\r\n");
        // Adding 4 skips the end of the declaration, its two closing characters and the line
        // break. A document holding nothing else therefore gives an empty string.
        return end == std::string::npos ? stream.bytes : stream.bytes.substr(end + 4);
    }

    const TRSError* Graphic(double version = 2.0, OrvalisPrivAttrs* priv = nullptr) {
        return s.BeginGraphic(handle, &zero, &zero, &zero, &zero, &version, &undefined, &undefined,
                              0, 0, 0, priv);
    }
    const TRSError* Group() {
        return s.BeginGroup(handle, FXG_DISPLAY(d), &zero, &zero, &zero, &zero, nullptr);
    }
    const TRSError* Path(const char* data, uint32_t winding = 0) {
        return s.BeginPath(handle, FXG_DISPLAY(d), winding, data, nullptr);
    }
    // The sizes are taken by value so that callers can pass temporaries, while the entry gets the
    // addresses of the parameters.
    const TRSError* Rect(TaggedReal width, TaggedReal height) {
        return s.BeginRect(handle, FXG_DISPLAY(d), &width, &height, &zero, &zero, &undefined,
                           &undefined, &undefined, &undefined, &undefined, &undefined, &undefined,
                           &undefined, nullptr);
    }
};

// Code and severity of an entry's answer (0, 0 for null).
struct Outcome {
    uint64_t code = 0;
    uint64_t severity = 0;
    bool operator==(const Outcome&) const = default;
};
inline Outcome Of(const TRSError* e) {
    return e == nullptr ? Outcome{} : Outcome{e->code, e->severity};
}
// It stands in the namespace of Outcome so that GoogleTest finds it and prints both numbers when a
// comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{" << o.code << ", " << o.severity << "}";
}

}  // namespace orvl::test
