/*
 * Builds the two path strings of an Edge from single commands and writes them into its start tag
 * when the Edge ends. BeginDKMEdgeStrings arms the state, the move, line, curve, group and point
 * functions append to a string, and EndDKMEdgeStrings writes and disarms. A command unpacks the
 * state words into an EdgeStates, tests them, appends through a Building and stores the words
 * last, so a command refused by its tests leaves text and state as they were.
 */
#include "dkm/writer/edges.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dkm/edges_text.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/base/number_text.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {
namespace {


constexpr uint32_t kEdgeId = DKMElementId("Edge");
constexpr uint32_t kNoMove = 255;

// Command states.
enum : uint32_t {
    kAfterMove = 0,
    kAfterStyle = 1,
    kAfterSlash = 2,
    kAfterBar = 3,
    kAfterCloseBracket = 4,
    kAfterOpenBracket = 5
};
// The four point states must stay consecutive and in the order of kLetters in DKMCubicsPoint,
// which computes the state as kAfterQ plus the letter's index.
enum : uint32_t {
    kGroupBegun = 1,
    kGroupEnded = 2,
    kAfterQ = 3,
    kAfterLowerQ = 4,
    kAfterP = 5,
    kAfterLowerP = 6
};

// The unpacked state words (see edges.h).
struct EdgeStates {
    // The defaults are the disarmed state, with no move yet, style 0 and every switch off;
    // EndDKMEdgeStrings stores exactly this.
    uint32_t edges = kNoMove;
    uint32_t style = 0;
    bool edgeOpen = false;
    uint32_t cubics = kNoMove;
    bool outsideGroup = false;
    bool insideGroup = false;

    // The layout of the two state words (edges.h).
    static constexpr uint32_t kCommandMask = 0xFFu;  // bits 0-7 of both words
    static constexpr uint32_t kStyleShift = 8, kStyleMask = 7u;
    static constexpr uint32_t kEdgeOpenBit = 16;
    static constexpr uint32_t kOutsideGroupBit = 16, kInsideGroupBit = 17;

    static EdgeStates Of(const OrvalisDKMWriterData& w) {
        EdgeStates s;
        s.edges = w.edgesState & kCommandMask;
        s.style = (w.edgesState >> kStyleShift) & kStyleMask;
        s.edgeOpen = (w.edgesState >> kEdgeOpenBit & 1u) != 0;
        s.cubics = w.cubicsState & kCommandMask;
        s.outsideGroup = (w.cubicsState >> kOutsideGroupBit & 1u) != 0;
        s.insideGroup = (w.cubicsState >> kInsideGroupBit & 1u) != 0;
        return s;
    }
    // Packs the fields back where Of reads them. After a "/" line in style 3, edgesState is 2 + (3
    // << 8) + (1 << 16) = 0x10302; right after BeginDKMEdgeStrings both words are 0x100FF.
    void Store(OrvalisDKMWriterData& w) const {
        w.edgesState = (edges & kCommandMask) | (style & kStyleMask) << kStyleShift |
                       uint32_t{edgeOpen} << kEdgeOpenBit;
        w.cubicsState = (cubics & kCommandMask) | uint32_t{outsideGroup} << kOutsideGroupBit |
                        uint32_t{insideGroup} << kInsideGroupBit;
    }
};

// A string being built with its line start.
struct Building {
    OrvalisDKMWriterData& w;
    std::string& text;
    uint64_t& lineStart;

    void Wrapped(std::string_view piece) {
        AppendWrappedText(text, lineStart, piece, w.precision, w.lineBreak);
    }
    void Wrapped(char c) { Wrapped(std::string_view(&c, 1)); }
    void Coordinate(int32_t value) { AppendFixedCoordinate(text, value); }
    // x separator y.
    void Pair(int32_t x, char separator, int32_t y) {
        Coordinate(x);
        Wrapped(separator);
        Coordinate(y);
    }
    // A letter, or its separator when the state already holds the command.
    void Command(uint32_t& state, uint32_t command, char letter) {
        // Two "/" lines in a row in one style become "/x1 y1 x2 y2": the second finds its own
        // state and writes a blank for the letter.
        if (state == command) {
            Wrapped(' ');
        } else {
            Wrapped(letter);
            state = command;
        }
    }
};

Building Edges(OrvalisDKMWriterData& w) { return {w, w.edgesText, w.edgesLineStart}; }
Building Cubics(OrvalisDKMWriterData& w) { return {w, w.cubicsText, w.cubicsLineStart}; }

// A line or curve: the style change, the letter, the coordinates.
void AppendEdge(OrvalisDKMWriterData& w, uint32_t command, char letter, uint32_t style,
                std::initializer_list<int32_t> coordinates) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.edgeOpen, kCodeOutsideEdge);
    ThrowIf(s.edges == kNoMove, kCodeInvalidParameter);
    Building b = Edges(w);
    // Reduces the style to 0 to 7, so that it is one digit and fits the three state bits; 9
    // becomes 1.
    const uint32_t index = style & 7u;
    if (index != s.style) {
        b.Wrapped('S');
        b.text += static_cast<char>('0' + index);
        s.style = index;
        // Overwriting the command state makes Command write the letter again after the style
        // digit, even when the kind is unchanged, as in "/x1 y1S2/x2 y2".
        s.edges = kAfterStyle;
    }
    b.Command(s.edges, command, letter);
    bool first = true;
    for (const int32_t c : coordinates) {
        if (!first) b.Wrapped(' ');
        first = false;
        b.Coordinate(c);
    }
    s.Store(w);
}

// Both pointers of an optional pair or neither.
bool PairGiven(const int32_t* x, const int32_t* y) {
    // Exactly one null pointer makes the two tests differ, which is refused; two nulls mean that
    // the pair is absent.
    ThrowIf((x == nullptr) != (y == nullptr), kCodeInvalidParameter);
    return x != nullptr;
}

// Takes over a given text that its parse accepts; warning 7 for one refused.
template <typename Parse>
void TakeOver(std::string& into, const char* text, Parse parse) {
    if (text == nullptr || *text == '\0') return;
    // The parse comes before the assignment, so a refused text leaves the string empty.
    ThrowIf(parse(text, std::strlen(text)) != 0, kCodeInvalidValue);
    into = text;
}

// The first command of a string (always a move) replaces a text BeginEdge
// carried, so that a copy fed both forms by a reader writes it once.
void StartAnew(std::string& text, uint64_t& lineStart) {
    text.clear();
    lineStart = 0;
}

}  // namespace

void BeginDKMEdgeStrings(OrvalisDKMWriterData& w, const char* edges, const char* cubics) {
    w.edgesText.clear();
    w.cubicsText.clear();
    w.edgesLineStart = 0;
    w.cubicsLineStart = 0;
    EdgeStates s;
    s.edgeOpen = true;
    s.outsideGroup = true;
    // The state is stored before the texts are parsed, so the Edge accepts commands even when a
    // text is refused. Taking over a text leaves the command state at no move, which is how the
    // first move knows to clear it.
    s.Store(w);
    TakeOver(w.edgesText, edges, [](const char* t, std::size_t n) {
        return ParseDKMEdgesString(t, n, static_cast<DKMEdgesReceiver*>(nullptr));
    });
    TakeOver(w.cubicsText, cubics, [](const char* t, std::size_t n) {
        return ParseDKMCubicsString(t, n, static_cast<DKMCubicsReceiver*>(nullptr));
    });
}

void EndDKMEdgeStrings(OrvalisDKMWriterData& w) {
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && top->id == kEdgeId, kCodeMismatchedTag);
    const bool tagOpen = w.writerState == kStateStartTagOpen;
    // Read before the strings are cleared below, since the warning at the end still needs to know
    // whether there was text.
    const bool pending = !w.edgesText.empty() || !w.cubicsText.empty();
    if (tagOpen && pending) {
        std::string& out = w.OutputBuffer();
        if (!w.edgesText.empty()) {
            out += " edges=\"";
            out += w.edgesText;
            out += '"';
        }
        if (!w.cubicsText.empty()) {
            out += " cubics=\"";
            out += w.cubicsText;
            out += '"';
        }
        w.MaybeFlushOutput();
    }
    w.edgesText.clear();
    w.cubicsText.clear();
    EdgeStates{}.Store(w);
    if (pending && !tagOpen) RecordWriterWarning(w, kCodeInvalidValue);
}

void DKMEdgesMoveTo(OrvalisDKMWriterData& w, int32_t x, int32_t y) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.edgeOpen, kCodeOutsideEdge);
    // Later moves find another state and append, so one string can hold several moves.
    if (s.edges == kNoMove) StartAnew(w.edgesText, w.edgesLineStart);
    Building b = Edges(w);
    b.Wrapped('!');
    s.edges = kAfterMove;
    b.Pair(x, ' ', y);
    s.Store(w);
}

void DKMEdgesLineTo(OrvalisDKMWriterData& w, int32_t x, int32_t y, uint32_t kind, uint32_t style) {
    if (kind == 1)
        AppendEdge(w, kAfterSlash, '/', style, {x, y});
    else
        AppendEdge(w, kAfterBar, '|', style, {x, y});
}

void DKMEdgesCurveTo(OrvalisDKMWriterData& w, int32_t controlX, int32_t controlY, int32_t x,
                     int32_t y, uint32_t kind, uint32_t style) {
    if (kind == 1)
        AppendEdge(w, kAfterCloseBracket, ']', style, {controlX, controlY, x, y});
    else
        AppendEdge(w, kAfterOpenBracket, '[', style, {controlX, controlY, x, y});
}

void DKMCubicsMoveTo(OrvalisDKMWriterData& w, int32_t x, int32_t y) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.outsideGroup, kCodeOutsideEdge);
    if (s.cubics == kNoMove) StartAnew(w.cubicsText, w.cubicsLineStart);
    Building b = Cubics(w);
    b.Wrapped('!');
    s.cubics = kAfterMove;
    b.Pair(x, ' ', y);
    s.Store(w);
}

void DKMCubicsBeginGroup(OrvalisDKMWriterData& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t x3, int32_t y3, const int32_t* anchorX, const int32_t* anchorY) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.outsideGroup, kCodeOutsideEdge);
    ThrowIf(s.cubics == kNoMove, kCodeInvalidParameter);
    const bool anchor = PairGiven(anchorX, anchorY);
    // Swapping the two switches admits points and the group end, and bars moves and further groups
    // until DKMCubicsEndGroup swaps them back.
    s.outsideGroup = false;
    s.insideGroup = true;
    Building b = Cubics(w);
    // The text becomes "(ax,ay;x1,y1 x2,y2 x3,y3", or starts with "(;" when no anchor is given.
    b.Wrapped('(');
    if (anchor) b.Pair(*anchorX, ',', *anchorY);
    b.Wrapped(';');
    s.cubics = kGroupBegun;
    b.Pair(x1, ',', y1);
    b.Wrapped(' ');
    b.Pair(x2, ',', y2);
    b.Wrapped(' ');
    b.Pair(x3, ',', y3);
    s.Store(w);
}

void DKMCubicsEndGroup(OrvalisDKMWriterData& w, const int32_t* x, const int32_t* y) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.insideGroup, kCodeInvalidParameter);
    const bool point = PairGiven(x, y);
    s.outsideGroup = true;
    s.insideGroup = false;
    Building b = Cubics(w);
    b.Wrapped(')');
    if (point) b.Pair(*x, ',', *y);
    b.Wrapped(';');
    // This differs from the no-move state, so another group may follow without a new move.
    s.cubics = kGroupEnded;
    s.Store(w);
}

void DKMCubicsPoint(OrvalisDKMWriterData& w, int32_t x, int32_t y, uint32_t upper,
                    uint32_t pointKind) {
    EdgeStates s = EdgeStates::Of(w);
    ThrowUnless(s.insideGroup, kCodeOutsideEdge);
    static constexpr char kLetters[] = {'Q', 'q', 'P', 'p'};
    // Upper case has the even index. pointKind 1 with upper 0 gives 2 + 1 = 3, the letter 'p' and
    // the state 3 + 3 = 6, kAfterLowerP; a second such point then writes a blank instead of the
    // letter.
    const uint32_t which = (pointKind == 1 ? 2u : 0u) + (upper == 1 ? 0u : 1u);
    Building b = Cubics(w);
    b.Command(s.cubics, kAfterQ + which, kLetters[which]);
    b.Pair(x, ' ', y);
    s.Store(w);
}

}  // namespace orvl
