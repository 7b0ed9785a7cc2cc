/*
 * Checks the closed-form root solvers for polynomials up to degree four against equations whose
 * roots are known in advance. A solver fills the caller's array and returns how many slots it
 * wrote, so the tests look at the count before they trust the slots. Where the order of the roots
 * is part of the contract the array is compared as it stands; elsewhere Roots copies the counted
 * slots and Sorted puts them in ascending order. The last tests turn to the root checker and the
 * resolvent helper by evaluating polynomials.
 */
#include "geometry/root_solvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace ZEKRA;

std::vector<double> Roots(const double* r, uint32_t n) { return std::vector<double>(r, r + n); }

std::vector<double> Sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RootSolvers, CachedConstants) {
    // Exact comparison is right here: 2^-1024 is subnormal but still a power of two that a double
    // holds without rounding.
    EXPECT_EQ(TinyDouble(), std::ldexp(1.0, -1024));
    EXPECT_DOUBLE_EQ(HugeDouble(), 9.385465550959817e+153);
    EXPECT_DOUBLE_EQ(SqrtHalvingEpsilon(), 1.0536712127723509e-08);
}

TEST(RootSolvers, Quadratic) {
    double r[2] = {NAN, NAN};
    ASSERT_EQ(SolveQuadratic(0, 2, -4, r), 1u);  // linear
    EXPECT_EQ(r[0], 2);
    // x^2 - 2x + 1 has discriminant 4 - 4 = 0, and the quadratic reports its double root once.
    ASSERT_EQ(SolveQuadratic(1, -2, 1, r), 1u);  // double root, both forms agree
    EXPECT_EQ(r[0], 1);
    ASSERT_EQ(SolveQuadratic(1, -3, 2, r), 2u);
    EXPECT_EQ(Sorted(Roots(r, 2)), (std::vector<double>{1, 2}));
    EXPECT_EQ(SolveQuadratic(1, 0, 1, r), 0u);    // no real roots
    EXPECT_EQ(SolveQuadratic(NAN, 1, 1, r), 0u);  // not a number
    EXPECT_EQ(SolveQuadratic(0, 0, 1, r), 0u);    // constant
}

TEST(RootSolvers, CubicInTrigonometricOrder) {
    double r[3];
    ASSERT_EQ(SolveCubic(1, -6, 11, -6, r), 3u);
    EXPECT_NEAR(r[0], 1, 1e-12);
    EXPECT_NEAR(r[1], 2, 1e-12);
    EXPECT_NEAR(r[2], 3, 1e-12);
    ASSERT_EQ(SolveCubic(1, 0, 0, -8, r), 1u);
    EXPECT_NEAR(r[0], 2, 1e-12);
    // Unlike the quadratic, the cubic counts a double root twice: -1, 0 and 0 make three.
    ASSERT_EQ(SolveCubic(1, 1, 0, 0, r), 3u);  // x^2 (x + 1)
    const auto s = Sorted(Roots(r, 3));
    EXPECT_NEAR(s[0], -1, 1e-12);
    EXPECT_NEAR(s[1], 0, 1e-12);
    EXPECT_NEAR(s[2], 0, 1e-12);
}

TEST(RootSolvers, CubicWithoutCubicTermReportsOnlyWrittenRoots) {
    // NaN compares unequal to everything, so a slot that is counted but never written fails the
    // comparison below.
    double r[3] = {NAN, NAN, NAN};
    ASSERT_EQ(SolveCubic(0, 1, -3, 2, r), 2u);
    EXPECT_EQ(Sorted(Roots(r, 2)), (std::vector<double>{1, 2}));
    ASSERT_EQ(SolveCubic(0, 0, 2, -4, r), 1u);
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(SolveCubic(0, 0, 0, 1, r), 0u);
}

TEST(RootSolvers, QuarticBiquadraticOrder) {
    double r[4];
    ASSERT_EQ(SolveQuartic(1, 0, -5, 0, 4, r), 4u);
    // With y = x^2 the equation is y^2 - 5y + 4 = 0, so y is 4 or 1. The larger y comes first, and
    // each gives its positive root before its negative one.
    EXPECT_EQ(Roots(r, 4), (std::vector<double>{2, -2, 1, -1}));
}

TEST(RootSolvers, QuarticKeepsTheRootZero) {
    double r[4];
    // x^4 - x^2 = x^2 (x - 1)(x + 1): the biquadratic path.
    uint32_t n = SolveQuartic(1, 0, -1, 0, 0, r);
    // The double root at zero appears once here, since the expected vector has three elements.
    EXPECT_EQ(Sorted(Roots(r, n)), (std::vector<double>{-1, 0, 1}));
    // x^4 - 2x^3 - x^2 + 2x = x (x - 1)(x + 1)(x - 2): the factor path.
    n = SolveQuartic(1, -2, -1, 2, 0, r);
    ASSERT_EQ(n, 4u);
    const auto s = Sorted(Roots(r, n));
    const double expected[] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], expected[i], 1e-9);
    // 3x^4 = 0.
    n = SolveQuartic(3, 0, 0, 0, 0, r);
    // How often the fourfold root is repeated is left open; at least one slot must be filled, and
    // the filled ones must be zero.
    ASSERT_GE(n, 1u);
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(r[i], 0);
}

TEST(RootSolvers, QuarticWithLeadingZeroIsTheCubic) {
    double r[4];
    ASSERT_EQ(SolveQuartic(0, 1, -6, 11, -6, r), 3u);
    EXPECT_NEAR(r[0], 1, 1e-12);
}

// Quartics built from four distinct real roots, of every sign pattern: every
// root comes back, and every reported value is a root.
TEST(RootSolvers, QuarticsFromKnownRoots) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pick(-10, 10);
    int checked = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        double z[4];
        for (double& v : z) v = pick(rng);
        std::sort(z, z + 4);
        // Roots that nearly coincide react strongly to rounding in the coefficients, so the count
        // of four and the 1e-6 tolerance are asked only where neighbours lie at least 0.5 apart.
        if (z[1] - z[0] < 0.5 || z[2] - z[1] < 0.5 || z[3] - z[2] < 0.5) continue;
        const double a = 2.0;
        // Coefficients follow from expanding a(x - z0)(x - z1)(x - z2)(x - z3). Roots 1, 2, 3, 4
        // with a = 2 would give b = -20, c = 70, d = -100 and e = 48.
        const double b = -a * (z[0] + z[1] + z[2] + z[3]);
        const double c =
            a * (z[0] * z[1] + z[0] * z[2] + z[0] * z[3] + z[1] * z[2] + z[1] * z[3] + z[2] * z[3]);
        const double d = -a * (z[0] * z[1] * z[2] + z[0] * z[1] * z[3] + z[0] * z[2] * z[3] +
                               z[1] * z[2] * z[3]);
        const double e = a * z[0] * z[1] * z[2] * z[3];
        double r[4];
        const uint32_t n = SolveQuartic(a, b, c, d, e, r);
        ASSERT_EQ(n, 4u) << trial;
        const auto s = Sorted(Roots(r, n));
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], z[i], 1e-6) << trial;
        EXPECT_TRUE(CheckQuarticRoots(a, b, c, d, e, r, n, -1e9, 1e9)) << trial;
        ++checked;
    }
    // Guards against a filter that skips nearly all trials and lets the loop pass without testing
    // anything.
    EXPECT_GT(checked, 500);
}

TEST(RootSolvers, CheckQuarticRootsRejectsANonRootInsideTheRange) {
    const double roots[] = {1, 5};
    // (x - 1)(x + 1)(x^2 + 1) = x^4 - 1
    EXPECT_TRUE(CheckQuarticRoots(1, 0, 0, 0, -1, roots, 1, 0, 2));
    // At 5 the polynomial is 625 - 1 = 624, and the range 0 to 10 includes that value, so the
    // check fails.
    EXPECT_FALSE(CheckQuarticRoots(1, 0, 0, 0, -1, roots, 2, 0, 10));
    EXPECT_TRUE(CheckQuarticRoots(1, 0, 0, 0, -1, roots, 2, 0, 4));  // 5 lies outside
    EXPECT_TRUE(CheckQuarticRoots(1, 0, 0, 0, -1, roots, 0, 0, 10));
}

TEST(RootSolvers, ResolventCubicRootIsARoot) {
    const double cases[][3] = {{-6, 11, -6}, {0, 0, -8}, {1, 1, 1}, {3, -4, -12}, {0, -3, 1}};
    for (const auto& c : cases) {
        const double x = ResolventCubicRoot(c[0], c[1], c[2]);
        // Horner evaluation of the monic cubic x^3 + c0 x^2 + c1 x + c2 at the returned value.
        EXPECT_NEAR(((x + c[0]) * x + c[1]) * x + c[2], 0, 1e-9) << c[0] << " " << c[1];
    }
    // Squaring 1e200 overflows a double, yet x^3 + 1e200 x^2 has the exact root -1e200.
    EXPECT_EQ(ResolventCubicRoot(1e200, 0, 0), -1e200);  // overflow guard
}

}  // namespace
