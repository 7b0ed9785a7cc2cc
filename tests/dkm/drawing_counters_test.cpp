// The element counters of the writer context: gradient entries (2 to 15,
// shared by the gradient fills and the gradient filters), width markers (at
// least 2) and ease points, with their sticky failures.
#include <gtest/gtest.h>

#include "dkm/writer/dkm_entry_frame.h"
#include "dkm/writer/drawing_hooks.h"
#include "drawing_fixture.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;
using orvl::DKMElementId;

::TRSError* Entry(OrvalisWriter* w, double ratio = 0.5) {
    // The reals are passed by address and live only for this call. The colour and alpha stay
    // fixed, as only the number of entries matters to the callers.
    const TaggedReal r = Real(ratio), alpha = Real(1);
    return Suite().WriteGradientEntry(w, &r, 0, 0, 0, &alpha);
}

// Being at namespace scope, these can be used by the lambdas below without a capture.
const TaggedReal kFive = Real(5), kOne = Real(1), kAngle = Real(45);

// The four elements that count gradient entries: how to open and close each
// and where it may stand.
struct Gradient {
    // Also the tag and element name that the tests look for, so it must match the element exactly.
    const char* name;
    int32_t parent;
    Call begin;
    Call end;
};
// The fills and the filters stand under different parents but go through the same counter, so each
// limit is run against all four.
const Gradient kGradients[] = {
    {"LinearGradient", DKMContainerId("fill"),
     [](OrvalisWriter* w) { return Suite().BeginLinearGradient(w, 0, 0, 0); },
     End(Suite().EndLinearGradient)},
    {"RadialGradient", DKMContainerId("fill"),
     [](OrvalisWriter* w) {
         const TaggedReal focal = Real(0);
         return Suite().BeginRadialGradient(w, 0, 0, &focal, 0);
     },
     End(Suite().EndRadialGradient)},
    {"GradientBevelFilter", DKMContainerId("filters"),
     [](OrvalisWriter* w) {
         return Suite().BeginGradientBevelFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, &kAngle,
                                                 &kFive, 0);
     },
     End(Suite().EndGradientBevelFilter)},
    {"GradientGlowFilter", DKMContainerId("filters"),
     [](OrvalisWriter* w) {
         return Suite().BeginGradientGlowFilter(w, &kFive, &kFive, 1, 0, &kOne, 1, &kAngle,
                                                &kFive, 0);
     },
     End(Suite().EndGradientGlowFilter)},
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Counts by restarting one character after each hit and stops when nothing more is found.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DrawingCounters, GradientsHoldTwoToFifteenEntries) {
    for (const Gradient& g : kGradients) {
        SCOPED_TRACE(g.name);
        // Both limits are inclusive: 2 is the fewest entries a gradient may close with and 15 the
        // most it may hold.
        for (int entries : {2, 15}) {
            ParentWriter w(g.parent);
            ASSERT_EQ(g.begin(w.handle()), nullptr);
            for (int i = 0; i < entries; ++i) ASSERT_EQ(Entry(w.handle()), nullptr) << i;
            EXPECT_EQ(g.end(w.handle()), nullptr);
            EXPECT_EQ(Count(w.text(), "<GradientEntry"), static_cast<size_t>(entries));
            EXPECT_NE(w.text().find("</" + std::string(g.name) + ">"), std::string::npos);
            // A successful end clears the flag. A failed one leaves it at 1, as the test of too
            // few entries shows.
            EXPECT_EQ(w.context.gradientOpen, 0);
        }
    }
}

TEST(DrawingCounters, SixteenthGradientEntryIsRefusedAndSticks) {
    for (const Gradient& g : kGradients) {
        SCOPED_TRACE(g.name);
        ParentWriter w(g.parent);
        ASSERT_EQ(g.begin(w.handle()), nullptr);
        for (int i = 0; i < 15; ++i) ASSERT_EQ(Entry(w.handle()), nullptr);
        // Taken after the fifteenth entry, so any part of the sixteenth would show as a
        // difference.
        const std::string before = w.text();
        ::TRSError* refused = Entry(w.handle());
        EXPECT_EQ(Of(refused), (Outcome{13, 2}));
        EXPECT_EQ(w.text(), before);
        // The writer refuses everything after it, the end included.
        EXPECT_EQ(g.end(w.handle()), refused);
        EXPECT_EQ(Entry(w.handle()), refused);
        EXPECT_EQ(w.text(), before);
        EXPECT_EQ(Of(refused), (Outcome{13, 2}));
    }
}

TEST(DrawingCounters, GradientWithTooFewEntriesStaysOpenAndSticks) {
    for (const Gradient& g : kGradients) {
        // Both counts below the minimum are tried, the empty gradient included.
        for (int entries : {0, 1}) {
            SCOPED_TRACE(std::string(g.name) + " with " + std::to_string(entries));
            ParentWriter w(g.parent);
            ASSERT_EQ(g.begin(w.handle()), nullptr);
            for (int i = 0; i < entries; ++i) ASSERT_EQ(Entry(w.handle()), nullptr);
            const std::string before = w.text();
            ::TRSError* failed = g.end(w.handle());
            EXPECT_EQ(Of(failed), (Outcome{36, 2}));
            EXPECT_STREQ(w.record().message, "Required child element missing.");
            EXPECT_EQ(w.text(), before);
            // The count is tested before the element is closed, so the failed end writes no end
            // tag and the gradient remains the innermost open element.
            ASSERT_NE(orvl::TopOpenElement(w.context), nullptr);
            EXPECT_STREQ(orvl::DKMElementNameById(orvl::TopOpenElement(w.context)->id), g.name);
            EXPECT_EQ(w.context.gradientOpen, 1);
            // Supplying the missing entry afterwards does not help, since the writer has already
            // failed for good.
            EXPECT_EQ(Entry(w.handle()), failed);
            EXPECT_EQ(g.end(w.handle()), failed);
            EXPECT_EQ(w.text(), before);
        }
    }
}

// One flag and one count per writer: a gradient start resets what entries
// elsewhere counted, and swatch entries are neither limited nor tested.
TEST(DrawingCounters, GradientCountIsOnePerWriter) {
    ParentWriter w(DKMContainerId("swatches"));
    ASSERT_EQ(Suite().BeginLinearGradientSwatchItem(w.handle(), 0, 0, 0, nullptr), nullptr);
    // Twenty entries pass where a gradient would refuse the sixteenth. They are still counted, as
    // the next check shows, so entries of swatches and gradients add to the same number.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Entry(w.handle()), nullptr) << i;
    EXPECT_EQ(w.context.gradientEntryCount, 20u);
    EXPECT_EQ(Suite().EndLinearGradientSwatchItem(w.handle()), nullptr);
    ASSERT_EQ(Suite().BeginRadialGradientSwatchItem(w.handle(), 0, 0, &kOne, 0, nullptr), nullptr);
    // A single entry is enough for a swatch, while a gradient with one fails at its end with {36,
    // 2}.
    EXPECT_EQ(Entry(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndRadialGradientSwatchItem(w.handle()), nullptr);

    // A gradient start sets the count to 0, whatever swatches counted before.
    ParentWriter g(DKMElementId("FillStyle"));
    // Stands for entries counted earlier. If the start did not reset it, the end below would see
    // 40 and accept a gradient that has no entries.
    g.context.gradientEntryCount = 40;
    ASSERT_EQ(Suite().BeginLinearGradient(g.handle(), 0, 0, 0), nullptr);
    EXPECT_EQ(g.context.gradientEntryCount, 0u);
    EXPECT_EQ(g.context.gradientOpen, 1);
    EXPECT_EQ(Of(Suite().EndLinearGradient(g.handle())), (Outcome{36, 2}));
}

TEST(DrawingCounters, VariablePointWidthNeedsTwoMarkers) {
    auto marker = [](Writer& w) {
        const TaggedReal half = Real(0.5);
        // A failed begin is returned at once. Otherwise the result is that of the end, which is
        // the step that counts the marker.
        if (::TRSError* e = Suite().BeginWidthMarker(w.handle(), &half, &half, &half, 0)) return e;
        return Suite().EndWidthMarker(w.handle());
    };
    {
        ParentWriter w(DKMElementId("DashedStroke"));
        ASSERT_EQ(Suite().BeginVariablePointWidth(w.handle()), nullptr);
        ASSERT_EQ(marker(w), nullptr);
        ASSERT_EQ(marker(w), nullptr);
        EXPECT_EQ(Suite().EndVariablePointWidth(w.handle()), nullptr);
        EXPECT_NE(w.text().find("</VariablePointWidth>"), std::string::npos);
    }
    {
        ParentWriter w(DKMElementId("DashedStroke"));
        ASSERT_EQ(Suite().BeginVariablePointWidth(w.handle()), nullptr);
        ASSERT_EQ(marker(w), nullptr);
        const std::string before = w.text();
        ::TRSError* failed = Suite().EndVariablePointWidth(w.handle());
        EXPECT_EQ(Of(failed), (Outcome{36, 2}));
        // The marker that would have completed the pair is refused with the same record, so the
        // profile cannot be repaired after its failed end.
        EXPECT_EQ(marker(w), failed);
        EXPECT_EQ(Suite().EndVariablePointWidth(w.handle()), failed);
        EXPECT_EQ(w.text(), before);
        EXPECT_EQ(orvl::TopOpenElement(w.context)->id,
                  static_cast<uint32_t>(DKMElementId("VariablePointWidth")));
    }
    {
        // A marker counts once it has closed; a new profile starts again.
        ParentWriter w(DKMElementId("DashedStroke"));
        ASSERT_EQ(Suite().BeginVariablePointWidth(w.handle()), nullptr);
        const TaggedReal half = Real(0.5);
        ASSERT_EQ(Suite().BeginWidthMarker(w.handle(), &half, &half, &half, 1), nullptr);
        // Opening the marker leaves the count at 0 and closing it raises the count to 1.
        EXPECT_EQ(w.context.widthPointCount, 0u);
        ASSERT_EQ(Suite().EndWidthMarker(w.handle()), nullptr);
        EXPECT_EQ(w.context.widthPointCount, 1u);
    }
    {
        // The count restarts before the gate is tested.
        ParentWriter w(DKMElementId("DashedStroke"), kVersion2_1);
        // A leftover count makes the reset visible. Version 2.1 is refused with {5, 2} and nothing
        // is written, yet the count has already gone from 5 to 0.
        w.context.widthPointCount = 5;
        EXPECT_EQ(Of(Suite().BeginVariablePointWidth(w.handle())), (Outcome{5, 2}));
        EXPECT_EQ(w.context.widthPointCount, 0u);
        EXPECT_EQ(w.Written(), "");
    }
}

// The ease-point hooks as BeginCustomEase and EndCustomEase use them.
const orvl::DKMRow kEaseStart[] = {orvl::Hook(orvl::dkm_hooks::ResetEasePoints)};
// Run on their own, the hooks let the count be tested without opening an ease element.
const orvl::DKMRow kEaseEnd[] = {orvl::Hook(orvl::dkm_hooks::RequireEasePoints)};
::TRSError* RunRows(Writer& w, std::span<const orvl::DKMRow> rows) {
    // These rows take no arguments, but an array cannot have length zero, so one unused value is
    // passed.
    const uint64_t none[1] = {0};
    // The frame turns a failure inside the hook into a returned record, so these rows can be
    // checked like a call through the suite.
    return orvl::RunFullFrame(w.context, 11, [&] { orvl::RunDKMRows(w.context, rows, none); });
}

TEST(DrawingCounters, EveryWrittenPointCountsAsAnEasePoint) {
    ParentWriter w(DKMContainerId("transformationPoint"));
    const TaggedReal zero = Real(0), far = Real(1e9);
    ASSERT_EQ(RunRows(w, kEaseStart), nullptr);
    // The point stands in a transformationPoint, not in an ease, and is counted all the same. One
    // point is too few, so the end rows fail.
    ASSERT_EQ(Suite().WritePoint(w.handle(), &zero, &zero), nullptr);
    EXPECT_EQ(w.context.pointCount, 1u);
    EXPECT_EQ(Of(RunRows(w, kEaseEnd)), (Outcome{36, 2}));

    ParentWriter v(DKMContainerId("transformationPoint"));
    // A clamped point counts, one that failed before its end does not.
    EXPECT_EQ(Of(Suite().WritePoint(v.handle(), &far, &zero)), (Outcome{3, 1}));
    // A null coordinate fails with {11, 2} before the point is closed, so the count stays at the 1
    // left by the clamped point.
    EXPECT_EQ(Of(Suite().WritePoint(v.handle(), nullptr, &zero)), (Outcome{11, 2}));
    EXPECT_EQ(v.context.pointCount, 1u);

    ParentWriter two(DKMContainerId("transformationPoint"));
    // The start rows must bring the 9 back to 0. The two points written afterwards are then
    // exactly the minimum the end rows accept.
    two.context.pointCount = 9;
    ASSERT_EQ(RunRows(two, kEaseStart), nullptr);
    EXPECT_EQ(two.context.pointCount, 0u);
    ASSERT_EQ(Suite().WritePoint(two.handle(), &zero, &zero), nullptr);
    ASSERT_EQ(Suite().WritePoint(two.handle(), &zero, &zero), nullptr);
    EXPECT_EQ(RunRows(two, kEaseEnd), nullptr);
}

}  // namespace
