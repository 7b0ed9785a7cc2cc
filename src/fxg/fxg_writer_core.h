// The FXG writer core: the element start and end every FXG writer entry
// uses (and the TLF writer suite reaches through the context's element
// callbacks, base 47), the path data attribute, and the writer behind a
// handle.
//
// BeginFXGElement and EndFXGElement raise their failures as orvl::error
// after recording them (CheckWriterCondition): 5 for an id outside 1..59,
// 23 for an element after Private directly under Graphic (a mask excepted),
// 38 while path data is open, the content model's codes, 12 for an end that
// is not the innermost element. Warning 25 for FXG content inside Private
// is recorded by the namespace-attribute writer.
#pragma once

#include <cstdint>

#include "fxg/fxg_context.h"
#include "orvalis/core_suite.h"

namespace orvl {

// The TLF index base of an FXG writer: TLF element k arrives as 47 + k, so
// div .. img are 48 .. 59.
inline constexpr uint32_t kFXGTLFBaseId = 47;

void BeginFXGElement(OrvalisFXGWriterData& writer, uint32_t id);
void EndFXGElement(OrvalisFXGWriterData& writer, uint32_t id);

// Before a start tag written by hand closes its parent's: the pending path
// data of an open Path start tag as its last attribute (nothing otherwise).
void WritePendingPathData(OrvalisFXGWriterData& writer);

// The element callbacks the TLF writer suite calls: only the rich text
// elements (48 .. 59) may arrive this way; anything else (TextFlow arrives
// as 47) is code 5.
void BeginFXGElementForTLF(OrvalisTLFWriterData* writer, int32_t id);
void EndFXGElementForTLF(OrvalisTLFWriterData* writer, int32_t id);

// The FXG writer behind a handle, or null (a null, released or foreign
// handle, or another writer).
OrvalisFXGWriterData* FXGWriterFromHandle(OrvalisWriter* handle);

}  // namespace orvl
