// Path data, edges strings and cubics strings: what the writer builds from
// the command entries, what it takes over whole, and the parsers that the
// reader and the edge-list suite share.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dkm/edges_parse.h"
#include "dkm/edges_text.h"
#include "dkm/writer/edges_replay.h"
#include "dkm/writer/dkm_suite_traits.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm/writer/path_data.h"
#include "dkm/writer/path_parse.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;

// The ids are worked out from the element names at compile time; the tests that open a fill child
// make theirs in place the same way.
constexpr int32_t kPaths = orvl::DKMContainerId("paths");
constexpr int32_t kEdges = orvl::DKMContainerId("edges");

// A writer with a "paths" (or "edges") container open and its output so far
// taken away.
struct InContainer : Writer {
    // The container goes onto the element stack first, because a Path or an Edge is tested as its
    // child. Take then empties the output, so what text() returns later comes from the test
    // itself. Nothing here closes the container, so it stays on the stack below the tested
    // elements.
    explicit InContainer(int32_t container) {
        orvl::BeginDKMElement(&context, container);
        Take();
    }
};

// The element's tag as written, from "<" on.
std::string Tag(const std::string& text) {
    // What stands in front of the first tag is cut off, so the tests do not depend on how the
    // container's own text goes on. A text with no tag comes back whole, and a failed comparison
    // then shows it.
    const auto at = text.find('<');
    return at == std::string::npos ? text : text.substr(at);
}

// ---- Path data ---------------------------------------------------------------------

TaggedReal R(double v, const char* text = nullptr) { return Real(v, text); }

// One command as a call on the suite.
using PathCall = std::function<::TRSError*(OrvalisWriter*)>;

// Only plain numbers are captured. The reals are made inside the lambda, since the entry wants
// their addresses and those have to be valid when the call is made, not when the command is
// listed.
PathCall Move(double x, double y, uint32_t relative = 0) {
    return [=](OrvalisWriter* w) {
        const TaggedReal a = R(x), b = R(y);
        return Suite().PathMoveTo(w, &a, &b, relative);
    };
}
// kind selects what is written: 0 both coordinates with L, 1 only x with H, 2 only y with V. Both
// are passed in each case, so a test can give the unused one an odd value such as 99 and see that
// it does not appear.
PathCall Line(double x, double y, uint32_t kind = 0, uint32_t relative = 0) {
    return [=](OrvalisWriter* w) {
        const TaggedReal a = R(x), b = R(y);
        return Suite().PathLineTo(w, &a, &b, kind, relative);
    };
}
// With hasControl 0 the control point is still passed but not written, and the letter becomes T
// instead of Q. The tests pass 9, 9 there, which would stand out in the text.
PathCall Quad(double cx, double cy, double x, double y, uint32_t hasControl,
              uint32_t relative = 0) {
    return [=](OrvalisWriter* w) {
        const TaggedReal a = R(cx), b = R(cy), c = R(x), d = R(y);
        return Suite().PathQuadCurveTo(w, &a, &b, &c, &d, hasControl, relative);
    };
}
// v holds three points as pairs of x and y. hasControl 0 leaves out the first pair, which turns C
// into S.
PathCall Cubic(std::array<double, 6> v, uint32_t hasControl, uint32_t relative = 0) {
    return [=](OrvalisWriter* w) {
        // The entry takes six addresses, so the values are first laid out in an array that lives
        // until the call returns.
        TaggedReal r[6];
        for (int i = 0; i < 6; ++i) r[i] = R(v[i]);
        return Suite().PathCubicCurveTo(w, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], hasControl,
                                        relative);
    };
}
// Captures nothing, but has the same return type as the others so that closes can stand in one
// command list with them.
PathCall Close() {
    return [](OrvalisWriter* w) { return Suite().PathClosePath(w); };
}

// Writes a whole Path: BeginPath, BeginPathData, the commands, EndPathData,
// EndPath; every call must succeed.
std::string WritePath(const std::vector<PathCall>& commands, int32_t winding = 0) {
    // The calls are checked one by one, so a refused command and a wrong text show up as different
    // failures.
    InContainer w(kPaths);
    EXPECT_EQ(Suite().BeginPath(w.handle(), nullptr, winding), nullptr);
    EXPECT_EQ(Suite().BeginPathData(w.handle()), nullptr);
    for (const PathCall& c : commands) EXPECT_EQ(Of(c(w.handle())), Outcome{});
    EXPECT_EQ(Suite().EndPathData(w.handle()), nullptr);
    EXPECT_EQ(Suite().EndPath(w.handle()), nullptr);
    return Tag(w.text());
}

// A letter is written when the command differs from the one before it; otherwise a blank separates
// the numbers. In the first case the calls add M0 0, then L10 0, then a blank and 10 10, then Z.
TEST(DKMPathData, CommandsLettersAndSeparators) {
    struct Case {
        const char* what;
        std::vector<PathCall> commands;
        const char* data;
    };
    // Flag values out of range are not refused but keep the current letter. Line(3, 4, 5) after a
    // move therefore adds a blank and 3 4 to the M, and the result M0 0 3 4 reads back as two
    // moves, not as a move and a line.
    const Case cases[] = {
        {"a repeated letter is left out",
         {Move(0, 0), Line(10, 0), Line(10, 10), Close()},
         "M0 0L10 0 10 10Z"},
        {"relative moves", {Move(1, 2, 1), Move(3, 4, 1)}, "m1 2 3 4"},
        {"horizontal and vertical",
         {Move(0, 0), Line(5, 99, 1), Line(99, 7, 2), Line(1, 2, 2, 1)},
         "M0 0H5V7v2"},
        {"quadratic with and without control point",
         {Move(0, 0), Quad(1, 2, 3, 4, 1), Quad(9, 9, 5, 6, 0), Quad(9, 9, 7, 8, 0, 1)},
         "M0 0Q1 2 3 4T5 6t7 8"},
        {"cubic with and without first control point",
         {Move(0, 0), Cubic({1, 2, 3, 4, 5, 6}, 1), Cubic({9, 9, 3, 4, 5, 6}, 0)},
         "M0 0C1 2 3 4 5 6S3 4 5 6"},
        {"closes in a row write one Z", {Move(0, 0), Line(1, 1), Close(), Close()}, "M0 0L1 1Z"},
        {"a move after a close", {Move(0, 0), Close(), Move(2, 2)}, "M0 0ZM2 2"},
        {"a relative flag other than 0 or 1 continues the command",
         {Move(0, 0), Move(5, 6, 2), Line(1, 1), Line(2, 2, 0, 7)},
         "M0 0 5 6L1 1 2 2"},
        {"a line kind other than 0, 1 or 2 continues with x and y",
         {Move(0, 0), Line(3, 4, 5)},
         "M0 0 3 4"},
        {"numbers at the writer's precision",
         {Move(0.5, -1.25e-7), Line(1e21, 100)},
         "M0.5 -1.25e-007L1e+021 100"},
    };
    for (const Case& c : cases) {
        // Data built by commands leaves a blank before the closing slash, while data given whole
        // does not, as the tags in DataGivenWhole show.
        EXPECT_EQ(WritePath(c.commands), std::string("<Path data=\"") + c.data + "\" />") << c.what;
    }
    // Winding 0 writes no attribute, as in the cases above; 1 writes nonZero in front of the data.
    EXPECT_EQ(WritePath({Move(0, 0)}, 1), "<Path winding=\"nonZero\" data=\"M0 0\" />");
}

TEST(DKMPathData, ANumberKeepsItsOwnTextOnlyWhenItIsNumberText) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"1.50", "1.50"},   {"+2e3", "+2e3"},
        {"1.5\"/><x", "2"},  // markup: the value is written instead
        {"2\t", "2"},        // number text, but a control character
        {"", "2"},
    };
    for (const Case& c : cases) {
        InContainer w(kPaths);
        Suite().BeginPath(w.handle(), nullptr, 0);
        Suite().BeginPathData(w.handle());
        // The value is 2 whatever the text, so a 2 in the output means that the text was rejected,
        // and 1.50 or +2e3 that it was taken over as it stands.
        const TaggedReal x = R(2, c.text), y = R(0);
        EXPECT_EQ(Suite().PathMoveTo(w.handle(), &x, &y, 0), nullptr);
        Suite().EndPathData(w.handle());
        Suite().EndPath(w.handle());
        EXPECT_EQ(Tag(w.text()), std::string("<Path data=\"M") + c.written + " 0\" />") << c.text;
    }
}

// Text given to BeginPath is either taken over byte for byte, blanks and commas included, or
// refused as a whole with warning 7. A refusal still leaves the Path open, so EndPath succeeds and
// writes an element without data.
TEST(DKMPathData, DataGivenWhole) {
    struct Case {
        const char* data;
        Outcome outcome;
        const char* tag;
    };
    // Refused are a text that does not begin with a move, one whose numbers do not come out in
    // pairs and one with markup in it. An empty text is no fault and writes no attribute.
    const Case cases[] = {
        {"M0 0 10 10 20 20", {}, "<Path data=\"M0 0 10 10 20 20\"/>"},
        {" m1,2 l3-4 z ", {}, "<Path data=\" m1,2 l3-4 z \"/>"},
        {"L0 0", {7, 1}, "<Path/>"},
        {"M0 0 1", {7, 1}, "<Path/>"},
        {"M0 0 \"/>", {7, 1}, "<Path/>"},
        {"", {}, "<Path/>"},
    };
    for (const Case& c : cases) {
        InContainer w(kPaths);
        EXPECT_EQ(Of(Suite().BeginPath(w.handle(), c.data, 0)), c.outcome) << c.data;
        EXPECT_EQ(Suite().EndPath(w.handle()), nullptr) << c.data;
        EXPECT_EQ(Tag(w.text()), c.tag) << c.data;
    }

    // Commands after data given whole replace it (a reader sends both).
    InContainer w(kPaths);
    // The M0 0 given here does not count as the first move of the commands, so the line sent next
    // fails as it would with no data at all.
    Suite().BeginPath(w.handle(), "M0 0", 0);
    Suite().BeginPathData(w.handle());
    EXPECT_EQ(Of(Line(1, 1)(w.handle())), (Outcome{9, 3}));  // still no move of its own
    InContainer v(kPaths);
    Suite().BeginPath(v.handle(), "M0 0", 0);
    Suite().BeginPathData(v.handle());
    // The accepted move drops the text given before: M5 5 stands alone in the tag, which has the
    // form of built data.
    EXPECT_EQ(Move(5, 5)(v.handle()), nullptr);
    Suite().EndPathData(v.handle());
    Suite().EndPath(v.handle());
    EXPECT_EQ(Tag(v.text()), "<Path data=\"M5 5\" />");
}

TEST(DKMPathData, CallsOutOfPlace) {
    const TaggedReal zero = R(0);
    struct Case {
        const char* what;
        // May be empty, for calls made straight after BeginPath.
        std::function<::TRSError*(OrvalisWriter*)> setup;  // after BeginPath
        PathCall call;
        Outcome outcome;
    };
    // Code 38 is for BeginPathData and EndPathData called out of turn, 9 for a command without
    // open data or without a first move, and 2 for a null coordinate. The level is 3 in all of
    // them.
    const Case cases[] = {
        {"EndPathData without BeginPathData",
         nullptr,
         [](OrvalisWriter* w) { return Suite().EndPathData(w); },
         {38, 3}},
        {"BeginPathData twice",
         [](OrvalisWriter* w) { return Suite().BeginPathData(w); },
         [](OrvalisWriter* w) { return Suite().BeginPathData(w); },
         {38, 3}},
        {"a command before BeginPathData", nullptr, Move(0, 0), {9, 3}},
        {"a line before the first move",
         [](OrvalisWriter* w) { return Suite().BeginPathData(w); },
         Line(1, 1),
         {9, 3}},
        {"a close before the first move",
         [](OrvalisWriter* w) { return Suite().BeginPathData(w); },
         Close(),
         {9, 3}},
        {"a command after EndPathData",
         [](OrvalisWriter* w) {
             // Begins, moves and ends, so the data is complete and closed before the line is sent.
             // Only the result of the last call is handed on to the check.
             Suite().BeginPathData(w);
             Move(0, 0)(w);
             return Suite().EndPathData(w);
         },
         Line(1, 1),
         {9, 3}},
        {"a null coordinate",
         [](OrvalisWriter* w) { return Suite().BeginPathData(w); },
         [&](OrvalisWriter* w) { return Suite().PathMoveTo(w, &zero, nullptr, 0); },
         {2, 3}},
    };
    for (const Case& c : cases) {
        InContainer w(kPaths);
        Suite().BeginPath(w.handle(), nullptr, 0);
        // A std::function made from nullptr is empty, and calling it would throw.
        if (c.setup) {
            EXPECT_EQ(c.setup(w.handle()), nullptr) << c.what;
        }
        // Taken after the setup, so what the setup itself appended does not count as a change.
        const std::string before = w.context.pathBuffer;
        EXPECT_EQ(Of(c.call(w.handle())), c.outcome) << c.what;
        EXPECT_EQ(w.context.pathBuffer, before) << c.what;  // nothing appended
    }
}

// Splits at CR LF.
std::vector<std::string> Lines(const std::string& text) {
    // The rest behind the last break is added as well, so a text without breaks gives one line and
    // the result is never empty.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Adding 2 steps over both bytes of the break; a CR or an LF alone does not split.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(DKMPathData, LongDataBreaksBeforeALetterOrSeparator) {
    // Every number is ten bytes; every piece before a number one byte: the
    // value grows by 11 bytes per number, and the break comes before the
    // first letter or separator once it has grown by more than 232 bytes.
    const TaggedReal n = R(1, "1234567890");
    auto write = [&](int32_t precision) {
        InContainer w(kPaths);
        // The numbers bring their own text, so the precision acts here on the line length alone.
        // The results fit a limit of 247 less the precision: 232 at 15 and 247 at 0.
        w.context.precision = precision;
        Suite().BeginPath(w.handle(), nullptr, 0);
        Suite().BeginPathData(w.handle());
        Suite().PathMoveTo(w.handle(), &n, &n, 0);
        // One move and 24 lines make 50 numbers, or 550 bytes. After 21 numbers the value has
        // grown by 231 bytes, which is not more than 232; after 22 it is 242, and the next
        // separator breaks. Two lines of 242 leave 66 bytes, which are six numbers.
        for (int i = 0; i < 24; ++i) Suite().PathLineTo(w.handle(), &n, &n, 0, 0);
        Suite().EndPathData(w.handle());
        const std::string& text = w.text();
        // The 6 skips the attribute's name, equals sign and opening quote. The cut at the last
        // quote works because data is the last attribute written.
        const auto start = text.find("data=\"") + 6;
        return text.substr(start, text.rfind('"') - start);
    };
    const std::vector<std::string> lines = Lines(write(15));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 242u);
    EXPECT_EQ(lines[1].size(), 242u);
    EXPECT_EQ(lines[2].size(), 66u);
    EXPECT_EQ(lines[0].substr(0, 12), "M1234567890 ");
    EXPECT_EQ(lines[1].substr(0, 12), " 1234567890 ");  // the break stands before the separator

    // A precision above 247 never breaks; 0 gives the widest lines.
    EXPECT_EQ(Lines(write(300)).size(), 1u);
    // With the limit at 247, 22 numbers make 242 bytes and still fit; the 23rd brings the line to
    // 253 before it can break.
    EXPECT_EQ(Lines(write(0))[0].size(), 253u);
}

TEST(DKMPathData, DataWhoseStartTagClosedIsNotWrittenIntoAnotherElement) {
    // The data of a Path goes into its own start tag. After a child element
    // has closed that tag, data begun later has no place: it is dropped with
    // warning 7 instead of being written into the child.
    InContainer w(kPaths);
    Suite().BeginPath(w.handle(), nullptr, 0);
    Suite().BeginPathData(w.handle());
    // The child closes the start tag of the Path while no command has been sent yet, so there is
    // nothing to write into it at this moment.
    orvl::BeginDKMElement(&w.context, orvl::DKMContainerId("fill"));
    // The command itself is accepted, as data has been begun and a move may come first; the lost
    // place shows up at EndPathData.
    EXPECT_EQ(Move(1, 2)(w.handle()), nullptr);
    EXPECT_EQ(Of(Suite().EndPathData(w.handle())), (Outcome{7, 1}));
    orvl::EndDKMElement(&w.context, orvl::DKMContainerId("fill"));
    EXPECT_EQ(Suite().EndPath(w.handle()), nullptr);
    EXPECT_EQ(w.text().find("data="), std::string::npos) << w.text();

    // Data pending when the child begins is written before the tag closes.
    InContainer v(kPaths);
    Suite().BeginPath(v.handle(), nullptr, 0);
    Suite().BeginPathData(v.handle());
    Move(1, 2)(v.handle());
    orvl::BeginDKMElement(&v.context, orvl::DKMContainerId("fill"));
    // The 22 characters are the tag, the two bytes of a line break and an indent of two blanks. No
    // blank stands before the >, unlike the form that closes itself.
    EXPECT_EQ(Tag(v.text()).substr(0, 22), "<Path data=\"M1 2\">\r\n  ");
}

// ---- Path-data parse ------------------------------------------------------------

// A table in the writer suite's layout that logs what reaches it; the handle
// is the log.
struct EventLog {
    // One string for each call, in the order of arrival.
    std::vector<std::string> events;

    // The reverse of handle(): the pointer does not lead to a writer and is turned back into the
    // log here. Such a handle may only be used with Table(), since an entry of the real suite
    // would treat it as a writer.
    static EventLog& Of(OrvalisWriter* h) { return *reinterpret_cast<EventLog*>(h); }
    OrvalisWriter* handle() { return reinterpret_cast<OrvalisWriter*>(this); }

    template <typename... V>
    static void Add(OrvalisWriter* h, const char* name, V... values) {
        // The stream's default format shows numbers as the cases spell them, for example 0.5, 100
        // and 1e-16.
        std::ostringstream s;
        s << name;
        // The fold below writes sep before each value and makes it a comma after the first, so
        // three zeros after M give M 0,0,0. With no values, as for Z, the fold is empty and sep is
        // not read, hence the attribute.
        [[maybe_unused]] const char* sep = " ";
        ((s << sep << values, sep = ","), ...);
        Of(h).events.push_back(s.str());
    }
    // Null and a pointer to 0 have to look different in the log: a group without an end point
    // gives -,- and one that ends at the origin gives 0,0.
    static std::string P(const int32_t* v) { return v == nullptr ? "-" : std::to_string(*v); }

    // The table is built on the first call and kept until the program ends, so the pointer
    // returned stays valid.
    static const void* Table() {
        static const auto table = [] {
            // Words of 64 bits, zero at first. A word with no put below stays zero, so that entry
            // must not be called through this table.
            std::array<uint64_t, ORVALIS_DKM_WRITER_SUITE_WORDS> t{};
            // The first word holds the number of words in the table; the entries are placed by
            // their index k.
            t[0] = t.size();
            // Copies the bits of a function pointer into word k. The plus sign before each lambda
            // turns it into such a pointer; without it fn would be a closure object, and its bytes
            // would be no address.
            auto put = [&](uint32_t k, auto fn) { std::memcpy(&t[k], &fn, sizeof fn); };
            // The copy into a word loses the function's type, so the compiler cannot compare these
            // parameter lists with what the parsers pass. They have to be kept in step with the
            // suite's entries by hand.
            put(
                orvl::dkm::entry::PathMoveTo,
                +[](OrvalisWriter* h, const TaggedReal* x, const TaggedReal* y,
                    uint32_t rel) -> ::TRSError* {
                    Add(h, "M", x->value, y->value, rel);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::PathLineTo,
                +[](OrvalisWriter* h, const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                    uint32_t rel) -> ::TRSError* {
                    // The kind is logged too, because H and V arrive here as lines: H5 gives L
                    // 5,0,1,0 and V6 gives L 0,6,2,0.
                    Add(h, "L", x->value, y->value, kind, rel);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::PathQuadCurveTo,
                +[](OrvalisWriter* h, const TaggedReal* a, const TaggedReal* b, const TaggedReal* c,
                    const TaggedReal* d, uint32_t has, uint32_t rel) -> ::TRSError* {
                    Add(h, "Q", a->value, b->value, c->value, d->value, has, rel);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::PathCubicCurveTo,
                +[](OrvalisWriter* h, const TaggedReal* a, const TaggedReal* b, const TaggedReal* c,
                    const TaggedReal* d, const TaggedReal* e, const TaggedReal* f, uint32_t has,
                    uint32_t rel) -> ::TRSError* {
                    Add(h, "C", a->value, b->value, c->value, d->value, e->value, f->value, has,
                        rel);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::PathClosePath, +[](OrvalisWriter* h) -> ::TRSError* {
                    Add(h, "Z");
                    return nullptr;
                });
            put(
                orvl::dkm::entry::EdgesMoveTo,
                +[](OrvalisWriter* h, int32_t x, int32_t y) -> ::TRSError* {
                    Add(h, "!", x, y);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::EdgesLineTo,
                +[](OrvalisWriter* h, int32_t x, int32_t y, uint32_t kind,
                    uint32_t style) -> ::TRSError* {
                    Add(h, "line", x, y, kind, style);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::EdgesCurveTo,
                +[](OrvalisWriter* h, int32_t cx, int32_t cy, int32_t x, int32_t y, uint32_t kind,
                    uint32_t style) -> ::TRSError* {
                    Add(h, "curve", cx, cy, x, y, kind, style);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::CubicsMoveTo,
                +[](OrvalisWriter* h, int32_t x, int32_t y) -> ::TRSError* {
                    // Logged under the same mark as the move of an edges string, since both
                    // strings write a move as !.
                    Add(h, "!", x, y);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::CubicsBeginGroup,
                +[](OrvalisWriter* h, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                    int32_t f, const int32_t* ax, const int32_t* ay) -> ::TRSError* {
                    // The anchor is logged first although it comes last in the parameters. The log
                    // then reads like the text, where the anchor stands before the semicolon.
                    Add(h, "(", P(ax), P(ay), a, b, c, d, e, f);
                    return nullptr;
                });
            put(
                orvl::dkm::entry::CubicsEndGroup,
                +[](OrvalisWriter* h, const int32_t* x, const int32_t* y) -> ::TRSError* {
                    Add(h, ")", P(x), P(y));
                    return nullptr;
                });
            put(
                orvl::dkm::entry::CubicsPoint,
                +[](OrvalisWriter* h, int32_t x, int32_t y, uint32_t upper,
                    uint32_t kind) -> ::TRSError* {
                    // upper follows the case of the letter and kind tells Q from P: q3 3 is logged
                    // as pt 768,768,0,0 and P4 4 as pt 1024,1024,1,1.
                    Add(h, "pt", x, y, upper, kind);
                    return nullptr;
                });
            return t;
        }();
        return table.data();
    }

    std::string Joined() const {
        std::string all;
        // No separator goes before the first event, so a log with no events gives the empty string
        // that the faulty cases expect.
        for (const std::string& e : events) all += (all.empty() ? "" : "; ") + e;
        return all;
    }
};

struct ParseCase {
    const char* text;
    // 0 for a text read to its end, 9 for a fault.
    int32_t result;
    const char* events;  // delivered before the end or the fault
};

// The reader's form of the parses (the text read up to its NUL, the replay
// through its own receiver), into the same log.
struct ToLog {
    // Send calls through the same logging table that the other form of the parse is given, with
    // the entry's number as a template argument. Both forms thus end in the same logging
    // functions, and their events can be compared as text.
    OrvalisWriter* h;
    template <uint32_t K, typename... A>
    bool Send(A... args) {
        orvl::CallDKMEvent<K>(EventLog::Table(), h, args...);
        return true;
    }
};
// The parse calls these methods by name, with no table between; each one just picks the entry to
// log under.
struct EdgesToLog : ToLog {
    bool MoveTo(int32_t x, int32_t y) { return Send<orvl::dkm::entry::EdgesMoveTo>(x, y); }
    bool LineTo(int32_t x, int32_t y, uint32_t kind, uint32_t style) {
        return Send<orvl::dkm::entry::EdgesLineTo>(x, y, kind, style);
    }
    bool CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y, uint32_t kind, uint32_t style) {
        return Send<orvl::dkm::entry::EdgesCurveTo>(cx, cy, x, y, kind, style);
    }
};
struct CubicsToLog : ToLog {
    bool MoveTo(int32_t x, int32_t y) { return Send<orvl::dkm::entry::CubicsMoveTo>(x, y); }
    // The order is already that of the entry, three points and then the anchor, so the values pass
    // through unchanged.
    bool BeginGroup(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    const int32_t* ax, const int32_t* ay) {
        return Send<orvl::dkm::entry::CubicsBeginGroup>(x1, y1, x2, y2, x3, y3, ax, ay);
    }
    bool EndGroup(const int32_t* x, const int32_t* y) {
        return Send<orvl::dkm::entry::CubicsEndGroup>(x, y);
    }
    bool Point(int32_t x, int32_t y, uint32_t upper, uint32_t kind) {
        return Send<orvl::dkm::entry::CubicsPoint>(x, y, upper, kind);
    }
};
// Inside this struct R is a pointer type and hides the function R of this file.
struct PathToLog : ToLog {
    using R = const TaggedReal*;
    bool MoveTo(R x, R y, uint32_t rel) { return Send<orvl::dkm::entry::PathMoveTo>(x, y, rel); }
    bool LineTo(R x, R y, uint32_t kind, uint32_t rel) {
        return Send<orvl::dkm::entry::PathLineTo>(x, y, kind, rel);
    }
    bool QuadCurveTo(R cx, R cy, R x, R y, uint32_t has, uint32_t rel) {
        return Send<orvl::dkm::entry::PathQuadCurveTo>(cx, cy, x, y, has, rel);
    }
    bool CubicCurveTo(R a, R b, R c, R d, R x, R y, uint32_t has, uint32_t rel) {
        return Send<orvl::dkm::entry::PathCubicCurveTo>(a, b, c, d, x, y, has, rel);
    }
    bool ClosePath() { return Send<orvl::dkm::entry::PathClosePath>(); }
};

// Both forms of a parse give the case's result and events.
template <class Receiver, typename Bounded, typename Terminated>
void ExpectParse(const ParseCase& c, Bounded bounded, Terminated terminated) {
    // The text is parsed three times: into a log, with neither handle nor table, and through a
    // receiver. The result must be the same each time, and the events are compared for the two
    // runs that have a log.
    const size_t length = std::strlen(c.text);
    EventLog log;
    EXPECT_EQ(bounded(c.text, length, log.handle(), EventLog::Table()), c.result) << c.text;
    EXPECT_EQ(log.Joined(), c.events) << c.text;
    // With a null handle and table the parse only checks the text; the writer tests below use it
    // this way.
    EXPECT_EQ(bounded(c.text, length, nullptr, nullptr), c.result) << c.text;
    EventLog read;
    // The inner braces fill the ToLog base; the receiver has no fields of its own.
    Receiver receiver{{read.handle()}};
    EXPECT_EQ(terminated(c.text, length, &receiver), c.result) << "read: " << c.text;
    EXPECT_EQ(read.Joined(), c.events) << "read: " << c.text;
}

// A sign or a second point starts a new number: m1-2 is 1 and -2, and l.5.5 is 0.5 twice. After an
// exponent this does not hold, and 1e5-3 is refused before its move is delivered. Unlike the
// writer, which puts down one Z for closes in a row, the parse reports both closes of ZZ.
TEST(DKMPathDataParse, CommandsRepeatsAndFaults) {
    // What stands before a fault has already been delivered, so M1 2X logs its move and then gives
    // 9. H passes 0 for y and V passes 0 for x, with the kind telling which one counts; T and s
    // pass 0, 0 for the control point left out.
    const ParseCase cases[] = {
        {"", 0, ""},
        {"M0 0 10 10", 0, "M 0,0,0; M 10,10,0"},  // a repeated move stays a move
        {"M1 2L3 4H5V6", 0, "M 1,2,0; L 3,4,0,0; L 5,0,1,0; L 0,6,2,0"},
        {"m1-2l.5.5z", 0, "M 1,-2,1; L 0.5,0.5,0,1; Z"},
        {"M0 0Q1 2 3 4T5 6", 0, "M 0,0,0; Q 1,2,3,4,1,0; Q 0,0,5,6,0,0"},
        {"M0 0C1 2 3 4 5 6s1 2 3 4", 0, "M 0,0,0; C 1,2,3,4,5,6,1,0; C 0,0,1,2,3,4,0,1"},
        {" M1e2,3 ,, ", 0, "M 100,3,0"},
        {"M0 0ZZ", 0, "M 0,0,0; Z; Z"},
        {"L0 0", 9, ""},
        {"M1", 9, ""},
        {"M1 2X", 9, "M 1,2,0"},
        {"M1e5-3 0", 9, ""},
        {"M0.0000000000000001 2.5e0", 0, "M 1e-16,2.5,0"},  // past the short form
        {"M1 2l3", 9, "M 1,2,0"},
    };
    for (const ParseCase& c : cases) {
        ExpectParse<PathToLog>(
            c,
            [](const char* t, size_t n, OrvalisWriter* h, const void* table) {
                return orvl::ParseDKMPathData(t, n, h, table);
            },
            [](const char* t, size_t n, PathToLog* r) {
                return orvl::path_parse::Path<true>(t, n, r);
            });
    }
    // The text is read only up to its length.
    EXPECT_EQ(orvl::ParseDKMPathData("M1 2X", 4, nullptr, nullptr), 0);
}

// ---- Edges and cubics strings: parse -------------------------------------------------

TEST(DKMEdgesParse, CommandsRepeatsStylesAndFaults) {
    // Coordinates arrive as integers, 256 to the unit, so 10 becomes 2560. In hexadecimal, #A.8 is
    // 10 times 256 plus 128, or 2688, and #FFFFFF.FF has its 32 bits set, which is -1. 9999999 is
    // refused because 256 times as much, 2559999744, is beyond the int32_t limit of 2147483647.
    // The marks | and / give lines of kind 0 and 1, [ and ] curves of kind 0 and 1. Of two numbers
    // after S the last counts: S2 5 gives style 5.
    const ParseCase cases[] = {
        {"", 0, ""},
        {"!0 0/10 0 10 10", 0, "! 0,0; line 2560,0,1,0; line 2560,2560,1,0"},
        {"!0 0|1 1]1 2 3 4[5 6 7 8", 0,
         "! 0,0; line 256,256,0,0; curve 256,512,768,1024,1,0; curve 1280,1536,1792,2048,0,0"},
        {"!0 0S3|1 1S2 5/2 2", 0, "! 0,0; line 256,256,0,3; line 512,512,1,5"},
        {"!0 0S0.5|1 1", 0, "! 0,0; line 256,256,0,1"},  // (128 + 128) >> 8
        {"!#A.8 #FFFFFF.FF", 0, "! 2688,-1"},
        {" ! 0 , 0 ,/1,2\r\n\t", 0, "! 0,0; line 256,512,1,0"},
        {"!0 0 1 1", 0, "! 0,0; ! 256,256"},
        {"/0 0", 9, ""},
        {"!0", 9, ""},
        {"!0 0x", 9, "! 0,0"},
        {"!0 0/1 9999999", 9, "! 0,0"},
        {"!0 0;", 9, "! 0,0"},
        {"!0.0000000000000001 1e0|#1", 9, "! 0,256"},  // past the short form; a pair cut short
    };
    for (const ParseCase& c : cases) {
        ExpectParse<EdgesToLog>(
            c,
            [](const char* t, size_t n, OrvalisWriter* h, const void* table) {
                return orvl::ParseDKMEdgesString(t, n, h, table);
            },
            [](const char* t, size_t n, EdgesToLog* r) {
                return orvl::edges_parse::Edges<true>(t, n, r);
            });
    }
}

// A group opens with an optional anchor, a semicolon and three points, may hold further points,
// and closes with an optional end point and a semicolon. Commas and blanks separate numbers
// equally well.
TEST(DKMCubicsParse, GroupsPointsAndFaults) {
    // Half a pair is a fault, as in (1; and )1; and so are five numbers instead of six, a group
    // within a group and a text that ends while a group is open. Where the six numbers were
    // complete, the opening of the group has been delivered before the fault is found.
    const ParseCase cases[] = {
        {"", 0, ""},
        {"!0 0(;1 2 3 4 5 6Q1 1 2 2q3 3P4 4p5 5);", 0,
         "! 0,0; ( -,-,256,512,768,1024,1280,1536; pt 256,256,1,0; pt 512,512,1,0; "
         "pt 768,768,0,0; pt 1024,1024,1,1; pt 1280,1280,0,1; ) -,-"},
        {"!0 0(10,10;1,2 3,4 5,6)0,0;", 0, "! 0,0; ( 2560,2560,256,512,768,1024,1280,1536; ) 0,0"},
        {"!0 0 ( 1 2 ; 0 0 0 0 0 0 ) ; ", 0, "! 0,0; ( 256,512,0,0,0,0,0,0; ) -,-"},
        {"!0 0(;1 2 3 4 5 6", 9, "! 0,0; ( -,-,256,512,768,1024,1280,1536"},
        {"!0 0(;1 2 3 4 5 6  \r\n", 9, "! 0,0; ( -,-,256,512,768,1024,1280,1536"},
        {"!0 0);", 9, "! 0,0"},
        {"!0 0(;1 2 3 4 5 6(;1 2 3 4 5 6);", 9, "! 0,0; ( -,-,256,512,768,1024,1280,1536"},
        {"!0 0(1;1 2 3 4 5 6);", 9, "! 0,0"},
        {"!0 0(1 2 3 4 5 6 7 8);", 9, "! 0,0"},
        {"!0 0(;1 2 3 4 5);", 9, "! 0,0"},
        {"Q0 0", 9, ""},
        {"!0 0(;1 2 3 4 5 6)1;", 9, "! 0,0; ( -,-,256,512,768,1024,1280,1536"},
        {"!0 0(", 9, "! 0,0"},
    };
    for (const ParseCase& c : cases) {
        ExpectParse<CubicsToLog>(
            c,
            [](const char* t, size_t n, OrvalisWriter* h, const void* table) {
                return orvl::ParseDKMCubicsString(t, n, h, table);
            },
            [](const char* t, size_t n, CubicsToLog* r) {
                return orvl::edges_parse::Cubics<true>(t, n, r);
            });
    }
}

// ---- Edges and cubics strings: writer ---------------------------------------------------

// The Edge tag of an Edge written by `body` between BeginEdge (0, 1, 0) and
// EndEdge.
std::string WriteEdge(const std::function<void(OrvalisWriter*)>& body) {
    // Styles of 0 write no attribute, so the tag starts with fillStyle1 alone. The results of the
    // calls in body are not checked here; a refused call shows up as missing text.
    InContainer w(kEdges);
    EXPECT_EQ(Suite().BeginEdge(w.handle(), 0, 1, 0, nullptr, nullptr), nullptr);
    body(w.handle());
    EXPECT_EQ(Suite().EndEdge(w.handle()), nullptr);
    return Tag(w.text());
}

// Coordinates are given in 256ths: 2560 is written as 10 and -128 as -0.5. The value 1 becomes
// #0.01, the hexadecimal form, which the parse reads back as 0 times 256 plus 1.
TEST(DKMEdgesWriter, GoldenStrings) {
    struct Case {
        const char* what;
        std::function<void(OrvalisWriter*)> body;
        const char* attributes;  // after fillStyle1
    };
    const auto& s = Suite();
    // S is written when the style changes, and it interrupts the run of lines: the | comes again
    // after S2 although the line before had it too. The next lines keep both style and letter, so
    // only their numbers follow.
    const Case cases[] = {
        {"a repeated line letter is left out",
         [&](OrvalisWriter* w) {
             s.EdgesMoveTo(w, 0, 0);
             s.EdgesLineTo(w, 2560, 0, 1, 0);
             s.EdgesLineTo(w, 2560, 2560, 1, 0);
         },
         " edges=\"!0 0/10 0 10 10\""},
        {"a style change, then no repeated S",
         [&](OrvalisWriter* w) {
             s.EdgesMoveTo(w, 0, 0);
             s.EdgesLineTo(w, 256, 0, 0, 0);
             s.EdgesLineTo(w, 512, 0, 0, 0);
             s.EdgesLineTo(w, 768, 0, 0, 2);
             s.EdgesLineTo(w, 1024, 0, 0, 2);
             s.EdgesLineTo(w, 1280, 0, 0, 10);  // style index 2 again
         },
         " edges=\"!0 0|1 0 2 0S2|3 0 4 0 5 0\""},
        {"curves after a line, repeated curves",
         [&](OrvalisWriter* w) {
             s.EdgesMoveTo(w, 0, 0);
             s.EdgesLineTo(w, 256, 256, 1, 0);
             s.EdgesCurveTo(w, 1, 2, 3, 4, 1, 0);
             s.EdgesCurveTo(w, 256, 256, 512, 512, 1, 0);
             // Kind 7 is not refused and is written with [, the mark of kind 0.
             s.EdgesCurveTo(w, 0, 0, 0, 0, 7, 0);
             s.EdgesMoveTo(w, -256, -128);
         },
         " edges=\"!0 0/1 1]#0.01 #0.02 #0.03 #0.04 1 1 2 2[0 0 0 0!-1 -0.5\""},
        {"cubics with anchors, points and a group end point",
         [&](OrvalisWriter* w) {
             // The same address serves for x and y, so the pair is written 10,10. Null pointers,
             // as in the second group, leave the pair out.
             const int32_t anchor = 2560, zero = 0;
             s.CubicsMoveTo(w, 0, 0);
             s.CubicsBeginGroup(w, 256, 512, 768, 1024, 1280, 1536, &anchor, &anchor);
             s.CubicsPoint(w, 256, 256, 1, 0);
             s.CubicsPoint(w, 512, 512, 1, 0);
             s.CubicsPoint(w, 768, 768, 0, 1);
             s.CubicsPoint(w, 1024, 1024, 1, 1);
             // Neither 2 is refused: this upper gives the small letter and this kind gives q, the
             // same text as 0 for both.
             s.CubicsPoint(w, 1280, 1280, 2, 2);
             s.CubicsEndGroup(w, &zero, &zero);
             s.CubicsBeginGroup(w, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
             s.CubicsEndGroup(w, nullptr, nullptr);
         },
         " cubics=\"!0 0(10,10;1,2 3,4 5,6Q1 1 2 2p3 3P4 4q5 5)0,0;(;0,0 0,0 0,0);\""},
        {"both strings",
         [&](OrvalisWriter* w) {
             // The cubics are sent first, yet edges comes first in the tag, so the order of the
             // attributes does not follow the order of the calls.
             s.CubicsMoveTo(w, 256, 0);
             s.EdgesMoveTo(w, 256, 0);
         },
         " edges=\"!1 0\" cubics=\"!1 0\""},
    };
    for (const Case& c : cases) {
        const std::string tag = WriteEdge(c.body);
        EXPECT_EQ(tag, std::string("<Edge fillStyle1=\"1\"") + c.attributes + "/>") << c.what;

        // Every string the writer builds is one its parse accepts.
        for (const char* name : {"edges=\"", "cubics=\""}) {
            const auto at = tag.find(name);
            // A case that wrote just one of the two strings has nothing to check for the other.
            if (at == std::string::npos) continue;
            const auto start = at + std::strlen(name);
            const std::string value = tag.substr(start, tag.find('"', start) - start);
            // The first letter of the attribute's name picks the parse. No handle or table is
            // given, so the text is checked without sending events.
            const int32_t r =
                name[0] == 'e'
                    ? orvl::ParseDKMEdgesString(value.data(), value.size(), nullptr, nullptr)
                    : orvl::ParseDKMCubicsString(value.data(), value.size(), nullptr, nullptr);
            EXPECT_EQ(r, 0) << c.what << ": " << value;
        }
    }
}

TEST(DKMEdgesWriter, StringsGivenWholeAndReplayedGiveTheSameText) {
    // Both texts are spelled just as the writer spells its own, which the replay below relies on.
    // The commands carry no trace of a spare blank or a needlessly repeated letter, so a text with
    // one could not come back the same.
    const char* edges = "!0 0/10 0 10 10S3[1 2 3 4";
    const char* cubics = "!0 0(10,10;1,2 3,4 5,6Q1 1 2 2)0,0;";
    InContainer whole(kEdges);
    EXPECT_EQ(Suite().BeginEdge(whole.handle(), 1, 2, 3, edges, cubics), nullptr);
    EXPECT_EQ(Suite().EndEdge(whole.handle()), nullptr);
    EXPECT_EQ(Tag(whole.text()),
              std::string("<Edge fillStyle0=\"1\" fillStyle1=\"2\" strokeStyle=\"3\" "
                          "edges=\"") +
                  edges + "\" cubics=\"" + cubics + "\"/>");

    // Through the suite table as a reader replays them.
    InContainer replay(kEdges);
    Suite().BeginEdge(replay.handle(), 1, 2, 3, nullptr, nullptr);
    // The real suite takes the place of the logging table, so the events of the parse reach this
    // writer's own entries.
    EXPECT_EQ(orvl::ParseDKMEdgesString(edges, std::strlen(edges), replay.handle(), &Suite()), 0);
    EXPECT_EQ(orvl::ParseDKMCubicsString(cubics, std::strlen(cubics), replay.handle(), &Suite()),
              0);
    Suite().EndEdge(replay.handle());
    EXPECT_EQ(replay.text(), whole.text());

    // Both forms, as a reader sends them: the commands replace the texts,
    // each string on its own (a string given whole without commands stays).
    InContainer both(kEdges);
    // If the commands were added to the given texts instead of replacing them, the strings would
    // come out doubled and differ from those of the first writer.
    Suite().BeginEdge(both.handle(), 1, 2, 3, edges, cubics);
    EXPECT_EQ(orvl::ParseDKMEdgesString(edges, std::strlen(edges), both.handle(), &Suite()), 0);
    EXPECT_EQ(orvl::ParseDKMCubicsString(cubics, std::strlen(cubics), both.handle(), &Suite()), 0);
    Suite().EndEdge(both.handle());
    EXPECT_EQ(both.text(), whole.text());
    InContainer mixed(kEdges);
    Suite().BeginEdge(mixed.handle(), 1, 2, 3, edges, cubics);
    // Only the cubics are sent as commands, so the edges in the output must be the text given to
    // BeginEdge.
    EXPECT_EQ(orvl::ParseDKMCubicsString(cubics, std::strlen(cubics), mixed.handle(), &Suite()),
              0);
    Suite().EndEdge(mixed.handle());
    EXPECT_EQ(mixed.text(), whole.text());
}

// The edges text is looked at first. A good one is kept when the cubics text fails; a bad one ends
// the check, and a good cubics text is then lost with it. The Edge is open in each case, so
// EndEdge succeeds.
TEST(DKMEdgesWriter, StringsRefusedWhole) {
    struct Case {
        const char* edges;
        const char* cubics;
        Outcome outcome;
        const char* attributes;
    };
    const Case cases[] = {
        {"!0 0", "!0 0(;1 2 3 4 5 6", {7, 1}, " edges=\"!0 0\""},
        {"!0 0", "!0 0(;1 2 3 4 5 6 \t ", {7, 1}, " edges=\"!0 0\""},
        {"/0 0", "!0 0", {7, 1}, ""},  // the cubics text is not looked at
        {"!0 0\"/>", nullptr, {7, 1}, ""},
        {"", "", {}, ""},
    };
    for (const Case& c : cases) {
        InContainer w(kEdges);
        EXPECT_EQ(Of(Suite().BeginEdge(w.handle(), 0, 0, 0, c.edges, c.cubics)), c.outcome)
            << c.edges;
        EXPECT_EQ(Suite().EndEdge(w.handle()), nullptr);
        EXPECT_EQ(Tag(w.text()), std::string("<Edge") + c.attributes + "/>") << c.edges;
    }
}

TEST(DKMEdgesWriter, CallsOutOfPlace) {
    const int32_t one = 1;
    const auto& s = Suite();
    using Call = std::function<::TRSError*(OrvalisWriter*)>;
    // An empty function, which the loop below skips.
    const Call none;
    // Serves as a setup and also, in the case of a move inside a group, as the call that is
    // tested.
    const Call move = [&](OrvalisWriter* w) { return s.CubicsMoveTo(w, 0, 0); };
    // Leaves a group open for the calls that follow it.
    const Call group = [&](OrvalisWriter* w) {
        s.CubicsMoveTo(w, 0, 0);
        return s.CubicsBeginGroup(w, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    };
    struct Case {
        const char* what;
        Call setup;  // after BeginEdge
        Call call;
        Outcome outcome;
    };
    // Error 9 at level 3 stands for a missing move, half a pair or a group end with no group.
    // Warning 41 stands for a point outside a group and for a move or a group begun inside one.
    const Case cases[] = {
        {"a line before the move",
         none,
         [&](OrvalisWriter* w) { return s.EdgesLineTo(w, 1, 1, 1, 0); },
         {9, 3}},
        {"a curve before the move",
         none,
         [&](OrvalisWriter* w) { return s.EdgesCurveTo(w, 1, 1, 1, 1, 1, 0); },
         {9, 3}},
        {"a group before the cubics move",
         none,
         [&](OrvalisWriter* w) {
             return s.CubicsBeginGroup(w, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
         },
         {9, 3}},
        {"an anchor x alone",
         move,
         [&](OrvalisWriter* w) { return s.CubicsBeginGroup(w, 0, 0, 0, 0, 0, 0, &one, nullptr); },
         {9, 3}},
        {"a point outside a group",
         move,
         [&](OrvalisWriter* w) { return s.CubicsPoint(w, 1, 1, 1, 0); },
         {41, 1}},
        {"a group end outside a group",
         move,
         [&](OrvalisWriter* w) { return s.CubicsEndGroup(w, nullptr, nullptr); },
         {9, 3}},
        {"a group inside a group",
         group,
         [&](OrvalisWriter* w) {
             return s.CubicsBeginGroup(w, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
         },
         {41, 1}},
        {"a cubics move inside a group", group, move, {41, 1}},
        {"a group end point y alone",
         group,
         [&](OrvalisWriter* w) { return s.CubicsEndGroup(w, nullptr, &one); },
         {9, 3}},
    };
    for (const Case& c : cases) {
        InContainer w(kEdges);
        s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
        if (c.setup) {
            EXPECT_EQ(c.setup(w.handle()), nullptr) << c.what;
        }
        // Both strings are kept and compared, so a refused edges call that touched the cubics text
        // would be caught as well, and the other way round.
        const std::string edges = w.context.edgesText, cubics = w.context.cubicsText;
        EXPECT_EQ(Of(c.call(w.handle())), c.outcome) << c.what;
        EXPECT_EQ(w.context.edgesText, edges) << c.what;  // nothing appended
        EXPECT_EQ(w.context.cubicsText, cubics) << c.what;
    }
}

TEST(DKMEdgesWriter, EntriesOutsideAnEdgeWarnAndTheWriterGoesOn) {
    InContainer w(kEdges);
    const auto& s = Suite();
    EXPECT_EQ(Of(s.EdgesMoveTo(w.handle(), 0, 0)), (Outcome{41, 1}));
    EXPECT_EQ(Of(s.CubicsMoveTo(w.handle(), 0, 0)), (Outcome{41, 1}));
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.EdgesMoveTo(w.handle(), 0, 0);
    s.EndEdge(w.handle());
    // The finished Edge had accepted a move, but that does not carry over. The line after it gets
    // the warning for being outside an Edge, not the error 9 of a line before its move.
    EXPECT_EQ(Of(s.EdgesMoveTo(w.handle(), 0, 0)), (Outcome{41, 1}));
    EXPECT_EQ(Of(s.EdgesLineTo(w.handle(), 0, 0, 1, 0)), (Outcome{41, 1}));
    EXPECT_EQ(s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(s.EdgesMoveTo(w.handle(), 256, 0), nullptr);
    EXPECT_EQ(s.EndEdge(w.handle()), nullptr);
    // The second Edge holds its own move and no trace of the 0, 0 calls that were refused before
    // it.
    EXPECT_NE(w.text().find("<Edge edges=\"!1 0\"/>"), std::string::npos) << w.text();
}

TEST(DKMEdgesWriter, AGroupLeftOpenDoesNotReachTheNextEdge) {
    InContainer w(kEdges);
    const auto& s = Suite();
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.CubicsMoveTo(w.handle(), 0, 0);
    s.CubicsBeginGroup(w.handle(), 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    s.EndEdge(w.handle());
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    // If the open group had survived, this point would be accepted. It gets the warning for a
    // point outside a group instead, and the second Edge is written without attributes.
    EXPECT_EQ(Of(s.CubicsPoint(w.handle(), 1, 1, 1, 0)), (Outcome{41, 1}));
    EXPECT_EQ(s.EndEdge(w.handle()), nullptr);
    EXPECT_NE(w.text().find("<Edge/>"), std::string::npos) << w.text();
}

TEST(DKMEdgesWriter, EachStringWrapsOnItsOwnAndEachEdgeStartsAfresh) {
    // Coordinates of one byte: the string grows by a letter or blank and a
    // coordinate at a time, and breaks before the first letter or blank once
    // it has grown by more than 232 bytes.
    InContainer w(kEdges);
    const auto& s = Suite();
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.EdgesMoveTo(w.handle(), 0, 0);
    s.CubicsMoveTo(w.handle(), 0, 0);
    // The 60 lines add four bytes each to the four of !0 0, which makes 244. The string grows two
    // bytes at a time, so the first length above 232 is 234, and ten bytes are left for the second
    // line.
    for (int i = 0; i < 60; ++i) s.EdgesLineTo(w.handle(), 256, 256, 1, 0);
    // Copied while the Edge is still open, so the lines are counted in the bare string without tag
    // and quotes.
    const std::string edges = w.context.edgesText;
    s.EndEdge(w.handle());
    const std::vector<std::string> lines = Lines(edges);
    ASSERT_EQ(lines.size(), 2u) << edges;
    EXPECT_EQ(lines[0].size(), 234u);
    EXPECT_EQ(lines[0].substr(0, 8), "!0 0/1 1");
    // The first line holds 117 numbers, an odd count, so the break falls between the x and the y
    // of one point: the wrapping goes by bytes and not by pairs.
    EXPECT_EQ(lines[1], " 1 1 1 1 1");
    EXPECT_NE(w.text().find("cubics=\"!0 0\""), std::string::npos);

    // The second Edge of the document starts its strings without a break.
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.EdgesMoveTo(w.handle(), 0, 0);
    // Neither the text nor the growth count of the first Edge is carried over.
    EXPECT_EQ(w.context.edgesText, "!0 0");
    s.EndEdge(w.handle());
}

}  // namespace

namespace {

TEST(DKMEdgesWriter, EndEdgeInsideAnotherElementWritesNothing) {
    const auto& s = Suite();
    InContainer w(kEdges);
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.EdgesMoveTo(w.handle(), 0, 0);
    // Stops the test on failure, since the checks below mean nothing unless the inner element is
    // open.
    ASSERT_EQ(s.BeginNamespacedElement(w.handle(), "x", nullptr, nullptr, nullptr), nullptr);
    // Taken after the inner start tag, so the comparison covers just what EndEdge might write.
    const std::string before = w.text();
    EXPECT_EQ(Of(s.EndEdge(w.handle())), (Outcome{12, 2}));  // not the innermost element
    EXPECT_EQ(w.text(), before);
}

TEST(DKMEdgesWriter, StringsAfterContentAreDropped) {
    // An Edge has no child elements, but nothing stops a namespaced one: after
    // it the strings have no start tag left and are dropped with warning 7.
    const auto& s = Suite();
    InContainer w(kEdges);
    s.BeginEdge(w.handle(), 0, 0, 0, nullptr, nullptr);
    s.EdgesMoveTo(w.handle(), 0, 0);
    // Path data that is pending when a child begins is still written into its start tag. A pending
    // edges string is not: no edges attribute appears at the end of this test.
    s.BeginNamespacedElement(w.handle(), "x", nullptr, nullptr, nullptr);
    s.EndNamespacedElement(w.handle(), "x", nullptr, nullptr);
    // The warning does not stop the close. The string is lost, but the end tag is written and the
    // element leaves the stack.
    EXPECT_EQ(Of(s.EndEdge(w.handle())), (Outcome{7, 1}));
    EXPECT_EQ(w.text().find("edges="), std::string::npos) << w.text();
    EXPECT_NE(w.text().find("</Edge>"), std::string::npos) << w.text();
    EXPECT_TRUE(w.context.elementStack.size() == 1u);  // only "edges" is open
}

}  // namespace
