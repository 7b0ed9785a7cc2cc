// An object over one edge list of suite 7.
//
// The class keeps one process-wide copy of the suite, loaded by the first
// construction (tried again while it fails). The constructor creates an
// edge list, which the object owns and releases. Reals go to the suite as
// the addresses of their values; a relative flag of 0 means absolute
// coordinates. Every operation returns the suite's answer; while the suite
// copy cannot be loaded no edge list exists and every operation returns the
// object's own record, preset to domain 5, code 1, severity 3.
#pragma once

#include <cstdint>

#include "client/handler_conventions.h"
#include "frame/error.h"
#include "frame/records/tagged_real.h"
#include "orvalis/edge_list_suite.h"

namespace orvl {

class COrvalisEdgeList {
public:
    COrvalisEdgeList();
    COrvalisEdgeList(const COrvalisEdgeList&) = delete;
    COrvalisEdgeList& operator=(const COrvalisEdgeList&) = delete;
    virtual ~COrvalisEdgeList();

    TRSError* MoveTo(const CKTReal& x, const CKTReal& y, uint32_t relative);
    TRSError* LineTo(const CKTReal& x, const CKTReal& y, uint32_t kind, uint32_t relative);
    TRSError* QuadTo(const CKTReal& cx, const CKTReal& cy, const CKTReal& x, const CKTReal& y,
                     bool isCurve, uint32_t relative);
    TRSError* CubicTo(const CKTReal& c1x, const CKTReal& c1y, const CKTReal& c2x,
                      const CKTReal& c2y, const CKTReal& x, const CKTReal& y, bool isCubic,
                      uint32_t relative);
    TRSError* ClosePath(bool close);
    TRSError* BeginSubpath();
    TRSError* ParsePathData(const char* text);
    TRSError* AddCubicAsCurveEdges(const OrvalisEdgeRecord& cubic, const CKTReal& tolerance);
    TRSError* AddCubicAsCurveEdgesLimited(const OrvalisEdgeRecord* cubic, uint32_t limit);
    // count is stored unless the suite answers a record whose code is not 0.
    TRSError* GetEdgeCount(uint32_t& count);
    TRSError* GetEdge(uint32_t index, OrvalisEdgeRecord* out);
    // result becomes the value (without text) unless the suite answers a
    // record whose code is not 0.
    TRSError* GetConversionResult(CKTReal& result);

    // Loads the suite copy (3 when it cannot) and returns the suite's answer.
    static uint32_t GetEdgeAsCubic(const OrvalisEdgeRecord* edge, OrvalisEdgeRecord* out);

    OrvalisEdgeList* Handle() const { return handle_; }

private:
    using Copy = SuiteCopy<OrvalisEdgeListSuite, ORVALIS_SUITE_EDGE_LIST>;
    static Copy& Suite();
    // 0, or 3 when the suite cannot be loaded.
    static uint32_t LoadSuite();
    // Calls the entry with the handle and the arguments, or answers the
    // object's record while the suite is not loaded.
    template <class Entry, class... Args>
    TRSError* Call(Entry entry, Args... args);

    OrvalisEdgeList* handle_ = nullptr;
    bool owns_ = false;
    vtrs::TRSError record_;
};

}  // namespace orvl
