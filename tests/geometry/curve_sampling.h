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

// A piece with a dense sampling, for distance queries.
struct SampledPiece {
    SampledPiece(const Piece& p, int samples) : piece(p) {
        const int n = p.kind == Piece::kLine ? 1 : samples;
        for (int i = 0; i <= n; ++i) {
            t.push_back(double(i) / n);
            points.push_back(At(p, t.back()));
        }
        for (size_t i = 1; i < points.size(); ++i)
            spacing = std::max(spacing, Distance(points[i - 1], points[i]));
    }
    Piece piece;
    std::vector<double> t;
    std::vector<Point> points;
    double spacing = 0;
};

inline double LineDistance(const Piece& line, Point q) {
    const Point d = line.p1 - line.p0;
    const double len2 = d.x * d.x + d.y * d.y;
    const double t = len2 > 0 ? ((q.x - line.p0.x) * d.x + (q.y - line.p0.y) * d.y) / len2 : 0;
    return Distance(At(line, std::clamp(t, 0.0, 1.0)), q);
}

// Distance from q to the nearest of the pieces. Every sample that is a local
// minimum close enough to the best to hide the true nearest point is refined
// by zooming: the bracket around the best of 16 evenly spaced parameters
// shrinks to its two neighbours, eight times over.
inline double NearestDistance(const std::vector<SampledPiece>& set, Point q) {
    double best = INFINITY, spacing = 0;
    for (const SampledPiece& s : set) {
        spacing = std::max(spacing, s.spacing);
        if (s.piece.kind == Piece::kLine) {
            best = std::min(best, LineDistance(s.piece, q));
            continue;
        }
        double best2 = best * best;
        for (const Point& p : s.points) {
            const double dx = p.x - q.x, dy = p.y - q.y;
            best2 = std::min(best2, dx * dx + dy * dy);
        }
        best = std::sqrt(best2);
    }
    double refined = best;
    for (const SampledPiece& s : set) {
        if (s.piece.kind == Piece::kLine) continue;
        const size_t n = s.points.size();
        auto d = [&](size_t i) { return Distance(s.points[i], q); };
        const double limit = (best + spacing) * (best + spacing);
        for (size_t i = 0; i < n; ++i) {
            const double dx = s.points[i].x - q.x, dy = s.points[i].y - q.y;
            if (dx * dx + dy * dy > limit) continue;
            const double di = d(i);
            if ((i > 0 && di > d(i - 1)) || (i + 1 < n && di > d(i + 1))) continue;
            double lo = s.t[i > 0 ? i - 1 : 0], hi = s.t[i + 1 < n ? i + 1 : n - 1];
            for (int level = 0; level < 8; ++level) {
                constexpr int kSteps = 16;
                int bestStep = 0;
                double bestHere = INFINITY;
                for (int k = 0; k <= kSteps; ++k) {
                    const double dk = Distance(At(s.piece, lo + (hi - lo) * k / kSteps), q);
                    if (dk < bestHere) bestHere = dk, bestStep = k;
                }
                refined = std::min(refined, bestHere);
                const double step = (hi - lo) / kSteps;
                const double mid = lo + step * bestStep;
                lo = std::max(lo, mid - step);
                hi = std::min(hi, mid + step);
            }
        }
    }
    return refined;
}

// The larger of the two one-sided sampled distances between the cubic and
// the chain (a sampled Hausdorff distance).
inline double SampledDistance(const Cubic& cubic, const std::vector<Piece>& chain,
                              int samplesPerPiece = 12, int cubicSamples = 128) {
    const std::vector<SampledPiece> curve{SampledPiece(AsPiece(cubic), 512)};
    std::vector<SampledPiece> pieces;
    for (const Piece& p : chain) pieces.emplace_back(p, 32);
    double worst = 0;
    for (const Piece& p : chain)
        for (int i = 0; i <= samplesPerPiece; ++i)
            worst = std::max(worst, NearestDistance(curve, At(p, double(i) / samplesPerPiece)));
    for (int i = 0; i <= cubicSamples; ++i)
        worst = std::max(worst, NearestDistance(pieces, At(curve[0].piece, double(i) / cubicSamples)));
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
inline std::vector<Cubic> RandomCubics(int count) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> pick(0, 1000);
    std::vector<Cubic> cubics(count);
    for (Cubic& c : cubics)
        for (Point& p : c.p) p = {pick(rng), pick(rng)};
    return cubics;
}

inline constexpr double kTestTolerances[] = {0.1, 0.25, 1.0};

}  // namespace geomtest
