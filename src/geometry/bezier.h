// Numerics on quadratic and cubic Bezier curves in the plane: evaluation,
// subdivision, axis extrema, flattening and approximation of cubics by
// quadratics. Results go to a segment sink in order along the curve.
#pragma once

#include <cstdint>

#include "geometry/curve_point.h"

namespace ZEKRA {

// Flattening stops subdividing at this depth (at most 2^16 segments).
inline constexpr int kMaxFlattenDepth = 16;

class ISegmentSink_T {
public:
    virtual ~ISegmentSink_T() = default;
    virtual void AddCubic(double x0, double y0, double x1, double y1, double x2, double y2,
                          double x3, double y3) = 0;
    virtual void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) = 0;
    virtual void AddLine(double x0, double y0, double x1, double y1) = 0;
};

struct BezierHelperBase {
    // Turns every cubic handed to it into quadratics for the inner sink.
    struct sAdapterSink : ISegmentSink_T {
        sAdapterSink(ISegmentSink_T& innerSink, double tol) : inner(&innerSink), tolerance(tol) {}
        void AddCubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                      double y3) override;
        void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) override;
        void AddLine(double x0, double y0, double x1, double y1) override;

        ISegmentSink_T* inner;
        double tolerance;
    };
};

// Evaluation.
double EvalCubic1D(double t, double p0, double p1, double p2, double p3);
double EvalQuad1D(double t, double p0, double c, double p1);
Point CubicPointAt(const Cubic& c, double t);
// Exactly P0 at t = 0 and P1 at t = 1.
Point QuadPointAt(const Quad& q, double t);

// Subdivision at t.
void SplitCubicAt(const Cubic& c, double t, Cubic& left, Cubic& right);
void SplitQuadAt(const Quad& q, double t, Quad& left, Quad& right);

// Parameters strictly inside (0, 1) where one coordinate has an extremum.
uint32_t CubicExtremaParams(double p0, double p1, double p2, double p3, double out[2]);
bool QuadExtremumParam(double p0, double c, double p1, double& t);

// Sum of the max-norm lengths of the control polygon's legs.
double CubicPolygonLength(const Cubic& c);
double QuadPolygonLength(const Quad& q);

double NormalizeParam(double v, double a, double b);
void SortAscending(double* values, uint32_t n);
double SnapToEndpoint(double e0, double v, double e1, double eps);

// Straight segments within tol of the curve; depth is the current
// subdivision depth (0 for a whole curve).
bool FlattenCubic(const Cubic& c, ISegmentSink_T& sink, double tol, int depth);
bool FlattenQuad(const Quad& q, ISegmentSink_T& sink, double tol, int depth);

// Quadratic approximations of a cubic.
void ConvertCubicToQuadratics(const Cubic& c, ISegmentSink_T& sink, double tol);
void SplitCubicIntoFourQuads(const Cubic& c, ISegmentSink_T& sink);

// Split at the axis extrema; pieces whose control polygon is within tol
// become straight segments.
void SplitCubicAtExtrema(const Cubic& c, ISegmentSink_T& sink, double tol);
void SplitQuadAtExtrema(const Quad& q, ISegmentSink_T& sink, double tol);

// Extremum splits, then each cubic piece as quadratics: the inner sink
// receives only quadratics and straight segments.
void ConvertCubicAdaptive(const Cubic& c, ISegmentSink_T& inner, double tol);

}  // namespace ZEKRA
