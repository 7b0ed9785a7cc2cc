// The edge conversion next to an independent reference: the quadratic
// splines of the fontTools cu2qu module for the same cubics. The piece
// counts are written to cu2qu_comparison.txt in the working directory.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "curve_sampling.h"

namespace {

using geomtest::Piece;
using ZEKRA::Cubic;
using ZEKRA::Point;

// Single quotes make the shell take spaces and characters such as $ literally.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The first interpreter that can import the reference module, or "".
std::string FindReferencePython() {
    // Tried in order: the interpreter configured for the build, the usual system path, then
    // whatever the search path finds.
    const std::string candidates[] = {ORVALIS_PYTHON, "/usr/bin/python3", "python3"};
    for (const std::string& python : candidates) {
        // The configured name may be an empty string, which cannot be run.
        if (python.empty()) continue;
        // The probe's output is discarded because only the exit status matters: 0 means that the
        // import worked.
        const std::string probe = Quote(python) + " -c 'import fontTools.cu2qu' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

std::string Number(double v) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so the reference works on identical input whatever the locale. Such text fits in 32
    // characters, and r.ptr marks its end because no terminator is written.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A cu2qu spline (start, off-curve points, end) as quadratic pieces.
std::vector<Piece> SplinePieces(const std::vector<Point>& pts) {
    std::vector<Piece> pieces;
    // Needs at least the start and the end point. There is one piece for each off-curve point, so
    // two points alone give none.
    const size_t off = pts.size() - 2;
    Point start = pts[0];
    for (size_t i = 1; i <= off; ++i) {
        // Neighbouring off-curve points imply a join halfway between them. Points S, A, B, E give
        // the pieces S, A, mid(A, B) and mid(A, B), B, E.
        const Point end = i == off ? pts.back() : ZEKRA::Midpoint(pts[i], pts[i + 1]);
        pieces.push_back({Piece::kQuad, start, pts[i], {}, end});
        start = end;
    }
    return pieces;
}

// Totals for one tolerance over all the cubics. Each cubic adds to exactly one of oursMore, equal
// and oursFewer, while referenceWorst covers just the first 100 cubics.
struct Tally {
    long ours = 0, reference = 0, oursMore = 0, equal = 0, oursFewer = 0;
    int oursMax = 0, referenceMax = 0;
    double referenceWorst = 0;
};

TEST(Cu2quComparison, PieceCountsNextToTheReference) {
    const std::string python = FindReferencePython();
    if (python.empty()) GTEST_SKIP() << "python3 with fontTools is not available";

    const std::vector<Cubic> cubics = geomtest::RandomCubics(1000);
    const std::string dir = ::testing::TempDir();
    const std::string input = dir + "orvalis_cu2qu_in.txt", output = dir + "orvalis_cu2qu_out.txt";
    {
        // The stream lives in its own block so that it is flushed and closed before the child
        // process opens the file.
        std::ofstream in(input);
        for (const Cubic& c : cubics) {
            for (const Point& p : c.p) in << Number(p.x) << ' ' << Number(p.y) << ' ';
            in << '\n';
        }
    }
    std::string command = Quote(python) + " " +
                          Quote(ORVALIS_TEST_DATA "/geometry/cu2qu_reference.py") + " " +
                          Quote(input) + " " + Quote(output);
    // The tolerances follow the file names in table order; the reading loop below relies on the
    // same order.
    for (double tol : geomtest::kTestTolerances) command += " " + Number(tol);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream out(output);
    Tally tally[std::size(geomtest::kTestTolerances)];
    for (size_t i = 0; i < cubics.size(); ++i) {
        // The output holds one line for each pair, with all tolerances of a cubic before the next
        // cubic, so every pass must consume exactly one line.
        for (size_t k = 0; k < std::size(geomtest::kTestTolerances); ++k) {
            const double tol = geomtest::kTestTolerances[k];
            std::string line;
            ASSERT_TRUE(std::getline(out, line)) << i;
            std::istringstream fields(line);
            int referenceCount = 0;
            fields >> referenceCount;
            std::vector<Point> pts;
            for (Point p; fields >> p.x >> p.y;) pts.push_back(p);
            // A spline of n quadratics has n off-curve points plus its two ends, so a mismatch
            // means a damaged or misread line.
            ASSERT_EQ(pts.size(), size_t(referenceCount) + 2) << line;

            geomtest::RecordingEdgeSink sink;
            // The conversion takes tolerance and piece limit by reference and overwrites them with
            // what it reached, so each call needs fresh copies.
            double t = tol;
            uint32_t count = 24;
            const Cubic& c = cubics[i];
            ZEKRA::ConvertCubicToCurveEdges(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x,
                                            c.p[2].y, c.p[3].x, c.p[3].y, ZEKRA::CurveEdgeParams{},
                                            t, count, sink);
            const int ours = int(sink.pieces.size());
            Tally& s = tally[k];
            s.ours += ours;
            s.reference += referenceCount;
            s.oursMax = std::max(s.oursMax, ours);
            s.referenceMax = std::max(s.referenceMax, referenceCount);
            (ours > referenceCount ? s.oursMore : ours == referenceCount ? s.equal : s.oursFewer)++;
            // The measure that checks the edges also finds the reference within
            // its tolerance.
            if (i < 100) {
                const double d = geomtest::SampledDistance(c, SplinePieces(pts));
                s.referenceWorst = std::max(s.referenceWorst, d);
                EXPECT_LE(d, tol * (1 + 1e-6)) << i;
            }
        }
    }

    std::ostringstream report;
    report << "tolerance  pieces(ours)  pieces(cu2qu)  mean(ours)  mean(cu2qu)  ratio  "
              "max(ours)  max(cu2qu)  ours>cu2qu  equal  ours<cu2qu\n";
    for (size_t k = 0; k < std::size(geomtest::kTestTolerances); ++k) {
        const Tally& s = tally[k];
        char row[256];
        // The divisor 1000.0 is the number of cubics requested above; the two must change
        // together.
        std::snprintf(row, sizeof row,
                      "%9.2f  %12ld  %13ld  %10.3f  %11.3f  %5.3f  %9d  %10d  %10ld  %5ld  %10ld\n",
                      geomtest::kTestTolerances[k], s.ours, s.reference, s.ours / 1000.0,
                      s.reference / 1000.0, double(s.ours) / double(s.reference), s.oursMax,
                      s.referenceMax, s.oursMore, s.equal, s.oursFewer);
        report << row;
    }
    std::ofstream("cu2qu_comparison.txt") << report.str();
    std::printf("%s", report.str().c_str());
    // An earlier fatal assertion returns before this point and leaves both files in place.
    std::remove(input.c_str());
    std::remove(output.c_str());
}

}  // namespace
