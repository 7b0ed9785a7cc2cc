// The DKM writer handler against libxml2's xmlTextWriter, in one binary, on
// the DKM writer benchmark's document: 64 layers of 128 frames each, with
// text, integer, enumeration, colour, flag and real attributes. The handler
// side is a host's: the client layer bound to the shared library's exports,
// a writer on a memory stream made by the document-file suite, and one
// handler operation per element with the records built beforehand (the
// "layers" and "frames" containers by id). libxml2 writes the same
// elements and attributes with two-space indentation, reals at 15
// significant digits (dkm_layers_document.h). The two sides run in turns;
// the median ratio and its spread are printed beside the target.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/client_api.h"
#include "client/dkm_handler.h"
#include "dkm_layers_document.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "memory_stream.h"
#include "document_writer_benches.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/orvalis.h"

namespace {

using orvl::bench::kMemoryStreamTable;
using orvl::bench::MemoryStream;

constexpr int64_t kElements = orvl::bench::kLayersDocumentElements;
constexpr double kTargetRatio = 3.0;

struct Layer {
    const orvl::bench::LayerValues* values;
    orvl::CKTColor color;
    orvl::CKTReal heightMultiplier;
};

// The benchmark document's values as the handler's records, built beforehand.
struct Document {
    std::vector<Layer> layers;
    std::vector<orvl::CDKFrameAttributes> frames;  // the same in every layer
    Document() {
        const orvl::bench::LayersDocument& doc = orvl::bench::TheLayersDocument();
        for (const orvl::bench::LayerValues& l : doc.layers)
            layers.push_back({&l, orvl::CKTColor(l.red, l.green, l.blue),
                              orvl::CKTReal(l.heightMultiplier)});
        for (const orvl::bench::FrameValues& v : doc.frames) {
            orvl::CDKFrameAttributes f;
            f.index = v.index;
            f.duration = v.duration;
            f.name = v.name.c_str();
            f.tweenInstanceName = nullptr;
            f.tweenType = v.tweenType;
            f.motionTweenRotateTimes = orvl::CKTReal(v.rotateTimes);
            f.keyMode = v.keyMode;
            f.acceleration = orvl::CKTReal(v.acceleration);
            f.soundName = nullptr;
            f.outPoint44 = 1073741823;
            f.soundZoomLevel = v.soundZoomLevel;
            f.poseLocations = nullptr;
            frames.push_back(f);
        }
    }
};

const Document& Doc() {
    static const Document doc;
    return doc;
}

// ---- The writer handler ----------------------------------------------------------

const OrvalisDKMFileSuite& Files() {
    static const OrvalisDKMFileSuite* suite = [] {
        orvl::ClientExports exports;
        exports.getAPI = &Orvalis_GetAPI;
        exports.getVersion = &Orvalis_GetVersion;
        exports.isInitialized = &Orvalis_IsInitialized;
        orvl::BindClientExports(exports);
        const void* table = nullptr;
        Orvalis_GetAPI(ORVALIS_SUITE_DKM_FILE, &table);
        return static_cast<const OrvalisDKMFileSuite*>(table);
    }();
    return *suite;
}

OrvalisDKMFile* DocumentFile() {
    static OrvalisDKMFile* file = [] {
        OrvalisDKMFile* f = nullptr;
        Files().CreateDKMFile(&f);
        return f;
    }();
    return file;
}

size_t WriteWithHandler(std::string& buffer) {
    const Document& doc = Doc();
    MemoryStream out;
    out.text.swap(buffer);
    out.text.clear();
    OrvalisWriter* writer = nullptr;
    if (Files().CreateStreamDocumentWriter(DocumentFile(), &writer, &out, &kMemoryStreamTable, 0) != nullptr)
        return 0;
    {
        orvl::ZDKMWriterHandler handler(writer, false);
        if (handler.LoadDKMWriterSuite() != 0) return 0;
        constexpr uint32_t layersId = orvl::DKMContainerId("layers");
        constexpr uint32_t framesId = orvl::DKMContainerId("frames");
        const orvl::CKTReal heightLiteral(-1.0);
        handler.BeginElementById(layersId);
        for (const Layer& l : doc.layers) {
            handler.BeginDOMLayer(l.values->name.c_str(), l.color, l.values->parent, false,
                                  l.values->layerType, 0, true, l.values->locked, false, false,
                                  l.heightMultiplier, heightLiteral, true, nullptr, false, false,
                                  false, 50);
            handler.BeginElementById(framesId);
            for (const orvl::CDKFrameAttributes& f : doc.frames) {
                handler.BeginDOMFrame(f);
                handler.EndDOMFrame();
            }
            handler.EndElementById(framesId);
            handler.EndDOMLayer();
        }
        handler.EndElementById(layersId);
    }
    Files().CloseDocumentWriter(DocumentFile(), writer);
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunDocumentWriterBenches(
        argc, argv,
        {"DKMWriterHandler", "DKM writer handler", "handler",
         "write the document through the handler / xmlTextWriter (time)", kElements, kTargetRatio},
        WriteWithHandler, orvl::bench::WriteLayersWithLibXml2);
}
