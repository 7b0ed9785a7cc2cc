// The JSX writer's own state in a DKM writer context, and the element ids it
// names. Everything else the JSX writer keeps (element stack, path buffer and
// phase, edge strings and their states, the JSX export properties) is the
// DKM writer context's.
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

struct JSXWriterState final : DKMWriterExtension {
    // The previous point of the compact path data, in tenths.
    int32_t previousX = 0;
    int32_t previousY = 0;
};

// The context's JSX state, made on first use.
JSXWriterState& JSXState(OrvalisDKMWriterData& writer);

// JSX element ids: the DKM table up to 371 with its own names at 310 and 311,
// then the JSX-only elements.
consteval uint32_t JSXElementId(std::string_view name) {
    return kDKMFirstElementId + static_cast<uint32_t>(IndexOf(JSXElementName, name));
}
inline constexpr int32_t kJSXLastElementId = 379;
inline constexpr uint32_t kJSXPaintId = JSXElementId("Paint");
inline constexpr uint32_t kJSXStrokeId = JSXElementId("Stroke");
inline constexpr uint32_t kJSXPathId = JSXElementId("Path");
static_assert(kJSXPaintId == 310 && kJSXStrokeId == 311 && kJSXPathId == 305);

}  // namespace orvl
