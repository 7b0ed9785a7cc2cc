// Real roots of polynomials of degree two to four, in 64-bit reals. Every
// solver writes its roots, unsorted, into a caller array (2, 3 or 4 slots)
// and returns how many it wrote.
#pragma once

#include <cstdint>

namespace ZEKRA {

// Constants of the solvers. The computed ones are made on first use and kept.
inline constexpr double kDegeneracyLimit = 1e-10;
inline constexpr double kEps16 = 3.552713678800501e-15;
inline constexpr double kSqrt3 = 1.7320508075688772;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kFloatEpsilon = 1.1920929e-07;
inline constexpr float kFloatMax = 3.402823466e+38f;
double TinyDouble();          // 2^-1024: repeated squaring of 0.25 until it vanishes
double HugeDouble();          // 0.7 / sqrt(TinyDouble())
double SqrtHalvingEpsilon();  // sqrt(2^-53)

// 1 for x >= 0, -1 otherwise (also for NaN).
inline double Sign(double x) { return x >= 0 ? 1.0 : -1.0; }
double SignedCubeRoot(double x);
double CosOfThirdAcos(double x);
double FloatTolerance(double x, double k);

// a*t^2 + b*t + c.
uint32_t SolveQuadratic(double a, double b, double c, double out[2]);
// a*x^3 + b*x^2 + c*x + d.
uint32_t SolveCubic(double a, double b, double c, double d, double out[3]);
// a*x^4 + b*x^3 + c*x^2 + d*x + e.
uint32_t SolveQuartic(double a, double b, double c, double d, double e, double out[4]);

// One real root of x^3 + p*x^2 + q*x + r, guarded against overflow.
double ResolventCubicRoot(double p, double q, double r);
// The terms e and f of the factorisation of x^4 + a x^3 + b x^2 + c x + d
// for the resolvent root y; false when they are not real.
bool QuarticFactorTerms(double a, double b, double c, double d, double y, double& e, double& f);
// Monic quartic x^4 + a x^3 + b x^2 + c x + d by two quadratic factors.
uint32_t SolveQuarticByFactorsA(double a, double b, double c, double d, double out[4]);
uint32_t SolveQuarticByFactorsB(double a, double b, double c, double d, double out[4]);
// True unless a root strictly inside (lo, hi) leaves a residual above the
// single-precision tolerance.
bool CheckQuarticRoots(double a, double b, double c, double d, double e, const double* roots,
                       uint32_t n, double lo, double hi);

}  // namespace ZEKRA
