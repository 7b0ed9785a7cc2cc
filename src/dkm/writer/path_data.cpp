/*
 * Builds the data attribute of a Path from single commands, and also replays a data string through
 * a function table. BeginDKMPathText marks the start tag open, BeginDKMPathData moves on to the
 * command phase, the command functions append to the buffer, and EndDKMPathData writes it into the
 * start tag. The calls share pathBuffer, pathState and lastPathCommand in the writer; the last of
 * these decides whether a command is allowed yet and whether its letter is needed.
 */
#include "dkm/writer/path_data.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "dkm/writer/dkm_suite_traits.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm/writer/path_parse.h"
#include "frame/records/tagged_real.h"
#include "frame/base/command_letters.h"
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {
namespace {


// A command code is an index into this string, even for the absolute letter and one higher for the
// relative one, so 'q' is kQuad + 1 = 9. Reordering the letters would break the codes below.
constexpr char kLetters[] = "MmLlHhVvQqTtCcSsZz";
constexpr uint32_t kMove = 0, kLine = 2, kHorizontal = 4, kVertical = 6, kQuad = 8,
                   kSmoothQuad = 10, kCubic = 12, kSmoothCubic = 14;
// No letter: the numbers continue the previous command.
constexpr uint32_t kContinue = 0xFFFFFFFFu;

// ---- Parse --------------------------------------------------------------------------

// Entries 7 to 11 of a table, results not looked at.
class PathTableReceiver final : public DKMPathReceiver {
public:
    PathTableReceiver(OrvalisWriter* handle, const void* table) : handle_(handle), table_(table) {}
    bool MoveTo(const TaggedReal* x, const TaggedReal* y, uint32_t relative) override {
        CallDKMEvent<dkm::entry::PathMoveTo>(table_, handle_, x, y, relative);
        return true;
    }
    bool LineTo(const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                uint32_t relative) override {
        CallDKMEvent<dkm::entry::PathLineTo>(table_, handle_, x, y, kind, relative);
        return true;
    }
    bool QuadCurveTo(const TaggedReal* cx, const TaggedReal* cy, const TaggedReal* x,
                     const TaggedReal* y, uint32_t has, uint32_t relative) override {
        CallDKMEvent<dkm::entry::PathQuadCurveTo>(table_, handle_, cx, cy, x, y, has, relative);
        return true;
    }
    bool CubicCurveTo(const TaggedReal* c1x, const TaggedReal* c1y, const TaggedReal* c2x,
                      const TaggedReal* c2y, const TaggedReal* x, const TaggedReal* y,
                      uint32_t has, uint32_t relative) override {
        CallDKMEvent<dkm::entry::PathCubicCurveTo>(table_, handle_, c1x, c1y, c2x, c2y, x, y, has,
                                                   relative);
        return true;
    }
    bool ClosePath() override {
        CallDKMEvent<dkm::entry::PathClosePath>(table_, handle_);
        return true;
    }

private:
    OrvalisWriter* handle_;
    const void* table_;
};

// ---- Building --------------------------------------------------------------------

void AppendWrapped(OrvalisDKMWriterData& w, std::string_view text) { AppendPathText(w, text); }

// One command: its letter (left out when it repeats the last command, none
// at all for kContinue) and its numbers separated by blanks.
void AppendCommand(OrvalisDKMWriterData& w, uint32_t code, bool needsMove,
                   std::initializer_list<const TaggedReal*> numbers) {
    // The three checks catch a command outside path data, one that needs a move before it, and a
    // missing number. They come before the first append, so a command they refuse leaves the
    // buffer unchanged.
    ThrowIf(w.lastPathCommand == kNoPathCommand, kCodeInvalidParameter);
    ThrowIf(needsMove && w.lastPathCommand == kPathBegunNoMove, kCodeInvalidParameter);
    for (const TaggedReal* n : numbers) ThrowIf(n == nullptr, kCodeRequiredAttributeMissing);

    // When the last command was an absolute line, code 2, another one adds " x y" without a
    // letter. kContinue takes the same branch and leaves lastPathCommand as it is, so later
    // repeats are still recognised.
    if (code == kContinue || code == w.lastPathCommand) {
        AppendWrapped(w, " ");
    } else {
        AppendWrapped(w, std::string_view(&kLetters[code], 1));
        w.lastPathCommand = code;
    }
    bool first = true;
    for (const TaggedReal* n : numbers) {
        if (!first) AppendWrapped(w, " ");
        first = false;
        w.pathBuffer += RealValueText(w, RealFromTaggedReal(*n));
    }
}

// The code of a command pair (upper-case code `base`) by the relative flag.
uint32_t CodeOf(uint32_t base, uint32_t relative) {
    // A relative flag of 1 turns kQuad, 8, into 9, the letter 'q'. A value above 1 gives no
    // letter, and the numbers then follow on the previous command.
    return relative <= 1 ? base + relative : kContinue;
}

}  // namespace

int32_t ParseDKMPathData(const char* text, std::size_t length, DKMPathReceiver* receiver) {
    return path_parse::Path<false>(text, length, receiver);
}

int32_t ParseDKMPathData(const char* text, std::size_t length, OrvalisWriter* handle,
                         const void* table) {
    // Without a table there is no receiver: the text is parsed and the result returned, but no
    // command is replayed.
    if (table == nullptr) return ParseDKMPathData(text, length, nullptr);
    PathTableReceiver receiver(handle, table);
    return ParseDKMPathData(text, length, &receiver);
}

void BeginDKMPathText(OrvalisDKMWriterData& w, const char* data) {
    w.pathBuffer.clear();
    // Set before the text is parsed, so path data can still begin after a refused text; the buffer
    // is then empty, as the text is assigned last.
    w.pathState = kPathTagOpen;
    if (data == nullptr || *data == '\0') return;
    ThrowIf(ParseDKMPathData(data, std::strlen(data), static_cast<DKMPathReceiver*>(nullptr)) != 0,
            kCodeInvalidValue);
    w.pathBuffer = data;
}

void BeginDKMPathData(OrvalisDKMWriterData& w) {
    ThrowUnless(w.pathState == kPathTagOpen, kCodePathDataState);
    // The commands replace a text BeginPath carried (a reader sends both).
    w.pathBuffer.clear();
    // Leaving kPathTagOpen here means that a second begin for the same Path is refused.
    w.pathState = kPathDataOpen;
    w.lastPathCommand = kPathBegunNoMove;
    w.pathLineStart = 0;
}

void EndDKMPathData(OrvalisDKMWriterData& w) {
    ThrowUnless(w.pathState == kPathDataOpen, kCodePathDataState);
    // The data phase ends before anything else is looked at, so it is over even when no text was
    // built or the start tag is already closed.
    w.pathState = kPathIdle;
    if (w.pathBuffer.empty()) return;
    // Both conditions are needed: an open start tag may belong to a child, and a Path that already
    // has content has no start tag left to write into.
    const ElementRecord* top = TopOpenElement(w);
    const bool tagOpen =
        top != nullptr && top->id == static_cast<uint32_t>(kDKMPathId) && w.writerState == kStateStartTagOpen;
    if (tagOpen) {
        std::string& out = w.OutputBuffer();
        out += " data=\"";
        out += w.pathBuffer;
        out += "\" ";
        w.MaybeFlushOutput();
    }
    w.pathBuffer.clear();
    w.lastPathCommand = kNoPathCommand;
    if (!tagOpen) RecordWriterWarning(w, kCodeInvalidValue);
}

void DKMPathMoveTo(OrvalisDKMWriterData& w, const TaggedReal* x, const TaggedReal* y,
                   uint32_t relative) {
    AppendCommand(w, CodeOf(kMove, relative), false, {x, y});
}

void DKMPathLineTo(OrvalisDKMWriterData& w, const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                   uint32_t relative) {
    switch (kind) {
        case 0:
            return AppendCommand(w, CodeOf(kLine, relative), true, {x, y});
        case 1:
            // The list holds x alone, so y may be null here; the vertical case likewise ignores x.
            return AppendCommand(w, CodeOf(kHorizontal, relative), true, {x});
        case 2:
            return AppendCommand(w, CodeOf(kVertical, relative), true, {y});
        default:
            return AppendCommand(w, kContinue, true, {x, y});
    }
}

void DKMPathQuadCurveTo(OrvalisDKMWriterData& w, const TaggedReal* controlX,
                        const TaggedReal* controlY, const TaggedReal* x, const TaggedReal* y,
                        uint32_t hasControl, uint32_t relative) {
    // Without a control point the two control pointers are not looked at and may be null.
    if (hasControl != 0)
        AppendCommand(w, CodeOf(kQuad, relative), true, {controlX, controlY, x, y});
    else
        AppendCommand(w, CodeOf(kSmoothQuad, relative), true, {x, y});
}

void DKMPathCubicCurveTo(OrvalisDKMWriterData& w, const TaggedReal* control1X,
                         const TaggedReal* control1Y, const TaggedReal* control2X,
                         const TaggedReal* control2Y, const TaggedReal* x, const TaggedReal* y,
                         uint32_t hasControl1, uint32_t relative) {
    // The smooth form leaves out the first control point but still needs the second, so it writes
    // four numbers instead of six.
    if (hasControl1 != 0)
        AppendCommand(w, CodeOf(kCubic, relative), true,
                      {control1X, control1Y, control2X, control2Y, x, y});
    else
        AppendCommand(w, CodeOf(kSmoothCubic, relative), true, {control2X, control2Y, x, y});
}

void DKMPathClose(OrvalisDKMWriterData& w) {
    ThrowUnless(w.pathState == kPathDataOpen && w.lastPathCommand != kNoPathCommand &&
                    w.lastPathCommand != kPathBegunNoMove,
                kCodeInvalidParameter);
    // Closing twice in a row adds one 'Z', since the second call finds the close as the last
    // command.
    if (!w.pathBuffer.empty() && w.lastPathCommand != kPathCommandClose) w.pathBuffer += 'Z';
    w.lastPathCommand = kPathCommandClose;
}

}  // namespace orvl
