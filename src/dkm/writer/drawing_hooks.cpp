/*
 * Keeps running child counts in the writer context, tests them when a parent ends, and prepares
 * the argument words for a solid stroke's group. A begin or reset hook zeroes a count, a child
 * hook raises it and an end hook compares it with a minimum, so the hooks depend on running in
 * that order. The solid stroke pair checks the weight before anything is written and hands a group
 * a changed copy of the call's words.
 */
#include "dkm/writer/drawing_hooks.h"

#include <algorithm>
#include <limits>

#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_row_engine.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/context/writer_errors.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl::dkm_hooks {
namespace {

void Raise(uint32_t& count) {
    if (count != std::numeric_limits<uint32_t>::max()) ++count;
}

void RequireAtLeast(OrvalisDKMWriterData& w, uint32_t count, uint32_t least) {
    CheckWriterCondition(count >= least, w, kCodeRequiredChildMissing);
}

}  // namespace

void BeginGradientEntries(DKMRowContext& call) {
    call.writer.gradientOpen = 1;
    call.writer.gradientEntryCount = 0;
}

void AdmitGradientEntry(DKMRowContext& call) {
    const OrvalisDKMWriterData& w = call.writer;
    // With the gradient flag off, a count left by earlier entries is ignored. With it on, the
    // fifteenth entry finds a count of 14 and passes, while the sixteenth finds 15 and is refused.
    CheckWriterCondition(w.gradientOpen == 0 || w.gradientEntryCount < kDKMMostGradientEntries,
                         call.writer, kCodeWrongChild);
}

// Entries outside a gradient (those of a gradient swatch) are counted too:
// the next gradient start resets the count.
void CountGradientEntry(DKMRowContext& call) { Raise(call.writer.gradientEntryCount); }

void EndGradientEntries(DKMRowContext& call) {
    RequireAtLeast(call.writer, call.writer.gradientEntryCount, kDKMLeastGradientEntries);
    call.writer.gradientOpen = 0;
}

void ResetEasePoints(DKMRowContext& call) { call.writer.pointCount = 0; }
void CountEasePoint(DKMRowContext& call) { Raise(call.writer.pointCount); }
void RequireEasePoints(DKMRowContext& call) {
    RequireAtLeast(call.writer, call.writer.pointCount, kDKMLeastEasePoints);
}

void ResetWidthMarkers(DKMRowContext& call) { call.writer.widthPointCount = 0; }
void CountWidthMarker(DKMRowContext& call) { Raise(call.writer.widthPointCount); }
void RequireWidthMarkers(DKMRowContext& call) {
    RequireAtLeast(call.writer, call.writer.widthPointCount, kDKMLeastWidthMarkers);
}

namespace {
constexpr uint8_t kSolidStrokeArgs = 8;
constexpr uint8_t kWeightArg = 1;
constexpr uint8_t kSolidStyleArg = 8;
constexpr int32_t kHairline = IndexOf(DKMSolidStyleName, "hairline");
constexpr DKMGroupCall kStroke = GroupRun(kDKMStrokeGroup, 1, 7);
constexpr DKMGroupCall kHairlineStroke = GroupRun(kDKMThinStrokeGroup, 1, 7);
}  // namespace

void RequireSolidStrokeWeight(DKMRowContext& call) {
    if (call.Arg<const TaggedReal*>(kWeightArg) == nullptr) ThrowError(kCodeUnknownWriterError);
}

void SolidStrokeGroup(DKMRowContext& call) {
    RequireSolidStrokeWeight(call);
    // The words hold this local's address, so it must live until RunDKMGroup returns.
    const TaggedReal weight{call.Arg<const TaggedReal*>(kWeightArg)->value, 0, 0, nullptr};
    uint64_t words[kSolidStrokeArgs + 1];
    // Nine words are copied, slots 0 to 8, because argument numbers index the array directly; the
    // copy lets slot 1 point at the local weight without changing the caller's words.
    std::copy(call.args, call.args + kSolidStrokeArgs + 1, words);
    words[kWeightArg] = DKMArgWord(&weight);
    const bool hairline = call.Arg<int32_t>(kSolidStyleArg) == kHairline;
    RunDKMGroup(call.writer, hairline ? kHairlineStroke : kStroke, words);
}

}  // namespace orvl::dkm_hooks
