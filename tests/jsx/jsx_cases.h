// Tables of JSX entry cases: each runs on a fresh writer whose innermost open
// elements are `parents` (no namespace declarations), and compares what the
// call wrote, from its "<" on, and the code and severity it returned.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "dkm/items_fixture.h"
#include "dkm/items_values.h"
#include "jsx/jsx_fixture.h"
#include "jsx/jsx_writer_core.h"

namespace jsxtest {

using dkmtest::Case;
using dkmtest::FromTag;
using dkmtest::kGuid;
using dkmtest::kMaxFixed;

// Runs a Begin entry and, unless it failed (a warning does not stop it), its
// End entry. The result is the End's failure, else what the Begin returned
// (kept as a copy, since the End clears the record first).
template <class Begin, class End>
auto Whole(Begin begin, End end) {
    return [=](OrvalisWriter* w) -> ::TRSError* {
        ::TRSError* began = begin(w);
        if (began != nullptr && began->severity >= ORVALIS_SEVERITY_ERROR) return began;
        static ::TRSError kept;
        if (began != nullptr) kept = *began;
        ::TRSError* ended = end(w);
        if (ended != nullptr) return ended;
        return began != nullptr ? &kept : nullptr;
    };
}

// A writer inside the JSX elements `parents`; what they wrote is dropped.
struct Under : dkmtest::Writer {
    explicit Under(std::initializer_list<int32_t> parents) {
        context.rootBegun = 1;
        for (const int32_t id : parents) orvl::WriteJSXStartElement(context, id);
        Take();
    }
};

inline void RunCases(std::initializer_list<int32_t> parents, const std::vector<Case>& cases,
                     const std::function<void(dkmtest::Writer&)>& setUp = {}) {
    for (const Case& c : cases) {
        Under w(parents);
        if (setUp) setUp(w);
        EXPECT_EQ(Of(c.call(w.handle())), c.outcome) << c.what;
        EXPECT_EQ(FromTag(w.text()), c.xml) << c.what;
    }
}

// Element and container ids of the JSX table.
inline constexpr int32_t kElements = 10, kMarkup = 46, kFrame = 268, kLayer = 269;

}  // namespace jsxtest
