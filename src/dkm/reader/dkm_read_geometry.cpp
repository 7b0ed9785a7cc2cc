// The geometry elements: Edge and Path (their texts sent whole and then
// replayed command by command), Matrix and the three morph elements.
#include <cstring>

#include "dkm/edges_parse.h"
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "dkm/writer/path_parse.h"

namespace orvl {

using namespace dkm_reader;

namespace {

constexpr DKMNames kEdge{DKMEdgeAttrName};
constexpr DKMNames kPath{DKMPathAttrName};
constexpr DKMNames kMatrix{MatrixAttrName};
constexpr DKMNames kSegment{DKMMorphSegmentAttrName};
constexpr DKMNames kCurves{DKMMorphCurvesAttrName};
constexpr DKMNames kHint{DKMMorphHintAttrName};

// Argument positions of the geometry texts, named because the handlers reach into the values
// between the walk and the send. Rows and handlers must agree on them.
constexpr uint8_t kEdgesArg = 4, kCubicsArg = 5, kDataArg = 1;

// A style beyond 32 bits is reported and saturated, not dropped: "5000000000" is sent as
// 4294967295.
constexpr DKMReadRow kEdgeRows[] = {
    ReadUInt(kEdge("fillStyle0"), 1).Default(0),
    ReadUInt(kEdge("fillStyle1"), 2).Default(0),
    ReadUInt(kEdge("strokeStyle"), 3).Default(0),
    ReadText(kEdge("edges"), kEdgesArg),
    ReadText(kEdge("cubics"), kCubicsArg),
};
// The winding is sent as the index of its word in FXGWindingName. An unknown word is reported and
// leaves index 0.
constexpr DKMReadRow kPathRows[] = {
    ReadText(kPath("data"), kDataArg),
    ReadKeyword(kPath("winding"), 2, FXGWindingName).Default(0),
};
// The defaults form the identity matrix, so an element with only tx="10" is sent as 1, 0, 0, 1,
// 10, 0, a pure translation.
constexpr DKMReadRow kMatrixRows[] = {
    ReadReal(kMatrix("a"), 1).Default(1.0),  ReadReal(kMatrix("b"), 2).Default(0.0),
    ReadReal(kMatrix("c"), 3).Default(0.0),  ReadReal(kMatrix("d"), 4).Default(1.0),
    ReadReal(kMatrix("tx"), 5).Default(0.0), ReadReal(kMatrix("ty"), 6).Default(0.0),
};
// A point takes two words, x then y: startPointA fills 1 and 2, startPointB 3 and 4, and the
// indices start at 5. An index that is absent is sent as -1, which keeps it apart from a real
// index 0.
constexpr DKMReadRow kSegmentRows[] = {
    ReadPoint(kSegment("startPointA"), 1),
    ReadPoint(kSegment("startPointB"), 3),
    ReadInt(kSegment("strokeIndex1"), 5).Default(-1),
    ReadInt(kSegment("strokeIndex2"), 6).Default(-1),
    ReadInt(kSegment("fillIndex1"), 7).Default(-1),
    ReadInt(kSegment("fillIndex2"), 8).Default(-1),
};
// Four points of two words each fill 1 to 8, which puts isLine at 9. A point outside the
// coordinate limit is reported but still sent.
constexpr DKMReadRow kCurvesRows[] = {
    ReadPoint(kCurves("controlPointA"), 1), ReadPoint(kCurves("anchorPointA"), 3),
    ReadPoint(kCurves("controlPointB"), 5), ReadPoint(kCurves("anchorPointB"), 7),
    ReadBool(kCurves("isLine"), 9).Default(false),
};
constexpr DKMReadRow kHintRows[] = {
    ReadPoint(kHint("startPoint"), 1),
    ReadPoint(kHint("endPoint"), 3),
    ReadInt(kHint("key"), 5).Default(-1),
};

using EdgeElement = DKMReadElement<dkm::entry::BeginEdge, kEdgeRows>;
using PathElement = DKMReadElement<dkm::entry::BeginPath, kPathRows>;
using MatrixElement = DKMReadElement<dkm::entry::WriteMatrix, kMatrixRows>;
using SegmentElement = DKMReadElement<dkm::entry::BeginMorphSegment, kSegmentRows>;
using CurvesElement = DKMReadElement<dkm::entry::BeginMorphCurves, kCurvesRows>;
using HintElement = DKMReadElement<dkm::entry::WriteMorphHint, kHintRows>;

// A geometry text (expat's own, valid for the whole handler: the replay
// needs no copy); an empty one counts as absent.
const char* PresentText(uint64_t word) {
    const char* text = DKMArgAs<const char*>(word);
    // Folds absent and empty into null, so the handlers need a single test before they replay.
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// Replayed commands go to the host's entries; the first non-null result is
// reported like an element's result and ends the replay.
struct Replay {
    OrvalisDKMReaderData& reader;

    template <uint32_t K, typename... A>
    bool Send(A... args) {
        ::TRSError* result = CallDKMSink<K>(reader, args...);
        // The answer goes back through the receiver to the parser: true asks for the next command,
        // false ends the parse.
        if (result == nullptr) return true;
        // The current element's name may be unset; the report is then made without a name.
        const auto* name = static_cast<const ElementName*>(reader.dkm.currentName);
        // The text of the key is used only inside this one call. Storing the c_str() pointer first
        // could leave it dangling if Key returns a temporary string.
        ReportHostResult(reader, result, name != nullptr ? name->Key(reader).c_str() : nullptr,
                         true);
        return false;
    }
};

// Turns the parser's callbacks into host entries one for one, with the arguments unchanged and in
// the same order. It holds no geometry state of its own, so an object serves one text and is then
// dropped.
class EdgesReplay final : public DKMEdgesReceiver {
public:
    explicit EdgesReplay(OrvalisDKMReaderData& reader) : to_{reader} {}
    bool MoveTo(int32_t x, int32_t y) override {
        return to_.Send<dkm::entry::EdgesMoveTo>(x, y);
    }
    bool LineTo(int32_t x, int32_t y, uint32_t kind, uint32_t style) override {
        return to_.Send<dkm::entry::EdgesLineTo>(x, y, kind, style);
    }
    bool CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y, uint32_t kind,
                 uint32_t style) override {
        return to_.Send<dkm::entry::EdgesCurveTo>(cx, cy, x, y, kind, style);
    }

private:
    Replay to_;
};

class CubicsReplay final : public DKMCubicsReceiver {
public:
    explicit CubicsReplay(OrvalisDKMReaderData& reader) : to_{reader} {}
    bool MoveTo(int32_t x, int32_t y) override {
        return to_.Send<dkm::entry::CubicsMoveTo>(x, y);
    }
    // The anchor pointers are handed on as they came, without being read here, so a null would
    // reach the host as null.
    bool BeginGroup(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    const int32_t* anchorX, const int32_t* anchorY) override {
        return to_.Send<dkm::entry::CubicsBeginGroup>(x1, y1, x2, y2, x3, y3, anchorX, anchorY);
    }
    bool EndGroup(const int32_t* x, const int32_t* y) override {
        return to_.Send<dkm::entry::CubicsEndGroup>(x, y);
    }
    bool Point(int32_t x, int32_t y, uint32_t upper, uint32_t pointKind) override {
        return to_.Send<dkm::entry::CubicsPoint>(x, y, upper, pointKind);
    }

private:
    Replay to_;
};

// Unlike the two receivers above, coordinates travel as pointers to tagged reals, not as integers.
// Nothing is copied here: the values stay the parser's.
class PathReplay final : public DKMPathReceiver {
public:
    explicit PathReplay(OrvalisDKMReaderData& reader) : to_{reader} {}
    bool MoveTo(const TaggedReal* x, const TaggedReal* y, uint32_t relative) override {
        return to_.Send<dkm::entry::PathMoveTo>(x, y, relative);
    }
    bool LineTo(const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                uint32_t relative) override {
        return to_.Send<dkm::entry::PathLineTo>(x, y, kind, relative);
    }
    // The has and relative words go through uninterpreted; resolving relative coordinates is left
    // to the receiving side.
    bool QuadCurveTo(const TaggedReal* cx, const TaggedReal* cy, const TaggedReal* x,
                     const TaggedReal* y, uint32_t has, uint32_t relative) override {
        return to_.Send<dkm::entry::PathQuadCurveTo>(cx, cy, x, y, has, relative);
    }
    bool CubicCurveTo(const TaggedReal* c1x, const TaggedReal* c1y, const TaggedReal* c2x,
                      const TaggedReal* c2y, const TaggedReal* x, const TaggedReal* y,
                      uint32_t has, uint32_t relative) override {
        return to_.Send<dkm::entry::PathCubicCurveTo>(c1x, c1y, c2x, c2y, x, y, has, relative);
    }
    bool ClosePath() override { return to_.Send<dkm::entry::PathClosePath>(); }

private:
    Replay to_;
};

// A malformed geometry text: code 18 under its literal name, the whole text.
void ReportMalformed(OrvalisDKMReaderData& reader, const char* name, const char* text) {
    // The callers' names "edge", "cubic" and "path" are not the attribute names "edges", "cubics"
    // and "data"; changing them changes what the host sees in the report.
    ReportDKMError(reader, kDKMReaderInvalidValue, name, text, ORVALIS_DOMAIN_DKM_READER, nullptr);
}

}  // namespace

::TRSError* ReadEdge(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    // Walk and Send are called separately, where the plain elements use Read, because the texts
    // must be adjusted in between and are needed again for the replay.
    EdgeElement::Walk(reader, attributes, v);
    const char* edges = PresentText(v.words[kEdgesArg]);
    const char* cubics = PresentText(v.words[kCubicsArg]);
    // Written back before the send, so the host gets null for edges="" just as for a missing
    // attribute.
    v.words[kEdgesArg] = DKMArgWord(edges);
    v.words[kCubicsArg] = DKMArgWord(cubics);
    ::TRSError* result = EdgeElement::Send(reader, v);
    // A result from BeginEdge is left to the caller to handle, and no command of either text is
    // replayed.
    if (result != nullptr) return result;
    if (edges != nullptr) {
        EdgesReplay replay(reader);
        // The replay object lives only for this parse. A non-zero return means malformed text,
        // which is reported without failing the element.
        if (edges_parse::Edges<true>(edges, std::strlen(edges), &replay) != 0) {
            ReportMalformed(reader, "edge", edges);
        }
    }
    // Runs whatever became of the edges text: a malformed one, or a host result that ended its
    // replay, does not hold back the cubics.
    if (cubics != nullptr) {
        CubicsReplay replay(reader);
        if (edges_parse::Cubics<true>(cubics, std::strlen(cubics), &replay) != 0) {
            ReportMalformed(reader, "cubic", cubics);
        }
    }
    // Null even after a failed replay, since Replay::Send or ReportMalformed has already reported
    // it; returning a result as well would hand the caller the same failure again.
    return nullptr;
}

::TRSError* ReadPath(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    PathElement::Walk(reader, attributes, v);
    const char* data = PresentText(v.words[kDataArg]);
    v.words[kDataArg] = DKMArgWord(data);
    ::TRSError* result = PathElement::Send(reader, v);
    // Without data the host sees BeginPath alone, with no BeginPathData and EndPathData pair
    // around nothing.
    if (result != nullptr || data == nullptr) return result;
    // Opens the bracket around the replayed commands. Its result is not looked at, so the replay
    // starts in any case.
    CallDKMSink<dkm::entry::BeginPathData>(reader);
    PathReplay replay(reader);
    if (path_parse::Path<true>(data, std::strlen(data), &replay) != 0) {
        ReportMalformed(reader, "path", data);
    }
    // Sent after a malformed or interrupted replay too, so that each BeginPathData is matched by
    // its end.
    CallDKMSink<dkm::entry::EndPathData>(reader);
    return nullptr;
}

::TRSError* ReadMatrix(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // With no text to replay, Read does the walk and the send in one step. The unnamed id is there
    // for the signature shared with handlers such as ReadFilter, which choose by it.
    return MatrixElement::Read(reader, attributes);
}

::TRSError* ReadMorphSegment(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return SegmentElement::Read(reader, attributes);
}

::TRSError* ReadMorphCurves(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return CurvesElement::Read(reader, attributes);
}

::TRSError* ReadMorphHint(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return HintElement::Read(reader, attributes);
}

}  // namespace orvl
