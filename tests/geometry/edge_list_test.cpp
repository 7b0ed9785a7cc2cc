// The edge-list suite's entries, called through its table.
#include "geometry/edge_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/suites.h"
#include "orvalis/orvalis.h"

namespace {

const OrvalisEdgeListSuite& Suite() {
    return *static_cast<const OrvalisEdgeListSuite*>(orvl::GetEdgeListSuite());
}

// An edge as the tests write them: kind, then the points that kind uses.
struct Edge {
    char kind;  // 'L' straight, 'Q' quadratic, 'C' cubic
    // Holds 4, 6 or 8 numbers for 'L', 'Q' and 'C'. Equality is exact, so the tests use
    // coordinates whose results have no rounding.
    std::vector<double> points;
    bool operator==(const Edge&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edge& e) {
    os << e.kind;
    for (double v : e.points) os << ' ' << v;
    return os;
}

// Builds a record from its eight slots in order: start, first control, second control, end. The
// end is in slots 6 and 7 for every kind, so lines and quadratics need filler values before it;
// slots not given stay zero.
OrvalisEdgeRecord HostRecord(char kind, std::vector<double> v) {
    OrvalisEdgeRecord r{};
    for (size_t i = 0; i < 8 && i < v.size(); ++i) r.coord[i].value = v[i];
    r.isLine = kind == 'L';
    r.isCubic = kind == 'C';
    return r;
}

// Drops the slots that the kind leaves unused, so filler cannot affect a comparison. A quadratic
// has its control in slots 2 and 3 and its end in 6 and 7.
Edge FromRecord(const OrvalisEdgeRecord& r) {
    auto v = [&](int i) { return r.coord[i].value; };
    if (r.isCubic) return {'C', {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)}};
    if (r.isLine) return {'L', {v(0), v(1), v(6), v(7)}};
    return {'Q', {v(0), v(1), v(2), v(3), v(6), v(7)}};
}

// Gives each test its own new list and checks that releasing it succeeds.
class EdgeListTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with a null list.
    void SetUp() override { ASSERT_EQ(Suite().CreateEdgeList(&list), nullptr); }
    void TearDown() override { EXPECT_EQ(Suite().ReleaseEdgeList(list), nullptr); }

    // Reads the list back through the suite's own entries, which exercises GetEdgeCount and
    // GetEdge in every test that compares edges.
    std::vector<Edge> Edges() {
        uint32_t n = 0;
        EXPECT_EQ(Suite().GetEdgeCount(list, &n), nullptr);
        std::vector<Edge> out;
        for (uint32_t i = 0; i < n; ++i) {
            OrvalisEdgeRecord r{};
            EXPECT_EQ(Suite().GetEdge(list, i, &r), nullptr);
            for (const auto& c : r.coord) EXPECT_EQ(c.text, nullptr);
            out.push_back(FromRecord(r));
        }
        return out;
    }

    OrvalisEdgeList* list = nullptr;
};

// Entries return null for success, so a null here is the failure. The fatal check leaves only this
// helper, protecting the reads below; the calling test goes on.
void ExpectEdgeListError(const TRSError* e) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 5u);
    EXPECT_EQ(e->code, 4u);
    EXPECT_EQ(e->severity, 3u);
    EXPECT_STREQ(e->message, "Invalid param");
}

TEST(EdgeListSuiteTable, ConstantTableOfSixteenWords) {
    const auto* table = static_cast<const OrvalisEdgeListSuite*>(orvl::GetEdgeListSuite());
    // Repeated calls must return the same address, since callers may hold on to the table.
    EXPECT_EQ(table, orvl::GetEdgeListSuite());
    EXPECT_EQ(table->count, 16u);
    const void* viaId = nullptr;
    EXPECT_EQ(orvl::GetSuiteById(ORVALIS_SUITE_EDGE_LIST, &viaId), 0u);
    EXPECT_EQ(viaId, table);
    // Views the table as 64-bit words: word 0 is the count, and words 1 to 15 are the entries,
    // none of which may be left null.
    const auto* words = reinterpret_cast<const uint64_t*>(table);
    for (int k = 1; k < 16; ++k) EXPECT_NE(words[k], 0u) << k;
}

struct PathCase {
    const char* text;
    std::vector<Edge> edges;
};

TEST_F(EdgeListTest, PathData) {
    // A close returns the current point to the subpath start, so in the third case "m 5 5" after z
    // lands on (1, 1) + (5, 5) = (6, 6). S yields a quadratic from its single control, and T
    // yields a straight edge.
    const PathCase cases[] = {
        {"M 0 0 L 10 0 L 10 10 Z",
         {{'L', {0, 0, 10, 0}}, {'L', {10, 0, 10, 10}}, {'L', {10, 10, 0, 0}}}},
        // Every moveto starts a subpath: the second Z closes to (20, 20).
        {"M 0 0 L 10 0 L 10 10 Z M 20 20 L 30 20 Z",
         {{'L', {0, 0, 10, 0}},
          {'L', {10, 0, 10, 10}},
          {'L', {10, 10, 0, 0}},
          {'L', {20, 20, 30, 20}},
          {'L', {30, 20, 20, 20}}}},
        {"m 1 1 l 1 0 z m 5 5 l 1 0 z",
         {{'L', {1, 1, 2, 1}}, {'L', {2, 1, 1, 1}}, {'L', {6, 6, 7, 6}}, {'L', {7, 6, 6, 6}}}},
        {"m 5 5 l 1 0", {{'L', {5, 5, 6, 5}}}},  // the first moveto is absolute
        {"M 1 2 3 4", {{'L', {1, 2, 3, 4}}}},    // implicit lineto
        {"m 1 1 2 2 1 0", {{'L', {1, 1, 3, 3}}, {'L', {3, 3, 4, 3}}}},
        {"M 0 0 S 1 1 2 0", {{'Q', {0, 0, 1, 1, 2, 0}}}},
        {"M 0 0 T 3 3", {{'L', {0, 0, 3, 3}}}},
        {"M 0 0 t 3 3 3 3", {{'L', {0, 0, 3, 3}}, {'L', {3, 3, 6, 6}}}},
        {"M 1 1 q 1 1 2 0", {{'Q', {1, 1, 2, 2, 3, 1}}}},
        {"M0,0Q1,1,2,0", {{'Q', {0, 0, 1, 1, 2, 0}}}},
        {"M 0 0 C 1 1 2 2 3 0", {{'C', {0, 0, 1, 1, 2, 2, 3, 0}}}},
        {"M 1 1 c 1 1 2 2 3 0", {{'C', {1, 1, 2, 2, 3, 3, 4, 1}}}},
        {"M 0 0 H 5 V 7 h -1 v -2",
         {{'L', {0, 0, 5, 0}}, {'L', {5, 0, 5, 7}}, {'L', {5, 7, 4, 7}}, {'L', {4, 7, 4, 5}}}},
        {"\t\r\n M 2 2 L 2 2 Z , ", {{'L', {2, 2, 2, 2}}}},  // closing at the start adds nothing
        {"M 1 1 M 2 2", {}},
        {"", {}},
    };
    for (const PathCase& c : cases) {
        // All cases share one list, so a match also shows that each parse discards the edges of
        // the one before.
        EXPECT_EQ(Suite().ParsePathData(list, c.text), nullptr) << c.text;
        EXPECT_EQ(Edges(), c.edges) << c.text;
    }
    // Puts an edge in the list first, so that the empty result below can only come from the null
    // text.
    EXPECT_EQ(Suite().ParsePathData(list, "M 0 0 L 1 1"), nullptr);
    EXPECT_EQ(Suite().ParsePathData(list, nullptr), nullptr);  // empties the list
    EXPECT_TRUE(Edges().empty());
}

TEST_F(EdgeListTest, PathDataErrorsKeepWhatWasParsed) {
    // Each text is paired with the number of edges completed before the error. In "L 2 2 5" the 5
    // starts an implicit lineto without its y, so two edges stay. "1e5-3" is refused as one
    // number; read as 1e5 and -3, it would have left one edge. After z, a bare number continues
    // nothing, but the closing edge counts.
    const std::pair<const char*, size_t> cases[] = {
        {"L 1 2", 0},
        {"M 1", 0},
        {"X", 0},
        {"M 0 0 L 1 1 X 2", 1},
        {"M 0 0 L 1 1 L", 1},
        {"M 0 0 L 1 1 L 2 2 5", 2},
        {"M 0 0 L 1e999 0", 0},
        {"M 0 0 L 1e5-3 0", 0},
        {"M 0 0 L 1 1 z 3", 2},
    };
    for (const auto& [text, kept] : cases) {
        const TRSError* e = Suite().ParsePathData(list, text);
        ExpectEdgeListError(e);
        EXPECT_EQ(Edges().size(), kept) << text;
    }
}

TEST_F(EdgeListTest, SegmentEntries) {
    const auto& s = Suite();
    double x = 3, y = 4, cx = 1, cy = 1, c2x = 2, c2y = 5;
    // Before any move the current point is (0, 0).
    EXPECT_EQ(s.EdgeLineTo(list, &x, &y, 0, 1), nullptr);
    // That segment fixed the subpath start; after BeginSubpath the next move
    // is absolute even when asked relative, and fixes the start.
    EXPECT_EQ(s.BeginSubpath(list), nullptr);
    x = 10, y = 10;
    // Taken as relative, this would land on (13, 14), because the current point is (3, 4); it must
    // land on (10, 10).
    EXPECT_EQ(s.EdgeMoveTo(list, &x, &y, 0), nullptr);
    x = 1, y = 2;
    // The fourth argument picks the axes: 0 uses both coordinates, 1 only x and 2 only y. The last
    // one is nonzero for absolute coordinates. Here y = 2 is ignored and the point moves to (11,
    // 10).
    EXPECT_EQ(s.EdgeLineTo(list, &x, &y, 1, 0), nullptr);            // horizontal, relative
    EXPECT_EQ(s.EdgeLineTo(list, &x, &y, 2, 0), nullptr);            // vertical, relative
    // The flag before the last selects the curve; with 0 the control is ignored and the edge runs
    // straight to (11, 12) + (1, 2) = (12, 14).
    EXPECT_EQ(s.EdgeQuadTo(list, &cx, &cy, &x, &y, 0, 0), nullptr);  // not a curve: straight
    EXPECT_EQ(s.EdgeQuadTo(list, &cx, &cy, &x, &y, 1, 1), nullptr);
    // With the curve flag 0 the cubic becomes a quadratic that uses only the second control, (2,
    // 5).
    EXPECT_EQ(s.EdgeCubicTo(list, &cx, &cy, &c2x, &c2y, &x, &y, 0, 1), nullptr);  // control c2
    // Relative controls are offsets from the current point (1, 2), not from each other, giving (2,
    // 3), (3, 7) and the end (2, 4).
    EXPECT_EQ(s.EdgeCubicTo(list, &cx, &cy, &c2x, &c2y, &x, &y, 1, 0), nullptr);
    EXPECT_EQ(s.EdgeClosePath(list, 0), nullptr);  // close 0: nothing
    EXPECT_EQ(s.EdgeClosePath(list, 1), nullptr);
    const std::vector<Edge> expected = {
        {'L', {0, 0, 3, 4}},
        {'L', {10, 10, 11, 10}},
        {'L', {11, 10, 11, 12}},
        {'L', {11, 12, 12, 14}},
        {'Q', {12, 14, 1, 1, 1, 2}},
        {'Q', {1, 2, 2, 5, 1, 2}},
        {'C', {1, 2, 2, 3, 3, 7, 2, 4}},
        {'L', {2, 4, 10, 10}},
    };
    EXPECT_EQ(Edges(), expected);

    // A relative move once the subpath has started; BeginSubpath makes the
    // next move absolute and fixes a new start.
    x = 1, y = 1;
    // The close left the current point at (10, 10), so this goes to (11, 11). The next close still
    // returns to (10, 10), which shows that a move inside a started subpath keeps the old start.
    EXPECT_EQ(s.EdgeMoveTo(list, &x, &y, 0), nullptr);
    EXPECT_EQ(s.EdgeClosePath(list, 1), nullptr);  // (11, 11) back to (10, 10)
    EXPECT_EQ(s.BeginSubpath(list), nullptr);
    x = 50, y = 50;
    EXPECT_EQ(s.EdgeMoveTo(list, &x, &y, 0), nullptr);
    x = 60;
    EXPECT_EQ(s.EdgeLineTo(list, &x, &y, 0, 1), nullptr);
    EXPECT_EQ(s.EdgeClosePath(list, 1), nullptr);
    const auto all = Edges();
    // Eight edges from above, one from the close after the relative move, then the line and the
    // close of the last subpath.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[8], (Edge{'L', {11, 11, 10, 10}}));
    EXPECT_EQ(all[10], (Edge{'L', {60, 50, 50, 50}}));
}

TEST_F(EdgeListTest, SegmentErrors) {
    const auto& s = Suite();
    double inf = std::numeric_limits<double>::infinity(), nan = std::nan(""), one = 1,
           big = 1.7e308;
    // Non-finite coordinates and null pointers are refused in every segment entry tried here,
    // whether they belong to an end point or a control.
    ExpectEdgeListError(s.EdgeMoveTo(list, &inf, &one, 1));
    ExpectEdgeListError(s.EdgeLineTo(list, &one, &nan, 0, 1));
    ExpectEdgeListError(s.EdgeQuadTo(list, &nan, &one, &one, &one, 1, 1));
    ExpectEdgeListError(s.EdgeCubicTo(list, &one, &one, &one, &one, &one, nullptr, 1, 1));
    ExpectEdgeListError(s.EdgeMoveTo(list, nullptr, &one, 1));
    // A huge but finite coordinate is accepted. Only the relative line that follows fails, because
    // 1.7e308 + 1.7e308 exceeds the largest double.
    EXPECT_EQ(s.EdgeMoveTo(list, &big, &one, 1), nullptr);
    ExpectEdgeListError(s.EdgeLineTo(list, &big, &one, 0, 0));  // the sum overflows
    EXPECT_TRUE(Edges().empty());
    ExpectEdgeListError(s.GetEdgeCount(list, nullptr));
    ExpectEdgeListError(s.GetConversionResult(list, nullptr));
    // The record keeps the error through later successes.
    const TRSError* e = s.GetEdge(list, 0, nullptr);
    ExpectEdgeListError(e);
    // The earlier error pointer stays readable, and a later success does not reset its code, so
    // callers must judge a call by its return value and not by the record.
    EXPECT_EQ(s.BeginSubpath(list), nullptr);
    EXPECT_EQ(e->code, 4u);
}

TEST_F(EdgeListTest, GetEdgeOutOfRange) {
    ASSERT_EQ(Suite().ParsePathData(list, "M 0 0 L 1 1"), nullptr);
    OrvalisEdgeRecord r{};
    EXPECT_EQ(Suite().GetEdge(list, 0, &r), nullptr);
    // Index 1 equals the count and is the first one out of range; the largest index below would
    // wrap to 0 if the check added one to it.
    ExpectEdgeListError(Suite().GetEdge(list, 1, &r));
    ExpectEdgeListError(Suite().GetEdge(list, 0xFFFFFFFFu, &r));
}

TEST_F(EdgeListTest, CubicConversion) {
    const auto& s = Suite();
    ASSERT_EQ(s.ParsePathData(list, "M 0 0 L 5 5 L 9 9"), nullptr);
    // Starts at an impossible value so that the 0 read back must have been written by the call.
    double result = -1;
    EXPECT_EQ(s.GetConversionResult(list, &result), nullptr);
    EXPECT_EQ(result, 0);

    // The raised quadratic replaces the edges by its one quadratic.
    const OrvalisEdgeRecord raised = HostRecord('C', {0, 0, 2, 2, 4, 2, 6, 0});
    double tol = 0.25;
    // Controls (2, 2) and (4, 2) come from the quadratic control (3, 3), so the conversion is
    // exact and reports an error of 0.
    EXPECT_EQ(s.AddCubicAsCurveEdges(list, &raised, &tol), nullptr);
    EXPECT_EQ(Edges(), (std::vector<Edge>{{'Q', {0, 0, 3, 3, 6, 0}}}));
    EXPECT_EQ(s.GetConversionResult(list, &result), nullptr);
    EXPECT_EQ(result, 0);

    // A straight-edge record is appended as it is; the result stays.
    const OrvalisEdgeRecord line = HostRecord('L', {6, 0, 0, 0, 0, 0, 8, 1});
    // Unlike a cubic, a line does not clear the list: its edge becomes the second one, and its
    // zero filler slots are not used.
    EXPECT_EQ(s.AddCubicAsCurveEdges(list, &line, &tol), nullptr);
    EXPECT_EQ(Edges().size(), 2u);
    EXPECT_EQ(Edges()[1], (Edge{'L', {6, 0, 8, 1}}));

    // A loop within 24 pieces; the subpath start is the first edge's end.
    const OrvalisEdgeRecord loop = HostRecord('C', {200, 0, -100, 200, 300, 200, 0, 0});
    EXPECT_EQ(s.AddCubicAsCurveEdges(list, &loop, &tol), nullptr);
    auto edges = Edges();
    ASSERT_GT(edges.size(), 1u);
    EXPECT_EQ(edges.front().points[0], 200);
    // For a quadratic edge, points[4] and points[5] are the end, so this checks that the chain
    // reaches the loop's last point.
    EXPECT_EQ(edges.back().points[4], 0);
    EXPECT_EQ(s.GetConversionResult(list, &result), nullptr);
    EXPECT_GT(result, 0);
    EXPECT_LE(result, tol);
    EXPECT_EQ(s.EdgeClosePath(list, 1), nullptr);
    const auto closed = Edges();
    // The closing edge therefore does not run to (200, 0), where the loop begins.
    EXPECT_EQ(closed.back(), (Edge{'L', {0, 0, edges.front().points[4], edges.front().points[5]}}));

    // The limited form: tolerance 0.1 and the caller's piece limit.
    EXPECT_EQ(s.AddCubicAsCurveEdgesLimited(list, &loop, 3), nullptr);
    // The limit takes precedence over the tolerance: exactly three edges come out, and the result
    // reports the error estimate for three pieces.
    EXPECT_EQ(Edges().size(), 3u);
    EXPECT_EQ(s.GetConversionResult(list, &result), nullptr);
    EXPECT_DOUBLE_EQ(result, ZEKRA::CubicToQuadError(
                                 ZEKRA::Cubic{{{200, 0}, {-100, 200}, {300, 200}, {0, 0}}}, 3));
    // With the largest permitted limit the piece count can grow until the estimate falls strictly
    // below 0.1.
    EXPECT_EQ(s.AddCubicAsCurveEdgesLimited(list, &loop, ORVALIS_EDGE_LIST_MAX_PIECES), nullptr);
    EXPECT_EQ(s.GetConversionResult(list, &result), nullptr);
    EXPECT_LT(result, 0.1);
}

TEST_F(EdgeListTest, CubicConversionRefusals) {
    const auto& s = Suite();
    // The existing edge makes any change by a refused call visible, since a successful cubic
    // conversion would replace it.
    ASSERT_EQ(s.ParsePathData(list, "M 0 0 L 5 5"), nullptr);
    const OrvalisEdgeRecord cubic = HostRecord('C', {0, 0, 1, 3, 4, 3, 5, 0});
    for (double tol : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        ExpectEdgeListError(s.AddCubicAsCurveEdges(list, &cubic, &tol));
    ExpectEdgeListError(s.AddCubicAsCurveEdges(list, &cubic, nullptr));
    double tol = 0.1;
    ExpectEdgeListError(s.AddCubicAsCurveEdges(list, nullptr, &tol));
    // Both sides of the permitted range are tried: 0, one above the maximum, and the largest
    // 32-bit value. The converter underneath accepts a limit of 0, so the refusal belongs to this
    // entry.
    for (uint32_t limit : {0u, ORVALIS_EDGE_LIST_MAX_PIECES + 1, 0xFFFFFFFFu})
        ExpectEdgeListError(s.AddCubicAsCurveEdgesLimited(list, &cubic, limit));
    OrvalisEdgeRecord bad = cubic;
    // Slot 3 is the y of the first control, so the controls are checked as well as the ends.
    bad.coord[3].value = std::nan("");
    ExpectEdgeListError(s.AddCubicAsCurveEdges(list, &bad, &tol));
    bad.coord[3].value = -std::numeric_limits<double>::infinity();
    ExpectEdgeListError(s.AddCubicAsCurveEdgesLimited(list, &bad, 24));
    // Refused calls leave the list as it was.
    EXPECT_EQ(Edges(), (std::vector<Edge>{{'L', {0, 0, 5, 5}}}));
}

TEST(EdgeListSuite, GetEdgeAsCubic) {
    const auto& s = Suite();
    int marker = 0;
    OrvalisEdgeRecord out{};
    // Marks every slot beforehand to show what the call writes: opaque must survive, while text
    // must be reset to null along with the new value.
    for (auto& c : out.coord) c.opaque = &marker, c.text = "x";
    // Raising the degree gives controls (0, 0) / 3 + 2 * (3, 3) / 3 = (2, 2) and (6, 0) / 3 + 2 *
    // (3, 3) / 3 = (4, 2).
    const OrvalisEdgeRecord quad = HostRecord('Q', {0, 0, 3, 3, 0, 0, 6, 0});
    EXPECT_EQ(s.GetEdgeAsCubic(&quad, &out), ORVALIS_EDGE_AS_CUBIC_OK);
    EXPECT_EQ(FromRecord(out), (Edge{'C', {0, 0, 2, 2, 4, 2, 6, 0}}));
    for (const auto& c : out.coord) {
        EXPECT_EQ(c.opaque, &marker);
        EXPECT_EQ(c.text, nullptr);
    }
    const OrvalisEdgeRecord cubic = HostRecord('C', {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(s.GetEdgeAsCubic(&cubic, &out), ORVALIS_EDGE_AS_CUBIC_OK);
    EXPECT_EQ(FromRecord(out), FromRecord(cubic));
    OrvalisEdgeRecord line = HostRecord('L', {9, 9, 0, 0, 0, 0, 1, 1});
    line.isCubic = 1;  // a line whatever isCubic says
    EXPECT_EQ(s.GetEdgeAsCubic(&line, &out), ORVALIS_EDGE_AS_CUBIC_STRAIGHT);
    // The 1 is left from the cubic copied before; a write from the line would have stored 9.
    EXPECT_EQ(out.coord[0].value, 1);  // untouched
    EXPECT_EQ(s.GetEdgeAsCubic(nullptr, &out), ORVALIS_EDGE_AS_CUBIC_FAILED);
    EXPECT_EQ(s.GetEdgeAsCubic(&quad, nullptr), ORVALIS_EDGE_AS_CUBIC_FAILED);
}

TEST(EdgeListSuite, HandleChecks) {
    const auto& s = Suite();
    // Releasing null succeeds and does nothing, while the other entries tried here treat a null
    // handle as an error.
    EXPECT_EQ(s.ReleaseEdgeList(nullptr), nullptr);
    ExpectEdgeListError(s.CreateEdgeList(nullptr));
    uint32_t n = 0;
    ExpectEdgeListError(s.GetEdgeCount(nullptr, &n));
    ExpectEdgeListError(s.ParsePathData(nullptr, "M 0 0"));
    ExpectEdgeListError(s.BeginSubpath(nullptr));
    // A pointer to something that is not an edge list.
    alignas(16) unsigned char other[256] = {};
    // The zeroed buffer is aligned and roomy, so an entry can inspect it as a list and must reject
    // it by its contents.
    auto* fake = reinterpret_cast<OrvalisEdgeList*>(other);
    ExpectEdgeListError(s.GetEdgeCount(fake, &n));
    // Refusal matters most here, because this memory is on the stack and must not be freed.
    ExpectEdgeListError(s.ReleaseEdgeList(fake));
}

TEST(EdgeGeometry, DistancesAndEdgeBuilder) {
    using ZEKRA::Point;
    EXPECT_EQ(orvl::PointDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(orvl::DistanceFromLine({5, 3}, {0, 0}, {1, 0}), 3);  // the line is unbounded
    EXPECT_EQ(orvl::DistanceFromLine({3, 4}, {0, 0}, {0, 0}), 5);  // a point, not a line
    // The cutoff is an absolute distance: 0.5 counts as near and 1 does not. As above, the line
    // has no ends, so x = 5 is no obstacle.
    EXPECT_TRUE(orvl::IsNearLine({5, 0.5}, {0, 0}, {1, 0}));
    EXPECT_FALSE(orvl::IsNearLine({5, 1}, {0, 0}, {1, 0}));
    // The control (5, 0) lies on the chord, so the edge is marked straight, with its end still in
    // slots 6 and 7. Below, the control is 5 away from the chord and is kept in slots 2 and 3.
    const orvl::EdgeRecord straight = orvl::BuildEdge(0, 0, 5, 0, 10, 0);
    EXPECT_EQ(straight.isLine, 1);
    EXPECT_EQ(straight.v[6], 10);
    const orvl::EdgeRecord curve = orvl::BuildEdge(0, 0, 5, 5, 10, 0);
    EXPECT_EQ(curve.isLine, 0);
    EXPECT_EQ(curve.v[2], 5);
    EXPECT_EQ(curve.v[3], 5);
}

}  // namespace
