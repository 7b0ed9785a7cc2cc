// The document of the DKM writer benchmarks: 64 layers of 128 frames each,
// with text, integer, enumeration, colour, flag and real attributes, and
// libxml2's xmlTextWriter writing it with two-space indentation. Every value
// differs from its attribute's default, except where the layer's flags and
// enumerations alternate, so both sides write the same attributes.
#pragma once

#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "libxml2_attributes.h"
#include "orvalis/orvalis.h"

namespace orvl::bench {

// Generates fixed values for layers and frames and writes them as XML through libxml2, the
// yardstick for the DKM writers fed the same values. TheLayersDocument builds the values once, and
// WriteLayersWithLibXml2 walks the layers and, inside each, the one shared list of frames. The
// caller owns the buffer and reuses it. A changed value reaches both sides, but an added attribute
// has to be put into the writers' calls too.
constexpr int kLayers = 64;
constexpr int kFramesPerLayer = 128;
// The root, then per layer a DOMLayer, its frames container and 128 DOMFrame elements: 1 + 64 * (2
// + 128) = 8321. Element rates are computed from this, so it must follow the elements written
// below.
constexpr int64_t kLayersDocumentElements = 1 + kLayers * (2 + kFramesPerLayer);

struct LayerValues {
    std::string name;
    uint8_t red, green, blue;
    int32_t parent;
    bool locked;
    uint32_t layerType;
    double heightMultiplier;
};

struct FrameValues {
    uint32_t index, duration, keyMode;
    std::string name;
    uint32_t tweenType;
    int32_t soundZoomLevel;
    double rotateTimes, acceleration;
};

struct LayersDocument {
    std::vector<LayerValues> layers;
    std::vector<FrameValues> frames;  // kFramesPerLayer, the same in every layer
    LayersDocument() {
        // The colour parts stay within a byte: red ends at 189, green at 192, and blue wraps, so
        // layer 37 gets 259 & 255 = 3.
        for (int i = 0; i < kLayers; ++i)
            layers.push_back({"Layer " + std::to_string(i), static_cast<uint8_t>(i * 3),
                              static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7 & 255), i,
                              (i & 1) != 0, static_cast<uint32_t>(i % 4), 1.5 + 0.25 * i});
        // Acceleration runs from -49.875 to 52.125 in steps of 1.0625, starts again at frame 97
        // and never hits zero. These reals are exact in binary.
        for (int k = 0; k < kFramesPerLayer; ++k)
            frames.push_back({static_cast<uint32_t>(k * 2), static_cast<uint32_t>(2 + k % 7),
                              static_cast<uint32_t>(1537 + k), "frame_" + std::to_string(k),
                              static_cast<uint32_t>(1 + k % 4), k % 5, 0.5 + k % 3,
                              -49.875 + (k % 97) * 1.0625});
    }
};

// The handler benchmark keeps pointers to these layers and name strings, so the object must stay
// constant and live until exit.
inline const LayersDocument& TheLayersDocument() {
    static const LayersDocument doc;
    return doc;
}

// Writes the document into `buffer` (emptied first); returns its size.
inline size_t WriteLayersWithLibXml2(xmlBufferPtr buffer) {
    const LayersDocument& doc = TheLayersDocument();
    xmlBufferEmpty(buffer);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    xmlTextWriterStartElement(tw, X("layers"));
    Attribute(tw, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    Attribute(tw, "xmlns", ORVALIS_NS_DKM);
    for (const LayerValues& l : doc.layers) {
        xmlTextWriterStartElement(tw, X("DOMLayer"));
        Attribute(tw, "name", l.name.c_str());
        // Seven characters and the terminating null fill the array exactly; layer 1 gives #03FE07.
        char color[8];
        std::snprintf(color, sizeof color, "#%02X%02X%02X", l.red, l.green, l.blue);
        Attribute(tw, "color", color);
        Integer(tw, "parentLayerIndex", l.parent);
        // Default values are left out: layer 0 gets neither locked nor layerType, layer 1 both,
        // layer 2 layerType alone.
        if (l.locked) Attribute(tw, "locked", "true");
        Attribute(tw, "autoNamed", "false");
        if (l.layerType != 0) Attribute(tw, "layerType", orvl::DKMLayerTypeName(l.layerType));
        Real(tw, "heightMultiplier", l.heightMultiplier);
        xmlTextWriterStartElement(tw, X("frames"));
        for (const FrameValues& f : doc.frames) {
            xmlTextWriterStartElement(tw, X("DOMFrame"));
            Integer(tw, "index", f.index);
            Integer(tw, "duration", f.duration);
            Attribute(tw, "name", f.name.c_str());
            Attribute(tw, "tweenType", orvl::DKMTweenTypeName(f.tweenType));
            Real(tw, "motionTweenRotateTimes", f.rotateTimes);
            Integer(tw, "keyMode", f.keyMode);
            Real(tw, "acceleration", f.acceleration);
            Integer(tw, "soundZoomLevel", f.soundZoomLevel);
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    // Flushed first, so that the length read below covers the whole document. Freeing the writer
    // leaves the buffer to the caller.
    xmlTextWriterFlush(tw);
    xmlFreeTextWriter(tw);
    return static_cast<size_t>(xmlBufferLength(buffer));
}

}  // namespace orvl::bench
