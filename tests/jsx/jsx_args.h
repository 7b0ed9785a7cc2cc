// The arguments of the long JSX start entries, at their defaults, each with
// its call through suite 14.
#pragma once

#include "jsx/jsx_fixture.h"
#include "support/dom_start_args.h"

namespace jsxtest {

struct Document : orvltest::DOMDocumentArgs {
    Document() { dkmVersion = "2.1"; }
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMDocument(ORVL_DOM_DOCUMENT_ARGS(w), ORVL_DOM_DOCUMENT_NEWER_ARGS);
    }
};

// The layer colour defaults to the writer's own "#4FFF4F" here.
struct Layer : orvltest::DOMLayerArgs {
    Layer() { red = 0x4F, green = 0xFF, blue = 0x4F; }
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMLayer(ORVL_DOM_LAYER_ARGS(w));
    }
};

struct Frame : orvltest::DOMFrameArgs {
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMFrame(ORVL_DOM_FRAME_ARGS(w));
    }
};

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
