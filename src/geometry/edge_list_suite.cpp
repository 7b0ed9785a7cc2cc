// Suite 7, the edge-list suite.
#include <cstddef>
#include <memory>

#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/static_records.h"
#include "frame/suites.h"
#include "geometry/edge_list.h"

namespace orvl {
namespace edges {
namespace {

using vtrs::TRSError;

// The host header publishes its own copy of the piece limit; the build stops if the two numbers
// drift apart.
static_assert(kMaxCurvePieces == ORVALIS_EDGE_LIST_MAX_PIECES);
// Host records are read and written in place, so their layout is pinned: an 8-byte first word, the
// number at offset 8, the text at 16.
static_assert(sizeof(OrvalisEdgeReal) == 24 && offsetof(OrvalisEdgeReal, value) == 8 &&
              offsetof(OrvalisEdgeReal, text) == 16);
// The flags follow eight coordinates of 24 bytes each, which puts them at offsets 192 and 193.
static_assert(offsetof(OrvalisEdgeRecord, isLine) == 8 * 24 &&
              offsetof(OrvalisEdgeRecord, isCubic) == 8 * 24 + 1);

// The error of a call that has no usable list to record it in.
[[noreturn]] void FailWithoutList() {
    throw StaticRecord<ORVALIS_DOMAIN_EDGE_LIST, kInterfaceInvalidParam, ORVALIS_SEVERITY_FATAL>();
}

// The list behind a handle; a null, released or foreign handle is refused
// without being read.
EdgeList& ListOf(OrvalisEdgeList* handle) {
    // The registry lookup has to come first: IsValid reads the tag out of the object, and for a
    // released handle that memory is already gone.
    if (!IsLiveHandle(handle, HandleKind::kEdgeList)) FailWithoutList();
    auto* list = reinterpret_cast<EdgeList*>(handle);
    if (!list->IsValid()) FailWithoutList();
    return *list;
}

// A null number is recorded as an error in the list itself, so callers must resolve the handle
// before they read any argument.
double Read(EdgeList& list, const double* value) {
    if (value == nullptr) list.Fail();
    return *value;
}

// Takes over just the number of each coordinate. The first word and the text are ignored, so a
// host that sets only the text does not change the edge.
EdgeRecord FromHost(const OrvalisEdgeRecord& host) {
    EdgeRecord edge;
    for (int i = 0; i < 8; ++i) edge.v[i] = host.coord[i].value;
    edge.isLine = host.isLine;
    edge.isCubic = host.isCubic;
    return edge;
}

// Writes values and flags; the texts become null and the first word of each
// coordinate stays the host's.
void ToHost(const EdgeRecord& edge, OrvalisEdgeRecord& host) {
    for (int i = 0; i < 8; ++i) {
        host.coord[i].value = edge.v[i];
        host.coord[i].text = nullptr;
    }
    host.isLine = edge.isLine;
    host.isCubic = edge.isCubic;
}

// Releasing null does nothing. The handle leaves the registry before the memory is freed, so a
// second release of it is refused by ListOf instead of deleting twice.
TRSError* ReleaseEdgeList(OrvalisEdgeList* handle) {
    if (handle == nullptr) return nullptr;
    EdgeList& list = ListOf(handle);
    UnregisterHandle(handle, HandleKind::kEdgeList);
    delete &list;
    return nullptr;
}

// The unique_ptr keeps ownership until registration has succeeded, so a throw there destroys the
// list. The host's pointer is written last and stays untouched on failure.
TRSError* CreateEdgeList(OrvalisEdgeList** out) {
    if (out == nullptr) FailWithoutList();
    auto list = std::make_unique<EdgeList>();
    auto* handle = reinterpret_cast<OrvalisEdgeList*>(list.get());
    RegisterHandle(handle, HandleKind::kEdgeList);
    list.release();
    *out = handle;
    return nullptr;
}

TRSError* ParsePathData(OrvalisEdgeList* handle, const char* text) {
    ListOf(handle).ParsePathData(text);
    return nullptr;
}

// Shared body of both conversion entries, which differ in what they fix: one sets the limit to 24
// and takes the tolerance, the other sets the tolerance to 0.1 and takes the limit.
TRSError* AddCubic(OrvalisEdgeList* handle, const OrvalisEdgeRecord* edge, double tolerance,
                   uint32_t limit) {
    EdgeList& list = ListOf(handle);
    if (edge == nullptr) list.Fail();
    list.AddCubicAsCurveEdges(FromHost(*edge), tolerance, limit);
    return nullptr;
}

TRSError* AddCubicAsCurveEdges(OrvalisEdgeList* handle, const OrvalisEdgeRecord* edge,
                               const double* tolerance) {
    return AddCubic(handle, edge, Read(ListOf(handle), tolerance), kDefaultCurvePieces);
}

TRSError* AddCubicAsCurveEdgesLimited(OrvalisEdgeList* handle, const OrvalisEdgeRecord* edge,
                                      uint32_t limit) {
    return AddCubic(handle, edge, kDefaultCurveTolerance, limit);
}

// Works without a list, so failure is a status and not an error record. The result is built in a
// local copy: out changes on status 0 alone, and edge and out may be the same record.
uint32_t GetEdgeAsCubic(const OrvalisEdgeRecord* edge, OrvalisEdgeRecord* out) {
    if (edge == nullptr || out == nullptr) return ORVALIS_EDGE_AS_CUBIC_FAILED;
    EdgeRecord cubic;
    const uint32_t status = EdgeAsCubic(FromHost(*edge), cubic);
    if (status == 0) ToHost(cubic, *out);
    return status;
}

TRSError* BeginSubpath(OrvalisEdgeList* handle) {
    ListOf(handle).BeginSubpath();
    return nullptr;
}

TRSError* EdgeMoveTo(OrvalisEdgeList* handle, const double* x, const double* y, uint32_t absolute) {
    EdgeList& list = ListOf(handle);
    // Both reads finish before MoveTo runs, so a null coordinate fails with the current point
    // unchanged. The other segment entries rely on the same order.
    list.MoveTo(Read(list, x), Read(list, y), absolute != 0);
    return nullptr;
}

TRSError* EdgeLineTo(OrvalisEdgeList* handle, const double* x, const double* y, uint32_t kind,
                     uint32_t absolute) {
    EdgeList& list = ListOf(handle);
    list.LineTo(Read(list, x), Read(list, y), kind, absolute != 0);
    return nullptr;
}

TRSError* EdgeQuadTo(OrvalisEdgeList* handle, const double* cx, const double* cy, const double* x,
                     const double* y, uint32_t isCurve, uint32_t absolute) {
    EdgeList& list = ListOf(handle);
    list.QuadTo(Read(list, cx), Read(list, cy), Read(list, x), Read(list, y), isCurve != 0,
                absolute != 0);
    return nullptr;
}

TRSError* EdgeCubicTo(OrvalisEdgeList* handle, const double* c1x, const double* c1y,
                      const double* c2x, const double* c2y, const double* x, const double* y,
                      uint32_t isCubic, uint32_t absolute) {
    EdgeList& list = ListOf(handle);
    list.CubicTo(Read(list, c1x), Read(list, c1y), Read(list, c2x), Read(list, c2y), Read(list, x),
                 Read(list, y), isCubic != 0, absolute != 0);
    return nullptr;
}

TRSError* EdgeClosePath(OrvalisEdgeList* handle, uint32_t close) {
    ListOf(handle).ClosePath(close != 0);
    return nullptr;
}

TRSError* GetEdgeCount(OrvalisEdgeList* handle, uint32_t* count) {
    EdgeList& list = ListOf(handle);
    if (count == nullptr) list.Fail();
    *count = static_cast<uint32_t>(list.Count());
    return nullptr;
}

TRSError* GetEdge(OrvalisEdgeList* handle, uint32_t index, OrvalisEdgeRecord* out) {
    EdgeList& list = ListOf(handle);
    // Valid indices run from 0 to Count() - 1; an empty list therefore refuses index 0 as well.
    if (out == nullptr || index >= list.Count()) list.Fail();
    ToHost(list.Edge(index), *out);
    return nullptr;
}

TRSError* GetConversionResult(OrvalisEdgeList* handle, double* result) {
    EdgeList& list = ListOf(handle);
    if (result == nullptr) list.Fail();
    *result = list.LastConversionTolerance();
    return nullptr;
}

// Entries returning a record get the core frame; GetEdgeAsCubic answers a
// status, 2 when anything escaped.
template <auto Body>
struct EdgeEntry;

// The return type of the body picks the frame. The primary template has no definition, so a body
// returning anything else does not compile.
template <typename... Args, TRSError* (*Body)(Args...)>
struct EdgeEntry<Body> : CoreFrame<Body> {};

template <typename... Args, uint32_t (*Body)(Args...)>
struct EdgeEntry<Body> : ValueFrameOr<Body, ORVALIS_EDGE_AS_CUBIC_FAILED> {};

}  // namespace
}  // namespace edges

namespace {

// suite_table.h reads these five macros, so they must be defined before the include. The entry
// macro maps a listed name to the framed Call of the function with that name in edges; renaming a
// function here means changing the list too.
#define ORVALIS_SUITE_LIST "orvalis/edge_list_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisEdgeListSuite
#define ORVALIS_SUITE_WORDS ORVALIS_EDGE_LIST_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kEdgeListSuite
#define ORVALIS_SUITE_ENTRY(name) &edges::EdgeEntry<&edges::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetEdgeListSuite() { return &kEdgeListSuite; }

}  // namespace orvl
