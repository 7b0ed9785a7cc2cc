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
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/writer_frame.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/xmlwriter/export_properties.h"
#include "frame/xmlwriter/path_data.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_writer_core.h"
#include "fxg/fxg_writer_hooks.h"
#include "fxg/fxg_writer_rows.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl {
namespace {

using namespace fxg;
using Writer = OrvalisFXGWriterData;

// The test is inlined and the call is made only on failure, which keeps the many checks of a row
// cheap.
inline void Require(bool condition, Writer& w, int32_t code) {
    if (!condition) [[unlikely]]
        RequireTLF(false, w, code);
}

// There is no null test here: FXGBody::Run refuses null real arguments before the first row runs.
const TaggedReal& RealAt(const uint64_t* args, uint8_t k) {
    return *RowArgAs<const TaggedReal*>(args[k]);
}

// ---- Group attributes -------------------------------------------------------------

void SetScaleGrid(CFXGGroupAttributes& group, const uint64_t* args, uint8_t first) {
    // The four arguments come in the order left, right, top, bottom.
    group.scaleGridLeft = RealFromTaggedReal(RealAt(args, first));
    group.scaleGridRight = RealFromTaggedReal(RealAt(args, first + 1));
    group.scaleGridTop = RealFromTaggedReal(RealAt(args, first + 2));
    group.scaleGridBottom = RealFromTaggedReal(RealAt(args, first + 3));
}

void WriteDisplay(Writer& w, const FXGRow& r, const uint64_t* args) {
    CFXGGroupAttributes group = GroupFromArgs(ArgsFromWords<TLFGroupArgs>(args, r.arg));
    // An aux of 0 means the entry has no scale-grid arguments, so the grid keeps the values
    // GroupFromArgs gave it. Argument 0 does not exist, which makes 0 free as a marker.
    if (r.aux != 0) SetScaleGrid(group, args, r.aux);
    bool gridOnly = false;
    if (r.gate == FXGGate::InsideDefinition) {
        // The row runs after Open, so the element itself is on top and its parent is the record
        // below.
        const ElementRecord* parent = RecordBelowTop(w);
        gridOnly = parent != nullptr && parent->id == kDefinition;
    }
    WriteGroupAttributes(w, group, gridOnly);
}

// For Graphic the row is (1, 8): the grid comes from arguments 1 to 4, maskType from 8 and the two
// luminosity flags from 9 and 10. A flag is true for exactly 1, and any other value counts as
// false.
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
    // This scope stays open for the whole document; EndGraphicDone pops it.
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
    // Codes come in pairs, absolute then relative: 0 is M, 1 is m, 2 is L, 5 is h, 11 is t. The
    // callers compute them from kind and relative, so the order of the letters must not change.
    const char letter = kCommandLetters[code];
    AppendPathText(w, letterLeftOut ? std::string_view(" ") : std::string_view(&letter, 1));
    for (std::size_t i = 0; i < count; ++i) {
        // The first number follows the letter or the blank directly, so only later ones need a
        // separator.
        if (i != 0) AppendPathText(w, " ");
        AppendRealValueText(w, w.pathBuffer, values[i]->value, TaggedRealText(*values[i]));
    }
    // Remembered even when the letter was left out, so a run of equal commands goes on being
    // shortened.
    w.lastPathCommand = code;
}

// The checks every path command makes first.
void RequirePathCommand(Writer& w, bool isMove) {
    Require(w.graphicOpen != 0, w, kCodeGraphicTagMissing);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
    // RunPathText sets kNoPathCommand, so commands are refused until BeginPathData has run.
    Require(w.lastPathCommand != kNoPathCommand, w, kCodeInvalidParameter);
    // The first command after BeginPathData must be a move, since other segments need a current
    // point.
    if (!isMove) Require(w.lastPathCommand != kPathBegunNoMove, w, kCodeInvalidParameter);
}

// A command's coordinates must be numbers.
void RequireCoordinates(Writer& w, const TaggedReal* const* values, std::size_t count) {
    // Callers pass just the coordinates that will be written, so a number the command leaves out
    // is not tested. NaN and infinities are refused before any text is added.
    for (std::size_t i = 0; i < count; ++i)
        Require(std::isfinite(values[i]->value), w, kCodeInvalidParameter);
}

template <FXGOp Op>
void RunPathSegment(Writer& w, const FXGRow& r, const uint64_t* args) {
    // The number of reals comes from the same table that checks the rows at compile time: 2 for a
    // move or line, 4 for a quadratic and 6 for a cubic.
    constexpr std::size_t kCount = FXGRowTraits::NeedsOf(Op).count;
    RequirePathCommand(w, Op == FXGOp::PathMove);
    const TaggedReal* values[kCount];
    for (std::size_t i = 0; i < kCount; ++i)
        values[i] = RowArgAs<const TaggedReal*>(args[r.arg + i]);
    // A move has just the relative word at aux. The other commands have their kind word there and
    // the relative word after it.
    const uint32_t relative =
        RowArgAs<uint32_t>(args[Op == FXGOp::PathMove ? r.aux : r.aux + 1]);
    // The value is added to a command code, so anything above 1 would select a different command.
    Require(relative <= 1, w, kCodeInvalidParameter);
    const uint32_t last = w.lastPathCommand;
    if constexpr (Op == FXGOp::PathMove) {
        RequireCoordinates(w, values, 2);
        // A move's code is the relative word itself, 0 for M and 1 for m. Its letter is written
        // even after another move, because path syntax reads further pairs after a move as lines.
        AppendSegment(w, relative, false, values, 2);
    } else if constexpr (Op == FXGOp::PathLine) {
        const uint32_t kind = RowArgAs<uint32_t>(args[r.aux]);
        Require(kind <= 2, w, kCodeInvalidParameter);
        // Kind 0 is a line to x and y, 1 is horizontal and 2 is vertical. Kind 1 with relative 1
        // gives 5, the letter h; kind 2 with relative 0 gives 6, the letter V.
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
        // Without a control point the code moves on by 2 to the smooth form. A relative quadratic
        // then gives 8 + 2 + 1 = 11, the letter t with two numbers; an absolute cubic gives 12 + 2
        // + 0 = 14, the letter S with four.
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
    // Two closes in a row leave one Z, and an empty buffer gets none.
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
    // The state is kPathTagOpen from BeginPath until a child or the data itself begins, so data
    // can be started once for each Path.
    Require(w.pathState == kPathTagOpen, w, kCodePathDataState);
    RequirePathDataPlace(w);
    w.pathState = kPathDataOpen;
    w.pathBuffer.clear();
    // From here RequirePathCommand lets commands through, but just a move as the first.
    w.lastPathCommand = kPathBegunNoMove;
    w.pathLineStart = 0;
}

void RunPathDataEnd(Writer& w) {
    Require(w.pathState == kPathDataOpen, w, kCodePathDataState);
    // Idle rather than kPathTagOpen, so BeginPathData cannot run again for this Path. The buffer
    // is kept, because the attribute is written when the start tag closes.
    w.pathState = kPathIdle;
    RequirePathDataPlace(w);
}

// BeginPath's data text: kept when it parses, else dropped with warning 7.
void RunPathText(Writer& w, const char* text) {
    w.pathBuffer.clear();
    // Set before the text is looked at, so a Path with missing, empty or rejected text can still
    // get its data from commands.
    w.pathState = kPathTagOpen;
    w.lastPathCommand = kNoPathCommand;
    w.pathLineStart = 0;
    // Null and empty text mean that there is no data yet, which is no cause for a warning.
    if (text == nullptr || *text == '\0') return;
    const std::string_view data(text);
    // The parser runs with null callbacks just to validate. A result of 0 accepts the text, which
    // is then kept as the caller wrote it.
    if (ParsePathData(data.data(), data.size(), nullptr, nullptr) == 0) {
        w.pathBuffer.assign(data);
    } else {
        RecordWriterWarning(w, kCodeInvalidValue);
    }
}

// ---- Paints ------------------------------------------------------------------------

CKTReal RealArg(const uint64_t* args, uint8_t k) { return RealFromTaggedReal(RealAt(args, k)); }

// The two reals stand at the ends of the six arguments, with the four words between them. The
// third word is a flag that is true for exactly 1.
COVStrokeAttr StrokeFromArgs(const uint64_t* args, uint8_t k) {
    return COVStrokeAttr(RealArg(args, k), RowArgAs<uint32_t>(args[k + 1]),
                         RowArgAs<uint32_t>(args[k + 2]), RowArgAs<uint32_t>(args[k + 3]) == 1,
                         RowArgAs<uint32_t>(args[k + 4]), RealArg(args, k + 5));
}

// A linear gradient has no scaleY (undefined) and a focalPointRatio of 0.
COVGradient GradientFromArgs(const uint64_t* args, uint8_t k, bool radial) {
    // Points at the last real before the two words. With k = 1 a linear gradient has it at 4 and
    // the words at 5 and 6; a radial one has its scaleY at 4, this real at 5, the words at 6 and 7
    // and the focal ratio at 8. The Priv rows at 7 and 9 follow from this.
    const uint8_t rest = radial ? k + 4 : k + 3;
    return COVGradient(RowArgAs<uint32_t>(args[rest + 1]), RowArgAs<uint32_t>(args[rest + 2]),
                       radial ? RealArg(args, rest + 3) : CKTReal(0.0), RealArg(args, k),
                       RealArg(args, k + 1), RealArg(args, k + 2),
                       radial ? RealArg(args, k + 3) : CKTReal(kUndefinedReal),
                       RealArg(args, rest));
}

void WriteIntegerRow(Writer& w, const FXGRow& r, uint32_t value) {
    // Only integers a signed 32-bit text can hold are written as they are.
    Require(value <= static_cast<uint32_t>(INT32_MAX), w, kCodeInvalidParameter);
    const int32_t v = static_cast<int32_t>(value);
    const int32_t def = static_cast<int32_t>(r.def);
    const int32_t low = static_cast<int32_t>(r.min), high = static_cast<int32_t>(r.max);
    // Null pointers tell the shared writer that the row has no default or no bound.
    WriteIntegerAttribute(w, r.name, &v, r.when == RowWhen::UnlessDefault ? &def : nullptr,
                          (r.flags & kRowHasMax) != 0 ? &high : nullptr,
                          (r.flags & kRowHasMin) != 0 ? &low : nullptr);
}

// Declared ahead because the two depend on each other: a Group row calls this function, and its
// table takes the address of each RunRow.
void RunFXGGroup(Writer& w, const RowGroupCall<FXGRowTraits>& call, const uint64_t* args);

}  // namespace

// The kind is a template argument, so each instance keeps one branch and a row in an entry costs
// no run-time dispatch.
template <FXGOp Op>
void FXGRowTraits::RunRow(Writer& w, const FXGRow& r, const uint64_t* args) {
    if constexpr (Op == FXGOp::Real) {
        const TaggedReal& value = RealAt(args, r.arg);
        const bool hasDefault = r.when == RowWhen::UnlessDefault;
        // At its default and defaults left out: no text to make.
        if (hasDefault && w.defaultsWritten == 0 && value.value == r.def) return;
        WriteRealAttribute(w, r.name, RealFromTaggedReal(value), hasDefault ? &r.def : nullptr,
                           (r.flags & kRowHasMax) != 0 ? &r.max : nullptr,
                           (r.flags & kRowHasMin) != 0 ? &r.min : nullptr);
    } else if constexpr (Op == FXGOp::Keyword) {
        const auto index = RowArgAs<uint32_t>(args[r.arg]);
        // Checked before the index reads the word table. The default index is not checked here, so
        // a Keyword row must name one inside its table.
        Require(index < static_cast<uint32_t>(r.words->count), w, kCodeInvalidParameter);
        WriteKeywordAttribute(w, r.name, r.words->names[index], index,
                              r.words->names[static_cast<uint32_t>(r.def)]);
    } else if constexpr (Op == FXGOp::Display) {
        WriteDisplay(w, r, args);
    } else if constexpr (Op == FXGOp::GraphicGroup) {
        WriteGraphicGroup(w, r, args);
    } else if constexpr (Op == FXGOp::Version) {
        const double* version = RowArgAs<const double*>(args[r.arg]);
        // BeginGraphicChecks has already refused a null version.
        WriteFormattedAttribute(w, r.name, version);
        // Kept for CheckGraphicVersion, which therefore has to stand after this row.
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
    } else if constexpr (Op == FXGOp::Color) {
        WriteColorAttribute(w, r.name, RowArgAs<uint16_t>(args[r.arg]),
                            RowArgAs<uint16_t>(args[r.arg + 1]),
                            RowArgAs<uint16_t>(args[r.arg + 2]), r.defText);
    } else if constexpr (Op == FXGOp::Flag) {
        const uint8_t def = r.def != 0.0 ? 1 : 0;
        WriteBoolAttribute(w, r.name, RowArgAs<uint32_t>(args[r.arg]) == 1 ? 1 : 0, &def);
    } else if constexpr (Op == FXGOp::Integer) {
        WriteIntegerRow(w, r, RowArgAs<uint32_t>(args[r.arg]));
    } else if constexpr (Op == FXGOp::RealList) {
        WriteRealListAttribute(w, r.name, RowArgAs<const double*>(args[r.arg]),
                               COVColorMatrix::kValueCount, true);
    } else if constexpr (Op == FXGOp::Stroke) {
        WriteStrokeAttributes(w, StrokeFromArgs(args, r.arg));
    } else if constexpr (Op == FXGOp::LinearGradient || Op == FXGOp::RadialGradient) {
        WriteGradientAttributes(w, GradientFromArgs(args, r.arg, Op == FXGOp::RadialGradient));
    } else if constexpr (Op == FXGOp::SourceGiven) {
        const char* source = RowArgAs<const char*>(args[r.arg]);
        // Placed before Open in the bitmap entries, so a missing source is refused with nothing
        // written.
        Require(source != nullptr && *source != '\0', w, kCodeRequiredAttributeMissing);
    } else if constexpr (Op == FXGOp::Source) {
        const char* source = RowArgAs<const char*>(args[r.arg]);
        // A source of another form is passed over silently; the SourceForm row at the end of the
        // entry reports it once the other attributes are out.
        if (source != nullptr && IsEmbeddedSourceForm(source)) WriteEmbeddedSource(w, source);
    } else if constexpr (Op == FXGOp::SourceForm) {
        const char* source = RowArgAs<const char*>(args[r.arg]);
        Require(source != nullptr && IsEmbeddedSourceForm(source), w, kCodeBadEmbed);
    } else if constexpr (Op == FXGOp::Open) {
        BeginFXGElement(w, r.id);
    } else if constexpr (Op == FXGOp::Close) {
        EndFXGElement(w, r.id);
    } else if constexpr (Op == FXGOp::Hook) {
        // Each hook gets a fresh call object, so hooks of one entry can share state only through
        // the writer.
        FXGRowCall call{w, args};
        r.hook(call);
    } else {
        // A kind added to FXGOp without a branch here fails to compile when its instance is made.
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
    // The size is taken from Hook, which must stay the last enumerator; a kind after it would
    // index past the table.
    static constexpr auto kOps =
        MakeFXGOpTable(std::make_index_sequence<static_cast<std::size_t>(FXGOp::Hook) + 1>{});
    // One slot more than the arguments, because they are numbered from 1. GroupCallWords copies
    // the entry's arguments into the group's numbering, so the rows of a group read 1, 2 and so on
    // wherever the group stands in the entry.
    uint64_t local[kRowMaxGroupArgs + 1] = {};
    GroupCallWords(call, args, local);
    for (const FXGRow& row : call.group->rows) kOps[static_cast<std::size_t>(row.op)](w, row, local);
}

// ---- Hooks ------------------------------------------------------------------------

void BeginGraphicChecks(FXGRowCall& c) {
    Writer& w = c.writer;
    // Graphic can only be the root, so another element must not be open.
    Require(IsElementStackEmpty(w), w, kCodeWrongChild);
    // The Version row reads through this pointer, so it is tested before the start tag is written.
    Require(c.Arg<const double*>(5) != nullptr, w, kCodeRequiredAttributeMissing);
    w.depth = 0;
}

// After the start tag: the version is checked against the versions the
// library knows.
void CheckGraphicVersion(FXGRowCall& c) {
    Writer& w = c.writer;
    // Set before the version checks, so the writer counts as having an open Graphic even when one
    // of them raises.
    w.graphicOpen = 1;
    const double version = w.documentVersion;
    const double major = std::trunc(version);
    // The first decimal becomes whole units: 1.5 gives 50 / 10 = 5, and 2.25 gives 25 / 10 = 2.5.
    // supportedMinor is compared on this scale.
    const double minor = std::floor((version - major) * 100.0) / 10.0;
    w.documentMajor = major;
    w.documentMinor = minor;
    Require(!(major > w.supportedMajor), w, kCodeMajorVersionNewer);
    Require(!(major < 1.0), w, kCodeInvalidVersion);
    // A newer minor version is accepted with a warning, while a newer major version has already
    // raised above.
    if (major == w.supportedMajor && minor > w.supportedMinor)
        RecordWriterWarning(w, kCodeMinorVersionNewer);
}

void EndGraphicChecks(FXGRowCall& c) {
    Writer& w = c.writer;
    // A privateEndCount of 0 means that no Private has ended. Otherwise the counter must not have
    // moved since then. This runs before Close, so a refusal leaves the end tag unwritten.
    Require(w.privateEndCount == 0 || w.elementCounter == w.privateEndCount, w,
            kCodePrivateElementNotLast);
}

// The document ends here: its last bytes reach the stream with this call.
void EndGraphicDone(FXGRowCall& c) {
    Writer& w = c.writer;
    // Tested after Close has popped Graphic.
    Require(IsElementStackEmpty(w), w, kCodeWrongChild);
    PopNamespaceScope(w);  // the root's "xml" scope
    w.graphicOpen = 0;
    // Back to 0, so that a following Graphic again makes the counter 1, which the Library and mask
    // checks rely on.
    w.elementCounter = 0;
    w.privateEndCount = 0;
    w.FlushOutput();
}

// Flag 3 of a Definition's record: it has its Group.
void DefinitionGroupCheck(FXGRowCall& c) {
    Writer& w = c.writer;
    // Runs before Open, so the top is still the parent of the coming Group.
    ElementRecord* top = TopOpenElement(w);
    // A Group anywhere else is not limited here.
    if (top == nullptr || top->id != kDefinition) return;
    Require(top->flags[kFlagSingleChild] == 0, w, kCodeDefinitionsChild);
    top->flags[kFlagSingleChild] = 1;
}

// Needed for a Path that never began its data: its state is still kPathTagOpen, and BeginPathData
// would be accepted after the element had ended.
void EndPathState(FXGRowCall& c) { c.writer.pathState = kPathIdle; }

// ---- Rows ---------------------------------------------------------------------------

}  // namespace

using namespace fxg_rows;

// Rows run in the order written, which fixes the order of the output and need not be the order of
// the arguments. Here the flags at 8 to 10 are used before the version at 5. CheckGraphicVersion
// comes last because it reads what the Version row stored.
ORVL_FXG_ROWS(BeginGraphic,
    Hook(&BeginGraphicChecks),
    Open(kGraphic),
    GraphicGroup(1, 8),
    Version(kGraphicNames("version"), 5),
    Real(kGraphicNames("viewHeight"), 6),
    Real(kGraphicNames("viewWidth"), 7),
    RootNamespaces(11),
    Hook(&CheckGraphicVersion));
// The first hook has to see the counters before Close, the second the stack after it.
ORVL_FXG_ROWS(EndGraphic, Hook(&EndGraphicChecks), Close(kGraphic), Hook(&EndGraphicDone));

// The display arguments are 1 to 12, the scale grid 13 to 16. The check stands before Open because
// it looks for a Definition on top of the stack.
ORVL_FXG_ROWS(BeginGroup,
    Hook(&DefinitionGroupCheck),
    Open(kGroup),
    DisplayUnlessInDefinition(1, 13),
    Priv(17));
ORVL_FXG_ROWS(EndGroup, Close(kGroup));

// The corner radii have no default, so a defined 0 is written and just an undefined one is left
// out. A radiusX or radiusY of 0 is its default and is normally omitted.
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
// Close comes first because it raises when path data is still open; resetting the state before it
// would hide that.
ORVL_FXG_ROWS(EndPath, Close(kPath), Hook(&EndPathState));

ORVL_FXG_ROWS(PathMoveTo, Segment(FXGOp::PathMove, 3));
// Reals at 1 and 2, the kind at 3 and relative at 4. A move has no kind, so its relative word is
// at 3.
ORVL_FXG_ROWS(PathLineTo, Segment(FXGOp::PathLine, 3));
ORVL_FXG_ROWS(PathQuadCurveTo, Segment(FXGOp::PathQuad, 5));
// Reals at 1 to 6, the kind at 7 and relative at 8. All six reals must be non-null even when the
// first control point is left out.
ORVL_FXG_ROWS(PathCubicCurveTo, Segment(FXGOp::PathCubic, 7));
ORVL_FXG_ROWS(PathClosePath, Step(FXGOp::PathClose));
ORVL_FXG_ROWS(BeginPathData, Step(FXGOp::PathDataBegin));
ORVL_FXG_ROWS(EndPathData, Step(FXGOp::PathDataEnd));

// ---- Paints -------------------------------------------------------------------------

constexpr FXGRow Alpha(uint8_t arg, const char* name = "alpha") {
    // Full opacity is the default and is normally omitted; a value outside 0 to 1 is still
    // written, with a warning.
    return Real(name, arg).Default(1.0).Limits(0.0, 1.0);
}

// Open and Close are in one entry, so the element cannot get children. The colour takes arguments
// 1 to 3, which puts alpha at 4.
ORVL_FXG_ROWS(WriteSolidColor,
    Open(kSolidColor),
    Color("color", 1, "#000000"),
    Alpha(4),
    Priv(5),
    Close(kSolidColor));

// The element stays open for its gradient entries until the matching End entry. The gradient row
// uses arguments 1 to 6.
ORVL_FXG_ROWS(BeginLinearGradient, Open(kLinearGradient), From(FXGOp::LinearGradient, 1), Priv(7));
ORVL_FXG_ROWS(EndLinearGradient, Close(kLinearGradient));
ORVL_FXG_ROWS(BeginRadialGradient, Open(kRadialGradient), From(FXGOp::RadialGradient, 1), Priv(9));
ORVL_FXG_ROWS(EndRadialGradient, Close(kRadialGradient));

// The stroke row uses arguments 1 to 6, the colour 7 to 9.
ORVL_FXG_ROWS(WriteSolidColorStroke,
    Open(kSolidColorStroke),
    From(FXGOp::Stroke, 1),
    Color("color", 7, "#000000"),
    Alpha(10),
    Priv(11),
    Close(kSolidColorStroke));
ORVL_FXG_ROWS(BeginLinearGradientStroke,
    Open(kLinearGradientStroke),
    From(FXGOp::Stroke, 1),
    From(FXGOp::LinearGradient, 7),
    Priv(13));
ORVL_FXG_ROWS(EndLinearGradientStroke, Close(kLinearGradientStroke));
// The stroke uses arguments 1 to 6 and the radial gradient the eight from 7 to 14, two more than a
// linear one.
ORVL_FXG_ROWS(BeginRadialGradientStroke,
    Open(kRadialGradientStroke),
    From(FXGOp::Stroke, 1),
    From(FXGOp::RadialGradient, 7),
    Priv(15));
ORVL_FXG_ROWS(EndRadialGradientStroke, Close(kRadialGradientStroke));

// The ratio has no default, so any defined value is written, 0 included. A null one is reported as
// a missing attribute through kRequiredRealArg.
ORVL_FXG_ROWS(WriteGradientEntry,
    Open(kGradientEntry),
    Real("ratio", 1),
    Color("color", 2, "#000000"),
    Alpha(5),
    Priv(6),
    Close(kGradientEntry));

// The defaults form the identity matrix, so an identity normally gives an element without these
// attributes.
ORVL_FXG_ROWS(WriteMatrix,
    Open(kMatrix),
    Real("a", 1).Default(1.0),
    Real("b", 2).Default(0.0),
    Real("c", 3).Default(0.0),
    Real("d", 4).Default(1.0),
    Real("tx", 5).Default(0.0),
    Real("ty", 6).Default(0.0),
    Priv(7),
    Close(kMatrix));

// Blue comes before green.
ORVL_FXG_ROWS(WriteColorTransform,
    Open(kColorTransform),
    Real("alphaMultiplier", 1).Default(1.0),
    Real("redMultiplier", 2).Default(1.0),
    Real("blueMultiplier", 3).Default(1.0),
    Real("greenMultiplier", 4).Default(1.0),
    Real("alphaOffset", 5).Default(0.0).Limits(-255.0, 255.0),
    Real("redOffset", 6).Default(0.0).Limits(-255.0, 255.0),
    Real("blueOffset", 7).Default(0.0).Limits(-255.0, 255.0),
    Real("greenOffset", 8).Default(0.0).Limits(-255.0, 255.0),
    Priv(9),
    Close(kColorTransform));

// ---- Filters --------------------------------------------------------------------------

inline constexpr FXGRow kFilterCommonRows[] = {
    Real("blurX", 1).Default(4.0),
    Real("blurY", 2).Default(4.0),
    Integer("quality", 3).Default(1).Limits(1.0, 3.0),
    Flag("knockout", 4),
    Real("strength", 5).Default(1.0).Limits(0.0, 255.0),
};
// The rows number their arguments from 1 within the group; GroupRun says where these stand in the
// entry.
inline constexpr RowGroup<FXGRowTraits> kFilterCommonGroup{kFilterCommonRows};
// Every filter but BlurFilter and ColorMatrixFilter takes them as arguments 1 .. 5.
inline constexpr auto kFilterCommon = GroupRun(kFilterCommonGroup, 1, 5);

constexpr FXGRow Angle(uint8_t arg) { return Real("angle", arg).Default(45.0).Limits(0.0, 360.0); }
// Negative distances are in range, unlike negative angles.
constexpr FXGRow Distance(uint8_t arg) {
    return Real("distance", arg).Default(4.0).Limits(-32.0, 32.0);
}
constexpr FXGRow FilterType(uint8_t arg) { return Keyword("type", arg, FilterTypeName, 0); }

// Takes the first three common rows by index, which works because blurX, blurY and quality are its
// arguments 1 to 3 too. Reordering kFilterCommonRows would change this element as well.
ORVL_FXG_ROWS(WriteBlurFilter,
    Open(kBlurFilter),
    kFilterCommonRows[0],
    kFilterCommonRows[1],
    kFilterCommonRows[2],
    Priv(4),
    Close(kBlurFilter));

// After the five common arguments the colour takes 6 to 8, so alpha is at 9.
ORVL_FXG_ROWS(WriteDropShadowFilter,
    Open(kDropShadowFilter),
    Group(kFilterCommon),
    Color("color", 6, "#000000"),
    Alpha(9),
    Angle(10),
    Distance(11),
    Flag("hideObject", 12),
    Flag("inner", 13),
    Priv(14),
    Close(kDropShadowFilter));

// The default colour is red here, where the drop shadow has black, so a black glow is written out.
ORVL_FXG_ROWS(WriteGlowFilter,
    Open(kGlowFilter),
    Group(kFilterCommon),
    Color("color", 6, "#FF0000"),
    Alpha(9),
    Flag("inner", 10),
    Priv(11),
    Close(kGlowFilter));

// Two colours take arguments 6 to 8 and 9 to 11. Their alphas come after angle and distance, at 14
// and 15.
ORVL_FXG_ROWS(WriteBevelFilter,
    Open(kBevelFilter),
    Group(kFilterCommon),
    Color("highlightColor", 6, "#FFFFFF"),
    Color("shadowColor", 9, "#000000"),
    Angle(12),
    Distance(13),
    Alpha(14, "highlightAlpha"),
    Alpha(15, "shadowAlpha"),
    FilterType(16),
    Priv(17),
    Close(kBevelFilter));

ORVL_FXG_ROWS(WriteColorMatrixFilter,
    Open(kColorMatrixFilter),
    RealList("matrix", 1),
    Priv(2),
    Close(kColorMatrixFilter));

ORVL_FXG_ROWS(BeginGradientBevelFilter,
    Open(kGradientBevelFilter),
    Group(kFilterCommon),
    Angle(6),
    Distance(7),
    FilterType(8),
    Priv(9));
ORVL_FXG_ROWS(EndGradientBevelFilter, Close(kGradientBevelFilter));

// The inner flag at 6 moves angle and distance to 7 and 8, one later than in the gradient bevel.
ORVL_FXG_ROWS(BeginGradientGlowFilter,
    Open(kGradientGlowFilter),
    Group(kFilterCommon),
    Flag("inner", 6),
    Angle(7),
    Distance(8),
    Priv(9));
ORVL_FXG_ROWS(EndGradientGlowFilter, Close(kGradientGlowFilter));

// ---- Bitmaps and rich text ---------------------------------------------------------------

// A source of the wrong form: the element is written without it, then 26.
ORVL_FXG_ROWS(BeginBitmapFill,
    From(FXGOp::SourceGiven, 1),
    Open(kBitmapFill),
    From(FXGOp::Source, 1),
    Real("x", 2),
    Real("y", 3),
    Keyword("fillMode", 4, FXGFillModeName, 2),
    Real("rotation", 5).Default(0.0),
    Real("scaleX", 6),
    Real("scaleY", 7),
    Priv(8),
    From(FXGOp::SourceForm, 1));
ORVL_FXG_ROWS(EndBitmapFill, Close(kBitmapFill));

// The display arguments come first, so the source is argument 13, yet it is tested before Open.
// Width and height have a minimum but no default, so a defined 0 is written.
ORVL_FXG_ROWS(BeginBitmapImage,
    From(FXGOp::SourceGiven, 13),
    Open(kBitmapImage),
    Display(1),
    From(FXGOp::Source, 13),
    Real("width", 14).Min(0.0),
    Real("height", 15).Min(0.0),
    Keyword("fillMode", 16, FXGFillModeName, 2),
    Priv(17),
    From(FXGOp::SourceForm, 13));
ORVL_FXG_ROWS(EndBitmapImage, Close(kBitmapImage));

// The number of the first argument after the text format groups: 1 plus the words of the groups
// before it. Width, height and the private attributes are counted from it, so a change to a
// group's size moves them along.
constexpr uint8_t kRichTextSize =
    1 + kTLFGroupWords + kTLFContainerWords + kTLFParagraphWords + kTLFCharacterWords;

ORVL_FXG_ROWS(BeginRichText,
    Open(kRichText),
    Display(1),
    Hook(&fxg_hooks::RichTextFormats),
    Real("width", kRichTextSize).Default(0.0).Min(0.0),
    Real("height", kRichTextSize + 1).Default(0.0).Min(0.0),
    Priv(kRichTextSize + 2));
// The formats pushed at the start are popped only after the end tag, so they last for the whole
// element.
ORVL_FXG_ROWS(EndRichText, Close(kRichText), Hook(&fxg_hooks::RichTextPops));

ORVL_FXG_ROWS(WriteCharacters, Hook(&fxg_hooks::Characters));
ORVL_FXG_ROWS(WriteRawText, Hook(&fxg_hooks::RawText));

// ---- Structure ------------------------------------------------------------------------------

ORVL_FXG_ROWS(BeginPropertyElement, Hook(&fxg_hooks::BeginProperty), Priv(2));
// There is no Close row because the element id depends on the kind argument; the hook works it out
// and ends the element itself.
ORVL_FXG_ROWS(EndPropertyElement, Hook(&fxg_hooks::EndProperty));
ORVL_FXG_ROWS(BeginTransform, Open(kTransform), Priv(1));
ORVL_FXG_ROWS(EndTransform, Close(kTransform));
ORVL_FXG_ROWS(BeginLibrary,
    Hook(&fxg_hooks::BeginLibraryChecks),
    Open(kLibrary),
    Priv(1),
    Hook(&fxg_hooks::LibraryOpened));
ORVL_FXG_ROWS(EndLibrary, Close(kLibrary), Hook(&fxg_hooks::LibraryClosed));
ORVL_FXG_ROWS(BeginDefinition,
    Hook(&fxg_hooks::DefinitionNameCheck),
    Open(kDefinition),
    Hook(&fxg_hooks::DefinitionName),
    Priv(2));
// The check reads the Definition's record, which Close pops, so the order matters.
ORVL_FXG_ROWS(EndDefinition, Hook(&fxg_hooks::EndDefinitionCheck), Close(kDefinition));
// The hook leaves the start tag open, which lets the display arguments 2 to 13 and the private
// attributes at 14 follow as attributes.
ORVL_FXG_ROWS(BeginPlaceObject, Hook(&fxg_hooks::PlaceObjectStart), Display(2), Priv(14));
ORVL_FXG_ROWS(EndPlaceObject, Hook(&fxg_hooks::PlaceObjectEnd));
ORVL_FXG_ROWS(BeginPrivate,
    Hook(&fxg_hooks::BeginPrivateCheck),
    Open(kPrivate),
    Priv(1),
    Hook(&fxg_hooks::PrivateOpened));
// The state turns to closed before the end tag, while the count is taken after it.
ORVL_FXG_ROWS(EndPrivate,
    Hook(&fxg_hooks::PrivateClosing),
    Close(kPrivate),
    Hook(&fxg_hooks::PrivateClosed));
// There is no Priv row: the hook writes the private attributes itself, because it has to pass its
// own namespace declaration along with them.
ORVL_FXG_ROWS(BeginNamespacedElement, Hook(&fxg_hooks::BeginNamespaced));
ORVL_FXG_ROWS(EndNamespacedElement, Hook(&fxg_hooks::EndNamespaced));
ORVL_FXG_ROWS(BeginUnknownElement, Hook(&fxg_hooks::BeginUnknown));
ORVL_FXG_ROWS(EndUnknownElement, Hook(&fxg_hooks::EndUnknown));
ORVL_FXG_ROWS(BeginVariantContent, Hook(&fxg_hooks::BeginVariant));
ORVL_FXG_ROWS(EndVariantContent, Hook(&fxg_hooks::EndVariant));

namespace {

// ---- Bodies -------------------------------------------------------------------------

// A null real (or matrix) is refused before anything is written.
template <typename Fn>
void RequireRealsGiven(Writer& w, const uint64_t* args) {
    using P = EntryParams<Fn>;
    // Looks at the real parameters of the entry's signature, so it also covers reals that a row or
    // hook would read only in some cases.
    for (std::size_t k = 1; k <= P::count; ++k)
        if (P::forms[k] == RowParam::Real) Require(args[k] != 0, w, kCodeInvalidParameter);
}

// An entry's argument whose absence is a missing required attribute (code
// 2) rather than a bad call; 0 for none.
template <uint32_t K>
inline constexpr uint8_t kRequiredRealArg = 0;
template <>
inline constexpr uint8_t kRequiredRealArg<fxg::entry::WriteGradientEntry> = 1;  // ratio

template <uint32_t K>
struct FXGBody {
    template <typename... P>
    static void Run(Writer& w, P... args) {
        // Decided at compile time. An entry without rows records a fatal error and writes nothing.
        if constexpr (kFXGRows<K>.empty()) {
            // Not built yet.
            SetError(&w.record, kCodeUnknownWriterError, ORVALIS_SEVERITY_FATAL);
        } else {
            // The words are numbered like the rows, with the first argument after the handle at 1.
            const RowArgWords<P...> words(args...);
            // Must stand before RequireRealsGiven, which would report the same null as an invalid
            // parameter.
            if constexpr (kRequiredRealArg<K> != 0)
                Require(words.words[kRequiredRealArg<K>] != 0, w, kCodeRequiredAttributeMissing);
            RequireRealsGiven<typename FXGEntry<K>::Fn>(w, words.words);
            RunConstantRows<FXGRowTraits, kFXGRows<K>>(
                w, words.words, std::make_index_sequence<kFXGRows<K>.size()>{});
        }
    }
};

// Export properties are settings rather than elements, so these two entries skip the rows. Both
// use kFXGExportKeys, which keeps the keys for writing and reading the same.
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
    // The body works on a writer already found through its handle, so FXGBody needs no handle
    // check of its own.
    template <uint32_t K, typename... P>
    static void Run(Context& w, P... args) {
        FXGBody<K>::Run(w, args...);
    }
};

// These names are the input of suite_table.h and must be defined before it is included. The list
// supplies the entry names, and each becomes the address of a WriterEntry instance for that entry.
#define ORVALIS_SUITE_LIST "orvalis/fxg_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisFXGWriterSuite
#define ORVALIS_SUITE_WORDS ORVALIS_FXG_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kFXGWriterSuite
#define ORVALIS_SUITE_ENTRY(name) &WriterEntry<FXGWriterFrame, fxg::entry::name>::Call
#include "frame/suite_table.h"

}  // namespace

// Returns the address of one constant table, so the caller has nothing to release.
const void* GetFXGWriterSuite() { return &kFXGWriterSuite; }

}  // namespace orvl
