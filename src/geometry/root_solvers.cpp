/*
 * Finds real roots by closed formulas, handing an equation down to the next lower degree when its
 * leading coefficient is exactly zero. A quartic without such a shortcut is split into two
 * quadratics: one root of a resolvent cubic yields their coefficients, and SolveQuadratic solves
 * both into one array. Much of the branching picks the formula that adds terms of equal sign,
 * because subtracting nearly equal numbers loses digits. Just the slots below the returned count
 * hold roots. CheckQuarticRoots is a separate test by substitution that the solvers do not call
 * themselves.
 */
#include "geometry/root_solvers.h"

#include <algorithm>
#include <cmath>

namespace ZEKRA {

namespace {
constexpr double kThird = 0.3333333333333333;
}

// Squaring runs 2^-2, 2^-4, 2^-8 and on to 2^-1024; the next square is 0, for which half is no
// longer smaller, and the loop stops with the last nonzero value.
double TinyDouble() {
    static const double tiny = [] {
        double value = 0.25;
        for (int i = 0; i < 100; ++i) {
            const double next = value * value;
            if (next * 0.5 >= next) break;
            value = next;
        }
        return value;
    }();
    return tiny;
}

// About 9.4e153, or 0.7 * 2^512. Its square still fits a double, so ResolventCubicRoot can square
// values up to this bound.
double HugeDouble() {
    static const double huge = 0.7 / std::sqrt(TinyDouble());
    return huge;
}

// Halving ends at h = 2^-53, the first step where 1 + h rounds back to 1.
double SqrtHalvingEpsilon() {
    static const double value = [] {
        double h = 1.0;
        while (1.0 + h != 1.0) h *= 0.5;
        return std::sqrt(h);
    }();
    return value;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 gives about -2.
double SignedCubeRoot(double x) { return x >= 0 ? std::pow(x, kThird) : -std::pow(-x, kThird); }

double CosOfThirdAcos(double x) { return std::cos(std::acos(x) * kThird); }

// Relative to x above 1 and absolute below it, so the tolerance never shrinks to zero near x = 0
// while k is positive.
double FloatTolerance(double x, double k) {
    return std::max(std::fabs(x), 1.0) * kFloatEpsilon * k;
}

// Takes the larger root part q first and gets the other root from c / q, which avoids a cancelling
// subtraction. For t^2 - 5t + 6, disc is 1, q is 3, and the roots are 6 / 3 = 2 and 3. Equal roots
// are reported once. With |a| up to 1e-10 the equation counts as linear and c / q gives its one
// root.
uint32_t SolveQuadratic(double a, double b, double c, double out[2]) {
    const double disc = b * b - a * 4 * c;
    // Written as a negation so that a NaN discriminant also ends with no roots.
    if (!(disc >= 0)) return 0;
    const double q = -0.5 * (b + Sign(b) * std::sqrt(disc));
    const bool quadratic = std::fabs(a) > kDegeneracyLimit;
    if (quadratic) out[0] = q / a;
    if (std::fabs(q) <= kDegeneracyLimit) return quadratic ? 1 : 0;
    const double r = c / q;
    if (quadratic && r == out[0]) return 1;
    out[quadratic ? 1 : 0] = r;
    return quadratic ? 2 : 1;
}

uint32_t SolveCubic(double a, double b, double c, double d, double out[3]) {
    // Without a cubic term only the quadratic's roots exist; they fill the
    // array from its first slot so that every reported root is written.
    if (a == 0) return SolveQuadratic(b, c, d, out);
    const double u = b / a, v = c / a, w = d / a;
    const double Q = (u * u - 3 * v) / 9;
    const double R = ((2 * u * u - 9 * v) * u + 27 * w) / 54;
    const double A3 = u / 3;
    const double Q3 = Q * Q * Q;
    const double R2 = R * R;
    // Three distinct real roots, found by angles. For x^3 - 6x^2 + 11x - 6, Q is 1/3, R is 0 and
    // theta is a quarter turn, which gives 1, 2 and 3 in slots 0, 1 and 2.
    if (Q3 > R2) {
        const double theta = std::acos(R / std::sqrt(Q3));
        const double s = -2 * std::sqrt(std::fabs(Q));
        out[0] = s * std::cos(theta / 3) - A3;
        out[1] = s * std::cos((theta - kTwoPi) / 3) - A3;
        out[2] = s * std::cos((theta + kTwoPi) / 3) - A3;
        return 3;
    }
    // The root of the difference is added to |R| and the sign restored afterwards, so the two
    // never cancel. S is 0 for a triple root, where Q / S would divide by zero.
    const double z = std::sqrt(R2 - Q3) + std::fabs(R);
    const double S = -(SignedCubeRoot(z) * (R >= 0 ? 1.0 : -1.0));
    const double T = S == 0 ? 0 : Q / S;
    out[0] = T + S - A3;
    // S equal to T means a double root, and unlike SolveQuadratic it is listed twice: x^3 - 3x + 2
    // has S = T = -1 and returns -2, 1, 1.
    if (std::fabs(S - T) < kEps16) {
        out[1] = out[2] = -(S + A3);
        return 3;
    }
    return 1;
}

uint32_t SolveQuartic(double a, double b, double c, double d, double e, double out[4]) {
    if (a == 0) return SolveCubic(b, c, d, e, out);
    const double p1 = b / a, p2 = c / a, p3 = d / a, p4 = e / a;
    // The odd terms are negligible beside the even ones, so the quartic is a quadratic in x^2. x^4
    // - 5x^2 + 4 gives y = 4 and 1, hence 2, -2, 1, -1; a negative y adds no real root.
    if (SqrtHalvingEpsilon() * (std::fabs(p2) + std::fabs(p4)) > std::fabs(p1) + std::fabs(p3)) {
        // y^2 + p2 y + p4 with y = x^2; a root y = 0 gives the root x = 0 once.
        double y[2];
        const uint32_t ny = SolveQuadratic(1, p2, p4, y);
        uint32_t n = 0;
        for (uint32_t i = 0; i < ny; ++i) {
            if (y[i] > 0) {
                const double s = std::sqrt(y[i]);
                out[n++] = s;
                out[n++] = -s;
            } else if (y[i] == 0) {
                out[n++] = 0;
            }
        }
        return n;
    }
    // A zero constant term factors out the root 0.
    if (p4 == 0) {
        out[0] = 0;
        return 1 + SolveCubic(1, p1, p2, p3, out + 1);
    }
    // Packs the signs of the four coefficients into one number, p1 highest. Only p1 and p3 and p4
    // negative, for instance, is 8 + 2 + 1 = 11 and selects variant B.
    const uint32_t k =
        (p1 < 0 ? 8u : 0u) | (p2 < 0 ? 4u : 0u) | (p3 < 0 ? 2u : 0u) | (p4 < 0 ? 1u : 0u);
    switch (k) {
        case 1:
        case 2:
        case 5:
        case 8:
        case 11:
            return SolveQuarticByFactorsB(p1, p2, p3, p4, out);
        default:
            return SolveQuarticByFactorsA(p1, p2, p3, p4, out);
    }
}

double ResolventCubicRoot(double p, double q, double r) {
    const double H = HugeDouble();
    // Beyond the bound the squares and products below could overflow, so the dominant terms alone
    // give an approximate root.
    if (p > H || p < -H) return -p;
    if (q > H || q < -H) return q > 0 ? -r / q : -std::sqrt(-q);
    if (r > H || r < -H) return -SignedCubeRoot(r);
    const double p3 = p * kThird;
    if (p3 * p3 > H) return -p;
    // Shifting by p / 3 removes the square term and leaves t^3 + 3v t + s; p3 is subtracted again
    // from each result.
    const double s = (2 * p3 * p3 - q) * p3 + r;
    if (s > H || s < -H) return -p;
    const double v = q * kThird - p3 * p3;
    const double w = 2 * v;
    const double disc = w * w * v + s * s;
    if (disc >= 0) {
        const double z = s <= 0 ? std::sqrt(disc) - s : -s - std::sqrt(disc);
        const double u = SignedCubeRoot(0.5 * z);
        return u == 0 ? u - p3 : -v / u + u - p3;
    }
    if (v < 0) {
        const double m = std::sqrt(-v);
        // The ratio lies inside [-1, 1] in exact arithmetic; rounding must not
        // turn it into a NaN.
        const double ratio = std::clamp(-s / (2 * m * (-v)), -1.0, 1.0);
        const double k = std::cos(std::acos(ratio) * kThird);
        // Of three real roots, this returns the largest for negative p3 and the smallest
        // otherwise, so the shift always adds to the magnitude.
        if (p3 < 0) return 2 * m * k - p3;
        double g = 1 - k * k;
        if (g < 0) g = 0;
        return (-k - std::sqrt(g) * kSqrt3) * m - p3;
    }
    return SignedCubeRoot(s) - p3;
}

// The terms satisfy e^2 = x1, f^2 = x2 and e * f = -k / 2. One square root therefore fixes the
// other term by division, and where both come from roots, the sign of f is chosen to keep the
// product right.
bool QuarticFactorTerms(double a, double b, double c, double d, double y, double& e, double& f) {
    const double x1 = a * a * 0.25 - b - y;
    const double x2 = y * y * 0.25 - d;
    const double k = a * y * 0.5 + c;
    if (x1 < 0) {
        if (x2 < 0) return false;
        f = std::sqrt(x2);
        e = -k / (2 * f);
        return true;
    }
    if (x2 < 0) return false;
    const bool anyZero = a == 0 || y == 0 || c == 0;
    // Here a*y and c do not oppose each other, so k is accurate enough to divide by. The inner
    // tests then look for the square whose own terms all add.
    if (anyZero || Sign(a) * Sign(y) == Sign(c)) {
        if (b < 0 && y < 0 && x1 > 0) {
            e = std::sqrt(x1);
            f = -k / (2 * e);
            return true;
        }
        if (d < 0 && x2 > 0) {
            f = std::sqrt(x2);
            e = -k / (2 * f);
            return true;
        }
    }
    e = std::sqrt(x1);
    f = std::sqrt(x2);
    if (2 * c > -a * y) f = -f;
    return true;
}

namespace {

bool SameStrictSign(double u, double v) { return (u > 0 && v > 0) || (u < 0 && v < 0); }

// Each factor yields at most two roots, so out + n stays within four slots. A root shared by both
// factors appears twice.
uint32_t SolveFactors(double g1, double h1, double g2, double h2, double out[4]) {
    const uint32_t n = SolveQuadratic(1, g1, h1, out);
    return n + SolveQuadratic(1, g2, h2, out + n);
}

}  // namespace

// Factors are x^2 + g1 x + h1 and x^2 + g2 x + h2, with g1 * g2 = b + y and h1 * h2 = d. For x^4 -
// 10x^3 + 35x^2 - 50x + 24, y is -14, e is 2 and f is -5; that gives x^2 - 7x + 12 and x^2 - 3x +
// 2, and the roots 4, 3, 2, 1.
uint32_t SolveQuarticByFactorsA(double a, double b, double c, double d, double out[4]) {
    const double y = ResolventCubicRoot(b, a * c - 4 * d, (a * a - 4 * b) * d + c * c);
    double e = 0, f = 0;
    if (!QuarticFactorTerms(a, b, c, d, y, e, f)) return 0;
    double g1 = a / 2 + e, g2 = a / 2 - e;
    if (SameStrictSign(b, y) && e != 0) {
        if (a > 0)
            g2 = (y + b) / g1;
        else
            g1 = (y + b) / g2;
    }
    double h1 = f, h2 = 0;
    // Both constants are zero here, and the division in the other branches would be 0 / 0.
    if (y == 0 && f == 0) {
        h1 = h2 = 0;
    } else if (SameStrictSign(f, -y)) {
        h1 = f - y / 2;
        h2 = d / h1;
    } else {
        h2 = -y / 2 - f;
        h1 = d / h2;
    }
    return SolveFactors(g2, h2, g1, h1, out);
}

// Uses another resolvent than variant A: here g1 * g2 = y and h1 + h2 = b - y. The larger of each
// pair comes from a sum, the smaller from the product.
uint32_t SolveQuarticByFactorsB(double a, double b, double c, double d, double out[4]) {
    const double y = ResolventCubicRoot(-2 * b, b * b + a * c - 4 * d, (c - a * b) * c + a * a * d);
    const double m = b - y;
    const double x1 = a * a - 4 * y;
    const double x2 = m * m - 4 * d;
    if (x1 < 0 || x2 < 0) return 0;
    const double hh = m / 2;
    const double k = hh * a - c;
    const double G = d > 0 ? m * m + 4 * d : x2;
    double g = 0, h = 0;
    // Decides whether g or h is taken from a square root; the other follows from g * h = k / 2. A
    // zero root leaves it at 0 instead of dividing.
    if (y < 0 || G * x1 > (4 * y + a * a) * x2) {
        const double r = std::sqrt(x1);
        g = r / 2;
        h = r == 0 ? 0 : k / r;
    } else {
        const double r = std::sqrt(x2);
        h = r / 2;
        g = r == 0 ? 0 : k / r;
    }
    double h1 = hh + h, h2 = hh - h;
    const double hmax = std::max(std::fabs(h1), std::fabs(h2));
    if (SameStrictSign(hh, h))
        h2 = d / h1;
    else if (SameStrictSign(hh, -h))
        h1 = d / h2;
    // Rounding in the quotient must not push a term past the larger magnitude of the two sums.
    h2 = std::clamp(h2, -hmax, hmax);
    h1 = std::clamp(h1, -hmax, hmax);
    const double aa = a / 2;
    double g1 = g + aa, g2 = aa - g;
    const double gmax = std::max(std::fabs(g1), std::fabs(g2));
    if (SameStrictSign(aa, g))
        g2 = y / g1;
    else if (SameStrictSign(aa, -g))
        g1 = y / g2;
    g2 = std::clamp(g2, -gmax, gmax);
    g1 = std::clamp(g1, -gmax, gmax);
    return SolveFactors(g1, h1, g2, h2, out);
}

// Needs a nonzero a, since the bound divides by it. With no roots the answer is true.
bool CheckQuarticRoots(double a, double b, double c, double d, double e, const double* roots,
                       uint32_t n, double lo, double hi) {
    const double bound =
        1 + std::fabs(b / a) + std::fabs(c / a) + std::fabs(d / a) + std::fabs(e / a);
    const bool nested =
        Sign(a) == Sign(c) && Sign(a) == Sign(e) && Sign(b) != Sign(a) && Sign(d) != Sign(a);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = roots[i];
        if (!(lo < x && x < hi)) continue;
        const double value = nested ? (((a * x + b) * x + c) * x + d) * x + e
                                    : a * x * x * x * x + b * x * x * x + c * x * x + d * x + e;
        const double limit = std::fabs(x) > 1 ? x * x * bound : bound;
        // The floor of 0.001 decides until limit passes about 131; above that the tolerance grows
        // with it.
        const float tolerance = std::max(
            static_cast<float>(64 * kFloatEpsilon * std::max(std::fabs(limit), 1.0)), 0.001f);
        if (static_cast<float>(std::fabs(value)) > tolerance) return false;
    }
    return true;
}

}  // namespace ZEKRA
