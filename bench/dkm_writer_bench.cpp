// The DKM writer against libxml2's xmlTextWriter, in the same binary, on the
// same generated document (dkm_layers_document.h): layers, each with a list
// of frames, four levels deep. Both write into a memory buffer reused from one document to the next,
// with two-space indentation; reals are formatted at
// 15 significant digits (the writer's default precision, "%.15g" for
// libxml2). The DKM side goes through the suite table for every element
// (its "layers" and "frames" containers through the writer core, as the
// by-id entries do). Elements per second, MB/s and the ratio are printed
// after the runs.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "dkm_layers_document.h"
#include "document_writer_benches.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/orvalis.h"
#include "dkm/writer/dkm_writer_context.h"

namespace {

constexpr int64_t kElements = orvl::bench::kLayersDocumentElements;
using orvl::bench::MemoryStream;

TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

// ---- DKM writer -----------------------------------------------------------------

const OrvalisDKMWriterSuite& DKMSuite() {
    static const OrvalisDKMWriterSuite* suite = [] {
        const void* table = nullptr;
        Orvalis_GetAPI(ORVALIS_SUITE_DKM_WRITER, &table);
        return static_cast<const OrvalisDKMWriterSuite*>(table);
    }();
    return *suite;
}

size_t WriteWithDKM(std::string& buffer) {
    const orvl::bench::LayersDocument& doc = orvl::bench::TheLayersDocument();
    const OrvalisDKMWriterSuite& s = DKMSuite();
    MemoryStream out;
    out.text.swap(buffer);
    out.text.clear();
    orvl::OrvalisDKMWriterData writer(0);
    writer.BindHostOutput(&out, &orvl::bench::kMemoryStreamTable, false);
    OrvalisWriter* w = orvl::DKMWriterHandle(&writer);
    constexpr int32_t layersId = orvl::DKMContainerId("layers");
    constexpr int32_t framesId = orvl::DKMContainerId("frames");
    const TaggedReal heightLiteral = Number(-1.0);

    orvl::BeginDKMElement(&writer, layersId);
    for (const orvl::bench::LayerValues& l : doc.layers) {
        const TaggedReal height = Number(l.heightMultiplier);
        s.BeginDOMLayer(w, l.name.c_str(), l.red, l.green, l.blue, l.parent, 0,
                        static_cast<int32_t>(l.layerType), 0, 1, l.locked ? 1 : 0, 0, 0, &height,
                        &heightLiteral, 1, nullptr, 0, 0, 0, 50);
        orvl::BeginDKMElement(&writer, framesId);
        for (const orvl::bench::FrameValues& f : doc.frames) {
            const TaggedReal rotateTimes = Number(f.rotateTimes);
            const TaggedReal acceleration = Number(f.acceleration);
            s.BeginDOMFrame(w, f.index, f.duration, f.name.c_str(), 0, 0, 0, nullptr,
                            static_cast<int32_t>(f.tweenType), 1, 1, &rotateTimes, 0, 0, 0, 0, 0,
                            0, 0, 1, 0, f.keyMode, &acceleration, 0, nullptr, 0, 0, 1, 0,
                            1073741823, f.soundZoomLevel, 0, nullptr);
            s.EndDOMFrame(w);
        }
        orvl::EndDKMElement(&writer, framesId);
        s.EndDOMLayer(w);
    }
    orvl::EndDKMElement(&writer, layersId);
    writer.FlushOutput();
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

size_t WriteWithLibXml2(xmlBufferPtr buffer) {
    const size_t size = orvl::bench::WriteLayersWithLibXml2(buffer);
    benchmark::DoNotOptimize(xmlBufferContent(buffer));
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    return orvl::bench::RunDocumentWriterBenches(
        argc, argv,
        {"DKMWriter", "DKM writer", "DKM", "write the document / xmlTextWriter (time)", kElements, 0},
        WriteWithDKM, WriteWithLibXml2);
}
