/*
 * Evaluates, splits, flattens and approximates quadratic and cubic Bezier curves and hands the
 * resulting segments to a sink from the start of the curve to its end. The functions keep no state
 * between calls; what carries over from piece to piece is the remaining curve, held in a local
 * variable. The extremum splitters find where a coordinate turns, cut the curve there and rescale
 * each later parameter to the part still left. The adaptive conversion puts an adapter sink behind
 * them that turns their cubics into quadratics.
 */
#include "geometry/bezier.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/root_solvers.h"

namespace ZEKRA {

namespace {

void EmitCubic(ISegmentSink_T& sink, const Cubic& c) {
    sink.AddCubic(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y, c.p[3].x, c.p[3].y);
}
void EmitQuad(ISegmentSink_T& sink, Point p0, Point c, Point p1) {
    sink.AddQuad(p0.x, p0.y, c.x, c.y, p1.x, p1.y);
}
void EmitLine(ISegmentSink_T& sink, Point a, Point b) { sink.AddLine(a.x, a.y, b.x, b.y); }

// The piece count that keeps the one-piece error estimate
// 0.06804531067609787 * M / n^3 within tol.
uint32_t QuadraticPieceCount(const Cubic& c, double tol) {
    const Point d = c.p[3] - c.p[2] * 3.0 + c.p[1] * 3.0 - c.p[0];
    const double M = Max(std::fabs(d.x), std::fabs(d.y));
    if (!(tol > 0)) return 1;
    // The factor 4.354899883270264 is 64 times the estimate's constant, and the 0.25 outside the
    // cube root takes the 64 out again. With M = 100 and tol = 0.1 the root is 4.08, which gives 4
    // + 1 = 5 pieces and an estimate of 0.054; 4 pieces would leave 0.106.
    const double n = std::floor(std::pow(M * 4.354899883270264 / tol, 0.3333333333333333) * 0.25);
    // Also catches NaN: a count that does not fit 32 bits gives one piece.
    if (!(n >= 0 && n < static_cast<double>(std::numeric_limits<int32_t>::max()))) return 1;
    return static_cast<uint32_t>(n) + 1;
}

// Merged extremum parameters with their kind: 1 x, 2 y, 3 both.
struct Extremum {
    double t;
    uint32_t kind;
};

}  // namespace

void BezierHelperBase::sAdapterSink::AddCubic(double x0, double y0, double x1, double y1, double x2,
                                              double y2, double x3, double y3) {
    ConvertCubicToQuadratics(Cubic{{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}}, *inner, tolerance);
}
void BezierHelperBase::sAdapterSink::AddQuad(double x0, double y0, double cx, double cy, double x1,
                                             double y1) {
    inner->AddQuad(x0, y0, cx, cy, x1, y1);
}
void BezierHelperBase::sAdapterSink::AddLine(double x0, double y0, double x1, double y1) {
    inner->AddLine(x0, y0, x1, y1);
}

double EvalCubic1D(double t, double p0, double p1, double p2, double p3) {
    const double s = 1 - t;
    return 3 * p1 * t * s * s + s * s * s * p0 + 3 * p2 * t * t * s + t * t * t * p3;
}

double EvalQuad1D(double t, double p0, double c, double p1) {
    return (p0 - 2 * c + p1) * t * t + 2 * (c - p0) * t + p0;
}

Point CubicPointAt(const Cubic& c, double t) {
    return {EvalCubic1D(t, c.p[0].x, c.p[1].x, c.p[2].x, c.p[3].x),
            EvalCubic1D(t, c.p[0].y, c.p[1].y, c.p[2].y, c.p[3].y)};
}

Point QuadPointAt(const Quad& q, double t) {
    // The polynomial form can round at t = 1, so the stored end points are returned instead of
    // computed ones.
    if (t == 0) return q.p0;
    if (t == 1) return q.p1;
    return {EvalQuad1D(t, q.p0.x, q.c.x, q.p1.x), EvalQuad1D(t, q.p0.y, q.c.y, q.p1.y)};
}

void SplitCubicAt(const Cubic& c, double t, Cubic& left, Cubic& right) {
    const double s = 1 - t;
    // The points are copied before anything is written, so left or right may be the same object as
    // c.
    const Point P0 = c.p[0], P1 = c.p[1], P2 = c.p[2], P3 = c.p[3];
    const Point mid = CubicPointAt(c, t);
    left.p[0] = P0;
    left.p[1] = P0 * s + P1 * t;
    left.p[2] = P0 * (s * s) + P1 * (2 * t * s) + P2 * (t * t);
    left.p[3] = mid;
    right.p[0] = mid;
    right.p[1] = P1 * (s * s) + P2 * (2 * t * s) + P3 * (t * t);
    right.p[2] = P2 * s + P3 * t;
    right.p[3] = P3;
}

void SplitQuadAt(const Quad& q, double t, Quad& left, Quad& right) {
    const double s = 1 - t;
    const Point mid = QuadPointAt(q, t);
    const Quad whole = q;
    left = {whole.p0, whole.p0 * s + whole.c * t, mid};
    right = {mid, whole.c * s + whole.p1 * t, whole.p1};
}

uint32_t CubicExtremaParams(double p0, double p1, double p2, double p3, double out[2]) {
    // These are the coefficients of the derivative a t^2 + b t + c. For 0, 2, -1, 1 they are 30,
    // -30 and 6, with roots near 0.276 and 0.724, both of which are kept.
    const double a = 3 * (3 * (p1 - p2) + p3 - p0);
    const double b = 6 * (p0 - 2 * p1 + p2);
    const double c = 3 * (p1 - p0);
    double roots[2];
    const uint32_t n = SolveQuadratic(a, b, c, roots);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (roots[i] > 0 && roots[i] < 1) out[kept++] = roots[i];
    return kept;
}

bool QuadExtremumParam(double p0, double c, double p1, double& t) {
    const double d = p0 + p1 - 2 * c;
    // A zero second difference means the coordinate is linear in t, and t stays unwritten.
    // Otherwise t is written even when the result is false, so a caller must test the result
    // before using it.
    if (d == 0) return false;
    t = -((c - p0) / d);
    return t > 0 && t < 1;
}

// The curve lies in the hull of its control points, so when this sum is within tol no point of the
// curve is further than tol from the start in either coordinate. The extremum splitters rely on
// that to replace a short piece with a line.
double CubicPolygonLength(const Cubic& c) {
    return MaxNormDistance(c.p[0], c.p[1]) + MaxNormDistance(c.p[1], c.p[2]) +
           MaxNormDistance(c.p[2], c.p[3]);
}

double QuadPolygonLength(const Quad& q) {
    return MaxNormDistance(q.p0, q.c) + MaxNormDistance(q.c, q.p1);
}

double NormalizeParam(double v, double a, double b) {
    const double span = b - a;
    return span == 0 ? 0 : (v - a) / span;
}

void SortAscending(double* values, uint32_t n) {
    for (uint32_t end = n; end > 1; --end)
        for (uint32_t i = 0; i + 1 < end; ++i)
            if (values[i] > values[i + 1]) std::swap(values[i], values[i + 1]);
}

double SnapToEndpoint(double e0, double v, double e1, double eps) {
    const double k = 4 * eps;
    // A value between the ends, or on one of them, makes the product zero or negative and is
    // returned unchanged. Outside, for ends 0 and 1 and eps = 0.01, the reach is 0.04, so 1.03
    // becomes 1 and 1.05 stays.
    if ((v - e1) * (v - e0) <= 0) return v;
    if (e1 > e0) {
        if (v < e0 && e0 - v <= k) return e0;
        if (v > e1 && v - e1 <= k) return e1;
    } else if (e1 < e0) {
        if (v < e1 && e1 - v <= k) return e1;
        if (v > e0 && v - e0 <= k) return e0;
    }
    return std::fabs(v - e0) <= k ? e0 : v;
}

bool FlattenCubic(const Cubic& whole, ISegmentSink_T& sink, double tol, int depth) {
    Cubic c = whole;
    // The left half goes into a recursive call and the right half stays in the loop, which keeps
    // the output in curve order. depth rises for both halves alike, and at the limit the chord is
    // emitted without a flatness test.
    while (depth < kMaxFlattenDepth) {
        const Point P0 = c.p[0], P1 = c.p[1], P2 = c.p[2], P3 = c.p[3];
        // Controls beyond the box of the end points, widened by tol, may pull the curve past the
        // chord's ends, which the distance test below cannot see.
        const bool outsideBox = std::min(P0.x, P3.x) - tol >= std::min(P1.x, P2.x) ||
                                std::max(P1.x, P2.x) >= std::max(P0.x, P3.x) + tol ||
                                std::min(P0.y, P3.y) - tol >= std::min(P1.y, P2.y) ||
                                std::max(P1.y, P2.y) >= std::max(P0.y, P3.y) + tol;
        if (!outsideBox) {
            const double dy = P3.y - P0.y, dx = P0.x - P3.x;
            const double h = Max(std::fabs(dy), std::fabs(dx));
            // A cross product is the control's distance from the chord times the chord's length,
            // and h does not exceed that length, so passing means a distance within tol. A
            // horizontal chord of length 10 with controls 0.2 off and tol = 0.25 gives 2 <= 2.5.
            // The condition on h keeps a closed loop, whose chord is zero, from passing with 0 <=
            // 0.
            const bool flat = h > tol / 4 &&
                              std::fabs((P1.x - P0.x) * dy + (P1.y - P0.y) * dx) <= h * tol &&
                              std::fabs((P2.x - P0.x) * dy + (P2.y - P0.y) * dx) <= h * tol;
            if (flat) break;
        }
        ++depth;
        const Point m01 = Midpoint(P0, P1), m12 = Midpoint(P1, P2), m23 = Midpoint(P2, P3);
        const Point m012 = Midpoint(m01, m12), m123 = Midpoint(m12, m23);
        const Point mid = Midpoint(m012, m123);
        FlattenCubic(Cubic{{P0, m01, m012, mid}}, sink, tol, depth);
        c = Cubic{{mid, m123, m23, P3}};
    }
    EmitLine(sink, c.p[0], c.p[3]);
    return true;
}

// Works like FlattenCubic with one control to test: the recursion emits the left half before the
// loop continues with the right.
bool FlattenQuad(const Quad& whole, ISegmentSink_T& sink, double tol, int depth) {
    Quad q = whole;
    while (depth < kMaxFlattenDepth) {
        const Point P0 = q.p0, C = q.c, P1 = q.p1;
        const bool outsideBox =
            std::min(P0.x, P1.x) - tol >= C.x || C.x >= std::max(P0.x, P1.x) + tol ||
            std::min(P0.y, P1.y) - tol >= C.y || C.y >= std::max(P0.y, P1.y) + tol;
        if (!outsideBox) {
            const double dy = P1.y - P0.y, dx = P0.x - P1.x;
            const double h = Max(std::fabs(dy), std::fabs(dx));
            if (h > tol / 4 && std::fabs((C.x - P0.x) * dy + (C.y - P0.y) * dx) <= h * tol) break;
        }
        ++depth;
        const Point a = Midpoint(P0, C), b = Midpoint(C, P1);
        const Point mid = Midpoint(a, b);
        FlattenQuad(Quad{P0, a, mid}, sink, tol, depth);
        q = Quad{mid, b, P1};
    }
    EmitLine(sink, q.p0, q.p1);
    return true;
}

void ConvertCubicToQuadratics(const Cubic& c, ISegmentSink_T& sink, double tol) {
    ForEachQuadPiece(c, QuadraticPieceCount(c, tol),
                     [&](Point s, Point q, Point e) { EmitQuad(sink, s, q, e); });
}

void SplitCubicIntoFourQuads(const Cubic& c, ISegmentSink_T& sink) {
    const Point P0 = c.p[0], P1 = c.p[1], P2 = c.p[2], P3 = c.p[3];
    const Point A = P0 + (P1 - P0) * 0.75;
    const Point B = P3 + (P2 - P3) * 0.75;
    const Point D = (P3 - P0) * 0.0625;
    const Point C1 = P0 + (P1 - P0) * 0.375;
    const Point C2 = A + (B - A) * 0.375 - D;
    const Point C3 = B + (A - B) * 0.375 + D;
    const Point C4 = P3 + (P2 - P3) * 0.375;
    // M equals (P0 + 3 P1 + 3 P2 + P3) / 8, the cubic's own point at t = 0.5. Since D shifts C2
    // and C3 by opposite amounts, M is also their midpoint. N12 and N34 are midpoints of their
    // neighbouring controls too, which keeps the tangent direction continuous at the joins.
    const Point M = A + (B - A) * 0.5;
    const Point N12 = C1 + (C2 - C1) * 0.5;
    const Point N34 = C3 + (C4 - C3) * 0.5;
    EmitQuad(sink, P0, C1, N12);
    EmitQuad(sink, N12, C2, M);
    EmitQuad(sink, M, C3, N34);
    EmitQuad(sink, N34, C4, P3);
}

void SplitCubicAtExtrema(const Cubic& c, ISegmentSink_T& sink, double tol) {
    double tx[2], ty[2];
    const uint32_t nx = CubicExtremaParams(c.p[0].x, c.p[1].x, c.p[2].x, c.p[3].x, tx);
    const uint32_t ny = CubicExtremaParams(c.p[0].y, c.p[1].y, c.p[2].y, c.p[3].y, ty);
    if (nx == 0 && ny == 0) {
        EmitCubic(sink, c);
        return;
    }
    SortAscending(tx, nx);
    SortAscending(ty, ny);
    Extremum merged[4];
    uint32_t n = 0, i = 0, j = 0;
    // The merge needs both lists in ascending order. Coordinates that turn at almost the same t
    // share one split, which avoids a sliver between two cuts.
    while (i < nx && j < ny) {
        if (std::fabs(tx[i] - ty[j]) < kEps16)
            merged[n++] = {(tx[i++] + ty[j++]) * 0.5, 3};
        else if (tx[i] < ty[j])
            merged[n++] = {tx[i++], 1};
        else
            merged[n++] = {ty[j++], 2};
    }
    while (i < nx) merged[n++] = {tx[i++], 1};
    while (j < ny) merged[n++] = {ty[j++], 2};

    Cubic rest = c;
    double tPrev = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const double span = 1 - tPrev;
        // The stored t refers to the whole curve while rest covers only the range from tPrev to 1.
        // After a split at 0.25, t = 0.5 becomes 0.25 / 0.75, one third of rest.
        const double u = span == 0 ? 0 : (merged[k].t - tPrev) / span;
        Cubic left, right;
        SplitCubicAt(rest, u, left, right);
        tPrev = merged[k].t;
        if (tol >= CubicPolygonLength(left)) {
            EmitLine(sink, left.p[0], left.p[3]);
        } else {
            // The split point becomes an exact extremum of both pieces.
            if (merged[k].kind & 1) left.p[2].x = right.p[1].x = left.p[3].x;
            if (merged[k].kind & 2) left.p[2].y = right.p[1].y = left.p[3].y;
            EmitCubic(sink, left);
        }
        rest = right;
        // The later extrema are skipped here, and the code after the loop emits the remainder as a
        // line, so the output still reaches the curve's end.
        if (tol >= CubicPolygonLength(rest)) break;
    }
    if (tol >= CubicPolygonLength(rest))
        EmitLine(sink, rest.p[0], rest.p[3]);
    else
        EmitCubic(sink, rest);
}

void SplitQuadAtExtrema(const Quad& q, ISegmentSink_T& sink, double tol) {
    Extremum found[2] = {{kDoubleMax, 0}, {kDoubleMax, 0}};
    uint32_t n = 0;
    double t = 0;
    if (QuadExtremumParam(q.p0.x, q.c.x, q.p1.x, t)) found[n++] = {t, 1};
    if (QuadExtremumParam(q.p0.y, q.c.y, q.p1.y, t)) found[n++] = {t, 2};
    if (n == 0) {
        EmitQuad(sink, q.p0, q.c, q.p1);
        return;
    }
    if (n == 2) {
        if (std::fabs(found[0].t - found[1].t) < kEps16) {
            found[0] = {(found[0].t + found[1].t) * 0.5, found[0].kind | found[1].kind};
            n = 1;
        } else if (found[0].t > found[1].t) {
            std::swap(found[0], found[1]);
        }
    }
    Quad rest = q;
    double tPrev = 0;
    for (uint32_t k = 0; k < n; ++k) {
        if (found[k].t == 0) continue;
        if (found[k].t >= 1) break;
        const double span = 1 - tPrev;
        const double u = span == 0 ? 0 : (found[k].t - tPrev) / span;
        Quad left, right;
        SplitQuadAt(rest, u, left, right);
        tPrev = found[k].t;
        if (tol >= QuadPolygonLength(left)) {
            EmitLine(sink, left.p0, left.p1);
        } else {
            // At an extremum the tangent has no component in that coordinate, so the controls on
            // both sides take the split point's value; rounding in SplitQuadAt could otherwise
            // leave a slight overshoot.
            if (found[k].kind & 1) left.c.x = right.c.x = left.p1.x;
            if (found[k].kind & 2) left.c.y = right.c.y = left.p1.y;
            EmitQuad(sink, left.p0, left.c, left.p1);
        }
        rest = right;
        if (tol >= QuadPolygonLength(rest)) break;
    }
    if (tol >= QuadPolygonLength(rest))
        EmitLine(sink, rest.p0, rest.p1);
    else
        EmitQuad(sink, rest.p0, rest.c, rest.p1);
}

void ConvertCubicAdaptive(const Cubic& c, ISegmentSink_T& inner, double tol) {
    // The adapter holds a pointer to inner for the length of this call. tol serves twice: as the
    // polygon length up to which a piece becomes a line, and as the error bound for each cubic's
    // quadratics.
    BezierHelperBase::sAdapterSink adapter(inner, tol);
    SplitCubicAtExtrema(c, adapter, tol);
}

}  // namespace ZEKRA
