// Tables of cases for the drawing entries: each case makes one call (and
// optionally the element's end) on a fresh writer under an open parent that
// the content model admits it in, and states the XML and the outcome it
// expects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dkm/writer/dkm_version.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace dkmtest {

using Call = std::function<::TRSError*(OrvalisWriter*)>;

inline const orvl::DKMDocumentVersion kVersion2_0 = orvl::DocumentVersionFromNumber(20);
inline const orvl::DKMDocumentVersion kVersion2_1 = orvl::DocumentVersionFromNumber(21);
inline const orvl::DKMDocumentVersion kVersion2_2 = orvl::DocumentVersionFromNumber(22);

// A call of an argument struct (its operator() makes the call) at its
// defaults, after an edit, and an entry without arguments (an End entry).
template <typename Args, typename Edit>
Call With(Edit edit) {
    return [edit](OrvalisWriter* w) {
        Args a;
        edit(a);
        return a(w);
    };
}
template <typename Args>
Call Defaults() {
    return [](OrvalisWriter* w) { return Args{}(w); };
}
inline Call End(::TRSError* (*end)(OrvalisWriter*)) {
    return [end](OrvalisWriter* w) { return end(w); };
}

struct DrawingCase {
    int32_t parent;          // the element or container the call is made in
    const char* label;
    Call call;
    std::string expected;    // the XML written, from the first "<"
    Outcome outcome{};       // of the call
    Call end = nullptr;      // run after a call that returned null or a warning
    orvl::DKMDocumentVersion version = kVersion2_2;
    uint32_t defaultsWritten = 0;
};

// A writer for a library item (no content check for its first element)
// whose first element, carrying the namespace declarations, is open; what
// follows is checked against the content model.
struct ParentWriter : Writer {
    explicit ParentWriter(int32_t parent, const orvl::DKMDocumentVersion& version = kVersion2_2) {
        orvl::SetDocumentVersion(context, version);
        orvl::BeginDKMElement(&context, parent);
        Take();
    }
    std::string Written() {
        const auto at = text().find('<');
        return at == std::string::npos ? std::string() : text().substr(at);
    }
};

inline void RunDrawingCases(std::initializer_list<DrawingCase> cases) {
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.label);
        ParentWriter w(c.parent, c.version);
        w.context.defaultsWritten = c.defaultsWritten;
        const Outcome got = Of(c.call(w.handle()));
        EXPECT_EQ(got, c.outcome);
        if (c.end != nullptr && got.severity <= ORVALIS_SEVERITY_WARNING) {
            EXPECT_EQ(c.end(w.handle()), nullptr);
        }
        EXPECT_EQ(w.Written(), c.expected);
    }
}

}  // namespace dkmtest
