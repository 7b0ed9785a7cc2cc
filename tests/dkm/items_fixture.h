// Shared pieces of the tests of the library-item, instance, support, script
// and IK rows: a writer placed inside a chain of open parents, and a table of
// cases (entry call, expected start tag or element, expected outcome).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace dkmtest {

// A writer whose innermost open element is the last of `parents` (the first
// one carries the namespace declarations; from the second on the content
// model applies). What the parents wrote is dropped.
struct Under : Writer {
    explicit Under(std::initializer_list<uint32_t> parents) : Writer(false) {
        for (const uint32_t id : parents) orvl::BeginDKMElement(&context, static_cast<int32_t>(id));
        Take();
    }
};

// The text from the first "<" on, or "" when nothing was written.
inline std::string FromTag(const std::string& text) {
    const auto at = text.find('<');
    return at == std::string::npos ? std::string() : text.substr(at);
}

struct Case {
    const char* what;
    std::function<::TRSError*(OrvalisWriter*)> call;
    std::string xml;     // what the call wrote, from its "<" on
    Outcome outcome{};   // code and severity of the result
};

// Runs each case on a fresh writer under `parents`; `setUp` adjusts the
// writer first (the document version, the debug property).
inline void RunCases(std::initializer_list<uint32_t> parents, const std::vector<Case>& cases,
                     const std::function<void(Writer&)>& setUp = {}) {
    for (const Case& c : cases) {
        Under w(parents);
        if (setUp) setUp(w);
        EXPECT_EQ(Of(c.call(w.handle())), c.outcome) << c.what;
        EXPECT_EQ(FromTag(w.text()), c.xml) << c.what;
    }
}

consteval uint32_t Element(std::string_view name) { return orvl::DKMElementId(name); }
consteval uint32_t Container(std::string_view name) { return orvl::DKMContainerId(name); }

inline constexpr const char* kGuid = "0123abcd-4567-89AB-cdef-0123456789ab";
inline constexpr int32_t kMaxFixed = 29491200;  // 115200.0 in 24.8

}  // namespace dkmtest
