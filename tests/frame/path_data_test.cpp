// The path-data parser, its deliveries, the checksum handler and the
// defaults of the FXG handler interface.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "frame/static_records.h"
#include "frame/base/md5.h"
#include "frame/xmlwriter/path_data.h"

#include "frame/records/attribute_records.h"

namespace {

using orvl::CKTReal;
using orvl::ParsePathData;

// One delivered segment: 'M', 'L', 'Q', 'C' or 'Z', the flag (line kind or
// has-control-point), the relative flag and the coordinates.
struct Seg {
    char kind;
    // For 'L' this is 0 for a plain line, 1 for a horizontal and 2 for a vertical one. For 'Q' and
    // 'C' it is 1 when the text gave the first control point and 0 for the T and S forms. 'M' and
    // 'Z' store 0.
    uint32_t flag;
    uint32_t relative;
    // Values follow the order of the callback's arguments. Coordinates the command leaves out
    // arrive as 0, so "H 5" is {5, 0} and "t5 6" is {0, 0, 5, 6}.
    std::vector<double> v;
    // Doubles are compared exactly, so the parser has to produce the same double as the C++
    // literal: "-.5e-1" must equal -0.05 to the last bit.
    bool operator==(const Seg&) const = default;
};
// GoogleTest finds this through argument-dependent lookup and uses it to print segments when an
// EXPECT_EQ fails.
void PrintTo(const Seg& s, std::ostream* os) {
    *os << s.kind << " flag " << s.flag << " rel " << s.relative << " (";
    for (double d : s.v) *os << d << " ";
    *os << ")";
}

// Turns path callbacks into Seg records through Add, which also hands an error back for each of
// them. A complete list of segments therefore shows that the parser carries on regardless of what
// its target returns.
class RecordingHandler : public orvl::IgnoringFXGHandler {
public:
    std::vector<Seg> segs;

    vtrs::TRSError* OnError(uint32_t, const vtrs::TRSError*) override { return nullptr; }
    vtrs::TRSError* BeginPlaceObject(const char*, const orvl::CFXGGroupAttributes&,
                                     orvl::COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* EndPlaceObject(const char*) override { return nullptr; }
    vtrs::TRSError* BeginBitmapImage(const orvl::CFXGGroupAttributes&, const char*,
                                     const CKTReal&, const CKTReal&, uint32_t,
                                     orvl::COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* EndBitmapImage() override { return nullptr; }

    vtrs::TRSError* PathMoveTo(const CKTReal& x, const CKTReal& y, uint32_t rel) override {
        return Add('M', 0, rel, {x, y});
    }
    vtrs::TRSError* PathLineTo(const CKTReal& x, const CKTReal& y, uint32_t kind,
                               uint32_t rel) override {
        return Add('L', kind, rel, {x, y});
    }
    vtrs::TRSError* PathQuadCurveTo(const CKTReal& cx, const CKTReal& cy, const CKTReal& x,
                                    const CKTReal& y, bool has, uint32_t rel) override {
        // The bool becomes 0 or 1 here, so it can share the flag field with the line kind.
        return Add('Q', has, rel, {cx, cy, x, y});
    }
    vtrs::TRSError* PathCubicCurveTo(const CKTReal& x1, const CKTReal& y1, const CKTReal& x2,
                                     const CKTReal& y2, const CKTReal& x, const CKTReal& y,
                                     bool has, uint32_t rel) override {
        return Add('C', has, rel, {x1, y1, x2, y2, x, y});
    }
    vtrs::TRSError* PathClosePath() override { return Add('Z', 0, 0, {}); }

private:
    vtrs::TRSError* Add(char kind, uint32_t flag, uint32_t rel, std::initializer_list<CKTReal> v) {
        Seg s{kind, flag, rel, {}};
        for (const CKTReal& r : v) {
            // The parser is expected to pass bare values; a real that still carried its source
            // text would fail here, in whichever test delivered it.
            EXPECT_EQ(r.GetText(), nullptr);
            s.v.push_back(r.GetValue());
        }
        segs.push_back(s);
        // A failed delivery does not stop the parser.
        return orvl::GetUnknownErrorRecord();
    }
};

// Runs the text through a fresh handler and replaces the contents of segs, so nothing is left from
// an earlier case. The null last argument means there is no event table, and the third argument is
// then taken as a handler object.
int32_t Parse(const char* text, std::vector<Seg>& segs) {
    RecordingHandler handler;
    const int32_t result = ParsePathData(text, std::strlen(text), &handler, nullptr);
    segs = handler.segs;
    return result;
}

TEST(PathData, ParsesCommandsRepeatsAndNumberForms) {
    // Result 0 is success and 9 is a parse error. A segment is delivered once all its numbers are
    // read: "M1 2 L3" delivers the move but no line, and segments before an error stay delivered.
    // Further pairs after a move become lines with the same relative flag, so "m 1 2 3 4" gives a
    // relative move and a relative line. A second dot starts a new number ("M0.5.5" is 0.5, 0.5),
    // as does a minus in "M1-2", but not after the exponent in "M1e5-3".
    struct Case {
        const char* text;
        int32_t result;
        std::vector<Seg> segs;
    } cases[] = {
        {"", 0, {}},
        {" \t\r\n, ", 0, {}},
        {"L 1 2", 9, {}},
        {"1 2", 9, {}},
        {"M 1", 9, {}},
        {"M 1 2 X", 9, {{'M', 0, 0, {1, 2}}}},
        {"M1-2", 0, {{'M', 0, 0, {1, -2}}}},
        {"M0.5.5", 0, {{'M', 0, 0, {0.5, 0.5}}}},
        {"M1e2,3", 0, {{'M', 0, 0, {100, 3}}}},
        {"M1e5-3", 9, {}},
        {"M1 2 .", 9, {{'M', 0, 0, {1, 2}}}},  // a token that is no number
        {"m 1 2 3 4", 0, {{'M', 0, 1, {1, 2}}, {'L', 0, 1, {3, 4}}}},
        {"M1 2 3 4 5 6", 0, {{'M', 0, 0, {1, 2}}, {'L', 0, 0, {3, 4}}, {'L', 0, 0, {5, 6}}}},
        {"M0 0 H 5 h6 V 7 v8", 0,
         {{'M', 0, 0, {0, 0}}, {'L', 1, 0, {5, 0}}, {'L', 1, 1, {6, 0}},
          {'L', 2, 0, {0, 7}}, {'L', 2, 1, {0, 8}}}},
        {"M0 0 Q1 2 3 4 t5 6 7 8", 0,
         {{'M', 0, 0, {0, 0}}, {'Q', 1, 0, {1, 2, 3, 4}}, {'Q', 0, 1, {0, 0, 5, 6}},
          {'Q', 0, 1, {0, 0, 7, 8}}}},
        {"M0 0 C1 2 3 4 5 6 7 8 9 10 11 12 s1 2 3 4", 0,
         {{'M', 0, 0, {0, 0}}, {'C', 1, 0, {1, 2, 3, 4, 5, 6}},
          {'C', 1, 0, {7, 8, 9, 10, 11, 12}}, {'C', 0, 1, {0, 0, 1, 2, 3, 4}}}},
        {"M0 0 Z z", 0, {{'M', 0, 0, {0, 0}}, {'Z', 0, 0, {}}, {'Z', 0, 0, {}}}},
        {"M0 0 Z 3 4", 9, {{'M', 0, 0, {0, 0}}, {'Z', 0, 0, {}}}},  // Z never repeats
        {"M1 2 L3", 9, {{'M', 0, 0, {1, 2}}}},
        {"M1 2 -", 9, {{'M', 0, 0, {1, 2}}}},  // the repeat finds no number
        {"M1 2 A 3 4", 9, {{'M', 0, 0, {1, 2}}}},
        {"M 1 2 ,, \t", 0, {{'M', 0, 0, {1, 2}}}},
        {"M+1,-.5e-1", 0, {{'M', 0, 0, {1, -0.05}}}},
    };
    for (const Case& c : cases) {
        std::vector<Seg> segs;
        EXPECT_EQ(Parse(c.text, segs), c.result) << c.text;
        EXPECT_EQ(segs, c.segs) << c.text;
        // Without a target the same text is only checked.
        EXPECT_EQ(ParsePathData(c.text, std::strlen(c.text), nullptr, nullptr), c.result);
    }
}

TEST(PathData, ReadsOnlyUpToTheLength) {
    // No NUL inside the given bytes; the parser must not look past them.
    const std::string full = "M1 2 L3 4";
    // Exactly four bytes with no terminator behind them, so a parser that relied on a NUL would
    // run off the end of the allocation.
    std::vector<char> bytes(full.begin(), full.begin() + 4);  // "M1 2"
    RecordingHandler handler;
    EXPECT_EQ(ParsePathData(bytes.data(), bytes.size(), &handler, nullptr), 0);
    // Checked before the next parse, because the handler keeps appending to the same list.
    EXPECT_EQ(handler.segs, (std::vector<Seg>{{'M', 0, 0, {1, 2}}}));
    // The byte just past the given length is '2', so a parser that looked one byte too far would
    // find y and return 0 instead of 9.
    EXPECT_EQ(ParsePathData(full.data(), 3, &handler, nullptr), 9);  // "M1 " lacks y
    // A null text is accepted only as an empty one: length 0 gives success, length 5 gives an
    // error.
    EXPECT_EQ(ParsePathData(nullptr, 0, &handler, nullptr), 0);
    EXPECT_EQ(ParsePathData(nullptr, 5, &handler, nullptr), 9);
}

// ---- Delivery to a path event table ------------------------------------------

struct TableLog {
    // The table entries are plain function pointers with no captured state, so they record into
    // this one global. A test has to assign {} to it before parsing, or it sees the segments of an
    // earlier parse.
    std::vector<Seg> segs;
    // One entry per segment, in step with segs: the first argument the table function received.
    std::vector<void*> handles;
    // Starts true and is only cleared by Real, so a single bad number anywhere in a parse leaves
    // it false until the next reset.
    bool textsOk = true;
} tableLog;

// Unpacks a number passed to the table, checking both tag words and the null text on the way. A
// mismatch is noted in textsOk rather than asserted, and the value is returned either way.
double Real(const TaggedReal* r) {
    if (r->tag1 != ORVALIS_TAGGED_REAL_TAG1 || r->tag2 != ORVALIS_TAGGED_REAL_TAG2 ||
        r->text != nullptr)
        tableLog.textsOk = false;
    return r->value;
}
// Only the address of the writer is kept; it is not dereferenced, which lets a test pass a pointer
// to something that is no writer at all.
void Log(OrvalisWriter* w, Seg s) {
    tableLog.handles.push_back(w);
    tableLog.segs.push_back(std::move(s));
}
// The parameter list has to match what the parser calls for this entry. EventTable::Put stores the
// address as raw bytes, so the compiler cannot notice a wrong signature.
TRSError* TMove(OrvalisWriter* w, const TaggedReal* x, const TaggedReal* y, uint32_t rel) {
    Log(w, {'M', 0, rel, {Real(x), Real(y)}});
    return nullptr;
}
TRSError* TLine(OrvalisWriter* w, const TaggedReal* x, const TaggedReal* y, uint32_t kind,
                uint32_t rel) {
    Log(w, {'L', kind, rel, {Real(x), Real(y)}});
    return nullptr;
}
// The control-point flag is a uint32_t here, where the handler interface uses bool.
TRSError* TQuad(OrvalisWriter* w, const TaggedReal* cx, const TaggedReal* cy, const TaggedReal* x,
                const TaggedReal* y, uint32_t has, uint32_t rel) {
    Log(w, {'Q', has, rel, {Real(cx), Real(cy), Real(x), Real(y)}});
    return nullptr;
}
TRSError* TCubic(OrvalisWriter* w, const TaggedReal* a, const TaggedReal* b, const TaggedReal* c,
                 const TaggedReal* d, const TaggedReal* x, const TaggedReal* y, uint32_t has,
                 uint32_t rel) {
    Log(w, {'C', has, rel, {Real(a), Real(b), Real(c), Real(d), Real(x), Real(y)}});
    return nullptr;
}
TRSError* TClose(OrvalisWriter* w) {
    Log(w, {'Z', 0, 0, {}});
    return nullptr;
}

struct EventTable {
    // Word 0 is the count and word k holds the function of entry k. Zero filling leaves entries
    // that are not set as null functions. The array stays at 72 words whatever count is announced,
    // so a test can place values beyond the announced end.
    uint64_t words[72] = {};
    // The count covers word 0 as well: 72 makes entries up to 71 visible, while 65 ends the table
    // after entry 64.
    explicit EventTable(uint64_t count) {
        words[0] = count;
        Put(orvl::fxgpath::kPathMoveTo, &TMove);
        Put(orvl::fxgpath::kPathLineTo, &TLine);
        Put(orvl::fxgpath::kPathQuadCurveTo, &TQuad);
        Put(orvl::fxgpath::kPathCubicCurveTo, &TCubic);
        Put(orvl::fxgpath::kPathClosePath, &TClose);
    }
    template <typename Fn>
    void Put(uint32_t k, Fn fn) {
        // Copying the bytes avoids a cast between a function pointer and an integer. It needs k
        // below 72 and a function pointer no wider than eight bytes.
        std::memcpy(&words[k], &fn, sizeof fn);
    }
};

TEST(PathData, DeliversToTheTableWithTheTargetAsHandle) {
    // Mixes relative and absolute commands with the short forms. "h3" must arrive as kind 1,
    // relative, {3, 0}: coordinates are passed on as written and not resolved against the current
    // point.
    const char text[] = "m1 2 h3 T4 5 S6 7 8 9 z";
    EventTable table(72);
    // Serves purely as an address. With a table given, the target is an opaque handle that comes
    // back as the first argument of the calls.
    int target = 0;
    tableLog = {};
    EXPECT_EQ(ParsePathData(text, std::strlen(text), &target, &table), 0);
    const std::vector<Seg> expected = {
        {'M', 0, 1, {1, 2}}, {'L', 1, 1, {3, 0}}, {'Q', 0, 0, {0, 0, 4, 5}},
        {'C', 0, 0, {0, 0, 6, 7, 8, 9}}, {'Z', 0, 0, {}}};
    EXPECT_EQ(tableLog.segs, expected);
    EXPECT_TRUE(tableLog.textsOk);
    for (void* h : tableLog.handles) EXPECT_EQ(h, &target);

    // No target: the table is never called.
    tableLog = {};
    EXPECT_EQ(ParsePathData(text, std::strlen(text), nullptr, &table), 0);
    EXPECT_TRUE(tableLog.segs.empty());
}

TEST(PathData, SkipsEntriesAShortTableLeavesOut) {
    const char text[] = "M1 2 L3 4 Q1 2 3 4 C1 2 3 4 5 6 Z";
    EventTable table(65);  // ends after entry 64, PathLineTo
    // This entry lies inside the announced count but is null, so it covers the second reason to
    // skip a delivery, besides a table that is too short.
    table.words[orvl::fxgpath::kPathLineTo] = 0;  // and a null function
    // Non-null but not a callable address, so a parser that ignored the count would crash instead
    // of passing unnoticed.
    for (uint32_t k = 65; k < 72; ++k) table.words[k] = 1;  // never to be called
    int target = 0;
    tableLog = {};
    // Skipped deliveries are not errors: the whole text is still parsed and the result is 0, with
    // only the move reaching the log.
    EXPECT_EQ(ParsePathData(text, std::strlen(text), &target, &table), 0);
    EXPECT_EQ(tableLog.segs, (std::vector<Seg>{{'M', 0, 0, {1, 2}}}));
}

// ---- Checksum bytes ---------------------------------------------------------------

class ByteStream final : public vtrs::ITRSBinBufferedOutputStream {
public:
    // Collects what is written, in order and unhashed, so a mismatch can be seen byte by byte
    // instead of as two different digests.
    std::string bytes;
    uint64_t FlushBuffer(uint64_t) override { return 0; }
    uint64_t WriteByte(uint8_t b) override {
        bytes.push_back(static_cast<char>(b));
        return 1;
    }
    uint64_t WriteBytes(const void* d, uint64_t n) override {
        // The explicit length matters: the eight bytes of 0.0 are all zero, and a NUL-terminated
        // append would drop them.
        bytes.append(static_cast<const char*>(d), n);
        return n;
    }
    uint64_t WriteString(const char* t) override { return WriteBytes(t, std::strlen(t)); }
    const uint8_t* Finish() override { return nullptr; }
    uint64_t GetResultSize() override { return 0; }
};

// The expected bytes: letters and numbers, each number as its eight bytes.
std::string Bytes(std::initializer_list<std::variant<char, double>> items) {
    std::string out;
    for (const auto& item : items) {
        // The type of the item decides its size, so {'M', 1.0, 2.0} gives 1 + 8 + 8 = 17 bytes.
        // Numbers must be written as doubles, with a decimal point.
        if (const char* c = std::get_if<char>(&item)) {
            out.push_back(*c);
        } else {
            const uint64_t bits = std::bit_cast<uint64_t>(std::get<double>(item));
            // Least significant byte first, independent of the host's byte order. 1.0 has the bits
            // 0x3FF0000000000000 and gives six zero bytes, then F0 and 3F.
            for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
        }
    }
    return out;
}

// Parses into the checksum handler over a ByteStream and returns the bytes it wrote. Texts that
// are meant to fail pass their expected result, and the bytes written before the error are still
// returned.
std::string ChecksumBytes(const char* text, int32_t expectedResult = 0) {
    ByteStream stream;
    orvl::PathDataChecksumHandler handler(&stream);
    EXPECT_EQ(ParsePathData(text, std::strlen(text), &handler, nullptr), expectedResult) << text;
    return stream.bytes;
}

TEST(PathDataChecksum, BytesOfEachSegment) {
    // The letter is upper case for absolute and lower case for relative segments, and a repeated
    // pair after "m" is written as 'l'. H and V write both coordinates, with 0 for the missing
    // one. S and T leave out the absent control point, so "S 1 2 3 4" writes four numbers, not
    // six. A close carries no relative flag, so "z" is written as 'Z' too.
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"M 10 20 30 40 z", Bytes({'M', 10.0, 20.0, 'L', 30.0, 40.0, 'Z'})},
        {"m 1 2 3 4", Bytes({'m', 1.0, 2.0, 'l', 3.0, 4.0})},
        {"M0 0 H 5", Bytes({'M', 0.0, 0.0, 'H', 5.0, 0.0})},
        {"M0 0 v 5", Bytes({'M', 0.0, 0.0, 'v', 0.0, 5.0})},
        {"M0 0 S 1 2 3 4", Bytes({'M', 0.0, 0.0, 'S', 1.0, 2.0, 3.0, 4.0})},
        {"M0 0 t 1 2", Bytes({'M', 0.0, 0.0, 't', 1.0, 2.0})},
        {"M0 0 q 1 2 3 4", Bytes({'M', 0.0, 0.0, 'q', 1.0, 2.0, 3.0, 4.0})},
        {"M0 0 C1 2 3 4 5 6", Bytes({'M', 0.0, 0.0, 'C', 1.0, 2.0, 3.0, 4.0, 5.0, 6.0})},
        {"M0 0 Z z", Bytes({'M', 0.0, 0.0, 'Z', 'Z'})},
    };
    for (const Case& c : cases) EXPECT_EQ(ChecksumBytes(c.text), c.bytes) << c.text;
    // Segments before an error stay hashed.
    EXPECT_EQ(ChecksumBytes("M1 2 X", 9), Bytes({'M', 1.0, 2.0}));
}

TEST(PathDataChecksum, SameSegmentsInOtherFormsGiveTheSameDigest) {
    // The two texts of a pair differ only in separators, number spelling, repeated command letters
    // or the case of the close. What is hashed is the parsed value and not its spelling, so "1e2"
    // and "100" agree.
    const char* forms[][2] = {
        {"M 10 20 30 40 z", "M10,20L30,40Z"},
        {"m 1 2 3 4", "m1,2l3,4"},
        {"M1e2 3", "M100,3.0"},
        {"M0 0 C1 2 3 4 5 6 7 8 9 10 11 12", "M0,0C1,2,3,4,5,6C7,8,9,10,11,12"},
        {"M0 0 h5 5", "M0+0h5h+5"},
        {"M.5.5 L-1-2", "M0.5,0.5L -1 , -2 ,"},
    };
    for (const auto& pair : forms) {
        std::string digests[2];
        for (int i = 0; i < 2; ++i) {
            // A new stream and handler for each form, so that the second digest does not continue
            // from the first.
            vtrs::MD5BinBufferedOutputStream md5;
            orvl::PathDataChecksumHandler handler(&md5);
            EXPECT_EQ(ParsePathData(pair[i], std::strlen(pair[i]), &handler, nullptr), 0);
            orvl::FormatDigestHex(md5.Finish(), orvl::kMD5DigestSize, digests[i]);
        }
        EXPECT_EQ(digests[0], digests[1]) << pair[0] << " / " << pair[1];
        // Compares the bytes behind the digests as well, which shows where the two forms part if
        // they ever differ.
        EXPECT_EQ(ChecksumBytes(pair[0]), ChecksumBytes(pair[1]));
    }
}

TEST(PathDataChecksum, WithoutAStreamReportsAndWritesNothing) {
    orvl::PathDataChecksumHandler handler(nullptr);
    const CKTReal one(1.0);
    // With no stream these five calls all fail. Their results are collected first and checked
    // afterwards, so the loop can also compare their addresses.
    vtrs::TRSError* results[] = {
        handler.PathMoveTo(one, one, 0),
        handler.PathLineTo(one, one, 1, 1),
        handler.PathQuadCurveTo(one, one, one, one, true, 0),
        handler.PathCubicCurveTo(one, one, one, one, one, one, false, 0),
        handler.PathClosePath(),
    };
    for (vtrs::TRSError* e : results) {
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->message, "No output stream.");
        EXPECT_EQ(e->domain, 0u);
        EXPECT_EQ(e->code, 0u);
        EXPECT_EQ(e->severity, 0u);
        // All failures share one record. Its contents hold only until the next error is stored in
        // it, so a caller must read them before going on.
        EXPECT_EQ(e, results[0]);
    }
    const char text[] = "M1 2 L3 4 Z";
    // The handler fails on each of the three segments, yet the parse succeeds: the result
    // describes the text and not the deliveries.
    EXPECT_EQ(ParsePathData(text, std::strlen(text), &handler, nullptr), 0);
    EXPECT_EQ(handler.BeginPathData(), nullptr);
    EXPECT_EQ(handler.EndPathData(), nullptr);
    // Null here, unlike the interface default, which returns a pointer with all bits set.
    EXPECT_EQ(handler.BeginVariantContent("u", "p", nullptr), nullptr);

    // The numeric fields hold different values, so a field that is copied to the wrong place or
    // left out shows up below.
    vtrs::TRSError report;
    report.domain = 1;
    report.code = 12;
    report.line = 7;
    report.column = 3;
    report.severity = 2;
    report.message = "Invalid attribute value";
    report.attributeName = "data";
    vtrs::TRSError* copied = handler.OnError(2, &report);
    // OnError copies the report into the same shared record and returns that, overwriting the "No
    // output stream." message. The checks on that message therefore have to come before this call.
    ASSERT_EQ(copied, results[0]);
    EXPECT_EQ(copied->domain, 1u);
    EXPECT_EQ(copied->code, 12u);
    EXPECT_EQ(copied->line, 7);
    EXPECT_EQ(copied->column, 3u);
    EXPECT_EQ(copied->severity, 2u);
    EXPECT_STREQ(copied->message, "Invalid attribute value");
    EXPECT_STREQ(copied->attributeName, "data");
}

// ---- IFXGHandler defaults -------------------------------------------------------

class MinimalHandler : public orvl::IgnoringFXGHandler {
public:
    // Returned by both Begin callbacks. Null lets the Write operations go on to the matching End;
    // anything else makes them stop.
    vtrs::TRSError* beginResult = nullptr;
    // Names and arguments of the callbacks in call order, which is how the tests see what the
    // Write operations did.
    std::vector<std::string> calls;

    vtrs::TRSError* OnError(uint32_t, const vtrs::TRSError*) override { return nullptr; }
    vtrs::TRSError* BeginPlaceObject(const char* name, const orvl::CFXGGroupAttributes&,
                                     orvl::COVPrivAttrs*) override {
        calls.push_back(std::string("BeginPlaceObject ") + name);
        return beginResult;
    }
    vtrs::TRSError* EndPlaceObject(const char* name) override {
        calls.push_back(std::string("EndPlaceObject ") + name);
        return nullptr;
    }
    vtrs::TRSError* BeginBitmapImage(const orvl::CFXGGroupAttributes&, const char* source,
                                     const CKTReal& w, const CKTReal&, uint32_t fillMode,
                                     orvl::COVPrivAttrs*) override {
        calls.push_back("BeginBitmapImage " + std::string(source) + " " +
                        std::to_string(static_cast<int>(w.GetValue())) + " " +
                        std::to_string(fillMode));
        return beginResult;
    }
    vtrs::TRSError* EndBitmapImage() override {
        calls.push_back("EndBitmapImage");
        return nullptr;
    }
};

TEST(FXGHandler, DefaultOperations) {
    MinimalHandler h;
    const CKTReal r(2.0);
    EXPECT_EQ(h.BeginPathData(), nullptr);
    EXPECT_EQ(h.PathMoveTo(r, r, 0), nullptr);
    EXPECT_EQ(h.PathLineTo(r, r, 1, 0), nullptr);
    EXPECT_EQ(h.PathQuadCurveTo(r, r, r, r, true, 1), nullptr);
    EXPECT_EQ(h.PathCubicCurveTo(r, r, r, r, r, r, false, 1), nullptr);
    EXPECT_EQ(h.PathClosePath(), nullptr);
    EXPECT_EQ(h.EndPathData(), nullptr);
    EXPECT_EQ(h.EndVariantContent("u", "p"), nullptr);
    // The default result is a marker with all bits set, neither null nor a usable record, so it is
    // compared as an integer and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.BeginVariantContent("u", "p", nullptr)),
              ~uintptr_t{0});

    orvl::CFXGGroupAttributes group;
    // The Write operations are built from the overridden callbacks: a Begin with the same
    // arguments, then the matching End. In the expected "a.png 2 2" the first 2 is the width from
    // r and the second is the fill mode.
    EXPECT_EQ(h.WritePlaceObject("sym", group, nullptr), nullptr);
    EXPECT_EQ(h.WriteBitmapImage(group, "a.png", r, r, 2, nullptr), nullptr);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"BeginPlaceObject sym", "EndPlaceObject sym",
                                                 "BeginBitmapImage a.png 2 2",
                                                 "EndBitmapImage"}));

    // A failed begin is returned and the end is not called.
    vtrs::TRSError failure;
    // Only the address of this record matters; the Write operations must hand back the very
    // pointer that Begin returned.
    h.beginResult = &failure;
    // Drops the entries of the successful round, so the list below would reveal an End called
    // after a failed Begin.
    h.calls.clear();
    EXPECT_EQ(h.WritePlaceObject("sym", group, nullptr), &failure);
    EXPECT_EQ(h.WriteBitmapImage(group, "a.png", r, r, 0, nullptr), &failure);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"BeginPlaceObject sym",
                                                 "BeginBitmapImage a.png 2 0"}));
}

}  // namespace
