/*
 * Builds the data text of a path in the writer's pathBuffer, either as compact base64 characters
 * or as a chain of readable calls. The public drawing functions gather their coordinates and go
 * through Draw, which checks order and values before one of the two append functions writes.
 * Compact output stores differences, so it depends on the previous point kept in the JSX state.
 * lastPathCommand enforces the order: a move must come before any other command or close.
 */
#include "jsx/jsx_path_data.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/base/number_text.h"
#include "frame/xmlwriter/xml_text.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {
namespace {

// The number goes into the top bits of the compact header and also indexes kVerboseNames, so
// reordering the values changes the output format.
enum class Command : uint32_t { Move = 0, Line = 1, Quad = 2, Cubic = 3, Close = 4 };

constexpr char kBase64[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A narrow number has two characters: 5 magnitude bits beside the sign and 6 more, up to 2047. A
// wide one has a third character, 17 bits in all, up to 131071.
constexpr int64_t kWideFrom = 2048;
constexpr int64_t kMagnitudeLimit = 131072;
constexpr int64_t kSignBit = 32;
// Quadratic and cubic curves share one name and differ by their four or six arguments.
constexpr const char* kVerboseNames[] = {"moveTo", "lineTo", "curveTo", "curveTo", "closePath"};

// Inside a guide layer the data stays compact even when verbose output is requested.
bool Verbose(const OrvalisDKMWriterData& w) {
    return w.jsxVerbosePathData != 0 && w.jsxInGuideLayer == 0;
}

// Every coordinate given and finite (else code 11, an unexpected failure).
template <std::size_t N>
void CheckCoordinates(const TaggedReal* const (&points)[N]) {
    for (const TaggedReal* p : points)
        ThrowIf(p == nullptr || !std::isfinite(p->value), kCodeUnknownWriterError);
}

// Writes one header character and then the differences in tenths. A move to (10, 20) gives 100 and
// 200, written as ABkDI; a line from there to (10, 15) gives 0 and -50, written as IAAgy.
void AppendCompact(OrvalisDKMWriterData& w, Command command, std::initializer_list<double> values) {
    JSXWriterState& s = JSXState(w);
    int64_t tenths[6] = {};
    std::size_t n = 0;
    for (const double v : values) {
        // Rounding comes before the subtraction, so rounding errors do not add up along the path.
        const double scaled = std::round(v * 10.0);
        ThrowUnless(scaled >= -2147483648.0 && scaled <= 2147483647.0, kCodeUnknownWriterError);
        tenths[n++] = static_cast<int64_t>(scaled);
    }
    // A move is thus stored as an absolute position, which limits it to 13107.1 in either
    // direction.
    if (command == Command::Move) s.previousX = s.previousY = 0;
    int64_t differences[6] = {};
    bool wide = false, tooLarge = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Even positions are x, odd ones y. The previous point advances inside a command as well,
        // so a second control point is relative to the first, not to the start of the curve.
        int32_t& previous = i % 2 == 0 ? s.previousX : s.previousY;
        differences[i] = tenths[i] - previous;
        previous = static_cast<int32_t>(tenths[i]);
        const int64_t m = differences[i] < 0 ? -differences[i] : differences[i];
        if (m >= kWideFrom) wide = true;
        if (m >= kMagnitudeLimit) tooLarge = true;
    }
    ThrowIf(tooLarge, kCodeUnknownWriterError);
    std::string& out = w.pathBuffer;
    // One large difference makes the whole command wide, because the flag (value 4) covers all its
    // numbers. A wide cubic is 3 * 8 + 4 = 28, the character c.
    out += kBase64[static_cast<uint32_t>(command) << 3 | (wide ? 4u : 0u)];
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t d = differences[i];
        const int64_t m = d < 0 ? -d : d;
        const int64_t sign = d < 0 ? kSignBit : 0;
        if (wide) {
            // 5000 splits into 1, 14 and 8 and becomes BOI; a negative number adds 32 to the first
            // digit.
            out += kBase64[(m >> 12) | sign];
            out += kBase64[(m >> 6) & 63];
        } else {
            out += kBase64[(m >> 6) | sign];
        }
        out += kBase64[m & 63];
    }
}

void AppendVerbose(OrvalisDKMWriterData& w, Command command, std::initializer_list<double> values) {
    std::string& out = w.pathBuffer;
    // The dot chains calls, also onto text that BeginJSXPathText has put into the buffer:
    // moveTo(10,20).lineTo(10,15.5).
    if (!out.empty()) out += '.';
    out += kVerboseNames[static_cast<uint32_t>(command)];
    out += '(';
    bool first = true;
    for (const double v : values) {
        if (!first) out += ',';
        first = false;
        AppendDoubleFixed1(out, v);
        // Whole numbers lose their decimal part.
        if (out.ends_with(".0")) out.resize(out.size() - 2);
    }
    out += ')';
}

// A drawing command after the state checks and the coordinate checks.
template <std::size_t N>
void Draw(OrvalisDKMWriterData& w, Command command, const TaggedReal* const (&points)[N]) {
    ThrowIf(w.lastPathCommand == kNoPathCommand, kCodeInvalidParameter);
    // The first command after the start of the data has to be a move.
    if (command != Command::Move)
        ThrowIf(w.lastPathCommand == kPathBegunNoMove, kCodeInvalidParameter);
    CheckCoordinates(points);
    auto append = [&](auto&&... v) {
        if (Verbose(w))
            AppendVerbose(w, command, {v...});
        else
            AppendCompact(w, command, {v...});
    };
    if constexpr (N == 2) append(points[0]->value, points[1]->value);
    if constexpr (N == 4)
        append(points[0]->value, points[1]->value, points[2]->value, points[3]->value);
    if constexpr (N == 6)
        append(points[0]->value, points[1]->value, points[2]->value, points[3]->value,
               points[4]->value, points[5]->value);
    // Set after the append has succeeded. It also clears a recorded close, so the next close is
    // written again.
    if (command == Command::Move) w.lastPathCommand = 0;
}

}  // namespace

// Starts a path from an empty buffer; null or empty text leaves it so. Escaping goes into a
// separate string, so a failure leaves no partial text behind.
void BeginJSXPathText(OrvalisDKMWriterData& w, const char* data) {
    w.pathBuffer.clear();
    w.pathState = kPathTagOpen;
    if (data == nullptr || *data == '\0') return;
    std::string escaped;
    const EscapeStatus status = AppendEscaped(escaped, data, true, false,
                                              QuoteChoice::kEscapeBoth, w.lineBreak);
    ThrowIf(status != EscapeStatus::kOk, kCodeInvalidValue);
    w.pathBuffer = std::move(escaped);
}

void JSXPathMoveTo(OrvalisDKMWriterData& w, const TaggedReal* x, const TaggedReal* y) {
    const TaggedReal* const points[] = {x, y};
    Draw(w, Command::Move, points);
}

void JSXPathLineTo(OrvalisDKMWriterData& w, const TaggedReal* x, const TaggedReal* y) {
    const TaggedReal* const points[] = {x, y};
    Draw(w, Command::Line, points);
}

void JSXPathQuadCurveTo(OrvalisDKMWriterData& w, const TaggedReal* cx, const TaggedReal* cy,
                        const TaggedReal* x, const TaggedReal* y) {
    const TaggedReal* const points[] = {cx, cy, x, y};
    Draw(w, Command::Quad, points);
}

void JSXPathCubicCurveTo(OrvalisDKMWriterData& w, const TaggedReal* c1x, const TaggedReal* c1y,
                         const TaggedReal* c2x, const TaggedReal* c2y, const TaggedReal* x,
                         const TaggedReal* y) {
    const TaggedReal* const points[] = {c1x, c1y, c2x, c2y, x, y};
    Draw(w, Command::Cubic, points);
}

void JSXPathClosePath(OrvalisDKMWriterData& w, const TaggedReal* x, const TaggedReal* y) {
    ThrowUnless(w.pathState == kPathDataOpen && w.lastPathCommand != kNoPathCommand &&
                    w.lastPathCommand != kPathBegunNoMove,
                kCodeInvalidParameter);
    const bool verbose = Verbose(w);
    // Compact form insists on both pointers even though a close writes no numbers.
    if (!verbose) ThrowIf(x == nullptr || y == nullptr, kCodeUnknownWriterError);
    // An empty buffer or a close directly after a close adds nothing, yet the close is still
    // recorded. In compact form it is the single character g, from 4 * 8 = 32, and the previous
    // point stays as it was.
    if (!w.pathBuffer.empty() && w.lastPathCommand != kPathCommandClose) {
        if (verbose)
            AppendVerbose(w, Command::Close, {});
        else
            AppendCompact(w, Command::Close, {});
    }
    w.lastPathCommand = kPathCommandClose;
}

}  // namespace orvl
