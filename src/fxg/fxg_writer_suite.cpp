// Suite 3, the FXG writer suite: the constant table made from its suite
// list, the row operations, and the rows of the Graphic root, groups,
// shapes and path data.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "frame/suites.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/writer_frame.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/xmlwriter/export_properties.h"
#include "frame/xmlwriter/path_data.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_writer_core.h"
#include "fxg/fxg_writer_rows.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl {
namespace {

using namespace fxg;
using Writer = OrvalisFXGWriterData;

void Require(bool condition, Writer& w, int32_t code) { RequireTLF(condition, w, code); }

const TaggedReal& RealAt(const uint64_t* args, uint8_t k) {
    return *RowArgAs<const TaggedReal*>(args[k]);
}

// ---- Group attributes -------------------------------------------------------------

template <std::size_t... I>
TLFGroupArgs DisplayArgs(const uint64_t* args, uint8_t first, std::index_sequence<I...>) {
    return TLFGroupArgs(RowArgAs<std::tuple_element_t<I, TLFGroupArgs>>(args[first + I])...);
}

void SetScaleGrid(CFXGGroupAttributes& group, const uint64_t* args, uint8_t first) {
    group.scaleGridLeft = RealFromTaggedReal(RealAt(args, first));
    group.scaleGridRight = RealFromTaggedReal(RealAt(args, first + 1));
    group.scaleGridTop = RealFromTaggedReal(RealAt(args, first + 2));
    group.scaleGridBottom = RealFromTaggedReal(RealAt(args, first + 3));
}

void WriteDisplay(Writer& w, const FXGRow& r, const uint64_t* args) {
    CFXGGroupAttributes group = GroupFromArgs(
        DisplayArgs(args, r.arg, std::make_index_sequence<kTLFGroupWords>{}));
    if (r.aux != 0) SetScaleGrid(group, args, r.aux);
    bool gridOnly = false;
    if (r.gate == FXGGate::InsideDefinition) {
        const ElementRecord* parent = RecordBelowTop(w);
        gridOnly = parent != nullptr && parent->id == kDefinition;
    }
    WriteGroupAttributes(w, group, gridOnly);
}

void WriteGraphicGroup(Writer& w, const FXGRow& r, const uint64_t* args) {
    CFXGGroupAttributes group;
    SetScaleGrid(group, args, r.arg);
    group.maskType = RowArgAs<uint32_t>(args[r.aux]);
    group.luminosityInvert = RowArgAs<uint32_t>(args[r.aux + 1]) == 1;
    group.luminosityClip = RowArgAs<uint32_t>(args[r.aux + 2]) == 1;
    WriteGroupAttributes(w, group, false);
}

// ---- Namespaces -------------------------------------------------------------------

void WritePrivateAttributes(Writer& w, const uint64_t* args, uint8_t k,
                            const NamespaceScope* initial) {
    OVPrivAttrs* priv = PrivAttrsFromHandle(RowArgAs<OrvalisPrivAttrs*>(args[k]));
    WriteNamespaceAttributes(w, priv, initial, false);
}

// The root binds "xml" in a scope of its own (never declared) and declares
// the current namespace for the prefix its element names carry.
void WriteRootNamespaces(Writer& w, const uint64_t* args, uint8_t k) {
    PushNamespaceScope(w, NamespaceScope{{"xml", kXmlNamespaceURI}});
    const NamespaceScope initial{{CurrentNamespacePrefix(w), CurrentNamespaceURI(w)}};
    WritePrivateAttributes(w, args, k, &initial);
}

// ---- Path data --------------------------------------------------------------------

constexpr char kCommandLetters[] = "MmLlHhVvQqTtCcSsZz";

// A command letter, or the blank that separates an implicit repeat's
// numbers from the previous ones; then the coordinates.
void AppendSegment(Writer& w, uint32_t code, bool letterLeftOut, const TaggedReal* const* values,
                   std::size_t count) {
    const char letter = kCommandLetters[code];
    AppendPathText(w, letterLeftOut ? std::string_view(" ") : std::string_view(&letter, 1));
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) AppendPathText(w, " ");
        w.pathBuffer += RealValueText(w, RealFromTaggedReal(*values[i]));
    }
    w.lastPathCommand = code;
}

// The checks every path command makes first.
void RequirePathCommand(Writer& w, bool isMove) {
    Require(w.graphicOpen != 0, w, kCodeGraphicTagMissing);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
    Require(w.lastPathCommand != kNoPathCommand, w, kCodeInvalidParameter);
    if (!isMove) Require(w.lastPathCommand != kPathBegunNoMove, w, kCodeInvalidParameter);
}

// A command's coordinates must be numbers.
void RequireCoordinates(Writer& w, const TaggedReal* const* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        Require(std::isfinite(values[i]->value), w, kCodeInvalidParameter);
}

template <FXGOp Op>
void RunPathSegment(Writer& w, const FXGRow& r, const uint64_t* args) {
    constexpr std::size_t kCount = FXGRowTraits::NeedsOf(Op).count;
    RequirePathCommand(w, Op == FXGOp::PathMove);
    const TaggedReal* values[kCount];
    for (std::size_t i = 0; i < kCount; ++i)
        values[i] = RowArgAs<const TaggedReal*>(args[r.arg + i]);
    const uint32_t relative =
        RowArgAs<uint32_t>(args[Op == FXGOp::PathMove ? r.aux : r.aux + 1]);
    Require(relative <= 1, w, kCodeInvalidParameter);
    const uint32_t last = w.lastPathCommand;
    if constexpr (Op == FXGOp::PathMove) {
        RequireCoordinates(w, values, 2);
        AppendSegment(w, relative, false, values, 2);
    } else if constexpr (Op == FXGOp::PathLine) {
        const uint32_t kind = RowArgAs<uint32_t>(args[r.aux]);
        Require(kind <= 2, w, kCodeInvalidParameter);
        const uint32_t code = 2 + 2 * kind + relative;
        // A line right after a move of the same case repeats it implicitly.
        const bool repeat = last == code || (kind == 0 && last == relative);
        // H takes x, V takes y.
        const TaggedReal* coordinates[2] = {values[0], values[1]};
        const TaggedReal* const* first = kind == 2 ? coordinates + 1 : coordinates;
        const std::size_t count = kind == 0 ? 2 : 1;
        RequireCoordinates(w, first, count);
        AppendSegment(w, code, repeat, first, count);
    } else {
        const bool control = RowArgAs<uint32_t>(args[r.aux]) != 0;
        constexpr uint32_t kBase = Op == FXGOp::PathQuad ? 8 : 12;
        const uint32_t code = kBase + (control ? 0 : 2) + relative;
        // Without the (first) control point its two numbers are left out.
        const TaggedReal* const* first = control ? values : values + 2;
        const std::size_t count = control ? kCount : kCount - 2;
        RequireCoordinates(w, first, count);
        AppendSegment(w, code, last == code, first, count);
    }
}

void RunPathClose(Writer& w) {
    Require(w.pathState == kPathDataOpen, w, kCodeInvalidParameter);
    RequirePathCommand(w, false);
    if (!w.pathBuffer.empty() && w.lastPathCommand != kPathCommandClose) w.pathBuffer += 'Z';
    w.lastPathCommand = kPathCommandClose;
}

void RequirePathDataPlace(Writer& w) {
    Require(w.graphicOpen != 0, w, kCodeGraphicTagMissing);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
}

// Data begun by commands replaces the text BeginPath carried, so that a
// document copied from a reader (which sends both) has each path once.
void RunPathDataBegin(Writer& w) {
    Require(w.pathState == kPathTagOpen, w, kCodePathDataState);
    RequirePathDataPlace(w);
    w.pathState = kPathDataOpen;
    w.pathBuffer.clear();
    w.lastPathCommand = kPathBegunNoMove;
    w.pathLineStart = 0;
}

void RunPathDataEnd(Writer& w) {
    Require(w.pathState == kPathDataOpen, w, kCodePathDataState);
    w.pathState = kPathIdle;
    RequirePathDataPlace(w);
}

// BeginPath's data text: kept when it parses, else dropped with warning 7.
void RunPathText(Writer& w, const char* text) {
    w.pathBuffer.clear();
    w.pathState = kPathTagOpen;
    w.lastPathCommand = kNoPathCommand;
    w.pathLineStart = 0;
    if (text == nullptr || *text == '\0') return;
    const std::string_view data(text);
    if (ParsePathData(data.data(), data.size(), nullptr, nullptr) == 0) {
        w.pathBuffer.assign(data);
    } else {
        RecordWriterWarning(w, kCodeInvalidValue);
    }
}

void RunFXGGroup(Writer& w, const RowGroupCall<FXGRowTraits>& call, const uint64_t* args);

}  // namespace

template <FXGOp Op>
void FXGRowTraits::RunRow(Writer& w, const FXGRow& r, const uint64_t* args) {
    if constexpr (Op == FXGOp::Real) {
        const TaggedReal& value = RealAt(args, r.arg);
        const bool hasDefault = r.when == RowWhen::UnlessDefault;
        WriteRealAttribute(w, r.name, RealFromTaggedReal(value), hasDefault ? &r.def : nullptr,
                           (r.flags & kRowHasMax) != 0 ? &r.max : nullptr,
                           (r.flags & kRowHasMin) != 0 ? &r.min : nullptr);
    } else if constexpr (Op == FXGOp::Keyword) {
        const auto index = RowArgAs<uint32_t>(args[r.arg]);
        Require(index < static_cast<uint32_t>(r.words->count), w, kCodeInvalidParameter);
        WriteKeywordAttribute(w, r.name, r.words->names[index], index,
                              r.words->names[static_cast<uint32_t>(r.def)]);
    } else if constexpr (Op == FXGOp::Display) {
        WriteDisplay(w, r, args);
    } else if constexpr (Op == FXGOp::GraphicGroup) {
        WriteGraphicGroup(w, r, args);
    } else if constexpr (Op == FXGOp::Version) {
        const double* version = RowArgAs<const double*>(args[r.arg]);
        WriteFormattedAttribute(w, r.name, version);
        w.documentVersion = *version;
    } else if constexpr (Op == FXGOp::Priv) {
        WritePrivateAttributes(w, args, r.arg, nullptr);
    } else if constexpr (Op == FXGOp::RootNamespaces) {
        WriteRootNamespaces(w, args, r.arg);
    } else if constexpr (Op == FXGOp::PathText) {
        RunPathText(w, RowArgAs<const char*>(args[r.arg]));
    } else if constexpr (Op == FXGOp::PathMove || Op == FXGOp::PathLine ||
                         Op == FXGOp::PathQuad || Op == FXGOp::PathCubic) {
        RunPathSegment<Op>(w, r, args);
    } else if constexpr (Op == FXGOp::PathClose) {
        RunPathClose(w);
    } else if constexpr (Op == FXGOp::PathDataBegin) {
        RunPathDataBegin(w);
    } else if constexpr (Op == FXGOp::PathDataEnd) {
        RunPathDataEnd(w);
    } else if constexpr (Op == FXGOp::Open) {
        BeginFXGElement(w, r.id);
    } else if constexpr (Op == FXGOp::Close) {
        EndFXGElement(w, r.id);
    } else if constexpr (Op == FXGOp::Hook) {
        FXGRowCall call{w, args};
        r.hook(call);
    } else {
        static_assert(Op == FXGOp::Group, "every row kind runs");
        RunFXGGroup(w, *r.call, args);
    }
}

namespace {

using FXGOpFn = void (*)(Writer&, const FXGRow&, const uint64_t*);

template <std::size_t... I>
constexpr std::array<FXGOpFn, sizeof...(I)> MakeFXGOpTable(std::index_sequence<I...>) {
    return {&FXGRowTraits::RunRow<static_cast<FXGOp>(I)>...};
}

// A group's rows are run through a table of the row kinds.
void RunFXGGroup(Writer& w, const RowGroupCall<FXGRowTraits>& call, const uint64_t* args) {
    static constexpr auto kOps =
        MakeFXGOpTable(std::make_index_sequence<static_cast<std::size_t>(FXGOp::Hook) + 1>{});
    uint64_t local[kRowMaxGroupArgs + 1] = {};
    GroupCallWords(call, args, local);
    for (const FXGRow& row : call.group->rows) kOps[static_cast<std::size_t>(row.op)](w, row, local);
}

// ---- Hooks ------------------------------------------------------------------------

void BeginGraphicChecks(FXGRowCall& c) {
    Writer& w = c.writer;
    Require(IsElementStackEmpty(w), w, kCodeWrongChild);
    Require(c.Arg<const double*>(5) != nullptr, w, kCodeRequiredAttributeMissing);
    w.depth = 0;
}

// After the start tag: the version is checked against the versions the
// library knows.
void CheckGraphicVersion(FXGRowCall& c) {
    Writer& w = c.writer;
    w.graphicOpen = 1;
    const double version = w.documentVersion;
    const double major = std::trunc(version);
    const double minor = std::floor((version - major) * 100.0) / 10.0;
    w.documentMajor = major;
    w.documentMinor = minor;
    Require(!(major > w.supportedMajor), w, kCodeMajorVersionNewer);
    Require(!(major < 1.0), w, kCodeInvalidVersion);
    if (major == w.supportedMajor && minor > w.supportedMinor)
        RecordWriterWarning(w, kCodeMinorVersionNewer);
}

void EndGraphicChecks(FXGRowCall& c) {
    Writer& w = c.writer;
    Require(w.privateEndCount == 0 || w.elementCounter == w.privateEndCount, w,
            kCodePrivateElementNotLast);
}

// The document ends here: its last bytes reach the stream with this call.
void EndGraphicDone(FXGRowCall& c) {
    Writer& w = c.writer;
    Require(IsElementStackEmpty(w), w, kCodeWrongChild);
    PopNamespaceScope(w);  // the root's "xml" scope
    w.graphicOpen = 0;
    w.elementCounter = 0;
    w.privateEndCount = 0;
    w.FlushOutput();
}

// Flag 3 of a Definition's record: it has its Group.
void DefinitionGroupCheck(FXGRowCall& c) {
    Writer& w = c.writer;
    ElementRecord* top = TopOpenElement(w);
    if (top == nullptr || top->id != kDefinition) return;
    Require(top->flags[kFlagSingleChild] == 0, w, kCodeDefinitionsChild);
    top->flags[kFlagSingleChild] = 1;
}

void EndPathState(FXGRowCall& c) { c.writer.pathState = kPathIdle; }

// ---- Rows ---------------------------------------------------------------------------

}  // namespace

using namespace fxg_rows;

ORVL_FXG_ROWS(BeginGraphic,
    Hook(&BeginGraphicChecks),
    Open(kGraphic),
    GraphicGroup(1, 8),
    Version(kGraphicNames("version"), 5),
    Real(kGraphicNames("viewHeight"), 6),
    Real(kGraphicNames("viewWidth"), 7),
    RootNamespaces(11),
    Hook(&CheckGraphicVersion));
ORVL_FXG_ROWS(EndGraphic, Hook(&EndGraphicChecks), Close(kGraphic), Hook(&EndGraphicDone));

ORVL_FXG_ROWS(BeginGroup,
    Hook(&DefinitionGroupCheck),
    Open(kGroup),
    DisplayUnlessInDefinition(1, 13),
    Priv(17));
ORVL_FXG_ROWS(EndGroup, Close(kGroup));

ORVL_FXG_ROWS(BeginRect,
    Open(kRect),
    Display(1),
    Real(kShapeNames("width"), 13).Default(0.0).Min(0.0),
    Real(kShapeNames("height"), 14).Default(0.0).Min(0.0),
    Real(kShapeNames("radiusX"), 15).Default(0.0),
    Real(kShapeNames("radiusY"), 16).Default(0.0),
    Real(kShapeNames("topLeftRadiusX"), 17),
    Real(kShapeNames("topLeftRadiusY"), 18),
    Real(kShapeNames("topRightRadiusX"), 19),
    Real(kShapeNames("topRightRadiusY"), 20),
    Real(kShapeNames("bottomRightRadiusX"), 21),
    Real(kShapeNames("bottomRightRadiusY"), 22),
    Real(kShapeNames("bottomLeftRadiusX"), 23),
    Real(kShapeNames("bottomLeftRadiusY"), 24),
    Priv(25));
ORVL_FXG_ROWS(EndRect, Close(kRect));

ORVL_FXG_ROWS(BeginEllipse,
    Open(kEllipse),
    Display(1),
    Real(kShapeNames("width"), 13).Default(0.0).Min(0.0),
    Real(kShapeNames("height"), 14).Default(0.0).Min(0.0),
    Priv(15));
ORVL_FXG_ROWS(EndEllipse, Close(kEllipse));

ORVL_FXG_ROWS(BeginLine,
    Open(kLine),
    Display(1),
    Real(kShapeNames("xFrom"), 13).Default(0.0),
    Real(kShapeNames("yFrom"), 14).Default(0.0),
    Real(kShapeNames("xTo"), 15).Default(0.0),
    Real(kShapeNames("yTo"), 16).Default(0.0),
    Priv(17));
ORVL_FXG_ROWS(EndLine, Close(kLine));

// The data attribute is written when the start tag closes, so it comes last.
ORVL_FXG_ROWS(BeginPath,
    Open(kPath),
    Display(1),
    Keyword(kShapeNames("winding"), 13, FXGWindingName, 0),
    Priv(15),
    PathText(14));
ORVL_FXG_ROWS(EndPath, Close(kPath), Hook(&EndPathState));

ORVL_FXG_ROWS(PathMoveTo, Segment(FXGOp::PathMove, 3));
ORVL_FXG_ROWS(PathLineTo, Segment(FXGOp::PathLine, 3));
ORVL_FXG_ROWS(PathQuadCurveTo, Segment(FXGOp::PathQuad, 5));
ORVL_FXG_ROWS(PathCubicCurveTo, Segment(FXGOp::PathCubic, 7));
ORVL_FXG_ROWS(PathClosePath, Step(FXGOp::PathClose));
ORVL_FXG_ROWS(BeginPathData, Step(FXGOp::PathDataBegin));
ORVL_FXG_ROWS(EndPathData, Step(FXGOp::PathDataEnd));

namespace {

// ---- Bodies -------------------------------------------------------------------------

// A null real (or matrix) is refused before anything is written.
template <typename Fn>
void RequireRealsGiven(Writer& w, const uint64_t* args) {
    using P = EntryParams<Fn>;
    for (std::size_t k = 1; k <= P::count; ++k)
        if (P::forms[k] == RowParam::Real) Require(args[k] != 0, w, kCodeInvalidParameter);
}

template <uint32_t K>
struct FXGBody {
    template <typename... P>
    static void Run(Writer& w, P... args) {
        if constexpr (kFXGRows<K>.empty()) {
            // Not built yet.
            SetError(&w.record, kCodeUnknownWriterError, ORVALIS_SEVERITY_FATAL);
        } else {
            const RowArgWords<P...> words(args...);
            RequireRealsGiven<typename FXGEntry<K>::Fn>(w, words.words);
            RunConstantRows<FXGRowTraits, kFXGRows<K>>(
                w, words.words, std::make_index_sequence<kFXGRows<K>.size()>{});
        }
    }
};

template <>
struct FXGBody<fxg::entry::SetExportProperty> {
    static void Run(Writer& w, const char* key, const void* value) {
        ApplyExportProperty(w, kFXGExportKeys, key, value);
    }
};

template <>
struct FXGBody<fxg::entry::GetExportProperty> {
    static void Run(Writer& w, const char* key, void** out) {
        ReadExportProperty(w, kFXGExportKeys, key, out);
    }
};

// ---- Frame --------------------------------------------------------------------------

// The TLF writer's frame: a failure raised as orvl::error closes the stream
// and sticks; a null or non-FXG handle gets a static record (domain 2,
// code 9, severity 3).
struct FXGWriterFrame {
    using Suite = OrvalisFXGWriterSuite;
    using Context = Writer;

    static Context* FromHandle(OrvalisWriter* handle) { return FXGWriterFromHandle(handle); }
    static vtrs::TRSError* NullHandleRecord() { return TLFNullWriterRecord(); }
    static bool RecordCaught(Context& w, int32_t unexpectedCode) {
        return RecordTLFEntryFailure(w, unexpectedCode);
    }
    template <uint32_t K, typename... P>
    static void Run(Context& w, P... args) {
        FXGBody<K>::Run(w, args...);
    }
};

#define ORVALIS_SUITE_LIST "orvalis/fxg_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisFXGWriterSuite
#define ORVALIS_SUITE_WORDS ORVALIS_FXG_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kFXGWriterSuite
#define ORVALIS_SUITE_ENTRY(name) &WriterEntry<FXGWriterFrame, fxg::entry::name>::Call
#include "frame/suite_table.h"

}  // namespace

const void* GetFXGWriterSuite() { return &kFXGWriterSuite; }

}  // namespace orvl
