/*
 * Wraps one edge list of the writer's suite in an object: the constructor creates the list, the
 * path and query methods work on it, and the destructor releases it. Objects share one copy of the
 * suite's function table, while the handle, the ownership flag and a ready-made error record
 * belong to each object. Member calls on the handle go through Call, which picks the table entry
 * and puts the handle first. GetEdgeAsCubic needs no handle and goes to the table directly.
 */
#include "client/edge_list_client.h"

namespace orvl {
namespace {

constexpr uint32_t kInvalidInitialization = 3;

// The suite's flag is the inverse of the caller's: relative 0 gives 1, and any other value, such
// as 1 or 2, gives 0.
uint32_t Absolute(uint32_t relative) { return relative == 0 ? 1u : 0u; }
uint32_t Flag(bool value) { return value ? 1u : 0u; }

// A non-null answer whose code is 0 does not count as a refusal, so the getters still store their
// result then.
bool RefusedWithCode(const TRSError* answer) { return answer != nullptr && answer->code != 0; }

}  // namespace

COrvalisEdgeList::Copy& COrvalisEdgeList::Suite() {
    // constinit makes the compiler reject a copy that would need construction at run time.
    static constinit Copy copy;
    return copy;
}

uint32_t COrvalisEdgeList::LoadSuite() {
    return Suite().Load() == ORVALIS_OK ? 0u : kInvalidInitialization;
}

COrvalisEdgeList::COrvalisEdgeList() {
    if (!Suite().loaded()) LoadSuite();
    // The record is filled before the early return below because Call answers with it for as long
    // as the suite is not loaded.
    record_.ClearError();
    record_.domain = ORVALIS_DOMAIN_EDGE_LIST;
    record_.code = 1;
    record_.severity = ORVALIS_SEVERITY_FATAL;
    if (!Suite().loaded()) return;
    // A null answer means success; only then does the destructor have a list to release.
    owns_ = Suite()->CreateEdgeList(&handle_) == nullptr;
    if (!owns_) handle_ = nullptr;
}

COrvalisEdgeList::~COrvalisEdgeList() {
    if (owns_) Suite()->ReleaseEdgeList(handle_);
}

template <class Entry, class... Args>
TRSError* COrvalisEdgeList::Call(Entry entry, Args... args) {
    // Checked on every call, since the constructor can finish without a loaded table.
    if (!Suite().loaded()) return vtrs::ToHost(&record_);
    return (Suite().get()->*entry)(handle_, args...);
}

TRSError* COrvalisEdgeList::MoveTo(const CKTReal& x, const CKTReal& y, uint32_t relative) {
    return Call(&OrvalisEdgeListSuite::EdgeMoveTo, x.GetValuePtr(), y.GetValuePtr(),
                Absolute(relative));
}

TRSError* COrvalisEdgeList::LineTo(const CKTReal& x, const CKTReal& y, uint32_t kind,
                                   uint32_t relative) {
    return Call(&OrvalisEdgeListSuite::EdgeLineTo, x.GetValuePtr(), y.GetValuePtr(), kind,
                Absolute(relative));
}

TRSError* COrvalisEdgeList::QuadTo(const CKTReal& cx, const CKTReal& cy, const CKTReal& x,
                                   const CKTReal& y, bool isCurve, uint32_t relative) {
    return Call(&OrvalisEdgeListSuite::EdgeQuadTo, cx.GetValuePtr(), cy.GetValuePtr(),
                x.GetValuePtr(), y.GetValuePtr(), Flag(isCurve), Absolute(relative));
}

TRSError* COrvalisEdgeList::CubicTo(const CKTReal& c1x, const CKTReal& c1y, const CKTReal& c2x,
                                    const CKTReal& c2y, const CKTReal& x, const CKTReal& y,
                                    bool isCubic, uint32_t relative) {
    return Call(&OrvalisEdgeListSuite::EdgeCubicTo, c1x.GetValuePtr(), c1y.GetValuePtr(),
                c2x.GetValuePtr(), c2y.GetValuePtr(), x.GetValuePtr(), y.GetValuePtr(),
                Flag(isCubic), Absolute(relative));
}

TRSError* COrvalisEdgeList::ClosePath(bool close) {
    return Call(&OrvalisEdgeListSuite::EdgeClosePath, Flag(close));
}

TRSError* COrvalisEdgeList::BeginSubpath() { return Call(&OrvalisEdgeListSuite::BeginSubpath); }

TRSError* COrvalisEdgeList::ParsePathData(const char* text) {
    return Call(&OrvalisEdgeListSuite::ParsePathData, text);
}

TRSError* COrvalisEdgeList::AddCubicAsCurveEdges(const OrvalisEdgeRecord& cubic,
                                                 const CKTReal& tolerance) {
    return Call(&OrvalisEdgeListSuite::AddCubicAsCurveEdges, &cubic, tolerance.GetValuePtr());
}

TRSError* COrvalisEdgeList::AddCubicAsCurveEdgesLimited(const OrvalisEdgeRecord* cubic,
                                                        uint32_t limit) {
    return Call(&OrvalisEdgeListSuite::AddCubicAsCurveEdgesLimited, cubic, limit);
}

TRSError* COrvalisEdgeList::GetEdgeCount(uint32_t& count) {
    // The suite writes to a local, so a refused call leaves the caller's count unchanged.
    uint32_t value = 0;
    TRSError* answer = Call(&OrvalisEdgeListSuite::GetEdgeCount, &value);
    if (!RefusedWithCode(answer)) count = value;
    return answer;
}

TRSError* COrvalisEdgeList::GetEdge(uint32_t index, OrvalisEdgeRecord* out) {
    return Call(&OrvalisEdgeListSuite::GetEdge, index, out);
}

TRSError* COrvalisEdgeList::GetConversionResult(CKTReal& result) {
    double value = 0;
    TRSError* answer = Call(&OrvalisEdgeListSuite::GetConversionResult, &value);
    if (!RefusedWithCode(answer)) result = CKTReal(value);
    return answer;
}

uint32_t COrvalisEdgeList::GetEdgeAsCubic(const OrvalisEdgeRecord* edge, OrvalisEdgeRecord* out) {
    // Loads here because no object's constructor need have run; a failed load returns 3, otherwise
    // the suite's own status is returned.
    if (const uint32_t status = LoadSuite(); status != ORVALIS_OK) return status;
    return Suite()->GetEdgeAsCubic(edge, out);
}

}  // namespace orvl
