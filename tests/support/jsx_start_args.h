// The DOMDocument, DOMLayer and DOMFrame start entries of the JSX writer
// suite, their arguments at their defaults, each with its call. Used by the
// in-process JSX tests and by the host tests alike.
#pragma once

#include "orvalis/jsx_writer_suite.h"
#include "support/dom_start_args.h"

namespace orvltest {

struct JSXDocument : DOMDocumentArgs {
    JSXDocument() { dkmVersion = "2.1"; }
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMDocument(ORVL_DOM_DOCUMENT_ARGS(w), ORVL_DOM_DOCUMENT_NEWER_ARGS);
    }
};

// The layer colour defaults to the writer's own "#4FFF4F" here.
struct JSXLayer : DOMLayerArgs {
    JSXLayer() { red = 0x4F, green = 0xFF, blue = 0x4F; }
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMLayer(ORVL_DOM_LAYER_ARGS(w));
    }
};

struct JSXFrame : DOMFrameArgs {
    ::TRSError* Begin(const OrvalisJSXWriterSuite& s, OrvalisWriter* w) const {
        return s.BeginDOMFrame(ORVL_DOM_FRAME_ARGS(w));
    }
};

}  // namespace orvltest
