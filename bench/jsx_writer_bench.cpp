// The JSX writer against libxml2's xmlTextWriter, in the same binary, on the
// same generated document: layers of frames, each frame with a shape that
// holds a Paint, a Stroke and an Edge, and two paths, one with compact and
// one with verbose path data. Both write into a memory buffer reused from
// one document to the next, with two-space indentation. The JSX side goes
// through suite 14 for every element; the libxml2 side formats its numbers
// with snprintf ("%.15g", "%.1f") and builds the path and edge texts with a
// plain loop. Both outputs are checked once to parse to the same elements
// and attribute values; elements per second, MB/s and the paired ratio are
// printed after the runs.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "libxml2_attributes.h"
#include "document_writer_benches.h"
#include "dkm/writer/dkm_writer_context.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "orvalis/jsx_writer_suite.h"
#include "orvalis/orvalis.h"

namespace {

using orvl::bench::MemoryStream;

constexpr int kLayers = 16;
constexpr int kFramesPerLayer = 64;
// Counts DOMFrame, elements, DOMShape, fills, two nested Paint, strokes, two nested Stroke, edges,
// Edge and two Path. It must change with the elements that the two writers produce.
constexpr int kElementsPerFrame = 13;
// One root, then DOMLayer and frames for each layer plus its frames: 1 + 16 * (2 + 64 * 13) =
// 13345 elements.
constexpr int64_t kElements = 1 + kLayers * (2 + kFramesPerLayer * kElementsPerFrame);

// The suite takes its reals by pointer, so callers keep the result in a named variable or a field
// and pass the address.
TaggedReal Number(double v) { return TaggedReal{v, 0, 0, nullptr}; }

struct FrameData {
    uint32_t index;
    uint16_t red, green, blue;
    TaggedReal alpha, weight;
    // 256 stands for one unit. The generated values are whole multiples of 256, which Coordinate
    // relies on.
    int32_t edgeX, edgeY;       // 24.8
    double path[6];             // move x y, line x y, quad control x y (ends at the move)
};

struct Document {
    std::vector<std::string> layerNames;
    std::vector<FrameData> frames;
    Document() {
        for (int i = 0; i < kLayers; ++i) layerNames.push_back("Layer " + std::to_string(i));
        // Every layer writes this same list of frames. For k = 5 the colour is 15, 250, 35, alpha
        // is 0.75, weight 2.5, the edge corner is 1536, 1280 (6 and 5 units) and the path starts
        // at 7.5, 7.
        for (int k = 0; k < kFramesPerLayer; ++k)
            frames.push_back({static_cast<uint32_t>(k), static_cast<uint16_t>(k * 3 & 255),
                              static_cast<uint16_t>(255 - k), static_cast<uint16_t>(k * 7 & 255),
                              Number(0.25 + (k % 3) * 0.25), Number(1.5 + k % 4),
                              (k + 1) * 256, (k % 9) * 256,
                              {k * 1.5, 2.0 + k, -3.25 * k, 40.5, 100.0 + k, -7.0}});
    }
};

// Built on the first call, which the check in main makes before the benchmarks start, so building
// it is not part of the timings.
const Document& Doc() {
    static const Document doc;
    return doc;
}

// ---- JSX writer -------------------------------------------------------------------

const OrvalisJSXWriterSuite& JSXSuite() {
    static const OrvalisJSXWriterSuite* suite = [] {
        const void* table = nullptr;
        Orvalis_GetAPI(ORVALIS_SUITE_JSX_WRITER, &table);
        return static_cast<const OrvalisJSXWriterSuite*>(table);
    }();
    return *suite;
}

#define Id(container) static_cast<int32_t>(orvl::DKMContainerId(container))

// Writes one closed path of a move, a line and a quadratic curve back to the starting point.
// Whether the data comes out compact or verbose depends on the export property the caller set
// last.
void JSXPath(const OrvalisJSXWriterSuite& s, OrvalisWriter* w, const FrameData& f) {
    const TaggedReal mx = Number(f.path[0]), my = Number(f.path[1]), lx = Number(f.path[2]),
                     ly = Number(f.path[3]), cx = Number(f.path[4]), cy = Number(f.path[5]);
    s.BeginPath(w, nullptr, 1, nullptr);
    s.BeginPathData(w);
    s.PathMoveTo(w, &mx, &my, 0);
    s.PathLineTo(w, &lx, &ly, 0, 0);
    s.PathQuadCurveTo(w, &cx, &cy, &mx, &my, 0, 0);
    s.PathClosePath(w, &mx, &my);
    s.EndPathData(w);
    s.EndPath(w);
}

size_t WriteWithJSX(std::string& buffer) {
    const Document& doc = Doc();
    const OrvalisJSXWriterSuite& s = JSXSuite();
    MemoryStream out;
    // Takes over the caller's string so that its capacity is used again; clear drops the old text
    // but not the memory. The swap at the end hands the string back with the new document in it.
    out.text.swap(buffer);
    out.text.clear();
    orvl::OrvalisDKMWriterData writer(0);
    // The output has to be bound before the first element is written, and the stream has to
    // outlive the writer's use of it.
    writer.BindHostOutput(&out, &orvl::bench::kMemoryStreamTable, false);
    OrvalisWriter* w = orvl::DKMWriterHandle(&writer);
    const TaggedReal miter = Number(3), heightMultiplier = Number(1),
                     heightLiteral = Number(-1), rotate = Number(0), acceleration = Number(0);
    uint32_t verbose = 0;

    s.BeginElementById(w, Id("layers"));
    for (const std::string& name : doc.layerNames) {
        s.BeginDOMLayer(w, name.c_str(), 0x4F, 0xFF, 0x4F, -1, 1, 0, 0, 1, 0, 0, 0,
                        &heightMultiplier, &heightLiteral, 1, nullptr, 0, 0, 0, 50);
        s.BeginElementById(w, Id("frames"));
        for (const FrameData& f : doc.frames) {
            // The libxml2 side writes only the index attribute on a frame, so the comparison holds
            // only while the other arguments here add no attribute of their own. The same goes for
            // the name of a layer.
            s.BeginDOMFrame(w, f.index, 1, nullptr, 0, 0, 0, nullptr, 0, 1, 1, &rotate, 0, 0, 0,
                            0, 0, 0, 0, 1, 0, 1536, &acceleration, 0, nullptr, 0, 0, 1, 0,
                            1073741823, -1, 0, nullptr);
            s.BeginElementById(w, Id("elements"));
            s.BeginDOMShape(w, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0);
            s.BeginElementById(w, Id("fills"));
            s.BeginPaint(w, 1);
            s.WriteSolidColorAsPaint(w, f.red, f.green, f.blue, &f.alpha);
            s.EndPaint(w);
            s.EndElementById(w, Id("fills"));
            s.BeginElementById(w, Id("strokes"));
            s.BeginStroke(w, 1);
            s.BeginSolidStrokeAsStroke(w, &f.weight, 0, 0, 0, 0, &miter, 0, 0);
            s.EndSolidStrokeAsStroke(w);
            s.EndStroke(w);
            s.EndElementById(w, Id("strokes"));
            s.BeginElementById(w, Id("edges"));
            s.BeginEdge(w, 1, 0, 1, nullptr, nullptr);
            // Edge coordinates are handed over in 24.8 as stored. The shape runs from 0, edgeY to
            // edgeX, edgeY and then to edgeX, 0.
            s.EdgesMoveTo(w, 0, f.edgeY);
            s.EdgesLineTo(w, f.edgeX, f.edgeY, 0, 1);
            s.EdgesLineTo(w, f.edgeX, 0, 0, 1);
            s.EndEdge(w);
            s.EndElementById(w, Id("edges"));
            s.EndDOMShape(w);
            // Has to be set back for each frame, because the previous frame left the property at 1
            // after its verbose path.
            verbose = 0;
            s.SetExportProperty(w, ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, &verbose);
            JSXPath(s, w, f);
            verbose = 1;
            s.SetExportProperty(w, ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, &verbose);
            JSXPath(s, w, f);
            s.EndElementById(w, Id("elements"));
            s.EndDOMFrame(w);
        }
        s.EndElementById(w, Id("frames"));
        s.EndDOMLayer(w);
    }
    s.EndElementById(w, Id("layers"));
    // Flushing comes before the size is read, so that text the writer may still hold is counted
    // and reaches the buffer.
    writer.FlushOutput();
    const size_t size = out.text.size();
    buffer.swap(out.text);
    return size;
}

// ---- libxml2 --------------------------------------------------------------------

using orvl::bench::Attribute;
using orvl::bench::Integer;
using orvl::bench::Real;
using orvl::bench::X;

// Compact path data: base64 header and coordinate differences in tenths.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Appends one command: a header digit, then each coordinate as a sign and magnitude in two or
// three base64 digits. px and py carry the last point in tenths from one command to the next, so
// the commands of a path must be encoded in order with the same pair. xy holds x and y in turn, at
// most six values.
void Compact(std::string& out, int command, const double* xy, int count, long& px, long& py) {
    long diffs[6];
    bool wide = false;
    // A move is measured from the origin, so its differences are the absolute coordinates.
    if (command == 0) px = py = 0;
    for (int i = 0; i < count; ++i) {
        // lround takes halves away from zero: -3.25 gives -32.5 and becomes -33.
        const long v = std::lround(xy[i] * 10);
        long& prev = i % 2 == 0 ? px : py;
        diffs[i] = v - prev;
        // Updated within the command too, so the end point of a curve is relative to its control
        // point.
        prev = v;
        // Two digits leave 5 bits beside the sign and 6 bits below, which is up to 2047. One
        // larger difference switches the whole command to three digits, as the header has a single
        // flag for it.
        if (std::labs(diffs[i]) >= 2048) wide = true;
    }
    // The command number sits above the width flag: a narrow line is 1 << 3 = 8, written I, and a
    // wide one is 12, written M. A close has no coordinates and consists of this digit alone.
    out += kBase64[command << 3 | (wide ? 4 : 0)];
    for (int i = 0; i < count; ++i) {
        const long m = std::labs(diffs[i]);
        // The sign is the top bit of the first digit. A difference of -475 has the digits 475 >> 6
        // = 7 and 475 & 63 = 27; with the sign the first becomes 39, which gives nb.
        const int sign = diffs[i] < 0 ? 32 : 0;
        if (wide) {
            out += kBase64[(m >> 12) | sign];
            out += kBase64[(m >> 6) & 63];
        } else {
            out += kBase64[(m >> 6) | sign];
        }
        out += kBase64[m & 63];
    }
}

// Appends one call such as lineTo(-16.5,40.5), joined to earlier calls by a dot. With a count of 0
// the parentheses stay empty and xy is not read.
void VerboseCall(std::string& out, const char* name, const double* xy, int count) {
    std::string call = name;
    call += '(';
    for (int i = 0; i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", xy[i]);
        if (i > 0) call += ',';
        call += text;
    }
    call += ')';
    // Each number has exactly one decimal, so .0 can only be a whole number's ending: 7.0 becomes
    // 7 and 40.5 stays. The line x of frame 0 is -3.25 * 0, a negative zero, and comes out as -0.
    for (std::size_t p; (p = call.find(".0")) != std::string::npos;) call.erase(p, 2);
    if (!out.empty()) out += '.';
    out += call;
}

void LibXmlPath(xmlTextWriterPtr tw, const FrameData& f, bool verbose, std::string& data) {
    data.clear();
    // The control point followed by the end point, which is the point of the move, so the curve
    // closes the outline.
    const double quad[4] = {f.path[4], f.path[5], f.path[0], f.path[1]};
    if (verbose) {
        VerboseCall(data, "moveTo", f.path, 2);
        VerboseCall(data, "lineTo", f.path + 2, 2);
        VerboseCall(data, "curveTo", quad, 4);
        VerboseCall(data, "closePath", nullptr, 0);
    } else {
        // Shared by the four calls below, which build on each other's last point.
        long px = 0, py = 0;
        Compact(data, 0, f.path, 2, px, py);
        Compact(data, 1, f.path + 2, 2, px, py);
        Compact(data, 2, quad, 4, px, py);
        Compact(data, 4, nullptr, 0, px, py);
    }
    xmlTextWriterStartElement(tw, X("Path"));
    Attribute(tw, "winding", "nonZero");
    Attribute(tw, "data", data.c_str());
    xmlTextWriterEndElement(tw);
}

// Drops the 8 fraction bits by division, which loses nothing for multiples of 256: 1536 gives 6.
void Coordinate(std::string& out, int32_t fixed) { out += std::to_string(fixed / 256); }

size_t WriteWithLibXml2(xmlBufferPtr buffer) {
    const Document& doc = Doc();
    // The writer appends to the buffer, so the previous document has to go first. The buffer stays
    // the caller's; only the writer is freed here.
    xmlBufferEmpty(buffer);
    xmlTextWriterPtr tw = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(tw, 1);
    xmlTextWriterSetIndentString(tw, X("  "));
    // Declared outside the loops so that the frames share their memory.
    std::string data, edges;
    xmlTextWriterStartElement(tw, X("layers"));
    Attribute(tw, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    Attribute(tw, "xmlns", ORVALIS_NS_JSX);
    for (const std::string& name : doc.layerNames) {
        xmlTextWriterStartElement(tw, X("DOMLayer"));
        Attribute(tw, "name", name.c_str());
        xmlTextWriterStartElement(tw, X("frames"));
        for (const FrameData& f : doc.frames) {
            xmlTextWriterStartElement(tw, X("DOMFrame"));
            Integer(tw, "index", f.index);
            xmlTextWriterStartElement(tw, X("elements"));
            xmlTextWriterStartElement(tw, X("DOMShape"));
            xmlTextWriterStartElement(tw, X("fills"));
            xmlTextWriterStartElement(tw, X("Paint"));
            Integer(tw, "index", 1);
            xmlTextWriterStartElement(tw, X("Paint"));
            Attribute(tw, "type", "SolidColor");
            // Room for the hash sign, six hex digits and the terminating zero.
            char color[8];
            std::snprintf(color, sizeof color, "#%02X%02X%02X", f.red & 255, f.green & 255,
                          f.blue & 255);
            Attribute(tw, "color", color);
            Real(tw, "alpha", f.alpha.value);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            xmlTextWriterStartElement(tw, X("strokes"));
            xmlTextWriterStartElement(tw, X("Stroke"));
            Integer(tw, "index", 1);
            xmlTextWriterStartElement(tw, X("Stroke"));
            Attribute(tw, "type", "SolidStroke");
            Real(tw, "weight", f.weight.value);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            xmlTextWriterStartElement(tw, X("edges"));
            xmlTextWriterStartElement(tw, X("Edge"));
            Integer(tw, "fillStyle0", 1);
            Integer(tw, "strokeStyle", 1);
            // The whole path is one text. For the frame with k = 5 it is !0 5S1|6 5 6 0, where
            // both line points follow a single bar.
            edges = "!";
            Coordinate(edges, 0);
            edges += ' ';
            Coordinate(edges, f.edgeY);
            edges += "S1|";
            Coordinate(edges, f.edgeX);
            edges += ' ';
            Coordinate(edges, f.edgeY);
            edges += ' ';
            Coordinate(edges, f.edgeX);
            edges += ' ';
            Coordinate(edges, 0);
            Attribute(tw, "edges", edges.c_str());
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
            LibXmlPath(tw, f, false, data);
            LibXmlPath(tw, f, true, data);
            xmlTextWriterEndElement(tw);
            xmlTextWriterEndElement(tw);
        }
        xmlTextWriterEndElement(tw);
        xmlTextWriterEndElement(tw);
    }
    xmlTextWriterEndElement(tw);
    // The text has to be pushed into the buffer before its content and length are read below.
    xmlTextWriterFlush(tw);
    xmlFreeTextWriter(tw);
    benchmark::DoNotOptimize(xmlBufferContent(buffer));
    return static_cast<size_t>(xmlBufferLength(buffer));
}

// ---- The once-only check: same elements, same attribute values ----------------------

void Flatten(xmlNodePtr node, std::string& out) {
    // Goes through the siblings in a loop and through the children by recursion; a null node ends
    // both, so an empty element needs no special case.
    for (; node != nullptr; node = node->next) {
        // Skips the text nodes that indentation creates, so differences in white space do not
        // count.
        if (node->type != XML_ELEMENT_NODE) continue;
        out += '<';
        out += reinterpret_cast<const char*>(node->name);
        // The map sorts by name, which makes the order of attributes irrelevant to the comparison.
        std::map<std::string, std::string> attributes;
        // libxml2 keeps namespace declarations apart from the properties, so the xmlns attributes
        // of the root are not compared.
        for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
            // The content is a new allocation that the caller must release with xmlFree.
            xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
            attributes[reinterpret_cast<const char*>(a->name)] = reinterpret_cast<const char*>(v);
            xmlFree(v);
        }
        for (const auto& [k, v] : attributes) out += ' ' + k + '=' + v;
        out += '>';
        Flatten(node->children, out);
        // The end mark keeps the nesting visible: a child and a following sibling would otherwise
        // give the same text.
        out += "</>";
    }
}

std::string Parsed(const char* text, size_t size) {
    xmlDocPtr doc = xmlReadMemory(text, static_cast<int>(size), "doc.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr) return "unparsable";
    std::string out;
    Flatten(xmlDocGetRootElement(doc), out);
    xmlFreeDoc(doc);
    return out;
}

bool SameDocuments() {
    std::string ours;
    WriteWithJSX(ours);
    xmlBufferPtr buffer = xmlBufferCreate();
    WriteWithLibXml2(buffer);
    const std::string a = Parsed(ours.data(), ours.size());
    const std::string b = Parsed(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                 static_cast<size_t>(xmlBufferLength(buffer)));
    // Both flattened texts are separate strings by now, so the buffer is no longer needed.
    xmlBufferFree(buffer);
    if (a == b) return true;
    // Finds the first differing character, or the length of the shorter text if it is a prefix of
    // the other. The printed excerpt starts up to 80 characters earlier: 120 for a difference at
    // 200, and 0 for one at 50.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = i > 80 ? i - 80 : 0;
    std::fprintf(stderr, "outputs differ at %zu:\n  JSX:     %s\n  libxml2: %s\n", i,
                 a.substr(from, 200).c_str(), b.substr(from, 200).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before any timing: if the outputs differ, the speeds would not be comparable, and the
    // program ends with 1.
    if (!SameDocuments()) return 1;
    return orvl::bench::RunDocumentWriterBenches(
        argc, argv,
        {"JSXWriter", "JSX writer", "JSX", "write the document / xmlTextWriter (time)", kElements, 3.0},
        WriteWithJSX, WriteWithLibXml2);
}
