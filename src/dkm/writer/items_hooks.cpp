// The named hooks of the script, ease, sound-envelope and IK rows.
#include <algorithm>

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/rows_ik.h"
#include "dkm/writer/rows_scripts_eases.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl::dkm_item_hooks {
namespace {

constexpr uint32_t kFrameId = DKMElementId("DOMFrame");

// The IK node's points: x, y argument numbers.
constexpr uint8_t kLocation = 4;
constexpr uint8_t kPoint = 26;

bool InRange(int32_t c) { return c >= -kDKMMaxFixedCoordinate && c <= kDKMMaxFixedCoordinate; }
int32_t Clamped(int32_t c) { return std::clamp(c, -kDKMMaxFixedCoordinate, kDKMMaxFixedCoordinate); }

FixedPoint PointAt(const DKMRowContext& call, uint8_t x) {
    return FixedPoint{call.Arg<int32_t>(x), call.Arg<int32_t>(static_cast<uint8_t>(x + 1))};
}

// Writes a point whose clamp warning was recorded before: clamped here, it
// is in range for the point writer, which then records nothing more.
void WriteClampedPoint(DKMRowContext& call, const char* name, uint8_t x) {
    const FixedPoint given = PointAt(call, x);
    const FixedPoint p{Clamped(given.x), Clamped(given.y)};
    constexpr FixedPoint kOrigin{};
    WriteDKMPointAttribute(call.writer, name, p, &kOrigin);
}

}  // namespace

void RequireFrameParent(DKMRowContext& call) {
    const ElementRecord* top = TopOpenElement(call.writer);
    CheckWriterCondition(top != nullptr && top->id == kFrameId, call.writer, kCodeWrongChild);
}

void ResetEnvelopePoints(DKMRowContext& call) { call.writer.envelopePointCount = 0; }

void CountEnvelopePoint(DKMRowContext& call) {
    OrvalisDKMWriterData& w = call.writer;
    CheckWriterCondition(w.envelopePointCount < kDKMMaxEnvelopePoints, w, kCodeWrongChild);
    ++w.envelopePointCount;
}

void RecordIKNodePointClamps(DKMRowContext& call) {
    for (const uint8_t x : {kLocation, kPoint}) {
        const FixedPoint p = PointAt(call, x);
        if (!InRange(p.x) || !InRange(p.y)) RecordClampWarning(call.writer);
    }
}

void WriteIKNodeLocation(DKMRowContext& call) {
    WriteClampedPoint(call, dkm_ik::kNode("location"), kLocation);
}

void WriteIKNodePoint(DKMRowContext& call) {
    WriteClampedPoint(call, dkm_ik::kNode("point"), kPoint);
}

}  // namespace orvl::dkm_item_hooks
