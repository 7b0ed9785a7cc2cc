// Hooks of the drawing elements: the element counters of the writer context
// and the solid stroke's weight.
//
// Element counters. Some elements need a number of children that the
// content model cannot express; the writer keeps one count of each kind per
// context (not per open element), raised by the children and tested when the
// parent ends. The tests fail with code 36 "Required child element missing."
// (error class: the writer refuses every later call) and leave the parent
// open. Use the hooks as rows, in the place the comment gives:
//
//   Gradient entries (LinearGradient, RadialGradient, GradientBevelFilter,
//   GradientGlowFilter share one flag and one count):
//     Begin:  Open(id), Hook(BeginGradientEntries), attributes...
//     Entry:  RequireGiven(ratio), Hook(AdmitGradientEntry), Open(entry),
//             Hook(CountGradientEntry), attributes..., Close(entry)
//     End:    Hook(EndGradientEntries), Close(id)
//   A GradientEntry refused with code 13 while a gradient is open holds 15
//   entries already; the End needs 2 and clears the in-gradient flag.
//
//   Ease points (Point, CustomEase):
//     WritePoint:      Open(Point), attributes..., Close(Point), Hook(CountEasePoint)
//     BeginCustomEase: Open(CustomEase), attributes..., Hook(ResetEasePoints)
//     EndCustomEase:   Hook(RequireEasePoints), Close(CustomEase)
//   Every Point that reached its end counts, wherever it stands.
//
//   Width markers (VariablePointWidth, WidthMarker):
//     BeginVariablePointWidth: Hook(ResetWidthMarkers), Gate, Open(...)
//     EndVariablePointWidth:   Gate, Hook(RequireWidthMarkers), Close(...)
//     EndWidthMarker:          Gate, Close(...), Hook(CountWidthMarker)
//
// Counts stop at the largest 32-bit value instead of wrapping.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_rows.h"

namespace orvl::dkm_hooks {

// Children a counted parent needs, and the most a gradient holds.
inline constexpr uint32_t kDKMLeastGradientEntries = 2;
inline constexpr uint32_t kDKMMostGradientEntries = 15;
inline constexpr uint32_t kDKMLeastEasePoints = 2;
inline constexpr uint32_t kDKMLeastWidthMarkers = 2;


void BeginGradientEntries(DKMRowContext& call);
void AdmitGradientEntry(DKMRowContext& call);
void CountGradientEntry(DKMRowContext& call);
void EndGradientEntries(DKMRowContext& call);

void ResetEasePoints(DKMRowContext& call);
void CountEasePoint(DKMRowContext& call);
void RequireEasePoints(DKMRowContext& call);

void ResetWidthMarkers(DKMRowContext& call);
void CountWidthMarker(DKMRowContext& call);
void RequireWidthMarkers(DKMRowContext& call);

// BeginSolidStroke reads its weight's value itself: a null weight fails as
// an unexpected failure before anything is written (RequireSolidStrokeWeight,
// first row); the stroke group then gets a real of that value without its
// text, and the hairline minimum weight when solidStyle (argument 8) is
// exactly 1 (SolidStrokeGroup, after the Open).
void RequireSolidStrokeWeight(DKMRowContext& call);
void SolidStrokeGroup(DKMRowContext& call);

}  // namespace orvl::dkm_hooks
