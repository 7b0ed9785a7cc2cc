// Edge lists: ordered shape edges built segment by segment, from path-data
// text, or by converting one cubic into quadratic curve edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/error.h"
#include "geometry/curve_edges.h"
#include "geometry/curve_point.h"

namespace orvl {

// One edge: p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y and the kind.
//   straight edge: isLine 1, p0 start, p3 end
//   quadratic:     isLine 0, isCubic 0, p0 start, p1 control, p3 end
//   cubic:         isCubic 1, p0 start, p1 and p2 controls, p3 end
struct EdgeRecord {
    double v[8] = {};
    uint8_t isLine = 1;
    uint8_t isCubic = 0;

    ZEKRA::Point Start() const { return {v[0], v[1]}; }
    ZEKRA::Point End() const { return {v[6], v[7]}; }
};

EdgeRecord MakeLineEdge(ZEKRA::Point from, ZEKRA::Point to);
EdgeRecord MakeQuadEdge(ZEKRA::Point from, ZEKRA::Point control, ZEKRA::Point to);
EdgeRecord MakeCubicEdge(ZEKRA::Point from, ZEKRA::Point c1, ZEKRA::Point c2, ZEKRA::Point to);

// The most pieces a limited cubic conversion accepts.
inline constexpr uint32_t kMaxCurvePieces = 4096;
// The piece limit and tolerance of the two conversion entries.
inline constexpr uint32_t kDefaultCurvePieces = 24;
inline constexpr double kDefaultCurveTolerance = 0.1;

class EdgeList {
public:
    EdgeList();
    ~EdgeList();
    EdgeList(const EdgeList&) = delete;
    EdgeList& operator=(const EdgeList&) = delete;

    // False for a pointer that is not a live list made here.
    bool IsValid() const { return tag_ == kTag; }

    // Fills the list's record with the edge-list error (domain 5, code 4,
    // severity 3) and throws its address.
    [[noreturn]] void Fail();

    // Segment operations. absolute false means relative to the current point.
    void BeginSubpath() { pendingStart_ = true; }
    void MoveTo(double x, double y, bool absolute);
    // kind 1 keeps the current y, kind 2 the current x.
    void LineTo(double x, double y, uint32_t kind, bool absolute);
    void QuadTo(double cx, double cy, double x, double y, bool isCurve, bool absolute);
    void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y, bool isCubic,
                 bool absolute);
    void ClosePath(bool close);

    // Replaces the edges by those of the path-data text; null or empty text
    // leaves the list empty.
    void ParsePathData(const char* text);

    // A cubic record replaces the edges by its conversion; any other record
    // is appended as it is.
    void AddCubicAsCurveEdges(const EdgeRecord& edge, double tolerance, uint32_t limit);

    // Appends by the appending rule: the end becomes the current point and,
    // while a subpath start is pending, the subpath start.
    void Append(const EdgeRecord& edge);

    std::size_t Count() const { return edges_.size(); }
    const EdgeRecord& Edge(std::size_t index) const { return edges_[index]; }
    double LastConversionTolerance() const { return lastTolerance_; }
    ZEKRA::Point CurrentPoint() const { return current_; }
    ZEKRA::Point SubpathStart() const { return start_; }

private:
    static constexpr uint64_t kTag = 0x4C45474445564C4FULL;

    void Reset();
    void MoveTo(ZEKRA::Point d, bool absolute, bool newSubpath);
    ZEKRA::Point Target(double x, double y, bool absolute) const;
    void ExecutePathCommand(uint32_t index, const double* a);

    uint64_t tag_ = kTag;
    vtrs::TRSError error_;
    std::vector<EdgeRecord> edges_;
    ZEKRA::Point current_;
    ZEKRA::Point start_;
    bool pendingStart_ = true;
    double lastTolerance_ = 0;
};

// Collects the edges of a conversion into an edge list.
class OrvalisEdgeSink final : public ZEKRA::sEdgeListSink {
public:
    explicit OrvalisEdgeSink(EdgeList& list) : list_(list) {}
    virtual ~OrvalisEdgeSink() = default;
    void AddLine(double x0, double y0, double x1, double y1) override;
    void AddQuad(double x0, double y0, double cx, double cy, double x1, double y1) override;

private:
    EdgeList& list_;
};

// The cubic form of an edge: 0, or 4 for a straight edge (out untouched).
uint32_t EdgeAsCubic(const EdgeRecord& edge, EdgeRecord& out);

// Geometry beside the edge records.
double PointDistance(ZEKRA::Point a, ZEKRA::Point b);
// Distance of r from the unbounded line through a and b (from a itself when
// a and b coincide).
double DistanceFromLine(ZEKRA::Point r, ZEKRA::Point a, ZEKRA::Point b);
bool IsNearLine(ZEKRA::Point r, ZEKRA::Point a, ZEKRA::Point b);
// A straight edge start to end when the end lies within 1.0 of the line
// through the control and the start, else the quadratic curve.
EdgeRecord BuildEdge(int32_t sx, int32_t sy, int32_t cx, int32_t cy, int32_t ex, int32_t ey);

}  // namespace orvl
