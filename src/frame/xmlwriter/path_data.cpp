// The path-data parser and the path-data checksum handler.
#include "frame/xmlwriter/path_data.h"

#include <array>

#include "frame/base/command_letters.h"
#include "frame/base/number_text.h"
#include "frame/base/short_decimal.h"

namespace orvl {

// ---- Parser ---------------------------------------------------------------------

namespace {

// The five kinds of segment and how each command letter pair fills one: the
// numbers read go to the segment's coordinates from `offset` on (the others
// stay 0), `flag` is the line kind or the has-control-point flag.
enum class Segment : uint8_t { Move, Line, Quad, Cubic, Close };

struct CommandForm {
    Segment segment;
    uint8_t offset;
    uint8_t flag;
};

// By command index / 2, in the order of "MmLlHhVvQqTtCcSsZz".
constexpr CommandForm kCommandForms[] = {
    {Segment::Move, 0, 0},   // M x y
    {Segment::Line, 0, 0},   // L x y
    {Segment::Line, 0, 1},   // H x       -> (x, 0)
    {Segment::Line, 1, 2},   // V y       -> (0, y)
    {Segment::Quad, 0, 1},   // Q cx cy x y
    {Segment::Quad, 2, 0},   // T x y     -> (0, 0, x, y)
    {Segment::Cubic, 0, 1},  // C x1 y1 x2 y2 x y
    {Segment::Cubic, 2, 0},  // S x2 y2 x y -> (0, 0, x2, y2, x, y)
    {Segment::Close, 0, 0},  // Z
};

constexpr uint32_t kMoveIndex = 0;   // "M"; "m" is 1
constexpr uint32_t kLineIndex = 2;   // "L"; "l" is 3
constexpr std::size_t kMaxNumbers = 6;

// Byte classes of path data: blanks and commas between tokens, and the
// bytes a number starts with.
enum : uint8_t { kSeparatorByte = 1, kNumberStartByte = 2 };
constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> classes{};
    for (unsigned char c : {'\t', '\n', '\r', ' ', ','}) classes[c] = kSeparatorByte;
    for (unsigned char c = '0'; c <= '9'; ++c) classes[c] = kNumberStartByte;
    for (unsigned char c : {'+', '-', '.'}) classes[c] = kNumberStartByte;
    return classes;
}
constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

inline bool IsByteOf(char c, uint8_t byteClass) {
    return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

// Past the blanks and commas from p on (SkipBlanks with commas).
inline const char* SkipSeparators(const char* p, const char* end) {
    while (p < end && IsByteOf(*p, kSeparatorByte)) ++p;
    return p;
}

// One number from p on, as ParseDecimalToken reads it: the short form in
// one pass, inline, anything else by ParseDecimalToken.
inline bool ReadNumber(const char* text, const char*& p, const char* end, double& value) {
    p = SkipSeparators(p, end);
    if (p >= end || !IsByteOf(*p, kNumberStartByte)) return false;
    std::size_t pos = static_cast<std::size_t>(p - text);
    const std::size_t limit = static_cast<std::size_t>(end - text);
    const bool read = ScanShortDecimal(text, pos, limit, pos, value) ||
                      ParseDecimalToken(text, pos, limit, value);
    p = text + pos;
    return read;
}

// Delivery to a path event table; the entry's answer (null when the table
// leaves the entry out).
::TRSError* DeliverToTable(void* target, const void* table, Segment segment,
                           const double (&c)[kMaxNumbers], uint32_t flag, uint32_t relative) {
    using namespace fxgpath;
    auto* writer = static_cast<OrvalisWriter*>(target);
    // Only the reals the segment's entry takes.
    static constexpr uint8_t kArity[] = {2, 2, 4, 6, 0};
    TaggedReal r[kMaxNumbers];
    for (std::size_t i = 0; i < kArity[static_cast<std::size_t>(segment)]; ++i)
        r[i] = TaggedReal{c[i], ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, nullptr};
    switch (segment) {
        case Segment::Move:
            if (auto fn = TableEntry<PathMoveTo_fn>(table, kPathMoveTo))
                return fn(writer, &r[0], &r[1], relative);
            break;
        case Segment::Line:
            if (auto fn = TableEntry<PathLineTo_fn>(table, kPathLineTo))
                return fn(writer, &r[0], &r[1], flag, relative);
            break;
        case Segment::Quad:
            if (auto fn = TableEntry<PathQuadCurveTo_fn>(table, kPathQuadCurveTo))
                return fn(writer, &r[0], &r[1], &r[2], &r[3], flag, relative);
            break;
        case Segment::Cubic:
            if (auto fn = TableEntry<PathCubicCurveTo_fn>(table, kPathCubicCurveTo))
                return fn(writer, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], flag, relative);
            break;
        case Segment::Close:
            if (auto fn = TableEntry<PathClosePath_fn>(table, kPathClosePath)) return fn(writer);
            break;
    }
    return nullptr;
}

// Delivery to a handler object.
void DeliverToHandler(IFXGHandler& handler, Segment segment, const double (&c)[kMaxNumbers],
                      uint32_t flag, uint32_t relative) {
    const CKTReal r[kMaxNumbers] = {CKTReal(c[0]), CKTReal(c[1]), CKTReal(c[2]),
                                    CKTReal(c[3]), CKTReal(c[4]), CKTReal(c[5])};
    switch (segment) {
        case Segment::Move:
            handler.PathMoveTo(r[0], r[1], relative);
            break;
        case Segment::Line:
            handler.PathLineTo(r[0], r[1], flag, relative);
            break;
        case Segment::Quad:
            handler.PathQuadCurveTo(r[0], r[1], r[2], r[3], flag != 0, relative);
            break;
        case Segment::Cubic:
            handler.PathCubicCurveTo(r[0], r[1], r[2], r[3], r[4], r[5], flag != 0, relative);
            break;
        case Segment::Close:
            handler.PathClosePath();
            break;
    }
}

int32_t Parse(const char* text, uint64_t length, void* target, const void* table,
              ::TRSError** answer) {
    if (length == 0) return 0;
    if (text == nullptr) return kPathDataSyntaxError;
    const char* const end = text + length;
    const char* p = text;
    bool first = true;
    for (;;) {
        p = SkipSeparators(p, end);
        if (p >= end) return 0;
        uint32_t index = 0;
        uint32_t count = 0;
        if (!FindPathCommand(*p++, index, count)) return kPathDataSyntaxError;
        if (first && index != kMoveIndex && index != kMoveIndex + 1) return kPathDataSyntaxError;
        first = false;
        for (;;) {
            const CommandForm& form = kCommandForms[index / 2];
            double coords[kMaxNumbers] = {};
            for (uint32_t i = 0; i < count; ++i) {
                if (!ReadNumber(text, p, end, coords[form.offset + i])) return kPathDataSyntaxError;
            }
            const uint32_t relative = index & 1u;
            if (target != nullptr) {
                if (table != nullptr) {
                    ::TRSError* result =
                        DeliverToTable(target, table, form.segment, coords, form.flag, relative);
                    if (answer != nullptr && result != nullptr) {
                        *answer = result;
                        target = nullptr;  // nothing more goes out
                    }
                } else
                    DeliverToHandler(*static_cast<IFXGHandler*>(target), form.segment, coords,
                                     form.flag, relative);
            }
            if (count == 0) break;
            p = SkipSeparators(p, end);  // skipped once for what follows
            if (p >= end || !IsByteOf(*p, kNumberStartByte)) break;
            if (index == kMoveIndex || index == kMoveIndex + 1) index += kLineIndex - kMoveIndex;
        }
    }
}

}  // namespace

int32_t ParsePathData(const char* text, uint64_t length, void* target, const void* table) {
    return Parse(text, length, target, table, nullptr);
}

int32_t ParsePathData(const char* text, uint64_t length, void* target, const void* table,
                      ::TRSError** answer) {
    return Parse(text, length, target, table, answer);
}

// ---- Checksum handler -------------------------------------------------------------

PathDataChecksumHandler::PathDataChecksumHandler(vtrs::ITRSBinBufferedOutputStream* stream)
    : stream_(stream) {
    error_.message = "No output stream.";
}

vtrs::TRSError* PathDataChecksumHandler::OnError(uint32_t, const vtrs::TRSError* report) {
    if (report != nullptr) error_ = *report;
    return &error_;
}

template <typename... Reals>
vtrs::TRSError* PathDataChecksumHandler::Emit(char letter, uint32_t relative,
                                              const Reals&... values) {
    if (stream_ == nullptr) return &error_;
    const char lower = static_cast<char>(letter - 'A' + 'a');
    stream_->WriteByte(static_cast<uint8_t>(relative != 0 ? lower : letter));
    (stream_->WriteDouble(values.GetValue()), ...);
    return nullptr;
}

vtrs::TRSError* PathDataChecksumHandler::PathMoveTo(const CKTReal& x, const CKTReal& y,
                                                    uint32_t relative) {
    return Emit('M', relative, x, y);
}

vtrs::TRSError* PathDataChecksumHandler::PathLineTo(const CKTReal& x, const CKTReal& y,
                                                    uint32_t lineKind, uint32_t relative) {
    const char letter = lineKind == 1 ? 'H' : lineKind == 2 ? 'V' : 'L';
    return Emit(letter, relative, x, y);
}

vtrs::TRSError* PathDataChecksumHandler::PathQuadCurveTo(const CKTReal& controlX,
                                                         const CKTReal& controlY, const CKTReal& x,
                                                         const CKTReal& y, bool hasControl,
                                                         uint32_t relative) {
    if (hasControl) return Emit('Q', relative, controlX, controlY, x, y);
    return Emit('T', relative, x, y);
}

vtrs::TRSError* PathDataChecksumHandler::PathCubicCurveTo(
    const CKTReal& control1X, const CKTReal& control1Y, const CKTReal& control2X,
    const CKTReal& control2Y, const CKTReal& x, const CKTReal& y, bool hasControl1,
    uint32_t relative) {
    if (hasControl1) return Emit('C', relative, control1X, control1Y, control2X, control2Y, x, y);
    return Emit('S', relative, control2X, control2Y, x, y);
}

vtrs::TRSError* PathDataChecksumHandler::PathClosePath() { return Emit('Z', 0); }

}  // namespace orvl
