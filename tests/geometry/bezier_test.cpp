/*
 * Checks curve routines against values worked out by hand and, for approximations, against a
 * measured distance. The evaluation, split and extremum tests compare points and parameters
 * directly. The flattening, conversion and extrema-splitting tests pass in a recording sink, let
 * the routine emit its pieces into it, then examine the recorded chain: its count, kinds, joins or
 * distance from the source curve. A sink keeps gathering over calls, so it must be new or cleared
 * before the next count is taken.
 */
#include "geometry/bezier.h"

#include <gtest/gtest.h>

#include <random>

#include "curve_sampling.h"

namespace {

using namespace ZEKRA;
using geomtest::Piece;
using geomtest::RecordingSegmentSink;

TEST(Bezier, EvaluationAndSplitReproduceTheCurve) {
    const Cubic c{{{0, 0}, {10, 30}, {40, -20}, {50, 10}}};
    EXPECT_EQ(EvalCubic1D(0, 1, 2, 3, 4), 1);
    EXPECT_EQ(EvalCubic1D(1, 1, 2, 3, 4), 4);
    const Quad q{{1, 1}, {5, 9}, {7, 3}};
    EXPECT_EQ(QuadPointAt(q, 0), q.p0);
    EXPECT_EQ(QuadPointAt(q, 1), q.p1);
    // The control is the middle value: 0.25 * 1 + 0.5 * 5 + 0.25 * 7 = 4.5.
    EXPECT_DOUBLE_EQ(EvalQuad1D(0.5, 1, 5, 7), 4.5);

    Cubic l, r;
    SplitCubicAt(c, 0.3, l, r);
    EXPECT_EQ(l.p[0], c.p[0]);
    EXPECT_EQ(r.p[3], c.p[3]);
    // The join must be bit-for-bit the same point in both halves, or chains built from splits
    // would show gaps under exact comparison.
    EXPECT_EQ(l.p[3], r.p[0]);
    // The left half covers [0, 0.3] of c and the right half [0.3, 1], so a local parameter s maps
    // to 0.3 * s and 0.3 + 0.7 * s.
    for (double s : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const Point a = CubicPointAt(l, s), b = CubicPointAt(c, 0.3 * s);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        const Point e = CubicPointAt(r, s), f = CubicPointAt(c, 0.3 + 0.7 * s);
        EXPECT_NEAR(e.x, f.x, 1e-9);
        EXPECT_NEAR(e.y, f.y, 1e-9);
    }
    Quad ql, qr;
    SplitQuadAt(q, 0.5, ql, qr);
    EXPECT_EQ(ql.p1, qr.p0);
    EXPECT_EQ(ql.c, (Point{3, 5}));
    EXPECT_EQ(qr.c, (Point{6, 6}));
}

TEST(Bezier, ExtremaParameters) {
    double t[2];
    // x = 3t(1-t)^2 * 1 + 3t^2(1-t) * 1: symmetric hump, one extremum at 1/2.
    ASSERT_EQ(CubicExtremaParams(0, 1, 1, 0, t), 1u);
    EXPECT_DOUBLE_EQ(t[0], 0.5);
    EXPECT_EQ(CubicExtremaParams(0, 1, 2, 3, t), 0u);  // monotone
    // The derivative is proportional to 16t^2 - 16t + 3, with roots 1/4 and 3/4, both inside the
    // curve.
    ASSERT_EQ(CubicExtremaParams(0, 3, -2, 1, t), 2u);
    double q = 7;
    EXPECT_FALSE(QuadExtremumParam(0, 1, 2, q));  // d = 0: t left alone
    EXPECT_EQ(q, 7);
    EXPECT_TRUE(QuadExtremumParam(0, 2, 0, q));
    EXPECT_DOUBLE_EQ(q, 0.5);
    // The parameter would be (0 - 1) / (0 - 2 + 3) = -1, outside the curve.
    EXPECT_FALSE(QuadExtremumParam(0, 1, 3, q));  // extremum before the start
}

TEST(Bezier, SmallHelpers) {
    // Each leg counts as the larger of its x and y extents, not its Euclidean length: the first
    // leg (3, 1) adds 3, not the square root of 10.
    EXPECT_EQ(CubicPolygonLength(Cubic{{{0, 0}, {3, 1}, {3, 5}, {0, 5}}}), 3 + 4 + 3);
    EXPECT_EQ(QuadPolygonLength(Quad{{0, 0}, {1, 2}, {2, 0}}), 4);
    EXPECT_EQ(NormalizeParam(3, 1, 5), 0.5);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(NormalizeParam(3, 2, 2), 0);
    double v[] = {3, 1, 2, 0};
    SortAscending(v, 4);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[3], 3);
    // Within the ends: unchanged; just beyond an end: snapped; far away: kept.
    EXPECT_EQ(SnapToEndpoint(0, 0.5, 1, 0.01), 0.5);
    // The snap reaches further than the tolerance argument itself: 0.03 beyond the end still snaps
    // with 0.01. The reversed calls below show that the ends may come in either order.
    EXPECT_EQ(SnapToEndpoint(0, -0.03, 1, 0.01), 0);
    EXPECT_EQ(SnapToEndpoint(0, 1.03, 1, 0.01), 1);
    EXPECT_EQ(SnapToEndpoint(1, 1.03, 0, 0.01), 1);
    EXPECT_EQ(SnapToEndpoint(1, -0.03, 0, 0.01), 0);
    EXPECT_EQ(SnapToEndpoint(0, 2, 1, 0.01), 2);
    EXPECT_EQ(SnapToEndpoint(0, 0.03, 0, 0.01), 0);
}

TEST(Bezier, FlattenDegenerateAndStraightCubics) {
    RecordingSegmentSink sink;
    // Four equal points are not collapsed to one piece: 65536 are expected, so a sink must cope
    // with that many calls for a curve of no length.
    EXPECT_TRUE(FlattenCubic(Cubic{{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}, sink, 0.1, 0));
    EXPECT_EQ(sink.pieces.size(), 65536u);
    sink.pieces.clear();
    EXPECT_TRUE(FlattenCubic(Cubic{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, sink, 0.1, 0));
    ASSERT_EQ(sink.pieces.size(), 1u);
    EXPECT_EQ(sink.pieces[0].p1, (Point{3, 3}));
    sink.pieces.clear();
    EXPECT_TRUE(FlattenQuad(Quad{{0, 0}, {1, 0}, {2, 0}}, sink, 0.1, 0));
    EXPECT_EQ(sink.pieces.size(), 1u);
}

TEST(Bezier, FlattenStaysWithinTolerance) {
    const Cubic c{{{0, 0}, {30, 100}, {70, -100}, {100, 0}}};
    for (double tol : {1.0, 0.1}) {
        RecordingSegmentSink sink;
        FlattenCubic(c, sink, tol, 0);
        EXPECT_TRUE(geomtest::IsContinuousChain(c, sink.pieces));
        EXPECT_LE(geomtest::SampledDistance(c, sink.pieces), tol) << tol;
    }
    const Quad q{{0, 0}, {50, 80}, {100, 0}};
    RecordingSegmentSink sink;
    FlattenQuad(q, sink, 0.25, 0);
    // Guards against too coarse a result: the curve rises 40 above its chord, and four equal
    // parameter steps would still leave 40 / 16 = 2.5, ten times the tolerance.
    EXPECT_GT(sink.pieces.size(), 4u);
    // The distance helper takes a cubic, so the quadratic is raised in degree without changing its
    // shape; the inner controls become about (33.3, 53.3) and (66.7, 53.3).
    const Cubic raised{
        {q.p0, q.p0 * (1.0 / 3) + q.c * (2.0 / 3), q.p1 * (1.0 / 3) + q.c * (2.0 / 3), q.p1}};
    EXPECT_LE(geomtest::SampledDistance(raised, sink.pieces), 0.25);
}

TEST(Bezier, ConvertRaisedQuadraticGivesItsControl) {
    RecordingSegmentSink sink;
    // Both ends recover the same control: (3 * (2, 2) - (0, 0)) / 2 and (3 * (4, 2) - (6, 0)) / 2
    // are (3, 3), so one quadratic is exact.
    ConvertCubicToQuadratics(Cubic{{{0, 0}, {2, 2}, {4, 2}, {6, 0}}}, sink, 0.1);
    ASSERT_EQ(sink.pieces.size(), 1u);
    EXPECT_EQ(sink.pieces[0].kind, Piece::kQuad);
    EXPECT_EQ(sink.pieces[0].c, (Point{3, 3}));
}

TEST(Bezier, ConvertCubicToQuadraticsCountAndAccuracy) {
    const Cubic c{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
    for (double tol : {2.0, 0.5, 0.05}) {
        RecordingSegmentSink sink;
        ConvertCubicToQuadratics(c, sink, tol);
        EXPECT_TRUE(geomtest::IsContinuousChain(c, sink.pieces));
        EXPECT_LE(geomtest::SampledDistance(c, sink.pieces), tol) << tol;
    }
    // No usable tolerance: one piece.
    for (double tol : {0.0, -1.0, 1e-300, double(NAN)}) {
        RecordingSegmentSink sink;
        ConvertCubicToQuadratics(c, sink, tol);
        EXPECT_EQ(sink.pieces.size(), 1u) << tol;
    }
}

TEST(Bezier, FourQuadSplitEnds) {
    const Cubic c{{{0, 0}, {10, 40}, {50, 40}, {60, 0}}};
    RecordingSegmentSink sink;
    SplitCubicIntoFourQuads(c, sink);
    ASSERT_EQ(sink.pieces.size(), 4u);
    EXPECT_TRUE(geomtest::IsContinuousChain(c, sink.pieces));
    // M, the middle join, is the midpoint of A and B.
    EXPECT_EQ(sink.pieces[1].p1, (Point{30, 30}));
}

TEST(Bezier, ExtremaSplitSnapsControls) {
    // Symmetric arch: x monotone, y extremum at t = 1/2.
    const Cubic arch{{{0, 0}, {10, 20}, {30, 20}, {40, 0}}};
    RecordingSegmentSink sink;
    SplitCubicAtExtrema(arch, sink, 0.01);
    ASSERT_EQ(sink.pieces.size(), 2u);
    EXPECT_EQ(sink.pieces[0].kind, Piece::kCubic);
    // The controls on both sides of the join take its y exactly, which keeps the tangent there
    // horizontal and each piece monotone in y despite rounding.
    EXPECT_EQ(sink.pieces[0].c2.y, sink.pieces[0].p1.y);
    EXPECT_EQ(sink.pieces[1].c.y, sink.pieces[0].p1.y);
    EXPECT_DOUBLE_EQ(sink.pieces[0].p1.y, 15);

    // x and y extrema at the same parameter: one split of kind 3.
    const Cubic diagonal{{{0, 0}, {10, 10}, {10, 10}, {0, 0}}};
    sink.pieces.clear();
    SplitCubicAtExtrema(diagonal, sink, 0.01);
    ASSERT_EQ(sink.pieces.size(), 2u);
    // With both coordinates at an extremum, the neighbouring controls coincide with the join in x
    // and in y.
    EXPECT_EQ(sink.pieces[0].c2, sink.pieces[0].p1);
    EXPECT_EQ(sink.pieces[1].c, sink.pieces[1].p0);

    // No extrema: the whole cubic; a generous tolerance gives lines.
    const Cubic monotone{{{0, 0}, {1, 2}, {2, 3}, {3, 4}}};
    sink.pieces.clear();
    // Even a tolerance of 100 leaves this unsplit cubic a cubic; the lines below come from pieces
    // made by a split.
    SplitCubicAtExtrema(monotone, sink, 100);
    ASSERT_EQ(sink.pieces.size(), 1u);
    EXPECT_EQ(sink.pieces[0].kind, Piece::kCubic);
    sink.pieces.clear();
    SplitCubicAtExtrema(arch, sink, 1000);
    ASSERT_EQ(sink.pieces.size(), 2u);
    EXPECT_EQ(sink.pieces[0].kind, Piece::kLine);
}

TEST(Bezier, QuadExtremaSplit) {
    RecordingSegmentSink sink;
    // x peaks at t = 1/2, where the point is (5, 10); both new controls must have x = 5 for a
    // vertical tangent.
    SplitQuadAtExtrema(Quad{{0, 0}, {10, 10}, {0, 20}}, sink, 0.01);
    ASSERT_EQ(sink.pieces.size(), 2u);
    EXPECT_EQ(sink.pieces[0].p1, (Point{5, 10}));
    EXPECT_EQ(sink.pieces[0].c.x, 5);
    EXPECT_EQ(sink.pieces[1].c.x, 5);
    sink.pieces.clear();
    // x is linear and the extremum of y falls at t = -1, so nothing is split.
    SplitQuadAtExtrema(Quad{{0, 0}, {1, 1}, {2, 3}}, sink, 0.01);
    EXPECT_EQ(sink.pieces.size(), 1u);
}

TEST(Bezier, AdaptiveConversionGivesQuadsAndLinesWithinTolerance) {
    // The fixed seed makes a failing index i repeatable.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> pick(0, 200);
    for (int i = 0; i < 50; ++i) {
        Cubic c;
        for (Point& p : c.p) p = {pick(rng), pick(rng)};
        RecordingSegmentSink sink;
        ConvertCubicAdaptive(c, sink, 0.25);
        for (const Piece& p : sink.pieces) EXPECT_NE(p.kind, Piece::kCubic);
        EXPECT_LE(geomtest::SampledDistance(c, sink.pieces), 0.25 + 1e-9) << i;
    }
}

}  // namespace
