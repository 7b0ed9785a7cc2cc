// The edge-list suite as a host reaches it: through Orvalis_GetAPI of the
// loaded library.
#include <cmath>

#include "support/host_library.h"

namespace {

// Takes one edge list through the function table of the loaded library: segments built by hand,
// then parsed path data, then a cubic turned into quadratics, then the failures. Each step works
// on what the step before left in the list, so their order matters. The fixture loads the library
// and fetches the table anew for each test, and a failed assertion in SetUp keeps the test body
// from running with a null table.
class EdgeListHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        suite = lib.suite<OrvalisEdgeListSuite>(ORVALIS_SUITE_EDGE_LIST);
        ASSERT_NE(suite, nullptr);
    }
    HostLibrary lib;
    const OrvalisEdgeListSuite* suite = nullptr;
};

TEST_F(EdgeListHostTest, TableLayout) {
    EXPECT_EQ(suite->count, 16u);
    EXPECT_EQ(suite, lib.suite<OrvalisEdgeListSuite>(ORVALIS_SUITE_EDGE_LIST));
}

TEST_F(EdgeListHostTest, BuildParseConvertAndRead) {
    OrvalisEdgeList* list = nullptr;
    ASSERT_EQ(suite->CreateEdgeList(&list), nullptr);
    ASSERT_NE(list, nullptr);

    // Segments: the first move of a new list is absolute.
    double x = 2, y = 3;
    EXPECT_EQ(suite->EdgeMoveTo(list, &x, &y, 0), nullptr);
    x = 4;
    EXPECT_EQ(suite->EdgeLineTo(list, &x, &y, 1, 0), nullptr);
    EXPECT_EQ(suite->EdgeClosePath(list, 1), nullptr);
    uint32_t count = 0;
    EXPECT_EQ(suite->GetEdgeCount(list, &count), nullptr);
    // The move adds no edge of its own: the two are the line and the one that closes the path.
    EXPECT_EQ(count, 2u);
    OrvalisEdgeRecord edge{};
    EXPECT_EQ(suite->GetEdge(list, 0, &edge), nullptr);
    EXPECT_EQ(edge.isLine, 1);
    // The x of 4 is added to the start's 2, giving 6, while y is taken as it stands and stays 3.
    EXPECT_EQ(edge.coord[6].value, 6);
    EXPECT_EQ(edge.coord[7].value, 3);

    // Path data replaces the edges.
    EXPECT_EQ(suite->ParsePathData(list, "M 0 0 Q 5 10 10 0 C 12 5 15 5 20 0 z"), nullptr);
    EXPECT_EQ(suite->GetEdgeCount(list, &count), nullptr);
    // The quadratic, the cubic, and the closing line from (20, 0) back to (0, 0), so index 1 is
    // the cubic.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(suite->GetEdge(list, 1, &edge), nullptr);
    EXPECT_EQ(edge.isCubic, 1);
    OrvalisEdgeRecord cubic{};
    EXPECT_EQ(suite->GetEdgeAsCubic(&edge, &cubic), ORVALIS_EDGE_AS_CUBIC_OK);

    // Converting that cubic replaces the edges by quadratics within tolerance.
    double tol = 0.05, result = 0;
    EXPECT_EQ(suite->AddCubicAsCurveEdges(list, &cubic, &tol), nullptr);
    EXPECT_EQ(suite->GetConversionResult(list, &result), nullptr);
    EXPECT_GT(result, 0);
    EXPECT_LE(result, tol);
    EXPECT_EQ(suite->GetEdgeCount(list, &count), nullptr);
    // Fatal because count - 1 is the next index, and a count of 1 would mean the cubic was not
    // split.
    ASSERT_GT(count, 1u);
    EXPECT_EQ(suite->GetEdge(list, count - 1, &edge), nullptr);
    EXPECT_EQ(edge.isLine, 0);
    EXPECT_EQ(edge.isCubic, 0);
    EXPECT_EQ(edge.coord[6].value, 20);

    // Errors are domain 5, code 4, in the list's record.
    const TRSError* e = suite->GetEdge(list, count, &edge);
    // Indexes run from 0, so count itself is the first one out of range.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);
    EXPECT_EQ(e->code, 4u);
    EXPECT_EQ(e->severity, 3u);
    e = suite->ParsePathData(list, "M 0 0 L 1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 4u);
    e = suite->AddCubicAsCurveEdgesLimited(list, &cubic, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);

    EXPECT_EQ(suite->ReleaseEdgeList(list), nullptr);
    EXPECT_EQ(suite->ReleaseEdgeList(nullptr), nullptr);
    e = suite->GetEdgeCount(nullptr, &count);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);
}

}  // namespace
