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

// How many coordinates each segment kind passes.
constexpr uint8_t kArity[] = {2, 2, 4, 6, 0};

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
// Each takes a segment as its kind, its coordinates (those the form leaves
// out are 0), its flag and whether it is relative.

// A path event table: its five entries are looked up once per text. Each
// real goes as a TaggedReal without text, built in place in one array.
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
          answer_(answer) {}

    template <Segment kSegment>
    void TakeAs(const double (&c)[kMaxNumbers], uint32_t flag, uint32_t relative) {
        if (stopped_) return;
        constexpr std::size_t kCount = kArity[static_cast<std::size_t>(kSegment)];
        for (std::size_t i = 0; i < kCount; ++i)
            r_[i] = TaggedReal{c[i], ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, nullptr};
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
class HandlerReceiver {
public:
    explicit HandlerReceiver(void* target) : handler_(*static_cast<IFXGHandler*>(target)) {}

    template <Segment kSegment>
    void TakeAs(const double (&c)[kMaxNumbers], uint32_t flag, uint32_t relative) {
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
struct CheckingReceiver {
    template <Segment>
    void TakeAs(const double (&)[kMaxNumbers], uint32_t, uint32_t) {}
};

// One segment to a receiver, by its kind.
template <class Receiver>
inline void Deliver(Receiver& receiver, Segment segment, const double (&c)[kMaxNumbers],
                    uint32_t flag, uint32_t relative) {
    switch (segment) {
        case Segment::Move: return receiver.template TakeAs<Segment::Move>(c, flag, relative);
        case Segment::Line: return receiver.template TakeAs<Segment::Line>(c, flag, relative);
        case Segment::Quad: return receiver.template TakeAs<Segment::Quad>(c, flag, relative);
        case Segment::Cubic: return receiver.template TakeAs<Segment::Cubic>(c, flag, relative);
        case Segment::Close: return receiver.template TakeAs<Segment::Close>(c, flag, relative);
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
            double c[kMaxNumbers] = {};
            for (uint32_t i = 0; i < count; ++i) {
                if (!ReadNumber(text, p, end, c[form.offset + i])) return kPathDataSyntaxError;
            }
            Deliver(receiver, form.segment, c, form.flag, index & 1u);
            if (count == 0) break;
            p = SkipSeparators(p, end);  // skipped once for what follows
            if (!AtNumber(p, end)) break;
            // A repeated M or m goes on as L or l.
            if (index == kMoveIndex || index == kMoveIndex + 1) index += kLineIndex - kMoveIndex;
        }
    }
}

// ---- Fast check ---------------------------------------------------------------------
//
// A text that is only checked is first run through an automaton over byte
// classes, one table step per byte. It accepts a subset of the texts the
// parser reads without error: numbers only in the short form (an optional
// sign, digits with an optional fraction, at least one and at most 15
// digits, no exponent). Everything else, errors included, ends in a state
// that does not accept, and the parser then gives the result.

namespace fast_check {

// Byte classes.
constexpr uint8_t kSep = 0;    // blank or comma
constexpr uint8_t kDigit = 1;
constexpr uint8_t kSign = 2;   // + -
constexpr uint8_t kDot = 3;
constexpr uint8_t kExp = 4;    // e E: an exponent, left to the parser
constexpr uint8_t kClose = 5;  // Z z
constexpr uint8_t kOne = 6;    // H h V v
constexpr uint8_t kMove = 7;   // M m
constexpr uint8_t kTwo = 8;    // L l T t
constexpr uint8_t kFour = 9;   // Q q S s
constexpr uint8_t kSix = 10;   // C c
constexpr uint8_t kOther = 11;
constexpr uint8_t kClasses = 12;

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    for (auto& c : classes) c = kOther;
    for (unsigned char c : {'\t', '\n', '\r', ' ', ','}) classes[c] = kSep;
    for (unsigned char c = '0'; c <= '9'; ++c) classes[c] = kDigit;
    classes['+'] = classes['-'] = kSign;
    classes['.'] = kDot;
    classes['e'] = classes['E'] = kExp;
    // The command letters by their number count (M and m apart: the first
    // command must be one of them).
    for (const auto& row : command_letters::kPathCommands) {
        const auto byte = static_cast<unsigned char>(row.letter);
        switch (row.operandCount) {
            case 0: classes[byte] = kClose; break;
            case 1: classes[byte] = kOne; break;
            case 2: classes[byte] = row.letter == 'M' || row.letter == 'm' ? kMove : kTwo; break;
            case 4: classes[byte] = kFour; break;
            default: classes[byte] = kSix; break;
        }
    }
    return classes;
}
constexpr std::array<uint8_t, 256> kClassOf = MakeClasses();

// States. Fixed ones first, then for every number position (number k of a
// segment of n) a block: waiting for the number, past its sign, past a
// point without digits, and d = 1..15 digits read without or with a point.
constexpr uint8_t kCounts[] = {1, 2, 4, 6};
constexpr uint16_t kMaxDigits = 15;
constexpr uint16_t kBail = 0;
constexpr uint16_t kFirst = 1;
constexpr uint16_t kCommand = 2;
constexpr uint16_t kAfter = 3;  // + count index
constexpr uint16_t kPositionBase = kAfter + 4;
constexpr uint16_t kPositions = 1 + 2 + 4 + 6;
// In a position's block.
constexpr uint16_t kWait = 0;
constexpr uint16_t kSigned = 1;
constexpr uint16_t kBarePoint = 2;
constexpr uint16_t kInteger = 3;
constexpr uint16_t kFraction = kInteger + kMaxDigits;
constexpr uint16_t kBlock = kFraction + kMaxDigits;
constexpr uint16_t kStates = kPositionBase + kPositions * kBlock;

struct Automaton {
    // next[state * kClasses + class] is the next state times kClasses.
    std::array<uint16_t, kStates * kClasses> next{};
    std::array<bool, kStates> accepting{};
};

constexpr Automaton MakeAutomaton() {
    Automaton a;
    uint16_t rows[kStates][kClasses] = {};  // next states (kBail = 0 by default)
    uint16_t first[4] = {};                 // position of number 0 by count index
    for (uint16_t i = 0, at = 0; i < 4; at += kCounts[i], ++i) first[i] = at;
    const auto block = [](uint16_t position) {
        return static_cast<uint16_t>(kPositionBase + position * kBlock);
    };
    // A command letter, as read where a command may stand.
    const auto command = [&](uint16_t (&row)[kClasses], bool firstCommand) {
        row[kSep] = firstCommand ? kFirst : kCommand;
        row[kMove] = block(first[1]);
        if (firstCommand) return;
        row[kClose] = kCommand;
        row[kOne] = block(first[0]);
        row[kTwo] = block(first[1]);
        row[kFour] = block(first[2]);
        row[kSix] = block(first[3]);
    };
    // The start of a number at a position.
    const auto number = [&](uint16_t (&row)[kClasses], uint16_t position) {
        row[kDigit] = block(position) + kInteger;  // 1 digit
        row[kSign] = block(position) + kSigned;
        row[kDot] = block(position) + kBarePoint;
    };
    command(rows[kFirst], true);
    command(rows[kCommand], false);
    a.accepting[kFirst] = a.accepting[kCommand] = true;
    for (uint16_t i = 0; i < 4; ++i) {
        // After a whole segment: its command again or another command.
        auto& row = rows[kAfter + i];
        command(row, false);
        row[kSep] = kAfter + i;
        number(row, first[i]);
        a.accepting[kAfter + i] = true;
    }
    for (uint16_t i = 0; i < 4; ++i) {
        // From the last number on: a number's end reads on at the next one.
        for (uint16_t k = kCounts[i]; k-- > 0;) {
            const uint16_t position = first[i] + k;
            const uint16_t base = block(position);
            const bool last = k + 1 == kCounts[i];
            // Where the byte after the number is read.
            const uint16_t then = last ? static_cast<uint16_t>(kAfter + i) : block(position + 1);
            rows[base + kWait][kSep] = base + kWait;
            number(rows[base + kWait], position);
            rows[base + kSigned][kDigit] = base + kInteger;
            rows[base + kSigned][kDot] = base + kBarePoint;
            rows[base + kBarePoint][kDigit] = base + kFraction;
            for (uint16_t d = 0; d < kMaxDigits; ++d) {
                for (uint16_t fraction = 0; fraction < 2; ++fraction) {
                    const uint16_t state = base + (fraction != 0 ? kFraction : kInteger) + d;
                    auto& row = rows[state];
                    // The number ends at any other byte, which is read at
                    // the next position.
                    for (uint8_t c = 0; c < kClasses; ++c) row[c] = rows[then][c];
                    row[kExp] = kBail;
                    row[kDigit] = d + 1 < kMaxDigits ? static_cast<uint16_t>(state + 1) : kBail;
                    if (fraction == 0) row[kDot] = base + kFraction + d;
                    a.accepting[state] = last;
                }
            }
        }
    }
    for (uint16_t s = 0; s < kStates; ++s)
        for (uint8_t c = 0; c < kClasses; ++c)
            a.next[s * kClasses + c] = static_cast<uint16_t>(rows[s][c] * kClasses);
    return a;
}
constexpr Automaton kAutomaton = MakeAutomaton();

// True when the automaton accepts text[0..length).
inline bool Accepts(const char* text, uint64_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = p + length;
    uint32_t row = uint32_t{kFirst} * kClasses;
    for (; p != end; ++p) row = kAutomaton.next[row + kClassOf[*p]];
    return kAutomaton.accepting[row / kClasses];
}

}  // namespace fast_check

int32_t Parse(const char* text, uint64_t length, void* target, const void* table,
              ::TRSError** answer) {
    if (length == 0) return 0;
    if (text == nullptr) return kPathDataSyntaxError;
    if (target == nullptr) {
        if (fast_check::Accepts(text, length)) return 0;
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
