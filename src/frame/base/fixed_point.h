// 24.8 fixed point: a signed 32-bit word holding the value times 256, the
// whole part in the upper 24 bits and the fraction in the lower 8 bits
// (largest value 0x7FFFFF.FF). The shape encodings of DKM documents keep
// their coordinates in this form.
#pragma once

#include <cstdint>

namespace orvl {

using FixedCoordinate = int32_t;

inline constexpr int32_t kFixedPointOne = 256;

// A fixed-point point: x then y.
struct FixedPoint {
    FixedCoordinate x = 0;
    FixedCoordinate y = 0;
};

inline constexpr bool operator==(const FixedPoint& a, const FixedPoint& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace orvl
