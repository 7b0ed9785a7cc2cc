// The edge-list object over suite 7.
#include <gtest/gtest.h>

#include "client/edge_list_client.h"
#include "client_support.h"

namespace {

using orvl::CKTReal;
using orvl::COrvalisEdgeList;

// Fails each request without touching the out pointer, as if the library had no suites.
uint32_t RefuseEverything(uint32_t, const void**) { return ORVALIS_FAILED; }

// Runs first in a fresh process (each test is its own process under
// ctest); once another test has loaded the suite copy it cannot fail.
TEST(EdgeListClient, WithoutTheSuiteEveryOperationAnswersThePresetRecord) {
    client_test::BindGetAPI(&RefuseEverything);
    OrvalisEdgeRecord edge{};
    // The static conversion has no list to take an error record from, so it answers with a plain
    // status.
    EXPECT_EQ(COrvalisEdgeList::GetEdgeAsCubic(&edge, &edge), 3u);
    COrvalisEdgeList list;
    if (list.Handle() != nullptr) GTEST_SKIP() << "the suite copy was loaded earlier in this process";
    const TRSError* e = list.MoveTo(CKTReal(1), CKTReal(2), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);
    EXPECT_EQ(e->code, 1u);
    EXPECT_EQ(e->severity, 3u);
    // The same pointer as before: failing operations share one preset record instead of making
    // their own.
    EXPECT_EQ(list.ParsePathData("M 0 0 L 1 1"), e);
    EXPECT_EQ(list.BeginSubpath(), e);
    // 42 here and 7.0 below are markers that show a failed query leaves its out parameter alone.
    uint32_t count = 42;
    EXPECT_EQ(list.GetEdgeCount(count), e);
    EXPECT_EQ(count, 42u);
    CKTReal result(7.0);
    EXPECT_EQ(list.GetConversionResult(result), e);
    EXPECT_EQ(result.GetValue(), 7.0);
    client_test::Unbind();
}

TEST(EdgeListClient, SegmentsThroughTheSuite) {
    client_test::BindLibrary();
    COrvalisEdgeList list;
    ASSERT_NE(list.Handle(), nullptr);
    EXPECT_EQ(list.MoveTo(CKTReal(2), CKTReal(3), 0), nullptr);
    EXPECT_EQ(list.LineTo(CKTReal(2), CKTReal(0), 1, 1), nullptr) << "relative: to (4, 3)";
    // The pen is at (4, 3) after the relative line, so this curve runs from there by (5, 5) to (6,
    // 3).
    EXPECT_EQ(list.QuadTo(CKTReal(5), CKTReal(5), CKTReal(6), CKTReal(3), true, 0), nullptr);
    EXPECT_EQ(list.ClosePath(true), nullptr);
    uint32_t count = 0;
    EXPECT_EQ(list.GetEdgeCount(count), nullptr);
    // The line, the curve and the closing edge from (6, 3) back to (2, 3); MoveTo adds none.
    EXPECT_EQ(count, 3u);
    OrvalisEdgeRecord edge{};
    ASSERT_EQ(list.GetEdge(0, &edge), nullptr);
    // Coordinates are x, y pairs: 0 and 1 hold the start, 6 and 7 the end, and for a curve 2 and 3
    // its control point.
    EXPECT_EQ(edge.coord[0].value, 2.0);
    EXPECT_EQ(edge.coord[6].value, 4.0);
    EXPECT_EQ(edge.coord[7].value, 3.0);
    EXPECT_EQ(edge.isLine, 1);
    ASSERT_EQ(list.GetEdge(1, &edge), nullptr);
    EXPECT_EQ(edge.isLine, 0);
    EXPECT_EQ(edge.coord[2].value, 5.0);

    // A refusal (an index past the end) leaves what the caller holds.
    const TRSError* e = list.GetEdge(7, &edge);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);
}

TEST(EdgeListClient, CubicConversion) {
    client_test::BindLibrary();
    COrvalisEdgeList list;
    OrvalisEdgeRecord cubic{};
    // An arch from (0, 0) to (100, 0) with control points (0, 100) and (100, 100), too bent for a
    // single curve edge at tolerance 0.5.
    const double points[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    for (int i = 0; i < 8; ++i) cubic.coord[i].value = points[i];
    cubic.isCubic = 1;
    EXPECT_EQ(list.AddCubicAsCurveEdges(cubic, CKTReal(0.5)), nullptr);
    uint32_t count = 0;
    EXPECT_EQ(list.GetEdgeCount(count), nullptr);
    EXPECT_GE(count, 2u);
    // Starts with a negative value and a text, so both checks below fail unless the call
    // overwrites the whole real.
    CKTReal result(-1.0, "text");
    EXPECT_EQ(list.GetConversionResult(result), nullptr);
    EXPECT_GE(result.GetValue(), 0.0);
    EXPECT_EQ(result.GetText(), nullptr);

    // A tolerance the suite refuses leaves the count where it was.
    const TRSError* e = list.AddCubicAsCurveEdges(cubic, CKTReal(-1.0));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->code, 0u);

    OrvalisEdgeRecord asCubic{};
    OrvalisEdgeRecord line{};
    line.isLine = 1;
    // The other coordinates are zero, so the line runs from (0, 0) to (3, 0).
    line.coord[6].value = 3;
    EXPECT_EQ(COrvalisEdgeList::GetEdgeAsCubic(&line, &asCubic), ORVALIS_EDGE_AS_CUBIC_STRAIGHT);
}

}  // namespace
