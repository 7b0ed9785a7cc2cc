// Attribute rows that several paint elements share (fills, gradient
// entries, filters, swatches): one place for each value's default and limits.
#pragma once

#include "dkm/writer/dkm_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"

namespace orvl::dkm_drawing {

// An opacity from 0 to 1, default 1.
constexpr DKMRow Alpha(const char* name, uint8_t arg) {
    return Real(name, arg).Default(1.0).Limits(0.0, 1.0);
}

// Gradient spread and interpolation words, default "pad" and "rgb".
constexpr DKMRow SpreadMethod(const char* name, uint8_t arg) {
    return Enum(name, arg, SpreadMethodName).Default(IndexOf(SpreadMethodName, "pad"));
}
constexpr DKMRow InterpolationMethod(const char* name, uint8_t arg) {
    return Enum(name, arg, InterpolationMethodName)
        .Default(IndexOf(InterpolationMethodName, "rgb"));
}

// The focal point of a radial gradient, -1 to 1, default 0.
constexpr DKMRow FocalPointRatio(const char* name, uint8_t arg) {
    return Real(name, arg).Default(0.0).Limits(-1.0, 1.0);
}

}  // namespace orvl::dkm_drawing
