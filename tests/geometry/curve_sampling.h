// Test helpers: sinks that record what a conversion emits, and the sampled
// distance between a cubic and a chain of straight and quadratic edges.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/bezier.h"
#include "geometry/curve_edges.h"

namespace geomtest {

using ZEKRA::Cubic;
using ZEKRA::Point;

// One emitted piece: a line (c unused), a quadratic, or a cubic (c, c2).
struct Piece {
    enum Kind { kLine, kQuad, kCubic } kind;
    Point p0, c, c2, p1;
};

class RecordingEdgeSink : public ZEKRA::sEdgeListSink {
public:
    void AddLine(double x0, double y0, double x1, double y1) override {
        pieces.push_back({Piece::kLine, {x0, y0}, {}, {}, {x1, y1}});
    }
    void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) override {
        pieces.push_back({Piece::kQuad, {x0, y0}, {cx, cy}, {}, {x1, y1}});
    }
    std::vector<Piece> pieces;
};

class RecordingSegmentSink : public ZEKRA::ISegmentSink_T {
public:
    void AddCubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                  double y3) override {
        pieces.push_back({Piece::kCubic, {x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}});
    }
    void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) override {
        pieces.push_back({Piece::kQuad, {x0, y0}, {cx, cy}, {}, {x1, y1}});
    }
    void AddLine(double x0, double y0, double x1, double y1) override {
        pieces.push_back({Piece::kLine, {x0, y0}, {}, {}, {x1, y1}});
    }
    std::vector<Piece> pieces;
};

inline Point At(const Piece& p, double t) {
    const double s = 1 - t;
    switch (p.kind) {
        case Piece::kLine:
            return p.p0 * s + p.p1 * t;
        case Piece::kQuad:
            return p.p0 * (s * s) + p.c * (2 * s * t) + p.p1 * (t * t);
        case Piece::kCubic:
            return p.p0 * (s * s * s) + p.c * (3 * s * s * t) + p.c2 * (3 * s * t * t) +
                   p.p1 * (t * t * t);
    }
    return {};
}

inline Piece AsPiece(const Cubic& c) { return {Piece::kCubic, c.p[0], c.p[1], c.p[2], c.p[3]}; }

inline double Distance(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Any piece as a cubic (lines and quadratics raised to degree three).
inline Cubic AsCubic(const Piece& p) {
    switch (p.kind) {
        case Piece::kLine:
            return Cubic{
                {p.p0, ZEKRA::Lerp(p.p0, p.p1, 1.0 / 3), ZEKRA::Lerp(p.p0, p.p1, 2.0 / 3), p.p1}};
        case Piece::kQuad:
            return Cubic{{p.p0, p.p0 * (1.0 / 3) + p.c * (2.0 / 3),
                          p.p1 * (1.0 / 3) + p.c * (2.0 / 3), p.p1}};
        case Piece::kCubic:
            break;
    }
    return Cubic{{p.p0, p.c, p.c2, p.p1}};
}

inline double SegmentDistance(Point a, Point b, Point q) {
    const Point d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    const double t =
        len2 > 0 ? std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2, 0.0, 1.0) : 0;
    return Distance(a + d * t, q);
}

// Lowers best to the distance from q to the curve: branch and bound over
// halvings of the curve. A piece lies within h of its chord, h the larger
// distance of its controls from the chord, so its distance from q is at
// least the chord's less h; once h is below eps the chord's distance stands
// for the piece's. The result is within eps of the true distance.
inline void NearestOnCubic(const Cubic& c, Point q, double& best, double eps = 1e-7) {
    const double chord = SegmentDistance(c.p[0], c.p[3], q);
    const double h =
        std::max(SegmentDistance(c.p[0], c.p[3], c.p[1]), SegmentDistance(c.p[0], c.p[3], c.p[2]));
    if (chord - h >= best - eps) return;
    if (h <= eps) {
        best = std::min(best, chord);
        return;
    }
    best = std::min({best, Distance(c.p[0], q), Distance(c.p[3], q)});
    Cubic left, right;
    ZEKRA::SplitCubicAt(c, 0.5, left, right);
    const bool leftFirst =
        SegmentDistance(left.p[0], left.p[3], q) <= SegmentDistance(right.p[0], right.p[3], q);
    NearestOnCubic(leftFirst ? left : right, q, best, eps);
    NearestOnCubic(leftFirst ? right : left, q, best, eps);
}

// The larger of the two one-sided sampled distances between the cubic and
// the chain (a sampled Hausdorff distance): points sampled on each side, each
// one's distance to the other side computed to within 1e-7. The searches
// start from the nearest of a few points on the other side, which only
// prunes sooner.
inline double SampledDistance(const Cubic& cubic, const std::vector<Piece>& chain,
                              int samplesPerPiece = 8, int cubicSamples = 96) {
    const Piece curve = AsPiece(cubic);
    std::vector<Point> coarse;
    for (int i = 0; i <= 64; ++i) coarse.push_back(At(curve, i / 64.0));
    std::vector<Cubic> pieces;
    std::vector<Point> chainPoints;
    for (const Piece& p : chain) {
        pieces.push_back(AsCubic(p));
        for (double t : {0.0, 0.5}) chainPoints.push_back(At(p, t));
    }
    chainPoints.push_back(chain.back().p1);
    auto nearestOf = [](const std::vector<Point>& points, Point q) {
        double best = INFINITY;
        for (const Point& p : points) best = std::min(best, Distance(p, q));
        return best;
    };
    double worst = 0;
    for (const Piece& p : chain)
        for (int i = 0; i <= samplesPerPiece; ++i) {
            const Point q = At(p, double(i) / samplesPerPiece);
            double best = nearestOf(coarse, q);
            NearestOnCubic(cubic, q, best);
            worst = std::max(worst, best);
        }
    for (int i = 0; i <= cubicSamples; ++i) {
        const Point q = At(curve, double(i) / cubicSamples);
        double best = nearestOf(chainPoints, q);
        for (const Cubic& c : pieces) NearestOnCubic(c, q, best);
        worst = std::max(worst, best);
    }
    return worst;
}

// The pieces join end to end from the cubic's start to its end.
inline bool IsContinuousChain(const Cubic& cubic, const std::vector<Piece>& chain) {
    if (chain.empty() || !(chain.front().p0 == cubic.p[0]) || !(chain.back().p1 == cubic.p[3]))
        return false;
    for (size_t i = 1; i < chain.size(); ++i)
        if (!(chain[i].p0 == chain[i - 1].p1)) return false;
    return true;
}

// The test set of random cubics: all four points uniform in [0, 1000)^2,
// from a fixed seed.
inline std::vector<Cubic> RandomCubics(int count, uint64_t seed = 20240611) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> pick(0, 1000);
    std::vector<Cubic> cubics(count);
    for (Cubic& c : cubics)
        for (Point& p : c.p) p = {pick(rng), pick(rng)};
    return cubics;
}

inline constexpr double kTestTolerances[] = {0.1, 0.25, 1.0};

}  // namespace geomtest
