/*
 * Keeps a list of line, quadratic and cubic edges, built from drawing calls, path text or a
 * converted cubic. Every edge goes through Append, which checks it, stores it and moves the
 * current point to its end. Relative coordinates depend on that current point, and closing depends
 * on the subpath start as well. Errors leave through Fail as a thrown pointer. The free functions
 * at the end raise quadratics to cubics and choose between a line and a curve by distance.
 */
#include "geometry/edge_list.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "frame/base/number_text.h"

namespace orvl {

using ZEKRA::Point;

namespace {

bool IsFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool IsFinite(const EdgeRecord& edge) {
    for (double v : edge.v)
        if (!std::isfinite(v)) return false;
    return true;
}

// Path commands by their index in "MmLlHhVvQqTtCcSsZz", lower case relative.
enum PathCommand : uint32_t {
    kMove,
    kLine,
    kHorizontal,
    kVertical,
    kQuad,
    kSmoothQuad,
    kCubic,
    kSmoothCubic,
    kClose
};

}  // namespace

EdgeRecord MakeLineEdge(Point from, Point to) {
    // The array holds the start in 0 and 1, the controls in 2 to 5 and the end in 6 and 7. The
    // quadratic and cubic makers build on this record and fill in the controls.
    EdgeRecord e;
    e.v[0] = from.x, e.v[1] = from.y, e.v[6] = to.x, e.v[7] = to.y;
    e.isLine = 1;
    e.isCubic = 0;
    return e;
}

EdgeRecord MakeQuadEdge(Point from, Point control, Point to) {
    EdgeRecord e = MakeLineEdge(from, to);
    e.v[2] = control.x, e.v[3] = control.y;
    e.isLine = 0;
    return e;
}

EdgeRecord MakeCubicEdge(Point from, Point c1, Point c2, Point to) {
    EdgeRecord e = MakeQuadEdge(from, c1, to);
    e.v[4] = c2.x, e.v[5] = c2.y;
    e.isCubic = 1;
    return e;
}

EdgeList::EdgeList() = default;

EdgeList::~EdgeList() { tag_ = 0; }

void EdgeList::Fail() {
    // The thrown pointer refers to the list's own error record, so a handler must read it while
    // the list still exists.
    FillRecord(&error_, ORVALIS_DOMAIN_EDGE_LIST, kInterfaceInvalidParam, ORVALIS_SEVERITY_FATAL);
    throw &error_;
}

void EdgeList::Reset() {
    // current_ and start_ keep their values, so a relative edge added before any move still counts
    // from the old point.
    edges_.clear();
    pendingStart_ = true;
}

Point EdgeList::Target(double x, double y, bool absolute) const {
    return absolute ? Point{x, y} : current_ + Point{x, y};
}

void EdgeList::Append(const EdgeRecord& edge) {
    // The check comes before the push, so a rejected edge leaves the list and the current point
    // unchanged.
    if (!IsFinite(edge) || edges_.size() >= std::numeric_limits<uint32_t>::max()) Fail();
    edges_.push_back(edge);
    current_ = edge.End();
    if (pendingStart_) {
        start_ = current_;
        pendingStart_ = false;
    }
}

void EdgeList::MoveTo(Point d, bool absolute, bool newSubpath) {
    // The first move after creation or BeginSubpath is absolute.
    const Point target = absolute || pendingStart_ ? d : current_ + d;
    if (!IsFinite(target)) Fail();
    current_ = target;
    // Without newSubpath a later move changes only the current point, and closing still returns to
    // the earlier start.
    if (pendingStart_ || newSubpath) start_ = target;
    pendingStart_ = false;
}

void EdgeList::MoveTo(double x, double y, bool absolute) { MoveTo(Point{x, y}, absolute, false); }

void EdgeList::LineTo(double x, double y, uint32_t kind, bool absolute) {
    Point target = Target(x, y, absolute);
    if (kind == 1) target.y = current_.y;
    if (kind == 2) target.x = current_.x;
    Append(MakeLineEdge(current_, target));
}

void EdgeList::QuadTo(double cx, double cy, double x, double y, bool isCurve, bool absolute) {
    const Point end = Target(x, y, absolute);
    if (isCurve)
        Append(MakeQuadEdge(current_, Target(cx, cy, absolute), end));
    else
        Append(MakeLineEdge(current_, end));
}

void EdgeList::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y,
                       bool isCubic, bool absolute) {
    const Point end = Target(x, y, absolute);
    const Point c2 = Target(c2x, c2y, absolute);
    if (isCubic)
        Append(MakeCubicEdge(current_, Target(c1x, c1y, absolute), c2, end));
    else
        Append(MakeQuadEdge(current_, c2, end));
}

void EdgeList::ClosePath(bool close) {
    if (!close || current_ == start_) return;
    Append(MakeLineEdge(current_, start_));
}

void EdgeList::ExecutePathCommand(uint32_t index, const double* a) {
    // The low bit of index marks a relative command and the rest selects it: 9 stands for q, since
    // 9 / 2 = 4 is kQuad and the low bit is set.
    const bool absolute = (index & 1) == 0;
    switch (static_cast<PathCommand>(index / 2)) {
        case kMove:  // every moveto starts a subpath of its own
            MoveTo(Point{a[0], a[1]}, absolute, true);
            break;
        case kLine:
        case kSmoothQuad:  // a straight edge; no control point is derived
            LineTo(a[0], a[1], 0, absolute);
            break;
        case kHorizontal:
            LineTo(a[0], 0, 1, absolute);
            break;
        case kVertical:
            LineTo(0, a[0], 2, absolute);
            break;
        case kQuad:
        case kSmoothCubic:  // the given control and end make a quadratic curve
            QuadTo(a[0], a[1], a[2], a[3], true, absolute);
            break;
        case kCubic:
            CubicTo(a[0], a[1], a[2], a[3], a[4], a[5], true, absolute);
            break;
        case kClose:
            ClosePath(true);
            break;
    }
}

void EdgeList::ParsePathData(const char* text) {
    Reset();
    if (text == nullptr || *text == '\0') return;
    const std::size_t end = std::strlen(text);
    std::size_t pos = 0;
    bool first = true;
    for (;;) {
        pos = SkipBlanks(text, pos, end, true);
        if (pos >= end) return;
        const char letter = text[pos++];
        if (first && letter != 'M' && letter != 'm') Fail();
        uint32_t index = 0, operands = 0;
        if (!LookupPathCommand(letter, index, operands) || operands > 6) Fail();
        for (;;) {
            double a[6] = {};
            for (uint32_t i = 0; i < operands; ++i)
                if (!ParseDecimalToken(text, pos, end, a[i])) Fail();
            ExecutePathCommand(index, a);
            first = false;
            if (operands == 0) break;
            // The look-ahead parses from a copy, so pos stays before the next operand group. In "m
            // 1 1 2 0" it finds the 2, index goes from 1 to 3, and the group becomes a relative
            // line from (1, 1) to (3, 1). A group that starts but lacks operands ends in Fail.
            std::size_t probe = pos;
            double next = 0;
            if (!ParseDecimalToken(text, probe, end, next)) break;
            // Numbers after a moveto are implicit linetos.
            if (index / 2 == kMove) index = 2 * kLine + (index & 1);
        }
    }
}

void EdgeList::AddCubicAsCurveEdges(const EdgeRecord& edge, double tolerance, uint32_t limit) {
    if (!IsFinite(edge) || !std::isfinite(tolerance) || !(tolerance > 0) || limit == 0 ||
        limit > kMaxCurvePieces)
        Fail();
    if (edge.isCubic == 0) {
        Append(edge);
        return;
    }
    // A cubic replaces the content of the list, whereas the branch above appends to it.
    Reset();
    current_ = edge.Start();
    OrvalisEdgeSink sink(*this);
    double result = tolerance;
    uint32_t count = limit;
    const double* v = edge.v;
    ZEKRA::ConvertCubicToCurveEdges(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                    ZEKRA::CurveEdgeParams{}, result, count, sink);
    // An edge rejected during the conversion throws past this line, so the previous value is kept.
    lastTolerance_ = result;
}

void OrvalisEdgeSink::AddLine(double x0, double y0, double x1, double y1) {
    list_.Append(MakeLineEdge({x0, y0}, {x1, y1}));
}

void OrvalisEdgeSink::AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) {
    list_.Append(MakeQuadEdge({x0, y0}, {cx, cy}, {x1, y1}));
}

uint32_t EdgeAsCubic(const EdgeRecord& edge, EdgeRecord& out) {
    if (edge.isLine != 0) return 4;
    if (edge.isCubic != 0) {
        out = edge;
        return 0;
    }
    const double* v = edge.v;
    out = edge;
    // Each cubic control lies two thirds of the way from an end to the quadratic's control: 0, 3,
    // 6 gives controls 2 and 4. out must be a different record from edge, because the second
    // assignment reads the control that the first would have overwritten.
    for (int axis = 0; axis < 2; ++axis) {
        out.v[2 + axis] = (2 * v[2 + axis]) / 3 + v[axis] / 3;
        out.v[4 + axis] = (2 * v[2 + axis]) / 3 + v[6 + axis] / 3;
    }
    out.isLine = 0;
    out.isCubic = 1;
    return 0;
}

double PointDistance(Point a, Point b) {
    const Point d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

double DistanceFromLine(Point r, Point a, Point b) {
    const Point ab = b - a;
    const double length2 = ZEKRA::Dot(ab, ab);
    if (length2 == 0) return PointDistance(r, a);
    // u is not clamped to the range from 0 to 1, so the distance is to the endless line through a
    // and b, not to the segment between them.
    const double u = ZEKRA::Dot(ab, r - a) / length2;
    return PointDistance(r, a + ab * u);
}

bool IsNearLine(Point r, Point a, Point b) { return DistanceFromLine(r, a, b) < 1.0; }

EdgeRecord BuildEdge(int32_t sx, int32_t sy, int32_t cx, int32_t cy, int32_t ex, int32_t ey) {
    const Point s{double(sx), double(sy)}, c{double(cx), double(cy)}, e{double(ex), double(ey)};
    // The test takes the end's distance from the line through control and start, not the control's
    // distance from the chord. For (0, 0), (50, 1), (100, 0) that is about 2, so a quadratic is
    // built with its control only 1 off the chord.
    return IsNearLine(e, c, s) ? MakeLineEdge(s, e) : MakeQuadEdge(s, c, e);
}

}  // namespace orvl
