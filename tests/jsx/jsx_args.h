// The arguments of the long JSX start entries, at their defaults, each with
// its call through suite 14.
#pragma once

#include "jsx/jsx_fixture.h"
#include "support/jsx_start_args.h"

namespace jsxtest {

using Document = orvltest::JSXDocument;
using Layer = orvltest::JSXLayer;
using Frame = orvltest::JSXFrame;

// The seven stroke-group values at their defaults.
struct StrokeValues {
    TaggedReal weight = Real(1.0);
    int32_t scaleMode = 0, caps = 0;
    uint32_t pixelHinting = 0;
    int32_t joints = 0;
    TaggedReal miterLimit = Real(3.0);
    uint32_t sharpCorners = 0;
};

}  // namespace jsxtest
