#include "geometry/curve_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "curve_sampling.h"

namespace {

using namespace ZEKRA;
using geomtest::Piece;
using geomtest::RecordingEdgeSink;

struct Result {
    double tolerance;
    uint32_t count;
    std::vector<Piece> pieces;
};

Result Convert(const Cubic& c, double tol, uint32_t limit = 24) {
    RecordingEdgeSink sink;
    Result r{tol, limit, {}};
    EXPECT_EQ(
        ConvertCubicToCurveEdges(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y,
                                 c.p[3].x, c.p[3].y, CurveEdgeParams{}, r.tolerance, r.count, sink),
        0);
    r.pieces = std::move(sink.pieces);
    return r;
}

const Cubic kCusp{{{100, 0}, {0, 100}, {100, 100}, {0, 0}}};
const Cubic kSerpentine{{{0, 0}, {50, -100}, {50, 100}, {100, 0}}};
const Cubic kLoop{{{200, 0}, {-100, 200}, {300, 200}, {0, 0}}};

TEST(CurveEdges, Classification) {
    EXPECT_EQ(ClassifyCubic(Cubic{{{0, 0}, {0, 0}, {5, 5}, {5, 5}}}, 0.25, 0.01),
              CubicShapeClass::Flat);
    EXPECT_EQ(ClassifyCubic(Cubic{{{0, 0}, {3, 0.1}, {6, -0.1}, {9, 0}}}, 0.25, 0.01),
              CubicShapeClass::Flat);
    EXPECT_EQ(ClassifyCubic(Cubic{{{0, 0}, {2, 2}, {4, 2}, {6, 0}}}, 0.25, 0.01),
              CubicShapeClass::Quadratic);
    // The signed third-difference test lets this one pass as nearly quadratic.
    EXPECT_EQ(ClassifyCubic(Cubic{{{0, 0}, {100, 100}, {0, 100}, {100, 0}}}, 0.25, 0.01),
              CubicShapeClass::Quadratic);
    EXPECT_EQ(ClassifyCubic(kCusp, 0.25, 0.01), CubicShapeClass::Cusp);
    EXPECT_EQ(ClassifyCubic(kSerpentine, 0.25, 0.01), CubicShapeClass::Serpentine);
    EXPECT_EQ(ClassifyCubic(kLoop, 0.25, 0.01), CubicShapeClass::Loop);
    const auto d = CubicInflectionCoefficients(kLoop);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], -840000);
    EXPECT_EQ(d[3], -720000);
}

TEST(CurveEdges, ControlsBeyondTheChordAreNotFlat) {
    // Collinear, but the curve runs past both ends of the chord.
    const Cubic overshoot{{{0, 0}, {-10, 0}, {20, 0}, {10, 0}}};
    EXPECT_FALSE(ControlsWithinChordEnds(overshoot));
    EXPECT_NE(ClassifyCubic(overshoot, 0.25, 0.01), CubicShapeClass::Flat);
    const Result r = Convert(overshoot, 0.25);
    EXPECT_GT(r.pieces.size(), 1u);
    EXPECT_LE(geomtest::SampledDistance(overshoot, r.pieces), r.tolerance);
    EXPECT_LE(r.tolerance, 0.25);

    // A tiny loop on a point is not a zero-length line with tolerance 0.
    const Cubic onPoint{{{0, 0}, {0.05, 0}, {0.05, 0.04}, {0, 0}}};
    EXPECT_NE(ClassifyCubic(onPoint, 0.25, 0.01), CubicShapeClass::Flat);
    const Result p = Convert(onPoint, 0.001);
    EXPECT_LE(geomtest::SampledDistance(onPoint, p.pieces), p.tolerance);
}

TEST(CurveEdges, SingleEdgeCases) {
    // Controls on the ends: one straight edge, no error.
    Result r = Convert(Cubic{{{1, 1}, {1, 1}, {7, 4}, {7, 4}}}, 0.1);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(r.pieces[0].kind, Piece::kLine);
    EXPECT_EQ(r.tolerance, 0);
    EXPECT_EQ(r.count, 1u);
    // All four points equal: one edge of length 0.
    r = Convert(Cubic{{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}, 0.1);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(r.pieces[0].kind, Piece::kLine);
    EXPECT_EQ(r.tolerance, 0);
    // A nearly straight cubic reports the controls' distance from the chord.
    r = Convert(Cubic{{{0, 0}, {3, 0.1}, {6, -0.2}, {9, 0}}}, 0.25);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.2);
    // A raised quadratic: one quadratic edge with the original control.
    r = Convert(Cubic{{{0, 0}, {2, 2}, {4, 2}, {6, 0}}}, 0.1);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(r.pieces[0].kind, Piece::kQuad);
    EXPECT_EQ(r.pieces[0].c, (Point{3, 3}));
    EXPECT_EQ(r.tolerance, 0);
}

TEST(CurveEdges, PieceLimit) {
    const double estimate24 = CubicToQuadError(kLoop, 24);
    Result r = Convert(kLoop, estimate24 / 2, 24);
    EXPECT_EQ(r.pieces.size(), 24u);
    EXPECT_EQ(r.count, 24u);
    EXPECT_EQ(r.tolerance, estimate24);
    EXPECT_TRUE(geomtest::IsContinuousChain(kLoop, r.pieces));
    // A limit of 0 still emits one quadratic and reports 0 pieces.
    r = Convert(kSerpentine, 0.1, 0);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(r.pieces[0].kind, Piece::kQuad);
    EXPECT_EQ(r.count, 0u);
    // A huge limit ends the doubling as soon as the estimate fits.
    r = Convert(kSerpentine, 1e-9, 0xFFFFFFFFu);
    EXPECT_LT(r.tolerance, 1e-9);
    EXPECT_EQ(r.pieces.size(), r.count);
}

TEST(CurveEdges, ReductionOfALoop) {
    // Estimates 95.26 / n^3: the loop starts from 6 pieces.
    Result r = Convert(kLoop, 5);
    EXPECT_EQ(r.count, 6u);
    r = Convert(kLoop, 20);  // 5 and 4 pieces stay within a tenth of 20
    EXPECT_EQ(r.count, 4u);
    EXPECT_DOUBLE_EQ(r.tolerance, CubicToQuadError(kLoop, 4));
    r = Convert(kLoop, 25);  // tol * 10 exceeds the chord of 200: no reduction
    EXPECT_EQ(r.count, 6u);
}

TEST(CurveEdges, DoublingFromTheClassStart) {
    // The cusp starts from 4 and doubles to 8 and 16.
    const double e8 = CubicToQuadError(kCusp, 8);
    Result r = Convert(kCusp, e8 * 1.01);
    EXPECT_EQ(r.count, 8u);
    r = Convert(kCusp, e8);  // the doubling needs the estimate strictly below
    EXPECT_EQ(r.count, 16u);
}

// The reported tolerance bounds the distance of the edges from the cubic, and
// within the 24-piece limit it is the requested one.
TEST(CurveEdges, EdgesStayWithinTheTolerance) {
    for (const Cubic& c : geomtest::RandomCubics(1000)) {
        for (double tol : geomtest::kTestTolerances) {
            const Result r = Convert(c, tol);
            ASSERT_TRUE(geomtest::IsContinuousChain(c, r.pieces));
            EXPECT_LE(r.tolerance, tol);
            EXPECT_LE(geomtest::SampledDistance(c, r.pieces), r.tolerance * (1 + 1e-9));
        }
    }
}

// Nearly straight cubics reach the flat branch and its reported distance.
TEST(CurveEdges, NearlyStraightEdgesStayWithinTheReportedTolerance) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> pick(-50, 50);
    std::uniform_real_distribution<double> offset(-0.3, 0.3);
    for (int i = 0; i < 200; ++i) {
        Cubic c;
        for (Point& p : c.p) p = {pick(rng), pick(rng)};
        for (int k = 1; k <= 2; ++k)
            c.p[k] = ZEKRA::Lerp(c.p[0], c.p[3], k / 3.0 + offset(rng) * 0.5) +
                     Point{offset(rng), offset(rng)};
        for (double tol : {0.05, 0.25, 1.0}) {
            const Result r = Convert(c, tol);
            ASSERT_TRUE(geomtest::IsContinuousChain(c, r.pieces)) << i;
            EXPECT_LE(r.tolerance, tol) << i;
            EXPECT_LE(geomtest::SampledDistance(c, r.pieces), r.tolerance * (1 + 1e-9) + 1e-12)
                << i << " " << tol;
        }
    }
}

}  // namespace
