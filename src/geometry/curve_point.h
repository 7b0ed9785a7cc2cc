// Points, curves and the piecewise quadratic approximation of a cubic shared
// by the curve numerics and the edge conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

namespace ZEKRA {

struct Point {
    double x = 0;
    double y = 0;
    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}
    explicit constexpr Point(const double xy[2]) : x(xy[0]), y(xy[1]) {}
};

constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
constexpr Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
constexpr Point operator*(Point a, int32_t k) { return a * static_cast<double>(k); }
constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
constexpr Point Midpoint(Point a, Point b) { return (a + b) * 0.5; }
constexpr Point Lerp(Point a, Point b, double t) { return a + (b - a) * t; }
constexpr double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
constexpr double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
constexpr const Point& PointAt(const Point* points, uint32_t i) { return points[i]; }

// Small numeric helpers: the first argument of Max and Min wins only when it
// is strictly greater, or strictly smaller.
template <typename T>
constexpr T Square(T v) {
    return v * v;
}
template <typename T>
constexpr T Cube(T v) {
    return v * v * v;
}
inline double Abs(double v) { return std::fabs(v); }
inline float Abs(float v) { return static_cast<float>(std::fabs(static_cast<double>(v))); }
template <typename T>
constexpr T Max(T a, T b) {
    return a > b ? a : b;
}
template <typename T>
constexpr T Min(T a, T b) {
    return a < b ? a : b;
}
template <typename T>
constexpr void Exchange(T& a, T& b) {
    std::swap(a, b);
}
inline double MaxNorm(Point v) { return Max(std::fabs(v.x), std::fabs(v.y)); }
inline double MaxNormDistance(Point a, Point b) { return MaxNorm(b - a); }
inline constexpr double kZero = 0.0;
inline constexpr double kOne = 1.0;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDoubleEpsilon = 2.220446049250313e-16;
inline constexpr double kDoubleMax = 1.7976931348623157e+308;

// A cubic P0 (start), P1, P2 (controls), P3 (end).
struct Cubic {
    Point p[4];
};
// A quadratic P0 (start), C (control), P1 (end).
struct Quad {
    Point p0, c, p1;
};

// The control of the single quadratic that stands for a cubic:
// 0.75 (P1 + P2) - 0.25 (P0 + P3), per coordinate in this order.
inline Point QuadControlOfCubic(Point p0, Point p1, Point p2, Point p3) {
    return {0.75 * p1.x + 0.75 * p2.x - 0.25 * p0.x - 0.25 * p3.x,
            0.75 * p1.y + 0.75 * p2.y - 0.25 * p0.y - 0.25 * p3.y};
}

// Splits the cubic into n pieces of equal parameter length and hands each
// one, as a quadratic (start, control, end), to emit. The pieces' controls
// come from the blossom of the cubic; each piece starts exactly where the
// previous one ended and the last one ends exactly at P3. n <= 1 gives the
// whole cubic as one quadratic.
template <typename Emit>
void ForEachQuadPiece(const Cubic& c, uint32_t n, Emit&& emit) {
    const Point P0 = c.p[0], P1 = c.p[1], P2 = c.p[2], P3 = c.p[3];
    if (n <= 1) {
        emit(P0, QuadControlOfCubic(P0, P1, P2, P3), P3);
        return;
    }
    auto combine = [&](double k0, double k1, double k2, double k3) {
        return Point{k0 * P0.x + k1 * P1.x + k2 * P2.x + k3 * P3.x,
                     k0 * P0.y + k1 * P1.y + k2 * P2.y + k3 * P3.y};
    };
    Point S = P0;
    double t0 = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        const double t1 = static_cast<double>(i) / static_cast<double>(n);
        const double s0 = 1 - t0, s1 = 1 - t1, m = 3 * t0 * t1;
        const Point C1 =
            combine(s0 * s0 * s1, s0 * (2 * t0 + t1 - m), t0 * (2 * t1 + t0 - m), t0 * t0 * t1);
        const Point C2 =
            combine(s0 * s1 * s1, s1 * (2 * t1 + t0 - m), t1 * (t1 + 2 * t0 - m), t0 * t1 * t1);
        const Point E = combine(s1 * s1 * s1, 3 * s1 * s1 * t1, 3 * s1 * t1 * t1, t1 * t1 * t1);
        emit(S, QuadControlOfCubic(S, C1, C2, E), E);
        S = E;
        t0 = t1;
    }
}

}  // namespace ZEKRA
