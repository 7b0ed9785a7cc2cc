/*
 * Turns one cubic into a straight edge or a run of quadratic edges. The cubic is first classified
 * by shape, and the class decides whether a line or a single quadratic is tried and with how many
 * pieces the search starts. The error estimate then settles the count: it is doubled until the
 * estimate fits or the caller's limit is reached, and lowered again where there is ample room.
 * Tolerance and count are read as limits before the results overwrite them.
 */
#include "geometry/curve_edges.h"

#include <algorithm>
#include <cmath>

namespace ZEKRA {

namespace {

constexpr double kQuadErrorConstant = 0.06804531067609787;

Point ThirdDifference(const Cubic& c) { return c.p[3] - c.p[2] * 3.0 + c.p[1] * 3.0 - c.p[0]; }

}  // namespace

bool ControlsWithinChordEnds(const Cubic& c) {
    const Point chord = c.p[3] - c.p[0];
    const double length2 = Dot(chord, chord);
    if (length2 == 0) return c.p[1] == c.p[0] && c.p[2] == c.p[0];
    for (int i = 1; i <= 2; ++i) {
        // Comparing with the squared chord length avoids a division. For a chord from (0, 0) to
        // (10, 0) and a control at (12, 1), 120 exceeds 100, so the control lies past the end.
        const double along = Dot(c.p[i] - c.p[0], chord);
        if (!(along >= 0 && along <= length2)) return false;
    }
    return true;
}

std::array<double, 4> CubicInflectionCoefficients(const Cubic& c) {
    const Point c1 = (c.p[1] - c.p[0]) * 3.0;
    const Point c2 = (c.p[0] - c.p[1] * 2.0 + c.p[2]) * 3.0;
    const Point c3 = (c.p[1] - c.p[2]) * 3.0 + (c.p[3] - c.p[0]);
    // With the last three entries as d1, d2 and d3, the inflection points solve 3 d1 t^2 - 3 d2 t
    // + d3 = 0. The points (0, 0), (1, -1), (2, 1), (3, 0) give 0, 18 and 27, hence one inflection
    // at t = 27 / 54 = 0.5.
    return {0.0, Cross(c2, c3), Cross(c3, c1), Cross(c1, c2)};
}

bool IsNearlyQuadratic1D(double p0, double p1, double p2, double p3, double relEps) {
    // The signed third difference is compared, as the classification expects.
    return (std::fabs(p0) + std::fabs(p1) + std::fabs(p2) + std::fabs(p3)) * 0.005 * relEps >
           3 * (p2 - p1) - (p3 - p0);
}

bool IsNearlyQuadratic(const Cubic& c, double relEps) {
    return IsNearlyQuadratic1D(c.p[0].x, c.p[1].x, c.p[2].x, c.p[3].x, relEps) &&
           IsNearlyQuadratic1D(c.p[0].y, c.p[1].y, c.p[2].y, c.p[3].y, relEps);
}

CubicShapeClass ClassifyCubic(const Cubic& c, double a, double b) {
    const Point P0 = c.p[0], P1 = c.p[1], P2 = c.p[2], P3 = c.p[3];
    if (P0 == P1 && P2 == P3) return CubicShapeClass::Flat;
    const Point chord = P3 - P0;
    const double h = MaxNorm(chord);
    // Controls beyond the chord's ends make the curve overshoot the straight
    // edge, so such a cubic is never flat.
    if (ControlsWithinChordEnds(c)) {
        const bool flat = h > a / 4 ? std::fabs(Cross(P1 - P0, chord)) <= h * a &&
                                          std::fabs(Cross(P2 - P0, chord)) <= h * a
                                    : MaxNorm(P2 - P0) <= a / 4 && MaxNorm(P1 - P3) <= a / 4;
        if (flat) return CubicShapeClass::Flat;
    }
    if (IsNearlyQuadratic(c, b)) return CubicShapeClass::Quadratic;
    const auto d = CubicInflectionCoefficients(c);
    const double e = std::max({std::fabs(d[1]), std::fabs(d[2]), std::fabs(d[3])}) * b * 2;
    if (std::fabs(d[1]) <= e && std::fabs(d[2]) <= e && std::fabs(d[3]) > e)
        return CubicShapeClass::Quadratic;
    // This has the sign of the inflection equation's discriminant, so it is positive when there
    // are real inflections. For coefficients 0, 18 and 27 with b = 0.01 it is 972 against e =
    // 0.54, which selects Serpentine.
    const double disc = 3 * d[2] * d[2] - 4 * d[1] * d[3];
    if (disc > e && std::fabs(d[3]) > e) return CubicShapeClass::Serpentine;
    if (std::fabs(disc) < e) return CubicShapeClass::Cusp;
    if (disc < -e && std::fabs(d[1]) > e) return CubicShapeClass::Loop;
    return CubicShapeClass::Other;
}

double CubicToQuadError(const Cubic& c, uint32_t n) {
    const double pieces = n == 0 ? 1.0 : static_cast<double>(n);
    return kQuadErrorConstant * MaxNorm(ThirdDifference(c)) / (pieces * pieces * pieces);
}

void EmitCubicAsQuad(const Cubic& c, sEdgeListSink& sink) { SplitCubicIntoQuads(c, 1, sink); }

void SplitCubicIntoQuads(const Cubic& c, uint32_t n, sEdgeListSink& sink) {
    ForEachQuadPiece(
        c, n, [&](Point s, Point q, Point e) { sink.AddQuad(s.x, s.y, q.x, q.y, e.x, e.y); });
}

int32_t ConvertCubicToCurveEdges(double x0, double y0, double x1, double y1, double x2, double y2,
                                 double x3, double y3, const CurveEdgeParams& params,
                                 double& tolerance, uint32_t& count, sEdgeListSink& sink) {
    const Cubic c{{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}};
    const CubicShapeClass cls = ClassifyCubic(c, 0.25, 0.01);
    const Point chord = c.p[3] - c.p[0];
    const double L = std::sqrt(chord.x * chord.x + chord.y * chord.y);
    const double tol = tolerance;
    // Short curves are never reduced.
    bool reduce = params.allowReduce != 0 && !(tol * 10 > L);

    uint64_t k = 1;  // starting piece count; 64 bits so that doubling cannot wrap
    switch (cls) {
        case CubicShapeClass::Flat: {
            const double e1 = Cross(c.p[1] - c.p[0], chord);
            const double e2 = Cross(c.p[2] - c.p[0], chord);
            const double m = std::max(std::fabs(e1), std::fabs(e2));
            // m is the larger control distance times L, so the limits are scaled by L, which also
            // works for a chord of length 0. With L = 100 and a control 0.2 off, m = 20 passes a
            // line tolerance of 0.25 (25) but not tol = 0.1 (10).
            if (L * params.lineTolerance >= m && tol * L >= m) {
                count = 1;
                // A flat cubic's controls lie between the chord's ends, so their
                // distance from the chord's line bounds the curve's distance
                // from the edge.
                tolerance = L > 0 ? m / L : 0;
                sink.AddLine(x0, y0, x3, y3);
                return 0;
            }
            k = 4;
            reduce = reduce && e1 * e2 > 0;
            break;
        }
        case CubicShapeClass::Quadratic: {
            const double e = CubicToQuadError(c, 1);
            if (tol >= e) {
                count = 1;
                tolerance = e;
                EmitCubicAsQuad(c, sink);
                return 0;
            }
            k = 2;
            break;
        }
        default:
            // Cusp has the value 2 and maps to index 0. A configured 0 is raised to 1, since
            // doubling 0 would not advance the loop below.
            k = std::max<uint32_t>(params.initialPieces[static_cast<uint32_t>(cls) - 2], 1);
            break;
    }

    const uint64_t limit = count;
    uint32_t n = 0;
    double err = 0;
    for (;;) {
        n = static_cast<uint32_t>(std::min(k, limit));
        err = CubicToQuadError(c, n);
        // At the limit the search ends even with err above tol, and the caller can see that from
        // the returned tolerance.
        if (tol > err || n == limit) break;
        k = 2 * static_cast<uint64_t>(n);
    }
    // Drop pieces while the estimate with one fewer stays within a tenth of
    // the tolerance.
    while (reduce && n > 1) {
        // Suppose one piece has an estimate of 10, tol is 4 and n is 4. Three pieces give 0.37,
        // and 3.7 is within 4, so one is dropped; two give 1.25, and 12.5 stops the loop at 3.
        const double fewer = CubicToQuadError(c, n - 1);
        if (fewer * 10 > tol) break;
        --n;
        err = fewer;
    }
    tolerance = err;
    count = n;
    SplitCubicIntoQuads(c, n, sink);
    return 0;
}

}  // namespace ZEKRA
