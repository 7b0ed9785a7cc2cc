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

inline uint8_t ByteClass(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

// Past the blanks and commas from p on (SkipBlanks with commas).
inline const char* SkipSeparators(const char* p, const char* end) {
    while (p < end && ByteClass(*p) == kSeparatorByte) ++p;
    return p;
}

// Whether a number starts at p (separators already skipped).
inline bool AtNumber(const char* p, const char* end) {
    return p < end && ByteClass(*p) == kNumberStartByte;
}

// One number from p on, as ParseDecimalToken reads it: the short form in
// one pass, inline, anything else by ParseDecimalToken.
inline __attribute__((always_inline)) bool ReadNumber(const char* text, const char*& p,
                                                     const char* end, double& value) {
    p = SkipSeparators(p, end);
    if (!AtNumber(p, end)) return false;
    std::size_t pos = static_cast<std::size_t>(p - text);
    const std::size_t limit = static_cast<std::size_t>(end - text);
    const bool read = ScanShortDecimal(text, pos, limit, pos, value) ||
                      ParseDecimalToken(text, pos, limit, value);
    p = text + pos;
    return read;
}

// ---- Receivers of the segments -------------------------------------------------
//
// Each holds the coordinates of the segment being read (Slot; the parser
// sets those the form leaves out to 0) and takes the segment as its kind,
// its flag and whether it is relative.

// Coordinates as plain doubles.
struct NumberSlots {
    double c[kMaxNumbers] = {};
    double& Slot(std::size_t i) { return c[i]; }
};

// A path event table: its five entries are looked up once per text. Each
// real goes as a TaggedReal without text: the numbers are read straight
// into one array of them, whose tags are set once.
class TableReceiver {
public:
    TableReceiver(void* target, const void* table, ::TRSError** answer)
        : writer_(static_cast<OrvalisWriter*>(target)),
          move_(fxgpath::TableEntry<fxgpath::PathMoveTo_fn>(table, fxgpath::kPathMoveTo)),
          line_(fxgpath::TableEntry<fxgpath::PathLineTo_fn>(table, fxgpath::kPathLineTo)),
          quad_(fxgpath::TableEntry<fxgpath::PathQuadCurveTo_fn>(table, fxgpath::kPathQuadCurveTo)),
          cubic_(fxgpath::TableEntry<fxgpath::PathCubicCurveTo_fn>(table,
                                                                    fxgpath::kPathCubicCurveTo)),
          close_(fxgpath::TableEntry<fxgpath::PathClosePath_fn>(table, fxgpath::kPathClosePath)),
          answer_(answer) {
        for (TaggedReal& r : r_)
            r = TaggedReal{0.0, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, nullptr};
    }

    double& Slot(std::size_t i) { return r_[i].value; }

    template <Segment kSegment>
    void TakeAs(uint32_t flag, uint32_t relative) {
        if (stopped_) return;
        ::TRSError* result = nullptr;
        if constexpr (kSegment == Segment::Move) {
            if (move_ != nullptr) result = move_(writer_, &r_[0], &r_[1], relative);
        } else if constexpr (kSegment == Segment::Line) {
            if (line_ != nullptr) result = line_(writer_, &r_[0], &r_[1], flag, relative);
        } else if constexpr (kSegment == Segment::Quad) {
            if (quad_ != nullptr) result = quad_(writer_, &r_[0], &r_[1], &r_[2], &r_[3], flag, relative);
        } else if constexpr (kSegment == Segment::Cubic) {
            if (cubic_ != nullptr)
                result = cubic_(writer_, &r_[0], &r_[1], &r_[2], &r_[3], &r_[4], &r_[5], flag,
                                relative);
        } else {
            if (close_ != nullptr) result = close_(writer_);
        }
        // With an answer to keep, the first non-null one ends the deliveries.
        if (answer_ != nullptr && result != nullptr) {
            *answer_ = result;
            stopped_ = true;
        }
    }

private:
    OrvalisWriter* writer_;
    fxgpath::PathMoveTo_fn move_;
    fxgpath::PathLineTo_fn line_;
    fxgpath::PathQuadCurveTo_fn quad_;
    fxgpath::PathCubicCurveTo_fn cubic_;
    fxgpath::PathClosePath_fn close_;
    ::TRSError** answer_;
    bool stopped_ = false;
    TaggedReal r_[kMaxNumbers];
};

// A handler object's path operations.
class HandlerReceiver : public NumberSlots {
public:
    explicit HandlerReceiver(void* target) : handler_(*static_cast<IFXGHandler*>(target)) {}

    template <Segment kSegment>
    void TakeAs(uint32_t flag, uint32_t relative) {
        if constexpr (kSegment == Segment::Move) {
            handler_.PathMoveTo(CKTReal(c[0]), CKTReal(c[1]), relative);
        } else if constexpr (kSegment == Segment::Line) {
            handler_.PathLineTo(CKTReal(c[0]), CKTReal(c[1]), flag, relative);
        } else if constexpr (kSegment == Segment::Quad) {
            handler_.PathQuadCurveTo(CKTReal(c[0]), CKTReal(c[1]), CKTReal(c[2]), CKTReal(c[3]),
                                     flag != 0, relative);
        } else if constexpr (kSegment == Segment::Cubic) {
            handler_.PathCubicCurveTo(CKTReal(c[0]), CKTReal(c[1]), CKTReal(c[2]), CKTReal(c[3]),
                                      CKTReal(c[4]), CKTReal(c[5]), flag != 0, relative);
        } else {
            handler_.PathClosePath();
        }
    }

private:
    IFXGHandler& handler_;
};

// Nowhere: the text is only checked.
struct CheckingReceiver : NumberSlots {
    template <Segment>
    void TakeAs(uint32_t, uint32_t) {}
};

// One segment to a receiver, by its kind.
template <class Receiver>
inline void Deliver(Receiver& receiver, Segment segment, uint32_t flag, uint32_t relative) {
    switch (segment) {
        case Segment::Move: return receiver.template TakeAs<Segment::Move>(flag, relative);
        case Segment::Line: return receiver.template TakeAs<Segment::Line>(flag, relative);
        case Segment::Quad: return receiver.template TakeAs<Segment::Quad>(flag, relative);
        case Segment::Cubic: return receiver.template TakeAs<Segment::Cubic>(flag, relative);
        case Segment::Close: return receiver.template TakeAs<Segment::Close>(flag, relative);
    }
}

// ---- The parser ---------------------------------------------------------------------

constexpr uint32_t kMoveIndex = 0;  // "M"; "m" is 1
constexpr uint32_t kLineIndex = 2;  // "L"; "l" is 3

template <class Receiver>
int32_t Parse(const char* text, uint64_t length, Receiver& receiver) {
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
            // Only the first two coordinates are ever left out (H, V, T, S).
            receiver.Slot(0) = 0;
            receiver.Slot(1) = 0;
            for (uint32_t i = 0; i < count; ++i) {
                if (!ReadNumber(text, p, end, receiver.Slot(form.offset + i))) {
                    return kPathDataSyntaxError;
                }
            }
            Deliver(receiver, form.segment, form.flag, index & 1u);
            if (count == 0) break;
            p = SkipSeparators(p, end);  // skipped once for what follows
            if (!AtNumber(p, end)) break;
            // A repeated M or m goes on as L or l.
            if (index == kMoveIndex || index == kMoveIndex + 1) index += kLineIndex - kMoveIndex;
        }
    }
}

int32_t Parse(const char* text, uint64_t length, void* target, const void* table,
              ::TRSError** answer) {
    if (length == 0) return 0;
    if (text == nullptr) return kPathDataSyntaxError;
    if (answer != nullptr && table != nullptr) {
        TableReceiver receiver(target, table, answer);
        return Parse(text, length, receiver);
    }
    if (target == nullptr) {
        CheckingReceiver receiver;
        return Parse(text, length, receiver);
    }
    if (table == nullptr) {
        HandlerReceiver receiver(target);
        return Parse(text, length, receiver);
    }
    TableReceiver receiver(target, table, answer);
    return Parse(text, length, receiver);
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
