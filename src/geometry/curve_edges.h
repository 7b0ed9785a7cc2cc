// Conversion of one cubic Bezier segment into shape edges: a single straight
// edge, or quadratic curve edges whose error estimate stays within a
// tolerance.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/curve_point.h"

namespace ZEKRA {

enum class CubicShapeClass : uint32_t {
    Flat = 0,
    Quadratic = 1,
    Cusp = 2,
    Serpentine = 3,
    Loop = 4,
    Other = 5
};

// Settings of the conversion; the defaults are what the edge lists use.
struct CurveEdgeParams {
    // Largest distance of the controls from the chord at which a flat cubic
    // becomes one straight edge.
    double lineTolerance = 0.25;
    // Starting piece counts of the classes Cusp, Serpentine, Loop and Other.
    uint32_t initialPieces[4] = {4, 4, 6, 8};
    uint8_t allowReduce = 1;
};

// Receives the edges of a conversion, in order along the curve.
class sEdgeListSink {
public:
    virtual void AddLine(double x0, double y0, double x1, double y1) = 0;
    virtual void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) = 0;

protected:
    ~sEdgeListSink() = default;
};

// tolerance: in, the largest acceptable error estimate; out, the estimate of
// the edges emitted (an upper bound of their distance from the cubic).
// count: in, the largest number of quadratic pieces; out, the number chosen.
// Always returns 0; exceptions of the sink pass through.
int32_t ConvertCubicToCurveEdges(double x0, double y0, double x1, double y1, double x2, double y2,
                                 double x3, double y3, const CurveEdgeParams& params,
                                 double& tolerance, uint32_t& count, sEdgeListSink& sink);

// Steps of the conversion.
CubicShapeClass ClassifyCubic(const Cubic& c, double flatFactor, double relEps);
// True when both controls project onto the chord between its ends (for a
// chord of length 0: when they coincide with its ends).
bool ControlsWithinChordEnds(const Cubic& c);
std::array<double, 4> CubicInflectionCoefficients(const Cubic& c);
bool IsNearlyQuadratic1D(double p0, double p1, double p2, double p3, double relEps);
bool IsNearlyQuadratic(const Cubic& c, double relEps);
// 0.06804531067609787 * M / n^3 (n = 0 counts as 1), M the max-norm of the
// third difference P3 - 3 P2 + 3 P1 - P0.
double CubicToQuadError(const Cubic& c, uint32_t n);
void EmitCubicAsQuad(const Cubic& c, sEdgeListSink& sink);
void SplitCubicIntoQuads(const Cubic& c, uint32_t n, sEdgeListSink& sink);

}  // namespace ZEKRA
